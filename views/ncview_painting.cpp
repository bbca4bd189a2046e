// How the 2D view turns its paths and overlays into pixels: every layer caches an image of the
// widget's size; a render repaints the invalid images (the canvas with the background, the work
// or program area and the dimensions, then the paths), and a paint event only composes them
// with the markers and the cursor.
#include <views/ncview.h>

#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <nc/zeljob.h>
#include <screen/kvisualisationcolor.h>
#include <views/guiturnbudget.h>
#include <views/ncviewjobaccess.h>
#include <views/ncviewshared.h>
#include <views/zelpainterpath.h>

#include <QDebug>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace
{

// The wait before showListTimer fires when a render finds no converted paths.
constexpr int ListTimerMs = 200;
// Paths this long or with this many elements are not filled.
constexpr double FillLengthLimit = 500000;
constexpr int FillElementLimit = 100000;
// Painting slower than this switches the following paints to one-pixel pens and no fill.
constexpr qint64 SlowRapidsMs = 50;
// Holds for the fill as well as for the feeds, both measured against the drawing's whole time and
// not one slice's.
constexpr qint64 SlowFeedsMs = 100;
// Machine types 2 to 4, both ends included, get their feed contours filled; others show lines
// only.
constexpr int FirstCuttingTable = 2;
constexpr int LastCuttingTable = 4;

bool smoothing()
{
    const ZelCNC *c = zelCore();
    return c && c->smoothing_2d;
}

// A colour of four fractions, each times 255 and rounded; invalid with one outside 0 to 255.
QColor fractionColor(const float *f)
{
    int c[4];
    for (int i = 0; i < 4; ++i) {
        c[i] = iround(double(f[i]) * 255);
        // A fraction of 1.2 gives 306 and thereby an invalid colour instead of a clamped one.
        if (c[i] < 0 || c[i] > 255)
            return QColor();
    }
    return QColor(c[0], c[1], c[2], c[3]);
}

// The width is in the painter's units. Under the program transform callers divide pixels by
// drawScale, or the lines would thicken with the zoom.
QPen pathPen(const QColor &color, double width)
{
    return QPen(QBrush(color), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace

void NCView::fillArea(QPainter &painter)
{
    painter.save();
    // rect() is in widget pixels, so the program transform is dropped for the fill; save and
    // restore hand the caller's transform back.
    painter.resetTransform();
    painter.fillRect(rect(),
                     showWorkArea ? QColor(QStringLiteral("darkgray")) : QColor(VisColorBg));
    painter.restore();
}

// Maps a program point to the pixel ((x + origin.x) * drawScale, height - (y + origin.y) *
// drawScale), with y upwards. With drawScale 2, origin (10, 5) and height 400, program zero lands
// on (20, 390). drawScale must not be zero here.
void NCView::setProgramTransform(QPainter &painter) const
{
    painter.resetTransform();
    painter.scale(drawScale, -drawScale);
    painter.translate(origin.x(), origin.y() - height() / drawScale);
}

NCViewLayer &NCView::prepareLayer(int index)
{
    // makeCanvas, updateMarkersScene and finishLayer take their layer from currentLayer, so this
    // call has to precede them.
    currentLayer = index;
    NCViewLayer &layer = layers[index];
    // A new image has undefined pixels until the fill below, which runs only for an invalid layer.
    // A change of size therefore has to go together with invalidating the layers.
    if (layer.image.size() != size())
        layer.image = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    if (!layer.valid)
        layer.image.fill(Qt::transparent);
    return layer;
}

// Rapids and feeds together measure the work of a render; renderScene compares the sum with
// slicedRenderElements to decide whether to draw in slices.
int NCView::pathElements() const
{
    int elements = 0;
    for (const QList<ZelPainterPath *> *list : {&rapidPaths, &feedPaths})
        for (const ZelPainterPath *path : *list)
            elements += path->elementCount();
    return elements;
}

// Drops the queue, the saved position and the kept pictures, so paintLayers shows the layers' own
// images again. The valid flags are not touched: a complete drawing needs the layers invalidated
// and rendered anew.
void NCView::cancelSlicedRender()
{
    sliceTimer.stop();
    slicedLayers.clear();
    sliceState = PathDrawing();
    for (NCViewLayer &layer : layers)
        layer.front = QImage();
}

void NCView::renderScene()
{
    // Lets the next path drawing fill the contours again; drawProgramPaths sets it once the fill
    // is over.
    fillDone = false;
    // While this is set paintLayers returns at once, and methods such as moveMarker ask for no
    // update, as this method requests one at its end.
    rendering = true;
    // A fit asked while the program was still incomplete is repeated at each render until it is
    // taken back, so the view keeps up with a growing program.
    if (fitPending) {
        zoom = 0.95;
        centre = RectCenter();
        if (layers.isEmpty()) {
            ++renderCount;
            rendering = false;
            update();
            return;
        }
        invalidateLayers();
    }
    // A large program is drawn over several turns of the event loop: the program layers keep
    // showing their last whole pictures until the new ones are done. A render asked meanwhile
    // begins the drawing again.
    const bool sliced = pathElements() >= slicedRenderElements;
    // Queued layers were already marked valid when they were queued, so without this reset the
    // loop below would skip them and leave them unfinished.
    for (int index : qAsConst(slicedLayers))
        if (index >= 0 && index < layers.size())
            layers[index].valid = false; // half drawn: drawn again from the start
    sliceTimer.stop();
    slicedLayers.clear();
    sliceState = PathDrawing();
    // The last whole picture is saved before prepareLayer clears the image. An existing front is
    // kept, because the image beside it may be half drawn. copy() makes the front independent of
    // the drawing that follows.
    for (NCViewLayer &layer : layers) {
        if (layer.type != NCViewLayer::Program || layer.valid || !sliced)
            layer.front = QImage();
        else if (layer.front.isNull())
            layer.front = layer.image.copy();
    }
    for (int i = 0; i < layers.size(); ++i) {
        NCViewLayer &layer = prepareLayer(i);
        if (!layer.valid) {
            switch (layer.type) {
            case NCViewLayer::Program:
                // The conversion's timer is left as it is: a render during the conversion
                // (a fit, a zoom, a resize) must not stop it half way.
                if (rapidPaths.isEmpty() && feedPaths.isEmpty()) {
                    // Nothing converted yet: a loading program is picked up shortly.
                    if (!showListTimer.isActive())
                        showListTimer.start(ListTimerMs);
                    rendering = false;
                    makeCanvas();
                    listSceneStart = 0;
                } else {
                    makeCanvas();
                    listSceneStart = 0;
                    // A sliced layer gets only its canvas now; its paths are left to renderSlice.
                    if (sliced)
                        slicedLayers.append(i);
                    else
                        updateListScene(i);
                    update();
                    // A fit asked during the conversion holds until it has ended.
                    if (listJob && listJob->parseProgress > Complete &&
                        !showListTimer.isActive())
                        fitPending = false;
                }
                break;
            default:
                renderOverlayLayer(layer);
                break;
            }
        }
        // Set for queued layers too, although their paths are still to come; slicedLayers tells
        // them apart.
        layers[i].valid = true;
    }
    for (int i = 0; i < layers.size(); ++i)
        if (!slicedLayers.contains(i))
            layers[i].front = QImage();
    // The first slice is drawn within this call, so a drawing that fits into one step ends without
    // the timer.
    if (!slicedLayers.isEmpty())
        renderSlice();
    ++renderCount;
    rendering = false;
    update();
}

// Draws the queued layers one after another until the step's time is used up, then starts a timer
// of 0 ms so that waiting events are handled before it goes on. sliceState remembers the place
// within the first queued layer.
void NCView::renderSlice()
{
    sliceTimer.stop();
    QElapsedTimer clock;
    clock.start();
    const qint64 stepMs = GuiTurnBudget::sliceMs(sliceStepMs);
    while (!slicedLayers.isEmpty()) {
        const int index = slicedLayers.first();
        // An index outside the layers is passed over and removed from the queue below, since the
        // layers may have become fewer since it was queued.
        if (index >= 0 && index < layers.size() &&
            !drawProgramPaths(index, sliceState, stepMs - clock.elapsed())) {
            sliceTimer.start(0);
            return;
        }
        // The layer is whole now, so its new image may replace the old picture.
        if (index >= 0 && index < layers.size())
            layers[index].front = QImage();
        slicedLayers.removeFirst();
        // The next layer has to begin at the first phase, not where this one ended.
        sliceState = PathDrawing();
        if (clock.elapsed() >= stepMs && !slicedLayers.isEmpty()) {
            sliceTimer.start(0);
            return;
        }
    }
    // No repaint is asked between slices, because the fronts on display do not change until a
    // layer is done.
    update();
}

// The marker case works on currentLayer and not on the argument, so the layer passed must be the
// one prepareLayer returned last.
void NCView::renderOverlayLayer(NCViewLayer &layer)
{
    switch (layer.type) {
    case NCViewLayer::Trace:
    case NCViewLayer::Markers:
        updateMarkersScene();
        break;
    case NCViewLayer::Highlight:
        updateHighlightScene(layer.displayList, &layer);
        break;
    case NCViewLayer::Cursor:
        // Drawn from its pixmap: the image stays as it is.
        break;
    default:
        updateTextLayer(&layer);
        break;
    }
}

// Renders the view without program paths: layer 0 gets the plain background and loses its notice,
// other program layers stay transparent. No update is requested, so showing the result is left to
// the caller.
void NCView::renderClearScene()
{
    zoom = 0.95;
    fillDone = false;
    rendering = true;
    centre = RectCenter();
    invalidateLayers();
    for (int i = 0; i < layers.size(); ++i) {
        NCViewLayer &layer = prepareLayer(i);
        switch (layer.type) {
        case NCViewLayer::Program:
            rendering = false;
            if (i == 0) {
                layer.text.clear();
                if (!layer.image.isNull()) {
                    QPainter painter(&layer.image);
                    fillArea(painter);
                }
            }
            listSceneStart = 0;
            break;
        default:
            renderOverlayLayer(layer);
            break;
        }
        layers[i].valid = true;
    }
    ++renderCount;
    rendering = false;
}

// Draws what lies under the paths on the current layer and settles the scale for them. It has to
// run before drawProgramPaths, which uses the origin and drawScale set here and would lose its
// lines if the canvas were painted afterwards.
void NCView::makeCanvas()
{
    if (currentLayer < 0 || currentLayer >= layers.size())
        return;
    NCViewLayer &layer = layers[currentLayer];
    if (layer.image.width() <= 0 || layer.image.height() <= 0)
        return;
    // Only layer 0 carries the background and area; a layer above it must stay transparent or it
    // would hide those below.
    const bool base = currentLayer == 0;
    if (!base)
        layer.image.fill(Qt::transparent);
    else
        layer.text.clear();
    QPainter painter;
    if (!painter.begin(&layer.image)) {
        qDebug() << "Error while QPainter::begin operation.";
        return;
    }
    if (base)
        fillArea(painter);
    if (fitOnShow) {
        zoom = 0.95;
        centre = RectCenter();
    }
    // Zoom and centre have to be final before this call, and drawScale before setProgramTransform,
    // which reads it together with the origin.
    applyScale();
    drawScale = fitScale * zoom;
    painter.setRenderHint(QPainter::Antialiasing, smoothing());
    setProgramTransform(painter);
    if (base) {
        paintArea(painter);
        if (showGrid)
            paintGrid(painter);
        // Painted after the area and the grid, so that neither covers the lines and labels.
        if (showDimensions && !previewMode)
            paintDimensions(painter);
    }
    painter.end();
}

// Fills the work area or the job's extents and stores the rectangle in areaRect. The painter must
// already have the program transform, as the rectangle is in program units.
void NCView::paintArea(QPainter &painter)
{
    if (showWorkArea) {
        if (!zelcnc)
            return;
        // The soft limits are moved into work coordinates: a lower limit of 0 with an offset of
        // 100 becomes -100. normalized() puts the corners in order if they come out reversed.
        const double ox = zelcnc->currentWorkOffset(0);
        const double oy = zelcnc->currentWorkOffset(1);
        areaRect = QRectF(QPointF(zelcnc->softLimitMin(0) - ox, zelcnc->softLimitMin(1) - oy),
                          QPointF(zelcnc->softLimitMax(0) - ox, zelcnc->softLimitMax(1) - oy))
                       .normalized();
        painter.fillRect(areaRect, VisColorBg);
        return;
    }
    ZelJob *job = shownJob;
    if (!job)
        return;
    // The job's extents, read under its mutex while another thread may write them; a busy job
    // keeps the area of the last canvas.
    const bool withoutLock = readsWithoutLock(job);
    // This branch returns without unlocking, since the mutex was not obtained.
    if (!withoutLock && !jobAccess->tryLock(job, JobTryLockMs)) {
        painter.fillRect(areaRect, VisColorBgHighlight);
        return;
    }
    QRectF area(QPointF(job->xMin, job->yMin), QPointF(job->xMax, job->yMax));
    if (phantomShown) {
        qDebug() << "Job->ExtremaXMin,AreaMinX" << job->xMin << extents[0];
        qDebug() << "Job->ExtremaXMax,AreaMaxX" << job->xMax << extents[2];
        // extents holds the smaller x and y, then the larger ones. A job from 0 to 100 and a
        // phantom from -20 to 80 give an area from -20 to 100.
        area =
            area.united(QRectF(QPointF(extents[0], extents[1]), QPointF(extents[2], extents[3])));
    }
    // Released only if it was taken here, and before the painting, so the other thread waits for
    // no more than the reads.
    if (!withoutLock)
        jobAccess->unlock(job);
    areaRect = area;
    painter.fillRect(areaRect, VisColorBgHighlight);
}

void NCView::paintGrid(QPainter &painter)
{
    const double step = getRulerStep();
    // Lines closer than a few pixels would hide the drawing: the ruler's step fits at least
    // four times into the visible length, so this only happens before the ruler has a scale.
    if (!(step > 0) || !(drawScale > 0) || step * drawScale < MinGridPixels)
        return;
    // The visible rectangle in program units, the inverse of setProgramTransform.
    const double left = -origin.x();
    const double right = width() / drawScale - origin.x();
    const double bottom = -origin.y();
    const double top = height() / drawScale - origin.y();
    painter.save();
    QPen pen(QColor::fromRgba(GridColor));
    // A cosmetic pen keeps its width of one pixel at every zoom, where the transform would
    // otherwise scale it.
    pen.setCosmetic(true);
    pen.setWidth(1);
    painter.setPen(pen);
    // Starts at the first multiple of the step inside the view: with the left edge at -23 and a
    // step of 10, ceil(-2.3) * 10 is -20. The lines thus stay tied to program zero while the view
    // is panned.
    for (double x = std::ceil(left / step) * step; x <= right; x += step)
        painter.drawLine(QPointF(x, bottom), QPointF(x, top));
    for (double y = std::ceil(bottom / step) * step; y <= top; y += step)
        painter.drawLine(QPointF(left, y), QPointF(right, y));
    painter.restore();
}

void NCView::paintDimensions(QPainter &painter)
{
    const ZelCNC *c = zelCore();
    painter.save();
    // Everything below is drawn in pixels, with px and py doing the work of the program transform,
    // so that arrows and text keep their size at every zoom.
    painter.resetTransform();
    const double a = dimensionArrow;
    // f sets the dimension line off from the rectangle, g is half the width of an arrow head and h
    // is how far the extension lines run past the line. An arrow length of 16 gives 12, 2 and 4.
    const double f = 0.75 * a;
    const double g = 0.125 * a;
    const double h = 0.25 * a;
    const QColor color = c ? fractionColor(c->view2dData.dimension_color) : QColor();
    painter.setPen(QPen(QBrush(color), (c ? c->dimension_line_width : 1.0) * 1.5));
    dimensionFont =
        QFont(QStringLiteral("Open Sans"), int(c ? c->dimension_font_size : 10.0), 75, false);
    painter.setFont(dimensionFont);
    const char *format = c && c->display_dimension_linear != 0 ? "%6.2f in" : "%6.1f mm";
    const int H = height();
    const auto px = [this](double x) { return (x + origin.x()) * drawScale; };
    const auto py = [this, H](double y) { return H - (y + origin.y()) * drawScale; };
    const double x0 = px(programRect.left());
    const double x1 = px(programRect.right());
    // QRectF's bottom() is the edge with the greater y, which is the upper one here because
    // program y points upwards.
    const double top = py(programRect.bottom());
    const double bottom = py(programRect.top());
    const QFontMetrics metrics(dimensionFont);
    widthLabel.clear();
    heightLabel.clear();

    // An extent of 0.001 or less gets no dimension, and its label stays empty as cleared above.
    if (programRect.width() > 0.001) {
        widthLabel = QString::asprintf(format, programRect.width());
        const double yd = top - f;
        painter.drawLine(QPointF(x0, yd), QPointF(x1, yd));
        painter.drawLine(QPointF(x0, yd), QPointF(x0 + a, yd - g));
        painter.drawLine(QPointF(x0, yd), QPointF(x0 + a, yd + g));
        painter.drawLine(QPointF(x1, yd), QPointF(x1 - a, yd - g));
        painter.drawLine(QPointF(x1, yd), QPointF(x1 - a, yd + g));
        painter.drawLine(QPointF(x0, top), QPointF(x0, yd - h));
        painter.drawLine(QPointF(x1, top), QPointF(x1, yd - h));
        const QRect box = metrics.boundingRect(widthLabel);
        // Centred between the arrows. The y given to drawText is the baseline, so the text stands
        // a fifth of its height above the line.
        painter.drawText(QPointF((x0 + x1) / 2 - box.width() / 2.0, yd - box.height() / 5.0),
                         widthLabel);
    }
    if (programRect.height() > 0.001) {
        heightLabel = QString::asprintf(format, programRect.height());
        const double xd = x1 + f;
        painter.drawLine(QPointF(xd, top), QPointF(xd, bottom));
        painter.drawLine(QPointF(xd, top), QPointF(xd - g, top + a));
        painter.drawLine(QPointF(xd, top), QPointF(xd + g, top + a));
        painter.drawLine(QPointF(xd, bottom), QPointF(xd - g, bottom - a));
        painter.drawLine(QPointF(xd, bottom), QPointF(xd + g, bottom - a));
        painter.drawLine(QPointF(x1, top), QPointF(xd + h, top));
        painter.drawLine(QPointF(x1, bottom), QPointF(xd + h, bottom));
        // The text in an image of its own, turned to read upwards.
        const QRect box = metrics.boundingRect(heightLabel);
        // At least one pixel each way, as QPainter cannot begin on an empty image.
        QImage text(qMax(1, box.width()), qMax(1, box.height()),
                    QImage::Format_ARGB32_Premultiplied);
        text.fill(Qt::transparent);
        {
            QPainter writer(&text);
            writer.setPen(painter.pen());
            writer.setFont(dimensionFont);
            writer.drawText(0, metrics.ascent(), heightLabel);
        }
        // After the turn the image's x axis points up, so it starts half its width below the
        // middle: with the middle at 200 and a text 60 wide it runs from 230 up to 170.
        painter.translate(xd - h + 2, (top + bottom) / 2 + text.width() / 2.0);
        painter.rotate(-90);
        painter.drawImage(0, 0, text);
    }
    painter.restore();
}

void NCView::updateListScene(int index)
{
    // A state of its own and a negative budget, which means no limit: the drawing is completed in
    // this one call and sliceState is not disturbed.
    PathDrawing state;
    drawProgramPaths(index, state, -1);
}

// Draws in phases: 0 the fill, 1 the rapids, 2 the feeds, 3 the scope path and the phantom, 4
// done. False means that time ran out and state holds the place to resume. True is also returned
// when there is nothing to paint on, so that renderSlice drops the layer instead of trying it
// forever.
bool NCView::drawProgramPaths(int index, PathDrawing &state, qint64 budgetMs)
{
    if (index < 0 || index >= layers.size())
        return true;
    NCViewLayer &layer = layers[index];
    if (layer.image.width() <= 0 || layer.image.height() <= 0)
        return true;
    QPainter painter;
    if (!painter.begin(&layer.image)) {
        qDebug() << "Error while QPainter::begin operation.";
        return true;
    }
    setProgramTransform(painter);
    QElapsedTimer clock;
    clock.start();
    // The drawing's time so far: the steps before this one and this one.
    const auto elapsed = [&] { return state.elapsedMs + clock.elapsed(); };
    const auto outOfTime = [&] { return budgetMs >= 0 && clock.elapsed() >= budgetMs; };
    const auto stop = [&] {
        // The time is added up over the slices; otherwise a slow drawing cut into short steps
        // would never reach the slow limits.
        state.elapsedMs += clock.elapsed();
        painter.end();
        return false;
    };

    if (state.phase == 0) {
        const int type = zelcnc ? zelcnc->machineType() : 0;
        // fillDone limits the fill to the first program layer drawn in a render. It stays false
        // while a sliced fill is under way, so a resumed call enters here again.
        if (!fillDone && type >= FirstCuttingTable && type <= LastCuttingTable && !slowDrawing) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QBrush(VisColorFill, Qt::SolidPattern));
            for (; state.path < feedPaths.size(); ++state.path) {
                const ZelPainterPath *path = feedPaths.at(state.path);
                // The cheap element count is tested first, so length() is not computed for the
                // very large paths.
                if (!path->piece && path->elementCount() < FillElementLimit &&
                    path->length() < FillLengthLimit)
                    painter.drawPath(*path);
                // A slow fill is abandoned for the remaining contours, and slowDrawing keeps later
                // drawings from starting one.
                if (elapsed() > SlowFeedsMs) {
                    slowDrawing = true;
                    break;
                }
                // Tested after a path is drawn, so each call advances by at least one even with a
                // budget of 0. After the last path the phase is finished instead of stopping with
                // nothing left in it.
                if (outOfTime() && state.path + 1 < feedPaths.size()) {
                    ++state.path;
                    return stop();
                }
            }
            painter.setBrush(Qt::NoBrush);
        }
        fillDone = true;
        state.phase = 1;
        state.path = 0;
        highlightDrawn = 0;
    }

    drawScale = fitScale * zoom;
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Turns pixels into program units: a width of 3 at drawScale 2 gives 1.5 units, which the
    // transform makes 3 pixels again. Widths below 1 count as 1.
    const auto penWidth = [this](double width) {
        return slowDrawing ? 1 / drawScale : qMax(1.0, width) / drawScale;
    };
    double width = 1;
    if (state.phase == 1) {
        const QColor rapid = *getColor2D(0, width);
        painter.setPen(pathPen(rapid, penWidth(width)));
        for (; state.path < rapidPaths.size(); ++state.path) {
            painter.drawPath(*rapidPaths.at(state.path));
            if (outOfTime() && state.path + 1 < rapidPaths.size()) {
                ++state.path;
                return stop();
            }
        }
        // Takes effect at once: the feeds of this same drawing already get one-pixel pens, as
        // penWidth reads the flag at each call.
        if (elapsed() > SlowRapidsMs)
            slowDrawing = true;
        state.phase = 2;
        state.path = 0;
        if (outOfTime())
            return stop();
    }

    if (state.phase == 2) {
        // No feed has code 0 after the substitution below, so the first path of each call selects
        // its pen. A resumed call needs this, because its new painter has not kept the old one.
        int previous = 0;
        for (; state.path < feedPaths.size(); ++state.path) {
            const ZelPainterPath *path = feedPaths.at(state.path);
            // A feed of no tool takes the first tool colour: code 0 is the rapids' colour.
            const int code = path->colorCode > 0 ? path->colorCode : 1;
            // Neighbouring paths of one colour share the pen. A code without a colour leaves the
            // previous pen in place.
            if (code != previous) {
                previous = code;
                if (const KVisualisationColor *color = getColor2D(code, width))
                    painter.setPen(pathPen(*color, penWidth(width)));
            }
            painter.drawPath(*path);
            if (outOfTime() && state.path + 1 < feedPaths.size()) {
                ++state.path;
                return stop();
            }
        }
        if (elapsed() > SlowFeedsMs)
            slowDrawing = true;
        state.phase = 3;
        state.path = 0;
    }

    // The extras from here on are drawn in one go after the last feed, without a look at the
    // budget.
    if (const ZelCNC *c = zelCore(); c && !c->ecat_scope_path.isEmpty()) {
        const QPolygonF scopePath(c->ecat_scope_path);
        qDebug() << "SCOPE-PATH::DRAW elements:" << scopePath.size();
        qDebug() << ">>>>SCOPE-PATH::DRAW elements:" << scopePath.size();
        painter.setPen(pathPen(QColor(Qt::yellow), 3 / drawScale));
        painter.drawPolyline(scopePath);
    }
    if (phantomShown) {
        if (const KVisualisationColor *color = getColor2D(1, width)) {
            painter.setPen(
                QPen(QBrush(*color), 1 / drawScale, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
            for (const ZelPainterPath *path : qAsConst(phantomPaths))
                painter.drawPath(*path);
        }
    }
    painter.end();
    state.elapsedMs += clock.elapsed();
    state.phase = 4;
    return true;
}

// Each entry leaves the queue before its layer is drawn, and each layer is finished in one call
// without slices.
void NCView::updateListScene()
{
    while (!repaintQueue.isEmpty()) {
        const int_x2_t entry = repaintQueue.takeFirst();
        listSceneStart = entry.start;
        updateListScene(entry.layer);
    }
}

void NCView::makeListScene(QList<Show2DCmd *> *, int layer)
{
    // Set by hand because prepareLayer is not called here and makeCanvas works on the current
    // layer.
    currentLayer = layer;
    makeCanvas();
    listSceneStart = 0;
    updateListScene(layer);
    update();
}

bool NCView::shownJobHoldsRecords()
{
    ZelJob *job = shownJob;
    if (!job)
        return false;
    if (readsWithoutLock(job))
        return !job->jobRecords->isEmpty();
    // Anything but 0 counts as holding records, a negative result too.
    return jobRecordCount(job, JobTryLockMs) != 0;
}

// Composes the cached images in list order, later layers over earlier ones, and renders no paths
// itself. During a render it paints nothing.
void NCView::paintLayers(QPainter &painter)
{
    if (rendering)
        return;
    const bool smooth = smoothing();
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    const int H = height();
    // Asked once per paint, not per layer, as the answer may have to wait for the job's mutex.
    const bool holds = shownJobHoldsRecords();
    // moveMarker stores positions with the work offset added, so viewWorkOffset is taken off
    // again: 105 with an offset of 100 is drawn at program x 5.
    const auto pixel = [this, H](double x, double y) {
        return QPointF((origin.x() - viewWorkOffset.x() + x) * scale,
                       H - (y - viewWorkOffset.y() + origin.y()) * scale);
    };
    for (int i = 0; i < layers.size(); ++i) {
        const NCViewLayer &layer = layers.at(i);
        switch (layer.type) {
        case NCViewLayer::Markers:
            if (previewMode)
                break;
            for (const NCMarker_t &marker : layer.markers) {
                if (marker.image.isNull() || marker.image.size().isEmpty())
                    continue;
                const QPointF p = pixel(marker.x, marker.y);
                painter.drawImage(QPoint(int(p.x() - marker.dx), int(p.y() - marker.dy)),
                                  marker.image);
            }
            break;
        case NCViewLayer::Cursor:
            if (!previewMode && !layer.pixmap.isNull()) {
                const QPointF p = pixel(cursorPos.x(), cursorPos.y());
                painter.drawPixmap(int(p.x() - cursorHotSpot.x()), int(p.y() - cursorHotSpot.y()),
                                   layer.pixmap);
            }
            break;
        case NCViewLayer::Messages:
            // Centred by the image's own size; an invalid message image is left out until it has
            // been rendered.
            if (!previewMode && !layer.messages.isEmpty() && layer.valid)
                painter.drawImage((width() - layer.image.width()) / 2,
                                  (height() - layer.image.height()) / 2, layer.image);
            break;
        case NCViewLayer::Program:
        case NCViewLayer::Trace:
        case NCViewLayer::Highlight:
            // Without records only the first layer shows, with its notice.
            if (holds || i == 0)
                painter.drawImage(0, 0, layer.front.isNull() ? layer.image : layer.front);
            break;
        default:
            break;
        }
    }
    // Cross hairs through the mouse pixel over the full width and height of the widget.
    if (pickMode) {
        painter.setPen(QPen(QBrush(Qt::white), 1, Qt::DashLine));
        painter.drawLine(QPointF(0, mousePixel.y()), QPointF(width(), mousePixel.y()));
        painter.drawLine(QPointF(mousePixel.x(), 0), QPointF(mousePixel.x(), height()));
    }
    if (mouseJogLevel != 0) {
        painter.setPen(QPen(QBrush(Qt::white), 1, Qt::DashLine));
        const QPointF &m = mouseJogPixel;
        painter.drawLine(m + QPointF(-30, -30), m + QPointF(30, 30));
        painter.drawLine(m + QPointF(-30, 30), m + QPointF(30, -30));
        // The radius grows by 4 pixels per level, so level 3 draws a circle of radius 12.
        painter.drawEllipse(m, 4.0 * mouseJogLevel, 4.0 * mouseJogLevel);
    }
    showLimits(painter);
}

// Paints the same composition as the screen into a pixmap that is reused while the size stays the
// same. During a render paintLayers does nothing, so the pixmap keeps what it held.
QPixmap NCView::takeShot()
{
    if (shot.size() != size())
        shot = QPixmap(size());
    if (!shot.isNull() && !shot.size().isEmpty()) {
        QPainter painter(&shot);
        paintLayers(painter);
    }
    return shot;
}

// Resets the counters of the current layer and announces the change; the signal is sent even if
// currentLayer names no layer.
void NCView::finishLayer()
{
    if (currentLayer >= 0 && currentLayer < layers.size())
        layers[currentLayer].clearView();
    highlightDrawn = 0;
    emit sceneChanged();
}

void NCView::updateKerfScene(bool)
{
    if (layers.size() < 2) {
        qDebug() << "NCView::updateKerfScene(): No Layer";
        return;
    }
    if (style.type != 1 && style.type != 2)
        return;
    // Style type 1 works on layer 0 and type 2 on layer 1; other types have returned above.
    currentLayer = style.type == 1 ? 0 : 1;
    NCViewLayer &layer = layers[currentLayer];
    if (layer.type != NCViewLayer::Program) {
        qDebug() << "NCView::updateKerfScene(): wrong Layer Type";
        return;
    }
    const auto clear = [](NCViewLayer &l) {
        l.clearView();
        l.image.fill(Qt::transparent);
        l.changed = true;
    };
    clear(layer);
    highlightDrawn = 0;
    // Layer 1 is emptied as well when it has no records to show, so no old picture remains above
    // layer 0.
    if (!layers[1].displayList || layers[1].displayList->isEmpty())
        clear(layers[1]);
    if (!rendering)
        update();
}

void NCView::fitToViewRefresh()
{
    // While the program is incomplete its extents may still grow, so the fit is kept pending and
    // renderScene repeats it.
    if (!programComplete)
        fitPending = true;
    zoom = 0.95;
    centre = RectCenter();
    invalidateLayers();
    fitOnShow = false;
    resetScene();
    renderScene();
}

void NCView::toggleWorkArea()
{
    showWorkArea = showWorkArea ? 0 : 1;
    // With this set makeCanvas fits the view while the first render brings areaRect to the new
    // mode. fitToViewRefresh then reads RectCenter() anew and renders a second time.
    fitOnShow = true;
    resetScene();
    invalidateLayers();
    renderScene();
    fitToViewRefresh();
}

// Like the work area switch this renders twice, and the user's zoom and pan give way to the fitted
// view.
void NCView::toggleDimension()
{
    showDimensions = showDimensions ? 0 : 1;
    centre = RectCenter();
    invalidateLayers();
    applyScale();
    fitOnShow = true;
    resetScene();
    invalidateLayers();
    renderScene();
    fitToViewRefresh();
}

// Switches the dimensions on whatever their state was. The view is centred but the zoom is kept,
// unless a pending fit resets it in renderScene.
void NCView::showDimension()
{
    showDimensions = 1;
    centre = RectCenter();
    applyScale();
    invalidateLayers();
    fitOnShow = false;
    resetScene();
    renderScene();
}
