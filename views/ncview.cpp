/*
 * Sets up the toolpath view, builds its layer stack for each mode and works out how program units
 * map to pixels. The init methods rebuild the layers from nothing, and the events then drive them:
 * a resize marks each layer invalid, asks for a refit and renders, while a paint only composes
 * what the layers hold. The fit runs from the program or work area rectangle through fitScale and
 * zoom to scale and origin, which other widgets learn by signal.
 */
#include <views/ncview.h>

#include <core/kxmlitem.h>
#include <core/zelcncbase.h>
#include <machine/zelsettingsreader.h>
#include <nc/ckerf.h>
#include <nc/zeljob.h>
#include <screen/kalarmwidget.h>
#include <screen/kruler.h>
#include <screen/kvisualisationcolor.h>
#include <views/ncviewjobaccess.h>
#include <views/show2dcmd.h>
#include <views/zelpainterpath.h>

#include <QDateTime>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace
{

const char CursorImage[] = ":/art/icons/cursor0.png";

} // namespace

NCView::NCView(QWidget *parent, const QString &name) : ZelItemsWidget(parent, name)
{
    jobAccess = NCViewJobAccess::standard();
    ownJob = new ZelJob(nullptr, true);
    previousJob = ownJob;
    kerf = new CKerf(true);
    showList = new QList<Show2DCmd *>;
    showListB = new QList<Show2DCmd *>;
    highlightList = new QList<Show2DCmd *>;
    alarmWidget = new KAlarmWidget(this);
    connect(this, &NCView::parentResized, alarmWidget, &KAlarmWidget::slotParentResized);

    readingTimer = new QTimer;
    // Single shots: a handler that wants another turn has to start its timer again.
    for (QTimer *timer :
         {&mouseJogTimer, &showListTimer, &jobReadyTimer, &positionTimer, readingTimer,
          &sliceTimer})
        timer->setSingleShot(true);
    connect(&sliceTimer, &QTimer::timeout, this, &NCView::renderSlice);
    connect(&mouseJogTimer, &QTimer::timeout, this, &NCView::mouseJogTimerEvent);
    connect(&showListTimer, &QTimer::timeout, this, &NCView::makeShowListPlus);
    connect(&jobReadyTimer, &QTimer::timeout, this, &NCView::checkJobReady);
    connect(&positionTimer, &QTimer::timeout, this, &NCView::updatePositionX);
    connect(readingTimer, &QTimer::timeout, this, &NCView::readingTimerHandler);

    lastPositionTime = QDateTime::currentMSecsSinceEpoch();
    setMouseTracking(true);
    // Qt no longer erases the background before a paint, which is why paintEvent() fills the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    loadVisualisationColorsUnlessFilled();
    // Comes after the colours are loaded, because initStyle() reads VisColorBg.
    initWorkview();
}

NCView::~NCView()
{
    delete alarmWidget;
    // The lists hold plain pointers, so the records are deleted before the list that holds them.
    for (QList<Show2DCmd *> *list : {showList, showListB, highlightList}) {
        if (list)
            qDeleteAll(*list);
        delete list;
    }
    // Only a job of the view's own (local) is the view's to end.
    if (ownJob && ownJob->secondary) {
        // The job is told to exit before it is deleted. previousJob starts as a second pointer to
        // the same job and is not deleted here.
        ownJob->jExit();
        delete ownJob;
    }
    delete kerf;
    delete readingTimer;
    for (QList<ZelPainterPath *> *paths : {&rapidPaths, &feedPaths, &tracePaths, &phantomPaths})
        qDeleteAll(*paths);
    delete messageFont;
    delete underlineFont;
}

void NCView::registerFactory()
{
    NCViewBase::setFactory(
        [](QWidget *parent, const QString &name) -> QWidget * { return new NCView(parent, name); });
}

void NCView::initWorkview()
{
    layers.clear();
    viewMode = 1;
    initStyle(1);
    layers << NCViewLayer(NCViewLayer::Program) << NCViewLayer(NCViewLayer::Program)
           << NCViewLayer(NCViewLayer::Trace) << NCViewLayer(NCViewLayer::Markers);
    // Needs the marker layer appended just above; without one the marker would be dropped.
    appendMarker(2);
    layers << NCViewLayer(NCViewLayer::Cursor, QString::fromLatin1(CursorImage));
    addHighlight();
    previewMode = false;
    noSecondList = false;
    cursorHotSpot = QPointF(6, 18);
    // The mode can be entered repeatedly, so the former fonts go first; on the first call both
    // pointers are null.
    delete messageFont;
    delete underlineFont;
    messageFont = new QFont(QStringLiteral("Arial"), 14, QFont::Bold, true);
    underlineFont = new QFont(QStringLiteral("Arial"), 12, QFont::Bold, true);
    underlineFont->setUnderline(true);
}

void NCView::initEditview()
{
    layers.clear();
    viewMode = 2;
    initStyle(2);
    layers << NCViewLayer(NCViewLayer::Program) << NCViewLayer(NCViewLayer::Program);
    addHighlight();
    previewMode = false;
}

void NCView::initEdit2view()
{
    layers.clear();
    viewMode = 2;
    layers << NCViewLayer(NCViewLayer::Program) << NCViewLayer(NCViewLayer::Program);
    addHighlight();
    previewMode = false;
}

void NCView::initStyle(int n, QColor *)
{
    style.init(n);
    // Replaces whatever background the style brought, so that style and widget palette agree on
    // one colour.
    style.background = VisColorBg;
    QPalette p = palette();
    p.setBrush(QPalette::All, backgroundRole(), QBrush(VisColorBg, Qt::SolidPattern));
    setPalette(p);
}

