// The CAD page's files and hand-overs on a real core object over the fixture profile: ".ucad"
// projects saved and opened behind the progress box, drawings imported beside the drawing, the
// clean-up of repeated edges (against the plain pairwise walk on seeded drawings), the drawing
// made CAM parts without a window, and the hand-over to the CAM page and the tube screen.
#include "importrig.h"

#include <cad/cadarea.h>
#include <cad/kentitypolyline.h>
#include <cam/contourpasses.h>
#include <cam/kcamproject.h>
#include <cam/kentitysegment.h>
#include <cam/kimportpart.h>
#include <cadcam/ucad.h>
#include <cadcam/ucadcam.h>
#include <cadcam/ucam.h>
#include <core/kxmlitem.h>
#include <machine/cad_settings_t.h>
#include <nc/kimport2d.h>
#include <screen/hmistyle.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include "../cad/support/cadsegments.h"

#include <QFileDialog>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace cadsegments;

namespace
{

KEntitySegment *bezier(int type, KPoint start, KPoint end, KPoint c1, KPoint c2 = {})
{
    return segment(type, start, end, c1, c2);
}

// A polyline of the segments, not in any drawing.
KEntityPolyline *looseLine(const QList<KEntitySegment *> &segments, const QString &name = "p")
{
    // Takes the pointers without copying the segments. The caller later frees the segments and the
    // polyline separately, because deleting the polyline leaves its segments alone.
    auto *polyline = new KEntityPolyline(name);
    polyline->segments = segments;
    return polyline;
}

int countSegments(const QVector<KImportPart *> &parts)
{
    int n = 0;
    for (const KImportPart *part : parts)
        n += part->import_2d->size();
    return n;
}

// The parts made from the one segment, with the unit and target given.
// The segments handed to partsOf: a polyline does not own its segments, and the tests read
// them after the conversion, so the class's cleanup frees them.
QList<KEntitySegment *> &ucadPartsSegments()
{
    // One list for the whole program. partsOf() adds to it, and the cleanup of TstUCADParts
    // deletes the segments and clears it, so no pointer is deleted twice.
    static QList<KEntitySegment *> segments;
    return segments;
}

QVector<KImportPart *> partsOf(KEntitySegment *s, int target = 2, bool inch = false)
{
    ucadPartsSegments().append(s);
    // The wrapping polyline is needed for the conversion alone and is deleted after it; the
    // segment lives on. The parts returned belong to the caller.
    QList<KEntityPolyline *> drawing{looseLine({s})};
    QVector<KImportPart *> parts;
    UCAD::makeCadParts(drawing, &parts, target, inch);
    qDeleteAll(drawing);
    return parts;
}

// The de-duplication as the plain pairwise walk does it.
QList<KEntityPolyline *> plainWalkRemovals(QList<KEntityPolyline *> list)
{
    // Serves as the expected result for removeDuplicateSegments(). The list comes by value, so the
    // caller's drawing keeps its order and all its polylines. Only the first segment of each
    // polyline is compared, so none may be empty.
    QList<KEntityPolyline *> removed;
    int i = 0;
    while (i < list.size()) {
        int j = i + 1;
        bool restart = false;
        while (j < list.size()) {
            const KEntitySegment &a = *list.at(i)->segments.first();
            const KEntitySegment &b = *list.at(j)->segments.first();
            // isEqualX() is asked both ways because the answer may differ: a line can cover a
            // shorter one without being covered by it. Of [short, long], the first question is
            // false and the second true, so the short one at i is taken out.
            if (a.isEqualX(b)) {
                // takeAt() moves the next polyline down to j, so j must not be advanced here.
                removed.append(list.takeAt(j));
            } else if (b.isEqualX(a)) {
                removed.append(list.takeAt(i));
                // With the one at i gone, its successor now stands at i and still has to be
                // compared with the rest; the flag keeps i from moving past it.
                restart = true;
                break;
            } else {
                ++j;
            }
        }
        if (!restart)
            ++i;
    }
    return removed;
}

} // namespace

class TstUCADFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveNamesAndDialogs();
    void saveAndOpenErrorsKeepTheDrawing();
    void importPlacesBesideTheDrawing_data();
    void importPlacesBesideTheDrawing();
    void importChoosesTheReaderByFileName();
    void importOfNoFileOrARefusedOne();
    void filterBreaksUpAndRemovesRepeats();
    void filterMatchesThePlainWalk();
    void loadPartsAndNewProject();

private:
    UCAD *page(QWidget &parent, std::unique_ptr<UCADCAM> &screen);
    std::unique_ptr<ImportRig> m_rig;
};

void TstUCADFiles::init()
{
    m_rig = std::make_unique<ImportRig>();
}

void TstUCADFiles::cleanup()
{
    m_rig.reset();
}

UCAD *TstUCADFiles::page(QWidget &parent, std::unique_ptr<UCADCAM> &screen)
{
    parent.resize(1366, 768);
    screen = std::make_unique<UCADCAM>(&parent, nullptr);
    parent.show();
    screen->showUCAD();
    return screen->cadPage;
}

