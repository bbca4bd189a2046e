/*
 * Writes job files as exact bytes into a temporary folder, loads them and compares what the job
 * stored with lists worked out by hand. An EncodingCore, put in place through ScopedCoreObject
 * before the job is made, supplies the profile's encoding. The table test looks at the stored text
 * alone and the bulk test at lines that cross reads and blocks. The last two go on to the parsed
 * result: variables the program sets and end points of its moves. Where lines are compared one by
 * one, their count is compared first, so that no index runs past the end.
 */
#include "jobrig.h"

#include <nc/joblines.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QTemporaryDir>
#include <QTextCodec>
#include <QTextStream>
#include <QtTest>

namespace
{

// The profile's character encoding as a test sets it.
class EncodingCore : public JobCore
{
public:
    // Reads the field at the time of the call, so a test can still change the encoding after
    // construction, as long as it does so before the load.
    QString characterEncoding() const override { return encoding; }
    QString encoding = QStringLiteral("utf8");
};

QByteArray utf16le(const QString &text)
{
    // size() counts 16-bit units, hence the factor of two: "G1" gives 4 bytes. The bytes are
    // copied, so the result outlives the string. No byte-order mark is added; a row that needs one
    // puts it in front.
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

} // namespace

// The job's file reader: the lines it stores, as the operator's editor would show them.
class TstZelJobReader : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs the two slots by name and runs storedLines once for each row added here.
    void storedLines_data();
    void storedLines();
    void manyLinesAcrossReads();
    void jumpsAndBodiesFoundInTheStoredLines();
    void crOnlyJobRunsEveryLine();
};

