// The action dispatchers of screen items: the registry on the core object, the parse of the
// press and release texts, what each kind runs on press, release and a switch's turn, and the
// core functions of the screens' named switches.
#include "hotdispatchcore.h"
#include "quietviews.h"
#include "scopedscreens.h"

#include <core/kxmlitem.h>
#include <machine/khotdispatcher.h>
#include <machine/zelcnc.h>
#include <support/debugcollector.h>
#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include <QPointer>
#include <QtTest>

namespace
{

// The core object with a record of the PLC commands handed to it.
class DispatchCore : public ZelCNC
{
public:
    // Both overloads write one format into one list, so a test can compare numeric and text
    // commands together and in call order. The bool prints as 1 or 0: directPLC("M71", 1, true)
    // becomes "plc M71 1 1".
    void directPLC(const QString &name, int parameter, bool wait) override
    {
        calls << QStringLiteral("plc %1 %2 %3").arg(name).arg(parameter).arg(wait);
    }
    // Takes parameters that are no plain number, such as the "#5524" of the spindle switches. Name
    // and parameter are filled in by one arg() call, so a percent sign inside the name cannot be
    // taken for the place of the parameter.
    void directPLC(const QString &name, const QString &parameter, bool wait) override
    {
        calls << QStringLiteral("plc %1 %2 %3").arg(name, parameter).arg(wait);
    }
    QStringList calls;
};

using HotScreens = ScopedScreens<RecordingDialogs, QuietViews>;

// An item named "button" with the attributes `attributes` and a command line and box text.
void makeItem(KXmlItem &item, const QStringList &attributes)
{
    // These defaults reappear in the expected results: "ls -l" and "Sure?" in the system-cmd and
    // system-process rows, "One", "Two" in the radio-confirm row, and "button" in effects that
    // carry the item's name. Changing one here means changing those rows too.
    setItemAttributes(item, {"name=button", "wcmdline=ls -l", "boxmessage=Sure?", "text=One;Two"});
    setItemAttributes(item, attributes);
}

// Matches a whole logged line, not a part of one, so the expected texts must agree to the last
// character, including the full stop some messages end with.
bool hasLine(const QStringList &lines, const QString &line)
{
    return lines.contains(line);
}

} // namespace

using Values = QList<double>;
// Lets addColumn and QFETCH carry a list of doubles as a test column. The macro specializes a Qt
// template and therefore has to stand at global scope, outside the anonymous namespace above.
Q_DECLARE_METATYPE(Values)

class TstKHotDispatcher : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls these slots in the order of declaration and pairs a slot ending in _data with
    // the slot of the same name, so the two must be renamed together. Each test builds its own
    // core object and leaves nothing for the next.
    void registry();
    void parseAction_data();
    void parseAction();
    void unknownTextsAreLogged();
    void releaseDecidesValuesAndVariable();
    void valueDispatcher();
    void execution_data();
    void execution();
    void switchGVariable_data();
    void switchGVariable();
    void copiesTheJogVariable();
    void pressAndRelease();
    void toggle_data();
    void toggle();
    void weblink();
    void spindleAndCoolants();
};

void TstKHotDispatcher::registry()
{
    KXmlItem item;
    setItemAttributes(item, {"name=clamp", "action=plc-run:M71/1", "action2=plc-run:M72/0"});
    // A QPointer turns null when its object is destroyed. It is declared outside the inner block
    // so that it can still be asked after the core object has gone.
    QPointer<KHotDispatcher> kept;
    {
        DispatchCore cnc;
        KHotDispatcher *dispatcher = cnc.appendHotItem(&item);
        kept = dispatcher;
        QCOMPARE(cnc.hotDispatchers, QList<KHotDispatcher *>{dispatcher});
        // The dispatcher has no QObject parent, so Qt's parent-child deletion does not cover it.
        // Its lifetime hangs on the core object's own list, which is what the check after the
        // block proves.
        QCOMPARE(dispatcher->parent(), nullptr);
        QCOMPARE(dispatcher->item, &item);
        dispatcher->dispatch();
        dispatcher->dispatch2();
        // The first entry comes from "action" and the second from "action2", each with its own
        // parameter. The trailing 1 is the wait flag, which is true for both.
        QCOMPARE(cnc.calls, (QStringList{"plc M71 1 1", "plc M72 0 1"}));

        // No second action: the release does nothing.
        cnc.calls.clear();
        KXmlItem single;
        setItemAttributes(single, {"action=direct-plc:M07/1"});
        KHotDispatcher *second = cnc.appendHotItem(&single);
        QCOMPARE(second->releaseKind, int(KHotDispatcher::hot_none));
        {
            // The collector lives just around this one call, so the line it finds comes from
            // dispatch2 and not from the earlier parse. The 50 in the text is the value of
            // hot_none.
            DebugCollector debug;
            second->dispatch2();
            QVERIFY(hasLine(debug.lines(), "KHotDispatcher::dispatch() : unknown Type: 50"));
        }
        QVERIFY(cnc.calls.isEmpty());
        // The overload with two texts makes a dispatcher without a screen item. It joins the same
        // list in order of creation, so the core object owns it like the others.
        KHotDispatcher *display = cnc.appendHotItem("zelitem-value-inc", "speed");
        QCOMPARE(cnc.hotDispatchers, (QList<KHotDispatcher *>{dispatcher, second, display}));
        QCOMPARE(display->parent(), nullptr);
    }
    // The core object deletes its dispatchers.
    QVERIFY(kept.isNull());
}

