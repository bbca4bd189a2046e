/*
 * Keeps three places in step for a page of axis rows: the widgets, the profile items and the core
 * object's limit state. The first show builds the widgets; every show runs init, which fills them
 * from the items, or for the soft limits from the core's running values where an item is missing,
 * and sends the enabled switches again. The change slots only grey fields in and out, so an edit
 * reaches neither profile nor core before accept. Row index k ties it together: it picks the grid
 * row, the button id, the axis mask bit and the G-variable offset.
 */
#include <settings/k2tablimits.h>
#include <settings/settingsshared.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

// Indexed by row like RowLetters, so the two must keep the same order: index 7 is shown as V while
// its items end in "w". The slow-down zone takes its column heads from the first six entries.
static const char *const RowLabels[] = {"X", "Y", "Z", "A", "B", "C", "U", "V", "W"};
// The letter of each row's items: the profiles keep row V under "w".
static const char RowLetters[] = "xyzabcuwv";
// The soft-limited axes are named by the machine's own axis letters, which the start-up reader
// takes bit by bit (x 0 .. v 7, w 8): row V is "v" there. A "w" of the row names written before
// still reads as row V.
static const char ZoneLetters[] = "xyzabc";
// The alarm of each switch of rows X to C, cleared when the switch is disabled; U and V have none.
static constexpr unsigned PositiveAlarms[] = {0, 2, 4, 25, 27, 29};
// Both alarm tables hold six entries, for rows 0 to 5, so storeSwitch compares k with ZoneAxes
// before it indexes them.
static constexpr unsigned NegativeAlarms[] = {1, 3, 5, 26, 28, 30};
// Sent as the input of a switch that is off. It fits a uchar and lies above 159, the highest input
// the spin boxes accept, so it cannot collide with an input the operator chose.
static constexpr int DisabledInput = 255;
static constexpr int SoftLimitPushDelayMs = 3000;
static constexpr int SoftLimitSwitchVariable = 6083;
// The core keeps the soft limits of axis k in G-variables 5421 + k (minimum), 5431 + k (maximum).
static constexpr int SoftLimitMinVariable = 5421;
static constexpr int SoftLimitMaxVariable = 5431;

// The format must hold exactly one %c, which takes the row's letter: row 7 with
// "working-area-min-%c" gives "working-area-min-w".
static QString rowItem(const char *format, int k)
{
    return QString::asprintf(format, RowLetters[k]);
}

// The master switch's item: "soft-limit-control", or "working-area-control" in a profile that
// has only that one.
static KXmlItem *softLimitControlItem(ZelCNC *cnc)
{
    // The order matters in a profile that has both items: the first one found is the one init
    // reads and accept writes, so the two stay on the same item.
    if (KXmlItem *item = cnc->getItem(QStringLiteral("soft-limit-control")))
        return item;
    return cnc->getItem(QStringLiteral("working-area-control"));
}

// Makes only the scroll area and an empty page; the input widgets stay null until the first show.
// The slots, init and accept therefore test for null before they touch a widget.
K2TabLimits::K2TabLimits(QWidget *parent) : NWidget(parent)
{
    scrollArea = new QScrollArea(this);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setWidgetResizable(true);
    page = new NWidget;
    scrollArea->setWidget(page);
}

void K2TabLimits::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    // The tab has no layout of its own, so the scroll area has to be given the new size here.
    scrollArea->resize(event->size());
}

void K2TabLimits::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    if (!built) {
        built = true;
        build();
    }
    // Loading alone does not settle which fields are editable: stateChanged is emitted only when a
    // box really changes, and buttonClicked only on a user's click, not on setChecked. The passes
    // below set the enabled state of every row explicitly.
    init();
    for (unsigned k = 0; k < Rows; ++k)
        changeLimitEnabled(k);
    changeSoftLimits();
    for (int k = 0; k < Rows; ++k) {
        changeMin(k);
        changeMax(k);
    }
}

