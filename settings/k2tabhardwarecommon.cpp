/*
 * Builds a settings page for board-wide hardware options and moves their values between the
 * widgets, the stored configuration items and the core object's record. The first show builds the
 * widgets, and each show then runs init, which loads the items into widgets and record. accept
 * goes the other way: it reads the widgets into locals, writes the items under the document lock,
 * updates the record and then sends the masks to the board. Output, input and ADC inversion bits
 * share one flat array of check boxes, addressed by a first index, so the same helpers pack, show
 * and flip any group.
 */
#include <settings/k2tabhardwarecommon.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/kbuilderitemcopy.h>
#include <settings/settingsshared.h>

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// These item and attribute names are the keys of the stored configuration. init and accept share
// them, so a changed name would make init miss the settings saved under the old one.
static const char Uart2Item[] = "cnc-variable-0xaa";
static const char FifoItem[] = "cnc-controller-cmd-fifo-size";
static const char PulseWidthItem[] = "controller-pulse-width";
static const char PulseFormatItem[] = "controller-pulse-format";
static const char OutputsItem[] = "controller-outputs-xor-mask";
static const char InputsItem[] = "controller-inputs-xor-mask";
static const char AdcItem[] = "controller-adc-inversion-mask";
static const char OverspeedItem[] = "cnc-qxxx-cfg";
static const char BugfixAttribute[] = "qx7-overspeed-g0";
static const char Overspeed2xAttribute[] = "overspeed-2x";

// The board variable that the UART2 item is bound to, on the main board.
static const int Uart2Variable = 170;
// The board cycle the core object counts with EtherCAT, s.
// Pulse-format codes of the core object.
static const int CwCcwFormat = 1;
static const int PulseDirFormat = 3;

// dynamic_cast gives null both when the global pointer is null and when it points to another kind
// of object. init and accept test the result before they use it.
static ZelCNC *hardwareCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// Writes the word in hex with a 0x prefix and without padding, so 17 becomes "0x11" and 0 becomes
// "0x0". The prefix lets the C-notation reader in hardwareMask take it back as hex.
static QString hardwareMaskText(quint32 word)
{
    return QStringLiteral("0x%1").arg(word, 0, 16);
}

// The text written here is what init reads back through yesFlag, so the two have to agree on the
// spelling.
static QString hardwareYesNo(const QCheckBox *box)
{
    return box->isChecked() ? QStringLiteral("yes") : QStringLiteral("no");
}

// A mask attribute or text in C notation, 32 bits; false, with `word` untouched, when it does
// not read.
static bool hardwareMask(const QString &text, quint32 &word)
{
    return ZelSettingsReader::cStyle(text, word);
}

// The filter edit's text with its blanks settled, as stored: `notNumber` for a text that is no
// number, `negative` for a negative one, `maximum` above it; a replaced text is shown in the
// edit. `value` takes the number stored.
static QString settledFilter(QLineEdit *edit, const char *notNumber, const char *negative,
                             double maximum, double &value)
{
    // simplified() trims the ends and collapses inner blanks, so " 0.5 " is stored as "0.5". A
    // difference in blanks alone does not rewrite the edit, because the later comparison uses the
    // simplified text.
    const QString typed = edit->text().simplified();
    QString text = typed;
    if (!ZelSettingsReader::real(typed, value))
        text = QLatin1String(notNumber);
    else if (value < 0)
        text = QLatin1String(negative);
    else if (value > maximum)
        text = QString::number(maximum);
    // A replaced text needs its number read again, since value still holds the rejected input.
    // With a maximum of 10000, typing 20000 stores and shows "10000" and sets value to 10000.
    if (text != typed) {
        value = text.toDouble();
        edit->setText(text);
    }
    return text;
}

// A filter attribute into its edit and the core's field: the text as stored when it reads as
// a number, else `fallback`.
static void loadFilter(const KXmlItem *item, const char *attribute, const char *fallback,
                       QLineEdit *edit, double &field)
{
    // A missing attribute reads as an empty string and is handled like any other text that fails
    // to parse. The field is set in both cases, so edit and record show the same number after
    // loading. No range is applied here; accept does that through settledFilter.
    const QString text = item->attribute(QLatin1String(attribute));
    double value = 0;
    if (ZelSettingsReader::real(text, value)) {
        edit->setText(text);
    } else {
        edit->setText(QLatin1String(fallback));
        value = QString(QLatin1String(fallback)).toDouble();
    }
    field = value;
}

