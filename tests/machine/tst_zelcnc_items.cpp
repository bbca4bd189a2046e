/*
 * Exercises the core object's dispatch of named numeric items, readCfgValue, together with the
 * setters and callers around it. The table-driven tests put a name on an otherwise empty KXmlItem,
 * hand it to a fresh ZelCNC and compare the returned flag, the members it changed and the log
 * lines captured meanwhile. A true result means the chain handled the item; a false one leaves it
 * to the caller. The last test enters through addItem, updateItem and changeItem instead, with a
 * subclass that records what reaches the text reader, to show where a false result leads.
 */
#include <support/corethreads.h>

#include <machine/zelcnc.h>
#include <support/itemattributes.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The numeric items: the chain's result for each kind of name, the names it hands on, the
// continuing branches, the unknown-name line; the machine type and display unit setters; what
// the item-changing callers do with a false result.
class TstZelCNCItems : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot once per row of the slot with the same name plus _data, so the two names
    // of a pair must be changed together.
    void chainResults_data();
    void chainResults();
    void itemWithoutName();
    void landedEffectsStayInTheChain();
    void setCncProfile_data();
    void setCncProfile();
    void setDimensionRatio_data();
    void setDimensionRatio();
    void itemChangesOfferFalseItemsToTheTextReader_data();
    void itemChangesOfferFalseItemsToTheTextReader();
};

static const QString UnknownItemLine = QStringLiteral("(**)unknown item name:");

// The result and unknown columns together tell three outcomes apart: true is handled, false
// without the unknown-name line is recognised but handed on or refused, and false with that line
// means no test in the chain took the name.
void TstZelCNCItems::chainResults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("result");
    // A debug line the call must write, or empty; the unknown-name line is checked apart.
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("unknown");

    QTest::newRow("empty name") << "" << false << "" << false;
    // Its flag is set, it passes the interface family without a case and ends unknown.
    QTest::newRow("popup messages continue to the end")
        << "cnc-interface-show-popup-messages" << false << "" << true;
    QTest::newRow("interface ext-cfg ends handled")
        << "cnc-interface-ext-cfg" << true << "" << false;
    QTest::newRow("g-codes prefix hands on options")
        << "cnc-controller-g-codes-options" << false << "" << false;
    // The tool-diameter- part is found behind other text, so this test in the chain cannot be tied
    // to the start of the name.
    QTest::newRow("text before tool-diameter-")
        << "head2-tool-diameter-5" << true << "" << false;
    QTest::newRow("unknown interface rest")
        << "cnc-interface-no-such-setting" << false << "" << true;
    QTest::newRow("current-state rest ends handled")
        << "current-state-line-number-start" << true << "" << false;
    QTest::newRow("touch-screen config ends handled")
        << "cnc-interface-touch-screen-config" << true << "" << false;
    QTest::newRow("cut-chart preset") << "cnc-cutchart-preset-1" << true
                                      << "loadXML?? \"cnc-cutchart-preset-1\"" << false;
    QTest::newRow("unknown name") << "no-such-item" << false << "" << true;

    // Handed on, and exact names tested before a family.
    QTest::newRow("oxy start handed on") << "timeout-soft-oxy-start" << false << "" << false;
    // Shares its prefix with the unknown interface rest above, yet writes no unknown-name line:
    // the chain knows this name and still answers false.
    QTest::newRow("interface style handed on") << "cnc-interface-style" << false << "" << false;
    QTest::newRow("interface cfg is false") << "cnc-interface-cfg" << false << "" << false;
    QTest::newRow("save counter is false") << "cnc-config-save-counter" << false << "" << false;
    QTest::newRow("buffer lags are false")
        << "cnc-controller-accept-buffer-lags" << false << "" << false;
    // The two spindle-voltage names differ in result although they share a prefix; a test on the
    // prefix alone would break one of these rows.
    QTest::newRow("spindle voltage ratio handed on")
        << "spindle-voltage-ratio" << false << "" << false;
    QTest::newRow("spindle voltage offset at the end")
        << "spindle-voltage-offset" << true << "" << false;
    QTest::newRow("display period before the family")
        << "display-response-period" << true << "" << false;
    QTest::newRow("display binding is false") << "display-arc-voltage" << false << "" << false;
    QTest::newRow("connection item is false")
        << "cnc-connection-item-3" << false << "" << false;
    QTest::newRow("lathe config") << "cnc-lathe-config" << true << "" << false;
    QTest::newRow("multidev family swallows all") << "cnc-multidev-anything" << true << ""
                                                  << false;
    QTest::newRow("angular acceleration") << "motion-angular-acceleration" << true << "" << false;

    // Family rests: known ones handled, the others on to the next tests or refused.
    QTest::newRow("interface tab report") << "cnc-interface-tab-report" << true << "" << false;
    QTest::newRow("interface tab tools is unknown")
        << "cnc-interface-tab-tools" << false << "" << true;
    QTest::newRow("interface 3d key") << "cnc-interface-3d-show-extent" << true << "" << false;
    QTest::newRow("interface dxf ends handled") << "cnc-interface-dxf-layers" << true << ""
                                                << false;
    QTest::newRow("tool changer type") << "toolchanger-type" << true << "" << false;
    // An unknown rest after toolchanger- falls through to the end and is logged, whereas the one
    // after motion-linear- below is refused silently inside its family.
    QTest::newRow("tool changer unknown rest goes on")
        << "toolchanger-colour" << false << "" << true;
    QTest::newRow("linear motion unknown rest") << "motion-linear-colour" << false << "" << false;
    QTest::newRow("linear motion speed") << "motion-linear-speed-x" << true << "" << false;
    QTest::newRow("current-state stop position")
        << "current-state-stop-position-2" << true << "" << false;
    QTest::newRow("interpreter rest") << "cnc-g-codes-interpreter-feed-rate-unit" << true << ""
                                      << false;
    // Goes on to the unknown-name line, unlike the unknown knife parameter below, which its family
    // refuses without a line.
    QTest::newRow("interpreter unknown rest goes on")
        << "cnc-g-codes-interpreter-colour" << false << "" << true;
    QTest::newRow("knife parameter") << "cnc-tangent-knife-enable" << true << "" << false;
    QTest::newRow("knife unknown parameter") << "cnc-tangent-knife-colour" << false << ""
                                             << false;
    // Channels 7 and 8 mark the upper limit of the family: 7 is accepted, 8 is refused without
    // being reported as unknown.
    QTest::newRow("pressure ratio channel 7")
        << "autogas-pid-pressure-dimension-ratio-7" << true << "" << false;
    QTest::newRow("pressure ratio channel 8")
        << "autogas-pid-pressure-dimension-ratio-8" << false << "" << false;
    QTest::newRow("string variable at the end") << "cnc-svariable-12" << true << "" << false;
}

