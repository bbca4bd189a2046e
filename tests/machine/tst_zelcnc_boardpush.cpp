// The configuration push over the real link to the fake board: from the coordinator's request
// (core state 1) through the version question, the ROM CRC question and every stage to the
// board counting as configured.
#include "boardlinkrig.h"
#include "pushrig.h"

#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>

enum : quint16 {
    PortPush = 31600,
};

class TstZelCNCBoardPush : public QObject
{
    Q_OBJECT

private slots:
    void pushToTheBoard();
};

void TstZelCNCBoardPush::pushToTheBoard()
{
    PushProfile profile(6);
    MessageCollector messages;
    BoardLinkRig<> rig(PortPush);
    setUpPush(rig.cnc, 0);
    rig.board.answerVersion(17, 5, "000QX012ABCD");
    rig.board.answerRomCrc(0x79C8);
    QTRY_VERIFY_WITH_TIMEOUT(rig.linkUp(), LinkUpMs);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.cnc.notConfigured(), LinkUpMs);
    QCOMPARE(rig.cnc.getFVariable(7390), 1.0);
    QVERIFY(qAbs(rig.cnc.firmwareVersion() - 17.005) < 1e-9);
    // The board's CRC equals the image's: nothing was flashed.
    QCOMPARE(rig.cnc.boardRomCrc(), quint16(0x79C8));
    const QList<BoardCommand> commands = rig.board.commands();
    QVERIFY(commands.size() >= 4);
    QCOMPARE(commands.first(), (BoardCommand{86, QByteArray(1, '\0')}));
    for (const BoardCommand &c : commands)
        QVERIFY(c.command != 62 || c.payload.size() == 4 || quint8(c.payload.at(0)) == 32);
    QCOMPARE(commands.last(), (BoardCommand{86, QByteArray(1, '\0')}));
    const BoardCommand romSize = commands.at(commands.size() - 2);
    QCOMPARE(romSize.command, 118);
    QCOMPARE(VariableWrite::mailbox({VariableWrite::decode(romSize.payload)}),
             QList<QVector<quint16>>{QVector<quint16>({20, 9, 0})});
    // The link reports itself open; nothing went wrong with the image.
    QVERIFY2(messages.texts().filter(QStringLiteral("Error")).isEmpty(),
             qPrintable(messages.texts().join('|')));
}

ZEL_TEST(TstZelCNCBoardPush)
#include "tst_zelcnc_boardpush.moc"
