// The input/output pass after a board status record and the connection pass that feeds the
// soft-wired connections from the record, the encoder counters and their items.
#include "pushrig.h"
#include "recordingdisplay.h"

#include <machine/zelcnc.h>
#include <machine/zelconnectionitembase.h>
#include <support/itemattributes.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <memory>
#include <vector>

namespace
{

// A profile item on a board address with its recording display, in the core object's list.
struct IoItem {
    KXmlItem item;
    RecordingDisplay display{&item};
};

class IoItems
{
public:
    explicit IoItems(ZelCNC &cnc) : m_cnc(cnc) {}
    ~IoItems() { m_cnc.itemList.clear(); }
    IoItem &add(int type, int number, bool withDisplay)
    {
        m_items.emplace_back(new IoItem);
        IoItem &io = *m_items.back();
        io.item.plcType = type;
        io.item.Number = number;
        if (withDisplay)
            io.item.Display = &io.display;
        m_cnc.itemList.append(&io.item);
        return io;
    }

private:
    ZelCNC &m_cnc;
    std::vector<std::unique_ptr<IoItem>> m_items;
};

// A connection that records what the pass hands it.
class RecordingConnection : public ZelConnectionItemBase
{
public:
    RecordingConnection(int kind, int number, double deviation = 0.5)
        : m_kind(kind), m_number(number), m_deviation(deviation)
    {
    }
    void update(double value) override { calls << QStringLiteral("update %1").arg(value); }
    void updateItem() override { calls << QStringLiteral("updateItem"); }
    void add(int delta) override { calls << QStringLiteral("add %1").arg(delta); }
    int sourceKind() const override { return m_kind; }
    int sourceNumber() const override { return m_number; }
    double deviation() const override { return m_deviation; }
    double lastValue() const override { return last; }
    void setLastValue(double value) override { last = value; }

    QStringList calls;
    double last = 0;

private:
    int m_kind;
    int m_number;
    double m_deviation;
};

RecordingConnection &wire(ZelCNC &cnc, int kind, int number, double deviation = 0.5)
{
    cnc.connection_items.emplace_back(new RecordingConnection(kind, number, deviation));
    return static_cast<RecordingConnection &>(*cnc.connection_items.back());
}

} // namespace

class TstZelCNCHwItems : public QObject
{
    Q_OBJECT

private slots:
    void inputsByAddress();
    void wordsAndValues();
    void channelsPastTheRecord();
    void calibratedHeight();
    void unknownType();
    void analogueSource();
    void inputPinSource();
    void counterSteps();
    void encoderChannelSteps();
    void itemSourceAndOthers();
};

void TstZelCNCHwItems::inputsByAddress()
{
    ZelCNC cnc;
    cnc.setNotConfigured(false);
    IoItems items(cnc);
    zelcnc_hw_t status{};
    status.inputs_hi = quint64(1) << 6;
    cnc.keepBoardStatus(status);
    IoItem &hidden = items.add(KXmlItem::plc_inputs, 70, false);
    IoItem &shown = items.add(KXmlItem::plc_inputs, 70, true);
    IoItem &info = items.add(KXmlItem::plc_inputs, 70, false);
    info.item.ShowType = KXmlItem::show_info;
    cnc.hwItemsTimer()->start(30);
    cnc.updateHWItems();
    QVERIFY(!cnc.hwItemsTimer()->isActive());
    QVERIFY(hidden.display.values.isEmpty());
    // Bit 6 of the word of inputs 64 to 127.
    QCOMPARE(shown.display.values, QList<double>{1});
    QVERIFY(info.display.values.isEmpty());
}

