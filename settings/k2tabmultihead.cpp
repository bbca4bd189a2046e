/*
 * Edits the tool offsets of the cutting units and keeps three places in step: the unit items, the
 * tool items and the core's tool table. The first showEvent builds the controls, connects them and
 * loads them; until then the other methods return at once on the built flag. checkEnabled turns
 * the switch and the count into enabled or disabled rows, and that widget state is what the other
 * methods read to decide which units take part. Values flow from the tool items into the edits
 * through updateToolLength, and from the edits to the tool table and tool items through
 * updateMultiHead.
 */
#include <settings/k2tabmultihead.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/textformat.h>
#include <machine/ktool.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/nwidget.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>
#include <settings/settingsshared.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QShowEvent>
#include <cmath>

namespace
{

// Offsets closer than this to the tool table's value count as unchanged: the edits show six
// decimals, and a rewrite would only churn the tools document.
constexpr double SameOffset = 0.001;
// The tools whose Z length items lose a range on load: those of the tool changer's pots.
constexpr int RangedZTools = 32;

ZelCNC *multiHeadCore()
{
    // Null when the core object is absent or of another class; the methods that use it return
    // early then.
    return dynamic_cast<ZelCNC *>(zelcnc);
}

QString unitItem(int unit)
{
    return QStringLiteral("cnc-multihead-unit-%1").arg(unit);
}

QString toolItem(int tool, char axis)
{
    return QStringLiteral("tool-length-offset-%1-%2").arg(tool).arg(QLatin1Char(axis));
}

// A number of a unit item: ten decimals, no trailing zeros and no trailing point.
QString unitNumber(double value)
{
    QString text = QString::number(value, 'f', 10);
    truncateValue(text);
    return text;
}

double realOrZero(const QString &text)
{
    // Text that does not read as a number counts as 0, so an emptied offset field is written as a
    // zero offset.
    double value = 0;
    if (!T::readReal(text, value))
        value = 0;
    return value;
}

// One offset of an enabled unit into the tool table and its tool item, when it moved.
void writeOffset(ZelCNC *cnc, int tool, char axis, const QLineEdit *edit, double stored)
{
    // Compares with the table's value before writing: with 12.5 stored, 12.5004 differs by 0.0004
    // and is dropped, while 12.51 is written to both the table and the item.
    const double value = realOrZero(edit->text());
    if (std::fabs(value - stored) <= SameOffset)
        return;
    cnc->setToolLength(tool, QLatin1Char(axis), value);
    if (KXmlItem *item = cnc->addItem(toolItem(tool, axis), value)) {
        item->removeAttribute(QStringLiteral("min"));
        item->removeAttribute(QStringLiteral("max"));
    }
}

} // namespace

K2TabMultiHead::K2TabMultiHead(QWidget *parent) : QWidget(parent)
{
    scrollArea = new QScrollArea(this);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setWidgetResizable(true);
    inner = new NWidget(scrollArea);
    // The scroll area takes ownership of the inner page and, being resizable, stretches it to the
    // viewport.
    scrollArea->setWidget(inner);
}

// The widgets are children of the inner page, which Qt deletes; the list only points at them.
K2TabMultiHead::~K2TabMultiHead() = default;

void K2TabMultiHead::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The page has no layout of its own, so the scroll area has to be fitted to it by hand on each
    // resize.
    scrollArea->setGeometry(0, 0, width(), height());
}

void K2TabMultiHead::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!built) {
        build();
        // Set before checkEnabled and init run, since both return at once while it is false.
        built = true;
        connect(enabled, &QCheckBox::toggled, this, &K2TabMultiHead::checkEnabled);
        connect(unitCount, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &K2TabMultiHead::checkEnabled);
        // Needed although init follows: setting an unticked switch to unticked emits no signal, so
        // without this call the rows would stay enabled on a machine with the switch off.
        checkEnabled();
        init();
    }
    updateToolLength(0);
}

