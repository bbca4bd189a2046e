#pragma once

#include <settings/kscrolledpage.h>
#include <settings/keypad_hat_t.h>
#include <settings/keypad_joy_t.h>
#include <settings/keypad_key_t.h>

#include <QList>

class KomboBox;
class QButtonGroup;
class QCheckBox;
class QTimer;
class ZelCNC;

// K2TabGamepad: the settings page of a USB gamepad: whether gamepad input is used, which
// device, the machine axis and direction each of the four joystick axes jogs, and the action
// of each of the twelve buttons and eight hat positions, chosen from the core object's action
// catalogue. It loads the "cnc-gamepad-cfg" and "pendant-gamepad-" items on every show and,
// while shown, stores them on accept, updating the core object's gamepad settings too. The
// widgets are built on the first show. GUI thread.
class K2TabGamepad : public KScrolledPage
{
    Q_OBJECT

public:
    // The hat codes in the order the page shows and stores them.
    static const int HatCodes[8];
    static constexpr int Joysticks = 4;
    static constexpr int Keys = 12;

    // The core object defaults to the running one.
    explicit K2TabGamepad(QWidget *parent = nullptr, ZelCNC *core = nullptr);

    // The items into the widgets; nothing before the first show has built them.
    void init();
    // The widgets into the items and the core object; only while the page is visible.
    void accept() override;

    QButtonGroup *nextGroup = nullptr;
    QButtonGroup *previousGroup = nullptr;
    QCheckBox *enabledBox = nullptr;
    KomboBox *deviceBox = nullptr;
    QList<keypad_joy_t> joys;
    QList<keypad_hat_t> hats;
    QList<keypad_key_t> keys;
    // Runs while the page is shown; nothing feeds the indicators from it yet.
    QTimer *timer = nullptr;

public slots:
    // ">>" of joystick n: the next assignment, 11 wrapping to 0.
    void joyChanged(int n);
    // "<<" of joystick n: the previous assignment, 0 wrapping to 11.
    void joyChangedMinus(int n);
    // Joystick n's direction labels from its value.
    void updateJoy(int n);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void updateIndicators();

private:
    void buildLayout();
    KSvgDisplay *newLed();
    KomboBox *newActionBox();

    ZelCNC *m_core;
};
