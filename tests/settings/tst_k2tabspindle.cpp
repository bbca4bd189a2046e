// The spindle page "Spindle": its voltage plot, what it loads from the profile into its controls
// and the core object, the enable G-variables on every show, what accept writes back (and that
// a reload shows it), the mailbox records it sends, the analogue fields that hold no number,
// accept while hidden and its poll timer.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/device_var_array_t.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/kscreenmessages.h>
#include <screen/ksvgdisplay.h>
#include <screen/slabel.h>
#include <screen/splotwidget.h>
#include <settings/k2tabspindle.h>
#include <support/devicerig.h>
#include <support/mailboxrecords.h>
#include <support/messagecollector.h>
#include <support/messagequeuescope.h>
#include <support/zeltestregistry.h>

#include <QAbstractEventDispatcher>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimerEvent>
#include <QtTest>
#include <memory>

namespace
{

// The rig's profile on a core object that records what it sends in place of a link, HOME and
// working directory at temporary folders, and the page shown in a parent of its own.
struct SpindleRig : SettingsPageRigOf<RecordingCore> {
    // The items are XML text for the profile; with the default empty array the rig adds none, so
    // such a page has just the profile of the base rig and the values of the core object to show.
    explicit SpindleRig(const QByteArray &items = QByteArray())
        : SettingsPageRigOf<RecordingCore>(items, RigHome::Temporary)
    {
    }
    // Builds the page without showing it, for tests that look at the state before the first show.
    // The page is a child of `parent`, which owns and deletes it, so `page` is a plain observer. A
    // second call replaces the parent, and the former page goes with it.
    K2TabSpindle *make()
    {
        parent = std::make_unique<QWidget>();
        parent->resize(1100, 1000);
        page = new K2TabSpindle(parent.get());
        page->resize(1100, 1000);
        return page;
    }
    // Shows the parent and not the page: a child widget made before its parent is shown becomes
    // visible together with it, and the page does its first load in that show.
    K2TabSpindle *show()
    {
        make();
        parent->show();
        return page;
    }
    // Takes the saved settings through a round trip: the page is destroyed first, so that none is
    // alive while reload() runs, and then a new one loads from the reloaded rig. Pointers to the
    // former page or its controls dangle afterwards, so callers have to read `rig.page` again.
    void reloadAndShow()
    {
        parent.reset();
        reload();
        show();
    }
    // Members of a derived struct are destroyed before its base, so the parent and its page go
    // while the core object held by the base rig still exists.
    std::unique_ptr<QWidget> parent;
    K2TabSpindle *page = nullptr;
};

// One digit per box, box 0 leftmost, which is the reverse of a binary number: mask 5 (slots 0 and
// 2) reads "10100000". `count` must not exceed the size of the array.
QString spindleBits(const std::array<QCheckBox *, K2TabSpindle::RegisterSlots> &boxes, int count)
{
    QString bits;
    for (int i = 0; i < count; ++i)
        bits += boxes[size_t(i)]->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return bits;
}

// The state of one control or core setting, by a short name.
QString spindleProbe(const SpindleRig &rig, const QString &key)
{
    // Keys without a prefix read the controls of the page, "core." keys read the core object and
    // "attr:" keys read the profile, so one list of texts can check all three places. The page is
    // looked up again on every call, which keeps the probe valid after reloadAndShow().
    const K2TabSpindle *p = rig.page;
    const ZelCNC *c = rig.core.get();
    // QString::number writes a double with six significant digits, so 2.5 becomes "2.5" and 10000
    // becomes "10000", while 1234567 would become "1.23457e+06". Expected texts have to stay
    // within that precision.
    auto n = [](double v) { return QString::number(v); };
    // Joins values(0) to values(count - 1) with commas. The type of the values stays generic, so
    // integers go through the integer overload of QString::number and keep all their digits.
    auto list = [](auto values, int count) {
        QStringList out;
        for (int i = 0; i < count; ++i)
            out << QString::number(values(i));
        return out.join(QLatin1Char(','));
    };
    if (key == "pulses") return n(p->encoderPulses->value());
    if (key == "encoder") return p->encoderChannel->currentText();
    if (key == "dac") return n(p->dacChannel->value());
    // The order is minimum, maximum, step, the same as in the "overspeed" probe: "600,18000,250"
    // is 600 to 18000 rpm in steps of 250.
    if (key == "speeds")
        return list([p](int i) {
            return (i == 0 ? p->minSpeed : i == 1 ? p->maxSpeed : p->speedStep)->value();
        }, 3);
    if (key == "overspeed")
        return list([p](int i) {
            return (i == 0 ? p->overspeedMin : i == 1 ? p->overspeedMax : p->overspeedStep)
                ->value();
        }, 3);
    if (key == "offset") return p->voltageOffset->text();
    if (key == "ratio") return p->voltageRatio->text();
    if (key == "output") return p->output->currentText();
    if (key == "speedRatio") return p->speedRatio->text();
    if (key == "bus") return p->busSpeed->currentText();
    // The three texts run together without a separator: 8 data bits, parity E and 2 stop bits read
    // "8E2".
    if (key == "frame")
        return p->dataBits->currentText() + p->parity->currentText() + p->stopBits->currentText();
    if (key == "inverters") {
        QString bits;
        for (const QCheckBox *box : p->inverterBoxes)
            bits += box->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return bits;
    }
    if (key == "addresses") return list([p](int i) { return p->addressBoxes[size_t(i)]->value(); }, 4);
    if (key == "slots") return spindleBits(p->slotBoxes, K2TabSpindle::RegisterSlots);
    if (key == "registers")
        return list([p](int i) { return p->registerBoxes[size_t(i)]->value(); }, 8);
    if (key == "core.pulses") return n(c->spindle_max_encoder);
    if (key == "core.encoder") return n(c->spindle_encoder_channel);
    if (key == "core.dac") return n(c->spindle_dac_channel);
    if (key == "core.ratio") return n(c->spindle_speed_ratio);
    if (key == "core.offset") return n(c->spindle_speed_offset);
    // Two digits, Modbus first and servo second: "00" is the DAC output, "10" Modbus and "01" the
    // servo spindle. "11" would mean that both flags are set, which no row expects.
    if (key == "core.output")
        return n(c->inverter_enabled ? 1 : 0) + n(c->inverter_servo ? 1 : 0);
    if (key == "core.bus") return n(c->rs485_speed);
    // The digits are the 8-bit flag, the parity number and the 2-stop-bits flag. 8E2 gives "121"
    // and 7O1 gives "010".
    if (key == "core.frame")
        return n(c->rs485_8bits ? 1 : 0) + n(c->rs485_parity) + n(c->rs485_2stops ? 1 : 0);
    if (key == "core.speedRatio") return n(c->inverter_speed_ratio);
    if (key == "core.addresses")
        return list([c](int i) { return c->inverter_address[size_t(i)]; }, 4);
    if (key == "core.selected")
        return list([c](int i) { return c->inverter_selected[size_t(i)] ? 1 : 0; }, 4);
    if (key == "core.mask") return n(c->inverter_registers_mask);
    // The page has eight slots but nine entries are read here, so that the expected lists also pin
    // the last one, which has to stay 0 whatever the slots hold.
    if (key == "core.registers")
        return list([c](int i) { return c->inverter_registers[size_t(i)]; }, 9);
    if (key == "core.keys")
        return list([c](int i) { return c->modbus_register_keys[size_t(i)]; }, 9);
    if (key == "core.7073") return n(rig.core->getFVariable(7073));
    // The key splits at the colons into item and attribute: "attr:spindle-max-encoder:channel"
    // reads the attribute `channel` of the item `spindle-max-encoder`.
    if (key.startsWith("attr:"))
        return rig.attribute(key.section(':', 1, 1), key.section(':', 2, 2));
    // A mistyped key gives a text that no expected value equals, so the comparison fails and names
    // the key instead of passing unnoticed.
    return QStringLiteral("<unknown probe %1>").arg(key);
}

// Each expected entry is "key=value". The key is put back in front of the value read, so a failure
// message shows which probe differed. QCOMPARE returns from this helper alone: the first mismatch
// ends the list and marks the test as failed, but the calling test function runs on.
void compareSpindleProbes(const SpindleRig &rig, const QStringList &expected)
{
    for (const QString &pair : expected) {
        // The key ends at the first "=". The rest of the entry needs no parsing, because the whole
        // text is compared, so a value may contain semicolons, blanks or further equals signs.
        const QString key = pair.section(QLatin1Char('='), 0, 0);
        QCOMPARE(key + '=' + spindleProbe(rig, key), pair);
    }
}

// The attributes go into the XML as they stand, so the caller writes the quotes and separates
// several attributes with blanks. The value of the item itself is 0 and plays no part in the
// expected results.
QByteArray spindleModbusItem(const QByteArray &attributes)
{
    return "<value name=\"spindle-modbus-config\" " + attributes + ">0</value>\n";
}

using SpindleRecords = QList<QVector<quint16>>;

// One tick of the page's poll.
void spindleTick(K2TabSpindle *page)
{
    // sendEvent delivers the event before it returns, so the effects of the tick can be checked on
    // the next line without waiting for the real interval. The event carries id 0, which
    // startTimer does not give to a running timer, so these ticks count on a handler that does not
    // filter by timer id.
    QTimerEvent tick(0);
    QCoreApplication::sendEvent(page, &tick);
}

// The writes to board and slave variables as "slave first value", one per value.
QStringList spindleSlaveWrites(const RecordingCore &cnc)
{
    // A write of several values covers consecutive variables: values {7, 8} from 100 on slave 16
    // become "16 100 7" and "16 101 8". The order of sending is kept, so a comparison also checks
    // which slave came first.
    QStringList out;
    for (const VariableWrite &w : cnc.writes())
        for (int k = 0; k < w.values.size(); ++k)
            out << QStringLiteral("%1 %2 %3").arg(w.slave).arg(w.first + k).arg(w.values.at(k));
    return out;
}

// One text per register slot, in slot order. A label that has not been given a value yet
// contributes an empty text, so the length of the list stays the same.
QStringList spindleValueTexts(const K2TabSpindle *page)
{
    QStringList out;
    for (const SLabel *label : page->valueLabels)
        out << label->text();
    return out;
}

// Selects the inverters of `bits` ("1010": 0 and 2) at `addresses`, as a load would.
void spindleSelect(K2TabSpindle *page, const QString &bits, const QList<int> &addresses)
{
    // `bits` needs one character per inverter, while a short address list is filled up with -1.
    // The address is set before the box, so an inverter that gets ticked here already has its
    // address when the page reacts to the tick. A box that already has the wanted state does not
    // change and triggers nothing.
    for (int n = 0; n < K2TabSpindle::Inverters; ++n) {
        page->addressBoxes[size_t(n)]->setValue(addresses.value(n, -1));
        page->inverterBoxes[size_t(n)]->setChecked(bits.at(n) == QLatin1Char('1'));
    }
}

} // namespace

