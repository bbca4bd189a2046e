/*
 * Builds the drawing area with its two rulers and passes signals between them, the left bar, the
 * command bar and the parent screen. View changes start in the area and arrive here by signal,
 * which stores them and moves the rulers. The two bars are handed in after construction, so the
 * command bar is tested for null before use.
 */
#include <cad/cadarear.h>

#include <cad/cadarea.h>
#include <cad/cadcommandbar.h>
#include <cad/cadleftbar.h>
#include <screen/kruler.h>
#include <screen/rulerframe.h>

#include <QResizeEvent>

CADAreaR::CADAreaR(QWidget *parent, KXmlItem *item_)
    : ZelItemsWidget(parent, QStringLiteral("UCAD-AREA-WITH-RULER"))
{
    item = item_;
    setBgColor(QStringLiteral("#32a232"));
    horizontalRuler = new KRuler(this, 0);
    verticalRuler = new KRuler(this, 1);
    cadArea = new CADArea(this);
    cadArea->horizontalRuler = horizontalRuler;
    connect(cadArea, &CADArea::scaleChanged, this, &CADAreaR::scaleChanged);
    connect(cadArea, &CADArea::viewportChanged, this, &CADAreaR::viewportChanged);
    connect(cadArea, &CADArea::mouseChanged, this, &CADAreaR::mouseChanged);
    rulerWidth = 22;
}

// Call it once per bar: Qt does not merge equal connections, so after a second call one press
// would run the mode slot twice. A null bar is just stored.
void CADAreaR::setLeftBar(CADLeftBar *bar)
{
    leftBar = bar;
    if (!bar)
        return;
    QWidget *screen = parentWidget();
    if (screen) {
        // Connecting by name spares this class the screen's type, but a renamed signal or slot
        // shows up only as a warning at run time, not as a compile error.
        connect(bar, SIGNAL(gotoSelectMode()), screen, SLOT(changeModeSelect()));
        connect(bar, SIGNAL(gotoRectangleMode()), screen, SLOT(changeModeRectangle()));
        connect(bar, SIGNAL(gotoPolylineMode()), screen, SLOT(changeModePolyline()));
        connect(bar, SIGNAL(gotoSplineMode()), screen, SLOT(changeModeSpline()));
        connect(bar, SIGNAL(gotoCircleMode()), screen, SLOT(changeModeCircle()));
        connect(bar, SIGNAL(gotoDotMode()), screen, SLOT(changeModeDot()));
        connect(bar, SIGNAL(gotoFaceMode()), screen, SLOT(changeModeFace()));
        connect(bar, SIGNAL(gotoArcMode()), screen, SLOT(changeModeArc()));
        connect(bar, SIGNAL(gotoIntersectionMode()), screen, SLOT(changeModeIntersection()));
        connect(bar, SIGNAL(gotoSplitMode()), screen, SLOT(changeModeSplit()));
        connect(bar, SIGNAL(gotoCutMode()), screen, SLOT(changeModeCut()));
        connect(bar, SIGNAL(gotoTangentMode()), screen, SLOT(changeModeTangent()));
        connect(bar, SIGNAL(gotoTextMode()), screen, SLOT(changeModeText()));
        connect(bar, SIGNAL(signalXline()), screen, SLOT(changeModeXline()));
    }
    connect(bar, &CADLeftBar::signalToggleRuler, cadArea, &CADArea::toggleRuler);
}

void CADAreaR::setCommandBar(CADCommandBar *bar)
{
    commandBar = bar;
}

void CADAreaR::setScale(double value, bool relative)
{
    // Holds just until the area answers. When the zoom changes, applyScale reports zoom times
    // fitScale and viewportChanged overwrites this: a value of 2 with a fitScale of 8 ends as 16.
    viewScale = value;
    cadArea->setScale(value, relative);
}

void CADAreaR::scaleChanged(double scale)
{
    viewScale = scale;
    followRulerScale(horizontalRuler, verticalRuler, scale);
}

void CADAreaR::viewportChanged(double x, double y, double scale)
{
    viewOffsetX = x;
    viewOffsetY = y;
    viewScale = scale;
    followRulerView(horizontalRuler, verticalRuler, scale, x, y);
}

void CADAreaR::mouseChanged(double x, double y)
{
    moveRulerMarks(horizontalRuler, verticalRuler, x, y);
    // The rulers follow the pointer even before setCommandBar was called.
    if (commandBar)
        commandBar->mouseChanged(x, y);
}

void CADAreaR::resizeEvent(QResizeEvent *event)
{
    ZelItemsWidget::resizeEvent(event);
    // Uses the size from the event and places the area together with both rulers.
    placeRulerFrame(cadArea, horizontalRuler, verticalRuler, event->size(), rulerWidth);
}
