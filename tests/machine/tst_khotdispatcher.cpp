// The action dispatchers of screen items on the core object, and the core functions of the
// screens' named switches: coordinates, spindle and coolants.
#include <core/kxmlitem.h>
#include <machine/khotdispatcher.h>
#include <machine/zelcnc.h>
#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include <QPointer>
#include <QtTest>

namespace
{

// The core object with a record of the actions and PLC commands handed to it.
class DispatchCore : public ZelCNC
{
public:
    void applyAction(const QString &action, int number, KXmlItem *item, bool flag) override
    {
        calls << QStringLiteral("%1 %2 %3 %4")
                     .arg(action)
                     .arg(number)
                     .arg(item ? item->attribute("name") : QStringLiteral("-"))
                     .arg(flag);
    }
    void directPLC(const QString &name, int parameter, bool wait) override
    {
        calls << QStringLiteral("plc %1 %2 %3").arg(name).arg(parameter).arg(wait);
    }
    void directPLC(const QString &name, const QString &parameter, bool wait) override
    {
        calls << QStringLiteral("plc %1 %2 %3").arg(name, parameter).arg(wait);
    }
    QStringList calls;
};

} // namespace

class TstKHotDispatcher : public QObject
{
    Q_OBJECT

private slots:
    void itemDispatcher();
    void valueDispatcher();
    void spindleAndCoolants();
};

void TstKHotDispatcher::itemDispatcher()
{
    KXmlItem item;
    setItemAttributes(item, {"name=clamp", "action=plc-run:M71", "action2=plc-run:M72"});
    QPointer<KHotDispatcher> kept;
    {
        DispatchCore cnc;
        KHotDispatcher *dispatcher = cnc.appendHotItem(&item);
        kept = dispatcher;
        QCOMPARE(cnc.hotDispatchers, QList<KHotDispatcher *>{dispatcher});
        QCOMPARE(dispatcher->parent(), nullptr);
        QCOMPARE(dispatcher->item, &item);
        dispatcher->dispatch();
        dispatcher->dispatch2();
        dispatcher->dispatchToggle(true);
        dispatcher->dispatchToggle(false);
        QCOMPARE(cnc.calls, (QStringList{"plc-run:M71 0 clamp 0", "plc-run:M72 0 clamp 0",
                                         "plc-run:M71 0 clamp 1", "plc-run:M71 0 clamp 0"}));

        // No second action: nothing to run.
        cnc.calls.clear();
        KXmlItem single;
        setItemAttributes(single, {"action=direct-run:G0 X0"});
        cnc.appendHotItem(&single)->dispatch2();
        QVERIFY(cnc.calls.isEmpty());
        QCOMPARE(cnc.hotDispatchers.size(), 2);
    }
    // The core object deletes its dispatchers.
    QVERIFY(kept.isNull());
}

void TstKHotDispatcher::valueDispatcher()
{
    DispatchCore cnc;
    KHotDispatcher *dispatcher = cnc.appendHotItem("jog-overspeed-inc", "jog-speed");
    QCOMPARE(dispatcher->name, QString("jog-speed"));
    QCOMPARE(dispatcher->item, nullptr);
    dispatcher->dispatch();
    QCOMPARE(cnc.calls, QStringList{"jog-overspeed-inc 0 - 0"});
}

void TstKHotDispatcher::spindleAndCoolants()
{
    DispatchCore cnc;
    cnc.toggleButtonSpindle();
    cnc.toggleButtonSpindle();
    cnc.toggleButtonCCWSpindle();
    QCOMPARE(cnc.spindleToggleState, 2);
    // Whichever way it turns, the spindle switch stops it.
    cnc.toggleButtonSpindle();
    cnc.toggleButtonMist();
    cnc.toggleButtonFlood();
    cnc.toggleButtonMist();
    cnc.toggleButtonFlood();
    QCOMPARE(cnc.calls,
             (QStringList{"plc M03 #5524 1", "plc M05 #5524 1", "plc M04 #5524 1",
                          "plc M05 #5524 1", "plc M07 0 1", "plc M08 0 1", "plc M09 0 1",
                          "plc M09 0 1"}));

    QCOMPARE(cnc.coordinatesFlag, 0);
    cnc.toggleButtonCoordinates();
    QCOMPARE(cnc.coordinatesFlag, 1);
    cnc.toggleButtonCoordinates();
    QCOMPARE(cnc.coordinatesFlag, 0);
}

ZEL_TEST(TstKHotDispatcher)
#include "tst_khotdispatcher.moc"
