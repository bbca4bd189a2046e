// The analogue input mapping page "ADC Mapping": what its first show loads from the four port
// items into the rows and the mapping words (missing items and attributes that do not read
// included), what accept writes and sends to the board, that a stored source no choice names
// survives an accept, that a row's controls follow its enable box at once, that a second show
// keeps the edits, and accept while hidden.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <settings/k2tabadcmapping.h>
#include <support/debugcollector.h>
#include <support/mailboxrecords.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QSpinBox>
#include <QtTest>
#include <memory>

namespace
{

// The first of the three values in a mapping record; the word and the port's index from 0 follow
// it, as in {176, 291, 1} for port 2.
const int MappingCode = 176;

// Builds the profile line of one port, numbered from 1. The attributes go in as raw text, so a
// test can leave one out or give it a value that does not read.
QByteArray portItem(int port, const QByteArray &attributes)
{
    return "<value name=\"cnc-adc-mapping-" + QByteArray::number(port) + "\" " + attributes +
           ">0</value>\n";
}

// The profile on a core object that records what it sends, the page shown in a parent of its
// own.
struct AdcRig : SettingsPageRigOf<RecordingCore> {
    explicit AdcRig(const QByteArray &items = QByteArray())
        : SettingsPageRigOf<RecordingCore>(items, RigHome::Temporary)
    {
        core->clear();
    }
    // Builds a new parent and page at each call, so the next show is a first show again and loads.
    // Assigning `parent` deletes the previous parent together with its page, so page pointers and
    // Row references taken earlier must not be used afterwards.
    K2TabADCMapping *show()
    {
        parent = std::make_unique<QWidget>();
        parent->resize(900, 500);
        page = new K2TabADCMapping(parent.get(), core.get());
        page->resize(900, 500);
        // The page is already a child here, so it is shown along with the parent; a child added to
        // a visible parent would stay hidden until shown itself.
        parent->show();
        return page;
    }
    // Ports count from 1, rows from 0. show() must have run first, since `page` is null before it.
    const K2TabADCMapping::Row &row(int port) const { return page->rows.at(port - 1); }
    QString stored(int port, const char *name) const
    {
        return attribute(K2TabADCMapping::itemName(port), QLatin1String(name));
    }
    // Owns the page. As a member of the derived struct it is destroyed before the base's members,
    // so the page is gone before the core it was given.
    std::unique_ptr<QWidget> parent;
    K2TabADCMapping *page = nullptr;
};

} // namespace

class TstK2TabADCMapping : public QObject
{
    Q_OBJECT

private slots:
    void firstShowLoads_data();
    void firstShowLoads();
    void acceptStoresAndSendsTheWords();
    void sourceNoChoiceNamesIsKept_data();
    void sourceNoChoiceNamesIsKept();
    void enableBoxGreysItsRow();
    void hiddenAcceptWritesNothing();
};

// Each row gives port 3's attributes, then what the controls and the word must show. An attribute
// left out differs from a missing item: without a destination the spin box shows 5, without the
// whole item 0.
void TstK2TabADCMapping::firstShowLoads_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("destination");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<int>("word");
    // Word: source + 1, plus 32 inverted, plus destination times 64.
    QTest::newRow("UART sensor into port 3, inverted")
        << QByteArray("enabled=\"yes\" inversion=\"yes\" source=\"4\" destination=\"3\"") << true
        << 4 << 3 << true << 5 + 32 + 3 * 64;
    QTest::newRow("pulse counter 1 into port 0")
        << QByteArray("enabled=\"yes\" inversion=\"no\" source=\"0\" destination=\"0\"") << true
        << 0 << 0 << false << 1;
    // The word is 0 although the attributes would give 3 + 32 + 4 * 64 = 291; the controls still
    // show what the item holds.
    QTest::newRow("disabled: word 0")
        << QByteArray("enabled=\"no\" inversion=\"yes\" source=\"2\" destination=\"4\"") << false
        << 2 << 4 << true << 0;
    QTest::newRow("enabled Yes is not yes")
        << QByteArray("enabled=\"Yes\" source=\"1\" destination=\"2\"") << false << 1 << 2 << false
        << 0;
    QTest::newRow("no destination: 5")
        << QByteArray("enabled=\"yes\" source=\"1\"") << true << 1 << 5 << false << 2 + 5 * 64;
    QTest::newRow("destination x: 5")
        << QByteArray("enabled=\"yes\" source=\"1\" destination=\"x\"") << true << 1 << 5 << false
        << 2 + 5 * 64;
    QTest::newRow("destination -3 clamped to 0")
        << QByteArray("enabled=\"yes\" source=\"1\" destination=\"-3\"") << true << 1 << 0 << false
        << 2;
    QTest::newRow("destination 12 clamped to 5")
        << QByteArray("enabled=\"yes\" source=\"1\" destination=\"12\"") << true << 1 << 5 << false
        << 2 + 5 * 64;
    QTest::newRow("source x: the first")
        << QByteArray("enabled=\"yes\" source=\"x\" destination=\"2\"") << true << 0 << 2 << false
        << 1 + 2 * 64;
    // Index -1 makes source + 1 zero, so only the inversion and the destination are left in the
    // word: 32 + 128 = 160.
    QTest::newRow("source 9: no choice, bits 0 to 4 empty")
        << QByteArray("enabled=\"yes\" inversion=\"yes\" source=\"9\" destination=\"2\"") << true
        << -1 << 2 << true << 32 + 2 * 64;
    QTest::newRow("source -1: no choice")
        << QByteArray("enabled=\"yes\" source=\"-1\" destination=\"1\"") << true << -1 << 1 << false
        << 64;
}

