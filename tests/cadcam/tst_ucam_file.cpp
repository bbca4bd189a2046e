// CAM project files on the CAM page over a core object that loaded a profile: the open and save
// dialogs (one at a time, the filter, the first job folder), a plate saved and read back with
// its hole, kerf, lead size and a linked sequence behind the wait box, and files that cannot be
// opened, written or are no project files leaving the project as it was; outlines nested up to
// five deep (imported, read into the CAD page or drawn there with the rectangle tool) keeping
// their places and roles through a save and an open on either kerf side, also after a move, a
// turn or nesting and when opened into a page holding another project.
#include "importrig.h"

#include <cad/cadarea.h>
#include <cam/kcamprojectfile.h>
#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <cam/klead.h>
#include <cam/kundorecord.h>
#include <cam/nest/knest.h>
#include <cadcam/camarea.h>
#include <cadcam/kprojectaddcontour.h>
#include <cadcam/kprojectsettings.h>
#include <cadcam/ucad.h>
#include <cadcam/ucadcam.h>
#include <cadcam/ucam.h>
#include <nc/kimport2d.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>
#include <support/debugcollector.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QFileDialog>
#include <QRandomGenerator>
#include <QtTest>

#include <memory>

namespace
{

struct FileHost {
    FileHost()
    {
        parent.resize(1366, 768);
        page = new UCAM(&parent, nullptr);
        parent.show();
    }
    QWidget parent;
    UCAM *page = nullptr;
};

// The drawing `name` of the job folder imported through the panel, the run awaited; true when
// the project then holds one part.
bool importDrawing(ImportRig &rig, UCAM &page, const QString &name)
{
    pressButton(page.addContourButton);
    KProjectAddContour *panel = page.addContour;
    panel->folderSelected(rig.job(name));
    if (!QTest::qWaitFor([panel] { return !panel->reading(); }, 20000))
        return false;
    pressButton(panel->addButton);
    return QTest::qWaitFor(
               [&page] { return !KCamProject::projectBusy() && page.waitBox->isHidden(); },
               20000) &&
           UCAM::Parts && UCAM::Parts->size() == 1;
}

// The plate imported through the panel, the run awaited.
bool importPlate(ImportRig &rig, UCAM &page)
{
    return importDrawing(rig, page, QStringLiteral("b.dxf"));
}

// A closed square outline on layer "0": lower left corner (x, y), side `side` (mm).
QByteArray squareOutline(double x, double y, double side)
{
    return QStringLiteral("0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n%1\n20\n%2\n10\n%3\n20\n%2\n"
                          "10\n%3\n20\n%4\n10\n%1\n20\n%4\n")
        .arg(x)
        .arg(y)
        .arg(x + side)
        .arg(y + side)
        .toLatin1();
}

// A circle on layer "0": centre (x, y), radius `r` (mm).
QByteArray circleOutline(double x, double y, double r)
{
    return QStringLiteral("0\nCIRCLE\n8\n0\n10\n%1\n20\n%2\n40\n%3\n")
        .arg(x)
        .arg(y)
        .arg(r)
        .toLatin1();
}

// An outline of a nesting test: its width (which tells it from the others) and its depth in the
// drawing, 0 for the outermost.
struct NestedSquare {
    double side;
    int depth;
};

// Where a nesting test's drawing comes from: the import panel, the CAD page reading the
// drawing file, or the CAD page's rectangle tool.
enum NestedSource { Imported, FromCad, Drawn };
// What happens to the added drawing before the save: nothing, the plate moved, turned a
// quarter left, nested on the sheet, the row's kerf side chosen in the project settings popup
// (added on side 0, the popup left open for the open); or the file opened into a page holding
// another project.
enum NestedEdit { NoEdit, Moved, Turned, Nested, SideInThePopup, OpenedIntoAProject };

// Every part of the project's tree with its depth in the tree.
void collectTree(const QVector<KImportPart *> *parts, int depth,
                 QVector<QPair<const KImportPart *, int>> &out)
{
    if (!parts)
        return;
    for (const KImportPart *part : *parts) {
        out.append({part, depth});
        collectTree(part->children, depth + 1, out);
    }
}

// The box of the points.
QRectF pointsBox(const QVector<QPointF> &points)
{
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const QPointF &p : points) {
        x0 = std::min(x0, p.x());
        y0 = std::min(y0, p.y());
        x1 = std::max(x1, p.x());
        y1 = std::max(y1, p.y());
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

// The box of the part's own segments (its outline as drawn).
QRectF outlineBox(const KImportPart *part)
{
    QVector<QPointF> ends;
    for (const KImport2D *s : qAsConst(*part->import_2d))
        ends << QPointF(s->start.x, s->start.y) << QPointF(s->end.x, s->end.y);
    return pointsBox(ends);
}

// Twice the signed area of a closed path: negative when it runs clockwise.
double signedArea(const KContour *path)
{
    double area = 0;
    const int n = path->vertices.size();
    for (int i = 0; i < n; ++i) {
        const auto &a = path->vertices.at(i);
        const auto &b = path->vertices.at((i + 1) % n);
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

// Checks that every square of `squares` is in the project at its depth with the role of that
// depth: on kerf side 0 a part (even depth) is cut clockwise with its cut path `kerf` outside
// the outline and its lead pierced outside it, a hole (odd depth) counter-clockwise, `kerf`
// inside, pierced inside; any other kerf side takes the inside for the parts and the outside
// for the holes. Empty when all hold, else what failed.
QString nestedRolesFault(const QVector<NestedSquare> &squares, double kerf = 1.0, int kerfSide = 0)
{
    QVector<QPair<const KImportPart *, int>> tree;
    collectTree(UCAM::Parts, 0, tree);
    if (tree.size() != squares.size())
        return QStringLiteral("%1 parts and holes, not %2").arg(tree.size()).arg(squares.size());
    for (const NestedSquare &square : squares) {
        const KImportPart *part = nullptr;
        int depth = -1;
        for (const auto &entry : qAsConst(tree)) {
            if (std::fabs(outlineBox(entry.first).width() - square.side) < 1e-6) {
                part = entry.first;
                depth = entry.second;
            }
        }
        const QString name = QStringLiteral("square %1: ").arg(square.side);
        if (!part)
            return name + QStringLiteral("missing");
        if (depth != square.depth || part->external_count != square.depth)
            return name + QStringLiteral("at depth %1 (counted %2), not %3")
                              .arg(depth)
                              .arg(part->external_count)
                              .arg(square.depth);
        const bool cutOutside = (square.depth % 2 == 0) == (kerfSide == 0);
        if (part->external_() != cutOutside)
            return name + QStringLiteral("has the wrong role");
        if (part->OutContours.size() != 1 || part->OutContours.first()->vertices.size() < 4)
            return name + QStringLiteral("has %1 cut paths").arg(part->OutContours.size());
        const KContour *path = part->OutContours.first();
        if ((signedArea(path) < 0) != cutOutside)
            return name + QStringLiteral("is cut the wrong way round");
        const QRectF outline = outlineBox(part);
        const double grow = cutOutside ? kerf : -kerf;
        const QRectF expected = outline.adjusted(-grow, -grow, grow, grow);
        QVector<QPointF> vertices;
        for (const auto &v : path->vertices)
            vertices << QPointF(v.x, v.y);
        const QRectF cut = pointsBox(vertices);
        if (std::fabs(cut.left() - expected.left()) > 1e-6 ||
            std::fabs(cut.top() - expected.top()) > 1e-6 ||
            std::fabs(cut.right() - expected.right()) > 1e-6 ||
            std::fabs(cut.bottom() - expected.bottom()) > 1e-6)
            return name + QStringLiteral("has its kerf on the wrong side: (%1, %2) to (%3, %4)")
                              .arg(cut.left())
                              .arg(cut.top())
                              .arg(cut.right())
                              .arg(cut.bottom());
        if (part->leads.isEmpty())
            return name + QStringLiteral("has no lead");
        const KLead *lead = part->leads.first();
        if (const_cast<KImportPart *>(part)->isInside(lead->x0, lead->y0) == cutOutside)
            return name + QStringLiteral("has its lead on the wrong side");
    }
    return QString();
}

// Kerf 1, lead size 8 and a sheet the plate fits on.
QByteArray RoadItemsForFiles()
{
    return "<value name=\"cnc-interface-hpgl-import\" kerf=\"1\" lead_size=\"8\">0</value>\n"
           "<value name=\"cnc-cfg-nesting\" sheet_x=\"1000\" sheet_y=\"1000\" "
           "distance=\"0.2\">0</value>\n";
}

// The first vertex of every entry's cut path, in sequence order.
QVector<QPointF> sequenceStarts()
{
    QVector<QPointF> starts;
    for (const KSequencePart *entry : qAsConst(SequenceList)) {
        if (!entry->path || entry->path->vertices.isEmpty())
            return {};
        starts.append(QPointF(entry->path->vertices.first().x, entry->path->vertices.first().y));
    }
    return starts;
}

} // namespace

Q_DECLARE_METATYPE(NestedSquare)

class TstUCAMFile : public QObject
{
    Q_OBJECT

private slots:
    void dialogs();
    void saveAndLoad();
    void badFilesKeepTheProject_data();
    void badFilesKeepTheProject();
    void saveOntoADirectory();
    void reorderedSequenceComesBack();
    void factoryProfileRoad();
    void nestedIslandsKeepTheirRoles_data();
    void nestedIslandsKeepTheirRoles();
    void saveRemovesItsLeftovers();
    void movedOrClosedDuringASave_data();
    void movedOrClosedDuringASave();
};

void TstUCAMFile::dialogs()
{
    ImportRig rig;
    FileHost host;
    UCAM &page = *host.page;
    pressButton(page.openProjectButton);
    QList<QFileDialog *> shown = page.findChildren<QFileDialog *>();
    QCOMPARE(shown.size(), 1);
    QFileDialog *dialog = shown.first();
    QCOMPARE(page.fileDialog, dialog);
    QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("VEstrum CAM files (*.ucam)")});
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(rig.jobs).canonicalPath());
    // Shown: the open and the save button do nothing.
    pressButton(page.openProjectButton);
    pressButton(page.saveProjectButton);
    QCOMPARE(page.fileDialog, dialog);
    emit dialog->rejected();
    QVERIFY(!page.fileDialog);
    pressButton(page.saveProjectButton);
    QVERIFY(page.fileDialog && page.fileDialog != dialog);
    QCOMPARE(page.fileDialog->acceptMode(), QFileDialog::AcceptSave);
}

