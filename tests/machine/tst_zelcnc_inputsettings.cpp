/*
 * Checks how the core object turns profile items into its settings for hand wheels, pendants, jog
 * hotkeys, hardware keys and the key panel port. The tests load item text into a core object, call
 * one reader such as updateWheels or tabhardpendant_init, and compare the members it filled.
 * Members are often set to odd values first, so that a default written by the reader can be told
 * from a value it never touched. Several wheel tests also compare the encoder item and the board
 * records, because a wheel with a single input changes both.
 */
#include <support/mailboxrecords.h>
#include "readerrig.h"

#include <machine/xstandalone.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace {

using InputRecords = QList<QVector<quint16>>;

// The core object whose board records are kept, with items read as the profile loader reads
// them.
class WheelCore : public RecordingCore
{
public:
    // The threads are stopped in this destructor body because the base class and its members are
    // still alive while it runs.
    ~WheelCore() override { stopCoreThreads(*this); }
    // Loading can itself change members, so a test that needs a known encoder table fills it after
    // this call, not before.
    void loadItems(const QString &body) { loadVariableItems(*this, body); }
};

// The core object with an action parser that knows one action text.
class ActionCore : public ReaderCore
{
public:
    ~ActionCore() override { stopCoreThreads(*this); }
    // Left empty, it equals no action that has any text, so the parser then refuses whatever the
    // pendant keys name.
    QString known;
    int number = 0;
    QString parameter;
    // Texts are recorded before the comparison, refused ones included, so an empty list proves
    // that the parser was not asked at all.
    QStringList parsed;
    // A refusal returns before n and p are written, so the caller's number and parameter stay as
    // they were. An accepted action writes both, and p may then be empty.
    bool parseHotkeyAction(QString action, int &n, QString &p) override
    {
        parsed << action;
        if (action != known)
            return false;
        n = number;
        p = parameter;
        return true;
    }
};

// Wheel numbers in item names start at 1 while wheel_index starts at 0: with w = 2 the item is
// named mpg-through-inputs-2 and fills index 1. The number is inserted first and the attribute
// text last, so a percent sign in the attributes is not taken for a placeholder.
QString wheelItem(int w, const QString &attributes)
{
    return QStringLiteral("<value name=\"mpg-through-inputs-%1\" %2>0</value>").arg(w).arg(
        attributes);
}

// Twelve resolutions, one for each encoder channel, with a semicolon after the last. The reader
// writes the list back in the same shape, so the expected strings need that closing semicolon too.
const QString EncodersItem =
    QStringLiteral("<value name=\"cnc-qx5-encoders-config\" resolution=\"1;1;1;1;1;1;1;1;1;1;"
                   "1;1;\">0</value>");

} // namespace

// The readers of the hand wheels, the wired and the wireless pendant, the jog hotkeys and the
// hardware keys.
class TstZelCNCInputSettings : public QObject
{
    Q_OBJECT

private slots:
    void singleInputWheel();
    void wheelWithoutEnabled();
    void wheelWithSecondInput();
    void singleInputOutsideTable();
    // Qt Test does not run a slot ending in _data as a test of its own; it calls it to fill the
    // rows for the slot of the same name without the suffix.
    void wheelStep_data();
    void wheelStep();
    void wheelAxis_data();
    void wheelAxis();
    void wheelListReplaced();
    void oldWheelItemRemoved();
    void hardPendantDefaults();
    void hardPendantJog();
    void hardPendantMpg();
    void hardPendantMpgLists();
    void catalogue();
    void pendantKeysOutsideCatalogue();
    void pendantKeyRange();
    void pendantKeyParsed();
    void jogHotkeys();
    void hardKeys();
    void keyPanelPort();
};

