// The skinned button's action handlers on a recording core object: items, G-variables, board,
// PLC and device variables, jobs and the 3D viewpoint, the numeric keypad and what it writes,
// and the panels, popups and user screens through the installed screens.
#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <support/devicerig.h>
#include <machine/zelguineighbours.h>
#include <screen/kqwertydialog.h>
#include <screen/ksvgbutton.h>
#include <screen/kwidget.h>
#include <screen/zelscreenengine.h>
#include <support/itemattributes.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLineEdit>
#include <QTimerEvent>
#include <QtTest>
#include <list>
#include <memory>

namespace
{

// The recording core object of the device tests, with the job, tool and pointer calls the
// keypad and the job actions make kept as text, and a Z work offset of the test's choice.
class HandlerCore : public RecordingCore
{
public:
    // The call is written down and nothing is loaded, so a test can compare the exact path the
    // button passed on. The text goes to jobCalls, apart from the calls() list of the base class,
    // which lets one test check both.
    void loadJobShortFile(QString name) override { jobCalls << "loadJobShortFile " + name; }
    void assignToolLength(int axis, double length) override
    {
        // A double in arg() prints in its short form, so 28.5 reads "28.5" and 25 reads "25" with
        // no decimals; the expected strings depend on that.
        jobCalls << QStringLiteral("assignToolLength %1 %2").arg(axis).arg(length);
    }
    void playerFindPart(int count) override
    {
        jobCalls << QStringLiteral("playerFindPart %1").arg(count);
    }
    // Axis 2 alone has an offset. A manual Z tool length is therefore the one place where zOffset
    // shows up in a recorded call; X lengths stay as typed.
    double currentWorkOffset(int axis) override { return axis == 2 ? zOffset : 0; }

    QStringList jobCalls;
    double zOffset = 0;
};

// The screens with the popup, panel, user-screen and edit calls kept as text.
class RecordingScreens : public ZelScreenEngine
{
public:
    void showPopup(const QString &name) override { calls << "showPopup " + name; }
    void togglePopup(const QString &name, QWidget *caller) override
    {
        // The caller is dereferenced without a check, so this override must only be reached with a
        // widget. The last test relies on that when it toggles a popup with a null caller.
        calls << "togglePopup " + name + " " + caller->objectName();
    }
    void showUser(const QString &name) override { calls << "showUser " + name; }
    void toggleUser(const QString &name) override { calls << "toggleUser " + name; }
    void showZelWidget(const QString &name) override { calls << "showZelWidget " + name; }
    void hideZelWidget(const QString &name) override { calls << "hideZelWidget " + name; }
    void toggleZelWidget(const QString &name) override { calls << "toggleZelWidget " + name; }
    void editThis(const QString &name) override { calls << "editThis " + name; }
    // One list for popups, panels, user screens and edits, in order of arrival. A call that ends
    // up at the wrong kind of screen changes the text and fails the comparison.
    QStringList calls;
};

// A board variable write as "slave first mask values...".
QString writeText(const VariableWrite &w)
{
    // The mask is printed in hexadecimal so that its bit can be read off. In these tests the
    // variable number is the first number plus the position of the mask bit: "2 244 0x10000 7" is
    // slave 2, 244 + 16 = 260, value 7.
    QStringList text{QString::number(w.slave), QString::number(w.first),
                     QStringLiteral("0x") + QString::number(w.mask, 16)};
    // Each value adds one more word, so a write that carried extra values would not match an
    // expected text with a single one.
    for (quint16 v : w.values)
        text << QString::number(v);
    return text.join(QLatin1Char(' '));
}

// Keeps the order of the writes, so a test that compares the whole list also checks that nothing
// else was written.
QStringList writeTexts(const HandlerCore &cnc)
{
    QStringList out;
    for (const VariableWrite &w : cnc.writes())
        out << writeText(w);
    return out;
}

// The shown keypads, on a window or windows of their own.
QList<KQwertyDialog *> shownKeypads()
{
    // Walks the widgets of the whole application, because a keypad need not be a child of the
    // button. Hidden ones are left out: an accepted or rejected keypad can still exist for a while
    // before it is deleted.
    QList<KQwertyDialog *> found;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *keypad = qobject_cast<KQwertyDialog *>(w))
            if (keypad->isVisible())
                found << keypad;
    return found;
}

} // namespace

// Most tests follow one path: seed the core, make a button with a target, call the handler
// directly or by slot name, then compare what the core, the items, the log or the screens
// recorded. Few of them use a mouse event, so the wiring from a press to a handler is mostly
// outside their reach.
class TstKSvgButtonHandlers : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around every data row as well, not just around each test
    // function. Each row therefore starts with a new core, new screens and no keypads.
    void init();
    void cleanup();
    void gvariableToggle_data();
    void gvariableToggle();
    void gvariableHandlers_data();
    void gvariableHandlers();
    void gvariableChangeRepeatsWhileHeld();
    void gvariableValueSet_data();
    void gvariableValueSet();
    void boardVariables_data();
    void boardVariables();
    void boardJogStep();
    void plcVariables_data();
    void plcVariables();
    void deviceVariables();
    void stepCopiesToAttachedItem();
    void toggleCreatesMissingItem();
    void toggleOfSoftPlcItem();
    void loadItem_data();
    void loadItem();
    void toggleItem_data();
    void toggleItem();
    void itemSwitchAndSetVariable();
    void jobAndViewActions_data();
    void jobAndViewActions();
    void keypadOnJogStep();
    void keypadKeepsABadLine();
    void keypadText_data();
    void keypadText();
    void keypadPrompt_data();
    void keypadPrompt();
    void keypadOpensOnce();
    void keypadRefusedTargets_data();
    void keypadRefusedTargets();
    void keypadActions_data();
    void keypadActions();
    void keypadVariables();
    void keypadItems();
    void namedItemKeypad();
    void panelsPopupsAndUserScreens_data();
    void panelsPopupsAndUserScreens();

private:
    // A button on an item of `attributes` ("name=button" first), its target set to `target`
    // as the screen engine sets it (a null target keeps the one of the item's action).
    KSvgButton *button(const QString &target, const QStringList &attributes = {});
    // The number item `name` of the main document with `value`, a step and a wide range.
    KXmlItem *numberItem(const QString &name, double value, double step = 1);
    // Types `line` into the open keypad of `b` and accepts it.
    void accept(KSvgButton *b, const QString &line);

    // Rebuilt for each row. The tests never hand it to a button, so it has to exist before a
    // handler runs.
    std::unique_ptr<HandlerCore> m_cnc;
    // Owned here, while the installed neighbours hold plain pointers to it; it must outlive their
    // installation.
    std::unique_ptr<RecordingScreens> m_screens;
    // The items that buttons are built on, not those the handlers change, which belong to the
    // core. Declared before m_buttons, so that a button is also destroyed before its item if the
    // members go down without cleanup.
    std::list<std::unique_ptr<KXmlItem>> m_items;
    std::list<std::unique_ptr<KSvgButton>> m_buttons;
    // What was installed before init, put back by cleanup so that other tests in the same program
    // find their own neighbours again.
    ZelGuiNeighbours m_previous;
};

