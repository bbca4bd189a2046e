// The hardware keys over a recording core object: status records built by the test through the
// bounce filter and its re-check, the press and release of the bound items, the held keys'
// repetition on a clock of the test, and the jog stop of a released jog key.
#include <support/devicerig.h>
#include "jogaxesrig.h"
#include "quietdialogs.h"
#include "quietviews.h"
#include "scopedscreens.h"

#include <core/kxmlitem.h>
#include <machine/khardkey.h>
#include <machine/zelcnc.h>
#include <support/debugcollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{

using HardKeyScreens = ScopedScreens<QuietDialogs, QuietViews>;

// The core object with the state changes of its key items recorded, its own held-key check
// and a repeat clock of the test, jogging continuously on eight linear axes.
class HardKeyCore : public RecordingCore
{
public:
    // The checker's pass a play began calls this object's overrides.
    ~HardKeyCore() override { stopCoreThreads(*this); }
    HardKeyCore()
    {
        setUpLinearJogAxes(*this);
        setVariable(7070, 0);
        setVariable(7074, 100);
        setNotConfigured(false);
        hardKeyClock = [this] { return now; };
        actionClock = [this] { return now; };
    }
    void hotKeyChanged(KXmlItem *item, int state) override
    {
        changes << QStringLiteral("%1 %2").arg(item->attribute("number")).arg(state);
        ZelCNC::hotKeyChanged(item, state);
    }
    void testPressedHWKeysItems() override { ZelCNC::testPressedHWKeysItems(); }
    // A hard-key item on board input `number`, appended to the hard-key list (which holds
    // them in reverse profile order).
    KXmlItem &addKey(int number, const QStringList &attributes)
    {
        KXmlItem item;
        item.setAttribute(QStringLiteral("type"), QStringLiteral("key"));
        item.setAttribute(QStringLiteral("address"), QStringLiteral("inputs"));
        item.setAttribute(QStringLiteral("number"), number);
        for (const QString &pair : attributes)
            item.setAttribute(pair.section(QLatin1Char('='), 0, 0),
                              pair.section(QLatin1Char('='), 1));
        item.parseAttributes();
        key_items.append(item);
        return key_items.last();
    }
    // A status record with exactly these inputs set, kept as the last one and handed in.
    void inputs(const QList<int> &set)
    {
        zelcnc_hw_t record{};
        for (int n : set) {
            if (n < 32)
                record.inputs[0] |= quint32(1) << n;
            else if (n < 64)
                record.inputs[1] |= quint32(1) << (n - 32);
            else
                record.inputs_ext |= quint64(1) << (n - 64);
        }
        keepBoardStatus(record);
        updateHWKeysItems(&record);
    }
    int runs(const QString &call) const { return calls().count(call); }
    qint64 now = 0;
    QStringList changes;
};

} // namespace

class TstZelCNCHardKeys : public QObject
{
    Q_OBJECT

private slots:
    void bounceFilter_data();
    void bounceFilter();
    void keysReportInTheirOrder();
    void repeatsWhileHeld();
    void firstDelayNotReached();
    void releasedAndBothEvents();
    void jogKeyStopsTwice();
    void doublePressAndNames();
    void otherSourceHeldByItsOwnReport();
};

void TstZelCNCHardKeys::bounceFilter_data()
{
    QTest::addColumn<int>("filter");
    // The comparisons: the record, then re-checks of it; the one that reports (0: none).
    QTest::addColumn<int>("reportedAt");
    QTest::newRow("filter 0") << 0 << 1;
    QTest::newRow("filter 2") << 2 << 3;
    QTest::newRow("filter 255") << 255 << 0;
}