// A wheel with one input and no second one is an encoder channel. Its resolution becomes 7 in the
// table, in the item's attribute and in the board records, and the registry is marked as changed.
void TstZelCNCInputSettings::singleInputWheel()
{
    WheelCore cnc;
    cnc.loadItems(EncodersItem + wheelItem(1, "in1=\"5\" enabled=\"yes\""));
    cnc.qx5_encoder_resolution.fill(1);
    LogCapture log;
    cnc.updateWheels();
    QCOMPARE(cnc.mpg_wheels.size(), 1);
    const ZelPendant &wheel = cnc.mpg_wheels.at(0);
    QCOMPARE(int(wheel.input_a), 5);
    // 255 stands for no second input; an absent in2 and in2="-1" both end up as this value.
    QCOMPARE(int(wheel.input_b), 255);
    QCOMPARE(wheel.wheel_index, 0);
    QCOMPARE(wheel.counter_range, 65536);
    QVERIFY(log.contains("//QX7-QX10 Encoders 5"));
    // Channel 5 carries the wheel; the attribute and the board follow.
    QCOMPARE(cnc.qx5_encoder_resolution[5], 7);
    QCOMPARE(cnc.getItem("cnc-qx5-encoders-config")->attribute("resolution"),
             QString("1;1;1;1;1;7;1;1;1;1;1;1;"));
    QVERIFY(cnc.registry().variablesChanged());
    // Each of the records 24 to 26 carries four channels, one byte per channel with the lower
    // channel in the low byte. Channel 5 is the second channel of record 25, so its first word is
    // 0x0701: channel 4 holds 1 and channel 5 holds 7. The whole list is compared, so an extra or
    // reordered record fails too.
    QCOMPARE(
        mailboxRecords(cnc),
        (InputRecords{QVector<quint16>{24, 0x0101, 0x0101}, QVector<quint16>{25, 0x0701, 0x0101},
                      QVector<quint16>{26, 0x0101, 0x0101}, shortRecord(358, 0)}));
}

// A wheel that is not enabled must leave no trace: no list entry, no new resolution, no rewritten
// attribute, no change mark and no board record.
void TstZelCNCInputSettings::wheelWithoutEnabled()
{
    // The first pass has no enabled attribute at all; the second shows that the match is case
    // sensitive and "Yes" does not enable.
    for (const QString &enabled : {QString(), QString("enabled=\"Yes\"")}) {
        WheelCore cnc;
        cnc.loadItems(EncodersItem + wheelItem(1, "in1=\"5\" " + enabled));
        cnc.qx5_encoder_resolution.fill(1);
        cnc.updateWheels();
        QVERIFY(cnc.mpg_wheels.isEmpty());
        QCOMPARE(cnc.qx5_encoder_resolution[5], 1);
        QCOMPARE(cnc.getItem("cnc-qx5-encoders-config")->attribute("resolution"),
                 QString("1;1;1;1;1;1;1;1;1;1;1;1;"));
        QVERIFY(!cnc.registry().variablesChanged());
        QVERIFY(mailboxRecords(cnc).isEmpty());
    }
}

void TstZelCNCInputSettings::wheelWithSecondInput()
{
    WheelCore cnc;
    cnc.loadItems(EncodersItem + wheelItem(2, "in1=\"5\" in2=\"6\" enabled=\"yes\""));
    // Loading applies the resolutions item; the wheels start from none.
    cnc.qx5_encoder_resolution.fill(0);
    cnc.updateWheels();
    QCOMPARE(cnc.mpg_wheels.size(), 1);
    QCOMPARE(int(cnc.mpg_wheels.at(0).input_b), 6);
    // The only wheel in the list still has index 1, so the index comes from the number in the item
    // name and not from the list position.
    QCOMPARE(cnc.mpg_wheels.at(0).wheel_index, 1);
    // Two inputs are not an encoder channel.
    QCOMPARE(cnc.qx5_encoder_resolution[5], 0);
    QVERIFY(mailboxRecords(cnc).isEmpty());
}

