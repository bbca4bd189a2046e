/*
 * Builds lists of program records in memory, has KGCodeWriter turn them into G-code and compares
 * the result with literal text. In the table-driven tests a Builder lambda fills a RecordList;
 * writeAndRead() then writes it to ~/out.nc and reads the file back, while recordLines() takes the
 * text straight from text(). The home folder is a temporary one that init() puts into HOME, so a
 * path with ~ works only between init() and cleanup(). roundTrip() goes one step further: it feeds
 * the written text to the parser of ProgramRig and compares the moves it makes with the records.
 */
#include "../nc/programrig.h"

#include <core/kfliptransformation.h>
#include <core/qcmdrec.h>
#include <machine/kgcodewriter.h>
#include <nc/zeljob.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace
{

using Records = QVector<QCmdRec *>;

const QByteArray Header = "G0 G90 G91.1 G17\r\n";

// A job whose source lines are given by the test.
class LinesJob : public ZelJob
{
public:
    explicit LinesJob(const QStringList &lines) : ZelJob(nullptr, true), m_lines(lines) {}
    QString getLine(int i) override { return m_lines.value(i); }

private:
    QStringList m_lines;
};

// Owns the records of one list.
struct RecordList
{
    // The list owns its records. A copy would delete them a second time, so builders take it by
    // reference, and it has to outlive the writer's call.
    ~RecordList() { qDeleteAll(records); }
    QCmdRec *add(int code, const ZelXPoint &start, const ZelXPoint &end)
    {
        QCmdRec *r = new QCmdRec(code);
        r->start = start;
        r->end = end;
        r->center = end;
        r->state.absolute = 1;
        r->srcLine = records.size();
        records.append(r);
        return r;
    }
    QCmdRec *line(const ZelXPoint &start, const ZelXPoint &end, double feed = 1500)
    {
        QCmdRec *r = add(QCmdRec::CodeLine, start, end);
        r->state.feed = feed;
        // A feed of 0 leaves feedSet off, and the writer then puts no F word on the line.
        r->state.feedSet = feed > 0;
        return r;
    }
    QCmdRec *arc(const ZelXPoint &start, const ZelXPoint &end, const ZelXPoint &centre, int dir)
    {
        // Starts as a line to take over its points and feed. The centre is absolute; the writer
        // turns it into offsets from the start, so start (10, 0) and centre (0, 0) give I-10 J0. A
        // dir of -1 comes out as G2, 1 as G3.
        QCmdRec *r = line(start, end);
        r->code = QCmdRec::CodeArc;
        r->center = centre;
        r->arcDir = dir;
        return r;
    }
    // The M words in these tests have 2000 added, so 2008 is M8. Smaller codes are mapped singly,
    // such as 40 to G40 and 7 to M71.
    QCmdRec *tech(double code, double value = 0)
    {
        QCmdRec *r = add(QCmdRec::CodeTechnology, ZelXPoint(), ZelXPoint());
        r->techCode = code;
        r->techValue = value;
        return r;
    }
    QCmdRec *g10(int l, int p, double q)
    {
        QCmdRec *r = add(QCmdRec::CodeGCode, ZelXPoint(), ZelXPoint());
        r->techCode = 10;
        r->param1 = qint16(l);
        r->param2 = qint16(p);
        r->paramValue = q;
        r->axisMask = 0x700;
        return r;
    }
    Records records;
};

ZelXPoint xy(double x, double y)
{
    return ZelXPoint(x, y, 0);
}

ZelXPoint axisA(double a)
{
    // The angle is in radians; for a rotary axis the writer puts out degrees, so 1.5707963 becomes
    // A90.
    ZelXPoint p;
    p.a = a;
    return p;
}

KGCodeWriter::Settings settingsWithRotaryA()
{
    KGCodeWriter::Settings s;
    s.axisMapping[3] = 3;
    return s;
}

using Builder = std::function<void(RecordList &)>;

} // namespace
// Lets a Builder be stored in the QVariant cells of a test table. The macro specialises a Qt
// template and has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Builder)

