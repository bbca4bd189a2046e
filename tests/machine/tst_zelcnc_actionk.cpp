// The elements of screen items' action lists over a recording core object: the item's
// pre-parsed number, the rows of the text rules, the G-variable, jog, pendant, modifier,
// toggle and panel rules, and the custom cut chart save.
#include "hotdispatchcore.h"
#include "quietviews.h"
#include "scopedscreens.h"
#include "wirelesspendant.h"

#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <machine/khotdispatcher.h>
#include <machine/zelcnc.h>
#include <machine/zelpendant.h>
#include <motion/zel_xhc_t.h>
#include <support/debugcollector.h>
#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <array>

namespace
{

using ActionScreens = ScopedScreens<RecordingDialogs, QuietViews>;

// The profiles under a temporary folder for the time of a test, with the profile "actions".
struct TemporaryProfile {
    // The initialiser list copies both globals before the body overwrites them, so root and
    // profile hold the values to put back. The temporary folder already exists by then, because
    // dir is declared before the two strings.
    TemporaryProfile() : root(kglobal.profilesRoot), profile(kglobal.currentProfile)
    {
        kglobal.profilesRoot = dir.path();
        kglobal.currentProfile = QStringLiteral("actions");
        // The temporary folder starts empty, so the folder of the profile "actions" has to be made
        // before code under test can write a file into it.
        QDir(dir.path()).mkpath(QStringLiteral("actions"));
    }
    // A destructor's body runs before its members are destroyed, so the globals point back to the
    // old profile before dir deletes the temporary folder.
    ~TemporaryProfile()
    {
        kglobal.profilesRoot = root;
        kglobal.currentProfile = profile;
    }
    QTemporaryDir dir;
    QString root;
    QString profile;
};

// Compares only the beginning of a line, so a row need not give the changing tail of a message. An
// empty list gives false, but an empty head would match any line, which is why the callers test
// for an empty row text first.
bool startsAny(const QStringList &lines, const QString &head)
{
    for (const QString &line : lines) {
        if (line.startsWith(head))
            return true;
    }
    return false;
}

using Signs = std::array<int, 8>;

} // namespace

// Lets a Signs value travel through the QVariant-based columns of QtTest. The macro has to stand
// at global scope, outside the unnamed namespace. The array index is the axis number, so
// "jog-7-plus" sets the last element.
Q_DECLARE_METATYPE(Signs)

class TstZelCNCActionK : public QObject
{
    Q_OBJECT

private slots:
    void textRules_data();
    void textRules();
    void gvariables_data();
    void gvariables();
    void jogs_data();
    void jogs();
    void jogModifiers_data();
    void jogModifiers();
    void pendantMultiplierLoop();
    void pendantAxis();
    void itemShortcut();
    void panels_data();
    void panels();
    void fileLoad();
    void pages();
    void customCutchartSave();
};

