// The drawing program generator of the pen/layer table on a real core object and the fixture
// profile: the contour output per technology (entry, segments, exit) on move lists the test
// hands in, and whole jobs written by generateImport from import layers the test fills, into
// a temporary folder. Every expected line is worked out by hand; lines end with CR LF.
#include "techrig.h"

#include "../partbuilders.h"

#include <cam/gui/cut_k45_t.h>
#include <cam/gui/hpglpenswidget.h>
#include <cam/gui/k45sideselection.h>
#include <cam/importlayers.h>
#include <cam/kimportlayer.h>
#include <cam/kimportpart.h>
#include <core/qcmdrec.h>
#include <machine/dxf_config_t.h>
#include <machine/dxf_tech_data_t.h>
#include <nc/cprogram.h>
#include <nc/kimport2d.h>
#include <nc/nclist.h>
#include <screen/kombobox.h>
#include <support/debugcollector.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>
#include <views/ncview.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace penjob
{

// The segment is allocated here and the caller must delete it or hand it to an owner, such as the
// rig's moves. Z is 0 at both ends and the centre stays unset, so a caller that wants an arc has
// to set the centre itself, as feedsAndRapids does.
KImport2D *jobSegment(int kind, double x0, double y0, double x1, double y1)
{
    auto *s = new KImport2D(kind);
    s->start = X3Point(x0, y0, 0);
    s->end = X3Point(x1, y1, 0);
    return s;
}

// When such a move opens a list, its end is the start point of the contour: jobRapid(0, 0, 10, 0)
// leads to "P8691 Q10.0000" and "P8692 Q0.0000".
KImport2D *jobRapid(double x0, double y0, double x1, double y1)
{
    return jobSegment(KImport2D::Rapid, x0, y0, x1, y1);
}

KImport2D *jobLine(double x0, double y0, double x1, double y1)
{
    return jobSegment(KImport2D::Line, x0, y0, x1, y1);
}

// The generator's lines carry their own line end, so the expected lists get it here and stay
// readable in the tests.
QStringList jobCrlf(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines)
        out << l + QStringLiteral("\r\n");
    return out;
}

// An open path of lines through the points.
KImportPart *jobPath(const QVector<QPointF> &points)
{
    auto *p = new KImportPart(1, QStringLiteral("0"));
    // Counting from 1 makes one line for each neighbouring pair: two points give one line, a
    // single point gives a part without segments. The last point is not joined to the first.
    for (int i = 1; i < points.size(); ++i)
        p->appendCmd(lineOf(points[i - 1].x(), points[i - 1].y(), points[i].x(), points[i].y()));
    return p;
}

// The parts go into the program-wide import layers and not into the rig, so clearImportLayers has
// to run before the next test fills them again. An empty list is allowed and gives a layer with no
// contour, which priorities uses for its layer E.
void jobLayer(const QString &name, std::initializer_list<KImportPart *> parts)
{
    KImportLayer *layer = addImportLayer();
    layer->name = name;
    for (KImportPart *p : parts)
        layer->appendContour(p, 0);
}

