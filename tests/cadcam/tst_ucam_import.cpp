// The CAM page's drawing import panel on a core object that loaded a profile: the panel's
// toggle and the canvas making room for it, the add press recording the drawing's name (not an
// empty one) and starting an import run, nothing added while a read or a run goes on; and the
// road from a drawing to the machine's job: the CAD/CAM screen over its work screen, the panel,
// the plate chosen, added, accepted, the job written and loaded, the work screen shown again,
// on a fixture profile and on the factory profile.
#include "importrig.h"

#include <cam/camsequence.h>
#include <cam/importlayers.h>
#include <cam/kimportpart.h>
#include <cam/kprojectrun.h>
#include <cadcam/camarea.h>
#include <cadcam/kprojectaddcontour.h>
#include <cadcam/ucadcam.h>
#include <cadcam/ucam.h>
#include <nc/zeljob.h>
#include <screen/kruler.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QListWidget>
#include <QRegularExpression>
#include <QFileDialog>
#include <QSvgRenderer>
#include <QtTest>

#include <cmath>

namespace
{

// The fixture machine of the road: kerf 1, lead size 8, a sheet the plate fits on.
const QByteArray RoadItems =
    "<value name=\"cnc-interface-hpgl-import\" kerf=\"1\" lead_size=\"8\">0</value>\n"
    "<value name=\"cnc-cfg-nesting\" sheet_x=\"1000\" sheet_y=\"1000\" distance=\"0.2\">0</value>\n";

// The page in a 1366 x 768 parent, shown.
struct PageHost {
    explicit PageHost(QSize size = QSize(1366, 768))
    {
        parent.resize(size);
        page = new UCAM(&parent, nullptr);
        parent.show();
    }
    QWidget parent;
    UCAM *page = nullptr;
};

bool readDone(KProjectAddContour *panel)
{
    return QTest::qWaitFor([panel] { return !panel->reading(); }, 20000);
}

// The pierce points of a job (its "G90 G0" moves to a lead), in the project's coordinates.
QList<QPointF> roadPierces(const QByteArray &text, QPointF origin)
{
    QList<QPointF> points;
    const QRegularExpression move(QStringLiteral("G90 G0 X(-?[0-9.]+) Y(-?[0-9.]+)"));
    auto it = move.globalMatch(QString::fromLatin1(text));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        points << QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) + origin;
    }
    return points;
}

// The largest X and Y word of a job, and whether any is below 0.
QPointF roadLargestWords(const QByteArray &text, bool *negative)
{
    QPointF largest(0, 0);
    *negative = false;
    const QRegularExpression word(QStringLiteral("([XY])(-?[0-9.]+)"));
    auto it = word.globalMatch(QString::fromLatin1(text));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const double v = m.captured(2).toDouble();
        *negative = *negative || v < 0;
        if (m.captured(1) == QLatin1String("X"))
            largest.setX(std::max(largest.x(), v));
        else
            largest.setY(std::max(largest.y(), v));
    }
    return largest;
}

// A closed rectangle and a circle of a DXF drawing on layer "0".
QByteArray roadRectangle(double x, double y, double w, double h)
{
    return QStringLiteral("0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n%1\n20\n%2\n10\n%3\n20\n%2\n"
                          "10\n%3\n20\n%4\n10\n%1\n20\n%4\n")
        .arg(x)
        .arg(y)
        .arg(x + w)
        .arg(y + h)
        .toLatin1();
}

QByteArray roadCircle(double cx, double cy, double r)
{
    return QStringLiteral("0\nCIRCLE\n8\n0\n10\n%1\n20\n%2\n40\n%3\n")
        .arg(cx)
        .arg(cy)
        .arg(r)
        .toLatin1();
}

