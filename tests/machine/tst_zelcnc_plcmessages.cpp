// The board PLC's user messages and pauses on a profile whose "plc-messages.xml" the test
// writes: the texts looked up by number, the popup or the operator message, the pause box 100
// ms after the request and the answers written to board variable 121.
#include "profilerig.h"
#include "pushrig.h"

#include <core/zelcnc_hw_t.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cstring>
#include <memory>

namespace
{

// The items cover the lookup's edge cases: number 5 occurs twice, "abc" is not a number, and 3 and
// 200 carry no popup attribute. A change here has to be carried into plcMessageText() and into the
// item count checked by texts().
const QByteArray PlcMessagesXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plc-messages version="1.0">
    <item name="m3" number="3"><message>Close the door</message></item>
    <item name="m5" number="5" popup="yes"><message>Torch changed</message></item>
    <item name="m5b" number="5" popup="yes"><message>Second five</message></item>
    <item name="m7" number="7" popup="no"><message>Oil low</message></item>
    <item name="mabc" number="abc" popup="yes"><message>Not a number</message></item>
    <item name="m200" number="200"><message>Load the sheet</message></item>
</plc-messages>
)";

// The texts of the file by number, as a reader of it sees them.
QString plcMessageText(qint32 n)
{
    // Kept in step with PlcMessagesXml by hand. The first of the two items numbered 5 is the one
    // that counts, and "abc" has no case, so 0 falls to the default. The null string returned
    // there compares equal to an empty one.
    switch (n) {
    case 3:
        return QStringLiteral("Close the door");
    case 5:
        return QStringLiteral("Torch changed");
    case 7:
        return QStringLiteral("Oil low");
    case 200:
        return QStringLiteral("Load the sheet");
    default:
        return QString();
    }
}

// The fixture profile with the test's message file, loaded.
struct PlcMessagesRig {
    // The file has to be on disk before loadXMLs() reads the profile. The messages and board
    // writes of the load are dropped afterwards, so a test that expects an empty list sees only
    // what it caused itself.
    PlcMessagesRig()
    {
        writeTestFile(rig.path("plc-messages.xml"), PlcMessagesXml);
        cnc.loadXMLs();
        rig.messages.clear();
        // What the load sent to the board (the kerf detection, say) is forgotten.
        cnc.clear();
    }
    // Declaration order matters: the profile and the dialog recorder are constructed before the
    // core and destroyed after it, so both exist for its whole life.
    ProfileRig rig;
    DialogsRecorder dialogs;
    PushCore cnc;
};

// A status record of `code` whose bytes 119 to 122 hold `number`, through the message intake.
void pauseRecord(ZelCNC &cnc, quint16 code, const QByteArray &number)
{
    // Value-initialised, so the fields not set below are zero.
    zelcnc_hw_t record{};
    record.msg_code = code;
    // A non-zero byte in front of the number exposes a read that starts one byte early: 03 00 00
    // 00 would then come out as 0x3A5, 933, instead of 3.
    record.msg_param[0] = 0xA5;
    // Copies four bytes whatever the array's size, so callers must pass at least four.
    std::memcpy(record.msg_param + 1, number.constData(), 4);
    cnc.dispatchMessage(&record);
}

// The answers to a pause: (first variable, mask, value) of each write to the main board.
QStringList pauseAnswers(const PushCore &cnc)
{
    // The mask is printed in hex and the other two in decimal. "112 200 101" is a write of 101
    // starting at variable 112 with mask 0x200, bit 9, which selects variable 112 + 9 = 121.
    QStringList out;
    for (const VariableWrite &w : cnc.writes()) {
        if (w.slave == 2)
            out << QStringLiteral("%1 %2 %3").arg(w.first).arg(w.mask, 0, 16).arg(
                       w.values.value(0));
    }
    return out;
}

} // namespace

// Qt Test runs each private slot once per row of the slot with the same name and the suffix _data.
// The tests build a fresh rig per row, except pauseFromAnyBytes(), whose many rows share one and
// must reset its recorder themselves.
class TstZelCNCPlcMessages : public QObject
{
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
    void userMessage_data();
    void userMessage();
    void pause_data();
    void pause();
    void pauseFromAnyBytes_data();
    void pauseFromAnyBytes();
    // Runs once after the last test function, so the shared profile is released before the test
    // object itself is destroyed.
    void cleanupTestCase() { m_shared.reset(); }

private:
    // One loaded profile for the rows of the byte table.
    std::unique_ptr<PlcMessagesRig> m_shared;
};

