#include <settings/qx5scope.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

namespace
{

using T = KSettingsText;

// The core object's scope record: the two masks, the word sent with the speed mask, the
// period in milliseconds.
constexpr size_t PositionWord = 0;
constexpr size_t SpeedWord = 1;
constexpr size_t ReservedWord = 2;
constexpr size_t PeriodWord = 3;

ZelCNC *scopeCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

SLabel *boldLabel(const QString &text, Qt::Alignment align)
{
    auto *label = new SLabel(text);
    QFont bold = label->font();
    bold.setWeight(QFont::Bold);
    label->setFont(bold);
    label->setAlignment(align);
    return label;
}

} // namespace

QX5Scope::QX5Scope(QWidget *parent) : KScrolledPage(parent)
{
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *first = new QHBoxLayout;
    column->addLayout(first, 1);

    zoom = new QSlider(Qt::Vertical);
    zoom->setRange(MinZoom, MaxZoom);
    zoom->setTickInterval(10);
    first->addWidget(zoom);
    first->addStretch(1);

    auto *panel = new QGridLayout;
    first->addLayout(panel);
    panel->addWidget(boldLabel(tr("Position Err"), Qt::AlignCenter), 0, 1, 1, 2);
    panel->addWidget(boldLabel(tr("Speed Control"), Qt::AlignCenter), 0, 3, 1, 2);
    traceGroup = new QButtonGroup(this);
    traceGroup->setExclusive(false);
    const QStringList names = colorNames();
    for (int j = 0; j < Channels; ++j) {
        auto *label = new SLabel(QString::asprintf("#%d", j));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        panel->addWidget(label, 1 + j, 0);
        for (int kind = 0; kind < 2; ++kind) {
            const int t = j + Channels * kind;
            traceBoxes[size_t(t)] = new QCheckBox;
            traceGroup->addButton(traceBoxes[size_t(t)], t);
            colors[size_t(t)] = new KomboBox;
            colors[size_t(t)]->addItems(names);
            panel->addWidget(traceBoxes[size_t(t)], 1 + j, 1 + 2 * kind);
            panel->addWidget(colors[size_t(t)], 1 + j, 2 + 2 * kind);
        }
    }
    auto *rateRow = new QHBoxLayout;
    auto *rateLabel = boldLabel(tr("Sampling Rate") + QLatin1Char(':'),
                                Qt::AlignLeft | Qt::AlignVCenter);
    rateLabel->setFixedWidth(150);
    rateRow->addWidget(rateLabel);
    rate = new QLineEdit;
    rateRow->addWidget(rate);
    rateRow->addStretch();
    panel->addLayout(rateRow, 1 + Channels, 0, 1, 5);
    panel->setRowStretch(2 + Channels, 1);

    init();
}

QStringList QX5Scope::colorNames()
{
    return {QStringLiteral("white"), QStringLiteral("red"),     QStringLiteral("green"),
            QStringLiteral("blue"),  QStringLiteral("yellow"),  QStringLiteral("cyan"),
            QStringLiteral("magenta"), QStringLiteral("grey")};
}

quint32 QX5Scope::positionErrorMask() const
{
    quint32 mask = 0;
    for (int j = 0; j < Channels; ++j) {
        if (traceBoxes[size_t(j)]->isChecked())
            mask |= 1u << j;
    }
    return mask;
}

quint32 QX5Scope::speedMask() const
{
    quint32 mask = 0;
    for (int j = 0; j < Channels; ++j) {
        if (traceBoxes[size_t(Channels + j)]->isChecked())
            mask |= 1u << j;
    }
    return mask;
}

void QX5Scope::init()
{
    ZelCNC *cnc = scopeCore();
    const KXmlItem *item = cnc ? cnc->getItem(QLatin1String(ItemName)) : nullptr;
    if (!item)
        return;
    const QStringList parts = item->attribute(QStringLiteral("colors")).split(QLatin1Char(';'));
    for (int t = 0; t < Traces && t < parts.size(); ++t)
        colors[size_t(t)]->setCurrentIndex(colors[size_t(t)]->findText(parts[t], Qt::MatchExactly |
                                                                              Qt::MatchCaseSensitive));
    rate->setText(item->attribute(QStringLiteral("sampling-rate")));

    // The trace boxes start unchecked: the board is told to sample nothing.
    cnc->qx5_scope[PositionWord] = 0;
    cnc->qx5_scope[SpeedWord] = 0;
    cnc->qx5_scope[ReservedWord] = 0;
    int perSecond = 0;
    if (T::readInt(rate->text(), perSecond)) {
        // A rate of 0 or below has no period; it is taken as the fastest, like one too high.
        if (perSecond > MaxRate || perSecond < 1) {
            perSecond = MaxRate;
            rate->setText(QString::number(MaxRate));
        }
        cnc->qx5_scope[PeriodWord] = 1000 / perSecond;
    } else {
        cnc->qx5_scope[PeriodWord] = 100;
    }
    cnc->sendQX5Scope();

    int z = 0;
    if (T::readInt(item->attribute(QStringLiteral("zoom")), z))
        zoom->setValue(z);
}

int QX5Scope::acceptedRate()
{
    int perSecond = 0;
    if (!T::readInt(rate->text(), perSecond)) {
        rate->setText(QString::number(DefaultRate));
        return DefaultRate;
    }
    if (perSecond > MaxRate || perSecond < 1) {
        rate->setText(QString::number(MaxRate));
        return MaxRate;
    }
    return perSecond;
}

void QX5Scope::accept()
{
    ZelCNC *cnc = scopeCore();
    if (!cnc || !isVisible())
        return;
    KXmlItem *item = cnc->addItem(QLatin1String(ItemName), 0.0);
    const int perSecond = acceptedRate();
    if (item) {
        item->setAttribute(QStringLiteral("sampling-rate"), rate->text());
        item->setAttribute(QStringLiteral("zoom"), zoom->value());
        QString names;
        for (const KomboBox *box : colors)
            names += box->currentText() + QLatin1Char(';');
        item->setAttribute(QStringLiteral("colors"), names);
    }
    cnc->qx5_scope[PositionWord] = int(positionErrorMask());
    cnc->qx5_scope[SpeedWord] = int(speedMask());
    cnc->qx5_scope[PeriodWord] = 1000 / perSecond;
    cnc->sendQX5Scope();
}
