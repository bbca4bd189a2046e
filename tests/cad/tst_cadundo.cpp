/*
 * Drives a CADArea directly, without the editor around it, and checks its polylines, guide lines
 * and step records after each call. A step begins with addUndo, which returns a record already on
 * the global CadUndoList; whoever changes the drawing then fills its addList and delList, and
 * doUndo and doRedo move polylines between drawing and record by those lists. The undo and redo
 * lists and the profile in kglobal outlive a single test, so init removes the backup file and
 * cleanup empties both lists. Project files are written as literal JSON or by the area itself,
 * then loaded into an area whose contents are compared.
 */
#include <cad/cadarea.h>
#include <cad/kcadundorecord.h>
#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>
#include <cam/kimportpart.h>
#include <core/kglobal.h>
#include <machine/zelguineighbours.h>
#include <nc/kimport2d.h>
#include <support/cadsegments.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>
#include <tests/machine/quietdialogs.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using namespace cadsegments;

// Undo and redo of the drawing area's steps, the backup timers and file, the hand-over of
// segments between the drawing and a step's record, the project file and the imports.
class TstCADUndo : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls the private slots by itself: initTestCase once at the start, init and cleanup
    // around each test function and each data row, and a slot ending in _data to fill the table of
    // its namesake. A new test must be declared here or it does not run.
    void initTestCase();
    void init();
    void cleanup();
    void undoRedoOfAStep();
    void undoRedoOfAReplacement();
    void undoTakesEveryOccurrence();
    void recordsBelongToTheirArea();
    void timersArmedByAddUndo();
    void backupWritesTheDrawing();
    void emptyDrawingKeepsTheBackup();
    void noBackupWithoutProfile();
    void showLoadsTheBackup();
    void showWithoutBackupStaysEmpty();
    void removeMiddleSegment();
    void removeOnlySegment();
    void removeByPointerAndDeleteByGeometry();
    void splitAllSegments();
    void projectRoundTrip();
    void emptyDrawingWritesBothArrays();
    void missingFileChangesNothing();
    void unparsableFileChangesNothing_data();
    void unparsableFileChangesNothing();
    void nonObjectElementsArePassedOver();
    void wholeRecordsOfEveryTypeLoad();
    void loadClearsPointersIntoTheDrawing();
    void failingSaveKeepsWhatWasThere_data();
    void failingSaveKeepsWhatWasThere();
    void backupOverDirectoryFails();
    void importListIsOneStep();
    void importPartsAddsUnrecorded();
    void loadJsonObjectAppends();
    void cleanEntitiesDropsEmptyPolylines();
    void addSegmentsUndoneBringsTheDrawingBack();
    void progressBoxSteppedAndClosed();

private:
    // Built from the same root and the same profile name "p" that initTestCase puts into kglobal;
    // if one changes, the other has to follow, or the tests look at a file the area does not use.
    QString backupPath() const { return m_root.path() + QStringLiteral("/p/ucad-backup.dat"); }
    // Holds the profile folder and the project files of several tests; the folder is deleted with
    // this object. File names in it must differ between tests, as init takes away only the backup.
    QTemporaryDir m_root;
};

