#include <views/modelwidget.h>

#include <core/kmessage.h>
#include <core/numeric.h>
#include <core/planegeometry.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <machine/zelcnc.h>
#include <nc/zeljob.h>
#include <screen/kvisualisationcolor.h>
#include <views/guiturnbudget.h>

#include <QDebug>
#include <QOpenGLContext>
#include <algorithm>
#include <cmath>

namespace
{

constexpr int BlockRecords = 20000;
// The least count a pass copies out under the turn budget.
constexpr int MinPassRecords = 1024;
constexpr int BlockBeyondCount = 4096;
constexpr int JobLockMs = 10;
constexpr int StartRetryMs = 300;
constexpr int BlockRetryMs = 100;
constexpr int ChangeDelayMs = 200;
constexpr int CutStripRecords = 100000;
constexpr double StillLoading = 0.9999;
constexpr int DefaultRenderSeconds = 20;
// The first line or arc that gives the preview its first point is looked for among the
// records of the first block.
constexpr int FirstPointSearch = BlockRecords;
// A rotary move of more than a thousand turns is drawn with the points of a thousand.
constexpr int MaxRotaryPoints = 90 * 1000;

bool finitePoint(const ZelXPoint &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(p.a) &&
           std::isfinite(p.b) && std::isfinite(p.c);
}

// Whether the move's start, centre (or control points) and end can be drawn.
bool drawable(const QCmdRec &rec)
{
    return finitePoint(rec.start) && finitePoint(rec.end) &&
           ((rec.code != QCmdRec::CodeArc && rec.code != QCmdRec::CodeSpline) ||
            finitePoint(rec.center));
}

} // namespace

interface_3d_data_t &ModelWidget::appearance()
{
    static interface_3d_data_t fallback;
    if (auto *cnc = dynamic_cast<ZelCNC *>(zelcnc))
        return cnc->view3dData;
    return fallback;
}

ZelJob *ModelWidget::job() const
{
    return KJob;
}

int ModelWidget::renderTimeLimitMs() const
{
    int seconds = DefaultRenderSeconds;
    if (const auto *cnc = dynamic_cast<const ZelCNC *>(zelcnc))
        seconds = std::max(DefaultRenderSeconds, cnc->render_time_limit);
    return seconds * 1000;
}

bool ModelWidget::readyAndEmpty(ZelJob *j)
{
    if (!j->jReady() || !j->tryLockForReading(JobLockMs))
        return false;
    const bool empty = j->jobLines.isEmpty() && j->jobRecords->isEmpty() &&
                       j->processedRecords->isEmpty();
    j->jobLock.unlock();
    return empty;
}

ModelWidget::JobContent ModelWidget::jobContent(ZelJob *j)
{
    // Asked as a reader: the job's thread, parsing, lets the GUI thread in between its slices,
    // where a bare try of the mutex would find it held nearly always.
    if (!j->tryLockForReading(JobLockMs))
        return JobBusy;
    const bool empty = j->jobLines.isEmpty() && j->jobRecords->isEmpty();
    j->jobLock.unlock();
    return empty ? JobEmpty : JobHolds;
}

int ModelWidget::readJobCount()
{
    ZelJob *j = job();
    if (!j)
        return -1;
    // Read under the job's lock even when it is parsed to the end: a re-parse (a work offset
    // change) empties the lists on the interpreter's thread at any time.
    if (!j->tryLockForReading(JobLockMs))
        return -1;
    const int count = j->recordBase + j->jobRecords->size();
    j->jobLock.unlock();
    return count;
}

void ModelWidget::setBackground()
{
    QPalette background = palette();
    background.setColor(backgroundRole(), VisColorBg);
    setPalette(background);
    setAutoFillBackground(true);
    if (!initialized || !isValid())
        return;
    makeCurrent();
    glClearColor(GLclampf(VisColorBg.red() / 256.0), GLclampf(VisColorBg.green() / 256.0),
                 GLclampf(VisColorBg.blue() / 256.0), GLclampf(VisColorBg.alpha() / 256.0));
}