// Creates the cell on first use and reuses it afterwards, because an empty position in a
// QTableWidget has no item and item() returns null. setItem hands ownership of the new cell to the
// table. Alignment is set at creation and stays when the text changes.
void tableSetText(QTableWidget *table, QString text, int row, int column)
{
    QTableWidgetItem *cell = table->item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setTextAlignment(Qt::AlignCenter);
        table->setItem(row, column, cell);
    }
    cell->setText(text);
}

K2TabHardwareCommon::K2TabHardwareCommon(QWidget *parent) : KScrolledPage(parent) {}

// Building waits for the first show, so until then the widget pointers are not usable; that is why
// init and accept test built. The flag is set before init runs, or init would return at once. As
// init runs on every show event, edits that were not accepted give way to the stored values
// wherever an item holds one.
void K2TabHardwareCommon::showEvent(QShowEvent *)
{
    if (!built) {
        build();
        built = true;
    }
    init();
}

// Creates the widgets in a grid with captions in column 0 and controls in columns 1 and 2, then
// connects the range buttons. It must run once only, since a second run would replace the widget
// pointers that the other methods use.
void K2TabHardwareCommon::build()
{
    auto *outer = new QHBoxLayout(page);
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    outer->addStretch(1);

    // The caller marks the caption with QT_TR_NOOP so that the translation tools find it, and tr()
    // looks it up here at run time. The label is returned so that a caller can adjust its size.
    const auto label = [this, grid](const char *text, int row) {
        auto *caption = new SLabel(tr(text), page);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(caption, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        return caption;
    };
    const auto rangeButton = [this](const char *text) {
        auto *button = new QPushButton(QLatin1String(text), page);
        button->setFixedSize(40, 32);
        return button;
    };
    // One bit: its number above its box.
    const auto bit = [this](int box, int number) {
        auto *cell = new QWidget(page);
        auto *column = new QVBoxLayout(cell);
        column->setSpacing(0);
        column->setContentsMargins(0, 0, 0, 0);
        auto *caption = new SLabel(QString::number(number), cell);
        caption->setAlignment(Qt::AlignCenter);
        caption->setFixedWidth(16);
        column->addWidget(caption, 0, Qt::AlignHCenter);
        // Stores the box under its flat index: outputs from 0, inputs from FirstInputBox, ADC
        // inputs from FirstAdcBox. boxWord, showWord and invertBoxes count upwards from a first
        // index, so the boxes of a group have to stay consecutive. The number shown above the box
        // is separate from that index.
        bits[box] = new QCheckBox(cell);
        column->addWidget(bits[box], 0, Qt::AlignHCenter);
        return cell;
    };
    // A row of 32 bits between two range buttons, in columns 1 and 2 of `row`.
    const auto bitRow = [this, grid, bit](QPushButton *left, int firstBox, int firstNumber,
                                          QPushButton *right, int row) {
        auto *line = new QWidget(page);
        auto *boxes = new QHBoxLayout(line);
        boxes->setSpacing(0);
        boxes->setContentsMargins(0, 0, 0, 0);
        left->setParent(line);
        boxes->addWidget(left);
        for (int i = 0; i < 32; ++i)
            boxes->addWidget(bit(firstBox + i, firstNumber + i));
        right->setParent(line);
        boxes->addWidget(right);
        grid->addWidget(line, row, 1, 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
    };

    const char *const outputTexts[] = {"0-15", "16-31", "32-47", "48-63"};
    // The buttons are made before the rows because bitRow places a finished button at each end of
    // its line.
    for (int i = 0; i < 4; ++i)
        outputRanges[i] = rangeButton(outputTexts[i]);
    const char *const inputTexts[] = {"0-15", "16-31", "32-47", "48-63", "64-71", "72-95"};
    for (int i = 0; i < 6; ++i)
        inputRanges[i] = rangeButton(inputTexts[i]);

    label(QT_TR_NOOP("Output bits inversion"), 0);
    bitRow(outputRanges[0], 0, 0, outputRanges[1], 0);
    bitRow(outputRanges[2], 32, 32, outputRanges[3], 1);
    label(QT_TR_NOOP("Input bits inversion"), 2);
    bitRow(inputRanges[0], FirstInputBox, 0, inputRanges[1], 2);
    bitRow(inputRanges[2], FirstInputBox + 32, 32, inputRanges[3], 3);
    bitRow(inputRanges[4], FirstInputBox + 64, 64, inputRanges[5], 4);

    label(QT_TR_NOOP("Input pins filter, [ms]"), 5);
    inputFilter = new QLineEdit(page);
    inputFilter->setFixedWidth(100);
    grid->addWidget(inputFilter, 5, 1, Qt::AlignLeft | Qt::AlignVCenter);
    // The table has to exist before it is placed on the next line. It spans rows 5 to 9 of column
    // 2, beside the filters and pulse settings, while the bit rows above spread over columns 1 and
    // 2.
    buildPulseTable();
    grid->addWidget(pulseTable, 5, 2, 5, 1, Qt::AlignLeft | Qt::AlignTop);

    label(QT_TR_NOOP("Keypad filter (QX7), [ms]"), 6);
    keypadFilter = new QLineEdit(page);
    keypadFilter->setFixedWidth(100);
    grid->addWidget(keypadFilter, 6, 1, Qt::AlignLeft | Qt::AlignVCenter);

    label(QT_TR_NOOP("ADC inputs inversion"), 7);
    auto *adc = new QWidget(page);
    auto *adcBoxes = new QHBoxLayout(adc);
    adcBoxes->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < AdcInputs; ++i)
        adcBoxes->addWidget(bit(FirstAdcBox + i, i));
    grid->addWidget(adc, 7, 1, Qt::AlignLeft | Qt::AlignVCenter);

    label(QT_TR_NOOP("Pulse width"), 8);
    auto *widths = new QHBoxLayout;
    // Each entry's text equals its index, so the current index can be used directly as the 3-bit
    // code in init and accept.
    const QStringList codes{"0", "1", "2", "3", "4", "5", "6", "7"};
    // The loop variable is a reference to the pointer, so the assignment fills the member array
    // and not a copy.
    for (KomboBox *&combo : pulseWidth) {
        combo = new KomboBox(page);
        combo->setFixedWidth(60);
        combo->insertItems(0, codes);
        widths->addWidget(combo);
    }
    widths->addStretch(1);
    grid->addLayout(widths, 8, 1);

    label(QT_TR_NOOP("Pulse format"), 9);
    pulseFormat = new KomboBox(page);
    // The order is relied on elsewhere: index 1 means CW/CCW in both init and accept, so inserting
    // or swapping entries would change what gets stored and sent.
    pulseFormat->insertItems(0, {QStringLiteral("PULSE/DIR"), QStringLiteral("CW/CCW")});
    grid->addWidget(pulseFormat, 9, 1, Qt::AlignLeft | Qt::AlignVCenter);

    label(QT_TR_NOOP("UART2 setup"), 10)->setFixedWidth(200);
    uart2 = new KomboBox(page);
    // The index itself is the stored value and the number passed on as variable 170, so "Modbus
    // #2" is saved as 2. Reordering the list would give existing configurations another meaning.
    uart2->insertItems(0, {QStringLiteral("External zelTHC"), QStringLiteral("IPG Laser control"),
                           QStringLiteral("Modbus #2"), QStringLiteral("Hypertherm Interface"),
                           QStringLiteral("Capacitive Height Sensor")});
    grid->addWidget(uart2, 10, 1, Qt::AlignLeft | Qt::AlignVCenter);

    label(QT_TR_NOOP("Command Buffer Size"), 11)->setFixedWidth(200);
    commandBuffer = new KomboBox(page);
    commandBuffer->insertItems(0, {QStringLiteral("8k  (OLD firmware)"),
                                   QStringLiteral("16k (QX6,QX7,QX10,QX15)")});
    grid->addWidget(commandBuffer, 11, 1, Qt::AlignLeft | Qt::AlignVCenter);

    SLabel *bugfix = label(QT_TR_NOOP("QX6-QX10 Overspeed bugfix"), 12);
    bugfix->setFixedSize(200, 25);
    bugfix->setWordWrap(true);
    overspeedBugfix = new QCheckBox(page);
    grid->addWidget(overspeedBugfix, 12, 1, Qt::AlignLeft | Qt::AlignVCenter);
    label(QT_TR_NOOP("Overspeed 2X"), 13)->setFixedSize(200, 25);
    overspeed2x = new QCheckBox(page);
    grid->addWidget(overspeed2x, 13, 1, Qt::AlignLeft | Qt::AlignVCenter);

    // The empty row 14 and column 3 take up the spare space, so the controls stay packed at the
    // top left.
    grid->setRowStretch(14, 1);
    grid->setColumnStretch(3, 1);

    using Slot = void (K2TabHardwareCommon::*)();
    // Slots stand in the same order as the buttons, so index i pairs outputRanges[i] with the slot
    // for its sixteen boxes. The connection is to pressed, so the bits flip when the button goes
    // down and not on release.
    const Slot outputSlots[] = {&K2TabHardwareCommon::ob0pressed, &K2TabHardwareCommon::ob1pressed,
                                &K2TabHardwareCommon::ob2pressed, &K2TabHardwareCommon::ob3pressed};
    for (int i = 0; i < 4; ++i)
        connect(outputRanges[i], &QPushButton::pressed, this, outputSlots[i]);
    const Slot inputSlots[] = {&K2TabHardwareCommon::b0pressed, &K2TabHardwareCommon::b1pressed,
                               &K2TabHardwareCommon::b2pressed, &K2TabHardwareCommon::b3pressed,
                               &K2TabHardwareCommon::b4pressed, &K2TabHardwareCommon::b5pressed};
    for (int i = 0; i < 6; ++i)
        connect(inputRanges[i], &QPushButton::pressed, this, inputSlots[i]);
}

// Fills a reference table of pulse widths per board family. Its cells are not read back; the
// choice is made in the three pulseWidth boxes.
void K2TabHardwareCommon::buildPulseTable()
{
    pulseTable = new QTableWidget(5, 9, page);
    pulseTable->setFixedSize(562, 122);
    // The columns add up to 80 + 8 × 60 = 560 pixels, which fits the fixed width of 562, so no
    // horizontal scroll bar is needed. A wider or additional column needs a larger fixed size, or
    // it would be cut off.
    pulseTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pulseTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pulseTable->horizontalHeader()->hide();
    pulseTable->verticalHeader()->hide();
    pulseTable->setColumnWidth(0, 80);
    for (int c = 1; c < 9; ++c)
        pulseTable->setColumnWidth(c, 60);
    for (int r = 0; r < 5; ++r)
        pulseTable->setRowHeight(r, 20);
    // Column c stands for code c - 1, because column 0 holds the board names. Code 3 is thus
    // column 4, which reads "1.0 us" in the QX6 row.
    for (int c = 1; c < 9; ++c)
        tableSetText(pulseTable, QString::number(c - 1), 0, c);
    static const char *const Rows[4][9] = {
        {"QX1", "0.32 us", "0.64 us", "0.96 us", "1.28 us", "1.60 us", "1.92 us", "2.24 us",
         "5.0  us"},
        {"QX3", "0.16 us", "0.32 us", "0.48 us", "0.64 us", "0.8  us", "0.96 us", "1.12 us",
         "2.5  us"},
        {"QX6, QX7, QX8", "0.13 us", "0.25 us", "0.50 us", "1.0 us", "2.0 us", "4.0 us", "8.0 us",
         "12 us"},
        {"QX10, QX12", "0.13 us", "0.25 us", "0.50 us", "1.0 us", "2.0 us", "4.0 us", "8.0 us",
         "10 us"},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 9; ++c)
            tableSetText(pulseTable, QLatin1String(Rows[r][c]), r + 1, c);
}

// Flips sixteen consecutive boxes one by one and does not set them all alike, so a second press
// restores the earlier pattern. The change stays in the widgets until accept. The caller must make
// sure that first + 15 is still inside the array.
void K2TabHardwareCommon::invertBoxes(int first)
{
    for (int i = first; i < first + 16; ++i)
        bits[i]->setChecked(!bits[i]->isChecked());
}

void K2TabHardwareCommon::ob0pressed() { invertBoxes(0); }
void K2TabHardwareCommon::ob1pressed() { invertBoxes(16); }
void K2TabHardwareCommon::ob2pressed() { invertBoxes(32); }
void K2TabHardwareCommon::ob3pressed() { invertBoxes(48); }
// Input slots add FirstInputBox, since the inputs follow their own base in the shared array;
// without it the button would flip output bits.
void K2TabHardwareCommon::b0pressed() { invertBoxes(FirstInputBox); }
void K2TabHardwareCommon::b1pressed() { invertBoxes(FirstInputBox + 16); }
void K2TabHardwareCommon::b2pressed() { invertBoxes(FirstInputBox + 32); }
void K2TabHardwareCommon::b3pressed() { invertBoxes(FirstInputBox + 48); }
// "64-71" and "72-95" turn sixteen inputs each, as every other range button does.
void K2TabHardwareCommon::b4pressed() { invertBoxes(FirstInputBox + 64); }
void K2TabHardwareCommon::b5pressed() { invertBoxes(FirstInputBox + 80); }

// Packs count boxes into a word, with the box at first + i as bit i. Boxes 0 and 4 checked give 1
// + 16 = 17. The one is cast to quint32 so that the shift by 31 stays within an unsigned type, and
// count must not exceed 32.
quint32 K2TabHardwareCommon::boxWord(int first, int count) const
{
    quint32 word = 0;
    for (int i = 0; i < count; ++i)
        if (bits[first + i]->isChecked())
            word |= quint32(1) << i;
    return word;
}

// Inverse of boxWord: bit i goes to the box at first + i, so 17 checks the first and the fifth box
// and clears the others. Bits at or above count are not shown.
void K2TabHardwareCommon::showWord(int first, quint32 word, int count)
{
    for (int i = 0; i < count; ++i)
        bits[first + i]->setChecked((word >> i) & 1u);
}

// Loads each setting on its own, and a missing item leaves its widgets and record fields as they
// are. The record is updated along with the widgets for the masks, filters and overspeed options,
// but nothing is sent to the board from here.
void K2TabHardwareCommon::init()
{
    ZelCNC *core = hardwareCore();
    if (!built || !core)
        return;
    ZelCNC &cnc = *core;
    const ZelSettingsReader reader(cnc);
    const auto item = [&reader](const char *name) { return reader.item(QLatin1String(name)); };

    if (const KXmlItem *uart = item(Uart2Item)) {
        // A use the list does not hold would leave the box without a choice, which a save would
        // send to the board as variable 170 = -1; such a value leaves the box as it is.
        const int use = iround(uart->Value);
        if (use >= 0 && use < uart2->count())
            uart2->setCurrentIndex(use);
        else
            qDebug() << "K2TabHardwareCommon: no UART2 use" << use << "in" << Uart2Item;
    }
    if (const KXmlItem *fifo = item(FifoItem))
        commandBuffer->setCurrentIndex(iround(fifo->Value) == 8192 ? 0 : 1);

    if (cnc.ecat_enabled) {
        // EtherCAT runs the board at its own cycle, without either overspeed option.
        cnc.xml_cfg.qx7_overspeed_g0 = false;
        cnc.xml_cfg.overspeed_2x = false;
        cnc.interpolation_period = EcatCycle;
    } else if (const KXmlItem *overspeed = item(OverspeedItem)) {
        const bool bugfix =
            ZelSettingsReader::yesFlag(overspeed->attribute(QLatin1String(BugfixAttribute)));
        const bool doubled =
            ZelSettingsReader::yesFlag(overspeed->attribute(QLatin1String(Overspeed2xAttribute)));
        overspeedBugfix->setChecked(bugfix);
        overspeed2x->setChecked(doubled);
        cnc.xml_cfg.qx7_overspeed_g0 = bugfix;
        cnc.xml_cfg.overspeed_2x = doubled;
    }

    if (const KXmlItem *width = item(PulseWidthItem)) {
        // One number holds three 3-bit codes, the first in the lowest bits. For 83 the boxes get
        // 83 & 7 = 3, (83 >> 3) & 7 = 2 and (83 >> 6) & 7 = 1. The mask keeps each index within
        // the eight entries.
        const int code = iround(width->Value);
        for (int i = 0; i < 3; ++i)
            pulseWidth[i]->setCurrentIndex((code >> (3 * i)) & 7);
    }
    // The comparison is exact, so any text other than "cw-ccw", an empty one included, selects
    // PULSE/DIR.
    if (const KXmlItem *format = item(PulseFormatItem))
        pulseFormat->setCurrentIndex(format->TextValue == QLatin1String("cw-ccw") ? 1 : 0);

    if (const KXmlItem *outputs = item(OutputsItem)) {
        // Both words or neither: the start-up reader takes the outputs only with "hi64".
        quint32 low = 0;
        quint32 high = 0;
        const bool lowRead = hardwareMask(outputs->TextValue, low);
        // The "hi64" attribute carries outputs 32 to 63, the upper half of a 64-bit mask, and so
        // goes to the boxes from 32 on.
        if (hardwareMask(outputs->attribute(QStringLiteral("hi64")), high)) {
            if (!lowRead)
                low = 0;
            cnc.outputsXorMasks[0] = low;
            cnc.outputsXorMasks[1] = high;
            showWord(0, low);
            showWord(32, high);
        }
    }

    if (const KXmlItem *inputs = item(InputsItem)) {
        quint32 word = 0;
        if (hardwareMask(inputs->TextValue, word))
            showWord(FirstInputBox, word);
        cnc.inputs_xor_mask = word;
        word = 0;
        // The item's text covers inputs 0 to 31, "hi64" covers 32 to 63 and "hi96" covers 64 to
        // 95. A high word that does not read leaves its boxes and its record field unchanged.
        if (hardwareMask(inputs->attribute(QStringLiteral("hi64")), word)) {
            cnc.inputs_xor_mask_hi64 = word;
            showWord(FirstInputBox + 32, word);
        }
        if (hardwareMask(inputs->attribute(QStringLiteral("hi96")), word)) {
            cnc.inputs_xor_mask_hi96 = word;
            showWord(FirstInputBox + 64, word);
        }
        // The fallbacks "0.1" and "5" match those accept uses for a text that is no number, so a
        // bad attribute and a bad entry settle on the same value.
        loadFilter(inputs, "ifilter", "0.1", inputFilter, cnc.ifilter);
        loadFilter(inputs, "kfilter", "5", keypadFilter, cnc.kfilter);
    }

    if (const KXmlItem *adc = item(AdcItem)) {
        quint32 word = 0;
        // The count limits the display to the ADC boxes that exist; a full 32-bit run would go
        // past their group.
        if (hardwareMask(adc->TextValue, word))
            showWord(FirstAdcBox, word, AdcInputs);
        cnc.adc_inversion_mask = word;
    }
}

// Works only on a page that is built and visible, so a page that is hidden or was never opened
// changes neither items nor record. The values are read once at the start, which makes the items,
// the record and the messages to the board agree.
void K2TabHardwareCommon::accept()
{
    ZelCNC *core = hardwareCore();
    if (!built || !isVisible() || !core)
        return;
    ZelCNC &cnc = *core;
    qDebug() << "void K2TabHardwareCommon::accept()";

    const int uartIndex = uart2->currentIndex();
    // These are byte counts and not list indexes; init maps 8192 back to the first entry.
    const int fifo = commandBuffer->currentIndex() == 1 || commandBuffer->currentIndex() == 2
                         ? 16384
                         : 8192;
    // Packs the three codes the way init unpacks them: choices 3, 2 and 1 give 3 + 16 + 64 = 83.
    // The shifts bind tighter than the bitwise or, so no parentheses are needed.
    const int pulseCode = pulseWidth[0]->currentIndex() | pulseWidth[1]->currentIndex() << 3 |
                          pulseWidth[2]->currentIndex() << 6;
    const bool cwCcw = pulseFormat->currentIndex() == 1;
    const quint32 inputs[3] = {boxWord(FirstInputBox), boxWord(FirstInputBox + 32),
                               boxWord(FirstInputBox + 64)};
    const quint32 adc = boxWord(FirstAdcBox, AdcInputs);
    const quint32 outputs[2] = {boxWord(0), boxWord(32)};
    double ifilter = 0;
    // May also rewrite the edit, so the user sees the value that is stored. Input that is no
    // number and a negative one both become "0.1", and the upper limit is 10000.
    const QString ifilterText = settledFilter(inputFilter, "0.1", "0.1", 10000, ifilter);
    double kfilter = 0;
    // The keypad filter treats the two bad cases differently: "abc" becomes 5, while -3 becomes 1.
    // Anything above 250 is stored as 250.
    const QString kfilterText = settledFilter(keypadFilter, "5", "1", 250, kfilter);

    {
        // The writer copies the documents under this lock; the attributes below change items
        // through their pointers.
        QMutexLocker lock(cnc.registry().documentLock());
        KXmlItem *overspeed = KBuilderItemCopy::addItem(cnc, QLatin1String(OverspeedItem), 0);
        // The returned pointer is tested before its attributes are set, as with the mask items
        // below.
        if (!cnc.ecat_enabled && overspeed) {
            overspeed->setAttribute(QLatin1String(BugfixAttribute), hardwareYesNo(overspeedBugfix));
            overspeed->setAttribute(QLatin1String(Overspeed2xAttribute),
                                    hardwareYesNo(overspeed2x));
        }
        cnc.addItem(QLatin1String(Uart2Item), uartIndex);
        cnc.addItem(QLatin1String(FifoItem), fifo);
        cnc.addItem(QLatin1String(PulseWidthItem), pulseCode);
        cnc.addItem(QLatin1String(PulseFormatItem),
                    cwCcw ? QStringLiteral("cw-ccw") : QStringLiteral("pulse-dir"));
        if (KXmlItem *item = cnc.addItem(QLatin1String(InputsItem), hardwareMaskText(inputs[0]))) {
            // Each attribute has to carry the same 32 inputs that init expects under that name:
            // inputs[1] holds 32 to 63 and inputs[2] holds 64 to 95.
            item->setAttribute(QStringLiteral("hi64"), hardwareMaskText(inputs[1]));
            item->setAttribute(QStringLiteral("hi96"), hardwareMaskText(inputs[2]));
            item->setAttribute(QStringLiteral("ifilter"), ifilterText);
            item->setAttribute(QStringLiteral("kfilter"), kfilterText);
        }
        cnc.addItem(QLatin1String(AdcItem), hardwareMaskText(adc));
        if (KXmlItem *item = cnc.addItem(QLatin1String(OutputsItem), hardwareMaskText(outputs[0])))
            item->setAttribute(QStringLiteral("hi64"), hardwareMaskText(outputs[1]));
    }

    // Same rule as in init: with EtherCAT both options are false in the record, whatever the check
    // boxes show.
    if (cnc.ecat_enabled) {
        cnc.xml_cfg.qx7_overspeed_g0 = false;
        cnc.xml_cfg.overspeed_2x = false;
        cnc.interpolation_period = EcatCycle;
    } else {
        cnc.xml_cfg.qx7_overspeed_g0 = overspeedBugfix->isChecked();
        cnc.xml_cfg.overspeed_2x = overspeed2x->isChecked();
    }
    // Sent at once only when the core object carries the variable and it changed; otherwise
    // the next configuration push sends it.
    cnc.updateXmlCncVar(ZelCNC::MainBoardSlave, Uart2Variable, uartIndex);
    // The format passed here is the core object's own code, 1 or 3, and not the combo box index,
    // which is 0 or 1.
    cnc.setPulseWidth(pulseCode, cwCcw ? CwCcwFormat : PulseDirFormat);

    // The mailbox senders read these fields, so all of them are set first.
    cnc.inputs_xor_mask = inputs[0];
    cnc.inputs_xor_mask_hi64 = inputs[1];
    cnc.inputs_xor_mask_hi96 = inputs[2];
    // The numbers come from settledFilter, so they match the texts stored in the attributes even
    // where the typed input was replaced.
    cnc.ifilter = ifilter;
    cnc.kfilter = kfilter;
    cnc.adc_inversion_mask = adc;
    qDebug().noquote() << "zelcnc->allInOne.adc_inversion_mask=x0;" + QString::number(adc, 16);
    cnc.outputsXorMasks[0] = outputs[0];
    cnc.outputsXorMasks[1] = outputs[1];
    cnc.sendInputsXorMask();
    cnc.sendOutputsXorMask(outputs[0], outputs[1]);
}
