// The configuration push over the real link to the fake board: from the coordinator's request
// (core state 1) through the version question, the ROM CRC question and every stage to the
// board counting as configured.
#include "boardlinkrig.h"
#include "pushrig.h"
#include "romflashrig.h"

#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>

class TstZelCNCBoardPush : public QObject
{
    Q_OBJECT

private slots:
    void pushToTheBoard();
    void restartDuringARebuildFlash();
};

void TstZelCNCBoardPush::pushToTheBoard()
{
    PushProfile profile(6);
    MessageCollector messages;
    BoardLinkRig<> rig;
    setUpPush(rig.cnc, 0);
    rig.board.answerVersion(17, 5, "000QX012ABCD");
    rig.board.answerRomCrc(0x79C8);
    QTRY_VERIFY_WITH_TIMEOUT(rig.linkUp(), LinkUpMs);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.cnc.notConfigured(), LinkUpMs);
    QCOMPARE(rig.cnc.getFVariable(7390), 1.0);
    QVERIFY(qAbs(rig.cnc.firmwareVersion() - 17.005) < 1e-9);
    QCOMPARE(rig.cnc.boardRomCrc(), quint16(0x79C8));
    // Stage 25 asks with the image size once more and the end asks for the version: the only
    // place where the two follow each other (stage 0's question is followed by stage 3's step
    // pulse configuration). The encoder ratios follow once more (firmware 17: codes 128 to
    // 135); the link may still carry them when the core object counts the board configured. A
    // link that drops under load may start a second push after it.
    const auto isRomSize = [](const BoardCommand &c) {
        return c.command == 118 && VariableWrite::mailbox({VariableWrite::decode(c.payload)}) ==
                                       QList<QVector<quint16>>{QVector<quint16>({20, 9, 0})};
    };
    const BoardCommand version{86, QByteArray(1, '\0')};
    const auto endOfPush = [&] {
        const QList<BoardCommand> commands = rig.board.commands();
        for (int i = 0; i + 1 < commands.size(); ++i) {
            if (isRomSize(commands[i]) && commands[i + 1] == version)
                return commands.size() >= i + 2 + 8 ? i + 1 : -1;
        }
        return -1;
    };
    QTRY_VERIFY_WITH_TIMEOUT(endOfPush() > 0, LinkUpMs);
    const QList<BoardCommand> commands = rig.board.commands();
    const int end = endOfPush();
    QCOMPARE(commands.first(), version);
    for (int i = 0; i < end; ++i) {
        // Nothing was flashed; the work-offset block (32) and the end markers only.
        QVERIFY(commands[i].command != 62 || commands[i].payload.size() == 4 ||
                quint8(commands[i].payload.at(0)) == 32);
    }
    for (int axis = 0; axis < 8; ++axis) {
        const VariableWrite w = VariableWrite::decode(commands[end + 1 + axis].payload);
        QCOMPARE(w.first, 212);
        QCOMPARE(w.mask, 31u);
        QCOMPARE(int(w.values.value(0)), 128 + axis);
    }
    // The link reports itself open; nothing went wrong with the image.
    QVERIFY2(messages.texts().filter(QStringLiteral("Error")).isEmpty(),
             qPrintable(messages.texts().join('|')));
}

// The board restarts after the first block of a rebuild's flash: the push that follows flashes
// the whole image from block 0 with one end marker, and the rebuild's loop ends at its next
// step without a block of its own.
void TstZelCNCBoardPush::restartDuringARebuildFlash()
{
    QByteArray image;
    for (int i = 0; i < 512; ++i)
        image.append(char((i * 13 + 5) & 0xFF));
    PushProfile profile(6, image);
    MessageCollector messages;
    BoardLinkRig<> rig;
    FakePLCBuilder builder;
    setUpPush(rig.cnc, 0, 0);
    rig.board.answerVersion(17, 5, "000QX012ABCD");
    QTRY_VERIFY_WITH_TIMEOUT(rig.linkUp(), LinkUpMs);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.cnc.notConfigured(), LinkUpMs);
    // The image writes the board took, a frame the link sent again (same number, same bytes)
    // once.
    const auto romCommands = [&rig] {
        QList<BoardCommand> out;
        QList<QPair<int, QByteArray>> taken;
        for (const BoardFrame &f : rig.board.frames()) {
            if (f.kind != BoardFrame::Long || f.payload.isEmpty() || quint8(f.payload.at(0)) != 62)
                continue;
            const QPair<int, QByteArray> key(f.sequence, f.payload);
            if (taken.contains(key))
                continue;
            taken << key;
            out << BoardCommand{62, f.payload.mid(1)};
        }
        return out;
    };
    const auto block = [&image](int k) {
        QByteArray payload;
        payload.append(char(64 + k)).append('\0').append(char(128)).append('\0');
        return BoardCommand{62, payload + image.mid(128 * k, 128)};
    };
    const BoardCommand end{62, QByteArray::fromHex("FFFF0000")};
    // The first push's flash, its work-offset block and end markers.
    QTRY_VERIFY_WITH_TIMEOUT(romCommands().size() >= 8, LinkUpMs);
    rig.board.clearLog();

    rig.cnc.buildHardPLCShadow();
    QTRY_COMPARE_WITH_TIMEOUT(romCommands().size(), 1, LinkUpMs);
    QCOMPARE(romCommands().first(), block(0));
    // The loop's next step is held back; the board restarts and waits without axes.
    rig.cnc.romFlashTimer()->stop();
    rig.board.sendPacket(FakeBoard::positionPacket(0, 0, 0, 3, 1));
    QTRY_VERIFY_WITH_TIMEOUT(rig.cnc.notConfigured(), LinkUpMs);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.cnc.notConfigured(), LinkUpMs);
    // Block 0 of the loop, then the push: blocks 0 to 3, the end marker, the work-offset
    // block (sector 32) and its two end markers.
    QTRY_VERIFY_WITH_TIMEOUT(romCommands().size() >= 9, LinkUpMs);
    const QList<BoardCommand> sent = romCommands();
    QCOMPARE(sent.mid(0, 6), QList<BoardCommand>({block(0), block(0), block(1), block(2),
                                                   block(3), end}));
    QCOMPARE(quint8(sent[6].payload.at(0)), quint8(32));
    QCOMPARE(sent.mid(7, 2), QList<BoardCommand>({end, end}));

    rig.cnc.handlerRomFS();
    QVERIFY(!rig.cnc.romFlashTimer()->isActive());
    QVERIFY(!rig.cnc.romFlashEndTimer()->isActive());
    QVERIFY(messages.texts().contains(QStringLiteral(
        "PLC disk image reflashing stopped: the controller configuration flashes the image")));
    QCOMPARE(builder.builds, 1);
}

ZEL_TEST(TstZelCNCBoardPush)
#include "tst_zelcnc_boardpush.moc"
