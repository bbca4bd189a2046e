/*
 * Exercises a document of machine program records: its lookups, its mirroring and exchanging of
 * coordinates, its reset and its debug print. The cases fill the document's public lists directly
 * instead of parsing program text, then compare the records, the signal count or the captured
 * debug lines. The document keeps two record lists, and getCmd reads the second whenever that one
 * has records; makeProgram and makeEmptyProgram both empty it. Mirror flags, point mode and record
 * code together decide what a transform changes, and it rewrites the records in place.
 */
#include "debuglines.h"

#include <support/coremetatypes.h>
#include <support/debugcollector.h>
#include <support/zeltestregistry.h>
#include <unreferenced/programdoc.h>

#include <core/qcmdrec.h>
#include <nc/cprogram.h>

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

class TstProgramDoc : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void getCmd_data();
    void getCmd();
    void findRefByIdentity();
    void resetParts();
    void getPath_data();
    void getPath();
    void text_data();
    void text();
    void transform_data();
    void transform();
    void makeProgram();
    void makeProgramOfAnEmptyProgram();
    void makeEmptyProgram();
    void printMProgramJoins_data();
    void printMProgramJoins();
    void printMProgramRecordLines();
};

namespace {

// Makes a record on the heap with only its code, end points and source line set; centre, arc
// direction, speeds and technology code are left for the case to fill in. The tests put the
// pointer into a document's list and do not delete it themselves.
QCmdRec *programDocRecord(int code, const ZelXPoint &start, const ZelXPoint &end, int line = 0)
{
    auto *record = new QCmdRec(code);
    record->start = start;
    record->end = end;
    record->srcLine = line;
    return record;
}

// Three straight moves of a part: (10, 20) to (60, 20) to (60, 45) to (10, 45).
void fillProgramDocMoves(QVector<QCmdRec *> &records)
{
    // Each start repeats the end before it, so the moves join without a gap.
    records.append(programDocRecord(90, {10, 20, -1.5}, {60, 20, -1.5}));
    records.append(programDocRecord(90, {60, 20, -1.5}, {60, 45, -1.5}));
    records.append(programDocRecord(90, {60, 45, -1.5}, {10, 45, -1.5}));
}

} // namespace

void TstProgramDoc::construction()
{
    ProgramDoc doc;
    QVERIFY(doc.parent() == nullptr);
    QVERIFY(doc.parser != nullptr);
    // The parser is tied to the document's own text lines by address, not to a copy of them.
    QCOMPARE(doc.parser->owner(), &doc.textLines);
    // A second init replaces the parser: the first one is deleted, not left behind.
    QPointer<CProgram> first(doc.parser);
    // These differ from the values a new document has, so the checks after init show a real reset:
    // flags to 0, point mode to 1, name to empty.
    doc.mirrorFlags = ProgramDoc::ExchangeXY;
    doc.pointMode = -1;
    doc.fileName = QStringLiteral("flange.nc");
    doc.init();
    // A QPointer turns null as soon as its object is destroyed. No event loop runs between init
    // and this check, so init has to delete the old parser directly; deleteLater would leave it
    // alive here.
    QVERIFY(first.isNull());
    QVERIFY(doc.parser != nullptr);
    QVERIFY(doc.fileName.isEmpty());
    QCOMPARE(doc.mirrorFlags, quint8(0));
    QCOMPARE(doc.pointMode, 1);
    QVERIFY(doc.program.isEmpty());
    QVERIFY(doc.secondProgram.isEmpty());
    QVERIFY(doc.textLines.lines.isEmpty());
    doc.setFilename(QStringLiteral("/home/op/jobs/flange.nc"));
    QCOMPARE(doc.fileName, QStringLiteral("/home/op/jobs/flange.nc"));
}

void TstProgramDoc::getCmd_data()
{
    QTest::addColumn<int>("secondRecords");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("found");
    QTest::addColumn<bool>("fromSecond");

    QTest::newRow("main program, first") << 0 << 0 << 0 << false;
    QTest::newRow("main program, last") << 0 << 2 << 2 << false;
    QTest::newRow("main program, past the end") << 0 << 3 << -1 << false;
    QTest::newRow("main program, negative") << 0 << -1 << -1 << false;
    QTest::newRow("second program, first") << 1 << 0 << 0 << true;
    // Index 1 exists in the main program with its three records but not in the second with its
    // one. The result is -1: a second program that has records hides the main one completely, with
    // no falling back.
    QTest::newRow("second program shorter than the main") << 1 << 1 << -1 << true;
}

