/*
 * Edits the joystick items of the profile as a table of six rows, one axis and one ADC channel per
 * row. The first show builds the rows and loads them from the items found, in axis order from the
 * top; later shows change nothing, so unsaved edits stay. Saving deletes the items of all the
 * axes, then rebuilds them from the rows and hands each one to the core object's settings reader.
 * Axis names, combo box entries and grid columns are matched by position, so their lists must be
 * changed together.
 */
#include <settings/k2tabadcjog.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>

static const char JoystickItemPrefix[] = "pendant-joystick-";

// The defaults of range fields that hold no number.
static const int DefaultRangeMin = 50;
// The four range defaults rise in the order in which the text value lists them: 50, 2000, 2100,
// 4050.
static const int DefaultDeadLow = 2000;
static const int DefaultDeadHigh = 2100;
static const int DefaultRangeMax = 4050;
// The alarm limits of fields that hold no number.
static const int NoAlarmMin = -1;
static const int NoAlarmMax = 4096;

// A field's integer in C notation (decimal, "0x" hexadecimal, a leading "0" octal); a field
// that holds none is set to `fallback`, which is returned.
static int adcJogRangeField(QLineEdit *field, int fallback)
{
    bool ok = false;
    // Base 0 picks the notation from the prefix: "0x7D0" gives 2000 and "0100" gives 64. An empty
    // field or "12.5" fails and takes the fallback.
    const int value = field->text().toInt(&ok, 0);
    if (ok)
        return value;
    // Writing the number back makes the page show what is stored, instead of leaving the field
    // blank or unreadable.
    field->setText(QString::number(fallback));
    return fallback;
}

static QString adcJogYesNo(const QCheckBox *box)
{
    return box->isChecked() ? QStringLiteral("yes") : QStringLiteral("no");
}

// The order must match AxisTexts in buildLayout, because init uses a position in this list as the
// combo box index. Each name must also be the lower-case form of its combo text, since accept
// builds the item name that way: "dev_THC" becomes "dev_thc".
QStringList K2TabADCJog::axisNames()
{
    return {QStringLiteral("x"),   QStringLiteral("y"), QStringLiteral("z"),
            QStringLiteral("a"),   QStringLiteral("b"), QStringLiteral("c"),
            QStringLiteral("u"),   QStringLiteral("v"), QStringLiteral("w"),
            QStringLiteral("thc"), QStringLiteral("dev_thc")};
}

// Without a core given, the global one is used if it is a ZelCNC. Otherwise m_core is null, and
// init and accept do nothing.
K2TabADCJog::K2TabADCJog(QWidget *parent, ZelCNC *core)
    : KScrolledPage(parent), m_core(core ? core : dynamic_cast<ZelCNC *>(zelcnc))
{
}

