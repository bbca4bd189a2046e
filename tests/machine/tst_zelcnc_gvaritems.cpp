// G-variables bound to profile items: the writes of buttons and keypads, the step change, the
// plain store from an item name, the tool length sensor's position items, the PID task items
// of the external units and the loaded item list by index.
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <support/zeltestregistry.h>

#include <QSignalSpy>
#include <QtTest>
#include <cmath>

class TstZelCNCGVarItems : public QObject
{
    Q_OBJECT

private slots:
    void setGvariableItem();
    void changeGVarItem();
    void changeGVarItemWithoutItem();
    void updateGVariableFromItem_data();
    void updateGVariableFromItem();
    void applyGVar2Xml();
    void updateXItem();
    void loadedItemList();
};

void TstZelCNCGVarItems::setGvariableItem()
{
    ZelCNC cnc;
    // No item: not even the variable is written.
    cnc.setGvariableItem(7100, 5);
    QCOMPARE(cnc.getFVariable(7100), 0.0);

    KXmlItem *item = cnc.addItem("cnc-gvariable-6200", 1.0);
    item->Minimum = 0;
    item->Maximum = 100;
    cnc.setGvariableItem(6200, 40);
    QCOMPARE(cnc.getFVariable(6200), 40.0);
    QCOMPARE(item->Value, 40.0);
    // An item already holding the value writes nothing.
    cnc.setVariable(6200, 3);
    cnc.setGvariableItem(6200, 40);
    QCOMPARE(cnc.getFVariable(6200), 3.0);
}

void TstZelCNCGVarItems::changeGVarItem()
{
    ZelCNC cnc;
    KXmlItem *item = cnc.addItem("cnc-gvariable-7030", 3000.0);
    item->Step = 10;
    item->Minimum = 0;
    item->Maximum = 100000;
    cnc.setVariable(7030, 1234);
    cnc.registry().setVariablesChanged(false);
    QSignalSpy changed(&cnc, &ZelCNC::itemValueChanged);

    // The step goes from the item's value, not from what the feed speed held.
    QCOMPARE(cnc.changeGVarItem(7030, 1), 3010.0);
    QCOMPARE(item->Value, 3010.0);
    QCOMPARE(cnc.getFVariable(7030), 3010.0);
    // The feed speed's own effect announces its item too; the bound item's text comes last.
    QVERIFY(!changed.isEmpty());
    QCOMPARE(changed.last().at(0).toString(), item->message());
    QVERIFY(cnc.registry().variablesChanged());

    QCOMPARE(cnc.changeGVarItem(7030, -2), 2990.0);
    QCOMPARE(cnc.getFVariable(7030), 2990.0);
}

void TstZelCNCGVarItems::changeGVarItemWithoutItem()
{
    ZelCNC cnc;
    cnc.setVariable(6301, 7.5);
    QCOMPARE(cnc.changeGVarItem(6301, -1), 6.5);
    QCOMPARE(cnc.getFVariable(6301), 6.5);
    QVERIFY(!cnc.getItem("cnc-gvariable-6301"));
}

void TstZelCNCGVarItems::updateGVariableFromItem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("stored");
    QTest::newRow("first") << "cnc-gvariable-1" << 1 << true;
    QTest::newRow("last") << "cnc-gvariable-15999" << 15999 << true;
    QTest::newRow("zero") << "cnc-gvariable-0" << 0 << false;
    QTest::newRow("beyond") << "cnc-gvariable-16000" << 16000 << false;
    QTest::newRow("not a number") << "cnc-gvariable-12a" << 12 << false;
    QTest::newRow("other family") << "cnc-svariable-12" << 12 << false;
}

void TstZelCNCGVarItems::updateGVariableFromItem()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QFETCH(bool, stored);
    ZelCNC cnc;
    cnc.updateGVariableFromItem(name, 42);
    QCOMPARE(cnc.getFVariable(number) == 42.0, stored);
}

void TstZelCNCGVarItems::applyGVar2Xml()
{
    ZelCNC cnc;
    const QString prefix = "cnc-tool-length-sensor-position-";
    cnc.addItem(prefix + "1", 1.0);
    cnc.addItem(prefix + "y", 2.0);
    cnc.addItem(prefix + "6", 6.0);
    cnc.addItem(prefix + "u", 7.0);
    cnc.setVariable(5472, 12.5);
    cnc.setVariable(5477, 99);

    cnc.applyGVar2Xml(5477);
    QCOMPARE(cnc.getItem(prefix + "6")->Value, 6.0);
    QCOMPARE(cnc.getItem(prefix + "u")->Value, 7.0);

    cnc.applyGVar2Xml(5472);
    QVERIFY(!cnc.getItem(prefix + "y"));
    QVERIFY(cnc.getItem(prefix + "1"));
    QCOMPARE(cnc.getItem(prefix + "1")->Value, 12.5);

    // Axis z: both names missing, the digit item is made.
    cnc.setVariable(5473, -3);
    cnc.applyGVar2Xml(5473);
    QCOMPARE(cnc.getItem(prefix + "2")->Value, -3.0);
    QVERIFY(!cnc.getItem(prefix + "z"));
}

void TstZelCNCGVarItems::updateXItem()
{
    ZelCNC cnc;
    auto task = [](int device, int channel, int id) {
        autogas_pid_task_t t;
        t.device = device;
        t.channel = quint8(channel);
        t.id = id;
        t.setValue = 5;
        t.selector = 1;
        return t;
    };
    cnc.multidev_pid_tasks << task(2, 3, 4) << task(1, 3, 4) << task(1, 3, 4) << task(1, 4, 3);
    KXmlItem item;
    item.setAttribute("name", "multidev-pid-task-1-3-9-4");
    item.KId = ZelCNC::K_ID_MULTIDEV_PID_TASK;
    item.KIdParam = (1 << 24) | (3 << 16) | (9 << 8) | 4;

    cnc.updateXItem(&item, 1);
    QCOMPARE(cnc.multidev_pid_tasks[1].setValue, 417.0);
    QCOMPARE(int(cnc.multidev_pid_tasks[1].selector), 9);
    // Only the first match; other units and channels keep theirs.
    QCOMPARE(cnc.multidev_pid_tasks[2].setValue, 5.0);
    QCOMPARE(cnc.multidev_pid_tasks[0].setValue, 5.0);
    QCOMPARE(cnc.multidev_pid_tasks[3].setValue, 5.0);
    QVERIFY(cnc.multidevPidTimer()->isActive());
    QCOMPARE(cnc.multidevPidTimer()->interval(), 200);

    // Another kind: nothing.
    cnc.multidevPidTimer()->stop();
    item.KId = -1;
    cnc.updateXItem(&item, 2);
    QCOMPARE(cnc.multidev_pid_tasks[1].setValue, 417.0);
    QVERIFY(!cnc.multidevPidTimer()->isActive());
}

void TstZelCNCGVarItems::loadedItemList()
{
    ZelCNC cnc;
    KXmlItem item;
    item.Value = 2.5;
    cnc.configItems << item;
    item.Value = -1.5;
    cnc.configItems << item;
    QCOMPARE(cnc.getXItemDValue(0), 2.5);
    QCOMPARE(cnc.getXItemValue(0), 3);
    QCOMPARE(cnc.getXItemValue(1), -2);
    QCOMPARE(cnc.getXItemValue(-1), 0);
    QCOMPARE(cnc.getXItemDValue(2), 0.0);
}

ZEL_TEST(TstZelCNCGVarItems)
#include "tst_zelcnc_gvaritems.moc"
