/*
 * Turns a job's parsed records into other lists and files: flipped, split, nested, corrected or
 * printed. scaleXY and convert pull records one at a time through getCmd or getACmd, while nesting
 * and the corrections work on whole lists. A list filled by scaleXY, convert or nesting owns its
 * records, and its old contents are deleted first. applyDistortionCorrection and printDots parse
 * on under jobLock and release it before they hand records to zelcnc.
 */
#include <nc/applyzmap.h>
#include <nc/applyzpath.h>
#include <nc/cprgconvert.h>
#include <nc/docorrectionxy.h>
#include <nc/generatezmap.h>
#include <nc/generatezpath.h>
#include <nc/ksurfacecorrectioninput.h>
#include <nc/programend.h>
#include <nc/splitcmd.h>
#include <nc/zeljob.h>

#include <core/kfliptransformation.h>
#include <core/qcmdrec.h>
#include <core/xrect.h>
#include <core/zelcncbase.h>

#include <QDebug>
#include <QMutexLocker>
#include <QTime>

#include <cmath>

namespace
{

// A difference of this size or less counts as no movement, so rounding left by a flip or a shift
// sets no axis bit.
constexpr double AxisMoveEpsilon = 1e-6;
// G10 L80 P5526 records are not repeated into the copies of the grid.
constexpr int NestingMarkerVariable = 5526;
constexpr double SplitStep = 0.1;
constexpr double SplitTolerance = 0.003;
constexpr double SurfaceStep = 1.0;

// Deletes the records as well as the pointers, so no other list may still use them. The list
// pointer itself must not be null.
void clearList(QVector<QCmdRec *> *list)
{
    qDeleteAll(*list);
    list->clear();
}

// techCode is rounded before the comparison, so 9.9999 still counts as 10, while both parameters
// must match exactly.
bool isNestingMarker(const QCmdRec *r)
{
    return r->code == QCmdRec::CodeGCode && std::lround(r->techCode) == 10 && r->param1 == 80 &&
           r->param2 == NestingMarkerVariable;
}

void offsetPoint(ZelXPoint &p, double dx, double dy)
{
    p.x += dx;
    p.y += dy;
}

} // namespace

// Returns the number of records copied, with 0 for an empty program and -1 for a null `out`.
// Records in machine coordinates are copied unchanged but still counted.
int ZelJob::scaleXY(QVector<QCmdRec *> *out, KFlipTransformation *t, bool parsedOnly)
{
    if (!out)
        return -1;
    clearList(out);
    const KFlipTransformation none;
    const KFlipTransformation &tf = t ? *t : none;
    const bool anyFlag = tf.mirrorX || tf.mirrorY || tf.swapXY;
    QCmdRec rec;
    int number = -1;
    int n = 0;
    for (;; ++n) {
        const bool read = parsedOnly ? getACmd(&rec, n, number) : getCmd(&rec, n, number);
        if (!read)
            break;
        QCmdRec *copy = new QCmdRec(rec);
        out->append(copy);
        if (copy->state.machineCoords)
            continue;
        // With no mirror or swap, a record with radiusComp set has all three points flipped
        // whatever its code, and it skips the arc direction and axis mask steps below.
        if (!anyFlag && copy->state.radiusComp) {
            copy->center.flip(&tf);
            copy->start.flip(&tf);
            copy->end.flip(&tf);
            continue;
        }
        switch (copy->code) {
        case QCmdRec::CodeArc:
            // A flip that reverses the sense of rotation must reverse the arc too, or the same end
            // points would be joined the other way round the centre.
            copy->arcDir *= tf.arcDirectionFactor();
            copy->center.flip(&tf);
            break;
        case QCmdRec::CodeRapid:
        case QCmdRec::CodeLine:
            copy->center.flip(&tf); // the increments turn with the move
            break;
        default:
            break;
        }
        copy->start.flip(&tf);
        copy->end.flip(&tf);
        // A move that the rotation or swap turned onto the other axis is programmed there.
        if (std::fabs(copy->end.x - copy->start.x) > AxisMoveEpsilon)
            copy->axisMask |= 0x1;
        // Bits are only added, never removed: an X move that a swap turned onto Y goes from mask
        // 0x1 to 0x3.
        if (std::fabs(copy->end.y - copy->start.y) > AxisMoveEpsilon)
            copy->axisMask |= 0x2;
    }
    return n;
}

