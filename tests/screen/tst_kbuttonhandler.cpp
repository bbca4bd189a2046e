/*
 * Turns action texts into button items, lets a handler parse them while it is constructed and runs
 * checkAction() to see the effect. The text becomes a type, a target and switch values, and these
 * lead to a write to a G-variable, a write to an item of the core object or a call of a panel
 * hook. The handler is not handed the core object, so init() creates one before each test and data
 * row. Target items must be added before the handler is built, and the button item must outlive
 * the handler, which keeps its pointer.
 */
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kbuttonhandler.h>
#include <support/itemattributes.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QSignalSpy>
#include <QtTest>
#include <memory>

// A handler that keeps what its hooks were asked.
class RecordingHandler : public KButtonHandler
{
public:
    // Parsing happens in the base constructor, so the fields are ready right after this. A hook
    // called from there would run the base version and not be recorded, because virtual calls do
    // not reach a derived class under construction.
    explicit RecordingHandler(KXmlItem *item) : KButtonHandler(item) {}
    void toggleZelWidgetS(QString name) override { hooks << "toggle:" + name; }
    void showZelWidgetS(QString name) override { hooks << "show:" + name; }
    void hideZelWidgetS(QString name) override { hooks << "hide:" + name; }
    void selfUpdate() override { hooks << "selfUpdate"; }
    QStringList hooks;
};

// A button item with the given action and data attributes.
static std::unique_ptr<KXmlItem> buttonItem(const QString &action, const QString &data = {})
{
    auto item = std::make_unique<KXmlItem>();
    QStringList attributes{"name=button", "action=" + action};
    // A null text leaves the attribute out, whereas an empty one that is not null would still be
    // written as "data=".
    if (!data.isNull())
        attributes << "data=" + data;
    setItemAttributes(*item, attributes);
    return item;
}

// The button behaviour on a real core object: parsing the action, the switch values, the four
// value behaviours and the panel hooks.
class TstKButtonHandler : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void switchData_data();
    void switchData();
    void parseAction_data();
    void parseAction();
    void gvariableSwitchCycles();
    void gvariableSwitchNeedsANumberAndValues_data();
    void gvariableSwitchNeedsANumberAndValues();
    void switchIndexAfterShorterData();
    void gvariableToggle_data();
    void gvariableToggle();
    void itemSwitchGoesThroughTheCoreObject();
    void itemToggleGoesThroughTheCoreObject_data();
    void itemToggleGoesThroughTheCoreObject();
    void itemActionsWithoutTheItem();
    void panelActionsAndUnknownAction();

private:
    std::unique_ptr<ZelCNC> m_cnc;
};

void TstKButtonHandler::init()
{
    m_cnc = std::make_unique<ZelCNC>();
}

void TstKButtonHandler::cleanup()
{
    // Frees the core object before init() makes the next; assigning alone would build the new one
    // while the old was still alive.
    m_cnc.reset();
}

void TstKButtonHandler::switchData_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<double>>("values");

    QTest::newRow("empty part and word skipped") << "0;;word;1" << QVector<double>{0, 1};
    QTest::newRow("order kept") << "30;10;20" << QVector<double>{30, 10, 20};
    QTest::newRow("decimals with blanks") << " 1.5;-2 ;0.25" << QVector<double>{1.5, -2, 0.25};
    // The part is dropped as a whole, not read as 1.
    QTest::newRow("decimal comma is no number") << "1,5;2" << QVector<double>{2};
    QTest::newRow("empty text") << "" << QVector<double>{};
}

void TstKButtonHandler::switchData()
{
    QFETCH(QString, text);
    QFETCH(QVector<double>, values);

    RecordingHandler handler(nullptr);
    // The 99 shows that the old values are replaced, even by an empty list.
    handler.switchData = {99};
    handler.setSwitchData(text);
    QCOMPARE(handler.switchData, values);
}

