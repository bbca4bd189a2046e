#include "workviewrig.h"

#include <app/cncview.h>
#include <app/workview.h>
#include <app/zelcncapp.h>
#include <app/zelmain.h>
#include <cam/gui/dirviewdialog.h>
#include <cam/gui/dxfimportdialog.h>
#include <cam/gui/fileopendialog.h>
#include <cam/gui/hpglpenswidget.h>
#include <cam/gui/kdxftech.h>
#include <cam/gui/kimage2laser.h>
#include <cam/gui/ksawcutting.h>
#include <cam/gui/ktabdxfplasma.h>
#include <cam/gui/rotationview.h>
#include <cam/gui/sflipdialog.h>
#include <cam/gui/srowcolumnnesting.h>
#include <cam/kcamproject.h>
#include <cam/kimportpart.h>
#include <cadcam/kprojectaddcontour.h>
#include <cadcam/ucadcam.h>
#include <tube/cad3d.h>
#include <cadcam/ucam.h>
#include <core/fileutils.h>
#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <machine/dxf_tech_data_t.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>
#include <machine/zelguineighbours.h>
#include <motion/cprivodsimulator.h>
#include <motion/crudp_master.h>
#include <motion/devdrive.h>
#include <nc/zeljob.h>
#include <screen/dirviewdialogbase.h>
#include <screen/kmessagebox.h>
#include <screen/kombobox.h>
#include <screen/kqwertydialog.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>
#include <screen/zelitemswidget.h>
#include <screen/messagewidget.h>
#include <screen/reportwidget.h>
#include <screen/zelscreenengine.h>
#include <settings/ktabconfig.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>
#include <tube/cad3d.h>
#include <views/nclistview.h>
#include <views/ncview.h>

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

// The work screen's file flows and keyboard on the real core object and screen container
// (factory profile): a work screen whose 2D view and preview record what they are told is the
// registered operate screen, with a job folder of its own. The file dialogs are driven by
// their own signals; timers are waited for.
class TstWorkViewFlows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void openAndLoad();
    void refusals_data();
    void refusals();
    void f3Modifiers_data();
    void f3Modifiers();
    void themedChooser_data();
    void themedChooser();
    void rowColumn();
    void cadcamKey();
    void cadcamDrawingToJob();
    void fileKeysAfterTheCadcamScreen_data();
    void fileKeysAfterTheCadcamScreen();
    void fileKeysAfterTheTubeCadScreen_data();
    void fileKeysAfterTheTubeCadScreen();
    void embeddedChooser();
    void drawingImportRoad();
    void drawingImportFailed();
    void drawingImportPanel();
    void inputBox();
    void counters_data();
    void counters();
    void keyboardDisabled();
    void quitAndStopKeys_data();
    void quitAndStopKeys();
    void zoomKeys();
    void viewKeys_data();
    void viewKeys();
    void jogAndFakeMoving();
    void hotKeyJogsOneStep();
    void hotKeyStopStartsNothing();
    void resetKey();
    void typingKeepsKeys_data();
    void typingKeepsKeys();
    void screenshotSeries();
    void fileDialogsByName();
    void openingAJobKeepsTheScreenLive_data();
    void openingAJobKeepsTheScreenLive();
    void loopsThatMoveNothingEndOnTheirFault_data();
    void loopsThatMoveNothingEndOnTheirFault();
    void faultedJobParsedAndReportedOnce();
    void factoryKeysShowTheirPages_data();
    void factoryKeysShowTheirPages();
    void pageActionsShowExistingPages();

private:
    static ZelCNC *core() { return dynamic_cast<ZelCNC *>(zelcnc); }
    // The window started, the recording page registered and shown with its views (the real
    // 2D view with `realToolpathView`).
    bool start(bool realToolpathView = false);
    // Opens `name` of the job folder through the file dialog's accept (F3, choose, OK).
    bool openThroughTheDialog(const QString &name);
    QString writeJob(const QString &name, const QByteArray &text);
    // The test drawing of a 100 x 50 plate with a hole of radius 10 as `name` of the job folder.
    QString writePlate(const QString &name);
    // The factory panel's "CAD/CAM" key on the work screen (and its panel), once filled.
    static KSvgButton *cadcamKeyOf(WorkView &page, ZelItemsWidget **panel);
    // The key of that title on the operate panel, null before the panel has filled itself.
    static KSvgButton *operateKeyOf(WorkView &page, const QString &title,
                                    ZelItemsWidget **panel = nullptr);
    // That key clicked once it shows: the CAD/CAM screen it opened, or null.
    static UCADCAM *pressCadcamKey(WorkView &page);
    // F3 with `modifiers` typed where the application sends it (the focus widget, else the
    // active window) once a covering screen has closed: the drawing import or the job chooser
    // opened, as `drawing` says.
    void typeFileKey(WorkView &page, int modifiers, bool drawing);
    static void press(QWidget *page, int key, Qt::KeyboardModifiers mods, bool repeat = false);
    static void release(QWidget *page, int key);
    // The profile's hot keys Right (X+, its release the X stop) and G ("player-stop") on the
    // started window, the board the built-in simulator and configured; 10 mm jog steps.
    bool bindHotKeys();
    // Until the machine stands still (ten position reports alike) with no job running.
    static bool resting();

    QScopedPointer<WorkViewTestScope> m_rig;
    QScopedPointer<QTemporaryDir> m_jobs;
    QScopedPointer<ZelCNCApp> m_window;
    QScopedPointer<RecordingWorkView> m_page;
    QString m_theme;
    // The line bound of the loops that move nothing: a second or more of their parse, many
    // polls of the 2D view; the sanitizers' builds parse some hundred times slower.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    static constexpr qint64 StillLoopLines = 100000;
#else
    static constexpr qint64 StillLoopLines = 1000000;
#endif
};

void TstWorkViewFlows::initTestCase()
{
    registerResources();
}

void TstWorkViewFlows::init()
{
    m_theme = HMITheme;
    m_rig.reset(new WorkViewTestScope);
    m_jobs.reset(new QTemporaryDir);
    QVERIFY(m_rig->valid() && m_jobs->isValid());
    registerFileDialogs();
}

void TstWorkViewFlows::cleanup()
{
    if (m_window && m_window->mainView())
        m_rig->screens.setWorkView(m_window->mainView()->workView);
    m_page.reset();
    m_window.reset();
    unregisterFileDialogs();
    m_rig.reset();
    HMITheme = m_theme;
}

bool TstWorkViewFlows::start(bool realToolpathView)
{
    if (realToolpathView)
        NCViewBase::setFactory(
            [](QWidget *parent, const QString &name) { return new NCView(parent, name); });
    m_window.reset(new ZelCNCApp(QString()));
    m_window->show();
    m_window->init();
    if (!QTest::qWaitFor([&] { return m_window->mainView() && m_window->mainView()->isVisible(); },
                         5000))
        return false;
    ZelCNC *cnc = core();
    // The job folders in the test's own folder: the chooser's and the CAD/CAM job's.
    cnc->xml_cfg.dnc_folder = m_jobs->path();
    cnc->xml_cfg.lib_folder = m_jobs->path();
    cnc->xml_cfg.network_folders.clear();
    m_page.reset(new RecordingWorkView);
    m_page->resize(800, 600);
    m_page->appendNCView(m_page.data(), nullptr);
    m_page->appendGLView(m_page.data(), nullptr);
    m_page->appendNCList(m_page.data());
    m_rig->screens.setWorkView(m_page.data());
    m_page->show();
    const bool view = realToolpathView ? qobject_cast<NCView *>(m_page->ncViewWidget()) != nullptr
                                       : m_page->recordingView() != nullptr;
    return view && m_page->recordingPreview() && m_page->lineList;
}

bool TstWorkViewFlows::openThroughTheDialog(const QString &name)
{
    press(m_page.data(), Qt::Key_F3, Qt::NoModifier);
    QPointer<FileOpenDialog> dialog = m_page->fileDialog.data();
    if (!dialog || !dialog->chooseFile(name))
        return false;
    dialog->accept();
    return true;
}

QString TstWorkViewFlows::writeJob(const QString &name, const QByteArray &text)
{
    const QString path = QDir(m_jobs->path()).filePath(name);
    return writeTestFile(path, text) ? path : QString();
}

