/*
 * Builds the scope page, turns its check boxes into two channel bit masks and plots the sample
 * packets that answer them. setupPlot is the centre: it recomputes the masks, rebuilds the graphs
 * over fresh buffers, then writes masks and period into the core object's qx5_scope record before
 * calling sendQX5Scope. Packets enter through addScopeData and are split by addSamples, which
 * counts the mask bits to know how many values to expect, so masks, graphs and buffers have to
 * change together. init loads the stored settings once the widgets exist; accept stores them and
 * sends again. The jog and servo buttons call the core directly.
 */
#include <settings/qx5scope.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <screen/splotwidget.h>
#include <settings/ksettingstext.h>
#include <settings/settingsshared.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

#include <iterator>
#include <memory>
#include <vector>

QX5Scope *qx5scope = nullptr;

namespace
{

// The core object's scope record: the two masks, the word sent with the speed mask, the
// period in milliseconds.
constexpr size_t ScopePositionWord = 0;
constexpr size_t ScopeSpeedWord = 1;
constexpr size_t ScopeReservedWord = 2;
constexpr size_t ScopePeriodWord = 3;

// Divided by the rate in integer arithmetic to give the period: 25 samples a second make 40 ms, 30
// make 33 ms.
constexpr int ScopeMsPerSecond = 1000;

// Indexed by channel, in the same axis order as the jog tables below; a button's picture and its
// movement agree only while the orders match.
const char *const ScopePlusSkins[] = {"arrow-x+", "arrow-y+", "arrow-z+", "arrow-a+",
                                      "arrow-b+", "arrow-c+", "arrow-u+", "arrow-v+"};
const char *const ScopeMinusSkins[] = {"arrow-x-", "arrow-y-", "arrow-z-", "arrow-a-",
                                       "arrow-b-", "arrow-c-", "arrow-u-", "arrow-v-"};
static_assert(std::size(ScopePlusSkins) == QX5Scope::Channels &&
                  std::size(ScopeMinusSkins) == QX5Scope::Channels,
              "one plus and one minus button per channel");

// The jog operations of X to C; U and V (ids 6, 7, 14, 15) are left without one, so their
// buttons move nothing.
using ScopeJog = void (ZelCNC::*)();
// Also the bound the button handlers test before indexing the three tables, which have no entries
// for channels 6 and 7.
constexpr int ScopeJogAxes = 6;
const ScopeJog ScopePlusJogs[ScopeJogAxes] = {&ZelCNC::xplusJogStart, &ZelCNC::yplusJogStart,
                                              &ZelCNC::zplusJogStart, &ZelCNC::aplusJogStart,
                                              &ZelCNC::bplusJogStart, &ZelCNC::cplusJogStart};
const ScopeJog ScopeMinusJogs[ScopeJogAxes] = {&ZelCNC::xminusJogStart, &ZelCNC::yminusJogStart,
                                               &ZelCNC::zminusJogStart, &ZelCNC::aminusJogStart,
                                               &ZelCNC::bminusJogStart, &ZelCNC::cminusJogStart};
// One stop per axis serves both directions, so a release needs the axis but not the sign.
const ScopeJog ScopeJogStops[ScopeJogAxes] = {&ZelCNC::xJogStop, &ZelCNC::yJogStop,
                                              &ZelCNC::zJogStop, &ZelCNC::aJogStop,
                                              &ZelCNC::bJogStop, &ZelCNC::cJogStop};

// Null while zelcnc is null or points at something other than a ZelCNC; callers test the result
// before using it.
ZelCNC *scopeCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

SLabel *scopeBoldLabel(const QString &text, Qt::Alignment align)
{
    auto *label = new SLabel(text);
    QFont bold = label->font();
    bold.setWeight(QFont::Bold);
    label->setFont(bold);
    label->setAlignment(align);
    return label;
}

KSvgButton *scopeButton(QWidget *parent, const char *skin)
{
    auto *button = new KSvgButton(parent, QLatin1String(skin), QX5Scope::ButtonSide);
    button->setFixedSize(QX5Scope::ButtonSide, QX5Scope::ButtonSide);
    return button;
}

// Each pass clears the lowest set bit, so the loop runs once per set bit: 0b1010 becomes 0b1000,
// then 0, and the result is 2.
int scopeBits(quint32 mask)
{
    int n = 0;
    for (; mask; mask &= mask - 1)
        ++n;
    return n;
}

// Needs four readable bytes at p. Joining them one by one works for any host byte order and
// alignment, and widening to quint32 first keeps a top byte of 0x80 or more from overflowing int.
// The bytes FE FF FF FF give -2.
qint32 scopeSample(const unsigned char *p)
{
    return qint32(quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24);
}

} // namespace