// Columns "first" and "second" are the expected arguments and secondArguments, and a variable of
// -1 means that no number was read. Kinds are written as plain numbers on purpose of the
// comparison, so renumbering the enumeration breaks these rows.
void TstKHotDispatcher::parseAction_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<Values>("values");
    QTest::addColumn<int>("variable");
    const QStringList none;
    QTest::newRow("plc-run") << "plc-run:M07/1"
                             << "" << 10 << QStringList{"M07"} << QStringList{"1"} << Values{}
                             << -1;
    // Without a slash the command name is not kept: the pair becomes "none" and "0". The soft-plc
    // rows differ here, as they keep the name and just fill in "0" for the parameter.
    QTest::newRow("plc-run no parameter")
        << "plc-run:M07"
        << "" << 10 << QStringList{"none"} << QStringList{"0"} << Values{} << -1;
    // A colon separates alternatives and a slash separates name from parameter. The two lists run
    // in parallel: index 0 is SPINDLE_OFF with 0, index 1 is SPINDLE_ON with 1. The toggle test
    // relies on this order.
    QTest::newRow("direct-plc alternatives") << "direct-plc:SPINDLE_OFF/0:SPINDLE_ON/1"
                                             << "" << 10 << QStringList{"SPINDLE_OFF", "SPINDLE_ON"}
                                             << QStringList{"0", "1"} << Values{} << -1;
    QTest::newRow("soft-plc-run") << "soft-plc-run:proc1"
                                  << "" << 34 << QStringList{"proc1"} << QStringList{"0"}
                                  << Values{} << -1;
    QTest::newRow("soft-plc-run parameter")
        << "soft-plc-run:proc1/5"
        << "" << 34 << QStringList{"proc1"} << QStringList{"5"} << Values{} << -1;
    QTest::newRow("soft-plc-stop")
        << "soft-plc-stop:P"
        << "" << 36 << QStringList{"P"} << QStringList{"0"} << Values{} << -1;
    // The leading asterisk is part of the action word and selects a kind of its own, 37 instead of
    // 36.
    QTest::newRow("*soft-plc-stop")
        << "*soft-plc-stop:P"
        << "" << 37 << QStringList{"P"} << QStringList{"0"} << Values{} << -1;
    // The dollar sign ends the procedure name, so the question after it may contain a colon and
    // blanks without being cut.
    QTest::newRow("soft-plc-run-confirm")
        << "soft-plc-run-confirm:proc1$Start: now?"
        << "" << 35 << QStringList{"proc1", "Start: now?"} << none << Values{} << -1;
    QTest::newRow("switch") << "switch-cnc-gvariable-100"
                            << "1;2;3" << 25 << QStringList{"1", "2", "3"} << none
                            << Values{1, 2, 3} << 100;
    // The texts and the numbers can differ in length. Of "1;;x;2.5;nan;inf" the empty part is
    // dropped from both lists, while "x", "nan" and "inf" stay as texts but give no value, leaving
    // 1 and 2.5. An index into one list is therefore no index into the other.
    QTest::newRow("switch colon, empty and wrong values")
        << "switch-cnc-gvariable:7"
        << "1;;x;2.5;nan;inf" << 25 << QStringList{"1", "x", "2.5", "nan", "inf"} << none
        << Values{1, 2.5} << 7;
    // The variable number must follow a dash or a colon. With any other character, here "x", the
    // text is no switch action and even its data is left unread.
    QTest::newRow("switch without separator") << "switch-cnc-gvariablex100"
                                              << "1;2" << 50 << none << none << Values{} << -1;
    QTest::newRow("vset") << "cnc-gvariable-vset-100/7.5"
                          << "" << 43 << none << QStringList{"100", "7.5"} << Values{} << 100;
    // The number counts as the variable only when a value follows it. Here "100" is kept in the
    // second list, yet the variable stays -1, which later keeps the dispatch from writing.
    QTest::newRow("vset without value") << "cnc-gvariable-vset-100"
                                        << "" << 43 << none << QStringList{"100"} << Values{} << -1;
    // Empty parts are dropped before the positions count: "/100//2" leaves "100" and "2", so the
    // variable is 100 and the value 2.
    QTest::newRow("vset empty parts dropped")
        << "cnc-gvariable-vset-/100//2"
        << "" << 43 << none << QStringList{"100", "2"} << Values{} << 100;
    QTest::newRow("set") << "cnc-gvariable-set-12"
                         << "" << 44 << none << none << Values{} << 12;
    QTest::newRow("clear not a number") << "cnc-gvariable-clear-x"
                                        << "" << 45 << none << none << Values{} << -1;
    // The prefix decides the base, as in C: "0x10" reads as 16 and, in the next row, "010" reads
    // as octal 8. The text itself is kept unchanged in the arguments.
    QTest::newRow("binary-set hexadecimal")
        << "hw-direct-binary-set-0x10"
        << "" << 28 << QStringList{"0x10"} << none << Values{} << 16;
    QTest::newRow("binary-clear octal") << "hw-direct-binary-clear-010"
                                        << "" << 29 << QStringList{"010"} << none << Values{} << 8;
    QTest::newRow("pwm") << "hw-direct-pwm-3"
                         << "" << 30 << QStringList{"3"} << none << Values{} << 3;
    QTest::newRow("dac not a number") << "hw-direct-dac-x"
                                      << "" << 31 << QStringList{"x"} << none << Values{} << -1;
    QTest::newRow("hw-direct other") << "hw-direct-foo"
                                     << "" << 50 << none << none << Values{} << -1;
    // If a dollar sign occurs, it alone separates the actions, so entries may contain colons
    // themselves: "a$b:c" gives "a" and "b:c". Without one, as in the next row, the colon
    // separates.
    QTest::newRow("action-list dollar")
        << "action-list:a$b:c"
        << "" << 46 << none << QStringList{"a", "b:c"} << Values{} << -1;
    QTest::newRow("action-list colon")
        << "action-list:a:b"
        << "" << 46 << none << QStringList{"a", "b"} << Values{} << -1;
    // Each alternative needs three fields. The device goes to the first list and the two numbers
    // are appended to the second, so alternative i has its numbers at 2i and 2i+1: the second
    // "dev" owns "10" and "1" at positions 2 and 3.
    QTest::newRow("zeldev-var") << "zeldev-var:dev/10/0:dev/10/1"
                                << "" << 11 << QStringList{"dev", "dev"}
                                << QStringList{"10", "0", "10", "1"} << Values{} << -1;
    QTest::newRow("device-variable")
        << "device-variable:THC/0x20/5"
        << "" << 11 << QStringList{"THC"} << QStringList{"0x20", "5"} << Values{} << -1;
    QTest::newRow("zeldev-var two fields") << "zeldev-var:dev/10"
                                           << "" << 50 << none << none << Values{} << -1;
    QTest::newRow("direct-run lines")
        << "direct-run:G0 X0;G1 X5"
        << "" << 16 << QStringList{"G0 X0", "G1 X5"} << none << Values{} << -1;
    // Lines cut at semicolons and alternatives cut at colons end up in the same flat list, so the
    // arguments alone do not tell which separator was used.
    QTest::newRow("direct-run alternatives")
        << "direct-run:M5:M3 S1000"
        << "" << 16 << QStringList{"M5", "M3 S1000"} << none << Values{} << -1;
    QTest::newRow("multidev-plc-run")
        << "multidev-plc-run:3/M07/1"
        << "" << 24 << QStringList{"3/M07/1"} << none << Values{} << -1;
    // An equals sign and a slash both separate number and value, for either spelling of the
    // action.
    QTest::newRow("cnc-variable equals")
        << "cnc-variable:208=2.5"
        << "" << 17 << QStringList{"208", "2.5"} << none << Values{} << -1;
    QTest::newRow("direct-set-cnc-var slash")
        << "direct-set-cnc-var:12/5"
        << "" << 17 << QStringList{"12", "5"} << none << Values{} << -1;
    QTest::newRow("player-stop") << "player-stop"
                                 << "" << 18 << QStringList{"player-stop"} << none << Values{}
                                 << -1;
    QTest::newRow("player-play-edge-confirm")
        << "player-play-edge-confirm"
        << "" << 33 << QStringList{"player-play-edge-confirm"} << none << Values{} << -1;
    // The player words must match as a whole: a longer text that begins with "player-play" is
    // unknown, not a play. The system-cmd text further down is the opposite case and is found
    // anywhere in the action.
    QTest::newRow("player-play longer") << "player-play-back"
                                        << "" << 50 << none << none << Values{} << -1;
    QTest::newRow("multidev-jog-z") << "multidev-jog-z-up"
                                    << "" << 27 << QStringList{"up"} << none << Values{} << -1;
    QTest::newRow("direct-run-confirm")
        << "direct-run-confirm:G0 X0;M5"
        << "" << 19 << QStringList{"G0 X0", "M5"} << none << Values{} << -1;
    // Here the cut is made at the semicolon and the slash is left in place, so an entry is still a
    // name and parameter in one text, "M07/1".
    QTest::newRow("plc-run-confirm")
        << "plc-run-confirm:M07/1;M08/0"
        << "" << 47 << QStringList{"M07/1", "M08/0"} << none << Values{} << -1;
    // The choices come from the item's "text" attribute, not from the action.
    QTest::newRow("radio-confirm")
        << "radio-confirm"
        << "" << 26 << QStringList{"One", "Two"} << none << Values{} << -1;
    QTest::newRow("run-numpad") << "run-numpad:5000:G0 X%v"
                                << "" << 20 << QStringList{"5000", "G0 X%v"} << none << Values{}
                                << -1;
    // The command line and the question come from the item's attributes. The question is added for
    // the confirming kinds, while the plain ones carry the command line alone.
    QTest::newRow("system-cmd-confirm")
        << "system-cmd-confirm"
        << "" << 13 << QStringList{"ls -l", "Sure?"} << none << Values{} << -1;
    QTest::newRow("system-cmd anywhere")
        << "run-system-cmd"
        << "" << 12 << QStringList{"ls -l"} << none << Values{} << -1;
    QTest::newRow("system-process-confirm")
        << "system-process-confirm"
        << "" << 15 << QStringList{"ls -l", "Sure?"} << none << Values{} << -1;
    QTest::newRow("system-process") << "system-process"
                                    << "" << 14 << QStringList{"ls -l"} << none << Values{} << -1;
    // The ending "-confirm" does not make a separate kind here; the text is still kind 48.
    QTest::newRow("application-close") << "application-close-confirm"
                                       << "" << 48 << none << none << Values{} << -1;
    QTest::newRow("weblink-open") << "weblink-open"
                                  << "" << 49 << none << none << Values{} << -1;
    QTest::newRow("unknown") << "xyz"
                             << "" << 50 << none << none << Values{} << -1;
}