void ZelJob::convert(QVector<QCmdRec *> *out, int option, double radius)
{
    Q_UNUSED(option);
    if (!out)
        return;
    clearList(out);
    CPrgConvert converter;
    QCmdRec rec;
    int number = -1;
    for (int n = 0; getCmd(&rec, n, number); ++n)
        converter.SplitCmd(&rec, out, SplitStep, SplitTolerance);
    // Runs once on the finished list, after the loop has split every record, so it works on the
    // pieces and not on the whole moves.
    converter.Convert2DToCurved(out, radius);
}

int ZelJob::rowColumnNesting(int rows, int columns, double dx, double dy)
{
    // A parse on another thread must not append to the job while the copies are made.
    QMutexLocker locker(&jobLock);
    return rowColumnNesting(jobRecords, processedRecords, rows, columns, dx, dy);
}

// Takes no lock itself; the overload above holds jobLock around it. Copies are laid out row by
// row, each row from its first column to its last.
int ZelJob::rowColumnNesting(QVector<QCmdRec *> *source, QVector<QCmdRec *> *target, int rows,
                             int columns, double dx, double dy)
{
    if (!source || source->isEmpty() || !target)
        return -1;
    // The copies are made from the source: a target that is the source itself would be
    // emptied before it is read.
    if (source == target)
        return -1;
    // The old copies go before the counts are checked, so a call with 0 rows returns -1 and leaves
    // the target empty.
    clearList(target);
    if (rows < 1 || columns < 1)
        return -1;

    XRect rect;
    getProgramRect(rect, source);
    const double width = rect.max.x - rect.min.x;
    const double height = rect.max.y - rect.min.y;

    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // dx and dy are gaps between copies, not the pitch: a width of 100 and a dx of 5 put
            // the columns at 0, 105 and 210.
            const double offsetX = c * (width + dx);
            const double offsetY = r * (height + dy);
            const bool lastCopy = r == rows - 1 && c == columns - 1;
            bool connect = r > 0 || c > 0;
            for (const QCmdRec *src : qAsConst(*source)) {
                // Only the last copy keeps its program end; one in an earlier copy would stop the
                // program before the rest is cut.
                if (isProgramEnd(src) && !lastCopy)
                    continue;
                if (isNestingMarker(src))
                    continue;
                QCmdRec *copy = new QCmdRec(*src);
                offsetPoint(copy->start, offsetX, offsetY);
                offsetPoint(copy->end, offsetX, offsetY);
                // The centre of a rapid or line holds its increments, which the shift keeps.
                if (copy->code != QCmdRec::CodeRapid && copy->code != QCmdRec::CodeLine)
                    offsetPoint(copy->center, offsetX, offsetY);
                // The first record of a later copy without state.absolute settles the link. The
                // flag drops even if that record is a rapid and gets none, so a copy has at most
                // one link.
                if (connect && !src->state.absolute) {
                    connect = false;
                    if (src->code != QCmdRec::CodeRapid && !target->isEmpty()) {
                        // From where the previous copy ended to where this one starts.
                        QCmdRec *link = new QCmdRec(*copy);
                        link->code = QCmdRec::CodeRapid;
                        link->arcDir = 0;
                        // Must be read before `copy` is appended, while last() is still the record
                        // the machine comes from.
                        link->start = target->last()->end;
                        link->end = copy->start;
                        // The link began as a duplicate of the cut, so its mask is rebuilt from
                        // the real distances: movement in x and z alone gives 0x1 | 0x4 = 0x5.
                        link->axisMask = 0;
                        for (int k = 0; k < NUM_AXES_XPOINT; ++k) {
                            const double d = link->end.get(k) - link->start.get(k);
                            link->center.set(k, d);
                            if (std::fabs(d) > AxisMoveEpsilon)
                                link->axisMask |= quint16(1u << k);
                        }
                        target->append(link);
                    }
                }
                target->append(copy);
            }
        }
    }
    return 0;
}