void TstZelCNCHwItems::wordsAndValues()
{
    ZelCNC cnc;
    cnc.setNotConfigured(false);
    IoItems items(cnc);
    zelcnc_hw_t status{};
    status.inputs[1] = 1u << 3;
    status.inputs_top = 1u << 4;
    status.outputs[0] = 1u << 9;
    status.adc[2] = 812;
    status.dac[1] = 2000;
    status.pwm[5] = 55;
    status.plc_proc = 17;
    cnc.keepBoardStatus(status);
    IoItem &low = items.add(KXmlItem::plc_inputs, 35, true);
    IoItem &top = items.add(KXmlItem::plc_inputs, 132, true);
    IoItem &output = items.add(KXmlItem::plc_outputs, 9, true);
    IoItem &adc = items.add(KXmlItem::plc_adc_inputs, 2, true);
    IoItem &dac = items.add(KXmlItem::plc_dac_outputs, 1, true);
    IoItem &pwm = items.add(KXmlItem::plc_pwm_outputs, 5, true);
    IoItem &proc = items.add(KXmlItem::plc_plc_proc, 0, true);
    IoItem &unitInput = items.add(KXmlItem::plc_multidev_inputs, 3, true);
    cnc.updateHWItems();
    QCOMPARE(low.display.values, QList<double>{1});
    QCOMPARE(top.display.values, QList<double>{1});
    QCOMPARE(output.display.values, QList<double>{1});
    QCOMPARE(adc.display.values, QList<double>{812});
    QCOMPARE(dac.display.values, QList<double>{2000});
    QCOMPARE(pwm.display.values, QList<double>{55});
    QCOMPARE(proc.display.values, QList<double>{17});
    QVERIFY(unitInput.display.values.isEmpty());
}

void TstZelCNCHwItems::channelsPastTheRecord()
{
    ZelCNC cnc;
    IoItems items(cnc);
    IoItem &adc = items.add(KXmlItem::plc_adc_inputs, 8, true);
    IoItem &negative = items.add(KXmlItem::plc_adc_inputs, -1, true);
    IoItem &dac = items.add(KXmlItem::plc_dac_outputs, 2, true);
    IoItem &pwm = items.add(KXmlItem::plc_pwm_outputs, 8, true);
    cnc.updateHWItems();
    QVERIFY(adc.display.values.isEmpty());
    QVERIFY(negative.display.values.isEmpty());
    QVERIFY(dac.display.values.isEmpty());
    QVERIFY(pwm.display.values.isEmpty());
}

void TstZelCNCHwItems::calibratedHeight()
{
    PushProfile profile;
    PushHelpers helpers;
    PushCore cnc;
    setUpPush(cnc);
    IoItems items(cnc);
    zelcnc_hw_t status{};
    status.adc[1] = 800;
    cnc.keepBoardStatus(status);
    cnc.setVariable(11991, 10000);
    cnc.setVariable(11990, 1000);
    IoItem &height = items.add(KXmlItem::plc_hc_calibrated, 1, true);
    height.item.Minimum = -1e6;
    height.item.Maximum = 1e6;
    cnc.updateHWItems();
    QVERIFY(height.display.values.isEmpty());
    // The short push ends by making the calibration object.
    cnc.configure1(0);
    QTRY_VERIFY(cnc.calibrationHCObject());
    cnc.updateHWItems();
    QCOMPARE(height.item.Value, 200.0);
    QCOMPARE(height.display.values.last(), 200.0);
}

void TstZelCNCHwItems::unknownType()
{
    ZelCNC cnc;
    IoItems items(cnc);
    IoItem &odd = items.add(7, 0, false);
    setItemAttributes(odd.item, {"name=odd-item", "type=led", "address=thc-odd"});
    LogCapture log;
    cnc.updateHWItems();
    cnc.updateHWItems();
    int lines = 0;
    for (const QString &line : log.lines())
        lines += line.contains("zelcncData(): Unknown plcType=") && line.contains("odd-item");
    QCOMPARE(lines, 2);
}

void TstZelCNCHwItems::analogueSource()
{
    ZelCNC cnc;
    zelcnc_hw_t status{};
    status.adc[2] = 100;
    cnc.keepBoardStatus(status);
    RecordingConnection &adc = wire(cnc, ZelConnectionItemBase::SourceAdc, 2, 4);
    RecordingConnection &past = wire(cnc, ZelConnectionItemBase::SourceAdc, 8, 4);
    cnc.checkADCItems();
    QCOMPARE(adc.calls, QStringList{"update 100"});
    status.adc[2] = 104;
    cnc.keepBoardStatus(status);
    cnc.checkADCItems();
    QCOMPARE(adc.calls.size(), 1);
    status.adc[2] = 105;
    cnc.keepBoardStatus(status);
    cnc.checkADCItems();
    QCOMPARE(adc.calls, (QStringList{"update 100", "update 105"}));
    QCOMPARE(adc.last, 105.0);
    QVERIFY(past.calls.isEmpty());
}

