// G10 messages of the board: the L codes carried out on the G-variables, the L80 numbers with
// their own operation, the ids looked up in the G10 value list and the refused divisions.
#include "messagerig.h"

#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

// Passes G10 messages to a MessageCore and compares the G-variables they change. A message names a
// target variable P, an id and an L code; appendG10L80Data() stores the operand beforehand and
// returns the id by which the message finds it. For L81, and for some P numbers with L80, the id
// field is no list id but a variable number or the value itself. Refused messages are recognised
// by the collected texts, the log and a target that keeps its value.
class TstZelCNCG10 : public QObject
{
    Q_OBJECT

private slots:
    void arithmetic_data();
    void arithmetic();
    void divisionByZero_data();
    void divisionByZero();
    void literalNumbersNeedNoLookup();
    void lengthOffsetMode();
    void macros();
    void copy();
    void unknownIdStoresZero();
    void unknownLCodeDoesNothing();
    void truncatedMessage();
};

// L80 and L180 to L186 work with v itself, L190 to L195 with G[n], where n comes from v, and L200
// to L205 store a function of G[n]. L80, L194 and the functions replace the held value instead of
// combining with it.
void TstZelCNCG10::arithmetic_data()
{
    QTest::addColumn<int>("l");
    QTest::addColumn<double>("held");
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("other");
    QTest::addColumn<double>("expected");
    // P is 100, v the stored value, other the value of G-variable round(v) (number 50 where
    // the L code reads it).
    QTest::newRow("L80 stores v") << 80 << 10.0 << 3.25 << 0.0 << 3.25;
    QTest::newRow("L180 adds") << 180 << 10.0 << 3.0 << 0.0 << 13.0;
    QTest::newRow("L181 subtracts") << 181 << 10.0 << 3.0 << 0.0 << 7.0;
    QTest::newRow("L182 multiplies") << 182 << 10.0 << 3.0 << 0.0 << 30.0;
    QTest::newRow("L183 divides") << 183 << 10.0 << 4.0 << 0.0 << 2.5;
    // In binary 12 is 1100 and 10 is 1010: "and" gives 1000 (8), "or" 1110 (14) and "xor" 0110
    // (6).
    QTest::newRow("L184 and") << 184 << 12.0 << 10.0 << 0.0 << 8.0;
    QTest::newRow("L185 or") << 185 << 12.0 << 10.0 << 0.0 << 14.0;
    QTest::newRow("L186 xor") << 186 << 12.0 << 10.0 << 0.0 << 6.0;
    QTest::newRow("L190 adds G[n]") << 190 << 10.0 << 50.0 << 2.5 << 12.5;
    QTest::newRow("L191 subtracts G[n]") << 191 << 10.0 << 50.0 << 2.5 << 7.5;
    QTest::newRow("L192 multiplies G[n]") << 192 << 10.0 << 50.0 << 2.5 << 25.0;
    QTest::newRow("L193 divides by G[n]") << 193 << 10.0 << 50.0 << 2.5 << 4.0;
    QTest::newRow("L194 abs G[n]") << 194 << 10.0 << 50.0 << -2.5 << 2.5;
    QTest::newRow("L195 as L193") << 195 << 10.0 << 50.0 << 2.5 << 4.0;
    // Angles are in radians: the expected values come straight from the standard functions, with
    // no conversion from degrees.
    QTest::newRow("L200 sin") << 200 << 10.0 << 50.0 << 0.5 << std::sin(0.5);
    QTest::newRow("L201 cos") << 201 << 10.0 << 50.0 << 0.5 << std::cos(0.5);
    QTest::newRow("L202 tan") << 202 << 10.0 << 50.0 << 0.5 << std::tan(0.5);
    QTest::newRow("L203 asin") << 203 << 10.0 << 50.0 << 0.5 << std::asin(0.5);
    QTest::newRow("L204 acos") << 204 << 10.0 << 50.0 << 0.5 << std::acos(0.5);
    QTest::newRow("L205 atan") << 205 << 10.0 << 50.0 << 0.5 << std::atan(0.5);
    // v = 49.6 names G-variable 50.
    QTest::newRow("n is v rounded") << 190 << 1.0 << 49.6 << 2.0 << 3.0;
}