// Every test function, and every row of its table, builds a rig of its own, so no profile, core
// object or page is carried from one to the next. Functions ending in `_data` fill the table for
// the test of the same name, and the texts in the tables are read by the probes above.
class TstK2TabSpindle : public QObject
{
    Q_OBJECT

private slots:
    void plot_data();
    void plot();
    void plotRedrawsOnItsTriggers();
    void load_data();
    void load();
    void slotsOutsideTheMaskAndEmptyEntriesKeepTheirState();
    void freshPageShowsWhatTheMachineRunsWith();
    void everyShowTakesTheEnableVariables_data();
    void everyShowTakesTheEnableVariables();
    void acceptWritesAndReloads();
    void acceptOutputKind_data();
    void acceptOutputKind();
    void spindleSpeedRangeOnlyWhenPresent_data();
    void spindleSpeedRangeOnlyWhenPresent();
    void encoderChannelWaitsForTheNextLoad();
    void modbusRecords_data();
    void modbusRecords();
    void dacChannelOnlyToQx10AndQx15_data();
    void dacChannelOnlyToQx10AndQx15();
    void voltageFields_data();
    void voltageFields();
    void speedRatioTexts_data();
    void speedRatioTexts();
    void inverterRecordFollowsTheDevice();
    void hiddenAcceptChangesNothing();
    void pollTimerFromTheFirstShow();
    void presets_data();
    void presets();
    void send_data();
    void send();
    void refusedSendShowsOnThePage();
    void inverterBoxEnablesTheInverter();
    void diagnosticsSwitch();
    void diagnosticLines_data();
    void diagnosticLines();
    void countersAndValues();
    void recordStaysWithItsInverter();
};

// The rows follow one calculation. Point k lies at x = k * maximum / 100 without its fraction, its
// voltage is x * 10 / maximum * ratio + offset / 409.6, and the axis ends 1000 rpm after the
// maximum. The offset is not scaled by the ratio: for 12000 rpm, point 50 gives 5 * 0.8 - 0.05 =
// 3.95.
void TstK2TabSpindle::plot_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QString>("ratio");
    // The first x values, the last one, the y values at points 0, 1, 50 and 99, the end of the
    // x axis.
    QTest::addColumn<QList<double>>("firstX");
    QTest::addColumn<double>("lastX");
    QTest::addColumn<QList<double>>("y");
    QTest::addColumn<double>("xEnd");
    // 240 rpm and 0.1 V per point.
    QTest::newRow("24000 rpm") << 24000 << "0" << "1" << QList<double>{0, 240, 480, 720}
                               << 23760.0 << QList<double>{0, 0.1, 5.0, 9.9} << 25000.0;
    // k * 150 / 100 truncated: 0, 1.5, 3, 4.5, 6.
    QTest::newRow("150 rpm") << 150 << "0" << "1" << QList<double>{0, 1, 3, 4, 6} << 148.0
                             << QList<double>{0, 10.0 / 150, 5.0, 10.0 * 148 / 150} << 1150.0;
    // 409.6 DAC units are 1 V.
    QTest::newRow("offset 409.6") << 24000 << "409.6" << "1" << QList<double>{0, 240} << 23760.0
                                  << QList<double>{1.0, 1.1, 6.0, 10.9} << 25000.0;
    QTest::newRow("ratio 0.5") << 24000 << "0" << "0.5" << QList<double>{0, 240} << 23760.0
                               << QList<double>{0, 0.05, 2.5, 4.95} << 25000.0;
    // A ratio that holds no number counts as 1 and an offset without one as 0, so the curve is
    // still drawn while a field is being edited.
    QTest::newRow("ratio x is 1") << 24000 << "0" << "x" << QList<double>{0, 240} << 23760.0
                                  << QList<double>{0, 0.1, 5.0, 9.9} << 25000.0;
    QTest::newRow("offset empty is 0") << 24000 << "" << "1" << QList<double>{0, 240} << 23760.0
                                       << QList<double>{0, 0.1, 5.0, 9.9} << 25000.0;
    // A 12000 rpm spindle, -20.48 units (-0.05 V), ratio 0.8: 120 rpm and 0.08 V per point.
    QTest::newRow("12000 rpm, offset and ratio")
        << 12000 << "-20.48" << "0.8" << QList<double>{0, 120, 240} << 11880.0
        << QList<double>{-0.05, 0.03, 3.95, 7.87} << 13000.0;
}

void TstK2TabSpindle::plot()
{
    QFETCH(int, maximum);
    QFETCH(QString, offset);
    QFETCH(QString, ratio);
    QFETCH(QList<double>, firstX);
    QFETCH(double, lastX);
    QFETCH(QList<double>, y);
    QFETCH(double, xEnd);
    SpindleRig rig;
    K2TabSpindle *page = rig.show();
    // Setting the text of the two fields does not redraw, and setting the maximum to the 24000 the
    // page already shows changes nothing either, so the rows at 24000 rpm depend on the explicit
    // updatePlot() below.
    page->voltageOffset->setText(offset);
    page->voltageRatio->setText(ratio);
    page->maxSpeed->setValue(maximum);
    page->updatePlot();

    const SPlotWidget *plot = page->plot;
    QCOMPARE(plot->graphs.size(), 1);
    const SGraph *curve = plot->graphs.first();
    // The curve holds pointers to the two lists of the page, not copies, so the lists must live as
    // long as the plot uses them, and filling them again is enough to change what the curve refers
    // to.
    QCOMPARE(curve->xValues, &page->xValues);
    QCOMPARE(curve->values, &page->yValues);
    QCOMPARE(curve->colour, QColor(Qt::red));
    QCOMPARE(page->xValues.size(), 100);
    QCOMPARE(page->yValues.size(), 100);
    QCOMPARE(page->xValues.mid(0, firstX.size()), firstX);
    QCOMPARE(page->xValues.last(), lastX);
    const int at[] = {0, 1, 50, 99};
    // The y values come from products and sums of fractions such as 0.1, so they are compared with
    // a tolerance, and an absolute one, because the expected value can be 0. The x values are
    // whole numbers after the truncation and need none.
    for (int i = 0; i < 4; ++i)
        QVERIFY2(qAbs(page->yValues.at(at[i]) - y.at(i)) < 1e-9,
                 qPrintable(QStringLiteral("point %1: %2").arg(at[i]).arg(page->yValues.at(at[i]))));
    QCOMPARE(plot->xRange, qMakePair(0.0, xEnd));
    QCOMPARE(plot->yRange, qMakePair(0.0, 10.0));
}

