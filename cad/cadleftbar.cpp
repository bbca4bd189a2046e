/*
 * Builds a column of tool buttons and turns each press into a signal. Most slots go through
 * choose(), which puts all buttons out, lights the pressed one and emits its mode signal. The
 * ruler differs: it flips its own state and leaves the other buttons alone. The bar keeps no
 * current mode beyond the values of its buttons.
 */
#include <cad/cadleftbar.h>

#include <core/numeric.h>
#include <screen/kxbutton.h>

#include <QAbstractButton>
#include <QResizeEvent>

CADLeftBar::CADLeftBar(QWidget *parent, KXmlItem *item_)
    : ZelItemsWidget(parent, QStringLiteral("UCAD-STATUS"))
{
    item = item_;
    setBgColor(QStringLiteral("#323232"));
    baseWidth = 44;
    baseHeight = 590;
    // The tops are 42 apart, a button of 40 and a gap of 2: 2, 44, 86 and so on to 548. The last
    // button ends at 588 within the base height of 590, so one more at the bottom needs a larger
    // baseHeight.
    selectButton = addButton(2, QStringLiteral("ucad/cad-select"), &CADLeftBar::buttonSelect);
    arcButton = addButton(44, QStringLiteral("ucad/cad-arc"), &CADLeftBar::buttonArc);
    circleButton = addButton(86, QStringLiteral("ucad/cad-circle"), &CADLeftBar::buttonCircle);
    rectangleButton =
        addButton(128, QStringLiteral("ucad/cad-rectangle"), &CADLeftBar::buttonRectangle);
    polylineButton =
        addButton(170, QStringLiteral("ucad/cad-polyline"), &CADLeftBar::buttonPolyline);
    splineButton = addButton(212, QStringLiteral("ucad/cad-spline"), &CADLeftBar::buttonSpline);
    tangentButton =
        addButton(254, QStringLiteral("ucad/cad-circles-tangent"), &CADLeftBar::buttonTangent);
    textButton = addButton(296, QStringLiteral("ucad/cad-letters"), &CADLeftBar::buttonText);
    splitButton = addButton(338, QStringLiteral("ucad/cad-circle-split"), &CADLeftBar::buttonSplit);
    cutButton = addButton(380, QStringLiteral("ucad/cad-cut"), &CADLeftBar::buttonCut);
    intersectionButton =
        addButton(422, QStringLiteral("ucad/cad-intersection"), &CADLeftBar::buttonIntersection);
    faceButton = addButton(464, QStringLiteral("ucad/cad-face"), &CADLeftBar::buttonFace);
    rulerButton = addButton(506, QStringLiteral("ucad/ruler"), &CADLeftBar::slotRuler);
    xlineButton = addButton(548, QStringLiteral("ucad/text-xline"), &CADLeftBar::slotXLine);
    // The bar shows no dot button. offAllButtons() and choose() test for null because of it, and
    // buttonDot() still emits gotoDotMode, with no button lit.
    dotButton = nullptr;
}

KXButton *CADLeftBar::addButton(int y, const QString &picture, void (CADLeftBar::*slot)())
{
    auto *button = new KXButton(this, nullptr);
    button->initXButton(40, 40, picture, picture + QStringLiteral("-active"));
    putFlexWidget(button, 2, y, 40, 40, false);
    connect(button, &QAbstractButton::pressed, this, slot);
    return button;
}

void CADLeftBar::offAllButtons()
{
    // A new button must be added to this list, or it stays lit when another tool is chosen. The
    // ruler is put out here too, without signalToggleRuler.
    for (KXButton *button :
         {selectButton, rectangleButton, polylineButton, circleButton, dotButton, arcButton,
          splineButton, cutButton, splitButton, textButton, rulerButton, xlineButton,
          intersectionButton, faceButton, tangentButton}) {
        if (button)
            button->setValue(0, true);
    }
}

void CADLeftBar::choose(KXButton *button, void (CADLeftBar::*signal)())
{
    offAllButtons();
    if (button)
        button->setValue(1, true);
    // Emitted last, so that a directly connected slot finds the buttons already in their new state
    // and may change them again.
    emit(this->*signal)();
}

void CADLeftBar::buttonSelect()
{
    choose(selectButton, &CADLeftBar::gotoSelectMode);
}

void CADLeftBar::buttonRectangle()
{
    choose(rectangleButton, &CADLeftBar::gotoRectangleMode);
}

void CADLeftBar::buttonPolyline()
{
    choose(polylineButton, &CADLeftBar::gotoPolylineMode);
}

void CADLeftBar::buttonSpline()
{
    choose(splineButton, &CADLeftBar::gotoSplineMode);
}

void CADLeftBar::buttonCircle()
{
    choose(circleButton, &CADLeftBar::gotoCircleMode);
}

void CADLeftBar::buttonDot()
{
    choose(dotButton, &CADLeftBar::gotoDotMode);
}

void CADLeftBar::buttonArc()
{
    choose(arcButton, &CADLeftBar::gotoArcMode);
}

void CADLeftBar::buttonFace()
{
    choose(faceButton, &CADLeftBar::gotoFaceMode);
}

void CADLeftBar::buttonIntersection()
{
    choose(intersectionButton, &CADLeftBar::gotoIntersectionMode);
}

void CADLeftBar::buttonSplit()
{
    choose(splitButton, &CADLeftBar::gotoSplitMode);
}

void CADLeftBar::buttonCut()
{
    choose(cutButton, &CADLeftBar::gotoCutMode);
}

void CADLeftBar::buttonTangent()
{
    choose(tangentButton, &CADLeftBar::gotoTangentMode);
}

void CADLeftBar::buttonText()
{
    choose(textButton, &CADLeftBar::gotoTextMode);
}

void CADLeftBar::slotRuler()
{
    // Read before the change, so that the button and the signal get the same new value: 0 gives 1,
    // anything else gives 0.
    const int v = iround(rulerButton->value);
    rulerButton->setValue(v == 0 ? 1 : 0, true);
    emit signalToggleRuler(v == 0 ? 1 : 0);
}

void CADLeftBar::slotXLine()
{
    // The same order as in choose(): all out, one lit, then the signal.
    offAllButtons();
    rulerButton->setValue(0, true);
    xlineButton->setValue(1, true);
    emit signalXline();
}

void CADLeftBar::resizeEvent(QResizeEvent *event)
{
    ZelItemsWidget::resizeEvent(event);
}