void TstZelCNCInputSettings::singleInputOutsideTable()
{
    // Encoder channels run 0 to 11; the wheel enters the list, the table stays.
    WheelCore cnc;
    // Input 12 is one past the last channel. It is a valid wheel input, but it must not be used as
    // an index into the table of twelve.
    cnc.loadItems(EncodersItem + wheelItem(1, "in1=\"12\" in2=\"-1\" enabled=\"yes\""));
    cnc.qx5_encoder_resolution.fill(1);
    cnc.updateWheels();
    QCOMPARE(cnc.mpg_wheels.size(), 1);
    QCOMPARE(int(cnc.mpg_wheels.at(0).input_b), 255);
    QCOMPARE(cnc.qx5_encoder_resolution, (std::array<int, 12>{{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}));
    QVERIFY(mailboxRecords(cnc).isEmpty());

    // Without the encoder item the attribute is not written, the board still gets the table.
    WheelCore bare;
    bare.loadItems(wheelItem(3, "in1=\"2\" enabled=\"yes\""));
    bare.updateWheels();
    QVERIFY(!bare.getItem("cnc-qx5-encoders-config"));
    QCOMPARE(bare.qx5_encoder_resolution[2], 7);
    // Input 2 is the third channel, the low byte of the record's second word. The other three
    // channels are 0 because no encoder item was loaded and the table was not filled.
    QCOMPARE(mailboxRecords(bare, 24), (InputRecords{QVector<quint16>{24, 0, 7}}));
}

// "soft*0.25" puts the factor after the star into scale and leaves step at -1, which means no
// fixed size. A plain number such as 0.01 does the opposite: soft_step is 0, scale stays 1 and
// step is 0.01. Text that is empty or unreadable falls back to the soft step with scale 1.
void TstZelCNCInputSettings::wheelStep_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("follows");
    QTest::addColumn<double>("size");
    QTest::newRow("soft*0.25") << "soft*0.25" << 0.25 << 1 << -1.0;
    QTest::newRow("fixed 0.01") << "0.01" << 1.0 << 0 << 0.01;
    QTest::newRow("empty") << "" << 1.0 << 1 << -1.0;
    QTest::newRow("not a number") << "abc" << 1.0 << 1 << -1.0;
    QTest::newRow("soft alone") << "soft" << 1.0 << 1 << -1.0;
}

void TstZelCNCInputSettings::wheelStep()
{
    QFETCH(QString, step);
    QFETCH(double, scale);
    QFETCH(int, follows);
    QFETCH(double, size);
    ReaderCore cnc;
    // Two inputs keep this wheel from being an encoder channel, so only the step attribute is
    // under test.
    cnc.loadItems(wheelItem(1, "in1=\"1\" in2=\"2\" enabled=\"yes\" step=\"" + step + "\""));
    cnc.updateWheels();
    QCOMPARE(cnc.mpg_wheels.size(), 1);
    QCOMPARE(cnc.mpg_wheels.at(0).scale, scale);
    QCOMPARE(cnc.mpg_wheels.at(0).soft_step, follows);
    QCOMPARE(cnc.mpg_wheels.at(0).step, size);
    QCOMPARE(cnc.mpg_wheels.at(0).counter_range, 65536);
}

// The code column is compared with the wheel's variable member, which is set for thc-z,
// spindle-speed and gp-encoder and is 0 in the other rows. A name that is not recognised gives
// selector 100; "X" falls there because names are matched with their case. The last row passes an
// empty axis attribute, not an absent one.
void TstZelCNCInputSettings::wheelAxis_data()
{
    QTest::addColumn<QString>("axis");
    QTest::addColumn<int>("selector");
    QTest::addColumn<int>("code");
    QTest::newRow("thc-z") << "thc-z" << 110 << 0x5050;
    QTest::newRow("x") << "x" << 1 << 0;
    QTest::newRow("w") << "w" << 9 << 0;
    QTest::newRow("plus1") << "plus1" << 33 << 0;
    QTest::newRow("spindle") << "spindle" << 101 << 0;
    QTest::newRow("spindle-speed") << "spindle-speed" << 102 << 0x5051;
    QTest::newRow("gp-encoder") << "gp-encoder" << 103 << 0x5052;
    QTest::newRow("upper case") << "X" << 100 << 0;
    QTest::newRow("missing") << "" << 100 << 0;
}

