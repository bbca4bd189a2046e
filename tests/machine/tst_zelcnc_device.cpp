// Device commands of the core object as the coordinator receives them: the core records, the
// board variable writes in their two forms, the mailbox, the read requests, the device
// variables by number and by slave name, the bound board variables and the read-back store.
#include <support/devicerig.h>

#include <support/bytes.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <vector>

// Each test drives a fresh RecordingCore and looks at what it sent on several levels: raw records,
// device commands, and the variable writes, read requests and mailbox entries decoded from them.
// Fake pollers stand for the displays bound to board variables.
class TstZelCNCDevice : public QObject
{
    Q_OBJECT

private slots:
    void coreRecords();
    void mailboxRecord();
    void variableWriteForms_data();
    void variableWriteForms();
    void zeroMaskSendsNothing();
    void variableNumbersKeepToTheirBytes();
    void extDataLineShowsOnlyTheGivenValues();
    void writtenVariablesReachTheirDisplays();
    void readRequests_data();
    void readRequests();
    void setZelDevVar_data();
    void setZelDevVar();
    void directZelDevVar_data();
    void directZelDevVar();
    void changeZelDevVar();
    void getZelDevVar();
    void boundBoardVariables();
    void boundSpecialNumbers();
    void arcVoltageReferenceWaitsForItsTimer();
    void readBackStore();
};

void TstZelCNCDevice::coreRecords()
{
    RecordingCore cnc;
    unsigned char args[2] = {0x40, 0};
    // The arguments are device, sub-address and command, then the extra bytes with their count.
    // The first three lead the data of the record, followed by the two extra bytes.
    cnc.send2device(2, 0, 0, args, 2);
    cnc.send2core(0x1234, 0xBEEF);
    cnc.reinitMaster();
    cnc.resetPrivodState();
    const QList<CoreRecord> r = cnc.records();
    QCOMPARE(r.size(), 4);
    QCOMPARE(r[0].type, 0x9300);
    QCOMPARE(r[0].code, 0x6003);
    // The length is 4 more than the number of data bytes: 5 + 4 = 9 here, and 2 + 4 = 6 for the
    // records with one word.
    QCOMPARE(r[0].length, 9);
    QCOMPARE(r[0].data, bytes({2, 0, 0, 0x40, 0}));
    QCOMPARE(r[1].type, 0x9300);
    QCOMPARE(r[1].code, 0x1234);
    QCOMPARE(r[1].length, 6);
    // Words travel low byte first, so 0xBEEF arrives as 0xEF, 0xBE.
    QCOMPARE(r[1].data, bytes({0xEF, 0xBE}));
    QCOMPARE(r[2].code, 0x7780);
    QCOMPARE(r[2].length, 6);
    QCOMPARE(r[2].data, bytes({0, 0}));
    QCOMPARE(r[3].code, 0x6006);
    QCOMPARE(r[3].length, 6);
}

void TstZelCNCDevice::mailboxRecord()
{
    RecordingCore cnc;
    // One call writes three consecutive variables from 212 on, mask 7: the number 20, then the low
    // and the high word of the value.
    cnc.sendExtVariable(20, 70000);
    const QList<DeviceCommand> c = cnc.deviceCommands();
    QCOMPARE(c.size(), 1);
    QCOMPARE(c[0].device, 2);
    QCOMPARE(c[0].subAddress, 0);
    QCOMPARE(c[0].command, 118);
    // 70000 = 0x00011170.
    QCOMPARE(c[0].payload, bytes({2, 14, 212, 7, 0, 0, 0, 0x14, 0, 0x70, 0x11, 0x01, 0, 0}));
    // 70000 = 1 * 65536 + 4464, so the two value words are 4464 and 1.
    QCOMPARE(cnc.mailbox(), (QList<QVector<quint16>>{{20, 4464, 1}}));
}

