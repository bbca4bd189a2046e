// The EtherCAT master unit's packets ('c'), the drive readiness supervision, the slave check
// against the profile, the configuration and drive parameter commands, restart and enable and
// their confirmations.
#include "encoderrig.h"
#include "quietdialogs.h"

#include <core/kxmlitem.h>
#include <machine/zelguineighbours.h>
#include <motion/devdrive.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <vector>

// Lets slaveIds_data() use a vector of 64-bit numbers as a column.
Q_DECLARE_METATYPE(QVector<qint64>)

static QByteArray bytes(std::initializer_list<int> list)
{
    // The values are ints so that callers can write 0xFF or 255 directly; the cast keeps the low
    // byte of each.
    QByteArray out;
    for (int b : list)
        out.append(char(b));
    return out;
}

static QByteArray ecatLe16(quint16 v)
{
    // Low byte first: 0x0237 becomes 37 02. The 16-bit words of the status packet come in this
    // order.
    return bytes({v & 0xFF, v >> 8});
}

static QByteArray ecatBe32(quint32 v)
{
    // High byte first: 100000, which is 0x000186A0, becomes 00 01 86 A0. Commands to the device
    // carry their 32-bit numbers this way, opposite to the words that come in.
    return bytes({int(v >> 24), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)});
}

// A master packet of `subtype` through the packet router.
static void cat(EncoderCore &cnc, int subtype, const QByteArray &payload)
{
    // The sub-type is the first byte of the payload, ahead of the data proper.
    hand(cnc, frame('c', QByteArray(1, char(subtype)) + payload));
}

static QByteArray slaveReport(int position, quint32 vendor, quint32 product, const QByteArray &name)
{
    // One byte of position, two 32-bit ids and a name field of 64 bytes, 73 in all.
    // leftJustified() only pads, so left() is needed to cut a longer name to the field size.
    return QByteArray(1, char(position)) + le32(qint32(vendor)) + le32(qint32(product)) +
           name.leftJustified(64, '\0').left(64);
}

static QByteArray statusPayload(const QVector<quint16> &words)
{
    QByteArray p;
    for (quint16 w : words)
        p += ecatLe16(w);
    // After the eight status words (16 bytes) come eight error codes (16), two 32-bit values (8)
    // and nine 16-bit values (18), here all zero. The whole is 58 bytes.
    p += QByteArray(16 + 8 + 18, 0);
    return p;
}

static QVector<quint16> allWords(quint16 w)
{
    // One word for each of the eight drives of a status packet; tests then change single entries.
    return QVector<quint16>(8, w);
}

// The screens' confirmation boxes: the last one asked, accepted at once when `accept`.
class ConfirmingDialogs : public QuietDialogs
{
public:
    QString text;
    // The core asks with style 0, so -1 means that no box has been asked yet.
    int style = -1;
    int width = 0;
    int height = 0;
    bool accept = true;

    void askConfirmation(const QString &t, int s, int w, int h,
                         std::function<void()> accepted) override
    {
        text = t;
        style = s;
        width = w;
        height = h;
        // Runs the action inside the call, so a test can look at the commands sent as soon as the
        // ask function returns.
        if (accept)
            accepted();
    }
};

// Each test hands packets or calls to an EncoderCore and then looks at three places: the core's
// ecat fields, its numbered variables, and the recorded calls and device commands. Where a test
// calls clear() in between, the checks after it see only what happened since.
class TstZelCNCEcat : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void positionsAndDeviations();
    void slaveListRebuiltFromPosition0();
    void slaveListEndNeedsOnlyItsPosition();
    void slaveListWithoutRestartStopsGrowing();
    void slaveNameKeeps63Characters();
    void notReadyDriveRaisesItsSensorError();
    void motorsWithoutSensorError();
    void enablePendingEndsWhenAllDrivesAreReady();
    void statusValues();
    void toggleEnable_data();
    void toggleEnable();
    void slaveCheck_data();
    void slaveCheck();
    void slaveIds_data();
    void slaveIds();
    void configurationCommand_data();
    void configurationCommand();
    void driveParameters();
    void tooManyParametersForOneDrive();
    void toolpathScope();
    void deviationScope();
    void unknownSubtypeIsLogged();
    void truncatedPacketsChangeNothing_data();
    void truncatedPacketsChangeNothing();
    void confirmations();
};

void TstZelCNCEcat::cleanup()
{
    // Both are shared by the whole process. confirmations() registers a dialogs object that lives
    // on its stack, so leaving it registered would give the next test a dangling pointer. Qt Test
    // calls cleanup() after a failed test as well.
    ECServoParameters.clear();
    setZelGuiNeighbours(ZelGuiNeighbours());
}

