// The tool send: the current tool's offsets on board variables 132 to 136 and the mailbox,
// the corrections, assigned lengths, the valid tool check and the laser-guide tool.
#include <support/mailboxrecords.h>

#include <core/kxmlitem.h>
#include <motion/cbfifo.h>
#include <motion/ccommon_master.h>
#include <motion/crudp_master.h>
#include <motion/cwrite_master.h>
#include <motion/markerdevice.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <climits>
#include <memory>

using Words = QVector<quint16>;

// 1000 steps per unit on X, Y, Z and C; a configured board.
static void prepare(RecordingCore &cnc, int machine = 2, bool diameter = false)
{
    // Every axis gets the same scale, so the expected step counts in the tables are the offsets
    // times 1000, for example 1.5 units as 1500 steps.
    for (int axis = 0; axis < 6; ++axis)
        cnc.axisPulsesPerUnit[size_t(axis)] = 1000.0;
    // Type 1 behaves as the lathe and type 2 as the mill in the rows below. The diameter flag is
    // passed separately because the two count together.
    cnc.xml_cfg.profile_type = machine;
    cnc.lathe_x_diameter = diameter;
    // Without this, checkToolNumberValid answers false with no message, as its "not configured"
    // rows show.
    cnc.setNotConfigured(false);
}

// Takes X, Y, Z, C in that order, with Z going into the entry's length. value() gives 0 past the
// end of the list, so a short list clears the remaining offsets instead of reading out of range.
static void setEntry(RecordingCore &cnc, int tool, const QVector<double> &xyzc)
{
    KTool *entry = cnc.toolEntry(tool);
    entry->xOffset = xyzc.value(0);
    entry->yOffset = xyzc.value(1);
    entry->length = xyzc.value(2);
    entry->cOffset = xyzc.value(3);
}

// The writes of board variables 132 to 136 on the main board.
static QList<Words> toolVariables(const RecordingCore &cnc)
{
    QList<Words> out;
    // Mask 31 has bits 0 to 4 set, one for each of the five variables from 132 on. A write of part
    // of the block, or one to another board, is left out, so the size of the result counts whole
    // tool sends.
    for (const VariableWrite &w : cnc.writes()) {
        if (w.slave == VariableWrite::MainBoard && w.first == 132 && w.mask == 31)
            out << w.values;
    }
    return out;
}

static void validTools(RecordingCore &cnc, const QString &list)
{
    // The list has to be stored in the item before tabtools_init reads it; the separator is a
    // semicolon.
    KXmlItem *item = cnc.addItem(QStringLiteral("cnc-tools-config"), QString());
    item->setAttribute(QStringLiteral("tools"), list);
    cnc.tabtools_init();
}

// The payloads (command code first) queued on an extra device's link, which does not run.
static QList<QByteArray> takeUnitPayloads(MarkerDevice *unit)
{
    // Emptying the queue is part of the job: a second call returns just what was queued since the
    // first, which the extra device test uses to discard the start-up traffic.
    QList<QByteArray> out;
    CBFifo &queue = unit->master->writer->queue;
    while (!queue.isEmpty()) {
        // The taken entry is owned here and freed at the end of each round.
        std::unique_ptr<cmd_struct> e(queue.takeFirst(INT_MAX));
        // A null entry ends the loop, which would otherwise spin on a queue that reports content
        // but hands out nothing.
        if (!e)
            break;
        // The first three bytes of the frame precede the command code, so both the start and the
        // length move by 3. The QByteArray copies the bytes and outlives the entry.
        out << QByteArray(reinterpret_cast<const char *>(e->frame + 3), e->size - 3);
    }
    return out;
}