QString TstWorkViewFlows::writePlate(const QString &name)
{
    return writeJob(name,
                    readTestFile(QStringLiteral(ZEL_SOURCE_DIR "/tests/cam/data/dxf/plate.dxf")));
}

void TstWorkViewFlows::press(QWidget *page, int key, Qt::KeyboardModifiers mods, bool repeat)
{
    QKeyEvent event(QEvent::KeyPress, key, mods, QString(), repeat);
    QApplication::sendEvent(page, &event);
}

void TstWorkViewFlows::release(QWidget *page, int key)
{
    QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(page, &event);
}

void TstWorkViewFlows::openAndLoad()
{
    QVERIFY(start());
    ZelCNC *cnc = core();
    RecordingWorkView &page = *m_page;
    const QString path = writeJob("a.nc", "G0 X10 Y10\nG1 X20 Y20 F100\n");
    writeJob("notes.txt", "not a job\n");
    QVERIFY(!path.isEmpty());
    // A reset that reloaded the job would bring it into the views a second time.
    cnc->xml_cfg.reload_while_reset = true;
    cnc->setVariable(6063, 7);

    press(&page, Qt::Key_F3, Qt::NoModifier);
    QPointer<FileOpenDialog> dialog = page.fileDialog.data();
    QVERIFY(dialog);
    QVERIFY(!qobject_cast<DXFImportDialog *>(dialog.data()));
    QVERIFY(dialog->isVisible());
    // The job folder's jobs only.
    QCOMPARE(dialog->listedFiles(), QStringList{"a.nc"});
    QVERIFY(dialog->chooseFile("a.nc"));
    QCOMPARE(dialog->chosenFile(), path);
    RecordingToolpathView *view = page.recordingView();
    view->calls.clear();
    page.recordingPreview()->calls.clear();
    dialog->accept();

    QCOMPARE(cnc->filenameOperate(), path);
    QCOMPARE(page.currentFileName, path);
    // The program state reset: back on line 0.
    QCOMPARE(cnc->getIVariable(6063), 0);
    QCOMPARE(view->count("changeProgramL"), 1);
    QCOMPARE(page.recordingPreview()->calls.count("changeProgramL"), 1);
    QCOMPARE(view->count("fitToViewRefresh"), 0);
    QVERIFY(!page.fileDialog);
    // The views fitted 300 ms later, once; the list shows the job's two lines.
    QTRY_COMPARE(view->count("fitToViewRefresh"), 1);
    QTRY_COMPARE(page.lineList->count(), 2);
    QCOMPARE(page.lineList->item(0)->text().contains("G0 X10 Y10"), true);
    QCOMPARE(view->count("changeProgramL"), 1);
    QTRY_VERIFY(!dialog);

    // The accepted dialog does not block the next one; a cancelled one loads nothing.
    press(&page, Qt::Key_F3, Qt::NoModifier);
    QVERIFY(page.fileDialog);
    QVERIFY(page.fileDialog->chooseFile("a.nc"));
    page.fileDialog->reject();
    QVERIFY(!page.fileDialog);
    QCOMPARE(view->count("changeProgramL"), 1);
    // Accepted with no file chosen: the job stays.
    press(&page, Qt::Key_F3, Qt::NoModifier);
    page.fileDialog->tree()->setCurrentItem(nullptr);
    page.fileDialog->updateView();
    QVERIFY(page.fileDialog->chosenFile().isEmpty());
    page.fileDialog->accept();
    QCOMPARE(cnc->filenameOperate(), path);
    QCOMPARE(view->count("changeProgramL"), 1);
}

void TstWorkViewFlows::refusals_data()
{
    QTest::addColumn<QString>("blocker");
    QTest::newRow("job runs") << "run";
    QTest::newRow("flip dialog open") << "flip";
    QTest::newRow("embedded chooser built") << "embedded";
}

void TstWorkViewFlows::refusals()
{
    QFETCH(QString, blocker);
    QVERIFY(start());
    ZelCNC *cnc = core();
    RecordingWorkView &page = *m_page;
    QWidget panel;
    if (blocker == "run")
        cnc->setWorkStatus(1);
    else if (blocker == "flip")
        page.openFlipDialog();
    else
        page.appendDncOpen(&panel, nullptr);
    QPointer<FileOpenDialog> before = page.fileDialog.data();
    const auto direct = [&] {
        return page.findChildren<FileOpenDialog *>(QString(), Qt::FindDirectChildrenOnly).size();
    };
    press(&page, Qt::Key_F3, Qt::NoModifier);
    press(&page, Qt::Key_F3, Qt::ShiftModifier);
    page.slotFileOpen(3);
    page.slotImageOpen();
    page.openRowColumn();
    QCOMPARE(direct(), 0);
    QCOMPARE(page.fileDialog.data(), before.data());
    QVERIFY(!page.dxfDialog && !page.imageDialog && !page.rowColumnPanel);
    // Once the dialogs are forgotten (and the run ended) F3 opens again.
    cnc->setWorkStatus(0);
    if (SFlipDialog *flip = page.flipDialog)
        flip->reject();
    page.removeFileOpenDialogs();
    press(&page, Qt::Key_F3, Qt::NoModifier);
    QCOMPARE(direct(), 1);
}

void TstWorkViewFlows::f3Modifiers_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("drawing");
    QTest::newRow("F3") << int(Qt::NoModifier) << false;
    QTest::newRow("Shift+F3") << int(Qt::ShiftModifier) << true;
    QTest::newRow("Shift+Control+F3") << int(Qt::ShiftModifier | Qt::ControlModifier) << false;
    QTest::newRow("Alt+F3") << int(Qt::AltModifier) << false;
}

void TstWorkViewFlows::f3Modifiers()
{
    QFETCH(int, modifiers);
    QFETCH(bool, drawing);
    QVERIFY(start());
    press(m_page.data(), Qt::Key_F3, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(bool(m_page->dxfDialog), drawing);
    QCOMPARE(bool(m_page->fileDialog), !drawing);
}

void TstWorkViewFlows::themedChooser_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("themed");
    QTest::newRow("mixed case inside") << "MyVeStRuMx" << true;
    QTest::newRow("capitals") << "VESTRUM/" << true;
    QTest::newRow("plain") << "xp" << false;
    QTest::newRow("none") << "" << false;
}

void TstWorkViewFlows::themedChooser()
{
    QFETCH(QString, theme);
    QFETCH(bool, themed);
    QVERIFY(start());
    HMITheme = theme;
    m_page->slotFileOpen(0);
    QVERIFY(m_page->fileDialog);
    QCOMPARE(m_page->fileDialog->theme(), themed ? theme : QString());
    // The other kinds are never themed.
    m_page->removeFileOpenDialogs();
    m_page->slotFileOpen(3);
    QCOMPARE(m_page->fileDialog->theme(), QString());
}

void TstWorkViewFlows::rowColumn()
{
    QVERIFY(start());
    ZelCNC *cnc = core();
    RecordingWorkView &page = *m_page;
    const QString job = writeJob("job.nc", "G1 X1 F100\n");
    const QString other = writeJob("other.nc", "G1 X2 F100\n");
    cnc->loadJobFile(job, true, false, false);
    QCOMPARE(cnc->filenameOperate(), job);

    page.openRowColumn();
    QPointer<SRowColumnNesting> panel = page.rowColumnPanel.data();
    QVERIFY(panel && panel->isVisible());
    QCOMPARE(panel->fileName, job);
    // The panel's accept hides it; hidden, it forgets its source.
    emit panel->acceptedFirst();
    QVERIFY(panel->isHidden());
    QCOMPARE(panel->fileName, QString());

    // Kind 2 with the panel hidden: nothing opened in it, and the dialog stays set until it
    // ends.
    page.slotFileOpen(2);
    QPointer<FileOpenDialog> dialog = page.fileDialog.data();
    QVERIFY(dialog->chooseFile("other.nc"));
    dialog->accept();
    QCOMPARE(panel->fileName, QString());
    QCOMPARE(cnc->filenameOperate(), job);
    QCOMPARE(page.fileDialog.data(), dialog.data());
    page.slotFileOpen(0);
    QCOMPARE(page.fileDialog.data(), dialog.data());
    emit dialog->closed();
    QVERIFY(!page.fileDialog);

    // A second request shows the same panel over the whole work screen and opens the job file
    // in it again.
    page.openRowColumn();
    QCOMPARE(page.rowColumnPanel.data(), panel.data());
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->geometry(), page.rect());
    QCOMPARE(panel->fileName, job);
    // Kind 2 with the panel shown: the chosen file goes into the panel, no job is loaded.
    page.slotFileOpen(2);
    QVERIFY(page.fileDialog->chooseFile("other.nc"));
    page.fileDialog->accept();
    QCOMPARE(panel->fileName, other);
    QCOMPARE(cnc->filenameOperate(), job);
    QVERIFY(!page.fileDialog);
}