void TstZelCNCItems::chainResults()
{
    QFETCH(QString, name);
    QFETCH(bool, result);
    QFETCH(QString, line);
    QFETCH(bool, unknown);
    ZelCNC cnc;
    KXmlItem item;
    setItemAttributes(item, {QStringLiteral("name=") + name});
    // Created after the core object and the item, so that lines from their set-up do not count.
    LogCapture log;
    QCOMPARE(cnc.readCfgValue(&item, 1.0), result);
    QCOMPARE(log.contains(UnknownItemLine), unknown);
    // The list lookup needs an entry equal to the whole line, quotes included; on failure the
    // captured lines are printed joined by a bar.
    if (!line.isEmpty())
        QVERIFY2(log.lines().contains(line), qPrintable(log.lines().join('|')));
}

// A missing name and a null item both give false before anything is logged, which sets them apart
// from a name the chain does not know.
void TstZelCNCItems::itemWithoutName()
{
    ZelCNC cnc;
    KXmlItem item;
    LogCapture log;
    QVERIFY(!cnc.readCfgValue(&item, 5.0));
    QVERIFY(!cnc.readCfgValue(nullptr, 5.0));
    QVERIFY(log.lines().isEmpty());
}

void TstZelCNCItems::landedEffectsStayInTheChain()
{
    ZelCNC cnc;
    KXmlItem port;
    setItemAttributes(port, {QStringLiteral("name=cnc-server-listen-port")});
    // The port is stored as a whole number: 8001.4 becomes 8001.
    QVERIFY(cnc.readCfgValue(&port, 8001.4));
    QCOMPARE(cnc.serverListenPort, 8001);

    KXmlItem counter;
    setItemAttributes(counter, {QStringLiteral("name=cnc-config-save-counter")});
    // A false result does not mean the value was ignored: the counter is set and the item is still
    // handed on. 41.5 ends as 42, which plain truncation would not give.
    QVERIFY(!cnc.readCfgValue(&counter, 41.5));
    QCOMPARE(cnc.configSaveCounter(), 42);

    KXmlItem minLength;
    setItemAttributes(minLength, {QStringLiteral("name=cnc-tool-radius-min-round-length")});
    // A length keeps its fraction, unlike the port and the counter.
    QVERIFY(cnc.readCfgValue(&minLength, 0.7));
    QCOMPARE(cnc.trcMinRoundLength(), 0.7);
}