void K2TabLimits::build()
{
    auto *pageLayout = new QVBoxLayout(page);
    auto *grid = new QGridLayout;
    pageLayout->addLayout(grid);
    negativeGroup = new QButtonGroup(this);
    // A QButtonGroup is exclusive by default, which would let only one axis have its switch on.
    // The groups serve just to pass the row number, given as the button id, to changeMin and
    // changeMax.
    negativeGroup->setExclusive(false);
    positiveGroup = new QButtonGroup(this);
    positiveGroup->setExclusive(false);

    grid->addWidget(boldLabel(tr("Soft Limits Enabled"), page), 0, 0, 1, 4, Qt::AlignLeft);
    softLimitsEnabled = new QCheckBox(page);
    grid->addWidget(softLimitsEnabled, 0, 4);
    grid->addWidget(boldLabel(tr("Soft Limits"), page), 1, 1, 1, 3, Qt::AlignCenter);
    grid->addWidget(boldLabel(tr("Hard Limits"), page), 1, 5, 1, 7, Qt::AlignCenter);
    auto *minHead = new SLabel(tr("Min Limit"), page);
    auto *maxHead = new SLabel(tr("Max Limit"), page);
    minHead->setWordWrap(true);
    maxHead->setWordWrap(true);
    grid->addWidget(minHead, 2, 2, Qt::AlignCenter);
    grid->addWidget(maxHead, 2, 3, Qt::AlignCenter);
    grid->addWidget(new SLabel(tr("Limit Switch -"), page), 2, 5, 1, 3, Qt::AlignCenter);
    grid->addWidget(new SLabel(tr("Limit Switch +"), page), 2, 9, 1, 3, Qt::AlignCenter);
    grid->setRowMinimumHeight(2, 40);

    const QStringList levels{tr("Normally opened"), tr("Normally closed")};
    for (int k = 0; k < Rows; ++k) {
        // Rows 0 to 2 of the grid are headings, so axis row 7 lands in grid row 10. Row 11 is the
        // gap and row 12 holds the jog box; a larger Rows would run into them.
        const int row = 3 + k;
        grid->addWidget(new SLabel(QLatin1String(RowLabels[k]), page), row, 0);
        axisEnabled[k] = new QCheckBox(page);
        grid->addWidget(axisEnabled[k], row, 1);
        minimum[k] = new QLineEdit(page);
        minimum[k]->setFixedWidth(100);
        grid->addWidget(minimum[k], row, 2);
        maximum[k] = new QLineEdit(page);
        maximum[k]->setFixedWidth(100);
        grid->addWidget(maximum[k], row, 3);
        int column = 5;
        // Side 0 is the negative switch in columns 5 to 7, side 1 the positive one in columns 9 to
        // 11. loadSwitch, storeSwitch and the core calls use the same numbering.
        for (int side = 0; side < 2; ++side) {
            auto *enabled = new QCheckBox(page);
            auto *input = new QSpinBox(page);
            // The upper bound also keeps the value within the uchar that setHardLimit is given.
            input->setRange(0, 159);
            auto *level = new KomboBox(page);
            level->setFixedWidth(170);
            level->addItems(levels);
            grid->addWidget(enabled, row, column);
            grid->addWidget(input, row, column + 1);
            grid->addWidget(level, row, column + 2);
            (side == 0 ? negativeGroup : positiveGroup)->addButton(enabled, k);
            (side == 0 ? negativeEnabled : positiveEnabled)[k] = enabled;
            (side == 0 ? negativeInput : positiveInput)[k] = input;
            (side == 0 ? negativeLevel : positiveLevel)[k] = level;
            column = 9;
        }
        // Every axis box, U and V included, enables its fields at once.
        connect(axisEnabled[k], &QCheckBox::stateChanged, this,
                [this, k]() { changeLimitEnabled(unsigned(k)); });
    }
    grid->setColumnMinimumWidth(4, 20);
    grid->setColumnMinimumWidth(8, 20);
    grid->setRowMinimumHeight(11, 20);
    grid->setColumnStretch(12, 1);
    auto *jogLabel = boldLabel(tr("Jog slow down"), page);
    jogLabel->setFixedWidth(250);
    jogLabel->setWordWrap(true);
    grid->addWidget(jogLabel, 12, 0, 1, 4);
    jogSlowDown = new QCheckBox(page);
    grid->addWidget(jogSlowDown, 12, 4);

    auto *heads = new QHBoxLayout;
    auto *distances = new QHBoxLayout;
    auto *values = new QHBoxLayout;
    heads->addSpacing(250);
    auto *distanceLabel = new SLabel(tr("Slow down distance"), page);
    distanceLabel->setFixedWidth(250);
    distances->addWidget(distanceLabel);
    auto *valueLabel = new SLabel(tr("Slow down value, %"), page);
    valueLabel->setFixedWidth(250);
    valueLabel->setWordWrap(true);
    values->addWidget(valueLabel);
    for (int i = 0; i < ZoneAxes; ++i) {
        auto *head = new SLabel(QLatin1String(RowLabels[i]), page);
        head->setFixedWidth(80);
        head->setAlignment(Qt::AlignCenter);
        heads->addWidget(head);
        slowDownDistance[i] = new QLineEdit(page);
        slowDownDistance[i]->setFixedWidth(80);
        distances->addWidget(slowDownDistance[i]);
        slowDownValue[i] = new QSpinBox(page);
        slowDownValue[i]->setRange(1, 100);
        slowDownValue[i]->setFixedWidth(80);
        values->addWidget(slowDownValue[i]);
    }
    for (QHBoxLayout *line : {heads, distances, values}) {
        line->addStretch(1);
        pageLayout->addLayout(line);
    }
    pageLayout->addStretch(1);

    connect(softLimitsEnabled, &QCheckBox::stateChanged, this, &K2TabLimits::changeSoftLimits);
    connect(jogSlowDown, &QCheckBox::stateChanged, this, &K2TabLimits::changeSlowDown);
    connect(negativeGroup, QOverload<int>::of(&QButtonGroup::buttonClicked), this,
            &K2TabLimits::changeMin);
    connect(positiveGroup, QOverload<int>::of(&QButtonGroup::buttonClicked), this,
            &K2TabLimits::changeMax);
}

