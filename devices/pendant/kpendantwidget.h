#pragma once

#include <screen/kwidget.h>

#include <QHash>
#include <QXmlStreamAttributes>

class KSvgButton;
class KXmlItem;
class QBoxLayout;
class QButtonGroup;
class QHBoxLayout;
class QVBoxLayout;
class QTimer;
class SLabel;
class SvgWheel;

// KPendantWidget: the on-screen pendant, the touch-screen counterpart of a hardware pendant.
// An endless hand wheel of 100 steps a turn, axis and step-multiplier selectors (rotary in
// mode 0, button rows in modes 1 and 2, none in other modes), in the popup form also the jog
// arrow pad, the wheel step buttons and a close button. Turning the wheel moves nothing
// itself: each turn becomes a running 16-bit count that goes, with the axis number (0 OFF,
// 1 to 6 X to C) and the multiplier index (0 to 3: x1 to x1000), to the core object's own
// hand-wheel state (ZelPendant::parseData), which decides whether and how far to move.
//
// While shown it follows the hardware hand wheels every 10 ms: their turns turn the drawing,
// and only the drawing, since those wheels move their axes themselves.
//
// Two forms: the popup, which the screen engine makes for ZelCNC::showPendant with the core
// object's pendant mode and the layout of `pendant_widget_cfg`, and the screen item made from
// the attributes of a screen-layout element "pendant". A modal popup from its construction
// (the screen item is taken off the stack by its maker). The global PendantWidget holds the
// one the core object shows and hides. Owned by its parent widget; owns its wheels, buttons,
// labels and poll timer. GUI thread.
class KPendantWidget : public KWidget
{
    Q_OBJECT

public:
    // The popup form in `mode`.
    KPendantWidget(QWidget *parent, int mode);
    // The screen-item form: "view" the mode, "axes" the letters of the axes offered ("x",
    // "y", "z"; default all three), "bsize" the side of the step and axis buttons and "wsize"
    // that of the hand wheel, in pixels (defaults 60 and 300). An absent attribute, one that
    // is no number, or a size outside 1 to 4096 pixels, takes its default.
    KPendantWidget(QWidget *parent, QXmlStreamAttributes &attributes);
    // The popup form in the core object's pendant mode (0 without a core object), with the
    // signature of a view maker (ZelViewFactories), which the screen engine's makePendant calls.
    static QWidget *makePopup(QWidget *parent, QXmlStreamAttributes &attributes, KXmlItem *item);

    int mode() const { return m_mode; }
    int axis() const { return m_axis; }
    int multiplier() const { return m_multiplier; }
    quint16 total() const { return m_total; }
    int lastPosition() const { return m_lastPosition; }
    SvgWheel *handWheel() const { return m_wheel; }
    // Mode 0 only, else null.
    SvgWheel *axisSelector() const { return m_axisSelector; }
    SvgWheel *multiplierSelector() const { return m_multiplierSelector; }
    // Modes 1 and 2: the button of axis `id` (0 OFF, 1 X ... 6 C) or of multiplier `id`
    // (0 x1 ... 3 x1000); null when the form does not offer it.
    KSvgButton *axisButton(int id) const;
    KSvgButton *stepButton(int id) const;
    // The popup's arrow pad, in the order built (rows top, middle, bottom); its wheel step
    // buttons (down, up) and close button; empty or null in the screen item.
    const QList<KSvgButton *> &jogButtons() const { return m_jogButtons; }
    KSvgButton *wheelDownButton() const { return m_decButton; }
    KSvgButton *wheelUpButton() const { return m_incButton; }
    KSvgButton *closeButton() const { return m_closeButton; }
    SLabel *axisLabel() const { return m_axisLabel; }
    SLabel *multiplierLabel() const { return m_multiplierLabel; }

public slots:
    // The hand wheel's value: its change since the last position (a whole turn counts as
    // none) added to the total and handed on with the axis and multiplier, unless no axis is
    // selected.
    void wheelChanged(int position);
    // Axis `a` and multiplier `a`: the label of a known value shown, and the selection handed
    // on without a movement.
    void changeAxis(int a);
    void changeMul(int a);
    // Turns the hand wheel by `steps`, +1 or -1.
    void changeWheel(int steps);
    void incWheel();
    void decWheel();
    // Turns the drawing by the change of each hardware hand wheel since the last poll.
    void checkWheel();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // Never consumed: the focus goes back to the parent widget.
    void keyPressEvent(QKeyEvent *event) override;
    // A press on the widget's own background drags the whole widget.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The parts both forms share: no focus, the poll timer, the hand wheel's connection.
    void finishPendant();
    SvgWheel *makeHandWheel(const QString &face, int size);
    // The two rotary selectors of mode 0, added to `row`.
    void addSelectors(QBoxLayout *row);
    // A skinned square button of `size` pixels.
    KSvgButton *squareButton(const QString &skin, int size);
    // A button of `skin` as `id` of `group` (made at its first button, its presses going to
    // `chosen`), added to `row`.
    void addGroupButton(QButtonGroup *&group, void (KPendantWidget::*chosen)(int), QBoxLayout *row,
                        const char *skin, int id, int size);
    // Axis button `id` (0 OFF ... 6 C) and step button `id` (0 x1 ... 3 x1000), added to `row`.
    void addAxisButton(QBoxLayout *row, int id, int size);
    void addStepButton(QBoxLayout *row, int id, int size);
    // The row of the axis and multiplier labels.
    QHBoxLayout *labelRow();
    // The arrow pad of the popup, its buttons connected to the core object's jog slots.
    QVBoxLayout *arrowPad(bool jogA, bool jogB);
    void takeHardwareCounts();

    int m_mode = 0;
    SvgWheel *m_wheel = nullptr;
    SvgWheel *m_axisSelector = nullptr;
    SvgWheel *m_multiplierSelector = nullptr;
    // Press point of a drag of the whole widget, in widget pixels.
    int m_dragX = 0;
    int m_dragY = 0;
    KSvgButton *m_closeButton = nullptr;
    QButtonGroup *m_multiplierGroup = nullptr;
    QButtonGroup *m_axisGroup = nullptr;
    KSvgButton *m_decButton = nullptr;
    KSvgButton *m_incButton = nullptr;
    QList<KSvgButton *> m_jogButtons;
    bool m_moving = false;
    // The last count seen of each hardware hand wheel, by its number: each wheel turns the
    // drawing by its own change.
    QHash<unsigned, qint32> m_lastHardCounts;
    // Set while checkWheel turns the drawing: that turn is the hardware wheel's own, already
    // moving its axis, so it is not handed on a second time.
    bool m_mirroring = false;
    QTimer *m_pollTimer = nullptr;
    int m_axis = 0;
    int m_multiplier = 0;
    SLabel *m_multiplierLabel = nullptr;
    SLabel *m_axisLabel = nullptr;
    quint16 m_total = 0;
    // 0 to 99.
    int m_lastPosition = 0;
};