void TstKHotDispatcher::parseAction()
{
    QFETCH(QString, text);
    QFETCH(QString, data);
    QFETCH(int, kind);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(Values, values);
    QFETCH(int, variable);
    DispatchCore cnc;
    KXmlItem item;
    makeItem(item, {"action=" + text, "data=" + data});
    KHotDispatcher dispatcher(&item);
    QCOMPARE(dispatcher.kind, kind);
    QCOMPARE(dispatcher.arguments, first);
    QCOMPARE(dispatcher.secondArguments, second);
    QCOMPARE(dispatcher.values, values);
    QCOMPARE(dispatcher.variable, variable);
    // No "action2": the release stays none.
    QCOMPARE(dispatcher.releaseKind, int(KHotDispatcher::hot_none));
    QVERIFY(dispatcher.releaseArguments.isEmpty());
    QVERIFY(dispatcher.releaseSecondArguments.isEmpty());

    // The same text as the release parses alike.
    KXmlItem released;
    // The press text is empty so that it cannot supply the values and the variable. These two
    // fields are shared by press and release, and here they must come from the release alone.
    makeItem(released, {"action=", "action2=" + text, "data=" + data});
    KHotDispatcher release(&released);
    QCOMPARE(release.releaseKind, kind);
    QCOMPARE(release.releaseArguments, first);
    QCOMPARE(release.releaseSecondArguments, second);
    QCOMPARE(release.values, values);
    QCOMPARE(release.variable, variable);
}