void TstZelCNCPlcMessages::texts_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("3") << 3 << "Close the door";
    QTest::newRow("two items of 5: the first") << 5 << "Torch changed";
    QTest::newRow("200") << 200 << "Load the sheet";
    QTest::newRow("unknown 9") << 9 << "";
    // The item numbered "abc" holds no number: neither 0 nor -1 finds it.
    QTest::newRow("0") << 0 << "";
    QTest::newRow("-1") << -1 << "";
}

void TstZelCNCPlcMessages::texts()
{
    QFETCH(int, number);
    QFETCH(QString, text);
    PlcMessagesRig r;
    // All six items stay in the list, the second 5 and "abc" included. Duplicates and unreadable
    // numbers are therefore a matter for the lookup, not for the load.
    QCOMPARE(r.cnc.plcMessageItems.size(), 6);
    QCOMPARE(r.cnc.getPlcMessage(number), text);
}

void TstZelCNCPlcMessages::userMessage_data()
{
    // "open" is what is already on the screen; "box" and "message" are the expected texts, where
    // empty means that none may appear. Each row expects exactly one of the two: a known text
    // becomes a box only if its item asks for a popup and nothing is open, while an unknown number
    // gets a box even with a popup open.
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("message");
    QTest::newRow("popup, nothing open") << 5 << "" << "Torch changed" << "";
    QTest::newRow("popup, a popup on the stack") << 5 << "popup" << "" << "Torch changed";
    QTest::newRow("popup, a message box open") << 5 << "box" << "" << "Torch changed";
    QTest::newRow("no popup asked") << 7 << "" << "" << "Oil low";
    QTest::newRow("no popup attribute") << 3 << "" << "" << "Close the door";
    QTest::newRow("unknown 9") << 9 << "" << "User Message: 9" << "";
    QTest::newRow("unknown 9, a popup open") << 9 << "popup" << "User Message: 9" << "";
    QTest::newRow("0 is not abc") << 0 << "" << "User Message: 0" << "";
}

// Message 146 of the board (code, parameter) reaches the user message.
void TstZelCNCPlcMessages::userMessage()
{
    QFETCH(int, number);
    QFETCH(QString, open);
    QFETCH(QString, box);
    QFETCH(QString, message);
    PlcMessagesRig r;
    // The pointer refers to no widget. It only makes the popup list non-empty and must not be
    // dereferenced.
    if (open == "popup")
        r.cnc.modalPopups << reinterpret_cast<KWidget *>(quintptr(64));
    r.dialogs.boxOpen = open == "box";
    // The number travels low byte first after the code and a zero byte: 5 becomes {146, 0, 5, 0}.
    const unsigned char params[4] = {146, 0, quint8(number), quint8(number >> 8)};
    r.cnc.dispatchMessage8(params);
    // Cleared before the checks, because a failing check returns at once and the core would then
    // be destroyed with the invalid pointer still in its list.
    r.cnc.modalPopups.clear();
    if (box.isEmpty()) {
        QVERIFY(r.dialogs.boxes.isEmpty());
    } else {
        QCOMPARE(r.dialogs.boxes.size(), 1);
        QCOMPARE(r.dialogs.boxes[0].text, box);
        QCOMPARE(r.dialogs.boxes[0].style, 1);
    }
    if (message.isEmpty()) {
        QVERIFY(r.rig.messages.texts().isEmpty());
    } else {
        QCOMPARE(r.rig.messages.texts(), QStringList{message});
        QCOMPARE(r.rig.messages.messages().first().level, 1);
    }
}

void TstZelCNCPlcMessages::pause_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("writes");
    // Both answers go to variable 121: 101 lets the program go on, 100 aborts it.
    const QStringList resume{"112 200 101"};
    const QStringList abort{"112 200 100"};
    const QByteArray three = QByteArray::fromHex("03000000");
    QTest::newRow("pause, OK") << 1005 << three << "Close the door" << 1 << "accept" << resume;
    // Code 1005 gives a box with no reject answer, so closing it writes nothing. Only the fork
    // pause, code 1006, has an answer for Cancel.
    QTest::newRow("pause closed without OK")
        << 1005 << three << "Close the door" << 1 << "reject" << QStringList();
    QTest::newRow("fork pause, Cancel") << 1006 << three << "Close the door" << 0 << "reject"
                                        << abort;
    QTest::newRow("fork pause, OK") << 1006 << three << "Close the door" << 0 << "accept"
                                    << resume;
    QTest::newRow("message 200") << 1005 << QByteArray::fromHex("C8000000") << "Load the sheet"
                                 << 1 << "accept" << resume;
    // Four 0xFF bytes read as a signed number give -1, which no item has. The box still comes,
    // with an empty text, and its OK still resumes.
    QTest::newRow("-1: no text") << 1005 << QByteArray::fromHex("FFFFFFFF") << "" << 1 << "accept"
                                 << resume;
}