void TstUCAMFile::saveAndLoad()
{
    ImportRig rig(RoadItemsForFiles());
    FileHost host;
    UCAM &page = *host.page;
    QVERIFY(importPlate(rig, page));
    const int entries = SequenceList.size();
    QVERIFY(entries > 0);
    const QPointF start(SequenceList.last()->path->vertices.first().x,
                        SequenceList.last()->path->vertices.first().y);
    pressButton(page.saveProjectButton);
    QVERIFY(page.fileDialog);
    emit page.fileDialog->fileSelected(rig.job(QStringLiteral("job1")));
    QVERIFY(!page.fileDialog);
    QVERIFY(pageSettled(page));
    const QString path = rig.job(QStringLiteral("job1.ucam"));
    QVERIFY(QFileInfo(path).isFile());

    pressButton(page.newProjectButton);
    QVERIFY(UCAM::Parts->isEmpty());
    rig.core->hpgl_kerf = 0.25;
    rig.core->hpgl_lead_size = 3;

    pressButton(page.openProjectButton);
    emit page.fileDialog->fileSelected(path);
    QVERIFY(page.projectLoading);
    QVERIFY(page.waitBox->isVisible());
    {
        // A second load meanwhile reads nothing.
        DebugCollector log;
        page.loadJProject(path);
        QVERIFY(DebugCollector::lines().join('\n').contains(
            QStringLiteral("LoadCamProjectProcess==true ?? double click?")));
    }
    QVERIFY(pageSettled(page));
    QVERIFY(!page.projectLoading);
    QCOMPARE(UCAM::Parts->size(), 1);
    QVERIFY(UCAM::Parts->first()->children && UCAM::Parts->first()->children->size() == 1);
    QCOMPARE(double(rig.core->hpgl_kerf), 1.0);
    QCOMPARE(double(rig.core->hpgl_lead_size), 8.0);
    QCOMPARE(SequenceList.size(), entries);
    for (const KSequencePart *entry : qAsConst(SequenceList))
        QVERIFY(entry->part && entry->path);
    QCOMPARE(SequenceList.last()->path->vertices.first().x, start.x());
    QCOMPARE(SequenceList.last()->path->vertices.first().y, start.y());
    QVERIFY(UndoList.isEmpty() && RedoList.isEmpty());
}