// Column "stops" is the expected rise of the stop counter, not its total. Column "line" is the
// beginning of an expected debug line; when it is empty, textRules() checks instead that the text
// was not reported as unknown.
void TstZelCNCActionK::textRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("effects");
    QTest::addColumn<int>("stops");
    QTest::addColumn<QString>("line");
    // Pause and stop share one expectation: the counter goes up by one and the effects list stays
    // empty, because stops are counted apart from the effects.
    QTest::newRow("pause stops") << "player-pause" << QStringList{} << 1 << "";
    QTest::newRow("stop") << "player-stop" << QStringList{} << 1 << "";
    QTest::newRow("other player word") << "player-reset-and-play" << QStringList{} << 0 << "";
    QTest::newRow("soft-plc-run not a number")
        << "soft-plc-run:P/x" << QStringList{"startSoftPLC P"} << 0 << "";
    // The value is passed on when the text splits at the slash into a name and a number: P/7
    // records "P 7". With P/x or P/1/2 the program still starts, but by its name alone.
    QTest::newRow("soft-plc-run value")
        << "soft-plc-run:P/7" << QStringList{"startSoftPLC P 7"} << 0 << "";
    QTest::newRow("soft-plc-run name")
        << "soft-plc-run:P" << QStringList{"startSoftPLC P"} << 0 << "";
    QTest::newRow("soft-plc-run three parts")
        << "soft-plc-run:P/1/2" << QStringList{"startSoftPLC P"} << 0 << "";
    // Nothing follows the colon, so there is no name to start and no effect is recorded.
    QTest::newRow("soft-plc-run empty") << "soft-plc-run:" << QStringList{} << 0 << "";
    QTest::newRow("plc-run") << "plc-run:M07/1" << QStringList{"directPLC M07 1 1"} << 0
                             << "directPLC: M07 1";
    // The parameter is recorded as it was written: "#5524" arrives as text and is not replaced by
    // a number on the way.
    QTest::newRow("direct-plc") << "direct-plc:M08/#5524" << QStringList{"directPLC M08 #5524 1"}
                                << 0 << "";
    // Unlike soft-plc-run, this rule needs the slash. With the name alone it runs nothing and logs
    // the part after the colon.
    QTest::newRow("plc-run without parameter")
        << "plc-run:M07" << QStringList{} << 0 << "Hotkey//plc-run//Unknown format: M07";
    // The separator ";;" reaches directRun as "||", so one text can carry several program lines:
    // "G0 X0;;M5" becomes "G0 X0||M5".
    QTest::newRow("direct-run") << "direct-run:G0 X0;;M5" << QStringList{"directRun G0 X0||M5"} << 0
                                << "";
    QTest::newRow("multidev-plc-run")
        << "multidev-plc-run:1/M07/1" << QStringList{"multidevPLC 1/M07/1"} << 0 << "";
    QTest::newRow("hw-direct") << "hw-direct-binary-set:3" << QStringList{} << 0
                               << "binary-set binary-set:3";
    QTest::newRow("servo on") << "servo-pid-on" << QStringList{"slotServoON"} << 0 << "";
    QTest::newRow("servo off") << "servo-pid-off" << QStringList{"slotServoOFF"} << 0 << "";
    // The number after the slash chooses the step: 5 gives 1 and, in the next row, 0 gives 0.001.
    // The number before it may be 9 and the step is still updated.
    QTest::newRow("pendant step") << "pendant-set-mul:0/5" << QStringList{"updateHardPendantStep 1"}
                                  << 0 << "";
    QTest::newRow("pendant fine step")
        << "pendant-set-mul:9/0" << QStringList{"updateHardPendantStep 0.001"} << 0 << "";
    QTest::newRow("pendant step not a number") << "pendant-set-mul:0/x" << QStringList{} << 0 << "";
    QTest::newRow("toggle-button")
        << "toggle-button-mist" << QStringList{"directPLC M07 0 1"} << 0 << "";
    QTest::newRow("toggle-button unknown")
        << "toggle-button-foo" << QStringList{} << 0 << "Error: Unknown ToggleButton Action: foo";
    QTest::newRow("jog direction") << "jog-0-plus-2-plus" << QStringList{} << 0
                                   << "Error:Unknown Jog direction: 0-plus-2-plus";
    QTest::newRow("jog action") << "jog-8-plus" << QStringList{} << 0
                                << "Error: Unknown jog-action: 8-plus";
    QTest::newRow("unknown") << "xyz" << QStringList{} << 0 << "ApplyActionK:: Unknown action: xyz";
}

// Runs one text with no item, so the outcome depends on the text alone, and then compares the
// effects, the stop counter and the debug lines.
void TstZelCNCActionK::textRules()
{
    QFETCH(QString, text);
    QFETCH(QStringList, effects);
    QFETCH(int, stops);
    QFETCH(QString, line);
    // Declared before the core here and in the other tests. Locals are destroyed in reverse order,
    // so the recording screens outlive the core that calls them.
    ActionScreens screens;
    HotCore cnc;
    cnc.setNotConfigured(false);
    // The counter is read before the action and compared as a difference, so the test does not
    // depend on the value a new core starts with.
    const double before = cnc.stops();
    DebugCollector debug;
    cnc.applyActionK(text, nullptr);
    QCOMPARE(cnc.effects(), effects);
    QCOMPARE(cnc.stops(), before + stops);
    if (!line.isEmpty())
        QVERIFY2(startsAny(debug.lines(), line), qPrintable(debug.lines().join('\n')));
    // Separates a text that was recognised and did nothing, such as "pendant-set-mul:0/x", from
    // one that no rule took. Both leave the effects list empty, and the debug line is what tells
    // them apart.
    if (line.isEmpty())
        QVERIFY(!startsAny(debug.lines(), "ApplyActionK:: Unknown"));
}