// Each test builds its own RecordingCore, so offsets, variables and recorded writes do not carry
// over between tests or data rows. A slot ending in _data fills the table for the slot of the same
// name, which Qt Test then runs once per row.
class TstZelCNCToolSend : public QObject
{
    Q_OBJECT

private slots:
    void sendToolNumber_data();
    void sendToolNumber();
    void configureBeforeTheWorkOffsets();
    void configureAfterTheWorkOffsets_data();
    void configureAfterTheWorkOffsets();
    void extraDevicesTakeTheToolVariables();
    void updateToolCorrection_data();
    void updateToolCorrection();
    void plusOfTheCurrentToolReachesTheBoard();
    void assignToolLength_data();
    void assignToolLength();
    void checkToolNumberValid_data();
    void checkToolNumberValid();
    void reloadToolLength();
    void addToolLength2List();
    void updateLaserGuideOffset_data();
    void updateLaserGuideOffset();
};

// The five words are the tool number, X in steps and Z in steps, both as 32-bit values with the
// low word first. Y and C are not part of the block; they travel as mailbox records and have
// columns of their own.
void TstZelCNCToolSend::sendToolNumber_data()
{
    QTest::addColumn<int>("machine");
    QTest::addColumn<bool>("diameter");
    QTest::addColumn<int>("tool");
    QTest::addColumn<QVector<double>>("base"); // entry 0: X, Y, Z, C
    QTest::addColumn<QVector<double>>("entry");
    QTest::addColumn<QVector<double>>("plus"); // X, Y, Z plus of the tool
    QTest::addColumn<Words>("variables");      // 132 to 136
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("c");

    // Four zeros serve as an entry and as plus values; for the latter the fourth is not read.
    const QVector<double> none{0, 0, 0, 0};
    // The base and the tool's entry add up: X (0.5 + 1.5) * 1000 = 2000, Z 10000, Y 250 + 500 =
    // 750 and C 100 + 200 = 300.
    QTest::newRow("tool 3") << 2 << false << 3 << QVector<double>{0.5, 0.25, 0, 0.1}
                            << QVector<double>{1.5, 0.5, 10, 0.2} << none
                            << Words{3, 2000, 0, 10000, 0} << 750 << 300;
    // Entry 0 is both the base and the current tool here and must count once: X is 500, not 1000,
    // and Z is 2000, not 4000.
    QTest::newRow("tool 0: the base alone")
        << 2 << false << 0 << QVector<double>{0.5, 0.25, 2, 0.1} << none << none
        << Words{0, 500, 0, 2000, 0} << 250 << 100;
    // Entry 100 counts for the length only.
    QTest::newRow("tool 100") << 2 << false << 100 << QVector<double>{0.5, 0.25, 1, 0.1}
                              << QVector<double>{1.5, 0.5, 10, 0.2} << none
                              << Words{100, 0, 0, 11000, 0} << 0 << 0;
    // -1500 = 0xFFFFFA24, -70000 = 0xFFFEEE90.
    QTest::newRow("negative offsets")
        << 2 << false << 7 << none << QVector<double>{-1.5, -0.002, -70, 0} << none
        << Words{7, 0xFA24, 0xFFFF, 0xEE90, 0xFFFE} << -2 << 0;
    // 70000 steps need the high word.
    QTest::newRow("long Z") << 2 << false << 7 << none << QVector<double>{0, 0, 70, 0} << none
                            << Words{7, 0, 0, 0x1170, 1} << 0 << 0;
    // The sum is halved, not each part by itself being sent: (0.25 + 0.75) * 1000 = 1000 steps
    // give 500.
    QTest::newRow("X as a diameter") << 1 << true << 3 << QVector<double>{0.25, 0, 0, 0}
                                     << QVector<double>{0.75, 0, 0, 0} << none
                                     << Words{3, 500, 0, 0, 0} << 0 << 0;
    // -3 steps halved towards zero.
    QTest::newRow("diameter halved towards zero")
        << 1 << true << 2 << none << QVector<double>{-0.003, 0, 0, 0} << none
        << Words{2, 0xFFFF, 0xFFFF, 0, 0} << 0 << 0;
    // The plus joins base and entry on each axis: X 0.5 + 1 + 0.1 = 1.6, Z 1 + 10 + 0.3 = 11.3 and
    // Y 0.25 + 0.2 = 0.45.
    QTest::newRow("lathe plus") << 1 << false << 4 << QVector<double>{0.5, 0, 1, 0}
                                << QVector<double>{1, 0.25, 10, 0}
                                << QVector<double>{0.1, 0.2, 0.3}
                                << Words{4, 1600, 0, 11300, 0} << 450 << 0;
    // Same offsets as the row before. Only X is halved, from 1600 to 800; Z and Y keep their full
    // steps.
    QTest::newRow("lathe plus, X as a diameter")
        << 1 << true << 4 << QVector<double>{0.5, 0, 1, 0} << QVector<double>{1, 0.25, 10, 0}
        << QVector<double>{0.1, 0.2, 0.3} << Words{4, 800, 0, 11300, 0} << 450 << 0;
    // The plus values count on a lathe only.
    QTest::newRow("plus on a mill") << 2 << false << 4 << QVector<double>{0.5, 0, 1, 0}
                                    << QVector<double>{1, 0.25, 10, 0}
                                    << QVector<double>{0.1, 0.2, 0.3}
                                    << Words{4, 1500, 0, 11000, 0} << 250 << 0;
}