void TstUCAMFile::badFilesKeepTheProject_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("random bytes") << "random"
                                  << "%1 is not a CAM project file.";
    QTest::newRow("text JSON") << "text"
                               << "%1 is not a CAM project file.";
    QTest::newRow("truncated") << "truncated"
                               << "%1 is not a CAM project file.";
    QTest::newRow("a directory") << "directory"
                                 << "Cannot open the CAM project %1: ";
}

void TstUCAMFile::badFilesKeepTheProject()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    ImportRig rig(RoadItemsForFiles());
    FileHost host;
    UCAM &page = *host.page;
    QVERIFY(importPlate(rig, page));
    KImportPart *plate = UCAM::Parts->first();
    const QList<KSequencePart *> sequence = SequenceList;
    const int undo = UndoList.size();

    const QString path = rig.job(QStringLiteral("bad.ucam"));
    if (kind == "random") {
        QRandomGenerator random(1206);
        QByteArray bytes(300, Qt::Uninitialized);
        for (char &c : bytes)
            c = char(random.bounded(256));
        QVERIFY(writeTestFile(path, bytes));
    } else if (kind == "text") {
        QVERIFY(writeTestFile(path, "{\"kerf\": 1, \"parts_list\": [], \"sequence_list\": []}"));
    } else if (kind == "truncated") {
        QList<KSequencePart *> none;
        const QByteArray whole =
            KCamProjectFile::toBytes(KCamProjectFile::projectObject(1, 8, *UCAM::Parts, &none));
        QVERIFY(writeTestFile(path, whole.left(whole.size() - 9)));
    } else {
        QVERIFY(QDir().mkpath(path));
    }
    MessageCollector messages;
    page.loadJProject(path);
    QVERIFY(pageSettled(page));
    QVERIFY(!page.projectLoading);
    QCOMPARE(UCAM::Parts->size(), 1);
    QCOMPARE(UCAM::Parts->first(), plate);
    QCOMPARE(SequenceList, sequence);
    QCOMPARE(UndoList.size(), undo);
    QCOMPARE(messages.messages().size(), 1);
    QVERIFY2(messages.texts().first().startsWith(message.arg(path)),
             qPrintable(messages.texts().first()));
    QCOMPARE(messages.messages().first().level, 1);
}