void TstKHotDispatcher::unknownTextsAreLogged()
{
    DispatchCore cnc;
    DebugCollector debug;
    KXmlItem item;
    makeItem(item, {"action=xyz"});
    KHotDispatcher dispatcher(&item);
    QVERIFY(hasLine(debug.lines(), "KHotDispatcher:: Unknown action: xyz"));
    // This constructor understands fewer texts and logs with the prefix "(2)", which tells the two
    // parsers apart in the log.
    KHotDispatcher display("jog-overspeed-inc", "display-speed");
    QCOMPARE(display.kind, int(KHotDispatcher::hot_none));
    QVERIFY(display.arguments.isEmpty());
    QVERIFY(hasLine(debug.lines(), "(2)KHotDispatcher:: Unknown action: jog-overspeed-inc"));
    // Without an item nothing is parsed.
    KHotDispatcher empty(nullptr);
    QCOMPARE(empty.kind, int(KHotDispatcher::hot_none));
    QCOMPARE(empty.releaseKind, int(KHotDispatcher::hot_none));
}

void TstKHotDispatcher::releaseDecidesValuesAndVariable()
{
    // Declared before the core object and therefore destroyed after it, since locals go in reverse
    // order. The later tests keep the same order.
    HotScreens screens;
    HotCore cnc;
    KXmlItem item;
    makeItem(item,
             {"action=switch-cnc-gvariable-100", "data=1;2;3", "action2=cnc-gvariable-set-7"});
    KHotDispatcher *dispatcher = cnc.appendHotItem(&item);
    QCOMPARE(dispatcher->kind, 25);
    QCOMPARE(dispatcher->releaseKind, 44);
    // The release is parsed after the press and replaces both shared fields: variable 100 becomes
    // 7 and the values 1, 2, 3 become an empty list, as the release text brings none.
    QCOMPARE(dispatcher->variable, 7);
    QVERIFY(dispatcher->values.isEmpty());
    // The press switches variable 7 through no values: nothing; the release sets G7.
    cnc.setVariable(100, 2);
    dispatcher->dispatch();
    QVERIFY(cnc.logged.isEmpty());
    dispatcher->dispatch2();
    QCOMPARE(cnc.logged, QStringList{"setGVariable 7 1"});

    // The same holds between different kinds: the output number 3 of the release replaces the
    // G-variable 5000 of the press.
    KXmlItem output;
    makeItem(output, {"action=cnc-gvariable-clear-5000", "action2=hw-direct-binary-set-3"});
    QCOMPARE(cnc.appendHotItem(&output)->variable, 3);
}