void TstZelCNCEcat::positionsAndDeviations()
{
    EncoderCore cnc;
    // The payload holds eight positions, eight deviations and three further values, 19 numbers or
    // 76 bytes. They appear in the variables from 9900, 9920 and 9936 on, so deviation 3 is found
    // in 9923.
    QByteArray p;
    for (int d = 0; d < 8; ++d)
        p += le32(1000 * (d + 1));
    for (int d = 0; d < 8; ++d)
        p += le32(-d);
    p += le32(7) + le32(8) + le32(-9);
    cat(cnc, 1, p);
    QCOMPARE(cnc.ecat_actual_pos[7], 8000);
    QCOMPARE(cnc.getFVariable(9900), 1000.0);
    QCOMPARE(cnc.getFVariable(9907), 8000.0);
    QCOMPARE(cnc.ecat_pos_deviation[3], -3);
    QCOMPARE(cnc.getFVariable(9923), -3.0);
    QCOMPARE(cnc.ecat_aux_values[2], -9);
    QCOMPARE(cnc.getFVariable(9936), 7.0);
    QCOMPARE(cnc.getFVariable(9938), -9.0);
}

void TstZelCNCEcat::slaveListWithoutRestartStopsGrowing()
{
    LogCapture log;
    EncoderCore cnc;
    // A record for position 0, then 300 more for positions 1 to 254. The first 254 of those fill
    // the list to 255 entries, the last with product code 253; from then on the list neither grows
    // nor changes in the entries checked.
    cat(cnc, 12, slaveReport(0, 2, 0x6010, "first"));
    // A master that never reports position 0 again: its records are not kept without end.
    for (int i = 0; i < 300; ++i)
        cat(cnc, 12, slaveReport(1 + i % 254, 2, quint32(i), "again"));
    QCOMPARE(cnc.ECATSlaveInfo.size(), 255);
    QCOMPARE(cnc.ECATSlaveInfo[0].name, QStringLiteral("first"));
    QCOMPARE(cnc.ECATSlaveInfo[254].product_code, 253u);
    // Position 0 starts the list again.
    cat(cnc, 12, slaveReport(0, 2, 0x6011, "restart"));
    QCOMPARE(cnc.ECATSlaveInfo.size(), 1);
    QCOMPARE(cnc.ECATSlaveInfo[0].product_code, 0x6011u);
}

void TstZelCNCEcat::slaveListRebuiltFromPosition0()
{
    LogCapture log;
    EncoderCore cnc;
    cnc.ecat_enabled = 1;
    cat(cnc, 12, slaveReport(0, 1, 1, "old-0"));
    cat(cnc, 12, slaveReport(1, 1, 1, "old-1"));
    // Position 5 follows position 1 and becomes the third entry: records are kept in the order
    // they arrive and gaps are not filled.
    cat(cnc, 12, slaveReport(5, 1, 1, "old-5"));
    QCOMPARE(cnc.ECATSlaveInfo.size(), 3);
    QVERIFY(cnc.deviceCommands().isEmpty());

    // Cleared by hand so that the next slave record can be seen to set it again.
    cnc.setNotConfigured(false);
    cat(cnc, 12, slaveReport(0, 0x1A05, 0x100, "drive-x"));
    QVERIFY(cnc.notConfigured());
    QCOMPARE(cnc.ECATSlaveInfo.size(), 1);
    cat(cnc, 12, slaveReport(1, 0x1A05, 0x101, "drive-y"));
    cat(cnc, 12, slaveReport(2, 0x1A06, 0x102, "drive-z"));
    QVERIFY(cnc.deviceCommands().isEmpty());
    // Position 255 ends the list and is not stored itself. Only now are the slaves checked and the
    // configuration sent, which is why no command may exist before this packet.
    cat(cnc, 12, slaveReport(255, 0, 0, ""));
    QCOMPARE(cnc.ECATSlaveInfo.size(), 3);
    QCOMPARE(cnc.ECATSlaveInfo[2].position, 2u);
    QCOMPARE(cnc.ECATSlaveInfo[2].vendor_id, 0x1A06u);
    QCOMPARE(cnc.ECATSlaveInfo[2].product_code, 0x102u);
    QCOMPARE(cnc.ECATSlaveInfo[2].name, QStringLiteral("drive-z"));
    // One check, then the configuration to the master.
    QCOMPARE(log.count(QStringLiteral("(Slave_Num!=zelcnc->ECATSlaveInfo.size())")), 1);
    // Three slaves are reported and the profile has no slave item, so the check fails. The
    // configuration goes out all the same.
    QVERIFY(log.contains(QStringLiteral("ECAT Slaves NOT OK, switch to working mode anyway;")));
    // Seven slave packets have been handed over since the log capture began, three in the old
    // list, three in the new one and the end mark, and each logs this line once.
    QCOMPARE(log.count(QStringLiteral("(3)Not_Configured=true;")), 7);
    const QList<EcatCommand> commands = cnc.deviceCommands();
    QCOMPARE(commands.size(), 1);
    QCOMPARE(commands[0].device, 2);
    QCOMPARE(commands[0].command, 97);
    // 6 leading bytes, 12 positions of 4 bytes, a count byte, 4 more numbers of 4 bytes and 4 zero
    // bytes make 75. configurationCommand() checks them one by one.
    QCOMPARE(commands[0].payload.size(), 75);
    QCOMPARE(int(commands[0].payload[0]), 71);
}