// The CAD/CAM screen of the road over its work screen, a drawing chosen in the import panel's
// file dialog and added with +, the run ended.
struct RoadScreen {
    RoadScreen()
    {
        workScreen.resize(1366, 768);
        workScreen.show();
        screen = new UCADCAM(&workScreen, nullptr);
        screen->show();
        page = screen->camPage;
    }
    bool add(const QString &drawing)
    {
        if (page->addContour->isHidden())
            pressButton(page->addContourButton);
        KProjectAddContour *panel = page->addContour;
        if (!panel->isVisible() || !readDone(panel))
            return false;
        panel->slotFolderSelect();
        if (!panel->fileDialog)
            return false;
        emit panel->fileDialog->fileSelected(drawing);
        if (!readDone(panel))
            return false;
        pressButton(panel->addButton);
        return QTest::qWaitFor(
            [this] { return !KCamProject::projectBusy() && page->waitBox->isHidden(); }, 20000);
    }
    QWidget workScreen;
    UCADCAM *screen = nullptr;
    UCAM *page = nullptr;
};

} // namespace

class TstUCAMImport : public QObject
{
    Q_OBJECT

private slots:
    void panelToggle_data();
    void panelToggle();
    void addRecordsTheDrawing_data();
    void addRecordsTheDrawing();
    void addDuringAReadDoesNothing();
    void drawingToJob_data();
    void drawingToJob();
    void factoryProfileCutsEveryContour();
    void tickThatCutsNothingWritesNothing_data();
    void tickThatCutsNothingWritesNothing();
    void shortLeadsToldOnceARun();
};

void TstUCAMImport::panelToggle_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("shown");
    QTest::addColumn<QRect>("hidden");
    // The canvas shrinks from the left by the panel's width, the vertical ruler at its edge.
    QTest::newRow("landscape") << QSize(1366, 768) << QRect(435, 66, 883, 680)
                               << QRect(22, 66, 1296, 680);
    // The panel above the canvas: the top bar's 48 and the panel's 480.
    QTest::newRow("portrait") << QSize(768, 1366) << QRect(22, 528, 746, 768)
                              << QRect(22, 48, 746, 1248);
}

void TstUCAMImport::panelToggle()
{
    QFETCH(QSize, size);
    QFETCH(QRect, shown);
    QFETCH(QRect, hidden);
    ImportRig rig;
    PageHost host(size);
    UCAM &page = *host.page;
    QVERIFY(page.addContour->isHidden());
    QCOMPARE(page.camArea->geometry(), hidden);
    page.libButton->setValue(1, true);
    pressButton(page.addContourButton);
    QVERIFY(page.addContour->isVisible());
    QCOMPARE(page.addContourButton->value, 1.0);
    QCOMPARE(page.libButton->value, 0.0);
    QCOMPARE(page.camArea->geometry(), shown);
    QCOMPARE(page.verticalRuler->geometry().right() + 1, shown.left());
    QCOMPARE(page.addContour->indicatorButton, page.addContourButton);
    // Shown, it lists the job folder.
    QCOMPARE(page.addContour->fileList->count(), 2);
    pressButton(page.addContourButton);
    QVERIFY(page.addContour->isHidden());
    QCOMPARE(page.addContourButton->value, 0.0);
    QCOMPARE(page.camArea->geometry(), hidden);
    // Its close button gives the room back too.
    pressButton(page.addContourButton);
    pressButton(page.addContour->closeButton);
    QVERIFY(page.addContour->isHidden());
    QCOMPARE(page.addContourButton->value, 0.0);
    QCOMPARE(page.camArea->geometry(), hidden);
}

void TstUCAMImport::addRecordsTheDrawing_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("drawing");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<int>("parts");
    // A folder without drawings leaves no name (the job was named ".nc" after it).
    QTest::newRow("a folder without drawings") << "none" << "" << QByteArray() << QStringList()
                                               << 0;
    QTest::newRow("a drawing without parts")
        << "some" << "blank.dxf" << ImportRig::dxfEntities(QByteArray())
        << QStringList{QStringLiteral("blank.dxf")} << 0;
    // The plate: one part holding its hole, twice as large (size X 200).
    QTest::newRow("the plate") << "some" << "plate.dxf" << ImportRig::plate()
                               << QStringList{QStringLiteral("plate.dxf")} << 1;
}

