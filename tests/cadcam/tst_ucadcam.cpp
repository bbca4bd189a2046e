// The CAD/CAM screen: its three pages built with a null item, the page switches and the guard
// of the CAM page, each show opening the CAM page, and its size rule with and without a
// parent. A real core object in a temporary home folder.
#include "canvasrig.h"

#include <cad/cadarea.h>
#include <cad/cadarear.h>
#include <cad/cadimage.h>
#include <cadcam/ucad.h>
#include <cadcam/ucadcam.h>
#include <cadcam/ucam.h>
#include <cam/kcamproject.h>
#include <cadcam/kprojectaddcontour.h>
#include <core/kmessage.h>
#include <screen/kscreenmessages.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>
#include <support/debugcollector.h>
#include <support/messagequeuescope.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QFileDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <memory>

class TstUCADCAM : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void buildsThreePagesWithoutItem();
    void switchesShowOnePage();
    void showUCAMWhileShownChangesNothing();
    void everyShowOpensTheCamPage();
    void followsItsParent();
    void withoutParentTakesThePrimaryScreen();
    void errorsShowOnTheScreen();
    void fileDialogsCloseWithTheScreen();

private:
    // Which of the CAD, image and CAM pages are not hidden.
    static QString visiblePages(const UCADCAM &screen);

    std::unique_ptr<CanvasScope> m_scope;
};

void TstUCADCAM::initTestCase()
{
    m_scope = std::make_unique<CanvasScope>();
}

void TstUCADCAM::cleanupTestCase()
{
    m_scope.reset();
}

QString TstUCADCAM::visiblePages(const UCADCAM &screen)
{
    QString pages;
    pages += screen.cadPage->isHidden() ? QString() : QStringLiteral("cad ");
    pages += screen.imagePage->isHidden() ? QString() : QStringLiteral("image ");
    pages += screen.camPage->isHidden() ? QString() : QStringLiteral("cam ");
    return pages.trimmed();
}

void TstUCADCAM::buildsThreePagesWithoutItem()
{
    QWidget parent;
    parent.resize(1366, 738);
    UCADCAM screen(&parent, nullptr);
    QCOMPARE(screen.name, QStringLiteral("UCADCAM-KProject"));
    QCOMPARE(QSize(screen.baseWidth, screen.baseHeight), QSize(1366, 738));
    QCOMPARE(screen.bgColor, QStringLiteral("#323232"));
    QVERIFY(!screen.item);
    QCOMPARE(screen.cadPage->name, QStringLiteral("UCAD-KProject"));
    QCOMPARE(screen.camPage->name, QStringLiteral("UCAM-KProject"));
    QVERIFY(screen.cadPage->cadAreaR && screen.cadPage->cadAreaR->cadArea);
    QVERIFY(!screen.cadPage->tube);
    // The three pages lie on top of each other over the whole screen.
    for (ZelItemsWidget *page : {static_cast<ZelItemsWidget *>(screen.cadPage),
                                 static_cast<ZelItemsWidget *>(screen.camPage),
                                 static_cast<ZelItemsWidget *>(screen.imagePage)}) {
        QCOMPARE(page->parentWidget(), &screen);
        int x = -1, y = -1, w = -1, h = -1;
        QVERIFY(screen.getFlexData(page, x, y, w, h));
        QCOMPARE(QRect(x, y, w, h), QRect(0, 0, 1366, 738));
        QCOMPARE(QSize(page->baseWidth, page->baseHeight), QSize(1366, 738));
        QCOMPARE(page->bgColor, QStringLiteral("#323232"));
    }
    // The job is the CAM page's: nothing written without a part list.
    QVERIFY(screen.generatePlasmaProject().isEmpty());
}