// Sets up the offsets, selects the tool through G-variable 5400 and checks the complete output of
// one sendToolNumber call, including the order of its writes.
void TstZelCNCToolSend::sendToolNumber()
{
    QFETCH(int, machine);
    QFETCH(bool, diameter);
    QFETCH(int, tool);
    QFETCH(QVector<double>, base);
    QFETCH(QVector<double>, entry);
    QFETCH(QVector<double>, plus);
    QFETCH(Words, variables);
    QFETCH(int, y);
    QFETCH(int, c);
    RecordingCore cnc;
    prepare(cnc, machine, diameter);
    setEntry(cnc, 0, base);
    // Tool 0 shares its entry with the base, so writing the row's entry as well would wipe the
    // base that was just set.
    if (tool != 0) {
        setEntry(cnc, tool, entry);
        cnc.setToolLengthPlus(tool, 'x', plus.value(0));
        cnc.setToolLengthPlus(tool, 'y', plus.value(1));
        cnc.setToolLengthPlus(tool, 'z', plus.value(2));
    }
    cnc.setVariable(5400, tool);
    // Drops what the preparation recorded; a plus set for the current tool, for one, sends records
    // by itself. The count of three below then belongs to the send alone.
    cnc.clear();

    cnc.sendToolNumber();
    const QList<VariableWrite> writes = cnc.writes();
    // One write carries the variable block and the other two are the mailbox records for Y and C.
    QCOMPARE(writes.size(), 3);
    QCOMPARE(writes.at(0).first, 132);
    QCOMPARE(writes.at(0).mask, 31u);
    QCOMPARE(writes.at(0).values, variables);
    // The conversion keeps the two's complement bits, so the row with Y = -2 expects 0xFFFFFFFE in
    // record 210.
    QCOMPARE(mailboxRecords(cnc),
             (QList<Words>{shortRecord(210, quint32(y)), shortRecord(211, quint32(c))}));
}