void TstKSvgButtonHandlers::init()
{
    m_cnc = std::make_unique<HandlerCore>();
    m_screens = std::make_unique<RecordingScreens>();
    ZelGuiNeighbours gui;
    gui.dialogs = m_screens.get();
    gui.views = m_screens.get();
    gui.screens = m_screens.get();
    // The setter returns the set it replaces; that is the value cleanup needs.
    m_previous = setZelGuiNeighbours(gui);
}

void TstKSvgButtonHandlers::cleanup()
{
    // Buttons go first, while their items, the core and the screens still exist. The items they
    // were built on are cleared last.
    m_buttons.clear();
    // A keypad may belong to another one, open when it was made.
    QList<QPointer<KQwertyDialog>> keypads;
    // Hidden keypads are collected too: one that was accepted may still be waiting for its
    // deletion and must not survive into the next row.
    for (QWidget *w : QApplication::allWidgets())
        if (auto *keypad = qobject_cast<KQwertyDialog *>(w))
            keypads << keypad;
    // Deleting a keypad also deletes the ones that are its children. Their QPointers then read
    // null, and deleting null does nothing; with plain pointers the same object would be deleted
    // twice.
    for (const QPointer<KQwertyDialog> &keypad : keypads)
        delete keypad.data();
    m_cnc.reset();
    // Has to come before m_screens is destroyed, otherwise the installed pointers would refer to a
    // deleted object.
    setZelGuiNeighbours(m_previous);
    m_screens.reset();
    m_items.clear();
}

KSvgButton *TstKSvgButtonHandlers::button(const QString &target, const QStringList &attributes)
{
    m_items.push_back(std::make_unique<KXmlItem>());
    // The attributes must be on the item before the button is made from it, since the constructor
    // reads its action and with it the target.
    setItemAttributes(*m_items.back(), QStringList{"name=button"} + attributes);
    m_buttons.push_back(std::make_unique<KSvgButton>(nullptr, m_items.back().get()));
    KSvgButton *b = m_buttons.back().get();
    // RecordingScreens::togglePopup prints this name, which is where the last word of "togglePopup
    // speeds button" comes from.
    b->setObjectName(QStringLiteral("button"));
    // The check is for null and not for empty, so a test can also set an empty target on purpose.
    // With a null one the button keeps what its constructor took from the action.
    if (!target.isNull())
        b->target = target;
    return b;
}

KXmlItem *TstKSvgButtonHandlers::numberItem(const QString &name, double value, double step)
{
    // The item is made by the core and is not kept in m_items, so the returned pointer must not be
    // used once cleanup has reset the core.
    KXmlItem *item = m_cnc->addItem(name, value);
    item->Step = step;
    // Wide bounds keep limits out of the result: a step from 10 by 2 has to give 12, whatever
    // range a new item has by default.
    item->Minimum = -1e6;
    item->Maximum = 1e6;
    return item;
}

void TstKSvgButtonHandlers::accept(KSvgButton *b, const QString &line)
{
    // A failing QVERIFY here leaves only this helper. The test is marked as failed, but the
    // calling function goes on with its next line.
    KQwertyDialog *keypad = b->openKeypad();
    QVERIFY(keypad);
    keypad->inputLine()->setText(line);
    // Accepting runs the button's handling of the line before it returns, so callers can compare
    // the result at once. The dialog object itself is deleted later, from the event loop.
    keypad->accept();
}

void TstKSvgButtonHandlers::gvariableToggle_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("toggled");

    // The value is rounded first and then inverted: 0 becomes 1, and a rounded value other than 0
    // becomes 0. 0.4 rounds to 0 and gives 1.
    QTest::newRow("0.4 rounds to 0") << 0.4 << 1.0;
    QTest::newRow("0.6 rounds to 1") << 0.6 << 0.0;
    QTest::newRow("-0.4 rounds to 0") << -0.4 << 1.0;
    // The half goes to -1, which counts as on and gives 0. A rounding that took halves upwards
    // would give 0 here and toggle to 1.
    QTest::newRow("-0.5 rounds away from 0") << -0.5 << 0.0;
    QTest::newRow("7") << 7.0 << 0.0;
}

void TstKSvgButtonHandlers::gvariableToggle()
{
    QFETCH(double, value);
    QFETCH(double, toggled);
    KSvgButton *b = button(QString(), {"action=cnc-gvariable-toggle-7200"});
    // The target comes from the end of the action name, because button() was given a null target.
    QCOMPARE(b->target, QString("7200"));
    m_cnc->setVariable(7200, value);
    b->gvarToggleHandler();
    QCOMPARE(m_cnc->getFVariable(7200), toggled);
}

void TstKSvgButtonHandlers::gvariableHandlers_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("target");
    // The step of the item "cnc-gvariable-7100"; 0: no such item.
    QTest::addColumn<double>("itemStep");
    QTest::addColumn<double>("expected");

    QTest::newRow("set") << "gvarSetHandler"
                         << "7100" << 0.0 << 1.0;
    QTest::newRow("clear") << "gvarClearHandler"
                           << "7100" << 0.0 << 0.0;
    // 0x1BBC is 7100, so the same register is expected to change. The number in a target may be
    // decimal or hexadecimal.
    QTest::newRow("set in hexadecimal") << "gvarSetHandler"
                                        << "0x1BBC" << 0.0 << 1.0;
    // Without an item the step is 1: the register starts at 3 and ends at 4, or at 2 for the
    // decrement.
    QTest::newRow("inc without item") << "gvarIncHandler"
                                      << "7100" << 0.0 << 4.0;
    QTest::newRow("dec without item") << "gvarDecHandler"
                                      << "7100" << 0.0 << 2.0;
    // An item named after the variable supplies the step: 3 + 0.25 = 3.25. The register is still
    // what gets changed.
    QTest::newRow("inc by the item's step") << "gvarIncHandler"
                                            << "7100" << 0.25 << 3.25;
    QTest::newRow("dec by the item's step") << "gvarDecHandler"
                                            << "7100" << 0.25 << 2.75;
    QTest::newRow("unreadable number") << "gvarSetHandler"
                                       << "x7100" << 0.0 << 3.0;
    QTest::newRow("empty target") << "gvarIncHandler"
                                  << "" << 0.0 << 3.0;
}

void TstKSvgButtonHandlers::gvariableHandlers()
{
    QFETCH(QString, slot);
    QFETCH(QString, target);
    QFETCH(double, itemStep);
    QFETCH(double, expected);
    // Only the two rows with a step create the item; for the others the handler must manage
    // without one.
    if (itemStep > 0)
        numberItem(QStringLiteral("cnc-gvariable-7100"), 3, itemStep);
    m_cnc->setVariable(7100, 3);
    // A failed number conversion yields 0, so a handler that ignored the failure would change
    // variable 0. The 5 makes such a write visible.
    m_cnc->setVariable(0, 5);
    KSvgButton *b = button(target);
    LogCapture log;
    // Returns false if the button has no invokable method of that name, so a renamed slot fails
    // here and not as a puzzling value further down.
    QVERIFY(QMetaObject::invokeMethod(b, slot.toLatin1().constData()));
    QCOMPARE(m_cnc->getFVariable(7100), expected);
    // A target that does not read is no G-variable 0.
    QCOMPARE(m_cnc->getFVariable(0), 5.0);
    // The log names 7100 for the hexadecimal target as well, as it prints the number after reading
    // it. "0x1BBC" passes this condition because it starts with 0; only "x7100" is left out.
    if (slot == QLatin1String("gvarSetHandler") && !target.startsWith('x'))
        QVERIFY(log.contains("KSvgButton::gvarSetHandler(): 7100 1"));
}

