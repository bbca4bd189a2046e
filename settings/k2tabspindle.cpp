/*
 * Builds the spindle settings page on its first show and moves its values between the controls,
 * the profile's items and the core object. The build first shows what the core object runs with,
 * then loads the profile over it; later shows repeat the profile load. Accepting goes the other
 * way: profile items are written, the core object's fields follow, and the DAC channel and Modbus
 * setup go to the board after their fields are set. Several settings are stored as combo box
 * indexes, so the order of those lists is part of the profile format. The voltage plot reads the
 * controls themselves, so it also shows edits not yet accepted.
 */
#include <settings/k2tabspindle.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/device_var_array_t.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/kscreenmessages.h>
#include <screen/ksvgdisplay.h>
#include <screen/slabel.h>
#include <screen/splotwidget.h>
#include <settings/ksettingstext.h>
#include <settings/settingsshared.h>

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>

namespace
{

// The inverters' enable G-variables, 7221 for inverter 0 to 7224 for inverter 3.
constexpr int InverterEnableVariable = 7221;
constexpr int OverspeedVariable = 7073;
constexpr int SpindleSpeedVariable = 7371;
// The output voltage at full scale (V) and the DAC units that give it.
constexpr double FullScaleVolts = 10.0;
// Converts the voltage offset from DAC units to volts: 4096 units are 10 V, so an offset of 200
// units lifts the curve by 200 * 10 / 4096 = 0.488 V.
constexpr double DacFullScale = 4096.0;
// The points run from k = 0 to 99, so the last one lies at 99 % of the maximum speed, not on it.
constexpr int PlotPoints = 100;
// The plot's x axis runs this far past the maximum speed, rpm.
constexpr int PlotSpeedMargin = 1000;
// Must equal the length of the encoder list made in build: "Not used", twelve QX5 entries and two
// QX1 entries. init checks a stored index against it.
constexpr int EncoderEntries = 15;
// Must equal the number of bus speeds listed in build, because loadModbus checks the stored index
// against it.
constexpr int BusSpeedEntries = 9;
// The output kinds by their index in the output combo box.
enum OutputKind { Dac10V = 0, ModbusOutput = 1, ServoSpindle = 2 };

const char *const DarkRed = "#8b0000";

// Null when the global object is missing or is of another type. Methods called from outside test
// for that; loadModbus, acceptModbus and acceptVoltageSetting rely on their caller having done so.
ZelCNC *spindleCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// The label has no parent yet. It gets one when it is added to a layout that belongs to the page,
// which then owns it; the other helpers here work the same way.
SLabel *caption(const QString &text, bool bold = false)
{
    auto *label = new SLabel(text);
    if (bold) {
        QFont font = label->font();
        font.setWeight(75);
        label->setFont(font);
    }
    return label;
}

// A width of 0 leaves the size to the layout.
KomboBox *comboBox(const QStringList &entries, int width = 0)
{
    auto *box = new KomboBox;
    box->addItems(entries);
    if (width > 0)
        box->setFixedWidth(width);
    return box;
}

QPushButton *button(const QString &text, int width)
{
    auto *made = new QPushButton(text);
    made->setFixedWidth(width);
    return made;
}

KSvgDisplay *clockDisplay()
{
    auto *display = new KSvgDisplay(nullptr, nullptr);
    display->setRange(0, 11, true);
    display->load(QStringLiteral("clock"), QStringLiteral("glukala*"));
    display->setFixedSize(20, 20);
    return display;
}

void setDarkRed(SLabel *label)
{
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(DarkRed)));
}

} // namespace

K2TabSpindle::K2TabSpindle(QWidget *parent) : KScrolledPage(parent)
{
    // Made here and not in build, so it exists before the first show, while the controls are still
    // null.
    messages = new KScreenMessages(this);
}

K2TabSpindle::~K2TabSpindle()
{
    // The plot's curve refers to the point lists, which go before the plot does.
    if (plot) {
        // updatePlot allocates the curves, so they are deleted here. qDeleteAll leaves the
        // pointers in the list, hence the clear: the plot is destroyed later, by the base class,
        // and must not find them.
        qDeleteAll(plot->graphs);
        plot->graphs.clear();
    }
}

device_var_array_t *K2TabSpindle::inverterRecord(int n) const
{
    ZelCNC *cnc = spindleCore();
    // The range test stands before the array access, so n = -1 or n = 4 gives null instead of
    // reading outside the array.
    if (!cnc || n < 0 || n >= Inverters || inverterDevices[size_t(n)] == NoDevice)
        return nullptr;
    return findDeviceRecord(cnc->deviceVariables, inverterDevices[size_t(n)]);
}

