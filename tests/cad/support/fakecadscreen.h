#pragma once

#include <cad/cadarea.h>
#include <cad/cadarear.h>
#include <cad/cadcommandbar.h>
#include <cad/cadleftbar.h>
#include <machine/cad_settings_t.h>
#include <screen/kxbutton.h>

#include <QAbstractButton>
#include <QList>
#include <QPointF>
#include <QStringList>
#include <QWidget>
#include <QtTest>
#include <cmath>

// A stand-in for the CAD screen that the drawing area's frame, the left bar and the command bar
// talk to by slot name: every mode slot calls the area's slot of the same name, remembers the
// command bar page and switches the command bar (when there is one) to it; the typed-value slots
// read the simplified text as a number and call the area's setter only when it reads; the smoothing
// buttons call buttonSmooth.
class FakeCADScreen : public QWidget
{
    Q_OBJECT

public:
    explicit FakeCADScreen(QWidget *parent = nullptr) : QWidget(parent) {}

    // The area the slots act on, set once the frame is built.
    CADArea *area = nullptr;
    // The command bar the mode slots switch, once built.
    CADCommandBar *commandBar = nullptr;
    // The command bar page of the last mode slot; -1 before any.
    int page = -1;
    QStringList calls;

public slots:
    void changeModeSelect() { mode(&CADArea::changeModeSelect, 1); }
    void changeModeRectangle() { mode(&CADArea::changeModeRectangle, 2); }
    void changeModePolyline() { mode(&CADArea::changeModePolyline, 3); }
    void changeModeCircle() { mode(&CADArea::changeModeCircle, 4); }
    void changeModeArc() { mode(&CADArea::changeModeArc, 5); }
    void changeModeFace() { mode(&CADArea::changeModeFace, 6); }
    void changeModeDot() { mode(&CADArea::changeModeDot, 7); }
    void changeModeIntersection() { mode(&CADArea::changeModeIntersection, 7); }
    void changeModeCut() { mode(&CADArea::changeModeCut, 8); }
    void changeModeSplit() { mode(&CADArea::changeModeSplit, 9); }
    void changeModeText() { mode(&CADArea::changeModeText, 10); }
    void changeModeTangent() { mode(&CADArea::changeModeTangent, 11); }
    void changeModeSpline() { mode(&CADArea::changeModeSpline, 12); }
    void changeModeXline() { mode(&CADArea::changeModeXline, 14); }

    void changeRectStartX(QString text) { typed(text, &CADArea::changeRectStartX); }
    void changeRectStartY(QString text) { typed(text, &CADArea::changeRectStartY); }
    void changeRectWidth(QString text) { typed(text, &CADArea::changeRectWidth); }
    void changeRectHeight(QString text) { typed(text, &CADArea::changeRectHeight); }
    void changePolylineStartX(QString text) { typed(text, &CADArea::changePolylineStartX); }
    void changePolylineStartY(QString text) { typed(text, &CADArea::changePolylineStartY); }
    void changePolylineLength(QString text) { typed(text, &CADArea::changePolylineLength); }
    void changePolylineAngle(QString text) { typed(text, &CADArea::changePolylineAngle); }
    void changePolylineDx(QString text) { typed(text, &CADArea::changePolylineDx); }
    void changePolylineDy(QString text) { typed(text, &CADArea::changePolylineDy); }
    void changeCircleCenterX(QString text) { typed(text, &CADArea::changeCircleCenterX); }
    void changeCircleCenterY(QString text) { typed(text, &CADArea::changeCircleCenterY); }
    void changeCircleRadius(double value) { area->changeCircleRadius(value); }
    void changeArcRadius(double value) { area->changeArcRadius(value); }
    void changeSplitCount(QString text)
    {
        bool ok = false;
        const int n = text.simplified().toInt(&ok);
        CADdata.split_count = ok ? n : 0;
    }
    void buttonSmooth0() { area->buttonSmooth(0); }
    void buttonSmooth1() { area->buttonSmooth(100); }
    void buttonSmoothPlus() { area->buttonSmooth(1); }
    void buttonSmoothMinus() { area->buttonSmooth(-1); }
    void showUCAD() { calls.append(QStringLiteral("showUCAD")); }

private:
    void mode(void (CADArea::*slot)(), int code)
    {
        (area->*slot)();
        page = code;
        if (commandBar)
            commandBar->switchCommandMode(code);
    }
    void typed(const QString &text, void (CADArea::*setter)(double))
    {
        bool ok = false;
        const double value = text.simplified().toDouble(&ok);
        if (ok)
            (area->*setter)(value);
    }
};