void TstUCAMImport::addRecordsTheDrawing()
{
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QFETCH(QByteArray, drawing);
    QFETCH(QStringList, added);
    QFETCH(int, parts);
    ImportRig rig;
    QVERIFY(QDir().mkpath(rig.job(folder)));
    if (!file.isEmpty())
        QVERIFY(writeTestFile(rig.job(folder + QLatin1Char('/') + file), drawing));
    PageHost host;
    UCAM &page = *host.page;
    pressButton(page.addContourButton);
    KProjectAddContour *panel = page.addContour;
    panel->folderSelected(rig.job(folder + QLatin1Char('/') + file));
    QCOMPARE(panel->currentFileName, file);
    QVERIFY(readDone(panel));
    emit panel->sizeXField->dataChanged(QStringLiteral("200"));
    pressButton(panel->addButton);
    QCOMPARE(page.addedFiles, added);
    QTRY_VERIFY(!KCamProject::projectBusy());
    QTRY_VERIFY(page.waitBox->isHidden());
    QCOMPARE(UCAM::Parts ? UCAM::Parts->size() : 0, parts);
    if (parts) {
        KImportPart *plate = UCAM::Parts->first();
        QVERIFY(plate->children && plate->children->size() == 1);
        QPointF lo(1e20, 1e20), hi(-1e20, -1e20);
        plate->fillBound(&lo, &hi);
        QVERIFY2(std::abs((hi.x() - lo.x()) - 200) < 1e-6 && std::abs((hi.y() - lo.y()) - 100) < 1e-6,
                 qPrintable(QStringLiteral("%1 x %2").arg(hi.x() - lo.x()).arg(hi.y() - lo.y())));
        // The run had the copies: the panel's list is empty, its preview unscaled.
        QVERIFY(panel->outputList.isEmpty());
        QCOMPARE(panel->boundsMax, QPointF(100, 50));
    }
}

void TstUCAMImport::addDuringAReadDoesNothing()
{
    ImportRig rig;
    PageHost host;
    UCAM &page = *host.page;
    pressButton(page.addContourButton);
    KProjectAddContour *panel = page.addContour;
    QVERIFY(readDone(panel));
    // The read waits for the guard another read holds.
    QVERIFY(beginImportRead());
    panel->folderSelected(rig.job(QStringLiteral("b.dxf")));
    QVERIFY(panel->reading());
    pressButton(panel->addButton);
    QVERIFY(page.addedFiles.isEmpty());
    QVERIFY(!KCamProject::projectBusy());
    endImportRead();
    QVERIFY(readDone(panel));
    // A run going on: the press only writes its line.
    KCamProject::setBusy(QStringLiteral("a test"));
    pressButton(panel->addButton);
    QVERIFY(page.addedFiles.isEmpty());
    KCamProject::clearBusy();
    pressButton(panel->addButton);
    QCOMPARE(page.addedFiles, QStringList{QStringLiteral("b.dxf")});
    QTRY_VERIFY(!KCamProject::projectBusy());
}

void TstUCAMImport::drawingToJob_data()
{
    QTest::addColumn<QString>("profile");
    QTest::newRow("fixture profile") << QString();
    QTest::newRow("factory profile") << QStringLiteral("default");
}

