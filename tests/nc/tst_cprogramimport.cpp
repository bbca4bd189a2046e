// Imported drawing segments into program and display records.
#include <core/qcmdrec.h>
#include <nc/cprogram.h>
#include <nc/kimport2d.h>
#include <nc/show2dmove.h>
#include <support/debugcollector.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <memory>

namespace
{

// Expected rows compare text, so a result such as -0.0000001 must not print a sign that a plain 0
// lacks. Differences below the sixth decimal go unseen in every text comparison.
QString importNum(double v)
{
    // Rounded to 6 decimals; "-0.000000" reads as "0.000000".
    const QString t = QString::number(v, 'f', 6);
    return t == QLatin1String("-0.000000") ? QStringLiteral("0.000000") : t;
}

// Covers the three linear coordinates only; the remaining axes reach the text through the loop in
// recordText.
QString xyz(const ZelXPoint &p)
{
    return importNum(p.x) + QLatin1Char(',') + importNum(p.y) + QLatin1Char(',') + importNum(p.z);
}

// A record as one line: technology records "200 n=<code> p=<start>", moves "<code> s=<start>
// e=<end> c=<centre> d=<direction> m=<axis mask> l=<line index>", with " abc=..." when one of
// the six other axes of start or end is not 0.
QString recordText(const QCmdRec *r)
{
    // A technology record returns early with its code and start point, so the expected rows say
    // nothing about its end, centre, state or line index.
    if (r->code == QCmdRec::CodeTechnology)
        return QString("200 n=%1 p=%2").arg(importNum(r->techCode), xyz(r->start));
    QString t = QString("%1 s=%2 e=%3 c=%4 d=%5 m=%6 l=%7")
                    .arg(r->code)
                    .arg(xyz(r->start), xyz(r->end), xyz(r->center))
                    .arg(r->arcDir)
                    .arg(r->axisMask)
                    .arg(r->srcLine);
    // Starts at index 3 because xyz has already printed 0 to 2. The function returns at the first
    // axis that is not 0, so later ones are not shown; a move of axis 3 from 0 to 1.5 adds "
    // axis3=0.000000>1.500000". The comparison is exact, so even a residue too small to print adds
    // the suffix and fails the row.
    for (int i = 3; i < NUM_AXES_XPOINT; ++i)
        if (r->start.get(i) != 0.0 || r->end.get(i) != 0.0)
            return t + QString(" axis%1=%2>%3")
                           .arg(i)
                           .arg(importNum(r->start.get(i)), importNum(r->end.get(i)));
    return t;
}

// Keeps the order of the records, so comparing the lists also checks sequence and count. The
// entries must not be null, since recordText dereferences them.
QStringList recordTexts(const QVector<QCmdRec *> &records)
{
    QStringList out;
    for (const QCmdRec *r : records)
        out << recordText(r);
    return out;
}

// Filled by position in the test rows: type, then start, end and centre as x, y, z. The rows use
// type 0 for a rapid, 1 for a line, 2 for a clockwise arc, 3 for a counter-clockwise arc and 4 for
// a spline.
struct Segment {
    int type;
    double sx, sy, sz, ex, ey, ez, cx, cy, cz;
};

using SegmentList = QVector<Segment>;

// The caller owns the returned object; SegmentInput collects these and deletes them.
KImport2D *makeSegment(const Segment &s)
{
    auto *k = new KImport2D;
    k->action = s.type;
    k->start = X3Point(s.sx, s.sy, s.sz);
    k->end = X3Point(s.ex, s.ey, s.ez);
    k->center = X3Point(s.cx, s.cy, s.cz);
    return k;
}

// The segments as the import hands them over; an entry of type -1 stands for a null segment.
struct SegmentInput {
    // A null entry is appended rather than left out, so the parser meets a real null pointer at
    // that position in the list.
    explicit SegmentInput(const SegmentList &list)
    {
        for (const Segment &s : list)
            segments.append(s.type == -1 ? nullptr : makeSegment(s));
    }
    // Deleting the null entries is harmless. This object owns the segments, so the parser must
    // neither delete nor keep them, and a copy of this object would delete them twice.
    ~SegmentInput() { qDeleteAll(segments); }
    QVector<KImport2D *> segments;
};

// Member order matters: core is built before scoped receives its address, and parser comes after
// both. Destruction runs the other way, so core outlives the parser, and the records are deleted
// before any member goes.
struct ImportRig {
    ImportRig() : scoped(&core) { core.setMetricModes(); }
    ~ImportRig() { qDeleteAll(records); }
    FakeCoreBase core;
    ScopedCoreObject scoped;
    CProgram parser{nullptr};
    // Owned by the rig, which deletes whatever the vector still holds at the end. A record that a
    // read takes out of the vector is beyond its reach.
    QVector<QCmdRec *> records;
};

constexpr int Null = -1;

} // namespace