// The factory profile's "CAD/CAM" key builds the CAD/CAM screen over the window's work
// screen, filling it at (0, 0) on its CAM page; a second press shows the same screen again.
void TstWorkViewFlows::cadcamKey()
{
    QVERIFY(start());
    // The key goes to the work screen the window shows.
    WorkView &page = *m_window->mainView()->workView;
    m_rig->screens.setWorkView(&page);
    ZelItemsWidget *panel = nullptr;
    KSvgButton *key = nullptr;
    QTRY_VERIFY((key = cadcamKeyOf(page, &panel)));
    QTRY_VERIFY(key->isVisible());
    int x = 0, y = 0, w = 0, h = 0;
    QVERIFY(panel->getFlexData(key, x, y, w, h));
    QCOMPARE(QRect(x, y, w, h), QRect(440, 460, 80, 40));
    QVERIFY(!page.cadcamScreen);
    QTest::mouseClick(key, Qt::LeftButton);
    QPointer<UCADCAM> screen = page.cadcamScreen.data();
    QVERIFY(screen);
    QCOMPARE(screen->parentWidget(), &page);
    QVERIFY(screen->isVisible());
    QCOMPARE(screen->geometry(), QRect(QPoint(0, 0), page.size()));
    QVERIFY(screen->camPage->isVisible());
    page.setFixedSize(700, 500);
    QCOMPARE(screen->geometry(), QRect(0, 0, 700, 500));
    screen->hide();
    QTest::mouseClick(key, Qt::LeftButton);
    QCOMPARE(page.cadcamScreen.data(), screen.data());
    QVERIFY(screen->isVisible() && screen->camPage->isVisible());
}

KSvgButton *TstWorkViewFlows::cadcamKeyOf(WorkView &page, ZelItemsWidget **panel)
{
    return operateKeyOf(page, QStringLiteral("CAD/CAM"), panel);
}

KSvgButton *TstWorkViewFlows::operateKeyOf(WorkView &page, const QString &title,
                                           ZelItemsWidget **panel)
{
    // The operate panel fills itself after it is made.
    ZelItemsWidget *operate = nullptr;
    for (ZelItemsWidget *candidate : page.findChildren<ZelItemsWidget *>())
        if (candidate->name == QLatin1String("operate"))
            operate = candidate;
    if (panel)
        *panel = operate;
    if (operate)
        for (KSvgButton *button : operate->findChildren<KSvgButton *>())
            if (button->title() == title)
                return button;
    return nullptr;
}

void TstWorkViewFlows::typeFileKey(WorkView &page, int modifiers, bool drawing)
{
    QVERIFY(page.isVisible());
    QWidget *typedAt = QApplication::focusWidget();
    QTest::keyClick(typedAt ? typedAt : static_cast<QWidget *>(m_window.data()), Qt::Key_F3,
                    Qt::KeyboardModifiers(modifiers));
    QCOMPARE(bool(page.dxfDialog), drawing);
    QCOMPARE(bool(page.fileDialog), !drawing);
}

UCADCAM *TstWorkViewFlows::pressCadcamKey(WorkView &page)
{
    KSvgButton *key = nullptr;
    if (!QTest::qWaitFor([&] { return (key = cadcamKeyOf(page, nullptr)) && key->isVisible(); },
                         5000))
        return nullptr;
    QTest::mouseClick(key, Qt::LeftButton);
    return page.cadcamScreen.data();
}

// The road from a drawing to the machine's job on the factory profile: the CAD/CAM key, the
// import panel, the plate chosen in its file dialog and added, accept; the job written into
// the job folder is the machine's job, parsed, and the work screen shows again.
void TstWorkViewFlows::cadcamDrawingToJob()
{
    QVERIFY(start());
    ZelCNC *cnc = core();
    WorkView &page = *m_window->mainView()->workView;
    m_rig->screens.setWorkView(&page);
    const QString plate = writePlate("plate.dxf");
    QVERIFY(!plate.isEmpty());
    QPointer<UCADCAM> screen = pressCadcamKey(page);
    QVERIFY(screen && screen->camPage->isVisible());
    UCAM *cam = screen->camPage;
    emit static_cast<QAbstractButton *>(cam->addContourButton)->pressed();
    KProjectAddContour *panel = cam->addContour;
    QVERIFY(panel->isVisible());
    panel->slotFolderSelect();
    QVERIFY(panel->fileDialog);
    emit panel->fileDialog->fileSelected(plate);
    QCOMPARE(panel->currentFileName, QStringLiteral("plate.dxf"));
    QTRY_VERIFY(!panel->reading());
    QCOMPARE(panel->previewParts->size(), 2);
    emit static_cast<QAbstractButton *>(panel->addButton)->pressed();
    QTRY_VERIFY(!KCamProject::projectBusy());
    QTRY_VERIFY(cam->waitBox->isHidden());
    QVERIFY(UCAM::Parts && UCAM::Parts->size() == 1);
    emit static_cast<QAbstractButton *>(cam->acceptButton)->released();
    QTRY_VERIFY(!KCamProject::projectBusy());
    QTRY_VERIFY(screen->isHidden());
    const QString job = QDir(m_jobs->path()).filePath(QStringLiteral("plate.nc"));
    QCOMPARE(cnc->filenameOperate(), job);
    QVERIFY(KJob->waitForParsed());
    QVERIFY(KJob->jCountList_NS() > 0);
    QVERIFY(page.isVisible());
    const QByteArray text = readTestFile(job);
    QVERIFY2(text.startsWith("G90 G91.1 G40 G17\r\nG21\r\n") &&
                 text.endsWith("M30(End Program)\r\n"),
             text.constData());
}

void TstWorkViewFlows::fileKeysAfterTheCadcamScreen_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("drawing");
    QTest::newRow("Shift+F3 opens the drawing import") << int(Qt::ShiftModifier) << true;
    QTest::newRow("F3 opens the job chooser") << int(Qt::NoModifier) << false;
}

// The factory profile's CAD/CAM screen shown with its key and closed with its red cross: the
// work screen's file keys open their dialogs again at once, typed where the keyboard then is.
void TstWorkViewFlows::fileKeysAfterTheCadcamScreen()
{
    QFETCH(int, modifiers);
    QFETCH(bool, drawing);
    QVERIFY(start());
    WorkView &page = *m_window->mainView()->workView;
    m_rig->screens.setWorkView(&page);
    m_window->activateWindow();
    QPointer<UCADCAM> screen = pressCadcamKey(page);
    QVERIFY(screen && screen->camPage->isVisible());
    // The canvas has the keyboard while the screen shows.
    QVERIFY(screen->isAncestorOf(QApplication::focusWidget()));
    QTest::mouseClick(screen->camPage->cancelButton, Qt::LeftButton);
    QTRY_VERIFY(screen->isHidden());
    typeFileKey(page, modifiers, drawing);
    if (QTest::currentTestFailed())
        return;
    QWidget *dialog = drawing ? static_cast<QWidget *>(page.dxfDialog.data())
                              : static_cast<QWidget *>(page.fileDialog.data());
    QVERIFY(dialog->isVisible());
}

void TstWorkViewFlows::fileKeysAfterTheTubeCadScreen_data()
{
    fileKeysAfterTheCadcamScreen_data();
}

