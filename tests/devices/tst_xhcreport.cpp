// The pendant's input reports decoded by model, and the events they queue for the GUI thread.
#include <devices/pendant/xhcreport.h>
#include <machine/zelxhcbase.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <memory>

// Decodes raw pendant reports into a zel_xhc_t record, publishes that record and checks both
// results. xhc_decode_report has to run before xhc_publish_event, which is given the record and
// not the raw bytes. Published events land in the global list xhc_data, which holds pointers and
// is guarded by XHCMutex. The list outlives a test, so init and cleanup empty it around every test
// function and data row.
class TstXhcReport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { init(); }
    void decodeByModel_data();
    void decodeByModel();
    void shortReportsAreSkipped_data();
    void shortReportsAreSkipped();
    void stepSizeIsSinglePrecision();
    void wheelReportsMergeIntoOneEvent();
    void testModeLogsOnceAndQueuesNothing();
    void messagesKeepTheNewest();
};

static void dropQueuedEvents()
{
    // Deleting and clearing share one lock; between the two steps the list holds dangling pointers
    // that no other thread may read.
    QMutexLocker lock(&XHCMutex);
    qDeleteAll(xhc_data);
    xhc_data.clear();
}

static QByteArray reportBytes(std::initializer_list<int> bytes)
{
    // The tail stays zero, and at most 32 values may be given. 0xFF is stored as a single byte,
    // which the decoder reads as wheel -1.
    QByteArray out(32, '\0');
    int i = 0;
    for (int b : bytes)
        out[i++] = char(b);
    return out;
}

void TstXhcReport::init() { dropQueuedEvents(); }

// EB91 and EB93 take the key from byte 2, the step from 4, the axis from 5 and a signed wheel turn
// from 6. EB70 has key, axis and wheel in bytes 1, 3 and 4 and no step. The turn is added to the
// running count: 40 + 2 = 42. Step codes 0x0C, 0x0D, 0x0E and 0x10 set the multiplier to 0, 1, 10
// and 1000.
void TstXhcReport::decodeByModel_data()
{
    QTest::addColumn<int>("product");
    QTest::addColumn<QList<QByteArray>>("reports");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("wheel");
    QTest::addColumn<int>("mul");

    // The record starts at key 9, axis 0x12, wheel 40, multiplier 100.
    QTest::newRow("EB91 step 0x0E, axis X, wheel +2")
        << 0xEB91 << QList<QByteArray>{reportBytes({0x04, 0, 7, 0, 0x0E, 0x11, 0x02})} << 7
        << 0x11 << 42 << 10;
    QTest::newRow("EB91 A position 0x14 is A, step 0x10")
        << 0xEB91 << QList<QByteArray>{reportBytes({0, 0, 0, 0, 0x10, 0x14, 0})} << 0 << 0x18
        << 40 << 1000;
    QTest::newRow("EB91 0x15 is B, 0x18 is C")
        << 0xEB91
        << QList<QByteArray>{reportBytes({0, 0, 0, 0, 0x0D, 0x15, 0}),
                             reportBytes({0, 0, 0, 0, 0x0D, 0x18, 0})}
        << 0 << 0x1A << 40 << 1;
    // An unmapped axis code leaves 0x12 in place, whereas step code 0x0C does overwrite the
    // multiplier, with 0.
    QTest::newRow("EB93 axis 0x16 keeps the axis, step 0x0C is 0")
        << 0xEB93 << QList<QByteArray>{reportBytes({0, 0, 3, 0, 0x0C, 0x16, 0xFF})} << 3 << 0x12
        << 39 << 0;
    QTest::newRow("EB70 wheel 3") << 0xEB70
                                  << QList<QByteArray>{reportBytes({0, 5, 0, 0x11, 0x03})} << 5
                                  << 0x11 << 43 << 100;
    QTest::newRow("EB70 wheel 3 then -2")
        << 0xEB70
        << QList<QByteArray>{reportBytes({0, 5, 0, 0x11, 0x03}), reportBytes({0, 5, 0, 0x11, 0xFE})}
        << 5 << 0x11 << 41 << 100;
    QTest::newRow("EB70 takes the axis byte unchanged")
        << 0xEB70 << QList<QByteArray>{reportBytes({0, 0, 0, 0x14, 0})} << 0 << 0x14 << 40
        << 100;
    // Key-only models set axis, wheel and multiplier to 0 instead of keeping the old values,
    // whatever the other bytes hold.
    QTest::newRow("EB66 key only, wheel 0")
        << 0xEB66 << QList<QByteArray>{reportBytes({0, 0x33, 12, 0x13, 0x0F, 0x13, 0x05})} << 12
        << 0 << 0 << 0;
    QTest::newRow("EB6F key only") << 0xEB6F << QList<QByteArray>{reportBytes({0, 0, 4})} << 4
                                   << 0 << 0 << 0;
    QTest::newRow("EB92 key only") << 0xEB92 << QList<QByteArray>{reportBytes({0, 0, 2, 9, 9, 9})}
                                   << 2 << 0 << 0 << 0;
    // An unknown id is no failure: decoding returns true and leaves the record alone.
    QTest::newRow("unknown 10CE id reads nothing")
        << 0x10CE << QList<QByteArray>{reportBytes({1, 2, 3, 4, 0x0E, 0x11, 0x05})} << 9 << 0x12
        << 40 << 100;
}