// The maximum speed redraws as soon as its value changes, the two text fields only once the edit
// is finished. The end of the x axis shows the first: 24000 + 1000 before, 12000 + 1000 after.
void TstK2TabSpindle::plotRedrawsOnItsTriggers()
{
    SpindleRig rig;
    K2TabSpindle *page = rig.show();
    QCOMPARE(page->plot->xRange.second, 25000.0);
    page->maxSpeed->setValue(12000);
    QCOMPARE(page->plot->xRange.second, 13000.0);
    QCOMPARE(page->xValues.last(), 11880.0);

    // Typing alone does not redraw; Return (or leaving the field) does.
    page->voltageOffset->setText("409.6");
    // The text is new but the curve is still the old one: point 0 stays at 0 V until Return is
    // pressed, then 409.6 / 409.6 lifts it to 1 V.
    QCOMPARE(page->yValues.first(), 0.0);
    QTest::keyClick(page->voltageOffset, Qt::Key_Return);
    QCOMPARE(page->yValues.first(), 1.0);
    page->voltageRatio->setText("0.5");
    // Point 50 is 5 V plus the 1 V of offset while the new ratio waits. Return applies it: 5 * 0.5
    // + 1 = 3.5.
    QCOMPARE(page->yValues.at(50), 6.0);
    QTest::keyClick(page->voltageRatio, Qt::Key_Return);
    QCOMPARE(page->yValues.at(50), 3.5);
    // The redraws above reuse the one curve. If each added its own, old curves would pile up in
    // the plot.
    QCOMPARE(page->plot->graphs.size(), 1);
}

// `items` is added to the profile before the page exists, and `expected` lists probes on the
// controls and on the core object, since a load has to fill both.
void TstK2TabSpindle::load_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("older ratio name")
        << QByteArray("<value name=\"spindle-speed-ratio\">2.5</value>")
        << QStringList{"ratio=2.5", "core.ratio=2.5"};
    QTest::newRow("current ratio over the older")
        << QByteArray("<value name=\"spindle-voltage-ratio\">1.25</value>\n"
                      "<value name=\"spindle-speed-ratio\">2.5</value>")
        << QStringList{"ratio=1.25", "core.ratio=1.25"};
    QTest::newRow("older offset name")
        << QByteArray("<value name=\"spindle-speed-offset\">40.96</value>")
        << QStringList{"offset=40.96", "core.offset=40.96"};
    // The maximum has an item of its own. When `spindle-max-speed` is missing, the page takes
    // 24000 and writes it over the attribute as well, so the 8000 given here survives nowhere,
    // while minimum 500 and step 100 are kept.
    QTest::newRow("no maximum speed")
        << QByteArray("<value name=\"spindle-default-speed\" min=\"500\" max=\"8000\" "
                      "step=\"100\">3000</value>")
        << QStringList{"attr:spindle-default-speed:max=24000", "speeds=500,24000,100"};
    // A minimum that is no number and a step that is missing both become 1.
    QTest::newRow("maximum speed 12000")
        << QByteArray("<value name=\"spindle-max-speed\">12000</value>\n"
                      "<value name=\"spindle-default-speed\" min=\"x\">3000</value>")
        << QStringList{"attr:spindle-default-speed:max=12000", "speeds=1,12000,1"};
    QTest::newRow("overspeed")
        << QByteArray("<value name=\"cnc-gvariable-7073\" min=\"50\" max=\"150\" "
                      "step=\"5\">110</value>")
        << QStringList{"overspeed=50,150,5", "core.7073=110"};
    QTest::newRow("encoder")
        << QByteArray("<value name=\"spindle-max-encoder\" channel=\"13\">2048</value>")
        << QStringList{"pulses=2048", "encoder=QX1-Encoder 01", "core.pulses=2048",
                       "core.encoder=13"};
    QTest::newRow("encoder channel 1")
        << QByteArray("<value name=\"spindle-max-encoder\" channel=\"1\">1000</value>")
        << QStringList{"encoder=QX5-Encoder 00", "core.encoder=1"};
    QTest::newRow("DAC channel")
        << QByteArray("<value name=\"cnc-spindle-config\" dac-channel=\"3\">0</value>")
        << QStringList{"dac=3", "core.dac=3"};
    // With no connection attributes at all the frame is 8E2, not the 8N1 one might expect of a
    // serial line.
    QTest::newRow("connection missing") << spindleModbusItem("")
                                        << QStringList{"frame=8E2", "core.frame=121"};
    QTest::newRow("connection 7O1")
        << spindleModbusItem("rs485-bits=\"7\" rs485-parity=\"O\" rs485-stops=\"1\" rs485-speed=\"4\"")
        << QStringList{"frame=7O1", "core.frame=010", "bus=19200", "core.bus=4"};
    // The comparison is case-sensitive: "Yes" is not "yes" and falls back to the DAC output.
    QTest::newRow("enabled Yes") << spindleModbusItem("enabled=\"Yes\"")
                                 << QStringList{"output=DAC 10V", "core.output=00"};
    QTest::newRow("enabled yes") << spindleModbusItem("enabled=\"yes\"")
                                 << QStringList{"output=Modbus", "core.output=10"};
    QTest::newRow("enabled servo") << spindleModbusItem("enabled=\"servo\"")
                                   << QStringList{"output=Servo Spindle", "core.output=01"};
    // An entry without a closing semicolon counts, and inverters that the list does not reach are
    // deselected.
    QTest::newRow("inverter 0 alone") << spindleModbusItem("inverters-selected=\"yes\"")
                                      << QStringList{"inverters=1000", "core.selected=1,0,0,0"};
    // Dropping the empty entry moves the later ones forward: "no;yes;;yes;" becomes no, yes, yes,
    // so the second yes selects inverter 2 and not inverter 3.
    QTest::newRow("empty entries dropped")
        << spindleModbusItem("inverters-selected=\"no;yes;;yes;\"")
        << QStringList{"inverters=0110", "core.selected=0,1,1,0"};
    // What is no number, or is missing, becomes -1, and 300 is cut to 255, the upper limit. The
    // core object receives the corrected numbers, not the text of the profile.
    QTest::newRow("addresses")
        << spindleModbusItem("address0=\"16\" address1=\"x\" address2=\"300\"")
        << QStringList{"addresses=16,-1,255,-1", "core.addresses=16,-1,255,-1"};
    QTest::newRow("speed ratio") << spindleModbusItem("speed-ratio=\"1.25\"")
                                 << QStringList{"speedRatio=1.25", "core.speedRatio=1.25"};
    QTest::newRow("mask 5") << spindleModbusItem("registers-mask=\"5\"")
                            << QStringList{"slots=10100000", "core.mask=5"};
    // The page can show just eight slots, but the core object keeps the mask as it was read,
    // including the bits above them.
    QTest::newRow("mask 65535") << spindleModbusItem("registers-mask=\"65535\"")
                                << QStringList{"slots=11111111", "core.mask=65535"};
    QTest::newRow("registers")
        << spindleModbusItem("registers-address=\"1;2;32;33;35;36;38;39;\"")
        << QStringList{"registers=1,2,32,33,35,36,38,39", "core.registers=1,2,32,33,35,36,38,39,0",
                       "core.keys=1,2,32,33,35,36,38,39,0"};
    // Entries past the eighth slot are ignored.
    QTest::newRow("12 register entries")
        << spindleModbusItem("registers-address=\"1;2;3;4;5;6;7;8;9;10;11;12;\"")
        << QStringList{"registers=1,2,3,4,5,6,7,8", "core.registers=1,2,3,4,5,6,7,8,0",
                       "core.keys=1,2,3,4,5,6,7,8,0"};
}

// No init() is called here: showing the page for the first time has to be enough to load the
// profile into the controls and the core object.
void TstK2TabSpindle::load()
{
    QFETCH(QByteArray, items);
    QFETCH(QStringList, expected);
    SpindleRig rig(items);
    rig.show();
    compareSpindleProbes(rig, expected);
}

void TstK2TabSpindle::slotsOutsideTheMaskAndEmptyEntriesKeepTheirState()
{
    // An empty entry in `registers-address` keeps its place, unlike one in `inverters-selected`:
    // "1;2;;4;" puts 4 into slot 3 and leaves slot 2 alone.
    SpindleRig rig(spindleModbusItem("registers-mask=\"0\" registers-address=\"1;2;;4;\""));
    K2TabSpindle *page = rig.show();
    // States that differ from what the first load left make it visible whether the next init()
    // keeps or resets them. With mask 0 slots 1 and 6 stay ticked, so a mask of 0 does not clear
    // the slots.
    for (int i : {1, 6})
        page->slotBoxes[size_t(i)]->setChecked(true);
    page->registerBoxes[2]->setValue(77);
    page->init();
    compareSpindleProbes(rig, {"slots=01000010", "registers=1,2,77,4,0,0,0,0"});

    // Mask 5 sets slots 0 to 2; 3 to 7 keep what they show.
    rig.core->getItem("spindle-modbus-config")->setAttribute("registers-mask", "5");
    // Judging by both cases, a mask reaches up to its highest set bit. Mask 5 ends at bit 2, so
    // slot 1, ticked by hand, is cleared, while slot 6 beyond it stays ticked: "10100010".
    page->init();
    compareSpindleProbes(rig, {"slots=10100010", "core.mask=5"});
}