void TstZelJobReader::storedLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QStringList>("lines");

    const QString utf8 = QStringLiteral("utf8");
    QTest::newRow("CRLF") << QByteArray("G1 X1\r\nG2 X2\r\n") << utf8
                          << QStringList{"G1 X1", "G2 X2"};
    // A lone CR ends a line as LF and CR LF do, in any mix.
    QTest::newRow("lone CR") << QByteArray("G1\rX1\nY2\r") << utf8
                             << QStringList{"G1", "X1", "Y2"};
    // Two CRs in a row enclose an empty line, which is kept, and the last line counts without an
    // end: three ends, four lines.
    QTest::newRow("CR only, no end on the last line")
        << QByteArray("G0 X10\rG0 X20\r\rG0 X30") << utf8
        << QStringList{"G0 X10", "G0 X20", "", "G0 X30"};
    // CR LF is one end, but LF CR is two, which gives the empty line after B. CR CR LF is a lone
    // CR and then a CR LF, which gives the one after C.
    QTest::newRow("mixed line ends") << QByteArray("A\r\nB\n\rC\r\r\nD\n") << utf8
                                     << QStringList{"A", "B", "", "C", "", "D"};
    // Blanks at both ends go and a run inside becomes one blank. A line of blanks alone stays as
    // an empty line, so the lines after it keep their numbers.
    QTest::newRow("tabs and runs of blanks")
        << QByteArray(" \t G1 \t\t X1 \v\f Y2 \t\n  \n") << utf8 << QStringList{"G1 X1 Y2", ""};
    // One ":" goes, after the white space; what follows it stays.
    QTest::newRow("leading colon") << QByteArray(":100\n  :G1\n::X\n: Y\nG1:2\n") << utf8
                                   << QStringList{"100", "G1", ":X", " Y", "G1:2"};
    QTest::newRow("last line without newline")
        << QByteArray("G1\nG2") << utf8 << QStringList{"G1", "G2"};
    // No bytes give no line at all, while the two newlines of the next row give two empty ones.
    QTest::newRow("empty file") << QByteArray() << utf8 << QStringList{};
    QTest::newRow("newlines only") << QByteArray("\n\n") << utf8 << QStringList{"", ""};
    // The length is passed because the constructor would otherwise stop at the first NUL. A NUL is
    // neither a line end nor white space, so it stays in the text.
    QTest::newRow("NUL bytes") << QByteArray("G1\0X1\n\0\n", 8) << utf8
                               << QStringList{QStringLiteral("G1") + QChar(0) + "X1", QChar(0)};
    // A no-break space is white space too.
    QTest::newRow("UTF-8 letters")
        << QByteArray("(Fr\xc3\xa4sen \xe2\x82\xac)\n \xc2\xa0N1\xc2\xa0\xc2\xa0G1 \xc3\xbc\r\n")
        << utf8
        << QStringList{QString::fromUtf8("(Fr\xc3\xa4sen \xe2\x82\xac)"),
                       QString::fromUtf8("N1 G1 \xc3\xbc")};
    // A file that is not valid UTF-8 is Latin-1 throughout: every byte is one character, none
    // is lost, a valid sequence on another line included.
    QTest::newRow("bad UTF-8") << QByteArray("\xc3\nX\xffY\nG1 \xe2\x82\n:\xe2\x82\n\xc3\xbc") << utf8
                               << QStringList{QStringLiteral("\u00c3"), QStringLiteral("X\u00ffY"),
                                              QStringLiteral("G1 \u00e2\u0082"),
                                              QStringLiteral("\u00e2\u0082"),
                                              QStringLiteral("\u00c3\u00bc")};
    // The two bytes have the form of a UTF-8 sequence but are longer than the character needs,
    // which the standard forbids. The file falls back to Latin-1 and keeps both bytes as
    // characters.
    QTest::newRow("overlong UTF-8 is not UTF-8")
        << QByteArray("(\xc0\xaf)\n") << utf8 << QStringList{QStringLiteral("(\u00c0\u00af)")};
    // The mark at the start is not text; one further on is.
    QTest::newRow("UTF-8 byte-order mark")
        << QByteArray("\xef\xbb\xbf:G1\n\xef\xbb\xbfG2\n") << utf8
        << QStringList{"G1", QChar(0xfeff) + QStringLiteral("G2")};
    // Taking the mark away leaves nothing, so the result is that of an empty file and not one
    // empty line.
    QTest::newRow("byte-order mark only") << QByteArray("\xef\xbb\xbf") << utf8 << QStringList{};
    // The byte a0 is a no-break space once decoded as Latin-1. Blanks are therefore judged on
    // characters: the leading one goes, the inner one becomes a plain blank.
    QTest::newRow("Latin-1 with the profile's encoding")
        << QByteArray("(Bohrung f\xfcr M6)\n\xa0G1\xa0X1\n") << QStringLiteral("ISO-8859-1")
        << QStringList{QString::fromUtf8("(Bohrung f\xc3\xbcr M6)"), "G1 X1"};
    QTest::newRow("Latin-1 without a profile encoding")
        << QByteArray("(Z\xfcrich)\r\nG1\n") << utf8
        << QStringList{QString::fromUtf8("(Z\xc3\xbcrich)"), "G1"};
    // The mark decides over the profile's encoding.
    QTest::newRow("UTF-8 mark over the profile's Latin-1")
        << QByteArray("\xef\xbb\xbf\xc3\xbc\n") << QStringLiteral("ISO-8859-1")
        << QStringList{QString::fromUtf8("\xc3\xbc")};
    QTest::newRow("UTF-16 with byte-order mark")
        << (QByteArray("\xff\xfe") + utf16le(QString::fromUtf8("G1  X1\r\n:N2 \xc3\xbc\rM30"))) << utf8
        << QStringList{"G1 X1", QString::fromUtf8("N2 \xc3\xbc"), "M30"};
    // The literal is split after the NUL because "\01" would be read as a single octal escape. Ten
    // bytes are the mark and four characters of two bytes.
    QTest::newRow("UTF-16 big-endian with byte-order mark")
        << QByteArray("\xfe\xff\0G\0" "1\0\r\0X", 10) << utf8 << QStringList{"G1", "X"};
    // No mark here: the encoding's name alone makes the reader take two bytes per character.
    QTest::newRow("UTF-16 from the profile's encoding")
        << utf16le(QStringLiteral("G1\tX1\nG2")) << QStringLiteral("UTF-16LE")
        << QStringList{"G1 X1", "G2"};

    // The leading blank is dropped, so BlockSize + 99 characters are stored, more than one block
    // holds. The tab at index BlockSize of the raw line moves to BlockSize - 1 in the stored one,
    // where a plain blank is expected.
    QByteArray longLine(JobLines::BlockSize + 100, 'X');
    longLine[0] = ' ';
    longLine[JobLines::BlockSize] = '\t';
    QString longText = QString::fromLatin1(longLine.mid(1));
    longText[JobLines::BlockSize - 1] = QLatin1Char(' ');
    QTest::newRow("line longer than a block")
        << (QByteArray("G1\n") + longLine + "\nG2\n") << utf8 << QStringList{"G1", longText, "G2"};
}

void TstZelJobReader::storedLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.nc"));
    QVERIFY(writeTestFile(path, bytes));
    EncodingCore core;
    core.encoding = encoding;
    // Declared after the core and before the job: locals are destroyed in reverse order, so the
    // job goes first and the core last.
    ScopedCoreObject scoped(&core);

    ZelJob job(nullptr, true);
    job.fileName = path;
    job.loadFile();
    QStringList stored;
    for (int i = 0; i < job.jobLines.size(); ++i)
        stored << job.jobLines.text(i);
    // A failed QCOMPARE returns, so the loop below can index both lists with the same range.
    QCOMPARE(stored.size(), lines.size());
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(stored.at(i), lines.at(i));
    // Holds for the empty file as well, where no line moves the progress on.
    QCOMPARE(job.loadProgress.load(), 1.0);
}

