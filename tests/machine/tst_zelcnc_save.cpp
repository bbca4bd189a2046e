#include <support/packetrig.h>
#include "profilerig.h"

#include <core/kdiskmanager.h>
#include <core/kdisplaybase.h>
#include <core/kxmlconfig.h>
#include <motion/devdrive.h>
#include <support/xmlfixture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <thread>

// A display that records the threads that call it.
class RecordingDisplay : public KDisplayBase
{
public:
    void setValue(double value, bool) override
    {
        QMutexLocker lock(&m_mutex);
        m_threads << QThread::currentThread();
        m_values << value;
    }
    QList<QThread *> threads() const
    {
        QMutexLocker lock(&m_mutex);
        return m_threads;
    }

private:
    mutable QMutex m_mutex;
    QList<QThread *> m_threads;
    QList<double> m_values;
};

// The saved variables file read back into a registry of its own.
struct SavedFile {
    explicit SavedFile(const QString &path)
    {
        ok = parseXmlFile(path, [this](QXmlStreamReader &reader, const QString &name) {
            registry.parseSettings(reader, registry.variablesDocument(), name, nullptr);
        });
    }
    KXmlItem *item(const QString &name) { return registry.getItem(name); }
    KItemRegistry registry;
    bool ok = false;
};

// Saving of the profile documents: the refresh of the variables document, the backups, the
// delayed saves, the exit save, and the separation of the writer from the GUI thread.
class TstZelCNCSave : public QObject
{
    Q_OBJECT

private slots:
    void variablesSaveRefreshesAndRotates();
    void mirrorOfARefreshedItemIsUnlinked();
    void writerNeverCallsADisplay();
    void writerWaitsForTheDocumentLock();
    void changesDuringSavesFromAnotherThread();
    void boardWritesOnTheGuiThreadDuringSaves();
    void reservedCopyLastsUntilMade();
    void delayedVariablesSaveCoalesces_data();
    void delayedVariablesSaveCoalesces();
    void delayedSavesWhileRunning();
    void exitSaveWaitsForTheWriter();
    void nothingLandsInTheWorkingDirectory();
    void duplicatesAreLogged();
    void teardownWaitsForTheWriter();
    void exitsWithoutAChangeKeepTheBackups();
};

static bool waitForWrites(TestCore &core, int xWrites)
{
    return QTest::qWaitFor([&] { return core.xWrites.load() >= xWrites; }, 10000);
}