void TstKSvgButtonHandlers::gvariableChangeRepeatsWhileHeld()
{
    // The repeat never comes on its own: the test fires it.
    m_cnc->autorepeat_delay = 100000;
    m_cnc->autorepeat_interval = 100000;
    KSvgButton *b = button(QStringLiteral("7070/-5"), {"autorepeat=yes", "width=40"});
    // The handler is connected by hand because the test needs real presses: the repeat belongs to
    // the held button, not to the handler.
    connect(b, &QAbstractButton::pressed, b, &KSvgButton::gvarChangeHandler);
    b->resize(40, 40);
    b->show();
    m_cnc->setVariable(7070, 100);

    QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // The press itself makes the first step, 100 - 5 = 95, before any repeat.
    QCOMPARE(m_cnc->getFVariable(7070), 95.0);
    // Asks the event dispatcher for the timers of this button. There must be exactly one, so that
    // its id can be used in the timer events made below.
    const QList<QAbstractEventDispatcher::TimerInfo> timers =
        QAbstractEventDispatcher::instance()->registeredTimers(b);
    QCOMPARE(timers.size(), 1);
    QTimerEvent repeat(timers.first().timerId);
    // sendEvent delivers at once and returns after the button has handled it, so the next
    // comparison needs no waiting. Each event is one more step: 95, 90, 85.
    QCoreApplication::sendEvent(b, &repeat);
    QCOMPARE(m_cnc->getFVariable(7070), 90.0);
    QCoreApplication::sendEvent(b, &repeat);
    QCOMPARE(m_cnc->getFVariable(7070), 85.0);

    QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // The same timer id arrives once more after the release and must not step again; the value
    // stays at 85.
    QCoreApplication::sendEvent(b, &repeat);
    QCOMPARE(m_cnc->getFVariable(7070), 85.0);

    // A change that is missing and a target with three parts both leave the register alone, so
    // neither is read as a step of 0 or 1.
    b->target = QStringLiteral("7070/");
    b->gvarChangeHandler();
    b->target = QStringLiteral("7070/1/2");
    b->gvarChangeHandler();
    QCOMPARE(m_cnc->getFVariable(7070), 85.0);
}

void TstKSvgButtonHandlers::gvariableValueSet_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<double>("expected");

    // Both '=' and '/' separate the number from the value, and the two rows must give the same
    // result.
    QTest::newRow("n=value") << "5000=2.5" << 2.5;
    QTest::newRow("n/value") << "5000/2.5" << 2.5;
    QTest::newRow("colon is no separator") << "5000:2.5" << 7.0;
    QTest::newRow("value not a number") << "5000=abc" << 7.0;
    QTest::newRow("three parts") << "5000/1/2" << 7.0;
    // Numbers are read with a point whatever the language of the operator; "2,5" is refused and
    // not cut to 2.
    QTest::newRow("decimal comma") << "5000=2,5" << 7.0;
}

void TstKSvgButtonHandlers::gvariableValueSet()
{
    QFETCH(QString, target);
    QFETCH(double, expected);
    // 7 is the value that the refused rows must leave in place.
    m_cnc->setVariable(5000, 7);
    LogCapture log;
    button(target)->gvarVSetHandler();
    QCOMPARE(m_cnc->getFVariable(5000), expected);
    // Compares two truths, so it checks both ways: the line is logged when the value was set, and
    // is absent when the target was refused.
    QCOMPARE(log.contains(">>>>KSvgButton::gvarVSetHandler():: 5000 2.5"), expected == 2.5);
}

void TstKSvgButtonHandlers::boardVariables_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<QString>("warning");

    // Numbers above 255 are written with a smaller first number and a higher mask bit: 260 - 16 =
    // 244 with bit 16 set, 0x10000. Number 10 needs no such shift and uses bit 0.
    QTest::newRow("260 by the mask offset") << "260=7" << QStringList{"2 244 0x10000 7"} << "";
    QTest::newRow("10 in hexadecimal") << "10=0x10" << QStringList{"2 10 0x1 16"} << "";
    // The value goes out as 16 bits, so 70000 leaves 70000 - 65536 = 4464. It is cut, not refused.
    QTest::newRow("cut to 16 bits") << "10/70000" << QStringList{"2 10 0x1 4464"} << "";
    // The largest number the shifted form reaches: first 255 plus bit 16 is 271. From 272 on the
    // handler logs an error and writes nothing.
    QTest::newRow("271 the last") << "271=1" << QStringList{"2 255 0x10000 1"} << "";
    QTest::newRow("272 refused")
        << "272=1" << QStringList{}
        << "KSvgButton::cncVarHandler(): Error: Wrong variable number: 272";
    QTest::newRow("300 refused")
        << "300=1" << QStringList{}
        << "KSvgButton::cncVarHandler(): Error: Wrong variable number: 300";
    QTest::newRow("negative refused")
        << "-1=1" << QStringList{}
        << "KSvgButton::cncVarHandler(): Error: Wrong variable number: -1";
    QTest::newRow("value not a number") << "10=abc" << QStringList{} << "";
    // The quotes are part of the logged text, as the handler prints the target as a QString.
    QTest::newRow("one part") << "10" << QStringList{} << "Error parsing: cncvarHandler(): \"10\"";
}

void TstKSvgButtonHandlers::boardVariables()
{
    QFETCH(QString, target);
    QFETCH(QStringList, writes);
    QFETCH(QString, warning);
    MessageCollector messages;
    LogCapture log;
    button(target)->cncVarHandler();
    QCOMPARE(writeTexts(*m_cnc), writes);
    // Rows without a warning text are checked for their writes only. On failure the whole log is
    // printed, to show what was written instead.
    if (!warning.isEmpty())
        QVERIFY2(log.contains(warning), qPrintable(log.lines().join('\n')));
    // A button tells the operator nothing.
    QVERIFY(messages.messages().isEmpty());
}

void TstKSvgButtonHandlers::boardJogStep()
{
    // Number 208 is the jog step and takes another path: the core is asked to set the jog size.
    // The value is read as a fraction here, so 0.5 is kept.
    KSvgButton *b = button(QStringLiteral("208=0.5"));
    b->cncVarHandler();
    QCOMPARE(m_cnc->calls(), QStringList{"setJogSize 0.5"});

    // Clears the recorded setJogSize, so that the empty lists at the end speak for the second
    // press alone.
    m_cnc->clear();
    m_cnc->setVariable(5522, 1);
    m_cnc->setVariable(5523, 0.25);
    b->target = QStringLiteral("209=0");
    b->cncVarHandler();
    // With 209 the jog step register 5522 receives the content of 5523, 0.25, and not the 0
    // written in the target. It is done in the registers, with neither a core call nor a board
    // write.
    QCOMPARE(m_cnc->getFVariable(5522), 0.25);
    QVERIFY(m_cnc->calls().isEmpty());
    QVERIFY(m_cnc->writes().isEmpty());
}

