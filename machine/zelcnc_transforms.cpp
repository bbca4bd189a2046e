// The job transforms of the core object: the current transform filled from its G-variables,
// the rotated copy of the job written and loaded, rotations given from outside, the offer to
// repeat the last rotation, and the tube axis scaling. GUI thread.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <machine/zelscreensbase.h>
#include <machine/zelviewsbase.h>
#include <motion/csoftlimitschecker.h>
#include <nc/zeljob.h>

#include <QDebug>
#include <QMutexLocker>
#include <cmath>

namespace
{

constexpr int MirrorX = 8196;
constexpr int MirrorY = 8197;
constexpr int QuarterTurns = 8198;
constexpr int TubeRatio1 = 7451;
constexpr int TubeDiameter = 7455;
constexpr int TubeThickness = 7456;
constexpr int TubeRatio2 = 7457;
// Below this (degrees) the three angles together are no rotation.
constexpr double NoRotation = 0.001;
// A tube ratio up to this value counts as not set, and the scaling is left alone.
constexpr double TubeMinimum = 1e-6;
// The periods of the waits for the parsed job.
constexpr int FlipWaitMs = 100;
constexpr int RotateWaitMs = 30;

QString jobFileName()
{
    if (!KJob)
        return QString();
    // The job may be read on its own thread, so the name is copied while the lock is held.
    QMutexLocker lock(&KJob->jobLock);
    return KJob->fileName;
}

} // namespace

// Hands out a copy of the published transform. nc_transform itself is changed field by field
// without the lock, so a reader on another thread could meet it half filled.
KFlipTransformation ZelCNC::jobTransform() const
{
    QMutexLocker lock(&m_transformLock);
    return m_publishedTransform;
}

// Has to follow every finished change of nc_transform, or jobTransform() keeps returning the old
// state.
void ZelCNC::publishTransform()
{
    QMutexLocker lock(&m_transformLock);
    m_publishedTransform = nc_transform;
}

// Takes the whole transform from the G-variables, where generateFlip() reads only the sheet angle
// again.
void ZelCNC::fillFlip()
{
    nc_transform.mirrorX = iround(getFVariable(MirrorX)) != 0;
    nc_transform.mirrorY = iround(getFVariable(MirrorY)) != 0;
    // The variable counts quarter turns: 3 gives 270 degrees, -1 gives -90. Rounding first keeps
    // the angle a multiple of 90.
    nc_transform.setAngle(90.0 * iround(getFVariable(QuarterTurns)));
    nc_transform.setAnglePrg(getFVariable(ProgramAngle));
    nc_transform.setAngleSheet(getFVariable(SheetAngle));
    publishTransform();
}

// Writes a transformed copy of the job beside the source and loads it, or goes back to the source
// when nothing is left to transform. Works only while the machine is idle, and may finish after it
// has returned, since the job may still be parsing.
void ZelCNC::generateFlip()
{
    if (!isLoadAllowed() || m_workStatus != 0)
        return;
    setGVariable(SoftLimitPassVariable, 0);
    nc_transform.setAngleSheet(getFVariable(SheetAngle));
    publishTransform();
    const KFlipTransformation &t = nc_transform;
    // The sum counts, not each angle: a sheet angle of -90 cancels a quarter turn of 90. A mirror
    // or swapped axes need a copy even at 0 degrees.
    if (std::fabs(t.angleSheet + t.angle + t.anglePrg) < NoRotation && !t.mirrorX && !t.mirrorY &&
        !t.swapXY) {
        qDebug() << "???NO-FLIP???void ZelCNC::generateFlip()" << t.angleSheet << t.angle
                 << t.anglePrg << t.mirrorX << t.mirrorY;
        generateNoFlip();
        return;
    }
    checkNetworkMirror();
    m_startPosition = position();
    if (KJob)
        KJob->setStartPosition(m_startPosition);
    // The source, never an earlier rotated copy, is transformed.
    const QString published = filenameOperate();
    QString source = published;
    if (source.endsWith(RotatedTail)) {
        source.remove(RotatedTail);
        // The job now holds a rotated copy, so the source is read back first; otherwise the new
        // angle would be added to the old one.
        if (KJob)
            KJob->loadFileNow(source);
    }
    // The lambda may run from the timer long after this function has ended, so both names are
    // captured by value.
    whenJobReady(FlipWaitMs, true, [this, published, source] {
        if (filenameOperate() != published) {
            qDebug() << "ZelCNC::generateFlip: another job was loaded meanwhile" << published;
            return;
        }
        // Not written: the job holds the source, so its name is what the job file name,
        // G-variable 8021 and the records tell; the writer has said why.
        if (!writeTransformedJob(&nc_transform, source + RotatedTail) && published != source)
            setFilenameOperate(source);
        if (ZelViewsBase *v = views())
            v->changeProgramL(KJob, false);
        saveXmlVConfigDelayed(SaveDelayMs);
        if (m_softLimitsChecker)
            m_softLimitsChecker->test(1);
    });
}