void TstUCADCAM::switchesShowOnePage()
{
    QWidget parent;
    parent.resize(1366, 738);
    UCADCAM screen(&parent, nullptr);
    parent.show();
    QCOMPARE(visiblePages(screen), QStringLiteral("cam"));
    DebugCollector collector;
    screen.showUCAD();
    QCOMPARE(visiblePages(screen), QStringLiteral("cad"));
    screen.showUCADImage();
    QCOMPARE(visiblePages(screen), QStringLiteral("image"));
    // The image page's close goes back to the CAD page, the CAD page's leaving to the CAM page.
    emit screen.imagePage->hideCADImage();
    QCOMPARE(visiblePages(screen), QStringLiteral("cad"));
    emit screen.cadPage->hideUCAD();
    QCOMPARE(visiblePages(screen), QStringLiteral("cam"));
    // The CAM page's CAD/CAM tab opens the CAD page; its page and close buttons come back.
    emit screen.camPage->camTabButton->released();
    QCOMPARE(visiblePages(screen), QStringLiteral("cad"));
    emit screen.cadPage->closeButton->released();
    QCOMPARE(visiblePages(screen), QStringLiteral("cam"));
    screen.showUCAD();
    emit screen.cadPage->pageButton->released();
    QCOMPARE(visiblePages(screen), QStringLiteral("cam"));
    QVERIFY(DebugCollector::lines().contains(QStringLiteral("UCADCAM::showUCAD()")));
    QVERIFY(DebugCollector::lines().contains(QStringLiteral("UCADCAM::showUCADImage()")));
    QVERIFY(DebugCollector::lines().contains(QStringLiteral("UCADCAM::showUCAM()")));
}

void TstUCADCAM::showUCAMWhileShownChangesNothing()
{
    QWidget parent;
    parent.resize(1366, 738);
    UCADCAM screen(&parent, nullptr);
    parent.show();
    QCOMPARE(visiblePages(screen), QStringLiteral("cam"));
    // A page shown by hand beside the CAM page is not hidden by a second request.
    screen.cadPage->setVisible(true);
    screen.showUCAM();
    QCOMPARE(visiblePages(screen), QStringLiteral("cad cam"));
}

void TstUCADCAM::everyShowOpensTheCamPage()
{
    QWidget parent;
    parent.resize(1366, 738);
    UCADCAM screen(&parent, nullptr);
    parent.show();
    screen.showUCAD();
    QCOMPARE(visiblePages(screen), QStringLiteral("cad"));
    screen.hide();
    screen.show();
    QCOMPARE(visiblePages(screen), QStringLiteral("cam"));
    QCOMPARE(screen.focusPolicy(), Qt::StrongFocus);
}

void TstUCADCAM::followsItsParent()
{
    QWidget parent;
    parent.resize(1366, 768);
    auto *screen = new UCADCAM(&parent, nullptr);
    QCOMPARE(screen->pos(), QPoint(0, 0));
    QCOMPARE(screen->size(), QSize(1366, 768));
    parent.show();
    // Every resize of the parent, and of the screen itself.
    parent.resize(900, 700);
    QCOMPARE(screen->pos(), QPoint(0, 0));
    QCOMPARE(screen->minimumSize(), QSize(900, 700));
    QCOMPARE(screen->maximumSize(), QSize(900, 700));
    QTRY_COMPARE(screen->camPage->size(), QSize(900, 700));
    // A resize of the hidden parent reaches the screen when the parent shows again.
    parent.hide();
    parent.resize(1000, 1000);
    parent.show();
    QCOMPARE(screen->geometry(), QRect(0, 0, 1000, 1000));
    // A size of its own does not stick.
    screen->setFixedSize(10, 10);
    QCOMPARE(screen->geometry(), QRect(0, 0, 1000, 1000));
}

void TstUCADCAM::withoutParentTakesThePrimaryScreen()
{
    QScreen *primary = QGuiApplication::primaryScreen();
    QVERIFY(primary);
    UCADCAM screen(nullptr, nullptr);
    QCOMPARE(screen.size(), primary->size());
}