void TstZelCNCInputSettings::wheelAxis()
{
    QFETCH(QString, axis);
    QFETCH(int, selector);
    QFETCH(int, code);
    ReaderCore cnc;
    cnc.loadItems(wheelItem(4, "in1=\"1\" in2=\"2\" enabled=\"yes\" axis=\"" + axis + "\""));
    cnc.updateWheels();
    QCOMPARE(cnc.mpg_wheels.size(), 1);
    QCOMPARE(int(cnc.mpg_wheels.at(0).axis_type), selector);
    QCOMPARE(cnc.mpg_wheels.at(0).variable, code);
}

void TstZelCNCInputSettings::wheelListReplaced()
{
    ReaderCore cnc;
    cnc.mpg_wheels.append(ZelPendant());
    // The items come in the order 8, 2, 9, so a reader that followed the text would put index 7
    // first. Number 9 is past the last wheel and gets no entry, although it is enabled and has
    // both inputs.
    cnc.loadItems(wheelItem(8, "in1=\"3\" in2=\"4\" enabled=\"yes\"") +
                  wheelItem(2, "in1=\"1\" in2=\"2\" enabled=\"yes\"") +
                  wheelItem(9, "in1=\"5\" in2=\"6\" enabled=\"yes\""));
    cnc.updateWheels();
    // Wheels 1 to 8 in number order; nothing of the earlier list stays.
    QCOMPARE(cnc.mpg_wheels.size(), 2);
    QCOMPARE(cnc.mpg_wheels.at(0).wheel_index, 1);
    QCOMPARE(cnc.mpg_wheels.at(1).wheel_index, 7);
}

void TstZelCNCInputSettings::oldWheelItemRemoved()
{
    ReaderCore cnc;
    cnc.loadItems("<value name=\"mpg-through-inputs\" in1=\"1\">0</value>" +
                  wheelItem(1, "in1=\"1\" in2=\"2\" enabled=\"yes\""));
    // One call both removes the item without a number and rebuilds the wheel list. No encoder item
    // is loaded, so the change mark cannot come from a rewritten resolution.
    cnc.tabmpgnputs_init();
    QVERIFY(!cnc.getItem("mpg-through-inputs"));
    QVERIFY(cnc.registry().variablesChanged());
    QCOMPARE(cnc.mpg_wheels.size(), 1);
}

void TstZelCNCInputSettings::hardPendantDefaults()
{
    ReaderCore cnc;
    // No pendant item is loaded, so the reader has to replace these values with its defaults: -1
    // for an input, 15 for address and axis, 0.001 for the step and 1 for the multiplier.
    cnc.hard_pendant_jog_plus.fill(3);
    cnc.hard_pendant_start = 4;
    cnc.hard_pendant_eaxis_minus.fill(5);
    cnc.hard_pendant_mpg_enabled.fill(true);
    cnc.hard_pendant_mpg_addr.fill(1);
    cnc.hard_pendant_mpg_step.fill(2);
    cnc.hard_pendant_mpg_mul.fill(3);
    cnc.tabhardpendant_init();
    QCOMPARE(cnc.hard_pendant_jog_plus, (std::array<int, 8>{{-1, -1, -1, -1, -1, -1, -1, -1}}));
    QCOMPARE(cnc.hard_pendant_jog_minus, (std::array<int, 8>{{-1, -1, -1, -1, -1, -1, -1, -1}}));
    QCOMPARE(cnc.hard_pendant_start, -1);
    QCOMPARE(cnc.hard_pendant_stop, -1);
    QCOMPARE(cnc.hard_pendant_emergency, -1);
    QCOMPARE(cnc.hard_pendant_eaxis_minus, (std::array<int, 4>{{-1, -1, -1, -1}}));
    QCOMPARE(cnc.hard_pendant_mpg_enabled, (std::array<bool, 4>{}));
    QCOMPARE(cnc.hard_pendant_mpg_addr, (std::array<int, 4>{{15, 15, 15, 15}}));
    QCOMPARE(cnc.hard_pendant_mpg_axis, (std::array<int, 4>{{15, 15, 15, 15}}));
    QCOMPARE(cnc.hard_pendant_mpg_step, (std::array<double, 4>{{0.001, 0.001, 0.001, 0.001}}));
    QCOMPARE(cnc.hard_pendant_mpg_mul, (std::array<double, 4>{{1, 1, 1, 1}}));
}