void TstUCAMFile::saveOntoADirectory()
{
    ImportRig rig(RoadItemsForFiles());
    FileHost host;
    UCAM &page = *host.page;
    QVERIFY(importPlate(rig, page));
    const QString path = rig.job(QStringLiteral("job1.ucam"));
    QVERIFY(QDir().mkpath(path + QStringLiteral("/kept")));
    MessageCollector messages;
    page.saveJProject(rig.job(QStringLiteral("job1")));
    QVERIFY(pageSettled(page));
    QVERIFY(QFileInfo(path + QStringLiteral("/kept")).isDir());
    QCOMPARE(messages.messages().size(), 1);
    QVERIFY2(messages.texts().first().startsWith(
                 QStringLiteral("Cannot save the CAM project %1: ").arg(path)),
             qPrintable(messages.texts().first()));
    QCOMPARE(messages.messages().first().level, 1);
}

void TstUCAMFile::reorderedSequenceComesBack()
{
    ImportRig rig(RoadItemsForFiles());
    FileHost host;
    UCAM &page = *host.page;
    QVERIFY(importPlate(rig, page));
    // A second plate beside the first, then the sequence rebuilt, as its toolbar rebuilds it
    // before the operator orders it.
    pressButton(page.addContour->addButton);
    QVERIFY(pageSettled(page));
    QCOMPARE(UCAM::Parts->size(), 2);
    page.generateSequenceList(&SequenceList);
    QVERIFY(!ProjectChanged.load());
    // The second plate's entries first.
    KImportPart *plate2 = UCAM::Parts->at(1);
    QList<KSequencePart *> first, second;
    for (KSequencePart *entry : qAsConst(SequenceList)) {
        const bool onSecond =
            entry->part == plate2 || (plate2->children && plate2->children->contains(entry->part));
        (onSecond ? second : first).append(entry);
    }
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    SequenceList = second + first;
    const QVector<QPointF> order = sequenceStarts();
    QCOMPARE(order.size(), SequenceList.size());

    const QString path = rig.job(QStringLiteral("order.ucam"));
    page.saveJProject(path);
    QVERIFY(pageSettled(page));
    pressButton(page.newProjectButton);
    QVERIFY(SequenceList.isEmpty());
    page.loadJProject(path);
    QVERIFY(page.waitBox->isVisible());
    QVERIFY(pageSettled(page));
    QCOMPARE(UCAM::Parts->size(), 2);
    QCOMPARE(sequenceStarts(), order);
    for (const KSequencePart *entry : qAsConst(SequenceList))
        QVERIFY(entry->part);
}

