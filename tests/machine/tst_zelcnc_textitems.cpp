/*
 * Hands single items, each a name, a text and attributes, to the text reader of a newly built core
 * object and checks what they changed there, what was logged and which messages appeared. Most
 * tests go through `applyText`, whose item lives only for that one call. The head unit tests also
 * put items into the core's own list, because a wrong tool number removes the item, and they need
 * the event loop to see it go. Colour tables, the forced address and the button skin are global,
 * so the tests that change them set them back.
 */
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>
#include <support/itemattributes.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cstring>

// The text items: the chain's tests in order and the effects of its multi-part items.
class TstZelCNCTextItems : public QObject
{
    Q_OBJECT

private slots:
    void emptyNameChangesNothing();
    void profileType_data();
    void profileType();
    void stringVariables();
    void colourCodes_data();
    void colourCodes();
    void password_data();
    void password();
    void borderJog();
    void borderJogDisabled();
    void events_data();
    void events();
    void eventWithWrongPartCount();
    void joystick_data();
    void joystick();
    void joystickOnAnUnknownChannel();
    void headUnit_data();
    void headUnit();
    void headUnitWithAToolOutsideTheTable_data();
    void headUnitWithAToolOutsideTheTable();
    void headUnitRemovedOnlyAfterTheItemChange();
    void controllerAddress();
    void pulseFormat_data();
    void pulseFormat();
    void axisMasksAndProtocol();
    void multidevPidConfig();
    void camera();
    void listsAndInterfaceItems();
    void unknownInterfaceRestFallsThrough();
};

// Start of the line logged when no test in the chain has taken an item's name. Its absence shows
// that a name was recognised, even if its text was refused.
static const QString UnknownTextItemLine = QStringLiteral("Unknown text cfg item:");

// An item with the given attributes, the first the name.
static KXmlItem makeItem(const QString &name, const QStringList &attributes = {})
{
    // The name is passed as just another attribute, put first. An empty `name` gives "name=", an
    // attribute that is there but empty.
    KXmlItem item;
    setItemAttributes(item, QStringList{QStringLiteral("name=") + name} + attributes);
    return item;
}

static void applyText(ZelCNC &cnc, const QString &name, const QString &text,
                      const QStringList &attributes = {})
{
    // The item is a local one and not in the core's list, so a reader that looks the name up there
    // finds nothing unless the test has added it.
    KXmlItem item = makeItem(name, attributes);
    cnc.readCfgTextValue(&item, text);
}

void TstZelCNCTextItems::emptyNameChangesNothing()
{
    ZelCNC cnc;
    LogCapture log;
    MessageCollector messages;
    // This item has no name attribute at all, while the next call gives an empty one. Both must
    // end the reading early.
    KXmlItem item;
    cnc.readCfgTextValue(&item, QStringLiteral("Lathe"));
    applyText(cnc, QString(), QStringLiteral("Lathe"));
    // "Lathe" would have set 1 under a proper name, as the profile rows show; 2 is the value that
    // was there before.
    QCOMPARE(int(cnc.xml_cfg.profile_type), 2);
    QVERIFY(log.lines().isEmpty());
    QVERIFY(messages.texts().isEmpty());
}

void TstZelCNCTextItems::profileType_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");
    // Tells whether the setter logs its error. It can do so and the type still be found, since a
    // second, more lenient test follows.
    QTest::addColumn<bool>("setterError");
    QTest::newRow("Lathe") << "Lathe" << 1 << false;
    QTest::newRow("lathe: the setter refuses, the lower-case test takes it") << "lathe" << 1 << true;
    // The setter refuses this text too, yet the type becomes 3 and not the 2 of an unknown
    // profile.
    QTest::newRow("bevel table") << "Bevel-Cutting-Table" << 3 << true;
    QTest::newRow("mill") << "MILL" << 0 << true;
    QTest::newRow("laser") << "Laser-Cutting-Table" << 4 << false;
    // Neither test knows the text, so the type stays at 2, and the setter's error is the only
    // trace.
    QTest::newRow("unknown") << "Plotter" << 2 << true;
}

void TstZelCNCTextItems::profileType()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    QFETCH(bool, setterError);
    ZelCNC cnc;
    LogCapture log;
    applyText(cnc, QStringLiteral("cnc-profile"), text);
    QCOMPARE(int(cnc.xml_cfg.profile_type), type);
    QCOMPARE(log.contains(QStringLiteral("ERROR::setCncProfile(")), setterError);
    // An unknown profile is still a known item: the name was taken, so the search must not run on
    // to the end of the chain.
    QVERIFY(!log.contains(UnknownTextItemLine));
}

void TstZelCNCTextItems::stringVariables()
{
    ZelCNC cnc;
    LogCapture log;
    applyText(cnc, QStringLiteral("cnc-svariable-7000"), QStringLiteral("steel"));
    QCOMPARE(cnc.getSVariable(7000), QStringLiteral("steel"));
    QVERIFY(log.lines().isEmpty());
    // The part after the last dash is no number, so the item is not taken as a variable and drops
    // through the chain to the line for unknown items.
    applyText(cnc, QStringLiteral("cnc-svariable-abc"), QStringLiteral("aluminium"));
    QCOMPARE(log.lines(), QStringList{"Unknown text cfg item: \"cnc-svariable-abc\""});
}