void TstKButtonHandler::parseAction_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("hasTargetItem");
    QTest::addColumn<QVector<double>>("values");

    const QVector<double> none;
    // Every row runs with the data "10;20;30", so this column tells which actions read it.
    const QVector<double> three{10, 20, 30};
    QTest::newRow("G-variable switch")
        << "cnc-gvariable-switch-6210" << 1 << "6210" << false << three;
    // With nothing after the prefix the action is not recognised, and the data is left unread.
    QTest::newRow("G-variable switch without number")
        << "cnc-gvariable-switch-" << 0 << "" << false << none;
    QTest::newRow("G-variable toggle reads the data")
        << "cnc-gvariable-toggle-6211" << 4 << "6211" << false << three;
    QTest::newRow("item switch") << "item-switch:panel-a" << 2 << "panel-a" << true << three;
    QTest::newRow("item switch of a missing item")
        << "item-switch:no-such-item" << 2 << "no-such-item" << false << three;
    QTest::newRow("item toggle ignores the data")
        << "toggle-item:panel-a" << 3 << "panel-a" << true << none;
    QTest::newRow("panel show") << "zelwidget-show:panel-a" << 5 << "panel-a" << true << none;
    // Only panel-a is added to the core object, so panel-b has no item; type and name are set all
    // the same.
    QTest::newRow("panel hide") << "zelwidget-hide:panel-b" << 6 << "panel-b" << false << none;
    QTest::newRow("panel toggle") << "zelwidget-toggle:panel-a" << 7 << "panel-a" << true << none;
    // The name is taken although the type stays 0, so a target alone does not mean a usable
    // action.
    QTest::newRow("panel without show, hide or toggle")
        << "zelwidget-panel-a" << 0 << "panel-a" << true << none;
    QTest::newRow("panel prefix alone") << "zelwidget-" << 0 << "" << false << none;
    QTest::newRow("prefixes are case-sensitive")
        << "Item-switch:panel-a" << 0 << "" << false << none;
    QTest::newRow("slot action") << "player-play" << 0 << "" << false << none;
}

void TstKButtonHandler::parseAction()
{
    QFETCH(QString, action);
    QFETCH(int, type);
    QFETCH(QString, target);
    QFETCH(bool, hasTargetItem);
    QFETCH(QVector<double>, values);

    KXmlItem *panel = m_cnc->addItem("panel-a", 0.0);
    auto item = buttonItem(action, "10;20;30");
    RecordingHandler handler(item.get());
    QCOMPARE(handler.actionText, action);
    QCOMPARE(handler.actionType, type);
    QCOMPARE(handler.target, target);
    // Compares the pointer: it must be the core object's own item, not a copy.
    QCOMPARE(handler.targetItem, hasTargetItem ? panel : nullptr);
    QCOMPARE(handler.switchData, values);
    QCOMPARE(handler.item, item.get());
}

void TstKButtonHandler::gvariableSwitchCycles()
{
    auto item = buttonItem("cnc-gvariable-switch-6210", "10;20;30");
    RecordingHandler handler(item.get());

    // 20 is entry 1, so the press writes entry 2, which is 30.
    m_cnc->setVariable(6210, 20);
    handler.checkAction();
    QCOMPARE(m_cnc->getFVariable(6210), 30.0);
    QCOMPARE(handler.switchIndex, 2);
    // The state is the index used, not the value written.
    QCOMPARE(handler.switchState, 2.0);

    handler.checkAction();
    // 30 is the last entry, so the next one wraps round to entry 0.
    QCOMPARE(m_cnc->getFVariable(6210), 10.0);
    QCOMPARE(handler.switchState, 0.0);

    // A value in none of the entries goes on after the last index used (0).
    m_cnc->setVariable(6210, 25);
    handler.checkAction();
    QCOMPARE(m_cnc->getFVariable(6210), 20.0);
    QCOMPARE(handler.switchIndex, 1);

    // Within 1e-6 counts as the entry.
    m_cnc->setVariable(6210, 10.0000005);
    handler.checkAction();
    // 20 proves the match with entry 0. Had 10.0000005 counted as unknown, the last index 1 would
    // have led on to entry 2 and 30.
    QCOMPARE(m_cnc->getFVariable(6210), 20.0);
    QVERIFY(handler.hooks.isEmpty());
}