// The writer of program records as G-code: the text of each record kind, the file it
// replaces, and the text read back by the parser.
class TstKGCodeWriter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void programs_data();
    void programs();
    void recordLines_data();
    void recordLines();
    void compensationSides_data();
    void compensationSides();
    void sourceText();
    void commentedEndWithoutSourceText();
    void badInputIsLeftOut();
    void emptyList();
    void unwritableFile_data();
    void unwritableFile();
    void failedWriteKeepsNoStaleText();
    void append();
    void roundTrip_data();
    void roundTrip();
    void printProgram();

private:
    QByteArray writeAndRead(const Records &records, const KGCodeWriter::Settings &settings,
                            const KFlipTransformation *transform = nullptr,
                            bool keepSourceText = false, ZelJob *job = nullptr);

    std::unique_ptr<QTemporaryDir> m_home;
    QByteArray m_oldHome;
};

void TstKGCodeWriter::init()
{
    // Qt Test calls init() before each data row, not just once per function, so a row starts with
    // an empty home folder. The old HOME has to be read before it is overwritten.
    m_home.reset(new QTemporaryDir);
    QVERIFY(m_home->isValid());
    m_oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(m_home->path()));
}

void TstKGCodeWriter::cleanup()
{
    // HOME goes back first, so that it does not name the folder that reset() then removes.
    qputenv("HOME", m_oldHome);
    m_home.reset();
}

QByteArray TstKGCodeWriter::writeAndRead(const Records &records,
                                         const KGCodeWriter::Settings &settings,
                                         const KFlipTransformation *transform,
                                         bool keepSourceText, ZelJob *job)
{
    const bool written = KGCodeWriter(settings).write(&records, QStringLiteral("~/out.nc"), false,
                                                      transform, keepSourceText, job);
    // QVERIFY returns without a value and cannot be used in this function. A failure comes back as
    // a marker text instead, which shows up in the caller's comparison.
    if (!written)
        return "(not written)";
    QFile file(m_home->filePath(QStringLiteral("out.nc")));
    if (!file.open(QIODevice::ReadOnly))
        return "(not in the home folder)";
    return file.readAll();
}