void ModelWidget::changeProgram(QVector<QCmdRec *> *records)
{
    setBackground();
    qWarning() << "changeProgram list";
    programFile.clear();
    CProgram::copyList(records, program);
    renderUntilDone = false;
    RenderPrg();
}

void ModelWidget::changeProgram(const QString &file)
{
    setBackground();
    qWarning() << "changeProgram file" << file;
    programFile = file;
    renderUntilDone = true;
    if (ZelJob *j = job())
        j->loadFile(file, false);
    RenderPrg();
}

void ModelWidget::changeProgramL()
{
    setBackground();
    renderBlockTimer.stop();
    renderStartTimer.stop();
    rendering = false;
    programFile.clear();
    renderUntilDone = true;
    renderStartTimer.start(ChangeDelayMs);
}

void ModelWidget::reRender()
{
    SetPaintOffsets(true);
    changeProgramL();
}

void ModelWidget::renderPrgStart()
{
    renderBlockTimer.stop();
    rendering = true;
    ZelJob *j = job();
    if (!j) {
        renderStartTimer.stop();
        rendering = false;
        return;
    }
    // A job its thread parses is drawn as its records come.
    if (!j->jReady() && !j->parsingOnThread()) {
        renderStartTimer.start(StartRetryMs);
        return;
    }
    renderStartTimer.stop();
    RenderPrg();
}

void ModelWidget::RenderPrg()
{
    drawMoreTimer.stop();
    drawComplete = true;
    renderBlockTimer.stop();
    interface_3d_data_t &look = appearance();
    showExtent = look.show_extent != 0;
    showDimension = look.show_dimension != 0;
    look.path_color[3] = previewMode ? 1.0f : look.path_tuning;
    if (!initialized) {
        qWarning() << "!RenderPrg";
        return;
    }
    // Every render begins with the first block, whoever asks for it; the time limit counts
    // from here, whether or not the start set-up runs.
    renderFirst = 0;
    renderLast = BlockRecords;
    jobCount = readJobCount();
    renderLast = std::min(renderLast, jobCount);
    renderStart.start();
    renderPrg0();
    EnvelopeClear();
    LathePrgClear();
    cutOffZ.clear();
    renderPrg2();
}

void ModelWidget::renderPrg0()
{
    pointRotation.abc();
    viewRotation.abc();
    for (int i = 0; i < 3; ++i) {
        extentMin[i] = 0;
        extentMax[i] = 1;
    }
    if (!initialized) {
        qWarning() << "Render: !initialized";
        return;
    }
    renderCursor = 0;
    renderPasses = 0;
    renderCutReported = false;
    {
        QMutexLocker lock(&renderMutex);
        stripLengths.clear();
        vertices.clear();
        stripColors.clear();
        stripVertexCount = 0;
        drawnStrips = 0;
        currentColorCode = 0xFFFF;
        moveKind = -1;
        currentColor = appearance().path_color;
        tubeDiameter = 0;
        if (zelcnc && zelcnc->getFVariable(7453) != 0 && zelcnc->getFVariable(7450) > 1)
            tubeDiameter = zelcnc->getFVariable(7450);
        if (tubeDiameter > 1) {
            lastPoint.z = tubeDiameter / 2;
            for (ZelXPoint &offset : workOffsets)
                offset.z = renderOffset.z;
        }
    }
    pointRotation.Set(0, 0, 0);
    EnvelopeClear();

    ZelJob *j = job();
    if (!j)
        return;
    const JobContent content = jobContent(j);
    if (content == JobEmpty)
        return;
    // A busy job leaves the set-up undone: the whole render begins again shortly.
    const int count = content == JobBusy ? -1 : readJobCount();
    if (count < 2) {
        // A job parsed to its end without records gains none: nothing is waited for.
        if (count == 0 && j->jReady()) {
            rendering = false;
            return;
        }
        renderStartTimer.start(StartRetryMs);
        return;
    }

    SetRenderStartOffset();
    for (int axis = 0; axis < 8; ++axis)
        lastPoint.set(axis, zelcnc ? zelcnc->getFVariable(5041 + axis) : 0.0);

    ZelXPoint first;
    QCmdRec rec(nullptr);
    int number = 0;
    // Searched under one hold of the job's mutex, not one wait for it per record.
    if (!j->tryLockForReading(JobLockMs)) {
        renderStartTimer.start(StartRetryMs);
        return;
    }
    for (int i = 0; i < FirstPointSearch && j->getACmd_NS(&rec, i, number); ++i) {
        if (rec.code != QCmdRec::CodeLine && rec.code != QCmdRec::CodeArc)
            continue;
        if (rec.state.incremental != 0 && finitePoint(rec.start))
            first = rec.start;
        break;
    }
    j->jobLock.unlock();
    extentMin[0] = extentMax[0] = first.x + renderOffset.x;
    extentMin[1] = extentMax[1] = first.y + renderOffset.y;
    extentMin[2] = extentMax[2] = first.z + renderOffset.z;

    firstPointDone = false;
    renderCursor = 0;
    SetPaintOffsets(true);
    if (currentPointerMesh.SetMesh(latheMode ? 5 : 1))
        repaintIfReady();
    cutMoveCount = 0;
    renderStart.start();
    rendering = true;
}