void TstKButtonHandler::gvariableSwitchNeedsANumberAndValues_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("data");

    // Parsing accepts any text after the prefix as type 1; whether it is a number matters only
    // when the action runs.
    QTest::newRow("target no number") << "cnc-gvariable-switch-x6210"
                                      << "10;20";
    // No part is a number, so the list is empty and there is no entry to go on to.
    QTest::newRow("no values") << "cnc-gvariable-switch-6210"
                               << ";word;";
}

void TstKButtonHandler::gvariableSwitchNeedsANumberAndValues()
{
    QFETCH(QString, action);
    QFETCH(QString, data);

    auto item = buttonItem(action, data);
    RecordingHandler handler(item.get());
    QCOMPARE(handler.actionType, 1);
    // 7 is in neither set of data, so any write would show.
    m_cnc->setVariable(6210, 7);
    handler.checkAction();
    QCOMPARE(m_cnc->getFVariable(6210), 7.0);
    QCOMPARE(handler.switchIndex, 0);
}

void TstKButtonHandler::switchIndexAfterShorterData()
{
    auto item = buttonItem("cnc-gvariable-switch-6210", "10;20;30;40");
    RecordingHandler handler(item.get());
    m_cnc->setVariable(6210, 30);
    handler.checkAction();
    // 30 is entry 2, which leaves the last index at 3, the highest of four entries.
    QCOMPARE(handler.switchIndex, 3);

    // New values shorter than the last index: a value in none of them starts them over.
    handler.setSwitchData("1;2");
    m_cnc->setVariable(6210, 99);
    handler.checkAction();
    // The old index 3 lies outside the two new values and must not be used to read them; the
    // switch begins again with entry 0, which is 1.
    QCOMPARE(m_cnc->getFVariable(6210), 1.0);
    QCOMPARE(handler.switchIndex, 0);
}

void TstKButtonHandler::gvariableToggle_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<double>("held");
    QTest::addColumn<double>("expected");

    QTest::newRow("0.4 reads 0") << "cnc-gvariable-toggle-6212" << 0.4 << 1.0;
    QTest::newRow("0 to 1") << "cnc-gvariable-toggle-6212" << 0.0 << 1.0;
    QTest::newRow("1 to 0") << "cnc-gvariable-toggle-6212" << 1.0 << 0.0;
    // The toggle is no exchange of two values: whatever does not read as 0 becomes 0.
    QTest::newRow("any other value to 0") << "cnc-gvariable-toggle-6212" << 7.0 << 0.0;
    // 0x1844 is 4096 + 2048 + 64 + 4 = 6212, the variable the test reads.
    QTest::newRow("number in hexadecimal") << "cnc-gvariable-toggle-0x1844" << 0.0 << 1.0;
    // Held at 0 because a working toggle would then write 1; the 0 shows that nothing was written.
    QTest::newRow("target no number") << "cnc-gvariable-toggle-62x12" << 0.0 << 0.0;
}

void TstKButtonHandler::gvariableToggle()
{
    QFETCH(QString, action);
    QFETCH(double, held);
    QFETCH(double, expected);

    auto item = buttonItem(action);
    RecordingHandler handler(item.get());
    m_cnc->setVariable(6212, held);
    handler.checkAction();
    QCOMPARE(m_cnc->getFVariable(6212), expected);
}

void TstKButtonHandler::itemSwitchGoesThroughTheCoreObject()
{
    // An item with a range the core object's write keeps to.
    KXmlItem *target = m_cnc->addItem("switch-target", 20.0);
    // The upper limit lies below the entry 300, so a write past the core object's range check
    // would be seen.
    target->Minimum = 0;
    target->Maximum = 100;
    auto item = buttonItem("item-switch:switch-target", "10;20;300");
    RecordingHandler handler(item.get());
    QCOMPARE(handler.targetItem, target);
    // Adding the item may have set the mark already, so it is cleared to let only the action set
    // it.
    m_cnc->registry().setVariablesChanged(false);
    QSignalSpy changed(m_cnc.get(), &ZelCNC::itemValueChanged);

    handler.checkAction();
    // 20 is entry 1, so entry 2 is chosen. Its 300 is cut to the maximum 100, while the state
    // keeps the index.
    QCOMPARE(handler.switchState, 2.0);
    QCOMPARE(target->Value, 100.0);
    // The core object announced the item and marked its document.
    QCOMPARE(changed.count(), 1);
    QVERIFY(m_cnc->registry().variablesChanged());
    QCOMPARE(handler.hooks, QStringList{"selfUpdate"});

    // The item holds none of the values now: the index after the last one used wraps to 0.
    handler.checkAction();
    // 100 is not among 10, 20 and 300; after index 2 comes 3, which wraps to entry 0.
    QCOMPARE(target->Value, 10.0);
    QCOMPARE(handler.switchIndex, 0);
}