// Whole files: the header, the records, CR LF after every line.
void TstKGCodeWriter::programs_data()
{
    QTest::addColumn<Builder>("build");
    QTest::addColumn<bool>("rotaryA");
    QTest::addColumn<QByteArray>("expected");

    // An axis that does not move gets no word, here Z. Coordinates drop trailing zeros, while the
    // feed keeps one decimal.
    QTest::newRow("line") << Builder([](RecordList &l) { l.line(xy(0, 0), xy(10, 5.5)); })
                          << false << Header + "G1  X10 Y5.5 F1500.0\r\n";
    QTest::newRow("rapid") << Builder([](RecordList &l) {
        l.add(QCmdRec::CodeRapid, xy(0, 0), xy(10, 5.5));
    }) << false << Header + "G90G0  X10 Y5.5\r\n";
    QTest::newRow("rapid in machine coordinates with its own feed") << Builder([](RecordList &l) {
        QCmdRec *r = l.add(QCmdRec::CodeRapid, xy(0, 0), xy(10, 0));
        r->state.machineCoords = 1;
        r->state.rapidFeedSet = 1;
        // The rapid feed is written as a whole number, 2500.4 as F2500, unlike the feed of a line.
        r->state.rapidFeed = 2500.4;
    }) << false << Header + "G53G90G0  X10 F2500\r\n";
    QTest::newRow("clockwise arc")
        << Builder([](RecordList &l) { l.arc(xy(0, 0), xy(10, 0), xy(5, 0), -1); }) << false
        << Header + "G2  X10 I5 J0 K0 F1500.0\r\n";
    QTest::newRow("quarter arc")
        << Builder([](RecordList &l) { l.arc(xy(10, 0), xy(0, 10), xy(0, 0), 1); }) << false
        << Header + "G3  X0 Y10 I-10 J0 K0 F1500.0\r\n";
    // The last record decides the mode; the first record's coordinates are its end point.
    QTest::newRow("incremental") << Builder([](RecordList &l) {
        l.add(QCmdRec::CodeRapid, xy(0, 0), xy(10, 5.5))->state.absolute = 0;
        // The words are differences from the start: 15 - 10 gives X5 and 2.5 - 5.5 gives Y-3.
        l.line(xy(10, 5.5), xy(15, 2.5))->state.absolute = 0;
    }) << false << QByteArray("G0 G91 G91.1 G17\r\nG0  X10 Y5.5\r\nG1  X5 Y-3 F1500.0\r\n");
    QTest::newRow("inch program on a metric machine") << Builder([](RecordList &l) {
        // The record holds millimetres even for an inch program: 25.4 / 25.4 gives X1, 12.7 / 25.4
        // gives Y0.5 and the feed 254 / 25.4 gives F10.0.
        l.line(xy(0, 0), xy(25.4, 12.7), 254)->state.units = 1;
    }) << false << Header + "G1  X1 Y0.5 F10.0\r\n";
    QTest::newRow("rotary A") << Builder([](RecordList &l) {
        l.add(QCmdRec::CodeRapid, axisA(0), axisA(1.5707963));
        // 0.5 rad times 180 / pi is 28.6479 degrees. Feed 0 keeps the F word away.
        l.line(axisA(1.5707963), axisA(0.5), 0);
    }) << true << Header + "G90G0  A90\r\nG1  A28.6479\r\n";
    QTest::newRow("masked axis that does not move") << Builder([](RecordList &l) {
        // Bits 0 and 1 stand for X and Y. The mask brings out the Y word although Y stays at 2.
        l.line(xy(0, 2), xy(10, 2))->axisMask = 0x3;
    }) << false << Header + "G1  X10 Y2 F1500.0\r\n";
    QTest::newRow("G10 L80 P7005") << Builder([](RecordList &l) { l.g10(80, 7005, 1); })
                                   << false << Header + "G10L80 P7005 Q1.0000 \r\n";
    QTest::newRow("C output off after G10 L80 P7005 Q0") << Builder([](RecordList &l) {
        l.g10(80, 7005, 0);
        ZelXPoint end = xy(10, 0);
        // While Q0 holds, the C move to 0.5 leaves no trace in the text. After Q1 the move back
        // appears as C0, so the switch acts from its G10 record onwards and not on the whole file.
        end.c = 0.5;
        l.line(xy(0, 0), end);
        l.g10(80, 7005, 1);
        l.line(end, xy(20, 0));
    }) << false
       << Header + "G10L80 P7005 Q0.0000 \r\nG1  X10 F1500.0\r\nG10L80 P7005 Q1.0000 \r\n"
                   "G1  X20 C0 F1500.0\r\n";
    QTest::newRow("C output follows G10 L80 P5701") << Builder([](RecordList &l) {
        // With Q12 the C word is left out, with Q13.05 it is written. The first line moves nothing
        // but C, yet it is not dropped: a bare G1 with its feed remains.
        l.g10(80, 5701, 12);
        ZelXPoint end = xy(0, 0);
        end.c = M_PI;
        l.line(xy(0, 0), end);
        l.g10(80, 5701, 13.05);
        l.line(end, xy(0, 0));
    }) << false
       << Header + "G10L80 P5701 Q12.0000 \r\nG1  F1500.0\r\nG10L80 P5701 Q13.0500 \r\n"
                   "G1  C0 F1500.0\r\n";
    QTest::newRow("on-the-fly M64") << Builder([](RecordList &l) {
        QCmdRec *r = l.line(xy(0, 0), xy(10, 5.5));
        // The code goes on a line ahead of the move, with an empty line between them. Its P value
        // is the techValue of the move record itself.
        r->state.flyCode = 64;
        r->techValue = 3;
    }) << false << Header + "M64 P3\r\n\r\nG1  X10 Y5.5 F1500.0\r\n";
    QTest::newRow("on-the-fly M15") << Builder([](RecordList &l) {
        l.line(xy(0, 0), xy(10, 0))->state.flyCode = 15;
    }) << false << Header + "M15\r\n\r\nG1  X10 F1500.0\r\n";
}