// The fixture's core object with every technology on, the options hidden (the test sets the
// technology record itself), the drawing mapped 1 : 1, the lifts #8650 .. #8664 set to 1 .. 15,
// a 30 degree knife lift angle, C not soft-limited, no path optimisation.
struct JobRig {
    // The core is set up before the table is created on it. A test that changes a setting the
    // table takes in while it is being built must create the table again, as dieBoard does.
    JobRig()
    {
        ZelCNC &c = *rig.core;
        c.hide_dxf_options = true;
        c.hpgl_scale = 1;
        c.hpgl_offset_x = c.hpgl_offset_y = 0;
        // Both limits are held in radians, hence the conversion from 30 degrees.
        c.knife_min_angle = c.knife_min_angle2 = 30 * Pi / 180;
        c.knife_glass = 0;
        c.soft_limit_axes_mask = 0x7;
        c.dxf_header.clear();
        c.dxf_footer.clear();
        // With optimisation off the contours come out in the order in which the layers were
        // filled, and the expected lists depend on that order.
        dxf_config.path_optimisation = false;
        // The technology record from scratch: no headers, feeds, lifts by M codes or vibration
        // but what a test sets.
        c.dxf_tech_data = dxf_tech_data_t();
        dxf_tech_data_t &d = c.dxf_tech_data;
        d.m_knife_up = 8;
        d.m_knife_down = 7;
        // Each variable gets a value of its own, so the height in an expected line tells which
        // lift was read: #8650 holds 1, #8656 holds 7 and #8663 holds 14. A wrong variable thus
        // shows up as a wrong number.
        for (int v = 8650; v <= 8664; ++v)
            c.setVariable(v, v - 8649);
        // The side selection has to exist first, because the table is given a plain pointer to it.
        sides.reset(new K45SideSelection);
        table.reset(new HPGLPensWidget(nullptr, &view, sides.get()));
        table->originX = table->originY = 0;
        // On failure QVERIFY leaves only the constructor, and the test body still runs with the
        // failure recorded. As the last statement it cannot cut the set-up short.
        QVERIFY(dir.isValid());
    }
    // The order matters: the table points at moves, the view and the side selection, so it goes
    // before anything it points at. The segments and the import layers follow, and the members are
    // then destroyed in reverse order of declaration, the core last.
    ~JobRig()
    {
        table.reset();
        qDeleteAll(moves);
        clearImportLayers();
    }
    ZelCNC &core() { return *rig.core; }
    dxf_tech_data_t &tech() { return rig.core->dxf_tech_data; }
    // The contour output over `list` as the generator drives it for technology t.
    QStringList contour(QVector<KImport2D *> list, int t)
    {
        // The rig takes over the segments handed in and deletes those of the call before, so one
        // test can call this several times, as feedsAndRapids does. A test must not keep pointers
        // to segments from an earlier call.
        qDeleteAll(moves);
        moves = list;
        // The table gets the address of the member and not of the parameter, so the pointer still
        // holds after this method returns.
        table->moveList = &moves;
        // The output lines, the knife angle and the segment index live in the table between calls.
        // Without this reset a second contour would be appended to the first and start from its
        // state.
        table->programLines.clear();
        table->knifeAngle = 0;
        table->segmentIndex = 0;
        table->setTechnologyFeed(t);
        // The entry takes the index by reference and moves it past the opening rapid, which it
        // turns into the start point lines. The loop below therefore begins at 1. The list must
        // not be empty, since its first element is read here.
        table->makeFirstLine(moves.first(), t, table->segmentIndex);
        for (int i = table->segmentIndex; i < moves.size(); ++i) {
            table->segmentIndex = i;
            // The index is stored in the table before the call, so the table's state names the
            // segment being written. After the loop it stays on the last one, which is 2 for the
            // three moves of workedExample.
            table->makeLine(moves.at(i), 1, t);
        }
        table->makeLastLine(t);
        return table->programLines;
    }
    // No drawing is created under this name. It only fixes where the job goes: the same path with
    // ".nc" added, inside the temporary folder.
    QString drawing() const { return dir.filePath(QStringLiteral("part.dxf")); }
    // Call this after the layers are filled and before setTechnology, setTool or setPriority,
    // which find their box through the row names that it creates.
    void rows(const QStringList &names) { table->updateCDR(names, drawing(), 1); }
    // An unknown name gives -1, which the setters below pass on as an index unchecked, so a test
    // must use names it gave to rows.
    int row(const QString &name) const { return table->layerNames.indexOf(name); }
    void setTechnology(const QString &name, const QString &prefix)
    {
        // The item is found by the start of its text, "B)" for instance, and not by position,
        // because the letters do not follow the technology numbers: number 3 is "U)" and number 5
        // is "D)". The first match wins.
        KomboBox *box = table->techBoxes.at(row(name));
        for (int i = 0; i < box->count(); ++i)
            if (box->itemText(i).startsWith(prefix)) {
                box->setCurrentIndex(i);
                return;
            }
        // This fails the test but leaves only this helper, so the test body goes on with the
        // technology the row had before.
        QFAIL(qPrintable("no item " + prefix));
    }
    // The value is an index into the box. In the normal table it equals the tool number, so 0 is
    // T0; in the die board table the entries are rules, and index 2 is "2 PT".
    void setTool(const QString &name, int tool) { table->toolBoxes.at(row(name))->setCurrentIndex(tool); }
    void setPriority(const QString &name, int p)
    {
        table->priorityBoxes.at(row(name))->setCurrentIndex(p);
    }
    // The job written, split into its lines (each with CR LF).
    QStringList job()
    {
        // generateImport returns the path of the written job, or an empty string when it could not
        // write. Either trouble is turned into a one-line list, so the comparison in the test
        // prints what happened and a call to first() still has an element.
        const QString path = table->generateImport();
        if (path != drawing() + ".nc")
            return {QStringLiteral("<no job: %1>").arg(path)};
        // Opened without text mode, so that the CR LF pairs arrive as they stand in the file on
        // each platform.
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<unreadable>")};
        const QByteArray bytes = f.readAll();
        QStringList lines;
        int from = 0;
        // Only a full CR LF ends a line. A lone LF stays inside its line and makes the comparison
        // fail instead of passing unnoticed.
        for (int at = bytes.indexOf("\r\n"); at >= 0; at = bytes.indexOf("\r\n", from)) {
            // Latin-1 turns each byte into exactly one character, so a byte such as E9 can be
            // compared directly in emptyJob.
            lines << QString::fromLatin1(bytes.mid(from, at + 2 - from));
            from = at + 2;
        }
        // Bytes after the last CR LF become a marked line: "A\r\nB" gives "A" with its line end
        // and then "<no CR LF: B>".
        if (from < bytes.size())
            lines << QStringLiteral("<no CR LF: %1>").arg(QString::fromLatin1(bytes.mid(from)));
        return lines;
    }

    // Declared first so that it is built before and destroyed after everything that uses the core.
    TechRig rig{QByteArray()};
    QTemporaryDir dir;
    NCView view{nullptr, QStringLiteral("job")};
    std::unique_ptr<K45SideSelection> sides;
    std::unique_ptr<HPGLPensWidget> table;
    // Owned by the rig; the table only points at this vector.
    QVector<KImport2D *> moves;
};

// The lines between the first that starts with `from` and the next that starts with `to`
// (both excluded; to the end without one).
QStringList jobBetween(const QStringList &lines, const QString &from, const QString &to)
{
    QStringList out;
    int i = 0;
    // Both marks are prefixes, so "M06 T1" would also stop at "M06 T10". If the first mark is
    // missing, the index runs past the end and the result is empty.
    while (i < lines.size() && !lines.at(i).startsWith(from))
        ++i;
    for (++i; i < lines.size() && !(!to.isEmpty() && lines.at(i).startsWith(to)); ++i)
        out << lines.at(i);
    return out;
}

// Compares the whole line, without its line end in the argument, and gives -1 when there is none.
int jobIndex(const QStringList &lines, const QString &line)
{
    return lines.indexOf(line + QStringLiteral("\r\n"));
}

// The Z word of a line, when it has one.
bool jobZ(const QString &line, double &z)
{
    // Looks at the first Z in the line, even inside a remark. "G0 Z5 (+LIFT)" gives 5 and "G1 Z-2"
    // gives -2; a Z with no number behind it counts as no Z word.
    const int at = line.indexOf(QLatin1Char('Z'));
    if (at < 0)
        return false;
    int end = at + 1;
    while (end < line.size() && (line.at(end).isDigit() || line.at(end) == '.' ||
                                 line.at(end) == '-'))
        ++end;
    bool ok = false;
    z = line.mid(at + 1, end - at - 1).toDouble(&ok);
    return ok;
}