void TstXhcReport::decodeByModel()
{
    QFETCH(int, product);
    QFETCH(QList<QByteArray>, reports);
    QFETCH(int, key);
    QFETCH(int, axis);
    QFETCH(int, wheel);
    QFETCH(int, mul);
    auto record = std::make_unique<zel_xhc_t>();
    record->key_code.store(9);
    record->axis_code.store(0x12);
    record->wheel_count.store(40);
    record->step_mul.store(100);
    for (const QByteArray &r : reports)
        QVERIFY(xhc_decode_report(product, reinterpret_cast<const quint8 *>(r.constData()),
                                  r.size(), *record));
    QCOMPARE(int(record->key_code.load()), key);
    QCOMPARE(record->axis_code.load(), axis);
    QCOMPARE(record->wheel_count.load(), wheel);
    QCOMPARE(record->step_mul.load(), mul);
}

// A report must reach the last byte its model uses: 5 bytes for EB70, 7 for EB91, 3 for EB66. A
// shorter one is refused whole: 4 bytes of EB70 do contain key and axis, yet the record keeps its
// old ones.
void TstXhcReport::shortReportsAreSkipped_data()
{
    QTest::addColumn<int>("product");
    QTest::addColumn<int>("length");
    QTest::newRow("EB70 without its wheel byte") << 0xEB70 << 4;
    QTest::newRow("EB91 without its wheel byte") << 0xEB91 << 6;
    QTest::newRow("EB93 of one byte") << 0xEB93 << 1;
    QTest::newRow("EB66 without its key byte") << 0xEB66 << 2;
}

void TstXhcReport::shortReportsAreSkipped()
{
    QFETCH(int, product);
    QFETCH(int, length);
    auto record = std::make_unique<zel_xhc_t>();
    record->key_code.store(9);
    record->axis_code.store(0x12);
    record->wheel_count.store(40);
    record->step_mul.store(100);
    // Stale bytes past the report's end would give key 7 and a wheel turn.
    const QByteArray stale = reportBytes({0, 7, 7, 0x11, 0x0E, 0x11, 0x05});
    QVERIFY(!xhc_decode_report(product, reinterpret_cast<const quint8 *>(stale.constData()),
                               length, *record));
    QCOMPARE(int(record->key_code.load()), 9);
    QCOMPARE(record->axis_code.load(), 0x12);
    QCOMPARE(record->wheel_count.load(), 40);
    QCOMPARE(record->step_mul.load(), 100);
}