// The tube CAD screen opened over the work screen and closed with its close key: the work
// screen's file keys open their dialogs again at once.
void TstWorkViewFlows::fileKeysAfterTheTubeCadScreen()
{
    QFETCH(int, modifiers);
    QFETCH(bool, drawing);
    QVERIFY(start());
    WorkView &page = *m_window->mainView()->workView;
    m_rig->screens.setWorkView(&page);
    m_window->activateWindow();
    page.slotCad3d();
    QPointer<CAD3D> screen = page.cad3dScreen.data();
    QVERIFY(screen && screen->isVisible());
    QTRY_VERIFY(screen->tube_updates > 0);
    screen->setFocus();
    QTRY_VERIFY(QApplication::focusWidget() == screen.data());
    QTest::mouseClick(screen->close_button, Qt::LeftButton);
    QTRY_VERIFY(screen->isHidden());
    typeFileKey(page, modifiers, drawing);
}

void TstWorkViewFlows::embeddedChooser()
{
    QVERIFY(start());
    ZelCNC *cnc = core();
    RecordingWorkView &page = *m_page;
    const QString path = writeJob("b.nc", "G1 X1 F100\nG1 X2\n");
    ZelItemsWidget panel;
    KXmlItem item;
    item.setAttribute(QStringLiteral("bgColor"), QStringLiteral("#203040"));
    item.parseAttributes();
    auto *chooser = qobject_cast<FileOpenDialog *>(page.appendDncOpen(&panel, &item));
    QVERIFY(chooser);
    QCOMPARE(page.fileDialog.data(), chooser);
    QVERIFY(chooser->acceptButton()->isHidden() && chooser->cancelButton()->isHidden());
    QVERIFY(!chooser->runButton()->isHidden());
    QCOMPARE(chooser->palette().color(chooser->backgroundRole()), QColor(0x20, 0x30, 0x40));
    // Its run loads the chooser's own file even after the dialogs were forgotten, and the work
    // page is shown again.
    page.removeFileOpenDialogs();
    QVERIFY(chooser->chooseFile("b.nc"));
    m_window->mainView()->go2edit();
    QSignalSpy shown(cnc, &ZelCNC::showWork);
    emit static_cast<QAbstractButton *>(chooser->runButton())->pressed();
    QCOMPARE(cnc->filenameOperate(), path);
    QVERIFY(shown.count() > 0 ||
            m_window->mainView()->currentPage() == m_window->mainView()->workView);
    // A run from anything but a chooser does nothing.
    QObject stranger;
    connect(&stranger, &QObject::objectNameChanged, &page, &WorkView::open2NCFile);
    cnc->setFilenameOperate(QString());
    stranger.setObjectName("x");
    QCOMPARE(cnc->filenameOperate(), QString());
}

// The road of a drawing through the work screen's drawing import (Shift+F3 on the factory
// profile): plate.dxf chosen, its layer "0" cut by plasma (M71/M74) at 1500, OK: the job is
// written beside the drawing, whole, and is the machine's job, the program state reset.
void TstWorkViewFlows::drawingImportRoad()
{
    QVERIFY(start());
    ZelCNC *cnc = core();
    RecordingWorkView &page = *m_page;
    const QString plate = writePlate("plate.dxf");
    QVERIFY(!plate.isEmpty());
    cnc->xml_cfg.reload_while_reset = true;
    cnc->setVariable(6063, 7);
    page.slotFileOpen(1);
    QPointer<DXFImportDialog> dialog = page.dxfDialog.data();
    QVERIFY(dialog && dialog->isVisible());
    QTreeWidgetItem *entry = dialog->findItem(plate);
    QVERIFY(entry);
    dialog->tree()->setCurrentItem(entry);
    HPGLPensWidget *table = dialog->pensTable;
    QTRY_COMPARE(table->layerNames, QStringList{"0"});
    KomboBox *technology = table->techBoxes.at(0);
    technology->setCurrentIndex(technology->findText("A) Plasma/Laser M71/M74"));
    QCOMPARE(technology->currentText(), QStringLiteral("A) Plasma/Laser M71/M74"));
    // The technology pages are hidden on the factory profile: the feed is the profile's.
    if (table->techTabs && table->techTabs->plasmaTab)
        table->techTabs->plasmaTab->feedEdit->setText("1500");
    else
        cnc->dxf_tech_data.plasma_feed = 1500;
    RecordingToolpathView *view = page.recordingView();
    view->calls.clear();
    dialog->accept();

    const QString job = plate + ".nc";
    // The rectangle from its first corner, then the hole from its lowest point in four
    // clockwise quarters; the drawing's lower-left corner is the origin.
    const QByteArray expected =
        "G90 G91.1 G40 G17\r\n"
        "G21\r\n"
        "G10L80 P8691 Q0.0000 (START X)\r\n"
        "G10L80 P8692 Q0.0000 (START Y)\r\n"
        "G90 G0 X0.0000 Y0.0000 C0.00\r\n"
        "M71\r\n"
        "G1 X100.000000 Y0.000000 F1500.0\r\n"
        "G1 X100.000000 Y50.000000 F1500.0\r\n"
        "G1 X0.000000 Y50.000000 F1500.0\r\n"
        "G1 X0.000000 Y0.000000 F1500.0\r\n"
        "M74\r\n"
        "G0 X50.000000 Y15.000000 \r\n"
        "M71\r\n"
        "G2 X40.000000 Y25.000000 I0.000000 J10.000000 F1500.0\r\n"
        "G2 X50.000000 Y35.000000 I10.000000 J0.000000 F1500.0\r\n"
        "G2 X60.000000 Y25.000000 I0.000000 J-10.000000 F1500.0\r\n"
        "G2 X50.000000 Y15.000000 I-10.000000 J0.000000 F1500.0\r\n"
        "M74\r\n"
        "M02\r\n";
    QCOMPARE(readTestFile(job), expected);
    QCOMPARE(cnc->filenameOperate(), job);
    QCOMPARE(page.currentFileName, job);
    QCOMPARE(cnc->getIVariable(6063), 0);
    QCOMPARE(view->count("changeProgramL"), 1);
    QVERIFY(!page.dxfDialog);
    QVERIFY(KJob->waitForParsed());
    QCOMPARE(KJob->parseError(), 0);
    QTRY_VERIFY(!dialog);
}

// A job that cannot be written (its name taken by a folder): nothing loaded, the job before
// stays.
void TstWorkViewFlows::drawingImportFailed()
{
    QVERIFY(start());
    ZelCNC *cnc = core();
    RecordingWorkView &page = *m_page;
    const QString before = writeJob("a.nc", "G0 X1 Y1\n");
    QVERIFY(openThroughTheDialog("a.nc"));
    QCOMPARE(cnc->filenameOperate(), before);
    const QString part = writePlate("part.dxf");
    QVERIFY(QDir().mkpath(part + ".nc"));
    RecordingToolpathView *view = page.recordingView();
    view->calls.clear();
    page.slotFileOpen(1);
    QPointer<DXFImportDialog> dialog = page.dxfDialog.data();
    QVERIFY(dialog);
    dialog->tree()->setCurrentItem(dialog->findItem(part));
    QTRY_COMPARE(dialog->pensTable->layerNames, QStringList{"0"});
    dialog->accept();
    QCOMPARE(cnc->filenameOperate(), before);
    QCOMPARE(view->count("changeProgramL"), 0);
    QVERIFY(!page.dxfDialog);
}

// The embedded import panel: no OK or cancel, its run generates the job of the drawing chosen
// and loads it.
void TstWorkViewFlows::drawingImportPanel()
{
    QVERIFY(start());
    ZelCNC *cnc = core();
    RecordingWorkView &page = *m_page;
    const QString plate = writePlate("plate.dxf");
    ZelItemsWidget panel;
    panel.resize(1000, 700);
    auto *chooser = qobject_cast<DXFImportDialog *>(page.appendDxfOpen(&panel, nullptr));
    QVERIFY(chooser);
    QCOMPARE(page.dxfDialog.data(), chooser);
    panel.show();
    QVERIFY(chooser->acceptButton()->isHidden() && chooser->cancelButton()->isHidden());
    QVERIFY(!chooser->runButton()->isHidden());
    chooser->tree()->setCurrentItem(chooser->findItem(plate));
    QTRY_COMPARE(chooser->pensTable->layerNames, QStringList{"0"});
    emit static_cast<QAbstractButton *>(chooser->runButton())->pressed();
    QCOMPARE(cnc->filenameOperate(), plate + ".nc");
    QVERIFY(readTestFile(plate + ".nc").endsWith("M02\r\n"));
}