void TstUCAMFile::factoryProfileRoad()
{
    // The operator's road on the factory profile: the kerf set in the popup (from its 0.75), the project saved,
    // a new one, the file opened again, and the kerf still there after a restart.
    ImportRig rig(QByteArray(), QStringLiteral("default"));
    const QString path = rig.job(QStringLiteral("job1.ucam"));
    {
        FileHost host;
        UCAM &page = *host.page;
        QVERIFY(importPlate(rig, page));
        const int holes =
            UCAM::Parts->first()->children ? UCAM::Parts->first()->children->size() : 0;
        QCOMPARE(holes, 1);
        const QPointF low = page.projectMin, high = page.projectMax;
        pressButton(page.settingsButton);
        KProjectSettings *popup = page.projectSettings;
        QVERIFY(popup->isVisible());
        pressButton(popup->kerfPlusButton);
        QVERIFY(pageSettled(page));
        pressButton(popup->kerfPlusButton);
        QVERIFY(pageSettled(page));
        QCOMPARE(popup->kerfDisplay->text(), QStringLiteral("0.760"));
        pressButton(popup->closeButton);

        pressButton(page.saveProjectButton);
        QVERIFY(page.fileDialog);
        emit page.fileDialog->fileSelected(path);
        QVERIFY(pageSettled(page));
        QVERIFY(QFileInfo(path).isFile());
        pressButton(page.newProjectButton);
        QVERIFY(UCAM::Parts->isEmpty());
        pressButton(page.openProjectButton);
        QVERIFY(page.fileDialog);
        emit page.fileDialog->fileSelected(path);
        QVERIFY(pageSettled(page));
        QCOMPARE(UCAM::Parts->size(), 1);
        QVERIFY(UCAM::Parts->first()->children);
        QCOMPARE(UCAM::Parts->first()->children->size(), holes);
        QCOMPARE(page.projectMin, low);
        QCOMPARE(page.projectMax, high);
        QVERIFY(!SequenceList.isEmpty());
        for (const KSequencePart *entry : qAsConst(SequenceList))
            QVERIFY(entry->part && entry->path);
        QCOMPARE(rig.core->importKerf(), 0.76);
    }
    // The next start reads the profile from disk.
    rig.core.reset();
    rig.core.reset(new ImportCore);
    rig.core->loadXMLs();
    QCOMPARE(rig.core->importKerf(), 0.76);
}