// With nothing about the spindle added to the profile, the page has to show the settings the core
// object already runs with. If it showed zeros or its own defaults instead, saving any unrelated
// field would write those over the running machine.
void TstK2TabSpindle::freshPageShowsWhatTheMachineRunsWith()
{
    SpindleRig rig;
    ZelCNC *core = rig.core.get();
    // These are set before the show, because the first load is what takes them over into the
    // controls.
    core->spindle_dac_channel = 7;
    core->inverter_servo = true;
    core->inverter_address[2] = 18;
    const QStringList shown{"pulses=10000", "dac=7", "output=Servo Spindle",
                            "addresses=-1,-1,18,-1", "speeds=1,24000,1"};
    rig.show();
    compareSpindleProbes(rig, shown);
    // A save of another field keeps them.
    rig.page->speedStep->setValue(100);
    rig.page->accept();
    compareSpindleProbes(rig, {"attr:cnc-spindle-config:dac-channel=7",
                               "attr:spindle-modbus-config:enabled=servo",
                               "attr:spindle-modbus-config:address0=-1",
                               "attr:spindle-modbus-config:address2=18", "core.dac=7",
                               "core.pulses=10000", "core.output=01",
                               "core.addresses=-1,-1,18,-1"});
    QCOMPARE(rig.value("spindle-max-encoder"), 10000.0);
    QCOMPARE(rig.value("spindle-max-speed"), 24000.0);
}

// Variables 7221 to 7224 enable inverters 0 to 3. Without a Modbus item they decide: 7221 is on
// from the start and 7222 is set by the test, which gives "1100", and 7224 then makes it "1101".
// With an item its list overrides the variables at each of the two shows.
void TstK2TabSpindle::everyShowTakesTheEnableVariables_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // The core object starts with inverter 0 enabled; the test enables 1, then 3 before the
    // second show.
    QTest::newRow("no Modbus item") << QByteArray() << "1100" << "1101";
    QTest::newRow("the item decides") << spindleModbusItem("inverters-selected=\"no;no;yes;no;\"")
                                      << "0010" << "0010";
}

void TstK2TabSpindle::everyShowTakesTheEnableVariables()
{
    QFETCH(QByteArray, items);
    QFETCH(QString, first);
    QFETCH(QString, second);
    SpindleRig rig(items);
    rig.core->setVariable(7222, 1);
    K2TabSpindle *page = rig.show();
    QCOMPARE(spindleProbe(rig, "inverters"), first);
    // The same page is hidden and shown again, so the second result proves that the variables are
    // read at a later show too and not just when the controls are made.
    page->hide();
    rig.core->setVariable(7224, 1);
    page->show();
    QCOMPARE(spindleProbe(rig, "inverters"), second);
}

// Changes the fields, saves, checks the profile and the core object, then loads everything into a
// new page. The profile starts with the older ratio and offset names and with an attribute the
// page does not know, which accept has to carry over untouched.
void TstK2TabSpindle::acceptWritesAndReloads()
{
    SpindleRig rig("<value name=\"spindle-speed-ratio\">2.5</value>\n"
                   "<value name=\"spindle-speed-offset\">20.48</value>\n" +
                   spindleModbusItem("vendor-note=\"keep me\""));
    K2TabSpindle *page = rig.show();
    ZelCNC *core = rig.core.get();
    // The fraction is there on purpose: the saved item holds 8000, so accept stores this variable
    // as a whole number.
    core->setVariable(7371, 8000.4);
    core->setVariable(7073, 110);
    page->minSpeed->setValue(600);
    page->maxSpeed->setValue(18000);
    page->speedStep->setValue(250);
    page->overspeedMin->setValue(40);
    page->overspeedMax->setValue(150);
    page->overspeedStep->setValue(10);
    page->encoderPulses->setValue(4096);
    page->dacChannel->setValue(2);
    // The combo boxes are set by index. Output 1 is Modbus, speed index 4 is 19200, and the three
    // frame boxes give 7 data bits, parity O and 1 stop bit.
    page->output->setCurrentIndex(1);
    page->speedRatio->setText("1.5");
    page->busSpeed->setCurrentIndex(4);
    page->dataBits->setCurrentIndex(0);
    page->parity->setCurrentIndex(1);
    page->stopBits->setCurrentIndex(0);
    page->inverterBoxes[0]->setChecked(true);
    for (int n = 1; n < 4; ++n)
        page->inverterBoxes[size_t(n)]->setChecked(false);
    page->addressBoxes[0]->setValue(16);
    page->addressBoxes[1]->setValue(17);
    const int registers[] = {8192, 8193, 8448, 8449, 8450, 8451, 8452, 8458};
    for (int i = 0; i < 8; ++i) {
        // Ticks slots 0 to 3 and 5, which makes the mask 1 + 2 + 4 + 8 + 32 = 47. The registers of
        // the slots left off are saved as well.
        page->registerBoxes[size_t(i)]->setValue(registers[i]);
        page->slotBoxes[size_t(i)]->setChecked(i < 4 || i == 5);
    }
    page->accept();

    QCOMPARE(rig.value("cnc-gvariable-7371"), 8000.0);
    QCOMPARE(rig.value("cnc-gvariable-7073"), 110.0);
    const QStringList attributes{
        "attr:cnc-gvariable-7073:min=40",
        "attr:cnc-gvariable-7073:max=150",
        "attr:cnc-gvariable-7073:step=10",
        "attr:cnc-spindle-config:dac-channel=2",
        "attr:spindle-max-encoder:channel=0",
        "attr:spindle-default-speed:min=600",
        "attr:spindle-default-speed:max=18000",
        "attr:spindle-default-speed:step=250",
        "attr:spindle-modbus-config:inverters-selected=yes;no;no;no;",
        "attr:spindle-modbus-config:address0=16",
        "attr:spindle-modbus-config:address1=17",
        "attr:spindle-modbus-config:address2=-1",
        "attr:spindle-modbus-config:rs485-speed=4",
        "attr:spindle-modbus-config:enabled=yes",
        "attr:spindle-modbus-config:rs485-bits=7",
        "attr:spindle-modbus-config:rs485-parity=O",
        "attr:spindle-modbus-config:rs485-stops=1",
        "attr:spindle-modbus-config:registers-mask=47",
        "attr:spindle-modbus-config:registers-address=8192;8193;8448;8449;8450;8451;8452;8458;",
        "attr:spindle-modbus-config:speed-ratio=1.5",
        "attr:spindle-modbus-config:vendor-note=keep me",
        "core.dac=2",
        "core.pulses=4096",
        "core.ratio=2.5",
        "core.offset=20.48",
        "core.output=10",
        "core.bus=4",
        "core.frame=010",
        "core.speedRatio=1.5",
        "core.addresses=16,17,-1,-1",
        "core.selected=1,0,0,0",
        "core.mask=47",
        "core.registers=8192,8193,8448,8449,8450,8451,8452,8458,0",
        "core.keys=8192,8193,8448,8449,8450,8451,8452,8458,0",
    };
    compareSpindleProbes(rig, attributes);
    QCOMPARE(rig.value("spindle-max-speed"), 18000.0);
    QCOMPARE(double(core->spindle_max_speed), 18000.0);
    QCOMPARE(double(core->spindle_min_speed), 600.0);
    QCOMPARE(rig.value("spindle-max-encoder"), 4096.0);
    QCOMPARE(rig.value("cnc-spindle-config"), 0.0);
    QCOMPARE(rig.value("spindle-modbus-config"), 0.0);
    // The older names give way to the current ones.
    QCOMPARE(rig.value("spindle-voltage-ratio"), 2.5);
    QCOMPARE(rig.value("spindle-voltage-offset"), 20.48);
    // The older items have to be gone and not merely ignored, or the profile would hold two values
    // for one setting.
    QVERIFY(!core->getItem("spindle-speed-ratio"));
    QVERIFY(!core->getItem("spindle-speed-offset"));

    // The probes above could still be met by state left in the controls or the core object. A new
    // page on the reloaded profile shows that what was saved is complete.
    rig.reloadAndShow();
    compareSpindleProbes(rig, {"speeds=600,18000,250", "overspeed=40,150,10", "pulses=4096",
                               "dac=2", "ratio=2.5", "offset=20.48", "output=Modbus",
                               "speedRatio=1.5", "bus=19200", "frame=7O1", "inverters=1000",
                               "addresses=16,17,-1,-1", "slots=11110100",
                               "registers=8192,8193,8448,8449,8450,8451,8452,8458"});
}

void TstK2TabSpindle::acceptOutputKind_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QString>("core");
    QTest::newRow("DAC 10V") << 0 << "no" << "00";
    QTest::newRow("Modbus") << 1 << "yes" << "10";
    QTest::newRow("Servo Spindle") << 2 << "servo" << "01";
}

// The profile starts with servo, so the rows for DAC and Modbus have to overwrite it and the third
// has to keep it. The address 300 was cut to 255 by the load, and accept then writes the corrected
// number to the profile.
void TstK2TabSpindle::acceptOutputKind()
{
    QFETCH(int, index);
    QFETCH(QString, enabled);
    QFETCH(QString, core);
    SpindleRig rig(spindleModbusItem("enabled=\"servo\" address0=\"300\""));
    K2TabSpindle *page = rig.show();
    page->output->setCurrentIndex(index);
    page->accept();
    compareSpindleProbes(rig, {"attr:spindle-modbus-config:enabled=" + enabled,
                               "core.output=" + core,
                               "attr:spindle-modbus-config:address0=255"});
    rig.reloadAndShow();
    QCOMPARE(rig.page->output->currentIndex(), index);
}