void TstWorkViewFlows::inputBox()
{
    QVERIFY(start());
    RecordingWorkView &page = *m_page;
    // Under a modal popup (the flip dialog) nothing opens.
    page.openFlipDialog();
    QVERIFY(page.flipDialog);
    page.showInputBox("G0 X1");
    QVERIFY(!page.inputBox);
    page.closeRotate();
    QVERIFY(!page.flipDialog);
    QTRY_VERIFY(core()->modalPopups.isEmpty());
    // A message box is not modal: the box opens over it with the text.
    const QString text = QStringLiteral("hello");
    auto *box = new KMessageBox(&text, 1, false);
    box->show();
    page.showInputBox("G0 X1");
    QVERIFY(page.inputBox);
    QCOMPARE(page.inputBox->inputLine()->text(), QStringLiteral("G0 X1"));
    QCOMPARE(page.inputBoxLine(), page.inputBox->inputLine());
    // Closed, it is forgotten.
    page.inputBox->reject();
    QVERIFY(!page.inputBox);
    box->reject();
}

void TstWorkViewFlows::counters_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("variable");
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << 8786;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << 8788;
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << 8787;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 8785;
}

void TstWorkViewFlows::counters()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, variable);
    QVERIFY(start());
    ZelCNC *cnc = core();
    cnc->setVariable(variable, 41);
    press(m_page.data(), key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(cnc->getIVariable(variable), 42);
    // The other counters stay.
    for (int other : {8785, 8786, 8787, 8788})
        if (other != variable)
            QCOMPARE(cnc->getIVariable(other), 0);
    // A release counts nothing.
    release(m_page.data(), key);
    QCOMPARE(cnc->getIVariable(variable), 42);
}

void TstWorkViewFlows::keyboardDisabled()
{
    QVERIFY(start());
    ZelCNC *cnc = core();
    RecordingWorkView &page = *m_page;
    cnc->xml_cfg.disable_keyboard = true;
    const int jogs = cnc->jogHotStarts;
    page.recordingView()->calls.clear();
    for (int key : {int(Qt::Key_Space), int(Qt::Key_5), int(Qt::Key_1), int(Qt::Key_Left),
                    int(Qt::Key_F3), int(Qt::Key_A)})
        press(&page, key, Qt::NoModifier);
    QCOMPARE(cnc->getIVariable(8786), 0);
    QCOMPARE(cnc->jogHotStarts, jogs);
    QVERIFY(page.recordingView()->calls.isEmpty());
    QVERIFY(!page.fileDialog);
    // The Shift and Control flags still follow.
    // (The press of a modifier key carries the state before it, as the window system gives
    // it.)
    press(&page, Qt::Key_Shift, Qt::NoModifier);
    QVERIFY(cnc->shiftKeyHeld);
    QVERIFY(!cnc->ctrlKeyHeld);
    press(&page, Qt::Key_Control, Qt::ShiftModifier);
    QVERIFY(cnc->ctrlKeyHeld);
    release(&page, Qt::Key_Shift);
    QVERIFY(!cnc->shiftKeyHeld);
    release(&page, Qt::Key_Control);
    QVERIFY(!cnc->ctrlKeyHeld);
    // A hidden work screen takes no key.
    cnc->xml_cfg.disable_keyboard = false;
    page.hide();
    press(&page, Qt::Key_Space, Qt::NoModifier);
    QCOMPARE(cnc->getIVariable(8786), 0);
}

void TstWorkViewFlows::quitAndStopKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // The run stopped (by the quit, or by the stop key).
    QTest::addColumn<bool>("stops");
    QTest::newRow("F10") << int(Qt::Key_F10) << int(Qt::NoModifier) << false;
    QTest::newRow("Alt+F10") << int(Qt::Key_F10) << int(Qt::AltModifier) << true;
    QTest::newRow("Control+Alt+F10")
        << int(Qt::Key_F10) << int(Qt::ControlModifier | Qt::AltModifier) << false;
    QTest::newRow("Control+Q") << int(Qt::Key_Q) << int(Qt::ControlModifier) << true;
    QTest::newRow("Control+Shift+Q")
        << int(Qt::Key_Q) << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
    QTest::newRow("S") << int(Qt::Key_S) << int(Qt::NoModifier) << true;
    QTest::newRow("Shift+S") << int(Qt::Key_S) << int(Qt::ShiftModifier) << false;
    QTest::newRow("Meta+S") << int(Qt::Key_S) << int(Qt::MetaModifier) << true;
    QTest::newRow("Control+S") << int(Qt::Key_S) << int(Qt::ControlModifier) << false;
}

void TstWorkViewFlows::quitAndStopKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, stops);
    QVERIFY(start());
    ZelCNC *cnc = core();
    cnc->setWorkStatus(2);
    const int before = cnc->stopRequests();
    press(m_page.data(), key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(cnc->stopRequests() > before, stops);
    if (key == Qt::Key_S && stops)
        QCOMPARE(cnc->lastStopReason(), 2);
    cnc->setWorkStatus(0);
}