void TstKSvgButtonHandlers::plcVariables_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QVector<quint16>>("mailbox");

    // The first word is 512 plus the index, so 3 gives 515. The value follows as two 16-bit words,
    // low one first: 70000 = 1 * 65536 + 4464.
    QTest::newRow("index 3, 70000") << "cnc-vm-variable-3/70000" << QVector<quint16>{515, 4464, 1};
    // 15 is the last index, 512 + 15 = 527. A value of -1 fills both words with ones, as a 32-bit
    // two's complement number does.
    QTest::newRow("index 15, -1") << "cnc-vm-variable-15/-1"
                                  << QVector<quint16>{527, 0xFFFF, 0xFFFF};
    QTest::newRow("index 16 refused") << "cnc-vm-variable-16/1" << QVector<quint16>{};
    // The second hyphen is read as a sign, so the index is -1 and is refused like 16.
    QTest::newRow("negative index refused") << "cnc-vm-variable--1/1" << QVector<quint16>{};
    // Unlike the G-variable and board targets, which accept 0x numbers, the index has to be
    // decimal.
    QTest::newRow("index is decimal") << "cnc-vm-variable-0x3/1" << QVector<quint16>{};
    QTest::newRow("value not a number") << "cnc-vm-variable-3/x" << QVector<quint16>{};
}

void TstKSvgButtonHandlers::plcVariables()
{
    QFETCH(QString, target);
    QFETCH(QVector<quint16>, mailbox);
    LogCapture log;
    // The target keeps its "cnc-vm-variable-" prefix; this handler takes it apart itself.
    button(target)->vmVarHandler();
    const QList<QVector<quint16>> sent = m_cnc->mailbox();
    // An expected empty mailbox stands for a refused target. It must send nothing and say so in
    // the log, so silence alone does not pass.
    if (mailbox.isEmpty()) {
        QVERIFY(sent.isEmpty());
        QVERIFY(log.contains("vmVarHandler:: parse Error:"));
    } else {
        // Compared as a list with one message in it, so a value sent twice would fail.
        QCOMPARE(sent, QList<QVector<quint16>>{mailbox});
    }
}

void TstKSvgButtonHandlers::deviceVariables()
{
    // The poller plays the display of device 5, variable 24, currently at 10. The step handlers
    // read their starting value from it.
    FakePoller shown(5, 24, 10);
    m_cnc->displayPollers << &shown;

    // Three parts set a value, device/variable/value; two parts name the variable for a step. The
    // presses below write 7, then 8, then 7 again, so the initial 10 is never a starting point.
    KSvgButton *b = button(QStringLiteral("5/24/7"));
    b->zeldevHandler();
    b->target = QStringLiteral("5/24");
    b->zeldevIncHandler();
    b->zeldevDecHandler();
    // Each written value reaches the display the next step starts from.
    QCOMPARE(writeTexts(*m_cnc),
             (QStringList{"5 0 0x1000000 7", "5 0 0x1000000 8", "5 0 0x1000000 7"}));
    QCOMPARE(shown.value(), 7);

    m_cnc->clear();
    // A set needs exactly a device, a variable and a number. 0x10000 is one above the largest
    // 16-bit number and is refused, not cut.
    for (const char *bad : {"5/24", "5/0x10000/1", "5/24/x"}) {
        b->target = bad;
        b->zeldevHandler();
    }
    // The steps want two parts only: a third one is an error here and not a step size.
    for (const char *bad : {"5/24/1", "5/x"}) {
        b->target = bad;
        b->zeldevIncHandler();
    }
    QVERIFY(m_cnc->writes().isEmpty());
}

void TstKSvgButtonHandlers::stepCopiesToAttachedItem()
{
    KXmlItem *feed = numberItem(QStringLiteral("feed"), 10, 2);
    KXmlItem *copy = numberItem(QStringLiteral("feed-copy"), 0);
    KSvgButton *b = button(QStringLiteral("feed"), {"attached=feed-copy"});
    b->incHandler();
    QCOMPARE(feed->Value, 12.0);
    // The attached item receives the new value, not a step of its own: it goes from 0 straight to
    // 12, though its own step is 1.
    QCOMPARE(copy->Value, 12.0);
    QCOMPARE(b->attachedItem(), copy);
    b->decHandler();
    b->decHandler();
    // Two steps down from 12 by 2 each.
    QCOMPARE(feed->Value, 8.0);
    QCOMPARE(copy->Value, 8.0);

    // Without an attached item the step alone; a missing item is skipped.
    KSvgButton *plain = button(QStringLiteral("feed"));
    plain->incHandler();
    QCOMPARE(feed->Value, 10.0);
    QCOMPARE(copy->Value, 8.0);
    KSvgButton *missing = button(QStringLiteral("no-such-item"), {"attached=feed-copy"});
    // Nothing is copied when the target item is missing, and the increment does not create it. The
    // toggle below behaves differently on this point.
    missing->incHandler();
    QCOMPARE(copy->Value, 8.0);
    QVERIFY(!m_cnc->getItem(QStringLiteral("no-such-item")));
}

void TstKSvgButtonHandlers::toggleCreatesMissingItem()
{
    KXmlItem *copy = numberItem(QStringLiteral("lamp-copy"), 5);
    KSvgButton *b = button(QStringLiteral("lamp"), {"attached=lamp-copy"});
    LogCapture log;
    // The first press only adds the item, with value 0; it does not turn it on. The attached item
    // keeps its 5, since there was no toggled value to copy.
    b->toggleHandler();
    QVERIFY(log.contains("No SLOT, ADD::: \"lamp\""));
    KXmlItem *lamp = m_cnc->getItem(QStringLiteral("lamp"));
    QVERIFY(lamp);
    QCOMPARE(lamp->Value, 0.0);
    QCOMPARE(copy->Value, 5.0);

    // From the second press on the item exists, so each press inverts it and copies the result.
    b->toggleHandler();
    QCOMPARE(lamp->Value, 1.0);
    QCOMPARE(copy->Value, 1.0);
    b->toggleHandler();
    QCOMPARE(lamp->Value, 0.0);
    QCOMPARE(copy->Value, 0.0);
}

void TstKSvgButtonHandlers::toggleOfSoftPlcItem()
{
    // Added through addPItem and not addItem, so the handler has to look beyond the main items. It
    // must change this item and not add a second one of the same name.
    KXmlItem *plc = m_cnc->addPItem(QStringLiteral("plc-var-pump"), 0);
    QVERIFY(plc);
    KSvgButton *b = button(QStringLiteral("plc-var-pump"));
    b->toggleHandler();
    QCOMPARE(plc->Value, 1.0);
    b->toggleHandler();
    QCOMPARE(plc->Value, 0.0);
}