// Until the board's first work-offset message, configureToolNumber is the minimal send, at
// most eight times between two such messages.
void TstZelCNCToolSend::configureBeforeTheWorkOffsets()
{
    RecordingCore cnc;
    prepare(cnc);
    setEntry(cnc, 0, {0.5, 0, 0, 0});
    setEntry(cnc, 3, {1.5, 0, 10, 0});
    // This correction would appear as record 252 with value 250 in a full send, which makes its
    // absence below meaningful.
    cnc.setVariable(4703, 0.25);
    cnc.setVariable(5400, 3);
    cnc.clear();

    // Two calls more than the limit, so the last two must send nothing. The literal 8 in the
    // checks also pins the constant itself. The qualified call runs ZelCNC's own body even where a
    // derived class overrides the method.
    for (int n = 1; n <= ZelCNC::ToolSendLimit + 2; ++n)
        cnc.ZelCNC::configureToolNumber();
    QCOMPARE(toolVariables(cnc).size(), 8);
    QCOMPARE(toolVariables(cnc).first(), (Words{3, 2000, 0, 10000, 0}));
    QCOMPARE(mailboxRecords(cnc, 210).size(), 8);
    QCOMPARE(mailboxRecords(cnc, 211).size(), 8);
    // No corrections, no configured tool, no view refresh.
    QVERIFY(mailboxRecords(cnc, 252).isEmpty());
    // A minimal send must not count as a configured tool; the full send in the next test sets this
    // flag.
    QVERIFY(!cnc.toolNumberSent);
    QVERIFY(!cnc.workOffsetViewTimer()->isActive());

    // The work-offset message starts the count again.
    cnc.toolSendCount = 0;
    // Removes the eight earlier blocks, so the single block found below comes from the call after
    // the reset.
    cnc.clear();
    cnc.ZelCNC::configureToolNumber();
    QCOMPARE(toolVariables(cnc).size(), 1);
}

// Base and tool 3 are the same in all rows; just the machine type and the length mode in
// G-variable 4008 change. C is 100 + 200 = 300 on the mill and 300 + 200 = 500 on the lathe.
void TstZelCNCToolSend::configureAfterTheWorkOffsets_data()
{
    QTest::addColumn<int>("machine");
    QTest::addColumn<int>("lengthMode");
    QTest::addColumn<Words>("variables");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("zCorrection");

    // G-variable 4703 holds 0.25 for tool 3, hence the Z correction of 250 steps.
    QTest::newRow("mill, G43") << 2 << 43 << Words{3, 2000, 0, 10000, 0} << 300 << 250;
    // Mode 49 zeroes the Z words, while X, Y, C and even the Z correction are sent as with 43.
    QTest::newRow("mill, G49: no length") << 2 << 49 << Words{3, 2000, 0, 0, 0} << 300 << 250;
    // On a lathe the tool's C counts once more and the correction is the Z plus (0 here).
    QTest::newRow("lathe") << 1 << 43 << Words{3, 2000, 0, 10000, 0} << 500 << 0;
}

// The full send: after the variable block come the offsets for Y and C, then the corrections, and
// the core notes the tool as configured.
void TstZelCNCToolSend::configureAfterTheWorkOffsets()
{
    QFETCH(int, machine);
    QFETCH(int, lengthMode);
    QFETCH(Words, variables);
    QFETCH(int, c);
    QFETCH(int, zCorrection);
    RecordingCore cnc;
    prepare(cnc, machine);
    setEntry(cnc, 0, {0.5, 0.25, 0, 0.1});
    setEntry(cnc, 3, {1.5, 0.5, 10, 0.2});
    cnc.setVariable(4703, 0.25);
    cnc.setVariable(4008, lengthMode);
    cnc.setVariable(5400, 3);
    // This flag switches configureToolNumber from the minimal to the full send, so it has to be
    // set before the call.
    cnc.workOffsetsReceived = true;
    // The limit of the minimal send does not hold for the full one.
    cnc.toolSendCount = ZelCNC::ToolSendLimit + 1;
    cnc.clear();

    cnc.ZelCNC::configureToolNumber();
    QCOMPARE(toolVariables(cnc), QList<Words>{variables});
    // The whole list is compared, so an extra record or another order fails too. Y is 250 + 500 =
    // 750, and record 250 is 0 because no X plus is set.
    QCOMPARE(mailboxRecords(cnc), (QList<Words>{shortRecord(210, 750), shortRecord(211, c),
                                                shortRecord(250, 0),
                                                shortRecord(252, quint32(zCorrection))}));
    QVERIFY(cnc.toolNumberSent);
    QCOMPARE(cnc.lastConfiguredTool, 3);
    // The view refresh is delayed by a timer of 300 ms instead of being done in the call.
    QVERIFY(cnc.workOffsetViewTimer()->isActive());
    QCOMPARE(cnc.workOffsetViewTimer()->interval(), 300);
}

