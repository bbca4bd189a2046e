/*
 * Each test builds its own ZelCNC on the stack, drives it through public calls and reads the
 * effect back through signals, timers, the item registry or the global zelcnc pointer. Tests that
 * need items first load an XML fixture into one of the registry's documents, and the document
 * passed in sets which one the parser works with. Signal spies are attached after loading, so
 * their counts cover only the calls under test.
 */
#include <core/debuglog.h>
#include <core/kglobal.h>
#include <core/kxmlconfig.h>
#include <machine/zelcnc.h>
#include <nc/macrolist.h>
#include <support/testfiles.h>
#include <support/xmlfixture.h>
#include <support/zeltestregistry.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

// The core object saves for real: a document read from a fixture takes a file name in a
// scratch folder, so that no save writes into the fixtures.
static bool loadFixture(ZelCNC &cnc, KXmlConfig *doc, const QString &file)
{
    // Static, so the folder outlives this call and the file names handed to the documents stay
    // usable when a save timer fires later.
    static QTemporaryDir scratch;
    return parseXmlFile(
        QStringLiteral(ZEL_TEST_DATA "/") + file, [&](QXmlStreamReader &reader, const QString &) {
            cnc.parseSettings(reader, doc, scratch.filePath(file), &cnc.configItems);
        });
}

// The core object: its life switches the debug log and the global pointer, and its registry
// members reach the documents, the signals and the save and push timers.
class TstZelCNC : public QObject
{
    Q_OBJECT

private slots:
    void lifetimeSwitchesLogAndGlobal();
    void itemSignals();
    void boundItemsWriteTheRegisterFile();
    // Qt Test matches the _data suffix to burstGivesOneRequest and calls this for its rows, not as
    // a test of its own.
    void burstGivesOneRequest_data();
    void burstGivesOneRequest();
    void thcSwitch();
    void listsAreTheRegistrysLists();
    void servesTheProfileMacros();
    void ncPointerReachesTheEngines();
};

void TstZelCNC::lifetimeSwitchesLogAndGlobal()
{
    QVERIFY(!zelcnc);
    // Cleared first, so that a true value inside the block can only come from the object's
    // construction.
    IsDebug.store(false);
    {
        ZelCNC cnc;
        QCOMPARE(zelcnc, static_cast<ZelCNCBase *>(&cnc));
        QVERIFY(IsDebug.load());
    }
    QVERIFY(!zelcnc);
    QVERIFY(!IsDebug.load());
}

void TstZelCNC::itemSignals()
{
    ZelCNC cnc;
    KItemRegistry &r = cnc.registry();
    QVERIFY(loadFixture(cnc, r.variablesDocument(), "variables.xml"));
    QVERIFY(loadFixture(cnc, r.plcDocument(), "plc.xml"));
    QSignalSpy changed(&cnc, &ZelCNC::itemValueChanged);
    QSignalSpy plcChanged(&cnc, &ZelCNC::itemPlcValueChanged);

    // The value goes to 120 here; the later step of 100 would make 220 and ends at 200. The
    // signal's first argument is the item's display text, not its key.
    QVERIFY(cnc.setItem("feed-override", 120.0));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QString("Feed override"));
    // Clamped at the maximum by a step change.
    QCOMPARE(cnc.changeItem("feed-override", 100), 200.0);
    QCOMPARE(changed.count(), 2);
    QVERIFY(cnc.registry().variablesChanged());

    QVERIFY(cnc.setPItem("plc-var-pressure", 3.0));
    QCOMPARE(plcChanged.count(), 1);
    QCOMPARE(plcChanged.at(0).at(0).toString(), QString("Pressure"));
    // Toggling a non-zero value gives zero: 3.0 becomes 0.0. PLC items announce on their own
    // signal, so the count for ordinary items stays at 2.
    cnc.toggleItem(cnc.getPItem("plc-var-pressure"));
    QCOMPARE(cnc.getPItemValue("plc-var-pressure"), 0.0);
    QCOMPARE(plcChanged.count(), 2);
    QCOMPARE(changed.count(), 2);

    // Storing without announcing.
    cnc.addItem("feed-override", 500.0);
    // 500 is above the 200 where the step stopped, so addItem stores the value without limiting
    // it.
    QCOMPARE(cnc.getItem("feed-override")->Value, 500.0);
    QCOMPARE(changed.count(), 2);
}

void TstZelCNC::boundItemsWriteTheRegisterFile()
{
    ZelCNC cnc;
    QVERIFY(loadFixture(cnc, cnc.registry().variablesDocument(), "variables.xml"));
    cnc.setItem("cnc-gvariable-100", 20.0);
    QCOMPARE(cnc.getFVariable(100), 10.0);
    // addItem leaves the register at 10.0, while set123Item below does write its 7.0 through.
    cnc.addItem("cnc-gvariable-100", 4.0);
    QCOMPARE(cnc.getFVariable(100), 10.0);
    QVERIFY(cnc.set123Item("cnc-gvariable-100", 7.0));
    QCOMPARE(cnc.getFVariable(100), 7.0);
    QCOMPARE(cnc.getIVariable(100), 7);
}