// Lets QTest store a SegmentList in a data column and QFETCH read it back. It must stand at global
// scope, hence after the unnamed namespace closes.
Q_DECLARE_METATYPE(SegmentList)

class TstCProgramImport : public QObject
{
    Q_OBJECT

private slots:
    void segmentLists_data();
    void segmentLists();
    void freshReadResetsTheProgram();
    void appendedListCutsAgainAfterATechnologyRecord();
    void nullAndUnknownSegments();
    void displayRecords_data();
    void displayRecords();
    void displayRecordTool();
};

void TstCProgramImport::segmentLists_data()
{
    QTest::addColumn<int>("inch");
    QTest::addColumn<SegmentList>("segments");
    QTest::addColumn<QStringList>("expected");

    const QString p0 = "0.000000,0.000000,0.000000";
    // The technology record comes before the first cut and holds that cut's start point. A line's
    // record repeats its end as centre: the segment's centre is 0,0,0, yet c=10,0,0 is expected.
    QTest::newRow("a drawing that starts with a line")
        << 0 << SegmentList{{1, 0, 0, 0, 10, 0, 0, 0, 0, 0}}
        << QStringList{"200 n=1.000000 p=" + p0,
                       "90 s=" + p0 + " e=10.000000,0.000000,0.000000 c=10.000000,0.000000,0.000000"
                                      " d=1 m=7 l=0"};
    // A technology record appears only where the cut state changes. The four segments have the
    // states 1, 0, 1, 1, which gives three technology records and four moves; the last line
    // follows a cut and gets none.
    QTest::newRow("cut, rapid, cut")
        << 0
        << SegmentList{{1, 0, 0, 0, 10, 0, 0, 0, 0, 0},
                       {0, 10, 0, 0, 20, 5, 0, 0, 0, 0},
                       {1, 20, 5, 0, 20, 15, 0, 0, 0, 0},
                       {1, 20, 15, 0, 0, 15, 0, 0, 0, 0}}
        << QStringList{"200 n=1.000000 p=" + p0,
                       "90 s=" + p0 + " e=10.000000,0.000000,0.000000 c=10.000000,0.000000,0.000000"
                                      " d=1 m=7 l=0",
                       "200 n=0.000000 p=10.000000,0.000000,0.000000",
                       "89 s=10.000000,0.000000,0.000000 e=20.000000,5.000000,0.000000"
                       " c=20.000000,5.000000,0.000000 d=1 m=7 l=0",
                       "200 n=1.000000 p=20.000000,5.000000,0.000000",
                       "90 s=20.000000,5.000000,0.000000 e=20.000000,15.000000,0.000000"
                       " c=20.000000,15.000000,0.000000 d=1 m=7 l=0",
                       "90 s=20.000000,15.000000,0.000000 e=0.000000,15.000000,0.000000"
                       " c=0.000000,15.000000,0.000000 d=1 m=7 l=0"};
    // The state before the first segment counts as not cutting, so a leading rapid brings no
    // technology record.
    QTest::newRow("a drawing that starts with a rapid")
        << 0 << SegmentList{{0, 0, 0, 0, 5, 5, 0, 0, 0, 0}, {1, 5, 5, 0, 6, 5, 0, 0, 0, 0}}
        << QStringList{"89 s=" + p0 + " e=5.000000,5.000000,0.000000 c=5.000000,5.000000,0.000000"
                                      " d=1 m=7 l=0",
                       "200 n=1.000000 p=5.000000,5.000000,0.000000",
                       "90 s=5.000000,5.000000,0.000000 e=6.000000,5.000000,0.000000"
                       " c=6.000000,5.000000,0.000000 d=1 m=7 l=0"};
    // Both directions share code 91 and differ only in d. Arcs keep the centre of their segment,
    // and the change of direction brings no new technology record.
    QTest::newRow("clockwise and counter-clockwise arcs")
        << 0
        << SegmentList{{2, 0, 0, 0, 10, 0, 0, 5, 0, 0}, {3, 10, 0, 0, 20, 0, 0, 15, 0, 0}}
        << QStringList{"200 n=1.000000 p=" + p0,
                       "91 s=" + p0 + " e=10.000000,0.000000,0.000000 c=5.000000,0.000000,0.000000"
                                      " d=-1 m=7 l=0",
                       "91 s=10.000000,0.000000,0.000000 e=20.000000,0.000000,0.000000"
                       " c=15.000000,0.000000,0.000000 d=1 m=7 l=0"};
    // A full circle becomes two half circles of its direction, the second from the point
    // opposite the start back to the start.
    QTest::newRow("full counter-clockwise circle")
        << 0 << SegmentList{{3, 10, 0, 0, 10, 0, 0, 0, 0, 0}}
        << QStringList{"200 n=1.000000 p=10.000000,0.000000,0.000000",
                       "91 s=10.000000,0.000000,0.000000 e=-10.000000,0.000000,0.000000 c=" + p0 +
                           " d=1 m=7 l=0",
                       "91 s=-10.000000,0.000000,0.000000 e=10.000000,0.000000,0.000000 c=" + p0 +
                           " d=1 m=7 l=0"};
    // Start equal to end marks the full circle. The split point is the start mirrored through the
    // centre: y is 2 * 0 - 5 = -5, while z stays 1. Both halves lie under a single technology
    // record.
    QTest::newRow("full clockwise circle")
        << 0 << SegmentList{{2, 0, 5, 1, 0, 5, 1, 0, 0, 1}}
        << QStringList{"200 n=1.000000 p=0.000000,5.000000,1.000000",
                       "91 s=0.000000,5.000000,1.000000 e=0.000000,-5.000000,1.000000"
                       " c=0.000000,0.000000,1.000000 d=-1 m=7 l=0",
                       "91 s=0.000000,-5.000000,1.000000 e=0.000000,5.000000,1.000000"
                       " c=0.000000,0.000000,1.000000 d=-1 m=7 l=0"};
    QTest::newRow("a spline has no record code and still cuts")
        << 0 << SegmentList{{4, 0, 0, 0, 3, 4, 1, 0, 0, 0}}
        << QStringList{"200 n=1.000000 p=" + p0,
                       "255 s=" + p0 + " e=3.000000,4.000000,1.000000 c=3.000000,4.000000,1.000000"
                                       " d=1 m=7 l=0"};
    // 25.4 mm is one inch; z and the centre are scaled too.
    QTest::newRow("inch machine")
        << 1 << SegmentList{{3, 25.4, 50.8, 2.54, 76.2, 50.8, 2.54, 50.8, 50.8, 2.54}}
        << QStringList{"200 n=1.000000 p=1.000000,2.000000,0.100000",
                       "91 s=1.000000,2.000000,0.100000 e=3.000000,2.000000,0.100000"
                       " c=2.000000,2.000000,0.100000 d=1 m=7 l=0"};
    // A null between two cuts must not disturb the cut state either: the second line follows
    // without another technology record.
    QTest::newRow("null segments are skipped")
        << 0
        << SegmentList{{Null, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                       {1, 0, 0, 0, 1, 0, 0, 0, 0, 0},
                       {Null, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                       {1, 1, 0, 0, 2, 0, 0, 0, 0, 0}}
        << QStringList{"200 n=1.000000 p=" + p0,
                       "90 s=" + p0 + " e=1.000000,0.000000,0.000000 c=1.000000,0.000000,0.000000"
                                      " d=1 m=7 l=0",
                       "90 s=1.000000,0.000000,0.000000 e=2.000000,0.000000,0.000000"
                       " c=2.000000,0.000000,0.000000 d=1 m=7 l=0"};
    QTest::newRow("empty list") << 0 << SegmentList{} << QStringList{};
}

void TstCProgramImport::segmentLists()
{
    QFETCH(int, inch);
    QFETCH(SegmentList, segments);
    QFETCH(QStringList, expected);
    ImportRig rig;
    // Has to be set before read, which derives its unit factor during the call: with 1, a
    // coordinate of 25.4 comes out as 1 and 2.54 as 0.1.
    rig.core.inch = inch;
    SegmentInput input(segments);
    rig.parser.read(&input.segments, &rig.records, false);
    QCOMPARE(recordTexts(rig.records), expected);
}

void TstCProgramImport::freshReadResetsTheProgram()
{
    ImportRig rig;
    // Everything set from here to the read differs from the fresh values checked below, so a field
    // that read failed to reset would show.
    rig.records.append(new QCmdRec(QCmdRec::CodeLine));
    rig.parser.GMessageList.append(nc_line_t());
    rig.parser.cmdState.absolute = 0;
    rig.parser.cmdState.units = 1;
    rig.parser.cmdState.incremental = 1;
    rig.parser.cmdState.processCode = 7;
    rig.parser.unitFactor = 25.4;
    rig.parser.recoveryPointCount = 9;
    SegmentInput input(SegmentList{{1, 0, 0, 0, 1, 0, 0, 0, 0, 0}});
    rig.parser.read(&input.segments, &rig.records, false);

    // One technology record and one line; a third entry would mean that the old record had
    // survived.
    QCOMPARE(rig.records.size(), 2);
    QVERIFY(rig.parser.GMessageList.isEmpty());
    QCOMPARE(rig.parser.unitFactor, 1.0);
    QCOMPARE(rig.parser.recoveryPointCount, 0);
    // The cut record carries the fresh state: absolute millimetres, no tool-on code.
    const KCmdState &s = rig.records[1]->state;
    QCOMPARE(int(s.absolute), 1);
    QCOMPARE(int(s.units), 0);
    QCOMPARE(int(s.incremental), 0);
    QCOMPARE(int(s.processCode), 0);

    // An empty list still resets.
    rig.parser.cmdState.absolute = 0;
    SegmentInput none(SegmentList{});
    // The two records of the previous read must go as well, although no segment replaces them.
    rig.parser.read(&none.segments, &rig.records, false);
    QVERIFY(rig.records.isEmpty());
    QCOMPARE(int(rig.parser.cmdState.absolute), 1);
}

void TstCProgramImport::appendedListCutsAgainAfterATechnologyRecord()
{
    ImportRig rig;
    SegmentInput first(SegmentList{{1, 0, 0, 0, 1, 0, 0, 0, 0, 0}});
    rig.parser.read(&first.segments, &rig.records, false);
    rig.parser.GMessageList.append(nc_line_t());
    // A factor other than 1 shows both that appending keeps it and that it multiplies: the segment
    // from 1 to 2 is expected as a move from 2 to 4.
    rig.parser.unitFactor = 2.0;
    SegmentInput second(SegmentList{{1, 1, 0, 0, 2, 0, 0, 0, 0, 0}});
    // The first read ended while cutting, yet a second technology record is expected, because the
    // cut state starts anew with each call.
    rig.parser.read(&second.segments, &rig.records, true);

    // The old records stay, the unit factor and the messages too.
    QCOMPARE(rig.parser.GMessageList.size(), 1);
    QCOMPARE(recordTexts(rig.records),
             QStringList({"200 n=1.000000 p=0.000000,0.000000,0.000000",
                          "90 s=0.000000,0.000000,0.000000 e=1.000000,0.000000,0.000000"
                          " c=1.000000,0.000000,0.000000 d=1 m=7 l=0",
                          "200 n=1.000000 p=2.000000,0.000000,0.000000",
                          "90 s=2.000000,0.000000,0.000000 e=4.000000,0.000000,0.000000"
                          " c=4.000000,0.000000,0.000000 d=1 m=7 l=0"}));
}

void TstCProgramImport::nullAndUnknownSegments()
{
    ImportRig rig;
    // Neither 0 nor 1, the values a conversion stores, so an untouched variable can be told from a
    // written one.
    int cut = 7;
    QVERIFY(rig.parser.dxf2cmd(nullptr, cut) == nullptr);
    QVERIFY(rig.parser.dxf2show(nullptr, cut) == nullptr);
    QCOMPARE(cut, 7);

    // Must exist before the conversion so that it can collect the message checked at the end.
    DebugCollector log;
    KImport2D odd;
    odd.action = 9;
    odd.start = X3Point(1, 2, 3);
    odd.end = X3Point(4, 5, 6);
    std::unique_ptr<QCmdRec> r(rig.parser.dxf2cmd(&odd, cut));
    QVERIFY(r);
    // An action the parser does not know counts as a cut, like the spline.
    QCOMPARE(cut, 1);
    // A direct conversion leaves the line index at -1; the 0 in the other expectations appears
    // only when the record comes through read.
    QCOMPARE(recordText(r.get()), QString("255 s=1.000000,2.000000,3.000000 e=4.000000,5.000000,"
                                          "6.000000 c=4.000000,5.000000,6.000000 d=1 m=7 l=-1"));
    QVERIFY(log.lines().join('\n').contains("dxf2cmd(): Unknown Action 9"));
}

void TstCProgramImport::displayRecords_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("dir");
    QTest::addColumn<int>("cut");
    QTest::newRow("rapid") << 0 << 89 << 1 << 0;
    QTest::newRow("line") << 1 << 90 << 1 << 1;
    QTest::newRow("clockwise arc") << 2 << 91 << -1 << 1;
    QTest::newRow("counter-clockwise arc") << 3 << 91 << 1 << 1;
    QTest::newRow("spline") << 4 << 255 << 1 << 1;
}

void TstCProgramImport::displayRecords()
{
    QFETCH(int, type);
    QFETCH(int, code);
    QFETCH(int, dir);
    QFETCH(int, cut);
    ImportRig rig;
    // Set directly, since dxf2show is called here without a read. Each x and y below is halved,
    // and all six differ, so swapped fields would fail.
    rig.parser.unitFactor = 0.5;
    KImport2D s;
    s.action = type;
    s.start = X3Point(2, 4, 9);
    s.end = X3Point(6, 8, 9);
    s.center = X3Point(10, 12, 9);
    // A value no row expects, which proves that the conversion writes the cut state, also for a
    // rapid.
    int made = 5;
    std::unique_ptr<Show2DMove> show(rig.parser.dxf2show(&s, made));
    QVERIFY(show);
    QCOMPARE(made, cut);
    QCOMPARE(int(show->code), code);
    QCOMPARE(int(show->dir), dir);
    QCOMPARE(show->startX, 1.0);
    QCOMPARE(show->startY, 2.0);
    QCOMPARE(show->endX, 3.0);
    QCOMPARE(show->endY, 4.0);
    QCOMPARE(show->centerX, 5.0);
    QCOMPARE(show->centerY, 6.0);
}

void TstCProgramImport::displayRecordTool()
{
    ImportRig rig;
    // With no tools listed in the core, the display record takes its tool number from this
    // variable.
    rig.core.variables[5400] = 12;
    KImport2D s;
    s.action = 1;
    int cut = 0;
    std::unique_ptr<Show2DMove> current(rig.parser.dxf2show(&s, cut));
    QCOMPARE(int(current->tool), 12);
    // Once the list has entries, its first one wins over variable 5400, which still holds 12.
    rig.core.tools = {4, 6};
    std::unique_ptr<Show2DMove> listed(rig.parser.dxf2show(&s, cut));
    QCOMPARE(int(listed->tool), 4);
}

ZEL_TEST(TstCProgramImport)
#include "tst_cprogramimport.moc"