void TstUCAMImport::drawingToJob()
{
    QFETCH(QString, profile);
    ImportRig rig(RoadItems, profile);
    QString plate = rig.job(QStringLiteral("plate.dxf"));
    QString job = rig.job(QStringLiteral("plate.nc"));
    if (!profile.isEmpty()) {
        // The factory profile's job folder in the home tree, its cut with kerf 0.75 (half of a
        // 1.5 mm plasma kerf) and lead 5.
        QCOMPARE(rig.core->jobFolders().value(0), QStringLiteral("~/zelCNC/dnc"));
        plate = QDir::homePath() + QStringLiteral("/zelCNC/dnc/plate.dxf");
        job = QDir::homePath() + QStringLiteral("/zelCNC/dnc/plate.nc");
        QCOMPARE(rig.core->importKerf(), 0.75);
        QCOMPARE(rig.core->importLeadSize(), 5.0);
    } else {
        QCOMPARE(rig.core->importKerf(), 1.0);
        QCOMPARE(rig.core->importLeadSize(), 8.0);
    }
    QVERIFY(writeTestFile(plate, ImportRig::plate()));
    // The work screen, and the CAD/CAM screen over it on its CAM page.
    QWidget workScreen;
    workScreen.resize(1366, 768);
    workScreen.show();
    auto *screen = new UCADCAM(&workScreen, nullptr);
    screen->show();
    UCAM &page = *screen->camPage;
    QVERIFY(page.isVisible());
    pressButton(page.addContourButton);
    KProjectAddContour *panel = page.addContour;
    QVERIFY(panel->isVisible());
    QVERIFY(readDone(panel));
    // The file dialog's choice: its folder listed, the drawing read.
    panel->slotFolderSelect();
    QVERIFY(panel->fileDialog);
    emit panel->fileDialog->fileSelected(plate);
    QCOMPARE(panel->fileList->currentItem()->text(), QStringLiteral("plate.dxf"));
    QVERIFY(readDone(panel));
    QCOMPARE(panel->previewParts->size(), 2);
    pressButton(panel->addButton);
    QVERIFY(page.waitBox->isVisible());
    QTRY_VERIFY(!KCamProject::projectBusy());
    QTRY_VERIFY(page.waitBox->isHidden());
    QVERIFY(UCAM::Parts && UCAM::Parts->size() == 1);
    emit page.acceptButton->released();
    QTRY_VERIFY(!KCamProject::projectBusy());
    QTRY_VERIFY(screen->isHidden());
    QVERIFY(workScreen.isVisible());
    const QString written = job;
    QCOMPARE(rig.core->filenameOperate(), job);
    QVERIFY(KJob->waitForParsed());
    QVERIFY(KJob->jCountList_NS() > 0);
    QCOMPARE(rig.views.fits, 1);
    const QByteArray text = readTestFile(written);
    QVERIFY2(text.startsWith("G90 G91.1 G40 G17\r\nG21\r\n"), text.constData());
    QVERIFY2(text.endsWith("M30(End Program)\r\n"), text.constData());
    QCOMPARE(text.count("M71"), 2);
    QCOMPARE(text.count("M74"), 2);
    // No X or Y word below 0: the job starts at the extents' corner.
    QVERIFY2(!QString::fromLatin1(text).contains(QRegularExpression(QStringLiteral("[XY]-"))),
             text.constData());
    QCOMPARE(text.count("(in1)"), 2);
    if (profile.isEmpty()) {
        // The hole's entry first, then the outline's (plasma/plate.md, moved by the extents'
        // corner (-9, -1)): (47.2, 21.6) and (-9, 21).
        const int hole = text.indexOf("G90 G0 X56.2 Y22.6\r\n");
        const int outline = text.indexOf("G90 G0 X0 Y22\r\n");
        QVERIFY2(hole > 0 && outline > hole, text.constData());
    } else {
        // Both pierced off the edge in the scrap: the hole's inside its circle (radius 10 at
        // (50, 25) of the drawing, moved by the first drawing's margin 5.75 from the sheet's
        // corner), the outline's outside the 100 x 50 plate.
        const QList<QPointF> pierces = roadPierces(text, page.sequenceMin);
        QCOMPARE(pierces.size(), 2);
        const QPointF hole = pierces.at(0) - QPointF(5.75, 5.75);
        QVERIFY2(std::hypot(hole.x() - 50, hole.y() - 25) < 10 - 0.75, text.constData());
        const QPointF outline = pierces.at(1) - QPointF(5.75, 5.75);
        QVERIFY2(!QRectF(0, 0, 100, 50).contains(outline), text.constData());
    }
    QCOMPARE(page.addedFiles, QStringList{QStringLiteral("plate.dxf")});
}