void TstZelCNCEcat::slaveListEndNeedsOnlyItsPosition()
{
    LogCapture log;
    EncoderCore cnc;
    // The end mark is accepted with one byte, without ids or name, although another slave record
    // needs all 73. No slaves reported and none configured counts as a match.
    cat(cnc, 12, QByteArray(1, char(255)));
    QCOMPARE(log.count(QStringLiteral("(Slave_Num!=zelcnc->ECATSlaveInfo.size())")), 1);
    QVERIFY(log.contains(QStringLiteral("ECAT Slaves OK, switch to working mode;")));
    QCOMPARE(cnc.deviceCommands().size(), 1);
    QVERIFY(cnc.ECATSlaveInfo.isEmpty());
}

void TstZelCNCEcat::slaveNameKeeps63Characters()
{
    EncoderCore cnc;
    // The name fills its field with no terminating zero. The last byte is not used, so 63 of the
    // 64 characters remain.
    cat(cnc, 12, slaveReport(0, 1, 2, QByteArray(64, 'N')));
    QCOMPARE(cnc.ECATSlaveInfo[0].name, QString(63, QLatin1Char('N')));
}

void TstZelCNCEcat::notReadyDriveRaisesItsSensorError()
{
    EncoderCore cnc;
    // Drive 2 runs motor 0 (X).
    cnc.motor_matrix[2] = 0;
    // With all drives ready, drive 2 clears error 7 of its motor. Variable 10212 follows the drive
    // by its number and 9970 the motor, so a change of motor_matrix moves the second and not the
    // first.
    cat(cnc, 31, statusPayload(allWords(0x0237)));
    QVERIFY(cnc.calls.contains("clearSenError 7"));
    QCOMPARE(cnc.getFVariable(10212), 1.0);
    QCOMPARE(cnc.getFVariable(9970), 1.0);
    QCOMPARE(cnc.getFVariable(8362), 1.0);

    cnc.clear();
    QVector<quint16> words = allWords(0x0237);
    // One word out of eight changes. The drive's variables drop to 0, and 10213 of drive 3 stays
    // at 1.
    words[2] = 0x0231;
    cat(cnc, 31, statusPayload(words));
    // Only the changed drive is looked at.
    QCOMPARE(cnc.calls, QStringList{"setSenError 7"});
    QCOMPARE(cnc.getFVariable(9970), 0.0);
    QCOMPARE(cnc.getFVariable(10212), 0.0);
    QCOMPARE(cnc.getFVariable(10213), 1.0);
    QCOMPARE(cnc.getFVariable(8362), 0.0);
    QCOMPARE(cnc.ecat_kept_status_words[2], quint16(0x0231));

    // An unchanged status word writes nothing.
    cnc.clear();
    // 5 is a value that the supervision does not write itself, so any rewrite for an unchanged
    // word would be noticed.
    cnc.setVariable(10212, 5);
    cat(cnc, 31, statusPayload(words));
    QVERIFY(cnc.calls.isEmpty());
    QCOMPARE(cnc.getFVariable(10212), 5.0);
}

void TstZelCNCEcat::motorsWithoutSensorError()
{
    EncoderCore cnc;
    // The first packet makes all drives ready, so that the next one is a change and not a first
    // reading.
    cat(cnc, 31, statusPayload(allWords(0x0237)));
    QCOMPARE(cnc.getFVariable(9972), 1.0);
    cnc.clear();
    QVector<quint16> words = allWords(0x0237);
    // Two different words that both count as not ready. The variables of drive and motor fall to
    // 0, yet no sensor error is raised, because these motors have none assigned.
    words[2] = 0x0230;
    words[3] = 0x0006;
    cat(cnc, 31, statusPayload(words));
    QVERIFY(cnc.calls.isEmpty());
    QCOMPARE(cnc.getFVariable(9972), 0.0);
    QCOMPARE(cnc.getFVariable(9973), 0.0);
    QCOMPARE(cnc.getFVariable(10212), 0.0);
    QCOMPARE(cnc.getFVariable(10213), 0.0);

    // The other codes with a sensor error: 1 gives 9, 9 gives 10, 10 gives 11, 16 gives 8
    // and 17 gives 24.
    const int motors[] = {1, 9, 10, 16, 17};
    for (int d = 0; d < 5; ++d)
        cnc.motor_matrix[size_t(d)] = quint8(motors[d]);
    cnc.clear();
    // 0x0200 differs from every word kept so far, so all eight drives are looked at. The calls
    // come in drive order, and drives 5 to 7 add none.
    cat(cnc, 31, statusPayload(allWords(0x0200)));
    QCOMPARE(cnc.calls, (QStringList{"setSenError 9", "setSenError 10", "setSenError 11",
                                     "setSenError 8", "setSenError 24"}));
    QCOMPARE(cnc.getFVariable(9970 + 17), 0.0);
}