// Extra device k gets variables 132 to 136 while G-variable 7101 + k is non-zero.
void TstZelCNCToolSend::extraDevicesTakeTheToolVariables()
{
    // A static setting, made before initMultidev builds the devices; it keeps this value after the
    // test.
    CRUDP_Master::MasterPort = 0;
    RecordingCore cnc;
    prepare(cnc);
    cnc.addItem("cnc-multidev-count", 2.0);
    // The item names count from 1 but multidev() counts from 0: "device-1" is multidev(0), enabled
    // by 7101, and "device-2" is multidev(1), enabled by 7102.
    for (int n = 1; n <= 2; ++n) {
        KXmlItem *item =
            cnc.addItem(QString::asprintf("cnc-multidev-device-%d", n), QString());
        item->setAttribute("ip-address", "127.0.0.1");
        item->setAttribute("port", "4300");
        item->setAttribute("romfs", "head.rom");
        item->setAttribute("enabled", "no");
    }
    cnc.initMultidev();
    QCOMPARE(cnc.multidevCount(), 2);
    // The enable variables as plain stores: the links stay down and keep what they are given.
    cnc.setVariable(7101, 0);
    cnc.setVariable(7102, 1);
    // Whatever the initialisation queued is thrown away, so the later checks see the tool send
    // alone.
    takeUnitPayloads(cnc.multidev(0));
    takeUnitPayloads(cnc.multidev(1));
    setEntry(cnc, 0, {0.5, 0, 0, 0});
    setEntry(cnc, 3, {1.5, 0, 10, 0});
    cnc.setVariable(5400, 3);
    cnc.workOffsetsReceived = true;

    cnc.ZelCNC::configureToolNumber();
    QVERIFY(takeUnitPayloads(cnc.multidev(0)).isEmpty());
    // 'v', main board 2, length 17, variable 132, mask 31 in four bytes, the five words.
    const QByteArray expected("v\x02\x11\x84\x1f\x00\x00\x00"
                              "\x03\x00\xd0\x07\x00\x00\x10\x27\x00\x00",
                              18);
    // The length byte 17 counts all bytes after the command code: 7 of header and 10 of data.
    // Words are low byte first, so d0 07 is 2000 and 10 27 is 10000. The explicit size of 18 is
    // needed because the literal contains zero bytes.
    QCOMPARE(takeUnitPayloads(cnc.multidev(1)), QList<QByteArray>{expected});
    // The main board still gets its block exactly once, independent of the extra devices.
    QCOMPARE(toolVariables(cnc), (QList<Words>{Words{3, 2000, 0, 10000, 0}}));
}

// On the mill the Z correction comes from the tool's G-variable, 4700 + 3; on the lathe it comes
// from the Z plus of the entry. G-variable 4700 receives the value in use, in units.
void TstZelCNCToolSend::updateToolCorrection_data()
{
    QTest::addColumn<int>("machine");
    QTest::addColumn<bool>("diameter");
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("xPlus");
    QTest::addColumn<int>("zCorrection");
    QTest::addColumn<double>("variable4700");

    // Tool 3: G4703 = 0.25, X plus 0.5, Z plus 0.2.
    QTest::newRow("mill") << 2 << false << 3 << 0 << 250 << 0.25;
    // Without a tool the corrections are sent as 0 rather than left out, so that an earlier tool's
    // values do not stay on the board.
    QTest::newRow("mill, no tool") << 2 << false << 0 << 0 << 0 << 0.0;
    QTest::newRow("lathe") << 1 << false << 3 << 500 << 200 << 0.2;
    // The X plus of 0.5 is halved to 250 steps; the Z plus remains 200.
    QTest::newRow("lathe, X as a diameter") << 1 << true << 3 << 250 << 200 << 0.2;
}