void TstZelCNCTextItems::colourCodes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    // The whole table expected afterwards, in order. The interface rows start from two entries,
    // ##panel with #111111 and ##text with #ffffff.
    QTest::addColumn<QStringList>("table");
    const QString interface = QStringLiteral("cnc-interface-color-3");
    QTest::newRow("known code replaced") << interface << "##panel;#222222"
                                         << QStringList{"##panel=#222222", "##text=#ffffff"};
    QTest::newRow("new code appended")
        << interface << "##edge;#00ff00"
        << QStringList{"##panel=#111111", "##text=#ffffff", "##edge=#00ff00"};
    // The trailing semicolon makes a second, empty part. Two parts are a valid form, so the colour
    // is overwritten with nothing.
    QTest::newRow("empty colour kept") << interface << "##text;"
                                       << QStringList{"##panel=#111111", "##text="};
    // Exactly two parts are required. With one, or with three as in the next row, the table stays
    // as it was.
    QTest::newRow("one part") << interface << "##panel"
                              << QStringList{"##panel=#111111", "##text=#ffffff"};
    QTest::newRow("three parts") << interface << "##panel;#1;#2"
                                 << QStringList{"##panel=#111111", "##text=#ffffff"};
    // Goes to the other table, which starts empty, so the new entry is the only one.
    QTest::newRow("skin colour") << "cnc-interface-svg-color-x" << "#abcd01;#333333"
                                 << QStringList{"#abcd01=#333333"};
}

// Turns the entries into "code=colour" texts, so that one comparison covers content, order and
// count.
static QStringList tableEntries(const QList<CZelcolorCode> &table)
{
    QStringList entries;
    for (const CZelcolorCode &entry : table)
        entries << entry.code + "=" + entry.color;
    return entries;
}

void TstZelCNCTextItems::colourCodes()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QStringList, table);
    ZelCNC cnc;
    // Set after the core object is built, so the rows do not depend on what its construction may
    // have put into this global table.
    EnumeratedColors = {{"##panel", "#111111"}, {"##text", "#ffffff"}};
    SVGColors.clear();
    applyText(cnc, name, text);
    // The names decide the table: one with "svg" in it fills the skin colours, the others the
    // interface colours.
    const bool skin = name.contains(QLatin1String("svg"));
    QCOMPARE(tableEntries(skin ? SVGColors : EnumeratedColors), table);
    EnumeratedColors.clear();
    SVGColors.clear();
}

void TstZelCNCTextItems::password_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("taken");
    // Only a text of exactly 128 characters is taken. The rows on either side, one shorter and one
    // longer, fix the limit.
    QTest::newRow("stored form") << 128 << true;
    QTest::newRow("127 characters") << 127 << false;
    QTest::newRow("129 characters") << 129 << false;
    QTest::newRow("empty") << 0 << false;
}

void TstZelCNCTextItems::password()
{
    QFETCH(int, length);
    QFETCH(bool, taken);
    ZelCNC cnc;
    const QString before = cnc.passwordStoredForm();
    // Starts from an accepted password, so that its withdrawal can be seen.
    cnc.setPasswordAccepted(true);
    const QString text = QString(length, QLatin1Char('e'));
    LogCapture log;
    MessageCollector messages;
    applyText(cnc, QStringLiteral("cnc-interface-configuration-password"), text);
    QCOMPARE(cnc.passwordStoredForm(), taken ? text : before);
    // The acceptance is withdrawn in every row, also where the text has the wrong length and the
    // stored form stays unchanged.
    QVERIFY(!cnc.passwordAccepted());
    // The stored form goes nowhere else.
    QVERIFY(log.lines().isEmpty());
    QVERIFY(messages.texts().isEmpty());
}

void TstZelCNCTextItems::borderJog()
{
    ZelCNC cnc;
    // Axis u has no attribute in the item below. Its values are set by hand to show that an axis
    // not mentioned keeps what it had.
    cnc.border_jog_distance[6] = 4;
    cnc.border_slow_down[6] = 0.5;
    // The slow-down attributes are percentages stored as ratios, 50 becoming 0.5. An axis keeps
    // its mask bit only if its distance is not 0 and its ratio is not 1; the item's text plays no
    // part.
    applyText(cnc, QStringLiteral("border-area-limit-jog-speed"), QStringLiteral("ignored"),
              {"enabled=yes", "border-x=5", "border-y=6", "border-z=0", "border-a=7",
               "border-b=8", "border-c=9", "slow-down-x=50", "slow-down-y=40", "slow-down-z=30",
               "slow-down-a=20", "slow-down-b=10", "slow-down-c=abc"});
    // z: distance 0; c: its ratio stays 1 (no number); v: 10 and 1 from construction.
    // Bits x, y, a, b and u (0, 1, 3, 4, 6) stay, and bit 8.
    QCOMPARE(cnc.border_jog_mask, 1 | 2 | 8 | 16 | 64 | 256);
    QCOMPARE(cnc.border_jog_distance[0], 5.0);
    // The zero is stored as given. It is this distance that takes the z bit out of the mask,
    // although the ratio of 30 percent was valid.
    QCOMPARE(cnc.border_jog_distance[2], 0.0);
    QCOMPARE(cnc.border_slow_down[1], 0.4);
    // "abc" is no number, so the ratio remains at 1, which means no slowing down, and the c bit
    // goes although its distance was set.
    QCOMPARE(cnc.border_slow_down[5], 1.0);
    QCOMPARE(cnc.border_jog_distance[6], 4.0);
}