void TstKHotDispatcher::valueDispatcher()
{
    DispatchCore cnc;
    KHotDispatcher *inc = cnc.appendHotItem("zelitem-value-inc", "display-speed");
    QCOMPARE(inc->kind, 21);
    // A leading "display-" is removed from the name, so "display-speed" addresses the item
    // "speed". A name without it, such as "feed", is taken as it is.
    QCOMPARE(inc->arguments, QStringList{"speed"});
    QCOMPARE(inc->item, nullptr);
    KHotDispatcher *dec = cnc.appendHotItem("zelitem-value-dec", "feed");
    QCOMPARE(dec->kind, 22);
    QCOMPARE(dec->arguments, QStringList{"feed"});
    QCOMPARE(dec->releaseKind, 50);

    // The named items change by one step (1 for an item made at run time).
    QVERIFY(cnc.addItem(QStringLiteral("speed"), 20.0));
    QVERIFY(cnc.addItem(QStringLiteral("feed"), 5.0));
    inc->dispatch();
    dec->dispatch();
    dec->dispatch();
    QCOMPARE(cnc.getItemValue(QStringLiteral("speed")), 21.0);
    QCOMPARE(cnc.getItemValue(QStringLiteral("feed")), 3.0);
}

// "effects" lists the calls the core object must record, in order. An empty "line" means that the
// log is not checked in that row, not that nothing is logged.
void TstKHotDispatcher::execution_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("effects");
    QTest::addColumn<QString>("line");
    QTest::newRow("plc-run") << "plc-run:M07/1" << QStringList{"directPLC M07 1 1"} << "";
    QTest::newRow("plc-run none") << "plc-run:M07" << QStringList{"directPLC none 0 1"} << "";
    QTest::newRow("zeldev-var") << "zeldev-var:dev/0x10/7"
                                << QStringList{"directZelDevVar dev 16 7"} << "";
    // Both numbers must be readable and in range, otherwise the device gets nothing. The row above
    // accepts 0x10 as 16; "x" here and 70000 in the next row are dropped.
    QTest::newRow("zeldev-var not a number") << "zeldev-var:dev/x/7" << QStringList{} << "";
    QTest::newRow("zeldev-var variable too big") << "zeldev-var:dev/70000/7" << QStringList{} << "";
    QTest::newRow("system-cmd") << "system-cmd" << QStringList{"systemCmd ls -l"} << "";
    // The confirming kinds hand over the item's name instead of the command line, unlike the plain
    // kind in the row above.
    QTest::newRow("system-cmd-confirm")
        << "system-cmd-confirm" << QStringList{"confirmSystemCmd button"} << "";
    QTest::newRow("system-process")
        << "system-process" << QStringList{"system2Cmd ls -l button"} << "";
    QTest::newRow("system-process-confirm")
        << "system-process-confirm" << QStringList{"confirmSystem2Cmd button"} << "";
    QTest::newRow("direct-run") << "direct-run:G0 X0;G1 X5" << QStringList{"directRun G0 X0|G1 X5"}
                                << "";
    QTest::newRow("multidev-plc-run")
        << "multidev-plc-run:3/M07/1" << QStringList{"multidevPLC 3/M07/1"} << "";
    // Variable 208 is an exception: its value becomes the jog size and nothing is written to the
    // board.
    QTest::newRow("jog step") << "cnc-variable:208=2.5" << QStringList{"setJogSize 2.5"} << "";
    QTest::newRow("board variable")
        << "cnc-variable:12/5" << QStringList{"setZelSlaveVariables 2 12 0x1 5"} << "";
    QTest::newRow("board variable 255")
        << "cnc-variable:255=65535" << QStringList{"setZelSlaveVariables 2 255 0x1 65535"} << "";
    // Numbers up to 255 go out unchanged with 0x1. The higher ones are moved down by 16 and marked
    // with 0x10000: 260 becomes 244, and 271 in the next row becomes 255.
    QTest::newRow("high board variable")
        << "cnc-variable:260/7" << QStringList{"setZelSlaveVariables 2 244 0x10000 7"} << "";
    QTest::newRow("board variable 271 hexadecimal")
        << "cnc-variable:0x10f/1" << QStringList{"setZelSlaveVariables 2 255 0x10000 1"} << "";
    // 271 is the last number accepted, as 272 less 16 would be 256. From here on, and for negative
    // numbers, an error is logged and nothing is sent.
    QTest::newRow("board variable 272") << "cnc-variable:272/1" << QStringList{}
                                        << "KHotDispatcher::setCncVar(): Error: Wrong variable "
                                           "number: 272";
    QTest::newRow("board variable 300") << "cnc-variable:300/1" << QStringList{}
                                        << "KHotDispatcher::setCncVar(): Error: Wrong variable "
                                           "number: 300";
    QTest::newRow("board variable negative") << "cnc-variable:-1/1" << QStringList{}
                                             << "KHotDispatcher::setCncVar(): Error: Wrong "
                                                "variable number: -1";
    QTest::newRow("board variable syntax") << "cnc-variable:12" << QStringList{}
                                           << "KHotDispatcher::setCncVar(): Error: Wrong syntax.";
    QTest::newRow("soft-plc-run") << "soft-plc-run:proc1" << QStringList{"softPLC_Param proc1 0"}
                                  << "";
    QTest::newRow("soft-plc-run parameter")
        << "soft-plc-run:proc1/5" << QStringList{"softPLC_Param proc1 5"} << "";
    // A parameter that is no number does not stop the start: the procedure is started through the
    // call without a parameter. A missing one was already set to "0" by the parse and takes the
    // call with a parameter.
    QTest::newRow("soft-plc-run not a number")
        << "soft-plc-run:proc1/x" << QStringList{"startSoftPLC proc1"} << "";
    QTest::newRow("servo on") << "servo-pid-on" << QStringList{"slotServoON"} << "";
    QTest::newRow("servo off") << "servo-pid-off" << QStringList{"slotServoOFF"} << "";
    QTest::newRow("play edge") << "player-play-edge" << QStringList{"playerPlayEdge"} << "";
    QTest::newRow("vset") << "cnc-gvariable-vset-100/7.5" << QStringList{"setGVariable 100 7.5"}
                          << "case hot_vset_gvariable: 100 (100, 7.5)";
    // The log line is written even though no value is set. Its -1 is the variable left unset by
    // the parse, and the list in brackets holds the parts that were found.
    QTest::newRow("vset without value")
        << "cnc-gvariable-vset-100" << QStringList{} << "case hot_vset_gvariable: -1 (100)";
    QTest::newRow("vset not a number") << "cnc-gvariable-vset-100/x" << QStringList{} << "";
    QTest::newRow("set") << "cnc-gvariable-set-5000" << QStringList{"setGVariable 5000 1"} << "";
    QTest::newRow("clear") << "cnc-gvariable-clear-5000" << QStringList{"setGVariable 5000 0"}
                           << "";
    QTest::newRow("set no number") << "cnc-gvariable-set-x" << QStringList{} << "";
    // The entries run in the order of the text, and each is passed on with the name of the item
    // that was pressed.
    QTest::newRow("action-list") << "action-list:player-pause$cnc-gvariable-set-5000"
                                 << QStringList{"applyActionK player-pause button",
                                                "applyActionK cnc-gvariable-set-5000 button"}
                                 << "hotdisplay:action-list (player-pause, cnc-gvariable-set-5000)";
    QTest::newRow("pwm") << "hw-direct-pwm-3" << QStringList{}
                         << "hot_hw_direct_pwm: not implemented yet.";
    QTest::newRow("dac") << "hw-direct-dac-3" << QStringList{}
                         << "hot_hw_direct_dac: not implemented yet.";
    QTest::newRow("unknown") << "xyz" << QStringList{}
                             << "KHotDispatcher::dispatch() : unknown Type: 50";
    QTest::newRow("weblink") << "weblink-open" << QStringList{} << "hot_weblink_open:";
}