void TstWorkViewFlows::zoomKeys()
{
    QVERIFY(start());
    ZelCNC *cnc = core();
    LogCapture log;
    QCOMPARE(cnc->zoomCenterFlag, 0);
    press(m_page.data(), Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(log.count("ZelCNC::saveProfile()"), 1);
    QCOMPARE(cnc->zoomCenterFlag, 0);
    press(m_page.data(), Qt::Key_Z, Qt::AltModifier);
    QCOMPARE(cnc->zoomCenterFlag, 1);
    QCOMPARE(log.count("ZelCNC::saveProfile()"), 1);
    press(m_page.data(), Qt::Key_Z, Qt::AltModifier | Qt::ShiftModifier);
    QCOMPARE(cnc->zoomCenterFlag, 1);
    press(m_page.data(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(log.count("ZelCNC::saveProfile()"), 2);
    press(m_page.data(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(log.count("ZelCNC::loadProfile()"), 1);
    // Control+T: the "Move program point" mode.
    QVERIFY(!cnc->playerFakeMoving());
    press(m_page.data(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!cnc->playerFakeMoving());
    press(m_page.data(), Qt::Key_T, Qt::ControlModifier);
    QVERIFY(cnc->playerFakeMoving());
}

void TstWorkViewFlows::viewKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("zoomCentre");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("1") << int(Qt::Key_1) << 0 << false
                       << QStringList{"setScale 0.90000000000000002 1"};
    QTest::newRow("1 around the torch")
        << int(Qt::Key_1) << 0 << true
        << QStringList{"setZoomCentre 30 40", "setScale 0.90000000000000002 1"};
    QTest::newRow("3") << int(Qt::Key_3) << int(Qt::ShiftModifier) << false
                       << QStringList{"setScale 1.1111111111111112 1"};
    QTest::newRow("2") << int(Qt::Key_2) << 0 << false << QStringList{"moveScene 0 10"};
    QTest::newRow("4") << int(Qt::Key_4) << 0 << false << QStringList{"moveScene 10 0"};
    QTest::newRow("6") << int(Qt::Key_6) << 0 << false << QStringList{"moveScene -10 0"};
    QTest::newRow("8") << int(Qt::Key_8) << int(Qt::KeypadModifier) << false
                       << QStringList{"moveScene 0 -10"};
    QTest::newRow("5") << int(Qt::Key_5) << 0 << false << QStringList{"fitToViewRefresh"};
    QTest::newRow("7") << int(Qt::Key_7) << 0 << false << QStringList{};
    QTest::newRow("Alt+R") << int(Qt::Key_R) << int(Qt::AltModifier) << false
                           << QStringList{"startRuler"};
    QTest::newRow("R") << int(Qt::Key_R) << 0 << false << QStringList{};
}

void TstWorkViewFlows::viewKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, zoomCentre);
    QFETCH(QStringList, calls);
    QVERIFY(start());
    ZelCNC *cnc = core();
    cnc->zoomCenterFlag = zoomCentre ? 1 : 0;
    // The torch at work position X 30, Y 40.
    ZelXPoint torch;
    torch.x = 30;
    torch.y = 40;
    cnc->devDrive()->setWorkPosition(torch);
    m_page->recordingView()->calls.clear();
    press(m_page.data(), key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(m_page->recordingView()->calls, calls);
}

void TstWorkViewFlows::jogAndFakeMoving()
{
    QVERIFY(start());
    ZelCNC *cnc = core();
    RecordingWorkView &page = *m_page;
    // Outside the "Move program point" mode: one jog for the press, none for its repeats, a
    // stop at the release. (The factory profile maps no jog keys: Left jogs X- here.)
    cnc->jog_key_left = 1;
    cnc->jog_key_pgup = 6;
    const int starts = cnc->jogHotStarts;
    press(&page, Qt::Key_Left, Qt::NoModifier);
    press(&page, Qt::Key_Left, Qt::NoModifier, true);
    press(&page, Qt::Key_Left, Qt::NoModifier, true);
    QCOMPARE(cnc->jogHotStarts, starts + 1);
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&page, &repeatRelease);
    QCOMPARE(cnc->lastJogHotStop, 0);
    release(&page, Qt::Key_Left);
    QCOMPARE(cnc->lastJogHotStop, 1);
    press(&page, Qt::Key_F8, Qt::NoModifier);
    QCOMPARE(cnc->jogHotStarts, starts + 2);
    release(&page, Qt::Key_F8);
    QCOMPARE(cnc->lastJogHotStop, 9);
    release(&page, Qt::Key_PageUp);
    QCOMPARE(cnc->lastJogHotStop, 5);

    // In the mode every press and repeat moves the program pointer one line, no jog.
    const QString path = writeJob("lines.nc", "G1 X1 F100\nG1 X2\nG1 X3\nG1 X4\nG1 X5\nG1 X6\n");
    cnc->loadJobFile(path, true, false, false);
    QTRY_VERIFY(KJob->jReady());
    cnc->setPlayerFakeMoving();
    const int line = cnc->currentNCLine();
    for (int i = 0; i < 3; ++i)
        press(&page, Qt::Key_Right, Qt::NoModifier, i > 0);
    QCOMPARE(cnc->currentNCLine(), line + 3);
    press(&page, Qt::Key_Left, Qt::NoModifier, true);
    press(&page, Qt::Key_Left, Qt::NoModifier, true);
    QCOMPARE(cnc->currentNCLine(), line + 1);
    QCOMPARE(cnc->jogHotStarts, starts + 2);
}

bool TstWorkViewFlows::bindHotKeys()
{
    if (!start())
        return false;
    ZelCNC *cnc = core();
    const auto bind = [cnc](const char *name, const char *key, const char *action,
                            const char *release) {
        KXmlItem item;
        item.setAttribute(QStringLiteral("name"), QLatin1String(name));
        item.setAttribute(QStringLiteral("hotkey"), QLatin1String(key));
        item.setAttribute(QStringLiteral("action"), QLatin1String(action));
        if (release)
            item.setAttribute(QStringLiteral("action2"), QLatin1String(release));
        cnc->configItems.append(item);
    };
    bind("jog-x-plus-key", "right", "jog-0-plus", "jog-0-stop");
    bind("stop-key", "g", "player-stop", nullptr);
    cnc->parseHotKeys();
    // The built-in Right jogs X+ as well: each would move a step of its own.
    cnc->jog_key_right = 2;
    if (!QTest::qWaitFor([cnc] { return !cnc->notConfigured(); }, 20000))
        return false;
    cnc->setJogSize(10);
    return resting();
}

bool TstWorkViewFlows::resting()
{
    ZelCNC *cnc = core();
    double last = cnc->devDrive()->machinePosition().x;
    int same = 0;
    return QTest::qWaitFor(
        [&] {
            const double x = cnc->devDrive()->machinePosition().x;
            same = x == last ? same + 1 : 0;
            last = x;
            return same >= 10 && cnc->workStatus() == 0;
        },
        20000);
}

// A profile hot key on the real work screen takes the press: Right bound to X+ moves the
// machine one step of 10 mm, not one for the hot key and one for the built-in Right.
void TstWorkViewFlows::hotKeyJogsOneStep()
{
    QVERIFY(bindHotKeys());
    ZelCNC *cnc = core();
    const double start = cnc->devDrive()->machinePosition().x;
    const int builtInJogs = cnc->jogHotStarts;
    press(m_page.data(), Qt::Key_Right, Qt::NoModifier);
    release(m_page.data(), Qt::Key_Right);
    QTRY_VERIFY_WITH_TIMEOUT(cnc->devDrive()->machinePosition().x > start + 5, 20000);
    QVERIFY(resting());
    // One step, within a motor step of 1/200 mm.
    const double moved = cnc->devDrive()->machinePosition().x - start;
    QVERIFY2(qAbs(moved - 10) <= 0.006, qPrintable(QString::number(moved)));
    QCOMPARE(cnc->jogHotStarts, builtInJogs);
}

// G bound to "player-stop" stops the running job, and the built-in G does not start it again.
void TstWorkViewFlows::hotKeyStopStartsNothing()
{
    QVERIFY(bindHotKeys());
    ZelCNC *cnc = core();
    const QString path = writeJob("long.nc", "G1 X500 F1000\nG1 X0\n");
    cnc->loadJobFile(path, true, false, false);
    QTRY_VERIFY(KJob->jReady());
    cnc->goProgram(0);
    QVERIFY(cnc->startAccepted());
    QTRY_VERIFY_WITH_TIMEOUT(cnc->devDrive()->machinePosition().x > 2, 20000);
    cnc->clearStartAccepted();
    MessageCollector messages;
    const int stops = cnc->stopRequests();
    press(m_page.data(), Qt::Key_G, Qt::NoModifier);
    QVERIFY(cnc->stopRequests() > stops);
    QVERIFY(resting());
    QVERIFY(!cnc->startAccepted());
    const QString busy = QStringLiteral("Controller is busy. Start program is blocked.");
    QVERIFY2(!messages.texts().contains(busy), qPrintable(messages.texts().join(" | ")));
    QVERIFY(cnc->devDrive()->machinePosition().x < 400);
}

void TstWorkViewFlows::resetKey()
{
    QVERIFY(start());
    ZelCNC *cnc = core();
    RecordingWorkView &page = *m_page;
    const QString path = writeJob("r.nc", "G1 X1 F100\nG1 X2\n");
    cnc->loadJobFile(path, true, false, false);
    // The key's reset reloads the job when the profile asks for it.
    cnc->xml_cfg.reload_while_reset = true;
    page.recordingView()->calls.clear();
    cnc->setVariable(6063, 5);
    press(&page, Qt::Key_A, Qt::NoModifier);
    QCOMPARE(cnc->getIVariable(6063), 0);
    QCOMPARE(page.recordingView()->count("changeProgramL"), 1);
    // Not while a job runs.
    cnc->setWorkStatus(1);
    cnc->setVariable(6063, 5);
    press(&page, Qt::Key_A, Qt::NoModifier);
    QCOMPARE(cnc->getIVariable(6063), 5);
    QCOMPARE(page.recordingView()->count("changeProgramL"), 1);
    cnc->setWorkStatus(0);
}

void TstWorkViewFlows::typingKeepsKeys_data()
{
    QTest::addColumn<int>("key");
    // The run state of the core object while the key is pressed: the start key then only
    // tells that the controller is busy, and starts nothing.
    QTest::addColumn<int>("status");
    QTest::newRow("G") << int(Qt::Key_G) << 1;
    QTest::newRow("E") << int(Qt::Key_E) << 0;
    QTest::newRow("A") << int(Qt::Key_A) << 0;
    QTest::newRow("Left") << int(Qt::Key_Left) << 0;
    QTest::newRow("Up") << int(Qt::Key_Up) << 0;
    QTest::newRow("F5") << int(Qt::Key_F5) << 0;
}

void TstWorkViewFlows::typingKeepsKeys()
{
    QFETCH(int, key);
    QFETCH(int, status);
    QVERIFY(start());
    ZelCNC *cnc = core();
    RecordingWorkView &page = *m_page;
    cnc->jog_key_left = 1;
    cnc->jog_key_up = 4;
    cnc->setWorkStatus(status);
    auto *line = new QLineEdit(&page);
    line->show();
    // What a key did: a jog, a log line, an operator message or the current line reset.
    const auto acted = [&](bool typing) {
        if (typing) {
            line->setFocus();
            if (!QTest::qWaitFor([&] { return line->hasFocus(); }, 2000))
                return true;
        } else {
            line->clearFocus();
            page.setFocus();
        }
        cnc->setVariable(6063, 5);
        const int jogs = cnc->jogHotStarts;
        MessageCollector messages;
        LogCapture log;
        press(&page, key, Qt::NoModifier);
        release(&page, key);
        return cnc->jogHotStarts != jogs || !log.lines().isEmpty() ||
               !messages.messages().isEmpty() || cnc->getIVariable(6063) != 5;
    };
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QVERIFY(acted(false));
    QVERIFY(!acted(true));
    cnc->setWorkStatus(0);
}

void TstWorkViewFlows::screenshotSeries()
{
    QVERIFY(start());
    const QDir folder(m_rig->work.path());
    WorkView::screenshotCounter = 0;
    press(m_page.data(), Qt::Key_F12, Qt::ShiftModifier);
    QVERIFY(m_page->screenshotTimer()->isActive());
    QCOMPARE(m_page->screenshotTimer()->interval(), 500);
    QTRY_VERIFY_WITH_TIMEOUT(folder.exists("wj-controls-screenshot-000.png"), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(folder.exists("wj-controls-screenshot-001.png"), 3000);
    press(m_page.data(), Qt::Key_F12, Qt::ControlModifier);
    QVERIFY(!m_page->screenshotTimer()->isActive());
    // F12 alone stops it too.
    press(m_page.data(), Qt::Key_F12, Qt::ShiftModifier);
    press(m_page.data(), Qt::Key_F12, Qt::NoModifier);
    QVERIFY(!m_page->screenshotTimer()->isActive());
}

void TstWorkViewFlows::fileDialogsByName()
{
    QVERIFY(start());
    QVERIFY(QDir(m_jobs->path()).mkpath("parts/small"));
    const QString small = QDir(m_jobs->path()).filePath("parts/small");
    QVERIFY(writeTestFile(small + "/c.NC", "G1 X1 F100\n"));
    QVERIFY(writeTestFile(small + "/c.txt", "text\n"));
    QWidget owner;

    // The editor's folder browser: the save form with its buttons and fields, its tree
    // filled by its owner.
    QWidget *made = DirViewDialogBase::makeDirViewDialog(1, &owner, true);
    DirViewDialogBase *form = DirViewDialogBase::of(made);
    QVERIFY(form);
    auto *browser = qobject_cast<DirViewDialog *>(made);
    QCOMPARE(browser->mode(), 1);
    QVERIFY(browser->closable());
    QVERIFY(form->saveButton() && form->saveButton()->isHidden());
    QVERIFY(form->copyFileButton());
    QCOMPARE(form->fileSuffix(), QStringLiteral("nc"));
    QCOMPARE(browser->tree()->topLevelItemCount(), 0);
    form->loadTreeStart();
    QCOMPARE(browser->rootFolders(), QStringList{m_jobs->path()});
    QCOMPARE(form->destinationFolder(), m_jobs->path());
    // The edited file's folders open on the way; its folder becomes the destination when
    // chosen.
    form->makeView(small + "/c.NC");
    QCOMPARE(form->currentPath(), m_jobs->path());
    form->makeView(small);
    QCOMPARE(form->currentPath(), small);
    QCOMPARE(form->destinationFolder(), m_jobs->path());
    browser->eventSelect();
    QCOMPARE(form->destinationFolder(), small);
    form->setFileName("new.nc");
    QCOMPARE(form->fileFieldText(), small + "/new.nc");
    // A path outside the roots opens the first root.
    form->makeView("/nowhere/at/all");
    QCOMPARE(form->currentPath(), m_jobs->path());
    QPointer<QWidget> ended = made;
    browser->accept();
    QTRY_VERIFY(!ended);

    // The job-file chooser of a start file: its folder, its job files in any case.
    made = DirViewDialogBase::makeFileOpenDialog(small + "/c.NC", &owner, true);
    auto *chooser = qobject_cast<FileOpenDialog *>(made);
    QVERIFY(chooser && DirViewDialogBase::of(made));
    QCOMPARE(chooser->listedFiles(), QStringList{"c.NC"});
    // The start file is previewed once the chooser has started.
    QTRY_COMPARE(DirViewDialogBase::of(made)->fileFieldText(), QDir(small).absolutePath() + "/c.NC");
    QVERIFY(!chooser->acceptButton()->isHidden() && chooser->runButton()->isHidden());
    // Enter takes the chosen file.
    QSignalSpy taken(chooser, &KWidget::acceptedFirst);
    chooser->show();
    QTest::keyClick(chooser, Qt::Key_Return);
    QCOMPARE(taken.count(), 1);
    ended = made;
    QTRY_VERIFY(!ended);
    made = DirViewDialogBase::makeFileOpenDialog(small + "/c.NC", &owner, true);
    ended = made;
    qobject_cast<FileOpenDialog *>(made)->reject();
    QTRY_VERIFY(!ended);
    // The panel form is run, never accepted or closed by itself.
    made = DirViewDialogBase::makeFileOpenDialog(QString(), &owner, false);
    chooser = qobject_cast<FileOpenDialog *>(made);
    QVERIFY(chooser->acceptButton()->isHidden() && !chooser->runButton()->isHidden());
    chooser->show();
    chooser->accept();
    chooser->reject();
    QVERIFY(!chooser->isHidden());
    QCOMPARE(chooser->result(), 0);
}

void TstWorkViewFlows::openingAJobKeepsTheScreenLive_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("records"); // -1: some
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("smallComputer"); // a record bound of a computer of 1 GiB

    // 200,000 lines in under 2,999,999 bytes: a file of a size that was parsed on the caller.
    QByteArray lines = "G1 F1000\n";
    for (int i = 1; i < 200000; ++i)
        lines +=
            "X" + QByteArray::number(i % 1000 + 1) + " Y" + QByteArray::number(i / 1000) + "\n";
    QTest::newRow("200,000 lines") << "large.nc" << lines << 200000 << 0 << false;
    // The fuzz corpus's 101-byte ESSI body repeated two thousand million times: it ends with
    // the record bound's fault.
    QFile corpus(QStringLiteral(ZEL_SOURCE_DIR "/fuzz/corpus/job/essi-repeat-count.txt"));
    QVERIFY(corpus.open(QIODevice::ReadOnly));
    QTest::newRow("ESSI repeat count") << "essi-repeat-count.iso" << corpus.readAll() << -1
                                       << int(CProgram::MaxProgramSize) << true;
    // A loop that moves on every pass until the parse's line bound stops it: the path so far
    // is drawn.
    QTest::newRow("moving loop") << "loop.nc" << QByteArray("G91 G1 F1000\nN2 X1\nGOTO 2\n") << -1
                                 << int(CProgram::ParseRunaway) << false;
}

void TstWorkViewFlows::openingAJobKeepsTheScreenLive()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    QFETCH(int, records);
    QFETCH(int, fault);
    QFETCH(bool, smallComputer);
    QVERIFY(!writeJob(name, text).isEmpty());
    QVERIFY(start(true));
    ZelCNC *cnc = core();
    NCView *view = qobject_cast<NCView *>(m_page->ncViewWidget());
    const int bound = CProgram::recordBoundForMemory(qint64(1) << 30);
    if (smallComputer)
        KJob->setParseBounds(CProgram::RunawayLineBase, bound);
    else if (fault == int(CProgram::ParseRunaway))
        KJob->setParseBounds(100000, CProgram::MaxRecords);

    // A 10 ms timer on the GUI thread: the longest gap between its ticks is the longest the
    // screen stood still.
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(10);
    connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    tick.start();
    QVERIFY(openThroughTheDialog(name));
    QTRY_VERIFY_WITH_TIMEOUT(KJob->jReady(), 120000);
    // The program state's reset 600 ms after the load and the start-point search that
    // follows the end of the parse run while the timer ticks on.
    QTRY_VERIFY_WITH_TIMEOUT(!cnc->resetProgramState2Timer()->isActive() &&
                                 !cnc->dncLineUpdateTimer()->isActive(),
                             20000);
    // The 2D view draws what the parse made, to its fault.
    QTRY_VERIFY_WITH_TIMEOUT(view->programDrawn(), 120000);
    tick.stop();
    // The bound is generous so that it holds on a loaded machine (a quarter of a second was
    // crossed with every processor busy): a parse or draw run on the GUI thread stands the screen
    // still for seconds, far past it. The sanitizers' instrumented builds run the GUI thread's
    // own work several times slower, and get four times the bound.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    const qint64 stillBoundMs = 4000;
#else
    const qint64 stillBoundMs = 1000;
#endif
    QVERIFY2(longest < stillBoundMs,
             qPrintable(QStringLiteral("the screen stood still %1 ms").arg(longest)));
    QCOMPARE(KJob->parseError(), fault);
    if (records >= 0)
        QCOMPARE(KJob->jobRecords->size(), records);
    else
        QVERIFY(KJob->jobRecords->size() > 100);
    if (smallComputer)
        QVERIFY(KJob->jobRecords->size() <= bound + 1);
    QCOMPARE(cnc->filenameOperate(), QDir(m_jobs->path()).filePath(name));
    NCViewBase::setFactory(
        [](QWidget *parent, const QString &) { return new RecordingToolpathView(parent); });
}

void TstWorkViewFlows::loopsThatMoveNothingEndOnTheirFault_data()
{
    QTest::addColumn<QByteArray>("text");
    // The fuzz corpus's 10 bytes: a line that jumps to itself.
    QFile corpus(QStringLiteral(ZEL_SOURCE_DIR "/fuzz/corpus/job/goto-itself.txt"));
    QVERIFY(corpus.open(QIODevice::ReadOnly));
    QTest::newRow("GOTO itself") << corpus.readAll();
    QTest::newRow("macro loop") << QByteArray("#1=0\nN2 #1=#1+1\nGOTO 2\n");
    QTest::newRow("wait loop") << QByteArray("N1 G4 P0\nGOTO 1\n");
}

void TstWorkViewFlows::loopsThatMoveNothingEndOnTheirFault()
{
    // Loops that make no records: the 2D view sees no progress between its polls while the
    // job's thread runs them, and the parse must still reach its line bound. The bound is
    // lowered (StillLoopLines) so that the parse still runs for many polls of the view.
    QFETCH(QByteArray, text);
    QVERIFY(!writeJob("still.nc", text).isEmpty());
    QVERIFY(start(true));
    const auto factory = qScopeGuard([] {
        NCViewBase::setFactory(
            [](QWidget *parent, const QString &) { return new RecordingToolpathView(parent); });
    });
    KJob->setParseBounds(StillLoopLines, CProgram::MaxRecords);
    MessageCollector messages;
    QVERIFY(openThroughTheDialog("still.nc"));
    QTRY_VERIFY_WITH_TIMEOUT(KJob->jReady(), 60000);
    QCOMPARE(KJob->parseError(), int(CProgram::ParseRunaway));
    QVERIFY(!KJob->parsingOnThread());
    // Its fault is told once, as a loop that moves is.
    QTRY_COMPARE(messages.texts().filter(CProgram::resultText(CProgram::ParseRunaway)).size(), 1);
}

void TstWorkViewFlows::faultedJobParsedAndReportedOnce()
{
    QVERIFY(start());
    const QString path = writeJob("fault.nc", "G0 X10 Y10\nG1 X20 Y20 F100\nGOTO 99\nG1 X30\n");
    QVERIFY(!path.isEmpty());
    MessageCollector messages;
    QVERIFY(openThroughTheDialog("fault.nc"));
    QTRY_VERIFY_WITH_TIMEOUT(KJob->jReady(), 20000);
    QVERIFY(KJob->parseError() != 0);
    // Past the program state's reset 600 ms after the load and the start-point search.
    ZelCNC *cnc = core();
    QTRY_VERIFY(!cnc->resetProgramState2Timer()->isActive() &&
                !cnc->dncLineUpdateTimer()->isActive() && !cnc->fitToViewTimer()->isActive());
    QCOMPARE(KJob->jobRecords->size(), 2);
    QCOMPARE(messages.texts().filter(QStringLiteral("Error in EIA codes")).size(), 1);
    QCOMPARE(messages.texts().filter(QStringLiteral("Program file")).size(), 1);
}

void TstWorkViewFlows::factoryKeysShowTheirPages_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("page");
    QTest::newRow("sheet alignment") << "default"
                                     << "Align"
                                     << "RotationView";
    QTest::newRow("saw cutting") << "default"
                                 << "Saw"
                                 << "KSawCutting";
    // Views in a panel of their own, hidden until the key shows it.
    QTest::newRow("three-point alignment") << "default"
                                           << "3 points"
                                           << "Rotation3View";
    QTest::newRow("saw cut lists") << "default"
                                   << "Saw list"
                                   << "KSawCuttingAuto";
    QTest::newRow("height map grid") << "surface"
                                     << "Map grid"
                                     << "KZMapWidget";
}

// The factory profiles place the pages of their tables: a key of the operate panel shows the
// page on the work screen, hidden before, with a size of its own, and a second press hides it
// again.
void TstWorkViewFlows::factoryKeysShowTheirPages()
{
    QFETCH(QString, profile);
    QFETCH(QString, title);
    QFETCH(QString, page);
    kglobal.currentProfile = profile;
    // The views that panels make by name, as the program registers them at start.
    setPanelViewFactories(true);
    const auto unregister = qScopeGuard([] { setPanelViewFactories(false); });
    QVERIFY(start());
    WorkView &work = *m_window->mainView()->workView;
    m_rig->screens.setWorkView(&work);
    // A view of a panel is made when the panel fills itself, after the start.
    const auto find = [&]() -> QWidget * {
        for (QWidget *child : work.findChildren<QWidget *>())
            if (page == QLatin1String(child->metaObject()->className()))
                return child;
        return nullptr;
    };
    QWidget *shown = nullptr;
    QTRY_VERIFY2((shown = find()), qPrintable(page));
    QVERIFY(!shown->isVisible());
    KSvgButton *key = nullptr;
    QTRY_VERIFY((key = operateKeyOf(work, title)) && key->isVisible());
    QTest::mouseClick(key, Qt::LeftButton);
    QTRY_VERIFY(shown->isVisible());
    // The page takes the room it is given, at least a key's height (the panels lay their
    // views out after the show).
    QTRY_VERIFY2(shown->width() >= 200 && shown->height() >= 40,
                 qPrintable(QStringLiteral("%1 x %2").arg(shown->width()).arg(shown->height())));
    QTest::mouseClick(key, Qt::LeftButton);
    QTRY_VERIFY(!shown->isVisible());
}

// The page actions show the configuration screen with the page asked for, where the factory
// profile builds it: the log page and the statistics page (the profile has no
// "cnc-interface-ext-cfg", so its statistics tab shows).
void TstWorkViewFlows::pageActionsShowExistingPages()
{
    QVERIFY(start());
    CNCView *view = m_window->mainView();
    ZelCNC *cnc = core();
    KTabConfig *screen = view->cfgView;
    QVERIFY(screen);
    QTRY_VERIFY_WITH_TIMEOUT(screen->buildStep() >= KTabConfig::LastStep, 5000);
    QVERIFY(screen->logView());
    QVERIFY(screen->statView());
    cnc->applyAction(QStringLiteral("show-widget-log"), 0, nullptr, false);
    QTRY_COMPARE(view->currentPage(), static_cast<QWidget *>(screen));
    QCOMPARE(screen->currentPage(), static_cast<QWidget *>(screen->logView()));
    view->go2work();
    QTRY_COMPARE(view->currentPage(), static_cast<QWidget *>(view->workView));
    cnc->applyAction(QStringLiteral("show-widget-report"), 0, nullptr, false);
    QTRY_COMPARE(view->currentPage(), static_cast<QWidget *>(screen));
    QCOMPARE(screen->currentPage(), static_cast<QWidget *>(screen->statView()));
}

ZEL_TEST(TstWorkViewFlows)
#include "tst_workview_flows.moc"