void K2TabADCJog::buildLayout()
{
    auto *outer = new QHBoxLayout(page);
    grid = new QGridLayout;
    outer->addLayout(grid);
    outer->addStretch(1);

    // The texts are only marked for translation here and translated by tr() when the label is
    // made. "Dead Zone" spans columns 6 and 7, above the low and high edits.
    static const struct {
        const char *text;
        int column;
        int span;
    } Header[] = {
        {QT_TR_NOOP("Axis"), 1, 1},       {QT_TR_NOOP("Channel"), 2, 1},
        {QT_TR_NOOP("Ignore Zero"), 3, 1}, {QT_TR_NOOP("Min alarm"), 4, 1},
        {QT_TR_NOOP("Min range"), 5, 1},   {QT_TR_NOOP("Dead Zone"), 6, 2},
        {QT_TR_NOOP("Max range"), 8, 1},   {QT_TR_NOOP("Max alarm"), 9, 1},
        {QT_TR_NOOP("Ignore Max"), 10, 1},
    };
    for (const auto &column : Header) {
        auto *label = new SLabel(tr(column.text), page);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        grid->addWidget(label, 0, column.column, 1, column.span);
        headers << label;
    }
    grid->setRowMinimumHeight(0, 40);

    static const char *const AxisTexts[] = {"X", "Y", "Z", "A", "B", "C",
                                            "U", "V", "W", "THC", "dev_THC"};
    for (int r = 0; r < Rows; ++r) {
        Row row;
        row.enabled = new QCheckBox(QStringLiteral("#%1").arg(r), page);
        row.axis = new KomboBox(page);
        for (const char *text : AxisTexts)
            row.axis->addItem(QLatin1String(text));
        row.channel = new KomboBox(page);
        for (int channel = 0; channel < Channels; ++channel)
            row.channel->addItem(QStringLiteral("ADC%1").arg(channel));
        row.channel->setFixedWidth(150);
        row.ignoreMin = new QCheckBox(page);
        // Addresses of the row's own pointers, so that the loop creates the edits directly in
        // their members.
        QLineEdit **fields[] = {&row.alarmMin, &row.rangeMin, &row.deadLow,
                                &row.deadHigh, &row.rangeMax, &row.alarmMax};
        for (QLineEdit **field : fields) {
            *field = new QLineEdit(page);
            (*field)->setMinimumWidth(80);
        }
        row.ignoreMax = new QCheckBox(page);
        // The position in this list is the grid column, so the order has to follow the column
        // numbers in Header: the enable box in 0, the axis in 1, up to "Ignore Max" in 10.
        QWidget *const cells[] = {row.enabled,  row.axis,     row.channel,  row.ignoreMin,
                                  row.alarmMin, row.rangeMin, row.deadLow,  row.deadHigh,
                                  row.rangeMax, row.alarmMax, row.ignoreMax};
        int column = 0;
        for (QWidget *cell : cells)
            grid->addWidget(cell, r + 1, column++);
        connect(row.enabled, &QCheckBox::toggled, this, &K2TabADCJog::checkEnabled);
        // The list keeps a copy of the pointers; the widgets themselves belong to the page.
        rows << row;
    }
    grid->setRowStretch(Rows + 1, 1);
    grid->setColumnStretch(11, 1);
}

void K2TabADCJog::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    if (built)
        return;
    buildLayout();
    // This comes before init, which refuses to run while the flag is false.
    built = true;
    init();
    // Needed even though toggled is connected: the signal fires only on a change, so a row that
    // stays unchecked would otherwise keep its controls enabled.
    checkEnabled();
}

void K2TabADCJog::checkEnabled()
{
    // Refreshes all rows whichever box was toggled, so the slot need not know its sender.
    for (const Row &row : qAsConst(rows)) {
        const bool on = row.enabled->isChecked();
        QWidget *const controls[] = {row.axis,     row.channel,  row.ignoreMin,
                                     row.alarmMin, row.rangeMin, row.deadLow,
                                     row.deadHigh, row.rangeMax, row.alarmMax,
                                     row.ignoreMax};
        for (QWidget *control : controls)
            control->setEnabled(on);
    }
}

void K2TabADCJog::init()
{
    if (!built || !m_core)
        return;
    const QStringList names = axisNames();
    // Counts the rows in use. Rows fill without gaps: with items for "y" and "thc" alone, "y" goes
    // to row 0 and "thc" to row 1. An item that is passed over uses up no row.
    int filled = 0;
    for (int axis = 0; axis < names.size() && filled < rows.size(); ++axis) {
        const QString name = QLatin1String(JoystickItemPrefix) + names.at(axis);
        KXmlItem *item = m_core->getItem(name);
        if (!item)
            continue;
        const QStringList parts = item->TextValue.split(QLatin1Char(';'));
        // "adc-inputs;3;50;2000;2100;4050" splits into six parts: part 1 is channel 3, and parts 2
        // to 5 are the range. Part 0 is not compared with anything.
        bool numbers = parts.size() == 6;
        int channel = -1;
        for (int i = 1; numbers && i < 6; ++i) {
            // toInt writes its result into the loop's own condition, so the first part that is no
            // integer ends the loop and leaves the flag false.
            const int value = parts.at(i).toInt(&numbers, 0);
            if (i == 1)
                channel = value;
        }
        // A channel the combo box does not offer would be stored as no channel at all.
        if (!numbers || channel < 0 || channel >= Channels) {
            qDebug() << "K2TabADCJog: joystick item not shown:" << name << item->TextValue;
            continue;
        }
        const Row &row = rows.at(filled++);
        // Only the exact text "no" clears this box and the two ignore boxes; with any other text
        // they are set.
        row.enabled->setChecked(item->attribute(QStringLiteral("enabled")) != QLatin1String("no"));
        row.ignoreMin->setChecked(item->attribute(QStringLiteral("IgnoreMin")) !=
                                  QLatin1String("no"));
        row.ignoreMax->setChecked(item->attribute(QStringLiteral("IgnoreMax")) !=
                                  QLatin1String("no"));
        const QString alarmMin = item->attribute(QStringLiteral("alarm-min"));
        if (!alarmMin.isEmpty())
            row.alarmMin->setText(alarmMin);
        const QString alarmMax = item->attribute(QStringLiteral("alarm-max"));
        if (!alarmMax.isEmpty())
            row.alarmMax->setText(alarmMax);
        row.axis->setCurrentIndex(axis);
        row.channel->setCurrentIndex(channel);
        // The parts go in as text, so a stored "0x7D0" is shown in that notation; accept then
        // stores it in decimal.
        row.rangeMin->setText(parts.at(2));
        row.deadLow->setText(parts.at(3));
        row.deadHigh->setText(parts.at(4));
        row.rangeMax->setText(parts.at(5));
    }
}