void TstKSvgButtonHandlers::loadItem_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<double>("destination");

    // The destination comes first and the source second: the 250 of "preset" is copied into
    // "display-response-period".
    QTest::newRow("destination;source") << "display-response-period;preset" << 250.0;
    // Empty parts are removed before the count, so this still has two parts. The row with three
    // names has three and is refused.
    QTest::newRow("empty part dropped") << "display-response-period;;preset" << 250.0;
    QTest::newRow("leading separator dropped") << ";display-response-period;preset" << 250.0;
    QTest::newRow("source missing") << "display-response-period;no-source" << 100.0;
    QTest::newRow("one part") << "display-response-period" << 100.0;
    QTest::newRow("three parts") << "display-response-period;preset;preset" << 100.0;
}

void TstKSvgButtonHandlers::loadItem()
{
    QFETCH(QString, target);
    QFETCH(double, destination);
    KXmlItem *period = numberItem(QStringLiteral("display-response-period"), 100);
    // Starts the core's setting at the same 100 as the item, so that one expected number serves
    // for both comparisons, also in the rows that load nothing.
    m_cnc->display_response_period = 100;
    KXmlItem *preset = numberItem(QStringLiteral("preset"), 250);
    button(target)->loadItem();
    QCOMPARE(period->Value, destination);
    // Applied as a setting too.
    QCOMPARE(m_cnc->display_response_period, int(destination));
    // The source is read only; the copy must not run the other way.
    QCOMPARE(preset->Value, 250.0);

    // A missing destination is not created.
    button(QStringLiteral("no-destination;preset"))->loadItem();
    QVERIFY(!m_cnc->getItem(QStringLiteral("no-destination")));
}

void TstKSvgButtonHandlers::toggleItem_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");

    QTest::newRow("0.4 becomes 1") << "toggle-item:lamp" << 0.4 << 1.0;
    QTest::newRow("0.6 becomes 0") << "toggle-item:lamp" << 0.6 << 0.0;
    QTest::newRow("empty parts dropped") << "toggle-item::lamp" << 0.0 << 1.0;
    // The handler wants two parts and takes the second as the item name. A bare name has one part
    // and changes nothing.
    QTest::newRow("name alone is one part") << "lamp" << 0.0 << 0.0;
    QTest::newRow("three parts") << "toggle-item:lamp:x" << 0.0 << 0.0;
}

void TstKSvgButtonHandlers::toggleItem()
{
    QFETCH(QString, target);
    QFETCH(double, value);
    QFETCH(double, expected);
    KXmlItem *lamp = numberItem(QStringLiteral("lamp"), value);
    button(target)->toggleItem();
    QCOMPARE(lamp->Value, expected);
    // Run with every row: unlike toggleHandler, this action does not create a missing item.
    button(QStringLiteral("toggle-item:no-lamp"))->toggleItem();
    QVERIFY(!m_cnc->getItem(QStringLiteral("no-lamp")));
}

void TstKSvgButtonHandlers::itemSwitchAndSetVariable()
{
    // The target comes after the button is made: the item is found at the press.
    KXmlItem *mode = numberItem(QStringLiteral("mode"), 20);
    KSvgButton *b = button(QString());
    // The next entry is found from the current value, so 20 leads to 30, and after the last entry
    // the list starts again at 10.
    b->setSwitchData(QStringLiteral("10;20;30"));
    b->target = QStringLiteral("mode");
    b->itemSwitchHandler();
    QCOMPARE(mode->Value, 30.0);
    b->itemSwitchHandler();
    QCOMPARE(mode->Value, 10.0);

    m_cnc->setVariable(6300, 10);
    b->target = QStringLiteral("6300");
    // The same list now drives a register. The step again starts from the value found there, 10,
    // and gives 20.
    b->gvarSwitchHandler();
    QCOMPARE(m_cnc->getFVariable(6300), 20.0);

    KXmlItem *overspeed = numberItem(QStringLiteral("jog-overspeed"), 100);
    KSvgButton *set = button(QStringLiteral("jog-overspeed"));
    // handlerSetVariable writes the button's switchState into the target item, replacing the 100.
    set->switchState = 50;
    set->handlerSetVariable();
    QCOMPARE(overspeed->Value, 50.0);
}

void TstKSvgButtonHandlers::jobAndViewActions_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("jobCalls");
    QTest::addColumn<QVector<float>>("viewpoint");

    // Matches the viewpoint the test puts into the core, so these rows expect no change.
    const QVector<float> unchanged{1, 2, 3};
    QTest::newRow("load-file") << "load-file:/jobs/a.nc"
                               << QStringList{"loadJobShortFile /jobs/a.nc"} << unchanged;
    // The path is built from the two kglobal fields set in the test: root, profile, "macros", then
    // the file name.
    QTest::newRow("load-macro from the profile")
        << "load-macro:m.nc" << QStringList{"loadJobShortFile /home/op/profiles/mill/macros/m.nc"}
        << unchanged;
    // An action without a file name must not reach the core as a load of an empty name or of a
    // directory.
    QTest::newRow("load-file without a name") << "load-file:" << QStringList{} << unchanged;
    QTest::newRow("load-macro without a name") << "load-macro:" << QStringList{} << unchanged;
    QTest::newRow("3dview-custom")
        << "3dview-custom:30:40:50" << QStringList{} << QVector<float>{30, 40, 50};
    // These numbers are exact in a float, which the comparison needs because it compares the
    // vectors for equality.
    QTest::newRow("3dview-custom decimals")
        << "3dview-custom:-1.5:0:90" << QStringList{} << QVector<float>{-1.5, 0, 90};
    QTest::newRow("3dview-custom two numbers") << "3dview-custom:1:2" << QStringList{} << unchanged;
    QTest::newRow("3dview-custom not a number")
        << "3dview-custom:1:2:z" << QStringList{} << unchanged;
    QTest::newRow("other action") << "load-job:a.nc" << QStringList{} << unchanged;
}

void TstKSvgButtonHandlers::jobAndViewActions()
{
    QFETCH(QString, target);
    QFETCH(QStringList, jobCalls);
    QFETCH(QVector<float>, viewpoint);
    // kglobal is shared by the whole program, so a full copy is kept while the test changes the
    // profile paths.
    const kglobal_t saved = kglobal;
    kglobal.profilesRoot = QStringLiteral("/home/op/profiles");
    kglobal.currentProfile = QStringLiteral("mill");
    m_cnc->default_viewpoint[0] = 1;
    m_cnc->default_viewpoint[1] = 2;
    m_cnc->default_viewpoint[2] = 3;
    button(target)->actionHandler();
    // Restored before the first comparison on purpose: a failing QCOMPARE returns at once and
    // would leave the changed paths to the tests that follow.
    kglobal = saved;
    QCOMPARE(m_cnc->jobCalls, jobCalls);
    const QVector<float> now{m_cnc->default_viewpoint[0], m_cnc->default_viewpoint[1],
                             m_cnc->default_viewpoint[2]};
    QCOMPARE(now, viewpoint);
}