// The lines parsed as a program: its records (the caller deletes them) and the parser's
// error count.
QVector<QCmdRec *> jobRecords(const QStringList &lines, int &errors)
{
    QStringList text;
    for (const QString &l : lines)
        text << QString(l).remove(QStringLiteral("\r\n"));
    NCList list;
    list.load(&text);
    CProgram parser(nullptr);
    QVector<QCmdRec *> records;
    parser.parseList(&list, &records, false);
    // Taken out before the parser goes out of scope; the records outlive it and belong to the
    // caller.
    errors = parser.errorCount;
    return records;
}

// The lines for a first rapid that ends at (10, 0): the start point stored in #8691 and #8692,
// then the positioning move.
const QStringList JobStart{"G10L80 P8691 Q10.0000 (START X)", "G10L80 P8692 Q0.0000 (START Y)",
                           "G90 G0 X10.0000 Y0.0000 C0.00"};

// Splits an expected entry at the positioning: what has to come before the machine moves, such as
// the tool choice and the lift, and what may only come after it, such as lowering the tool.
QStringList jobWith(const QStringList &before, const QStringList &after)
{
    return jobCrlf(before + JobStart + after);
}

} // namespace penjob

using namespace penjob;

// The tests work on two levels. Those for single contours call the rig's contour() with hand-made
// moves, where coordinates appear as given. Those for whole jobs fill import layers, call rows(),
// set the boxes and read the file through job(), where coordinates count from the lower-left
// corner of the drawing. Every test builds its own JobRig, so settings of the core do not pass
// from one to the next.
class TstHPGLPensJob : public QObject
{
    Q_OBJECT

private slots:
    // The layers and the move list the last job was made from go with the test.
    void cleanup()
    {
        // QtTest runs this after each test function and each data row, failed ones too. By then
        // the test's rig is gone, so no table still points at the segments deleted here.
        clearImportLayers();
        qDeleteAll(PreviewList);
        PreviewList.clear();
    }
    void workedExample();
    void startPointFormat();
    void entries_data();
    void entries();
    void technologies_data();
    void technologies();
    void feedsAndRapids();
    void sKnife_data();
    void sKnife();
    void emptyJob_data();
    void emptyJob();
    void priorities();
    void dieBoard();
    void camera();
    void pocketInItsGroup();
    void vKnifeLayersOwnContours();
    void squareJobParses();
    void replacedAndFailed();
};

void TstHPGLPensJob::workedExample()
{
    JobRig r;
    r.tech().plasma_feed = 1500;
    const QStringList lines =
        r.contour({jobRapid(0, 0, 10, 0), jobLine(10, 0, 20, 0), jobRapid(20, 0, 30, 5)}, 1);
    // The tool goes off before the middle rapid and on again after it, even though no cut follows,
    // so the list ends with "M3". The start lines have four decimals, the moves six, and the rapid
    // keeps a blank before its line end.
    QCOMPARE(lines, jobCrlf({"G10L80 P8691 Q10.0000 (START X)", "G10L80 P8692 Q0.0000 (START Y)",
                             "G90 G0 X10.0000 Y0.0000 C0.00", "M3",
                             "G1 X20.000000 Y0.000000 F1500.0", "M05"})
                         << "G0 X30.000000 Y5.000000 \r\n"
                         << "M3\r\n");
    // The start point is not only written into the program: the generator also sets the two
    // variables in the core at once.
    QCOMPARE(r.core().getFVariable(8691), 10.0);
    QCOMPARE(r.core().getFVariable(8692), 0.0);
    QCOMPARE(r.table->segmentIndex, 2);
}

void TstHPGLPensJob::startPointFormat()
{
    // The start point keeps four decimals; in three significant digits 1234.5 read back as
    // Q1.23 and an E word.
    JobRig r;
    const QStringList lines = r.contour({jobRapid(0, 0, 1234.5, 123.456), jobLine(1234.5, 123.456, 1300, 200)}, 1);
    QCOMPARE(lines.at(0), QString("G10L80 P8691 Q1234.5000 (START X)\r\n"));
    QCOMPARE(lines.at(1), QString("G10L80 P8692 Q123.4560 (START Y)\r\n"));
    QCOMPARE(r.core().getFVariable(8691), 1234.5);
    QCOMPARE(r.core().getFVariable(8692), 123.456);

    int errors = -1;
    // Only the two start point lines are parsed, so an error could come from nothing but their
    // format.
    const QVector<QCmdRec *> records = jobRecords(lines.mid(0, 2), errors);
    QCOMPARE(errors, 0);
    QVector<double> values;
    // A G10 L80 record holds 10 in techCode, 80 in param1, the variable number in param2 and the Q
    // value in paramValue.
    for (const QCmdRec *rec : records)
        if (rec->techCode == 10 && rec->param1 == 80)
            values << rec->paramValue;
    qDeleteAll(records);
    QCOMPARE(values, QVector<double>({1234.5, 123.456}));
}