void TstZelCNCHwItems::inputPinSource()
{
    ZelCNC cnc;
    RecordingConnection &low = wire(cnc, ZelConnectionItemBase::SourceInputPin, 40);
    RecordingConnection &high = wire(cnc, ZelConnectionItemBase::SourceInputPin, 100);
    RecordingConnection &top = wire(cnc, ZelConnectionItemBase::SourceInputPin, 159);
    RecordingConnection &beyond = wire(cnc, ZelConnectionItemBase::SourceInputPin, 160);
    beyond.last = -5;
    cnc.checkADCItems();
    // A pin reading 0 passes nothing until it changes.
    QVERIFY(low.calls.isEmpty() && high.calls.isEmpty() && top.calls.isEmpty());
    zelcnc_hw_t status{};
    status.inputs[1] = 1u << 8;
    status.inputs_hi = quint64(1) << 36;
    status.inputs_top = 1u << 31;
    cnc.keepBoardStatus(status);
    cnc.checkADCItems();
    cnc.checkADCItems();
    QCOMPARE(low.calls, QStringList{"update 1"});
    QCOMPARE(high.calls, QStringList{"update 1"});
    QCOMPARE(top.calls, QStringList{"update 1"});
    QVERIFY(beyond.calls.isEmpty());
}

void TstZelCNCHwItems::counterSteps()
{
    ZelCNC cnc;
    RecordingConnection &wheel = wire(cnc, ZelConnectionItemBase::SourceEncoder, 3);
    RecordingConnection &other = wire(cnc, ZelConnectionItemBase::SourceEncoder, 16);
    // The counter's first change only sets the reference.
    cnc.encoderCounters[3] = 65530;
    cnc.checkADCItems();
    QVERIFY(wheel.calls.isEmpty());
    QCOMPARE(wheel.last, 65530.0);
    // Across the wrap: 10 counts, limited to 8.
    cnc.encoderCounters[3] = 4;
    cnc.checkADCItems();
    QCOMPARE(wheel.calls, QStringList{"add 8"});
    cnc.checkADCItems();
    QCOMPARE(wheel.calls.size(), 1);
    // Back down across the wrap.
    cnc.encoderCounters[3] = 65533;
    cnc.checkADCItems();
    QCOMPARE(wheel.calls.last(), QStringLiteral("add -7"));
    QCOMPARE(cnc.encoderCounterChanges[3], 3);
    QVERIFY(other.calls.isEmpty());
}

void TstZelCNCHwItems::encoderChannelSteps()
{
    ZelCNC cnc;
    // Channel 1 at 512 lines: 2048 counts a turn.
    cnc.qx5_encoder_resolution[1] = 0;
    RecordingConnection &channel = wire(cnc, ZelConnectionItemBase::SourceEncoder, 101);
    channel.last = 2046;
    cnc.encoder_counts[1] = 1;
    cnc.checkADCItems();
    QCOMPARE(channel.calls, QStringList{"add 3"});
    cnc.encoder_counts[1] = 6;
    cnc.checkADCItems();
    QCOMPARE(channel.calls.last(), QStringLiteral("add 5"));
    // An index between the two ranges is never read.
    RecordingConnection &gap = wire(cnc, ZelConnectionItemBase::SourceEncoder, 50);
    gap.last = 9;
    cnc.checkADCItems();
    QVERIFY(gap.calls.isEmpty());
    QCOMPARE(gap.last, 9.0);
}

void TstZelCNCHwItems::itemSourceAndOthers()
{
    ZelCNC cnc;
    RecordingConnection &item = wire(cnc, ZelConnectionItemBase::SourceItem, 0);
    RecordingConnection &dac = wire(cnc, 2, 0);
    cnc.checkADCItems();
    cnc.checkADCItems();
    QCOMPARE(item.calls, (QStringList{"updateItem", "updateItem"}));
    QVERIFY(dac.calls.isEmpty());
}

ZEL_TEST(TstZelCNCHwItems)
#include "tst_zelcnc_hwitems.moc"
