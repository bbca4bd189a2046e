/*
 * Checks the values the CAM code gets through camCore(), with a core object installed and without
 * one. One table drives most of it: a row pairs a function that reads a value with a function that
 * sets the matching field of a FakeCoreBase, and gives the expected result for both situations.
 * ScopedCoreObject decides which object is installed for the length of a block, so each reading
 * has to happen inside the right scope. A second test goes the other way and writes the nesting
 * sheet size through camCore().
 */
#include <cam/camcore.h>
#include <core/zelcncbase.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QtTest>

#include <functional>

using CoreReader = std::function<double(ZelCNCBase &)>;
using CoreSetter = std::function<void(FakeCoreBase &)>;
// QTest keeps table cells as QVariant values, so the function types must be metatypes before
// addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(CoreReader)
Q_DECLARE_METATYPE(CoreSetter)

// What the CAM reads of the core object: the defaults of a profile without the items while no
// profile is loaded, the core object's answers while one is.
class TstCamCore : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs the two slots by name: readers_data() fills the table, then readers() runs
    // once for each row.
    void readers_data();
    void readers();
    void nestingSheetSize();
};

void TstCamCore::readers_data()
{
    QTest::addColumn<CoreReader>("reader");
    QTest::addColumn<double>("withoutProfile");
    QTest::addColumn<CoreSetter>("set");
    QTest::addColumn<double>("withProfile");
    // The typed parameters turn each lambda into the std::function its column was declared with. A
    // bare lambda has a type of its own, and streaming it into the row would not match the column.
    auto row = [](const char *name, CoreReader reader, double defaults,
                  CoreSetter set, double value) {
        QTest::newRow(name) << reader << defaults << set << value;
    };
    row("mergeTolerance", [](ZelCNCBase &c) { return c.mergeTolerance(); }, 0.005,
        [](FakeCoreBase &f) { f.camMergeTolerance = 0.01; }, 0.01);
    row("contourMinLength", [](ZelCNCBase &c) { return c.contourMinLength(); }, 0.15,
        [](FakeCoreBase &f) { f.camContourMinLength = 0.2; }, 0.2);
    row("contourMinArea", [](ZelCNCBase &c) { return c.contourMinArea(); }, 0.008,
        [](FakeCoreBase &f) { f.camContourMinArea = 0.001; }, 0.001);
    row("importKerf", [](ZelCNCBase &c) { return c.importKerf(); }, 0.0,
        [](FakeCoreBase &f) { f.camImportKerf = 1.5; }, 1.5);
    row("importLeadSize", [](ZelCNCBase &c) { return c.importLeadSize(); }, 0.0,
        [](FakeCoreBase &f) { f.camImportLeadSize = 4; }, 4.0);
    row("importLeadRatio", [](ZelCNCBase &c) { return c.importLeadRatio(); }, 1.0,
        [](FakeCoreBase &f) { f.camImportLeadRatio = 0.5; }, 0.5);
    // Integer and bool readings are cast to double so that one column type serves every row. The
    // small whole numbers used here are exact in a double.
    row("importLeadStyle", [](ZelCNCBase &c) { return double(c.importLeadStyle()); }, 1.0,
        [](FakeCoreBase &f) { f.camImportLeadStyle = 2; }, 2.0);
    row("importOvercut", [](ZelCNCBase &c) { return double(c.importOvercut()); }, 0.0,
        [](FakeCoreBase &f) { f.camImportOvercut = 1; }, 1.0);
    row("importOvercutSize", [](ZelCNCBase &c) { return double(c.importOvercutSize()); },
        100.0, [](FakeCoreBase &f) { f.camImportOvercutSize = 50; }, 50.0);
    row("dxfTools", [](ZelCNCBase &c) { return double(c.dxfTools()); }, 0.0,
        [](FakeCoreBase &f) { f.camDxfTools = 1; }, 1.0);
    row("internalMode", [](ZelCNCBase &c) { return double(c.internalMode()); }, 0.0,
        [](FakeCoreBase &f) { f.camInternalMode = 1; }, 1.0);
    // This value has no named reader: it is fetched by its variable number, which the fake looks
    // up in its variables.
    row("kerf side G-variable", [](ZelCNCBase &c) { return double(c.getIVariable(8751)); },
        0.0, [](FakeCoreBase &f) { f.variables[8751] = 1; }, 1.0);
    row("nestingSheetWidth", [](ZelCNCBase &c) { return c.nestingSheetWidth(); }, 0.0,
        [](FakeCoreBase &f) { f.nestSheetWidth = 3000; }, 3000.0);
    row("nestingSheetHeight", [](ZelCNCBase &c) { return c.nestingSheetHeight(); }, 0.0,
        [](FakeCoreBase &f) { f.nestSheetHeight = 1500; }, 1500.0);
    row("nestingDistance", [](ZelCNCBase &c) { return c.nestingDistance(); }, 0.0,
        [](FakeCoreBase &f) { f.nestDistance = 0.2; }, 0.2);
    row("splineSegmentLength", [](ZelCNCBase &c) { return c.splineSegmentLength(); }, 0.01,
        [](FakeCoreBase &f) { f.camSplineSegmentLength = 0.5; }, 0.5);
    row("dxfPathOptimisation", [](ZelCNCBase &c) { return double(c.dxfPathOptimisation()); },
        0.0, [](FakeCoreBase &f) { f.camPathOptimisation = true; }, 1.0);
    row("inchDisplay", [](ZelCNCBase &c) { return double(c.inchDisplay()); }, 0.0,
        [](FakeCoreBase &f) { f.inch = 1; }, 1.0);
    row("machineType", [](ZelCNCBase &c) { return double(c.machineType()); }, 0.0,
        [](FakeCoreBase &f) { f.machine = 4; }, 4.0);
}

void TstCamCore::readers()
{
    QFETCH(CoreReader, reader);
    QFETCH(double, withoutProfile);
    QFETCH(CoreSetter, set);
    QFETCH(double, withProfile);
    {
        // The block ends the null installation before the fake is installed below.
        ScopedCoreObject none(nullptr);
        QCOMPARE(reader(camCore()), withoutProfile);
    }
    FakeCoreBase core;
    set(core);
    ScopedCoreObject scope(&core);
    // Comparing addresses shows that camCore() hands out the installed object itself. The cast
    // gives both sides the same pointer type, which QCOMPARE needs.
    QCOMPARE(&camCore(), static_cast<ZelCNCBase *>(&core));
    QCOMPARE(reader(camCore()), withProfile);
}

void TstCamCore::nestingSheetSize()
{
    FakeCoreBase core;
    {
        ScopedCoreObject scope(&core);
        camCore().setNestingSheetSize(40, 60);
    }
    // The values are read from the fake directly, after its scope has ended, so they must have
    // been stored in that object.
    QCOMPARE(core.nestingSheetWidth(), 40.0);
    QCOMPARE(core.nestingSheetHeight(), 60.0);
    // Without a profile nothing is kept.
    ScopedCoreObject none(nullptr);
    // The width reads 0, the default from the table, and not the 40 just passed in.
    camCore().setNestingSheetSize(40, 60);
    QCOMPARE(camCore().nestingSheetWidth(), 0.0);
}

ZEL_TEST(TstCamCore)
#include "tst_camcore.moc"