// The effects and the final value are separate columns because they can differ: inc, dec and vset
// go through a recorded setGVariable, while set, clear, toggle and change alter the variable with
// no such record.
void TstZelCNCActionK::gvariables_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("effects");
    QTest::addColumn<double>("after");
    QTest::addColumn<QString>("line");
    // G5000 holds 2.4 before each row.
    QTest::newRow("inc") << "cnc-gvariable-inc-5000"
                         << "" << QStringList{"setGVariable 5000 3.4"} << 3.4 << "";
    // The step replaces the default of 1: 2.4 - 2 gives 0.4, where the row before it adds 1 to get
    // 3.4.
    QTest::newRow("dec by the item's step")
        << "cnc-gvariable-dec-5000"
        << "2" << QStringList{"setGVariable 5000 0.4"} << 0.4 << "";
    // A step that is no number falls back to 1 and not to 0, so the variable still moves from 2.4
    // to 3.4.
    QTest::newRow("inc step not a number")
        << "cnc-gvariable-inc-5000"
        << "x" << QStringList{"setGVariable 5000 3.4"} << 3.4 << "";
    QTest::newRow("inc out of range") << "cnc-gvariable-inc-16000"
                                      << "" << QStringList{} << 2.4 << "";
    QTest::newRow("set") << "cnc-gvariable-set-5000"
                         << "" << QStringList{} << 1.0 << "+++set-cnc-gvariable: 5000 1";
    QTest::newRow("clear") << "cnc-gvariable-clear-5000"
                           << "" << QStringList{} << 0.0 << "+++set-cnc-gvariable: 5000 0";
    // From 2.4 the toggle gives 3 and not 0 or 1, so the old value takes part in the result.
    QTest::newRow("toggle") << "cnc-gvariable-toggle-5000"
                            << "" << QStringList{} << 3.0 << "+++toggle-cnc-gvariable: 5000 3";
    QTest::newRow("change") << "cnc-gvariable-change-5000/7.5"
                            << "" << QStringList{} << 7.5 << "+++change-cnc-gvariable: 5000 7.5";
    QTest::newRow("change without value") << "cnc-gvariable-change-5000"
                                          << "" << QStringList{} << 2.4 << "";
    QTest::newRow("vset") << "cnc-gvariable-vset-5000/2.5"
                          << "" << QStringList{"setGVariable 5000 2.5"} << 2.5
                          << "+++cnc-gvariable-vset: 5000 2.5";
    // Text that is no number is written as 0 here. Compare "inc", where a bad step falls back to
    // 1.
    QTest::newRow("vset not a number") << "cnc-gvariable-vset-5000/x"
                                       << "" << QStringList{"setGVariable 5000 0"} << 0.0 << "";
    QTest::newRow("vset format") << "cnc-gvariable-vset-5000"
                                 << "" << QStringList{} << 2.4
                                 << "Error: Wrong format for cnc-gvariable-vset: 5000";
    QTest::newRow("switch") << "cnc-gvariable-switch-5"
                            << "" << QStringList{} << 2.4
                            << "+++switch-cnc-gvariable:NOT_IMPLEMENTED_YET";
}

void TstZelCNCActionK::gvariables()
{
    QFETCH(QString, text);
    QFETCH(QString, step);
    QFETCH(QStringList, effects);
    QFETCH(double, after);
    QFETCH(QString, line);
    ActionScreens screens;
    HotCore cnc;
    // applyActionK() gets a null item below, so the step cannot come from its argument. Rows with
    // an empty step add no configuration item and so run with the default step.
    if (!step.isEmpty()) {
        // The configuration item named after the whole text gives the step.
        KXmlItem *item = cnc.addItem(text, QStringLiteral("0"));
        // QVERIFY leaves the test function when it fails, so a null item is not dereferenced on
        // the next line.
        QVERIFY(item);
        item->setAttribute(QStringLiteral("step"), step);
    }
    cnc.setVariable(5000, 2.4);
    DebugCollector debug;
    cnc.applyActionK(text, nullptr);
    // The whole list is compared, so setting the start value above must not leave a record either.
    QCOMPARE(cnc.logged, effects);
    // QCOMPARE compares doubles with a small relative tolerance. The row for dec needs it, as 2.4
    // - 2 is not exactly 0.4 in binary.
    QCOMPARE(cnc.getFVariable(5000), after);
    if (!line.isEmpty())
        QVERIFY2(startsAny(debug.lines(), line), qPrintable(debug.lines().join('\n')));
}