void TstUCAMFile::nestedIslandsKeepTheirRoles_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QByteArray>("drawing");
    QTest::addColumn<QVector<QRectF>>("drawn");
    QTest::addColumn<QVector<NestedSquare>>("squares");
    QTest::addColumn<bool>("factory");
    QTest::addColumn<int>("kerfSide");
    QTest::addColumn<int>("edit");
    // Squares 200, 120 and 40 mm, one inside the next.
    const QByteArray nested =
        squareOutline(20, 10, 200) + squareOutline(60, 50, 120) + squareOutline(100, 90, 40);
    const QVector<QRectF> nestedDrawn{{20, 10, 200, 200}, {60, 50, 120, 120}, {100, 90, 40, 40}};
    const QVector<NestedSquare> nestedRoles{{200, 0}, {120, 1}, {40, 2}};
    // A 300 mm plate with a 110 mm and a 60 mm hole; a 50 mm part lies in the larger hole.
    const QByteArray plate = squareOutline(15, 25, 300) + squareOutline(35, 45, 110) +
                             squareOutline(200, 60, 60) + squareOutline(65, 75, 50);
    const QVector<QRectF> plateDrawn{
        {15, 25, 300, 300}, {35, 45, 110, 110}, {200, 60, 60, 60}, {65, 75, 50, 50}};
    const QVector<NestedSquare> plateRoles{{300, 0}, {110, 1}, {60, 1}, {50, 2}};
    // A 40 mm disc in a round hole of 120 mm in a 300 mm plate.
    const QByteArray disc =
        squareOutline(15, 25, 300) + circleOutline(100, 100, 60) + circleOutline(100, 100, 20);
    const QVector<NestedSquare> discRoles{{300, 0}, {120, 1}, {40, 2}};
    const QVector<QRectF> none;
    auto row = [&](const char *name, int source, const QByteArray &drawing,
                   const QVector<QRectF> &drawn, const QVector<NestedSquare> &roles,
                   bool factory = false, int kerfSide = 0, int edit = NoEdit) {
        QTest::newRow(name) << source << drawing << drawn << roles << factory << kerfSide << edit;
    };
    row("three nested squares imported", Imported, nested, none, nestedRoles);
    row("three nested squares from the CAD page", FromCad, nested, none, nestedRoles);
    row("a part in a hole of a plate imported", Imported, plate, none, plateRoles);
    row("a part in a hole of a plate from the CAD page", FromCad, plate, none, plateRoles);
    row("a disc in a round hole imported", Imported, disc, none, discRoles);
    row("a disc in a round hole from the CAD page", FromCad, disc, none, discRoles);
    // The factory profile (kerf 0.75, lead size 5, its sheet), the outlines drawn with the
    // CAD page's rectangle tool and handed over by its key.
    row("three nested squares drawn, factory profile", Drawn, {}, nestedDrawn, nestedRoles, true);
    row("a part in a hole of a plate drawn, factory profile", Drawn, {}, plateDrawn, plateRoles,
        true);
    // Cut on the inside: the parts take the kerf and the lead inside, the holes outside.
    row("three nested squares drawn, kerf inside", Drawn, {}, nestedDrawn, nestedRoles, true, 1);
    row("a part in a hole of a plate imported, kerf inside", Imported, plate, none, plateRoles,
        false, 1);
    // Any side other than 0 is the inside.
    row("three nested squares from the CAD page, kerf side 2", FromCad, nested, none,
        nestedRoles, false, 2);
    // Saved after an edit of the plate or after nesting, opened into a page holding a project.
    row("a part in a hole of a plate drawn, moved", Drawn, {}, plateDrawn, plateRoles, true, 0,
        Moved);
    row("a part in a hole of a plate drawn, turned a quarter", Drawn, {}, plateDrawn, plateRoles,
        true, 0, Turned);
    row("a part in a hole of a plate drawn, nested", Drawn, {}, plateDrawn, plateRoles, true, 0,
        Nested);
    row("three nested squares imported, kerf inside, nested", Imported, nested, none,
        nestedRoles, false, 1, Nested);
    // The file's two levels met twice: a part in a hole in a part in a hole in a plate.
    const QVector<QRectF> fiveDrawn{{0, 0, 400, 400},
                                    {40, 30, 320, 320},
                                    {80, 70, 240, 240},
                                    {120, 110, 160, 160},
                                    {160, 150, 80, 80}};
    row("five nested squares drawn, factory profile", Drawn, {}, fiveDrawn,
        {{400, 0}, {320, 1}, {240, 2}, {160, 3}, {80, 4}}, true);
    row("three nested squares drawn, kerf inside from the popup", Drawn, {}, nestedDrawn,
        nestedRoles, true, 1, SideInThePopup);
    row("a part in a hole of a plate imported, kerf inside from the popup", Imported, plate,
        none, plateRoles, false, 1, SideInThePopup);
    row("a part in a hole of a plate drawn, opened into a project", Drawn, {}, plateDrawn,
        plateRoles, true, 0, OpenedIntoAProject);
}