void TstProgramDoc::getCmd()
{
    QFETCH(int, secondRecords);
    QFETCH(int, index);
    QFETCH(int, found);
    QFETCH(bool, fromSecond);

    ProgramDoc doc;
    fillProgramDocMoves(doc.program);
    for (int k = 0; k < secondRecords; ++k)
        doc.secondProgram.append(programDocRecord(89, {}, {5, 5, 0}));
    // No row expects 7, so a match proves that getCmd wrote the output argument, also when it
    // finds nothing.
    int got = 7;
    QCmdRec *record = doc.getCmd(index, got);
    QCOMPARE(got, found);
    if (found < 0) {
        QVERIFY(record == nullptr);
        return;
    }
    QVERIFY(record == (fromSecond ? doc.secondProgram : doc.program).at(index));
}

void TstProgramDoc::findRefByIdentity()
{
    ProgramDoc doc;
    fillProgramDocMoves(doc.program);
    QCOMPARE(doc.findRef(&doc.program, doc.program.at(2)), 2);
    QCOMPARE(doc.findRef(&doc.program, doc.program.at(0)), 0);
    // An equal copy is another record.
    QCmdRec copy(doc.program.at(1));
    QCOMPARE(doc.findRef(&doc.program, &copy), -1);
    // The list passed in is the only one searched: the record is in the main program, but the
    // empty second program gives -1.
    QCOMPARE(doc.findRef(&doc.secondProgram, doc.program.at(0)), -1);
}

void TstProgramDoc::resetParts()
{
    ProgramDoc doc;
    // Bounds that do not fit a program of three records, so leftovers would show. Both bounds are
    // inclusive indices, hence 0 and 2 afterwards.
    doc.partFirst = 4;
    doc.partLast = 9;
    fillProgramDocMoves(doc.program);
    doc.resetParts();
    QCOMPARE(doc.partFirst, 0);
    QCOMPARE(doc.partLast, 2);

    ProgramDoc empty;
    empty.resetParts();
    QCOMPARE(empty.partFirst, 0);
    // The last index is the size minus 1, so an empty program gives -1, and a loop from first to
    // last inclusive takes no step.
    QCOMPARE(empty.partLast, -1);
}

void TstProgramDoc::getPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");

    QTest::newRow("file") << "/home/op/jobs/flange.nc" << "flange.nc";
    // The closing separator does not count as the start of an empty name; the folder's own name is
    // returned.
    QTest::newRow("folder with a separator at the end") << "/home/op/jobs/" << "jobs";
    QTest::newRow("name alone") << "flange.nc" << "flange.nc";
}

void TstProgramDoc::getPath()
{
    QFETCH(QString, path);
    QFETCH(QString, name);

    ProgramDoc doc;
    // Starts after the document is built, so anything printed during construction is not counted
    // in the one line expected from getPath.
    DebugCollector log;
    QCOMPARE(doc.getPath(path), name);
    QCOMPARE(DebugCollector::lines().size(), 1);
    QVERIFY(DebugCollector::lines().at(0).contains(path));
}

void TstProgramDoc::text_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");

    // The text lines hold lines 10 to 12.
    QTest::newRow("before the first line") << 9 << QString();
    QTest::newRow("first line") << 10 << "G0 X10 Y20";
    QTest::newRow("last line") << 12 << "G1 X10 Y45";
    QTest::newRow("past the last line") << 13 << QString();
    QTest::newRow("far before") << -40 << QString();
}

void TstProgramDoc::text()
{
    QFETCH(int, line);
    QFETCH(QString, text);

    ProgramDoc doc;
    doc.textLines.firstLine = 10;
    const QStringList texts = {QStringLiteral("G0 X10 Y20"), QStringLiteral("G1 X60 F2500"),
                               QStringLiteral("G1 X10 Y45")};
    for (int k = 0; k < texts.size(); ++k) {
        nc_line_t entry;
        entry.index = 10 + k;
        entry.text = texts.at(k);
        doc.textLines.lines.append(entry);
    }
    QCmdRec record(QCmdRec::CodeLine);
    record.srcLine = line;
    QCOMPARE(doc.text(&record), text);
}