void TstZelCNCDevice::variableWriteForms_data()
{
    // A payload holds the slave, its own total length, the first variable, a four-byte mask, one
    // word per set mask bit and a closing 0. The short form has one byte for the first variable, 8
    // + 2n bytes in all; the long form has two, 9 + 2n in all.
    QTest::addColumn<int>("slave");
    QTest::addColumn<int>("first");
    QTest::addColumn<uint>("mask");
    QTest::addColumn<QVector<int>>("values");
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("long form, one value") << 40 << 1000 << 1u << QVector<int>{0x1234}
                                          << bytes({40, 11, 0xE8, 0x03, 1, 0, 0, 0, 0x34, 0x12, 0});
    // Mask 6 has bits 1 and 2 set, so with first 9 the values go to variables 10 and 11. Two
    // values make 8 + 4 = 12 bytes, the second byte of the payload.
    QTest::newRow("short form, two values from bit 1")
        << 5 << 9 << 6u << QVector<int>{1, 0x0302} << bytes({5, 12, 9, 6, 0, 0, 0, 1, 0, 2, 3, 0});
    QTest::newRow("short form, mask bit 16") << 2 << 244 << (1u << 16) << QVector<int>{65535}
                                             << bytes({2, 10, 244, 0, 0, 1, 0, 0xFF, 0xFF, 0});
    // Slave 16 is the first to get the long form, even though the variable number 3 would fit one
    // byte.
    QTest::newRow("slave 16 takes the long form") << 16 << 3 << 0x80000000u << QVector<int>{7}
                                                  << bytes({16, 11, 3, 0, 0, 0, 0, 0x80, 7, 0, 0});
}

void TstZelCNCDevice::variableWriteForms()
{
    QFETCH(int, slave);
    QFETCH(int, first);
    QFETCH(uint, mask);
    QFETCH(QVector<int>, values);
    QFETCH(QByteArray, payload);
    RecordingCore cnc;
    // The call takes a bare pointer without a count and reads as many words as the mask has bits
    // set, so every row must supply that many values.
    std::vector<unsigned short> words(values.begin(), values.end());
    cnc.setZelSlaveVariables(slave, first, mask, words.data());
    const QList<DeviceCommand> c = cnc.deviceCommands();
    QCOMPARE(c.size(), 1);
    QCOMPARE(c[0].command, 118);
    QCOMPARE(c[0].payload, payload);
    QVERIFY(cnc.writes().at(0).wellFormed);
}

void TstZelCNCDevice::zeroMaskSendsNothing()
{
    RecordingCore cnc;
    LogCapture log;
    unsigned short value = 1;
    // Without a mask bit there is no variable to write, so the call logs the error and leaves the
    // value alone.
    cnc.setZelSlaveVariables(2, 212, 0, &value);
    QVERIFY(log.contains("Error: setZelSlaveVariables: mask==0 given."));
    QVERIFY(cnc.records().isEmpty());
}

void TstZelCNCDevice::variableNumbersKeepToTheirBytes()
{
    RecordingCore cnc;
    LogCapture log;
    unsigned short value = 9;
    // One byte of first number cannot say 300: nothing rather than variable 44.
    cnc.setZelSlaveVariables(2, 300, 1, &value);
    QVERIFY(cnc.records().isEmpty());
    QCOMPARE(log.count("Error: setZelSlaveVariables: slave or first variable out of range:"), 1);
    // Nor does the long form's two bytes, or the slave's one.
    cnc.setZelSlaveVariables(40, 70000, 1, &value);
    // The slave has one byte in either form, so 300 and -1 are refused before anything is sent,
    // not cut to 44 and 255.
    cnc.setZelSlaveVariables(300, 1, 1, &value);
    cnc.setZelSlaveVariables(-1, 1, 1, &value);
    cnc.setZelDevVar(40, 0x10000, 1);
    QVERIFY(cnc.records().isEmpty());
    // One line from the first call and four from the calls since, among them the one that came
    // through setZelDevVar().
    QCOMPARE(log.count("Error: setZelSlaveVariables: slave or first variable out of range:"), 5);
    // A device variable of 256 to 271 goes through the mask offset.
    cnc.setZelDevVar(5, 260, 9);
    const QList<VariableWrite> w = cnc.writes();
    QCOMPARE(w.size(), 1);
    QCOMPARE(w[0].slave, 5);
    // 260 does not fit the single byte of the short form, so it is split into 244 + 16: first
    // variable 244 and mask bit 16. With 31 as the highest offset used elsewhere, the number and
    // the mask together always name the target.
    QCOMPARE(w[0].first, 244);
    QCOMPARE(w[0].mask, 1u << 16);
    QCOMPARE(w[0].values, QVector<quint16>{9});
}