namespace
{

// A failing QVERIFY returns from this helper only, so the test is marked as failed but its next
// lines still run. The file is closed when the helper returns, which puts the bytes on disk before
// an area reads them.
void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An unreadable file and an empty one both give an empty array, so compare the result with content
// that is not empty.
QByteArray readFile(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// One straight segment as JSON, with type 0 and the keys a line is drawn from, but no centre,
// radius or bulge. QString::arg writes a double with six significant digits, so coordinates with
// more digits would not come back equal.
QByteArray lineRecord(double x1, double y1, double x2, double y2)
{
    return QStringLiteral("{\"type\": 0, \"start_x\": %1, \"start_y\": %2, \"end_x\": %3, "
                          "\"end_y\": %4, \"action\": 1}")
        .arg(x1)
        .arg(y1)
        .arg(x2)
        .arg(y2)
        .toUtf8();
}

// A free polyline of the given segments, named like the drawing's.
KEntityPolyline *polylineOf(const QList<KEntitySegment *> &segments, const QString &name = "cad")
{
    auto *polyline = new KEntityPolyline(name);
    // The pointers are taken as they are; whoever gets the polyline also has to see to its
    // segments.
    polyline->segments = segments;
    return polyline;
}

// The segments go first, because the list that leads to them is gone once the polyline is deleted.
void freePolyline(KEntityPolyline *polyline)
{
    qDeleteAll(polyline->segments);
    delete polyline;
}

// Compares with == and no tolerance. That holds because the tests use small whole numbers, which a
// double stores exactly and which pass through the JSON text unchanged. The direction counts: a
// line drawn from end to start is not the same.
bool sameLine(const KEntitySegment *s, double x1, double y1, double x2, double y2)
{
    return s->type == KEntitySegment::Line && s->start.x == x1 && s->start.y == y1 &&
           s->end.x == x2 && s->end.y == y2;
}

KImport2D *camLine(double x1, double y1, double x2, double y2)
{
    auto *s = new KImport2D(KImport2D::Line);
    s->initLine(x1, y1, x2, y2);
    return s;
}

} // namespace

void TstCADUndo::initTestCase()
{
    QVERIFY(m_root.isValid());
    kglobal.profilesRoot = m_root.path();
    kglobal.currentProfile = QStringLiteral("p");
    // The profile folder has to exist before a backup can be written into it; the temporary folder
    // starts out empty.
    QVERIFY(QDir().mkpath(m_root.path() + QStringLiteral("/p")));
}

// Without this a backup left by one test would be loaded by the next area that is shown, and
// showWithoutBackupStaysEmpty would find a drawing. Removing a file that is not there just returns
// false.
void TstCADUndo::init()
{
    QFile::remove(backupPath());
}

// Runs after a failed test too. The lists are global, so a record left on them would upset the
// sizes the next test compares.
void TstCADUndo::cleanup()
{
    clearUndoRecords(CadUndoList);
    clearUndoRecords(CadRedoList);
}

// Follows one added polyline out of the drawing and back in, comparing pointers: undo and redo
// move the same object, they do not rebuild it.
void TstCADUndo::undoRedoOfAStep()
{
    CADArea area(nullptr);
    KEntityPolyline *kept = addPolyline(area, {line(5, 5, 6, 6)});
    KCadUndoRecord *step = area.addUndo(11);
    KEntityPolyline *added = addPolyline(area, {line(0, 0, 1, 0)});
    // The record was made before the change and is filled afterwards. Undo takes out what addList
    // names, so a polyline not entered here would stay in the drawing.
    step->addList.append(added);

    area.doUndo();
    QCOMPARE(area.polylines, QList<KEntityPolyline *>({kept}));
    QVERIFY(CadUndoList.isEmpty());
    QCOMPARE(CadRedoList.size(), 1);
    QCOMPARE(CadRedoList.last()->action, 11);

    area.doRedo();
    QCOMPARE(area.polylines, QList<KEntityPolyline *>({kept, added}));
    // Redo takes the record off the redo list without putting it back on the undo list, so a
    // redone step cannot be undone again.
    QVERIFY(CadUndoList.isEmpty());
    QVERIFY(CadRedoList.isEmpty());
    // Nothing left to undo after a redo.
    area.doUndo();
    QCOMPARE(area.polylines, QList<KEntityPolyline *>({kept, added}));

    // A new step after an undo empties the redo list.
    KCadUndoRecord *second = area.addUndo(11);
    second->addList.append(addPolyline(area, {line(2, 2, 3, 3)}));
    area.doUndo();
    QCOMPARE(CadRedoList.size(), 1);
    // The call alone drops what could be redone, before anything is entered in the new record.
    area.addUndo(1);
    QVERIFY(CadRedoList.isEmpty());
    QCOMPARE(CadUndoList.size(), 1);
}

// A replacement is one record with the old polyline in delList and the new one in addList. Undo
// and redo append what they bring back, so the drawing order changes: a starts in front of c and d
// and returns behind them.
void TstCADUndo::undoRedoOfAReplacement()
{
    CADArea area(nullptr);
    KEntityPolyline *a = addPolyline(area, {line(0, 0, 1, 0)});
    KEntityPolyline *c = addPolyline(area, {line(0, 1, 1, 1)});
    KEntityPolyline *d = addPolyline(area, {line(0, 2, 1, 2)});
    // A replaced by its edited copy B.
    KCadUndoRecord *step = area.addUndo(1);
    area.polylines.removeAll(a);
    // Off the drawing but still named by the record, the polyline is handed to the area's store,
    // which keeps it alive for undo.
    area.entities.adopt(a);
    step->delList.append(a);
    KEntityPolyline *b = addPolyline(area, {line(0, 0, 2, 0)});
    step->addList.append(b);
    QCOMPARE(area.polylines, QList<KEntityPolyline *>({c, d, b}));
    area.doUndo();
    QCOMPARE(area.polylines, QList<KEntityPolyline *>({c, d, a}));
    area.doRedo();
    QCOMPARE(area.polylines, QList<KEntityPolyline *>({c, d, b}));

    // Removed in the order c, d: back at the end in the reverse order.
    KCadUndoRecord *deletion = area.addUndo(8);
    for (KEntityPolyline *p : {c, d}) {
        area.polylines.removeAll(p);
        area.entities.adopt(p);
        deletion->delList.append(p);
    }
    QCOMPARE(area.polylines, QList<KEntityPolyline *>({b}));
    area.doUndo();
    // delList is {c, d} and undo walks it from its end: d is appended to {b} first, then c. Code
    // that relies on indexes into polylines must not expect the old positions after an undo.
    QCOMPARE(area.polylines, QList<KEntityPolyline *>({b, d, c}));
}

// Undo has to remove all entries of a polyline, not just the first, since one left behind would
// show in the drawing while the store also owns it.
void TstCADUndo::undoTakesEveryOccurrence()
{
    CADArea area(nullptr);
    KCadUndoRecord *step = area.addUndo(11);
    KEntityPolyline *twice = polylineOf({line(0, 0, 1, 0)});
    KEntityPolyline *other = addPolyline(area, {line(3, 3, 4, 4)});
    // Assigning the list replaces the entry addPolyline made for other with the same pointer, so
    // nothing is lost, and twice stands on both sides of it.
    area.polylines = {twice, other, twice};
    step->addList.append(twice);
    area.doUndo();
    QCOMPARE(area.polylines, QList<KEntityPolyline *>({other}));
    // Owned once by the area although it was listed twice (a double free fails under ASan).
    QVERIFY(area.entities.owns(twice));
}

// Both areas write to the same global lists, so a record has to know its area. Undo looks at the
// last record and does nothing if that belongs to another area; it does not search further back
// for one of its own.
void TstCADUndo::recordsBelongToTheirArea()
{
    CADArea mine(nullptr);
    auto *other = new CADArea(nullptr);
    KCadUndoRecord *own = mine.addUndo(11);
    own->addList.append(addPolyline(mine, {line(0, 0, 1, 0)}));
    KCadUndoRecord *foreign = other->addUndo(11);
    foreign->addList.append(addPolyline(*other, {line(0, 0, 1, 0)}));
    // The last step is the other area's: this area's undo leaves it alone.
    mine.doUndo();
    QCOMPARE(mine.polylines.size(), 1);
    QCOMPARE(other->polylines.size(), 1);
    QCOMPARE(CadUndoList.size(), 2);

    // An area that goes takes its records off both lists.
    other->doUndo();
    QCOMPARE(CadRedoList.size(), 1);
    // By now own is on the undo list and foreign on the redo list, so the deletion has to clear
    // the redo list as well. A record left there would name an area that no longer exists.
    delete other;
    QCOMPARE(CadUndoList, QList<KCadUndoRecord *>({own}));
    QVERIFY(CadRedoList.isEmpty());
    // With the foreign record gone, own is the last one again and can be undone.
    mine.doUndo();
    QVERIFY(mine.polylines.isEmpty());
}

// Two timers lead to a backup: the idle one is started afresh by each step, while the other keeps
// running from the first unsaved step, so that steady drawing cannot put the backup off for good.
void TstCADUndo::timersArmedByAddUndo()
{
    CADArea area(nullptr);
    area.addUndo(11);
    QVERIFY(area.backupIdleTimer.isActive());
    QVERIFY(area.backupMaxTimer.isActive());
    QCOMPARE(area.backupIdleTimer.interval(), 15000);
    QCOMPARE(area.backupMaxTimer.interval(), 60000);
    QVERIFY(!area.backupIdleTimer.isSingleShot());

    // Marker values: the next step must set the idle timer back to 15000 but leave 123456 alone,
    // which shows that the running second timer was not restarted. No event loop runs here, so the
    // 777 milliseconds cannot fire in between.
    area.backupIdleTimer.setInterval(777);
    area.backupMaxTimer.setInterval(123456);
    area.addUndo(11);
    QVERIFY(area.backupIdleTimer.isActive());
    QCOMPARE(area.backupIdleTimer.interval(), 15000);
    QVERIFY(area.backupMaxTimer.isActive());
    QCOMPARE(area.backupMaxTimer.interval(), 123456);

    // The drawing is empty and no file is written, yet both timers stop. They start again with the
    // next step.
    area.saveJBackup();
    QVERIFY(!area.backupIdleTimer.isActive());
    QVERIFY(!area.backupMaxTimer.isActive());
}

// Calls the save directly instead of waiting for a timer, and reads the file with Qt's own JSON
// parser rather than with the area's loader, so a mistake shared by saving and loading would still
// show.
void TstCADUndo::backupWritesTheDrawing()
{
    CADArea area(nullptr);
    addPolyline(area, {line(1, 2, 3, 4)});
    area.saveJBackup();
    const QJsonObject root = QJsonDocument::fromJson(readFile(backupPath())).object();
    const QJsonArray parts = root.value("parts_list").toArray();
    QCOMPARE(parts.size(), 1);
    QCOMPARE(parts.at(0).toObject().value("start_x").toDouble(), 1.0);
    QCOMPARE(parts.at(0).toObject().value("end_y").toDouble(), 4.0);
    // The guide line array is written although the area has no guide lines.
    QVERIFY(root.value("xline_list").isArray());
}

void TstCADUndo::emptyDrawingKeepsTheBackup()
{
    // Not JSON on purpose: anything the area wrote over it would differ. An empty area, such as
    // one just opened, must not replace the last good backup.
    writeFile(backupPath(), "kept");
    CADArea area(nullptr);
    area.saveJBackup();
    QCOMPARE(readFile(backupPath()), QByteArray("kept"));
}

// With an empty profile name the path would shrink to the profiles root, so the first check looks
// there and the second in the folder of "p".
void TstCADUndo::noBackupWithoutProfile()
{
    CADArea area(nullptr);
    addPolyline(area, {line(0, 0, 1, 0)});
    kglobal.currentProfile.clear();
    area.saveJBackup();
    // Put back before the checks, since a failing QVERIFY leaves the function at once and the
    // later tests would run without a profile.
    kglobal.currentProfile = QStringLiteral("p");
    QVERIFY(!QFile::exists(m_root.path() + QStringLiteral("/ucad-backup.dat")));
    QVERIFY(!QFile::exists(backupPath()));
}

// The load is set off by showing the area, not by its constructor, so the test has to wait until
// the window is exposed before it looks at the drawing.
void TstCADUndo::showLoadsTheBackup()
{
    writeFile(backupPath(),
              "{\"parts_list\": [" + lineRecord(0, 0, 10, 0) + "], \"xline_list\": []}");
    CADArea area(nullptr);
    area.resize(400, 300);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QCOMPARE(area.polylines.size(), 1);
    QVERIFY(sameLine(area.polylines.at(0)->segments.at(0), 0, 0, 10, 0));
}

void TstCADUndo::showWithoutBackupStaysEmpty()
{
    CADArea area(nullptr);
    area.resize(400, 300);
    // Must be set before show. QtTest also fails the test if the message does not come, so this
    // line checks that a load was tried and found no file.
    QTest::ignoreMessage(QtWarningMsg, "Couldn't open project file.");
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QVERIFY(area.polylines.isEmpty());
}

// Cutting a segment out of the middle replaces the polyline by two new ones. For {first, middle,
// third} and index 1, the part after the gap is added first, under the name "cad", and the part
// before it second, keeping the name "part".
void TstCADUndo::removeMiddleSegment()
{
    CADArea area(nullptr);
    KEntitySegment *first = line(0, 0, 1, 0);
    KEntitySegment *middle = line(1, 0, 1, 1);
    KEntitySegment *third = line(1, 1, 0, 1);
    KEntityPolyline *old = addPolyline(area, {first, middle, third});
    old->name = QStringLiteral("part");
    KCadUndoRecord *step = area.addUndo(8);
    // The arguments after the record are the index of the polyline in the drawing and the index of
    // the segment in it.
    area.removeSegment(step, 0, 1);

    QCOMPARE(step->delList, QList<KEntityPolyline *>({old}));
    // The old polyline is left as it was, for undo.
    QCOMPARE(old->segments, QList<KEntitySegment *>({first, middle, third}));
    QCOMPARE(area.polylines.size(), 2);
    QCOMPARE(step->addList, area.polylines);
    KEntityPolyline *rest = area.polylines.at(0);
    KEntityPolyline *head = area.polylines.at(1);
    QCOMPARE(rest->name, QStringLiteral("cad"));
    QCOMPARE(rest->segments.size(), 1);
    QVERIFY(sameLine(rest->segments.at(0), 1, 1, 0, 1));
    // The remaining parts are copies. If they shared segments with old, which sits untouched in
    // delList, two polylines would hold the same object after an edit or an undo.
    QVERIFY(rest->segments.at(0) != third);
    QCOMPARE(head->name, QStringLiteral("part"));
    QCOMPARE(head->segments.size(), 1);
    QVERIFY(sameLine(head->segments.at(0), 0, 0, 1, 0));
    QVERIFY(head->segments.at(0) != first);

    area.doUndo();
    QCOMPARE(area.polylines, QList<KEntityPolyline *>({old}));
}

// Nothing is left before or after the removed segment, so no polyline is added; an empty one must
// not get into the drawing or the record.
void TstCADUndo::removeOnlySegment()
{
    CADArea area(nullptr);
    KEntityPolyline *only = addPolyline(area, {line(0, 0, 1, 0)});
    KCadUndoRecord *step = area.addUndo(8);
    area.removeSegment(step, 0, 0);
    QVERIFY(area.polylines.isEmpty());
    QVERIFY(step->addList.isEmpty());
    QCOMPARE(step->delList, QList<KEntityPolyline *>({only}));
}

// removeSegment looks for the object itself, deleteSegment for a segment with equal geometry. A
// caller that holds a copy has to use the second, or nothing happens.
void TstCADUndo::removeByPointerAndDeleteByGeometry()
{
    CADArea area(nullptr);
    KEntityPolyline *x = addPolyline(area, {line(0, 0, 1, 0)});
    KEntityPolyline *y = addPolyline(area, {line(2, 0, 3, 0)});
    // Equal to y's segment in its coordinates but at another address, which is what tells the two
    // searches apart.
    KEntitySegment copy(y->segments.at(0));
    KCadUndoRecord *step = area.addUndo(8);
    // By pointer, an equal copy is not the drawn segment.
    area.removeSegment(&copy, step);
    QCOMPARE(area.polylines, QList<KEntityPolyline *>({x, y}));
    // A null segment is passed over without touching the drawing or the record.
    area.deleteSegment(nullptr, step);
    QCOMPARE(area.polylines, QList<KEntityPolyline *>({x, y}));
    area.deleteSegment(&copy, step);
    QCOMPARE(area.polylines, QList<KEntityPolyline *>({x}));
    QCOMPARE(step->delList, QList<KEntityPolyline *>({y}));
    area.removeSegment(x->segments.at(0), step);
    QVERIFY(area.polylines.isEmpty());
    QCOMPARE(step->delList, QList<KEntityPolyline *>({y, x}));
}

// Breaks a polyline into single-segment polylines in the drawing, leaving out one segment. The
// exception stands in the middle so that the pieces on both sides of it are checked.
void TstCADUndo::splitAllSegments()
{
    CADArea area(nullptr);
    KEntitySegment *except = line(9, 9, 8, 8);
    QList<KEntitySegment *> lines = {line(0, 0, 1, 0), line(1, 0, 1, 1), line(1, 1, 0, 1),
                                     line(0, 1, 0, 0)};
    KEntityPolyline temporary(QStringLiteral("rectangle"));
    temporary.segments = {lines[0], lines[1], except, lines[2], lines[3]};
    KCadUndoRecord *step = area.addUndo(11);
    area.splitAllSegments(&temporary, step, except);
    // The segments themselves move to the drawing, as the pointer comparison below shows, so the
    // source must end empty or two polylines would hold them.
    QVERIFY(temporary.segments.isEmpty());
    QCOMPARE(area.polylines.size(), 4);
    QCOMPARE(step->addList, area.polylines);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(area.polylines.at(i)->name, QStringLiteral("cad"));
        QCOMPARE(area.polylines.at(i)->segments, QList<KEntitySegment *>({lines[i]}));
    }
    QVERIFY(!area.entities.owns(except));
    // The left-out segment is neither in the temporary polyline nor owned by the area, so it falls
    // to the caller to free it.
    delete except;

