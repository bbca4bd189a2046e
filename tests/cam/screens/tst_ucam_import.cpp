// The CAM page's drawing import panel on a core object that loaded a profile: the panel's
// toggle and the canvas making room for it, the add press recording the drawing's name (not an
// empty one) and starting an import run, nothing added while a read or a run goes on; and the
// road from a drawing to the machine's job: the CAD/CAM screen over its work screen, the panel,
// the plate chosen, added, accepted, the job written and loaded, the work screen shown again,
// on a fixture profile and on the factory profile.
#include "importrig.h"

#include <cam/importlayers.h>
#include <cam/kimportpart.h>
#include <cam/kprojectrun.h>
#include <cam/screens/camarea.h>
#include <cam/screens/kprojectaddcontour.h>
#include <cam/screens/ucadcam.h>
#include <cam/screens/ucam.h>
#include <nc/zeljob.h>
#include <screen/kruler.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>
#include <support/zeltestregistry.h>

#include <QListWidget>
#include <QRegularExpression>
#include <QFileDialog>
#include <QSvgRenderer>
#include <QtTest>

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
        // The factory profile's job folder "dnc" under the working directory.
        QCOMPARE(rig.core->jobFolders().value(0), QStringLiteral("dnc"));
        plate = rig.profile.workingDir() + QStringLiteral("/dnc/plate.dxf");
        job = QStringLiteral("dnc/plate.nc");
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
    const QString written = profile.isEmpty() ? job : rig.profile.workingDir() + QLatin1Char('/') + job;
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
    if (profile.isEmpty()) {
        QCOMPARE(text.count("(in1)"), 2);
        // The hole's entry first, then the outline's (plasma/plate.md, moved by the extents'
        // corner (-9, -1)): (47.2, 21.6) and (-9, 21).
        const int hole = text.indexOf("G90 G0 X56.2 Y22.6\r\n");
        const int outline = text.indexOf("G90 G0 X0 Y22\r\n");
        QVERIFY2(hole > 0 && outline > hole, text.constData());
    } else {
        // Kerf 0 and no leads: the hole's entry at its lowest point (50, 15) first, then the
        // outline's at (0, 0), the extents' corner.
        const int hole = text.indexOf("G90G0 X50 Y15\r\n");
        const int outline = text.indexOf("G90G0 X0 Y0\r\n");
        QVERIFY2(hole > 0 && outline > hole, text.constData());
    }
    QCOMPARE(page.addedFiles, QStringList{QStringLiteral("plate.dxf")});
}

ZEL_TEST(TstUCAMImport)
#include "tst_ucam_import.moc"