void TstZelCNCDevice::extDataLineShowsOnlyTheGivenValues()
{
    RecordingCore cnc;
    LogCapture log;
    // Exactly three values on the heap: a fourth read would be past them.
    std::vector<unsigned short> values{0x2139, 0x6363, 0x00AB};
    cnc.setZelSlaveVariables(2, 212, 7, values.data());
    const QStringList lines = log.lines().filter("ZelCNC::setZelSlaveVariable::EXTDATA::");
    QCOMPARE(lines.size(), 1);
    // The first value is printed in decimal, 0x2139 = 8505, the following ones in hexadecimal
    // without leading zeros, so 0x00AB shows as "ab".
    QCOMPARE(lines[0], QString("ZelCNC::setZelSlaveVariable::EXTDATA:: 8505 6363 ab"));
    // Written directly with slave 2, first variable 212 and mask 7, the three words count as a
    // mailbox entry just like those of sendExtVariable().
    QCOMPARE(cnc.mailbox().size(), 1);
}

void TstZelCNCDevice::writtenVariablesReachTheirDisplays()
{
    RecordingCore cnc;
    FakePoller code(2, 212), low(2, 213), lowAgain(2, 213), other(3, 213);
    // The order matters: low stands before lowAgain for the same variable, and the search ends at
    // the first match.
    cnc.displayPollers << &code << &low << &lowAgain << &other;
    cnc.sendExtVariable(20, 70000);
    // A write also updates the matching display at once: variable 212 shows the number 20 and 213
    // the low word 4464.
    QCOMPARE(code.value(), 20);
    QCOMPARE(low.value(), 4464);
    // Only the first poller of a variable, and only of the written slave.
    QCOMPARE(lowAgain.updates, 0);
    QCOMPARE(other.updates, 0);
}

void TstZelCNCDevice::readRequests_data()
{
    QTest::addColumn<int>("slave");
    QTest::addColumn<bool>("wide");
    // The expected numbers are the slave, the count of variables and then the variables
    // themselves.
    QTest::addColumn<QVector<int>>("expected"); // empty: nothing sent
    QTest::newRow("16-bit of the main board") << 2 << false << QVector<int>{};
    QTest::newRow("16-bit of slave 15") << 15 << false << QVector<int>{};
    // 16-bit requests are sent from slave 16 on; below that the call sends nothing.
    QTest::newRow("16-bit of slave 16") << 16 << false << QVector<int>{16, 1, 10};
    // A 32-bit value takes two neighbouring variables, 10 and 11. Unlike the 16-bit form this is
    // sent to the main board too, but not to slave 5.
    QTest::newRow("32-bit of the main board") << 2 << true << QVector<int>{2, 2, 10, 11};
    QTest::newRow("32-bit of slave 5") << 5 << true << QVector<int>{};
    QTest::newRow("32-bit of slave 40") << 40 << true << QVector<int>{40, 2, 10, 11};
}

void TstZelCNCDevice::readRequests()
{
    QFETCH(int, slave);
    QFETCH(bool, wide);
    QFETCH(QVector<int>, expected);
    RecordingCore cnc;
    if (wide)
        cnc.getZelSlaveVariable32(quint8(slave), 10);
    else
        cnc.getZelSlaveVariable(quint8(slave), 10);
    if (expected.isEmpty()) {
        QVERIFY(cnc.records().isEmpty());
    } else {
        QCOMPARE(cnc.reads(), QList<QVector<int>>{expected});
        // The payload has two leading bytes and two bytes for each requested variable, so a pair
        // takes 2 + 2 * 2 = 6.
        QCOMPARE(cnc.deviceCommands().at(0).payload.size(), 2 + 2 * expected.at(1));
    }
}

void TstZelCNCDevice::setZelDevVar_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("first"); // -1: a read request
    QTest::addColumn<uint>("mask");
    QTest::addColumn<int>("refreshed"); // variable of the poller asked to refresh; -1: none
    // For a low slave the number is split into a block of 32 and a bit: 40 = 32 + 8 gives first 32
    // and mask bit 8. The poller to refresh is then looked up by the remainder 8, not by 40.
    QTest::newRow("slave 5, number 40") << 5 << 40 << 32 << (1u << 8) << 8;
    QTest::newRow("slave 5, number 3") << 5 << 3 << 0 << (1u << 3) << 3;
    // The write goes out as usual, but for the main board no poller is asked to refresh.
    QTest::newRow("main board, number 7") << 2 << 7 << 0 << (1u << 7) << -1;
    // From the long-form slaves on the number is used whole as the first variable, with mask 1,
    // and the poller is found by that same number.
    QTest::newRow("slave 20, number 300") << 20 << 300 << 300 << 1u << 300;
    // The number 0xFFFF turns the call into a read, and the value then names the variable to be
    // read.
    QTest::newRow("slave 20, read request") << 20 << 0xFFFF << -1 << 0u << 0xFFFF;
}