void TstZelCNCToolSend::updateToolCorrection()
{
    QFETCH(int, machine);
    QFETCH(bool, diameter);
    QFETCH(int, tool);
    QFETCH(int, xPlus);
    QFETCH(int, zCorrection);
    QFETCH(double, variable4700);
    RecordingCore cnc;
    prepare(cnc, machine, diameter);
    // The fields are set directly, since setToolLengthPlus would itself send when the tool is the
    // current one.
    cnc.toolEntry(3)->xOffsetPlus = 0.5;
    cnc.toolEntry(3)->zOffsetPlus = 0.2;
    cnc.setVariable(4703, 0.25);
    // No row expects 9, so a correction that fails to overwrite the variable is noticed, also in
    // the row that expects 0.
    cnc.setVariable(4700, 9);
    cnc.setVariable(5400, tool);
    cnc.clear();

    cnc.updateToolCorrection();
    QCOMPARE(mailboxRecords(cnc, 250), QList<Words>{shortRecord(250, quint32(xPlus))});
    // More than one record 252 may be sent; the last one decides what the board ends up with.
    QCOMPARE(mailboxRecords(cnc, 252).last(), shortRecord(252, quint32(zCorrection)));
    QCOMPARE(cnc.getFVariable(4700), variable4700);
}

// On a lathe, changing the Z plus of the selected tool sends the correction at once. Another
// tool's plus is kept without a send, and so is a change under the letter 'c'.
void TstZelCNCToolSend::plusOfTheCurrentToolReachesTheBoard()
{
    RecordingCore cnc;
    prepare(cnc, 1);
    cnc.setVariable(5400, 3);
    cnc.clear();
    cnc.setToolLengthPlus(4, 'z', 0.5);
    QVERIFY(mailboxRecords(cnc).isEmpty());
    cnc.setToolLengthPlus(3, 'z', 0.5);
    QCOMPARE(mailboxRecords(cnc, 252), QList<Words>{shortRecord(252, 500)});
    cnc.clear();
    cnc.setToolLengthPlus(3, 'c', 0.5);
    QVERIFY(mailboxRecords(cnc).isEmpty());
}

// The record number is 272 plus the axis index and the value is the negated length in steps: 25
// units become -25000.
void TstZelCNCToolSend::assignToolLength_data()
{
    QTest::addColumn<int>("machine");
    QTest::addColumn<int>("axis");
    QTest::addColumn<QList<Words>>("records");

    QTest::newRow("Z") << 2 << 2 << QList<Words>{shortRecord(274, quint32(-25000))};
    QTest::newRow("X") << 2 << 0 << QList<Words>{shortRecord(272, quint32(-25000))};
    // -25000 is halved to -12500 for X on the lathe. The flag is also set for the mill rows, where
    // X stays whole, so it takes both the flag and the lathe type.
    QTest::newRow("lathe X as a diameter")
        << 1 << 0 << QList<Words>{shortRecord(272, quint32(-12500))};
    QTest::newRow("lathe Z") << 1 << 2 << QList<Words>{shortRecord(274, quint32(-25000))};
    // An index outside the axes, on either side, must send nothing rather than compute a record
    // number from it.
    QTest::newRow("axis 9") << 2 << 9 << QList<Words>();
    QTest::newRow("axis -1") << 2 << -1 << QList<Words>();
}

void TstZelCNCToolSend::assignToolLength()
{
    QFETCH(int, machine);
    QFETCH(int, axis);
    QFETCH(QList<Words>, records);
    RecordingCore cnc;
    prepare(cnc, machine, true);
    cnc.clear();
    cnc.assignToolLength(axis, 25);
    QCOMPARE(mailboxRecords(cnc), records);
}