void TstUCADFiles::saveNamesAndDialogs()
{
    const QString savedStyle = HMIStyle;
    HMIStyle = QStringLiteral("QWidget { color: cyan; }");
    // The style is global; the guard puts it back even when a failed check returns early from the
    // test.
    auto restoreStyle = qScopeGuard([savedStyle] { HMIStyle = savedStyle; });
    QWidget parent;
    std::unique_ptr<UCADCAM> screen;
    UCAD *cad = page(parent, screen);
    // Nothing drawn: nothing written.
    const QString empty = m_rig->job(QStringLiteral("empty"));
    cad->saveJProject(empty);
    QVERIFY(!cad->cadArea->progressBoxSet);

    addPolyline(*cad->cadArea, {line(0, 0, 10, 0), line(10, 0, 10, 5)});
    const struct {
        const char *given;
        // The suffix is compared with its case: "part" gains ".ucad", "second.ucad" stays, and
        // "third.UCAD" counts as having none and becomes "third.UCAD.ucad".
        const char *written;
    } names[] = {{"part", "part.ucad"}, {"second.ucad", "second.ucad"}, {"third.UCAD", "third.UCAD.ucad"}};
    for (const auto &name : names) {
        // Cleared for each name, so that the first and last calls are this save's own opening and
        // closing of the box.
        m_rig->dialogs.calls.clear();
        cad->saveJProject(m_rig->job(QLatin1String(name.given)));
        // The write runs from the event loop behind the progress box, so the file may not be there
        // yet when saveJProject() returns.
        QTRY_VERIFY(QFile::exists(m_rig->job(QLatin1String(name.written))));
        QTRY_COMPARE(m_rig->dialogs.calls.last(), QStringLiteral("close"));
        QCOMPARE(m_rig->dialogs.calls.first(), QStringLiteral("open"));
    }
    QVERIFY(!QFile::exists(m_rig->job(QStringLiteral("third.ucad"))));
    // A save of the empty drawing put off like the others would have run before them.
    QVERIFY(!QFile::exists(empty + QStringLiteral(".ucad")));

    // One dialog at a time; after a choice or a cancel the next press opens a new one.
    QVERIFY(!cad->fileDialog);
    emit cad->saveButton->released();
    QFileDialog *first = cad->fileDialog;
    QVERIFY(first);
    QCOMPARE(first->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(first->nameFilters(), QStringList{QStringLiteral("Vestrum CAD files (*.ucad)")});
    emit cad->openButton->released();
    emit cad->importButton->released();
    QCOMPARE(cad->fileDialog, first);
    first->reject();
    QVERIFY(!cad->fileDialog);
    emit cad->importButton->released();
    QVERIFY(cad->fileDialog);
    QCOMPARE(cad->fileDialog->nameFilters(), QStringList{QStringLiteral("DXF files (*.DXF *.dxf)")});
    QVERIFY(cad->fileDialog->styleSheet().isEmpty());
    cad->fileDialog->reject();
    emit cad->openButton->released();
    QVERIFY(cad->fileDialog);
    QCOMPARE(cad->fileDialog->styleSheet(), HMIStyle);
    QCOMPARE(cad->fileDialog->acceptMode(), QFileDialog::AcceptOpen);
    // The file chosen goes to the open: the drawing saved above comes back.
    cad->newProject();
    QVERIFY(cad->cadArea->polylines.isEmpty());
    emit cad->fileDialog->fileSelected(m_rig->job(QStringLiteral("part.ucad")));
    QVERIFY(!cad->fileDialog);
    // One polyline of two segments was saved, yet two come back: opening gives each segment a
    // polyline of its own.
    QTRY_COMPARE(cad->cadArea->polylines.size(), 2);
}

void TstUCADFiles::saveAndOpenErrorsKeepTheDrawing()
{
    QWidget parent;
    std::unique_ptr<UCADCAM> screen;
    UCAD *cad = page(parent, screen);
    addPolyline(*cad->cadArea, {line(0, 0, 10, 0)});
    MessageCollector messages;
    // A directory in place of the file.
    QVERIFY(QDir().mkpath(m_rig->job(QStringLiteral("folder.ucad"))));
    cad->saveJProject(m_rig->job(QStringLiteral("folder")));
    const QString cannotSave =
        QStringLiteral("Cannot save the CAD drawing %1.").arg(m_rig->job(QStringLiteral("folder.ucad")));
    QTRY_VERIFY(messages.texts().contains(cannotSave));
    QCOMPARE(messages.messages().first().level, 1);

    const QString garbage = m_rig->job(QStringLiteral("garbage.ucad"));
    writeTestFile(garbage, "{ not json");
    cad->loadJsonProject(garbage);
    QTRY_VERIFY(messages.texts().contains(QStringLiteral("Cannot open the CAD drawing %1.").arg(garbage)));
    QCOMPARE(cad->cadArea->polylines.size(), 1);
    QCOMPARE(cad->cadArea->polylines.first()->segments.first()->end.x, 10.0);
    QTRY_COMPARE(m_rig->dialogs.calls.last(), QStringLiteral("close"));

    // A project with a value that is not a number is refused whole, as a file that is no
    // project is: the drawing stays.
    const QString damaged = m_rig->job(QStringLiteral("damaged.ucad"));
    // The first segment is good and 500 long, the second has "abc" for a number. A reader that
    // added segments as it went would leave the 500 in the drawing, which the last two checks rule
    // out.
    writeTestFile(damaged, "{\"parts_list\": [{\"type\": 0, \"start_x\": 0, \"start_y\": 0, "
                           "\"end_x\": 500, \"end_y\": 0}, {\"type\": 0, \"start_x\": \"abc\", "
                           "\"start_y\": 0, \"end_x\": 5, \"end_y\": 0}], \"xline_list\": []}");
    messages.clear();
    cad->loadJsonProject(damaged);
    QTRY_VERIFY(messages.texts().contains(QStringLiteral("Cannot open the CAD drawing %1.").arg(damaged)));
    QVERIFY(messages.texts().contains(QStringLiteral("The file %1 is not a CAD project.").arg(damaged)));
    QCOMPARE(cad->cadArea->polylines.size(), 1);
    QCOMPARE(cad->cadArea->polylines.first()->segments.first()->end.x, 10.0);
}

void TstUCADFiles::importPlacesBesideTheDrawing_data()
{
    QTest::addColumn<bool>("inch");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    // The drawing reaches x = 200 and starts at y = 10. The import's corner (100, 50) moves by
    // (105, -40) to (205, 10): 5 to the right of the drawing and level with its bottom.
    QTest::newRow("metric") << false << true << 105.0 << -40.0;
    // On an inch profile the gap is 0.2 rather than 5: 100 + 100.2 = 200.2.
    QTest::newRow("inch") << true << true << 100.2 << -40.0;
    // With nothing drawn the corner goes to the origin: 100 - 100 = 0 and 50 - 50 = 0.
    QTest::newRow("into nothing") << false << false << -100.0 << -50.0;
}

void TstUCADFiles::importPlacesBesideTheDrawing()
{
    QFETCH(bool, inch);
    QFETCH(bool, drawn);
    QFETCH(double, dx);
    QFETCH(double, dy);
    if (inch) {
        m_rig.reset();
        m_rig = std::make_unique<ImportRig>("<value name=\"cnc-display-dimension-linear\">1</value>\n");
    }
    QWidget parent;
    std::unique_ptr<UCADCAM> screen;
    UCAD *cad = page(parent, screen);
    if (drawn) {
        // Spans x 0 to 200 and y 10 to 90.
        addPolyline(*cad->cadArea, {line(0, 10, 200, 90)});
    }
    // Lower-left corner (100, 50).
    const QString drawing = m_rig->job(QStringLiteral("square.dxf"));
    // Two lines that meet at (130, 50). The lower-left corner of their bounds is where the first
    // one starts, so its start alone shows the shift.
    writeTestFile(drawing, ImportRig::dxfEntities("0\nLINE\n8\n0\n10\n100\n20\n50\n11\n130\n21\n50\n"
                                                  "0\nLINE\n8\n0\n10\n130\n20\n50\n11\n130\n21\n70\n"));
    cad->importDxf(drawing);
    const int before = drawn ? 1 : 0;
    QTRY_COMPARE(cad->cadArea->polylines.size(), before + 2);
    const KEntitySegment *first = cad->cadArea->polylines.at(before)->segments.first();
    QVERIFY(std::fabs(first->start.x - (100 + dx)) < 1e-9);
    QVERIFY(std::fabs(first->start.y - (50 + dy)) < 1e-9);
    QVERIFY(cad->pageParts->isEmpty());
    QCOMPARE(cad->lastLayers, QStringList{QStringLiteral("0")});
}

void TstUCADFiles::importChoosesTheReaderByFileName()
{
    QWidget parent;
    std::unique_ptr<UCADCAM> screen;
    UCAD *cad = page(parent, screen);
    const QByteArray dxf = ImportRig::line(0, 0, 10, 0);
    const QByteArray plotter = "IN;PU0,0;PD400,0;PU;";
    // A DXF body under a plotter name reaches the plotter reader, which finds no line in it
    // (and the other way round); a folder named like a plotter file changes nothing.
    QVERIFY(QDir().mkpath(m_rig->job(QStringLiteral("x.plt"))));
    // Every body suits the reader its name should choose, and the drawing keeps what came before,
    // so the count goes 1, 2, 3. ".plt" within the file name picks the plotter reader; a name
    // ending in ".Hpgl" and a ".plt" found only in the folder both go to the DXF reader.
    const struct {
        const char *name;
        QByteArray body;
        int polylines;
    } cases[] = {{"drawing.plt.dxf", plotter, 1}, {"drawing.Hpgl", dxf, 2}, {"x.plt/inside.dxf", dxf, 3}};
    for (const auto &c : cases) {
        const QString path = m_rig->job(QLatin1String(c.name));
        writeTestFile(path, c.body);
        cad->importDxf(path);
        QTRY_COMPARE(cad->cadArea->polylines.size(), c.polylines);
        QTRY_VERIFY(!cad->importRead);
    }
    QVERIFY(cad->hpgl);
    QVERIFY(cad->dxf);
    QVERIFY(!cad->cdr);
}

void TstUCADFiles::importOfNoFileOrARefusedOne()
{
    QWidget parent;
    std::unique_ptr<UCADCAM> screen;
    UCAD *cad = page(parent, screen);
    MessageCollector messages;
    emit cad->importButton->released();
    QVERIFY(cad->fileDialog);
    cad->importDxf(m_rig->job(QStringLiteral("missing.dxf")));
    QVERIFY(!cad->fileDialog);
    // Refused at once: a read put off like the next one's would speak first (below).
    QVERIFY(!cad->importRead);
    QVERIFY(cad->cadArea->polylines.isEmpty());

    const QString refused = m_rig->job(QStringLiteral("refused.dxf"));
    writeTestFile(refused, "999\nnot a drawing at all\n");
    cad->importDxf(refused);
    QTRY_VERIFY(!messages.texts().isEmpty());
    // The first message names the refused file, so the missing one brought none. Only the
    // beginning is compared, as the reader's own reason follows the colon.
    QVERIFY(messages.texts().first().startsWith(
        QStringLiteral("Cannot import the drawing %1: ").arg(refused)));
    QVERIFY(cad->cadArea->polylines.isEmpty());
}

void TstUCADFiles::filterBreaksUpAndRemovesRepeats()
{
    QWidget parent;
    std::unique_ptr<UCADCAM> screen;
    UCAD *cad = page(parent, screen);
    CADArea &area = *cad->cadArea;
    KEntityPolyline *rectangle = addPolyline(
        area, {line(0, 0, 10, 0), line(10, 0, 10, 5), line(10, 5, 0, 5), line(0, 5, 0, 0)});
    rectangle->name = QStringLiteral("frame");
    cad->filterEntityList();
    QCOMPARE(area.polylines.size(), 4);
    // After the break-up the original object stays in its place with its name and its first
    // segment; the other three segments get polylines named "cad".
    QCOMPARE(area.polylines.at(0), rectangle);
    QCOMPARE(area.polylines.at(0)->name, QStringLiteral("frame"));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(area.polylines.at(i)->segments.size(), 1);
    for (int i = 1; i < 4; ++i)
        QCOMPARE(area.polylines.at(i)->name, QStringLiteral("cad"));
    // The pieces taken off the end come first: the last segment is the second polyline.
    QCOMPARE(area.polylines.at(1)->segments.first()->start.y, 5.0);
    QCOMPARE(area.polylines.at(1)->segments.first()->end.y, 0.0);

    area.newProject();
    addPolyline(area, {line(20, 0, 30, 0)});
    // The same edge drawn backwards counts as a repeat, and the earlier of the two stays.
    addPolyline(area, {line(30, 0, 20, 0)});
    // A short line inside a longer one, sharing no end, goes; the longer one stays.
    addPolyline(area, {line(42, 0, 44, 0)});
    // The longer line comes after the short one, so the earlier entry is removed this time. Four
    // polylines become two.
    KEntityPolyline *longer = addPolyline(area, {line(40, 0, 50, 0)});
    cad->filterEntityList();
    QCOMPARE(area.polylines.size(), 2);
    QCOMPARE(area.polylines.first()->segments.first()->start.x, 20.0);
    QCOMPARE(area.polylines.last(), longer);
}

void TstUCADFiles::filterMatchesThePlainWalk()
{
    for (const quint32 seed : {1u, 7u, 42u}) {
        QRandomGenerator random(seed);
        QList<KEntityPolyline *> drawing;
        const auto coordinate = [&random] { return double(random.bounded(20)); };
        for (int i = 0; i < 500; ++i) {
            KEntitySegment *s = nullptr;
            switch (random.bounded(4)) {
            case 0:
                s = circle(coordinate(), coordinate(), 1 + random.bounded(2));
                break;
            case 1: {
                const double x = coordinate(), y = coordinate();
                s = arc({x + 2, y}, {x, y + 2}, {x, y}, random.bounded(2) ? 1 : -1,
                        random.bounded(2) ? 0.4142 : -0.4142);
                break;
            }
            // Two of the four cases come here and half of these lines lie on y = 0: about 500 x
            // 1/2 x 1/2 = 125 lines within 20 whole x values, so covered and repeated lines are
            // plentiful.
            default:
                // Lines on a coarse grid, so that many lie on or repeat each other.
                if (random.bounded(2))
                    s = line(coordinate(), 0, coordinate(), 0);
                else
                    s = line(coordinate(), coordinate(), coordinate(), coordinate());
                break;
            }
            drawing.append(looseLine({s}));
        }
        const QList<KEntityPolyline *> expected = plainWalkRemovals(drawing);
        // removeDuplicateSegments() changes the list it is given, so it gets a copy; drawing must
        // stay whole for the count and for the freeing.
        QList<KEntityPolyline *> list = drawing;
        const QList<KEntityPolyline *> removed = UCAD::removeDuplicateSegments(list);
        // Guards against an empty match: two walks that both removed nothing would agree as well.
        QVERIFY2(expected.size() > 20, qPrintable(QString::number(expected.size())));
        // The lists hold pointers, so this asks for the same polylines in the same order, not
        // merely for equal geometry.
        QCOMPARE(removed, expected);
        QCOMPARE(list.size() + removed.size(), drawing.size());
        for (KEntityPolyline *p : drawing)
            qDeleteAll(p->segments);
        qDeleteAll(drawing);
    }
}

void TstUCADFiles::loadPartsAndNewProject()
{
    QWidget parent;
    std::unique_ptr<UCADCAM> screen;
    UCAD *cad = page(parent, screen);
    auto *part = new KImportPart(1, QStringLiteral("layer"));
    auto *a = new KImport2D(KImport2D::Line);
    a->initLine(0, 0, 5, 0);
    auto *b = new KImport2D(KImport2D::Line);
    b->initLine(5, 0, 5, 5);
    part->import_2d->append(a);
    part->import_2d->append(b);
    QVector<KImportPart *> parts{part};
    // Each segment becomes a polyline named "cad", although the part's layer has another name, and
    // the part itself keeps its two segments.
    cad->loadParts(parts);
    QCOMPARE(cad->cadArea->polylines.size(), 2);
    QCOMPARE(cad->cadArea->polylines.first()->name, QStringLiteral("cad"));
    QCOMPARE(part->import_2d->size(), 2);
    // partToPolyline: the part's segments, then its holes depth first, each under its layer.
    auto *hole = new KImportPart(2, QStringLiteral("hole"));
    auto *c = new KImport2D(KImport2D::Line);
    c->initLine(1, 1, 2, 1);
    hole->import_2d->append(c);
    auto *inner = new KImportPart(3, QStringLiteral("inner"));
    auto *d = new KImport2D(KImport2D::Line);
    d->initLine(1.5, 1.2, 1.6, 1.2);
    inner->import_2d->append(d);
    // The hole has a hole of its own, so the walk must go down two levels: 2 segments of the part,
    // 1 of the hole and 1 of the inner one make 4.
    hole->children = new QVector<KImportPart *>{inner};
    part->children = new QVector<KImportPart *>{hole};
    QList<KEntityPolyline *> made;
    partToPolyline(part, &made);
    QCOMPARE(made.size(), 4);
    const char *layers[] = {"layer", "layer", "hole", "inner"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(made.at(i)->name, QLatin1String(layers[i]));
        QCOMPARE(made.at(i)->segments.size(), 1);
    }
    QCOMPARE(made.at(3)->segments.first()->start.x, 1.5);
    for (KEntityPolyline *p : made)
        qDeleteAll(p->segments);
    qDeleteAll(made);
    qDeleteAll(parts);
    // Puts a step on the undo list, so that the emptiness found after newProject() is its doing.
    cad->cadArea->appendUndoADD(cad->cadArea->polylines.first(), 1);
    QVERIFY(!CadUndoList.isEmpty());
    cad->newProject();
    QVERIFY(cad->cadArea->polylines.isEmpty());
    QVERIFY(CadUndoList.isEmpty());
    QVERIFY(CadRedoList.isEmpty());
}

// There is no init(): the conversion tests call the static UCAD::makeCadParts() without a window,
// and only the two hand-over tests build the rig.
class TstUCADParts : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void arcsCutToHalfRadians();
    void shortArcPieces();
    void circleQuarters();
    void bezierCounts_data();
    void bezierCounts();
    void rectangleJoinsAndSharedEdgesOnce();
    void unknownTypeGivesAnEmptyPart();
    void handOverToTheCamPage();
    void handOverToTheTubeScreen();

private:
    std::unique_ptr<ImportRig> m_rig;
};

