/*
 * Builds two tables on one scrolled page and copies them between the widgets and the attributes of
 * profile items held by the core object. Both tables are built before init fills them, because the
 * slots that grey out rows walk a whole table at a time. A list's index is the number that gets
 * stored, except that output entry 16 stands for 255 and slot entry 0 for 16; init and accept
 * translate these in opposite directions and must be changed together. accept writes every row it
 * can before it tells the core to act on the new settings.
 */
#include <settings/k2tabmultidevinputs.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/nwidget.h>
#include <screen/slabel.h>
#include <settings/kscrolledpage.h>
#include <settings/ksettingstext.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>

namespace
{

// Both tables share one grid, so these numbers depend on each other. Lists take columns 6 to 10,
// the eight device boxes 11 to 18, and column 19 stays empty to soak up spare width. Triggers fill
// rows 2 to 9, the mapping title and headers rows 10 and 11, the mappings rows 12 to 23. A ninth
// trigger would land on the mapping title.
constexpr int LabelColumn = 4;
constexpr int OnColumn = 5;
constexpr int FirstComboColumn = 6;
constexpr int FirstDeviceColumn = 11;
constexpr int MultidevInputsStretchColumn = 19;
constexpr int TitleSpan = 5;
constexpr int FirstTriggerRow = 2;
constexpr int MappingTitleRow = 10;
constexpr int FirstMappingRow = 12;
constexpr int MultidevInputsRowLabelWidth = 60;
const Qt::Alignment RowAlignment = Qt::AlignRight | Qt::AlignVCenter;

// Null when the global core object is absent or is not a ZelCNC. init and accept return early
// then, leaving widgets and profile as they are.
ZelCNC *inputsCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// Item names count from 1 while the table rows count from 0, so callers pass t + 1.
QString triggerItem(int t)
{
    return QString::asprintf("multidev-trigger-inputs-%d", t);
}

QString mappingItem(int m)
{
    return QString::asprintf("multidev-sensors-mapping-%d", m);
}

// Entries must keep the order they are given in, because the index of an entry, not its text, is
// what the profile holds.
KomboBox *combo(QWidget *parent, const QStringList &entries)
{
    auto *box = new KomboBox(parent);
    box->addItems(entries);
    return box;
}

SLabel *multidevInputsBoldLabel(const QString &text, QWidget *parent)
{
    auto *label = new SLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// Translation goes through the class because a free function has no tr context of its own.
// Numbering starts at 0, so "Input 7" sits at index 7 and is stored as 7.
QStringList inputEntries()
{
    QStringList entries;
    for (int i = 0; i < K2TabMultidevInputs::Inputs; ++i)
        entries << K2TabMultidevInputs::tr("Input") + QString::asprintf(" %d", i);
    return entries;
}

// Entry `index` selected; an index the list has no entry for leaves it blank.
void selectEntry(KomboBox *box, int index)
{
    // Index -1 is Qt's "nothing selected", the state storeAttribute later takes as the sign to
    // keep the stored text.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

// The attribute read as a decimal integer selects its entry (255 the entry `for255`, when
// given); text that is no integer leaves the list as it is.
void selectFromAttribute(KomboBox *box, const KXmlItem *item, const char *name, int for255 = -1)
{
    int value = 0;
    if (!KSettingsText::readInt(item->attribute(QLatin1String(name)), value))
        return;
    // The swap happens only where the caller passes for255. For an output, 255 selects entry 16
    // and 5 selects entry 5; for an input list, 255 lies beyond its 20 entries and blanks it.
    selectEntry(box, value == 255 && for255 >= 0 ? for255 : value);
}

// What a list stores under `name`: `value` for its entry, or the item's stored text when the
// list is blank (the stored index named no entry).
void storeAttribute(KXmlItem *item, const char *name, const KomboBox *box, int value,
                    const QString &before)
{
    // The test looks at the list itself, not at `value`, so a number worked out from index -1 is
    // never written.
    item->setAttribute(QLatin1String(name),
                       box->currentIndex() < 0 ? before : QString::number(value));
}

} // namespace

// The position in this list is the stored sensor number, so inserting or reordering names would
// change the meaning of saved mappings. Indexes 0 and 1 are the two alarms, 2 to 12 the servo
// drivers, 13 to 19 the single sensors, and 20 to 37 the limit switches in minus, plus pairs: 22
// is "-Y" and 23 is "+Y".
QStringList K2TabMultidevInputs::sensorNames()
{
    QStringList names{tr("Emergency Button"), tr("Collision Alarm")};
    for (const char *axis : {"X:", "X2:", "Y:", "Y2:", "Z:", "A:", "B:", "C:", "U:", "V:", "W:"})
        names << QLatin1String(axis) + tr("Servo driver ready");
    names << tr("Air Pressure") << tr("Gas Pressure") << tr("Oxygen Pressure") << tr("Coolant")
          << tr("Safety Switch") << tr("Motor Short Circuit") << tr("Spindle Driver Ready");
    for (const char *axis : {"X", "Y", "Z", "A", "B", "C", "U", "V", "W"}) {
        names << tr("Limit switch") + QStringLiteral(" -") + QLatin1String(axis);
        names << tr("Limit switch") + QStringLiteral(" +") + QLatin1String(axis);
    }
    return names;
}

K2TabMultidevInputs::K2TabMultidevInputs(QWidget *parent) : K4TWidget(parent)
{
    scrolled = new KScrolledPage(this);
    auto *layout = new QHBoxLayout(scrolled->page);
    auto *grid = new QGridLayout;
    layout->addLayout(grid, 1);
    layout->addStretch(1);
    buildTriggers(grid);
    buildMappings(grid);
    // The empty row below the last mapping takes the spare height, which keeps the rows above
    // packed together.
    grid->setRowStretch(FirstMappingRow + Mappings, 1);
    grid->setColumnStretch(MultidevInputsStretchColumn, 1);
    // init needs every widget of both tables. The two calls after it are needed as well:
    // stateChanged fires only on a change, so a switch that stays off through init would never
    // grey out its row.
    init();
    checkEnabled();
    checkMappingEnabled();
}

void K2TabMultidevInputs::buildTriggers(QGridLayout *grid)
{
    QWidget *content = scrolled->page;
    grid->addWidget(multidevInputsBoldLabel(tr("Triggers"), content), 0, LabelColumn, 1, TitleSpan,
                    Qt::AlignCenter);
    const QStringList headers{tr("Trigger#"), tr("Input#"), tr("Trigger"), tr("Output#"),
                              tr("Slot")};
    for (int c = 0; c < headers.size(); ++c)
        grid->addWidget(new SLabel(headers.at(c), content), 1, FirstComboColumn + c,
                        Qt::AlignCenter);
    grid->addWidget(new SLabel(tr("Devices"), content), 1, FirstDeviceColumn, 1, Devices,
                    Qt::AlignCenter);

    QStringList numbers;
    for (int n = 1; n <= TriggerNumbers; ++n)
        numbers << tr("Trigger#%1").arg(n);
    QStringList outputs;
    for (int o = 0; o < Outputs; ++o)
        outputs << tr("Out %1").arg(o);
    // Appended after outputs 0 to 15, which gives it index 16, the value of NotConnectedEntry.
    // Changing the number of outputs means changing that constant too.
    outputs << tr("Not connected");
    const QStringList inputs = inputEntries();
    // The index is stored as "edge": 0 for rising, 1 for falling.
    const QStringList edges{tr("Rising Edge"), tr("Falling Edge")};
    const QStringList slotEntries{tr("Stop Program")};

    for (int t = 0; t < Triggers; ++t) {
        const int row = FirstTriggerRow + t;
        auto *label = new SLabel(QString::asprintf("#%d", t + 1), content);
        label->setFixedWidth(MultidevInputsRowLabelWidth);
        grid->addWidget(label, row, LabelColumn, RowAlignment);
        triggerOn[size_t(t)] = new QCheckBox(content);
        grid->addWidget(triggerOn[size_t(t)], row, OnColumn, RowAlignment);
        triggerId[size_t(t)] = combo(content, numbers);
        triggerInput[size_t(t)] = combo(content, inputs);
        triggerEdge[size_t(t)] = combo(content, edges);
        triggerOutput[size_t(t)] = combo(content, outputs);
        triggerSlot[size_t(t)] = combo(content, slotEntries);
        // The order here must match the header texts above, since both are placed by counting
        // columns from FirstComboColumn.
        const std::array<KomboBox *, 5> boxes{triggerId[size_t(t)], triggerInput[size_t(t)],
                                              triggerEdge[size_t(t)], triggerOutput[size_t(t)],
                                              triggerSlot[size_t(t)]};
        for (size_t c = 0; c < boxes.size(); ++c)
            grid->addWidget(boxes[c], row, FirstComboColumn + int(c), RowAlignment);
        for (int d = 0; d < Devices; ++d) {
            auto *box = new QCheckBox(content);
            // The second index is the device's bit number in the trigger's stored mask.
            triggerDevice[size_t(t)][size_t(d)] = box;
            grid->addWidget(box, row, FirstDeviceColumn + d, RowAlignment);
        }
        // The slot walks all eight rows, including ones not built yet at this point. That works
        // because creating and connecting a box emits nothing; no switch may be changed before
        // both tables are complete.
        connect(triggerOn[size_t(t)], &QCheckBox::stateChanged, this,
                &K2TabMultidevInputs::checkEnabled);
    }
}

void K2TabMultidevInputs::buildMappings(QGridLayout *grid)
{
    QWidget *content = scrolled->page;
    grid->addWidget(multidevInputsBoldLabel(tr("Alarm inputs mapping"), content), MappingTitleRow,
                    LabelColumn, 1, TitleSpan, Qt::AlignCenter);
    const QStringList headers{tr("Dev#"), tr("Input#"), tr("Input type"), tr("Sensor name")};
    for (int c = 0; c < headers.size(); ++c)
        grid->addWidget(new SLabel(headers.at(c), content), MappingTitleRow + 1,
                        FirstComboColumn + c, Qt::AlignCenter);

    // Names count from 1 but indexes from 0, so "Device 3" is stored as dev 2.
    QStringList devices;
    for (int d = 1; d <= Devices; ++d)
        devices << tr("Device") + QLatin1Char(' ') + QString::number(d);
    const QStringList inputs = inputEntries();
    // The index doubles as the "closed" attribute: 0 for normally opened, 1 for normally closed.
    const QStringList kinds{tr("Normally opened"), tr("Normally closed")};
    const QStringList sensors = sensorNames();

    for (int m = 0; m < Mappings; ++m) {
        const int row = FirstMappingRow + m;
        auto *label = new SLabel(QString::asprintf("#%d", m + 1), content);
        label->setFixedWidth(MultidevInputsRowLabelWidth);
        grid->addWidget(label, row, LabelColumn, RowAlignment);
        mappingOn[size_t(m)] = new QCheckBox(content);
        grid->addWidget(mappingOn[size_t(m)], row, OnColumn, RowAlignment);
        mappingDevice[size_t(m)] = combo(content, devices);
        mappingInput[size_t(m)] = combo(content, inputs);
        mappingType[size_t(m)] = combo(content, kinds);
        mappingSensor[size_t(m)] = combo(content, sensors);
        const std::array<KomboBox *, 4> boxes{mappingDevice[size_t(m)], mappingInput[size_t(m)],
                                              mappingType[size_t(m)], mappingSensor[size_t(m)]};
        for (size_t c = 0; c < boxes.size(); ++c)
            grid->addWidget(boxes[c], row, FirstComboColumn + int(c), RowAlignment);
        connect(mappingOn[size_t(m)], &QCheckBox::stateChanged, this,
                &K2TabMultidevInputs::checkMappingEnabled);
    }
}

// Loads each row from its item. A row without an item only has its switch cleared; its lists and
// device boxes keep what they showed before.
void K2TabMultidevInputs::init()
{
    ZelCNC *cnc = inputsCore();
    if (!cnc)
        return;
    for (int t = 0; t < Triggers; ++t) {
        const KXmlItem *item = cnc->getItem(triggerItem(t + 1));
        if (!item) {
            triggerOn[size_t(t)]->setChecked(false);
            continue;
        }
        // The item's value is a bit mask of devices, bit 0 being the first. A value of 5 (binary
        // 101) checks the first and third boxes and clears the other six.
        const quint32 mask = quint32(iround(item->Value));
        for (int d = 0; d < Devices; ++d)
            triggerDevice[size_t(t)][size_t(d)]->setChecked((mask >> d) & 1u);
        // Only an explicit "no" switches a trigger off: an item written without the
        // attribute counts as on.
        triggerOn[size_t(t)]->setChecked(item->attribute(QStringLiteral("enabled")) !=
                                         QLatin1String("no"));
        selectFromAttribute(triggerOutput[size_t(t)], item, "output", NotConnectedEntry);
        selectFromAttribute(triggerInput[size_t(t)], item, "input");
        selectFromAttribute(triggerEdge[size_t(t)], item, "edge");
        selectFromAttribute(triggerId[size_t(t)], item, "id");
        int slot = 0;
        // Stored slot 16 selects entry 0, "Stop Program". Another number is tried as a plain
        // index, so 3 finds no entry and blanks the list.
        if (KSettingsText::readInt(item->attribute(QStringLiteral("slot")), slot))
            selectEntry(triggerSlot[size_t(t)], slot == StopProgramSlot ? 0 : slot);
    }
    for (int m = 0; m < Mappings; ++m) {
        const KXmlItem *item = cnc->getItem(mappingItem(m + 1));
        if (!item) {
            mappingOn[size_t(m)]->setChecked(false);
            continue;
        }
        mappingOn[size_t(m)]->setChecked(
            KSettingsText::isYes(item->attribute(QStringLiteral("enabled"))));
        selectFromAttribute(mappingInput[size_t(m)], item, "input");
        selectFromAttribute(mappingType[size_t(m)], item, "closed");
        selectFromAttribute(mappingDevice[size_t(m)], item, "dev");
        // The sensor number is the item's own value, while the other settings of a mapping are
        // attributes.
        selectEntry(mappingSensor[size_t(m)], iround(item->Value));
    }
}

// Rows that are switched off are written too, with their greyed settings, so switching one back on
// later brings those settings back.
void K2TabMultidevInputs::accept()
{
    if (!isVisible())
        return;
    ZelCNC *cnc = inputsCore();
    if (!cnc)
        return;
    for (int t = 0; t < Triggers; ++t) {
        // Inverse of the mask reading in init: first and third device checked give 1 | 4 = 5.
        int mask = 0;
        for (int d = 0; d < Devices; ++d) {
            if (triggerDevice[size_t(t)][size_t(d)]->isChecked())
                mask |= 1 << d;
        }
        KXmlItem *item = cnc->addItem(triggerItem(t + 1), mask);
        if (!item)
            continue;
        const int output = triggerOutput[size_t(t)]->currentIndex();
        const int slot = triggerSlot[size_t(t)]->currentIndex();
        // Reads the attribute as it stands before storeAttribute overwrites it, since arguments
        // are evaluated before the call.
        const auto keep = [item](const char *name) { return item->attribute(QLatin1String(name)); };
        storeAttribute(item, "id", triggerId[size_t(t)], triggerId[size_t(t)]->currentIndex(),
                       keep("id"));
        storeAttribute(item, "input", triggerInput[size_t(t)],
                       triggerInput[size_t(t)]->currentIndex(), keep("input"));
        // Entry 16 is written as 255 and entry 5 as 5. A blank list yields -1 here, but
        // storeAttribute then writes the kept text instead.
        storeAttribute(item, "output", triggerOutput[size_t(t)],
                       output == NotConnectedEntry ? NotConnectedOutput : output, keep("output"));
        storeAttribute(item, "slot", triggerSlot[size_t(t)], slot == 0 ? StopProgramSlot : slot,
                       keep("slot"));
        storeAttribute(item, "edge", triggerEdge[size_t(t)], triggerEdge[size_t(t)]->currentIndex(),
                       keep("edge"));
        item->setAttribute(QStringLiteral("enabled"),
                           KSettingsText::yesNo(triggerOn[size_t(t)]->isChecked()));
    }
    for (int m = 0; m < Mappings; ++m) {
        const QString name = mappingItem(m + 1);
        const KXmlItem *before = cnc->getItem(name);
        const int shown = mappingSensor[size_t(m)]->currentIndex();
        // addItem needs a value at once, so a blank sensor list is dealt with before the call: the
        // old item's value is reused, or 0 when there is no item yet.
        const int sensor = shown >= 0 ? shown : before ? iround(before->Value) : 0;
        KXmlItem *item = cnc->addItem(name, sensor);
        if (!item)
            continue;
        const auto keep = [item](const char *attribute) {
            return item->attribute(QLatin1String(attribute));
        };
        storeAttribute(item, "input", mappingInput[size_t(m)],
                       mappingInput[size_t(m)]->currentIndex(), keep("input"));
        storeAttribute(item, "closed", mappingType[size_t(m)],
                       mappingType[size_t(m)]->currentIndex(), keep("closed"));
        storeAttribute(item, "dev", mappingDevice[size_t(m)],
                       mappingDevice[size_t(m)]->currentIndex(), keep("dev"));
        item->setAttribute(QStringLiteral("enabled"),
                           KSettingsText::yesNo(mappingOn[size_t(m)]->isChecked()));
    }
    // Both calls come after the loops so that the core works from the complete new set of items,
    // not a half-written one.
    cnc->sendMultidevTriggersCfg();
    cnc->initMultidevSensorsMapping();
}

// Runs for a change of any trigger switch and refreshes all rows, so it needs no sender. Greying
// out a widget does not alter its value.
void K2TabMultidevInputs::checkEnabled()
{
    for (int t = 0; t < Triggers; ++t) {
        const bool on = triggerOn[size_t(t)]->isChecked();
        for (KomboBox *box : {triggerId[size_t(t)], triggerInput[size_t(t)], triggerEdge[size_t(t)],
                              triggerOutput[size_t(t)], triggerSlot[size_t(t)]})
            box->setEnabled(on);
        for (QCheckBox *box : triggerDevice[size_t(t)])
            box->setEnabled(on);
    }
}

void K2TabMultidevInputs::checkMappingEnabled()
{
    for (int m = 0; m < Mappings; ++m) {
        const bool on = mappingOn[size_t(m)]->isChecked();
        for (KomboBox *box : {mappingDevice[size_t(m)], mappingInput[size_t(m)],
                              mappingType[size_t(m)], mappingSensor[size_t(m)]})
            box->setEnabled(on);
    }
}

void K2TabMultidevInputs::resizeEvent(QResizeEvent *event)
{
    // The scrolled page is a plain child with no layout around it, so it has to be given the tab's
    // new size by hand.
    scrolled->resize(event->size());
    K4TWidget::resizeEvent(event);
}
