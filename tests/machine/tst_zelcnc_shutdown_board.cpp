// The core object's life over the real link to the fake board: made, the fixture profile
// loaded, the link up with the version exchange, the exit save, destroyed. Every store request
// reaches the board while the link runs; nothing follows it.
#include "profilerig.h"

#include <machine/zelcnc.h>
#include <motion/cmd2core_t.h>
#include <motion/cmoving.h>
#include <motion/crudp_master.h>
#include <motion/ctfifo.h>
#include <motion/devdrive.h>
#include <motion/work_mode_t.h>
#include <support/fakeboard.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <memory>

// How long the link may take to come up (ms): generous for a loaded or sanitized run.
static const int ShutdownLinkUpMs = 20000;

static bool isStoreWrite(const VariableWrite &w)
{
    return w.slave == 2 && w.first == 255 && (w.mask == 4 || w.mask == 8) &&
           w.values == QVector<quint16>{0};
}

// The board's writes from its first store write on, as "257" and "258" for the store pair and
// "other" for anything else.
static QStringList writesFromTheFirstStore(const FakeBoard &board)
{
    QStringList out;
    for (const VariableWrite &w : board.writes()) {
        if (isStoreWrite(w))
            out << (w.mask == 4 ? "257" : "258");
        else if (!out.isEmpty())
            out << "other";
    }
    return out;
}

class TstZelCNCShutdownBoard : public QObject
{
    Q_OBJECT

private slots:
    void lifeOverTheLink();
};

void TstZelCNCShutdownBoard::lifeOverTheLink()
{
    ProfileRig rig;
    const work_mode_t savedMode = WorkMode;
    CRUDP_Master::MasterPort = 0;
    FromCore.clear();
    ToCompiler.clear();
    FakeBoard board;
    QVERIFY(board.isBound());
    board.answerVersion(17, 5, "000QX012ABCD");

    auto cnc = std::make_unique<ZelCNC>();
    cnc->loadXMLs();
    cnc->loadPositionData();
    cnc->controllerAddress = QStringLiteral("127.0.0.1");
    cnc->controllerPort = board.port();
    // As the application makes it; the core object deletes it at its end.
    Moving = new CMoving(CMoving::ModeUdp);
    Moving->CreateObjects();
    QTRY_VERIFY_WITH_TIMEOUT(Moving->threadsStarted() && board.hasPeer(), ShutdownLinkUpMs);
    // The version exchange of the configuration push.
    unsigned char zero = 0;
    cnc->send2device(2, 0, 86, &zero, 1);
    QTRY_COMPARE(cnc->boardName(), QStringLiteral("000QX012ABCD"));

    cnc->devDrive()->machineSteps[0] = 1234;
    cnc->saveAll();
    QTRY_COMPARE(writesFromTheFirstStore(board), (QStringList{"257", "258"}));
    QVERIFY(readTestFile(rig.path("cnc-position.dat")).contains("\"x\": 1234"));

    cnc.reset();
    QVERIFY(!Moving);
    QVERIFY(!zelcnc);
    // The destructor's two store requests left before the link stopped, and nothing after.
    QTRY_COMPARE(writesFromTheFirstStore(board),
                 (QStringList{"257", "258", "257", "258", "257", "258"}));
    QVERIFY(board.commands().last().command == 118);
    FromCore.clear();
    ToCompiler.clear();
    WorkMode = savedMode;
}

ZEL_TEST(TstZelCNCShutdownBoard)
#include "tst_zelcnc_shutdown_board.moc"