void TstUCADParts::cleanup()
{
    m_rig.reset();
    qDeleteAll(ucadPartsSegments());
    ucadPartsSegments().clear();
    // Pointers to the two static list pointers, so that the loop can free the parts and the list
    // and also set the pointer to null. The next test then starts without parts of this one;
    // handOverToTheTubeScreen() relies on CadParts being null.
    for (QVector<KImportPart *> **list : {&KCamProject::CadParts, &KCamProject::Cad3dParts}) {
        if (*list)
            qDeleteAll(**list);
        delete *list;
        *list = nullptr;
    }
}

void TstUCADParts::arcsCutToHalfRadians()
{
    const struct {
        double sweep;
        int pieces;
    } arcs[] = {{0.6, 1}, {0.8, 2}, {M_PI, 6}};
    // The counts fit the sweep divided by 0.5 and rounded: 0.6 gives 1.2 and so 1, 0.8 gives 1.6
    // and so 2, a half turn gives 6.28 and so 6.
    for (const auto &a : arcs) {
        KEntitySegment *s = arc({10, 0}, {10 * std::cos(a.sweep), 10 * std::sin(a.sweep)}, {0, 0}, 1, 0);
        QVector<KImportPart *> parts = partsOf(s);
        QCOMPARE(parts.size(), a.pieces);
        for (int i = 0; i < parts.size(); ++i) {
            QCOMPARE(parts.at(i)->path_id, i + 2);
            QCOMPARE(parts.at(i)->import_2d->size(), 1);
            const KImport2D *piece = parts.at(i)->import_2d->first();
            QCOMPARE(piece->action, int(KImport2D::ArcCounterClockwise));
            // The pieces of one arc are equally long: the 0.8 arc makes two of 0.4 rather than one
            // of 0.5 and a rest of 0.3.
            QVERIFY(std::fabs(piece->getArcDeltaAngle() - a.sweep / a.pieces) < 1e-9);
            QVERIFY(std::fabs(piece->rx - 10) < 1e-9);
        }
        // A neighbouring contour would begin at this point, so the last piece has to end on the
        // segment's end or the two would not join there.
        QCOMPARE(parts.last()->import_2d->first()->end.x, s->end.x);
        if (a.pieces == 6) {
            // checkContoursConnection2() joins in place, so the six parts become one with six
            // segments. Half a circle leaves its ends apart, hence not closed.
            checkContoursConnection2(&parts);
            QCOMPARE(parts.size(), 1);
            QCOMPARE(parts.first()->import_2d->size(), 6);
            QVERIFY(!parts.first()->closed);
        }
        qDeleteAll(parts);
    }
}

