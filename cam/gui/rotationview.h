#pragma once

#include <screen/zelitemswidget.h>

#include <QPointF>
#include <QXmlStreamAttributes>

class K2Display;
class KSvgButton;
class KSvgToggleSwitch;
class KXmlItem;
class QLabel;

// RotationView: the one-row alignment panel of the work screen. Two points taken at the
// machine's work position along the sheet's X edge (P1, then P2 in the plus direction) give
// the sheet angle, unfolded within -180..180 degrees; the operator may also type it into the
// angle display. The rotate button has the core object turn and mirror the job
// (ZelCNC::parseAndRotate: the job written as its name + "__rotated__.nc" and loaded), nothing
// while a job runs. The work screen makes it for an item "rotationview" (with a close button
// unless "hide-buttons" names "close"), a panel layout for an element "rotationview" (never a
// close button); "height" (a decimal integer) sizes the buttons and the row, else the screen's
// button width. Owned by its parent widget; owns its controls. GUI thread.
class RotationView : public ZelItemsWidget
{
    Q_OBJECT

public:
    RotationView(QWidget *parent, int buttonWidth, KXmlItem *item);
    RotationView(QWidget *parent, int buttonWidth, QXmlStreamAttributes &attributes);
    ~RotationView() override;

    // The state bits.
    enum { Point1Taken = 1, Point2Taken = 2, AngleValid = 4 };
    int stateBits() const { return m_state; }
    // The angle in radians (valid with AngleValid).
    double angle() const { return m_angle; }
    QPointF point(int n) const { return n == 0 ? m_point1 : m_point2; }
    int buttonSize() const { return m_size; }

    // The controls (no close button when closing is not allowed).
    KSvgButton *closeButton = nullptr;
    KSvgToggleSwitch *mirrorXSwitch = nullptr;
    KSvgToggleSwitch *mirrorYSwitch = nullptr;
    KSvgToggleSwitch *swapSwitch = nullptr;
    KSvgButton *p1Button = nullptr;
    QLabel *p1Value = nullptr;
    KSvgButton *p2Button = nullptr;
    QLabel *p2Value = nullptr;
    K2Display *angleDisplay = nullptr;
    KSvgButton *rotateButton = nullptr;

public slots:
    void p1Pressed();
    void p2Pressed();
    // `text` just entered on the display's keypad, in degrees; not a number changes nothing.
    void angleChanged(const QString &text);
    void generate();
    void hidePressed();

private:
    void setUpRow(const QXmlStreamAttributes &attributes, bool fromItem);
    void buildRow(bool closeButtonWanted);
    void showAngle(double degrees);

    int m_size = 80;
    bool m_closeAllowed = false;
    QPointF m_point1;
    QPointF m_point2;
    double m_angle = 0.0;
    int m_state = 0;
    // The display's text as this panel wrote it last, put back over a text that is no number.
    QString m_angleText;
};