void TstZelCNCDevice::setZelDevVar()
{
    QFETCH(int, device);
    QFETCH(int, number);
    QFETCH(int, first);
    QFETCH(uint, mask);
    QFETCH(int, refreshed);
    RecordingCore cnc;
    // One poller sits on the remainder, one on the full number and one on the next device, so the
    // test shows which key the lookup uses. For numbers below 32 the first two coincide and both
    // must be refreshed.
    FakePoller byKey(device, number % 32), byNumber(device, number), elsewhere(device + 1, number);
    cnc.displayPollers << &byKey << &byNumber << &elsewhere;
    // The value is wider than 16 bits on purpose: 0x10017 must be cut to 0x0017, both as a written
    // value and as the variable of a read request.
    cnc.setZelDevVar(device, number, 0x10017);
    if (first < 0) {
        QCOMPARE(cnc.reads(), (QList<QVector<int>>{{device, 1, 0x0017}}));
    } else {
        const QList<VariableWrite> w = cnc.writes();
        QCOMPARE(w.size(), 1);
        QCOMPARE(w[0].slave, device);
        QCOMPARE(w[0].first, first);
        QCOMPARE(w[0].mask, mask);
        QCOMPARE(w[0].values, QVector<quint16>{0x0017});
    }
    const QList<FakePoller *> pollers{&byKey, &byNumber};
    for (FakePoller *p : pollers)
        QCOMPARE(p->refreshes, p->variable() == refreshed ? QList<int>{300} : QList<int>{});
    QVERIFY(elsewhere.refreshes.isEmpty());
}

void TstZelCNCDevice::directZelDevVar_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::addColumn<QVector<int>>("expected"); // slave, first, mask; or 71, slave, count, n
    QTest::addColumn<QString>("line");
    // The name is read as a number with its prefix: 0x21 is slave 33. With 0xFFFF as the number,
    // the value 17 is the variable to read.
    QTest::newRow("Modbus read") << "0x21" << 0xFFFF << QVector<int>{71, 0x21, 1, 17}
                                 << "SET-MODBUS-ADDRESS";
    // A leading zero makes the name octal, so "040" is slave 32, and variable 1000 is written
    // whole with mask 1.
    QTest::newRow("Modbus write") << "040" << 1000 << QVector<int>{32, 1000, 1}
                                  << "SET-MODBUS-ADDRESS";
    // "THC" stands for slave 5, and number 3 becomes bit 3, mask 8. In the next row 35 = 32 + 3
    // moves the first variable to 32 and keeps the bit.
    QTest::newRow("THC") << "THC" << 3 << QVector<int>{5, 0, 8} << "";
    QTest::newRow("dev_THC") << "dev_THC" << 35 << QVector<int>{5, 32, 8} << "";
    // Here slave 20 gets block and bit, 40 = 32 + 8 with mask 256, while setZelDevVar() gives the
    // same slave the whole number with mask 1.
    QTest::newRow("slave 20 as a bit") << "20" << 40 << QVector<int>{20, 32, 256} << "";
    QTest::newRow("letters") << "head" << 3 << QVector<int>{}
                             << "ZelCNC::directZelDevVar(): Unknown Slave name:";
    QTest::newRow("beyond a byte")
        << "300" << 3 << QVector<int>{} << "ZelCNC::directZelDevVar(): Unknown Slave name:";
}

void TstZelCNCDevice::directZelDevVar()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QFETCH(QVector<int>, expected);
    QFETCH(QString, line);
    RecordingCore cnc;
    // This poller matches the row "THC" with number 3 exactly, so the check at the end shows that
    // the direct call does not ask even a matching display to refresh.
    FakePoller bound(5, 3);
    cnc.displayPollers << &bound;
    LogCapture log;
    cnc.directZelDevVar(name, quint16(number), 17);
    QVERIFY(log.contains("ZelCNC::directZelDevVar(): "));
    if (!line.isEmpty())
        QVERIFY(log.contains(line));
    if (expected.isEmpty()) {
        QVERIFY(cnc.records().isEmpty());
    } else if (expected[0] == 71) {
        // The leading 71 only marks a row as a read for this test, so it is dropped before the
        // comparison.
        QCOMPARE(cnc.reads(), QList<QVector<int>>{expected.mid(1)});
    } else {
        const QList<VariableWrite> w = cnc.writes();
        QCOMPARE(w.size(), 1);
        QCOMPARE(w[0].slave, expected[0]);
        QCOMPARE(w[0].first, expected[1]);
        QCOMPARE(w[0].mask, uint(expected[2]));
        QCOMPARE(w[0].values, QVector<quint16>{17});
    }
    QVERIFY(bound.refreshes.isEmpty());
}