void TstHPGLPensJob::entries_data()
{
    // A rapid to (10, 0) and a line to (20, 0); the lifts: #8650 1, #8651 2, #8656 7; knife
    // working height -1, creasing -0.5.
    QTest::addColumn<int>("t");
    QTest::addColumn<bool>("twoAxis");
    QTest::addColumn<double>("feedZ");
    QTest::addColumn<QStringList>("entry");
    QTest::newRow("knife, Feed Z 0.5") << 6 << false << 0.5
        << jobWith({"G10 L80 P5701 Q10 (Knife)"}, {"G0 Z1(+LIFT)", "G1 Z-1"});
    // The feed appears as a whole number: 0.6 is written as F1, while 0.5 in the row above gives
    // no F word at all.
    QTest::newRow("knife, Feed Z 0.6") << 6 << false << 0.6
        << jobWith({"G10 L80 P5701 Q10 (Knife)"}, {"G0 Z1(+LIFT)", "G1 Z-1 F1"});
    // Without a Z lift the knife is moved by the M codes the rig sets, 8 for up and 7 for down. Up
    // stands before the positioning, so the blade is not dragged to the start point.
    QTest::newRow("knife, 2-axis") << 6 << true << 0.6
        << jobWith({"G10 L80 P5701 Q10 (Knife)", "M08"}, {"M07"});
    // The creasing wheel lifts to #8651 before the positioning, while the knife on Z lifts after
    // it. The feed of 0 leaves out the F word.
    QTest::newRow("creasing lifts before") << 8 << false << 0.0
        << jobWith({"G10 L80 P5701 Q13 (Creasing Wheel)", "G0 Z2"}, {"G1 Z-0.5000"});
    // An empty pen header still takes up one blank line after the technology line.
    QTest::newRow("pen, 2-axis, empty header") << 16 << true << 0.0
        << jobWith({"G10 L80 P5701 Q14 (Pen)", "", "M08"}, {"M07"});
    QTest::newRow("pen on Z") << 16 << false << 0.0
        << jobWith({"G10 L80 P5701 Q14 (Pen)", "", "G0 Z7.0000 (LIFT)"}, {"G0 Z-0.2000"});
}

void TstHPGLPensJob::entries()
{
    QFETCH(int, t);
    QFETCH(bool, twoAxis);
    QFETCH(double, feedZ);
    QFETCH(QStringList, entry);
    JobRig r;
    dxf_tech_data_t &d = r.tech();
    d.knife_no_tool_lift = twoAxis;
    d.pen_no_tool_lift = twoAxis;
    d.knife_height = -1;
    d.knife_feed_z = feedZ;
    d.creasing_height = -0.5;
    d.creasing_feed_z = feedZ;
    d.pen_z = -0.2;
    d.pen_header.clear();
    // The entry is called on its own and not through contour(), which would add the cut and the
    // exit to the lines compared. The rig still owns the segments.
    QVector<KImport2D *> list{jobRapid(0, 0, 10, 0), jobLine(10, 0, 20, 0)};
    r.moves = list;
    r.table->moveList = &r.moves;
    r.table->setTechnologyFeed(t);
    int index = 0;
    r.table->makeFirstLine(r.moves.first(), t, index);
    QCOMPARE(r.table->programLines, entry);
    // The opening rapid is used up by the entry, so the next segment to write is number 1.
    QCOMPARE(index, 1);
    // Holds for every row: the entry has to finish with no knife lift left open for a later line.
    QCOMPARE(d.knife_lift_pending, 0);
}

void TstHPGLPensJob::technologies_data()
{
    // One layer "L" of two open lines (10, 0)-(20, 0) and (30, 5)-(40, 5), the whole job.
    QTest::addColumn<QString>("prefix");
    // An empty text means that the job must contain no P5701 line at all.
    QTest::addColumn<QString>("technologyLine");
    QTest::addColumn<QStringList>("toolOn");
    QTest::addColumn<QStringList>("exit");
    // An empty list for toolOn or exit checks nothing: the test compares as many lines as the list
    // has, here none. It does not prove that no such line was written.
    const QStringList none;
    QTest::newRow("0") << "A)" << "" << QStringList{"M71"} << QStringList{"M74"};
    QTest::newRow("1") << "B)" << "" << QStringList{"M3"} << QStringList{"M05"};
    QTest::newRow("2") << "C)" << "" << QStringList{"M20"} << QStringList{"M21"};
    // The row names are the technology numbers, and the heights are the rig's lift values: Z13
    // here is #8662, Z12 in the next row is #8661.
    QTest::newRow("3") << "U)" << "G10 L80 P5701 Q3 (Spindle)" << none
                       << QStringList{"G0 Z13.000000", "M05"};
    QTest::newRow("4") << "V)" << "" << QStringList{"G1 Z-0.3000"}
                       << QStringList{"G0 Z12.000000", "M05"};
    QTest::newRow("5") << "D)" << "" << none << QStringList{"G0 Z14.000000", "M05"};
    QTest::newRow("6") << "E)" << "G10 L80 P5701 Q10 (Knife)"
                       << QStringList{"G0 Z1(+LIFT)", "G1 Z-1"}
                       << QStringList{"G0 Z1.000000"};
    QTest::newRow("7") << "F)" << "G10 L80 P5701 Q11 (Half Knife)"
                       << QStringList{"G0 Z3 (+LIFT)", "G1 Z-1.0000"}
                       << QStringList{"G0 Z3.000000"};
    QTest::newRow("8") << "G)" << "G10 L80 P5701 Q13 (Creasing Wheel)"
                       << QStringList{"G1 Z-1.0000"} << QStringList{"G0 Z2.000000"};
    QTest::newRow("9") << "H)" << "G10 L80 P5701 Q10 (Knife)" << none << none;
    QTest::newRow("10") << "K)" << "G10 L80 P5701 Q12 (Knife 45 degree)" << none
                        << QStringList{"G0 Z4.000000"};
    QTest::newRow("11") << "L)" << "" << QStringList{"G0 Z5 (+LIFT)", "G1 Z-1"}
                        << QStringList{"G0 Z5 (+LIFT)"};
    QTest::newRow("12") << "M)" << "G10 L80 P5701 Q16 (Kiss Knife)"
                        << QStringList{"G0 Z6 (+LIFT)", "G1 Z-1.0000"}
                        << QStringList{"G0 Z6.000000"};
    QTest::newRow("13") << "N)" << "G10 L80 P5701 Q20 (Router S)"
                        << QStringList{"G0 Z10(+LIFT)", "G1 Z-1.500000 F100"}
                        << QStringList{"G0 Z10.000000"};
    QTest::newRow("14") << "O)" << "G10 L80 P5701 Q21 (Router V)"
                        << QStringList{"G0 Z11(+LIFT)", "G1 Z-1.5000 F100"}
                        << QStringList{"G0 Z11.000000"};
    QTest::newRow("15") << "P)" << "G10 L80 P5701 Q99 (Camera)" << QStringList{"G0 Z0.0000"}
                        << QStringList{"G0 Z0.000000"};
    QTest::newRow("16") << "Q)" << "G10 L80 P5701 Q14 (Pen)" << QStringList{"G0 Z-0.2000"}
                        << QStringList{"G0 Z7.000000"};
    QTest::newRow("17") << "R)" << "" << QStringList{"M45"} << QStringList{"M8"};
    QTest::newRow("18") << "S)" << "G10 L80 P5701 Q15 (Laser Pointer)" << QStringList{"M75"}
                        << QStringList{"M76"};
    QTest::newRow("19") << "T)" << "G10 L80 P5701 Q6 (Laser Cutting)" << QStringList{"G131 P1"}
                        << QStringList{"G131 P0"};
}