void TstZelCNCSave::variablesSaveRefreshesAndRotates()
{
    ProfileRig rig;
    const QString main = rig.path("cnc-variables.xml");
    const QByteArray oldMain = readTestFile(main);
    const QByteArray oldBk0 = ProfileRig::variables("bk0");
    writeTestFile(main + ".bk0", oldBk0);
    TestCore core;
    core.loadXMLs();
    KXmlItem *item5522 = core.getItem("cnc-gvariable-5522");

    core.setVariable(5522, 3.5);
    core.setVariable(7070, 2);
    core.setVariable(100, 42);
    core.setVariable(1234, 9.5);
    core.markGVariableStore(1234);
    // The pointer first: setNCLine writes the stop point too.
    core.setNCLine(40, 12, ZelXPoint());
    core.setVariable(5461, 11.5);
    core.setSVariable(7, "seven");
    core.devDrive()->setMachinePosition(ZelXPoint(1.5, -2.25, 3));
    core.hasStartPoint = true;
    core.startPoint = ZelXPoint(1.25, -2.5, 0.125);
    KFlipTransformation flip;
    flip.mirrorY = true;
    flip.angleSheet = 1.5;
    flip.angle = 30;
    core.setJobFlip(flip);
    core.setFilenameOperate("/jobs/part.nc");
    core.incConfigSaveCounter();

    core.saveXmlXConfig();
    QVERIFY(waitForWrites(core, 1));

    // Backups rotated; the sync copy is the new content.
    QCOMPARE(readTestFile(main + ".bk0"), oldMain);
    QCOMPARE(readTestFile(main + ".bk1"), oldBk0);
    QCOMPARE(readTestFile(main + ".sync"), readTestFile(main));
    QVERIFY(!QFileInfo::exists(main + ".reserved"));

    SavedFile saved(main);
    QVERIFY(saved.ok);
    QCOMPARE(saved.item("cnc-gvariable-5522")->Value, 3.5);
    QCOMPARE(saved.item("cnc-gvariable-7070")->Value, 2.0);
    QCOMPARE(saved.item("cnc-gvariable-100")->Value, 42.0);
    QCOMPARE(saved.item("cnc-gvariable-1234")->Value, 9.5);
    QCOMPARE(saved.item("cnc-gvariable-1234")->attribute("hint"),
             QString("Added from Software PLC"));
    QCOMPARE(saved.item("cnc-config-save-counter")->Value, 8.0);
    QCOMPARE(saved.item("cnc-svariable-7")->TextValue, QString("seven"));
    QVERIFY(!saved.item("merge-lines-tolerance"));
    QCOMPARE(saved.item("current-state-stop-position-0")->Value, 11.5);
    QCOMPARE(saved.item("current-state-current-position-1")->Value, -2.25);
    QCOMPARE(saved.item("current-state-current-position-2")->Value, 3.0);
    QCOMPARE(saved.item("current-state-line-number-stop")->Value, 12.0);
    QCOMPARE(saved.item("current-state-line-number-2stop")->Value, 40.0);
    // The start point keeps its decimals.
    const KXmlItem *start = saved.item("current-state-program-start-position");
    QCOMPARE(start->attribute("x"), QString("1.25"));
    QCOMPARE(start->attribute("y"), QString("-2.5"));
    QCOMPARE(start->attribute("z"), QString("0.125"));
    QCOMPARE(start->attribute("v"), QString("0"));
    QCOMPARE(saved.item("nc-transform-angle-sheet")->Value, 1.5);
    QCOMPARE(saved.item("nc-transform-angle")->Value, 30.0);
    QCOMPARE(saved.item("nc-transform-flip-x")->Value, 0.0);
    QCOMPARE(saved.item("nc-transform-flip-y")->Value, 1.0);
    QCOMPARE(saved.item("filename-nc-operate")->TextValue, QString("/jobs/part.nc"));
    QCOMPARE(saved.item("fixture-copy")->TextValue, QString("main"));

    // Items that screens hold stay where they are; the store mark is cleared, so an item
    // removed since is not added again.
    QCOMPARE(core.getItem("cnc-gvariable-5522"), item5522);
    core.removeItem("cnc-gvariable-1234");
    core.saveXmlXConfig();
    QVERIFY(waitForWrites(core, 2));
    QVERIFY(!SavedFile(main).item("cnc-gvariable-1234"));
    QCOMPARE(readTestFile(main + ".bk2"), oldBk0);
}

// The refresh removes "merge-lines-tolerance" at every save; a "$" mirror of it must not keep
// writing into the removed item.
void TstZelCNCSave::mirrorOfARefreshedItemIsUnlinked()
{
    ProfileRig rig;
    const QString main = rig.path("cnc-variables.xml");
    QByteArray bytes = ProfileRig::variables("main");
    bytes.insert(bytes.lastIndexOf("</"), "    <gitem name=\"$merge-lines-tolerance\"/>\n");
    writeTestFile(main, bytes);
    TestCore core;
    core.loadXMLs();
    KXmlItem *mirror = core.getItem("$merge-lines-tolerance");
    QVERIFY(mirror);
    QCOMPARE(mirror->ISlot, core.getItem("merge-lines-tolerance"));

    core.saveXmlXConfig();
    QVERIFY(waitForWrites(core, 1));
    QVERIFY(!core.getItem("merge-lines-tolerance"));
    core.setItem(mirror, 0.5);
    QCOMPARE(mirror->Value, 0.5);
    QVERIFY(!mirror->ISlot);
    core.saveXmlXConfig();
    QVERIFY(waitForWrites(core, 2));
    QVERIFY(SavedFile(main).item("$merge-lines-tolerance"));
}