void TstZelCNC::burstGivesOneRequest_data()
{
    QTest::addColumn<bool>("tools");
    QTest::addColumn<int>("interval");
    QTest::newRow("tools save") << true << 100;
    QTest::newRow("PLC push") << false << 50;
}

void TstZelCNC::burstGivesOneRequest()
{
    QFETCH(bool, tools);
    ZelCNC cnc;
    KItemRegistry &r = cnc.registry();
    QVERIFY(tools ? loadFixture(cnc, r.toolsDocument(), "variables.xml")
                  : loadFixture(cnc, r.plcDocument(), "plc.xml"));
    QTimer *timer = tools ? r.toolsSaveTimer() : r.plcPushTimer();
    // Attached before the first change, so no timeout can be missed.
    QSignalSpy fired(timer, &QTimer::timeout);
    // Three different values in a row, with no return to the event loop in between, form the
    // burst.
    for (double value : {3.0, 4.0, 5.0}) {
        if (tools)
            cnc.setItem("tool-diameter-1", value);
        else
            cnc.setPItem("plc-var-pressure", value);
    }
    // Without this check, the wait below would be satisfied at once by a timer that never started.
    QVERIFY(timer->isActive());
    QTEST(timer->interval(), "interval");
    // The timer's slot stops it: one request for the burst, and a stopped timer fires no more.
    QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 2000);
    QCOMPARE(fired.count(), 1);
}

void TstZelCNC::thcSwitch()
{
    ZelCNC cnc;
    QVERIFY(loadFixture(cnc, cnc.registry().plcDocument(), "plc.xml"));
    QCOMPARE(cnc.thcEnabled(), 0);
    QCOMPARE(cnc.changeItem("plc-var-thc-enabled", 1), 1.0);
    QCOMPARE(cnc.thcEnabled(), 1);
}

void TstZelCNC::listsAreTheRegistrysLists()
{
    ZelCNC cnc;
    // Addresses are compared, not contents, because two separate empty lists would also be equal.
    QCOMPARE(&cnc.configItems, &cnc.registry().configItems);
    QCOMPARE(&cnc.plcMessageItems, &cnc.registry().plcMessageItems);
    QCOMPARE(&cnc.includeList, &cnc.registry().includeList);
    QCOMPARE(&cnc.pendingWorkCoordinates, &cnc.registry().pendingWorkCoordinates);
    QStringList errors;
    // The element is never closed, so the text is not well-formed XML.
    QVERIFY(!cnc.validateXml("<a>", errors));
    QVERIFY(!errors.isEmpty());
}

void TstZelCNC::servesTheProfileMacros()
{
    QTemporaryDir root;
    const kglobal_t saved = kglobal;
    // The macro file's path is made of this root, the profile name and the macros folder.
    kglobal.profilesRoot = root.path();
    kglobal.currentProfile = "router";
    QVERIFY(writeTestFile(root.filePath("router/macros/M03"), "M64 P1\r\nG4 P0.5\n"));
    {
        ZelCNC cnc;
        QVERIFY(cnc.macroList());
        // The parser asks through the seam.
        QCOMPARE(zelcnc->macroText('M', 3), QStringList({"M64 P1", "G4 P0.5"}));
        // No M04 file was written, and a missing macro gives an empty list.
        QCOMPARE(zelcnc->macroText('M', 4), QStringList());
    }
    kglobal = saved;
}

void TstZelCNC::ncPointerReachesTheEngines()
{
    // The job and the interpreter read the NC pointer and the start settings through the seam.
    ZelCNC cnc;
    // Values set on the object are read through the base pointer; the job flag at the end goes the
    // other way.
    ZelCNCBase *seen = &cnc;
    cnc.setNCLine(40, 12, ZelXPoint(1, 2, 3));
    QCOMPARE(seen->currentNCRecord(), 12);
    QCOMPARE(seen->currentNCLine(), 40);
    QCOMPARE(seen->backToPathAxes(), 0x7);
    cnc.setBackToPathAxes(0x3);
    cnc.setGotoPath(0x4, 2);
    QCOMPARE(seen->backToPathAxes(), 0x3);
    QCOMPARE(seen->gotoPathAxes(), 0x4);
    QCOMPARE(seen->gotoPathMove(), 2);
    seen->setJobStarted(true);
    QVERIFY(cnc.jobStarted());
}

ZEL_TEST(TstZelCNC)
#include "tst_zelcnc.moc"