void TstUCADParts::shortArcPieces()
{
    const double sweep = 2;
    auto log = std::make_unique<LogCapture>();
    // Four pieces of half a radian would each span about 0.001, the whole arc 2 x 0.002 x sin(1),
    // about 0.0034. One segment is left, beginning at the arc's own start.
    KEntitySegment *small = arc({0.002, 0}, {0.002 * std::cos(sweep), 0.002 * std::sin(sweep)}, {0, 0}, 1, 0);
    QVector<KImportPart *> parts = partsOf(small);
    QVERIFY(log->contains(QStringLiteral("(1)length squared()::")));
    QCOMPARE(countSegments(parts), 1);
    QCOMPARE(parts.first()->import_2d->first()->start.x, 0.002);
    qDeleteAll(parts);

    log.reset();
    log = std::make_unique<LogCapture>();
    // A quarter of the size: the whole arc spans only about 0.0008, no segment is made, and the
    // joining pass takes out what empty parts are left.
    KEntitySegment *tiny = arc({0.0005, 0}, {0.0005 * std::cos(sweep), 0.0005 * std::sin(sweep)}, {0, 0}, 1, 0);
    parts = partsOf(tiny);
    QVERIFY(log->contains(QStringLiteral("(2)length squared()::")));
    QCOMPARE(countSegments(parts), 0);
    checkContoursConnection2(&parts);
    QVERIFY(parts.isEmpty());
}