void TstZelJobReader::manyLinesAcrossReads()
{
    // About 2.7 MiB in lines of varying length: lines cross the reads and the blocks.
    QByteArray bytes;
    QStringList lines;
    for (int i = 0; i < 150000; ++i) {
        // Repeatable numbers of one to five digits: i = 13 gives 102947 % 100003 = 2944. The
        // largest product, 149999 * 7919, is about 1.19e9 and still fits an int.
        const QByteArray number = QByteArray::number(i * 7919 % 100003);
        bytes += "  G1 X" + number + (i % 3 == 0 ? " \t Y-1\r\n" : "\n");
        lines << QStringLiteral("G1 X") + QString::fromLatin1(number) + (i % 3 == 0 ? " Y-1" : "");
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("many.nc"));
    QVERIFY(writeTestFile(path, bytes));
    EncodingCore core;
    ScopedCoreObject scoped(&core);

    ZelJob job(nullptr, true);
    job.fileName = path;
    job.loadFile();
    QCOMPARE(job.jobLines.size(), lines.size());
    for (int i = 0; i < lines.size(); ++i)
        if (job.jobLines.text(i) != lines.at(i))
            QFAIL(qPrintable(QStringLiteral("line %1: %2").arg(i).arg(job.jobLines.text(i))));
    // The line count is published per batch and at the end.
    QCOMPARE(core.writesOf(6064).last(), double(lines.size()));
}

void TstZelJobReader::jumpsAndBodiesFoundInTheStoredLines()
{
    // The index is built from the stored bytes: lower-case N, an O line, non-ASCII text.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("jumps.nc"));
    // GOTO 30 has to skip the line that sets #100 and land on the lower-case n30. M98 P7 then runs
    // the body at O7, and M99 returns to the M30. The letter of two bytes in the first line makes
    // byte and character positions differ for what follows.
    QVERIFY(writeTestFile(path, "(Fr\xc3\xa4sen)\nN5 GOTO 30\n#100=1\n  n30 #101=1\nM98 P7\nM30\n"
                                "O7\n#102=1\nM99\n"));
    EncodingCore core;
    core.setMetricModes();
    ScopedCoreObject scoped(&core);
    MessageCollector messages;
    RecordingJob job;
    job.loadFileNow(path);
    QVERIFY(job.parseComplete());
    // Zero shows that the skipped line did not run; the two ones below show that the jump and the
    // call arrived.
    QCOMPARE(job.getFVariable(100), 0.0);
    QCOMPARE(job.getFVariable(101), 1.0);
    QCOMPARE(job.getFVariable(102), 1.0);
}

void TstZelJobReader::crOnlyJobRunsEveryLine()
{
    const QByteArray bytes("G0 X10\rG0 X20\rG0 X30\r");
    // A CR LF across two reads of the file (1 MiB each) is one line end.
    const QByteArray padded =
        QByteArray((1 << 20) - 1 - bytes.size(), ' ') + "\r\nG0 X40\r";
    QTemporaryDir dir;
    EncodingCore core;
    core.setMetricModes();
    ScopedCoreObject scoped(&core);
    struct Case {
        QByteArray bytes;
        int lines;
        QList<double> ends;
    };
    // In the second case 21 bytes of moves and 1048554 blanks fill the first 1048575 bytes, so the
    // CR is the last byte of the first read and the LF the first of the next. The blanks are
    // stored as an empty fourth line: five lines, but four moves. An LF taken as an end of its own
    // would make six.
    const QList<Case> cases{{bytes, 3, {10, 20, 30}}, {bytes + padded, 5, {10, 20, 30, 40}}};
    for (const auto &test : cases) {
        const QString path = dir.filePath(QStringLiteral("cr.nc"));
        QVERIFY(writeTestFile(path, test.bytes));
        ZelJob job(nullptr, true);
        job.loadFileNow(path);
        QVERIFY(job.parseComplete());
        QCOMPARE(job.jobLines.size(), test.lines);
        QList<double> ends;
        // Records of other kinds are passed over, so the list holds the targets of the moves
        // alone.
        for (const QCmdRec *record : qAsConst(*job.jobRecords))
            if (record->code == QCmdRec::CodeLine || record->code == QCmdRec::CodeRapid)
                ends << record->end.x;
        QCOMPARE(ends, test.ends);
    }
}

// The .moc file is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
ZEL_TEST(TstZelJobReader)
#include "tst_zeljobreader.moc"