    // Without a record the pieces still reach the drawing.
    KEntityPolyline two(QStringLiteral("x"));
    two.segments = {line(5, 5, 6, 6), line(6, 6, 7, 7)};
    area.splitAllSegments(&two, nullptr, nullptr);
    QCOMPARE(area.polylines.size(), 6);
    // The two new pieces make six in the drawing, but the earlier record keeps its four: a null
    // record means the change cannot be undone, not that it goes into the last step.
    QCOMPARE(step->addList.size(), 4);
}

// Saves from one area and loads into another. The first one is gone by the time of the load, so
// whatever arrives came through the file.
void TstCADUndo::projectRoundTrip()
{
    const QString name = m_root.path() + QStringLiteral("/round.ucad");
    {
        CADArea area(nullptr);
        // One polyline of three segments, the middle one a half circle: its ends are 2 apart with
        // the centre halfway, and tan(180 / 4 degrees) gives the bulge of 1 checked below.
        addPolyline(area, {line(0, 0, 4, 0), arc({4, 0}, {4, 2}, {4, 1}, 1, 1), line(4, 2, 0, 2)});
        area.xlineList = {{{-1, -2}, {3, 4}}, {{5, 0.5}, {5, 7.25}}};
        QVERIFY(area.saveJsonProject(name));
    }
    CADArea area(nullptr);
    QVERIFY(area.loadJsonProject(name));
    // The grouping is not kept: three segments of one polyline come back as three polylines of one
    // segment, in the same order and all named "cad".
    QCOMPARE(area.polylines.size(), 3);
    for (const KEntityPolyline *p : qAsConst(area.polylines)) {
        QCOMPARE(p->name, QStringLiteral("cad"));
        QCOMPARE(p->segments.size(), 1);
    }
    QVERIFY(sameLine(area.polylines.at(0)->segments.at(0), 0, 0, 4, 0));
    const KEntitySegment *bend = area.polylines.at(1)->segments.at(0);
    QCOMPARE(bend->type, int(KEntitySegment::Arc));
    QCOMPARE(bend->end.y, 2.0);
    QCOMPARE(bend->center.y, 1.0);
    QCOMPARE(bend->bulge, 1.0);
    QVERIFY(sameLine(area.polylines.at(2)->segments.at(0), 4, 2, 0, 2));
    QCOMPARE(area.xlineList.size(), 2);
    QCOMPARE(area.xlineList.at(0).start.x, -1.0);
    QCOMPARE(area.xlineList.at(0).end.y, 4.0);
    QCOMPARE(area.xlineList.at(1).start.y, 0.5);
    QCOMPARE(area.xlineList.at(1).end.y, 7.25);
    // The view fitted to the drawing.
    QCOMPARE(area.zoom, 0.95);
    QCOMPARE(area.viewCenter.y, area.cadRect.center().y());
}