void TstKSvgButtonHandlers::keypadOnJogStep()
{
    m_cnc->setVariable(5522, 0.1);
    KSvgButton *b = button(QStringLiteral("cnc-gvariable-5522"), {"type=combo-numpad"});
    LogCapture log;
    b->numpadHandler();
    // The number at the end is 0 when no modal widget is open and 1 when one is.
    QVERIFY(log.contains("KSvgButton::numpadHandler() 0"));
    QVERIFY(b->openKeypad());
    QCOMPARE(b->openKeypad()->text(), QString("0.1"));
    QCOMPARE(b->openKeypad()->form(), 1);
    QCOMPARE(b->variableNumber(), 5522);
    accept(b, QStringLiteral("0.5"));
    // Variable 5522 is the jog step, so the entered value goes through setJogSize, as it does for
    // board variable 208, and not directly into the register.
    QCOMPARE(m_cnc->calls(), QStringList{"setJogSize 0.5"});
    // The button lets go of the keypad on acceptance, before the dialog is deleted.
    QVERIFY(!b->openKeypad());

    // Another G-variable goes straight into the register, and into its item.
    KXmlItem *item = numberItem(QStringLiteral("cnc-gvariable-6400"), 1);
    // The accepted keypad stays on the modal stack until its deletion.
    QTRY_VERIFY(m_cnc->modalPopups.isEmpty());
    // A colon after the action name works like the hyphen used before.
    b->target = QStringLiteral("cnc-gvariable:6400");
    b->numpadHandler();
    accept(b, QStringLiteral("2.5"));
    QCOMPARE(m_cnc->getFVariable(6400), 2.5);
    QCOMPARE(item->Value, 2.5);
}

void TstKSvgButtonHandlers::keypadKeepsABadLine()
{
    m_cnc->setVariable(5522, 0.1);
    KSvgButton *b = button(QStringLiteral("cnc-gvariable-5522"));
    b->numpadHandler();
    // A QPointer turns null when the dialog is deleted, which is how the test sees the deletion
    // without touching a dead object.
    QPointer<KQwertyDialog> keypad = b->openKeypad();
    LogCapture log;
    accept(b, QStringLiteral("abc"));
    QVERIFY(
        log.contains("numpadHandler(): Input Line error: Error (toDouble) conversion: \"abc\""));
    QVERIFY(m_cnc->calls().isEmpty());
    QCOMPARE(m_cnc->getFVariable(5522), 0.1);
    // After a refused line the button still points to the same keypad, unlike after an accepted
    // one. Both pointers become null when the deletion happens.
    QCOMPARE(b->openKeypad(), keypad.data());

    // The keypad deletes itself all the same; then a press opens a new one.
    QTRY_VERIFY(!keypad);
    QVERIFY(!b->openKeypad());
    b->numpadHandler();
    QVERIFY(b->openKeypad());
}

void TstKSvgButtonHandlers::keypadText_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // Integer formats round and do not cut off: 12.7 shows 13, and below 254.6 becomes 255, shown
    // as ff.
    QTest::newRow("%d rounds") << QStringList{"format=%d"} << 12.7 << "13";
    QTest::newRow("%d rounds halves away") << QStringList{"format=%d"} << -2.5 << "-3";
    QTest::newRow("%x rounds") << QStringList{"format=%x"} << 254.6 << "ff";
    QTest::newRow("fixed format") << QStringList{"format=%5.2f"} << 12.7 << "12.70";
    QTest::newRow("no format") << QStringList{} << 12.7 << "12.7";
    // Without a format six significant digits are kept, so seven-digit numbers turn to an exponent
    // and lose their last digit.
    QTest::newRow("no format, 6 digits") << QStringList{} << 1234567.0 << "1.23457e+06";
    // K multiplies the value on its way to the display: 1.5 * 10 = 15.
    QTest::newRow("scaled") << QStringList{"K=10"} << 1.5 << "15";
    // Giving a double to %s would be undefined behaviour in a printf call, so such a format is
    // ignored and the number is shown as if there were none.
    QTest::newRow("format of a string refused") << QStringList{"format=%s"} << 12.7 << "12.7";
    // A number of this size does not fit an int, so it must be caught before the conversion for
    // %d.
    QTest::newRow("no value shows 0") << QStringList{"format=%d"} << -1.8e77 << "0";
}

void TstKSvgButtonHandlers::keypadText()
{
    QFETCH(QStringList, attributes);
    QFETCH(double, value);
    QFETCH(QString, text);
    m_cnc->setVariable(6500, value);
    KSvgButton *b = button(QStringLiteral("cnc-gvariable-6500"), attributes);
    b->numpadHandler();
    QVERIFY(b->openKeypad());
    QCOMPARE(b->openKeypad()->text(), text);
}

void TstKSvgButtonHandlers::keypadPrompt_data()
{
    QTest::addColumn<bool>("withItem");
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QString>("prompt");

    QTest::newRow("no item") << false << QStringList{} << "+++";
    QTest::newRow("message alone") << true << QStringList{} << "Jog step";
    QTest::newRow("both bounds") << true << QStringList{"min=0", "max=10"} << "Jog step{0:10}";
    // A missing bound is shown as dots; the braces appear as soon as one of the two is set.
    QTest::newRow("no maximum") << true << QStringList{"min=0.01"} << "Jog step{0.01:...}";
    QTest::newRow("no minimum") << true << QStringList{"max=5"} << "Jog step{...:5}";
}

void TstKSvgButtonHandlers::keypadPrompt()
{
    QFETCH(bool, withItem);
    QFETCH(QStringList, attributes);
    QFETCH(QString, prompt);
    // Made here and not with button(), because one row needs a button without an item and the
    // others need the message on the item before the button exists.
    std::unique_ptr<KSvgButton> b;
    if (withItem) {
        m_items.push_back(std::make_unique<KXmlItem>());
        KXmlItem *item = m_items.back().get();
        setItemAttributes(*item, QStringList{"name=button"} + attributes);
        item->ConfirmMessages << QStringLiteral("Jog step");
        item->ConfirmLanguages << QStringLiteral("en");
        b = std::make_unique<KSvgButton>(nullptr, item);
    } else {
        // The keypad must open without an item to ask for a message, format or factor; it then
        // shows "+++".
        b = std::make_unique<KSvgButton>(nullptr, nullptr);
    }
    b->target = QStringLiteral("cnc-gvariable-5522");
    b->numpadHandler();
    QVERIFY(b->openKeypad());
    QCOMPARE(b->openKeypad()->message(), prompt);
}

void TstKSvgButtonHandlers::keypadOpensOnce()
{
    KSvgButton *b = button(QStringLiteral("cnc-gvariable-5522"));
    b->numpadHandler();
    KQwertyDialog *first = b->openKeypad();
    QVERIFY(first);
    b->numpadHandler();
    // The second press must neither replace the keypad nor stack another one on it, so both the
    // pointer and the number of visible dialogs are checked.
    QCOMPARE(b->openKeypad(), first);
    QCOMPARE(shownKeypads().size(), 1);

    first->reject();
    // The button forgets a rejected keypad at once, while the window may go a little later; hence
    // the waiting comparison that follows.
    QVERIFY(!b->openKeypad());
    QTRY_COMPARE(shownKeypads().size(), 0);
    b->numpadHandler();
    QVERIFY(b->openKeypad());
    QCOMPARE(shownKeypads().size(), 1);
    b->openKeypad()->reject();

    // Nothing opens while a modal widget is open, for either keypad.
    KWidget modal;
    m_cnc->modalPopups << &modal;
    LogCapture log;
    b->numpadHandler();
    QVERIFY(log.contains("KSvgButton::numpadHandler() 1"));
    b->numpadHandlerNamedVar();
    m_cnc->modalPopups.clear();
    QVERIFY(!b->openKeypad());
}