void TstHPGLPensJob::technologies()
{
    QFETCH(QString, prefix);
    QFETCH(QString, technologyLine);
    QFETCH(QStringList, toolOn);
    QFETCH(QStringList, exit);
    JobRig r;
    dxf_tech_data_t &d = r.tech();
    // The record starts from scratch in the rig, so the working heights are set here. The routers,
    // the engraver and the pen get other values, which keeps their lines apart from the knives'.
    for (double *h : {&d.knife_height, &d.hknife_height, &d.creasing_height, &d.sknife_height,
                      &d.kissknife_height})
        *h = -1;
    d.router_s_height = d.router_v_height = -1.5;
    d.router_s_feed_z = d.router_v_feed_z = 100;
    d.eng_z = -0.3;
    d.pen_z = -0.2;
    QStringList lines;
    if (prefix == "P)") {
        // A camera row is the marker layer, never cut: its contour output on its own.
        r.table->originX = 10;
        // The origin is set by hand to X 10, as a job would take it from the drawing, so the
        // positioning line reads X0.0000 as for the other rows. "M02" is added because the check
        // of the exit lines looks for it.
        lines = r.contour({jobRapid(0, 0, 10, 0), jobLine(10, 0, 20, 0), jobRapid(20, 0, 30, 5),
                           jobLine(30, 5, 40, 5)},
                          15)
                << "M02\r\n";
    } else {
        jobLayer("L", {jobPath({{10, 0}, {20, 0}}), jobPath({{30, 5}, {40, 5}})});
        r.rows({"L"});
        r.setTechnology("L", prefix);
        lines = r.job();
    }
    // All P5701 lines are collected, not just the first, so a technology announced again for the
    // second contour would fail.
    QStringList p5701;
    for (const QString &l : lines)
        if (l.startsWith("G10 L80 P5701"))
            p5701 << l;
    QCOMPARE(p5701, technologyLine.isEmpty() ? QStringList() : jobCrlf({technologyLine}));
    // The tool on or down follows the positioning line at once.
    const int at = jobIndex(lines, "G90 G0 X0.0000 Y0.0000 C0.00");
    // The index is checked first, with the whole program as the message; otherwise a missing
    // positioning line would show up as a confusing difference below.
    QVERIFY2(at >= 0, qPrintable(lines.join("")));
    QCOMPARE(lines.mid(at + 1, toolOn.size()), jobCrlf(toolOn));
    // The exit lines come last before "M02".
    const int end = jobIndex(lines, "M02");
    QCOMPARE(lines.mid(end - exit.size(), exit.size()), jobCrlf(exit));
}

void TstHPGLPensJob::feedsAndRapids()
{
    JobRig r;
    dxf_tech_data_t &d = r.tech();
    d.marker_feed = 800;
    d.laser_feed = 2000;
    d.plasma_feed = 0.01;
    auto arc = [] {
        // Counter-clockwise a quarter about (20, 10), from (20, 0) to (30, 10).
        auto *a = jobSegment(KImport2D::ArcCounterClockwise, 20, 0, 30, 10);
        // The centre is given in drawing coordinates, but the program has it relative to the arc's
        // start: (20, 10) minus (20, 0) gives I0 J10.
        a->center = X3Point(20, 10, 0);
        return a;
    };
    // Marker: its feed, M46 and M45 about each rapid.
    QStringList lines = r.contour({jobRapid(0, 0, 10, 0), jobLine(10, 0, 20, 0),
                                   jobRapid(20, 0, 30, 5), jobLine(30, 5, 40, 5)},
                                  17);
    // The first three lines are the start point and the positioning, the same for each technology,
    // and are skipped here.
    QCOMPARE(lines.mid(3), jobCrlf({"M45", "G1 X20.000000 Y0.000000 F 800.0", "M46"})
                               << "G0 X30.000000 Y5.000000 \r\n"
                               << jobCrlf({"M45", "G1 X40.000000 Y5.000000 F 800.0"}));
    // Laser cutting: lines without F, arcs with the laser feed.
    lines = r.contour({jobRapid(0, 0, 10, 0), jobLine(10, 0, 20, 0), arc()}, 19);
    // Five lines are skipped: the three start lines, the technology line and "G131 P1".
    QCOMPARE(lines.mid(5), jobCrlf({"G1 X20.000000 Y0.000000",
                                    "G3 X30.000000 Y10.000000 I0.000000 J10.000000 F2000.0"}));
    // A feed of 0.01 writes no F; a second rapid to the same point writes nothing.
    lines = r.contour({jobRapid(0, 0, 10, 0), jobLine(10, 0, 20, 0), jobRapid(20, 0, 30, 5),
                       jobRapid(30, 5, 30, 5), arc()},
                      0);
    // The rapid of zero length is left out together with its M74 and M71, so the tool switches off
    // and on only once between the two cuts.
    QCOMPARE(lines.mid(3), jobCrlf({"M71", "G1 X20.000000 Y0.000000", "M74"})
                               << "G0 X30.000000 Y5.000000 \r\n"
                               << jobCrlf({"M71",
                                           "G3 X30.000000 Y10.000000 I0.000000 J10.000000"}));
}