void TstZelCNCTextItems::borderJogDisabled()
{
    ZelCNC cnc;
    applyText(cnc, QStringLiteral("border-area-limit-jog-speed"), QString(),
              {"enabled=yes", "border-x=5", "slow-down-x=50"});
    // Only x was given a ratio other than 1. The other axes still have distance 10 and ratio 1, so
    // their bits go and 257 remains.
    QCOMPARE(cnc.border_jog_mask, 1 | 256);
    applyText(cnc, QStringLiteral("border-area-limit-jog-speed"), QString(),
              {"enabled=Yes", "border-x=5", "slow-down-x=50"});
    // "Yes" is not "yes", so the item counts as disabled: the whole mask is cleared, bit 8
    // included.
    QCOMPARE(cnc.border_jog_mask, 0);
    // Disabling also resets both tables for all eight axes. The distance 5 and ratio 0.5 that the
    // first item gave x are gone, and the same attributes in the second are not read.
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(cnc.border_jog_distance[i], 10.0);
        QCOMPARE(cnc.border_slow_down[i], 1.0);
    }
}

void TstZelCNCTextItems::events_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    // The six bytes of the event as they lie in memory, values of several bytes with the low byte
    // first. Byte 0 differs by kind, 3 for lubricant, 0 for motion, 2 for watching, and byte 1 is
    // the low byte of the first number: 260 gives 04.
    QTest::addColumn<QByteArray>("bytes");
    // t = 2 s is 125 ticks (0x7D).
    QTest::newRow("lubricant r 0.5: w 1")
        << "event-manager-lubricant" << "3;2;0.5" << QByteArray::fromHex("03037d000100");
    // 32000 is 0x7D00 and is stored as 00 7d. Without the limit so small an r would give a number
    // too large for the two bytes.
    QTest::newRow("lubricant r 0.00001: w limited to 32000")
        << "event-manager-lubricant" << "3;2;0.00001" << QByteArray::fromHex("03037d00007d");
    // r of zero gives w 0 instead of the upper limit that small values of r run into.
    QTest::newRow("lubricant r 0: w 0")
        << "event-manager-lubricant" << "3;2;0" << QByteArray::fromHex("03037d000000");
    // 0.1 s is 6.25 ticks, rounded to 6.
    QTest::newRow("motion") << "x-event-manager-motion" << "260;0.1"
                            << QByteArray::fromHex("000406000000");
    // Parts that do not read as numbers count as 0, and the event is still added. Only a wrong
    // number of parts rejects it.
    QTest::newRow("motion, parts that are no numbers") << "event-manager-motion" << "a;b"
                                                       << QByteArray::fromHex("000000000000");
    // 1 s is 62.5 ticks, rounded away from zero to 63 (0x3F).
    QTest::newRow("motion 1 s") << "event-manager-motion" << "65;1.0"
                                << QByteArray::fromHex("00413f000000");
    // 34,359,738 s is 2,147,483,625 ticks (0x7FFFFFE9), the most the value holds; longer
    // delays take it.
    QTest::newRow("motion beyond the longest delay")
        << "event-manager-motion" << "65;40000000" << QByteArray::fromHex("0041e9ffff7f");
    // Byte 2 is one less than the number in the name, 3 giving 2. Byte 1 is 99, or 0x63, and the
    // last three parts fill the end; the second part, 1, shows up nowhere.
    QTest::newRow("watching 3") << "event-manager-watching-3" << "99;1;2;3;4"
                                << QByteArray::fromHex("026302020304");
    QTest::newRow("watching 4") << "event-manager-watching-4" << "0;5;6;7;8"
                                << QByteArray::fromHex("020003060708");
    // 9 is outside the numbers the name may carry, so byte 2 becomes 0 while the other parts are
    // still taken.
    QTest::newRow("watching 9") << "event-manager-watching-9" << "0;5;6;7;8"
                                << QByteArray::fromHex("020000060708");
}

void TstZelCNCTextItems::events()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    ZelCNC cnc;
    // Emptied first, so that entry 0 below is the event of this row.
    cnc.plc_events.clear();
    // One row has an "x-" before its name and is read all the same, so the event names are also
    // found further inside a name.
    applyText(cnc, name, text);
    QCOMPARE(cnc.plc_events.size(), 1);
    // Compares the raw memory, so a change to the order, width or padding of the structure's
    // fields fails here even if each value is right.
    const QByteArray sent(reinterpret_cast<const char *>(&cnc.plc_events.at(0)),
                          int(sizeof(zelcnc_event_t)));
    QCOMPARE(sent.toHex(), bytes.toHex());
}