void TstZelCNCInputSettings::hardPendantJog()
{
    ReaderCore cnc;
    cnc.loadItems("<value name=\"cnc-hard-pendant-jog\" xplus=\"10\" xminus=\"11\" yplus=\"x\" "
                  "vminus=\"17\" eaxis0plus=\"20\" eaxis0minus=\"21\">0</value>"
                  "<value name=\"cnc-hard-pendant-buttons\" start=\"30\" stop=\"s\">0</value>");
    cnc.tabhardpendant_init();
    // A key that is missing or does not read is input 0.
    QCOMPARE(cnc.hard_pendant_jog_plus, (std::array<int, 8>{{10, 0, 0, 0, 0, 0, 0, 0}}));
    // xminus fills the first place and vminus the last of the eight, so the zeros between them are
    // the keys that were not given.
    QCOMPARE(cnc.hard_pendant_jog_minus, (std::array<int, 8>{{11, 0, 0, 0, 0, 0, 0, 17}}));
    // The extra axes follow another rule than the main ones, although they come from the same
    // item: a missing eaxis key stays at -1 and does not become 0.
    QCOMPARE(cnc.hard_pendant_eaxis_plus, (std::array<int, 4>{{20, -1, -1, -1}}));
    QCOMPARE(cnc.hard_pendant_eaxis_minus, (std::array<int, 4>{{21, -1, -1, -1}}));
    QCOMPARE(cnc.hard_pendant_start, 30);
    // "s" does not read and emergency is missing, so both are 0. Without the buttons item they
    // would be -1, as in hardPendantDefaults.
    QCOMPARE(cnc.hard_pendant_stop, 0);
    QCOMPARE(cnc.hard_pendant_emergency, 0);
}

void TstZelCNCInputSettings::hardPendantMpg()
{
    ReaderCore cnc;
    cnc.loadItems("<value name=\"cnc-hard-pendant-mpg\" enabled=\"1;1;yes;1\" addr=\"1;2;x;4\" "
                  "axis=\"0;1;2;3\" step=\"0.01;;0.1;1\" mul=\"1;2;3;4\">0</value>");
    cnc.tabhardpendant_init();
    // Only "1" enables a channel, so "yes" at index 2 does not. The address at that index is
    // unreadable as well, which is why the second core object below tests the address alone.
    QCOMPARE(cnc.hard_pendant_mpg_enabled, (std::array<bool, 4>{{true, true, false, true}}));
    QCOMPARE(cnc.hard_pendant_mpg_addr, (std::array<int, 4>{{1, 2, 0, 4}}));
    QCOMPARE(cnc.hard_pendant_mpg_axis, (std::array<int, 4>{{0, 1, 2, 3}}));
    // The empty second step keeps its place and reads as 0, not as the default 0.001, so the parts
    // after it stay with their own channels.
    QCOMPARE(cnc.hard_pendant_mpg_step, (std::array<double, 4>{{0.01, 0, 0.1, 1}}));
    QCOMPARE(cnc.hard_pendant_mpg_mul, (std::array<double, 4>{{1, 2, 3, 4}}));

    // A failed address disables only its own channel.
    ReaderCore one;
    // All four channels are enabled here, so only the unreadable address can switch off index 2;
    // its neighbours must stay on.
    one.loadItems("<value name=\"cnc-hard-pendant-mpg\" enabled=\"1;1;1;1\" addr=\"1;2;x;4\" "
                  "axis=\"0;1;2;3\">0</value>");
    one.tabhardpendant_init();
    QCOMPARE(one.hard_pendant_mpg_enabled, (std::array<bool, 4>{{true, true, false, true}}));
    QCOMPARE(one.hard_pendant_mpg_addr[2], 0);
}