void ModelWidget::renderBlock()
{
    renderBlockTimer.stop();
    renderLast = renderFirst + BlockRecords;
    jobCount = readJobCount();
    renderLast = std::min(renderLast, jobCount);
    renderPrg2();
}

void ModelWidget::renderPrg2()
{
    if (!initialized) {
        qWarning() << "renderPrg2 !initialized";
        return;
    }
    ZelJob *j = job();
    if (!j) {
        rendering = false;
        return;
    }
    if (jobContent(j) != JobHolds) {
        // A ready job without lines or records is drawn: there is nothing to wait for.
        if (readyAndEmpty(j)) {
            rendering = false;
            return;
        }
        renderBlockTimer.start(BlockRetryMs);
        return;
    }
    renderBlockTimer.stop();
    if (renderCursor >= renderLast)
        renderLast = renderCursor + BlockBeyondCount;
    // The pass's records are copied out under one hold of the job's mutex, before the render
    // buffers are taken: the job's mutex is never waited for while they are held, and a job
    // its thread still parses is not waited for once per record.
    // With the turn's budget installed, a pass that renders until done stops at its time and
    // the next pass goes on from there in a later turn.
    const qint64 passStarted = clock();
    const qint64 passMs =
        renderUntilDone && GuiTurnBudget::installed() ? GuiTurnBudget::sliceMs(RenderPassMs) : -1;
    if (!j->tryLockForReading(JobLockMs)) {
        renderBlockTimer.start(BlockRetryMs);
        return;
    }
    int wanted = std::max(renderLast - renderFirst, 0);
    const bool shortened = passMs >= 0 && wanted > renderPassRecords;
    if (shortened)
        wanted = renderPassRecords;
    if (int(renderBatch.size()) < wanted)
        renderBatch.resize(size_t(wanted));
    int got = 0;
    for (int number = 0; got < wanted; ++got)
        if (!j->getACmd_NS(&renderBatch[size_t(got)], renderFirst + got, number))
            break;
    j->jobLock.unlock();
    bool endReached = got < wanted;
    bool timeCut = false;
    bool cut = false;
    {
        QMutexLocker lock(&renderMutex);
        ++renderPasses;
        if (QOpenGLContext::currentContext())
            glLineWidth(1);
        qDebug().nospace() << "for (LastRendered=" << renderFirst << ";LastRendered<" << renderLast
                           << ";LastRendered++)";
        for (int k = 0; k < got; ++k) {
            arcMode = false;
            renderRecord(renderBatch[size_t(k)]);
            renderCursor = renderFirst + k + 1;
            if (passMs >= 0 && (k & 255) == 255 && k + 1 < got && clock() - passStarted >= passMs) {
                renderLast = renderCursor;
                endReached = false;
                timeCut = true;
                renderPassRecords = std::max(MinPassRecords, k + 1);
                break;
            }
        }
        if (passMs >= 0 && !timeCut) {
            // A shortened pass that rendered all it copied goes on where it ended.
            if (shortened && !endReached)
                renderLast = renderFirst + got;
            renderPassRecords = std::min(BlockRecords, renderPassRecords * 2);
        }
        if (endReached) {
            renderLast = renderFirst + got;
            renderCursor = renderLast + 1;
        }

        // A job its thread still parses gives more records: they are waited for.
        const bool parsing = !j->jReady();
        if (renderUntilDone &&
            (j->loadProgress.load() < StillLoading || !endReached || parsing)) {
            if (renderStart.elapsed() < renderTimeLimitMs()) {
                renderBlockTimer.start(endReached ? BlockRetryMs : 0);
            } else {
                rendering = false;
                cut = true;
            }
        } else {
            rendering = false;
        }

        if (stripVertexCount > 0) {
            stripLengths.append(stripVertexCount);
            stripVertexCount = 0;
            moveKind = -2;
        }
    }
    if (latheMode)
        MakeLathe();
    // The rest of the job is not shown: the operator hears of it once per render.
    if (cut && !renderCutReported) {
        renderCutReported = true;
        kmessage(tr("The 3D preview stopped at its render time limit of %1 s: it shows "
                    "only part of the job.")
                     .arg(renderTimeLimitMs() / 1000),
                 0);
    }
    SetExtentAndDimention();
    SetPaintOffsets(true);
    // The frame comes from the event loop, in its slices: a pass never draws one itself.
    repaintLater();
    renderFirst = renderLast;
}