void NCView::addHighlight()
{
    // The constructor already makes the list, so this only covers a null pointer. Each call adds
    // one more layer.
    if (!highlightList)
        highlightList = new QList<Show2DCmd *>;
    layers << NCViewLayer(NCViewLayer::Highlight);
}

void NCView::appendMarker(int kind)
{
    static const char *const images[] = {"data/led_14_gray.png", "data/led_14_red.png",
                                         "data/led_14_green.png", "data/led_14_blue.png"};
    for (NCViewLayer &layer : layers) {
        if (layer.type != NCViewLayer::Markers)
            continue;
        NCMarker_t marker;
        // Kinds 0, 1 and 2 pick gray, red and green; any other value, negative ones included,
        // falls to index 3, blue. The work view passes 2 and gets green.
        marker.image = QImage(QString::fromLatin1(images[kind >= 0 && kind < 3 ? kind : 3]));
        layer.markers << marker;
        return;
    }
}

// gridStep points into the vertical ruler, so a step change there is seen without a call. The
// ruler must therefore outlive its use here, or be replaced through another call.
void NCView::setRulers(KRuler *horizontal, KRuler *vertical)
{
    m_horizontalRuler = horizontal;
    m_verticalRuler = vertical;
    // The vertical ruler picks the step for the visible length and the horizontal one follows
    // it: the grid takes the same step, so its lines meet the ruler's major ticks.
    gridStep = vertical ? &vertical->stepIndex : nullptr;
}

double NCView::getRulerStep() const
{
    if (!gridStep || *gridStep < 0)
        return -1;
    return KRuler::stepAt(*gridStep);
}

// Events.

bool NCView::event(QEvent *e)
{
    return ZelItemsWidget::event(e);
}

void NCView::showEvent(QShowEvent *e)
{
    ZelItemsWidget::showEvent(e);
    if (zelcnc) {
        const ZelSettingsReader settings(*zelcnc);
        if (const KXmlItem *cfg = settings.item(QStringLiteral("cnc-interface-2d-cfg"))) {
            // The two settings lean opposite ways: the grid shows only for an exact "0", while the
            // technology display is hidden only by an exact "1". Without the item both flags keep
            // their values.
            showGrid = cfg->attribute(QStringLiteral("hide-grid")) == QLatin1String("0") ? 1 : 0;
            showTech = cfg->attribute(QStringLiteral("hide-tech")) == QLatin1String("1") ? 0 : 1;
        }
    }
    emit visibilityChanged(true);
    // A program that is drawn whole stays as it is; one still arriving is polled again.
    if (!programComplete)
        checkJobReady();
}

void NCView::hideEvent(QHideEvent *e)
{
    ZelItemsWidget::hideEvent(e);
    emit visibilityChanged(false);
}

void NCView::resizeEvent(QResizeEvent *e)
{
    ZelItemsWidget::resizeEvent(e);
    // Set before the render so that the program is fitted to the new size; the layers' images have
    // the widget's size and must be redrawn too.
    fitOnShow = true;
    resetScene();
    invalidateLayers();
    renderScene();
    emit parentResized();
}

void NCView::paintEvent(QPaintEvent *)
{
    // No layers are composed while a render is at work on them.
    if (rendering)
        return;
    QPainter painter(this);
    // Under the first layer, which covers it once rendered.
    painter.fillRect(rect(), VisColorBg);
    paintLayers(painter);
    if (measureMode)
        paintRuler(painter);
}

// Scene bookkeeping.

void NCView::invalidateLayers()
{
    for (NCViewLayer &layer : layers)
        layer.valid = false;
}

void NCView::applyScale()
{
    const QRectF r = showWorkArea ? areaRect : programRect;
    if (!geometry().isValid())
        return;
    const int W = width();
    const int H = height();
    int w = W;
    int h = H;
    // Dimensions take 20 + 12 = 32 pixels off each side, which would leave 768 x 568 to fit into.
    if (showDimensions && !previewMode && !showWorkArea) {
        w -= dimensionArrow + dimensionGap;
        h -= dimensionArrow + dimensionGap;
    }
    if (w < 1 || h < 1)
        return;
    // A side of no length sets no limit (the program is a line); an empty program keeps the
    // scale it had: there is nothing to fit.
    double fit = -1;
    if (r.width() > 0)
        fit = w / r.width();
    if (r.height() > 0)
        fit = fit < 0 ? h / r.height() : qMin(fit, h / r.height());
    if (fit > 0)
        fitScale = fit;
    scale = zoom * fitScale;
    emit scaleChanged(scale);
    origin = QPointF(W / (2 * scale) - centre.x(), H / (2 * scale) - centre.y());
    emit viewportChanged(origin.x(), -origin.y(), scale);
}

QPointF NCView::RectCenter() const
{
    if (showWorkArea)
        return areaRect.center();
    QPointF c = programRect.center();
    if (showDimensions && !previewMode) {
        // Half the dimension margin, 16 pixels, turned into program units: at fitScale 2 and zoom
        // 0.95 about 8.4. Moving the centre up and right pushes the program down and left, which
        // frees room at the top and right.
        const double shift = ((dimensionArrow + dimensionGap) / 2) / (fitScale * zoom);
        c += QPointF(shift, shift);
    }
    return c;
}

void NCView::makeScene(bool fit)
{
    fitOnShow = fit;
    resetScene();
    // Without a fit, layers that are still valid keep their pictures.
    if (fit)
        invalidateLayers();
    renderScene();
}

void NCView::fitToView()
{
    zoom = 0.95;
    // The centre is set before applyScale(), which derives origin from it. Nothing is rendered
    // here; that is left to the caller.
    centre = RectCenter();
    applyScale();
}