void K2TabLimits::changeSoftLimits()
{
    if (!softLimitsEnabled)
        return;
    // The master box gates both the zone and the axis rows, so each is worked out again here. The
    // jog box itself is greyed but keeps its check mark, and the zone comes back as it was when
    // the master is switched on again.
    changeSlowDown();
    for (unsigned k = 0; k < Rows; ++k)
        changeLimitEnabled(k);
    jogSlowDown->setEnabled(softLimitsEnabled->isChecked());
}

void K2TabLimits::changeSlowDown()
{
    if (!jogSlowDown)
        return;
    // Both boxes have to be checked, because the zone is measured from soft limits that do not
    // apply while the master is off.
    const bool on = jogSlowDown->isChecked() && softLimitsEnabled->isChecked();
    for (int i = 0; i < ZoneAxes; ++i) {
        slowDownValue[i]->setEnabled(on);
        slowDownDistance[i]->setEnabled(on);
    }
}

void K2TabLimits::changeLimitEnabled(unsigned k)
{
    if (k >= Rows || !softLimitsEnabled)
        return;
    const bool master = softLimitsEnabled->isChecked();
    // The axis box itself depends on the master alone; if it also depended on its own state, an
    // unchecked axis could not be checked again.
    const bool on = master && axisEnabled[k]->isChecked();
    minimum[k]->setEnabled(on);
    maximum[k]->setEnabled(on);
    axisEnabled[k]->setEnabled(master);
}

// A switch's input and level are editable while the switch is on.
static void enableSwitchFields(QCheckBox *enabled, QSpinBox *input, KomboBox *level)
{
    const bool on = enabled->isChecked();
    input->setEnabled(on);
    level->setEnabled(on);
}

void K2TabLimits::changeMin(int k)
{
    if (k >= 0 && k < Rows && negativeEnabled[k])
        enableSwitchFields(negativeEnabled[k], negativeInput[k], negativeLevel[k]);
}

void K2TabLimits::changeMax(int k)
{
    if (k >= 0 && k < Rows && positiveEnabled[k])
        enableSwitchFields(positiveEnabled[k], positiveInput[k], positiveLevel[k]);
}

