#pragma once

#include <settings/kscrolledpage.h>

#include <array>
#include <memory>

class KomboBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTimer;

// K2TabQX5: the settings page "Encoders" of the twelve encoder inputs of the encoder board. Per
// channel it edits the lines per turn (an index into the board's list), the multiplier "Mul"
// and divider exponent "/(2^Div)" that scale counts to motor pulses (pulses = counts x Mul /
// 2^Div), a direction inversion and, for channels 0 to 7, the length of one count of a linear
// encoder (mm); it shows the board's count, index latch, encoder position (mm) and position count,
// redrawn every 100 ms while shown and only where a value changed. Mul and Div go to the board
// the moment they change; the rest is stored in "cnc-qx5-encoders-config" and the core object's
// encoder record and sent when the operator accepts. The profile loader reads the item by the
// same rules (Qx5EncodersConfig). The settings window owns the page. GUI thread.
class K2TabQX5 : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr int Channels = 12;
    static constexpr int LinearChannels = 8;
    static constexpr int RefreshMs = 100;

    explicit K2TabQX5(QWidget *parent = nullptr);
    ~K2TabQX5() override;

    // The item into the controls and the core object's encoder record (once, at the build).
    void init();
    // The controls into the item and the record, then to the board; only while shown.
    void accept() override;

    std::array<QLineEdit *, Channels> dimension{};
    std::array<QLabel *, Channels> encoderPosition{};
    std::array<QLabel *, Channels> position{};
    std::array<KomboBox *, Channels> lines{};
    std::array<QCheckBox *, Channels> inversion{};
    std::array<QLabel *, Channels> count{};
    std::array<QLabel *, Channels> indexLatch{};
    std::array<QSpinBox *, Channels> multiplier{};
    std::array<QSpinBox *, Channels> divider{};
    // What the board was last sent; -2 is no multiplier, so the first change sends all twelve.
    std::array<int, Channels> lastSentDivider{};
    std::array<int, Channels> lastSentMultiplier{};
    // Exists from the first show on.
    std::unique_ptr<QTimer> refreshTimer;
    // What each live label shows now.
    std::array<int, Channels> shownCount{};
    std::array<int, Channels> shownIndexLatch{};
    std::array<int, Channels> shownPosition{};
    std::array<double, Channels> shownEncoderPosition{};

public slots:
    void timerHandler();
    // Any Mul or Div box changed: the record takes the controls and the board the channels
    // whose value differs from what it was last sent, then the encoders follow their axes.
    void mul_div_changed(int);
    // Encoder `x` (0 to 11) set to the position of the axis it serves; other values do nothing.
    void syncPosition(int x);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void build();
    void syncChannel(int channel);
};