void TstXhcReport::stepSizeIsSinglePrecision()
{
    auto record = std::make_unique<zel_xhc_t>();
    const QByteArray r = reportBytes({0, 0, 0, 0, 0x0E, 0x11, 0});
    QVERIFY(xhc_decode_report(0xEB91, reinterpret_cast<const quint8 *>(r.constData()), 32,
                              *record));
    QString last;
    xhc_publish_event(*record, last, QDateTime::currentDateTime());
    QCOMPARE(record->step_mul.load(), 10);
    QCOMPARE(record->step_size.load(), 0.010000000474974513);
    // A multiplier the GUI's action set reaches step_size with the next report.
    record->step_mul.store(1000);
    QVERIFY(xhc_decode_report(0xEB70, reinterpret_cast<const quint8 *>(r.constData()), 32,
                              *record));
    xhc_publish_event(*record, last, QDateTime::currentDateTime());
    QCOMPARE(record->step_size.load(), 1.0000000474974513);
}

// Ten turns of +2 with the same key and axis leave one event, holding the count 20 and the time of
// the last turn, 9 * 10 = 90 ms after start.
void TstXhcReport::wheelReportsMergeIntoOneEvent()
{
    auto record = std::make_unique<zel_xhc_t>();
    QString last;
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(1000000);
    for (int i = 0; i < 10; ++i) {
        const QByteArray r = reportBytes({0, 0, 0, 0x12, 0x02});
        QVERIFY(xhc_decode_report(0xEB70, reinterpret_cast<const quint8 *>(r.constData()), 32,
                                  *record));
        xhc_publish_event(*record, last, start.addMSecs(i * 10));
    }
    {
        QMutexLocker lock(&XHCMutex);
        QCOMPARE(xhc_data.size(), 1);
        QCOMPARE(xhc_data.first()->key, 0);
        QCOMPARE(xhc_data.first()->axis, 0x12);
        QCOMPARE(xhc_data.first()->wheel, 20);
        QCOMPARE(xhc_data.first()->time, start.addMSecs(90));
    }
    // Another axis starts a new event; a report without a wheel change keeps the time.
    const QByteArray y = reportBytes({0, 0, 0, 0x13, 0x00});
    QVERIFY(xhc_decode_report(0xEB70, reinterpret_cast<const quint8 *>(y.constData()), 32,
                              *record));
    xhc_publish_event(*record, last, start.addMSecs(200));
    // The record has not changed since the call before, so neither a third event nor the time 300
    // may appear. The new event's wheel is 20 because it carries the running count, not the turn
    // since the previous event.
    xhc_publish_event(*record, last, start.addMSecs(300));
    QMutexLocker lock(&XHCMutex);
    QCOMPARE(xhc_data.size(), 2);
    QCOMPARE(xhc_data.last()->axis, 0x13);
    QCOMPARE(xhc_data.last()->wheel, 20);
    QCOMPARE(xhc_data.last()->time, start.addMSecs(200));
}

// In test mode a report becomes a log text instead of an event. The string last carries the
// previous text from call to call, so it has to live outside the loop; three equal reports then
// leave one line.
void TstXhcReport::testModeLogsOnceAndQueuesNothing()
{
    auto record = std::make_unique<zel_xhc_t>();
    record->test_mode.store(true);
    record->product_id.store(0xEB91);
    QString last;
    const QByteArray press = reportBytes({0x04, 0, 5, 0, 0x0D, 0x00, 0});
    for (int i = 0; i < 3; ++i) {
        QVERIFY(xhc_decode_report(0xEB91, reinterpret_cast<const quint8 *>(press.constData()),
                                  32, *record));
        xhc_publish_event(*record, last, QDateTime::currentDateTime());
    }
    QMutexLocker lock(&XHCMutex);
    QCOMPARE(record->messages, QStringList{"button: 5 axis: 0 wheel: 0"});
    QCOMPARE(last, QString("button: 5 axis: 0 wheel: 0"));
    QVERIFY(xhc_data.isEmpty());
}

// The log holds 200 entries and drops the oldest: of 0 to 249 the first 50 go, so it starts at
// "50".
void TstXhcReport::messagesKeepTheNewest()
{
    auto record = std::make_unique<zel_xhc_t>();
    for (int i = 0; i < 250; ++i)
        xhc_add_message(*record, QString::number(i));
    QMutexLocker lock(&XHCMutex);
    QCOMPARE(record->messages.size(), 200);
    QCOMPARE(record->messages.first(), QString("50"));
    QCOMPARE(record->messages.last(), QString("249"));
}

ZEL_TEST(TstXhcReport)
#include "tst_xhcreport.moc"