void TstKButtonHandler::itemToggleGoesThroughTheCoreObject_data()
{
    QTest::addColumn<double>("held");
    QTest::addColumn<double>("expected");

    QTest::newRow("0.4 rounds to 0") << 0.4 << 1.0;
    // Halves round away from zero here and in the next row, and neither 1 nor -1 is 0, so both
    // give 0. Cutting off the decimals would make them 0 and the result 1.
    QTest::newRow("0.5 rounds to 1") << 0.5 << 0.0;
    QTest::newRow("-0.5 rounds to -1") << -0.5 << 0.0;
    QTest::newRow("1 to 0") << 1.0 << 0.0;
}

void TstKButtonHandler::itemToggleGoesThroughTheCoreObject()
{
    QFETCH(double, held);
    QFETCH(double, expected);

    KXmlItem *target = m_cnc->addItem("toggle-target", held);
    // Wide enough for the held values and for both results, so the range does not affect what is
    // compared.
    target->Minimum = -10;
    target->Maximum = 10;
    auto item = buttonItem("toggle-item:toggle-target");
    RecordingHandler handler(item.get());
    m_cnc->registry().setVariablesChanged(false);
    QSignalSpy changed(m_cnc.get(), &ZelCNC::itemValueChanged);
    LogCapture log;

    handler.checkAction();
    QCOMPARE(target->Value, expected);
    // For a toggle the state is the new value, unlike the index a switch keeps.
    QCOMPARE(handler.switchState, expected);
    QCOMPARE(changed.count(), 1);
    QVERIFY(m_cnc->registry().variablesChanged());
    QVERIFY(log.contains("KButtonHandler::itemToggleHandler__()"));
}

// Without the target item the action still has its type, but running it changes no state and calls
// no hook.
void TstKButtonHandler::itemActionsWithoutTheItem()
{
    for (const char *action : {"item-switch:no-such-item", "toggle-item:no-such-item"}) {
        auto item = buttonItem(action, "1;2");
        RecordingHandler handler(item.get());
        handler.checkAction();
        QCOMPARE(handler.switchState, 0.0);
        QCOMPARE(handler.switchIndex, 0);
        QVERIFY(handler.hooks.isEmpty());
        // The lookup must not create the item it fails to find.
        QVERIFY(!m_cnc->getItem("no-such-item"));
    }
}

void TstKButtonHandler::panelActionsAndUnknownAction()
{
    QStringList hooks;
    // None of these names is an item of the core object: the hook gets the name and does not
    // depend on targetItem.
    for (const char *action :
         {"zelwidget-show:left", "zelwidget-hide:middle", "zelwidget-toggle:right"}) {
        auto item = buttonItem(action);
        RecordingHandler handler(item.get());
        handler.checkAction();
        hooks << handler.hooks;
    }
    QCOMPARE(hooks, QStringList({"show:left", "hide:middle", "toggle:right"}));

    // No show, hide or toggle follows the prefix, so the type is 0 and the run ends in a log line
    // instead of a hook.
    auto item = buttonItem("zelwidget-left");
    RecordingHandler handler(item.get());
    LogCapture log;
    handler.checkAction();
    QVERIFY(handler.hooks.isEmpty());
    QVERIFY(log.contains("KButtonHandler::checkAction()::UNKNOWN ACTION: 0"));
}

ZEL_TEST(TstKButtonHandler)
#include "tst_kbuttonhandler.moc"
