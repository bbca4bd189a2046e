// The small jobs the core object generates: the pierce array of the job (a rapid and "M07" at
// every point where the job starts cutting), the dots file of a record list and the program
// through the taught points. GUI thread.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/qcmdrec.h>
#include <core/textformat.h>
#include <machine/kgcodewriter.h>
#include <machine/zelguineighbours.h>
#include <machine/zelmeasurementbase.h>
#include <machine/zelviewsbase.h>
#include <motion/csoftlimitschecker.h>
#include <nc/zeljob.h>

#include <QDebug>

namespace
{

constexpr int PierceWaitMs = 100;

const QString PierceArrayTail = QStringLiteral("__pierce_array__.nc");

} // namespace

void ZelCNC::generatePierceArray()
{
    if (!isLoadAllowed() || m_workStatus != 0)
        return;
    setGVariable(SoftLimitPassVariable, 0);
    checkNetworkMirror();
    m_startPosition = position();
    if (KJob)
        KJob->setStartPosition(m_startPosition);
    const QString name = filenameOperate();
    if (name.endsWith(PierceArrayTail) || !KJob)
        return;
    KJob->loadFileNow(name);
    whenJobReady(PierceWaitMs, true, [this, name] {
        if (filenameOperate() != name) {
            qDebug() << "ZelCNC::generatePierceArray: another job was loaded meanwhile" << name;
            return;
        }
        QVector<QCmdRec *> list;
        KJob->scaleXY(&list, &nc_transform, true);
        ZelViewsBase *v = zelGuiNeighbours().views;
        if (v)
            v->loadPhantome(&list);
        const QString target = name + PierceArrayTail;
        const bool written = generatePierceArray(&list, target);
        qDeleteAll(list);
        if (written) {
            loadJobFile(target, true, false, true);
        } else if (v) {
            // The job is the source as it was read again; no pierce array stands beside it.
            v->clearPhantome();
        }
        if (v)
            v->changeProgramL(KJob, written);
        saveXmlVConfigDelayed(SaveDelayMs);
        if (m_softLimitsChecker)
            m_softLimitsChecker->test(1);
    });
}

bool ZelCNC::generatePierceArray(QVector<QCmdRec *> *records, QString fileName)
{
    return KGCodeWriter(gcodeWriterSettings()).writePierceArray(records, fileName);
}

bool ZelCNC::generateDots(QVector<QCmdRec *> *records, const QString &name, bool append)
{
    return KGCodeWriter(gcodeWriterSettings()).writeDots(records, name, append);
}

void ZelCNC::generateTeachList()
{
    if (taughtPoints.size() < 2)
        return;
    // Fixed point as in every generated job: the parser reads "1.235e+04" as no one number.
    const auto point = [](const char *move, const ZelXPoint &p) {
        return QStringLiteral("%1 X%2 Y%3")
            .arg(QLatin1String(move), printCoordinate(p.x), printCoordinate(p.y));
    };
    QStringList lines{QStringLiteral("G17 G90"), point("G00", taughtPoints.first())};
    for (int i = 1; i < taughtPoints.size(); ++i)
        lines << point("G01", taughtPoints.at(i));
    lines << QStringLiteral("M2");
    directRun(&lines);
}

QString ZelCNC::loadAlignCut(const QString &path)
{
    return m_measurement ? m_measurement->loadAlignCut(path) : QString();
}
