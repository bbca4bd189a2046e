#include <settings/k2tabqx5.h>

#include <core/kxmlitem.h>
#include <machine/qx5encodersconfig.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <screen/kombobox.h>
#include <settings/ksettingstext.h>

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace
{

using C = Qx5EncodersConfig;

const QString Qx5ItemName = QStringLiteral("cnc-qx5-encoders-config");
const QString Qx5LinesList = QStringLiteral(
    "512;1024;2048;4096;8192;16384;32768;65536;100;500;1000;2000;2500;4000;5000;10000;65000");
constexpr int Qx5BoldWeight = 75;
constexpr int Qx5WideCell = 80;
constexpr int Qx5NarrowCell = 70;
constexpr int Qx5MulLimit = 300000000;
constexpr int Qx5DivMin = 1;
constexpr int Qx5DivMax = 255;
constexpr int Qx5UnsentMultiplier = -2;
constexpr int Qx5UnsentDivider = 1;
// The encoder position is redrawn only when it moved by more than this (mm). The allowance
// keeps a move of exactly the step at machine-sized positions (12.5 + 1e-5 differs from 12.5 by
// a hair more than 1e-5 in doubles) from counting as more.
constexpr double Qx5PositionStep = 1e-5;
constexpr double Qx5PositionRounding = 1e-9;
// Motor channels whose encoder the board can follow.
constexpr int Qx5LastMotor = 7;

const char *const Qx5RowCaptions[] = {
    QT_TRANSLATE_NOOP("K2TabQX5", "Encoders"),
    QT_TRANSLATE_NOOP("K2TabQX5", "Encoder Number Lines"),
    QT_TRANSLATE_NOOP("K2TabQX5", "Current value"),
    QT_TRANSLATE_NOOP("K2TabQX5", "Z position"),
    QT_TRANSLATE_NOOP("K2TabQX5", "Mul"),
    QT_TRANSLATE_NOOP("K2TabQX5", "/(2^Div)"),
    QT_TRANSLATE_NOOP("K2TabQX5", "Inversion"),
    QT_TRANSLATE_NOOP("K2TabQX5", "Linear Encoder Dimension"),
    QT_TRANSLATE_NOOP("K2TabQX5", "Encoder Position"),
    QT_TRANSLATE_NOOP("K2TabQX5", "Position"),
};

QLabel *qx5ValueLabel(const char *background, int width)
{
    auto *label = new QLabel;
    QFont font = label->font();
    font.setWeight(Qx5BoldWeight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(QLatin1String(background)));
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    label->setFixedWidth(width);
    return label;
}

QSpinBox *qx5SpinBox(int minimum, int maximum, int value)
{
    auto *box = new QSpinBox;
    box->setRange(minimum, maximum);
    box->setValue(value);
    box->setFixedWidth(Qx5WideCell);
    return box;
}

} // namespace

K2TabQX5::K2TabQX5(QWidget *parent) : KScrolledPage(parent) {}

K2TabQX5::~K2TabQX5() = default;

void K2TabQX5::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    if (!built)
        build();
    if (ZelCNC *cnc = zelCore()) {
        for (int i = 0; i < Channels; ++i)
            lines[size_t(i)]->setCurrentIndex(cnc->qx5_encoder_resolution[size_t(i)]);
    }
    refreshTimer->start(RefreshMs);
}

void K2TabQX5::hideEvent(QHideEvent *event)
{
    KScrolledPage::hideEvent(event);
    if (refreshTimer)
        refreshTimer->stop();
}