void TstUCAMFile::nestedIslandsKeepTheirRoles()
{
    QFETCH(int, source);
    QFETCH(QByteArray, drawing);
    QFETCH(QVector<QRectF>, drawn);
    QFETCH(QVector<NestedSquare>, squares);
    QFETCH(bool, factory);
    QFETCH(int, kerfSide);
    QFETCH(int, edit);
    ImportRig rig(factory ? QByteArray() : RoadItemsForFiles(),
                  factory ? QStringLiteral("default") : QString());
    const int addedSide = edit == SideInThePopup ? 0 : kerfSide;
    rig.core->setGVariable(8751, addedSide);
    const double kerf = factory ? 0.75 : 1.0;
    QCOMPARE(rig.core->importKerf(), kerf);
    const QString drawingFile = rig.job(QStringLiteral("nested.dxf"));
    QVERIFY(writeTestFile(drawingFile, ImportRig::dxfEntities(drawing)));
    QWidget parent;
    parent.resize(1366, 768);
    auto screen = std::make_unique<UCADCAM>(&parent, nullptr);
    parent.show();
    UCAM &page = *screen->camPage;
    if (source == Imported) {
        QVERIFY(importDrawing(rig, page, QStringLiteral("nested.dxf")));
    } else {
        screen->showUCAD();
        UCAD *cad = screen->cadPage;
        if (source == FromCad) {
            // Read into the page; it keeps a line or a quarter of a circle a polyline: four
            // an outline.
            cad->importDxf(drawingFile);
            QTRY_COMPARE(cad->cadArea->polylines.size(), 4 * squares.size());
        } else {
            // Each outline from one corner to the opposite one with the rectangle tool; the
            // page keeps each of its sides a polyline.
            for (const QRectF &r : qAsConst(drawn)) {
                cad->cadArea->initCurrentRect(r.left(), r.top());
                cad->cadArea->saveCurrentRect(r.right(), r.bottom());
            }
            QCOMPARE(cad->cadArea->polylines.size(), 4 * drawn.size());
        }
        emit cad->loadButton->released();
        QTRY_VERIFY(!cad->handingOver());
        QVERIFY(pageSettled(page));
        QVERIFY(!page.isHidden());
        QVERIFY(UCAM::Parts && UCAM::Parts->size() == 1);
    }
    // As the drawing came: the roles the open must give back.
    QString fault = nestedRolesFault(squares, kerf, addedSide);
    QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("added: ") + fault));

    auto outlines = [] {
        QVector<QPair<const KImportPart *, int>> tree;
        collectTree(UCAM::Parts, 0, tree);
        QVector<QRectF> boxes;
        for (const auto &entry : qAsConst(tree))
            boxes.append(outlineBox(entry.first));
        return boxes;
    };
    const QVector<QRectF> added = outlines();
    if (edit == Moved || edit == Turned) {
        page.camArea->selectionMode = CAMArea::CAM_SELECT_PART;
        page.camArea->selection.clear();
        page.camArea->appendSelectedParts(UCAM::Parts->first(), false);
        page.camArea->updateHighlight();
        if (edit == Moved) {
            page.moveLengthDisplay->setText(QStringLiteral("12.5"));
            page.slotMoveRight();
        } else {
            page.rotateAngleDisplay->setText(QStringLiteral("90"));
            page.slotRotateLeft();
        }
        QVERIFY(pageSettled(page));
    } else if (edit == SideInThePopup) {
        pressButton(page.settingsButton);
        QVERIFY(page.projectSettings->isVisible());
        pressButton(kerfSide == 0 ? page.projectSettings->externalButton
                                  : page.projectSettings->internalButton);
        QVERIFY(pageSettled(page));
        QCOMPARE(rig.core->getIVariable(8751), kerfSide);
    } else if (edit == Nested) {
        page.nestSeed = 5;
        page.startNest();
        QVERIFY(page.nestRun);
        QSignalSpy done(page.nestRun, &KNest::finished);
        QVERIFY(done.wait(120000));
        QTRY_VERIFY(!page.nestRun && !KCamProject::projectBusy());
        QVERIFY(pageSettled(page));
    }
    const QVector<QRectF> saved = outlines();
    if (edit != NoEdit && edit != OpenedIntoAProject) {
        // The edits of the drawing moved it.
        QVERIFY(edit == SideInThePopup || saved != added);
        fault = nestedRolesFault(squares, kerf, kerfSide);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("edited: ") + fault));
    }

    const QString path = rig.job(QStringLiteral("nested.ucam"));
    page.saveJProject(path);
    QVERIFY(pageSettled(page));
    pressButton(page.newProjectButton);
    QVERIFY(UCAM::Parts->isEmpty());
    if (edit == OpenedIntoAProject)
        QVERIFY(importPlate(rig, page));
    page.loadJProject(path);
    QVERIFY(pageSettled(page));
    QVERIFY(!page.projectLoading);
    QCOMPARE(UCAM::Parts->size(), 1);
    QCOMPARE(outlines(), saved);
    fault = nestedRolesFault(squares, kerf, kerfSide);
    QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("opened: ") + fault));
    for (const KSequencePart *entry : qAsConst(SequenceList))
        QVERIFY(entry->part && entry->path);
}