void TstZelCNCHardKeys::bounceFilter()
{
    QFETCH(int, filter);
    QFETCH(int, reportedAt);
    HardKeyScreens screens;
    HardKeyCore cnc;
    cnc.hardkey_first_press_filter = filter;
    cnc.addKey(3, {"name=cnc-hardkey-generated-1", "event=pressed", "action=plc-run:M07/1"});
    cnc.inputs({3});
    for (int comparison = 1; comparison <= 300; ++comparison) {
        QCOMPARE(cnc.changes.size(), comparison >= reportedAt && reportedAt > 0 ? 1 : 0);
        if (reportedAt > 0 && comparison >= reportedAt)
            break;
        // Pending: the re-check timer runs.
        QVERIFY(cnc.hKeysItemsTimer()->isActive());
        QCOMPARE(cnc.hKeysItemsTimer()->interval(), 100);
        cnc.updateHKeysItems();
    }
    if (reportedAt == 0)
        return;
    QCOMPARE(cnc.changes, QStringList{"3 1"});
    QCOMPARE(cnc.runs("directPLC M07 1"), 1);
    // The accepting pass still saw the difference; the next one sees none.
    QVERIFY(cnc.hKeysItemsTimer()->isActive());
    cnc.updateHKeysItems();
    QVERIFY(!cnc.hKeysItemsTimer()->isActive());

    // A bounce back to the accepted level before the filter is reached reports nothing.
    cnc.changes.clear();
    cnc.inputs({});
    if (filter > 0) {
        cnc.inputs({3});
        for (int i = 0; i < 5; ++i)
            cnc.updateHKeysItems();
        QVERIFY(cnc.changes.isEmpty());
        QVERIFY(!cnc.hKeysItemsTimer()->isActive());
    } else {
        QCOMPARE(cnc.changes, QStringList{"3 0"});
    }
}

void TstZelCNCHardKeys::keysReportInTheirOrder()
{
    HardKeyScreens screens;
    HardKeyCore cnc;
    for (int n : {67, 3, 127, 100})
        cnc.addKey(n, {"name=cnc-hardkey-generated-1"});
    cnc.inputs({3, 67, 100, 127});
    QCOMPARE(cnc.changes, (QStringList{"3 1", "67 1", "100 1", "127 1"}));
    cnc.changes.clear();
    cnc.inputs({3, 67, 127});
    QCOMPARE(cnc.changes, QStringList{"100 0"});
}

void TstZelCNCHardKeys::repeatsWhileHeld()
{
    HardKeyScreens screens;
    HardKeyCore cnc;
    cnc.addKey(5, {"name=cnc-hardkey-generated-5", "event=pressed", "action=plc-run:",
                   "data=M07/1", "first-delay=0", "first-repeat=300", "auto-repeat=250"});
    cnc.inputs({5});
    QCOMPARE(cnc.runs("directPLC M07 1"), 1);
    // A period is due once more than it has passed.
    const QList<QPair<qint64, int>> ticks{{300, 1}, {301, 2}, {550, 2}, {551, 3}, {801, 4}};
    for (const auto &tick : ticks) {
        cnc.now = tick.first;
        cnc.testPressedHWKeysItems();
        QCOMPARE(cnc.runs("directPLC M07 1"), tick.second);
    }
    cnc.inputs({});
    cnc.testPressedHWKeysItems();
    QVERIFY(cnc.heldKeys.empty());
    cnc.now = 2000;
    cnc.testPressedHWKeysItems();
    QCOMPARE(cnc.runs("directPLC M07 1"), 4);
}

void TstZelCNCHardKeys::firstDelayNotReached()
{
    HardKeyScreens screens;
    HardKeyCore cnc;
    cnc.addKey(6, {"name=cnc-hardkey-generated-6", "event=both", "action=plc-run:",
                   "data=M07/1", "action2=plc-run:", "data2=M09/3", "first-delay=500"});
    cnc.inputs({6});
    cnc.now = 200;
    cnc.testPressedHWKeysItems();
    QCOMPARE(cnc.runs("directPLC M07 1"), 0);
    cnc.inputs({});
    cnc.now = 600;
    cnc.testPressedHWKeysItems();
    // The press never ran; the release action did.
    QCOMPARE(cnc.runs("directPLC M07 1"), 0);
    QCOMPARE(cnc.runs("directPLC M09 3"), 1);
    QVERIFY(cnc.heldKeys.empty());
}

void TstZelCNCHardKeys::releasedAndBothEvents()
{
    HardKeyScreens screens;
    HardKeyCore cnc;
    cnc.addKey(7, {"name=cnc-hardkey-generated-7", "event=released", "action=plc-run:",
                   "data=M08/2"});
    cnc.addKey(8, {"name=cnc-hardkey-generated-8", "event=both", "action=plc-run:",
                   "data=M07/1", "action2=plc-run:", "data2=M09/3"});
    cnc.inputs({7});
    QVERIFY(cnc.calls().isEmpty());
    QVERIFY(cnc.heldKeys.empty());
    cnc.inputs({});
    QCOMPARE(cnc.calls(), QStringList{"directPLC M08 2"});
    cnc.clear();
    cnc.inputs({8});
    QCOMPARE(cnc.calls(), QStringList{"directPLC M07 1"});
    QCOMPARE(cnc.heldKeys.size(), size_t(1));
    cnc.inputs({});
    QCOMPARE(cnc.calls(), (QStringList{"directPLC M07 1", "directPLC M09 3"}));
    // Gone at the release, before any release check.
    QVERIFY(cnc.heldKeys.empty());
}