void TstZelCNCTextItems::eventWithWrongPartCount()
{
    ZelCNC cnc;
    cnc.plc_events.clear();
    LogCapture log;
    MessageCollector messages;
    // A lubricant event needs three parts and gets two. Nothing is added, not even an event with a
    // zero in the missing place.
    applyText(cnc, QStringLiteral("event-manager-lubricant"), QStringLiteral("3;2"));
    QVERIFY(cnc.plc_events.isEmpty());
    const QString message = QStringLiteral("Incorrect format:\"event-manager-lubricant\" :3;2");
    QCOMPARE(messages.texts(), QStringList{message});
    QCOMPARE(messages.messages().at(0).level, 1);
    // The same text goes to the operator as a message of level 1 and to the log.
    QVERIFY(log.lines().contains(message));
}

void TstZelCNCTextItems::joystick_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("channel");
    // type, axis, adc inputs, p1 to p5, alarm min and max
    QTest::addColumn<QList<int>>("fields");
    QTest::addColumn<bool>("message");
    QTest::addColumn<bool>("countLine");
    // Six parts are the valid form: type 1, the analogue inputs marked and all five numbers
    // stored. The alarm maximum is not given and becomes 4096.
    QTest::newRow("x, 6 parts") << "pendant-joystick-x" << QStringList{"alarm-min=10"}
                                << "adc-inputs;1;2;3;4;5" << 0
                                << QList<int>{1, 0, 1, 1, 2, 3, 4, 5, 10, 4096} << false << false;
    // With a part missing no number is stored and the type stays 0, but axis and alarm limits are
    // set. Whether a message appears depends here on alarm-max: 4000 reads well and gives none,
    // "high" in the next row gives one.
    QTest::newRow("x, 5 parts, alarm-max valid")
        << "pendant-joystick-x" << QStringList{"alarm-max=4000"} << "adc-inputs;1;2;3;4" << 0
        << QList<int>{1, 0, 0, 0, 0, 0, 0, 0, -1, 4000} << false << true;
    QTest::newRow("y, 5 parts, alarm-max not a number")
        << "pendant-joystick-y" << QStringList{"alarm-max=high"} << "adc-inputs;1;2;3;4" << 1
        << QList<int>{0, 1, 0, 0, 0, 0, 0, 0, -1, 4096} << true << true;
    // The five numbers are stored although the first part is wrong, but the type stays 0.
    QTest::newRow("c, part 0 not adc-inputs")
        << "pendant-joystick-c" << QStringList{} << "dac;1;2;3;4;5" << 5
        << QList<int>{0, 5, 0, 1, 2, 3, 4, 5, -1, 4096} << true << false;
    // Reading stops at the "x": the numbers before it, 1 and 2, are kept, the later ones stay 0,
    // and so does the type.
    QTest::newRow("z, part 3 not a number")
        << "pendant-joystick-z" << QStringList{} << "adc-inputs;1;2;x;4;5" << 2
        << QList<int>{0, 2, 0, 1, 2, 0, 0, 0, -1, 4096} << true << false;
    // Height control has channel 8 and no axis, hence -1. The dev_thc row fills the same channel
    // and differs only in its type, 3 instead of 2.
    QTest::newRow("thc") << "pendant-joystick-thc" << QStringList{} << "adc-inputs;1;2;3;4;5" << 8
                         << QList<int>{2, -1, 1, 1, 2, 3, 4, 5, -1, 4096} << false << false;
    QTest::newRow("dev_thc") << "pendant-joystick-dev_thc" << QStringList{}
                             << "adc-inputs;1;2;3;4;5" << 8
                             << QList<int>{3, -1, 1, 1, 2, 3, 4, 5, -1, 4096} << false << false;
}

void TstZelCNCTextItems::joystick()
{
    QFETCH(QString, name);
    QFETCH(QStringList, attributes);
    QFETCH(QString, text);
    QFETCH(int, channel);
    QFETCH(QList<int>, fields);
    QFETCH(bool, message);
    QFETCH(bool, countLine);
    ZelCNC cnc;
    LogCapture log;
    MessageCollector messages;
    applyText(cnc, name, text, attributes);
    const adc_joystick_t &j = cnc.adc_joysticks[size_t(channel)];
    const QList<int> got{j.type, j.axis, j.adc_inputs, j.p1,        j.p2,
                         j.p3,   j.p4,   j.p5,         j.alarm_min, j.alarm_max};
    QCOMPARE(got, fields);
    // Without the attributes both limits are ignored. This holds for the refused rows too, so the
    // flags are set whatever becomes of the text.
    QVERIFY(j.ignore_min && j.ignore_max);
    QCOMPARE(messages.texts().size(), message ? 1 : 0);
    if (message)
        QCOMPARE(messages.texts().at(0),
                 QStringLiteral("Incorrect format:\"") + name + "\" :" + text);
    QCOMPARE(log.contains(QStringLiteral("pendant-joystick:wrong parameters number:")), countLine);
}