// The speed range is copied to `spindle-speed` when the profile has that item. When it has none,
// accept must not create it, and the three attributes read as "<no item>".
void TstK2TabSpindle::spindleSpeedRangeOnlyWhenPresent_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QString>("range");
    QTest::newRow("present") << QByteArray("<value name=\"spindle-speed\" min=\"1\" max=\"2\" "
                                           "step=\"3\">5000</value>")
                             << "300,12000,50";
    QTest::newRow("absent") << QByteArray() << "<no item>,<no item>,<no item>";
}

void TstK2TabSpindle::spindleSpeedRangeOnlyWhenPresent()
{
    QFETCH(QByteArray, items);
    QFETCH(QString, range);
    SpindleRig rig(items);
    K2TabSpindle *page = rig.show();
    page->minSpeed->setValue(300);
    page->maxSpeed->setValue(12000);
    page->speedStep->setValue(50);
    page->accept();
    QCOMPARE(rig.attribute("spindle-speed", "min") + ',' + rig.attribute("spindle-speed", "max") +
                 ',' + rig.attribute("spindle-speed", "step"),
             range);
    // Only the range attributes may change; the speed stored as the value of the item stays at
    // 5000. In the row without an item there is nothing to check.
    if (KXmlItem *item = rig.core->getItem("spindle-speed"))
        QCOMPARE(item->Value, 5000.0);
}

// Unlike the DAC channel, a new encoder channel is not applied by accept: the profile gets 5 while
// the core object goes on with 2 until the next load.
void TstK2TabSpindle::encoderChannelWaitsForTheNextLoad()
{
    SpindleRig rig("<value name=\"spindle-max-encoder\" channel=\"2\">1000</value>");
    K2TabSpindle *page = rig.show();
    page->encoderChannel->setCurrentIndex(5);
    page->accept();
    QCOMPARE(rig.attribute("spindle-max-encoder", "channel"), QStringLiteral("5"));
    QCOMPARE(rig.core->spindle_encoder_channel, 2);
    page->init();
    QCOMPARE(rig.core->spindle_encoder_channel, 5);
}

// The lists are compared as a whole, so the order of sending counts too. Records 56 to 63 carry
// the register numbers, record 56 + n for slot n, and go out for slots that are off as well. With
// the DAC output these are not sent, and records 53, 98, 54 and 55 carry zeros.
void TstK2TabSpindle::modbusRecords_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<SpindleRecords>("records");
    QTest::newRow("DAC 10V") << 0
                             << SpindleRecords{{53, 0, 0}, {98, 0, 0}, {54, 0, 0}, {55, 0, 0},
                                        {180, 31, 0}};
    // 9600 (index 3) 8N1; record 53: 3 * 256 + 16 * 8 + 1 = 897, the address 16 in the high
    // word; the mask of slots 0, 1, 2, 3 and 5 is 47.
    QTest::newRow("Modbus") << 1
                            << SpindleRecords{{100, 1, 0},  {53, 897, 16}, {98, 0, 0},  {54, 1, 2},
                                       {55, 47, 0},  {56, 1, 0},    {57, 2, 0},  {58, 32, 0},
                                       {59, 33, 0},  {60, 35, 0},   {61, 36, 0}, {62, 38, 0},
                                       {63, 39, 0},  {180, 31, 0}};
}

void TstK2TabSpindle::modbusRecords()
{
    QFETCH(int, output);
    QFETCH(SpindleRecords, records);
    SpindleRig rig;
    K2TabSpindle *page = rig.show();
    // A precondition of the table: inverter 0 is enabled without the test doing anything, so its
    // address 16 goes into record 53. Inverter 1 is not enabled, and its address 17 appears in no
    // expected record.
    QCOMPARE(rig.core->getIVariable(7221), 1);
    page->output->setCurrentIndex(output);
    page->busSpeed->setCurrentIndex(3);
    page->dataBits->setCurrentIndex(1);
    page->parity->setCurrentIndex(0);
    page->stopBits->setCurrentIndex(0);
    page->addressBoxes[0]->setValue(16);
    page->addressBoxes[1]->setValue(17);
    const int registers[] = {1, 2, 32, 33, 35, 36, 38, 39};
    for (int i = 0; i < 8; ++i) {
        page->registerBoxes[size_t(i)]->setValue(registers[i]);
        page->slotBoxes[size_t(i)]->setChecked(i < 4 || i == 5);
    }
    // Drops whatever the show and the changes to the controls have sent, so that the comparison
    // sees the records of accept alone.
    rig.core->clear();
    page->accept();
    QCOMPARE(mailboxRecords(*rig.core), records);
}

// QX100 is there because its name begins like QX10: a test for the beginning of the name alone
// would send it a record too.
void TstK2TabSpindle::dacChannelOnlyToQx10AndQx15_data()
{
    QTest::addColumn<QByteArray>("board");
    QTest::addColumn<SpindleRecords>("records");
    QTest::newRow("QX10") << QByteArray("000QX010R01A") << SpindleRecords{{1125, 3, 0}};
    QTest::newRow("QX15") << QByteArray("000QX015") << SpindleRecords{{1125, 3, 0}};
    QTest::newRow("QX5") << QByteArray("000QX005R01A") << SpindleRecords{};
    QTest::newRow("QX100") << QByteArray("000QX100") << SpindleRecords{};
}

void TstK2TabSpindle::dacChannelOnlyToQx10AndQx15()
{
    QFETCH(QByteArray, board);
    QFETCH(SpindleRecords, records);
    SpindleRig rig;
    K2TabSpindle *page = rig.show();
    // The board reports itself after the page was shown, so accept has to look at the board at the
    // moment of saving. The core object takes the channel for every board; just the record depends
    // on the type.
    reportBoard(*rig.core, board);
    page->dacChannel->setValue(3);
    page->accept();
    QCOMPARE(mailboxRecords(*rig.core, 1125), records);
    QCOMPARE(rig.core->spindle_dac_channel, 3);
}

void TstK2TabSpindle::voltageFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QString>("text");
    // The current item's value after accept (a text: "<no item>" when there is none), the core
    // object's value, and what the field shows at the next show.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("core");
    QTest::addColumn<QString>("shown");
    const QByteArray offset = "<value name=\"spindle-voltage-offset\">40.96</value>";
    const QByteArray olderOffset = "<value name=\"spindle-speed-offset\">20.48</value>";
    const QByteArray ratio = "<value name=\"spindle-voltage-ratio\">1.2</value>";
    const QByteArray olderRatio = "<value name=\"spindle-speed-ratio\">2.5</value>";
    QTest::newRow("offset empty") << "offset" << offset << "" << "40.96" << 40.96 << "40.96";
    QTest::newRow("offset abc") << "offset" << offset << "abc" << "40.96" << 40.96 << "40.96";
    // The text is unusable, yet accept still moves the stored 20.48 from the older name to the
    // current one, so the migration does not depend on a valid entry.
    QTest::newRow("offset empty, older name")
        << "offset" << olderOffset << "" << "20.48" << 20.48 << "20.48";
    // There is no range check in these fields: -5 and 1e9 are numbers and are stored. The item
    // keeps the number and not the typing, which is why 1e9 comes back as "1e+09".
    QTest::newRow("offset -5") << "offset" << offset << "-5" << "-5" << -5.0 << "-5";
    QTest::newRow("offset 1e9") << "offset" << offset << "1e9" << "1e+09" << 1e9 << "1e+09";
    // With no item to fall back on, none is created, the core value stays as it was, and the next
    // show leaves the typed text in the field.
    QTest::newRow("offset abc, no item") << "offset" << QByteArray() << "abc" << "<no item>"
                                         << 0.0 << "abc";
    QTest::newRow("ratio empty") << "ratio" << ratio << "" << "1.2" << 1.2 << "1.2";
    QTest::newRow("ratio abc, older name")
        << "ratio" << olderRatio << "abc" << "2.5" << 2.5 << "2.5";
    QTest::newRow("ratio -5") << "ratio" << ratio << "-5" << "-5" << -5.0 << "-5";
    QTest::newRow("ratio 1e9, older name")
        << "ratio" << olderRatio << "1e9" << "1e+09" << 1e9 << "1e+09";
    QTest::newRow("ratio 0.85") << "ratio" << ratio << "0.85" << "0.85" << 0.85 << "0.85";
}