// A tool outside the list gives a message on a configured machine. While a program runs the text
// gains its second half and the stop reason becomes 24.
void TstZelCNCToolSend::checkToolNumberValid_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("configured");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("stopReason");

    QTest::newRow("valid") << 2 << true << true << true << QStringList() << 0;
    QTest::newRow("running")
        << 7 << true << true << false
        << QStringList{"Error: Invalid Tool number (7), Running stopped"} << 24;
    QTest::newRow("idle") << 7 << true << false << false
                          << QStringList{"Error: Invalid Tool number (7)"} << 0;
    QTest::newRow("not configured") << 7 << false << true << false << QStringList() << 0;
    // Tool 2 is in the list, yet the answer is false: the configured state is tested ahead of the
    // list.
    QTest::newRow("not configured, valid tool") << 2 << false << false << false << QStringList()
                                                << 0;
    // The list "1;x;3" has no x.
    QTest::newRow("not a number in the list") << 0 << true << false << false
                                               << QStringList{"Error: Invalid Tool number (0)"}
                                               << 0;
}

void TstZelCNCToolSend::checkToolNumberValid()
{
    QFETCH(int, tool);
    QFETCH(bool, configured);
    QFETCH(bool, running);
    QFETCH(bool, valid);
    QFETCH(QStringList, messages);
    QFETCH(int, stopReason);
    RecordingCore cnc;
    prepare(cnc);
    // The entry x must be dropped. Were it read as a failed number conversion with result 0, tool
    // 0 would become valid, which the last row rules out.
    validTools(cnc, QStringLiteral("1;2;x;3"));
    // Set after prepare, which had marked the board as configured.
    cnc.setNotConfigured(!configured);
    cnc.setVariable(6065, running ? 1 : 0);
    // Created after the setup, so that just the messages of the check itself are collected.
    MessageCollector collector;
    QCOMPARE(cnc.checkToolNumberValid(tool), valid);
    QCOMPARE(collector.texts(), messages);
    for (const MessageCollector::Message &m : collector.messages())
        QCOMPARE(m.level, 1);
    QCOMPARE(cnc.lastStopReason(), stopReason);
}

// The tool number goes into the Q word of a direct run, recorded here as a call. The full text is
// compared because the controller interprets exactly this line.
void TstZelCNCToolSend::reloadToolLength()
{
    RecordingCore cnc;
    cnc.reloadToolLength(4);
    QCOMPARE(cnc.calls(), QStringList{"directRun G90 G10 L80 P5400 Q4"});
}

// The first argument selects whether anything is done: with 1 the lengths stay, with 2 each tool
// of the valid list gets entry 0's length plus the given amount.
void TstZelCNCToolSend::addToolLength2List()
{
    RecordingCore cnc;
    prepare(cnc);
    validTools(cnc, QStringLiteral("1;2;3"));
    cnc.toolEntry(0)->length = 1.0;
    cnc.toolEntry(1)->length = 10.0;
    cnc.toolEntry(2)->length = 20.0;
    cnc.toolEntry(4)->length = 40.0;

    cnc.addToolLength2List(1, 0.5);
    QCOMPARE(double(cnc.toolEntry(1)->length), 10.0);

    // Starts after the call with 1, so the three log lines counted below come from the second
    // call.
    LogCapture log;
    cnc.addToolLength2List(2, 0.5);
    // Entry 0's length goes into each tool's own length.
    QCOMPARE(double(cnc.toolEntry(1)->length), 11.5);
    // 20 + 1 + 0.5 = 21.5. Tool 3 had no length and gets 0 + 1 + 0.5 = 1.5; tool 4 is not in the
    // list and keeps 40.
    QCOMPARE(double(cnc.toolEntry(2)->length), 21.5);
    QCOMPARE(double(cnc.toolEntry(3)->length), 1.5);
    QCOMPARE(double(cnc.toolEntry(4)->length), 40.0);
    QCOMPARE(double(cnc.toolEntry(0)->length), 1.0);
    QCOMPARE(log.count("ADD to TOOL("), 3);
    // The 21 in the text is already the tool's 20 with entry 0's 1 added.
    QVERIFY(log.contains("1 ADD to TOOL( 2 ) 0.5 + 21"));
    // Each new length reaches its tool's item, so that it is saved.
    for (const auto &[tool, length] : {std::pair<int, double>{1, 11.5}, {2, 21.5}, {3, 1.5}}) {
        const KXmlItem *item = cnc.getItem(QStringLiteral("tool-length-offset-%1-z").arg(tool));
        QVERIFY(item);
        QCOMPARE(item->Value, length);
    }
    // A tool outside the list must not gain a saved item either.
    QVERIFY(!cnc.getItem(QStringLiteral("tool-length-offset-4-z")));
}