void K2TabSpindle::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    // The controls must exist before the loop below touches the inverter boxes.
    if (!built)
        build();
    // The boxes first take the state of the enable variables. The init that follows sets them
    // again from "inverters-selected" when the profile has a "spindle-modbus-config" item, so the
    // variables decide only without that item.
    if (ZelCNC *cnc = spindleCore())
        for (int n = 0; n < Inverters; ++n)
            inverterBoxes[size_t(n)]->setChecked(cnc->getIVariable(InverterEnableVariable + n) !=
                                                 0);
    init();
}

void K2TabSpindle::resizeEvent(QResizeEvent *event)
{
    KScrolledPage::resizeEvent(event);
}

void K2TabSpindle::build()
{
    // Set before the work is done because init, called near the end of this method, returns at
    // once while the flag is false.
    built = true;
    auto *outer = new QHBoxLayout(page);
    auto *grid = new QGridLayout;
    // The grid and the empty stretch have equal factors, so they share the page's spare width
    // evenly.
    outer->addLayout(grid, 1);
    outer->addStretch(1);
    const Qt::Alignment leftCentred = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment rightCentred = Qt::AlignRight | Qt::AlignVCenter;
    auto captionAt = [grid, leftCentred](int row, SLabel *label) {
        grid->addWidget(label, row, 0, leftCentred);
    };
    // Puts a row of controls into one grid row across several columns and returns it for the
    // caller to fill. Without an alignment the row fills its cells.
    auto boxOver = [grid](int row, int column, int columns, Qt::Alignment alignment = {}) {
        auto *box = new QHBoxLayout;
        grid->addLayout(box, row, column, 1, columns, alignment);
        return box;
    };
    const QString limits = QLatin1Char(' ') + tr("(Min, Max, Step)");

    captionAt(0, caption(tr("Spindle Speed, [rpm]") + limits));
    QHBoxLayout *speeds = boxOver(0, 1, 3);
    // The lower bounds of the spin boxes matter beyond the screen: init and accept copy the boxes'
    // bounded values into the core object.
    minSpeed = spinBox(1, 100000);
    // Until the profile says otherwise the page shows the maximum the core object assumes.
    maxSpeed = spinBox(100, 100000);
    maxSpeed->setValue(DefaultMaxSpeed);
    speedStep = spinBox(1, 10000);
    speeds->addWidget(minSpeed);
    speeds->addWidget(maxSpeed);
    speeds->addWidget(speedStep);

    captionAt(1, caption(tr("Spindle Overspeed, [%]") + limits));
    QHBoxLayout *overspeed = boxOver(1, 1, 3);
    // The two ranges meet at 100, so the minimum cannot exceed the maximum whatever is entered.
    overspeedMin = spinBox(1, 100);
    overspeedMax = spinBox(100, 500);
    overspeedStep = spinBox(1, 50);
    overspeed->addWidget(overspeedMin);
    overspeed->addWidget(overspeedMax);
    overspeed->addWidget(overspeedStep);

    captionAt(2, caption(tr("Encoder channel")));
    // The profile stores the index, not the name: 0 is "Not used", 1 is "QX5-Encoder 00", 12 is
    // "QX5-Encoder 11" and 14 is "QX1-Encoder 02". Inserting or moving an entry would change the
    // meaning of stored profiles.
    QStringList encoders{tr("Not used")};
    for (int i = 0; i < 12; ++i)
        encoders << QString::asprintf("QX5-Encoder %02d", i);
    encoders << QStringLiteral("QX1-Encoder 01") << QStringLiteral("QX1-Encoder 02");
    encoderChannel = comboBox(encoders, 150);
    grid->addWidget(encoderChannel, 2, 1, leftCentred);

    captionAt(3, caption(tr("Encoder pulses per revolution")));
    encoderPulses = spinBox(1, 1000000, 120);
    grid->addWidget(encoderPulses, 3, 1, leftCentred);

    captionAt(4, caption(tr("QX10/QX15 DAC channel")));
    dacChannel = spinBox(0, 7, 120);
    grid->addWidget(dacChannel, 4, 1, leftCentred);

    captionAt(5, caption(tr("Voltage offset, units")));
    voltageOffset = new QLineEdit;
    grid->addWidget(voltageOffset, 5, 1, leftCentred);

    captionAt(6, caption(tr("Voltage ratio, units")));
    voltageRatio = new QLineEdit;
    grid->addWidget(voltageRatio, 6, 1, leftCentred);

    plot = new SPlotWidget;
    plot->setFixedSize(400, 200);
    // Spans rows 2 to 10 and columns 2 and 3, beside the encoder, voltage and bus fields.
    grid->addWidget(plot, 2, 2, 9, 2, leftCentred);

    captionAt(7, caption(tr("RS485/Modbus communication"), true));
    // The entries must stay in the order of OutputKind, whose values are compared with the current
    // index.
    output = comboBox(
        {QStringLiteral("DAC 10V"), QStringLiteral("Modbus"), QStringLiteral("Servo Spindle")});
    grid->addWidget(output, 7, 1, leftCentred);

    captionAt(8, caption(tr("Speed ratio (modbus)")));
    speedRatio = new QLineEdit;
    grid->addWidget(speedRatio, 8, 1, leftCentred);

    captionAt(9, caption(tr("RS485 speed")));
    // Stored by index, so "9600" is kept as 3. A new speed belongs at the end, together with a
    // larger BusSpeedEntries.
    busSpeed = comboBox(
        {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "76800", "115200"}, 150);
    grid->addWidget(busSpeed, 9, 1, leftCentred);

    QHBoxLayout *connection = boxOver(10, 0, 5, rightCentred);
    SLabel *connectionCaption = caption(tr("Connection"));
    connectionCaption->setFixedWidth(150);
    connection->addWidget(connectionCaption);
    // The core object's line format is derived from the indexes of these three lists: index 1
    // means 8 data bits or 2 stop bits, and parity is 0 for N, 1 for O and 2 for E. The profile
    // keeps the texts instead.
    dataBits = comboBox({"7", "8"}, 80);
    parity = comboBox({"N", "O", "E"}, 80);
    stopBits = comboBox({"1", "2"}, 80);
    connection->addWidget(dataBits);
    connection->addWidget(parity);
    connection->addWidget(stopBits);
    connection->addStretch(1);

    QHBoxLayout *addresses = boxOver(11, 0, 4, rightCentred);
    addresses->addWidget(caption(tr("Inverter Address")));
    for (int n = 0; n < Inverters; ++n) {
        auto *box = new QCheckBox;
        inverterBoxes[size_t(n)] = box;
        // The range starts at -1 because loadModbus shows that value for an inverter whose address
        // is missing or unreadable.
        addressBoxes[size_t(n)] = spinBox(-1, 255, 100);
        addresses->addWidget(box);
        addresses->addWidget(addressBoxes[size_t(n)]);
        // stateChanged also fires when the page sets a box from the profile or the variables,
        // while clicked, connected next, fires for the operator's action and not for setChecked.
        connect(box, &QCheckBox::stateChanged, this, &K2TabSpindle::checkEnabled);
        connect(box, &QCheckBox::clicked, this, [this, n] { headEnableClicked(n); });
    }
    addresses->addStretch(1);

    note = caption(tr("Inverter Modbus address should be 16 or more. Addresses 0...15 reserved "
                      "for Non-Modbus devices."));
    note->setWordWrap(true);
    note->setMinimumWidth(500);
    setDarkRed(note);
    grid->addWidget(note, 12, 0, 1, 4, leftCentred);
    grid->setRowMinimumHeight(12, 30);

    QHBoxLayout *activity = boxOver(13, 0, 4, rightCentred);
    SLabel *messagesCaption = caption(tr("Messages") + QLatin1Char(':'));
    messagesCaption->setAlignment(rightCentred);
    messagesDisplay = clockDisplay();
    SLabel *exceptionsCaption = caption(tr("Exceptions") + QLatin1Char(':'));
    exceptionsCaption->setAlignment(rightCentred);
    exceptionsDisplay = clockDisplay();
    status = caption(QString(), true);
    setDarkRed(status);
    activity->addWidget(messagesCaption);
    activity->addWidget(messagesDisplay);
    activity->addWidget(exceptionsCaption);
    activity->addWidget(exceptionsDisplay);
    activity->addWidget(status);
    activity->addStretch(1);

    captionAt(14, caption(tr("Write registers"), true));
    captionAt(17, caption(tr("Read registers"), true));
    // The position in this array is the slot number, which is also the bit in "registers-mask" and
    // the place in "registers-address". QT_TR_NOOP only marks the texts for translation; tr
    // translates them in the loop below.
    const char *const slotNames[RegisterSlots] = {QT_TR_NOOP("WR/Operate"),
                                                  QT_TR_NOOP("WR/Frequency"),
                                                  QT_TR_NOOP("RD/Drive Status"),
                                                  QT_TR_NOOP("RD/Fault Content"),
                                                  QT_TR_NOOP("RD/Frequency reference"),
                                                  QT_TR_NOOP("RD/Output frequency"),
                                                  QT_TR_NOOP("RD/Output current"),
                                                  QT_TR_NOOP("RD/Output power")};
    // Slots 0 and 1 get rows 15 and 16. Slot 2 gets row 18, which leaves row 17 to the "Read
    // registers" caption, and slot 7 ends in row 23, just above the presets.
    for (int i = 0; i < RegisterSlots; ++i) {
        // The write slots stand in rows 15 and 16, the read slots below their caption.
        const int row = i < WriteSlots ? 15 + i : 16 + i;
        captionAt(row, caption(tr(slotNames[i])));
        QHBoxLayout *slot = boxOver(row, 1, 4);
        slotBoxes[size_t(i)] = new QCheckBox;
        registerBoxes[size_t(i)] = spinBox(0, 65535, 100);
        valueLabels[size_t(i)] = caption(QString());
        valueLabels[size_t(i)]->setFixedWidth(60);
        slot->addWidget(slotBoxes[size_t(i)]);
        slot->addWidget(registerBoxes[size_t(i)]);
        slot->addWidget(valueLabels[size_t(i)]);
        // Read slots get neither field nor button, so writeValues and sendButtons have WriteSlots
        // elements and must not be indexed with a read slot's number.
        if (i < WriteSlots) {
            auto *value = new QLineEdit;
            value->setFixedWidth(80);
            writeValues[size_t(i)] = value;
            sendButtons[size_t(i)] = button(tr("Send"), 120);
            slot->addWidget(value);
            slot->addWidget(sendButtons[size_t(i)]);
            connect(sendButtons[size_t(i)], &QPushButton::clicked, this,
                    [this, i] { sendClicked(i); });
        }
        slot->addStretch(1);
    }

    captionAt(24, caption(tr("Load defaults for Inverter") + QLatin1Char(':'), true));
    const int PresetWidth = 140;
    presetButtons = {button(QStringLiteral("Delta/VFD"), PresetWidth),
                     button(QStringLiteral("Mitsubishi/VR-D700"), PresetWidth),
                     button(tr("Lenze"), PresetWidth),
                     button(QStringLiteral("Fuling/DZB"), PresetWidth),
                     button(QStringLiteral("Yaskawa/v1000"), PresetWidth),
                     button(QStringLiteral("Yaskawa/v7"), PresetWidth)};
    // Runs parallel to presetButtons: entry b is the slot of button b, so both lists must be
    // changed together.
    void (K2TabSpindle::*const presets[6])() = {
        &K2TabSpindle::setDelta,  &K2TabSpindle::setMitsubishi,   &K2TabSpindle::setLenze,
        &K2TabSpindle::setFuling, &K2TabSpindle::setYaskawaV1000, &K2TabSpindle::setYaskawaV7};
    for (int row = 0; row < 2; ++row) {
        QHBoxLayout *line = boxOver(24 + row, 1, 4);
        // Three buttons to a row: b runs from 0 to 2 in grid row 24 and from 3 to 5 in row 25.
        for (int b = 3 * row; b < 3 * row + 3; ++b) {
            line->addWidget(presetButtons[size_t(b)]);
            connect(presetButtons[size_t(b)], &QPushButton::pressed, this, presets[b]);
        }
        line->addStretch(1);
    }

    captionAt(26, caption(tr("Modbus diagnostics")));
    diagnostics = new QCheckBox;
    grid->addWidget(diagnostics, 26, 1);
    connect(diagnostics, &QCheckBox::stateChanged, this, &K2TabSpindle::modbusDebugChanged);

    diagnosticsText = new QTextEdit;
    diagnosticsText->setFixedHeight(120);
    grid->addWidget(diagnosticsText, 27, 0, 1, 4);

    // Row 28 is empty and takes the spare height, so the rows above keep together at the top.
    grid->setRowStretch(28, 1);
    grid->setColumnStretch(2, 1);

    // Must come before init: the profile's items then replace the core object's values where they
    // exist, and the other controls keep them.
    showCoreSettings();
    init();
    m_pollTimer = startTimer(PollPeriodMs, Qt::CoarseTimer);
    // After the first load, which draws the plot itself.
    connect(maxSpeed, QOverload<int>::of(&QSpinBox::valueChanged), this, &K2TabSpindle::updatePlot);
    // editingFinished comes on Enter or when the field loses focus, so a half-typed number is not
    // plotted. It does not follow setText, which is why init redraws the plot itself.
    connect(voltageOffset, &QLineEdit::editingFinished, this, &K2TabSpindle::updatePlot);
    connect(voltageRatio, &QLineEdit::editingFinished, this, &K2TabSpindle::updatePlot);
}