void TstKHotDispatcher::execution()
{
    QFETCH(QString, action);
    QFETCH(QStringList, effects);
    QFETCH(QString, line);
    HotScreens screens;
    HotCore cnc;
    // Makes the core object record the entries of an action list as applyActionK lines, which the
    // action-list row expects. It must be set before the dispatch.
    cnc.recordActionLists = true;
    // Created before the item is appended, so messages of the parse are captured as well as those
    // of the dispatch.
    DebugCollector debug;
    KXmlItem item;
    makeItem(item, {"action=" + action});
    KHotDispatcher *dispatcher = cnc.appendHotItem(&item);
    dispatcher->dispatch();
    QCOMPARE(cnc.logged, effects);
    if (!line.isEmpty())
        QVERIFY2(hasLine(debug.lines(), line), qPrintable(debug.lines().join('\n')));
    // The same action as the release runs alike.
    cnc.logged.clear();
    KXmlItem released;
    makeItem(released, {"action=", "action2=" + action});
    cnc.appendHotItem(&released)->dispatch2();
    QCOMPARE(cnc.logged, effects);
}

void TstKHotDispatcher::switchGVariable_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<double>("current");
    QTest::addColumn<QStringList>("effects");
    QTest::newRow("2 to 3") << "1;2;3" << 2.0 << QStringList{"setGVariable 100 3"};
    QTest::newRow("last to first") << "1;2;3" << 3.0 << QStringList{"setGVariable 100 1"};
    // If the current value matches no entry, the switch starts over with the first one: 2.5 gives
    // 1, not the next higher 3.
    QTest::newRow("none close") << "1;2;3" << 2.5 << QStringList{"setGVariable 100 1"};
    // The comparison allows a small tolerance: 2.0000005 is 0.0000005 away from 2, counts as 2 and
    // moves on to 3.
    QTest::newRow("within a millionth")
        << "1;2;3" << 2.0000005 << QStringList{"setGVariable 100 3"};
    // The first match wins: 5 is found at index 0, so index 1 is written, which is 5 again.
    QTest::newRow("first of two equal") << "5;5;7" << 5.0 << QStringList{"setGVariable 100 5"};
    // With a single entry the next one wraps round to itself, and the write still takes place.
    QTest::newRow("one value") << "4" << 4.0 << QStringList{"setGVariable 100 4"};
    // Neither "a" nor "b" is a number, so the list of values is empty and no entry can be chosen.
    QTest::newRow("no values") << "a;b" << 4.0 << QStringList{};
}

