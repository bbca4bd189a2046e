// The G10 value list: ids in order of appending with their 16-bit wrap, the lookup with its
// trimming and its missing-id report, and appends from the interpreter's thread while the GUI
// thread looks values up.
#include <support/fakecorebase.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

class TstZelCNCBaseG10 : public QObject
{
    Q_OBJECT

private slots:
    void idsRiseAndWrap();
    void clearStartsAgainAtOne();
    void lookupFindsTheOldestEntry();
    void trimming_data();
    void trimming();
    void missingId();
    void appendsFromAnotherThreadDuringLookups();
};

void TstZelCNCBaseG10::idsRiseAndWrap()
{
    FakeCoreBase core;
    QCOMPARE(core.appendG10L80Data(0.5), quint16(1));
    QCOMPARE(core.appendG10L80Data(1.5), quint16(2));
    for (int id = 3; id <= 65535; ++id)
        QCOMPARE(core.appendG10L80Data(id), quint16(id));
    // After 65535 comes 0, then 1 again.
    QCOMPARE(core.appendG10L80Data(-1), quint16(0));
    QCOMPARE(core.appendG10L80Data(-2), quint16(1));
    QCOMPARE(core.g10L80Count(), 65537);
    // Id 1 is in the list twice: the oldest entry answers.
    QCOMPARE(core.findG10L80Data(1), 0.5);
    QCOMPARE(core.findG10L80Data(0), -1.0);
}

void TstZelCNCBaseG10::clearStartsAgainAtOne()
{
    FakeCoreBase core;
    core.appendG10L80Data(1);
    core.appendG10L80Data(2);
    core.clearG10L80Data();
    QCOMPARE(core.g10L80Count(), 0);
    QCOMPARE(core.appendG10L80Data(3), quint16(1));
    QCOMPARE(core.findG10L80Data(1), 3.0);
}

void TstZelCNCBaseG10::lookupFindsTheOldestEntry()
{
    FakeCoreBase core;
    for (int i = 1; i <= 100; ++i)
        core.appendG10L80Data(i * 0.25);
    MessageCollector messages;
    QCOMPARE(core.findG10L80Data(40), 10.0);
    // A lookup does not remove its entry.
    QCOMPARE(core.findG10L80Data(40), 10.0);
    QCOMPARE(core.g10L80Count(), 100);
    QVERIFY(messages.texts().isEmpty());
}

void TstZelCNCBaseG10::trimming_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("left");
    QTest::newRow("8001 entries, hit at 6001") << 8001 << 6001 << 7001;
    QTest::newRow("8001 entries, hit at 6000") << 8001 << 6000 << 8001;
    QTest::newRow("8000 entries, hit at 7000") << 8000 << 7000 << 8000;
    QTest::newRow("8001 entries, hit at the last") << 8001 << 8000 << 7001;
}

void TstZelCNCBaseG10::trimming()
{
    QFETCH(int, entries);
    QFETCH(int, position);
    QFETCH(int, left);
    FakeCoreBase core;
    for (int i = 0; i < entries; ++i)
        core.appendG10L80Data(i * 10.0);
    // Position i (0 the oldest) holds id i + 1.
    QCOMPARE(core.findG10L80Data(quint16(position + 1)), position * 10.0);
    QCOMPARE(core.g10L80Count(), left);
    if (left < entries) {
        // The 1000 oldest went; the rest are still found, and the ids go on.
        QCOMPARE(core.findG10L80Data(1001), 10000.0);
        QCOMPARE(core.appendG10L80Data(1), quint16(entries + 1));
        MessageCollector messages;
        QCOMPARE(core.findG10L80Data(1000), 0.0);
        QCOMPARE(messages.texts().size(), 1);
    }
}

void TstZelCNCBaseG10::missingId()
{
    FakeCoreBase core;
    core.appendG10L80Data(1);
    core.appendG10L80Data(2);
    MessageCollector messages;
    LogCapture log;
    QCOMPARE(core.findG10L80Data(7), 0.0);
    QCOMPARE(messages.texts(), QStringList{"Error while decoding G10L80"});
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY(log.contains(">>>ERROR:G10-L80  NOT FOUND: 7   count: 2"));
    QCOMPARE(core.g10L80Count(), 2);
}

void TstZelCNCBaseG10::appendsFromAnotherThreadDuringLookups()
{
    FakeCoreBase core;
    const int appends = 7000;
    std::vector<unsigned short> ids(appends);
    std::atomic<int> published{0};
    std::thread interpreter([&] {
        for (int i = 0; i < appends; ++i) {
            ids[size_t(i)] = core.appendG10L80Data(i + 0.5);
            published.store(i + 1, std::memory_order_release);
        }
    });
    MessageCollector messages;
    int lookups = 0;
    // Look up the newest published entry and a few older ones until the appends are done.
    while (published.load(std::memory_order_acquire) < appends) {
        const int n = published.load(std::memory_order_acquire);
        if (n == 0)
            continue;
        const int i = n - 1 - (lookups % n);
        QCOMPARE(core.findG10L80Data(ids[size_t(i)]), i + 0.5);
        ++lookups;
    }
    interpreter.join();
    QVERIFY(messages.texts().isEmpty());
    QCOMPARE(core.g10L80Count(), appends);
    const std::set<unsigned short> distinct(ids.begin(), ids.end());
    QCOMPARE(int(distinct.size()), appends);
    for (int i = 0; i < appends; ++i) {
        QCOMPARE(ids[size_t(i)], quint16(i + 1));
        QCOMPARE(core.findG10L80Data(ids[size_t(i)]), i + 0.5);
    }
}

ZEL_TEST(TstZelCNCBaseG10)
#include "tst_zelcncbase_g10.moc"