void TstKSvgButtonHandlers::keypadRefusedTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("warning");

    QTest::newRow("device variable, one part") << "zeldev-var:5"
                                               << "numpadHandler(): wrong action format:";
    QTest::newRow("device variable, not a number") << "zeldev-var:5/x"
                                                   << "numpadHandler(): Error (toInt) conversion:";
    // The target is well formed, but no poller shows variable 25. Without one there is no current
    // value to open the keypad with.
    QTest::newRow("device variable not displayed")
        << "device-variable:5/25"
        << "numpadHandler(): Given value isn't found in the registered list:";
    QTest::newRow("board variable not a number") << "cnc-variable:x"
                                                 << "numpadHandler(): Error (toInt) conversion:";
    QTest::newRow("G-variable not a number")
        << "cnc-gvariable-x"
        << "numpadHandler(): Index : Error (toInt) conversion:";
    QTest::newRow("unknown") << "spindle-speed"
                             << "numpadHandler(): Name isn't supported:";
}

void TstKSvgButtonHandlers::keypadRefusedTargets()
{
    QFETCH(QString, target);
    QFETCH(QString, warning);
    FakePoller shown(5, 24, 17);
    // Only 5/24 is displayed, so each device target below fails for its own reason and not for
    // lack of pollers.
    m_cnc->displayPollers << &shown;
    KSvgButton *b = button(target);
    LogCapture log;
    b->numpadHandler();
    QVERIFY2(log.contains(warning), qPrintable(log.lines().join('\n')));
    QVERIFY(!b->openKeypad());
    // Looks for any visible keypad as well, in case one was opened that the button does not know
    // about.
    QCOMPARE(shownKeypads().size(), 0);
}

void TstKSvgButtonHandlers::keypadActions_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("jobCalls");

    const QStringList none;
    // The typed line replaces %v without its surrounding blanks: " 12 " gives "G0 X12".
    QTest::newRow("direct run") << "direct-run:G0 X%v"
                                << "0"
                                << " 12 " << QStringList{"directRun G0 X12"} << none;
    // Each %v receives the same number, so one entry of 3 fills both X and Y.
    QTest::newRow("direct run, two lines") << "direct-run:G0 X%v;G1 Y%v"
                                           << "0"
                                           << " 3 " << QStringList{"directRun G0 X3;G1 Y3"} << none;
    // The keypad enters a number: text that is none runs nothing.
    QTest::newRow("direct run, two numbers") << "direct-run:G0 X%v;G1 Y%v"
                                             << "0"
                                             << " 1  2 " << none << none;
    // The line must be a number as a whole. Otherwise its text would be put into the program, and
    // everything after the semicolon would run as a command of its own.
    QTest::newRow("direct run, a second line") << "direct-run:G0 X%v"
                                               << "0"
                                               << "12;G0 Z-50" << none << none;
    QTest::newRow("direct run, an M code") << "direct-run:G0 X%v"
                                           << "0"
                                           << "M30" << none << none;
    QTest::newRow("direct run, nan") << "direct-run:G0 X%v"
                                     << "0"
                                     << "nan" << none << none;
    QTest::newRow("tool length Z") << "assign-tool-length-z"
                                   << "0"
                                   << "25" << none << QStringList{"assignToolLength 2 25"};
    // The manual variant adds the current Z work offset: 25 + 3.5 = 28.5. The plain Z and X rows
    // ignore it.
    QTest::newRow("manual tool length Z") << "assign-tool-length-manual-z"
                                          << "0"
                                          << "25" << none << QStringList{"assignToolLength 2 28.5"};
    QTest::newRow("tool length X") << "assign-tool-length-x"
                                   << "0"
                                   << "4" << none << QStringList{"assignToolLength 0 4"};
    QTest::newRow("tool length not a number") << "assign-tool-length-z"
                                              << "0"
                                              << "z" << none << none;
    // The keypad opens for Y as well, but accepting it assigns nothing; only X and Z lead to a
    // call.
    QTest::newRow("tool length of another axis") << "assign-tool-length-y"
                                                 << "0"
                                                 << "5" << none << none;
    // This keypad starts at 1 and not at 0.
    QTest::newRow("find part") << "player-find-part"
                               << "1"
                               << "2" << none << QStringList{"playerFindPart 2"};
    QTest::newRow("find part is decimal") << "player-find-part"
                                          << "1"
                                          << "0x2" << none << none;
}

void TstKSvgButtonHandlers::keypadActions()
{
    QFETCH(QString, target);
    QFETCH(QString, shown);
    QFETCH(QString, line);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, jobCalls);
    m_cnc->zOffset = 3.5;
    KSvgButton *b = button(target);
    b->numpadHandler();
    QVERIFY(b->openKeypad());
    QCOMPARE(b->openKeypad()->text(), shown);
    accept(b, line);
    QCOMPARE(m_cnc->calls(), calls);
    QCOMPARE(m_cnc->jobCalls, jobCalls);
    // None of them names a board variable.
    QVERIFY(m_cnc->writes().isEmpty());
    // Here the keypad is released even when its line was refused, unlike the keypads on variables,
    // which keep it.
    QVERIFY(!b->openKeypad());
}