void TstZelCNCPlcMessages::pause()
{
    QFETCH(int, code);
    QFETCH(QByteArray, number);
    QFETCH(QString, text);
    QFETCH(int, style);
    QFETCH(QString, answer);
    QFETCH(QStringList, writes);
    PlcMessagesRig r;
    pauseRecord(r.cnc, quint16(code), number);
    QCOMPARE(r.cnc.plcPauseText(), text);
    QCOMPARE(r.cnc.plcPauseFork(), code == 1006);
    // The box comes 100 ms later.
    QVERIFY(r.dialogs.boxes.isEmpty());
    QTimer *timer = r.cnc.plcPauseTimer();
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), 100);
    // The test does not wait for the 100 ms: it stops the timer, so that it cannot fire a second
    // time, and raises the signal by name, since QTimer's timeout is a private signal that cannot
    // be emitted from outside.
    timer->stop();
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    QCOMPARE(r.dialogs.calls, QStringList{"answerBox"});
    // value(0) yields a default box if none was recorded, so the checks below fail cleanly instead
    // of indexing out of range.
    const DialogsRecorder::Box box = r.dialogs.boxes.value(0);
    QCOMPARE(box.text, text);
    QCOMPARE(box.style, style);
    QVERIFY(box.accepted);
    QCOMPARE(bool(box.rejected), style == 0);
    // Showing the box writes nothing to the board; the writes compared at the end come from the
    // answer alone.
    QVERIFY(r.cnc.writes().isEmpty());
    // The reject callback is tested before the call because it is empty for code 1005.
    if (answer == "accept")
        box.accepted();
    else if (box.rejected)
        box.rejected();
    QCOMPARE(pauseAnswers(r.cnc), writes);
}

void TstZelCNCPlcMessages::pauseFromAnyBytes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("number");
    // 127 and 128 lie on either side of a byte's sign bit, so a sign extension while the number is
    // put together would change the result.
    const int bytes[4] = {0, 127, 128, 255};
    for (int code : {1005, 1006}) {
        for (int i = 0; i < 256; ++i) {
            // The base-4 digits of i, lowest first, choose the four bytes. For i = 6 they are 2,
            // 1, 0, 0, giving 80 7F 00 00. Two codes with 256 combinations each make 512 rows.
            QByteArray number;
            for (int k = 0; k < 4; ++k)
                number.append(char(bytes[(i >> (2 * k)) & 3]));
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(code).arg(
                QString::fromLatin1(number.toHex(' ')))))
                << code << number;
        }
    }
}

// Whatever the board puts in bytes 116 to 122, one box is armed with the text of the
// little-endian number.
void TstZelCNCPlcMessages::pauseFromAnyBytes()
{
    QFETCH(int, code);
    QFETCH(QByteArray, number);
    // Loaded by the first row and kept for the rest, since writing and loading a profile for each
    // of 512 rows would be slow.
    if (!m_shared)
        m_shared = std::make_unique<PlcMessagesRig>();
    PlcMessagesRig *r = m_shared.get();
    r->dialogs.calls.clear();
    r->dialogs.boxes.clear();
    // The cast to quint8 comes before the widening because char may be signed: 0x80 would
    // otherwise become 0xFFFFFF80 and overwrite the higher bytes. Shifting as quint32 keeps the
    // top byte out of the sign bit of an int.
    const qint32 m = qint32(quint32(quint8(number[0])) | quint32(quint8(number[1])) << 8 |
                            quint32(quint8(number[2])) << 16 | quint32(quint8(number[3])) << 24);
    pauseRecord(r->cnc, quint16(code), number);
    QVERIFY(r->cnc.plcPauseTimer()->isActive());
    r->cnc.plcPauseTimer()->stop();
    QVERIFY(QMetaObject::invokeMethod(r->cnc.plcPauseTimer(), "timeout"));
    QCOMPARE(r->dialogs.boxes.size(), 1);
    // None of the numbers built from these four byte values is in the message file, so the rows
    // expect an empty text; pause() covers the known texts.
    QCOMPARE(r->dialogs.boxes[0].text, plcMessageText(m));
    QCOMPARE(r->dialogs.boxes[0].style, code == 1006 ? 0 : 1);
}

ZEL_TEST(TstZelCNCPlcMessages)
#include "tst_zelcnc_plcmessages.moc"