void TstKGCodeWriter::programs()
{
    QFETCH(Builder, build);
    QFETCH(bool, rotaryA);
    QFETCH(QByteArray, expected);
    RecordList list;
    build(list);
    QCOMPARE(writeAndRead(list.records,
                          rotaryA ? settingsWithRotaryA() : KGCodeWriter::Settings()),
             expected);
}

// The line of one technology or G-code record after the header.
void TstKGCodeWriter::recordLines_data()
{
    QTest::addColumn<Builder>("build");
    QTest::addColumn<int>("machineType");
    QTest::addColumn<QString>("expected");

    // Captures by value, since the Builder runs in recordLines(), after this function has returned
    // and its arguments are gone.
    auto tech = [](double code, double value) {
        return Builder([=](RecordList &l) { l.tech(code, value); });
    };
    QTest::newRow("M71") << tech(7, 0) << 0 << "M71";
    QTest::newRow("M46") << tech(10, 0) << 0 << "M46";
    QTest::newRow("G40") << tech(40, 0) << 0 << "G40";
    QTest::newRow("M3 on a mill") << Builder([](RecordList &l) {
        // The speed is cut to a whole number, not rounded: 1200.7 gives S1200.
        l.tech(2003, 0)->state.spindleSpeed = 1200.7;
    }) << 0 << "M3 S1200";
    QTest::newRow("M4 on a cutting table") << Builder([](RecordList &l) {
        // Machine type 2 gets no S word although the record has a speed.
        l.tech(2004, 0)->state.spindleSpeed = 1200;
    }) << 2 << "M4";
    QTest::newRow("M30") << tech(2030, 0) << 0 << "M30;  (End Program commented) ======== M30";
    QTest::newRow("M2") << tech(2002, 0) << 0 << "M2;  (End Program commented) ======== M2";
    // The value packs P in the low 16 bits and L above them: 3 + (2 << 16) is 131075 and splits
    // into P3 and L2. A half that is 0 gives no word, as the next two rows show.
    QTest::newRow("M with P and L") << tech(2100, 3 + (2 << 16)) << 0 << "M100 P3 L2";
    QTest::newRow("M with L only") << tech(2100, 1 << 16) << 0 << "M100 L1";
    QTest::newRow("M without values") << tech(2008, 0) << 0 << "M8";
    QTest::newRow("dwell") << Builder([](RecordList &l) {
        l.add(QCmdRec::CodeGCode, ZelXPoint(), ZelXPoint())->techCode = 4;
        l.records.last()->techValue = 250;
    }) << 0 << "G4 P2.0 ";
    QTest::newRow("G92 with axis words") << Builder([](RecordList &l) {
        QCmdRec *r = l.add(QCmdRec::CodeGCode, ZelXPoint(), ZelXPoint());
        r->techCode = 92;
        // The axis words are taken from the record's centre, with four decimals, and the mask
        // picks the axes: 0x3 stands for X and Y.
        r->center = ZelXPoint(1.5, -2, 0);
        r->axisMask = 0x3;
    }) << 0 << "G92X1.5000 Y-2.0000 ";
}

void TstKGCodeWriter::recordLines()
{
    QFETCH(Builder, build);
    QFETCH(int, machineType);
    QFETCH(QString, expected);
    RecordList list;
    build(list);
    KGCodeWriter::Settings settings;
    settings.machineType = machineType;
    QCOMPARE(QString::fromLatin1(KGCodeWriter(settings).text(list.records, nullptr, false,
                                                             nullptr)),
             QString::fromLatin1(Header) + expected + "\r\n");
}