void TstUCADParts::circleQuarters()
{
    for (const double direction : {1.0, -1.0}) {
        KEntitySegment *c = circle(0, 0, 10);
        // Both directions give the same result: clockwise quarters beginning at the top.
        c->direction = direction;
        QVector<KImportPart *> parts = partsOf(c);
        QCOMPARE(parts.size(), 4);
        // Five points for four quarters: quarter i runs from point i to point i + 1, and the last
        // point repeats the first to close the circle.
        const double ends[5][2] = {{0, 10}, {10, 0}, {0, -10}, {-10, 0}, {0, 10}};
        for (int i = 0; i < 4; ++i) {
            const KImport2D *q = parts.at(i)->import_2d->first();
            QCOMPARE(q->action, int(KImport2D::ArcClockwise));
            QCOMPARE(q->start.x, ends[i][0]);
            QCOMPARE(q->start.y, ends[i][1]);
            QCOMPARE(q->end.x, ends[i + 1][0]);
            QCOMPARE(q->end.y, ends[i + 1][1]);
            QCOMPARE(q->rx, 10.0);
        }
        qDeleteAll(parts);
    }
}

void TstUCADParts::bezierCounts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("span");
    QTest::addColumn<bool>("inch");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("lines");
    // Quadratic curves bowing by 5 above their ends.
    QTest::newRow("metric cam") << 3 << 10.0 << false << 2 << 21;
    // A target of 3 takes coarser steps. The two counts for a span of 10 fit two lines per unit, 2
    // x 10 + 1 = 21, and one line per two units, 10 / 2 + 1 = 6.
    QTest::newRow("metric tube") << 3 << 10.0 << false << 3 << 6;
    // In inches there are more lines per unit: 50 x 1 + 1 = 51 for CAM and 5 x 1 + 1 = 6 for the
    // tube.
    QTest::newRow("inch cam") << 3 << 1.0 << true << 2 << 51;
    QTest::newRow("inch tube") << 3 << 1.0 << true << 3 << 6;
    // Ends 0.01 apart lie beyond the merge tolerance: the straight distance counts.
    QTest::newRow("ends 0.01 apart") << 3 << 0.01 << false << 2 << 1;
    // Closed, and nearly so: the control polygon (two legs of about 5) counts, 2 x 10 + 1.
    QTest::newRow("closed") << 3 << 0.0 << false << 2 << 21;
    QTest::newRow("ends 1e-6 apart") << 3 << 1e-6 << false << 2 << 21;
    // A closed cubic over the legs 5, 10 and the square root of 125: round(52.36) + 1.
    QTest::newRow("closed cubic") << 4 << 0.0 << false << 2 << 53;
    // A curve 1e9 long stops at the most pieces.
    QTest::newRow("endless") << 3 << 1e9 << false << 2 << 10000;
}