QX5Scope::QX5Scope(QWidget *parent) : KScrolledPage(parent)
{
    qx5scope = this;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *first = new QHBoxLayout;
    column->addLayout(first, 1);
    zoom = new QSlider(Qt::Vertical);
    // Setting the range moves the slider from 0 to MinZoom. It is done before the connect because
    // changeZoom uses plot, which does not exist yet.
    zoom->setRange(MinZoom, MaxZoom);
    zoom->setTickInterval(10);
    connect(zoom, &QSlider::valueChanged, this, &QX5Scope::changeZoom);
    first->addWidget(zoom);
    plot = new SPlotWidget;
    first->addWidget(plot, 1);

    auto *panel = new QGridLayout;
    first->addLayout(panel);
    panel->addWidget(scopeBoldLabel(tr("Position Err"), Qt::AlignCenter), 0, 1, 1, 2);
    panel->addWidget(scopeBoldLabel(tr("Speed Control"), Qt::AlignCenter), 0, 3, 1, 2);
    traceGroup = new QButtonGroup(this);
    // Several traces can be shown at once, so checking one box must not clear the others.
    traceGroup->setExclusive(false);
    const QStringList names = colorNames();
    for (int j = 0; j < Channels; ++j) {
        auto *label = new SLabel(QString::asprintf("#%d", j));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        panel->addWidget(label, 1 + j, 0);
        for (int kind = 0; kind < 2; ++kind) {
            // The trace number used throughout: the speed signal of channel 3 is 3 + 8 * 1 = 11,
            // with its box in column 3 and its selector in column 4.
            const int t = j + Channels * kind;
            traceBoxes[size_t(t)] = new QCheckBox;
            traceGroup->addButton(traceBoxes[size_t(t)], t);
            colors[size_t(t)] = new KomboBox;
            colors[size_t(t)]->addItems(names);
            // Connected after addItems: filling an empty combo box changes its current index, and
            // setupPlot would then run while later boxes and selectors are still null.
            connect(colors[size_t(t)], QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                    &QX5Scope::setupPlot);
            panel->addWidget(traceBoxes[size_t(t)], 1 + j, 1 + 2 * kind);
            panel->addWidget(colors[size_t(t)], 1 + j, 2 + 2 * kind);
        }
    }
    auto *rateRow = new QHBoxLayout;
    auto *rateLabel =
        scopeBoldLabel(tr("Sampling Rate") + QLatin1Char(':'), Qt::AlignLeft | Qt::AlignVCenter);
    rateLabel->setFixedWidth(150);
    rateRow->addWidget(rateLabel);
    rate = new QLineEdit;
    rateRow->addWidget(rate);
    rateRow->addStretch();
    panel->addLayout(rateRow, 1 + Channels, 0, 1, 5);
    // The empty row below the rate takes the spare height, so the channel rows stay together at
    // the top.
    panel->setRowStretch(2 + Channels, 1);

    jogGroup = new QButtonGroup(this);
    auto *plusRow = new QHBoxLayout;
    auto *minusRow = new QHBoxLayout;
    column->addLayout(plusRow, 1);
    column->addLayout(minusRow, 1);
    for (int i = 0; i < Channels; ++i) {
        plusButtons[size_t(i)] = scopeButton(page, ScopePlusSkins[i]);
        minusButtons[size_t(i)] = scopeButton(page, ScopeMinusSkins[i]);
        jogGroup->addButton(plusButtons[size_t(i)], i);
        jogGroup->addButton(minusButtons[size_t(i)], Channels + i);
        plusRow->addWidget(plusButtons[size_t(i)]);
        minusRow->addWidget(minusButtons[size_t(i)]);
    }
    plusRow->addStretch();
    minusRow->addStretch();
    servoOn = scopeButton(page, "motor/servo-motor");
    servoOff = scopeButton(page, "motor/servo-motor-off");
    plusRow->addWidget(servoOn);
    minusRow->addWidget(servoOff);

    connect(jogGroup, &QButtonGroup::idPressed, this, &QX5Scope::jbuttonPressed);
    connect(jogGroup, &QButtonGroup::idReleased, this, &QX5Scope::jbuttonReleased);
    // The core object may be replaced (a profile reload): the one of the moment is asked.
    connect(servoOn, &QAbstractButton::pressed, this, [] {
        if (ZelCNC *cnc = scopeCore())
            cnc->slotServoON();
    });
    connect(servoOff, &QAbstractButton::pressed, this, [] {
        if (ZelCNC *cnc = scopeCore())
            cnc->slotServoOFF();
    });

    // init writes to the selectors, the rate edit and the slider, so it follows their creation.
    // setupPlot runs afterwards even if init returned early, which gives the plot its buffers and
    // value range in either case.
    init();
    connect(traceGroup, &QButtonGroup::idClicked, this, &QX5Scope::setupPlot);
    setupPlot();
}