// Fills the widgets from the profile, with the core's running state as the fallback for the soft
// limits. A limit, switch or slow-down value that neither source supplies keeps what its widget
// already shows. Beyond loading, it resends the hard limits to the core.
void K2TabLimits::init()
{
    ZelCNC *cnc = zelCore();
    if (!cnc || !softLimitsEnabled)
        return;
    // A profile may set the soft limits under other names or in its configuration document;
    // without the page's items the page shows what the machine runs with, so that a Save that
    // changes nothing turns no soft limit off.
    if (KXmlItem *axes = cnc->getItem(QStringLiteral("cnc-controller-soft-limit-axes"))) {
        const QString letters = axes->TextValue.toLower();
        for (int k = 0; k < Rows; ++k)
            axisEnabled[k]->setChecked(letters.contains(QLatin1Char(AxisLetters[k])) ||
                                       letters.contains(QLatin1Char(RowLetters[k])));
    } else {
        for (int k = 0; k < Rows; ++k)
            axisEnabled[k]->setChecked((cnc->soft_limit_axes_mask >> k) & 1);
    }
    if (KXmlItem *master = softLimitControlItem(cnc))
        softLimitsEnabled->setChecked(iround(master->Value) != 0);
    else
        softLimitsEnabled->setChecked(cnc->soft_limit_control != 0);
    if (KXmlItem *zone = cnc->getItem(QStringLiteral("border-area-limit-jog-speed"))) {
        // Only an explicit "no" switches the zone off; an item without the attribute counts as
        // enabled.
        jogSlowDown->setChecked(zone->attribute(QStringLiteral("enabled")) != QLatin1String("no"));
        for (int i = 0; i < ZoneAxes; ++i) {
            const QLatin1String letter(&ZoneLetters[i], 1);
            bool ok = false;
            const int value = zone->attribute(QLatin1String("slow-down-") + letter).toInt(&ok);
            if (ok)
                slowDownValue[i]->setValue(value);
            // Unlike the speed above, a missing distance is not skipped: the attribute reads as an
            // empty string and clears the field.
            slowDownDistance[i]->setText(zone->attribute(QLatin1String("border-") + letter));
        }
    } else {
        static const char *const distances[] = {"100", "100", "10", "30", "30", "30"};
        jogSlowDown->setChecked(false);
        for (int i = 0; i < ZoneAxes; ++i) {
            slowDownDistance[i]->setText(QLatin1String(distances[i]));
            slowDownValue[i]->setValue(99);
        }
    }
    // Has to come before the loop, since loadSwitch sends only the switches that are on and does
    // nothing for one that is off or has no item.
    cnc->clearHardLimits();
    for (int k = 0; k < Rows; ++k) {
        // The item wins over the core's value, which is used only when its flag bit is set: bit k
        // for the minimum, bit k + 16 for the maximum, so Y's maximum is bit 17 and variable 5432.
        // The text has three decimals and accept parses that text, so 12.34567 is shown and saved
        // again as 12.346.
        if (KXmlItem *item = cnc->getItem(rowItem("working-area-max-%c", k)))
            maximum[k]->setText(QString::number(item->Value, 'f', 3));
        else if ((cnc->softLimitFlags() >> (k + 16)) & 1)
            maximum[k]->setText(QString::number(cnc->getFVariable(SoftLimitMaxVariable + k), 'f', 3));
        if (KXmlItem *item = cnc->getItem(rowItem("working-area-min-%c", k)))
            minimum[k]->setText(QString::number(item->Value, 'f', 3));
        else if ((cnc->softLimitFlags() >> k) & 1)
            minimum[k]->setText(QString::number(cnc->getFVariable(SoftLimitMinVariable + k), 'f', 3));
        loadSwitch(1, k);
        loadSwitch(0, k);
    }
}