void ModelWidget::renderRecord(const QCmdRec &rec)
{
    switch (rec.code) {
    case QCmdRec::CodeRapid:
    case QCmdRec::CodeLine:
        drawMove(rec);
        return;
    case QCmdRec::CodeArc:
    case QCmdRec::CodeSpline:
        arcMode = true;
        drawMove(rec);
        return;
    case QCmdRec::CodeComment:
    case QCmdRec::CodeTechnology:
        return;
    case QCmdRec::CodeGCode:
        break;
    default:
        qDebug() << "renderPrg: code=" << rec.code;
        return;
    }
    const int g = iround(rec.techCode);
    if (g == 10 && rec.param1 == 70) {
        CmdG10(rec);
    } else if (g == 53) {
        if (renderSystem != 0)
            pendingSystem = renderSystem;
        restorePending = true;
        SetRenderCoordSystem(0);
    } else if (g >= 54 && g <= 59) {
        SetRenderCoordSystem(static_cast<unsigned char>(g - 53));
    } else if (g >= 591 && g <= 593) {
        SetRenderCoordSystem(static_cast<unsigned char>(g - 584));
    }
}

void ModelWidget::closeStrip()
{
    if (stripVertexCount > 0) {
        stripLengths.append(stripVertexCount);
        stripVertexCount = 0;
    }
}