void K2TabQX5::build()
{
    built = true;
    lastSentDivider.fill(Qx5UnsentDivider);
    lastSentMultiplier.fill(Qx5UnsentMultiplier);
    // No label shows a value yet: the first refresh draws every one, a count of 0 included.
    shownCount.fill(std::numeric_limits<int>::min());
    shownIndexLatch.fill(std::numeric_limits<int>::min());
    shownPosition.fill(std::numeric_limits<int>::min());
    shownEncoderPosition.fill(std::numeric_limits<double>::infinity());
    refreshTimer = std::make_unique<QTimer>();
    connect(refreshTimer.get(), &QTimer::timeout, this, &K2TabQX5::timerHandler);

    auto *column = new QVBoxLayout(page);
    auto *grid = new QGridLayout;
    column->addLayout(grid, 1);
    int row = 0;
    for (const char *caption : Qx5RowCaptions)
        grid->addWidget(new QLabel(tr(caption)), row++, 0, Qt::AlignLeft | Qt::AlignVCenter);

    // The boxes start at what the machine runs with, so a channel the item leaves out keeps
    // it, as it does at a profile load.
    ZelCNC *cnc = zelCore();
    const QStringList lineCounts = Qx5LinesList.split(QLatin1Char(';'));
    for (int i = 0; i < Channels; ++i) {
        const size_t c = size_t(i);
        const int col = i + 1;
        grid->addWidget(new QLabel(tr("#") + QString::number(i)), 0, col, Qt::AlignCenter);
        lines[c] = new KomboBox;
        lines[c]->addItems(lineCounts);
        lines[c]->setFixedWidth(Qx5WideCell);
        count[c] = qx5ValueLabel("darkblue", Qx5NarrowCell);
        indexLatch[c] = qx5ValueLabel("darkblue", Qx5WideCell);
        multiplier[c] = qx5SpinBox(-Qx5MulLimit, Qx5MulLimit, cnc ? cnc->qx5_encoder_muls[c] : 0);
        divider[c] = qx5SpinBox(Qx5DivMin, Qx5DivMax, cnc ? cnc->qx5_encoder_divs[c] : 0);
        if (cnc)
            lines[c]->setCurrentIndex(cnc->qx5_encoder_resolution[c]);
        connect(multiplier[c], QOverload<int>::of(&QSpinBox::valueChanged), this,
                &K2TabQX5::mul_div_changed);
        connect(divider[c], QOverload<int>::of(&QSpinBox::valueChanged), this,
                &K2TabQX5::mul_div_changed);
        inversion[c] = new QCheckBox;
        dimension[c] = new QLineEdit;
        dimension[c]->setFixedWidth(Qx5WideCell);
        // The record holds a dimension for the first eight channels only.
        dimension[c]->setEnabled(i < LinearChannels);
        encoderPosition[c] = qx5ValueLabel("black", Qx5NarrowCell);
        position[c] = qx5ValueLabel("black", Qx5NarrowCell);
        grid->addWidget(lines[c], 1, col);
        grid->addWidget(count[c], 2, col);
        grid->addWidget(indexLatch[c], 3, col);
        grid->addWidget(multiplier[c], 4, col);
        grid->addWidget(divider[c], 5, col);
        grid->addWidget(inversion[c], 6, col, Qt::AlignCenter);
        grid->addWidget(dimension[c], 7, col);
        grid->addWidget(encoderPosition[c], 8, col);
        grid->addWidget(position[c], 9, col);
    }
    grid->setColumnStretch(Channels + 1, 1);
    grid->setRowStretch(10, 1);
    init();
}

void K2TabQX5::init()
{
    ZelCNC *cnc = zelCore();
    if (!cnc || !built)
        return;
    const KXmlItem *item = cnc->getItem(Qx5ItemName);
    if (!item)
        return;
    const C config = C::read(*item);
    for (size_t i = 0; i < size_t(Channels); ++i) {
        if (config.resolution[i]) {
            lines[i]->setCurrentIndex(*config.resolution[i]);
            cnc->qx5_encoder_resolution[i] = *config.resolution[i];
        }
    }
    // Each box that changes sends its channel to the board at once (mul_div_changed).
    for (size_t i = 0; i < size_t(Channels); ++i) {
        if (config.muls[i]) {
            multiplier[i]->setValue(*config.muls[i]);
            cnc->qx5_encoder_muls[i] = *config.muls[i];
        }
    }
    for (size_t i = 0; i < size_t(Channels); ++i) {
        if (config.divs[i]) {
            divider[i]->setValue(*config.divs[i]);
            cnc->qx5_encoder_divs[i] = quint8(*config.divs[i]);
        }
    }
    for (size_t i = 0; i < size_t(Channels); ++i) {
        if (config.inversion[i]) {
            inversion[i]->setChecked(*config.inversion[i]);
            cnc->qx5_encoder_inversion[i] = *config.inversion[i] ? 1 : 0;
        }
    }
    for (size_t i = 0; i < size_t(LinearChannels); ++i) {
        dimension[i]->setText(config.dimensionText[i]);
        cnc->qx5_linear_ratio[i] = config.dimension[i];
    }
}