void ZelCNC::generateNoFlip()
{
    qDebug() << "void ZelCNC::generateNoFlip()";
    if (!isLoadAllowed())
        return;
    nc_transform.setAngleSheet(0.0);
    nc_transform.setAnglePrg(0.0);
    publishTransform();
    // The variables are cleared together with the transform; otherwise the next fillFlip() would
    // bring the old angles back.
    setVariable(SheetAngle, 0.0);
    setVariable(ProgramAngle, 0.0);
    if (m_workStatus == 0) {
        setGVariable(SoftLimitPassVariable, 0);
        checkNetworkMirror();
        m_startPosition = position();
        if (KJob)
            KJob->setStartPosition(m_startPosition);
    }
    QString name = filenameOperate();
    // A name without the tail is already the source, and there is nothing to load.
    if (!name.endsWith(RotatedTail))
        return;
    name.remove(RotatedTail);
    loadJobFile(name, true, false, false);
    if (ZelViewsBase *v = views())
        v->changeProgramL(KJob, false);
    saveXmlVConfigDelayed(SaveDelayMs);
    if (m_softLimitsChecker)
        m_softLimitsChecker->test(1);
}

void ZelCNC::parseAndRotate(KFlipTransformation *transform)
{
    if (!isLoadAllowed())
        return;
    qDebug() << "void ZelCNC::parseAndRotate()";
    // The caller's object may be gone before the job is ready, as with the overload below, which
    // passes a local one. A null pointer leaves the default transform.
    KFlipTransformation copy;
    if (transform)
        copy = *transform;
    const QString published = filenameOperate();
    whenJobReady(RotateWaitMs, false, [this, copy, published]() mutable {
        // A job loaded during the wait must not get a rotation meant for the one before it.
        if (filenameOperate() != published) {
            qDebug() << "ZelCNC::parseAndRotate: another job was loaded meanwhile" << published;
            return;
        }
        // A rotated job is rotated further, into its own file.
        const QString target =
            published.endsWith(RotatedTail) ? published : published + RotatedTail;
        writeTransformedJob(&copy, target);
    });
}

void ZelCNC::parseAndRotate(double radians)
{
    if (!isLoadAllowed())
        return;
    KFlipTransformation transform;
    transform.clear();
    // The transform keeps degrees: pi / 2 arrives as 90.
    transform.setAngle(radians * 180.0 / M_PI);
    parseAndRotate(&transform);
}

// Writes the transformed records to `target` and loads that file. Returns false without a job or
// when writing failed; the present job then stays loaded.
bool ZelCNC::writeTransformedJob(KFlipTransformation *transform, const QString &target)
{
    if (!KJob)
        return false;
    QVector<QCmdRec *> list;
    KJob->scaleXY(&list, transform, true);
    // No transform for the writer: the records are transformed already, arcs turned.
    const bool written = generateGCodes_FromPrg(&list, target, false, nullptr, true, KJob);
    // The records in the list are owned here and are freed whether or not the file was written,
    // before the load replaces the job.
    qDeleteAll(list);
    if (written)
        loadJobFile(target, true, false, false);
    return written;
}

void ZelCNC::rotateNcLast()
{
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    // With a message box already open the question is dropped, not queued.
    if (!dialogs || dialogs->messageBoxOpen())
        return;
    confirmThen(tr("Rotate NC Program to previous Angle") + QStringLiteral(": ") +
                    QString::number(rotateLastAngle, 'g', 6) + QStringLiteral(" ?"),
                &ZelCNC::rotateNcLastConfirmed);
}

void ZelCNC::rotateNcLastConfirmed()
{
    if (ZelScreensBase *screens = zelGuiNeighbours().screens)
        screens->rotateNC();
}

// Derives the units of a tube axis from ratio and diameter: 360 over 50 gives 7.2. Mode 99 sets
// axis 1 and mode 98 axis 0.
void ZelCNC::updateXYTube(int mode)
{
    const double ratio = getFVariable(TubeRatio1);
    if (ratio <= TubeMinimum)
        return;
    const double diameter = getFVariable(TubeDiameter);
    // Refused before the division, so a diameter of 0 never reaches the axis dimension.
    if (diameter <= 0.0) {
        qDebug() << "updateXYTube(): tube diameter" << diameter << "is not above 0;"
                 << "the axis dimension stays";
        return;
    }
    const double d = ratio / diameter;
    qDebug() << "updateXYTube():" << ratio << "/" << diameter << "=" << d;
    if (mode == 99)
        setDimension(1, d);
    else if (mode == 98)
        setDimension(0, d);
    setCoreConfig();
}

