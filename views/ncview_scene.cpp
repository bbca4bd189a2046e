// The 2D view's scene: the fitting rectangle and the pixel mapping, the background, the
// soft-limit alarms and edge bands, the highlight and overlay text layers, the trace of what
// was cut with its cut-length log, and the phantom program.
#include <views/ncview.h>

#include <core/numeric.h>
#include <core/planegeometry.h>
#include <core/qcmdrec.h>
#include <machine/record_length_t.h>
#include <machine/zelcnc.h>
#include <machine/zelreportbase.h>
#include <nc/kimport2d.h>
#include <nc/zeljob.h>
#include <screen/kvisualisationcolor.h>
#include <views/ncviewshared.h>
#include <views/show2dcmd.h>
#include <views/zelpainterpath.h>

#include <QDebug>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace
{

// While this variable is non-zero softLimitSides() reports no side, so checkLimitsDisplay() clears
// the alarms it may have raised before.
constexpr int GVarLimitsSuspended = 5525;
// The soft-limit alarms by the limitFlags bit they stand for: X upper, X lower, Y upper,
// Y lower.
constexpr struct {
    // These bits are the ones softLimitSides() returns, so the two must be changed together: past
    // the lower Y limit it returns 8, which raises code 50.
    int flag;
    unsigned code;
} LimitAlarms[] = {{1, 49}, {2, 48}, {4, 51}, {8, 50}};
// The depth of a soft-limit band along the widget edge, pixels.
constexpr int BandDepth = 40;
const QColor BandRed(200, 0, 0);
// Arrow heads of highlighted moves in a work view: length in program units and the two angles
// to the move's direction (degrees).
constexpr double ArrowLength = 40;
constexpr double ArrowAngles[2] = {165, 195};

double radians(double degrees)
{
    return degrees * M_PI / 180;
}

// Both strokes run backwards from the tip, 15 degrees to either side of the reversed direction.
// With end (100, 0) and direction 0 they reach about (61.4, 10.4) and (61.4, -10.4). The length is
// in painter units, so a head grows with the zoom.
void drawArrowHead(QPainter &painter, const QPointF &end, double direction)
{
    for (double angle : ArrowAngles) {
        const double a = direction + radians(angle);
        painter.drawLine(end, end + ArrowLength * QPointF(std::cos(a), std::sin(a)));
    }
}

// The code a record is logged with: a technology switch by its technology code.
int loggedCode(const QCmdRec *rec)
{
    return rec->code == QCmdRec::CodeTechnology ? iround(rec->techCode) : rec->code;
}

double xyLength(const QCmdRec *rec)
{
    return std::hypot(rec->end.x - rec->start.x, rec->end.y - rec->start.y);
}

} // namespace

// Fitting and mapping.

QRectF NCView::RectNC() const
{
    return showWorkArea ? areaRect : programRect;
}

void NCView::showScene()
{
    // Without fitOnShow the current zoom and centre are kept and just the scale is worked out
    // again.
    if (fitOnShow) {
        zoom = 0.95;
        centre = RectCenter();
    }
    applyScale();
    if (!rendering)
        update();
}

// The corners are taken as given: x2 below x1 or y2 below y1 yields a rectangle of negative size,
// as QRectF does not normalise itself.
void NCView::setPrgRect(double x1, double y1, double x2, double y2)
{
    programRect = QRectF(x1, y1, x2 - x1, y2 - y1);
    applyScale();
}

// Returns the corner from before the move. applyScale() is not called here, so the pixel mapping
// does not follow until a caller applies it.
QPointF NCView::translatePrgRect(double dx, double dy)
{
    const QPointF corner = programRect.topLeft();
    programRect.translate(dx, dy);
    return corner;
}

// Inverse of pixelOf() for whole pixels; scale must not be zero. Pixel rows count down and program
// Y counts up, hence the height() - py. With scale 2, origin (10, 5) and height 400, pixel (100,
// 300) gives (40, 45), and pixelOf() maps that back to (100, 300).
QPointF NCView::programPoint(const QPointF &pixel) const
{
    const double px = std::round(pixel.x());
    const double py = std::round(pixel.y());
    return QPointF(px / scale - origin.x(), (height() - py) / scale - origin.y());
}

QPointF NCView::pixelOf(const QPointF &p) const
{
    return QPointF((p.x() + origin.x()) * scale, height() - (p.y() + origin.y()) * scale);
}

// Soft limits.