void K2TabQX5::mul_div_changed(int)
{
    ZelCNC *cnc = zelCore();
    if (!cnc || !built)
        return;
    for (size_t i = 0; i < size_t(Channels); ++i) {
        cnc->qx5_encoder_resolution[i] = lines[i]->currentIndex();
        cnc->qx5_encoder_muls[i] = multiplier[i]->value();
        cnc->qx5_encoder_divs[i] = quint8(divider[i]->value());
    }
    for (int i = 0; i < Channels; ++i) {
        const int mul = multiplier[size_t(i)]->value();
        if (mul == lastSentMultiplier[size_t(i)])
            continue;
        lastSentMultiplier[size_t(i)] = mul;
        cnc->sendExtVariable(C::MultiplierCode, int(C::multiplierSetting(mul, i)));
    }
    for (int i = 0; i < Channels; ++i) {
        const int div = divider[size_t(i)]->value();
        if (div == lastSentDivider[size_t(i)])
            continue;
        lastSentDivider[size_t(i)] = div;
        cnc->sendExtVariable(C::DividerCode, int(C::dividerSetting(div, i)));
    }
    for (int i = 0; i < Channels; ++i)
        syncChannel(i);
}

void K2TabQX5::syncPosition(int x)
{
    if (x < 0 || x >= Channels)
        return;
    syncChannel(x);
}

void K2TabQX5::syncChannel(int channel)
{
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    int motor = cnc->motorAttached(channel);
    if (motor < 0)
        motor = channel;
    if (motor <= Qx5LastMotor)
        cnc->syncEncPositionM(channel, motor);
}

void K2TabQX5::timerHandler()
{
    ZelCNC *cnc = zelCore();
    if (!cnc || !built)
        return;
    for (size_t i = 0; i < size_t(Channels); ++i) {
        const int counted = cnc->encoder_counts[i];
        if (counted != shownCount[i]) {
            shownCount[i] = counted;
            count[i]->setText(QString::number(counted));
        }
        const int latched = cnc->encoder_z_positions[i];
        if (latched != shownIndexLatch[i]) {
            shownIndexLatch[i] = latched;
            indexLatch[i]->setText(QString::number(latched));
        }
        const double encoder = cnc->encErrPositionX(int(i));
        if (std::fabs(encoder - shownEncoderPosition[i]) > Qx5PositionStep + Qx5PositionRounding) {
            shownEncoderPosition[i] = encoder;
            encoderPosition[i]->setText(QString::asprintf("%8.3f", encoder));
        }
        const int counts = cnc->encoder_raw_positions[i];
        if (counts != shownPosition[i]) {
            shownPosition[i] = counts;
            position[i]->setText(QString::asprintf("%d", counts));
        }
    }
}

void K2TabQX5::accept()
{
    ZelCNC *cnc = zelCore();
    if (!cnc || !built || !isVisible())
        return;
    KXmlItem *item = cnc->addItem(Qx5ItemName, 0.0);
    if (!item) {
        qDebug() << "K2TabQX5: no item" << Qx5ItemName << "to store the encoders";
        return;
    }
    QString resolution;
    QString muls;
    QString divs;
    QString inverted;
    for (size_t i = 0; i < size_t(Channels); ++i) {
        const int index = lines[i]->currentIndex();
        const int mul = multiplier[i]->value();
        const int div = divider[i]->value();
        const int inv = inversion[i]->isChecked() ? 1 : 0;
        resolution += QString::asprintf("%d;", index);
        muls += QString::asprintf("%d;", mul);
        divs += QString::asprintf("%d;", div);
        inverted += QString::asprintf("%d;", inv);
        cnc->qx5_encoder_resolution[i] = index;
        cnc->qx5_encoder_muls[i] = mul;
        cnc->qx5_encoder_divs[i] = quint8(div);
        cnc->qx5_encoder_inversion[i] = quint8(inv);
    }
    QString ratios;
    for (size_t i = 0; i < size_t(LinearChannels); ++i) {
        const QString text = KSettingsText::simplified(dimension[i]->text());
        ratios += text + QLatin1Char(';');
        double value = 0;
        ZelSettingsReader::real(text, value);
        cnc->qx5_linear_ratio[i] = value;
    }
    item->setAttribute(QStringLiteral("resolution"), resolution);
    item->setAttribute(QStringLiteral("muls"), muls);
    item->setAttribute(QStringLiteral("divs"), divs);
    item->setAttribute(QStringLiteral("inversion"), inverted);
    item->setAttribute(QStringLiteral("linenar-enc-ratio"), ratios);
    cnc->sendQX5Encoders();
    cnc->sendQX5PidData();
    cnc->sendQX5EncoderMulDiv();
}