void TstZelCNCEcat::enablePendingEndsWhenAllDrivesAreReady()
{
    MessageCollector messages;
    EncoderCore cnc;
    // Sets the pending mark that the status packets below wait on; without it a ready state is not
    // answered with M139.
    cnc.toggleEnableECAT();
    QCOMPARE(cnc.ecat_enable_pending, 1);
    QVector<quint16> words = allWords(0x0237);
    // A single drive that is not ready is enough to keep the mark and hold back M139.
    words[7] = 0x0200;
    cat(cnc, 31, statusPayload(words));
    QVERIFY(!cnc.calls.contains("directRun M139"));
    QCOMPARE(cnc.ecat_enable_pending, 1);
    cat(cnc, 31, statusPayload(allWords(0x0237)));
    // The last drive becoming ready runs M139 once, clears the mark and shows one message.
    QCOMPARE(cnc.calls.count("directRun M139"), 1);
    QCOMPARE(cnc.ecat_enable_pending, 0);
    QCOMPARE(messages.texts(), QStringList{"EtherCAT servo drivers are Ready."});
    QCOMPARE(messages.messages().first().level, 0);
}

void TstZelCNCEcat::statusValues()
{
    EncoderCore cnc;
    QByteArray p;
    for (int d = 0; d < 8; ++d)
        p += ecatLe16(0x0237);
    // Different numbers in each block show that the offsets are right: the error code of drive 7
    // is 0x107, and the nine closing values are 0, 1000 and so on up to 8000.
    for (int d = 0; d < 8; ++d)
        p += ecatLe16(quint16(0x100 + d));
    p += le32(-5) + le32(6);
    for (int i = 0; i < 9; ++i)
        p += ecatLe16(quint16(1000 * i));
    cat(cnc, 31, p);
    QCOMPARE(cnc.ecat_error_codes[7], quint16(0x107));
    QCOMPARE(cnc.ecat_status_aux[0], -5);
    QCOMPARE(cnc.ecat_status_values[8], quint16(8000));
    // The last value is passed on as it is. The other eight are multiplied by 0.018 and raised by
    // 32: value 7 goes to 8570 as 7000 x 0.018 + 32 = 158, and values 0 to 6 go to 8571 to 8577,
    // so value 0 gives 32.
    QCOMPARE(cnc.getFVariable(8569), 8000.0);
    QCOMPARE(cnc.getFVariable(8570), 7000 * 0.018 + 32);
    QCOMPARE(cnc.getFVariable(8571), 32.0);
    QCOMPARE(cnc.getFVariable(8577), 6000 * 0.018 + 32);
}

void TstZelCNCEcat::toggleEnable_data()
{
    QTest::addColumn<quint16>("word");
    QTest::addColumn<int>("b");
    // The column b is the second byte of the enable command. 0x0637 differs from 0x0237 by the bit
    // 0x0400 and gives 1. 0x0633 has that bit too, but its drive is not ready, so it gives 0.
    QTest::newRow("all 0x0237") << quint16(0x0237) << 0;
    QTest::newRow("one 0x0637") << quint16(0x0637) << 1;
    QTest::newRow("one not ready") << quint16(0x0633) << 0;
}

void TstZelCNCEcat::toggleEnable()
{
    QFETCH(quint16, word);
    QFETCH(int, b);
    EncoderCore cnc;
    QVector<quint16> words = allWords(0x0237);
    // Only drive 5 differs, so one drive is enough to decide the byte.
    words[5] = word;
    cat(cnc, 31, statusPayload(words));
    // Drops what the status packet itself caused, leaving only the command of the toggle to be
    // counted.
    cnc.clear();
    cnc.toggleEnableECAT();
    const QList<EcatCommand> commands = cnc.deviceCommands();
    QCOMPARE(commands.size(), 1);
    QCOMPARE(commands[0].device, 2);
    QCOMPARE(commands[0].command, 100);
    QCOMPARE(commands[0].payload, bytes({3, b}));
    QCOMPARE(cnc.ecat_enable_pending, 1);
}