void TstK2TabSpindle::voltageFields()
{
    QFETCH(QString, field);
    QFETCH(QByteArray, items);
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QFETCH(double, core);
    QFETCH(QString, shown);
    SpindleRig rig(items);
    K2TabSpindle *page = rig.show();
    const bool isOffset = field == QLatin1String("offset");
    QLineEdit *edit = isOffset ? page->voltageOffset : page->voltageRatio;
    const QString item = isOffset ? "spindle-voltage-offset" : "spindle-voltage-ratio";
    const QString older = isOffset ? "spindle-speed-offset" : "spindle-speed-ratio";
    // With neither name in the profile, the core object is given a known value to compare with.
    // This happens after the show, so the field was not loaded from it.
    if (!rig.core->getItem(item) && !rig.core->getItem(older)) {
        if (isOffset)
            rig.core->spindle_speed_offset = 0;
        else
            rig.core->spindle_speed_ratio = 0;
    }
    edit->setText(text);
    page->accept();
    KXmlItem *current = rig.core->getItem(item);
    QCOMPARE(current ? current->getText() : QStringLiteral("<no item>"), stored);
    QVERIFY(!rig.core->getItem(older));
    QCOMPARE(double(isOffset ? rig.core->spindle_speed_offset : rig.core->spindle_speed_ratio),
             core);
    // Shows the same page again first, then a new page on the reloaded profile, since both have to
    // arrive at the same text.
    page->hide();
    page->show();
    QCOMPARE(edit->text(), shown);
    rig.reloadAndShow();
    // After the reload `current` serves just as a note of whether an item existed and must not be
    // dereferenced, because it was obtained before the rig was reloaded. Without an item there is
    // no saved text to expect.
    if (current)
        QCOMPARE((isOffset ? rig.page->voltageOffset : rig.page->voltageRatio)->text(), shown);
}

// This ratio is an attribute and is saved as typed, so "1e9" stays "1e9", whereas the voltage
// fields would turn it into "1e+09". A text without a number leaves the former 1.25 in the profile
// and in the core object.
void TstK2TabSpindle::speedRatioTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("core");
    QTest::newRow("empty") << "" << "1.25" << 1.25;
    QTest::newRow("abc") << "abc" << "1.25" << 1.25;
    QTest::newRow("1e9") << "1e9" << "1e9" << 1e9;
    QTest::newRow("-5") << "-5" << "-5" << -5.0;
    QTest::newRow("0.75") << "0.75" << "0.75" << 0.75;
}

void TstK2TabSpindle::speedRatioTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QFETCH(double, core);
    SpindleRig rig(spindleModbusItem("speed-ratio=\"1.25\""));
    K2TabSpindle *page = rig.show();
    page->speedRatio->setText(text);
    page->accept();
    QCOMPARE(rig.attribute("spindle-modbus-config", "speed-ratio"), stored);
    QCOMPARE(double(rig.core->inverter_speed_ratio), core);
}

void TstK2TabSpindle::inverterRecordFollowsTheDevice()
{
    SpindleRig rig;
    K2TabSpindle *page = rig.show();
    QList<device_var_array_t> &records = rig.core->deviceVariables;
    device_var_array_t record;
    // Device 20 comes first so that the record wanted is not at the index of the inverter. A
    // lookup by position would return device 20 here.
    record.device = 20;
    records.append(record);
    record.device = 16;
    record.updates = 7;
    records.append(record);
    // The page remembers a device number per inverter. Device 99 has no record in the list, so
    // that lookup has to end in null.
    page->inverterDevices[0] = 16;
    page->inverterDevices[1] = 99;
    QCOMPARE(page->inverterRecord(0)->updates, 7);
    // The list grows (and may move its records): the page still finds the record by device.
    for (int d = 30; d < 80; ++d) {
        // Each of the 50 records goes in at the front and pushes device 16 from index 1 to index
        // 51, so an index or a pointer kept from the first lookup would now lead elsewhere.
        record.device = d;
        record.updates = 0;
        records.prepend(record);
    }
    QCOMPARE(page->inverterRecord(0)->device, 16);
    QCOMPARE(page->inverterRecord(0)->updates, 7);
    QVERIFY(!page->inverterRecord(1));
    // Two more ways to get null: inverter 2 was given no device, and 4 is one past the last of the
    // inverters 0 to 3.
    QVERIFY(!page->inverterRecord(2));
    QVERIFY(!page->inverterRecord(4));
}

// The fields are changed while the page is hidden, one of them to a text that is no number. accept
// must then neither create items nor touch the core object nor send anything.
void TstK2TabSpindle::hiddenAcceptChangesNothing()
{
    SpindleRig rig("<value name=\"spindle-max-speed\">24000</value>");
    K2TabSpindle *page = rig.show();
    page->hide();
    page->maxSpeed->setValue(9000);
    page->output->setCurrentIndex(1);
    page->voltageRatio->setText("abc");
    // Clears what the show has sent, so that the check for no records further down speaks about
    // accept.
    rig.core->clear();
    page->accept();
    QCOMPARE(rig.value("spindle-max-speed"), 24000.0);
    QVERIFY(!rig.core->getItem("spindle-modbus-config"));
    QVERIFY(!rig.core->getItem("spindle-max-encoder"));
    QVERIFY(!rig.core->getItem("cnc-gvariable-7371"));
    QVERIFY(!rig.core->inverter_enabled);
    QVERIFY(rig.core->records().isEmpty());

    // A page never shown has no controls and accepts nothing either.
    SpindleRig unshown;
    unshown.make()->accept();
    QVERIFY(!unshown.core->getItem("spindle-modbus-config"));
}

void TstK2TabSpindle::pollTimerFromTheFirstShow()
{
    SpindleRig rig;
    K2TabSpindle *page = rig.make();
    // The dispatcher lists the timers that the page started itself with startTimer; a QTimer
    // object inside the page would be registered under its own name and not show up here.
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    QVERIFY(dispatcher->registeredTimers(page).isEmpty());
    rig.parent->show();
    auto timers = dispatcher->registeredTimers(page);
    // Exactly one timer, and none before the show. A second one started at a later show would make
    // the page poll twice as often.
    QCOMPARE(timers.size(), 1);
    QCOMPARE(timers.first().interval, 500);
    QCOMPARE(timers.first().timerType, Qt::CoarseTimer);
    // Hidden and shown again, the page keeps its one timer.
    page->hide();
    page->show();
    timers = dispatcher->registeredTimers(page);
    QCOMPARE(timers.size(), 1);
    QCOMPARE(timers.first().interval, 500);
}

void TstK2TabSpindle::presets_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("registers");
    QTest::addColumn<QString>("onSlots");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("bus");
    // Before the press: every register 7, slots 0, 2, 4, 6 and 7 on, DAC 10V at 115200.
    const QString yaskawa = "1,2,32,33,35,36,38,39";
    QTest::newRow("Yaskawa/v1000") << "Yaskawa/v1000" << yaskawa << "11110100" << "Modbus"
                                   << "9600";
    QTest::newRow("Yaskawa/v7") << "Yaskawa/v7" << yaskawa << "11110100" << "Modbus" << "9600";
    QTest::newRow("Delta/VFD") << "Delta/VFD" << "8192,8193,8448,8449,8450,8451,8452,8458"
                               << "11110100" << "Modbus" << "19200";
    // The pattern before the press is "10101011", so this preset has to switch slot 1 on and slots
    // 2, 4, 6 and 7 off. Presets set the slots both ways and do not merely add to them.
    QTest::newRow("Fuling/DZB") << "Fuling/DZB" << "4096,8192,4097,20481,12288,12289,12290,12293"
                                << "11000000" << "Modbus" << "19200";
    // This preset and the Lenze one fill in registers and slots and leave output and bus speed as
    // they were, here the DAC at 115200.
    QTest::newRow("Mitsubishi/VR-D700") << "Mitsubishi/VR-D700" << "8,13,9,213,204,200,201,202"
                                        << "11000000" << "DAC 10V" << "115200";
    QTest::newRow("Lenze") << "Lenze" << yaskawa << "11111111" << "DAC 10V" << "115200";
}

void TstK2TabSpindle::presets()
{
    QFETCH(QString, button);
    QFETCH(QString, registers);
    QFETCH(QString, onSlots);
    QFETCH(QString, output);
    QFETCH(QString, bus);
    SpindleRig rig;
    K2TabSpindle *page = rig.show();
    for (int i = 0; i < K2TabSpindle::RegisterSlots; ++i) {
        page->registerBoxes[size_t(i)]->setValue(7);
        page->slotBoxes[size_t(i)]->setChecked(i % 2 == 0 || i == 7);
    }
    page->output->setCurrentIndex(0);
    page->busSpeed->setCurrentIndex(8);
    // Inverters, addresses, frame and speed ratio get values unlike those of a fresh page, so a
    // preset that reset them would be noticed.
    spindleSelect(page, "0110", {-1, 17, 18, 40});
    page->dataBits->setCurrentIndex(0);
    page->parity->setCurrentIndex(1);
    page->stopBits->setCurrentIndex(0);
    page->speedRatio->setText("1.5");
    rig.core->clear();
    QPushButton *pressed = nullptr;
    for (QPushButton *b : page->presetButtons)
        if (b->text() == button)
            pressed = b;
    QVERIFY(pressed);
    QTest::mousePress(pressed, Qt::LeftButton);
    QTest::mouseRelease(pressed, Qt::LeftButton);
    compareSpindleProbes(rig, {"registers=" + registers, "slots=" + onSlots, "output=" + output,
                               "bus=" + bus, "inverters=0110", "addresses=-1,17,18,40",
                               "frame=7O1", "speedRatio=1.5"});
    // A preset changes the controls and nothing else. Sending and saving wait for accept, so a
    // wrong choice can still be dropped.
    QVERIFY(rig.core->records().isEmpty());
    QVERIFY(!rig.core->getItem("spindle-modbus-config"));
}