void TstProgramDoc::transform_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("pointMode");
    QTest::addColumn<ZelXPoint>("start");
    QTest::addColumn<ZelXPoint>("center");
    QTest::addColumn<ZelXPoint>("end");
    QTest::addColumn<int>("arcDir");

    // An arc from (80, 35.25) about (100, 35.25) to (120.5, 35.25), turning one way (1).
    const ZelXPoint start(80, 35.25, -2);
    const ZelXPoint center(100, 35.25, -2);
    const ZelXPoint end(120.5, 35.25, -2);
    // The flags are bits: 1 negates X, 2 negates Y and 4 swaps the two. Each of them turns the
    // plane over once, so an odd number reverses the arc and an even number keeps its direction: 4
    // gives -1, 3 gives 1, 7 gives -1.
    QTest::newRow("arc, exchange")
        << 91 << 4 << 1 << start << ZelXPoint(35.25, 100, -2) << ZelXPoint(35.25, 120.5, -2) << -1;
    QTest::newRow("arc, both mirrors") << 91 << 3 << 1 << start << ZelXPoint(-100, -35.25, -2)
                                       << ZelXPoint(-120.5, -35.25, -2) << 1;
    QTest::newRow("arc, mirror X") << 91 << 1 << 1 << start << ZelXPoint(-100, 35.25, -2)
                                   << ZelXPoint(-120.5, 35.25, -2) << -1;
    // Mirroring comes before the exchange: the centre (100, 35.25) becomes (100, -35.25) and then
    // (-35.25, 100). The other order would end at (35.25, -100).
    QTest::newRow("arc, mirror Y and exchange") << 91 << 6 << 1 << start
                                                << ZelXPoint(-35.25, 100, -2)
                                                << ZelXPoint(-35.25, 120.5, -2) << 1;
    QTest::newRow("arc, all three") << 91 << 7 << 1 << start << ZelXPoint(-35.25, -100, -2)
                                    << ZelXPoint(-35.25, -120.5, -2) << -1;
    // Point mode -1 changes the start and leaves the end, mode 1 the reverse. The centre of an arc
    // is changed in both modes.
    QTest::newRow("arc, start points") << 91 << 1 << -1 << ZelXPoint(-80, 35.25, -2)
                                       << ZelXPoint(-100, 35.25, -2) << end << -1;
    // For a straight move the centre and the arc direction stay as they were, even with a single
    // flag that would reverse an arc.
    QTest::newRow("line, mirror Y") << 90 << 2 << 1 << start << center
                                    << ZelXPoint(120.5, -35.25, -2) << 1;
    // Point mode 0 works on the start points, as -1 does.
    QTest::newRow("line, exchange of start points")
        << 90 << 4 << 0 << ZelXPoint(35.25, 80, -2) << center << end << 1;
    // Rapids and technology records must come through every combination of flags untouched,
    // although their coordinates are the same as the arc's.
    for (int flags = 1; flags <= 7; ++flags) {
        QTest::addRow("rapid, flags %d", flags) << 89 << flags << 1 << start << center << end << 1;
        QTest::addRow("technology, flags %d", flags)
            << 200 << flags << 1 << start << center << end << 1;
    }
    QTest::newRow("no flags") << 91 << 0 << 1 << start << center << end << 1;
}

void TstProgramDoc::transform()
{
    QFETCH(int, code);
    QFETCH(int, flags);
    QFETCH(int, pointMode);
    QFETCH(ZelXPoint, start);
    QFETCH(ZelXPoint, center);
    QFETCH(ZelXPoint, end);
    QFETCH(int, arcDir);

    ProgramDoc doc;
    QCmdRec *record = programDocRecord(code, {80, 35.25, -2}, {120.5, 35.25, -2});
    record->center = ZelXPoint(100, 35.25, -2);
    record->arcDir = 1;
    doc.program.append(record);
    doc.mirrorFlags = quint8(flags);
    doc.pointMode = pointMode;
    doc.TransformProgram(&doc.program);
    QCOMPARE(record->start, start);
    QCOMPARE(record->center, center);
    QCOMPARE(record->end, end);
    QCOMPARE(record->arcDir, arcDir);
}

