#include "programdoc.h"

#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <nc/cprogram.h>

#include <QDebug>
#include <QDir>

#include <cmath>

namespace {

void deleteProgramRecords(QVector<QCmdRec *> &records)
{
    qDeleteAll(records);
    records.clear();
}

// end - start over the first six axes, for the dump's travel column.
ZelXPoint programDocTravel(const QCmdRec *record)
{
    ZelXPoint travel;
    for (int i = 0; i < NUM_AXES_XPOINT; ++i)
        travel.set(i, record->end.get(i) - record->start.get(i));
    return travel;
}

bool programDocPointsDiffer(const ZelXPoint &a, const ZelXPoint &b)
{
    for (int i = 0; i < NUM_AXES_XPOINT; ++i) {
        if (std::fabs(a.get(i) - b.get(i)) > 1e-9)
            return true;
    }
    return false;
}

} // namespace

ProgramDoc::ProgramDoc() : QObject(nullptr)
{
    init();
}

ProgramDoc::~ProgramDoc()
{
    delete parser;
    deleteProgramRecords(program);
    deleteProgramRecords(secondProgram);
}

void ProgramDoc::init()
{
    pointMode = 1;
    mirrorFlags = 0;
    // The parser has no parent object (it only knows the text lines as its owner): the one a
    // second init replaces would be left behind.
    delete parser;
    parser = new CProgram(&textLines);
    fileName.clear();
}

void ProgramDoc::setFilename(const QString &name)
{
    fileName = name;
}

void ProgramDoc::resetParts()
{
    partFirst = 0;
    partLast = program.size() - 1;
}

QCmdRec *ProgramDoc::getCmd(int index, int &found)
{
    const QVector<QCmdRec *> &records = secondProgram.isEmpty() ? program : secondProgram;
    if (index >= 0 && index < records.size()) {
        found = index;
        return records.at(index);
    }
    found = -1;
    return nullptr;
}

QString ProgramDoc::getPath(QString path)
{
    const QString name = QDir(path).dirName();
    qDebug() << path << name;
    return name;
}

const QString &ProgramDoc::text(QCmdRec *record) const
{
    // NCList reads every line outside the held ones as its own empty text.
    return textLines.text(record ? record->srcLine : textLines.firstLine - 1);
}

int ProgramDoc::findRef(QVector<QCmdRec *> *list, QCmdRec *record) const
{
    return list ? list->indexOf(record) : -1;
}

void ProgramDoc::transformXY(ZelXPoint &point) const
{
    if (mirrorFlags & MirrorX)
        point.x = -point.x;
    if (mirrorFlags & MirrorY)
        point.y = -point.y;
    if (mirrorFlags & ExchangeXY)
        std::swap(point.x, point.y);
}

void ProgramDoc::TransformProgram(QVector<QCmdRec *> *list)
{
    if (!list || list->isEmpty() || mirrorFlags == 0)
        return;
    const int reflections = ((mirrorFlags & MirrorX) ? 1 : 0) + ((mirrorFlags & MirrorY) ? 1 : 0)
                            + ((mirrorFlags & ExchangeXY) ? 1 : 0);
    for (QCmdRec *record : qAsConst(*list)) {
        if (record->code != QCmdRec::CodeLine && record->code != QCmdRec::CodeArc)
            continue;
        transformXY(pointMode > 0 ? record->end : record->start);
        if (record->code == QCmdRec::CodeArc) {
            transformXY(record->center);
            if (reflections % 2 == 1)
                record->arcDir = -record->arcDir;
        }
    }
}

void ProgramDoc::makeProgram(bool, ZelXPoint)
{
    const int savedMode = pointMode;
    pointMode = 1;
    deleteProgramRecords(secondProgram);
    if (program.isEmpty())
        return;
    if (mirrorFlags != 0)
        TransformProgram(&program);
    pointMode = savedMode > 0 ? 1 : -1;
    emit programChanged();
}

void ProgramDoc::makeEmptyProgram()
{
    setFilename(QStringLiteral("unnamed.nc"));
    deleteProgramRecords(program);
    deleteProgramRecords(secondProgram);
    textLines.lines.clear();
    emit programChanged();
}

void ProgramDoc::printMProgram(QVector<QCmdRec *> *list)
{
    if (!list || list->isEmpty()) {
        qDebug() << "!!!! EmptyMProgram !!!!!!!";
        return;
    }
    qDebug() << "!!!! (2)MProgram !!!!!!!";
    ZelXPoint previousEnd = list->first()->start;
    for (int i = 0; i < list->size(); ++i) {
        QCmdRec *record = list->at(i);
        const int code = record->code;
        if (code == QCmdRec::CodeLine) {
            qDebug() << i << "///(" << text(record) << ")  :L(" << code << ")"
                     << programDocTravel(record).out(6) << " speeds " << record->startSpeed()[0]
                     << ">" << record->endSpeed()[0] << "COORD:" << record->start.out(4)
                     << record->end.out(4);
        } else if (code == QCmdRec::CodeArc) {
            qDebug() << i << "///(" << text(record) << ")  :A(" << code << ")"
                     << programDocTravel(record).out(6) << "R(" << record->getSRadius(1, nullptr)
                     << ">>" << record->getERadius(1) << ") speeds " << record->startSpeed()[0]
                     << ">" << record->endSpeed()[0] << "COORD:" << record->start.out(2)
                     << record->end.out(2);
        } else {
            qDebug() << i << "///\"" << text(record) << "\"    :(" << code << ")/("
                     << iround(record->techCode) << ")" << record->start.out(6)
                     << record->end.out(6);
        }
        if ((code == QCmdRec::CodeLine || code == QCmdRec::CodeArc)
            && programDocPointsDiffer(record->start, previousEnd)) {
            qDebug("(%d)--------------Error: (%d,%d,  %8.1f,%8.1f) >>>> (%d,%d,  %8.1f,%8.1f)",
                   code, iround(previousEnd.x), iround(previousEnd.y), previousEnd.a,
                   previousEnd.c, iround(record->start.x), iround(record->start.y),
                   record->start.a, record->start.c);
        }
        previousEnd = record->end;
    }
    qDebug() << "<<<<<<<<<<<< End MProgram >>>>>>>>>>>>>";
}