void ModelWidget::drawMove(const QCmdRec &rec)
{
    if (!rec.state.inMacro) {
        if (!drawable(rec)) {
            qDebug() << "renderPrg: a move that is not finite, line" << rec.srcLine;
        } else {
            if (CheckAndSetColor(rec)) {
                closeStrip();
                firstPointDone = true;
                AddPoint(rec.start.x, rec.start.y, rec.start.z, rec.code != QCmdRec::CodeRapid);
            }
            rotationChanged = CheckRotation(rec);
            if (rec.code == QCmdRec::CodeSpline)
                DrawSpline(rec);
            else if (rotationChanged || arcMode)
                DrawRotation(rec);
            AddEndPoint(rec);
        }
    }
    // The turned stock takes every line and arc, drawn or not, in the coordinates its move was
    // drawn in (before the return from G53).
    if (latheMode) {
        if (rec.code == QCmdRec::CodeLine)
            AddRing(&rec);
        else if (rec.code == QCmdRec::CodeArc)
            AddRingS(&rec);
        if (stockRings.size() > maxRings) {
            EnvelopeClear();
            latheMode = false;
            qDebug() << "Drop modeLathe";
        }
    }
    // A G53 record acts for one move only.
    if (restorePending) {
        restorePending = false;
        SetRenderCoordSystem(pendingSystem);
    }
}

bool ModelWidget::CheckAndSetColor(const QCmdRec &rec)
{
    unsigned code = rec.state.tool;
    // A lathe tool word carries its offset number behind the tool: 0101 colours as tool 1.
    if (zelcnc && zelcnc->machineType() == 1 && code >= 100)
        code = code > 9999 ? code / 10000 : code / 100;
    if (code != currentColorCode) {
        currentColor = getColor3D(int(code));
        currentColorCode = static_cast<unsigned short>(code);
    }
    switch (rec.code) {
    case QCmdRec::CodeSpline:
    case QCmdRec::CodeLine:
    case QCmdRec::CodeArc:
        ++cutMoveCount;
        if (moveKind == 1 && cutMoveCount <= CutStripRecords)
            return false;
        moveKind = 1;
        cutMoveCount = 0;
        stripColors.append(currentColor);
        return true;
    case QCmdRec::CodeRapid:
        if (moveKind == 0)
            return false;
        moveKind = 0;
        stripColors.append(VisColorG0.tColor());
        return true;
    default:
        qDebug() << "? set color for code" << rec.code;
        return false;
    }
}

bool ModelWidget::CheckRotation(const QCmdRec &rec) const
{
    return std::fabs(rec.end.a - lastRotary[0]) > 0.001 ||
           std::fabs(rec.end.b - lastRotary[1]) > 0.001 ||
           std::fabs(rec.end.c - lastRotary[2]) > 0.001;
}

void ModelWidget::AddPoint(double x, double y, double z, bool extend)
{
    double px = x, py = y, pz = z;
    pointRotation.Rotate(x, y, z, px, py, pz);
    px += renderOffset.x;
    py += renderOffset.y;
    pz += renderOffset.z;
    if (extend) {
        extentMin[0] = std::min(extentMin[0], px);
        extentMin[1] = std::min(extentMin[1], py);
        extentMin[2] = std::min(extentMin[2], pz);
        extentMax[0] = std::max(extentMax[0], px);
        extentMax[1] = std::max(extentMax[1], py);
        extentMax[2] = std::max(extentMax[2], pz);
    }
    vertices.push_back(float(px));
    vertices.push_back(float(py));
    vertices.push_back(float(pz));
    ++stripVertexCount;
}

void ModelWidget::AddEndPoint(const QCmdRec &rec)
{
    lastPoint.x = rec.end.x;
    lastPoint.y = rec.end.y;
    lastPoint.z = tubeDiameter > 1 ? tubeDiameter / 2 : rec.end.z;
    lastPoint.a = rec.end.a;
    lastPoint.b = rec.end.b;
    lastPoint.c = rec.end.c;
    AddPoint(rec.end.x, rec.end.y, lastPoint.z, rec.code != QCmdRec::CodeRapid);
}