void TstK2TabADCMapping::firstShowLoads()
{
    QFETCH(QByteArray, attributes);
    QFETCH(bool, enabled);
    QFETCH(int, source);
    QFETCH(int, destination);
    QFETCH(bool, inverted);
    QFETCH(int, word);
    // Port 3 from the row, the others missing.
    AdcRig rig(portItem(3, attributes));
    // Filled with 7, which no case expects, so a word of 0 proves that loading wrote it.
    rig.core->adc_mapping = {{7, 7, 7, 7}};
    rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    const K2TabADCMapping::Row &row = rig.row(3);
    QCOMPARE(row.enabled->isChecked(), enabled);
    QCOMPARE(row.source->currentIndex(), source);
    QCOMPARE(row.destination->value(), destination);
    QCOMPARE(row.inversion->isChecked(), inverted);
    QCOMPARE(row.source->isEnabled(), enabled);
    QCOMPARE(rig.core->adc_mapping[2], word);
    // A missing item: disabled, the first source and destination 0, word 0.
    for (int port : {1, 2, 4}) {
        QVERIFY(!rig.row(port).enabled->isChecked());
        QCOMPARE(rig.row(port).source->currentIndex(), 0);
        QCOMPARE(rig.row(port).destination->value(), 0);
        QCOMPARE(rig.core->adc_mapping[size_t(port - 1)], 0);
    }
    QCOMPARE(rig.row(3).port->text(), QStringLiteral("Port #3"));
    QCOMPARE(row.source->itemText(4), QStringLiteral("UART Capacitive Sensor"));
    // Loading sends nothing.
    QVERIFY(mailboxRecords(*rig.core, MappingCode).isEmpty());
}

void TstK2TabADCMapping::acceptStoresAndSendsTheWords()
{
    // Port 3 disabled but set up: its item keeps the controls, the board gets 0 for it.
    AdcRig rig(portItem(3, "enabled=\"yes\" source=\"4\" destination=\"3\" inversion=\"yes\""));
    K2TabADCMapping *p = rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    // Port 2 becomes 3 (index 2 + 1) + 32 + 4 * 64 = 291, the one word that is not 0. Port 1 gets
    // a destination while staying disabled, which must reach its item but not its word.
    const K2TabADCMapping::Row &two = rig.row(2);
    two.enabled->setChecked(true);
    two.source->setCurrentText(QStringLiteral("Pulse Counter #3"));
    two.destination->setValue(4);
    two.inversion->setChecked(true);
    rig.row(3).enabled->setChecked(false);
    rig.row(1).destination->setValue(2);
    DebugCollector log;
    p->accept();

    // A record goes out for each of the four ports in order, those with word 0 included, whereas
    // the log gets a line just for the word that is not 0.
    QCOMPARE(mailboxRecords(*rig.core, MappingCode),
             (QList<QVector<quint16>>{{176, 0, 0}, {176, 291, 1}, {176, 0, 2}, {176, 0, 3}}));
    QCOMPARE(rig.core->adc_mapping, (std::array<int, 4>{{0, 291, 0, 0}}));
    // The log gives the port's index from 0 and the word in hexadecimal: 291 is 0x123.
    QVERIFY2(DebugCollector::lines().contains(QStringLiteral("ADC_MAPPING/1/123")),
             qPrintable(DebugCollector::lines().join(QLatin1Char('\n'))));
    QCOMPARE(DebugCollector::lines().filter(QStringLiteral("ADC_MAPPING/")).size(), 1);

    // What the controls held at accept, as text. The source is the bare index of the choice, not
    // the source + 1 that goes into the word.
    const struct {
        int port;
        const char *enabled, *inversion, *source, *destination;
    } items[] = {{1, "no", "no", "0", "2"},
                 {2, "yes", "yes", "2", "4"},
                 {3, "no", "yes", "4", "3"},
                 {4, "no", "no", "0", "0"}};
    for (const auto &item : items) {
        const QString name = K2TabADCMapping::itemName(item.port);
        QVERIFY2(rig.core->getItem(name), qPrintable(name));
        QCOMPARE(rig.value(name), 0.0);
        QCOMPARE(rig.stored(item.port, "enabled"), QLatin1String(item.enabled));
        QCOMPARE(rig.stored(item.port, "inversion"), QLatin1String(item.inversion));
        QCOMPARE(rig.stored(item.port, "source"), QLatin1String(item.source));
        QCOMPARE(rig.stored(item.port, "destination"), QLatin1String(item.destination));
    }
    // The attributes stand in the order written.
    QStringList order;
    for (const QXmlStreamAttribute &a : rig.core->getItem(K2TabADCMapping::itemName(3))->Attributes)
        if (a.name() != QLatin1String("name"))
            order << a.name().toString();
    QCOMPARE(order, (QStringList{"enabled", "inversion", "source", "destination"}));

    // Saved and loaded again, the page shows what was accepted.
    rig.parent.reset();
    // The old page has just been deleted, so `p` and `two` are dangling from here on; the rows are
    // read afresh through rig.row().
    rig.reload();
    rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    QVERIFY(rig.row(2).enabled->isChecked());
    QCOMPARE(rig.row(2).source->currentIndex(), 2);
    QCOMPARE(rig.row(2).destination->value(), 4);
    QCOMPARE(rig.core->adc_mapping[1], 291);
}