void TstZelCNCEcat::slaveCheck_data()
{
    QTest::addColumn<bool>("item");
    QTest::addColumn<QString>("vendors");
    QTest::addColumn<QString>("products");
    QTest::addColumn<int>("slaves");
    QTest::addColumn<bool>("ok");
    // The reported slaves always have vendor 0x1A05 and products 0x100, 0x101 and so on. Without
    // an item the check passes only when nothing is reported.
    QTest::newRow("no item, no slave") << false << ""
                                       << "" << 0 << true;
    QTest::newRow("no item, one slave") << false << ""
                                        << "" << 1 << false;
    // "101" without a prefix is still read as hexadecimal and matches 0x101.
    QTest::newRow("two configured, two reported") << true << "0x1A05;0x1A05;"
                                                  << "0x100;101;" << 2 << true;
    QTest::newRow("product differs") << true << "0x1A05;0x1A05;"
                                     << "0x100;0x102;" << 2 << false;
    QTest::newRow("vendor differs") << true << "0x1A05;0x1A06;"
                                    << "0x100;0x101;" << 2 << false;
    QTest::newRow("count differs") << true << "0x1A05;"
                                   << "0x100;" << 2 << false;
    // The vendor list may be longer than the product list but not shorter: a second product
    // without its vendor fails, while a third vendor without a product is ignored.
    QTest::newRow("vendor list shorter") << true << "0x1A05;"
                                         << "0x100;0x101;" << 2 << false;
    QTest::newRow("vendor list longer") << true << "0x1A05;0x1A05;0x1;"
                                        << "0x100;0x101;" << 2 << true;
    QTest::newRow("empty parts dropped") << true << ";0x1A05;;0x1A05"
                                         << "0x100;;0x101;" << 2 << true;
}

void TstZelCNCEcat::slaveCheck()
{
    QFETCH(bool, item);
    QFETCH(QString, vendors);
    QFETCH(QString, products);
    QFETCH(int, slaves);
    QFETCH(bool, ok);
    EncoderCore cnc;
    if (item) {
        KXmlItem *slavesItem = cnc.addItem(QStringLiteral("cnc-ethercat-slaves"), 0.0);
        QVERIFY(slavesItem);
        slavesItem->setAttribute(QStringLiteral("vendor_id"), vendors);
        slavesItem->setAttribute(QStringLiteral("product_code"), products);
    }
    for (int i = 0; i < slaves; ++i)
        cnc.ECATSlaveInfo.append(ecat_slave_info_t{quint32(i), 0x1A05, quint32(0x100 + i), {}});
    // Starts as the opposite of the expected result, so the check has to write the flag in every
    // row.
    cnc.ecat_slaves_ok = !ok;
    cnc.checkECATSlavesCfg();
    QCOMPARE(cnc.ecat_slaves_ok, ok);
}

void TstZelCNCEcat::slaveIds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<qint64>>("ids");
    // The results are 64 bits wide so that -1 can mark a part that does not read, while every
    // 32-bit id, up to 0xFFFFFFFF, remains an ordinary positive number. A bad part keeps its place
    // in the list, so later ids stay aligned.
    QTest::newRow("a part that is not hexadecimal") << "0x1A05;zz" << QVector<qint64>{0x1A05, -1};
    QTest::newRow("no prefix, upper prefix") << "1a05;0X1A05;" << QVector<qint64>{0x1A05, 0x1A05};
    QTest::newRow("32 bits") << "0xFFFFFFFF" << QVector<qint64>{0xFFFFFFFFLL};
    QTest::newRow("above 32 bits") << "0x100000000" << QVector<qint64>{-1};
    QTest::newRow("signs and prefixes alone")
        << "-5;+5;0x;0x0x5" << QVector<qint64>{-1, -1, -1, -1};
    QTest::newRow("empty") << "" << QVector<qint64>{};
    // The EtherCAT page writes an id with its top bit set as a signed 32-bit number.
    QTest::newRow("signed form of top-bit ids")
        << "-0x7fffffff;-0x80000000;-0x1"
        << QVector<qint64>{0x80000001LL, 0x80000000LL, 0xFFFFFFFFLL};
    QTest::newRow("signed forms beyond 32 bits or of zero")
        << "-0x80000001;-0x0;-0x;--0x5" << QVector<qint64>{-1, -1, -1, -1};
    QString many;
    // Seventy ids, 0x0 to 0x45, of which the first 64 are kept and the rest dropped without a
    // mark.
    for (int i = 0; i < 70; ++i)
        many += QStringLiteral("0x%1;").arg(i, 0, 16);
    QVector<qint64> first64;
    for (int i = 0; i < 64; ++i)
        first64 << i;
    QTest::newRow("at most 64") << many << first64;
}

void TstZelCNCEcat::slaveIds()
{
    QFETCH(QString, text);
    QFETCH(QVector<qint64>, ids);
    QCOMPARE(ZelCNC::ecatSlaveIds(text), ids);
}

void TstZelCNCEcat::configurationCommand_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<int>("sent");
    // The scopes 1, 5 and 10 go out as they are; 3 and 11 are replaced by 0.
    QTest::newRow("scope 3 is sent as 0") << 3 << 0;
    QTest::newRow("scope 1") << 1 << 1;
    QTest::newRow("scope 5") << 5 << 5;
    QTest::newRow("scope 10") << 10 << 10;
    QTest::newRow("scope 11 is sent as 0") << 11 << 0;
}