// Both keys are written even when there is nothing to store. The loader refuses an object without
// parts_list, so leaving the empty array out would make an empty drawing unreadable.
void TstCADUndo::emptyDrawingWritesBothArrays()
{
    const QString name = m_root.path() + QStringLiteral("/empty.ucad");
    CADArea area(nullptr);
    QVERIFY(area.saveJsonProject(name));
    const QJsonDocument document = QJsonDocument::fromJson(readFile(name));
    QCOMPARE(document.object(),
             QJsonObject({{"parts_list", QJsonArray()}, {"xline_list", QJsonArray()}}));
}

// A file that cannot be opened must be noticed before anything is cleared: drawing, guide lines
// and undo steps all stay.
void TstCADUndo::missingFileChangesNothing()
{
    CADArea area(nullptr);
    KEntityPolyline *kept = addPolyline(area, {line(0, 0, 1, 0)});
    area.xlineList = {{{1, 1}, {2, 2}}};
    area.addUndo(11)->addList.append(kept);
    QTest::ignoreMessage(QtWarningMsg, "Couldn't open project file.");
    QVERIFY(!area.loadJsonProject(m_root.path() + QStringLiteral("/none.ucad")));
    QCOMPARE(area.polylines, QList<KEntityPolyline *>({kept}));
    QCOMPARE(area.xlineList.size(), 1);
    QCOMPARE(CadUndoList.size(), 1);
}