void TstZelCNCTextItems::joystickOnAnUnknownChannel()
{
    ZelCNC cnc;
    MessageCollector messages;
    applyText(cnc, QStringLiteral("pendant-joystick-u"), QStringLiteral("adc-inputs;1;2;3;4;5"),
              {"IgnoreMax=no"});
    applyText(cnc, QStringLiteral("pendant-joystick-x"), QStringLiteral("adc-inputs;1;2;3;4;5"),
              {"enabled=no"});
    // No channel may have changed. A read item without IgnoreMax sets `ignore_max` to true, so
    // false on channel x shows that enabled=no ended the reading before any default was stored.
    for (const adc_joystick_t &j : cnc.adc_joysticks) {
        QCOMPARE(j.type, 0);
        QCOMPARE(j.p1, 0);
        QVERIFY(!j.ignore_max);
    }
    QVERIFY(messages.texts().isEmpty());
}

void TstZelCNCTextItems::headUnit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // Start of the expected log line; an empty text means that the row gives neither a line nor a
    // message.
    QTest::addColumn<QString>("line");
    // Blanks around the parts do not matter: " T5 " is tool 5, and the offsets are read from the
    // trimmed parts.
    QTest::newRow("offsets") << "cnc-multihead-unit-1" << "yes" << " T5 ;  1.5;-2.25 " << 1.5
                             << -2.25 << "";
    // The unit number may be hexadecimal. Together with the rows for 8 and 9 this shows 8 as the
    // last unit accepted.
    QTest::newRow("unit 0x7") << "cnc-multihead-unit-0x7" << "yes" << "T5;3;4" << 3.0 << 4.0
                              << "";
    QTest::newRow("unit 8") << "cnc-multihead-unit-8" << "yes" << "T5;3;4" << 3.0 << 4.0 << "";
    // A unit out of range is passed over in silence, as is one whose "enabled" is not exactly
    // "yes".
    QTest::newRow("unit 9") << "cnc-multihead-unit-9" << "yes" << "T5;3;4" << 0.0 << 0.0 << "";
    QTest::newRow("not enabled") << "cnc-multihead-unit-2" << "Yes" << "T5;3;4" << 0.0 << 0.0
                                 << "";
    // x reads as 3 but is not stored, because the offsets are written only when both are valid.
    QTest::newRow("bad y") << "cnc-multihead-unit-1" << "yes" << "T5;3;y" << 0.0 << 0.0
                           << "-yError:";
    QTest::newRow("bad x") << "cnc-multihead-unit-1" << "yes" << "T5;x;4" << 0.0 << 0.0
                           << "-xError:";
    // A missing third part is handled like a y that is no number.
    QTest::newRow("two parts") << "cnc-multihead-unit-1" << "yes" << "T5;3" << 0.0 << 0.0
                               << "-yError:";
}

void TstZelCNCTextItems::headUnit()
{
    QFETCH(QString, name);
    QFETCH(QString, enabled);
    QFETCH(QString, text);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, line);
    ZelCNC cnc;
    // Adds an item of the same name to the core's list, so that the end of the test can tell
    // whether the reading removed it.
    QVERIFY(cnc.addItem(name, text));
    LogCapture log;
    MessageCollector messages;
    applyText(cnc, name, text, {QStringLiteral("enabled=") + enabled});
    QCOMPARE(double(cnc.toolEntry(5)->xOffset), x);
    QCOMPARE(double(cnc.toolEntry(5)->yOffset), y);
    // The text speaks of the tool number for every kind of error; which offset failed shows only
    // in the log line's start.
    const QString message = QStringLiteral("Xml error: wrong Tool number given:") + name;
    QCOMPARE(messages.texts(), line.isEmpty() ? QStringList{} : QStringList{message});
    if (!line.isEmpty()) {
        QCOMPARE(log.lines(), QStringList{line + " " + message});
        QCOMPARE(messages.messages().at(0).level, 1);
    }
    // A removal would happen in the event loop, so the loop runs once before the check. A wrong
    // offset must leave the item in place; only a wrong tool number takes it out.
    QCoreApplication::processEvents();
    QVERIFY(cnc.getItem(name));
}

void TstZelCNCTextItems::headUnitWithAToolOutsideTheTable_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("above 99") << "T100;1;2";
    QTest::newRow("negative") << "T-3;1;2";
    QTest::newRow("no number") << "Tx;1;2";
    // An empty text has no tool part at all and ends in the same error as a number outside the
    // table.
    QTest::newRow("empty") << "";
}

