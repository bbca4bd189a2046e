#pragma once

#include <screen/zelitemswidget.h>

class KXButton;
class KXmlItem;

// CADLeftBar: the panel "UCAD-STATUS", the narrow column of mode buttons at the left edge of
// the CAD screen. A mode button lights itself alone and emits its signal; the ruler button
// switches the measuring ruler on and off over the lit mode; the guide-line button starts
// placing guide lines. It knows nothing of the drawing area: the frame connects its signals
// (CADAreaR::setLeftBar). There is no dot button: `dotButton` stays null and buttonDot() only
// emits. Laid out in a design area of 44 x 590, the buttons 40 x 40 at x 2, 42 apart. GUI
// thread.
class CADLeftBar : public ZelItemsWidget
{
    Q_OBJECT

public:
    CADLeftBar(QWidget *parent, KXmlItem *item);

    KXButton *selectButton = nullptr;
    KXButton *rectangleButton = nullptr;
    KXButton *polylineButton = nullptr;
    KXButton *circleButton = nullptr;
    KXButton *dotButton = nullptr;
    KXButton *arcButton = nullptr;
    KXButton *splineButton = nullptr;
    KXButton *cutButton = nullptr;
    KXButton *splitButton = nullptr;
    KXButton *textButton = nullptr;
    KXButton *rulerButton = nullptr;
    KXButton *xlineButton = nullptr;
    KXButton *intersectionButton = nullptr;
    KXButton *faceButton = nullptr;
    KXButton *tangentButton = nullptr;

    // Every button unlit, without a signal.
    void offAllButtons();

signals:
    void gotoSplineMode();
    void gotoSelectMode();
    void gotoRectangleMode();
    void gotoPolylineMode();
    void gotoCircleMode();
    void gotoDotMode();
    void gotoArcMode();
    void gotoFaceMode();
    void gotoIntersectionMode();
    void gotoSplitMode();
    void gotoCutMode();
    // Declared for the screens; never emitted.
    void gotoRotateMode();
    void gotoTangentMode();
    void gotoTextMode();
    void signalToggleRuler(int x);
    // Declared for the screens; never emitted.
    void signalToggleXLine(int x);
    void signalXline();

public slots:
    void buttonSelect();
    void buttonRectangle();
    void buttonPolyline();
    void buttonSpline();
    void buttonCircle();
    void buttonDot();
    void buttonArc();
    void buttonFace();
    void buttonIntersection();
    void buttonSplit();
    void buttonCut();
    void buttonTangent();
    void buttonText();
    void slotRuler();
    void slotXLine();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    KXButton *addButton(int y, const QString &picture, void (CADLeftBar::*slot)());
    // offAllButtons, `button` lit (none for the dot), then the signal.
    void choose(KXButton *button, void (CADLeftBar::*signal)());
};