void TstZelCNCHardKeys::jogKeyStopsTwice()
{
    HardKeyScreens screens;
    HardKeyCore cnc;
    cnc.addKey(9, {"name=jog-0-plus", "event=pressed"});
    cnc.inputs({9});
    QVERIFY(cnc.jogVelocities[0] > 0);
    cnc.inputs({});
    QCOMPARE(cnc.jogVelocities[0], 0);
    QCOMPARE(cnc.heldKeys.size(), size_t(1));
    cnc.testPressedHWKeysItems();
    QVERIFY(cnc.heldKeys.empty());
    QCOMPARE(cnc.changes, (QStringList{"9 1", "9 0", "9 0"}));
    QCOMPARE(cnc.jogVelocities[0], 0);
}

void TstZelCNCHardKeys::doublePressAndNames()
{
    HardKeyScreens screens;
    HardKeyCore cnc;
    // Two items on one input: the one the profile defines last (first in the list).
    cnc.addKey(10, {"name=player-play", "event=pressed", "action=plc-run:M07/1"});
    cnc.addKey(10, {"name=cnc-hardkey-generated-10", "event=pressed", "action=plc-run:M08/1"});
    const double plays = cnc.getFVariable(8010);
    cnc.inputs({10});
    // Named "player-play": acts by its name, not by its action.
    QCOMPARE(cnc.getFVariable(8010), plays + 1);
    QVERIFY(cnc.runs("directPLC M08 1") == 0 && cnc.runs("directPLC M07 1") == 0);
    DebugCollector debug;
    cnc.hotKeyChanged(&cnc.key_items.first(), 1);
    QVERIFY(debug.lines().contains("?? Double Press Hard Key player-play -1"));
    QCOMPARE(cnc.heldKeys.size(), size_t(1));
    QCOMPARE(cnc.getFVariable(8010), plays + 1);

    KXmlItem item;
    const KHardKey key(&item, QStringLiteral("cnc-action:  jog-0-plus "), -1, 0, 0, 0, 0);
    QCOMPARE(key.action, QStringLiteral("jog-0-plus"));
    QCOMPARE(key.repeatState, -1);
    QCOMPARE(KHardKey(&item, "a", -1, 5, 0, 0, 0).repeatState, 0);
    QCOMPARE(KHardKey(&item, "a", -1, 0, 5, 0, 0).repeatState, 1);
    QCOMPARE(KHardKey(&item, "a", -1, 0, 0, 5, 0).repeatState, 2);
}

void TstZelCNCHardKeys::otherSourceHeldByItsOwnReport()
{
    HardKeyScreens screens;
    HardKeyCore cnc;
    // A key item on an extra device's inputs, reported through its item.
    KXmlItem item;
    item.setAttribute(QStringLiteral("type"), QStringLiteral("key"));
    item.setAttribute(QStringLiteral("address"), QStringLiteral("outputs"));
    item.setAttribute(QStringLiteral("number"), 2);
    item.setAttribute(QStringLiteral("name"), QStringLiteral("cnc-hardkey-generated-2"));
    item.setAttribute(QStringLiteral("event"), QStringLiteral("pressed"));
    item.setAttribute(QStringLiteral("action"), QStringLiteral("plc-run:M07/1"));
    item.parseAttributes();
    QVERIFY(item.plcType != KXmlItem::plc_inputs);
    cnc.hotKeyChanged(&item, 1);
    // Board input 2 is not set, yet the key stays held until its own source lets it go.
    cnc.testPressedHWKeysItems();
    QCOMPARE(cnc.heldKeys.size(), size_t(1));
    cnc.hotKeyChanged(&item, 0);
    cnc.testPressedHWKeysItems();
    QVERIFY(cnc.heldKeys.empty());
}

ZEL_TEST(TstZelCNCHardKeys)
#include "tst_zelcnc_hardkeys.moc"
