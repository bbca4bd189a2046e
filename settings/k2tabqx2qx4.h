#pragma once

#include <screen/swidget.h>

#include <array>

class KomboBox;
class QCheckBox;
class QLineEdit;
class ZelCNC;

// K2TabQX2QX4: the settings page "QX2/QX4": the currents of the four stepper drivers of the
// small QX2 and QX4 boards, taken from board variables 0x1c (high current, while moving) and
// 0x1d (stand-by current), one nibble a motor (motor 1 in bits 0 to 3), each a step of
// sixteenths of the driver's full current; and the switch to the stand-by current a delay
// after motion stops, the motion event {kind 0, code 'A'} of the board's PLC event list.
// Built and loaded on the first show only. accept (only while shown) stores the items
// "cnc-variable-0x1c", "cnc-variable-0x1d" and, while the switch is on, "event-manager-motion",
// writes both board variables, gives every motion event the delay (or, with the switch off,
// takes them out of the list) and sends the event list. A delay that does not read as a
// number or is below 0.1 s becomes "1.0", one beyond the longest the event holds that
// longest; the item stores the delay as sent. The settings window makes it. GUI thread.
class K2TabQX2QX4 : public SWidget
{
    Q_OBJECT

public:
    // The sixteen current steps, entry k being (k + 1) sixteenths.
    static QStringList currentSteps();

    // The core object defaults to the running one.
    explicit K2TabQX2QX4(QWidget *parent = nullptr, ZelCNC *core = nullptr);

    void init() override;
    void accept() override;

    // Null until the first show; the selectors by motor (1 to 4 at 0 to 3).
    QCheckBox *standbyBox = nullptr;
    QLineEdit *delayEdit = nullptr;
    std::array<KomboBox *, 4> highCurrent{};
    std::array<KomboBox *, 4> standbyCurrent{};

protected:
    void showEvent(QShowEvent *event) override;

private:
    ZelCNC *m_core;
};