// The pointer is cleared only if it still names this scope; one constructed later stays
// registered.
QX5Scope::~QX5Scope()
{
    // A packet arriving after this finds no scope.
    if (qx5scope == this)
        qx5scope = nullptr;
}

QStringList QX5Scope::colorNames()
{
    return {QStringLiteral("white"),   QStringLiteral("red"),    QStringLiteral("green"),
            QStringLiteral("blue"),    QStringLiteral("yellow"), QStringLiteral("cyan"),
            QStringLiteral("magenta"), QStringLiteral("grey")};
}

quint32 QX5Scope::positionErrorMask() const
{
    return m_positionErrorMask;
}

quint32 QX5Scope::speedMask() const
{
    return m_speedMask;
}

void QX5Scope::init()
{
    // Without a core or a stored item the controls keep the state the constructor gave them. Past
    // the check below, cnc is known to be non-null.
    ZelCNC *cnc = scopeCore();
    const KXmlItem *item = cnc ? cnc->getItem(QLatin1String(ItemName)) : nullptr;
    if (!item)
        return;
    // Loading sends the configuration once, below, not once per selector.
    {
        // Each blocker silences one selector until the block ends; otherwise each restored colour
        // would call setupPlot and send the record.
        std::vector<std::unique_ptr<QSignalBlocker>> quiet;
        for (KomboBox *box : colors)
            quiet.push_back(std::make_unique<QSignalBlocker>(box));
        // The stored text ends in ";", so a full list splits into 17 parts, the last one empty;
        // the Traces bound leaves that one out. A shorter list leaves the remaining selectors
        // unchanged, and an unknown name gives index -1, which deselects.
        const QStringList parts = item->attribute(QStringLiteral("colors")).split(QLatin1Char(';'));
        for (int t = 0; t < Traces && t < parts.size(); ++t)
            colors[size_t(t)]->setCurrentIndex(
                colors[size_t(t)]->findText(parts[t], Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    rate->setText(item->attribute(QStringLiteral("sampling-rate")));

    // The trace boxes start unchecked: the board is told to sample nothing.
    m_positionErrorMask = 0;
    m_speedMask = 0;
    m_reserved = {};
    cnc->qx5_scope[ScopePositionWord] = 0;
    cnc->qx5_scope[ScopeSpeedWord] = 0;
    cnc->qx5_scope[ScopeReservedWord] = 0;
    // Index 2 + 1 is also ScopePeriodWord, so the period has to be written after this; both
    // branches below do that before the record is sent.
    cnc->qx5_scope[ScopeReservedWord + 1] = 0;
    int perSecond = 0;
    // The limits come before the division: 45 becomes 30 and gives 33 ms, while 0 becomes 1 and
    // gives 1000 ms instead of dividing by zero.
    if (T::readInt(rate->text(), perSecond)) {
        if (perSecond > MaxRate) {
            perSecond = MaxRate;
            rate->setText(QString::number(MaxRate));
        } else if (perSecond < MinRate) {
            // No period lies below one sample a second.
            perSecond = MinRate;
            rate->setText(QString::number(MinRate));
        }
        cnc->qx5_scope[ScopePeriodWord] = ScopeMsPerSecond / perSecond;
    } else {
        cnc->qx5_scope[ScopePeriodWord] = DefaultPeriod;
    }
    cnc->sendQX5Scope();

    // The slider bounds a stored value to its own range and, if it moves, passes it to the plot
    // through changeZoom.
    int z = 0;
    if (T::readInt(item->attribute(QStringLiteral("zoom")), z))
        zoom->setValue(z);
}

int QX5Scope::unlimitedPeriod()
{
    int perSecond = 0;
    if (!T::readInt(rate->text(), perSecond))
        return DefaultPeriod;
    // Raising the rate to 1 first keeps zero and negative numbers out of the division.
    if (perSecond < MinRate) {
        rate->setText(QString::number(MinRate));
        perSecond = MinRate;
    }
    return ScopeMsPerSecond / perSecond;
}

void QX5Scope::setupPlot()
{
    changeZoom(zoom->value());
    // The list holds plain pointers, so the graphs are deleted before it is cleared. They only
    // point into samples and do not own the buffers.
    qDeleteAll(plot->graphs);
    plot->graphs.clear();
    m_positionErrorMask = 0;
    m_speedMask = 0;
    m_reserved = {};
    // Buffers are refilled with zeros because buffer n may now belong to another trace. Starting
    // at full length lets addSamples drop one value and append one, so the trace width stays at
    // 500.
    for (QList<double> &buffer : samples) {
        buffer.clear();
        buffer.reserve(Samples);
        for (int i = 0; i < Samples; ++i)
            buffer.append(0.0);
    }
    // With boxes 1, 3 and 9 checked, the position mask is 0b1010 and the speed mask 0b10.
    for (int j = 0; j < Channels; ++j) {
        if (traceBoxes[size_t(j)]->isChecked())
            m_positionErrorMask |= 1u << j;
        if (traceBoxes[size_t(Channels + j)]->isChecked())
            m_speedMask |= 1u << j;
    }
    // Buffers in the order the samples arrive: the position errors by channel, then the
    // speed signals.
    for (int t = 0; t < Traces; ++t) {
        if (!traceBoxes[size_t(t)]->isChecked())
            continue;
        auto *graph = new SGraph;
        // The size is read before the append, so the n-th graph gets buffer n: boxes 1, 3 and 9
        // use buffers 0, 1 and 2. The address stays valid because samples is a fixed array whose
        // lists are changed in place.
        graph->values = &samples[size_t(plot->graphs.size())];
        graph->colour = QColor(colors[size_t(t)]->currentText());
        // A selector that names no colour (a stored name that matched none) draws in the
        // first one, so the trace does not vanish into the black.
        if (!graph->colour.isValid())
            graph->colour = QColor(colorNames().constFirst());
        plot->graphs.append(graph);
    }
    if (!plot->graphs.isEmpty()) {
        plot->xRange = {0.0, double(Samples)};
        plot->updateRange();
        plot->showGridX();
    }
    plot->update();

    // The plot is rebuilt without a core too; only the sending is skipped.
    ZelCNC *cnc = scopeCore();
    if (!cnc)
        return;
    cnc->qx5_scope[ScopePositionWord] = int(m_positionErrorMask);
    cnc->qx5_scope[ScopeSpeedWord] = int(m_speedMask);
    cnc->qx5_scope[ScopePeriodWord] = unlimitedPeriod();
    cnc->sendQX5Scope();
}

void QX5Scope::changeZoom(int z)
{
    // The range is symmetric about zero: a zoom of 250 shows -250 to 250.
    plot->yRange = {-double(z), double(z)};
    plot->updateRange();
    plot->update();
}

int QX5Scope::acceptedRate()
{
    int perSecond = 0;
    if (!T::readInt(rate->text(), perSecond)) {
        rate->setText(QString::number(DefaultRate));
        return DefaultRate;
    }
    const int bounded = qBound(MinRate, perSecond, MaxRate);
    if (bounded != perSecond)
        rate->setText(QString::number(bounded));
    return bounded;
}

void QX5Scope::accept()
{
    ZelCNC *cnc = scopeCore();
    if (!cnc || !isVisible())
        return;
    KXmlItem *item = cnc->addItem(QLatin1String(ItemName), 0.0);
    // Settled before anything is stored, because it may rewrite the edit whose text goes into the
    // item: 45 is stored as 30, and text that is no number as 10.
    const int perSecond = acceptedRate();
    if (item) {
        item->setAttribute(QStringLiteral("sampling-rate"), rate->text());
        item->setAttribute(QStringLiteral("zoom"), zoom->value());
        QString names;
        for (const KomboBox *box : colors)
            names += box->currentText() + QLatin1Char(';');
        item->setAttribute(QStringLiteral("colors"), names);
    }
    // These are the masks setupPlot last computed, not a fresh reading of the boxes. They are sent
    // even when addItem returned no item.
    cnc->qx5_scope[ScopePositionWord] = int(m_positionErrorMask);
    cnc->qx5_scope[ScopeSpeedWord] = int(m_speedMask);
    cnc->qx5_scope[ScopePeriodWord] = ScopeMsPerSecond / perSecond;
    cnc->sendQX5Scope();
}

void QX5Scope::addSamples(const unsigned char *data, int length)
{
    // Three set bits in both masks together call for 12 bytes. The count equals the number of
    // graphs, since setupPlot derives both from the same boxes.
    const int traces = scopeBits(m_positionErrorMask) + scopeBits(m_speedMask);
    if (traces == 0)
        return;
    // The board samples what the masks last sent name; a packet cut short of that is not
    // read past its end.
    if (!data || length < 4 * traces) {
        qDebug() << "QX5Scope: a sample packet of" << length << "bytes for" << traces
                 << "traces dropped";
        return;
    }
    for (int n = 0; n < traces; ++n) {
        QList<double> &buffer = samples[size_t(n)];
        if (!buffer.isEmpty())
            buffer.removeFirst();
        buffer.append(double(scopeSample(data + 4 * n)));
    }
    repaintPlot();
}

void QX5Scope::repaintPlot()
{
    // repaint draws before it returns, whereas update would leave the drawing to the event loop.
    plot->repaint();
}

void QX5Scope::jbuttonPressed(int button)
{
    ZelCNC *cnc = scopeCore();
    if (!cnc)
        return;
    // Ids 0 to 5 index the plus table directly; ids 8 to 13 index the minus table after
    // subtracting 8, so id 10 starts Z minus. Other ids fall through.
    if (button >= 0 && button < ScopeJogAxes)
        (cnc->*ScopePlusJogs[button])();
    else if (button >= Channels && button < Channels + ScopeJogAxes)
        (cnc->*ScopeMinusJogs[button - Channels])();
}

void QX5Scope::jbuttonReleased(int button)
{
    ZelCNC *cnc = scopeCore();
    if (!cnc)
        return;
    // Folds both directions onto one axis: ids 2 and 10 both give 2 and stop Z. A negative id is
    // rejected by the first test below, before the result is used as an index.
    const int axis = button % Channels;
    if (button >= 0 && button < Traces && axis < ScopeJogAxes)
        (cnc->*ScopeJogStops[axis])();
}

void addScopeData(const unsigned char *data, int length)
{
    // Packets for a hidden scope are not buffered, so when shown again it goes on from the samples
    // it last held.
    if (!qx5scope || !qx5scope->isVisible())
        return;
    qx5scope->addSamples(data, length);
}
