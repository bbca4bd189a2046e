// The core object's rebuild-and-flash with the real PLC builder and compiler: the hard-PLC
// folder built into the disk image, the progress box and the blocks of the new image, and a
// build that fails.
#include "../machine/pushrig.h"
#include "../machine/romflashrig.h"

#include <machine/zelhelperfactories.h>
#include <plc/engine/cromfs.h>
#include <plc/kplcbuilder.h>
#include <plc/zelplccompiler.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QtTest>

#include <memory>

namespace
{

// x = 300 (push 300, store x), exit(99), and its code.
const char *const ShadowProgram = "main() { x = 300; exit(99); };";
const QByteArray ShadowProgramCode = QByteArray::fromHex("072C010B20066300");

// The push rig's profile and a core object made with the real compiler and builder.
struct ShadowRig {
    ShadowRig()
    {
        ZelHelperFactories factories = zelHelperFactories();
        factories.plcCompiler = ZelPLCCompiler::make;
        factories.plcBuilder = KPLCBuilder::make;
        previous = setZelHelperFactories(factories);
        cnc = std::make_unique<PushCore>();
        setUpPush(*cnc, 17.101, 0);
        cnc->setNotConfigured(false);
    }
    ~ShadowRig()
    {
        cnc.reset();
        setZelHelperFactories(previous);
    }
    bool write(const QString &name, const QByteArray &text) const
    {
        return writeTestFile(profile.hardFolder() + "/" + name, text);
    }

    PushProfile profile{6, QByteArrayLiteral("old image")};
    DialogsRecorder dialogs;
    ZelHelperFactories previous;
    std::unique_ptr<PushCore> cnc;
};

} // namespace

class TestZelCNCShadowFlash : public QObject
{
    Q_OBJECT

private slots:
    void buildsAndFlashes();
    void failedBuildFlashesNothing();
};

void TestZelCNCShadowFlash::buildsAndFlashes()
{
    ShadowRig rig;
    QVERIFY(rig.write("A.plc", ShadowProgram));
    QVERIFY(rig.write("B.plc", ShadowProgram));
    LogCapture log;
    rig.cnc->buildHardPLCShadow();
    QVERIFY(log.lines().value(0).startsWith("ZelCNC::buildAll()"));
    QVERIFY(log.contains("Shadow-Build::All OK"));

    // The saved image: both programs, 256 bytes in two blocks of 128.
    CRomFS want(QStringLiteral("PLC_Volume"), 64);
    QVERIFY(want.Add(ShadowProgramCode, QStringLiteral("A")));
    QVERIFY(want.Add(ShadowProgramCode, QStringLiteral("B")));
    QTemporaryDir scratch;
    QVERIFY(want.Save(scratch.filePath("want.rom")));
    const QByteArray image = fileBytes(scratch.filePath("want.rom"));
    QCOMPARE(image.size(), 256);
    QCOMPARE(fileBytes(rig.profile.romPath()), image);

    QCOMPARE(rig.dialogs.calls.value(0),
             QStringLiteral("openProgress \nPLC disk image reflashing process...\n"));
    while (fireTimer(rig.cnc->romFlashTimer())) {
    }
    // Two blocks and the step that finds the end: three steps of the box, the last before the
    // end marker.
    QCOMPARE(rig.dialogs.count("incProgress"), 3);
    QCOMPARE(romWrites(rig.cnc->deviceCommands()).size(), 2);
    QVERIFY(fireTimer(rig.cnc->romFlashEndTimer()));
    const QList<RomWrite> writes = romWrites(rig.cnc->deviceCommands());
    QCOMPARE(writes.size(), 3);
    QCOMPARE(writes[0].sector, 64);
    QCOMPARE(writes[0].bytes, image.left(128));
    QCOMPARE(writes[1].sector, 65);
    QCOMPARE(writes[1].bytes, image.mid(128));
    QVERIFY(writes[2].isEnd());
    QCOMPARE(rig.dialogs.calls,
             QStringList({"openProgress \nPLC disk image reflashing process...\n", "incProgress",
                          "incProgress", "incProgress", "closeProgress"}));
}

// A program with a syntax error: no box, no block, the operator told; the old image stays.
void TestZelCNCShadowFlash::failedBuildFlashesNothing()
{
    ShadowRig rig;
    QVERIFY(rig.write("A.plc", ShadowProgram));
    QVERIFY(rig.write("B.plc", "main() { x = ; };"));
    MessageCollector messages;
    rig.cnc->buildHardPLCShadow();
    QVERIFY(rig.dialogs.calls.isEmpty());
    QVERIFY(rig.cnc->deviceCommands().isEmpty());
    QVERIFY(!rig.cnc->romFlashTimer()->isActive());
    QVERIFY(messages.texts().contains("PLC build failed: the PLC disk image was not flashed"));
    QCOMPARE(fileBytes(rig.profile.romPath()), QByteArray("old image"));
}

ZEL_TEST(TestZelCNCShadowFlash)
#include "tst_zelcnc_shadowflash.moc"