// The bytes count only where kind is "file"; for the other kinds the test makes something at the
// path itself and the column stays empty.
void TstCADUndo::unparsableFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kind");
    const QString file = QStringLiteral("file");
    QTest::newRow("empty file") << QByteArray() << file;
    QTest::newRow("cut short") << QByteArray("{\"parts_list\": [") << file;
    QTest::newRow("an array") << QByteArray("[{\"parts_list\": []}]") << file;
    QTest::newRow("a number") << QByteArray("12") << file;
    QTest::newRow("an object without parts_list") << QByteArray("{\"version\": 3}") << file;
    QTest::newRow("only guide lines") << QByteArray("{\"xline_list\": []}") << file;
    QTest::newRow("parts_list not an array") << QByteArray("{\"parts_list\": {}}") << file;
    // A project whose damaged record or guide line follows a good line: nothing of it is
    // taken, as nothing of a file that is no project is.
    const QByteArray good = lineRecord(0, 0, 1, 0);
    const QByteArray guide = "{\"start_x\": 1, \"start_y\": 2, \"end_x\": 3, \"end_y\": 4}";
    // Puts the record under test behind a good line from (0, 0) to (100, 0), so a loader that adds
    // records as it reads them would leave that line in the drawing. The word LIST stands for a
    // text in place of the guide line array.
    const auto project = [](const QByteArray &record, const QByteArray &guideLine) {
        const QByteArray guides =
            guideLine == "LIST" ? QByteArray("\"none\"") : "[" + guideLine + "]";
        return "{\"parts_list\": [" + lineRecord(0, 0, 100, 0) + ", " + record +
               "], \"xline_list\": " + guides + "}";
    };
    // A line from (0, 0) to (5, 0) with one key's JSON text replaced or added.
    const auto lineWhere = [](const char *key, const char *json) {
        // The key is first removed from a valid line, then its new text goes in right after the
        // opening brace. For start_x and "abc" the result begins {"start_x":"abc","end_x":5.
        // Working on the text allows values a QJsonObject cannot hold, such as 1e999 or NaN.
        QJsonObject line{{"type", 0}, {"start_x", 0}, {"start_y", 0}, {"end_x", 5}, {"end_y", 0}};
        line.remove(QLatin1String(key));
        QByteArray text = QJsonDocument(line).toJson(QJsonDocument::Compact);
        // A null pointer leaves the key out altogether, which is how the rows for missing keys are
        // made; the JSON word null is passed as text instead.
        if (json)
            text.insert(1, "\"" + QByteArray(key) + "\":" + json + ",");
        return text;
    };
    // A value of the wrong kind.
    QTest::newRow("a text") << project(lineWhere("start_x", "\"abc\""), guide) << file;
    QTest::newRow("a number as text") << project(lineWhere("start_x", "\"12.5\""), guide) << file;
    QTest::newRow("a list") << project(lineWhere("start_x", "[1, 2]"), guide) << file;
    QTest::newRow("an object") << project(lineWhere("start_y", "{}"), guide) << file;
    QTest::newRow("true") << project(lineWhere("end_x", "true"), guide) << file;
    QTest::newRow("null") << project(lineWhere("end_y", "null"), guide) << file;
    // A line may lack this key, but if it is there it has to be a number.
    QTest::newRow("a key not drawn from, a text")
        << project(lineWhere("knot2_x", "\"abc\""), guide) << file;
    QTest::newRow("a bulge as text")
        << project(
               QByteArray(
                   "{\"type\": 1, \"action\": 1, \"start_x\": 10, \"start_y\": 0, \"end_x\": 0, "
                   "\"end_y\": 10, \"center_x\": 0, \"center_y\": 0, \"bulge\": \"0.4\"}"),
               guide)
        << file;
    QTest::newRow("the type as text") << project(lineWhere("type", "\"0\""), guide) << file;
    // Numbers no drawing holds, or none at all.
    QTest::newRow("1e300") << project(lineWhere("start_x", "1e300"), guide) << file;
    // Finite and an ordinary double, but still outside the range of coordinates the loader takes.
    QTest::newRow("-2e9") << project(lineWhere("start_y", "-2e9"), guide) << file;
    QTest::newRow("a circle of radius 1e300")
        << project(
               QByteArray(
                   "{\"type\": 2, \"center_x\": 0, \"center_y\": 0, \"rx\": 1e300, \"ry\": 1e300}"),
               guide)
        << file;
    QTest::newRow("action 1e300")
        << project(QByteArray("{\"type\": 1, \"action\": 1e300, \"start_x\": 10, \"start_y\": 0, "
                              "\"end_x\": 0, "
                              "\"end_y\": 10, \"center_x\": 0, \"center_y\": 0}"),
                   guide)
        << file;
    QTest::newRow("1e999") << project(lineWhere("start_x", "1e999"), guide) << file;
    QTest::newRow("NaN") << project(lineWhere("start_x", "NaN"), guide) << file;
    // Types 0 to 4 load in the tests below; 7 and -1 lie on either side of them.
    QTest::newRow("type 7") << project(lineWhere("type", "7"), guide) << file;
    QTest::newRow("type -1") << project(lineWhere("type", "-1"), guide) << file;
    // A point the segment is drawn from missing.
    QTest::newRow("no type") << project(lineWhere("type", nullptr), guide) << file;
    QTest::newRow("a line without end_y") << project(lineWhere("end_y", nullptr), guide) << file;
    QTest::newRow("an empty record") << project(QByteArray("{}"), guide) << file;
    QTest::newRow("an arc without its centre")
        << project(
               QByteArray(
                   "{\"type\": 1, \"action\": 1, \"start_x\": 10, \"start_y\": 0, \"end_x\": 0, "
                   "\"end_y\": 10, \"center_x\": 0}"),
               guide)
        << file;
    // Neither action nor bulge is given, so nothing tells which way round the arc runs. With
    // action alone the same kind of record loads in wholeRecordsOfEveryTypeLoad.
    QTest::newRow("an arc without its sense")
        << project(
               QByteArray(
                   "{\"type\": 1, \"start_x\": 10, \"start_y\": 0, \"end_x\": 0, \"end_y\": 10, "
                   "\"center_x\": 0, \"center_y\": 0}"),
               guide)
        << file;
    // Both rx and ry are missing; one of them is enough, as the circle with only ry in
    // wholeRecordsOfEveryTypeLoad shows.
    QTest::newRow("a circle without a radius")
        << project(QByteArray("{\"type\": 2, \"center_x\": 30, \"center_y\": 40}"), guide) << file;
    QTest::newRow("a cubic without its second control point")
        << project(QByteArray(
                       "{\"type\": 4, \"start_x\": 0, \"start_y\": 0, \"end_x\": 10, \"end_y\": 0, "
                       "\"center_x\": 3, \"center_y\": 3}"),
                   guide)
        << file;
    // The guide lines.
    QTest::newRow("a guide line's text")
        << project(good,
                   QByteArray("{\"start_x\": \"abc\", \"start_y\": 2, \"end_x\": 3, \"end_y\": 4}"))
        << file;
    QTest::newRow("a guide line without end_x")
        << project(good, QByteArray("{\"start_x\": 1, \"start_y\": 2, \"end_y\": 4}")) << file;
    QTest::newRow("a guide line at 1e300")
        << project(good,
                   QByteArray("{\"start_x\": 1e300, \"start_y\": 2, \"end_x\": 3, \"end_y\": 4}"))
        << file;
    QTest::newRow("guide lines not a list") << project(good, QByteArray("LIST")) << file;

    // Refused before reading: a read of these would block, never end or fill the memory.
    QTest::newRow("a FIFO") << QByteArray() << QStringLiteral("fifo");
    QTest::newRow("/dev/zero") << QByteArray() << QStringLiteral("device");
    QTest::newRow("a directory") << QByteArray() << QStringLiteral("directory");
    QTest::newRow("above 512 MiB") << QByteArray() << QStringLiteral("huge");
}