void TstKHotDispatcher::switchGVariable()
{
    QFETCH(QString, data);
    QFETCH(double, current);
    QFETCH(QStringList, effects);
    HotScreens screens;
    HotCore cnc;
    KXmlItem item;
    makeItem(item, {"action=switch-cnc-gvariable-100", "data=" + data});
    KHotDispatcher *dispatcher = cnc.appendHotItem(&item);
    cnc.setVariable(100, current);
    dispatcher->dispatch();
    QCOMPARE(cnc.logged, effects);
}

void TstKHotDispatcher::copiesTheJogVariable()
{
    HotScreens screens;
    HotCore cnc;
    KXmlItem item;
    // For variable 209 the value in the text plays no part: the 0 is ignored and the content of
    // 5523 is copied to 5522. The target is set to 0 first, so that 4.5 can only come from the
    // copy.
    makeItem(item, {"action=cnc-variable:209/0"});
    cnc.setVariable(5523, 4.5);
    cnc.setVariable(5522, 0);
    cnc.appendHotItem(&item)->dispatch();
    QCOMPARE(cnc.getFVariable(5522), 4.5);
    // Stored directly: no G-variable write with its effects, nothing to the board.
    QVERIFY(cnc.logged.isEmpty());
}

void TstKHotDispatcher::pressAndRelease()
{
    HotScreens screens;
    HotCore cnc;
    KXmlItem item;
    makeItem(item, {"action=plc-run:M07/1", "action2=player-stop"});
    KHotDispatcher *dispatcher = cnc.appendHotItem(&item);
    // Taken as a base because the test needs the difference: the press must leave the counter
    // alone and the release must raise it by exactly one.
    const double stops = cnc.stops();
    dispatcher->dispatch();
    QCOMPARE(cnc.logged, QStringList{"directPLC M07 1 1"});
    QCOMPARE(cnc.stops(), stops);
    dispatcher->dispatch2();
    QCOMPARE(cnc.stops(), stops + 1);
    QCOMPARE(cnc.effects(), QStringList{"directPLC M07 1 1"});

    cnc.logged.clear();
    KXmlItem moves;
    // Both texts are of the same kind, which shows that their arguments are stored apart: the
    // release must not repeat the X0 of the press.
    makeItem(moves, {"action=direct-run:G0 X0", "action2=direct-run:G0 X10"});
    KHotDispatcher *move = cnc.appendHotItem(&moves);
    move->dispatch();
    move->dispatch2();
    QCOMPARE(cnc.logged, (QStringList{"directRun G0 X0", "directRun G0 X10"}));
}

