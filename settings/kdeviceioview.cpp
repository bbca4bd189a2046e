#include <settings/kdeviceioview.h>

#include <screen/ksvgdisplay.h>
#include <screen/slabel.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace
{

const char UnlitImage[] = ":/art/icons/led_square_gray.svg";
const char InitialValue[] = "12345";
constexpr int NameWidth = 30;
constexpr int LedWidth = 20;
constexpr int LedHeight = 10;

KSvgDisplay *led(QWidget *parent, int colour)
{
    auto *display = new KSvgDisplay(parent, nullptr);
    display->load(QStringList{QLatin1String(UnlitImage), KDeviceIOView::litImage(colour)});
    display->setRange(0, 1, false);
    display->setValue(0);
    display->setFixedSize(LedWidth, LedHeight);
    return display;
}

QVBoxLayout *column(QHBoxLayout *row)
{
    auto *layout = new QVBoxLayout;
    layout->setSpacing(0);
    row->addLayout(layout);
    return layout;
}

SLabel *valueLabel(QWidget *parent, const QColor &colour)
{
    auto *label = new SLabel(QLatin1String(InitialValue), parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    QPalette palette = label->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

void showBits(const QList<KSvgDisplay *> &leds, uint32_t bits)
{
    for (int k = 0; k < leds.size(); ++k)
        leds.at(k)->setValue((bits >> k) & 1u);
}

void showValue(const QList<SLabel *> &labels, uint8_t n, uint32_t value)
{
    if (n < labels.size())
        labels.at(n)->setText(QString::number(value));
}

} // namespace

KDeviceIOView::KDeviceIOView(QWidget *parent, QString name) : QWidget(parent), name(name)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new SLabel(name, this));
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    layout->addLayout(row);

    QVBoxLayout *inColumn = column(row);
    auto *inTitle = new SLabel(tr("In"), this);
    inTitle->setFixedWidth(NameWidth);
    inColumn->addWidget(inTitle);
    for (int k = 0; k < Leds; ++k) {
        inLeds << led(this, InputColour);
        inColumn->addWidget(inLeds.last());
    }
    QVBoxLayout *outColumn = column(row);
    auto *outTitle = new SLabel(tr("Out"), this);
    outTitle->setFixedWidth(NameWidth);
    outColumn->addWidget(outTitle);
    for (int k = 0; k < Leds; ++k) {
        outLeds << led(this, OutputColour);
        outColumn->addWidget(outLeds.last());
    }

    QVBoxLayout *names = column(row);
    QVBoxLayout *values = column(row);
    const auto addChannel = [&](const QString &title, QList<SLabel *> &list, const QColor &c) {
        auto *label = new SLabel(title, this);
        QFont italic = label->font();
        italic.setItalic(true);
        label->setFont(italic);
        names->addWidget(label);
        list << valueLabel(this, c);
        values->addWidget(list.last());
    };
    for (int j = 0; j < PwmChannels; ++j)
        addChannel(QStringLiteral("PWM%1:").arg(j + 1), pwmLabels, QColor(QStringLiteral("blue")));
    for (int j = 0; j < AdcChannels; ++j)
        addChannel(QStringLiteral("ADC%1:").arg(j), adcLabels, QColor(QStringLiteral("red")));
    for (int j = 0; j < DacChannels; ++j)
        addChannel(QStringLiteral("DAC%1:").arg(j + 1), dacLabels, QColor(QStringLiteral("green")));
}

QString KDeviceIOView::litImage(int colour)
{
    static const char *const Images[] = {
        ":/art/icons/led_square_red.svg",    ":/art/icons/led_square_green.svg",
        ":/art/icons/led_square_blue.svg",   ":/art/icons/led_square_red.svg",
        ":/art/icons/led_square_orange.svg", ":/art/icons/led_square_purple.svg",
        ":/art/icons/led_square_yellow.svg", ":/art/icons/led_square_black.svg"};
    return QLatin1String(colour >= 0 && colour < 8 ? Images[colour] : Images[0]);
}

void KDeviceIOView::setInLeds(uint32_t in)
{
    showBits(inLeds, in);
}

void KDeviceIOView::setOutLeds(uint32_t out)
{
    showBits(outLeds, out);
}

void KDeviceIOView::setPWM(uint8_t n, uint32_t value)
{
    showValue(pwmLabels, n, value);
}

void KDeviceIOView::setADC(uint8_t n, uint32_t value)
{
    showValue(adcLabels, n, value);
}

void KDeviceIOView::setDAC(uint8_t n, uint32_t value)
{
    showValue(dacLabels, n, value);
}