void TstZelCNCEcat::configurationCommand()
{
    QFETCH(int, scope);
    QFETCH(int, sent);
    LogCapture log;
    EncoderCore cnc;
    cnc.ecat_enabled = 1;
    cnc.ecat_scope = scope;
    cnc.ecat_head = 3;
    cnc.ecat_head_valid = 1;
    for (int i = 0; i < 16; ++i)
        cnc.devDrive()->machineSteps[i] = 1000 * i - 5000;
    // e = round(2.5 x 10.1) = 25, f = round(-1.25 x 4) = -5.
    cnc.axes_plus[0].plus_position = 2.5;
    cnc.axes_plus[0].plus_pulses_per_unit = 10.1;
    cnc.axes_plus[1].plus_position = -1.25;
    cnc.axes_plus[1].plus_pulses_per_unit = 4;
    cnc.sendECATCmd(71);
    const QList<EcatCommand> commands = cnc.deviceCommands();
    QCOMPARE(commands.size(), 1);
    QCOMPARE(commands[0].device, 2);
    QCOMPARE(commands[0].command, 97);
    // The command number, the enabled flag, the scope, the head and its valid flag, then 12 as the
    // number of positions that follow.
    QByteArray expected = bytes({71, 1, sent, 3, 1, 12});
    for (int i = 0; i < 12; ++i)
        expected += ecatBe32(quint32(1000 * i - 5000));
    // Two further positions come from entries 14 and 15 with the rounded offsets added: 9000 + 25
    // = 9025 and 10000 - 5 = 9995. The offsets 25 and -5 then follow on their own, and four zero
    // bytes close the command.
    expected += char(2);
    expected += ecatBe32(quint32(14000 - 5000 + 25));
    expected += ecatBe32(quint32(15000 - 5000 - 5));
    expected += ecatBe32(25);
    expected += ecatBe32(quint32(-5));
    expected += QByteArray(4, 0);
    QCOMPARE(commands[0].payload, expected);
    QVERIFY(log.contains(QStringLiteral("devdrive->RawPosition[i];")));
    QVERIFY(log.contains(QStringLiteral("OFFSET 25 -5")));
}

void TstZelCNCEcat::driveParameters()
{
    LogCapture log;
    EncoderCore cnc;
    // An empty parameter list sends nothing at all, not even the closing command.
    cnc.sendECDriveParameters();
    QVERIFY(cnc.records.isEmpty());

    // The entries are out of drive order and some fields are wider than their place in the
    // command: of 0x12607A00 the low three bytes are sent, of 0x104 the low one.
    ECServoParameters << ec_drive_parameter_t{4, 0x12607A00, 4, -2}
                      << ec_drive_parameter_t{1, 0x6081, 0x104, 100000}
                      << ec_drive_parameter_t{4, 0x6083, 2, 0x1234}
                      << ec_drive_parameter_t{9, 0x6083, 2, 1};
    cnc.sendECDriveParameters();
    QVERIFY(log.contains(QStringLiteral("ZelCNC::sendECDriveParameters() 4")));
    const QList<EcatCommand> commands = cnc.deviceCommands();
    QCOMPARE(commands.size(), 3);
    for (const EcatCommand &c : commands) {
        QCOMPARE(c.device, 2);
        QCOMPARE(c.command, 97);
    }
    // The commands go out by drive number, so drive 1 comes first although it was listed second.
    // Each parameter takes 8 bytes: three of address, one of size and four of value.
    QCOMPARE(commands[0].payload,
             bytes({80, 1, 1, 0x00, 0x60, 0x81, 0x04, 0x00, 0x01, 0x86, 0xA0, 0, 0, 0, 0}));
    // The two entries for drive 4 share one command and keep their order in the list. -2 goes out
    // as FF FF FF FE. The 19 bytes before the closing zeros are the k= 19 in the log.
    QCOMPARE(commands[1].payload,
             bytes({80,   4,    2, 0x60, 0x7A, 0x00, 4,    0xFF, 0xFF, 0xFF, 0xFE, 0x00,
                    0x60, 0x83, 2, 0x00, 0x00, 0x12, 0x34, 0,    0,    0,    0}));
    // The closing command carries 255 in place of a drive. The entry for drive 9 appears in none
    // of the three commands.
    QCOMPARE(commands[2].payload, bytes({80, 255, 0, 0, 0, 0}));
    QVERIFY(log.contains(QStringLiteral("FOUND:POS: 4 k= 19 num= 2")));
}

void TstZelCNCEcat::tooManyParametersForOneDrive()
{
    LogCapture log;
    EncoderCore cnc;
    for (int i = 0; i < 17; ++i)
        ECServoParameters << ec_drive_parameter_t{2, 0x6000 + i, 2, i};
    // One parameter too many stops the whole transfer: neither a shortened command nor the closing
    // one is sent.
    cnc.sendECATCmd(80);
    QVERIFY(cnc.records.isEmpty());
    QVERIFY(log.contains(QStringLiteral("are refused")));
    // Sixteen fit: 8 x 16 + 7 bytes.
    ECServoParameters.removeLast();
    cnc.sendECATCmd(80);
    const QList<EcatCommand> commands = cnc.deviceCommands();
    QCOMPARE(commands.size(), 2);
    QCOMPARE(commands[0].payload.size(), 135);
    QCOMPARE(int(commands[0].payload[2]), 16);
}

