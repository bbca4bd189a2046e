// A G-variable the soft PLC writes is kept by the next save of the variables document.
#include <plc/softplchost.h>
#include <support/zeltestregistry.h>

// The profile fixture of the core object's tests.
#include <machine/profilerig.h>

#include <core/kitemregistry.h>
#include <core/kxmlitem.h>
#include <support/xmlfixture.h>

#include <QtTest>

class TestSoftPlcHostSave : public QObject
{
    Q_OBJECT

private slots:
    void writtenVariableReachesTheSave();
};

// 1234 has no item in the fixture: the save adds one only for the variable the PLC wrote,
// not for 1235 set by the core object itself.
void TestSoftPlcHostSave::writtenVariableReachesTheSave()
{
    ProfileRig rig;
    const QString main = rig.path("cnc-variables.xml");
    TestCore core;
    core.loadXMLs();
    SoftPlcHost host(&core);
    host.GVarSet(1234, 9);
    core.setVariable(1235, 4);
    host.GVarSet(100, 42);

    core.saveXmlXConfig();
    QVERIFY(QTest::qWaitFor([&] { return core.xWrites.load() >= 1; }, 10000));

    KItemRegistry registry;
    QVERIFY(parseXmlFile(main, [&](QXmlStreamReader &reader, const QString &name) {
        registry.parseSettings(reader, registry.variablesDocument(), name, nullptr);
    }));
    QVERIFY(registry.getItem("cnc-gvariable-1234"));
    QCOMPARE(registry.getItem("cnc-gvariable-1234")->Value, 9.0);
    QVERIFY(!registry.getItem("cnc-gvariable-1235"));
    QCOMPARE(registry.getItem("cnc-gvariable-100")->Value, 42.0);
}

ZEL_TEST(TestSoftPlcHostSave)
#include "tst_softplchost_save.moc"