void TstZelCNCItems::setCncProfile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("error");
    // The construction value is 2; a mill profile shows which rows change it.
    QTest::newRow("cutting table") << "Cutting-Table" << 2 << false;
    QTest::newRow("laser") << "Laser-Cutting-Table" << 4 << false;
    QTest::newRow("3D") << "3D-Cutting-Table" << 3 << false;
    QTest::newRow("mill") << "Mill/Router" << 0 << false;
    QTest::newRow("lathe") << "Lathe" << 1 << false;
    // Names are matched with their case, so this one leaves the preset 5 in place and is reported
    // as an error.
    QTest::newRow("lower-case lathe") << "lathe" << 5 << true;
    QTest::newRow("empty") << "" << 5 << true;
}

void TstZelCNCItems::setCncProfile()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(bool, error);
    ZelCNC cnc;
    // None of the accepted names gives 5, so a type still at 5 afterwards proves that the call
    // changed nothing.
    cnc.xml_cfg.profile_type = 5;
    LogCapture log;
    cnc.setCncProfile(name);
    QCOMPARE(int(cnc.xml_cfg.profile_type), type);
    QCOMPARE(log.lines().contains(QStringLiteral("ERROR::setCncProfile(") + name + ")"), error);
}

void TstZelCNCItems::setDimensionRatio_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("ratio");
    // One millimetre in inches: 1 / 25.4 = 0.03937007874015748.
    QTest::newRow("inch") << "inch" << "in" << 0.03937007874015748;
    // The unit is matched with its case, and a text that does not match gives millimetres with
    // ratio 1.
    QTest::newRow("Inch is millimetres") << "Inch" << "mm" << 1.0;
    QTest::newRow("mm") << "mm" << "mm" << 1.0;
}

void TstZelCNCItems::setDimensionRatio()
{
    QFETCH(QString, unit);
    QFETCH(QString, text);
    QFETCH(double, ratio);
    ZelCNC cnc;
    // Starting from inches makes the millimetre rows prove a change back, not just an untouched
    // default.
    cnc.setDimensionRatio(QStringLiteral("inch"));
    cnc.setDimensionRatio(unit);
    QCOMPARE(cnc.dimension_unit, text);
    QCOMPARE(cnc.dimension_ratio, ratio);
}

// Keeps the texts the item-changing callers hand to the text reader.
class TextRecordingCore : public ZelCNC
{
public:
    // The threads are stopped here, while the list and the override still exist; by the time the
    // base destructor runs, both are gone.
    ~TextRecordingCore() override { stopCoreThreads(*this); }
    QStringList texts;
    void readCfgTextValue(KXmlItem *item, const QString &text) override
    {
        texts << item->attribute(QStringLiteral("name")) + "=" + text;
        // Passing the text on keeps the real reader's effect, so the recording does not alter what
        // the callers go on to do.
        ZelCNC::readCfgTextValue(item, text);
    }
};

void TstZelCNCItems::itemChangesOfferFalseItemsToTheTextReader_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("texts");
    // The value 2.5 used by the test reaches the text reader as the whole number 3.
    QTest::newRow("false item")
        << "cnc-interface-show-popup-messages"
        << QStringList{QStringLiteral("cnc-interface-show-popup-messages=3")};
    QTest::newRow("true item") << "cnc-interface-ext-cfg" << QStringList{};
}

void TstZelCNCItems::itemChangesOfferFalseItemsToTheTextReader()
{
    QFETCH(QString, name);
    QFETCH(QStringList, texts);
    TextRecordingCore cnc;
    QVERIFY(cnc.addItem(name, 0.0));
    // Adding the item may already have offered a text, so the record is emptied before the update
    // is measured.
    cnc.texts.clear();
    double value = 2.5;
    QVERIFY(cnc.updateItem(name, value, false));
    QCOMPARE(cnc.texts, texts);

    // Stepping by name: 2.5 + 1 step of 1.
    cnc.texts.clear();
    cnc.changeItem(name, 1.0);
    QStringList stepped;
    // The expected texts after the step come from the row itself: 2.5 + 1 = 3.5, which is written
    // as 4. A row without texts expects none here either.
    for (const QString &text : texts)
        stepped << QString(text).replace(QLatin1String("=3"), QLatin1String("=4"));
    QCOMPARE(cnc.texts, stepped);
}

ZEL_TEST(TstZelCNCItems)
#include "tst_zelcnc_items.moc"