void TstZelCNCDevice::changeZelDevVar()
{
    RecordingCore cnc;
    // The bound poller shows 10, and this displayed value is the base of the change: 10 + 2 = 12
    // is written.
    FakePoller bound(5, 3, 10);
    cnc.displayPollers << &bound;
    LogCapture log;
    cnc.changeZelDevVar(2, "THC", 3);
    QCOMPARE(cnc.writes().at(0).values, QVector<quint16>{12});
    QCOMPARE(cnc.writes().at(0).mask, 1u << 3);

    // Nothing bound: the delta alone.
    cnc.changeZelDevVar(-1, "0x28", 7);
    QVERIFY(log.contains("DevVariable wasn't found: "));
    QCOMPARE(cnc.writes().at(1).slave, 40);
    QCOMPARE(cnc.writes().at(1).first, 7);
    // With no poller the base is 0, and a change of -1 goes out as the 16-bit word 0xFFFF.
    QCOMPARE(cnc.writes().at(1).values, QVector<quint16>{0xFFFF});

    // The change takes "THC" only.
    cnc.clear();
    // directZelDevVar() accepts "dev_THC" as slave 5, but this call refuses it and sends nothing.
    cnc.changeZelDevVar(1, "dev_THC", 3);
    QVERIFY(log.contains("ZelCNC::changeZelDevVar(): Unknown Slave name:"));
    QVERIFY(cnc.records().isEmpty());
}

void TstZelCNCDevice::getZelDevVar()
{
    RecordingCore cnc;
    FakePoller first(40, 7, 123), second(40, 7, 456);
    cnc.displayPollers << &first << &second;
    // The start value -1 shows that the call writes its result in both cases: the displayed value
    // with return 1, or 0 with return 0 when no poller is bound.
    int value = -1;
    QCOMPARE(cnc.getZelDevVar(40, 7, value), 1);
    QCOMPARE(value, 123);
    value = -1;
    QCOMPARE(cnc.getZelDevVar(40, 8, value), 0);
    QCOMPARE(value, 0);
    // Reading and updating both stop at the first poller of a variable, so the second one keeps
    // 456.
    cnc.updateVariableDisplay(40, 7, 99);
    QCOMPARE(first.value(), 99);
    QCOMPARE(second.value(), 456);
}

void TstZelCNCDevice::boundBoardVariables()
{
    RecordingCore cnc;
    // The first call for a variable only creates its entry; the value is taken as known and is not
    // sent to the board.
    cnc.updateXmlCncVar(2, 50, 5);
    QVERIFY(cnc.records().isEmpty());
    QCOMPARE(cnc.cncVariables.size(), 1);
    // The same value again changes nothing; another one is sent.
    cnc.updateXmlCncVar(2, 50, 5);
    QVERIFY(cnc.records().isEmpty());
    cnc.updateXmlCncVar(2, 50, 0x12345);
    const QList<VariableWrite> w = cnc.writes();
    QCOMPARE(w.size(), 1);
    QCOMPARE(w[0].slave, 2);
    QCOMPARE(w[0].first, 50);
    QCOMPARE(w[0].mask, 1u);
    // Only the low 16 bits go to the board, 0x2345, while the entry keeps the full 0x12345 for the
    // next comparison.
    QCOMPARE(w[0].values, QVector<quint16>{0x2345});
    QCOMPARE(cnc.cncVariables.size(), 1);
    QCOMPARE(cnc.cncVariables[0].value, 0x12345);
    // Another slave is another entry.
    cnc.updateXmlCncVar(5, 50, 1);
    // Entries are told apart by slave as well as by number, and the new one is again stored
    // without a write, so the count of writes stays at 1.
    QCOMPARE(cnc.cncVariables.size(), 2);
    QCOMPARE(cnc.writes().size(), 1);
}