void TstKSvgButtonHandlers::keypadVariables()
{
    // A device variable: shown from the device, written back to the same device.
    FakePoller shown(5, 24, 17);
    m_cnc->displayPollers << &shown;
    KSvgButton *device = button(QStringLiteral("zeldev-var:5/24"));
    device->numpadHandler();
    QVERIFY(device->openKeypad());
    QCOMPARE(device->openKeypad()->text(), QString("17"));
    QCOMPARE(device->keypadDevice(), 5);
    QCOMPARE(device->variableNumber(), 24);
    accept(device, QStringLiteral("30"));
    // Device 5, first number 0 and bit 24 in the mask, which together name variable 24.
    QCOMPARE(writeTexts(*m_cnc), QStringList{"5 0 0x1000000 30"});
    // The write is followed by exactly one refresh request to the poller, so that the display
    // shows the new value.
    QCOMPARE(shown.refreshes, QList<int>{300});

    // A board variable of the main board, scaled by the item's factor and rounded.
    m_cnc->clear();
    FakePoller board(2, 10, 40);
    m_cnc->displayPollers << &board;
    KSvgButton *variable = button(QStringLiteral("cnc-variable-10"), {"K=2"});
    // The accepted keypad stays on the modal stack until its deletion.
    QTRY_VERIFY(m_cnc->modalPopups.isEmpty());
    variable->numpadHandler();
    // Shown is 40 * 2 = 80. On acceptance the factor is taken out again: 15 / 2 = 7.5, rounded to
    // 8 for the write.
    QCOMPARE(variable->openKeypad()->text(), QString("80"));
    // The target names no device; 2 is filled in as the main board.
    QCOMPARE(variable->keypadDevice(), 2);
    accept(variable, QStringLiteral("15"));
    // The mask 0x400 is bit 10 on first number 0. The keypad thus addresses variable 10 in another
    // form than cncVarHandler, which uses first 10 and bit 0.
    QCOMPARE(writeTexts(*m_cnc), QStringList{"2 0 0x400 8"});

    // A line that is no number keeps the keypad and writes nothing; the display shows the
    // value written before.
    m_cnc->clear();
    // This button has no factor, so the stored 8 appears as it is.
    KSvgButton *other = button(QStringLiteral("direct-set-cnc-var:10"));
    // The accepted keypad stays on the modal stack until its deletion.
    QTRY_VERIFY(m_cnc->modalPopups.isEmpty());
    other->numpadHandler();
    QCOMPARE(other->openKeypad()->text(), QString("8"));
    LogCapture log;
    accept(other, QStringLiteral("ten"));
    QVERIFY(log.contains("numpadHandler(): Input Line error: Error (toInt) conversion: \"ten\""));
    QVERIFY(m_cnc->writes().isEmpty());
    QVERIFY(other->openKeypad());
}

void TstKSvgButtonHandlers::keypadItems()
{
    KXmlItem *feed = numberItem(QStringLiteral("feed"), 12);
    KSvgButton *b = button(QStringLiteral("item-feed"));
    b->numpadHandler();
    QCOMPARE(b->openKeypad()->text(), QString("12"));
    accept(b, QStringLiteral("30"));
    QCOMPARE(feed->Value, 30.0);

    // Applied as a setting too.
    KXmlItem *period = numberItem(QStringLiteral("display-response-period"), 100);
    QTRY_VERIFY(m_cnc->modalPopups.isEmpty());
    b->target = QStringLiteral("item:display-response-period");
    b->numpadHandler();
    accept(b, QStringLiteral("250"));
    QCOMPARE(period->Value, 250.0);
    QCOMPARE(m_cnc->display_response_period, 250);

    KXmlItem *plc = m_cnc->addPItem(QStringLiteral("plc-var-level"), 1);
    QTRY_VERIFY(m_cnc->modalPopups.isEmpty());
    // Only the leading "item-" is cut off; the remaining hyphens belong to the name
    // "plc-var-level".
    b->target = QStringLiteral("item-plc-var-level");
    b->numpadHandler();
    QCOMPARE(b->openKeypad()->text(), QString("1"));
    accept(b, QStringLiteral("4"));
    QCOMPARE(plc->Value, 4.0);

    QTRY_VERIFY(m_cnc->modalPopups.isEmpty());
    b->target = QStringLiteral("item-no-such-item");
    // A missing item does not stop the keypad from opening, unlike the refused targets above. The
    // error comes at acceptance, and the item is not created.
    b->numpadHandler();
    LogCapture log;
    accept(b, QStringLiteral("4"));
    QVERIFY(log.contains("NUMPAD_SET_ITEM: Error: not found: \"no-such-item\""));
    QVERIFY(!m_cnc->getItem(QStringLiteral("no-such-item")));
    QVERIFY(!b->openKeypad());
}

void TstKSvgButtonHandlers::namedItemKeypad()
{
    KXmlItem *feed = numberItem(QStringLiteral("feed"), 12.5);
    KSvgButton *b = button(QStringLiteral("feed"));
    // Here the target is the plain item name, without the "item-" prefix that numpadHandler
    // expects.
    b->numpadHandlerNamedVar();
    QVERIFY(b->openKeypad());
    QCOMPARE(b->openKeypad()->text(), QString("12.5"));
    QCOMPARE(b->openKeypad()->form(), 1);
    b->numpadHandlerNamedVar();
    QCOMPARE(shownKeypads().size(), 1);

    // A bad line leaves the item at 12.5. The keypad then has to disappear before the next press
    // can open a new one.
    accept(b, QStringLiteral("x"));
    QCOMPARE(feed->Value, 12.5);
    QTRY_VERIFY(!b->openKeypad());
    b->numpadHandlerNamedVar();
    accept(b, QStringLiteral("20"));
    QCOMPARE(feed->Value, 20.0);
    QVERIFY(!b->openKeypad());
}

void TstKSvgButtonHandlers::panelsPopupsAndUserScreens_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("popup shown") << "showPopup"
                                 << "speeds" << QStringList{"showPopup speeds"};
    QTest::newRow("popup toggled beside the button")
        << "togglePopup"
        << "speeds" << QStringList{"togglePopup speeds button"};
    QTest::newRow("panel shown") << "showZelWidget"
                                 << "teach" << QStringList{"showZelWidget teach"};
    QTest::newRow("panel hidden") << "hideZelWidget"
                                  << "teach" << QStringList{"hideZelWidget teach"};
    QTest::newRow("panel toggled") << "toggleZelWidget"
                                   << "teach" << QStringList{"toggleZelWidget teach"};
    // Without a name after "user" the screens get an empty one, hence the blank at the end of the
    // expected text. The toggle in the same situation makes no call.
    QTest::newRow("user screen") << "showUser"
                                 << "user" << QStringList{"showUser "};
    QTest::newRow("named user screen") << "showUser"
                                       << "user:service" << QStringList{"showUser service"};
    QTest::newRow("user screen not toggled") << "toggleUser"
                                             << "user" << QStringList{};
    QTest::newRow("named user screen toggled")
        << "toggleUser"
        << "user:service" << QStringList{"toggleUser service"};
    QTest::newRow("label edited") << "editThis"
                                  << "feed" << QStringList{"editThis feed"};
}

void TstKSvgButtonHandlers::panelsPopupsAndUserScreens()
{
    QFETCH(QString, slot);
    QFETCH(QString, target);
    QFETCH(QStringList, calls);
    KSvgButton *b = button(target);
    QVERIFY(QMetaObject::invokeMethod(b, slot.toLatin1().constData()));
    QCOMPARE(m_screens->calls, calls);
    // A popup is toggled only beside a widget.
    m_cnc->togglePopup(target, nullptr);
    // The list must be as before: the core stops a null caller, which the recording screens would
    // dereference.
    QCOMPARE(m_screens->calls, calls);

    // Without screens nothing is shown, and nothing fails.
    setZelGuiNeighbours(ZelGuiNeighbours());
    QVERIFY(QMetaObject::invokeMethod(b, slot.toLatin1().constData()));
    // The core now has no screens to pass the call to. The old recording object still exists, so a
    // call that reached it through a kept pointer would show up here.
    QCOMPARE(m_screens->calls, calls);
}

// The class has Q_OBJECT in a source file, so its moc output is included at the end; without it
// the slots that Qt Test looks up by name would have no meta-object.
ZEL_TEST(TstKSvgButtonHandlers)
#include "tst_ksvgbutton_handlers.moc"