// Turning off runs the first alternative and turning on the second, so the order in the action
// text carries the meaning.
void TstKHotDispatcher::toggle_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("off");
    QTest::addColumn<QStringList>("on");
    QTest::newRow("direct-run") << "direct-run:M5:M3 S1000" << QStringList{"directRun M5"}
                                << QStringList{"directRun M3 S1000"};
    // Semicolons bind tighter than colons here: the off side is the two lines "M5" and "G4 P1"
    // sent as one program, and the on side is "M3 S1000".
    QTest::newRow("direct-run lines")
        << "direct-run:M5;G4 P1:M3 S1000" << QStringList{"directRun M5|G4 P1"}
        << QStringList{"directRun M3 S1000"};
    // A switch needs both alternatives. With one, neither direction runs anything, not even the
    // off side that is present.
    QTest::newRow("one alternative") << "direct-run:M5" << QStringList{} << QStringList{};
    QTest::newRow("plc-run") << "plc-run:SPINDLE_OFF/0:SPINDLE_ON/1"
                             << QStringList{"directPLC SPINDLE_OFF 0 1"}
                             << QStringList{"directPLC SPINDLE_ON 1 1"};
    QTest::newRow("zeldev-var") << "zeldev-var:dev/10/0:dev/10/1"
                                << QStringList{"directZelDevVar dev 10 0"}
                                << QStringList{"directZelDevVar dev 10 1"};
    // A switch reads these numbers as decimal, so "0x10" is refused here although a press accepts
    // it as 16. The on side fails because of its value "x".
    QTest::newRow("zeldev-var not decimal")
        << "zeldev-var:dev/0x10/0:dev/10/x" << QStringList{} << QStringList{};
    QTest::newRow("other kind") << "soft-plc-run:a:b" << QStringList{} << QStringList{};
}

void TstKHotDispatcher::toggle()
{
    QFETCH(QString, action);
    QFETCH(QStringList, off);
    QFETCH(QStringList, on);
    HotScreens screens;
    HotCore cnc;
    KXmlItem item;
    makeItem(item, {"action=" + action});
    KHotDispatcher *dispatcher = cnc.appendHotItem(&item);
    DebugCollector debug;
    dispatcher->dispatchToggle(false);
    QCOMPARE(cnc.logged, off);
    // Cleared between the two turns, so that the second comparison sees the effects of switching
    // on alone.
    cnc.logged.clear();
    dispatcher->dispatchToggle(true);
    QCOMPARE(cnc.logged, on);
    // The message names the kind, 34, and its arguments. It is looked for in this row alone, since
    // the other rows use kinds that a switch can run or lack an alternative.
    if (QByteArray(QTest::currentDataTag()) == "other kind")
        QVERIFY(hasLine(debug.lines(), "Toggle-switch dispatcher: Unknown type: 34 (a, b)"));
}

void TstKHotDispatcher::weblink()
{
    HotScreens screens;
    HotCore cnc;
    KXmlItem item;
    makeItem(item, {"action=weblink-open", "link=mailto:a@b"});
    cnc.appendHotItem(&item)->dispatch();
    KXmlItem empty;
    makeItem(empty, {"action=weblink-open"});
    cnc.appendHotItem(&empty)->dispatch();
    // One recorded call after two dispatches: the address comes from the "link" attribute, and the
    // item without it opens nothing.
    QCOMPARE(screens.dialogs.calls, QStringList{"openLink mailto:a@b"});
}

void TstKHotDispatcher::spindleAndCoolants()
{
    DispatchCore cnc;
    // The same function starts and stops: the first turn sends M03, the second M05. The
    // counterclockwise switch then sends M04 and leaves the state at 2.
    cnc.toggleButtonSpindle();
    cnc.toggleButtonSpindle();
    cnc.toggleButtonCCWSpindle();
    QCOMPARE(cnc.spindleToggleState, 2);
    // Whichever way it turns, the spindle switch stops it.
    cnc.toggleButtonSpindle();
    // Mist and flood keep separate states. Mist sends M07 and flood M08 on their first turns, and
    // both send M09 on the second. The M09 sent for mist does not reset the state of flood, so
    // flood's next turn sends M09 and not M08.
    cnc.toggleButtonMist();
    cnc.toggleButtonFlood();
    cnc.toggleButtonMist();
    cnc.toggleButtonFlood();
    QCOMPARE(cnc.calls, (QStringList{"plc M03 #5524 1", "plc M05 #5524 1", "plc M04 #5524 1",
                                     "plc M05 #5524 1", "plc M07 0 1", "plc M08 0 1", "plc M09 0 1",
                                     "plc M09 0 1"}));

    // The flag starts at 0 and alternates between 0 and 1; no PLC command is checked for this
    // switch.
    QCOMPARE(cnc.coordinatesFlag, 0);
    cnc.toggleButtonCoordinates();
    QCOMPARE(cnc.coordinatesFlag, 1);
    cnc.toggleButtonCoordinates();
    QCOMPARE(cnc.coordinatesFlag, 0);
}

// The Q_OBJECT class is defined in this source file, so the moc output has to be included after
// the class for its meta-object and test slots to be built.
ZEL_TEST(TstKHotDispatcher)
#include "tst_khotdispatcher.moc"
