#pragma once

#include <QWidget>

#include <array>

class KSvgDisplay;
class QTimer;

// KIOLeds: the LED panel of the main board's inputs 0 to 159, ten rows of sixteen (LED i of
// row r is input 16r + i), refreshed from the core object's last board status every 100 ms
// while the panel is shown, so the operator sees which input a mapped device or a switch
// drives. Below them a block of 64 LEDs numbered 0 to 63 with a red "on" picture that nothing
// drives: it stays in its "off" picture. Owned by the I/O mapping page. GUI thread.
class KIOLeds : public QWidget
{
    Q_OBJECT

public:
    static constexpr int InputCount = 160;
    static constexpr int SecondCount = 64;
    static constexpr int PerRow = 16;
    static constexpr int RefreshMs = 100;

    explicit KIOLeds(QWidget *parent = nullptr);
    ~KIOLeds() override;

    std::array<KSvgDisplay *, InputCount> inputLeds{};
    std::array<KSvgDisplay *, SecondCount> secondLeds{};
    // Made without a parent; deleted by the destructor.
    QTimer *timer = nullptr;

public slots:
    // The 160 input LEDs set from the last board status.
    void timerHandler();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};