// The connections the CAD screen makes between the drawing area and the command bar.
inline void connectCommandBar(CADArea *area, CADCommandBar *bar)
{
    QObject::connect(area, &CADArea::signalRectChange, bar, &CADCommandBar::changeRect);
    QObject::connect(area, &CADArea::signalPolylineChange, bar, &CADCommandBar::changePolyline);
    QObject::connect(area, &CADArea::signalSplineChange, bar, &CADCommandBar::changeSpline);
    QObject::connect(area, &CADArea::signalCircleChange, bar, &CADCommandBar::changeCircle);
    QObject::connect(area, &CADArea::signalArcChange, bar, &CADCommandBar::changeArc);
    QObject::connect(area, &CADArea::selectionRotationAngleChanged, bar,
                     &CADCommandBar::selectionRotationAngleChanged);
    QObject::connect(area, &CADArea::selectionTranslateChanged, bar,
                     &CADCommandBar::selectionTranslateChanged);
    QObject::connect(area, &CADArea::signalEndSelection, bar, &CADCommandBar::endSelect);
    QObject::connect(bar, &CADCommandBar::selectModeChanged, area, &CADArea::checkSelectionMode);
    QObject::connect(bar, &CADCommandBar::updateSelectScale, area, &CADArea::updateSelectionScale);
    QObject::connect(bar, &CADCommandBar::updateSelectRotation, area,
                     &CADArea::updateSelectionRotation);
    QObject::connect(bar, &CADCommandBar::updateSelectTranslateX, area,
                     &CADArea::updateSelectTranslateX);
    QObject::connect(bar, &CADCommandBar::updateSelectTranslateY, area,
                     &CADArea::updateSelectTranslateY);
    QObject::connect(bar, &CADCommandBar::fontChanged, area, &CADArea::updateTextLine);
}

// A screen of 1316 x 766 holding the left bar (44 x 590 at the left), the frame beside it,
// 900 x 700, and the command bar below them, 1316 x 66 at (0, 700): the area 878 x 678 at 10
// pixels a unit with the drawing's origin at area pixel (100, 578).
struct FramedCADScreen {
    FakeCADScreen screen;
    CADAreaR *frame = nullptr;
    CADLeftBar *bar = nullptr;
    CADCommandBar *commandBar = nullptr;
    CADArea *area = nullptr;

    bool build()
    {
        screen.resize(1316, 766);
        frame = new CADAreaR(&screen, nullptr);
        frame->setGeometry(50, 0, 900, 700);
        bar = new CADLeftBar(&screen, nullptr);
        bar->setGeometry(0, 0, 44, 590);
        commandBar = new CADCommandBar(&screen, nullptr, false);
        commandBar->setGeometry(0, 700, 1316, 66);
        area = frame->cadArea;
        screen.area = area;
        screen.commandBar = commandBar;
        frame->setLeftBar(bar);
        frame->setCommandBar(commandBar);
        connectCommandBar(area, commandBar);
        screen.show();
        if (!QTest::qWaitForWindowExposed(&screen))
            return false;
        if (!QTest::qWaitFor([this] { return area->size() == QSize(878, 678); }))
            return false;
        area->cadRect = QRectF(0, 0, 87.8, 67.8);
        area->zoom = 1;
        area->viewCenter = KPoint(33.9, 23.9);
        area->applyScale();
        return area->scale == 10 && std::fabs(area->viewOffset.x - 10) < 1e-9 &&
               std::fabs(area->viewOffset.y - 10) < 1e-9;
    }
};

// The area pixel of drawing point (x, y) on a FramedCADScreen.
inline QPointF areaPixel(double x, double y)
{
    return QPointF(100 + 10 * x, 578 - 10 * y);
}

// The button's pressed(), as a click gives it.
inline void pressButton(KXButton *button)
{
    emit static_cast<QAbstractButton *>(button)->pressed();
}

// The lit buttons among `buttons`, in their order.
inline QList<KXButton *> litButtons(const QList<KXButton *> &buttons)
{
    QList<KXButton *> on;
    for (KXButton *button : buttons)
        if (button->value > 0.5)
            on.append(button);
    return on;
}