// A drawing of 1000 x 800 on the factory profile, beyond the 100 x 50 of a profile without a
// sheet: four parts of seven closed contours (a plain rectangle, a rectangle with a hole, a
// disc and a plate with two holes). The job cuts each contour once, each from a lead-in pierced
// in the scrap, every word on the 1250 x 2500 sheet.
void TstUCAMImport::factoryProfileCutsEveryContour()
{
    ImportRig rig(QByteArray(), QStringLiteral("default"));
    MessageCollector messages;
    const QString drawing = QDir::homePath() + QStringLiteral("/zelCNC/dnc/panels.dxf");
    QVERIFY(writeTestFile(drawing,
                          ImportRig::dxfEntities(roadRectangle(0, 0, 300, 200) +
                                                 roadRectangle(400, 0, 300, 200) +
                                                 roadCircle(550, 100, 40) +
                                                 roadCircle(150, 500, 100) +
                                                 roadRectangle(400, 350, 600, 450) +
                                                 roadCircle(550, 575, 30) +
                                                 roadCircle(850, 575, 30))));
    RoadScreen road;
    QVERIFY(road.add(drawing));
    QVERIFY(UCAM::Parts && UCAM::Parts->size() == 4);
    emit road.page->acceptButton->released();
    QTRY_VERIFY(!KCamProject::projectBusy());
    QTRY_VERIFY(road.screen->isHidden());
    const QString job = QDir::homePath() + QStringLiteral("/zelCNC/dnc/panels.nc");
    QCOMPARE(rig.core->filenameOperate(), job);
    const QByteArray text = readTestFile(job);
    QCOMPARE(text.count("M71"), 7);
    QCOMPARE(text.count("M74"), 7);
    QCOMPARE(text.count("G90G0"), 0);
    QCOMPARE(text.count("(in1) G1"), 7);
    bool negative = true;
    const QPointF largest = roadLargestWords(text, &negative);
    QVERIFY2(!negative, text.constData());
    QVERIFY2(largest.x() <= 1250 && largest.y() <= 2500, text.constData());
    // Each pierce in the scrap: inside a hole, or outside every outline (the drawing moved
    // by the first drawing's margin of kerf and lead, 5.75).
    const QList<QPointF> pierces = roadPierces(text, road.page->sequenceMin);
    QCOMPARE(pierces.size(), 7);
    const QList<QRectF> plates = {QRectF(0, 0, 300, 200), QRectF(400, 0, 300, 200),
                                  QRectF(400, 350, 600, 450)};
    struct Round {
        QPointF centre;
        double radius;
    };
    const QList<Round> holes = {{{550, 100}, 40}, {{550, 575}, 30}, {{850, 575}, 30}};
    const Round disc{{150, 500}, 100};
    for (const QPointF &pierce : pierces) {
        const QPointF p = pierce - QPointF(5.75, 5.75);
        bool inHole = false;
        for (const Round &hole : holes)
            inHole = inHole || QLineF(p, hole.centre).length() < hole.radius;
        bool inMaterial = QLineF(p, disc.centre).length() < disc.radius;
        for (const QRectF &plate : plates)
            inMaterial = inMaterial || plate.contains(p);
        QVERIFY2(inHole || !inMaterial,
                 qPrintable(QStringLiteral("pierce at %1, %2").arg(p.x()).arg(p.y())));
    }
    // Room for every lead: no word of short leads.
    for (const QString &message : messages.texts())
        QVERIFY2(!message.contains(QLatin1String("leads are shorter")), qPrintable(message));
}