// `slot` picks the register box, the text field and the button that belong together, and `reg` is
// the number put into the register box. Writes read "slave register value", one for each selected
// inverter in rising order.
void TstK2TabSpindle::send_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QList<int>>("addresses");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("reg");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<QList<QVector<int>>>("reads");
    QTest::addColumn<QStringList>("messages");
    const QList<int> at16To19{16, 17, 18, 19};
    const QList<QVector<int>> none;
    QTest::newRow("5000 to 16, then 18")
        << "1010" << at16To19 << 1 << 8193 << "5000"
        << QStringList{"16 8193 5000", "18 8193 5000"} << none << QStringList();
    QTest::newRow("operate, blanks around")
        << "0100" << at16To19 << 0 << 8192 << " 18 " << QStringList{"17 8192 18"} << none
        << QStringList();
    // Registers hold 16 bits, so the low 16 bits of the number are sent: 70000 - 65536 = 4464. In
    // the same way -1 becomes 65535 and 65536 becomes 0.
    QTest::newRow("70000 sends its low bits")
        << "1010" << at16To19 << 1 << 2 << "70000" << QStringList{"16 2 4464", "18 2 4464"}
        << none << QStringList();
    QTest::newRow("-1 is 0xFFFF") << "1000" << at16To19 << 1 << 2 << "-1"
                                  << QStringList{"16 2 65535"} << none << QStringList();
    QTest::newRow("65536 is 0") << "1000" << at16To19 << 1 << 2 << "65536"
                                << QStringList{"16 2 0"} << none << QStringList();
    // Only whole decimal numbers are taken. A fraction, an empty field, a hexadecimal number and a
    // word send nothing and show no message, although all four inverters are selected.
    for (const char *text : {"5.5", "", "0x10", "abc"})
        QTest::newRow(qPrintable(QStringLiteral("\"%1\" sends nothing").arg(text)))
            << "1111" << at16To19 << 1 << 2 << text << QStringList() << none << QStringList();
    QTest::newRow("no inverter selected") << "0000" << at16To19 << 1 << 2 << "5000"
                                          << QStringList() << none << QStringList();
    // Register number 65535 turns the button into a read request: the number in the text field is
    // then the register to read, and nothing is written.
    QTest::newRow("65535 asks for register v")
        << "1010" << at16To19 << 1 << 65535 << "8449" << QStringList()
        << QList<QVector<int>>{{16, 1, 8449}, {18, 1, 8449}} << QStringList();
    // A refused inverter does not stop the others: 16 and 18 still receive the value. The message
    // counts inverters from 1, so the box at index 1 is "Inverter 2".
    QTest::newRow("address 5 is the board's")
        << "1110" << QList<int>{16, 5, 18, 19} << 1 << 2 << "5000"
        << QStringList{"16 2 5000", "18 2 5000"} << none
        << QStringList{"Inverter 2: address 5 is not a Modbus address (16 or more); nothing "
                       "sent."};
    QTest::newRow("address -1 is none")
        << "1001" << QList<int>{-1, 17, 18, 40} << 1 << 2 << "5000" << QStringList{"40 2 5000"}
        << none
        << QStringList{"Inverter 1: address -1 is not a Modbus address (16 or more); nothing "
                       "sent."};
    // Both addresses are below 16, but just the first refusal is reported, so one press of the
    // button gives one message at most.
    QTest::newRow("two refused, one message")
        << "1100" << QList<int>{0, 15, 18, 19} << 0 << 1 << "1" << QStringList() << none
        << QStringList{"Inverter 1: address 0 is not a Modbus address (16 or more); nothing "
                       "sent."};
}

void TstK2TabSpindle::send()
{
    QFETCH(QString, selected);
    QFETCH(QList<int>, addresses);
    QFETCH(int, slot);
    QFETCH(int, reg);
    QFETCH(QString, text);
    QFETCH(QStringList, writes);
    QFETCH(QList<QVector<int>>, reads);
    QFETCH(QStringList, messages);
    SpindleRig rig;
    K2TabSpindle *page = rig.show();
    // Ticking an inverter box sends records of its own, so the selection is made before the
    // clear() below, and the collector starts after that, so what follows belongs to the click.
    spindleSelect(page, selected, addresses);
    page->registerBoxes[size_t(slot)]->setValue(reg);
    page->writeValues[size_t(slot)]->setText(text);
    rig.core->clear();
    MessageCollector collector;
    QTest::mouseClick(page->sendButtons[size_t(slot)], Qt::LeftButton);
    QCOMPARE(spindleSlaveWrites(*rig.core), writes);
    QCOMPARE(rig.core->reads(), reads);
    QCOMPARE(collector.texts(), messages);
    for (const MessageCollector::Message &m : collector.messages())
        QCOMPARE(m.level, 1);
}

void TstK2TabSpindle::refusedSendShowsOnThePage()
{
    SpindleRig rig;
    K2TabSpindle *page = rig.show();
    // The list names two addresses; spindleSelect fills inverters 2 and 3 up with -1. Inverter 1
    // at address 3 is the one selected and the one refused.
    spindleSelect(page, "0100", {16, 3});
    page->writeValues[0]->setText("1");
    MessageQueueScope queue;
    QVERIFY(page->messages->lines().isEmpty());
    QTest::mouseClick(page->sendButtons[0], Qt::LeftButton);
    // The line reaches the page through the event loop and not during the click, so the check has
    // to wait for it. Its beginning is left open, hence endsWith.
    QTRY_COMPARE(page->messages->lines().size(), 1);
    QVERIFY(page->messages->lines().first().endsWith(
        "Inverter 2: address 3 is not a Modbus address (16 or more); nothing sent."));
}

void TstK2TabSpindle::inverterBoxEnablesTheInverter()
{
    SpindleRig rig;
    // No box changes state at the show: the address boxes keep their first state, enabled.
    rig.core->setVariable(7221, 0);
    K2TabSpindle *page = rig.show();
    for (int n = 0; n < K2TabSpindle::Inverters; ++n) {
        QVERIFY(!page->inverterBoxes[size_t(n)]->isChecked());
        QVERIFY(page->addressBoxes[size_t(n)]->isEnabled());
    }
    // The address box of an inverter can be edited while the inverter is selected; the digits show
    // this for all of them at once.
    auto enabledBoxes = [page] {
        QString bits;
        for (const QSpinBox *box : page->addressBoxes)
            bits += box->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return bits;
    };
    rig.core->clear();
    // click() goes the way of a user's click and so also triggers the reactions of the page: the
    // variable, its saved item and the records to the board are all written at once, without
    // accept.
    page->inverterBoxes[1]->click();
    QCOMPARE(rig.core->getFVariable(7222), 1.0);
    QCOMPARE(rig.value("cnc-gvariable-7222"), 1.0);
    QList<quint16> codes;
    for (const QVector<quint16> &r : mailboxRecords(*rig.core))
        codes << r.value(0);
    QCOMPARE(codes, (QList<quint16>{53, 98}));
    // One click brings all the address boxes into line with their inverters: before it all four
    // were enabled, after it just that of inverter 1.
    QCOMPARE(enabledBoxes(), QStringLiteral("0100"));
    QCOMPARE(rig.core->getFVariable(7221), 0.0);

    page->inverterBoxes[1]->click();
    QCOMPARE(rig.core->getFVariable(7222), 0.0);
    QCOMPARE(rig.value("cnc-gvariable-7222"), 0.0);
    QCOMPARE(enabledBoxes(), QStringLiteral("0000"));
}

// Switching on sends record 102 with 2, switching off sends it with 0. Both directions empty the
// text, so lines of an earlier session do not mix with new ones.
void TstK2TabSpindle::diagnosticsSwitch()
{
    SpindleRig rig;
    K2TabSpindle *page = rig.show();
    page->diagnosticsText->setPlainText("old lines");
    rig.core->clear();
    page->diagnostics->setChecked(true);
    QCOMPARE(mailboxRecords(*rig.core), (SpindleRecords{{102, 2, 0}}));
    QVERIFY(page->diagnosticsText->toPlainText().isEmpty());
    page->diagnosticsText->setPlainText("more lines");
    rig.core->clear();
    page->diagnostics->setChecked(false);
    QCOMPARE(mailboxRecords(*rig.core), (SpindleRecords{{102, 0, 0}}));
    QVERIFY(page->diagnosticsText->toPlainText().isEmpty());
}