// Each row must be refused with everything left in place: the polyline by pointer, the guide line,
// and the undo record.
void TstCADUndo::unparsableFileChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);
    // Every file the test makes or takes away lies in a folder of its own.
    QTemporaryDir own;
    QVERIFY(own.isValid());
    QString name = own.filePath(QStringLiteral("bad.ucad"));
    if (kind == QLatin1String("file")) {
        writeFile(name, bytes);
    } else if (kind == QLatin1String("fifo")) {
        // mkfifo returns 0 on success. Nobody writes to the pipe, so opening it for reading in the
        // ordinary way would hang the test rather than fail it.
        QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
    } else if (kind == QLatin1String("device")) {
        name = QStringLiteral("/dev/zero");
    } else if (kind == QLatin1String("directory")) {
        QVERIFY(QDir().mkpath(name));
    } else {
        // Sparse: no disk used, and never read.
        QFile huge(name);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // One byte past the limit, so the size alone has to lead to the refusal.
        QVERIFY(huge.resize(CADArea::MaxProjectFileBytes + 1));
    }
    // Has to exist before the load to catch the message.
    MessageCollector messages;
    CADArea area(nullptr);
    KEntityPolyline *kept = addPolyline(area, {line(0, 0, 1, 0)});
    area.xlineList = {{{1, 1}, {2, 2}}};
    KCadUndoRecord *step = area.addUndo(11);
    step->addList.append(kept);
    QVERIFY(!area.loadJsonProject(name));
    QCOMPARE(area.polylines, QList<KEntityPolyline *>({kept}));
    QCOMPARE(area.xlineList.size(), 1);
    QCOMPARE(CadUndoList, QList<KCadUndoRecord *>({step}));
    // Comparing the whole list also checks that the user gets one message and not a second one per
    // damaged record.
    QCOMPARE(messages.texts(),
             QStringList(QStringLiteral("The file %1 is not a CAD project.").arg(name)));
    QCOMPARE(messages.messages().first().level, 1);
}

// Elements of the two arrays that are not objects, here 7, [1, 2] and "x", are skipped and the
// rest loads. That differs from an object with missing or wrong values, such as {}, which makes
// the whole file fail.
void TstCADUndo::nonObjectElementsArePassedOver()
{
    const QString name = m_root.path() + QStringLiteral("/records.ucad");
    // Lines written without the keys a line is not drawn from (centre, control point, radius,
    // bulge) are whole records.
    writeFile(name, "{\"parts_list\": [" + lineRecord(0, 0, 1, 0) + ", 7, [1, 2], " +
                        lineRecord(1, 0, 1, 1) +
                        "], \"xline_list\": [{\"start_x\": 1, \"start_y\": 2, \"end_x\": 3, "
                        "\"end_y\": 4}, \"x\", {\"start_x\": -5, \"start_y\": 6, \"end_x\": 0, "
                        "\"end_y\": 8}]}");
    CADArea area(nullptr);
    // A step made before the load, which the load takes away.
    area.addUndo(11)->addList.append(addPolyline(area, {line(7, 7, 8, 8)}));
    QVERIFY(area.loadJsonProject(name));
    QCOMPARE(area.polylines.size(), 2);
    QVERIFY(sameLine(area.polylines.at(0)->segments.at(0), 0, 0, 1, 0));
    QVERIFY(sameLine(area.polylines.at(1)->segments.at(0), 1, 0, 1, 1));
    QCOMPARE(area.xlineList.size(), 2);
    QCOMPARE(area.xlineList.at(0).end.y, 4.0);
    QCOMPARE(area.xlineList.at(1).start.x, -5.0);
    QCOMPARE(area.xlineList.at(1).end.y, 8.0);
    // The loaded lines span x from 0 to 1 and the guide lines from -5 to 3, so the width stays
    // below 10 whether or not the guide lines count.
    QVERIFY(std::isfinite(area.cadRect.width()) && area.cadRect.width() < 10);
    // Nothing to undo after a load.
    QVERIFY(CadUndoList.isEmpty());
    area.doUndo();
    QCOMPARE(area.polylines.size(), 2);
}

void TstCADUndo::wholeRecordsOfEveryTypeLoad()
{
    // What the editor writes, and records short of the keys their type is not drawn from.
    const QString name = m_root.path() + QStringLiteral("/types.ucad");
    writeFile(name,
              "{\"parts_list\": ["
              "{\"type\": 1, \"action\": -1, \"start_x\": 10, \"start_y\": 0, \"end_x\": 0, "
              "\"end_y\": 10, \"center_x\": 0, \"center_y\": 0},"
              "{\"type\": 2, \"center_x\": 30, \"center_y\": 40, \"ry\": 5},"
              "{\"type\": 3, \"start_x\": 0, \"start_y\": 0, \"end_x\": 10, \"end_y\": 0, "
              "\"center_x\": 5, \"center_y\": 5},"
              "{\"type\": 4, \"start_x\": 0, \"start_y\": 0, \"end_x\": 10, \"end_y\": 0, "
              "\"center_x\": 3, \"center_y\": 3, \"knot2_x\": 7, \"knot2_y\": 3},"
              "{\"type\": 1, \"action\": 1, \"start_x\": 1, \"start_y\": 0, \"end_x\": 0, "
              "\"end_y\": 1, \"center_x\": 0, \"center_y\": 0, \"knot2_x\": 0, \"knot2_y\": 0, "
              "\"rx\": 1, \"ry\": 1, \"bulge\": 0.414214}"
              "]}");
    CADArea area(nullptr);
    QVERIFY(area.loadJsonProject(name));
    QCOMPARE(area.polylines.size(), 5);
    const KEntitySegment *clockwise = area.polylines.at(0)->segments.at(0);
    QCOMPARE(clockwise->type, int(KEntitySegment::Arc));
    // Without a bulge in the record the sense comes from action, here -1.
    QCOMPARE(clockwise->direction, -1.0);
    const KEntitySegment *circle = area.polylines.at(1)->segments.at(0);
    QCOMPARE(circle->type, int(KEntitySegment::Circle));
    // Only ry was given, and it serves as the radius.
    QCOMPARE(circle->radius, 5.0);
    QCOMPARE(circle->center.y, 40.0);
    QCOMPARE(area.polylines.at(3)->segments.at(0)->knot2.x, 7.0);
    QCOMPARE(area.polylines.at(4)->segments.at(0)->bulge, 0.414214);
}