// Displays are widgets: the writer's refresh changes bound items but never calls a display.
void TstZelCNCSave::writerNeverCallsADisplay()
{
    ProfileRig rig;
    TestCore core;
    core.loadXMLs();
    RecordingDisplay stop, variable;
    core.getItem("current-state-stop-position-0")->Display = &stop;
    core.getItem("cnc-gvariable-100")->Display = &variable;
    core.setVariable(5461, 7);
    core.setVariable(100, 9);
    core.saveXmlXConfig();
    QVERIFY(waitForWrites(core, 1));
    QCOMPARE(core.getItem("cnc-gvariable-100")->Value, 9.0);
    QVERIFY(stop.threads().isEmpty());
    QVERIFY(variable.threads().isEmpty());
    // On the GUI thread the display is called.
    core.getItem("cnc-gvariable-100")->setValue(3);
    QCOMPARE(variable.threads(), QList<QThread *>{QThread::currentThread()});
    core.getItem("current-state-stop-position-0")->Display = nullptr;
    core.getItem("cnc-gvariable-100")->Display = nullptr;
}

// While the GUI thread holds the document lock the writer does not touch the document.
void TstZelCNCSave::writerWaitsForTheDocumentLock()
{
    ProfileRig rig;
    const QString main = rig.path("cnc-variables.xml");
    const QByteArray before = readTestFile(main);
    TestCore core;
    core.loadXMLs();
    // Marked for the save, which makes its item.
    core.markGVariableStore(1234);
    {
        QMutexLocker lock(core.registry().documentLock());
        core.saveXmlXConfig();
        QTRY_VERIFY(core.events.events().contains("X on writer"));
        // The time is what is measured: the writer's write has begun and 300 ms later it has
        // still not touched the document.
        QTest::qWait(300);
        QCOMPARE(readTestFile(main), before);
        QVERIFY(!core.getItem("cnc-gvariable-1234"));
    }
    QVERIFY(waitForWrites(core, 1));
    QVERIFY(core.getItem("cnc-gvariable-1234"));
    QVERIFY(readTestFile(main) != before);
}

// Items are created, changed and removed on a second thread while the writer refreshes and
// saves: every save is a whole document and the last one holds the last state.
void TstZelCNCSave::changesDuringSavesFromAnotherThread()
{
    ProfileRig rig;
    const QString main = rig.path("cnc-variables.xml");
    TestCore core;
    core.loadXMLs();
    std::atomic<bool> done{false};
    std::thread changer([&] {
        for (int i = 0; i < 3000; ++i) {
            core.addItem(QString("stress-%1").arg(i % 40), double(i));
            core.setItem(QString("stress-%1").arg((i + 7) % 40), double(-i));
            core.removeItem(QString("stress-%1").arg((i + 20) % 40));
        }
        core.addItem(QStringLiteral("stress-last"), 1.0);
        done = true;
    });
    int requested = 0;
    bool served = true;
    while (!done && served) {
        // Each request is served (or the changes are over) before the next one.
        const int written = core.xWrites.load();
        core.saveXmlXConfig();
        ++requested;
        served = QTest::qWaitFor([&] { return core.xWrites.load() > written || done.load(); }, 10000);
    }
    changer.join();
    QVERIFY2(served, "a save request was not served within 10 s");
    // Counted once no pass is in progress: a write that began before the last change ends first.
    core.diskManager()->holdWrites();
    const int writes = core.xWrites.load();
    core.diskManager()->releaseWrites();
    core.saveXmlXConfig();
    QVERIFY(waitForWrites(core, writes + 1));
    QVERIFY(requested > 0);
    SavedFile saved(main);
    QVERIFY(saved.ok);
    QVERIFY(saved.item("stress-last"));
    QCOMPARE(saved.item("fixture-copy")->TextValue, QString("main"));
}

// ZEL_SAVE_STRESS_SCALE multiplies the rounds and the saves (default 1: a few seconds).
static int saveStressScale()
{
    bool ok = false;
    const int scale = qEnvironmentVariableIntValue("ZEL_SAVE_STRESS_SCALE", &ok);
    return ok && scale > 0 ? scale : 1;
}

// The board's 'M' 'A' message: `values.size()` G-variables from `first` on (an axis mask of
// as many bits), each value in steps of its axis (1 step per unit here).
static QByteArray gvariablesMessage(int first, const QVector<qint32> &values)
{
    QByteArray payload("A");
    payload += char(first & 0xff);
    payload += char(first >> 8);
    payload += char((1 << values.size()) - 1);
    for (qint32 v : values)
        payload += le32(v);
    return frame('M', payload);
}

