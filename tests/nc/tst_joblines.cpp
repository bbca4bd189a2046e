/*
 * Stores lines in a JobLines and reads them back by position, as a string, as UTF-8 bytes and with
 * the editor index given at the append. Each test builds its own store, so none depends on what
 * another left behind. The tests append first and read afterwards, because damage to a line by its
 * neighbours only shows once those neighbours are stored too.
 */
#include <nc/joblines.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The compact line store of a job: text and editor index back as appended, across blocks.
class TstJobLines : public QObject
{
    Q_OBJECT

private slots:
    void textComesBackAsAppended_data();
    void textComesBackAsAppended();
    void linesFillSeveralBlocks();
    void lineLongerThanABlock();
    void asciiLinesFromBytes();
    void clearFreesAndStartsAgain();
};

void TstJobLines::textComesBackAsAppended_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ascii");
    QTest::newRow("G-code") << QStringLiteral("G1 X12.500 Y38.000 Z-1.023") << true;
    QTest::newRow("empty") << QString() << true;
    // The string has five characters with the NUL as the third, so a store that took NUL as the
    // end of a line would give back just G1.
    QTest::newRow("NUL inside") << (QStringLiteral("G1") + QChar(0) + QStringLiteral("X1")) << true;
    QTest::newRow("umlaut and euro") << QString::fromUtf8("(Fr\xc3\xa4sen \xe2\x82\xac)") << false;
    QTest::newRow("outside the BMP") << QString::fromUtf8("(\xf0\x9f\x94\xa7)") << false;
    // A mark that was not at the start of the file is a character of the line.
    QTest::newRow("leading U+FEFF") << (QChar(0xfeff) + QStringLiteral("G1")) << false;
    // Both letters fit in one Latin-1 byte but take two bytes in UTF-8, so the line must not count
    // as ASCII.
    QTest::newRow("Latin-1 range") << QString::fromLatin1("\xb5m \xe4") << false;
}

void TstJobLines::textComesBackAsAppended()
{
    QFETCH(QString, text);
    QFETCH(bool, ascii);
    JobLines lines;
    // Lines before and after the tested one show that its byte length is kept exactly; the indexes
    // 7, 8 and -1 differ so that a mix-up is noticed.
    lines.append(QStringLiteral("before"), 7);
    lines.append(text, 8);
    lines.append(QStringLiteral("after"), -1);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.text(1), text);
    QCOMPARE(lines.text(1).size(), text.size());
    QCOMPARE(lines.index(1), 8);
    QCOMPARE(lines.isAscii(1), ascii);
    const QByteArray utf8 = text.toUtf8();
    QCOMPARE(QByteArray(lines.bytes(1).data(), lines.bytes(1).size()), utf8);
    QCOMPARE(lines.text(0), QStringLiteral("before"));
    QCOMPARE(lines.index(0), 7);
    QCOMPARE(lines.text(2), QStringLiteral("after"));
    QCOMPARE(lines.index(2), -1);

    // Into a string of a longer line, then over a string another one shares.
    QString out = QStringLiteral("a longer line read before this one");
    lines.text(1, &out);
    QCOMPARE(out, text);
    const QString kept = out;
    lines.text(2, &out);
    // At this point kept and out share their data, so writing the third line into out must leave
    // kept with the second.
    QCOMPARE(out, QStringLiteral("after"));
    QCOMPARE(kept, text);
}

void TstJobLines::linesFillSeveralBlocks()
{
    // 997 bytes a line: the blocks end inside what would be a line, which moves to the next.
    const int count = 3 * JobLines::BlockSize / 997 + 5;
    JobLines lines;
    for (int i = 0; i < count; ++i)
        lines.append(QString(997, QChar('A' + i % 26)), i);
    QCOMPARE(lines.size(), count);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(lines.bytes(i).size(), 997);
        if (lines.text(i) != QString(997, QChar('A' + i % 26)) || lines.index(i) != i)
            QFAIL(qPrintable(QStringLiteral("line %1 changed").arg(i)));
    }
}

void TstJobLines::lineLongerThanABlock()
{
    JobLines lines;
    lines.append(QStringLiteral("G0 X0"), -1);
    // The last letter takes two bytes in UTF-8, hence BlockSize + 5 bytes for BlockSize + 4
    // characters.
    const QString longLine = QString(JobLines::BlockSize + 3, QChar('x')) + QChar(0xe4);
    lines.append(longLine, -1);
    lines.append(QStringLiteral("G1 X1"), -1);
    QCOMPARE(lines.text(0), QStringLiteral("G0 X0"));
    QCOMPARE(lines.text(1), longLine);
    QCOMPARE(lines.bytes(1).size(), JobLines::BlockSize + 5);
    QVERIFY(!lines.isAscii(1));
    QCOMPARE(lines.text(2), QStringLiteral("G1 X1"));
}

void TstJobLines::asciiLinesFromBytes()
{
    JobLines lines;
    const char bytes[] = "G1 X1Y2";
    // The length alone ends the line: the first five bytes are G1 X1, the next two Y2, and a
    // length of 0 gives an empty line.
    lines.appendAscii(bytes, 5, -1);
    lines.appendAscii(bytes + 5, 2, 3);
    lines.appendAscii(bytes, 0, -1);
    QCOMPARE(lines.text(0), QStringLiteral("G1 X1"));
    QCOMPARE(lines.text(1), QStringLiteral("Y2"));
    QCOMPARE(lines.index(1), 3);
    QCOMPARE(lines.text(2), QString());
    QVERIFY(lines.bytes(2).isEmpty());
    QVERIFY(lines.isAscii(0) && lines.isAscii(1) && lines.isAscii(2));
    // 17 bytes put the deciding one behind a run of sixteen; 0x7f is the last ASCII value and 0x80
    // the first beyond it.
    QVERIFY(JobLines::isAsciiText("0123456789abcdef\x7f", 17));
    QVERIFY(!JobLines::isAsciiText("0123456789abcdef\x80", 17));
    QVERIFY(!JobLines::isAsciiText("\xc3\xa4", 2));
}

void TstJobLines::clearFreesAndStartsAgain()
{
    JobLines lines;
    for (int i = 0; i < 1000; ++i)
        lines.append(QStringLiteral("N%1 G1 X%1").arg(i), -1);
    lines.clear();
    QVERIFY(lines.isEmpty());
    QCOMPARE(lines.size(), 0);
    // After clear the positions count from 0 again.
    lines.append(QStringLiteral("M30"), 0);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.text(0), QStringLiteral("M30"));
    QCOMPARE(lines.index(0), 0);
}

ZEL_TEST(TstJobLines)
#include "tst_joblines.moc"