bool ZelJob::applyDistortionCorrection()
{
    visionCorrected = true;
    auto progress = [] {
        if (zelcnc)
            zelcnc->incVisionProgress();
    };
    progress();
    {
        QMutexLocker locker(&jobLock);
        // mayParse can end the loop before the progress reaches 1.0; the correction then works on
        // the records read so far.
        while (parseProgress < 1.0 && mayParse()) {
            readFileBlock(blockSize);
            progress();
        }
    }
    progress();
    {
        QMutexLocker locker(&jobLock);
        clearList(processedRecords);
    }
    progress();
    {
        QMutexLocker locker(&jobLock);
        doCorrectionXY(jobRecords, processedRecords, fileName);
    }
    progress();
    bool written = false;
    // The emptiness test comes after the call, so the generator runs for an empty list too, but
    // the result is then false. Without zelcnc nothing is written and the result is false as well.
    if (zelcnc)
        written = zelcnc->generateGCodes_FromPrg(
                      processedRecords, fileName + QStringLiteral(".vision"), false, 0, true,
                      this) &&
                  !processedRecords->isEmpty();
    progress();
    return written;
}

bool ZelJob::generateZmap(QString fileName)
{
    return generateZMap(jobRecords, fileName);
}

bool ZelJob::generateZpath(QString fileName)
{
    qDebug() << "::generateZpath(QString fn)" << jobRecords->size() << fileName;
    // The split comes first because the path is generated from the same list afterwards.
    splitCmd(jobRecords, SurfaceStep);
    return generateZPath(jobRecords, fileName);
}

// The core object's heights and values at the call, for a correction given none.
static const KSurfaceCorrectionInput &currentInput(const KSurfaceCorrectionInput *given,
                                                   KSurfaceCorrectionInput &taken)
{
    // The result refers either to the caller's input or to `taken`, so `taken` has to outlive
    // every use of it. Both callers keep it as a local for the whole call.
    if (given)
        return *given;
    if (zelcnc)
        taken.take(*zelcnc);
    return taken;
}

int ZelJob::applyZmap(QString fileName, const KSurfaceCorrectionInput *input)
{
    KSurfaceCorrectionInput taken;
    return applyZMap(jobRecords, fileName, currentInput(input, taken), this);
}

int ZelJob::applyZpath(QString fileName, const KSurfaceCorrectionInput *input)
{
    qDebug() << "::applyZpath(QString fn)" << jobRecords->size() << fileName;
    KSurfaceCorrectionInput taken;
    return applyZPath(jobRecords, fileName, currentInput(input, taken), this);
}

void ZelJob::writeKnife()
{
    if (processedRecords->isEmpty() || !zelcnc)
        return;
    // The time down to the millisecond keeps successive files apart, as in knife_14_05_09_120.nc.
    // It holds no date, so a name can come round again on another day.
    const QString name = QStringLiteral("knife") +
                         QTime::currentTime().toString(QStringLiteral("_hh_mm_ss_zzz")) +
                         QStringLiteral(".nc");
    zelcnc->generateGCodes_FromPrg(processedRecords, name, false, 0, true, KJob);
}

void ZelJob::changeProgram(QVector<KImport2D *> *imports)
{
    // Clearing, filling and marking ready happen under one lock, so a reader that takes jobLock
    // never meets a half-filled list.
    QMutexLocker locker(&jobLock);
    clearForHandedRecords();
    read(imports, jobRecords, false);
    loadProgress = 1.0;
    setReady();
}

void ZelJob::printDots()
{
    // The lock is taken here and let go between blocks so that readers on other threads get
    // in; a mutex cannot tell whether the caller holds it, so callers must not.
    {
        QMutexLocker locker(&jobLock);
        while (parseProgress < 1.0 && mayParse()) {
            readFileBlock(blockSize);
            yieldLock();
            qDebug() << "ZelJob::printDots()::progress::" << parseProgress.load();
        }
    }
    if (zelcnc)
        zelcnc->generateDots(jobRecords, QStringLiteral("dots.txt"), false);
}

void ZelJob::printProgram(int axes)
{
    const QVector<QCmdRec *> *list = sourceList();
    for (int i = 0; i < list->size(); ++i) {
        QCmdRec *r = list->at(i);
        // Numbers every record from 0, not just the lines printed below, so this listing changes
        // numNC in the list it shows.
        r->setNumNC(i);
        if (r->code != QCmdRec::CodeLine)
            continue;
        qDebug() << r << r->state.absolute << "LINE:" << r->srcLine << "NC(" << r->numNC << ")"
                 << r->code << r->start.out(axes) << r->end.out(axes)
                 << QString::number(r->axisMask, 16) << r->state.feed << r->end.x - r->start.x;
        if (!r->state.absolute)
            qDebug() << "INC=LINE:" << r->srcLine << r->start.out(axes) << r->end.out(axes)
                     << r->center.x << r->center.y << r->center.z;
    }
}
