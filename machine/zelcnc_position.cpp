// The machine position file: the board's step counters and the plus and focus axes' offsets,
// kept in the profile folder so that the program knows the last position before the board
// reports one.
#include <machine/zelcnc.h>

#include <core/kglobal.h>
#include <machine/machinepositionfile.h>
#include <motion/cmoving.h>
#include <motion/cprivodsimulator.h>
#include <motion/devdrive.h>

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// Where each counter of the file lives among the position feedback's step counts: axes x to v,
// then the plus and the focus axis.
static const int CounterSteps[MachinePositionFile::Counters] = {0, 1, 2, 3, 4, 5, 6, 7, 14, 15};

// The values as they stand: the counters of the position feedback (none while there is none)
// and the core object's offsets.
static MachinePositionFile::Values positionValues(const ZelCNC &core)
{
    MachinePositionFile::Values values;
    if (devdrive) {
        for (int i = 0; i < MachinePositionFile::Counters; ++i)
            values.counters[i] = devdrive->machineSteps[CounterSteps[i]];
    }
    values.plusOffset = core.plusOffset;
    values.focusOffset = core.focusOffset;
    return values;
}

QString ZelCNC::positionFilePath() const
{
    // Without a profile the name would land in the file system's root or the working
    // directory.
    if (kglobal.currentProfile.isEmpty() || QFileInfo(kglobal.profilesRoot).isRelative())
        return QString();
    return kglobal.profileFolder(kglobal.currentProfile) + QStringLiteral("/cnc-position.dat");
}

void ZelCNC::savePositionData()
{
    const MachinePositionFile::Values values = positionValues(*this);
    const QString path = positionFilePath();
    if (path.isEmpty()) {
        qDebug() << "Couldn't open save file:" << path;
        return;
    }
    // Before the file is read the counters hold their start values, not the machine's last
    // position: written now, they would replace it.
    if (!m_positionFileRead) {
        qDebug() << "ZelCNC: the position file has not been read yet and is left as it is:"
                 << path;
        return;
    }
    // Written beside the file and renamed over it: a program that dies during the write leaves
    // the last whole file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug() << "Couldn't open save file:" << path;
        return;
    }
    file.write(MachinePositionFile::encode(values));
    if (!file.commit())
        qDebug() << "Couldn't open save file:" << path << file.errorString();
}

void ZelCNC::loadPositionData()
{
    const QString path = positionFilePath();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qDebug() << "Couldn't open Parameters file:" << path;
        // Without a file there is no last position to lose; one that is there but cannot be
        // read is kept.
        if (!path.isEmpty() && !QFileInfo::exists(path))
            m_positionFileRead = true;
        return;
    }
    m_positionFileRead = true;
    MachinePositionFile::Values values = positionValues(*this);
    MachinePositionFile::decode(file.readAll(), values);
    if (devdrive) {
        for (int i = 0; i < MachinePositionFile::Counters; ++i)
            devdrive->machineSteps[CounterSteps[i]] = values.counters[i];
    }
    plusOffset = values.plusOffset;
    focusOffset = values.focusOffset;
    m_positionRestored = true;
    givePositionToSimulator();
}

void ZelCNC::givePositionToSimulator()
{
    if (!m_positionRestored || !devdrive || !Moving || !Moving->simulator)
        return;
    for (int n = 0; n < CPrivodSimulator::Axes; ++n)
        Moving->simulator->SetReportedPosition(n, devdrive->boardSteps(n));
}
