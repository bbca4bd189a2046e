#pragma once

#include <screen/nwidget.h>

#include <array>

class KomboBox;
class QCheckBox;
class QScrollArea;
class QSpinBox;

// K2TabSensors2: the settings page "Triggers/Timers": four input triggers that the board runs
// by itself (an input's rising or falling edge drives an output, or none, and a slot: stop the
// program or one of the PLC's handlers TRIG01 to TRIG08), one filter/delay time for all
// triggers (board variable 210), and four output timers (pin, pulse and pause times in ms,
// G-variables 8100 to 8115).
//
// Built on the first show; every show reloads it from the profile items. A trigger row whose
// item is missing keeps what it showed. accept (only while shown) rewrites the trigger items
// and the core object's trigger events, sends the event table, writes the filter to its item
// and the board, and the timers to their G-variables and items, then sends the timers.
// GUI thread.
class K2TabSensors2 : public NWidget
{
    Q_OBJECT

public:
    static constexpr const char *PageName = "Triggers/Timers";
    static constexpr int Triggers = 4;
    static constexpr int Timers = 4;
    // Output box entries 0 to 15 are the outputs; this one stores 255.
    static constexpr int NotConnectedEntry = 16;
    static constexpr int NotConnected = 255;
    // Slot box entry 0 ("Stop Program") stores 16; entries 1 to 8 are TRIG01 to TRIG08.
    static constexpr int StopProgram = 16;
    // Timer k uses G-variables 8100 + 4k to 8103 + 4k: enabled, pin, pulse, pause.
    static constexpr int TimerVariable = 8100;
    // The trigger filter's board variable and the item bound to it.
    static constexpr int FilterVariable = 210;

    explicit K2TabSensors2(QWidget *parent = nullptr);

    void init();
    void accept() override;

    QScrollArea *scrollArea = nullptr;
    NWidget *page = nullptr;
    // The widgets, null until the first show.
    std::array<QCheckBox *, Triggers> triggerEnabled{};
    std::array<QSpinBox *, Triggers> triggerInput{};
    std::array<KomboBox *, Triggers> triggerOutput{};
    std::array<KomboBox *, Triggers> triggerEdge{};
    std::array<KomboBox *, Triggers> triggerSlot{};
    QSpinBox *filter = nullptr;
    std::array<QCheckBox *, Timers> timerEnabled{};
    std::array<QSpinBox *, Timers> timerPin{};
    std::array<QSpinBox *, Timers> timerPulse{};
    std::array<QSpinBox *, Timers> timerPause{};

public slots:
    void checkEnabled();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
};