void TstHPGLPensJob::sKnife_data()
{
    QTest::addColumn<bool>("twoAxis");
    QTest::newRow("Z knife") << false;
    QTest::newRow("2-axis knife") << true;
}

void TstHPGLPensJob::sKnife()
{
    // An S-Knife layer of two contours, then a plasma layer: the blade lifted and lowered after
    // the positioning, every cut at the working height, lifted at the exit before the next
    // layer positions.
    QFETCH(bool, twoAxis);
    JobRig r;
    dxf_tech_data_t &d = r.tech();
    // The switch of the ordinary knife governs the S-Knife as well; it has none of its own here.
    d.knife_no_tool_lift = twoAxis;
    d.sknife_height = -2;
    // With 0 the lowering move "G1 Z-2" carries no F word.
    d.sknife_feed_z = 0;
    d.sknife_feed = 600;
    jobLayer("S", {jobPath({{10, 0}, {20, 0}}), jobPath({{30, 5}, {40, 5}})});
    jobLayer("P", {jobPath({{0, 20}, {10, 20}})});
    r.rows({"S", "P"});
    r.setTechnology("S", "L)");
    r.setTechnology("P", "B)");
    // Puts the plasma layer after the S-Knife layer, so that the knife's exit is followed by
    // another layer's start.
    r.setPriority("P", 1);
    DebugCollector log;
    const QStringList lines = r.job();
    const QStringList up = jobCrlf({twoAxis ? "M08" : "G0 Z5 (+LIFT)"});
    const QStringList down = jobCrlf({twoAxis ? "M07" : "G1 Z-2"});
    // The plasma layer begins at X 0 and the knife layer at X 10, so "P8691 Q0.0000" marks where
    // the next layer starts. The plasma layer also keeps the origin at X 0; without it the knife
    // would start at X 0 too.
    const QStringList layer = jobBetween(lines, "G21", "G10L80 P8691 Q0.0000");
    QCOMPARE(layer, jobCrlf({"G10L80 P8691 Q10.0000 (START X)", "G10L80 P8692 Q0.0000 (START Y)",
                             "G90 G0 X10.0000 Y0.0000 C0.00"})
                        + up + down + jobCrlf({"G1 X20.0000 Y0.0000 C0.00 F600"}) + up
                        + jobCrlf({"G0 X30.0000 Y5.0000 C0.00"}) + down
                        + jobCrlf({"G1 X40.0000 Y5.0000 C0.00 F600"}) + up);
    for (const QString &l : log.lines())
        QVERIFY2(!l.contains("unknown technology"), qPrintable(l));
    // The two-axis knife may not have a Z word in any line of its layer, cuts and rapids included.
    if (twoAxis) {
        double z = 0;
        for (const QString &l : layer)
            QVERIFY2(!jobZ(l, z), qPrintable(l));
    }
}

void TstHPGLPensJob::emptyJob_data()
{
    QTest::addColumn<int>("inch");
    QTest::addColumn<QString>("units");
    QTest::newRow("millimetres") << 0 << "G21";
    QTest::newRow("inches") << 1 << "G20";
}

void TstHPGLPensJob::emptyJob()
{
    QFETCH(int, inch);
    QFETCH(QString, units);
    JobRig r;
    r.core().display_dimension_linear = inch;
    // The text covers three cases: a character within Latin-1 is kept as one byte, the euro sign
    // becomes "?", and the last one, two units long in a QString, becomes a single "?". The empty
    // piece between the two semicolons gives no line.
    r.core().dxf_header = QString::fromUtf8("A\u00e9\u20ac;;B \U0001F600");
    r.core().dxf_footer = QStringLiteral("F1;F2;");
    jobLayer("L", {jobPath({{10, 0}, {20, 0}})});
    r.rows({"L"});
    // With the only row switched off no layer is written, which leaves the frame: modes, units,
    // header, footer and "M02".
    r.table->enableBoxes.at(0)->setChecked(false);
    QFile::remove(r.drawing() + ".nc");
    QCOMPARE(r.job(), jobCrlf({"G90 G91.1 G40 G17", units, QString::fromLatin1("A\xe9?"), "B ?",
                               "F1", "F2", "M02"}));
    QFile f(r.drawing() + ".nc");
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll().mid(24, 6), QByteArray("A\xe9?\r\nB"));
}