// What the board's packets and the G-variable writes of the PLC do on the GUI thread while the
// writer saves the variables document without pause: items created, values changed, attributes
// rewritten, text items replaced and the profile reloaded. Every save must copy a whole
// document and write it out (a copy that reads a tree being changed, or that shares its items
// with it, crashes or writes garbage under the sanitizers), and the last save holds the last
// state.
void TstZelCNCSave::boardWritesOnTheGuiThreadDuringSaves()
{
    ProfileRig rig;
    const QString main = rig.path("cnc-variables.xml");
    TestCore core;
    // The profile as loaded, with one step per unit on every axis.
    const auto load = [&core] {
        core.loadXMLs();
        for (int axis = 0; axis < 8; ++axis)
            core.axisPulsesPerUnit[size_t(axis)] = 1.0;
        core.axes_plus[0].plus_pulses_per_unit = 1.0;
    };
    load();
    core.addItem(QStringLiteral("thc-low-speed"), 50.0);
    core.addItem(QStringLiteral("cnc-laser-control-config"), 0.0);
    // The saved file stays above the size the loader takes for a good copy.
    core.addItem(QStringLiteral("stress-padding"), QString(ProfileRig::PaddedSize, 'x'));

    // At least 1000 rounds and 50 saves; a save is requested every round (requests coalesce),
    // so that the writer works all the time.
    const int scale = saveStressScale();
    const int minRounds = 1000 * scale;
    const int saves = 50 * scale;
    int rounds = 0;
    for (int i = 0; i < minRounds || core.xWrites.load() < saves; ++i) {
        const qint32 v = 10 + 10 * (i % 2);
        // The homing macro lengths (attributes of their items) and G-variables kept as items.
        hand(core, gvariablesMessage(8931, {v, v, v, v}));
        hand(core, gvariablesMessage(5541, {i, -i, 2 * i}));
        // The PLC's writes: an attribute of the THC item, the laser focus limits, a bound item,
        // a string variable and a value the save stores.
        core.setGVariable(9796, 1 + i % 7);
        core.setGVariable(8503 + i % 2, 100 + i % 50);
        core.setGvariableItem(100, i);
        core.setSVariable(3 + i % 2, QString::number(i));
        core.setGVariable(5522, i % 9);
        core.markGVariableStore(1500 + i % 10);
        if (i % 1000 == 500)
            load();
        core.saveXmlXConfig();
        if (i % 64 == 0)
            QCoreApplication::processEvents();
        rounds = i + 1;
    }
    qDebug() << "stress:" << rounds << "rounds," << core.xWrites.load() << "saves";
    QVERIFY(core.xWrites.load() >= saves);

    // A last state, written once more and read back.
    hand(core, gvariablesMessage(8931, {30, 30, 30, 30}));
    hand(core, gvariablesMessage(5541, {7, 8}));
    core.setGvariableItem(100, -1);
    core.diskManager()->holdWrites();
    const int writes = core.xWrites.load();
    core.diskManager()->releaseWrites();
    core.saveXmlXConfig();
    QVERIFY(waitForWrites(core, writes + 1));
    SavedFile saved(main);
    QVERIFY(saved.ok);
    QCOMPARE(saved.item("cnc-gvariable-100")->Value, -1.0);
    QCOMPARE(saved.item("cnc-gvariable-5541")->Value, 7.0);
    QCOMPARE(saved.item("cnc-gvariable-5542")->Value, 8.0);
    QCOMPARE(saved.item("macro-config-homing-1")->attribute("move-length").toDouble(), 30.0);
    QCOMPARE(saved.item("fixture-copy")->TextValue, QString("main"));
}

void TstZelCNCSave::reservedCopyLastsUntilMade()
{
    ProfileRig rig;
    const QString reserved = rig.path("cnc-variables.xml.reserved");
    TestCore core;
    core.loadXMLs();
    core.diskManager()->holdWrites();
    core.saveXml(true);
    core.saveXml();
    core.diskManager()->releaseWrites();
    QVERIFY(waitForWrites(core, 1));
    QVERIFY(QFileInfo::exists(reserved));
    QVERIFY(!core.diskManager()->reservedCopy.load());
    QFile::remove(reserved);
    core.saveXml();
    QVERIFY(waitForWrites(core, 2));
    QVERIFY(!QFileInfo::exists(reserved));
}