// Shows one switch and, if it is on, sends it to the core. Side 1 is the positive direction, 0 the
// negative.
void K2TabLimits::loadSwitch(int side, int k)
{
    ZelCNC *cnc = zelCore();
    KXmlItem *item = cnc->getItem(rowItem(side ? "sensor-end-%c-pos" : "sensor-end-%c-neg", k));
    if (!item)
        return;
    QSpinBox *input = side ? positiveInput[k] : negativeInput[k];
    KomboBox *level = side ? positiveLevel[k] : negativeLevel[k];
    QCheckBox *enabled = side ? positiveEnabled[k] : negativeEnabled[k];
    bool ok = false;
    // An attribute that does not convert leaves the input as it is. A number outside 0 to 159 is
    // clamped by the spin box, and the core then gets the clamped value because it is read back
    // from the box below.
    const int number = cnc->attributeNumberToInt(item->attribute(QStringLiteral("number")), &ok);
    if (ok)
        input->setValue(number);
    // The comparison gives 0 or 1, which matches the order of the list: 0 normally opened, 1
    // normally closed.
    level->setCurrentIndex(item->attribute(QStringLiteral("inversion")) == QLatin1String("yes"));
    const bool on = item->attribute(QStringLiteral("enabled")) != QLatin1String("no");
    enabled->setChecked(on);
    if (on)
        cnc->setHardLimit(uchar(side), uchar(k), uchar(input->value()),
                          uchar(level->currentIndex()));
}

// Writes the whole page to the items and the core. The visibility test means a page that is not on
// screen changes nothing, so its old widget contents cannot overwrite newer settings.
void K2TabLimits::accept()
{
    ZelCNC *cnc = zelCore();
    if (!cnc || !softLimitsEnabled || !isVisible())
        return;
    cnc->clearHardLimits();

    // Builds the same choice in two forms: X and Z checked give the mask 1 + 4 = 5 and a text of
    // two letters after the underscore. With no axis checked the text is just the underscore, yet
    // the item still exists, so init goes by it and not by the mask.
    QString axes = QStringLiteral("_");
    int axisMask = 0;
    for (int k = 0; k < Rows; ++k) {
        if (axisEnabled[k]->isChecked()) {
            axes += QLatin1Char(AxisLetters[k]);
            axisMask |= 1 << k;
        }
    }
    cnc->addItem(QStringLiteral("cnc-controller-soft-limit-axes"), axes);

    const int master = softLimitsEnabled->isChecked() ? 1 : 0;
    // The master state goes to the core field, the G-variable and the profile item; init reads the
    // item first and the field only without one.
    cnc->soft_limit_control = master;
    cnc->setGVariable(SoftLimitSwitchVariable, master);
    if (KXmlItem *item = softLimitControlItem(cnc))
        item->setValue(master);
    else
        cnc->addItem(QStringLiteral("soft-limit-control"), double(master));

    KXmlItem *zone = cnc->addItem(QStringLiteral("border-area-limit-jog-speed"), QStringLiteral("*"));
    if (zone) {
        for (int i = 0; i < ZoneAxes; ++i) {
            const QLatin1String letter(&ZoneLetters[i], 1);
            // The distance is stored as typed; it is parsed only further down, for the core.
            zone->setAttribute(QLatin1String("border-") + letter, slowDownDistance[i]->text());
            zone->setAttribute(QLatin1String("slow-down-") + letter, slowDownValue[i]->value());
        }
    }

    cnc->soft_limit_axes_mask = axisMask;
    // U and V are outside the zone and keep the factor 1.0: they never slow down.
    cnc->border_slow_down.fill(1.0);
    if (jogSlowDown->isChecked() && master) {
        // Starts with nine bits set, and the loop takes out the bit of an axis whose percentage is
        // out of range.
        cnc->border_jog_mask = 511;
        for (int i = 0; i < ZoneAxes; ++i) {
            bool ok = false;
            // Text that is no number leaves the core's previous distance for this axis in force.
            const double distance = slowDownDistance[i]->text().toDouble(&ok);
            if (ok)
                cnc->border_jog_distance[size_t(i)] = distance;
            const int value = slowDownValue[i]->value();
            // The percentage becomes a factor: 25 gives 0.25, and 100 gives 1.0, which is no
            // slow-down.
            if (value >= 1 && value <= 100)
                cnc->border_slow_down[size_t(i)] = value * 0.01;
            else
                cnc->border_jog_mask &= ~(1 << i);
        }
    } else {
        cnc->border_jog_mask = 0;
    }
    if (zone) {
        // Records the jog box alone, even with the master off and the core's mask at 0, so the
        // operator's choice is still there at the next load.
        zone->setAttribute(QStringLiteral("enabled"),
                           jogSlowDown->isChecked() ? QStringLiteral("yes") : QStringLiteral("no"));
        zone->setAttribute(QStringLiteral("axes"), axes);
    }

    // A field that holds no number leaves the stored limit as it is.
    auto storeLimit = [cnc](int side, int k, const QLineEdit *field) {
        bool ok = false;
        const double value = field->text().toDouble(&ok);
        if (!ok)
            return;
        const QString name = rowItem(side ? "working-area-max-%c" : "working-area-min-%c", k);
        cnc->removeItem(name);
        cnc->addItem(name, value);
        cnc->setSoftLimit(uchar(side), uchar(k), value);
        // Starting a running QTimer restarts it, so the delay counts from the last limit stored
        // and one accept with sixteen limits does not set off sixteen pushes.
        cnc->softLimitsTimer()->start(SoftLimitPushDelayMs);
    };
    for (int k = 0; k < Rows; ++k) {
        storeLimit(1, k, maximum[k]);
        storeLimit(0, k, minimum[k]);
        storeSwitch(1, k);
        storeSwitch(0, k);
    }
}