int NCView::softLimitSides(double x, double y, bool atLimit)
{
    // A limit takes part only when its bit in the mask is set: bits 16 and 17 enable the upper X
    // and Y limits, bits 0 and 1 the lower ones. With an upper X limit of 500 enabled, x = 500
    // gives 1 when atLimit is true and 0 when it is false.
    ZelCNC *c = zelCore();
    if (!c || c->getFVariable(GVarLimitsSuspended) != 0.0 || c->soft_limit_control == 0)
        return 0;
    const int mask = c->softLimitFlags();
    const auto above = [atLimit](double v, double limit) {
        return atLimit ? v >= limit : v > limit;
    };
    const auto below = [atLimit](double v, double limit) {
        return atLimit ? v <= limit : v < limit;
    };
    int sides = 0;
    if (((mask >> 16) & 1) && above(x, c->softLimitMax(0)))
        sides |= 1;
    if ((mask & 1) && below(x, c->softLimitMin(0)))
        sides |= 2;
    if (((mask >> 17) & 1) && above(y, c->softLimitMax(1)))
        sides |= 4;
    if (((mask >> 1) & 1) && below(y, c->softLimitMin(1)))
        sides |= 8;
    return sides;
}

void NCView::checkLimitsDisplay()
{
    ZelCNC *c = zelCore();
    if (!c)
        return;
    // The strict comparison raises an alarm only beyond a limit; standing exactly on it is
    // allowed. Each call sets or clears all four codes, so an alarm goes away once the position is
    // back inside or the limits are suspended.
    const ZelXPoint p = c->machinePosition();
    const int flags = softLimitSides(p.x, p.y, false);
    for (const auto &alarm : LimitAlarms) {
        if (flags & alarm.flag)
            c->setSenError(alarm.code);
        else
            c->clearSenError(alarm.code);
    }
    // The repaint is requested on a change only, so repeated calls at an unchanged state cost no
    // redraw.
    if (flags != limitFlags) {
        limitFlags = flags;
        update();
    }
}