// With allJogging set, all eight axes run in the plus direction first. The stop rows need this,
// because a stopped axis can only be told from an idle one if it was moving before.
void TstZelCNCActionK::jogs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("allJogging");
    QTest::addColumn<Signs>("signs");
    QTest::newRow("X+ and Y-") << "jog-0-plus-1-minus" << false << Signs{1, -1, 0, 0, 0, 0, 0, 0};
    QTest::newRow("X- and Y+") << "jog-0-minus-1-plus" << false << Signs{-1, 1, 0, 0, 0, 0, 0, 0};
    // The two halves of a diagonal text are judged one after the other: axis 0 starts, and axis 2
    // is refused as the second one, so its sign stays 0.
    QTest::newRow("X+ and a wrong direction")
        << "jog-0-plus-2-plus" << false << Signs{1, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("Z-") << "jog-2-minus" << false << Signs{0, 0, -1, 0, 0, 0, 0, 0};
    QTest::newRow("V+") << "jog-7-plus" << false << Signs{0, 0, 0, 0, 0, 0, 0, 1};
    QTest::newRow("A stops") << "jog-3-stop" << true << Signs{1, 1, 1, 0, 1, 1, 1, 1};
    QTest::newRow("X stops") << "jog-0-stop" << true << Signs{0, 1, 1, 1, 1, 1, 1, 1};
    QTest::newRow("all stop") << "jog-stop" << true << Signs{0, 0, 0, 0, 0, 0, 0, 0};
    // Axes are numbered 0 to 7, so 8 is one past the end and must not move any of them.
    QTest::newRow("axis 8") << "jog-8-plus" << false << Signs{0, 0, 0, 0, 0, 0, 0, 0};
}

void TstZelCNCActionK::jogs()
{
    QFETCH(QString, text);
    QFETCH(bool, allJogging);
    QFETCH(Signs, signs);
    ActionScreens screens;
    HotCore cnc;
    // This test compares the jog state of the core and not a list of recorded calls, so the
    // numbered actions have to take effect here.
    cnc.forwardNActions = true;
    if (allJogging) {
        startEveryJog(cnc);
        // Checks the starting point, so that a stop row cannot pass on an axis that was not
        // running. The extra parentheses keep the commas of the braced list from splitting the
        // macro's arguments.
        QCOMPARE(jogSigns(cnc), (Signs{1, 1, 1, 1, 1, 1, 1, 1}));
    }
    cnc.applyActionK(text, nullptr);
    QCOMPARE(jogSigns(cnc), signs);
}

void TstZelCNCActionK::jogModifiers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("ctrl");
    QTest::newRow("shift") << "mode-jog-unlimited-shift" << true << false;
    QTest::newRow("ctrl") << "mode-jog-unlimited-ctrl" << false << true;
    QTest::newRow("both named: shift wins") << "mode-jog-unlimited-ctrl-shift" << true << false;
    QTest::newRow("neither") << "mode-jog-unlimited" << false << false;
}

void TstZelCNCActionK::jogModifiers()
{
    QFETCH(QString, text);
    QFETCH(bool, shift);
    QFETCH(bool, ctrl);
    ActionScreens screens;
    HotCore cnc;
    // From step mode with the other modifier on.
    cnc.setJogModeStep();
    // Both flags start at the opposite of what the row expects, so a rule that leaves one of them
    // alone fails. In the row "neither" both start on and must both go off.
    cnc.jogShiftMode = !shift;
    cnc.jogCtrlMode = !ctrl;
    cnc.applyActionK(text, nullptr);
    QCOMPARE(cnc.jogStepFlag, 0);
    QCOMPARE(cnc.jogShiftMode, shift);
    QCOMPARE(cnc.jogCtrlMode, ctrl);
    // Variables 7388 and 7389 mirror the shift and ctrl flags as 1 or 0, so code that changes a
    // flag has to change its variable with it.
    QCOMPARE(cnc.getFVariable(7388), shift ? 1.0 : 0.0);
    QCOMPARE(cnc.getFVariable(7389), ctrl ? 1.0 : 0.0);

    // Another "mode-" text changes nothing.
    cnc.setJogModeStep();
    cnc.applyActionK(QStringLiteral("mode-jog-step"), nullptr);
    QCOMPARE(cnc.jogStepFlag, 1);
}