void TstZelCNCInputSettings::hardPendantMpgLists()
{
    // Three enabled parts disable all four; a short address list disables them and keeps the
    // addresses; short step and multiplier lists keep theirs.
    ReaderCore cnc;
    cnc.loadItems("<value name=\"cnc-hard-pendant-mpg\" enabled=\"1;0;1\" addr=\"1;2;3;4\" "
                  "axis=\"1;2;3;4\">0</value>");
    cnc.tabhardpendant_init();
    QCOMPARE(cnc.hard_pendant_mpg_enabled, (std::array<bool, 4>{}));
    QCOMPARE(cnc.hard_pendant_mpg_addr, (std::array<int, 4>{{1, 2, 3, 4}}));

    ReaderCore shortLists;
    // The empty part in "1;;2;3" does not count, which leaves three addresses and makes the list
    // too short. This differs from the step list in hardPendantMpg, where an empty part holds its
    // place. All four channels go off although each is enabled, and the addresses stay at 15.
    shortLists.loadItems("<value name=\"cnc-hard-pendant-mpg\" enabled=\"1;1;1;1\" "
                         "addr=\"1;;2;3\" axis=\"1;2;3;4\" step=\"1;2;3\" mul=\";;;;\">0</value>");
    shortLists.tabhardpendant_init();
    QCOMPARE(shortLists.hard_pendant_mpg_enabled, (std::array<bool, 4>{}));
    QCOMPARE(shortLists.hard_pendant_mpg_addr, (std::array<int, 4>{{15, 15, 15, 15}}));
    QCOMPARE(shortLists.hard_pendant_mpg_axis, (std::array<int, 4>{{1, 2, 3, 4}}));
    QCOMPARE(shortLists.hard_pendant_mpg_step,
             (std::array<double, 4>{{0.001, 0.001, 0.001, 0.001}}));
    QCOMPARE(shortLists.hard_pendant_mpg_mul, (std::array<double, 4>{{1, 1, 1, 1}}));
}

void TstZelCNCInputSettings::catalogue()
{
    // The pendant's keys bind through the catalogue and the parser: a catalogue key with a
    // number, one without (kept as text for the string entry point), and a parameter of the
    // G-variable family from the text itself.
    ReaderCore cnc;
    cnc.loadItems("<value name=\"xhc-pendant-key-1\" slot=\"player-play\">0</value>"
                  "<value name=\"xhc-pendant-key-2\" slot=\"select-axis:\" "
                  "parameter=\"2\">0</value>"
                  "<value name=\"xhc-pendant-key-3\" slot=\"cnc-gvariable-set-\" "
                  "parameter=\"7000\">0</value>");
    cnc.tabxhc_init();
    QCOMPARE(int(cnc.xhc_buttons.size()), 3);
    // In these cases a button holds either a number or a text: a resolved number leaves slot_text
    // empty, and number -1 keeps the text.
    QCOMPARE(cnc.xhc_buttons.at(0)->action_number, 100);
    QCOMPARE(cnc.xhc_buttons.at(0)->slot_text, QString());
    QCOMPARE(cnc.xhc_buttons.at(1)->action_number, -1);
    QCOMPARE(cnc.xhc_buttons.at(1)->slot_text, QString("select-axis:"));
    QCOMPARE(cnc.xhc_buttons.at(1)->slot_parameter, QString("2"));
    // The family's empty parameter leaves the attribute's.
    QCOMPARE(cnc.xhc_buttons.at(2)->action_number, 804);
    QCOMPARE(cnc.xhc_buttons.at(2)->slot_parameter, QString("7000"));
}

// A key whose slot is not in the catalogue, or that has no slot, is dropped before the parser is
// asked, so parsed stays empty.
void TstZelCNCInputSettings::pendantKeysOutsideCatalogue()
{
    ActionCore cnc;
    cnc.loadItems("<value name=\"xhc-pendant-key-1\" slot=\"fake\">0</value>"
                  "<value name=\"xhc-pendant-key-2\" slot=\"player-jump1\">0</value>"
                  "<value name=\"xhc-pendant-key-3\">0</value>");
    // The earlier button and the menu state must both be cleared, even though no new key is
    // accepted.
    cnc.xhc_buttons.push_back(std::make_unique<xhc_button_cfg_t>());
    cnc.standAlone()->menuActive = 2;
    cnc.tabxhc_init();
    QVERIFY(cnc.xhc_buttons.empty());
    QVERIFY(cnc.parsed.isEmpty());
    QCOMPARE(cnc.standAlone()->menuActive, 0);
}