void TstZelCNCEcat::toolpathScope()
{
    EncoderCore cnc;
    // A point is the negated sample divided by the axis scale, less the work offset. X sample -300
    // gives 3 - 1 = 2, and Y sample -50 gives 1 + 2 = 3.
    cnc.axisPulsesPerUnit[0] = 100;
    cnc.axisPulsesPerUnit[1] = 50;
    cnc.workOffsets[0] = 1.0;
    cnc.workOffsets[1] = -2.0;
    // Sub-type 3: drives 1..4; drive 2 is X (16), drives 3 and 4 Y (17), the first counts.
    cnc.motor_matrix[2] = 16;
    cnc.motor_matrix[3] = 17;
    cnc.motor_matrix[4] = 17;
    QByteArray p;
    const qint32 xs[8] = {-100, -100, -101, -300, -300, -300, -300, -300};
    // Four drives with eight samples each, 128 bytes. The 9999 on drive 4 would throw Y far off if
    // the second Y drive were used.
    for (int drive = 1; drive <= 4; ++drive) {
        for (int s = 0; s < 8; ++s)
            p += le32(drive == 2 ? xs[s] : drive == 3 ? -50 : 9999);
    }
    cat(cnc, 3, p);
    QCOMPARE(cnc.ecat_channel_samples[2][3], -300);
    QCOMPARE(cnc.ecat_channel_samples[4][0], 9999);
    // px = 1 - 1, then 1.01 - 1 (0.01 apart: taken), 3 - 1; py = 1 + 2.
    QCOMPARE(cnc.ecat_scope_path.size(), 3);
    QCOMPARE(cnc.ecat_scope_path[0], QPointF(0.0, 3.0));
    QCOMPARE(cnc.ecat_scope_path[1].x(), 0.01);
    QCOMPARE(cnc.ecat_scope_path[2], QPointF(2.0, 3.0));

    // A point within 0.0001 of the last is not appended, even across packets; the first point
    // of an empty path always is.
    QByteArray q;
    for (int drive = 1; drive <= 4; ++drive) {
        for (int s = 0; s < 8; ++s)
            q += le32(drive == 2 ? -300 : drive == 3 ? -50 : 0);
    }
    cat(cnc, 3, q);
    QCOMPARE(cnc.ecat_scope_path.size(), 3);
    cnc.ecat_scope_path.clear();
    cat(cnc, 3, q);
    QCOMPARE(cnc.ecat_scope_path.size(), 1);

    // Without a Y drive among the four the samples are kept and no point is made.
    cnc.ecat_scope_path.clear();
    // Sub-type 6 begins at drive 4, so the second block of the packet lands in channel 5. Sub-type
    // 3 began at drive 1.
    cat(cnc, 6, p);
    QCOMPARE(cnc.ecat_channel_samples[5][2], -101);
    QVERIFY(cnc.ecat_scope_path.isEmpty());
}

void TstZelCNCEcat::deviationScope()
{
    EncoderCore cnc;
    QByteArray p;
    for (int i = 0; i < 32; ++i)
        p += le32(i);
    // Two sub-types feed the same four channels, and samples are appended, not replaced: 8 + 8 =
    // 16 in each. Channel c receives the numbers 8c to 8c + 7, so channel 2 starts at 16 and ends
    // at 23.
    cat(cnc, 8, p);
    cat(cnc, 11, p);
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(cnc.ecat_scope_channels[size_t(c)].size(), 16);
        QCOMPARE(cnc.ecat_scope_channels[size_t(c)][0], 8 * c);
        QCOMPARE(cnc.ecat_scope_channels[size_t(c)][15], 8 * c + 7);
    }
}

void TstZelCNCEcat::unknownSubtypeIsLogged()
{
    LogCapture log;
    EncoderCore cnc;
    // 7 lies between the sub-types of the scope samples and those of the deviation scope, so a
    // range check that is one too wide would take it.
    cat(cnc, 7, QByteArray(8, 1));
    QVERIFY(log.contains(QStringLiteral("catDataMessage()//NO HANDLE//")));
    QVERIFY(log.contains(QStringLiteral("buf")));
    QVERIFY(cnc.records.isEmpty());
}