void ModelWidget::DrawSpline(const QCmdRec &rec)
{
    // The control points are the six values after the start: P1 in the centre's x, y, z and
    // P2 in its a, b, c.
    const double p0[3] = {rec.start.x, rec.start.y, rec.start.z};
    const double p1[3] = {rec.center.x, rec.center.y, rec.center.z};
    const double p2[3] = {rec.center.a, rec.center.b, rec.center.c};
    const double p3[3] = {rec.end.x, rec.end.y, rec.end.z};
    const bool extend = rec.code != QCmdRec::CodeRapid;
    for (int i = 1; i < 90; ++i) {
        const double t = i / 90.0, u = 1 - t;
        double q[3];
        for (int k = 0; k < 3; ++k)
            q[k] = u * u * u * p0[k] + 3 * u * u * t * p1[k] + 3 * u * t * t * p2[k] +
                   t * t * t * p3[k];
        AddPoint(q[0], q[1], q[2], extend);
    }
}

int ModelWidget::GetNVertexArc(const QCmdRec &rec) const
{
    const double a = std::fabs(rec.getDeltaAn());
    const int turnPoints = iround(90 * a / (2 * M_PI));
    const bool inches = zelcnc && zelcnc->inchDisplay() != 0;
    const int lengthPoints = iround(rec.getSRadius1() * a / (inches ? 0.004 : 0.1));
    return std::max(2, std::min(turnPoints, lengthPoints));
}

int ModelWidget::GetNVertexRotation(const QCmdRec &rec) const
{
    const double largest =
        std::max({std::fabs(rec.end.a - rec.start.a), std::fabs(rec.end.b - rec.start.b),
                  std::fabs(rec.end.c - rec.start.c)});
    return std::clamp(iround(largest * 90 / (2 * M_PI)), 2, MaxRotaryPoints);
}

void ModelWidget::DrawRotation(const QCmdRec &rec)
{
    lastRotary[0] = rec.end.a;
    lastRotary[1] = rec.end.b;
    lastRotary[2] = rec.end.c;
    const bool extend = rec.code != QCmdRec::CodeRapid;
    const ZelXPoint &s = rec.start, &e = rec.end, &c = rec.center;
    if (arcMode) {
        const int plane = rec.state.plane;
        double theta0 = 0, linear0 = 0, delta = 0;
        if (plane == 1) {
            theta0 = CalcAngle(s.x - c.x, s.z - c.z);
            linear0 = s.y;
            delta = e.y - s.y;
        } else if (plane == 2) {
            theta0 = CalcAngle(s.y - c.y, s.z - c.z);
            linear0 = s.x;
            delta = e.x - s.x;
        } else {
            theta0 = CalcAngle(s.x - c.x, s.y - c.y);
            linear0 = s.z;
            delta = e.z - s.z;
            if (tubeDiameter > 1)
                linear0 = tubeDiameter / 2;
        }
        const double sweep = rec.getDeltaAn();
        const double r0 = rec.getSRadius1();
        const double dr = rec.getERadius1() - r0;
        const int n = GetNVertexArc(rec);
        for (int i = 1; i < n; ++i) {
            const double f = double(i) / n;
            const double theta = theta0 + sweep * f;
            const double r = r0 + dr * f;
            const double linear = linear0 + delta * f;
            const double u = r * std::cos(theta), v = r * std::sin(theta);
            if (plane == 1)
                AddPoint(c.x + u, linear, c.z + v, extend);
            else if (plane == 2)
                AddPoint(linear, c.y + u, c.z + v, extend);
            else
                AddPoint(c.x + u, c.y + v, linear, extend);
        }
    } else {
        const int n = GetNVertexRotation(rec);
        for (int i = 1; i < n; ++i) {
            const double f = double(i) / n;
            const double z = tubeDiameter > 1 ? tubeDiameter / 2 : s.z + (e.z - s.z) * f;
            pointRotation.Set(s.a + (e.a - s.a) * f, s.b + (e.b - s.b) * f, s.c + (e.c - s.c) * f);
            AddPoint(s.x + (e.x - s.x) * f, s.y + (e.y - s.y) * f, z, extend);
        }
    }
    if (rotationChanged)
        pointRotation.Set(e.a, e.b, e.c);
}