void K2TabMultiHead::build()
{
    // The widgets below are made without a parent; adding them to a layout installed on the inner
    // page gives them one.
    auto *box = new QHBoxLayout(inner);
    auto *grid = new QGridLayout;
    box->addLayout(grid);
    box->addStretch(1);
    const Qt::Alignment cell = Qt::AlignLeft | Qt::AlignVCenter;

    auto *title = new SLabel(tr("Multi-head enabled"));
    QFont bold = title->font();
    bold.setWeight(75);
    title->setFont(bold);
    enabled = new QCheckBox;
    grid->addWidget(title, 0, 0, cell);
    grid->addWidget(enabled, 0, 1, cell);

    auto *countLabel = new SLabel(tr("Number of units"));
    labels << countLabel;
    unitCount = new KomboBox;
    unitCount->setFixedWidth(100);
    for (int n = 1; n <= Units; ++n)
        unitCount->addItem(QString::number(n));
    grid->addWidget(countLabel, 1, 0, cell);
    grid->addWidget(unitCount, 1, 1, 1, 5, cell);

    const QString headers[] = {tr("Tool Number"), tr("Offset X"), tr("Offset Y"), tr("Zero Z")};
    for (int c = 0; c < 4; ++c) {
        auto *header = new SLabel(headers[c]);
        if (c > 0)
            header->setWordWrap(true);
        labels << header;
        grid->addWidget(header, 2, 1 + c, cell);
    }

    QStringList toolNames;
    for (int n = 1; n <= Tools; ++n)
        toolNames << QString::asprintf("T%02d", n);
    for (int k = 0; k < Units; ++k) {
        const int row = 3 + k;
        auto *unit = new SLabel(tr("Unit") + QString::asprintf(" %02d", k + 1));
        labels << unit;
        grid->addWidget(unit, row, 0, 1, 2, cell);
        tools[size_t(k)] = new KomboBox;
        tools[size_t(k)]->setFixedWidth(80);
        tools[size_t(k)]->addItems(toolNames);
        // Connected after the names are added, because filling an empty box selects its first
        // entry and would signal. A later choice in one row refreshes all enabled rows, not just
        // its own.
        connect(tools[size_t(k)], QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &K2TabMultiHead::updateToolLength);
        grid->addWidget(tools[size_t(k)], row, 1, cell);
        offsetX[size_t(k)] = new QLineEdit;
        offsetY[size_t(k)] = new QLineEdit;
        grid->addWidget(offsetX[size_t(k)], row, 2, cell);
        grid->addWidget(offsetY[size_t(k)], row, 3, cell);
        lengthZ[size_t(k)] = new SLabel;
        lengthZ[size_t(k)]->setFixedWidth(110);
        lengthZ[size_t(k)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(lengthZ[size_t(k)], row, 4, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Units fill rows 3 to 10, so row 11 is the first free one and takes the spare height.
    grid->setRowStretch(11, 1);
    grid->setColumnStretch(6, 1);
}

void K2TabMultiHead::checkEnabled()
{
    if (!built)
        return;
    const bool on = enabled->isChecked();
    unitCount->setEnabled(on);
    for (SLabel *label : qAsConst(labels))
        label->setEnabled(on);
    // A count of 0 disables all rows; it stands for the switch being off as well as for a count
    // that cannot be read. With the switch on and "3" chosen, rows 0 to 2 are enabled and 3 to 7
    // are not.
    int count = 0;
    if (!on || !T::readCStyleInt(unitCount->currentText(), count))
        count = 0;
    for (int k = 0; k < Units; ++k) {
        const bool counted = k + 1 <= count;
        tools[size_t(k)]->setEnabled(counted);
        offsetX[size_t(k)]->setEnabled(counted);
        offsetY[size_t(k)]->setEnabled(counted);
        lengthZ[size_t(k)]->setEnabled(counted);
    }
}

void K2TabMultiHead::updateToolLength(int)
{
    ZelCNC *cnc = multiHeadCore();
    if (!cnc || !built)
        return;
    for (int k = 0; k < Units; ++k) {
        // Rows out of use keep the texts they have. In the others, each field whose tool item
        // exists is overwritten, including an offset typed but not yet accepted.
        if (!tools[size_t(k)]->isEnabled())
            continue;
        const int tool = tools[size_t(k)]->currentIndex() + 1;
        if (const KXmlItem *z = cnc->getItem(toolItem(tool, 'z')))
            lengthZ[size_t(k)]->setText(T::fixed(z->Value));
        if (const KXmlItem *x = cnc->getItem(toolItem(tool, 'x')))
            offsetX[size_t(k)]->setText(T::fixed(x->Value));
        if (const KXmlItem *y = cnc->getItem(toolItem(tool, 'y')))
            offsetY[size_t(k)]->setText(T::fixed(y->Value));
    }
}

void K2TabMultiHead::updateMultiHead()
{
    ZelCNC *cnc = multiHeadCore();
    if (!cnc || !built)
        return;
    cnc->multihead_enabled = enabled->isChecked();
    for (int k = 0; k < Units; ++k) {
        // Entry 0 is T01, hence the plus one. An empty selection has index -1 and gives tool 0,
        // which the range check below turns away.
        const int tool = tools[size_t(k)]->currentIndex() + 1;
        if (!tools[size_t(k)]->isEnabled() || tool < 1 || tool > Tools)
            continue;
        const KTool *entry = cnc->toolEntry(tool);
        if (!entry)
            continue;
        writeOffset(cnc, tool, 'x', offsetX[size_t(k)], entry->xOffset);
        writeOffset(cnc, tool, 'y', offsetY[size_t(k)], entry->yOffset);
    }
}

void K2TabMultiHead::init()
{
    ZelCNC *cnc = multiHeadCore();
    if (!cnc || !built)
        return;
    const KXmlItem *on = cnc->getItem(QStringLiteral("cnc-multihead-enabled"));
    // A change of the switch or the count signals checkEnabled at once, so the rows are already
    // enabled or disabled when the loop below fills them.
    enabled->setChecked(on && T::isYes(on->TextValue));
    const KXmlItem *number = cnc->getItem(QStringLiteral("cnc-multihead-number"));
    // The list starts at 1, so a stored 3 selects index 2; without the item the page shows one
    // unit.
    unitCount->setCurrentIndex(number ? iround(number->Value) - 1 : 0);
    for (int k = 0; k < Units; ++k) {
        const KXmlItem *item = cnc->getItem(unitItem(k + 1));
        if (!item) {
            tools[size_t(k)]->setCurrentIndex(0);
            offsetX[size_t(k)]->setText(QStringLiteral("0"));
            offsetY[size_t(k)]->setText(QStringLiteral("0"));
            lengthZ[size_t(k)]->setText(QStringLiteral("0"));
            continue;
        }
        // The text holds tool, X, Y and Z in that order, as in "T05;12.5;-3;0". Any other number
        // of parts leaves the row as it is.
        const QStringList parts = item->TextValue.split(QLatin1Char(';'));
        if (parts.size() != 4)
            continue;
        const int index = tools[size_t(k)]->findText(parts.at(0), Qt::MatchExactly |
                                                                     Qt::MatchCaseSensitive);
        if (index >= 0)
            tools[size_t(k)]->setCurrentIndex(index);
        // Set after the tool, because choosing a tool runs updateToolLength, which may put other
        // values into these fields.
        offsetX[size_t(k)]->setText(parts.at(1));
        offsetY[size_t(k)]->setText(parts.at(2));
        lengthZ[size_t(k)]->setText(parts.at(3));
    }
    for (int tool = 1; tool <= RangedZTools; ++tool) {
        if (KXmlItem *z = cnc->getItem(toolItem(tool, 'z'))) {
            z->removeAttribute(QStringLiteral("min"));
            z->removeAttribute(QStringLiteral("max"));
        }
    }
    // The order matters: the tool items first replace the offsets read from the unit items, and
    // then the result goes to the tool table. The other way round, older unit texts could
    // overwrite the tool items. A unit's own text counts where its tool has no item.
    updateToolLength(0);
    updateMultiHead();
}

void K2TabMultiHead::accept()
{
    ZelCNC *cnc = multiHeadCore();
    if (!cnc || !built || !isVisible())
        return;
    // A text item takes the text whether it is there or made now.
    cnc->addItem(QStringLiteral("cnc-multihead-enabled"), T::yesNo(enabled->isChecked()));
    int count = 1;
    if (!T::readCStyleInt(unitCount->currentText(), count))
        count = 1;
    if (KXmlItem *item = cnc->getItem(QStringLiteral("cnc-multihead-number")))
        item->setValue(count);
    else
        cnc->addItem(QStringLiteral("cnc-multihead-number"), double(count));
    for (int k = 0; k < Units; ++k) {
        // Each unit item is removed first and made again just for enabled rows, so units beyond
        // the count leave nothing behind. With a count of 3, items 4 to 8 disappear; with the
        // switch off, all eight do.
        cnc->removeItem(unitItem(k + 1));
        if (!offsetX[size_t(k)]->isEnabled())
            continue;
        const QString text = tools[size_t(k)]->currentText() + QLatin1Char(';') +
                             unitNumber(realOrZero(offsetX[size_t(k)]->text())) +
                             QLatin1Char(';') +
                             unitNumber(realOrZero(offsetY[size_t(k)]->text())) +
                             QLatin1Char(';') + unitNumber(realOrZero(lengthZ[size_t(k)]->text()));
        if (KXmlItem *item = cnc->addItem(unitItem(k + 1), text))
            item->setAttribute(QStringLiteral("enabled"), QStringLiteral("yes"));
    }
    // Runs last and takes the same enabled rows, so the tool table and the tool items follow the
    // offsets just stored.
    updateMultiHead();
}