void TstProgramDoc::makeProgram()
{
    ProgramDoc doc;
    fillProgramDocMoves(doc.program);
    doc.secondProgram.append(programDocRecord(90, {}, {1, 1, 0}));
    doc.mirrorFlags = ProgramDoc::MirrorX;
    doc.pointMode = -1;
    QSignalSpy changed(&doc, &ProgramDoc::programChanged);
    // With true as the first argument the caller's point mode is back afterwards, here -1, even
    // though the transform itself ran on the end points.
    doc.makeProgram(true, ZelXPoint(3, 4, 5));
    QCOMPARE(changed.count(), 1);
    QVERIFY(doc.secondProgram.isEmpty());
    // End points mirrored although the point mode was -1; the starts stay.
    QCOMPARE(doc.program.at(0)->start, ZelXPoint(10, 20, -1.5));
    QCOMPARE(doc.program.at(0)->end, ZelXPoint(-60, 20, -1.5));
    QCOMPARE(doc.program.at(1)->end, ZelXPoint(-60, 45, -1.5));
    QCOMPARE(doc.program.at(2)->end, ZelXPoint(-10, 45, -1.5));
    QCOMPARE(doc.pointMode, -1);

    doc.pointMode = 5;
    doc.mirrorFlags = 0;
    // With false the point mode ends at 1 instead of returning to 5. The flags are 0 now, and the
    // ends stay at -60 because the first call rewrote the records themselves; no unmirrored set is
    // kept to start from again.
    doc.makeProgram(false, ZelXPoint());
    QCOMPARE(changed.count(), 2);
    QCOMPARE(doc.program.at(0)->end, ZelXPoint(-60, 20, -1.5));
    QCOMPARE(doc.pointMode, 1);
}

void TstProgramDoc::makeProgramOfAnEmptyProgram()
{
    ProgramDoc doc;
    doc.secondProgram.append(programDocRecord(90, {}, {1, 1, 0}));
    doc.mirrorFlags = ProgramDoc::MirrorX;
    doc.pointMode = -1;
    QSignalSpy changed(&doc, &ProgramDoc::programChanged);
    doc.makeProgram(false, ZelXPoint());
    // An empty main program means no signal, yet the second program is still emptied and the point
    // mode still set to 1.
    QCOMPARE(changed.count(), 0);
    QVERIFY(doc.secondProgram.isEmpty());
    QCOMPARE(doc.pointMode, 1);
}

void TstProgramDoc::makeEmptyProgram()
{
    ProgramDoc doc;
    doc.setFilename(QStringLiteral("/home/op/jobs/flange.nc"));
    fillProgramDocMoves(doc.program);
    doc.secondProgram.append(programDocRecord(90, {}, {1, 1, 0}));
    nc_line_t entry;
    entry.index = 0;
    entry.text = QStringLiteral("G0 X10 Y20");
    doc.textLines.lines.append(entry);
    QSignalSpy changed(&doc, &ProgramDoc::programChanged);
    doc.makeEmptyProgram();
    QCOMPARE(changed.count(), 1);
    // The old folder is dropped and a fixed name takes its place, whereas init leaves the name
    // empty.
    QCOMPARE(doc.fileName, QStringLiteral("unnamed.nc"));
    QVERIFY(doc.program.isEmpty());
    QVERIFY(doc.secondProgram.isEmpty());
    QVERIFY(doc.textLines.lines.isEmpty());
}

void TstProgramDoc::printMProgramJoins_data()
{
    QTest::addColumn<double>("gapX");
    QTest::addColumn<QStringList>("errors");

    QTest::newRow("touching") << 0.0 << QStringList();
    // The second move starts at (60.5, 20) where the first ended at (60, 20); a and c 1.5 and
    // -0.75 at both.
    QTest::newRow("gap of 0.5 in X")
        << 0.5
        << QStringList{QStringLiteral(
               "(90)--------------Error: (60,20,       1.5,    -0.8) >>>> (61,20,       1.5,    -0.8)")};
    // 60 + 1e-10 is still a different double from 60, so an exact comparison would report this
    // join as an error.
    QTest::newRow("gap below the tolerance") << 1e-10 << QStringList();
}