void K2TabSpindle::showCoreSettings()
{
    // Controls whose item the profile lacks show what the machine runs with, so that a save of
    // another field does not send the board another DAC channel or output kind, store 1 pulse
    // per revolution or make address 0 (a unit of the board) an inverter.
    const ZelCNC *cnc = spindleCore();
    if (!cnc)
        return;
    encoderPulses->setValue(cnc->spindle_max_encoder);
    dacChannel->setValue(cnc->spindle_dac_channel);
    // The Modbus flag is tested first, so it wins should both flags be set.
    output->setCurrentIndex(cnc->inverter_enabled ? ModbusOutput
                            : cnc->inverter_servo ? ServoSpindle
                                                  : Dac10V);
    for (int n = 0; n < Inverters; ++n)
        addressBoxes[size_t(n)]->setValue(cnc->inverter_address[size_t(n)]);
}

void K2TabSpindle::init()
{
    ZelCNC *cnc = spindleCore();
    // init is public and may be called before the first show, when the control pointers are still
    // null.
    if (!cnc || !built)
        return;
    if (KXmlItem *item = cnc->getItem(QStringLiteral("spindle-max-encoder"))) {
        // The value passes through the spin box and is read back, so the core object gets the
        // bounded number: a stored 0 becomes 1 in both places.
        encoderPulses->setValue(iround(item->Value));
        cnc->spindle_max_encoder = encoderPulses->value();
        int channel = 0;
        if (T::readInt(item->attribute(QStringLiteral("channel")), channel)) {
            // An index outside 0 to 14 is logged, and both the list and the core object keep what
            // they had.
            if (channel >= 0 && channel < EncoderEntries) {
                encoderChannel->setCurrentIndex(channel);
                cnc->spindle_encoder_channel = channel;
            } else {
                qDebug() << "K2TabSpindle: encoder channel" << channel << "is not in the list";
            }
        }
    }
    if (KXmlItem *item = cnc->getItem(QStringLiteral("cnc-spindle-config"))) {
        int channel = 0;
        if (T::readInt(item->attribute(QStringLiteral("dac-channel")), channel)) {
            dacChannel->setValue(channel);
            cnc->spindle_dac_channel = dacChannel->value();
        }
    }
    // Also used below as the upper limit of the default speed item, so that item gets 24000 when
    // the profile names no maximum.
    int m = DefaultMaxSpeed;
    if (KXmlItem *item = cnc->getItem(QStringLiteral("spindle-max-speed"))) {
        m = iround(item->Value);
        maxSpeed->setValue(m);
    }
    if (KXmlItem *item = cnc->getItem(QStringLiteral("spindle-default-speed"))) {
        item->setAttribute(QStringLiteral("max"), m);
        int minimum = 0;
        T::readInt(item->attribute(QStringLiteral("min")), minimum);
        minSpeed->setValue(minimum);
        int step = 0;
        if (T::readInt(item->attribute(QStringLiteral("step")), step))
            speedStep->setValue(step);
    }
    // Loading also pushes the stored overspeed into the machine's variable. The three limits are
    // read one by one, so an unreadable one leaves just its own box unchanged.
    if (KXmlItem *item = cnc->getItem(gvariableItem(OverspeedVariable))) {
        cnc->setGVariable(OverspeedVariable, item->Value);
        int x = 0;
        if (T::readInt(item->attribute(QStringLiteral("min")), x))
            overspeedMin->setValue(x);
        if (T::readInt(item->attribute(QStringLiteral("max")), x))
            overspeedMax->setValue(x);
        if (T::readInt(item->attribute(QStringLiteral("step")), x))
            overspeedStep->setValue(x);
    }
    // Older profiles hold the two voltage settings under other names. The current name has
    // priority; the older item is removed when the page is accepted.
    auto currentOrOlder = [cnc](const char *current, const char *older) {
        KXmlItem *item = cnc->getItem(QLatin1String(current));
        return item ? item : cnc->getItem(QLatin1String(older));
    };
    // This ratio scales the analogue output and is kept apart from the inverter's "speed-ratio",
    // which loadModbus reads into inverter_speed_ratio.
    if (KXmlItem *item = currentOrOlder("spindle-voltage-ratio", "spindle-speed-ratio")) {
        voltageRatio->setText(T::general(item->Value));
        cnc->spindle_speed_ratio = item->Value;
    }
    if (KXmlItem *item = currentOrOlder("spindle-voltage-offset", "spindle-speed-offset")) {
        voltageOffset->setText(T::general(item->Value));
        cnc->spindle_speed_offset = item->Value;
    }
    loadModbus();
    updatePlot();
}