void TstZelCNCSave::delayedVariablesSaveCoalesces_data()
{
    QTest::addColumn<bool>("ssd");
    QTest::newRow("first request holds") << false;
    QTest::newRow("SSD setting: last request holds") << true;
}

// Three requests, the last two 300 ms or more after the first, give one write: 1000 ms after
// the first, or with the SSD setting 1000 ms after the last.
void TstZelCNCSave::delayedVariablesSaveCoalesces()
{
    QFETCH(bool, ssd);
    ProfileRig rig;
    TestCore core;
    core.loadXMLs();
    core.ssdOptimization = ssd;
    QTimer *timer = core.variablesSaveTimer();
    QSignalSpy fired(timer, &QTimer::timeout);
    core.saveXmlVConfigDelayed(1000);
    // 300 ms on by the timer's own clock, its deadline not reached.
    QTRY_VERIFY(timer->isActive() && timer->remainingTime() <= 700);
    core.saveXmlVConfigDelayed(1000);
    core.saveXmlVConfigDelayed(1000);
    QVERIFY(timer->isActive());
    if (ssd)
        QVERIFY(timer->remainingTime() > 700);
    else
        QVERIFY(timer->remainingTime() <= 700);
    QVERIFY(waitForWrites(core, 1));
    // The timer fired once and is off: no second write follows.
    QVERIFY(!timer->isActive());
    QCOMPARE(fired.count(), 1);
    QCOMPARE(core.positionSaves.load(), 1);
    QCOMPARE(core.getFVariable(5900), 1.0);
    QCOMPARE(core.xWrites.load(), 1);
}

void TstZelCNCSave::delayedSavesWhileRunning()
{
    ProfileRig rig;
    TestCore core;
    core.loadXMLs();
    core.ssdOptimization = true;
    core.setWorkStatus(1);

    // The variables save re-arms itself while the machine runs.
    core.saveXmlVConfigDelayed(0);
    QVERIFY(core.variablesSaveTimer()->isActive());
    QCOMPARE(core.variablesSaveTimer()->interval(), 2000);
    QCOMPARE(core.positionSaves.load(), 0);

    // The position save always waits 2000 ms.
    core.saveXmlPConfigDelayed(500);
    QCOMPARE(core.positionSaveTimer()->interval(), 2000);
    QCOMPARE(core.getFVariable(5900), 0.0);

    core.saveXml2ConfigDelayed(0);
    QCOMPARE(core.progressSaveTimer()->interval(), 15000);
    core.ssdOptimization = false;
    core.saveXml2ConfigDelayed(0);
    QCOMPARE(core.progressSaveTimer()->interval(), 5000);
    QCOMPARE(core.positionSaves.load(), 0);

    // Idle again: the position data is saved and marked saved.
    core.setWorkStatus(0);
    core.saveXml2ConfigDelayed(0);
    QVERIFY(!core.progressSaveTimer()->isActive());
    QCOMPARE(core.positionSaves.load(), 1);
    QCOMPARE(core.getFVariable(5900), 1.0);

    // A moved position asks for a delayed position save.
    core.positionSaveTimer()->stop();
    core.devDrive()->setMachinePosition(ZelXPoint(1, 2, 3));
    QVERIFY(core.positionSaveTimer()->isActive());
    QCOMPARE(core.getFVariable(5900), 0.0);
    core.variablesSaveTimer()->stop();
    core.positionSaveTimer()->stop();
}

// The exit save writes only after the writer's pass in progress has ended.
void TstZelCNCSave::exitSaveWaitsForTheWriter()
{
    ProfileRig rig;
    TestCore core;
    core.loadXMLs();
    QVERIFY(whileToolsWriteHeld(core, [&core] { core.saveAll(); }));
    QCOMPARE(core.events.events(), QStringList({"settings readers", "T begins", "released",
                                                "T ends", "X on GUI thread"}));
    QVERIFY(QFileInfo::exists(rig.path("cnc-variables.xml.reserved")));
    QCOMPARE(core.positionSaves.load(), 1);
}

// Without a loaded profile, and after a load whose variables could not be read, no save writes
// a file into the working directory.
void TstZelCNCSave::nothingLandsInTheWorkingDirectory()
{
    ProfileRig rig;
    {
        TestCore core;
        core.saveXml(true);
        core.saveXmlTConfig();
        core.saveXmlSConfig();
        core.saveXmlLConfig();
        core.saveAll();
        QVERIFY(waitForWrites(core, 2));
        KXmlConfig library;
        core.loadLibXML(rig.path("no-such-shape"), &library);
        core.saveXmlLConfig_thread();
    }
    QCOMPARE(listTree(rig.workingDir()), QStringList());
}