void TstProgramDoc::printMProgramJoins()
{
    QFETCH(double, gapX);
    QFETCH(QStringList, errors);

    ProgramDoc doc;
    ZelXPoint a(10, 20, -1.5);
    ZelXPoint b(60, 20, -1.5);
    // The gap shifts both ends of the second move, so it remains a straight move in Y and only the
    // join between the two records is affected.
    ZelXPoint c(60 + gapX, 20, -1.5);
    ZelXPoint d(60 + gapX, 45, -1.5);
    for (ZelXPoint *p : {&a, &b, &c, &d}) {
        p->a = 1.5;
        p->c = -0.75;
    }
    doc.program.append(programDocRecord(90, a, b));
    doc.program.append(programDocRecord(90, c, d));
    DebugCollector log;
    doc.printMProgram(&doc.program);
    // Record lines begin with their index and the first and last lines with other signs, so an
    // opening bracket picks out the error lines alone. Their numbers are rounded: 60.5 is printed
    // as 61 and -0.75 as -0.8.
    QCOMPARE(debugLinesStartingWith(QStringLiteral("(")), errors);
    // Without errors there are four lines: the heading, one for each of the two records, and the
    // closing line.
    QCOMPARE(DebugCollector::lines().size(), 4 + errors.size());
    QCOMPARE(DebugCollector::lines().first(), QStringLiteral("!!!! (2)MProgram !!!!!!!"));
    QCOMPARE(DebugCollector::lines().last(),
             QStringLiteral("<<<<<<<<<<<< End MProgram >>>>>>>>>>>>>"));
}

void TstProgramDoc::printMProgramRecordLines()
{
    ProgramDoc doc;
    {
        // The inner block ends this collector before the next one is made, so the lines of the two
        // prints do not mix.
        DebugCollector log;
        doc.printMProgram(&doc.program);
        QCOMPARE(DebugCollector::lines(), QStringList{QStringLiteral("!!!! EmptyMProgram !!!!!!!")});
    }

    const QStringList texts = {QStringLiteral("G1 X60 Y20 F2500"),
                               QStringLiteral("G2 X80 Y40 I0 J20"), QStringLiteral("M3")};
    for (int k = 0; k < texts.size(); ++k) {
        nc_line_t entry;
        entry.index = k;
        entry.text = texts.at(k);
        doc.textLines.lines.append(entry);
    }
    QCmdRec *line = programDocRecord(90, {10, 20, 0}, {60, 20, 0}, 0);
    // The record line gives the move as end minus start, (60, 20) - (10, 20) = (50, 0), followed
    // by the first speed at either end, 25 > 12.5.
    line->startSpeed()[0] = 25.0;
    line->endSpeed()[0] = 12.5;
    // A quarter of a circle of radius 20 about (60, 40).
    QCmdRec *arc = programDocRecord(91, {60, 20, 0}, {80, 40, 0}, 1);
    // The print shows the distance from the centre to the start and to the end: (60, 40) to (60,
    // 20) and (60, 40) to (80, 40) are both 20, hence R( 20 >> 20 ).
    arc->center = ZelXPoint(60, 40, 0);
    QCmdRec *spindle = programDocRecord(200, {80, 40, 0}, {80, 40, 0}, 2);
    spindle->techCode = 2002.5;
    // A jump: the technology record does not join, so no error line for it.
    spindle->start = ZelXPoint(0, 0, 0);
    doc.program = {line, arc, spindle};

    DebugCollector log;
    doc.printMProgram(&doc.program);
    const QStringList lines = DebugCollector::lines();
    // The heading, three records and the closing line. An error line for the spindle record's jump
    // would make it six.
    QCOMPARE(lines.size(), 5);
    QVERIFY2(lines.at(1).startsWith(QStringLiteral("0 ///( \"G1 X60 Y20 F2500\" )  :L( 90 ) ")),
             qPrintable(lines.at(1)));
    QVERIFY2(lines.at(1).contains(QStringLiteral(
                 "\"(50.000000, 0.000000, 0.000000, 0, 0, 0)\"  speeds  25 > 12.5 COORD: "
                 "\"(10.000000, 20.000000, 0.000000, 0)\" \"(60.000000, 20.000000, 0.000000, 0)\"")),
             qPrintable(lines.at(1)));
    QVERIFY2(lines.at(2).startsWith(QStringLiteral("1 ///( \"G2 X80 Y40 I0 J20\" )  :A( 91 ) ")),
             qPrintable(lines.at(2)));
    QVERIFY2(lines.at(2).contains(QStringLiteral("R( 20 >> 20 ) speeds ")), qPrintable(lines.at(2)));
    QVERIFY2(lines.at(2).endsWith(
                 QStringLiteral("COORD: \"(60.000000, 20.000000)\" \"(80.000000, 40.000000)\"")),
             qPrintable(lines.at(2)));
    // Rounded half away from zero: 2002.5 gives 2003.
    QVERIFY2(lines.at(3).startsWith(QStringLiteral("2 ///\" \"M3\" \"    :( 200 )/( 2003 ) ")),
             qPrintable(lines.at(3)));
}

ZEL_TEST(TstProgramDoc)
#include "tst_programdoc.moc"