// Like updateXYTube(), but with the inner diameter and a second ratio; mode 97 sets axis 1 and
// mode 96 axis 0.
void ZelCNC::updateXYTube2(int mode)
{
    const double ratio = getFVariable(TubeRatio1);
    const double ratio2 = getFVariable(TubeRatio2);
    if (ratio <= TubeMinimum || ratio2 <= TubeMinimum)
        return;
    // A diameter of 50, a thickness of 2 and a second ratio of 0.5 give 46 * 0.5 = 23; a first
    // ratio of 460 then sets 20. A wall as thick as the radius leaves 0 and is refused below.
    const double divisor =
        (getFVariable(TubeDiameter) - 2.0 * getFVariable(TubeThickness)) * ratio2;
    if (divisor <= 0.0) {
        qDebug() << "updateXYTube2(): (diameter - 2 * thickness) * ratio" << divisor
                 << "is not above 0; the axis dimension stays";
        return;
    }
    const double d = ratio / divisor;
    qDebug() << "updateXYTube2():" << ratio << "/" << divisor << "=" << d;
    if (mode == 97)
        setDimension(1, d);
    else if (mode == 96)
        setDimension(0, d);
    setCoreConfig();
    for (int n : {TubeRatio1, TubeRatio2, TubeDiameter, TubeThickness})
        addItem(QStringLiteral("cnc-gvariable-") + QString::number(n), getFVariable(n));
}

// Runs `then` once the job is parsed: at once, before returning, if it is ready, otherwise from
// jobWaitTick(). There is one wait at a time and a new one replaces the old, whose operation is
// never run. If the wait is given up, `then` is dropped, so callers must not count on it.
void ZelCNC::whenJobReady(int periodMs, bool logWaits, std::function<void()> then, bool start)
{
    if (m_jobWaitTimer.isActive()) {
        qDebug() << "ZelCNC: a new operation replaces the one waiting for the job";
        // Read before the flag is set for the new operation; a start that is dropped has to be
        // refused openly, while other operations end with the log line.
        const bool replacedStart = m_startDeferred;
        endJobWait();
        if (replacedStart)
            refuseDeferredStart(tr("The start was given up: another job operation replaced it."));
    }
    // A start has looked at the machine before it waits, and refuses a faulty job itself,
    // with the fault's text.
    if (start ? !KJob : !jobWaitMayGoOn())
        return;
    if (KJob->jReady()) {
        then();
        return;
    }
    if (logWaits)
        qDebug() << "while (!K2Job->jReady())";
    m_jobWaitThen = std::move(then);
    m_jobWaitLogs = logWaits;
    m_startDeferred = start;
    // A job read on its own thread may take a while: the progress box follows its reading.
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (dialogs && !m_loadProgressOpen && ZelJob::isLargeFile(jobFileName())) {
        dialogs->openProgressBox(tr("Reading the job..."));
        m_loadProgressOpen = true;
        m_loadProgressSteps = 0;
        // Remembers that this wait opened the box, so endJobWait() leaves a box opened by a load
        // alone.
        m_jobWaitProgress = true;
    }
    m_jobWaitTimer.start(periodMs);
}

void ZelCNC::jobWaitTick()
{
    const bool start = m_startDeferred;
    // A start refuses a job whose parse ended on a fault itself, with the fault's text; while
    // the parse is still ending it waits on.
    const bool startOnFault = start && KJob && m_workStatus == 0 && KJob->parseError() != 0;
    if (!startOnFault && !jobWaitMayGoOn()) {
        const bool gone = !KJob;
        endJobWait();
        // The text is empty when the job still exists, because jobWaitMayGoOn() has already told
        // the reason.
        if (start)
            refuseDeferredStart(gone ? tr("The start was given up: the job is gone.") : QString());
        return;
    }
    if (m_loadProgressOpen)
        stepLoadProgress();
    // Normally the wait lasts until the job is ready. A faulty job may never be, so a start goes
    // on as soon as its parse has ended. KJob cannot be null here: both ways past the check above
    // include it.
    if (!KJob->jReady() && !(startOnFault && !KJob->parsePending())) {
        if (m_jobWaitLogs)
            qDebug() << "while (!K2Job->jReady())";
        return;
    }
    // Moved out first because endJobWait() empties the member, and because the operation may call
    // whenJobReady() and store a new one while it is still running.
    std::function<void()> then = std::move(m_jobWaitThen);
    m_jobWaitThen = nullptr;
    endJobWait();
    if (then)
        then();
}

// Shows a message for a started run or a faulty program and stays silent when there is no job.
// Each refusal shows its message again, so the caller must end the wait after the first.
bool ZelCNC::jobWaitMayGoOn()
{
    if (!KJob)
        return false;
    if (m_workStatus != 0) {
        kmessage(tr("The job operation was given up: a run has started."), 1);
        return false;
    }
    if (KJob->parseError() != 0) {
        kmessage(tr("The job operation was given up: the program has a fault."), 1);
        return false;
    }
    return true;
}

// Clears the wait without running its operation. m_startDeferred is left as it is, so callers that
// need it read it themselves.
void ZelCNC::endJobWait()
{
    m_jobWaitTimer.stop();
    m_jobWaitThen = nullptr;
    // The box may have been closed meanwhile by others; both flags must hold before it is closed
    // here.
    if (m_jobWaitProgress && m_loadProgressOpen) {
        m_loadProgressTimer.stop();
        m_loadProgressOpen = false;
        if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
            dialogs->closeProgressBox();
    }
    m_jobWaitProgress = false;
}