void TstZelCNCDevice::boundSpecialNumbers()
{
    RecordingCore cnc;
    // The low part of this number, 20, goes to the mailbox as its number, with the value 5 split
    // into the words 5 and 0.
    cnc.cncVariables.append({2, 0xD40000 + 20, 5});
    cnc.cncVariables.append({2, 132, 7});
    cnc.sendXmlCncVar(0);
    QCOMPARE(cnc.mailbox(), (QList<QVector<quint16>>{{20, 5, 0}}));
    cnc.clear();
    cnc.sendXmlCncVar(1);
    // Number 132 is not written to the board: its value goes to variable 5400 and the tool is
    // configured from there.
    QCOMPARE(cnc.getFVariable(5400), 7.0);
    QCOMPARE(cnc.calls(), QStringList{"configureToolNumber"});
    QVERIFY(cnc.records().isEmpty());
    // Two entries exist, so the indexes 2 and -1 both lie outside the list and must be ignored.
    cnc.sendXmlCncVar(2);
    cnc.sendXmlCncVar(-1);
    QVERIFY(cnc.records().isEmpty());
}

void TstZelCNCDevice::arcVoltageReferenceWaitsForItsTimer()
{
    RecordingCore cnc;
    // Variable 7012 is added to the reference before it is sent: 118 + 2.4 = 120.4, which becomes
    // 120.
    cnc.setVariable(7012, 2.4);
    cnc.cncVariables.append({2, 163, 118});
    cnc.sendXmlCncVar(0);
    // Nothing goes out at once: the value is held as pending and the 300 ms timer is started.
    QVERIFY(cnc.records().isEmpty());
    QVERIFY(cnc.arcVoltageRefTimer()->isActive());
    QCOMPARE(cnc.arcVoltageRefTimer()->interval(), 300);
    QCOMPARE(cnc.pendingArcVoltageRef(), 120);
    // The waiting form of the comparison keeps the event loop running, without which the timer
    // could not fire.
    QTRY_COMPARE(cnc.writes().size(), 1);
    const VariableWrite w = cnc.writes().at(0);
    QCOMPARE(w.slave, 2);
    QCOMPARE(w.first, 163);
    QCOMPARE(w.mask, 1u);
    QCOMPARE(w.values, QVector<quint16>{120});
    // The timer must have stopped after its one write, or the reference would be sent again and
    // again.
    QVERIFY(!cnc.arcVoltageRefTimer()->isActive());
}

void TstZelCNCDevice::readBackStore()
{
    RecordingCore cnc;
    // Watch entry 3 belongs to variable 8310 + 3 = 8313, so a value read back for variable 77 must
    // appear there.
    cnc.deviceWatchList[3] = 77;
    cnc.addDeviceVariable(40, 77, 1500);
    QCOMPARE(cnc.getFVariable(8313), 1500.0);
    QCOMPARE(cnc.deviceVariables.size(), 1);
    QCOMPARE(cnc.deviceVariables[0].device, 40);
    // The call that creates a device's entry does not count as an update. The next two do, whether
    // they add a variable or change a known one, which gives 2 further down.
    QCOMPARE(cnc.deviceVariables[0].updates, 0);
    cnc.addDeviceVariable(40, 78, 1);
    cnc.addDeviceVariable(40, 77, -3);
    QCOMPARE(cnc.deviceVariables.size(), 1);
    QCOMPARE(cnc.deviceVariables[0].updates, 2);
    QCOMPARE(cnc.deviceVariables[0].variables.size(), 2);
    // The second value for variable 77 replaces the first in place, so it keeps its position
    // before 78.
    QCOMPARE(cnc.deviceVariables[0].variables[0].value, -3.0);
    QCOMPARE(cnc.getFVariable(8313), -3.0);
    cnc.addDeviceVariable(41, 77, 2);
    QCOMPARE(cnc.deviceVariables.size(), 2);
    // Unused watch entries watch nothing, variable 0 included.
    cnc.addDeviceVariable(40, 0, 9);
    // Runs over all 16 watch variables, 8310 to 8325, except the one in use.
    for (int n = 8310; n <= 8325; ++n) {
        if (n != 8313)
            QCOMPARE(cnc.getFVariable(n), 0.0);
    }
    // Storing values that were read back must not cause any traffic to the board.
    QVERIFY(cnc.records().isEmpty());
}

ZEL_TEST(TstZelCNCDevice)
#include "tst_zelcnc_device.moc"