// Writes one switch to its profile item, to its configuration entry if there is one, and to the
// core. The widgets are read once at the start, so both lambdas work with the same values.
void K2TabLimits::storeSwitch(int side, int k)
{
    ZelCNC *cnc = zelCore();
    const QString name = rowItem(side ? "sensor-end-%c-pos" : "sensor-end-%c-neg", k);
    KXmlItem *item = cnc->getItem(name);
    if (!item)
        item = cnc->addItem(name, QString(), QStringLiteral("gitem"));
    if (!item)
        return;
    KXmlItem *config = cnc->xitem(name);
    const int input = (side ? positiveInput[k] : negativeInput[k])->value();
    const int level = (side ? positiveLevel[k] : negativeLevel[k])->currentIndex();
    const bool on = (side ? positiveEnabled[k] : negativeEnabled[k])->isChecked();
    // Keeps the two copies of an attribute equal; config may be null, and then only the profile
    // item is written.
    auto setBoth = [item, config](const QString &attribute, const QString &value) {
        item->setAttribute(attribute, value);
        if (config)
            config->setAttribute(attribute, value);
    };
    auto writeWiring = [&]() {
        item->setAttribute(QStringLiteral("type"), QStringLiteral("info"));
        item->setAttribute(QStringLiteral("address"), QStringLiteral("inputs"));
        setBoth(QStringLiteral("number"), QString::number(input));
        // The entry holds the number and the inversion as fields besides the attributes, so both
        // forms have to be updated together.
        if (config)
            config->Number = input;
        setBoth(QStringLiteral("inversion"), level == 1 ? QStringLiteral("yes") : QStringLiteral("no"));
        if (config)
            config->Inversion = level == 1;
    };
    auto writeEnabled = [&]() {
        if (on) {
            cnc->setHardLimit(uchar(side), uchar(k), uchar(input), uchar(level));
        } else {
            // A switch that is off is sent explicitly with the disabled input. Its alarm is
            // cleared too, as a switch no longer watched could not be relied on to end it.
            cnc->setHardLimit(uchar(side), uchar(k), DisabledInput, 0);
            if (k < ZoneAxes)
                cnc->clearSenError(side ? PositiveAlarms[k] : NegativeAlarms[k]);
        }
        setBoth(QStringLiteral("enabled"), on ? QStringLiteral("yes") : QStringLiteral("no"));
    };
    // The two sides differ only in the order of the writes; the values are the same either way,
    // being fixed before the lambdas run.
    if (side) {
        writeWiring();
        writeEnabled();
    } else {
        writeEnabled();
        writeWiring();
    }
}
