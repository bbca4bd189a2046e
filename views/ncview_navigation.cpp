// What changes the 2D view's sight without changing the program: the markers and their pins,
// the highlight of lines and contours, the zoom, the pan, the mouse tracking and the ruler
// toggle.
#include <views/ncview.h>

#include <core/geometry.h>
#include <core/qcmdrec.h>
#include <machine/zelcnc.h>
#include <views/ncviewshared.h>
#include <views/show2dcmd.h>

#include <QDebug>
#include <QPainter>
#include <QSvgRenderer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace
{

// setScale raises smaller factors to this bound, so a zero or negative factor cannot make the zoom
// zero or turn it negative.
constexpr double MinimumScaleFactor = 1e-10;
// A zoom change smaller than this is not rendered; an absolute zoom this close to the present
// one fits the view instead.
constexpr double ZoomEpsilon = 1e-6;
constexpr double FittedZoom = 0.95;
// WheelIn and WheelOut are reciprocal, 1.25 * 0.8 = 1, so a step in and a step out at the same
// point bring back both the zoom and the centre.
constexpr double WheelIn = 1.25;
constexpr double WheelOut = 0.8;
// Pin pictures of the markers: marker 0 has its tip at the bottom-left, every other marker at
// the bottom-right of its 16 x 16 image.
constexpr int PinSize = 16;
const char FirstPin[] = ":/art/icons/pins/pin0.svg";
const char OtherPin[] = ":/art/icons/pins/pin1.svg";
const QPointF FirstPinTip(0, 14);
const QPointF OtherPinTip(15, 14);

// The SVG is scaled to fill the whole image. The transparent fill has to come first, as a new
// QImage holds undefined pixels.
QImage pinImage(const char *file)
{
    QImage image(PinSize, PinSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer{QString::fromLatin1(file)};
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

bool isMove(const Show2DCmd *rec)
{
    // Only the low 12 bits tell the kind of record; higher bits are masked off before the
    // comparison.
    const int code = rec->code & 0xFFF;
    return code == QCmdRec::CodeLine || code == QCmdRec::CodeArc;
}

// A cut starts at a technology or G-code record whose dir is among the given codes. With an empty
// list no record starts a cut.
bool startsCut(const Show2DCmd *rec, const QVector<int> &codes)
{
    const int code = rec->code & 0xFFF;
    return (code == QCmdRec::CodeTechnology || code == QCmdRec::CodeGCode) &&
           codes.contains(rec->dir);
}

// A highlight layer before it is drawn again: counters reset, image clear, to be shown.
void clearHighlight(NCViewLayer &layer)
{
    layer.clearView();
    layer.image.fill(Qt::transparent);
    layer.changed = true;
}

} // namespace

// Markers.

void NCView::moveMarker(int index, const ZelXPoint &p)
{
    NCViewLayer *layer = firstLayer(NCViewLayer::Markers);
    if (!layer || index < 0 || index >= layer->markers.size())
        return;
    ZelCNC *c = zelCore();
    const double ox = zelcnc ? zelcnc->currentWorkOffset(0) : 0;
    const double oy = zelcnc ? zelcnc->currentWorkOffset(1) : 0;
    const double x = p.x + ox;
    double y = p.y + oy;
    // Here the angle p.a replaces p.y: reduced to less than one turn and multiplied by the radius,
    // it becomes a length along the circumference. With radius 10, an angle of 3 pi is reduced to
    // pi and gives 31.4. fmod keeps the sign, so negative angles stay negative.
    if (c && c->lib_glview)
        y = oy + std::fmod(p.a, 2 * M_PI) * c->getFVariable(GVarUnfoldRadius);
    NCMarker_t &marker = layer->markers[index];
    // A quarter turn counterclockwise: the point (3, 2) is stored as (-2, 3).
    if (c && c->rotate2d) {
        marker.x = -y;
        marker.y = x;
    } else {
        marker.x = x;
        marker.y = y;
    }
    if (!rendering)
        update();
}

// Works on the layer that currentLayer names, so prepareLayer must have chosen it before. The
// marker positions stay as moveMarker left them.
void NCView::updateMarkersScene()
{
    if (currentLayer < 0 || currentLayer >= layers.size())
        return;
    // Rendered once, at the first call; the markers then share the pixels, as QImage copies them
    // only when written to.
    static const QImage first = pinImage(FirstPin);
    static const QImage other = pinImage(OtherPin);
    NCViewLayer &layer = layers[currentLayer];
    for (int i = 0; i < layer.markers.size(); ++i) {
        NCMarker_t &marker = layer.markers[i];
        const QPointF tip = i == 0 ? FirstPinTip : OtherPinTip;
        marker.image = i == 0 ? first : other;
        // The offset of the tip within the picture. paintLayers subtracts it, so the tip and not
        // the image corner lies on the marker's position.
        marker.dx = tip.x();
        marker.dy = tip.y();
    }
    finishLayer();
}

// Highlight.

void NCView::changeHighlight(QList<int> numbers)
{
    highlightDrawn = 0;
    // The list is passed by value, so sorting leaves the caller's order alone.
    std::sort(numbers.begin(), numbers.end());
    for (NCViewLayer &layer : layers) {
        if (layer.type != NCViewLayer::Highlight)
            continue;
        clearHighlight(layer);
        layer.numbers = numbers;
        makeHighlightScene(&layer);
        updateHighlightScene(layer.displayList, &layer);
    }
    if (!rendering)
        update();
}

void NCView::changeHighlight(int number)
{
    changeHighlight(QList<int>{number});
}

void NCView::changeHighlight(QVector<KImport2D *> *dxf, QList<number_position_t> *numbers)
{
    // This keeps the pointer and not a copy of the list, so the list has to live as long as
    // highlightNumbers is read.
    highlightNumbers = numbers;
    highlightDrawn = 0;
    for (NCViewLayer &layer : layers) {
        if (layer.type != NCViewLayer::Highlight)
            continue;
        clearHighlight(layer);
        layer.numbers.clear();
        if (highlightList)
            makeHighlightScene(&layer, dxf);
        updateHighlightScene(layer.displayList, &layer);
    }
    if (!rendering)
        update();
}

// Highlights the whole cut nearest to a program point: it finds the nearest move, walks back to
// the record that starts its cut and collects lines up to the next start. With starts at records 2
// and 7 and the nearest move at 5, the lines of records 2 to 6 are taken.
void NCView::findPierce(double x, double y)
{
    QList<int> numbers;
    const QList<Show2DCmd *> &records = *showList;
    int nearest = -1;
    double best = 1e16;
    for (int i = 0; i < records.size(); ++i) {
        const Show2DCmd *rec = records.at(i);
        if (!isMove(rec))
            continue;
        const double d = distance2segment(x, y, rec->x0, rec->y0, rec->x1, rec->y1);
        // The strict comparison lets the earlier record win when two moves are equally near.
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    ZelCNC *c = zelCore();
    const QVector<int> codes = c ? c->cut_start_codes : QVector<int>();
    int start = nearest;
    // Ends at -1 when no start precedes the move, or when there was no move; the number list then
    // stays empty.
    while (start >= 0 && !startsCut(records.at(start), codes))
        --start;
    if (nearest >= 0 && start >= 0) {
        numbers << records.at(start)->line;
        for (int i = start + 1; i < records.size() && !startsCut(records.at(i), codes); ++i)
            numbers << records.at(i)->line;
    }
    // Also called with an empty list, which removes the previous highlight.
    changeHighlight(numbers);
}

// Zoom, pan and the mouse.

void NCView::setScale(double factor, bool relative)
{
    factor = qMax(factor, MinimumScaleFactor);
    if (relative) {
        const double before = zoom;
        zoom *= factor;
        if (std::fabs(zoom - before) < ZoomEpsilon)
            return;
    } else {
        // Asking twice for the same absolute zoom is the way back to the fit: at zoom 2, a call
        // with 2 sets 0.95 and centres the view.
        if (std::fabs(factor - zoom) < ZoomEpsilon) {
            zoom = FittedZoom;
            centre = RectCenter();
            applyScale();
            return;
        }
        zoom = factor;
    }
    renderMoved();
}

void NCView::renderMoved()
{
    // The origin and the rulers follow at once, whatever the render paints.
    applyScale();
    // renderScene skips the drawing of valid layers, so they are invalidated first. fitOnShow is
    // cleared because makeCanvas would otherwise replace the new zoom and centre with the fitted
    // ones.
    invalidateLayers();
    fitOnShow = false;
    resetScene();
    renderScene();
}

void NCView::wheelEvent(QWheelEvent *e)
{
    const QPoint delta = e->angleDelta();
    // A purely horizontal turn zooms too. Only the sign counts below, so a fast turn in one event
    // zooms by a single step.
    const int steps = delta.y() != 0 ? delta.y() : delta.x();
    if (steps == 0) {
        e->ignore();
        return;
    }
    const double factor = steps > 0 ? WheelIn : WheelOut;
    // The program point under the mouse stays where it is.
    const QPointF m(mousePixel.x() / scale - origin.x(),
                    (height() - mousePixel.y()) / scale - origin.y());
    // The centre's distance from m shrinks by the factor by which the zoom grows. With the centre
    // at 10, m at 4 and factor 1.25 the centre becomes 8.8: the distance 4.8 * 1.25 covers the
    // same pixels as 6 did. It is set before setScale, which renders.
    centre = (centre - m) / factor + m;
    setScale(factor, true);
    e->accept();
}

void NCView::moveScene(double dx, double dy)
{
    // dx and dy are in program units. The centre moves against them, so the drawing moves with
    // them.
    centre -= QPointF(dx, dy);
    renderMoved();
}

void NCView::mouseMoveEvent(QMouseEvent *e)
{
    const int x = int(e->localPos().x());
    const int y = int(e->localPos().y());
    mousePixel = QPointF(x, y);
    const QPointF m = programPoint(mousePixel);
    emit mouseChanged(m.x(), m.y());
    ZelCNC *c = zelCore();
    if (c && c->getIVariable(GVarMouseJog) == 1 && mouseJogLevel != 0) {
        qDebug() << "NCView::mouseMoveEvent()" << mouseJogLevel;
        mouseJogTarget = m;
        mouseJogPixel = mousePixel;
        update();
    }
    // The modes exclude each other in this order: measuring, picking, then dragging, so the left
    // button pans only outside the first two. Until the first point is set both ends follow the
    // mouse, then only the end does.
    if (measureMode) {
        if (measureState == 0)
            measureStart = measureEnd = m;
        else if (measureState == 1)
            measureEnd = m;
        update();
    } else if (pickMode) {
        if (c)
            c->playerFind2dPoint(m.x(), m.y());
        update();
    } else if (e->buttons() & Qt::LeftButton) {
        // Pixels divided by the scale give program units: at scale 2, 10 pixels to the right pan
        // by 5. The y difference is reversed because pixel rows count downwards.
        const double s = fitScale * zoom;
        moveScene((x - lastMouseX) / s, (lastMouseY - y) / s);
        lastMouseX = x;
        lastMouseY = y;
    }
}

// Toggles.

void NCView::toggleRuler()
{
    // The switch also gives up the present zoom and pan, since fitToViewRefresh returns to the
    // fitted view.
    showRuler = showRuler ? 0 : 1;
    fitToViewRefresh();
}