void TstZelCNCSave::duplicatesAreLogged()
{
    ProfileRig rig;
    TestCore core;
    core.loadXMLs();
    core.appendItem("cnc-gvariable-100", "again");
    LogCapture log;
    core.checkXmlDuplicates();
    QCOMPARE(log.count("Error: Duplicated XmlItem:"), 2);
    QCOMPARE(log.count("\"cnc-gvariable-100\""), 2);
    QVERIFY(log.contains("CheckDuplicates: "));
}

// The core object goes only after the writer's pass: the write in progress finishes with the
// core object still in place.
void TstZelCNCSave::teardownWaitsForTheWriter()
{
    ProfileRig rig;
    QSemaphore gate;
    QSemaphore destroying;
    EventLog events;
    std::unique_ptr<TestCore> core(new TestCore);
    core->loadXMLs();
    core->externalGate = &gate;
    core->externalEvents = &events;
    core->externalDestroying = &destroying;
    core->saveXmlTConfig();
    QTRY_VERIFY(core->toolsWriteEntered.load());
    QCOMPARE(core->coreDuringWrite.load(), static_cast<ZelCNCBase *>(core.get()));
    std::thread releaser([&gate, &events, &destroying] {
        destroying.acquire();
        // The time is what is measured: 200 ms after the destructor began it still waits.
        QThread::msleep(200);
        events.add("released");
        gate.release();
    });
    core.reset();
    events.add("destroyed");
    releaser.join();
    QCOMPARE(events.events(), QStringList({"released", "T ends", "destroyed"}));
    QVERIFY(!zelcnc);
}

// The variables document and its three backups, by name.
static QMap<QString, QByteArray> variablesGenerations(const ProfileRig &rig)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : {QStringLiteral("cnc-variables.xml"),
                                QStringLiteral("cnc-variables.xml.bk0"),
                                QStringLiteral("cnc-variables.xml.bk1"),
                                QStringLiteral("cnc-variables.xml.bk2")})
        files.insert(name, readTestFile(rig.path(name)));
    return files;
}

// A machine switched off after every job: the core object is made, loads the profile and goes.
// The first exit writes what the load made of the document; once the document has settled, the
// exits after it, with nothing changed, write nothing and leave the backups as they are.
void TstZelCNCSave::exitsWithoutAChangeKeepTheBackups()
{
    ProfileRig rig;
    const QString main = rig.path("cnc-variables.xml");
    const QByteArray oldMain = readTestFile(main);
    QVERIFY(writeTestFile(main + ".bk0", ProfileRig::variables("bk0")));
    QVERIFY(writeTestFile(main + ".bk1", ProfileRig::variables("bk1")));
    QVERIFY(writeTestFile(main + ".bk2", ProfileRig::variables("bk2")));
    const auto exitOnce = [] {
        ZelCNC cnc;
        cnc.loadXMLs();
        cnc.loadPositionData();
    };
    exitOnce();
    const QMap<QString, QByteArray> first = variablesGenerations(rig);
    QCOMPARE(first.value("cnc-variables.xml.bk0"), oldMain);
    QCOMPARE(first.value("cnc-variables.xml.bk1"), ProfileRig::variables("bk0"));
    QCOMPARE(first.value("cnc-variables.xml.bk2"), ProfileRig::variables("bk1"));

    // The next start reads back what the first exit wrote, however small, and its exit adds
    // what that start sets (its text variables) once.
    exitOnce();
    const QMap<QString, QByteArray> settled = variablesGenerations(rig);
    QCOMPARE(settled.value("cnc-variables.xml.bk0"), first.value("cnc-variables.xml"));

    LogCapture log;
    exitOnce();
    exitOnce();
    QCOMPARE(variablesGenerations(rig), settled);
    QVERIFY(log.contains("unchanged, not written"));
    QVERIFY(!QFileInfo::exists(main + ".create"));
}

ZEL_TEST(TstZelCNCSave)
#include "tst_zelcnc_save.moc"