// An odd number of mirror and swap flags exchanges G41 and G42.
void TstKGCodeWriter::compensationSides_data()
{
    QTest::addColumn<bool>("mirrorX");
    QTest::addColumn<bool>("mirrorY");
    QTest::addColumn<bool>("swapXY");
    QTest::addColumn<QByteArray>("expected");
    // Mirroring or swapping the axes turns the sense of the contour round, so the tool lies on its
    // other side; a second flag undoes the first.
    QTest::newRow("none") << false << false << false << QByteArray("G41\r\nG42\r\n");
    QTest::newRow("mirror X") << true << false << false << QByteArray("G42\r\nG41\r\n");
    QTest::newRow("mirror X and Y") << true << true << false << QByteArray("G41\r\nG42\r\n");
    QTest::newRow("swap") << false << false << true << QByteArray("G42\r\nG41\r\n");
    QTest::newRow("all three") << true << true << true << QByteArray("G42\r\nG41\r\n");
}

void TstKGCodeWriter::compensationSides()
{
    QFETCH(bool, mirrorX);
    QFETCH(bool, mirrorY);
    QFETCH(bool, swapXY);
    QFETCH(QByteArray, expected);
    RecordList list;
    list.tech(41);
    list.tech(42);
    KFlipTransformation transform;
    transform.mirrorX = mirrorX;
    transform.mirrorY = mirrorY;
    transform.swapXY = swapXY;
    QCOMPARE(writeAndRead(list.records, KGCodeWriter::Settings(), &transform), Header + expected);
}

// The records of a macro call become the calling line again; a program end inside one moves
// to the end of the file.
void TstKGCodeWriter::sourceText()
{
    LinesJob job({"G0 X0", "m6   t1 ", "M30", "m6 t1"});
    RecordList list;
    // This record is outside a macro, so it is written from its own data, as G90G0 and not as the
    // G0 of the source. It does not move; the mask brings out the X0 word.
    list.add(QCmdRec::CodeRapid, xy(0, 0), xy(0, 0))->axisMask = 1;
    list.records[0]->srcLine = 0;
    for (int i = 0; i < 3; ++i) {
        QCmdRec *r = list.tech(2006);
        r->srcLine = 1;
        r->state.inMacro = 1;
    }
    // The end is written as a comment where it stands, and a real M30 follows as the last line.
    // Left in place, it would end the program before the second call.
    QCmdRec *end = list.tech(2030);
    end->srcLine = 2;
    end->state.inMacro = 1;
    // A later call of the same macro from another line is written again.
    QCmdRec *again = list.line(xy(0, 0), xy(5, 0));
    again->srcLine = 3;
    again->state.inMacro = 1;
    QCOMPARE(writeAndRead(list.records, KGCodeWriter::Settings(), nullptr, true, &job),
             Header + "G90G0  X0\r\nM6 T1\r\n;(===COMMENTED===)M30\r\nM6 T1\r\nM30\r\n");

    // Without the job, the macro records are written as they are.
    QCOMPARE(writeAndRead(list.records, KGCodeWriter::Settings(), nullptr, true, nullptr),
             Header + "G90G0  X0\r\nM6\r\nM6\r\nM6\r\nM30;  (End Program commented) ======== "
                      "M30\r\nG1  X5 F1500.0\r\n");
}

void TstKGCodeWriter::commentedEndWithoutSourceText()
{
    RecordList list;
    list.line(xy(0, 0), xy(10, 0));
    // Inside a macro, G10 L80 P5526 with Q1 turns into the comment mark, with nothing behind it as
    // there is no source text. The same record with Q0 is written as usual, and an M30 closes the
    // file.
    list.g10(80, 5526, 1)->state.inMacro = 1;
    list.g10(80, 5526, 0)->state.inMacro = 1;
    QCOMPARE(writeAndRead(list.records, KGCodeWriter::Settings()),
             Header + "G1  X10 F1500.0\r\n;(===COMMENTED===)\r\nG10L80 P5526 Q0.0000 \r\nM30\r\n");
}