// The work screen's log lies under the CAD/CAM screen: while the screen shows, its errors show
// on it (a project file refused by the CAM page's open, a posted error, on the CAM page and on
// the CAD page alike), other levels do not; the user closes them; once the screen is hidden
// nothing shows, not when it shows again either.
void TstUCADCAM::errorsShowOnTheScreen()
{
    MessageQueueScope queue;
    QTemporaryDir jobs;
    QVERIFY(jobs.isValid());
    const QString notAProject = jobs.filePath(QStringLiteral("notes.ucam"));
    QVERIFY(writeTestFile(notAProject, "a text file, not a project\n"));
    QWidget parent;
    parent.resize(1366, 738);
    UCADCAM screen(&parent, nullptr);
    parent.show();
    KScreenMessages *box = screen.messageBox;
    QVERIFY(box && box->isHidden());

    screen.camPage->loadJProject(notAProject);
    QTRY_VERIFY(!KCamProject::projectBusy() && screen.camPage->waitBox->isHidden());
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->lines(),
             QStringList{QStringLiteral("09-05-07: %1 is not a CAM project file.").arg(notAProject)});
    // On the CAM page, above it, inside the screen.
    QVERIFY(screen.camPage->isVisible());
    QVERIFY(screen.camPage->geometry().contains(box->geometry()));
    QCOMPARE(screen.children().last(), box);
    QWidget *atBox = screen.childAt(box->geometry().center());
    QVERIFY(atBox == box || box->isAncestorOf(atBox));

    kmessage(QStringLiteral("23 parts do not lie on the sheet."), 1);
    kmessage(QStringLiteral("an information"), 0);
    kmessage(QStringLiteral("a level-2 line"), 2);
    qDebug() << "a debug line";
    QCOMPARE(box->lines().size(), 2);
    QCOMPARE(box->lines().last(), QStringLiteral("09-05-07: 23 parts do not lie on the sheet."));

    QTest::mouseClick(box->closeButton(), Qt::LeftButton);
    QVERIFY(box->isHidden() && box->lines().isEmpty());

    // The CAD page is the screen's too.
    screen.showUCAD();
    kmessage(QStringLiteral("Cannot import the drawing a.dxf: no entities."), 1);
    QVERIFY(box->isVisible());
    QVERIFY(screen.cadPage->isVisible());
    QCOMPARE(screen.children().last(), box);

    // Hidden: the box goes, and nothing queued meanwhile shows later.
    screen.hide();
    QVERIFY(box->isHidden() && box->lines().isEmpty());
    kmessage(QStringLiteral("while hidden"), 1);
    screen.show();
    QCoreApplication::processEvents();
    QVERIFY(box->isHidden() && box->lines().isEmpty());
}

// The file dialogs of the screen's pages are windows of their own; closing the screen (its
// red cross) closes them, the import panel's folder dialog among them, so that none stays
// over the work screen.
void TstUCADCAM::fileDialogsCloseWithTheScreen()
{
    QWidget parent;
    parent.resize(1366, 738);
    UCADCAM screen(&parent, nullptr);
    parent.show();
    UCAM *cam = screen.camPage;
    emit static_cast<QAbstractButton *>(cam->addContourButton)->pressed();
    KProjectAddContour *panel = cam->addContour;
    QVERIFY(panel->isVisible());
    panel->slotFolderSelect();
    QPointer<QFileDialog> folderDialog = panel->fileDialog.data();
    cam->slotLoadJProject();
    QPointer<QFileDialog> projectDialog = cam->fileDialog;
    QVERIFY(folderDialog && folderDialog->isVisible());
    QVERIFY(projectDialog && projectDialog->isVisible());

    emit static_cast<QAbstractButton *>(cam->cancelButton)->released();
    QVERIFY(screen.isHidden());
    QVERIFY(!panel->fileDialog && !cam->fileDialog);
    QTRY_VERIFY(!folderDialog && !projectDialog);
    // Shown again, the panel opens a dialog of its own again.
    screen.show();
    if (!panel->isVisible())
        emit static_cast<QAbstractButton *>(cam->addContourButton)->pressed();
    QVERIFY(panel->isVisible());
    panel->slotFolderSelect();
    QVERIFY(panel->fileDialog && panel->fileDialog->isVisible());
    screen.hide();
    QVERIFY(!panel->fileDialog);
}

ZEL_TEST(TstUCADCAM)
#include "tst_ucadcam.moc"