void TstZelCNCInputSettings::pendantKeyRange()
{
    ActionCore cnc;
    // The known text is left empty, so the parser refuses both actions and the buttons must keep
    // their text with number -1.
    cnc.hotkey_slot_keys << "direct-run:" << "player-play";
    cnc.loadItems("<value name=\"xhc-pendant-key-64\" slot=\"player-play\">0</value>"
                  "<value name=\"xhc-pendant-key-63\" slot=\"player-play\" "
                  "parameter=\"p63\">0</value>"
                  "<value name=\"xhc-pendant-key-0\" slot=\"direct-run:\">0</value>");
    cnc.tabxhc_init();
    // Keys 0 to 63 in key order; an action the parser does not know keeps its text.
    QCOMPARE(int(cnc.xhc_buttons.size()), 2);
    const xhc_button_cfg_t &first = *cnc.xhc_buttons.at(0);
    QCOMPARE(first.key_number, 0);
    QCOMPARE(first.slot_text, QString("direct-run:"));
    QCOMPARE(first.action_number, -1);
    const xhc_button_cfg_t &last = *cnc.xhc_buttons.at(1);
    QCOMPARE(last.key_number, 63);
    QCOMPARE(last.slot_text, QString("player-play"));
    QCOMPARE(last.slot_parameter, QString("p63"));
    // player-play appears once although two items name it: key 64 is out of range and is skipped
    // before its action reaches the parser.
    QCOMPARE(cnc.parsed, (QStringList{"direct-run:", "player-play"}));
}

void TstZelCNCInputSettings::pendantKeyParsed()
{
    ActionCore cnc;
    cnc.hotkey_slot_keys << "jog-0-plus";
    cnc.known = "jog-0-plus";
    cnc.number = 203;
    // The parser accepts this action but returns an empty parameter, so the attribute's "attr" has
    // to survive.
    cnc.loadItems("<value name=\"xhc-pendant-key-5\" slot=\"jog-0-plus\" "
                  "parameter=\"attr\">0</value>");
    cnc.tabxhc_init();
    QCOMPARE(int(cnc.xhc_buttons.size()), 1);
    QCOMPARE(cnc.xhc_buttons.at(0)->action_number, 203);
    QCOMPARE(cnc.xhc_buttons.at(0)->slot_text, QString());
    QCOMPARE(cnc.xhc_buttons.at(0)->slot_parameter, QString("attr"));

    // A parameter from the parser replaces the attribute's.
    cnc.parameter = "7000/1";
    // Running the reader again on the same core object must rebuild the list; one button, not two,
    // shows that the first was discarded.
    cnc.tabxhc_init();
    QCOMPARE(int(cnc.xhc_buttons.size()), 1);
    QCOMPARE(cnc.xhc_buttons.at(0)->slot_parameter, QString("7000/1"));
}