void TstZelCNCTextItems::headUnitWithAToolOutsideTheTable()
{
    QFETCH(QString, text);
    ZelCNC cnc;
    const QString name = QStringLiteral("cnc-multihead-unit-3");
    // Unlike in `headUnit`, the reader gets the item from the core's own list here, with its
    // attribute set on it directly.
    KXmlItem *item = cnc.addItem(name, text);
    QVERIFY(item);
    item->setAttribute(QStringLiteral("enabled"), QStringLiteral("yes"));
    LogCapture log;
    MessageCollector messages;
    cnc.readCfgTextValue(item, text);
    const QString message = QStringLiteral("Xml error: wrong Tool number given:") + name;
    QCOMPARE(messages.texts(), QStringList{message});
    QCOMPARE(log.lines(), QStringList{"-xError: " + message});
    // Goes through the whole table, as the offsets 1 and 2 must not land in some other tool when
    // the number is out of range.
    for (int tool = 0; tool < ZelCNC::ToolTableSize; ++tool) {
        QCOMPARE(double(cnc.toolEntry(tool)->xOffset), 0.0);
        QCOMPARE(double(cnc.toolEntry(tool)->yOffset), 0.0);
    }
    // The item goes a little later, through the event loop, hence the wait instead of a plain
    // check.
    QTRY_VERIFY(!cnc.getItem(name));
}

// The item a changing caller works on stays until that call has returned.
void TstZelCNCTextItems::headUnitRemovedOnlyAfterTheItemChange()
{
    ZelCNC cnc;
    const QString name = QStringLiteral("cnc-multihead-unit-1");
    // Added with a number, not a text, so that `changeItem` below can take the path for numeric
    // items.
    KXmlItem *item = cnc.addItem(name, 0.0);
    QVERIFY(item);
    item->setAttribute(QStringLiteral("enabled"), QStringLiteral("yes"));
    // No numeric setting: the text reader gets "-3", a tool before the table.
    MessageCollector messages;
    cnc.changeItem(item, -3.0);
    QCOMPARE(messages.texts().size(), 1);
    // Still the same item directly after the call. Were it deleted during the reading,
    // `changeItem` would go on working with freed memory.
    QCOMPARE(cnc.getItem(name), item);
    QTRY_VERIFY(!cnc.getItem(name));
}

void TstZelCNCTextItems::controllerAddress()
{
    ZelCNC cnc;
    applyText(cnc, QStringLiteral("cnc-controller-ip-address"), QStringLiteral("10.1.1.2"));
    QCOMPARE(cnc.controllerAddress, QStringLiteral("10.1.1.2"));
    // While a forced address is set, the item's address is ignored: the field keeps the one from
    // the first item and does not take the forced one either.
    forced_lan_address = QStringLiteral("10.0.0.7");
    applyText(cnc, QStringLiteral("cnc-controller-ip-address"), QStringLiteral("10.1.1.3"));
    // Global, therefore emptied before the comparison, which leaves the function if it fails.
    forced_lan_address.clear();
    QCOMPARE(cnc.controllerAddress, QStringLiteral("10.1.1.2"));
}

void TstZelCNCTextItems::pulseFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("format");
    // Only this exact spelling gives 1. Other texts, the same letters in capitals and an empty one
    // included, give 3.
    QTest::newRow("cw-ccw") << "cw-ccw" << 1;
    QTest::newRow("pulse-dir") << "pulse-dir" << 3;
    QTest::newRow("upper case") << "CW-CCW" << 3;
    QTest::newRow("empty") << "" << 3;
}

void TstZelCNCTextItems::pulseFormat()
{
    QFETCH(QString, text);
    QFETCH(int, format);
    ZelCNC cnc;
    // 0 is neither of the two results, so a reader that left the field alone would be noticed.
    cnc.pulse_format = 0;
    applyText(cnc, QStringLiteral("controller-pulse-format"), text);
    QCOMPARE(cnc.pulse_format, format);
}

void TstZelCNCTextItems::axisMasksAndProtocol()
{
    ZelCNC cnc;
    applyText(cnc, QStringLiteral("cnc-controller-axes-configuration"), QStringLiteral("x;z;w"));
    // One bit per axis in the order x, y, z, a, b, c, u, v, w, so x, z and w make 1 + 4 + 256 =
    // 261.
    QCOMPARE(cnc.axes_configuration_mask, 1 | 4 | 256);
    applyText(cnc, QStringLiteral("cnc-controller-back-to-path-axes"), QStringLiteral("XYab"));
    // Capital letters are not taken as axes: X and Y drop out, and a and b leave 8 + 16 = 24.
    QCOMPARE(cnc.backToPathAxes(), 8 | 16);
    // Starts with an empty mask and move 2. The item must replace the mask alone, since the move
    // is kept beside it.
    cnc.setGotoPath(0, 2);
    applyText(cnc, QStringLiteral("cnc-controller-goto-path-axes"), QStringLiteral("uv"));
    QCOMPARE(cnc.gotoPathAxes(), 64 | 128);
    QCOMPARE(cnc.gotoPathMove(), 2);
    applyText(cnc, QStringLiteral("cnc-controller-soft-limit-axes"), QStringLiteral("cy"));
    // The order of the letters does not matter: c gives 32 and y gives 2.
    QCOMPARE(cnc.soft_limit_axes_mask, 2 | 32);

    const QString protocol = QStringLiteral("cnc-controller-network-protocol");
    applyText(cnc, protocol, QStringLiteral("udp/ip"));
    QCOMPARE(cnc.controllerProtocol, 2);
    applyText(cnc, protocol, QStringLiteral("Tcp"));
    QCOMPARE(cnc.controllerProtocol, 1);
    // The field held 1 before, so 0 was really assigned. The leading blank is not trimmed, and the
    // text matches neither of the forms above.
    applyText(cnc, protocol, QStringLiteral(" UDP"));
    QCOMPARE(cnc.controllerProtocol, 0);
}