// Codes the writer does not know are logged and left out; the rest is written.
void TstKGCodeWriter::badInputIsLeftOut()
{
    LogCapture log;
    RecordList list;
    list.add(QCmdRec::CodeSpline, xy(0, 0), xy(1, 1));
    list.tech(99);
    // Just the M line of the unknown code is lost; the move itself is written.
    list.line(xy(0, 0), xy(10, 0))->state.flyCode = 77;
    list.line(xy(10, 0), xy(10, 10));
    list.add(QCmdRec::CodeRapid, xy(10, 10), ZelXPoint(0, 0, 5));
    KGCodeWriter::Settings settings;
    // With an unknown mapping the Y words are missing: the move from Y0 to Y10 leaves a bare G1
    // with its feed, and the rapid to (0, 0, 5) shows X0 and Z5 but no Y0.
    settings.axisMapping[1] = 42;
    QCOMPARE(writeAndRead(list.records, settings),
             Header + "G1  X10 F1500.0\r\nG1  F1500.0\r\nG90G0  X0 Z5\r\n");
    QVERIFY(log.contains("PrgToGcode: Unknown code: 87"));
    QVERIFY(log.contains("Unrecognized G-codes/Tech: 99"));
    QVERIFY(log.contains("###ERROR: Generate G-Codes: ON-THE-FLY CODE: 77"));
    QVERIFY(log.contains("(*)Unknown axes mapping!"));
}

void TstKGCodeWriter::emptyList()
{
    MessageCollector messages;
    LogCapture log;
    const QString path = m_home->filePath(QStringLiteral("out.nc"));
    {
        // Old text is put in place first to show that an empty list counts as a successful write
        // and empties the file, with not even a header left. The block closes the file before the
        // writer touches it.
        QFile stale(path);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("G1 X99\r\n");
    }
    const Records none;
    QVERIFY(KGCodeWriter(KGCodeWriter::Settings())
                .write(&none, QStringLiteral("~/out.nc"), false, nullptr, false, nullptr));
    QCOMPARE(QFileInfo(path).size(), 0);
    QCOMPARE(messages.texts(), QStringList{"Prg2GCode: Input Prg is Empty!"});
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY(log.contains("Prg2GCode: Input Prg is Empty!"));
}

// A file that cannot be written: false, one level-1 message naming the file, nothing left
// behind in its folder.
void TstKGCodeWriter::unwritableFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("append");
    // None of these obstacles rests on permission bits, which a test run as root would ignore.
    QTest::newRow("directory in place of the file") << "dir.nc" << false;
    QTest::newRow("directory in place of the file, append") << "dir.nc" << true;
    QTest::newRow("path under a regular file") << "plain.txt/out.nc" << false;
    QTest::newRow("path under a regular file, append") << "plain.txt/out.nc" << true;
}

void TstKGCodeWriter::unwritableFile()
{
    QFETCH(QString, name);
    QFETCH(bool, append);
    QDir home(m_home->path());
    QVERIFY(home.mkdir(QStringLiteral("dir.nc")));
    {
        QFile plain(home.filePath(QStringLiteral("plain.txt")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("text");
    }
    RecordList list;
    list.line(xy(0, 0), xy(10, 5.5));
    MessageCollector messages;
    const QString path = home.filePath(name);
    QVERIFY(!KGCodeWriter(KGCodeWriter::Settings())
                 .write(&list.records, path, append, nullptr, false, nullptr));
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY2(messages.texts().first().contains(path), qPrintable(messages.texts().first()));
    QVERIFY(QFileInfo(home.filePath(QStringLiteral("dir.nc"))).isDir());
    // Hidden entries are listed as well, so a temporary file left by the writer would show up
    // here.
    QCOMPARE(home.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             (QStringList{"dir.nc", "plain.txt"}));
    QFile plain(home.filePath(QStringLiteral("plain.txt")));
    QVERIFY(plain.open(QIODevice::ReadOnly));
    QCOMPARE(plain.readAll(), QByteArray("text"));
}

// The generated job of an earlier run is replaced whole, or not at all.
void TstKGCodeWriter::failedWriteKeepsNoStaleText()
{
    const QString path = m_home->filePath(QStringLiteral("job.nc__converted__.nc"));
    {
        QFile stale(path);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("G1 X99 Y99\r\nG1 X0 Y0\r\n");
    }
    RecordList list;
    list.line(xy(0, 0), xy(10, 5.5));
    QVERIFY(KGCodeWriter(KGCodeWriter::Settings())
                .write(&list.records, path, false, nullptr, false, nullptr));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), Header + "G1  X10 Y5.5 F1500.0\r\n");
}