void TstZelCNCEcat::truncatedPacketsChangeNothing_data()
{
    QTest::addColumn<int>("subtype");
    QTest::addColumn<int>("bytes");
    // Most rows are exactly one byte short of a full packet: 76 for positions, 128 for either
    // scope, 73 for a slave entry and 58 for the drive status.
    QTest::newRow("positions") << 1 << 75;
    QTest::newRow("scope samples") << 2 << 127;
    QTest::newRow("deviation scope") << 9 << 127;
    QTest::newRow("slave entry") << 12 << 72;
    QTest::newRow("slave entry without a position") << 12 << 0;
    QTest::newRow("drive status") << 31 << 57;
    // -1 stands for a packet with no payload at all, not even the sub-type byte.
    QTest::newRow("no sub-type") << -1 << 0;
}

void TstZelCNCEcat::truncatedPacketsChangeNothing()
{
    QFETCH(int, subtype);
    // This name hides the helper bytes() inside the test, so the payload has to be built with
    // QByteArray directly.
    QFETCH(int, bytes);
    LogCapture log;
    EncoderCore cnc;
    cnc.setNotConfigured(false);
    // X and Y drives with a scale of 1 are set up so that samples taken by mistake could turn into
    // a path point.
    cnc.motor_matrix[0] = 16;
    cnc.motor_matrix[1] = 17;
    cnc.axisPulsesPerUnit[0] = 1;
    cnc.axisPulsesPerUnit[1] = 1;
    // Filled with 0xFF so that any number read from it is not zero and would stand out against the
    // zero fields checked below.
    QByteArray payload(bytes, char(0xFF));
    // Position 255 would be the end mark, which is complete with one byte. Position 0 makes it a
    // real slave entry that is cut short.
    if (subtype == 12 && bytes > 0)
        payload[0] = 0;
    const QByteArray packet =
        subtype < 0 ? frame('c', QByteArray()) : frame('c', char(subtype) + payload);
    // A snapshot of all 16000 variables catches a partial write wherever it lands, not just in the
    // variables this packet type is known to use.
    std::vector<double> before;
    for (int n = 0; n < 16000; ++n)
        before.push_back(cnc.getFVariable(n));
    hand(cnc, packet);
    std::vector<double> after;
    for (int n = 0; n < 16000; ++n)
        after.push_back(cnc.getFVariable(n));
    QVERIFY(after == before);
    QVERIFY(!cnc.notConfigured());
    QVERIFY(cnc.ECATSlaveInfo.isEmpty());
    QVERIFY(cnc.ecat_scope_path.isEmpty());
    QVERIFY(cnc.ecat_scope_channels[0].isEmpty());
    QCOMPARE(cnc.ecat_status_words[0], quint16(0));
    QCOMPARE(cnc.ecat_actual_pos[0], 0);
    QCOMPARE(cnc.ecat_channel_samples[0][0], 0);
    QVERIFY(cnc.records.isEmpty());
    QVERIFY(cnc.calls.isEmpty());
    QVERIFY(log.contains(QStringLiteral("dropped")));
}

void TstZelCNCEcat::confirmations()
{
    EncoderCore cnc;
    // Without screens nothing is asked and nothing is sent.
    cnc.askECATRestart();
    QVERIFY(cnc.records.isEmpty());

    ConfirmingDialogs dialogs;
    ZelGuiNeighbours neighbours;
    neighbours.dialogs = &dialogs;
    setZelGuiNeighbours(neighbours);
    cnc.askECATRestart();
    QCOMPARE(dialogs.text, QStringLiteral("Restart EtherCAT Master Unit & Drivers. Are you sure?"));
    QCOMPARE(dialogs.style, 0);
    QCOMPARE(dialogs.width, 600);
    QCOMPARE(dialogs.height, 150);
    QList<EcatCommand> commands = cnc.deviceCommands();
    QCOMPARE(commands.size(), 1);
    QCOMPARE(commands[0].device, 2);
    QCOMPARE(commands[0].command, 100);
    // The first byte tells the two requests apart: 2 for the restart and 3 for the enable toggle,
    // both under command 100.
    QCOMPARE(commands[0].payload, bytes({2, 1}));

    cnc.clear();
    cnc.askECATEnable();
    QCOMPARE(dialogs.text, QStringLiteral("Toggle Enable EtherCAT Drivers. Are you sure?"));
    commands = cnc.deviceCommands();
    QCOMPARE(commands.size(), 1);
    // No status packet has arrived in this core, so the second byte is 0.
    QCOMPARE(commands[0].payload, bytes({3, 0}));
    QCOMPARE(cnc.ecat_enable_pending, 1);

    // A box cancelled runs nothing.
    dialogs.accept = false;
    cnc.clear();
    // The accepted request above left the mark at 1; it is reset so that the final check proves
    // the cancelled box did not set it.
    cnc.ecat_enable_pending = 0;
    cnc.askECATEnable();
    cnc.askECATRestart();
    QVERIFY(cnc.records.isEmpty());
    QCOMPARE(cnc.ecat_enable_pending, 0);
}

ZEL_TEST(TstZelCNCEcat)
#include "tst_zelcnc_ecat.moc"
