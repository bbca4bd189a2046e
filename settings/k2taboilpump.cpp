/*
 * Translates between the controls and one stored text, splitting it on semicolons to load and
 * joining it again to save. The constructor builds the controls and loads them at once through
 * init; accept is what writes the item. The wait time is not stored itself: it goes in as a ratio
 * and is computed back from the on time, so a change to one formula needs the matching change to
 * the other.
 */
#include <settings/k2taboilpump.h>

#include <core/kxmlitem.h>
#include <core/textformat.h>
#include <machine/zelcnc.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>
#include <settings/settingsshared.h>

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

constexpr int CaptionWidth = 150;

ZelCNC *pumpCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// A number as the profile writes it: 6 decimals, trailing zeros taken off.
QString oilPumpTrimmedNumber(double value)
{
    QString text = QString::asprintf("%1.6f", value);
    truncateValue(text);
    return text;
}

} // namespace

K2TabOilPump::K2TabOilPump(QWidget *parent) : NWidget(parent)
{
    scrollArea = new QScrollArea(this);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollArea->setWidgetResizable(true);
    inner = new NWidget(scrollArea);
    scrollArea->setWidget(inner);

    column = new QVBoxLayout(inner);
    auto caption = [](const QString &text) {
        auto *label = new SLabel(text);
        label->setFixedWidth(CaptionWidth);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    };
    auto *first = new QHBoxLayout;
    SLabel *title = caption(tr("Enabled"));
    QFont bold = title->font();
    bold.setWeight(75);
    title->setFont(bold);
    first->addWidget(title);
    first->addWidget(enabled = new QCheckBox);
    first->addStretch(1);
    column->addLayout(first);

    auto *second = new QHBoxLayout;
    second->addWidget(caption(tr("Port Number")));
    second->addWidget(port = new QSpinBox);
    port->setRange(0, MaxPort);
    second->addStretch(1);
    second->addWidget(caption(tr("Time Wait,s")));
    second->addWidget(waitTime = new QLineEdit);
    second->addStretch(1);
    second->addWidget(caption(tr("Time On,s")));
    second->addWidget(onTime = new QLineEdit);
    second->addStretch(1);
    column->addLayout(second);
    column->addStretch(1);
    // Comes last because init writes to controls that must exist by now.
    init();
}

void K2TabOilPump::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    // No layout holds the scroll area, so it has to follow the page's size by hand.
    scrollArea->setFixedSize(size());
}

// Without an item, or with one of the wrong shape, only the switch is cleared; the port and the
// times keep what they showed.
void K2TabOilPump::init()
{
    ZelCNC *cnc = pumpCore();
    const KXmlItem *item = cnc ? cnc->getItem(QLatin1String(EventItem)) : nullptr;
    if (!item) {
        enabled->setChecked(false);
        return;
    }
    const QString text = item->TextValue;
    // Empty parts are kept so that positions do not shift: "5;;0.5" still counts as three parts,
    // with 0.5 in third place.
    const QStringList parts = text.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    if (parts.size() != 3) {
        enabled->setChecked(false);
        qDebug().noquote() << "Error: event-manager-lubricant: Wrong format:"
                           << QStringLiteral("\"%1\"").arg(text);
        return;
    }
    enabled->setChecked(true);
    int number = 0;
    // The spin box holds the value to its range, so a stored 200 shows as 160.
    if (T::readInt(parts.at(0), number))
        port->setValue(number);
    double on = 0;
    double ratio = 0;
    if (T::readReal(parts.at(1), on))
        onTime->setText(T::general(on));
    // The wait the pump runs: the profile load counts it in whole on times.
    if (T::readReal(parts.at(1), on) && T::readReal(parts.at(2), ratio)) {
        // An entered wait can come back changed: on 10 and wait 25 are stored as the ratio
        // 0.285714, and no whole number of 10 s gives 25.
        waitTime->setText(T::general(on * ZelCNC::pumpWaitMultiple(ratio)));
    }
}

void K2TabOilPump::accept()
{
    ZelCNC *cnc = pumpCore();
    if (!cnc)
        return;
    if (!enabled->isChecked()) {
        cnc->removeItem(QLatin1String(EventItem));
        return;
    }
    double on = 0;
    double wait = 0;
    // With neither time negative, on + wait is above 0 whenever on is, and the ratio stays between
    // 0 and 1.
    if (!T::readReal(onTime->text(), on) || !T::readReal(waitTime->text(), wait) || on < 0 ||
        wait < 0) {
        qDebug().noquote() << "K2TabOilPump: times that do not read; the stored pump setting stays:"
                           << onTime->text() << waitTime->text();
        return;
    }
    // On 0 (with any wait) is no cycle at all: the ratio 0, never 0 / 0.
    const double ratio = on > 0 ? on / (on + wait) : 0.0;
    // On 5 and wait 15 give the ratio 5 / 20 = 0.25. With on 0 the entered wait leaves no trace in
    // the text.
    cnc->addItem(QLatin1String(EventItem),
                 QStringLiteral("%1;%2;%3")
                     .arg(port->value())
                     .arg(oilPumpTrimmedNumber(on), oilPumpTrimmedNumber(ratio)));
}