void TstZelCNCActionK::pendantMultiplierLoop()
{
    ActionScreens screens;
    HotCore cnc;
    WirelessPendantRecord wireless(1);
    QList<int> seen;
    for (int i = 0; i < 4; ++i) {
        cnc.applyActionK(QStringLiteral("pendant-set-mul"), nullptr);
        seen << wireless.record.step_mul.load();
    }
    // The fourth call wraps from 1000 back to 1. That is also the value the next part starts from.
    QCOMPARE(seen, (QList<int>{10, 100, 1000, 1}));

    // With hardware pendant 0 its multiplier steps too.
    ZelPendant board;
    board.wheel_index = 0;
    // push_back() stores a copy, so the checks below read the board through pendantHard(0) and not
    // through the local variable.
    cnc.mpg_wheels.push_back(board);
    DebugCollector debug;
    cnc.applyActionK(QStringLiteral("pendant-set-mul"), nullptr);
    // One call moves both pendants, yet they hold different numbers: the board's mul reads 1,
    // while the wireless step goes from 1 to 10.
    QCOMPARE(int(cnc.pendantHard(0)->mul), 1);
    QCOMPARE(wireless.record.step_mul.load(), 10);
    QVERIFY(debug.lines().contains(QStringLiteral("Pendant-Loop")));
}

void TstZelCNCActionK::pendantAxis()
{
    ActionScreens screens;
    HotCore cnc;
    ZelPendant board;
    board.wheel_index = 0;
    cnc.mpg_wheels.push_back(board);
    // In this form the pendant number follows the word directly, without a colon, and the axis
    // comes after the slash.
    cnc.applyActionK(QStringLiteral("pendant-set-axis0/2"), nullptr);
    QCOMPARE(int(cnc.pendantHard(0)->axis), 2);
    // A code beyond a byte would alias an axis (257 is X).
    for (const char *text : {"pendant-set-axis0/x", "pendant-set-axis0/3/1", "pendant-set-axis1/5",
                             "pendant-set-axis-1/5", "pendant-set-axis", "pendant-set-axis0/257",
                             "pendant-set-axis0/-1"}) {
        cnc.applyActionK(QLatin1String(text), nullptr);
        // The 2 set above shows up any text that is wrongly accepted: in an unsigned byte 257
        // would leave 1 and -1 would leave 255, while "0/3/1" cut after its second part would
        // leave 3.
        QCOMPARE(int(cnc.pendantHard(0)->axis), 2);
    }
}

void TstZelCNCActionK::itemShortcut()
{
    ActionScreens screens;
    HotCore cnc;
    KXmlItem item;
    // The "$" separates two elements, player-stop and xyz, which is why one dispatch leaves two
    // records below.
    setItemAttributes(item, {"name=button", "action=action-list:player-stop$xyz"});
    item.ActionCode = 12;
    item.ActionData = QStringLiteral("p");
    const double stops = cnc.stops();
    cnc.appendHotItem(&item)->dispatch();
    // Every element runs the item's number; the texts are not looked at.
    QCOMPARE(cnc.logged, (QStringList{"applyNAction 12 0 p 0", "applyNAction 12 0 p 0"}));
    // The first element is player-stop, so a higher counter would mean that its text had been run
    // despite the item's number.
    QCOMPARE(cnc.stops(), stops);

    // Without a number the texts run, in order.
    cnc.logged.clear();
    // With -1 the item has no number. A new hot item is appended after the change, so this part
    // does not rely on the first one noticing it.
    item.ActionCode = -1;
    cnc.appendHotItem(&item)->dispatch();
    QCOMPARE(cnc.stops(), stops + 1);
    QVERIFY(cnc.effects().isEmpty());
}

// A panel text needs one word and one name around a single colon. With no colon or with two, no
// dialog call is made.
void TstZelCNCActionK::panels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("line");
    QTest::newRow("toggle") << "zelwidget-toggle:Panel1" << QStringList{"toggle Panel1"} << "";
    QTest::newRow("show") << "zelwidget-show:Panel1" << QStringList{"show Panel1"} << "";
    QTest::newRow("hide") << "zelwidget-hide:Panel1" << QStringList{"hide Panel1"} << "";
    QTest::newRow("no name") << "zelwidget-toggle" << QStringList{} << "";
    QTest::newRow("three parts") << "zelwidget-toggle:a:b" << QStringList{} << "";
    QTest::newRow("unknown word") << "zelwidget-spin:Panel1" << QStringList{}
                                  << "Error: Unknown Hotkey Custom Widget action: spin:Panel1";
    QTest::newRow("advanced-config") << "advanced-config" << QStringList{"runAdvancedConfig"} << "";
}