void TstUCAMImport::tickThatCutsNothingWritesNothing_data()
{
    QTest::addColumn<bool>("withPart");
    QTest::addColumn<QString>("said");
    QTest::newRow("no part") << false << QStringLiteral("The project has no part to cut: no job is written");
    // Moved past the sheet's 1250 along X: the part lies beside the sheet.
    QTest::newRow("no part on the sheet")
        << true << QStringLiteral("No part lies on the sheet of 1250 x 2500: no job is written");
}

// The tick on the factory profile with nothing to cut on the sheet: the word on the page
// (level 1), no file written, the machine's job as it was, the CAD/CAM screen still shown.
void TstUCAMImport::tickThatCutsNothingWritesNothing()
{
    QFETCH(bool, withPart);
    QFETCH(QString, said);
    ImportRig rig(QByteArray(), QStringLiteral("default"));
    const QString before = rig.core->filenameOperate();
    const QString drawing = QDir::homePath() + QStringLiteral("/zelCNC/dnc/wide.dxf");
    QVERIFY(writeTestFile(drawing, ImportRig::dxfEntities(roadRectangle(0, 0, 400, 300))));
    RoadScreen road;
    if (withPart) {
        QVERIFY(road.add(drawing));
        QVERIFY(UCAM::Parts && UCAM::Parts->size() == 1);
        UCAM::Parts->first()->translatePart(2000, 0);
        road.page->generateSequenceList(&SequenceList);
    }
    MessageCollector messages;
    emit road.page->acceptButton->released();
    QTRY_VERIFY(!KCamProject::projectBusy());
    bool told = false;
    for (const MessageCollector::Message &message : messages.messages())
        told = told || (message.text == said && message.level == 1);
    QVERIFY2(told, qPrintable(messages.texts().join(QLatin1Char('|'))));
    QVERIFY(road.screen->isVisible());
    QVERIFY(road.page->isVisible());
    QCOMPARE(rig.core->filenameOperate(), before);
    QCOMPARE(QDir(QDir::homePath() + QStringLiteral("/zelCNC/dnc"))
                 .entryList(QStringList{QStringLiteral("*.nc")}, QDir::Files),
             QStringList());
}

// A hole of diameter 4.9 (a cut path of radius 1.7 inside the kerf) leaves no room for a lead
// of 5 (radius 2.5): the run that made it says
// so once, with the count; the next run without such a hole says nothing.
void TstUCAMImport::shortLeadsToldOnceARun()
{
    ImportRig rig(QByteArray(), QStringLiteral("default"));
    const QString small = QDir::homePath() + QStringLiteral("/zelCNC/dnc/small.dxf");
    QVERIFY(writeTestFile(small, ImportRig::dxfEntities(roadRectangle(0, 0, 200, 100) +
                                                        roadCircle(50, 50, 2.45))));
    const QString plain = QDir::homePath() + QStringLiteral("/zelCNC/dnc/plain.dxf");
    QVERIFY(writeTestFile(plain, ImportRig::dxfEntities(roadRectangle(0, 0, 200, 100))));
    RoadScreen road;
    MessageCollector messages;
    QVERIFY(road.add(small));
    const QString word = shortLeadsMessage(1, 5);
    QVERIFY2(messages.texts().count(word) == 1, qPrintable(messages.texts().join(QLatin1Char('|'))));
    messages.clear();
    // The project settings' apply runs the project again: the hole is still there, told again.
    road.page->applyProjectSettings();
    QVERIFY(pageSettled(*road.page));
    QTRY_COMPARE(messages.texts().count(word), 1);
    messages.clear();
    road.page->slotNewProject();
    QTRY_VERIFY(!UCAM::Parts || UCAM::Parts->isEmpty());
    QVERIFY(road.add(plain));
    for (const QString &message : messages.texts())
        QVERIFY2(!message.contains(QLatin1String("leads are shorter")), qPrintable(message));
}

ZEL_TEST(TstUCAMImport)
#include "tst_ucam_import.moc"