void TstKGCodeWriter::append()
{
    const QString path = m_home->filePath(QStringLiteral("out.nc"));
    RecordList list;
    list.line(xy(0, 0), xy(10, 5.5));
    // The braces matter: with round brackets this line would declare a function.
    KGCodeWriter writer{KGCodeWriter::Settings()};
    // The first call finds no file and creates it. Each call writes its own header, so the result
    // is the same program twice.
    QVERIFY(writer.write(&list.records, QStringLiteral("~/out.nc"), true, nullptr, false, nullptr));
    QVERIFY(writer.write(&list.records, QStringLiteral("~/out.nc"), true, nullptr, false, nullptr));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray once = Header + "G1  X10 Y5.5 F1500.0\r\n";
    QCOMPARE(file.readAll(), once + once);
}

// The geometry files read back through the parser give the same moves.
void TstKGCodeWriter::roundTrip_data()
{
    QTest::addColumn<Builder>("build");
    QTest::addColumn<bool>("inch");
    QTest::addColumn<bool>("rotaryA");

    QTest::newRow("lines") << Builder([](RecordList &l) {
        l.line(xy(0, 0), xy(10, 5.5));
        l.line(xy(10, 5.5), xy(-3.25, 7.125));
        l.line(xy(-3.25, 7.125), ZelXPoint(-3.25, 7.125, -2.0005));
    }) << false << false;
    QTest::newRow("rapids") << Builder([](RecordList &l) {
        l.add(QCmdRec::CodeRapid, xy(0, 0), xy(10, 5.5));
        l.add(QCmdRec::CodeRapid, xy(10, 5.5), ZelXPoint(10, 5.5, 3));
    }) << false << false;
    QTest::newRow("arcs") << Builder([](RecordList &l) {
        l.arc(xy(0, 0), xy(10, 0), xy(5, 0), -1);
        l.arc(xy(10, 0), xy(0, 10), xy(0, 0), 1);
        // Clockwise through 135 degrees on radius 5 about (0, 5): the end lies at X = 5 cos 45° =
        // 3.5355339 and Y = 5 - 3.5355339 = 1.4644661.
        l.arc(xy(0, 10), xy(3.5355339, 1.4644661), xy(0, 5), -1);
    }) << false << false;
    QTest::newRow("incremental") << Builder([](RecordList &l) {
        l.add(QCmdRec::CodeRapid, xy(0, 0), xy(10, 5.5))->state.absolute = 0;
        l.line(xy(10, 5.5), xy(15, 2.5))->state.absolute = 0;
        l.arc(xy(15, 2.5), xy(25, 2.5), xy(20, 2.5), -1)->state.absolute = 0;
    }) << false << false;
    QTest::newRow("rotary") << Builder([](RecordList &l) {
        l.add(QCmdRec::CodeRapid, axisA(0), axisA(1.5707963));
        l.line(axisA(1.5707963), axisA(0.5));
        l.line(axisA(0.5), axisA(-2.25));
    }) << false << true;
    QTest::newRow("inch") << Builder([](RecordList &l) {
        for (QCmdRec *r : {l.line(xy(0, 0), xy(25.4, 12.7), 254),
                           l.line(xy(25.4, 12.7), xy(3.175, 50.8), 254)})
            r->state.units = 1;
    }) << true << false;
}