void TstZelCNCG10::arithmetic()
{
    QFETCH(int, l);
    QFETCH(double, held);
    QFETCH(double, v);
    QFETCH(double, other);
    QFETCH(double, expected);
    MessageCore cnc;
    cnc.setVariable(100, held);
    cnc.setVariable(50, other);
    // The operand must be in the list before the message is read, because the message carries only
    // its id.
    const unsigned short id = cnc.appendG10L80Data(v);
    MessageCollector messages;
    cnc.g10(g10Message(100, id, l));
    QCOMPARE(cnc.getFVariable(100), expected);
    QVERIFY(messages.texts().isEmpty());
}

// A divisor of 5e-10 already counts as zero, with either sign, so 10 / 5e-10 is refused instead of
// storing 2e10.
void TstZelCNCG10::divisionByZero_data()
{
    QTest::addColumn<int>("l");
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("other");
    QTest::addColumn<QString>("text");
    QTest::newRow("L183, v 5e-10") << 183 << 5e-10 << 0.0 << "G10L183 Error: divide to zero.";
    QTest::newRow("L183, v -5e-10") << 183 << -5e-10 << 0.0 << "G10L183 Error: divide to zero.";
    QTest::newRow("L193, G[n] 5e-10")
        << 193 << 50.0 << 5e-10 << "G10L193 Error: divide to zero.";
    // L195 reports under the number of L193, so the text does not tell which of the two was sent.
    QTest::newRow("L195, G[n] 0") << 195 << 50.0 << 0.0 << "G10L193 Error: divide to zero.";
}

void TstZelCNCG10::divisionByZero()
{
    QFETCH(int, l);
    QFETCH(double, v);
    QFETCH(double, other);
    QFETCH(QString, text);
    MessageCore cnc;
    cnc.setVariable(100, 10);
    cnc.setVariable(50, other);
    const unsigned short id = cnc.appendG10L80Data(v);
    MessageCollector messages;
    cnc.g10(g10Message(100, id, l));
    QCOMPARE(cnc.getFVariable(100), 10.0);
    QCOMPARE(messages.texts(), QStringList{text});
}

void TstZelCNCG10::literalNumbersNeedNoLookup()
{
    MessageCore cnc;
    MessageCollector messages;
    LogCapture log;
    // The list is empty: a lookup would report the id as missing.
    cnc.g10(g10Message(5400, 7, 80));
    QCOMPARE(cnc.getFVariable(5400), 7.0);
    QVERIFY(cnc.calls().contains("configureToolNumber"));
    cnc.g10(g10Message(5409, 3, 80));
    QCOMPARE(cnc.getFVariable(5409), 3.0);
    cnc.g10(g10Message(5525, 1, 80));
    QCOMPARE(cnc.getFVariable(5525), 1.0);
    cnc.g10(g10Message(5521, 1, 80));
    QCOMPARE(cnc.getFVariable(5521), 1.0);
    QVERIFY(messages.texts().isEmpty());
    QVERIFY(!log.contains("NOT FOUND"));
}

// The flag is raised only when the mode in 4008 really changes: 43.2 against a held 43 counts as
// the same mode, 49 as a new one.
void TstZelCNCG10::lengthOffsetMode()
{
    MessageCore cnc;
    cnc.setVariable(4008, 43);
    cnc.g10(g10Message(4008, cnc.appendG10L80Data(43.2), 80));
    QCOMPARE(cnc.length_offset_changed, 0);
    cnc.g10(g10Message(4008, cnc.appendG10L80Data(49), 80));
    QCOMPARE(cnc.length_offset_changed, 1);
    QCOMPARE(cnc.getFVariable(4008), 49.0);
}

