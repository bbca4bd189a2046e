#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <cstdint>

class KSvgDisplay;
class SLabel;

// KDeviceIOView: the read-only panel of one extra device's live state: 16 input and 16 output
// LEDs, four PWM, six ADC and two DAC values under the device's name. It only shows what its
// slots receive; the devices page feeds it from the unit's status records. A channel number
// beyond the last label is ignored, and only the low 16 bits of an LED word are shown. GUI
// thread.
class KDeviceIOView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Leds = 16;
    static constexpr int PwmChannels = 4;
    static constexpr int AdcChannels = 6;
    static constexpr int DacChannels = 2;
    // The colour codes of the lit input and output LEDs.
    static constexpr int InputColour = 4;
    static constexpr int OutputColour = 5;

    KDeviceIOView(QWidget *parent, QString name);

    // The lit image of a colour code, 0 to 7 (red for any other).
    static QString litImage(int colour);

    QString name;
    QList<KSvgDisplay *> inLeds;
    QList<KSvgDisplay *> outLeds;
    QList<SLabel *> pwmLabels;
    QList<SLabel *> adcLabels;
    QList<SLabel *> dacLabels;

public slots:
    void setInLeds(uint32_t in);
    void setOutLeds(uint32_t out);
    void setPWM(uint8_t n, uint32_t value);
    void setADC(uint8_t n, uint32_t value);
    void setDAC(uint8_t n, uint32_t value);
};