void NCView::showLimits(QPainter &painter)
{
    ZelCNC *c = zelCore();
    if (previewMode || !c)
        return;
    const ZelXPoint p = c->machinePosition();
    // Unlike the alarms, the bands already appear when the position is exactly on a limit.
    const int sides = softLimitSides(p.x, p.y, true);
    if (sides == 0)
        return;
    const int W = width();
    const int H = height();
    const auto band = [&painter](const QRect &r, const QPointF &edge, const QPointF &inner) {
        QLinearGradient gradient(edge, inner);
        gradient.setColorAt(0, BandRed);
        gradient.setColorAt(1, VisColorBg);
        painter.fillRect(r, gradient);
    };
    // Lighten keeps the larger value of each colour channel, so a band never darkens what is under
    // it and two bands crossing in a corner do not cover each other. The painter belongs to the
    // caller, which is why the normal mode is set again at the end.
    painter.setCompositionMode(QPainter::CompositionMode_Lighten);
    if (sides & 1)
        band(QRect(W - BandDepth, 0, BandDepth, H), QPointF(W, 0), QPointF(W - BandDepth, 0));
    if (sides & 2)
        band(QRect(0, 0, BandDepth, H), QPointF(0, 0), QPointF(BandDepth, 0));
    if (sides & 4)
        band(QRect(0, 0, W, BandDepth), QPointF(0, 0), QPointF(0, BandDepth));
    if (sides & 8)
        band(QRect(0, H - BandDepth, W, BandDepth), QPointF(0, H), QPointF(0, H - BandDepth));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Highlight and overlay layers.

void NCView::makeHighlightScene(NCViewLayer *layer)
{
    if (!highlightList || !layer)
        return;
    // The old entries are deleted before the lock is tried, so a busy job leaves the layer with an
    // empty list. The list object itself stays the same, and layers that point to it remain valid.
    qDeleteAll(*highlightList);
    highlightList->clear();
    if (listJob) {
        // The view's own job is read as it stands; a job that its thread may be parsing only
        // under its lock.
        const bool own = listJob == ownJob;
        if (own || listJob->jobLock.tryLock(JobTryLockMs)) {
            QList<QCmdRec *> found;
            const QVector<QCmdRec *> &records = *listJob->records();
            for (int number : qAsConst(layer->numbers)) {
                for (QCmdRec *rec : records) {
                    // Only the first record of a source line is taken; further records from the
                    // same line are not highlighted. The result follows the order of the layer's
                    // numbers, not that of the program.
                    if (rec->srcLine == number) {
                        found << rec;
                        break;
                    }
                }
            }
            // The records belong to the job, so they must be converted before the lock is
            // released; the display list keeps just the converted entries.
            for (QCmdRec *rec : qAsConst(found))
                highlightList->append(cmd2show(rec));
            if (!own)
                listJob->jobLock.unlock();
        }
    }
    layer->displayList = highlightList;
    layer->type = NCViewLayer::Highlight;
    layer->valid = false;
}

void NCView::makeHighlightScene(NCViewLayer *layer, QVector<KImport2D *> *contours)
{
    if (!highlightList || !layer)
        return;
    qDeleteAll(*highlightList);
    highlightList->clear();
    // Null contours simply leave the highlight empty. No job is read here, so no lock is needed.
    if (contours) {
        for (KImport2D *segment : qAsConst(*contours))
            highlightList->append(dxf2show(segment));
    }
    layer->displayList = highlightList;
    layer->type = NCViewLayer::Highlight;
    layer->valid = false;
}

void NCView::updateHighlightScene(QList<Show2DCmd *> *records, NCViewLayer *layer)
{
    if (!records || records->isEmpty() || !layer || layer->image.isNull())
        return;
    QPainter painter;
    if (!painter.begin(&layer->image)) {
        qDebug() << "QPainter.begin error:" << layer->image.size();
        return;
    }
    double width = 1;
    // The first record's tool gives the colour and width for the whole list, with white when no
    // colour is found.
    const QColor *color = getColorH2D(records->first()->tool, width);
    drawScale = fitScale * zoom;
    const double H = height();
    // Flips Y so that moves can be drawn in program units: a point lands at pixel row H - (y +
    // origin.y) * drawScale, the same form as in pixelOf(). Dividing the pen width by drawScale
    // keeps lines at least 3 pixels wide at any zoom.
    painter.scale(drawScale, -drawScale);
    painter.translate(origin.x(), origin.y() - H / drawScale);
    painter.setPen(QPen(QBrush(color ? *color : QColor(Qt::white)), qMax(3.0, width) / drawScale,
                        Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const bool arrows = viewMode == 1;
    for (Show2DCmd *rec : qAsConst(*records)) {
        const int code = rec->code & 0xFFF;
        switch (code) {
        case QCmdRec::CodeRapid:
        case QCmdRec::CodeLine: {
            const QPointF end(rec->x1, rec->y1);
            painter.drawLine(QPointF(rec->x0, rec->y0), end);
            if (arrows)
                drawArrowHead(painter, end, std::atan2(rec->y1 - rec->y0, rec->x1 - rec->x0));
            break;
        }
        case QCmdRec::CodeArc: {
            drawArcX(painter, rec);
            const double r = std::hypot(rec->x1 - rec->cx, rec->y1 - rec->cy);
            if (arrows && r > 0) {
                const double t = CalcAngle(rec->x1 - rec->cx, rec->y1 - rec->cy);
                // The end tangent is turned back by half the angle that ArrowLength spans on the
                // arc, so the head lies along the curve. For a counter-clockwise arc with radius
                // 100 ending at angle 0, the tangent is 90 degrees, the correction 40 / 200 = 0.2
                // rad, and the head points at about 78.5 degrees. The r > 0 test guards this
                // division.
                drawArrowHead(painter, QPointF(rec->x1, rec->y1),
                              t + rec->dir * M_PI / 2 - rec->dir * ArrowLength / (2 * r));
            }
            break;
        }
        case QCmdRec::CodeComment:
        case QCmdRec::CodeTechnology:
        case QCmdRec::CodeGCode:
            break;
        default:
            qDebug() << "(2)NCView::updateScene(): Unknown code(" << code
                     << ") in line:" << rec->line;
            break;
        }
    }
    if (highlightNumbers) {
        painter.setPen(QPen(QColor(QStringLiteral("red")), 1, Qt::SolidLine));
        // Undoes the Y flip, as the digits would otherwise stand upside down; the Y positions
        // below are negated to match. The font size is divided by fitScale alone, so numbers still
        // grow with the zoom, and it is held at 1 or more because QFont rejects a point size of 0.
        painter.scale(1, -1);
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(qMax(1, iround(16 / fitScale)));
        font.setWeight(QFont::Normal);
        painter.setFont(font);
        for (const number_position_t &n : qAsConst(*highlightNumbers))
            painter.drawText(iround(n.position.x() + viewWorkOffset.x()),
                             -iround(n.position.y() + viewWorkOffset.y()),
                             QString::number(n.number));
    }
    painter.end();
}

void NCView::updateTextLayer(NCViewLayer *layer)
{
    if (!layer)
        return;
    if (layer->messages.isEmpty()) {
        layer->image = QImage();
        return;
    }
    const QFont fallback;
    const auto fontOf = [&fallback](const NCMessage &m) -> const QFont & {
        return m.font ? *m.font : fallback;
    };
    int w = 0;
    int hs = 0;
    int h = 0;
    for (const NCMessage &m : qAsConst(layer->messages)) {
        const QRect r = QFontMetrics(fontOf(m)).boundingRect(m.text);
        w = qMax(w, r.width());
        hs += r.height();
        h = r.height();
    }
    // The 60 extra pixels hold 30 of padding on every side, with the frame 3 pixels in. Two
    // messages 20 high, the wider one 100 wide, give a 160 x 100 image, a 154 x 94 box and
    // baselines at 50 and 70. A new QImage has undefined content, hence the fill.
    layer->image = QImage(w + 60, hs + 60, QImage::Format_ARGB32_Premultiplied);
    layer->image.fill(Qt::transparent);
    QPainter painter(&layer->image);
    painter.setPen(QColor(QStringLiteral("white")));
    painter.setBrush(QColor(0, 0, 255, 64));
    painter.drawRoundedRect(QRectF(3, 3, w + 54, hs + 54), 8, 8);
    int k = 0;
    for (const NCMessage &m : qAsConst(layer->messages)) {
        painter.setFont(fontOf(m));
        painter.drawText(30, 30 + (k + 1) * h, m.text);
        ++k;
    }
}

// The trace of what was cut.

void NCView::updateCutLineNumber(int index, int line)
{
    // The record at `index` counts as already traced: updateCutPath() goes on with the one after
    // it and opens the new log with it, under `line`.
    RecordLength.clear();
    traceIndex = index;
    traceIndexLine = line;
    lengthLogProgram = nullptr;
    lengthLoggedIndex = -1;
}

void NCView::updateCutPath()
{
    if (!traceProgram)
        return;
    const QVector<QCmdRec *> &records = *traceProgram;
    const int count = records.size();
    if (lengthLogProgram != traceProgram) {
        lengthLogProgram = traceProgram;
        lengthLoggedIndex = -1;
    }
    // A log starts with the record traced last; while a trace is drawn again over records
    // already logged, that is the last logged one, met on the way.
    const auto logStart = [&](int index) {
        if (RecordLength.isEmpty() && index >= 0 && index < count) {
            const QCmdRec *start = records.at(index);
            RecordLength.append({traceIndexLine, loggedCode(start), xyLength(start)});
        }
    };
    // When the trace is behind the log, nothing is opened here; the loop does it at the first
    // record not yet logged.
    if (traceIndex >= lengthLoggedIndex)
        logStart(traceIndex);
    for (int i = qMax(traceIndex + 1, 0); i < count; ++i) {
        QCmdRec *r = records.at(i);
        // Records are taken up to traceLine, and one call stops at the first whose numNC equals
        // it; others with the same number wait for the next call. With traceLine 57 and numbers
        // 56, 57, 58, the first two are drawn and logged and the report is told once, at 57. With
        // 56 and 60, the call ends after 56 without a report.
        if (r->numNC > traceLine)
            break;
        cmd2cutpath(r);
        const bool logged = i <= lengthLoggedIndex;
        if (!logged) {
            logStart(i - 1);
            RecordLength.append({r->srcLine, loggedCode(r), xyLength(r)});
            lengthLoggedIndex = i;
        }
        traceIndex = i;
        traceIndexLine = traceLine;
        if (r->numNC >= traceLine) {
            ZelCNC *c = zelCore();
            if (!logged && c && c->report())
                c->report()->appendLength();
            break;
        }
    }
}

void NCView::resetTrace()
{
    if (!rendering)
        update();
    // The length log and lengthLoggedIndex are left alone, so tracing the same program again
    // redraws its paths without logging the lengths twice.
    traceLine = traceIndexLine = traceDrawn = traceIndex = 0;
    traceProgram = nullptr;
    qDeleteAll(tracePaths);
    tracePaths.clear();
}

// The phantom program.

void NCView::loadPhantome(QVector<QCmdRec *> *records)
{
    listSceneStart = 0;
    // The offset and the zeroed extents must be in place before the paths are built, and
    // programRect is read from the extents only afterwards. Null or empty records give an empty
    // rectangle at (0, 0).
    std::fill(std::begin(extents), std::end(extents), 0.0);
    if (zelcnc)
        viewWorkOffset = QPointF(zelcnc->currentWorkOffset(0), zelcnc->currentWorkOffset(1));
    phantomProgram = records;
    phantomShown = true;
    qDeleteAll(phantomPaths);
    phantomPaths.clear();
    if (records) {
        for (QCmdRec *rec : qAsConst(*records))
            cmd2phantome_path(rec);
    }
    programRect = QRectF(extents[0], extents[1], extents[2] - extents[0], extents[3] - extents[1]);
    applyScale();
}

void NCView::clearPhantome()
{
    // The records are not owned and are just forgotten, while the paths are deleted. programRect
    // and the scale keep the phantom's values until a caller sets them again.
    phantomShown = false;
    phantomProgram = nullptr;
    qDeleteAll(phantomPaths);
    phantomPaths.clear();
}
