// The process current set on the core object: the store's record, G-variable 7156 and its
// item, the switched-on units' Modbus register under plasma control 2 and the power-supply
// link under 3; the store's record queued on the link.
#include <support/corethreads.h>
#include "quietcutcharts.h"
#include "quietsupplylink.h"
#include "unitsrig.h"

#include <core/kxmlitem.h>
#include <machine/zelhelperfactories.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{

// The link's calls the current and the cut process make.
class CurrentLink : public QuietSupplyLink
{
public:
    // The list stays the test's own. The link writes through this pointer, so the list has to
    // outlive the core; each test declares it before the core.
    explicit CurrentLink(QStringList *calls) : m_calls(calls) {}
    void sendProcessCurrent() override { *m_calls << QStringLiteral("current"); }
    // Only the record's current goes into the entry, which is enough to tell a queued cutting
    // process from the bare "current" entry and to see which record was sent.
    void sendCutprocess(const CCutprocessData &record) override
    {
        *m_calls << QStringLiteral("process ") + record.processCurrent;
    }

private:
    QStringList *m_calls;
};

class SelectionCore : public ZelCNC
{
public:
    // The threads are stopped in this destructor's body, so they are down before the ZelCNC part
    // of the object is destroyed.
    ~SelectionCore() override { stopCoreThreads(*this); }
    // Builds a core whose power-supply link reports into the given list and whose cut charts are
    // the quiet ones.
    static std::unique_ptr<SelectionCore> make(QStringList *calls)
    {
        ZelHelperFactories factories;
        factories.hyperthermCom = [calls](ZelCNC *) { return new CurrentLink(calls); };
        factories.cutcharts = [](ZelCNC *) { return new QuietCutcharts; };
        // The factories are shared by all cores, so the test set is in force only while this core
        // is constructed. The previous set is put back right after, otherwise later tests would
        // build their helpers from it with a dangling list pointer.
        const ZelHelperFactories previous = setZelHelperFactories(factories);
        auto core = std::make_unique<SelectionCore>();
        setZelHelperFactories(previous);
        return core;
    }
};

} // namespace

class TstZelCNCSelection : public QObject
{
    Q_OBJECT

private slots:
    void currentWithoutModbusUnit();
    void currentOnTheSwitchedOnUnits();
    void currentOnTheLink();
    void cutProcessOnlyUnderTheLink();
};

void TstZelCNCSelection::currentWithoutModbusUnit()
{
    QStringList calls;
    std::unique_ptr<SelectionCore> cnc = SelectionCore::make(&calls);
    addStoppedUnits(*cnc, 2);
    // Variables 7101 and 7102 switch on units 0 and 1. With both on, the empty queues at the end
    // come from the Modbus device being 0 and not from idle units.
    cnc->setVariable(7101, 1);
    cnc->setVariable(7102, 1);
    cnc->plasma_control = 2;
    cnc->plasma_modbus_device = 0;
    // The item starts at 45 so that its change to 130 can be seen.
    cnc->addItem(QStringLiteral("cnc-gvariable-7156"), 45.0);
    LogCapture log;
    cnc->setPlasmaProcessCurrent(130);
    QCOMPARE(cnc->plasma_process_current, 130);
    QCOMPARE(cnc->cutcharts()->currentRecord().processCurrent, QStringLiteral("130"));
    QCOMPARE(cnc->getFVariable(7156), 130.0);
    QCOMPARE(cnc->getItem(QStringLiteral("cnc-gvariable-7156"))->Value, 130.0);
    QVERIFY(!log.contains("dev->setVariableX()"));
    QVERIFY(calls.isEmpty());
    for (int unit = 0; unit < 2; ++unit)
        QVERIFY(queuedUnitCommands(*cnc->multidev(unit)).isEmpty());
}

void TstZelCNCSelection::currentOnTheSwitchedOnUnits()
{
    QStringList calls;
    std::unique_ptr<SelectionCore> cnc = SelectionCore::make(&calls);
    addStoppedUnits(*cnc, 2);
    // Control mode, ratio and connection come from the item's attributes here, so they have to be
    // set before tabplasma_init() runs.
    KXmlItem *item = cnc->addItem(QStringLiteral("cnc-plasma-cutting-cfg"), QString());
    item->setAttribute(QStringLiteral("control"), QStringLiteral("2"));
    item->setAttribute(QStringLiteral("modbus-ratio"), QStringLiteral("1.5"));
    item->setAttribute(QStringLiteral("modbus-connected-to"), QStringLiteral("1"));
    cnc->tabplasma_init();
    // Only the second unit is switched on.
    cnc->setVariable(7101, 0);
    cnc->setVariable(7102, 1);
    // The returned commands are dropped on purpose: this takes out whatever the setup queued, so
    // that the checks below see only the current's write.
    for (int unit = 0; unit < 2; ++unit)
        queuedUnitCommands(*cnc->multidev(unit));
    LogCapture log;
    cnc->setPlasmaProcessCurrent(130);
    // Address 0x25, register 0x914 by default; round(1.5 x 130) = 195.
    QCOMPARE(log.count("dev->setVariableX()"), 1);
    // The log shows address and register in hex without a prefix, and the value in decimal.
    QVERIFY2(log.contains("dev->setVariableX() 25 914 195"), qPrintable(log.lines().join('|')));
    QVERIFY(queuedUnitCommands(*cnc->multidev(0)).isEmpty());
    QCOMPARE(queuedUnitCommands(*cnc->multidev(1)).size(), 1);
    QVERIFY(calls.isEmpty());
}

void TstZelCNCSelection::currentOnTheLink()
{
    QStringList calls;
    std::unique_ptr<SelectionCore> cnc = SelectionCore::make(&calls);
    cnc->plasma_control = 3;
    cnc->setPlasmaProcessCurrent(80);
    QCOMPARE(calls, QStringList{"current"});
    QCOMPARE(cnc->getFVariable(7156), 80.0);
    // Under control 1 the link gets no second call and the list keeps its single entry, while
    // variable 7156 still follows to 81.
    cnc->plasma_control = 1;
    cnc->setPlasmaProcessCurrent(81);
    QCOMPARE(calls, QStringList{"current"});
    QCOMPARE(cnc->getFVariable(7156), 81.0);
}

void TstZelCNCSelection::cutProcessOnlyUnderTheLink()
{
    QStringList calls;
    std::unique_ptr<SelectionCore> cnc = SelectionCore::make(&calls);
    // The current is written straight into the store's record. Going through
    // setPlasmaProcessCurrent() would bring in the current's own call, and the list is compared as
    // a whole.
    cnc->cutcharts()->currentRecord().processCurrent = QStringLiteral("200");
    cnc->plasma_control = 2;
    cnc->updateCutProcess();
    QVERIFY(calls.isEmpty());
    cnc->plasma_control = 3;
    cnc->updateCutProcess();
    QCOMPARE(calls, QStringList{"process 200"});
    // A changed gas console flow sends the process again.
    cnc->setGVariable(7662, 40);
    // The first send left the same text, so this line alone would pass without a new call; the
    // count of 2 below proves the second send.
    QCOMPARE(calls.last(), QStringLiteral("process 200"));
    QCOMPARE(calls.size(), 2);
}

ZEL_TEST(TstZelCNCSelection)
#include "tst_zelcnc_selection.moc"