void K2TabADCJog::accept()
{
    if (!isVisible() || !built || !m_core)
        return;
    qDebug() << "void K2TabADCJog::accept()";
    // Clearing every axis first removes the item of an axis that no row names any more. It also
    // means that the getItem test below finds only items added by earlier rows of this save.
    for (const QString &axis : axisNames())
        m_core->removeItem(QLatin1String(JoystickItemPrefix) + axis);

    for (const Row &row : qAsConst(rows)) {
        const QString name = QLatin1String(JoystickItemPrefix) + row.axis->currentText().toLower();
        // The fields are read before the row can be skipped, so blank range fields receive their
        // defaults in disabled rows too. A row on ADC3 with four blank fields yields
        // "adc-inputs;3;50;2000;2100;4050".
        const int rangeMin = adcJogRangeField(row.rangeMin, DefaultRangeMin);
        const int rangeMax = adcJogRangeField(row.rangeMax, DefaultRangeMax);
        const int deadLow = adcJogRangeField(row.deadLow, DefaultDeadLow);
        const int deadHigh = adcJogRangeField(row.deadHigh, DefaultDeadHigh);
        const QString text = QStringLiteral("adc-inputs;%1;%2;%3;%4;%5")
                                 .arg(row.channel->currentIndex())
                                 .arg(rangeMin)
                                 .arg(deadLow)
                                 .arg(deadHigh)
                                 .arg(rangeMax);
        // A disabled row gives way to an earlier row of the same axis.
        if (!row.enabled->isChecked() && m_core->getItem(name))
            continue;
        // A disabled row whose axis is still free is stored as well, with "enabled" set to "no",
        // so its setup is kept for later use.
        KXmlItem *item = m_core->addItem(name, text);
        if (!item) {
            qDebug() << "K2TabADCJog::accept: the joystick item cannot be stored:" << name;
            continue;
        }
        bool ok = false;
        // Alarm limits are read as plain decimal, unlike the range fields. Each toInt sets ok
        // afresh, so one limit failing does not affect the other.
        const int alarmMin = row.alarmMin->text().toInt(&ok, 10);
        item->setAttribute(QStringLiteral("alarm-min"), ok ? alarmMin : NoAlarmMin);
        const int alarmMax = row.alarmMax->text().toInt(&ok, 10);
        item->setAttribute(QStringLiteral("alarm-max"), ok ? alarmMax : NoAlarmMax);
        item->setAttribute(QStringLiteral("enabled"), adcJogYesNo(row.enabled));
        item->setAttribute(QStringLiteral("IgnoreMin"), adcJogYesNo(row.ignoreMin));
        item->setAttribute(QStringLiteral("IgnoreMax"), adcJogYesNo(row.ignoreMax));
        // The attributes must be on the item by now, because the reader is handed the item
        // together with the text.
        m_core->readCfgTextValue(item, text);
    }
}