// A stored source no choice names is what the profile holds, not what the operator chose:
// accept keeps it, and the board still gets 0 for that port.
void TstK2TabADCMapping::sourceNoChoiceNamesIsKept_data()
{
    // The choices have the indexes 0 to 4, so 5 is the first number past them, and -1 equals the
    // index the box itself reports for no choice.
    QTest::addColumn<QByteArray>("source");
    QTest::newRow("9") << QByteArray("9");
    QTest::newRow("-1") << QByteArray("-1");
    QTest::newRow("5") << QByteArray("5");
}

void TstK2TabADCMapping::sourceNoChoiceNamesIsKept()
{
    QFETCH(QByteArray, source);
    AdcRig rig(portItem(2, "enabled=\"yes\" inversion=\"yes\" source=\"" + source +
                               "\" destination=\"4\""));
    K2TabADCMapping *p = rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    QCOMPARE(rig.row(2).source->currentIndex(), -1);
    p->accept();
    QCOMPARE(rig.stored(2, "source"), QString::fromLatin1(source));
    QCOMPARE(rig.stored(2, "destination"), QStringLiteral("4"));
    // Record 1 is port 2's. Accept sends 0 for the whole word, where loading keeps the inversion
    // and destination bits of such a source.
    QCOMPARE(mailboxRecords(*rig.core, MappingCode).value(1), (QVector<quint16>{176, 0, 1}));
    // Once the operator picks a source, that one is stored.
    rig.row(2).source->setCurrentIndex(1);
    p->accept();
    QCOMPARE(rig.stored(2, "source"), QStringLiteral("1"));
    // The second accept adds four more records, so port 2's is now number 5, with the word 2 + 32
    // + 256 = 290. value() gives an empty vector if there are fewer records, which fails the
    // comparison instead of reading past the end.
    QCOMPARE(mailboxRecords(*rig.core, MappingCode).value(5),
             (QVector<quint16>{176, 2 + 32 + 4 * 64, 1}));
}

void TstK2TabADCMapping::enableBoxGreysItsRow()
{
    AdcRig rig(portItem(1, "enabled=\"yes\" source=\"3\" destination=\"2\""));
    rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    const K2TabADCMapping::Row &one = rig.row(1);
    const QList<QWidget *> controls{one.source, one.destination, one.inversion};
    for (QWidget *control : controls)
        QVERIFY(control->isEnabled());
    for (int port : {2, 3, 4})
        QVERIFY(!rig.row(port).source->isEnabled());
    one.enabled->setChecked(false);
    for (QWidget *control : controls)
        QVERIFY(!control->isEnabled());
    QVERIFY(rig.row(1).enabled->isEnabled());
    // Toggling the box changes just the controls: nothing is sent, and the item still says yes
    // until an accept.
    QVERIFY(mailboxRecords(*rig.core).isEmpty());
    QCOMPARE(rig.stored(1, "enabled"), QStringLiteral("yes"));
    rig.row(4).enabled->setChecked(true);
    QVERIFY(rig.row(4).destination->isEnabled());

    // A second show does not load again: the edits stay.
    rig.page->hide();
    rig.page->show();
    QTRY_VERIFY(rig.page->isVisible());
    QVERIFY(!one.enabled->isChecked());
    QVERIFY(rig.row(4).enabled->isChecked());
    QVERIFY(rig.row(4).inversion->isEnabled());
}

void TstK2TabADCMapping::hiddenAcceptWritesNothing()
{
    AdcRig rig;
    K2TabADCMapping *p = rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    // An edit that accept would store on a visible page, so the missing items below show that the
    // hidden page was skipped.
    rig.row(1).enabled->setChecked(true);
    p->hide();
    p->accept();
    for (int port = 1; port <= K2TabADCMapping::Ports; ++port)
        QVERIFY(!rig.core->getItem(K2TabADCMapping::itemName(port)));
    QVERIFY(mailboxRecords(*rig.core).isEmpty());
    QCOMPARE(rig.core->adc_mapping[0], 0);
    // Never shown: nothing built, nothing written.
    K2TabADCMapping unshown(nullptr, rig.core.get());
    unshown.accept();
    QVERIFY(!rig.core->getItem(K2TabADCMapping::itemName(1)));
    QVERIFY(mailboxRecords(*rig.core).isEmpty());
}

ZEL_TEST(TstK2TabADCMapping)
#include "tst_k2tabadcmapping.moc"