void TstK2TabSpindle::diagnosticLines_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QStringList>("lines");
    // The colours of the lines shown; none when the poll does not run, and the lines stay.
    QTest::addColumn<QStringList>("colours");
    const QStringList two{"<01 03 00 21", "12:00:01> 01 06 00 02 13 88"};
    // A line beginning with "<" was received and is red; one with the time in front was sent and
    // is blue.
    QTest::newRow("received red, sent blue") << 1 << false << two << QStringList{"red", "blue"};
    QStringList full;
    QStringList colours;
    for (int i = 0; i < 64; ++i) {
        // Every third line is a received one, which makes the colours alternate within one tick. A
        // format that leaked from one line into the next would show here.
        full << (i % 3 == 0 ? QStringLiteral("< %1").arg(i, 2, 16, QLatin1Char('0'))
                            : QStringLiteral("12:00:%1> 01").arg(i % 60, 2, 10, QLatin1Char('0')));
        colours << (i % 3 == 0 ? "red" : "blue");
    }
    QTest::newRow("64 lines in one tick") << 1 << false << full << colours;
    // Inserted as rich text, this line would lose its tags and show a bold 01. It also begins with
    // "<", so it is red like any received line.
    QTest::newRow("markup stays text") << 1 << false << QStringList{"<b>01</b>"}
                                       << QStringList{"red"};
    // In these last three rows the poll must do nothing: the page is hidden, or the output is not
    // Modbus.
    QTest::newRow("hidden") << 1 << true << two << QStringList();
    QTest::newRow("DAC 10V") << 0 << false << two << QStringList();
    QTest::newRow("Servo Spindle") << 2 << false << two << QStringList();
}

void TstK2TabSpindle::diagnosticLines()
{
    QFETCH(int, output);
    QFETCH(bool, hidden);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, colours);
    SpindleRig rig;
    K2TabSpindle *page = rig.show();
    page->output->setCurrentIndex(output);
    spindleSelect(page, "1000", {16});
    if (hidden)
        page->hide();
    rig.core->trafficLog = lines;
    // A poll that runs would also add a record for inverter 0, which has none yet. An unchanged
    // count therefore shows that the whole tick was skipped and not just the text.
    const int records = rig.core->deviceVariables.size();
    spindleTick(page);
    if (colours.isEmpty()) {
        QCOMPARE(rig.core->trafficLog, lines);
        QVERIFY(page->diagnosticsText->toPlainText().isEmpty());
        QCOMPARE(rig.core->deviceVariables.size(), records);
        return;
    }
    // The tick takes the lines out of the log, so the next one cannot show them again. It does so
    // already in the first tick, in which the record of the inverter is still being made.
    QVERIFY(rig.core->trafficLog.isEmpty());
    QTextDocument *document = page->diagnosticsText->document();
    // One block per line, so the first line uses the block an empty document already has, and no
    // blank line comes before or after the text.
    QCOMPARE(document->blockCount(), lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QTextBlock block = document->findBlockByNumber(i);
        QCOMPARE(block.text(), lines.at(i));
        const QColor colour = block.begin().fragment().charFormat().foreground().color();
        QCOMPARE(colour, QColor(colours.at(i)));
    }
    // The next lines join the ones shown.
    rig.core->trafficLog = QStringList{"<02"};
    spindleTick(page);
    QCOMPARE(document->blockCount(), lines.size() + 1);
    QCOMPARE(document->lastBlock().text(), QStringLiteral("<02"));
}

void TstK2TabSpindle::countersAndValues()
{
    SpindleRig rig;
    K2TabSpindle *page = rig.show();
    page->output->setCurrentIndex(1);
    // Gives the slots registers 1, 2, 32, 33, 35, 36, 38 and 39, so register 33 belongs to slot 3
    // and register 36 to slot 5.
    page->setYaskawaV1000();
    spindleSelect(page, "1110", {16, 17, 18, 19});
    ZelCNC &cnc = *rig.core;
    // Inverter 0's record: ten reports (the first makes the record and counts none), five
    // exception replies, the last of code 4.
    for (int i = 0; i < 10; ++i)
        cnc.addDeviceVariable(16, 33, 1234567);
    for (int i = 0; i < 5; ++i)
        cnc.addDeviceException(16, 4);
    QCOMPARE(cnc.deviceVariables.size(), 1);
    QCOMPARE(cnc.deviceVariables.first().updates, 9);

    // Three selected inverters: three ticks resolve the records, one each.
    const double before = page->messagesDisplay->lastValue;
    // The first tick finds the record of device 16, the next two add 17 and 18, so the list has 1,
    // 2 and 3 records. Until all the selected inverters are resolved, the displays and the status
    // keep their old state.
    for (int tick = 1; tick <= 3; ++tick) {
        spindleTick(page);
        QCOMPARE(page->messagesDisplay->lastValue, before);
        QVERIFY(page->status->text().isEmpty());
        QCOMPARE(cnc.deviceVariables.size(), tick == 1 ? 1 : tick);
    }
    QCOMPARE(cnc.deviceVariables.at(1).device, 17);
    QCOMPARE(cnc.deviceVariables.at(2).device, 18);
    for (int i = 1; i < 3; ++i) {
        const device_var_array_t &made = cnc.deviceVariables.at(i);
        QCOMPARE(made.updates, 0);
        QCOMPARE(made.exceptions, 0u);
        QCOMPARE(made.lastException, 0u);
        QVERIFY(made.variables.isEmpty());
    }
    QVERIFY(spindleValueTexts(page).join("").isEmpty());

    spindleTick(page);
    // 9 / 4 = 2 and 5 / 4 = 1: the clocks' frames of twelve over 0 to 11.
    QCOMPARE(page->messagesDisplay->lastValue, 2.0);
    QCOMPARE(page->exceptionsDisplay->lastValue, 1.0);
    // The status shows the code of the last exception. The value 1234567 appears in slot 3 with
    // six significant digits.
    QCOMPARE(page->status->text(), QStringLiteral("4"));
    QCOMPARE(spindleValueTexts(page),
             (QStringList{"", "", "", "1.23457e+06", "", "", "", ""}));

    // A later inverter's value of the same register wins; a record of 100 values fills every
    // slot whose register it holds.
    cnc.addDeviceVariable(18, 33, 77);
    // Each register holds ten times its number, so slot 2 with register 32 shows 320. Slot 3 would
    // show 330, but device 18 belongs to a later inverter and its 77 wins, although it was
    // reported earlier: the order of the inverters decides, not that of the reports.
    for (int number = 1; number <= 100; ++number)
        cnc.addDeviceVariable(17, quint32(number), number * 10);
    // Code 0 stands for no exception, so the status is emptied again instead of showing "0".
    cnc.addDeviceException(16, 0);
    spindleTick(page);
    QCOMPARE(spindleValueTexts(page),
             (QStringList{"10", "20", "320", "77", "350", "360", "380", "390"}));
    QVERIFY(page->status->text().isEmpty());
    // Inverter 0 selected again later still owns the counters; values of a deselected
    // inverter stay as shown.
    page->inverterBoxes[2]->setChecked(false);
    // Device 18 is no longer polled, so its 5 for register 36 must not replace the 360 that came
    // from device 17.
    cnc.addDeviceVariable(18, 36, 5);
    spindleTick(page);
    QCOMPARE(page->valueLabels[5]->text(), QStringLiteral("360"));
}

void TstK2TabSpindle::recordStaysWithItsInverter()
{
    SpindleRig rig;
    K2TabSpindle *page = rig.show();
    page->output->setCurrentIndex(1);
    spindleSelect(page, "1000", {-1});
    ZelCNC &cnc = *rig.core;
    // Address -1 selected: the poll gives it a record of device -1, as for any address.
    spindleTick(page);
    QCOMPARE(cnc.deviceVariables.size(), 1);
    QCOMPARE(cnc.deviceVariables.first().device, -1);
    // The display counts every fourth update, so 8 updates show as 2.
    cnc.deviceVariables.first().updates = 8;
    spindleTick(page);
    QCOMPARE(cnc.deviceVariables.size(), 1);
    QCOMPARE(page->messagesDisplay->lastValue, 2.0);

    // A new address does not move the record; deselected, inverter 0 keeps the counters.
    page->addressBoxes[0]->setValue(20);
    // Thirteen reports make a record with 12 updates, which would show as 3. The display staying
    // at 2 proves that the page still reads the record of device -1.
    for (int i = 0; i < 13; ++i)
        cnc.addDeviceVariable(20, 1, i);
    spindleTick(page);
    QCOMPARE(page->inverterRecord(0)->device, -1);
    QCOMPARE(page->messagesDisplay->lastValue, 2.0);
    page->inverterBoxes[0]->setChecked(false);
    // 16 / 4 = 4: the counters go on following the record of inverter 0 even though it is
    // deselected.
    cnc.deviceVariables.first().updates = 16;
    spindleTick(page);
    QCOMPARE(page->messagesDisplay->lastValue, 4.0);
    // Hidden, the counters keep what they show.
    cnc.deviceVariables.first().updates = 40;
    // A running poll would now show 40 / 4 = 10, so the 4 that remains proves that a hidden page
    // skips the tick.
    page->hide();
    spindleTick(page);
    QCOMPARE(page->messagesDisplay->lastValue, 4.0);
}

ZEL_TEST(TstK2TabSpindle)
#include "tst_k2tabspindle.moc"