void TstKGCodeWriter::roundTrip()
{
    QFETCH(Builder, build);
    QFETCH(bool, inch);
    QFETCH(bool, rotaryA);
    RecordList list;
    build(list);
    const QByteArray text = writeAndRead(
        list.records, rotaryA ? settingsWithRotaryA() : KGCodeWriter::Settings());

    // No word in the written text tells the parser about the rotary axis or the inch unit, so both
    // are set on its side to match what the writer was given.
    ProgramRig rig;
    if (rotaryA)
        rig.core.axisTypes[3] = 3;
    if (inch)
        rig.core.variables[4006] = 20;
    QStringList lines = QString::fromLocal8Bit(text).split(QStringLiteral("\r\n"));
    // The text ends with CR LF, so the last piece of the split is empty. takeLast() lets one step
    // check that and remove it.
    QCOMPARE(lines.takeLast(), QString());
    rig.run(lines);
    // One move per written line: the parser may split a long rotary move into pieces, the
    // last of which ends where the line ends. The header line makes no move.
    QMap<int, QCmdRec *> lastOfLine;
    for (QCmdRec *r : rig.records) {
        if (r->code != QCmdRec::CodeRapid && r->code != QCmdRec::CodeLine &&
            r->code != QCmdRec::CodeArc)
            continue;
        QVERIFY(r->srcLine > 0);
        // A reference into the map: a line met for the first time gets a null pointer, and a later
        // piece of the same line takes the place of the one before once their codes have been
        // compared.
        QCmdRec *&last = lastOfLine[r->srcLine];
        if (last)
            QCOMPARE(r->code, last->code);
        last = r;
    }
    // QMap returns its values in the order of the keys, so the moves stand in line order and can
    // be paired with the records by index.
    const Records moves = lastOfLine.values().toVector();
    QCOMPARE(moves.size(), list.records.size());
    for (int i = 0; i < moves.size(); ++i) {
        QCOMPARE(moves[i]->code, list.records[i]->code);
        for (int axis = 0; axis < 8; ++axis) {
            // The rotary axis is compared in radians, where 1e-4 is about 0.006 degrees.
            const double tolerance = axis == 3 && rotaryA ? 1e-4 : 1e-3;
            const double read = moves[i]->end.get(axis);
            const double written = list.records[i]->end.get(axis);
            QVERIFY2(std::fabs(read - written) <= tolerance,
                     qPrintable(QStringLiteral("record %1 axis %2: %3 read back as %4")
                                    .arg(i)
                                    .arg(axis)
                                    .arg(written)
                                    .arg(read)));
        }
        if (moves[i]->code == QCmdRec::CodeArc)
            QCOMPARE(moves[i]->arcDir > 0, list.records[i]->arcDir > 0);
    }
}

void TstKGCodeWriter::printProgram()
{
    {
        LogCapture log;
        KGCodeWriter::printProgram(nullptr);
        const Records none;
        KGCodeWriter::printProgram(&none);
        QCOMPARE(log.count("!!!! EmptyMProgram !!!!!!!"), 2);
    }
    LogCapture log;
    RecordList list;
    list.add(QCmdRec::CodeRapid, xy(0, 0), xy(1, 1));
    list.line(xy(1, 1), xy(5, 1));
    list.arc(xy(5, 1), xy(5, 3), xy(5, 2), 1);
    QCmdRec *spindle = list.tech(2003);
    // tech() leaves both points at the origin, which would read as a gap after the arc, so they
    // are set to the arc's end.
    spindle->start = spindle->end = xy(5, 3);
    list.line(xy(5, 3), xy(6, 3));
    // Starts off the previous end.
    list.line(xy(7, 3), xy(8, 3));
    // The last record has index 5 and starts at X7, while the one before ends at X6, so a single
    // error with the number 5 is expected.
    KGCodeWriter::printProgram(&list.records);
    QVERIFY(log.contains("!!!! ZelCNC-Program !!!!!!!"));
    QCOMPARE(log.count("--------------Error:"), 1);
    QVERIFY(log.contains("(5)--------------Error:"));
    QVERIFY(log.contains("<<<<<<<<<<<< End ZELCNC-Program >>>>>>>>>>>>>"));
}

ZEL_TEST(TstKGCodeWriter)
#include "tst_kgcodewriter.moc"