// G-variable 8777 names the guide tool, 8778 and 8779 its X and Y. In the first row Y differs by
// 0.00005, which is too small to count, so the entry keeps exactly 2.0.
void TstZelCNCToolSend::updateLaserGuideOffset_data()
{
    QTest::addColumn<int>("guideTool");
    QTest::addColumn<int>("currentTool");
    QTest::addColumn<double>("guideX");
    QTest::addColumn<double>("guideY");
    QTest::addColumn<double>("toolX");
    QTest::addColumn<double>("toolY");
    QTest::addColumn<QStringList>("calls");

    const QStringList none;
    // The offsets of the selected tool take effect by selecting it anew: tool 1 first, a G4 pause,
    // then tool 5 again.
    const QStringList reselect{"directRun G10L80P5400Q1;G4P1;G10L80P5400Q5"};
    // Tool 5 has X 1 and Y 2.
    QTest::newRow("unchanged") << 5 << 5 << 1.0 << 2.00005 << 1.0 << 2.0 << none;
    QTest::newRow("new X, current tool") << 5 << 5 << 1.5 << 2.0 << 1.5 << 2.0 << reselect;
    QTest::newRow("new Y, current tool") << 5 << 5 << 1.0 << -2.0 << 1.0 << -2.0 << reselect;
    // The entry of tool 5 changes, but with tool 3 selected nothing has to be selected again.
    QTest::newRow("new X and Y, another tool") << 5 << 3 << 1.5 << 2.5 << 1.5 << 2.5 << none;
    QTest::newRow("no guide tool") << 0 << 0 << 1.5 << 2.5 << 1.0 << 2.0 << none;
}

void TstZelCNCToolSend::updateLaserGuideOffset()
{
    QFETCH(int, guideTool);
    QFETCH(int, currentTool);
    QFETCH(double, guideX);
    QFETCH(double, guideY);
    QFETCH(double, toolX);
    QFETCH(double, toolY);
    QFETCH(QStringList, calls);
    RecordingCore cnc;
    prepare(cnc);
    setEntry(cnc, 5, {1.0, 2.0, 0, 0});
    cnc.setVariable(8777, guideTool);
    cnc.setVariable(8778, guideX);
    cnc.setVariable(8779, guideY);
    cnc.setVariable(5400, currentTool);
    cnc.clear();

    cnc.updateLaserGuideOffset();
    QCOMPARE(cnc.calls(), calls);
    // The change itself writes nothing to the board; any effect there comes through the direct
    // run.
    QVERIFY(cnc.records().isEmpty());
    QCOMPARE(double(cnc.toolEntry(5)->xOffset), toolX);
    QCOMPARE(double(cnc.toolEntry(5)->yOffset), toolY);
    // The guide tool number is saved in every row, also when it is 0 or nothing changed.
    QVERIFY(cnc.getItem("cnc-gvariable-8777"));
    QCOMPARE(cnc.getItemValue("cnc-gvariable-8777"), double(guideTool));
    // A coordinate's item exists just when that coordinate changed. Tool 5 starts at X 1 and Y 2,
    // so a different expected value means a change; the exact comparison holds because both sides
    // are the same literals.
    QCOMPARE(bool(cnc.getItem("cnc-gvariable-8778")), toolX != 1.0);
    QCOMPARE(bool(cnc.getItem("cnc-gvariable-8779")), toolY != 2.0);
}

// Registers the class with the test program. The moc include after it is needed because a Q_OBJECT
// class is defined in this source file and not in a header.
ZEL_TEST(TstZelCNCToolSend)
#include "tst_zelcnc_toolsend.moc"