void TstZelCNCActionK::panels()
{
    QFETCH(QString, text);
    QFETCH(QStringList, calls);
    QFETCH(QString, line);
    ActionScreens screens;
    HotCore cnc;
    DebugCollector debug;
    cnc.applyActionK(text, nullptr);
    QCOMPARE(screens.dialogs.calls, calls);
    if (!line.isEmpty())
        QVERIFY2(startsAny(debug.lines(), line), qPrintable(debug.lines().join('\n')));
}

void TstZelCNCActionK::fileLoad()
{
    ActionScreens screens;
    HotCore cnc;
    cnc.applyActionK(QStringLiteral("file-load"), nullptr);
    QVERIFY(cnc.logged.isEmpty());
    KXmlItem item;
    setItemAttributes(item, {"name=button", "filename=/jobs/a.nc"});
    cnc.applyActionK(QStringLiteral("file-load"), &item);
    // The path comes from the item's "filename" attribute. The call before it had no item, so
    // there was nothing to load.
    QCOMPARE(cnc.logged, QStringList{"loadJobFile /jobs/a.nc 1 0 0"});
}

void TstZelCNCActionK::pages()
{
    ActionScreens screens;
    HotCore cnc;
    QSignalSpy log(&cnc, &ZelCNC::showLog);
    QSignalSpy diag(&cnc, &ZelCNC::showDiag);
    // The signal is overloaded, so qOverload picks the variant that carries the page name. The
    // spies have to exist before the actions run, since they count only what is emitted
    // afterwards.
    QSignalSpy user(&cnc, qOverload<QString>(&ZelCNC::showUser));
    cnc.applyActionK(QStringLiteral("show-widget-log"), nullptr);
    cnc.applyActionK(QStringLiteral("show-widget-diagnose"), nullptr);
    cnc.applyActionK(QStringLiteral("show-widget-user:Tools"), nullptr);
    cnc.applyActionK(QStringLiteral("show-widget-nothing"), nullptr);
    QCOMPARE(log.count(), 1);
    QCOMPARE(diag.count(), 1);
    QCOMPARE(user.count(), 1);
    // First emission, first argument: the part of the text after the colon. The unknown page
    // "nothing" raised none of the three counts.
    QCOMPARE(user.at(0).at(0).toString(), QStringLiteral("Tools"));
}

void TstZelCNCActionK::customCutchartSave()
{
    // Comes first so that the core is created under the temporary profile and is gone again before
    // the old paths return.
    TemporaryProfile profile;
    ActionScreens screens;
    HotCore cnc;
    // The present settings of a mode: process, material, thickness and current.
    cnc.setSVariable(7684, QStringLiteral("Air"));
    cnc.setSVariable(7681, QStringLiteral("Mild Steel"));
    cnc.setSVariable(7602, QStringLiteral("6.0"));
    cnc.setSVariable(7675, QStringLiteral("130"));
    DebugCollector debug;
    cnc.applyActionK(QStringLiteral("cnc-cutchart-custom-save"), nullptr);
    // Taken first, then saved: the file holds the new record.
    const QStringList lines = debug.lines();
    // -1 stands for "not found". The loop keeps the first match of each line, so a later repeat
    // cannot change the order that is checked.
    int taken = -1;
    int saved = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (taken < 0 && lines.at(i).startsWith("::takeCustomCutchart()"))
            taken = i;
        if (saved < 0 && lines.at(i).startsWith("jsonPlasmaCutchartSave()"))
            saved = i;
    }
    QVERIFY(taken >= 0);
    QVERIFY(saved > taken);
    QFile file(cnc.customCutchartsPath());
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QJsonArray modes =
        QJsonDocument::fromJson(file.readAll()).object().value("cutchart_modes").toArray();
    // The profile started empty, so exactly one mode is expected. An unreadable document would
    // give an empty array and end the test here, before at(0) is used.
    QCOMPARE(modes.size(), 1);
    QCOMPARE(modes.at(0).toObject().value("MaterialName").toString(), QString("Mild Steel"));
    QCOMPARE(modes.at(0).toObject().value("ProcessCurrent").toString(), QString("130"));
}

// The .moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file.
ZEL_TEST(TstZelCNCActionK)
#include "tst_zelcnc_actionk.moc"