// The area keeps several pointers to segments of its drawing. A load or a new project replaces the
// drawing, so a pointer that stayed set would lead to a segment that is no longer part of it.
void TstCADUndo::loadClearsPointersIntoTheDrawing()
{
    const QString name = m_root.path() + QStringLiteral("/one.ucad");
    // No xline_list here, and the file still loads: the guide lines may be missing, parts_list may
    // not.
    writeFile(name, "{\"parts_list\": [" + lineRecord(0, 0, 1, 0) + "]}");
    CADArea area(nullptr);
    KEntitySegment *drawn = line(0, 0, 1, 0);
    addPolyline(area, {drawn});
    area.highlightedSegment = area.tangentSegment1 = area.tangentSegment2 = drawn;
    area.smoothBackup = area.selectedList = area.copyList = {drawn};
    QVERIFY(area.loadJsonProject(name));
    QVERIFY(!area.highlightedSegment && !area.tangentSegment1 && !area.tangentSegment2);
    QVERIFY(area.smoothBackup.isEmpty() && area.selectedList.isEmpty() && area.copyList.isEmpty());

    area.highlightedSegment = area.polylines.at(0)->segments.at(0);
    area.newProject();
    QVERIFY(!area.highlightedSegment);
    QVERIFY(area.polylines.isEmpty());
}

void TstCADUndo::failingSaveKeepsWhatWasThere_data()
{
    QTest::addColumn<bool>("directory");
    QTest::newRow("a directory of that name") << true;
    QTest::newRow("under a regular file") << false;
}

// A save that fails must return false and leave what stands at the path as it was. Both cases fail
// because of what the path is, not because of permissions, so they also hold when the tests run as
// root.
void TstCADUndo::failingSaveKeepsWhatWasThere()
{
    QFETCH(bool, directory);
    QTemporaryDir dir;
    QString name;
    if (directory) {
        name = dir.filePath("drawing.ucad");
        // The inner folder gives the check something to find: it would be gone if the save had
        // cleared the directory to make room.
        QVERIFY(QDir().mkpath(name + "/inside"));
    } else {
        writeFile(dir.filePath("plain"), "plain");
        // A regular file stands where the path needs a folder, so nothing can be created below it.
        name = dir.filePath("plain/drawing.ucad");
    }
    CADArea area(nullptr);
    addPolyline(area, {line(0, 0, 1, 0)});
    // A pattern, since the message goes on after this beginning and only the start is fixed.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Couldn't open save file:"));
    QVERIFY(!area.saveJsonProject(name));
    if (directory)
        QVERIFY(QFileInfo(name + "/inside").isDir());
    else
        QCOMPARE(readFile(dir.filePath("plain")), QByteArray("plain"));
}

void TstCADUndo::backupOverDirectoryFails()
{
    QVERIFY(QDir().mkpath(backupPath()));
    CADArea area(nullptr);
    addPolyline(area, {line(0, 0, 1, 0)});
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Couldn't open save file:"));
    area.saveJBackup();
    QVERIFY(QFileInfo(backupPath()).isDir());
    // init removes the backup with QFile::remove, which does not delete a directory, so the folder
    // would stand in the way of the later tests.
    QVERIFY(QDir(backupPath()).removeRecursively());
}

// Two triangles become six single-segment polylines under one record, so a single undo takes the
// whole import back.
void TstCADUndo::importListIsOneStep()
{
    CADArea area(nullptr);
    QList<KEntityPolyline *> list = {
        polylineOf({line(0, 0, 1, 0), line(1, 0, 1, 1), line(1, 1, 0, 0)}, "dxf"),
        polylineOf({line(5, 0, 6, 0), line(6, 0, 6, 1), line(6, 1, 5, 0)}, "dxf")};
    const QList<KEntitySegment *> firstSegments = list.at(0)->segments;
    area.importList(&list);
    QCOMPARE(CadUndoList.size(), 1);
    QCOMPARE(CadUndoList.last()->action, 11);
    QCOMPARE(CadUndoList.last()->addList, area.polylines);
    QCOMPARE(area.polylines.size(), 6);
    // Index 3 is the first side of the second triangle, after the three sides of the first: the
    // order of the list is kept.
    QVERIFY(sameLine(area.polylines.at(3)->segments.at(0), 5, 0, 6, 0));
    for (const KEntityPolyline *p : qAsConst(area.polylines)) {
        QCOMPARE(p->name, QStringLiteral("cad"));
        // The drawing gets copies, because the caller goes on owning the list it passed and frees
        // it at the end of this test.
        QVERIFY(!firstSegments.contains(p->segments.at(0)));
    }
    // The caller's polylines are left as they were.
    QCOMPARE(list.at(0)->segments, firstSegments);
    QCOMPARE(list.at(1)->segments.size(), 3);
    QCOMPARE(area.zoom, 0.95);
    area.doUndo();
    QVERIFY(area.polylines.isEmpty());
    for (KEntityPolyline *p : list)
        freePolyline(p);
}

// Unlike importList, this import makes no undo record, so it cannot be undone and does not arm a
// step of its own.
void TstCADUndo::importPartsAddsUnrecorded()
{
    CADArea area(nullptr);
    area.resize(400, 300);
    QVector<KImportPart *> parts = {new KImportPart(1, "0"), new KImportPart(2, "0")};
    parts[0]->appendCmd(camLine(0, 0, 10, 0));
    parts[0]->appendCmd(camLine(10, 0, 10, 5));
    parts[0]->appendCmd(camLine(10, 5, 0, 0));
    parts[1]->appendCmd(camLine(20, 0, 30, 0));
    parts[1]->appendCmd(camLine(30, 0, 30, 5));
    parts[1]->appendCmd(camLine(30, 5, 20, 0));
    area.importParts(parts);
    QCOMPARE(area.polylines.size(), 6);
    QVERIFY(sameLine(area.polylines.at(0)->segments.at(0), 0, 0, 10, 0));
    QVERIFY(sameLine(area.polylines.at(5)->segments.at(0), 30, 5, 20, 0));
    QCOMPARE(area.polylines.at(5)->name, QStringLiteral("cad"));
    QVERIFY(CadUndoList.isEmpty());
    // The parts keep their commands and stay with the caller, which deletes them below.
    QCOMPARE(parts[0]->import_2d->size(), 3);
    QCOMPARE(area.zoom, 0.95);
    // The parts span y from 0 to 5, so the fitted view is centred at 2.5. In the rectangle top is
    // the smaller y and bottom the larger, although the drawing's y axis points up.
    QCOMPARE(area.viewCenter.y, 2.5);
    QCOMPARE(area.cadRect.top(), 0.0);
    QCOMPARE(area.cadRect.bottom(), 5.0);
    qDeleteAll(parts);
}