void TstZelCNCTextItems::multidevPidConfig()
{
    ZelCNC cnc;
    // Numbers are read in C notation: Ki=012 is octal and gives 10, ctlMax=0x10 gives 16. "abc"
    // does not read and leaves Kd at 0.
    applyText(cnc, QStringLiteral("multidev-pid-config-0x3"), QString(),
              {"Kp=5", "Ki=012", "ctlMax=0x10", "Kd=abc", "pidname=gas"});
    // No number follows the last dash, so no entry is made, and the next item becomes the second
    // one.
    applyText(cnc, QStringLiteral("multidev-pid-config-"), QString(), {"Kp=5"});
    applyText(cnc, QStringLiteral("multidev-pid-config-1"), QString());
    QCOMPARE(int(cnc.multidev_pid_configs.size()), 2);
    const multidev_pid_config_t &first = *cnc.multidev_pid_configs.at(0);
    QCOMPARE(first.pidname, QStringLiteral("gas"));
    const autogas_pid_config_t &c = first.config;
    quint64 key = 0;
    // Reads the eight bytes from `field1` on as one number. Copying them avoids reading the
    // structure through a pointer of another type, which C++ does not allow.
    std::memcpy(&key, &c.field1, sizeof key);
    QCOMPARE(key, quint64(3) << 32);
    const QList<qint32> fields{c.field3,  c.K0,      c.Ktask,   c.Kp,      c.Ki,     c.Kd,
                               c.Kh,      c.field10, c.ctlMin,  c.ctlMax,  c.field13,
                               c.field14, c.sensK0,  c.sensK1024, c.field17, c.field18};
    // Values not named in the item show their defaults, such as 100 for `ctlMin` and -3000 and
    // 3000 for the pair `field13` and `field14`.
    QCOMPARE(fields, (QList<qint32>{3, 0, 0, 5, 10, 0, 0, 0, 100, 16, -3000, 3000, 0, 0, -1,
                                    10000}));
    const autogas_pid_config_t &second = cnc.multidev_pid_configs.at(1)->config;
    // An item without attributes still makes an entry, with its number from the name and defaults
    // elsewhere, here 1 for `Kp` and 3100 for `ctlMax`.
    QCOMPARE(second.field3, 1);
    QCOMPARE(second.Kp, 1);
    QCOMPARE(second.ctlMax, 3100);

    // The feedback ranges as saved, in C notation; one that does not read keeps its default.
    applyText(cnc, QStringLiteral("multidev-pid-config-2"), QStringLiteral("0"),
              {"sensMinSum=-1500", "sensMaxSum=0x100", "sensRangeMin=x", "sensRangeMax=4000"});
    const autogas_pid_config_t &third = cnc.multidev_pid_configs.at(2)->config;
    QCOMPARE((QList<qint32>{third.field13, third.field14, third.field17, third.field18}),
             (QList<qint32>{-1500, 256, -1, 4000}));
}

void TstZelCNCTextItems::camera()
{
    ZelCNC cnc;
    applyText(cnc, QStringLiteral("cnc-camera-interface"), QStringLiteral("USB camera"),
              {"pixel2len-x=0.25", "offset-y=-3.5", "dot-size=12", "tool=nine", "gauss=7.5"});
    QCOMPARE(cnc.camera_settings.camera_kind, 2);
    QCOMPARE(cnc.camera_settings.pixel2len_x, 0.25);
    // Not given in the item, so it keeps 0.1 and does not follow the x value.
    QCOMPARE(cnc.camera_settings.pixel2len_y, 0.1);
    QCOMPARE(cnc.camera_settings.camera_offset_y, -3.5);
    QCOMPARE(cnc.camera_settings.dot_size, 12);
    // "nine" is no number and gives tool 99. In the same way gauss=7.5 is no whole number and ends
    // as 5, not as 7 or 8.
    QCOMPARE(int(cnc.camera_settings.camera_tool), 99);
    QCOMPARE(cnc.camera_settings.gauss, 5);
    applyText(cnc, QStringLiteral("cnc-camera-interface"), QStringLiteral("No Camera"));
    QCOMPARE(cnc.camera_settings.camera_kind, 0);
}

