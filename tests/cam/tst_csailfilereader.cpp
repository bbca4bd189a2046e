// The cutter command file reader: postfix commands into G-code lines, pens and tools, feeds,
// comments and error lines, splines sampled and refused, the line count, the job read back by
// the job's parser, and the job file replaced only by a whole job.
#include "../nc/programrig.h"

#include <cam/csailfilereader.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>

namespace
{

const QByteArray Header("G90 G91.1 G21 G40\n");
const QByteArray Footer("M30\n");

} // namespace

class TestCSailFileReader : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString source() const { return m_dir.filePath(QStringLiteral("part.uc")); }
    QString job() const { return source() + QStringLiteral(".nc"); }

    // The source written as part.uc and converted; the job's text, or a null array when the
    // conversion failed.
    QByteArray convert(const QByteArray &bytes, int *lines = nullptr)
    {
        if (!writeTestFile(source(), bytes))
            qFatal("cannot write %s", qPrintable(source()));
        QFile::remove(job());
        CSailFileReader reader(source());
        const int result = reader.ucfileread();
        if (lines)
            *lines = reader.getLineNumber();
        return result == 0 ? readTestFile(job()) : QByteArray();
    }

private slots:
    void commands_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("body");

        // 100 x 0.0254 x 60 = 152.4; pen 1 uses tool 2.
        QTest::newRow("feed, pen, cut")
            << QByteArray("100 set_feedrate\n1 pendown\n1000 2000 acut\n")
            << QByteArray(" M6 T2\nG1 x 25.4 y 50.8 F152\n");
        QTest::newRow("cut before any pen")
            << QByteArray("1000 2000 acut\n") << QByteArray("G0 x 25.4 y 50.8 \n");
        QTest::newRow("pen up") << QByteArray("1 pendown\n1 penup\n10 -20 acut\n")
                                << QByteArray(" M6 T2\nG0 x 0.254 y -0.508 \n");
        QTest::newRow("same pen twice")
            << QByteArray("3 pendown\n3 pendown\n") << QByteArray(" M6 T4\n");
        QTest::newRow("pens changed") << QByteArray("3 pendown\n0 pendown\n31 pendown\n3 pendown\n")
                                      << QByteArray(" M6 T4\n M6 T1\n M6 T32\n M6 T4\n");
        // Outside 0 to 31 no tool, but the pen is down.
        QTest::newRow("pens outside the table")
            << QByteArray("32 pendown\n-1 pendown\n1000 0 acut\n")
            << QByteArray("G1 x 25.4 y 0 \n");
        QTest::newRow("pen that is no integer")
            << QByteArray("2.5 pendown\nx pendown\n") << QByteArray(" M6 T1\n");
        QTest::newRow("numbers that are none")
            << QByteArray("1e400 set_feedrate\nabc nan acut\ninf 1e2 acut\n")
            << QByteArray("G0 x 0 y 0 F0\nG0 x 0 y 2.54 F0\n");
        // Six significant digits, exponent form where it is shorter, as printf's %g.
        QTest::newRow("number forms")
            << QByteArray("333 1000000 acut\n0.001 100000000 acut\n-0.5 1 acut\n")
            << QByteArray(
                   "G0 x 8.4582 y 25400 \nG0 x 2.54e-05 y 2.54e+06 \nG0 x -0.0127 y 0.0254 \n");
        QTest::newRow("negative feed") << QByteArray("-100 set_feedrate\n1 2 acut\n")
                                       << QByteArray("G0 x 0.0254 y 0.0508 F-152\n");
        QTest::newRow("arc") << QByteArray("100 set_feedrate\n1000 2000 5 6 7 arc\n")
                             << QByteArray("G1 x 25.4 y 50.8 F152 ; 1000 2000 5 6 7 arc\n");
        QTest::newRow("words that do nothing")
            << QByteArray("start_plot\nflush_plot\nlow_speeds\n4 Cutter_Select\n") << QByteArray();
        QTest::newRow("penup alone") << QByteArray("penup\n") << QByteArray("; error1 penup\n");
        QTest::newRow("four tokens")
            << QByteArray("1 2 3 acut\n") << QByteArray("; error0 1 2 3 acut\n");
        QTest::newRow("unknown words")
            << QByteArray("frob\n1 frob\n1 2 frob\n1 2 3 4 5 frob\n")
            << QByteArray(
                   "; error1 frob\n; error2 1 frob\n; error3 1 2 frob\n; error6 1 2 3 4 5 frob\n");
        QTest::newRow("five and seven tokens")
            << QByteArray("1 2 3 4 arc\n1 2 3 4 5 6 arc\n")
            << QByteArray("; error0 1 2 3 4 arc\n; error0 1 2 3 4 5 6 arc\n");
        QTest::newRow("words are case-sensitive")
            << QByteArray("1 PenDown\n1 2 ACUT\n")
            << QByteArray("; error2 1 PenDown\n; error3 1 2 ACUT\n");
        QTest::newRow("comment lines")
            << QByteArray("/* 1000 2000 acut\n/*x pendown\n`1 pendown\n#1000 2000 acut\n#\n` x\n")
            << QByteArray();
        QTest::newRow("comment mark later in the line")
            << QByteArray("1000 2000 /*\n") << QByteArray("; error3 1000 2000 /*\n");
        QTest::newRow("tabs and blanks")
            << QByteArray("\t 100   set_feedrate \t\n  1\tpendown\n1000\t\t2000   acut  \n")
            << QByteArray(" M6 T2\nG1 x 25.4 y 50.8 F152\n");
        QTest::newRow("error lines simplified") << QByteArray("\tpenup  \t\n 1 \t 2\t3   4\n")
                                                << QByteArray("; error1 penup\n; error0 1 2 3 4\n");
        QTest::newRow("CR LF and no last line end")
            << QByteArray("100 set_feedrate\r\n\r\n1 pendown\r\n1000 2000 acut")
            << QByteArray(" M6 T2\nG1 x 25.4 y 50.8 F152\n");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("blank lines") << QByteArray("\n  \n\t\n") << QByteArray();
        // Fewer than three points: straight moves to them, in the spline's form.
        QTest::newRow("spline of two points")
            << QByteArray("1 start_spline\n1000 2000 spline_pt\n3000 -4000 spline_pt\nend_spline\n")
            << QByteArray(";  1 start_spline\nG1 X25.4 Y50.8 \nG1 X76.2 Y-101.6 \n;  end_spline\n");
        QTest::newRow("spline without points") << QByteArray("1 start_spline\nend_spline\n")
                                               << QByteArray(";  1 start_spline\n;  end_spline\n");
        // The points stay after the end: a second end writes them again; a start empties them.
        QTest::newRow("points kept to the next start")
            << QByteArray("1 start_spline\n1000 0 spline_pt\nend_spline\nend_spline\n"
                          "1 2 3 4 5 start_spline\nend_spline\n")
            << QByteArray(";  1 start_spline\nG1 X25.4 Y0 \n;  end_spline\nG1 X25.4 Y0 \n"
                          ";  end_spline\n;  1 2 3 4 5 start_spline\n;  end_spline\n");
    }

    void commands()
    {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, body);
        QCOMPARE(convert(source), Header + body + Footer);
    }

    void spline()
    {
        // (0, 0), (25.4, 25.4), (50.8, 0) mm: 2 x 35.921 = 71.842 mm, 14.37 steps of 5 mm.
        const QByteArray job = convert("100 set_feedrate\n1 pendown\n0 start_spline\n"
                                       "0 0 spline_pt\n1000 1000 spline_pt\n2000 0 spline_pt\n"
                                       "end_spline\n");
        QVERIFY(job.startsWith(Header + " M6 T2\n;  0 start_spline\n"));
        QVERIFY(job.endsWith(";  end_spline\n" + Footer));
        const QStringList lines = QString::fromLatin1(job).split(QLatin1Char('\n'));
        const QRegularExpression move(QStringLiteral("^G1 X(\\S+) Y(\\S+) F152$"));
        QList<QPointF> points;
        for (const QString &line : lines) {
            const QRegularExpressionMatch m = move.match(line);
            if (m.hasMatch())
                points << QPointF(m.captured(1).toDouble(), m.captured(2).toDouble());
        }
        QCOMPARE(points.size(), 14);
        QCOMPARE(lines.size(), 3 + 14 + 2 + 1);
        QVERIFY(std::fabs(points.first().x()) < 1e-9 && std::fabs(points.first().y()) < 1e-9);
        QCOMPARE(points.last(), QPointF(50.8, 0));
        // x is linear in t; y is the arch of the interpolation's tests scaled by 2.54: at
        // t = 6/13, 2.54 x (10 + 4 d - 48 d^2 - 32 d^3) with d = 6/13 - 1/2.
        for (int i = 0; i < 14; ++i)
            QVERIFY(std::fabs(points.at(i).x() - 50.8 * i / 13) < 1e-4);
        const double d = 6.0 / 13 - 0.5;
        QVERIFY(std::fabs(points.at(6).y() - 2.54 * (10 + 4 * d - 48 * d * d - 32 * d * d * d)) <
                1e-4);
    }

    void lineCountAndLongLines()
    {
        int lines = 0;
        QByteArray job = convert("a\n\n# c\n1 penup", &lines);
        QCOMPARE(lines, 4);
        {
            CSailFileReader reader(source());
            QCOMPARE(reader.ucfileread(), 0);
            QCOMPARE(reader.line(), QStringLiteral("1 penup"));
            QCOMPARE(reader.getLineNumber(), 4);
        }

        // A line longer than the reader takes is cut; the rest of it is not a line of its own.
        const int max = CSailFileReader::MaxLineChars;
        job = convert(QByteArray(max + 5000, 'a') + " 1 pendown\n1000 2000 acut\n", &lines);
        QCOMPARE(lines, 2);
        QCOMPARE(job,
                 Header + "; error1 " + QByteArray(max, 'a') + "\nG0 x 25.4 y 50.8 \n" + Footer);
        // One of exactly that length ends where it should.
        job = convert(QByteArray(max, 'b') + "\n1000 2000 acut\n", &lines);
        QCOMPARE(lines, 2);
        QCOMPARE(job,
                 Header + "; error1 " + QByteArray(max, 'b') + "\nG0 x 25.4 y 50.8 \n" + Footer);
    }

    // The job as the job's parser reads it: lower-case words with blanks are X and Y.
    void jobParses()
    {
        const QByteArray job = convert("100 set_feedrate\n1 pendown\n1000 2000 acut\n1 penup\n"
                                       "0 0 acut\n2 pendown\n2000 0 0 0 1 arc\n"
                                       "0 start_spline\n0 0 spline_pt\n1000 1000 spline_pt\n"
                                       "2000 0 spline_pt\nend_spline\n1 frob\n");
        QVERIFY(!job.isEmpty());
        ProgramRig rig;
        QCOMPARE(rig.run(QString::fromLatin1(job).split(QLatin1Char('\n'))), 0);
        QList<const QCmdRec *> moves;
        for (const QCmdRec *r : qAsConst(rig.records))
            if (r->code == QCmdRec::CodeLine || r->code == QCmdRec::CodeRapid)
                moves << r;
        // Three moves and the spline's 14 samples, the first of them back at (0, 0).
        QVERIFY2(moves.size() == 3 + 14, qPrintable(rig.codes()));
        QCOMPARE(moves[0]->code, qint32(QCmdRec::CodeLine));
        QCOMPARE(moves[0]->end.x, 25.4);
        QCOMPARE(moves[0]->end.y, 50.8);
        QCOMPARE(moves[0]->state.feed, 152.0);
        QCOMPARE(moves[1]->code, qint32(QCmdRec::CodeRapid));
        QCOMPARE(moves[1]->end.x, 0.0);
        QCOMPARE(moves[1]->end.y, 0.0);
        QCOMPARE(moves[2]->code, qint32(QCmdRec::CodeLine));
        QCOMPARE(moves[2]->end.x, 50.8);
        QCOMPARE(moves[2]->end.y, 0.0);
        QCOMPARE(moves.last()->code, qint32(QCmdRec::CodeLine));
        QCOMPARE(moves.last()->end.x, 50.8);
        QCOMPARE(moves.last()->end.y, 0.0);
        QCOMPARE(rig.parser.currentPoint.x, 50.8);
    }

    void missingSource()
    {
        QFile::remove(source());
        QFile::remove(job());
        CSailFileReader reader(source());
        QCOMPARE(reader.ucfileread(), -1);
        QVERIFY(!QFile::exists(job()));
        QVERIFY(!reader.sourceFile);
    }

    void oldJobStaysWhenTheSourceCannotBeRead()
    {
        QVERIFY(writeTestFile(job(), "old job\r\n"));
        QFile::remove(source());
        QCOMPARE(CSailFileReader(source()).ucfileread(), -1);
        QCOMPARE(readTestFile(job()), QByteArray("old job\r\n"));

        // A folder in place of the source opens, perhaps, but reads nothing: no empty job.
        QVERIFY(QDir().mkpath(source()));
        QCOMPARE(CSailFileReader(source()).ucfileread(), -1);
        QCOMPARE(readTestFile(job()), QByteArray("old job\r\n"));
        QVERIFY(QDir(source()).removeRecursively());
    }

    // A source that opens but fails to read is no empty job: nothing is written. (Reading
    // the process's own memory at its address 0 fails.)
    void readThatFails()
    {
        const QString path = QStringLiteral("/proc/self/mem");
        QFile probe(path);
        char byte;
        if (!probe.open(QIODevice::ReadOnly) || probe.read(&byte, 1) != -1)
            QSKIP("no file here whose read fails");
        probe.close();
        MessageCollector messages;
        CSailFileReader reader(path);
        QCOMPARE(reader.ucfileread(), -1);
        QCOMPARE(messages.texts(), QStringList());
        QVERIFY(!reader.sourceFile);
    }

    void oldJobReplaced()
    {
        QVERIFY(writeTestFile(job(), QByteArray(100000, 'x')));
        QVERIFY(writeTestFile(source(), "1000 2000 acut\n"));
        QCOMPARE(CSailFileReader(source()).ucfileread(), 0);
        QCOMPARE(readTestFile(job()), Header + "G0 x 25.4 y 50.8 \n" + Footer);
    }

    void jobPathTakenByAFolder()
    {
        QVERIFY(writeTestFile(source(), "1000 2000 acut\n"));
        QFile::remove(job());
        QVERIFY(writeTestFile(job() + QStringLiteral("/inside.txt"), "kept"));
        MessageCollector messages;
        CSailFileReader reader(source());
        QCOMPARE(reader.ucfileread(), -1);
        QCOMPARE(listTree(job()), QStringList{QStringLiteral("inside.txt")});
        QCOMPARE(readTestFile(job() + QStringLiteral("/inside.txt")), QByteArray("kept"));
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().first().level, 1);
        QVERIFY2(messages.texts().first().startsWith(
                     QStringLiteral("The file %1 cannot be written: ").arg(job())),
                 qPrintable(messages.texts().first()));
        // The source is released.
        QVERIFY(!reader.sourceFile && !reader.sourceStream);
        QVERIFY(QFile::remove(source()));
        QVERIFY(QDir(job()).removeRecursively());
    }

    // A job beyond the limit is refused whole: an "end_spline" line samples the curve again.
    void jobTooLarge()
    {
        QVERIFY(writeTestFile(job(), "old job\n"));
        QByteArray bytes("0 start_spline\n0 0 spline_pt\n100000 0 spline_pt\n200000 0 spline_pt\n");
        for (int i = 0; i < 50; ++i)
            bytes += "end_spline\n";
        QVERIFY(writeTestFile(source(), bytes));
        MessageCollector messages;
        CSailFileReader reader(source());
        reader.jobLimit = 100000;
        QCOMPARE(reader.ucfileread(), -1);
        QCOMPARE(readTestFile(job()), QByteArray("old job\n"));
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("The file %1 cannot be written: the job would be "
                                            "larger than 100000 bytes")
                                 .arg(job())});
        QCOMPARE(messages.messages().first().level, 1);
        // It stops where it passed the limit: 5080 mm of curve is 1016 samples a line.
        QVERIFY2(reader.getLineNumber() < 20, qPrintable(QString::number(reader.getLineNumber())));
        QVERIFY(!reader.sourceFile);

        reader.jobLimit = CSailFileReader::MaxJobBytes;
        QCOMPARE(reader.ucfileread(), 0);
        QCOMPARE(reader.getLineNumber(), 54);
    }
};

ZEL_TEST(TestCSailFileReader)
#include "tst_csailfilereader.moc"
