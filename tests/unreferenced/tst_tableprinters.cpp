/*
 * Runs the two printing functions with standard output captured and checks their text, including
 * blanks and the final line end. Both tests go through printedLines, which turns the captured
 * output into a list of lines. The sine table is also parsed back into numbers and compared with
 * values of 2^24 sin(pi j / 1024) for j from 0 to 512.
 */
#include <support/standardoutputcapture.h>
#include <support/zeltestregistry.h>
#include <unreferenced/tableprinters.h>

#include <QtTest>

class TstTablePrinters : public QObject
{
    Q_OBJECT

private slots:
    void sineTable();
    void pidEmulation_data();
    void pidEmulation();
};

namespace {

// The last line end is removed before splitting, as it would otherwise give an empty extra line.
// Output without one comes back as a single message line, so the callers' line counts fail.
QList<QByteArray> printedLines(void (*print)())
{
    StandardOutputCapture capture;
    print();
    QByteArray text = capture.text();
    if (!text.endsWith('\n'))
        return {"(no line end at the end)"};
    text.chop(1);
    return text.split('\n');
}

} // namespace

void TstTablePrinters::sineTable()
{
    const QList<QByteArray> lines = printedLines(&printSinTable);
    // The opening line, 64 lines of eight values, the closing entry and the end of the array.
    QCOMPARE(lines.size(), 67);
    QCOMPARE(lines.first(), QByteArray("const uint32_t sinus_table32[] = {"));
    QVERIFY(lines.at(1).startsWith("0x00000000, "));
    QList<quint32> entries;
    for (int i = 1; i <= 64; ++i) {
        const QByteArray &line = lines.at(i);
        QVERIFY2(line.endsWith(", "), line.constData());
        // Only the final comma and blank are removed; the blanks after the inner commas stay on
        // the values and are checked below.
        const QList<QByteArray> values = line.left(line.size() - 2).split(',');
        QCOMPARE(values.size(), 8);
        for (int k = 0; k < values.size(); ++k) {
            const QByteArray value = values.at(k).trimmed();
            QVERIFY2(value.size() == 10 && value.startsWith("0x")
                         && value.mid(2) == value.mid(2).toUpper(),
                     line.constData());
            bool ok = false;
            entries.append(value.mid(2).toUInt(&ok, 16));
            QVERIFY(ok);
            // One blank after each comma, none before the first value.
            if (k > 0)
                QVERIFY2(values.at(k).startsWith(' ') && !values.at(k).startsWith("  "),
                         line.constData());
        }
    }
    QCOMPARE(lines.at(65), QByteArray("0x01000000"));
    QCOMPARE(lines.at(66), QByteArray("};"));
    entries.append(0x01000000u);
    QCOMPARE(entries.size(), 513);
    QCOMPARE(entries.at(0), 0x00000000u);
    // 2^24 sin(pi/4) = 11863283.2 and 2^24 cos(pi/1024) = 16777137.04, rounded.
    QCOMPARE(entries.at(256), 0x00B504F3u);
    QCOMPARE(entries.at(511), 0x00FFFFB1u);
    // 2^24 sin(pi/1024) = 51471.8; sin(pi/6) = 1/2 falls at j = 170 2/3.
    QCOMPARE(entries.at(1), 51472u);
    QVERIFY(entries.at(170) < 0x00800000u && entries.at(171) > 0x00800000u);
    for (int j = 1; j < entries.size(); ++j)
        QVERIFY2(entries.at(j) > entries.at(j - 1), qPrintable(QString::number(j)));
}

void TstTablePrinters::pidEmulation_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("text");

    // The columns are the set value, the output and the error, which is the set value minus the
    // previous output; the output grows by a hundredth of the error. Step 2: 2 - 0.01 = 1.99, and
    // 0.01 + 0.0199 = 0.0299. The blank at the end of the text is part of the comparison.
    QTest::newRow("first step") << 1 << QByteArray("1.000000  0.010000  1.000000 ");
    QTest::newRow("second step") << 2 << QByteArray("2.000000  0.029900  1.990000 ");
    QTest::newRow("end of the ramp") << 1000 << QByteArray("1000.000000  901.004274  99.995683 ");
    // The first column now stays at 1000, so the error is 1000 - 901.004274 = 98.995726.
    QTest::newRow("first held step")
        << 1001 << QByteArray("1000.000000  901.994231  98.995726 ");
    QTest::newRow("last step") << 2000 << QByteArray("1000.000000  999.995726  0.004317 ");
}

void TstTablePrinters::pidEmulation()
{
    QFETCH(int, line);
    QFETCH(QByteArray, text);

    const QList<QByteArray> lines = printedLines(&printPidEmulation);
    QCOMPARE(lines.size(), 2000);
    QCOMPARE(lines.at(line - 1), text);
}

ZEL_TEST(TstTablePrinters)
#include "tst_tableprinters.moc"
