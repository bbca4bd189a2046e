/*
 * Writes lists of records to the debug log for inspection and changes none of them. printMProgram
 * also checks the path as it goes, comparing each line's or arc's start with the end of the record
 * before it.
 */
#include <motion/zelinterpreter.h>

#include <core/qcmdrec.h>

#include <QDebug>
#include <cmath>

// Points that differ by more than this on an axis are not the same point.
static const double SamePoint = 1e-9;

// Gives the same fixed text for every record.
QString ZelInterpreter::text(const QCmdRec *record) const
{
    Q_UNUSED(record);
    return QStringLiteral("(Unsupported)");
}

// A null list prints just the heading; the entries themselves must not be null.
void ZelInterpreter::printTestProgram(const QVector<QCmdRec *> *list) const
{
    qDebug() << "printTestProgram(QVector<QCmdRec*> * P)";
    if (!list)
        return;
    for (const QCmdRec *record : *list)
        qDebug().noquote() << int(record->state.machineCoords) << text(record)
                           << "PRINT-TEST:" << QString::number(record->axisMask, 16)
                           << record->start.out(9) << record->end.out(9);
}

// Compares axis by axis, not by distance: 10 and 10.0000001 differ by 1e-7 and so count as
// different points.
static bool sameListingPoint(const ZelXPoint &a, const ZelXPoint &b)
{
    for (int i = 0; i < NUM_AXES_XPOINT; ++i)
        if (std::fabs(a.get(i) - b.get(i)) > SamePoint)
            return false;
    return true;
}

void ZelInterpreter::printMProgram(const QList<QCmdRec *> &list) const
{
    if (list.isEmpty()) {
        qWarning() << "!!!! EmptyMProgram !!!!!!!";
        return;
    }
    qWarning() << "!!!! (1)MProgram !!!!!!!";
    const QCmdRec *previous = nullptr;
    for (const QCmdRec *record : list) {
        const bool line = record->code == QCmdRec::CodeLine;
        const bool arc = record->code == QCmdRec::CodeArc;
        // A gap is only logged, with both points, and the listing goes on. Rapids are not checked,
        // nor is the first record, which has nothing before it.
        if ((line || arc) && previous && !sameListingPoint(previous->end, record->start))
            qWarning().noquote() << "--------------Error--------" << previous->end.out(9)
                                 << record->start.out(9);
        if (record->code == QCmdRec::CodeRapid) {
            qWarning().noquote() << ":G0 " << record->end.out(9);
        } else if (line) {
            qWarning().noquote() << ":L:"
                                 << " speeds " << record->startSpeeds[0] << record->endSpeeds[0]
                                 << "COORD:" << record->start.out(9) << record->end.out(9);
        } else if (arc) {
            qWarning().noquote() << ":A:"
                                 << "R(" << record->getSRadius1() << ") speeds "
                                 << record->startSpeeds[0] << record->endSpeeds[0]
                                 << "COORD:" << record->start.out(9) << record->center.out(9)
                                 << record->end.out(9);
        } else {
            qWarning().noquote() << ":(" << record->code << ") " << record->techCode;
        }
        // Every record becomes `previous`, rapids and technology records included, so a line after
        // one of these is measured against the end that record holds.
        previous = record;
    }
    qWarning() << "<<<<<<<<<<<< End MProgram >>>>>>>>>>>>>";
}