void TstHPGLPensJob::priorities()
{
    JobRig r;
    jobLayer("A", {jobPath({{0, 0}, {10, 0}})});
    jobLayer("B", {jobPath({{0, 5}, {10, 5}})});
    jobLayer("C", {jobPath({{0, 10}, {10, 10}})});
    jobLayer("D", {jobPath({{0, 15}, {10, 15}})});
    jobLayer("E", {});
    r.rows({"A", "B", "C", "D", "E"});
    for (const char *n : {"A", "B", "C", "D"})
        r.setTechnology(n, "B)");
    // The empty layer is a pen with tool 5 in the priority 1 group. No "M06 T5" is expected:
    // without segments it does not call for its tool.
    r.setTechnology("E", "Q)");
    r.setPriority("E", 1);
    r.setTool("E", 5);
    r.setPriority("A", 2);
    r.setPriority("B", 1);
    r.setPriority("C", 2);
    r.setPriority("D", 1);
    r.setTool("A", 1);
    r.setTool("B", 2);
    r.setTool("C", 3);
    r.setTool("D", 0);
    const QStringList lines = r.job();
    QStringList order;
    // Each layer lies at its own height, so the Q value names it: 0 is A, 5 is B, 10 is C and 15
    // is D. Layer D, with T0, therefore runs on under T2.
    for (const QString &l : lines)
        if (l.startsWith("M06") || l.startsWith("G10L80 P8692"))
            order << QString(l).remove("\r\n");
    // "1" before "2", row order within; T0 announces nothing.
    QCOMPARE(order, QStringList({"M06 T2", "G10L80 P8692 Q5.0000 (START Y)",
                                 "G10L80 P8692 Q15.0000 (START Y)", "M06 T1",
                                 "G10L80 P8692 Q0.0000 (START Y)", "M06 T3",
                                 "G10L80 P8692 Q10.0000 (START Y)"}));
    // The layer without segments (a pen, lift #8656 7) writes its exit only.
    const int second = jobIndex(lines, "M06 T1");
    // The two lines before the next group are the "M05" of D and the exit of E, which closes the
    // group as its last row.
    QCOMPARE(lines.mid(second - 2, 2), jobCrlf({"M05", "G0 Z7.000000"}));
}

void TstHPGLPensJob::dieBoard()
{
    JobRig r;
    r.core().laser_die_board = 1;
    // The table built by the rig was made without the die board setting, so it is created again
    // now that the setting is on.
    r.table.reset(new HPGLPensWidget(nullptr, &r.view, r.sides.get()));
    jobLayer("A", {jobPath({{0, 0}, {10, 0}})});
    jobLayer("B", {jobPath({{0, 5}, {10, 5}})});
    jobLayer("C", {jobPath({{0, 10}, {10, 10}})});
    r.rows({"A", "B", "C"});
    // A text naming no rule keeps the number before (0 first).
    for (const char *n : {"A", "C"}) {
        // A is left at rule 0 because nothing came before it; C takes over the 3 from B. The entry
        // is added to these two boxes only.
        KomboBox *tool = r.table->toolBoxes.at(r.row(n));
        tool->addItem("OTHER");
        tool->setCurrentIndex(tool->count() - 1);
    }
    r.setTool("B", 2); // "2 PT", rule 3
    const QStringList lines = r.job();
    QStringList codes;
    for (const QString &l : lines)
        if (l.startsWith("G13") || l.startsWith("M06") || l.startsWith("M74") ||
            l.startsWith("G10 L80"))
            codes << QString(l).remove("\r\n");
    // No "M06" is among the codes although the filter would pass it: in this mode the rule number
    // goes out with G130 and G131 instead. The rows are laser cutting without setTechnology being
    // called.
    QCOMPARE(codes, QStringList({"G130 P0", "G10 L80 P5701 Q6 (Laser Cutting)", "G131 P0", "M74",
                                 "G130 P3", "G10 L80 P5701 Q6 (Laser Cutting)", "G131 P3", "M74",
                                 "G130 P3", "G10 L80 P5701 Q6 (Laser Cutting)", "G131 P3",
                                 "M74"}));
}

void TstHPGLPensJob::camera()
{
    // The camera layer: a square (0, 0)-(10, 10) of four lines, a circle about (30, 30), a
    // small square about (5.5, 5) within 1.0 of the first marker; a plasma layer beside it.
    JobRig r;
    // The centres are (5, 5), (30, 30) and (5.5, 5). The third is 0.5 from the first, within the
    // limit of 1.0, and is dropped as the same marker. The lower-left corner is (0, 0), so no
    // coordinate is shifted.
    jobLayer("CAM", {polygonOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), circleOf(30, 30, 4),
                     polygonOf({{5, 4.5}, {6, 4.5}, {6, 5.5}, {5, 5.5}})});
    jobLayer("CUT", {jobPath({{20, 0}, {40, 0}})});
    r.rows({"CAM", "CUT"});
    r.setTechnology("CAM", "P)");
    r.setTechnology("CUT", "B)");
    r.setTool("CAM", 2);
    const QStringList lines = r.job();
    QCOMPARE(jobBetween(lines, "G21", "G10L80"),
             jobCrlf({"M06 T2 (Change To Camera)", "M397", "G0 X   5.000 Y   5.000", "M399",
                      "G0 X  30.000 Y  30.000", "M399", "M398"}));
    QVERIFY(!lines.join("").contains("Q99 (Camera)"));
    // Only the cut layer writes a start point; the camera layer has no contour output.
    QCOMPARE(lines.filter("G10L80 P8691").size(), 1);
    // The two start point lines lie between "M398" and the positioning, hence 3: the cut layer
    // follows the camera block directly.
    QCOMPARE(jobIndex(lines, "G90 G0 X20.0000 Y0.0000 C0.00") - jobIndex(lines, "M398"), 3);
}