// 8301 and 8300 act as triggers, and the value 7 becomes the two-digit name M07. 8301 plays that
// macro and resets the retry count; 8300 uses the name __M07 and adds no step.
void TstZelCNCG10::macros()
{
    MessageCore cnc;
    LogCapture log;
    // Starts above 0 so that the reset by the macro call can be seen.
    cnc.macroRetryCount = 4;
    cnc.g10(g10Message(8301, cnc.appendG10L80Data(7), 80));
    QCOMPARE(cnc.steps, QStringList{"playMacro M07"});
    QCOMPARE(cnc.macroRetryCount, 0);
    QVERIFY(log.contains("(addr==GVAR_RUN_MACRO) \"M07\""));
    cnc.g10(g10Message(8300, cnc.appendG10L80Data(7), 80));
    QVERIFY(log.contains("(addr==GVAR_RUN_SOFT_PLC) \"__M07\""));
    QCOMPARE(cnc.steps.size(), 1);
    // Neither is a store.
    QCOMPARE(cnc.getFVariable(8300), 0.0);
    QCOMPARE(cnc.getFVariable(8301), 0.0);
}

// L81 takes the id field as the number of the source variable, so G[20] is copied to G[10] without
// using the value list.
void TstZelCNCG10::copy()
{
    MessageCore cnc;
    cnc.setVariable(20, 4.5);
    cnc.g10(g10Message(10, 20, 81));
    QCOMPARE(cnc.getFVariable(10), 4.5);
    QCOMPARE(cnc.g10L80Count(), 0);
}

// A failed lookup does not leave the target alone: 0 replaces the 5, and a message is shown. The
// one entry appended here has another id and accounts for the count of 1 in the log.
void TstZelCNCG10::unknownIdStoresZero()
{
    MessageCore cnc;
    cnc.setVariable(100, 5);
    cnc.appendG10L80Data(1.5);
    MessageCollector messages;
    LogCapture log;
    cnc.g10(g10Message(100, 99, 80));
    QCOMPARE(cnc.getFVariable(100), 0.0);
    QCOMPARE(messages.texts(), QStringList{"Error while decoding G10L80"});
    QVERIFY(log.contains(">>>ERROR:G10-L80  NOT FOUND: 99   count: 1"));
}

void TstZelCNCG10::unknownLCodeDoesNothing()
{
    MessageCore cnc;
    cnc.setVariable(100, 5);
    const unsigned short id = cnc.appendG10L80Data(9);
    MessageCollector messages;
    LogCapture log;
    // These codes lie just outside the handled runs 80 to 81, 180 to 186, 190 to 195 and 200 to
    // 205, with 0 and 255 as the ends of a byte. The id is valid, so only the L code can keep the
    // 9 from being stored.
    for (int l : {0, 79, 82, 179, 187, 189, 196, 199, 206, 255})
        cnc.g10(g10Message(100, id, l));
    QCOMPARE(cnc.getFVariable(100), 5.0);
    QVERIFY(messages.texts().isEmpty());
    QVERIFY(log.lines().isEmpty());
    QVERIFY(cnc.records().isEmpty());
}

// Each cut, from one byte up to one short of the full message, must be ignored. P 5400 needs no
// lookup, so a message acted on too early would show as a stored value or a configureToolNumber
// call.
void TstZelCNCG10::truncatedMessage()
{
    MessageCore cnc;
    const QByteArray full = g10Message(5400, 7, 80);
    for (int length = 1; length < full.size(); ++length) {
        cnc.parseG10LXXmsg(reinterpret_cast<const unsigned char *>(full.constData()), length);
        QCOMPARE(cnc.getFVariable(5400), 0.0);
    }
    QVERIFY(cnc.calls().isEmpty());
}

ZEL_TEST(TstZelCNCG10)
#include "tst_zelcnc_g10.moc"