void TstUCAMFile::saveRemovesItsLeftovers()
{
    // What saves killed before their rename left beside job1.ucam, and files that only look so.
    ImportRig rig(RoadItemsForFiles());
    FileHost host;
    UCAM &page = *host.page;
    QVERIFY(importPlate(rig, page));
    const QString path = rig.job(QStringLiteral("job1.ucam"));
    QVERIFY(writeTestFile(path + QStringLiteral(".AbCdEf"), QByteArray(90000, 'x')));
    QVERIFY(writeTestFile(path + QStringLiteral(".qWeRtY"), "x"));
    const QStringList kept = {QStringLiteral("job1.ucam.bak"), QStringLiteral("job1.ucam.Ab1dEf"),
                              QStringLiteral("job2.ucam.AbCdEf"),
                              QStringLiteral("job1.ucam.AbCdEfG")};
    for (const QString &name : kept)
        QVERIFY(writeTestFile(rig.job(name), "kept"));
    QVERIFY(QDir().mkpath(path + QStringLiteral(".FoLdEr")));
    page.saveJProject(rig.job(QStringLiteral("job1")));
    QVERIFY(pageSettled(page));
    QVERIFY(QFileInfo(path).isFile());
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".AbCdEf")));
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".qWeRtY")));
    for (const QString &name : kept)
        QVERIFY2(QFileInfo(rig.job(name)).isFile(), qPrintable(name));
    QVERIFY(QFileInfo(path + QStringLiteral(".FoLdEr")).isDir());
}

void TstUCAMFile::movedOrClosedDuringASave_data()
{
    QTest::addColumn<bool>("close");
    QTest::newRow("a move pressed") << false;
    QTest::newRow("the page deleted") << true;
}

// While a save runs a move changes nothing; a page deleted then waits for the save, frees its
// project and clears the gate. Either way the file holds the whole project as it was when the
// save began.
void TstUCAMFile::movedOrClosedDuringASave()
{
    QFETCH(bool, close);
    ImportRig rig(RoadItemsForFiles());
    const QString path = rig.job(QStringLiteral("during.ucam"));
    QPointF low, high;
    int entries = 0;
    {
        FileHost host;
        UCAM &page = *host.page;
        QVERIFY(importPlate(rig, page));
        low = page.projectMin;
        high = page.projectMax;
        entries = SequenceList.size();
        QVERIFY(entries > 0);
        page.camArea->selectionMode = CAMArea::CAM_SELECT_PART;
        page.camArea->appendSelectedParts(UCAM::Parts->first(), false);
        page.camArea->updateHighlight();
        page.moveLengthDisplay->setText(QStringLiteral("12.5"));
        const int undo = UndoList.size();
        page.saveJProject(path);
        QVERIFY(KCamProject::projectBusy());
        if (!close) {
            page.slotMoveRight();
            QVERIFY(pageSettled(page));
            QCOMPARE(UndoList.size(), undo);
            QCOMPARE(page.projectMin, low);
        }
    }
    QVERIFY(!KCamProject::projectBusy());
    QVERIFY(!UCAM::Parts);
    QVERIFY(SequenceList.isEmpty());

    FileHost host;
    UCAM &page = *host.page;
    page.loadJProject(path);
    QVERIFY(pageSettled(page));
    QCOMPARE(UCAM::Parts->size(), 1);
    QVERIFY(UCAM::Parts->first()->children);
    QCOMPARE(UCAM::Parts->first()->children->size(), 1);
    QCOMPARE(page.projectMin, low);
    QCOMPARE(page.projectMax, high);
    QCOMPARE(SequenceList.size(), entries);
    for (const KSequencePart *entry : qAsConst(SequenceList))
        QVERIFY(entry->part && entry->path);
}

ZEL_TEST(TstUCAMFile)
#include "tst_ucam_file.moc"