// Adds the records found under the given key to what is already drawn. In contrast to
// loadJsonProject it clears nothing: the earlier polyline and the guide line stay. It makes no
// undo record either, and the element true is skipped.
void TstCADUndo::loadJsonObjectAppends()
{
    CADArea area(nullptr);
    KEntityPolyline *kept = addPolyline(area, {line(0, 0, 1, 0)});
    area.xlineList = {{{1, 1}, {2, 2}}};
    QJsonObject object = QJsonDocument::fromJson("{\"shape\": [" + lineRecord(2, 0, 2, 4) +
                                                 ", true, " + lineRecord(2, 4, 0, 0) + "]}")
                             .object();
    area.loadJsonObject(object, QStringLiteral("shape"));
    QCOMPARE(area.polylines.size(), 3);
    QCOMPARE(area.polylines.at(0), kept);
    QVERIFY(sameLine(area.polylines.at(2)->segments.at(0), 2, 4, 0, 0));
    QCOMPARE(area.xlineList.size(), 1);
    QVERIFY(CadUndoList.isEmpty());
    QCOMPARE(area.cadRect.top(), 0.0);
    // The rectangle follows the added lines: the kept one lies at y 0 and the new ones reach y 4.
    QCOMPARE(area.cadRect.bottom(), 4.0);
    // Another key adds nothing.
    area.loadJsonObject(object, QStringLiteral("other"));
    QCOMPARE(area.polylines.size(), 3);
}

// Takes out the polylines without segments, keeps the others in order and makes no step, so the
// clean-up does not show up as something to undo.
void TstCADUndo::cleanEntitiesDropsEmptyPolylines()
{
    CADArea area(nullptr);
    KEntityPolyline *a = addPolyline(area, {line(0, 0, 1, 0)});
    addPolyline(area, {});
    KEntityPolyline *b = addPolyline(area, {line(1, 0, 2, 0)});
    addPolyline(area, {});
    area.cleanEntities();
    QCOMPARE(area.polylines, QList<KEntityPolyline *>({a, b}));
    QVERIFY(CadUndoList.isEmpty());
}

// The new line (0, 0)-(3, 0) runs over a and b, which are both taken out although they are equal
// to each other; a search that stopped at the first match would leave b behind.
void TstCADUndo::addSegmentsUndoneBringsTheDrawingBack()
{
    CADArea area(nullptr);
    area.resize(400, 300);
    KEntityPolyline *a = addPolyline(area, {line(0, 0, 1, 0)});
    // B's segment equals A's.
    KEntityPolyline *b = addPolyline(area, {line(0, 0, 1, 0)});
    KEntityPolyline shape(QStringLiteral("shape"));
    shape.segments = {line(0, 0, 3, 0), line(3, 0, 0, 3)};
    area.addSegments({&shape});
    // The segments go over to the drawing, so the polyline on the stack is left empty.
    QVERIFY(shape.segments.isEmpty());
    QCOMPARE(area.polylines.size(), 2);
    QVERIFY(sameLine(area.polylines.at(1)->segments.at(0), 3, 0, 0, 3));
    QCOMPARE(CadUndoList.size(), 2);
    QCOMPARE(CadUndoList.at(0)->action, 8);
    QCOMPARE(CadUndoList.at(0)->delList, QList<KEntityPolyline *>({a, b}));
    QCOMPARE(area.zoom, 0.95);
    // The call made two records, the removal of a and b being the older one. It takes two undos,
    // the newer record first, to get back to the old drawing.
    area.doUndo();
    area.doUndo();
    // Both back, unchanged, at the end in the reverse of the order they went.
    QCOMPARE(area.polylines, QList<KEntityPolyline *>({b, a}));
    QCOMPARE(a->segments.size(), 1);
    QCOMPARE(b->segments.size(), 1);
}

void TstCADUndo::progressBoxSteppedAndClosed()
{
    QByteArray records;
    // Enough records to pass the stepping interval twice: the 2500 give two steps, as with one per
    // thousand, and the remaining 500 give none.
    for (int i = 0; i < 2500; ++i)
        records += (i ? ", " : "") + lineRecord(i, 0, i + 1, 0);
    const QString name = m_root.path() + QStringLiteral("/big.ucad");
    writeFile(name, "{\"parts_list\": [" + records + "]}");

    ProgressDialogs dialogs;
    ZelGuiNeighbours neighbours;
    neighbours.dialogs = &dialogs;
    // The neighbours are global and now point to a dialogs object on this stack, so the previous
    // ones are kept and set again at the end; otherwise a later load would call into a destroyed
    // object.
    const ZelGuiNeighbours previous = setZelGuiNeighbours(neighbours);
    CADArea area(nullptr);
    area.progressBoxSet = true;
    QVERIFY(area.loadJsonProject(name));
    QCOMPARE(dialogs.calls, QStringList({"inc", "inc", "close"}));
    // The flag holds for one load. It is reset with the closing of the box, so a caller has to set
    // it again before the next long load.
    QVERIFY(!area.progressBoxSet);
    QCOMPARE(area.polylines.size(), 2500);

    // Without the box nothing reaches the dialogs.
    dialogs.calls.clear();
    QVERIFY(area.loadJsonProject(name));
    QVERIFY(area.saveJsonProject(m_root.path() + QStringLiteral("/big2.ucad")));
    QCOMPARE(dialogs.calls, QStringList());

    // A failure closes the box too.
    area.progressBoxSet = true;
    QTest::ignoreMessage(QtWarningMsg, "Couldn't open project file.");
    QVERIFY(!area.loadJsonProject(m_root.path() + QStringLiteral("/none.ucad")));
    // No step came before the failure, but the close must still come, or the box would stay on
    // screen after the load has given up.
    QCOMPARE(dialogs.calls, QStringList({"close"}));
    QVERIFY(!area.progressBoxSet);
    setZelGuiNeighbours(previous);
}

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included at the end,
// after the declaration it refers to.
ZEL_TEST(TstCADUndo)
#include "tst_cadundo.moc"