void TstZelCNCTextItems::listsAndInterfaceItems()
{
    ZelCNC cnc;
    applyText(cnc, QStringLiteral("cnc-log-message-1"), QStringLiteral("Door open"), {"id=7"});
    applyText(cnc, QStringLiteral("cnc-log-message-2"), QStringLiteral("Ignored"), {"id=7a"});
    // "7a" is refused as a whole and not read as 7, so the second message is not added.
    QCOMPARE(cnc.plc_messages.size(), 1);
    QCOMPARE(cnc.plc_messages.at(0).id, 7);
    QCOMPARE(cnc.plc_messages.at(0).text, QStringLiteral("Door open"));

    applyText(cnc, QStringLiteral("cutchart-image-1"), QStringLiteral(";45A;;O2;"),
              {"file=torch.png"});
    QCOMPARE(cnc.cutchart_images.size(), 1);
    // Empty parts between, before and after the semicolons are dropped. The network folders below
    // are split in the same way.
    QCOMPARE(cnc.cutchart_images.at(0).parts, (QList<QString>{"45A", "O2"}));
    QCOMPARE(cnc.cutchart_images.at(0).file, QStringLiteral("torch.png"));

    applyText(cnc, QStringLiteral("cnc-dnc-folder"), QStringLiteral("jobs"),
              {"network=;//srv/a;;//srv/b"});
    QCOMPARE(cnc.xml_cfg.dnc_folder, QStringLiteral("jobs"));
    QCOMPARE(cnc.xml_cfg.network_folders, (QStringList{"//srv/a", "//srv/b"}));

    applyText(cnc, QStringLiteral("cnc-interface-screen-position"), QStringLiteral("10;20"));
    QCOMPARE(cnc.xml_cfg.screen_x, 10);
    QCOMPARE(cnc.xml_cfg.screen_y, 20);
    // The position is switched on by two valid numbers alone; this item has no "enabled"
    // attribute.
    QVERIFY(cnc.xml_cfg.screen_position_enabled);
    applyText(cnc, QStringLiteral("cnc-interface-screen-geometry"), QStringLiteral("800;x"),
              {"enabled=yes"});
    // The second part is no number, so the valid 800 is not stored either, and the geometry stays
    // off despite enabled=yes.
    QCOMPARE(cnc.xml_cfg.screen_width, 1018);
    QVERIFY(!cnc.xml_cfg.screen_geometry_enabled);

    // "8" names no cutting-on code; the fixed codes follow the text's.
    applyText(cnc, QStringLiteral("cnc-interface-cutting-on-M-list"), QStringLiteral("M7,8, M14"));
    // A code M7 is kept as 2000 + 7. The separators are commas here and a semicolon in the next
    // item.
    QCOMPARE(cnc.xml_cfg.cutting_on_m_list, (QList<int>{2007, 2014, 7, 53, 9}));
    applyText(cnc, QStringLiteral("cnc-interface-cutting-off-M-list"), QStringLiteral("M5;M9"));
    // Two codes were given and six entries result: this list, too, gets fixed entries besides
    // those of the text.
    QCOMPARE(cnc.xml_cfg.cutting_off_m_list.size(), 6);
    QCOMPARE(cnc.xml_cfg.cutting_off_m_list.at(1).code, 2009);

    applyText(cnc, QStringLiteral("cnc-dimension-name"), QStringLiteral("inch"));
    QCOMPARE(cnc.dimension_unit, QStringLiteral("in"));
    applyText(cnc, QStringLiteral("cnc-multidev-enabled"), QStringLiteral("yes"));
    // One item sets two flags, the one in the configuration and the one on the core object, and
    // both must agree.
    QVERIFY(cnc.multidev_config.multidev_enabled);
    QVERIFY(cnc.multidevEnabled);
    applyText(cnc, QStringLiteral("cnc-multihead-enabled"), QStringLiteral("yes"));
    QVERIFY(cnc.multihead_enabled);
    applyText(cnc, QStringLiteral("cnc-interface-buttons-skin"), QStringLiteral("round"));
    QCOMPARE(ButtonSkinBase, QStringLiteral("round"));
    // The skin base is global, so the value "rect" is put back for the tests that follow.
    ButtonSkinBase = QStringLiteral("rect");
}

void TstZelCNCTextItems::unknownInterfaceRestFallsThrough()
{
    ZelCNC cnc;
    // Starts from an empty list, so the single event counted at the end is the one that fell
    // through.
    cnc.plc_events.clear();
    LogCapture log;
    applyText(cnc, QStringLiteral("cnc-interface-no-such-text"), QStringLiteral("1"));
    QCOMPARE(log.lines(), QStringList{"Unknown text cfg item: \"cnc-interface-no-such-text\""});
    // The rest of an interface name that none of its items knows reaches the watched events.
    applyText(cnc, QStringLiteral("cnc-interface-event-manager-watching-2"),
              QStringLiteral("0;1;2;3;4"));
    QCOMPARE(cnc.plc_events.size(), 1);
    // The number in the name less one, as in the watching rows above: 2 gives 1.
    QCOMPARE(int(cnc.plc_events.at(0).watch_code), 1);
}

ZEL_TEST(TstZelCNCTextItems)
#include "tst_zelcnc_textitems.moc"