void TstUCADParts::bezierCounts()
{
    QFETCH(int, type);
    QFETCH(double, span);
    QFETCH(bool, inch);
    QFETCH(int, target);
    QFETCH(int, lines);
    KEntitySegment *curve = type == 3 ? bezier(3, {0, 0}, {span, 0}, {span / 2, 5})
                                      : bezier(4, {0, 0}, {span, 0}, {0, 5}, {10, 5});
    if (type == 4)
        curve->center = {0, 5};
    const KPoint end = curve->end;
    QVector<KImportPart *> parts = partsOf(curve, target, inch);
    QCOMPARE(parts.size(), lines);
    QCOMPARE(countSegments(parts), lines);
    QCOMPARE(parts.first()->import_2d->first()->action, int(KImport2D::Line));
    QCOMPARE(parts.first()->import_2d->first()->start.x, 0.0);
    QCOMPARE(parts.last()->import_2d->first()->end.x, end.x);
    if (lines > 2 && lines < 100) {
        // The middle point of the chain lies on the curve's top (B(1/2) is 2.5 or 3.75 up).
        const KImport2D *middle = parts.at(lines / 2)->import_2d->first();
        QVERIFY(middle->start.y > 2);
    }
    qDeleteAll(parts);
}

void TstUCADParts::rectangleJoinsAndSharedEdgesOnce()
{
    QList<KEntityPolyline *> drawing{
        looseLine({line(0, 0, 10, 0), line(10, 0, 10, 5), line(10, 5, 0, 5), line(0, 5, 0, 0)})};
    QVector<KImportPart *> parts;
    UCAD::makeCadParts(drawing, &parts, 2, false);
    QCOMPARE(parts.size(), 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(parts.at(i)->path_id, i + 2);
    checkContoursDuplicated3(&parts);
    checkContoursConnection2(&parts);
    // The duplicate pass finds nothing to drop in a plain rectangle, and the four sides that meet
    // end to end become one closed part.
    QCOMPARE(parts.size(), 1);
    QVERIFY(parts.first()->closed);
    QCOMPARE(parts.first()->import_2d->size(), 4);

    // A second square sharing the edge x = 10: seven edges, the shared one once.
    drawing.append(looseLine({line(10, 0, 20, 0), line(20, 0, 20, 5), line(20, 5, 10, 5), line(10, 5, 10, 0)}));
    UCAD::makeCadParts(drawing, &parts, 2, false);
    // parts still held the joined rectangle when it was passed in. Eight and not nine shows that
    // makeCadParts() empties the list before it fills it.
    QCOMPARE(parts.size(), 8);
    checkContoursDuplicated3(&parts);
    // The shared edge is drawn upwards in one square and downwards in the other, and still counts
    // as one: 4 + 4 - 1 = 7.
    QCOMPARE(countSegments(parts), 7);
    qDeleteAll(parts);
    for (KEntityPolyline *p : drawing)
        qDeleteAll(p->segments);
    qDeleteAll(drawing);
}

void TstUCADParts::unknownTypeGivesAnEmptyPart()
{
    LogCapture log;
    KEntitySegment *odd = line(0, 0, 1, 1);
    odd->type = 9;
    QVector<KImportPart *> parts = partsOf(odd);
    QVERIFY(log.contains(QStringLiteral("ERROR::Unknown Segment Type:")));
    // A part is still made for the segment, but with nothing in it; the joining pass removes it,
    // so it goes no further.
    QCOMPARE(parts.size(), 1);
    QVERIFY(parts.first()->import_2d->isEmpty());
    checkContoursConnection2(&parts);
    QVERIFY(parts.isEmpty());
}

void TstUCADParts::handOverToTheCamPage()
{
    m_rig = std::make_unique<ImportRig>();
    CADdata.chamfer_type = 2;
    CADdata.chamfer_size = 1.5;
    CADdata.snap_grid = 1;
    CADdata.split_count = 3;
    QWidget parent;
    parent.resize(1366, 768);
    auto screen = std::make_unique<UCADCAM>(&parent, nullptr);
    parent.show();
    screen->showUCAD();
    UCAD *cad = screen->cadPage;
    addPolyline(*cad->cadArea, {line(0, 0, 10, 0), line(10, 0, 10, 5), line(10, 5, 0, 5), line(0, 5, 0, 0)});
    // A polyline without segments has no contour to give; the hand-over drops it from the drawing.
    addPolyline(*cad->cadArea, {});
    emit cad->loadButton->released();
    // The work is put off: directly after the press the hand-over is still under way, and the
    // project is already marked busy.
    QVERIFY(cad->handingOver());
    QVERIFY(KCamProject::projectBusy());
    QTRY_VERIFY(!cad->handingOver());
    QVERIFY(pageSettled(*screen->camPage));
    QVERIFY(!screen->camPage->isHidden());
    QVERIFY(screen->cadPage->isHidden());
    QCOMPARE(KCamProject::CadParts->size(), 1);
    QVERIFY(KCamProject::CadParts->first()->closed);
    QVERIFY(UCAM::Parts && UCAM::Parts->size() == 1);
    // The empty polyline went; the drawing is otherwise as it was.
    QCOMPARE(cad->cadArea->polylines.size(), 1);
    QCOMPARE(cad->cadArea->polylines.first()->segments.size(), 4);

    // The hand-over also stores the settings as text attributes of a core item. snap-xline, which
    // the test does not switch on, is empty there and not "0".
    KXmlItem *item = m_rig->core->getItem(QStringLiteral("cnc-cad-settings1"));
    QVERIFY(item);
    QCOMPARE(item->attribute(QStringLiteral("chamfer-type")), QStringLiteral("2"));
    QCOMPARE(item->attribute(QStringLiteral("chamfer-size")), QStringLiteral("1.5"));
    QCOMPARE(item->attribute(QStringLiteral("snap-grid")), QStringLiteral("1"));
    QCOMPARE(item->attribute(QStringLiteral("split-count")), QStringLiteral("3"));
    QVERIFY(item->attribute(QStringLiteral("snap-xline")).isEmpty());

    // A second load replaces the first hand-over's parts.
    const KImportPart *first = KCamProject::CadParts->first();
    screen->showUCAD();
    // The bottom side now ends at 12 and no longer meets the side at x = 10. The chain is open but
    // still one part, so the count stays 1.
    cad->cadArea->polylines.first()->segments.first()->end.x = 12;
    cad->loadCADProject();
    QTRY_VERIFY(!cad->handingOver());
    QVERIFY(pageSettled(*screen->camPage));
    QCOMPARE(KCamProject::CadParts->size(), 1);
    QVERIFY(KCamProject::CadParts->first() != first);

    // While the project is busy the load only writes its line.
    LogCapture log;
    const KImportPart *kept = KCamProject::CadParts->first();
    // Marked busy by hand to stand for another run. clearBusy() below is needed, because the state
    // is static and would turn down later hand-overs.
    KCamProject::setBusy(QStringLiteral("a held run"));
    cad->loadCADProject();
    QVERIFY(!cad->handingOver());
    QVERIFY(log.contains(QStringLiteral("is not done: the project is busy with")));
    QCOMPARE(KCamProject::CadParts->first(), kept);
    KCamProject::clearBusy();
}

// The tube screen as the cutout editor's host sees it.
class CutoutHost : public QWidget
{
    Q_OBJECT

public:
    int cutouts = 0;
    // -1 means that no list existed when the slot ran. The count is recorded inside the slot to
    // show that the parts were ready before the signal.
    int partsAtCutout = -1;
    bool settingsAtCutout = false;
    ZelCNC *core = nullptr;

public slots:
    void closeCAD() {}
    void addCustomCutout()
    {
        ++cutouts;
        partsAtCutout = KCamProject::Cad3dParts ? KCamProject::Cad3dParts->size() : -1;
        settingsAtCutout = core->getItem(QStringLiteral("cnc-cad3d-cad-settings1")) != nullptr;
    }
};

void TstUCADParts::handOverToTheTubeScreen()
{
    m_rig = std::make_unique<ImportRig>();
    CutoutHost host;
    host.core = m_rig->core.get();
    host.resize(1366, 768);
    auto *cad = new UCAD(&host, nullptr, true);
    connect(cad, SIGNAL(addCustomCutout()), &host, SLOT(addCustomCutout()));
    QSignalSpy toProject(cad, &UCAD::addCADToProject);
    QSignalSpy hide(cad, &UCAD::hideUCAD);
    host.show();
    // A quadratic curve with ends 10 apart: 6 lines for the tube, joined into one part.
    addPolyline(*cad->cadArea, {bezier(3, {0, 0}, {10, 0}, {5, 5})});
    emit cad->loadButton->released();
    QTRY_COMPARE(host.cutouts, 1);
    QCOMPARE(host.partsAtCutout, 1);
    QVERIFY(host.settingsAtCutout);
    QCOMPARE(KCamProject::Cad3dParts->first()->import_2d->size(), 6);
    // The tube's parts go to Cad3dParts alone; CadParts stays null, as cleanup() leaves it.
    QVERIFY(!KCamProject::CadParts);
    QCOMPARE(toProject.count(), 0);
    QCOMPARE(hide.count(), 0);
    QVERIFY(!KCamProject::projectBusy());
    // Deleted by hand while the rig and the host still live; a deleted child leaves its parent, so
    // the host does not delete it again.
    delete cad;
}

ZEL_TEST(TstUCADFiles)
ZEL_TEST(TstUCADParts)
#include "tst_ucad_files.moc"