// Called by init after its checks, so the core object is not tested again. Without the item
// nothing changes, and the controls keep what they show.
void K2TabSpindle::loadModbus()
{
    ZelCNC *cnc = spindleCore();
    KXmlItem *item = cnc->getItem(QStringLiteral("spindle-modbus-config"));
    if (!item)
        return;
    auto attribute = [item](const QString &name) { return item->attribute(name); };
    // acceptModbus ends each entry with a semicolon, so the empty part after the last one is
    // dropped. A list of two entries leaves inverters 2 and 3 unselected.
    const QStringList selected =
        attribute(QStringLiteral("inverters-selected")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (int n = 0; n < Inverters; ++n) {
        int address = -1;
        if (!T::readInt(attribute(QStringLiteral("address%1").arg(n)), address))
            address = -1;
        // The spin box bounds the address; the core object sends what the page shows.
        addressBoxes[size_t(n)]->setValue(address);
        cnc->inverter_address[size_t(n)] = addressBoxes[size_t(n)]->value();
        const bool on = n < selected.size() && T::isYes(selected.at(n));
        inverterBoxes[size_t(n)]->setChecked(on);
        cnc->inverter_selected[size_t(n)] = on;
    }
    int speed = 0;
    if (T::readInt(attribute(QStringLiteral("rs485-speed")), speed)) {
        if (speed >= 0 && speed < BusSpeedEntries) {
            busSpeed->setCurrentIndex(speed);
            cnc->rs485_speed = speed;
        } else {
            qDebug() << "K2TabSpindle: RS485 speed index" << speed << "is not in the list";
        }
    }
    // Each format has a fallback: any text but "7" selects 8 data bits, any but "1" selects 2 stop
    // bits, and any but "N" or "O" selects parity E.
    dataBits->setCurrentIndex(attribute(QStringLiteral("rs485-bits")) == QLatin1String("7") ? 0
                                                                                            : 1);
    stopBits->setCurrentIndex(attribute(QStringLiteral("rs485-stops")) == QLatin1String("1") ? 0
                                                                                             : 1);
    const QString parityText = attribute(QStringLiteral("rs485-parity"));
    parity->setCurrentIndex(parityText == QLatin1String("N")   ? 0
                            : parityText == QLatin1String("O") ? 1
                                                               : 2);
    cnc->rs485_8bits = dataBits->currentIndex() == 1;
    cnc->rs485_parity = quint8(parity->currentIndex());
    cnc->rs485_2stops = stopBits->currentIndex() == 1;
    const QString ratioText = attribute(QStringLiteral("speed-ratio"));
    double ratio = 0;
    if (T::readReal(ratioText, ratio)) {
        // The stored text is shown as it stands, not reformatted from the number, so "1.50" stays
        // "1.50".
        speedRatio->setText(ratioText);
        cnc->inverter_speed_ratio = ratio;
    }
    // Both flags are cleared first, so at most one is set afterwards. Any text other than "yes" or
    // "servo" means the DAC output.
    cnc->inverter_enabled = false;
    cnc->inverter_servo = false;
    const QString enabled = attribute(QStringLiteral("enabled"));
    if (enabled == QLatin1String("yes")) {
        output->setCurrentIndex(ModbusOutput);
        cnc->inverter_enabled = true;
    } else if (enabled == QLatin1String("servo")) {
        output->setCurrentIndex(ServoSpindle);
        cnc->inverter_servo = true;
    } else {
        output->setCurrentIndex(Dac10V);
    }
    int mask = 0;
    if (T::readInt(attribute(QStringLiteral("registers-mask")), mask)) {
        cnc->inverter_registers_mask = mask;
        // Slots above the highest set bit keep what they show; bits past the last slot set
        // no box.
        unsigned bits = unsigned(mask);
        // Bit i belongs to slot i: a mask of 5, binary 101, ticks slots 0 and 2 and clears slot 1,
        // and the loop then ends because no bits are left.
        for (int i = 0; bits != 0 && i < RegisterSlots; ++i, bits >>= 1)
            slotBoxes[size_t(i)]->setChecked((bits & 1) != 0);
    }
    // Empty parts are kept here, unlike in "inverters-selected", because the position names the
    // slot: in "10;;30" the 30 belongs to slot 2 and slot 1 keeps its number. The empty part after
    // a full list's last semicolon is cut off by the slot limit below.
    const QStringList registers =
        attribute(QStringLiteral("registers-address")).split(QLatin1Char(';'));
    for (int j = 0; j < registers.size() && j < RegisterSlots; ++j) {
        int number = 0;
        if (!T::readInt(registers.at(j), number))
            continue;
        registerBoxes[size_t(j)]->setValue(number);
        // Read back from the spin box, so 70000 reaches the core object as 65535.
        cnc->inverter_registers[size_t(j)] = registerBoxes[size_t(j)]->value();
        cnc->modbus_register_keys[size_t(j)] = registerBoxes[size_t(j)]->value();
    }
}

void K2TabSpindle::accept()
{
    ZelCNC *cnc = spindleCore();
    // A hidden page may hold edits that the next show would drop, or no controls at all, so it
    // writes nothing.
    if (!cnc || !built || !isVisible())
        return;
    cnc->addItem(gvariableItem(SpindleSpeedVariable), cnc->getIVariable(SpindleSpeedVariable));
    if (KXmlItem *item =
            cnc->addItem(gvariableItem(OverspeedVariable), cnc->getIVariable(OverspeedVariable))) {
        item->setAttribute(QStringLiteral("max"), overspeedMax->value());
        item->setAttribute(QStringLiteral("min"), overspeedMin->value());
        item->setAttribute(QStringLiteral("step"), overspeedStep->value());
        item->updateRange();
    }
    // The item's own value is a plain 0; the setting lives in the attribute.
    if (KXmlItem *item = cnc->addItem(QStringLiteral("cnc-spindle-config"), 0))
        item->setAttribute(QStringLiteral("dac-channel"), dacChannel->value());
    // The send takes no argument, so the field has to hold the new channel before the call.
    cnc->spindle_dac_channel = dacChannel->value();
    cnc->sendSpindleDacChannel();

    // The encoder channel reaches the core object at the next load of the page or profile.
    if (KXmlItem *item =
            cnc->addItem(QStringLiteral("spindle-max-encoder"), encoderPulses->value()))
        item->setAttribute(QStringLiteral("channel"), encoderChannel->currentIndex());
    cnc->spindle_max_encoder = encoderPulses->value();

    const int m = maxSpeed->value();
    cnc->addItem(QStringLiteral("spindle-max-speed"), m);
    cnc->spindle_max_speed = m;
    // Gives the default speed and the current speed items the same limits. updateRange comes last,
    // after the three attributes are set.
    auto setSpeedRange = [this, m](KXmlItem *item) {
        item->setAttribute(QStringLiteral("max"), m);
        item->setAttribute(QStringLiteral("min"), minSpeed->value());
        item->setAttribute(QStringLiteral("step"), speedStep->value());
        item->updateRange();
    };
    // The value written is the core object's present default speed; the page edits just the limits
    // around it.
    if (KXmlItem *item = cnc->addItem(QStringLiteral("spindle-default-speed"),
                                      double(cnc->spindle_default_speed[0])))
        setSpeedRange(item);
    cnc->spindle_min_speed = minSpeed->value();
    // Looked up and not added, so a profile without this item stays without it.
    if (KXmlItem *item = cnc->getItem(QStringLiteral("spindle-speed")))
        setSpeedRange(item);

    // Shared by both calls below, and used only after a call returned true.
    double x = 0;
    if (acceptVoltageSetting(voltageOffset, "spindle-voltage-offset", "spindle-speed-offset", x))
        cnc->spindle_speed_offset = x;
    if (acceptVoltageSetting(voltageRatio, "spindle-voltage-ratio", "spindle-speed-ratio", x))
        cnc->spindle_speed_ratio = x;

    // Stores the whole Modbus item but copies just the line format, registers and ratio into the
    // core object. The output kind, addresses, selection and bus speed follow here, and all of it
    // must be in place before sendSpindleModbus.
    acceptModbus();
    cnc->inverter_enabled = output->currentIndex() == ModbusOutput;
    cnc->inverter_servo = output->currentIndex() == ServoSpindle;
    for (int n = 0; n < Inverters; ++n) {
        cnc->inverter_address[size_t(n)] = addressBoxes[size_t(n)]->value();
        cnc->inverter_selected[size_t(n)] = inverterBoxes[size_t(n)]->isChecked();
    }
    cnc->rs485_speed = busSpeed->currentIndex();
    cnc->sendSpindleModbus();
    updatePlot();
}

bool K2TabSpindle::acceptVoltageSetting(const QLineEdit *edit, const char *item,
                                        const char *olderItem, double &value)
{
    ZelCNC *cnc = spindleCore();
    const QString name = QLatin1String(item);
    const QString olderName = QLatin1String(olderItem);
    if (T::readReal(edit->text(), value)) {
        cnc->removeItem(olderName);
        cnc->addItem(name, value);
        return true;
    }
    // A field that holds no number keeps the stored setting (under the current name when only
    // the older one held it) and the core object's value, so the next show offers it again.
    qDebug() << "K2TabSpindle:" << name << "is no number:" << edit->text()
             << "- the stored value stays";
    // The older value is carried over only when the current name is absent, so it cannot overwrite
    // a newer one. It has to be read before removeItem below takes the older item away.
    if (!cnc->getItem(name)) {
        if (KXmlItem *older = cnc->getItem(olderName))
            cnc->addItem(name, older->Value);
    }
    cnc->removeItem(olderName);
    return false;
}

void K2TabSpindle::acceptModbus()
{
    ZelCNC *cnc = spindleCore();
    KXmlItem *item = cnc->addItem(QStringLiteral("spindle-modbus-config"), 0);
    if (!item)
        return;
    QString selected;
    for (int n = 0; n < Inverters; ++n) {
        item->setAttribute(QStringLiteral("address%1").arg(n), addressBoxes[size_t(n)]->value());
        // The closing semicolon is part of the format that loadModbus splits.
        selected += T::yesNo(inverterBoxes[size_t(n)]->isChecked()) + QLatin1Char(';');
    }
    item->setAttribute(QStringLiteral("inverters-selected"), selected);
    item->setAttribute(QStringLiteral("rs485-speed"), busSpeed->currentIndex());
    const int kind = output->currentIndex();
    item->setAttribute(QStringLiteral("enabled"), kind == ModbusOutput   ? QStringLiteral("yes")
                                                  : kind == ServoSpindle ? QStringLiteral("servo")
                                                                         : QStringLiteral("no"));
    item->setAttribute(QStringLiteral("rs485-bits"), dataBits->currentText());
    item->setAttribute(QStringLiteral("rs485-stops"), stopBits->currentText());
    item->setAttribute(QStringLiteral("rs485-parity"), parity->currentText());
    cnc->rs485_8bits = dataBits->currentIndex() == 1;
    cnc->rs485_parity = quint8(parity->currentIndex());
    cnc->rs485_2stops = stopBits->currentIndex() == 1;
    int mask = 0;
    QString registers;
    // Ticked slots 0, 1 and 5 give the mask 1 + 2 + 32 = 35. The numbers of unticked slots are
    // written too, so each keeps its place in the list and its register while switched off.
    for (int i = 0; i < RegisterSlots; ++i) {
        if (slotBoxes[size_t(i)]->isChecked())
            mask |= 1 << i;
        const int number = registerBoxes[size_t(i)]->value();
        registers += QString::number(number) + QLatin1Char(';');
        cnc->inverter_registers[size_t(i)] = number;
        cnc->modbus_register_keys[size_t(i)] = number;
    }
    cnc->inverter_registers_mask = mask;
    item->setAttribute(QStringLiteral("registers-mask"), mask);
    item->setAttribute(QStringLiteral("registers-address"), registers);
    double ratio = 0;
    // Text that is no number changes neither the attribute nor the core object's ratio.
    if (T::readReal(speedRatio->text(), ratio)) {
        item->setAttribute(QStringLiteral("speed-ratio"), speedRatio->text());
        cnc->inverter_speed_ratio = ratio;
    }
}

void K2TabSpindle::updatePlot()
{
    // A public slot, so it may be called before build has made the plot and the fields read below.
    if (!plot)
        return;
    // The lower bound keeps the division by m below away from zero.
    const int m = qMax(100, maxSpeed->value());
    double offset = 0;
    // Unreadable fields plot as offset 0 and ratio 1, the plain line from 0 V towards 10 V.
    if (!T::readReal(voltageOffset->text(), offset))
        offset = 0;
    double ratio = 1;
    if (!T::readReal(voltageRatio->text(), ratio))
        ratio = 1;
    xValues.clear();
    yValues.clear();
    // Each redraw replaces the curve, so the old one is deleted here; otherwise curves would pile
    // up in the plot.
    qDeleteAll(plot->graphs);
    plot->graphs.clear();
    auto *curve = new SGraph;
    // The curve holds pointers to the page's own lists, so the points appended below reach it
    // without being set again.
    curve->values = &yValues;
    curve->xValues = &xValues;
    curve->colour = QColor(QStringLiteral("red"));
    plot->graphs.append(curve);
    // With a maximum of 24000 rpm the axis ends at 25000.
    plot->xRange = qMakePair(0.0, double(m + PlotSpeedMargin));
    plot->yRange = qMakePair(0.0, FullScaleVolts);
    for (int k = 0; k < PlotPoints; ++k) {
        // The speeds in whole rpm, as the board's speed steps are.
        const int x = (k * m) / PlotPoints;
        xValues.append(x);
        // The ratio scales the slope but not the offset. At 12000 of 24000 rpm, ratio 1.1 and
        // offset 200 give 5.5 + 0.488 = 5.988 V.
        yValues.append((FullScaleVolts * x) * ratio / m + offset * FullScaleVolts / DacFullScale);
    }
    plot->updateRange();
    plot->showGridX();
    plot->update();
}