void TstHPGLPensJob::pocketInItsGroup()
{
    JobRig r;
    r.tech().pocket_cut_depth = 2;
    jobLayer("A", {jobPath({{0, 0}, {10, 0}})});
    jobLayer("POCKET", {polygonOf({{0, 5}, {10, 5}, {10, 15}, {0, 15}})});
    jobLayer("C", {jobPath({{0, 20}, {10, 20}})});
    r.rows({"A", "POCKET", "C"});
    r.setTechnology("A", "B)");
    r.setTechnology("POCKET", "D)");
    r.setTechnology("C", "B)");
    // Three groups with three tools, so the "M06" lines enclose exactly what the pocket writes.
    r.setPriority("A", 0);
    r.setPriority("POCKET", 1);
    r.setPriority("C", 2);
    r.setTool("A", 1);
    r.setTool("POCKET", 2);
    r.setTool("C", 3);
    const QStringList lines = r.job();
    const QStringList pocket = jobBetween(lines, "M06 T2", "M06 T3");
    QCOMPARE(pocket.mid(0, 5),
             jobCrlf({"G0 Z14.0000", "M3", "G10L80 P8691 Q0.0000 (START X)",
                      "G10L80 P8692 Q5.0000 (START Y)", "G90 G0 X0.0000 Y5.0000 C0.00"}));
    // The tool-down leaves Z at 0, so the pass goes down in one feed move.
    QCOMPARE(pocket.mid(5), jobCrlf({"G1 X0.000000 Y5.000000 Z-2.000000",
                                     "G1 X10.000000 Y5.000000", "G1 X10.000000 Y15.000000",
                                     "G1 X0.000000 Y15.000000", "G1 X0.000000 Y5.000000",
                                     "G0 Z14.000000(Lift)", "G0 Z14.000000", "M05"}));
    QVERIFY(jobIndex(lines, "M06 T1") < jobIndex(lines, "M06 T2"));
}

void TstHPGLPensJob::vKnifeLayersOwnContours()
{
    // Two V-knife layers of one line each: each layer enters the blade once, at its own line.
    JobRig r;
    dxf_tech_data_t &d = r.tech();
    d.knife45_angle = 22.5;
    d.knife45_thickness = 2;
    d.knife45_width = 0;
    jobLayer("V1", {jobPath({{0, 0}, {10, 0}})});
    jobLayer("V2", {jobPath({{0, 20}, {10, 20}})});
    r.rows({"V1", "V2"});
    r.setTechnology("V1", "K)");
    r.setTechnology("V2", "K)");
    // The different tools put an "M06" line before each layer, by which the checks below cut the
    // job apart.
    r.setTool("V1", 1);
    r.setTool("V2", 2);
    // Choosing the technology already creates one cut object for each layer, before the job is
    // generated.
    QCOMPARE(r.table->k45Cuts.size(), 2);
    const QStringList lines = r.job();
    // Lift #8653 4: the blade's offset tan(22.5) * 6 = 2.485281.
    const QRegularExpression entry("^G0 X");
    // The 6 is the lift of 4 plus the thickness of 2. The first line lies at Y 0 and enters at
    // 2.485281, the second at Y 20 and enters at 22.485281; a mix-up of the two contours would
    // show in Y.
    QCOMPARE(jobBetween(lines, "M06 T1", "M06 T2").filter(entry),
             jobCrlf({"G0 X0.000000 Y2.485281 Z4.000000 C0.000000"}));
    QCOMPARE(jobBetween(lines, "M06 T2", "M02").filter(entry),
             jobCrlf({"G0 X0.000000 Y22.485281 Z4.000000 C0.000000"}));
}

void TstHPGLPensJob::squareJobParses()
{
    JobRig r;
    r.tech().plasma_feed = 1500;
    r.core().dxf_header = QStringLiteral("G54");
    jobLayer("SQ", {polygonOf({{10, 20}, {30, 20}, {30, 40}, {10, 40}})});
    r.rows({"SQ"});
    r.setTechnology("SQ", "B)");
    // The start values here and for c below cannot come from a correct job, so a value that is
    // never filled in fails the test.
    int errors = -1;
    const QVector<QCmdRec *> records = jobRecords(r.job(), errors);
    QCOMPARE(errors, 0);
    QVector<double> variables;
    int rapids = 0, cuts = 0;
    double c = -1;
    ZelXPoint last;
    for (const QCmdRec *rec : records) {
        // The number and the value are both kept, so the comparison also covers the order, X
        // before Y.
        if (rec->techCode == 10 && rec->param1 == 80)
            variables << rec->param2 << rec->paramValue;
        if (rec->code == QCmdRec::CodeRapid) {
            ++rapids;
            // Axis index 5 is C, which the positioning line sets to 0.
            c = rec->end.get(5);
        }
        if (rec->code == QCmdRec::CodeLine) {
            ++cuts;
            last = rec->end;
        }
    }
    qDeleteAll(records);
    // The origin is the square's lower-left corner.
    QCOMPARE(variables, QVector<double>({8691, 0, 8692, 0}));
    QCOMPARE(rapids, 1);
    // Four cuts for four sides, the last one back at the start, so the contour closes at (0, 0).
    QCOMPARE(cuts, 4);
    QCOMPARE(c, 0.0);
    QCOMPARE(last.get(0), 0.0);
    QCOMPARE(last.get(1), 0.0);
}

void TstHPGLPensJob::replacedAndFailed()
{
    JobRig r;
    jobLayer("L", {jobPath({{10, 0}, {20, 0}})});
    r.rows({"L"});
    r.setTechnology("L", "B)");
    const QString job = r.drawing() + ".nc";
    {
        // The inner block closes the file before the job is written over it.
        QFile old(job);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("OLD JOB\r\n");
    }
    // The first line shows that the old content was replaced and not added to.
    QCOMPARE(r.job().first(), QString("G90 G91.1 G40 G17\r\n"));

    // The job's name taken by a folder: nothing handed on, the folder stays, the operator told.
    QVERIFY(QFile::remove(job));
    // A folder under the job's name cannot be opened as a file for writing, which makes the
    // failure certain on each platform.
    QVERIFY(QDir().mkdir(job));
    MessageCollector messages;
    // An empty string instead of the path tells the caller that there is no job to hand on.
    QCOMPARE(r.table->generateImport(), QString());
    QVERIFY(QFileInfo(job).isDir());
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().level, 1);
    // The message has to name the path, so the operator can see what stands in the way.
    QVERIFY(messages.texts().first().contains(job));
}

ZEL_TEST(TstHPGLPensJob)
#include "tst_hpglpenswidget_job.moc"
