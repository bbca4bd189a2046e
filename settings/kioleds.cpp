#include <settings/kioleds.h>

#include <core/zelcnc_hw_t.h>
#include <machine/zelcnc.h>
#include <screen/ksvgdisplay.h>
#include <screen/slabel.h>

#include <QBoxLayout>
#include <QPalette>
#include <QTimer>

namespace
{

const QString OffImage = QStringLiteral(":/art/icons/led_circle_gray.svg");

SLabel *numberLabel(int number, QWidget *parent, bool whiteBackground)
{
    auto *label = new SLabel(QString::number(number), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedWidth(30);
    if (whiteBackground) {
        QPalette palette = label->palette();
        palette.setBrush(QPalette::All, label->backgroundRole(), Qt::white);
        label->setPalette(palette);
        label->setAutoFillBackground(true);
    }
    return label;
}

// One row of sixteen LEDs from `first` on, with the numbers first, first + 8 and first + 15
// beside them.
void addLedRow(QVBoxLayout *layout, QWidget *parent, int first, const QString &onImage,
               bool whiteNumbers, KSvgDisplay **leds)
{
    auto *line = new QHBoxLayout;
    line->setSpacing(2);
    for (int i = 0; i < KIOLeds::PerRow; ++i) {
        if (i == 0 || i == 8)
            line->addWidget(numberLabel(first + i, parent, whiteNumbers));
        auto *led = new KSvgDisplay(parent, nullptr);
        led->setRange(0, 1, false);
        led->load(QStringList{OffImage, onImage});
        led->setFixedSize(14, 14);
        leds[i] = led;
        line->addWidget(led);
    }
    SLabel *last = numberLabel(first + KIOLeds::PerRow - 1, parent, whiteNumbers);
    last->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    line->addWidget(last);
    line->addStretch(1);
    layout->addLayout(line);
}

} // namespace

KIOLeds::KIOLeds(QWidget *parent) : QWidget(parent)
{
    timer = new QTimer;
    connect(timer, &QTimer::timeout, this, &KIOLeds::timerHandler);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    const QString green = QStringLiteral(":/art/icons/led_circle_green.svg");
    for (int first = 0; first < InputCount; first += PerRow)
        addLedRow(layout, this, first, green, false, &inputLeds[size_t(first)]);
    const QString red = QStringLiteral(":/art/icons/led_circle_red.svg");
    for (int first = 0; first < SecondCount; first += PerRow)
        addLedRow(layout, this, first, red, true, &secondLeds[size_t(first)]);
}

KIOLeds::~KIOLeds()
{
    delete timer;
}

void KIOLeds::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    timer->start(RefreshMs);
}

void KIOLeds::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    timer->stop();
}

void KIOLeds::timerHandler()
{
    auto *core = dynamic_cast<ZelCNC *>(zelcnc);
    if (!core)
        return;
    const zelcnc_hw_t status = core->lastBoardStatus();
    // Inputs 0-31, 32-63, 64-95, 96-127 and 128-159.
    const quint32 words[5] = {status.inputs[0], status.inputs[1], quint32(status.inputs_hi),
                              quint32(status.inputs_hi >> 32), status.inputs_top};
    for (int n = 0; n < InputCount; ++n)
        inputLeds[size_t(n)]->setValue((words[n / 32] >> (n % 32)) & 1u ? 1.0 : 0.0);
}