void TstZelCNCInputSettings::jogHotkeys()
{
    ReaderCore none;
    // These start values differ from the defaults, so each comparison below shows that the reader
    // wrote the member even without an item.
    none.shift_jog_speed = none.ctrl_jog_speed = 50;
    none.shift_jog_enabled = none.ctrl_jog_enabled = true;
    none.jog_key_left = 9;
    none.tabhotkey_init();
    QCOMPARE(none.shift_jog_speed, 100);
    QCOMPARE(none.ctrl_jog_speed, 100);
    QVERIFY(!none.shift_jog_enabled);
    QVERIFY(!none.ctrl_jog_enabled);
    // Without the item the arrow keys jog X- X+ Y- Y+ and Page Down and Up Z- and Z+.
    QCOMPARE(none.jog_key_left, 1);
    QCOMPARE(none.jog_key_right, 2);
    QCOMPARE(none.jog_key_down, 3);
    QCOMPARE(none.jog_key_up, 4);
    QCOMPARE(none.jog_key_pgdown, 5);
    QCOMPARE(none.jog_key_pgup, 6);

    ReaderCore cnc;
    cnc.loadItems("<value name=\"cnc-jog-hotkeys\" left=\"37\" right=\"r\" up=\"38\" "
                  "pgdown=\"34\">0</value>"
                  "<value name=\"cnc-ctrl-shift-jog-overspeed\" shift-en=\"yes\" "
                  "ctrl-en=\"Yes\" shift-speed=\"150\" ctrl-speed=\"abc\">0</value>");
    // The 5 set here would remain if an unreadable "r" or a missing down attribute left the member
    // alone; the expected 2 and 3 show that the defaults are written.
    cnc.jog_key_right = cnc.jog_key_down = 5;
    cnc.tabhotkey_init();
    QCOMPARE(cnc.jog_key_left, 37);
    // An unreadable or missing attribute keeps its key's own direction.
    QCOMPARE(cnc.jog_key_right, 2);
    QCOMPARE(cnc.jog_key_up, 38);
    QCOMPARE(cnc.jog_key_down, 3);
    QCOMPARE(cnc.jog_key_pgup, 6);
    QCOMPARE(cnc.jog_key_pgdown, 34);
    QVERIFY(cnc.shift_jog_enabled);
    // "Yes" does not enable, as only the lower case "yes" counts, and the speed "abc" falls back
    // to 100.
    QVERIFY(!cnc.ctrl_jog_enabled);
    QCOMPARE(cnc.shift_jog_speed, 150);
    QCOMPARE(cnc.ctrl_jog_speed, 100);
}

void TstZelCNCInputSettings::hardKeys()
{
    ReaderCore cnc;
    cnc.hardkey_first_press_filter = 4;
    cnc.tabhardkey_init();
    // Unlike the hotkey and pendant readers, this one keeps the current value when its item is
    // missing.
    QCOMPARE(cnc.hardkey_first_press_filter, 4);
    cnc.loadItems("<value name=\"cnc-hardkey-cfg\" first_press_filter=\"3\">0</value>");
    cnc.tabhardkey_init();
    QCOMPARE(cnc.hardkey_first_press_filter, 3);

    ReaderCore bad;
    bad.hardkey_first_press_filter = 4;
    bad.loadItems("<value name=\"cnc-hardkey-cfg\" first_press_filter=\"f\">0</value>");
    bad.tabhardkey_init();
    // With the item present, an unreadable number gives 0 and not the earlier 4, so a missing item
    // and a bad one have different results.
    QCOMPARE(bad.hardkey_first_press_filter, 0);
}

void TstZelCNCInputSettings::keyPanelPort()
{
    // The PC's serial port is read at the load; a speed that is no number is the default.
    ReaderCore cnc;
    // The port keeps its full text, including the part in brackets after the device path.
    cnc.loadItems("<value name=\"cnc-zelpanel-serial\" enabled=\"yes\" debug=\"no\" "
                  "baudrate=\"fast\" port=\"/dev/ttyACM7 (Adapter)\">0</value>");
    cnc.tabkeypanel_init();
    QVERIFY(cnc.zelpanel_cfg.panel_enabled);
    QVERIFY(!cnc.zelpanel_cfg.panel_debug);
    QCOMPARE(cnc.zelpanel_cfg.baudrate, 115200);
    QCOMPARE(cnc.zelpanel_cfg.port_name, QStringLiteral("/dev/ttyACM7 (Adapter)"));
    ReaderCore debug;
    // Without an enabled attribute the panel stays off, even with a readable speed and a port,
    // while debug is read independently of it.
    debug.loadItems("<value name=\"cnc-zelpanel-serial\" debug=\"yes\" baudrate=\"9600\" "
                    "port=\"/dev/ttyUSB1\">0</value>");
    debug.tabkeypanel_init();
    QVERIFY(!debug.zelpanel_cfg.panel_enabled);
    QVERIFY(debug.zelpanel_cfg.panel_debug);
    QCOMPARE(debug.zelpanel_cfg.baudrate, 9600);
    QCOMPARE(debug.zelpanel_cfg.port_name, QStringLiteral("/dev/ttyUSB1"));
}

ZEL_TEST(TstZelCNCInputSettings)
#include "tst_zelcnc_inputsettings.moc"
