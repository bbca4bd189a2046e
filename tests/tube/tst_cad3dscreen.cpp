// The tube CAD screen on the tube factory profile: the update cycle, the tree and its cutouts,
// the left-column panels and the picker, the STEP turns and shapes, the project files and the
// backup, the dialogs' start folder, the custom-cutout editor and the keys (offscreen).

#include "support/cad3dscreenrig.h"

#include <cam/kcamproject.h>
#include <cam/kimportpart.h>
#include <cadcam/ucad.h>
#include <nc/kimport2d.h>
#include <process/gui/kcutchartview.h>
#include <screen/klabel.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/kscreenmessages.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>
#include <screen/messagelabel.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/messagequeuescope.h>
#include <support/zeltestregistry.h>
#include <tube/cad3dschedule.h>
#include <tube/cad3dsettings.h>
#include <screen/workviewbase.h>
#include <tube/klineedit.h>
#include <tube/knestingview.h>
#include <tube/model/aiscw_t.h>
#include <tube/model/cad3d_nesting_item_t.h>
#include <tube/model/kpart3d.h>
#include <tube/view3d.h>
#include <tube/widget3d.h>

#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <tube/solid/steploader.h>

#include <QThread>

#include <TopExp_Explorer.hxx>

#include <atomic>
#include <limits>

#include <atomic>

#include <Interface_Static.hxx>
#include <STEPControl_Writer.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shape.hxx>

#include <QFileDialog>
#include <QRegularExpression>
#include <QSpinBox>
#include <QKeyEvent>
#include <QtTest>

namespace
{

// A part of straight lines through `points` (x, y pairs).
KImportPart *screenLinePart(const QVector<QPointF> &points)
{
    auto *part = new KImportPart(0, QString());
    for (int i = 1; i < points.size(); ++i) {
        auto *line = new KImport2D(KImport2D::Line);
        line->initLine(points[i - 1].x(), points[i - 1].y(), points[i].x(), points[i].y());
        part->appendCmd(line);
    }
    return part;
}

// The drawn parts the editor hands over, as the editor leaves them.
struct ScreenDrawnParts {
    ~ScreenDrawnParts()
    {
        qDeleteAll(parts);
        KCamProject::Cad3dParts = saved;
    }
    void use() { KCamProject::Cad3dParts = &parts; }
    QVector<KImportPart *> parts;
    QVector<KImportPart *> *saved = KCamProject::Cad3dParts;
};

// The current tube solid written as a STEP file in inches.
bool screenStepFile(const QString &path)
{
    initStepTranslator();
    Interface_Static::SetCVal("write.step.unit", "INCH");
    STEPControl_Writer writer;
    if (writer.Transfer(TubeShape, STEPControl_AsIs) != IFSelect_RetDone)
        return false;
    return writer.Write(QFile::encodeName(path).constData()) == IFSelect_RetDone;
}

QRect screenFlexRect(ZelItemsWidget *panel, QWidget *widget)
{
    int x = -1;
    int y = -1;
    int w = -1;
    int h = -1;
    panel->getFlexData(widget, x, y, w, h);
    return QRect(x, y, w, h);
}

// The work screen as far as the tube CAD screen reaches it: the job 3D view made as the work
// screen makes it, and the central panels shown again.
class ScreenWorkView : public WorkViewBase
{
public:
    QWidget *pageWidget() override { return nullptr; }
    QWidget *appendView(const QString &, QXmlStreamAttributes &) override { return nullptr; }
    void setCentralName(const QString &) override {}
    void showCentral() override { ++centralShows; }
    QWidget *appendView3d(QWidget *parent, KXmlItem *item) override
    {
        delete View3d;
        View3d = new View3D(parent, item);
        View3d->addSelf();
        return View3d;
    }
    int centralShows = 0;
};

// The progress box of a STEP read, its Cancel key pressed by the test.
class StepReadDialogs : public ZelDialogsBase
{
public:
    void showPopupMessage(int) override {}
    void hidePopupMessage(int) override {}
    void showMessageBox(const QString &, int) override {}
    void openProgressBox(const QString &text) override { calls << QStringLiteral("open ") + text; }
    void openCancellableProgressBox(const QString &text, std::function<void()> cancelled) override
    {
        calls << QStringLiteral("open with cancel ") + text;
        cancel = std::move(cancelled);
    }
    void incProgress() override {}
    void closeProgressBox() override { calls << QStringLiteral("close"); }
    void showPanel(int) override {}
    void hidePanel(int) override {}
    void showZelWidget(const QString &) override {}
    void hideZelWidget(const QString &) override {}
    void showForcedHomingDialog(KXmlItem *) override {}
    QStringList calls;
    std::function<void()> cancel;
};

} // namespace

class TstCad3dScreen : public QObject
{
    Q_OBJECT

private slots:
    void burstOfChangesRebuildsOnce();
    void treeClickShowsItsNodeAndRebuildsOnce();
    void cutoutsAreNumberedAfterTheLast();
    void removingNeedsACutoutRow();
    void removeKeyAsksFirst();
    void editorNodesFollowRemovedCutouts();
    void projectWithoutCutoutsBecomesNew_data();
    void projectWithoutCutoutsBecomesNew();
    void cutchartButtonFollowsItsView();
    void settingsAndPickerShareTheColumn();
    void pickerSitsOverTheView_data();
    void pickerSitsOverTheView();
    void quarterTurnsRebuildAtOnce();
    void autoShapeClearsTheShapeButtons();
    void saveAppendsTheExtension_data();
    void saveAppendsTheExtension();
    void unreadableFileGivesANewProject();
    void hideAndShowKeepTheProject();
    void damagedBackupIsKeptAside_data();
    void damagedBackupIsKeptAside();
    void dialogsStartInTheFirstJobFolder();
    void customDrawingFillsTheCutout();
    void customEditorNeedsACutout();
    void keysStayOnTheShownScreen();
    void closeKeyHidesTheScreen();
    void loadKeyWritesTheJob_data();
    void loadKeyWritesTheJob();
    void nestingKeyShowsAndLeavesTheNesting();
    void nestingPanelLaysOutTheTube();
    void stepModelReplacesTheProfile();
    void stepModelOfWrongReferenceRefused();
    void failedTubeIsNoTubeAndNoJob_data();
    void failedTubeIsNoTubeAndNoJob();
    void largeStepReadsOffTheWindowThread_data();
    void largeStepReadsOffTheWindowThread();
    void longBuildsRunOffTheWindowThread_data();
    void longBuildsRunOffTheWindowThread();
    void keyboardGoesBackToTheScreenBeneath();
    void wShapeRowIsTakenWhenInTheTable_data();
    void wShapeRowIsTakenWhenInTheTable();
    void showCutoutsFlipsTheToolsDisplay();
    void jobViewMakesWayAndComesBack();
    void jobViewOutsideAPanelStays();
};

// Five changes within 100 ms of each other: one rebuild, 100 ms after the last.
void TstCad3dScreen::burstOfChangesRebuildsOnce()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    QTRY_VERIFY(!cad.update_timer.isActive());
    const int before = cad.tube_updates;
    for (int i = 0; i < 5; ++i)
        emit cad.properties->signalUpdateTube();
    QCOMPARE(cad.tube_updates, before);
    QVERIFY(cad.update_timer.isActive());
    QCOMPARE(cad.update_timer.interval(), 100);
    QTRY_COMPARE(cad.tube_updates, before + 1);
    QVERIFY(!cad.update_timer.isActive());
}

void TstCad3dScreen::treeClickShowsItsNodeAndRebuildsOnce()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    QTRY_VERIFY(!cad.update_timer.isActive());
    const int before = cad.tube_updates;
    cad3d_properties_t *left = rig.section(QStringLiteral("Left End"));
    QVERIFY(left && left->tree_item);
    cad.treeClicked(left->tree_item, 0);
    QCOMPARE(cad.properties->P, left);
    QCOMPARE(cad.tube_updates, before);
    QTRY_COMPARE(cad.tube_updates, before + 1);
    QVERIFY(!cad.update_timer.isActive());
}

void TstCad3dScreen::cutoutsAreNumberedAfterTheLast()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    for (int i = 0; i < 3; ++i)
        cad.addCutout();
    const QStringList three = {"Cutout #1", "Cutout #2", "Cutout #3"};
    QCOMPARE(rig.cutoutNames(), three);
    QCOMPARE(rig.cutoutRows(), three);
    // The new cutout's row is current and its node in the editor.
    QCOMPARE(cad.tree->currentItem()->text(0), QStringLiteral("Cutout #3"));
    QCOMPARE(cad.properties->P->name, QStringLiteral("Cutout #3"));
    QCOMPARE(cad.properties->P->list.size(), 23);

    cad.tree->setCurrentItem(rig.section(QStringLiteral("Cutouts"))->tree_item->child(1));
    cad.removeCutoutConfirmed();
    cad.addCutout();
    const QStringList gap = {"Cutout #1", "Cutout #3", "Cutout #4"};
    QCOMPARE(rig.cutoutNames(), gap);
    QCOMPARE(rig.cutoutRows(), gap);

    // A last name that is no number after "Cutout #": the count plus one.
    cad3d_properties_t *cutouts = rig.section(QStringLiteral("Cutouts"));
    cutouts->children.last().name = QStringLiteral("Cutout #side");
    cad.addCutout();
    QCOMPARE(rig.cutoutNames().last(), QStringLiteral("Cutout #4"));
}

void TstCad3dScreen::removingNeedsACutoutRow()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    cad.addCutout();
    cad.addCutout();
    const int rows = rig.rowCount();
    // The button only asks.
    cad.removeCutout();
    QCOMPARE(rig.rowCount(), rows);
    QCOMPARE(rig.cutoutNames().size(), 2);
    // "Cutouts" begins with "Cutout" but is no cutout; "Left End" is none either.
    for (const char *name : {"Cutouts", "Left End"}) {
        cad.tree->setCurrentItem(rig.section(QLatin1String(name))->tree_item);
        cad.removeCutoutConfirmed();
        QCOMPARE(rig.rowCount(), rows);
        QCOMPARE(rig.cutoutNames().size(), 2);
    }
    QCOMPARE(cad.project.children.size(), 4);
}

// The remove key asks in a cancel-and-OK box; only OK removes the current cutout.
void TstCad3dScreen::removeKeyAsksFirst()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    cad.addCutout();
    cad.addCutout();
    for (const bool accept : {false, true}) {
        cad.removeCutout();
        KMessageBoxContent &box = KMessageBox::Content_CancelOk;
        QVERIFY(box.currentBox);
        QVERIFY(box.label);
        QCOMPARE(box.label->text(), QStringLiteral("Remove selected cutout\nAre you sure?"));
        QCOMPARE(rig.cutoutNames().size(), 2);
        KSvgButton *button = accept ? box.okButton.data() : box.cancelButton.data();
        QVERIFY(button);
        button->click();
        QTRY_VERIFY(!box.currentBox);
    }
    QCOMPARE(rig.cutoutNames(), QStringList{"Cutout #1"});
    QCOMPARE(rig.cutoutRows(), QStringList{"Cutout #1"});
}

// The editor's node and the custom cutout's node point into the cutouts' vector: a removal
// before them moves them, and both pointers follow their nodes.
void TstCad3dScreen::editorNodesFollowRemovedCutouts()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    for (int i = 0; i < 3; ++i)
        cad.addCutout();
    cad3d_properties_t *cutouts = rig.section(QStringLiteral("Cutouts"));
    cad.updateProperties(&cutouts->children[2]);
    cad.properties->tubeCutoutCustomEdit();
    QCOMPARE(Cad3DProperties::CurrentProp, &cutouts->children[2]);
    // The button opened the editor.
    QVERIFY(cad.cutout_editor);
    cad.closeCAD();

    QVERIFY(cad.removeCutout(QStringLiteral("Cutout #1")));
    cutouts = rig.section(QStringLiteral("Cutouts"));
    QCOMPARE(cutouts->children.size(), 2);
    QCOMPARE(Cad3DProperties::CurrentProp, &cutouts->children[1]);
    QCOMPARE(cad.properties->P, &cutouts->children[1]);
    QCOMPARE(cad.properties->P->name, QStringLiteral("Cutout #3"));

    // The edited cutout itself removed: neither pointer is left on it.
    cad.tree->setCurrentItem(cutouts->children[1].tree_item);
    cad.removeCutoutConfirmed();
    QVERIFY(!Cad3DProperties::CurrentProp);
    QCOMPARE(rig.cutoutNames(), QStringList{"Cutout #2"});
}

void TstCad3dScreen::projectWithoutCutoutsBecomesNew_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("not JSON") << QByteArray("not a project");
    QTest::newRow("no sections") << QByteArray("{\"list\": []}");
    QTest::newRow("sections without Cutouts")
        << QByteArray("{\"sections\": [{\"section-name\": \"Left End\"}]}");
}

// A file without a "Cutouts" section would leave every cutout operation without its section
// and be saved over the backup as an empty tree: a new project instead.
void TstCad3dScreen::projectWithoutCutoutsBecomesNew()
{
    QFETCH(QByteArray, text);
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    const QString path = rig.tmp.filePath("odd.pipe3d");
    writeTestFile(path, text);
    cad.jsonLoad(path);
    QCOMPARE(cad.project.name, QStringLiteral("Main"));
    QCOMPARE(cad.project.children.size(), 4);
    QCOMPARE(cad.project.list.size(), 8);
    cad.addCutout();
    QCOMPARE(rig.cutoutNames(), QStringList{"Cutout #1"});
    cad.hide();
    QVERIFY(readTestFile(CAD3D::backupPath()).contains("\"Cutout #1\""));
}

void TstCad3dScreen::cutchartButtonFollowsItsView()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    cad.openCutchart();
    QVERIFY(cad.cutchart_view->isVisible());
    QCOMPARE(cad.cutchart_button->value, 1.0);
    QCOMPARE(cad.properties_button->value, 0.0);
    cad.openCutchart();
    QVERIFY(!cad.cutchart_view->isVisible());
    QCOMPARE(cad.cutchart_button->value, 0.0);

    cad.openCutchart();
    cad.openSettings();
    QVERIFY(!cad.cutchart_view->isVisible());
    QCOMPARE(cad.cutchart_button->value, 0.0);
    QVERIFY(cad.settings_panel && cad.settings_panel->isVisible());
    QCOMPARE(cad.settings_button->value, 1.0);
    QCOMPARE(screenFlexRect(&cad, cad.settings_panel), QRect(0, 40, 300, 728));
    cad.showPipeProperties();
    QVERIFY(!cad.settings_panel);
    QCOMPARE(cad.settings_button->value, 0.0);
    QCOMPARE(cad.properties_button->value, 1.0);
}

void TstCad3dScreen::settingsAndPickerShareTheColumn()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    cad.openSettings();
    QPointer<CAD3DSettings> settings = cad.settings_panel;
    QVERIFY(settings && settings->isVisible());
    cad.openSchedule();
    QVERIFY(cad.schedule_panel && cad.schedule_panel->isVisible());
    QCOMPARE(cad.schedule_button->value, 1.0);
    QVERIFY(settings);
    QCOMPARE(cad.settings_panel, settings.data());
    QVERIFY(!settings->isVisible());
    QCOMPARE(cad.settings_button->value, 0.0);
    // The settings again: the same panel shown, the picker closed.
    cad.openSettings();
    QCOMPARE(cad.settings_panel, settings.data());
    QVERIFY(settings->isVisible());
    QVERIFY(!cad.schedule_panel);
    QCOMPARE(cad.schedule_button->value, 0.0);
    QCOMPARE(cad.settings_button->value, 1.0);
    // A second press closes it; it goes once control returns.
    cad.openSettings();
    QVERIFY(!cad.settings_panel);
    QCOMPARE(cad.properties_button->value, 1.0);
    QTRY_VERIFY(!settings);
}

void TstCad3dScreen::pickerSitsOverTheView_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("design size") << QSize(1366, 768) << QRect(458, 134, 750, 500);
    // 458 * 1000 / 1366 = 335.29, 134 * 600 / 768 = 104.69, 750 * 1000 / 1366 = 549.05,
    // 500 * 600 / 768 = 390.63.
    QTest::newRow("1000 x 600") << QSize(1000, 600) << QRect(335, 105, 549, 391);
}

void TstCad3dScreen::pickerSitsOverTheView()
{
    QFETCH(QSize, size);
    QFETCH(QRect, geometry);
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    cad.setFixedSize(size);
    cad.openSchedule();
    QVERIFY(cad.schedule_panel);
    QCOMPARE(screenFlexRect(&cad, cad.schedule_panel), QRect(458, 134, 750, 500));
    QTRY_COMPARE(cad.schedule_panel->geometry(), geometry);
    cad.openSchedule();
    QVERIFY(!cad.schedule_panel);
    QCOMPARE(cad.schedule_button->value, 0.0);
}

void TstCad3dScreen::quarterTurnsRebuildAtOnce()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    QTRY_VERIFY(!cad.update_timer.isActive());
    const int before = cad.tube_updates;
    const int expected[] = {1, 2, 3, 0};
    for (int i = 0; i < 4; ++i) {
        cad.toggleXPlus();
        QCOMPARE(StepCfg.ToggleX, expected[i]);
        QCOMPARE(cad.rotate_x_button->value, double(expected[i]));
        QCOMPARE(cad.tube_updates, before + i + 1);
    }
    QCOMPARE(StepCfg.ToggleY, 0);
    QCOMPARE(StepCfg.ToggleZ, 0);
}

void TstCad3dScreen::autoShapeClearsTheShapeButtons()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    cad.shapeSelected(1);
    QCOMPARE(StepCfg.Shape, 1);
    // Round, rectangular, angle, channel, I-beam.
    QCOMPARE(cad.shape_buttons[2]->value, 1.0);
    for (int i : {1, 3, 4, 5})
        QCOMPARE(cad.shape_buttons[i]->value, 0.0);
    cad.shapeSelected(100);
    QCOMPARE(StepCfg.Shape, 100);
    for (int i = 1; i <= 5; ++i)
        QCOMPARE(cad.shape_buttons[i]->value, 0.0);
}

void TstCad3dScreen::saveAppendsTheExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("no extension") << "proj" << "proj.pipe3d";
    QTest::newRow("its extension") << "q.pipe3d" << "q.pipe3d";
    QTest::newRow("in capitals") << "p.PIPE3D" << "p.PIPE3D.pipe3d";
}

void TstCad3dScreen::saveAppendsTheExtension()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    cad.addCutout();
    const QDir dir(rig.tmp.path());
    cad.jsonSave(dir.filePath(name));
    QVERIFY(dir.exists(file));
    QCOMPARE(dir.entryList({QStringLiteral("*.pipe3d"), QStringLiteral("*.PIPE3D")}, QDir::Files),
             QStringList{file});
    // Read back: the cutout is there, under the root "Main Tube".
    cad.newProject();
    cad.jsonLoad(dir.filePath(file));
    QCOMPARE(cad.project.name, QStringLiteral("Main Tube"));
    QCOMPARE(rig.cutoutNames(), QStringList{"Cutout #1"});
    QCOMPARE(rig.cutoutRows(), QStringList{"Cutout #1"});
}

void TstCad3dScreen::unreadableFileGivesANewProject()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    cad.addCutout();
    const QString folder = rig.tmp.filePath("folder.pipe3d");
    QVERIFY(QDir().mkpath(folder));
    LogCapture log;
    cad.jsonLoad(folder);
    QVERIFY(log.contains(QStringLiteral("Couldn't open project backup file:")));
    QCOMPARE(cad.project.name, QStringLiteral("Main"));
    QVERIFY(rig.cutoutNames().isEmpty());
    QCOMPARE(StepCfg.Shape, 100);
    QCOMPARE(StepCfg.IsStep, 0);
    // After a new project the editor shows the empty "Branches".
    QCOMPARE(cad.properties->P, rig.section(QStringLiteral("Branches")));
}

void TstCad3dScreen::hideAndShowKeepTheProject()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    cad.addCutout();
    cad.addCutout();
    QVERIFY(cad.widget3d);
    cad.hide();
    QVERIFY(!cad.widget3d);
    QVERIFY(QFile::exists(rig.path(QStringLiteral("cad3d-backup.dat"))));
    QVERIFY(QFile::exists(rig.path(QStringLiteral("cad3d-settings.dat"))));
    // Hidden: the operations on the 3D view do nothing.
    cad.updateTube();
    cad.toggleYPlus();
    cad.newProject();
    QVERIFY(rig.cutoutNames().isEmpty());
    cad.show();
    QVERIFY(cad.widget3d);
    QCOMPARE(cad.project.name, QStringLiteral("Main Tube"));
    QCOMPARE(rig.cutoutNames(), QStringList({"Cutout #1", "Cutout #2"}));
    QCOMPARE(rig.cutoutRows(), QStringList({"Cutout #1", "Cutout #2"}));
    QCOMPARE(StepCfg.ToggleY, 0);
    QCOMPARE(cad.rotate_y_button->value, 0.0);
    QCOMPARE(screenFlexRect(&cad, cad.widget3d), QRect(340, 40, 986, 688));
    QCOMPARE(cad.widget3d->geometry(), QRect(340, 40, 986, 688));
    QCOMPARE(cad.nesting_view->tubeWidget, cad.widget3d);
}

void TstCad3dScreen::damagedBackupIsKeptAside_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("whole") << "whole";
    QTest::newRow("cut short") << "cut short";
    QTest::newRow("UTF-16") << "UTF-16";
    QTest::newRow("nested deeper than the reader takes") << "nested";
}

// The backup of a project with two cutouts, damaged as a killed copy, another editor or a
// hand edit leaves it, and the screen opened over it: the new project does not take the
// backup's place unseen; the damaged bytes stay beside it and the screen says so.
void TstCad3dScreen::damagedBackupIsKeptAside()
{
    QFETCH(QString, damage);
    Cad3dScreenRig rig;
    MessageQueueScope queue;
    QVERIFY(rig.showScreen());
    rig.screen->addCutout();
    rig.screen->addCutout();
    rig.screen->hide();
    const QString backup = rig.path(QStringLiteral("cad3d-backup.dat"));
    QByteArray bytes = readTestFile(backup);
    QVERIFY(bytes.contains("\"Cutout #2\""));
    if (damage == QLatin1String("cut short")) {
        bytes.truncate(bytes.size() / 2);
    } else if (damage == QLatin1String("UTF-16")) {
        const QString text = QString::fromUtf8(bytes);
        bytes = QByteArray("\xff\xfe") +
                QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    } else if (damage == QLatin1String("nested")) {
        const int at = bytes.indexOf('{', 1);
        QVERIFY(at > 0);
        bytes.insert(at, QByteArray(3000, '[') + QByteArray(3000, ']') + ',');
    }
    writeTestFile(backup, bytes);
    const QStringList keptBefore =
        QDir(rig.path(QString())).entryList({QStringLiteral("cad3d-backup.dat-*")}, QDir::Files);
    QVERIFY(keptBefore.isEmpty());

    rig.screen->show();
    CAD3D &cad = *rig.screen;
    const QStringList kept =
        QDir(rig.path(QString())).entryList({QStringLiteral("cad3d-backup.dat-*")}, QDir::Files);
    if (damage == QLatin1String("whole")) {
        QCOMPARE(rig.cutoutNames(), QStringList({"Cutout #1", "Cutout #2"}));
        QVERIFY(kept.isEmpty());
        QVERIFY(!cad.messages->isVisible());
        return;
    }
    QCOMPARE(cad.project.name, QStringLiteral("Main"));
    QVERIFY(rig.cutoutNames().isEmpty());
    QCOMPARE(kept.size(), 1);
    QVERIFY2(QRegularExpression(QStringLiteral(
                                    "^cad3d-backup\\.dat-\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d$"))
                 .match(kept.first())
                 .hasMatch(),
             qPrintable(kept.first()));
    QCOMPARE(readTestFile(rig.path(kept.first())), bytes);
    QTRY_VERIFY(cad.messages->isVisible());
    const QString last = cad.messages->lines().last();
    QVERIFY2(last.contains(QStringLiteral("The tube project backup ")) &&
                 last.contains(QStringLiteral(" cannot be read; it is kept as ")) &&
                 last.contains(kept.first()),
             qPrintable(last));
    // The new project's save leaves the kept copy alone.
    cad.addCutout();
    cad.hide();
    QVERIFY(readTestFile(backup).contains("\"Cutout #1\""));
    QCOMPARE(readTestFile(rig.path(kept.first())), bytes);
}

void TstCad3dScreen::dialogsStartInTheFirstJobFolder()
{
    Cad3dScreenRig rig;
    rig.core->xml_cfg.dnc_folder = QStringLiteral(";;~/jobs;/elsewhere");
    rig.core->xml_cfg.network_folders.clear();
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    const QString jobs = QDir(rig.home()).filePath(QStringLiteral("jobs"));
    QVERIFY(QDir().mkpath(jobs));
    QCOMPARE(CAD3D::dialogFolder(), jobs);
    cad.openProject();
    QPointer<QFileDialog> dialog = cad.file_dialog;
    QVERIFY(dialog);
    QCOMPARE(QDir(dialog->directory()).absolutePath(), QDir(jobs).absolutePath());
    QCOMPARE(dialog->nameFilters(), QStringList{"PIPE CAD-3D files (*.pipe3d)"});
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
    // A second press while it is open is ignored.
    cad.saveProject();
    cad.openStep();
    QCOMPARE(cad.file_dialog, dialog.data());
    dialog->reject();
    QVERIFY(!cad.file_dialog);
    cad.saveProject();
    QVERIFY(cad.file_dialog && cad.file_dialog != dialog.data());
    QCOMPARE(cad.file_dialog->acceptMode(), QFileDialog::AcceptSave);
    cad.file_dialog->reject();
}

void TstCad3dScreen::customDrawingFillsTheCutout()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    cad.addCutout();
    cad3d_properties_t *cutout = &rig.section(QStringLiteral("Cutouts"))->children[0];
    cad.properties->tubeCutoutCustomEdit();
    QCOMPARE(Cad3DProperties::CurrentProp, cutout);
    cad.openCAD();
    QPointer<UCAD> editor = cad.cutout_editor;
    QVERIFY(editor);
    QCOMPARE(screenFlexRect(&cad, editor), QRect(0, 0, 1366, 768));
    // A second call brings the open editor forward.
    cad.openCAD();
    QCOMPARE(cad.cutout_editor, editor.data());

    // One zero-length line: no part.
    ScreenDrawnParts zero;
    zero.parts << screenLinePart({{1, 1}, {1, 1}});
    zero.use();
    cad.addCustomCutout();
    QVERIFY(cutout->custom_cutouts.isEmpty());
    QVERIFY(!cad.cutout_editor);
    QTRY_VERIFY(!editor);
    QVERIFY(cad.update_timer.isActive());

    // Two parts, a zero-length line among the first one's: both in the cutout, that line
    // dropped.
    ScreenDrawnParts two;
    two.parts << screenLinePart({{0, 0}, {1, 0}, {1, 0}, {1, 1}}) << screenLinePart({{2, 2}, {3, 2}});
    two.use();
    cad.openCAD();
    cad.addCustomCutout();
    QCOMPARE(cutout->custom_cutouts.size(), 2);
    QCOMPARE(cutout->custom_cutouts[0]->import_2d->size(), 2);
    QCOMPARE(cutout->custom_cutouts[1]->import_2d->size(), 1);
    QCOMPARE(cutout->custom_cutouts[1]->import_2d->first()->end.x, 3.0);
    // The drawn parts stay the editor's.
    QCOMPARE(two.parts.size(), 2);
}

void TstCad3dScreen::customEditorNeedsACutout()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    ScreenDrawnParts drawn;
    drawn.parts << screenLinePart({{0, 0}, {1, 0}});
    drawn.use();
    Cad3DProperties::CurrentProp = nullptr;
    cad.openCAD();
    cad.addCustomCutout();
    // Ignored: the editor stays open.
    QVERIFY(cad.cutout_editor);
    cad.closeCAD();
    QVERIFY(!cad.cutout_editor);
}

void TstCad3dScreen::keysStayOnTheShownScreen()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    QKeyEvent shown(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    shown.ignore();
    QCoreApplication::sendEvent(&cad, &shown);
    QVERIFY(shown.isAccepted());
    cad.hide();
    QKeyEvent hidden(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&cad, &hidden);
    QVERIFY(!hidden.isAccepted());
}

void TstCad3dScreen::wShapeRowIsTakenWhenInTheTable_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<double>("halfWeb");
    QTest::addColumn<double>("flange");
    QTest::addColumn<double>("fillet");
    // The row's web 0.5 (half of it 0.25), flange 0.75, k1 1.125.
    QTest::newRow("in the table") << 0 << 0.25 << 0.75 << 1.125;
    // Outside the table (a hand-edited settings file): the part's own values stay.
    QTest::newRow("past the end") << 3 << -1.0 << -1.0 << -1.0;
    QTest::newRow("negative") << -1 << -1.0 << -1.0 << -1.0;
}

void TstCad3dScreen::wShapeRowIsTakenWhenInTheTable()
{
    QFETCH(int, row);
    QFETCH(double, halfWeb);
    QFETCH(double, flange);
    QFETCH(double, fillet);
    const QVector<AiscW_t> savedShapes = g_aisc_w_shapes;
    AiscW_t shape;
    shape.name = QStringLiteral("W8X31");
    shape.tw = 0.5;
    shape.tf = 0.75;
    shape.k1 = 1.125;
    Cad3dScreenRig rig;
    cad3d_settings.h_shape_size_idx = row;
    rig.screen.reset(new CAD3D(nullptr, nullptr));
    // The screen has read the program's own table: the row of the test in its place.
    g_aisc_w_shapes = {shape};
    rig.screen->setFixedSize(1366, 768);
    KPart3d defaults;
    // The show makes the 3D view with its part; the first rebuild comes 100 ms later.
    rig.screen->show();
    QVERIFY(rig.screen->update_timer.isActive());
    const KPart3d *part = rig.screen->widget3d->getTubePart();
    QCOMPARE(part->halfWebThickness, halfWeb < 0 ? defaults.halfWebThickness : halfWeb);
    QCOMPARE(part->flangeThickness, flange < 0 ? defaults.flangeThickness : flange);
    QCOMPARE(part->filletRadius, fillet < 0 ? defaults.filletRadius : fillet);
    rig.screen.reset();
    g_aisc_w_shapes = savedShapes;
}

void TstCad3dScreen::showCutoutsFlipsTheToolsDisplay()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    QCOMPARE(cad.show_cutouts_button->value, 1.0);
    QVERIFY(!cad.widget3d->showCutouts);
    cad.showCutouts();
    QCOMPARE(cad.show_cutouts_button->value, 0.0);
    QVERIFY(cad.widget3d->showCutouts);
    QVERIFY(cad.update_timer.isActive());
    cad.showCutouts();
    QCOMPARE(cad.show_cutouts_button->value, 1.0);
    QVERIFY(!cad.widget3d->showCutouts);
}

void TstCad3dScreen::closeKeyHidesTheScreen()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    QVERIFY(cad.close_button->isVisible());
    QCOMPARE(screenFlexRect(&cad, cad.close_button), QRect(1326, 2, 38, 38));
    QTest::mouseClick(cad.close_button, Qt::LeftButton);
    QVERIFY(cad.isHidden());
    QVERIFY(QFile::exists(CAD3D::backupPath()));
}

// The load key: the settings saved, the tube's job written into the first job folder and
// loaded, the screen hidden.
void TstCad3dScreen::loadKeyWritesTheJob_data()
{
    QTest::addColumn<bool>("folderExists");
    QTest::newRow("the job folder there") << true;
    // A fresh set-up has no job folder yet: the writer makes it.
    QTest::newRow("the job folder not made yet") << false;
}

void TstCad3dScreen::loadKeyWritesTheJob()
{
    QFETCH(bool, folderExists);
    Cad3dScreenRig rig;
    const QString jobs = QDir(rig.home()).filePath(QStringLiteral("jobs/tube"));
    if (folderExists)
        QVERIFY(QDir().mkpath(jobs));
    rig.core->xml_cfg.dnc_folder = jobs;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    QTRY_VERIFY(!cad.update_timer.isActive());
    LogCapture log;
    QTest::mouseClick(cad.load_button, Qt::LeftButton);
    const QStringList written = QDir(jobs).entryList({QStringLiteral("Tube-*.nc")}, QDir::Files);
    QVERIFY2(written.size() == 1, qPrintable(log.lines().filter(QStringLiteral("Tube")).join(QLatin1Char('\n'))));
    QVERIFY(cad.isHidden());
    QVERIFY(QFile::exists(rig.path(QStringLiteral("cad3d-settings.dat"))));
}

void TstCad3dScreen::nestingKeyShowsAndLeavesTheNesting()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    cad.openNesting();
    QVERIFY(cad.nesting_view->isVisible());
    QCOMPARE(cad.nesting_button->value, 1.0);
    QCOMPARE(cad.properties_button->value, 0.0);
    QCOMPARE(cad.nesting_view->tubeWidget, cad.widget3d);
    // The nesting view enters nesting mode; the screen and the 3D view follow.
    cad.setNesting(true);
    QVERIFY(cad.widget3d->nestingMode);
    QVERIFY(cad.nesting_view->isNesting);
    QTRY_VERIFY(!cad.update_timer.isActive());
    const int before = cad.tube_updates;
    const QString settings = rig.path(QStringLiteral("cad3d-settings.dat"));
    QFile::remove(settings);
    // Its key again: nesting mode left with a rebuild at once, the settings saved.
    cad.openNesting();
    QVERIFY(!cad.nesting_view->isVisible());
    QCOMPARE(cad.nesting_button->value, 0.0);
    QVERIFY(!cad.nesting);
    QVERIFY(!cad.widget3d->nestingMode);
    QCOMPARE(cad.tube_updates, before + 1);
    QVERIFY(QFile::exists(settings));
}

void TstCad3dScreen::nestingPanelLaysOutTheTube()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    QTRY_VERIFY(!cad.update_timer.isActive());
    cad.openNesting();
    KNestingView &view = *cad.nesting_view;
    const double length = cad.widget3d->getTubePart()->length;
    QTest::mouseClick(view.addButton, Qt::LeftButton);
    QTest::mouseClick(view.addButton, Qt::LeftButton);
    QCOMPARE(NestingList.size(), 2);
    NestingList[1].qtyBox->setValue(2);
    view.distanceEdit->setText(QStringLiteral("0.5"));
    QTest::mouseClick(view.refreshButton, Qt::LeftButton);
    // Three tubes along the stock, each its length and the distance on.
    int copies = 0;
    for (TopoDS_Iterator it(cad.widget3d->tubeObject->Shape()); it.More(); it.Next())
        ++copies;
    QCOMPARE(copies, 3);
    QVERIFY(cad.widget3d->nestingMode);
    QCOMPARE(view.lengthLabel->text(),
             QStringLiteral("%1\"").arg(3 * (length + 0.5), 0, 'f', 3));
    // The delete key of the entry of two copies: one tube left, out of nesting mode.
    QTest::mouseClick(NestingList.at(1).deleteButton, Qt::LeftButton);
    QCOMPARE(NestingList.size(), 1);
    QVERIFY(!cad.widget3d->nestingMode);
    QCOMPARE(view.lengthLabel->text(), QStringLiteral("0\""));
    QTest::mouseClick(view.refreshButton, Qt::LeftButton);
    QCOMPARE(view.lengthLabel->text(), QStringLiteral("%1\"").arg(length + 0.5, 0, 'f', 3));

    // The screen goes, as on a profile change: the list with it; the next screen's panel
    // refreshes and removes on an empty list.
    rig.screen.reset();
    QVERIFY(NestingList.isEmpty());
    QVERIFY(rig.showScreen());
    rig.screen->openNesting();
    KNestingView &next = *rig.screen->nesting_view;
    next.slotRefreshNesting();
    QCOMPARE(next.lengthLabel->text(), QStringLiteral("0"));
    next.removeNestingPart(2);
    QVERIFY(NestingList.isEmpty());
    rig.screen.reset();
}

void TstCad3dScreen::stepModelReplacesTheProfile()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    QTRY_VERIFY(!cad.update_timer.isActive());
    const QString model = rig.tmp.filePath("tube.step");
    QVERIFY(screenStepFile(model));
    cad.openStep();
    QVERIFY(cad.file_dialog);
    QCOMPARE(cad.file_dialog->nameFilters(),
             QStringList{"STEP files (*.step *.stp *.STEP *.STP)"});
    const int before = cad.tube_updates;
    cad.setNesting(true);
    emit cad.file_dialog->fileSelected(model);
    QVERIFY(!cad.file_dialog);
    QCOMPARE(cad.tube_updates, before + 1);
    QVERIFY(cad.isSTEP());
    QVERIFY(cad.widget3d->isStep());
    QCOMPARE(StepCfg.StepName, model);
    QVERIFY(!cad.nesting);
    // The shape buttons show the shape the model was taken for, one at the most.
    int lit = 0;
    for (int i = 1; i <= 5; ++i)
        lit += cad.shape_buttons[i]->value == 1.0 ? 1 : 0;
    QCOMPARE(lit, StepCfg.Shape == 100 ? 0 : 1);

    // A project of the model reads it again; a new project leaves it.
    const QString project = rig.tmp.filePath("model.pipe3d");
    cad.jsonSave(project);
    cad.newProject();
    QVERIFY(!cad.isSTEP());
    QVERIFY(!cad.widget3d->isStep());
    QVERIFY(StepCfg.StepName.isEmpty());
    cad.jsonLoad(project);
    QVERIFY(cad.isSTEP());
    QCOMPARE(StepCfg.StepName, model);
    QCOMPARE(cad.tube_updates, before + 2);
}

// The STEP key with our channel model whose placement is located at a direction (the kernel's
// transfer read through it and ended the program): the file's message, the parametric tube
// stays, and the screen goes on to read a good model.
void TstCad3dScreen::stepModelOfWrongReferenceRefused()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    QTRY_VERIFY(!cad.update_timer.isActive());
    QFile good(QStringLiteral(ZEL_TEST_DATA "/channel-inch.step"));
    QVERIFY(good.open(QIODevice::ReadOnly));
    QByteArray data = good.readAll();
    const QByteArray from("#33 = AXIS2_PLACEMENT_3D('',#34,#35,#36);");
    QVERIFY(data.contains(from));
    data.replace(from, "#33 = AXIS2_PLACEMENT_3D('',#35,#35,#36);");
    const QString bad = rig.tmp.filePath("channel-wrong.step");
    {
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(data), qint64(data.size()));
    }
    MessageCollector messages;
    cad.openStep();
    QVERIFY(cad.file_dialog);
    emit cad.file_dialog->fileSelected(bad);
    QVERIFY(!cad.file_dialog);
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("The STEP file \"%1\" could not be read; there is no "
                                        "tube.")
                             .arg(bad)});
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY(!cad.isSTEP());
    QVERIFY(!cad.widget3d->isStep());
    // No tube, not the parametric one it showed before; the next change of the profile
    // builds that again.
    QVERIFY(TubeShape.IsNull());
    cad.updateTube();
    QVERIFY(!TubeShape.IsNull());

    const QString model = rig.tmp.filePath("tube.step");
    QVERIFY(screenStepFile(model));
    cad.openStep();
    QVERIFY(cad.file_dialog);
    emit cad.file_dialog->fileSelected(model);
    QVERIFY(cad.isSTEP());
    QVERIFY(cad.widget3d->isStep());
}

void TstCad3dScreen::failedTubeIsNoTubeAndNoJob_data()
{
    QTest::addColumn<QString>("road");
    // What the screen's box shows at once (empty: nothing until the tick), and the reason the
    // tick then gives after "No tube job generated: ".
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("reason");
    QTest::newRow("round tube of wall D/2")
        << "round"
        << "Round tube: the wall thickness 2 must be above 0 and below half the diameter 4; "
           "there is no tube."
        << "Round tube: the wall thickness 2 must be above 0 and below half the diameter 4.";
    // The H beam with no size chosen from its table: 0 x 0.
    QTest::newRow("H beam 0 x 0")
        << "h beam" << QString()
        << "the tube's sizes give no solid (a size below 0.001, or no size chosen from its "
           "table).";
    QTest::newRow("H beam whose solid cannot be built")
        << "h beam of zeros" << "The tube solid could not be built (StdFail_NotDone"
        << "The tube solid could not be built (StdFail_NotDone";
    QTest::newRow("STEP model of a dangling reference")
        << "dangling step" << "could not be read; there is no tube." << "could not be read.";
    QTest::newRow("truncated STEP model")
        << "truncated step" << "could not be read; there is no tube." << "could not be read.";
}

// A tube that fails to read or build after a good one: the screen shows no tube and says so
// on itself, and its load key writes no job (the earlier tube's contours are gone) and says
// why there.
void TstCad3dScreen::failedTubeIsNoTubeAndNoJob()
{
    QFETCH(QString, road);
    QFETCH(QString, told);
    QFETCH(QString, reason);
    const QVector<AiscW_t> savedShapes = g_aisc_w_shapes;
    Cad3dScreenRig rig;
    // The operator's queue, which the screen's box shows, in place of the rig's collector.
    MessageQueueScope queue;
    rig.core->xml_cfg.lib_folder = QStringLiteral("~/lib/tubes");
    const QString jobs = QDir(rig.home()).filePath(QStringLiteral("lib/tubes"));
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    QTRY_VERIFY(!cad.update_timer.isActive());
    KPart3d *part = cad.widget3d->getTubePart();
    QVERIFY(!part->leftEnd()->segments.isEmpty());
    QVERIFY(!TubeShape.IsNull());
    QVERIFY(!cad.messages->isVisible());
    const auto setRoot = [&](int code, double value) {
        cad3d_propertes_item_t *item = cad.findRootItem(code);
        QVERIFY(item);
        item->value = value;
    };
    const auto openModel = [&](const QByteArray &data) {
        const QString path = rig.tmp.filePath(QStringLiteral("model.step"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(data), qint64(data.size()));
        file.close();
        cad.openStep();
        QVERIFY(cad.file_dialog);
        emit cad.file_dialog->fileSelected(path);
    };
    QFile good(QStringLiteral(ZEL_TEST_DATA "/channel-inch.step"));
    QVERIFY(good.open(QIODevice::ReadOnly));
    QByteArray model = good.readAll();
    if (road == QLatin1String("round")) {
        setRoot(CAD3D::tube_diameter, 4.0);
        setRoot(CAD3D::tube_thickness, 2.0);
        cad.updateTube();
    } else if (road.startsWith(QLatin1String("h beam"))) {
        if (road == QLatin1String("h beam of zeros")) {
            AiscW_t zeros;
            zeros.name = QStringLiteral("W0X0");
            g_aisc_w_shapes = {zeros};
            cad3d_settings.h_shape_size_idx = 0;
        } else {
            cad3d_settings.h_shape_size_idx = -1;
        }
        setRoot(CAD3D::tube_type, 6);
        setRoot(CAD3D::tube_width, 0.0);
        setRoot(CAD3D::tube_height, 0.0);
        cad.updateTube();
    } else if (road == QLatin1String("dangling step")) {
        const QByteArray from("#33 = AXIS2_PLACEMENT_3D('',#34,#35,#36);");
        QVERIFY(model.contains(from));
        openModel(model.replace(from, "#33 = AXIS2_PLACEMENT_3D('',#35,#35,#36);"));
    } else {
        openModel(model.left(model.size() / 2));
    }
    QVERIFY(TubeShape.IsNull());
    QVERIFY(part->leftEnd()->segments.isEmpty());
    QVERIFY(part->rightEnd()->segments.isEmpty());
    QVERIFY(part->rawContours.isEmpty());
    if (told.isEmpty()) {
        QVERIFY(!cad.messages->isVisible());
    } else {
        QVERIFY(cad.messages->isVisible());
        QVERIFY2(cad.messages->lines().last().contains(told),
                 qPrintable(cad.messages->lines().join(QLatin1Char('\n'))));
    }

    QTest::mouseClick(cad.load_button, Qt::LeftButton);
    QVERIFY(QDir(jobs).entryList({QStringLiteral("*.nc")}, QDir::Files).isEmpty());
    QVERIFY(cad.isVisible());
    QVERIFY(cad.messages->isVisible());
    const QString last = cad.messages->lines().last();
    QVERIFY2(last.contains(QStringLiteral(": No tube job generated: ")) && last.contains(reason),
             qPrintable(last));
    g_aisc_w_shapes = savedShapes;
}

// The screen over a page of the work screen (which takes no focus itself) closed with its
// close key: the keyboard goes back to the page, whose keys (F3, Shift+F3) answer at once,
// not to nobody.
void TstCad3dScreen::keyboardGoesBackToTheScreenBeneath()
{
    // Made first: it goes after the screen the rig deletes.
    QWidget beneath;
    Cad3dScreenRig rig;
    beneath.setFocusPolicy(Qt::NoFocus);
    beneath.resize(1366, 768);
    beneath.show();
    beneath.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&beneath));
    rig.screen.reset(new CAD3D(&beneath, nullptr));
    CAD3D &cad = *rig.screen;
    cad.setFixedSize(1366, 768);
    cad.show();
    QTRY_VERIFY(cad.tube_updates > 0);
    cad.setFocus();
    QTRY_VERIFY(QApplication::focusWidget() == &cad || cad.isAncestorOf(QApplication::focusWidget()));
    QTest::mouseClick(cad.close_button, Qt::LeftButton);
    QVERIFY(cad.isHidden());
    QCOMPARE(QApplication::focusWidget(), &beneath);
}

// Shown, the screen takes the job 3D view out of its panel; hidden, the work screen makes it
// again in the same place of that panel and shows its central panels.
void TstCad3dScreen::jobViewMakesWayAndComesBack()
{
    Cad3dScreenRig rig;
    ScreenWorkView work;
    rig.core->workview = &work;
    ZelItemsWidget panel(nullptr, QStringLiteral("job-panel"));
    panel.putFlexWidget(new View3D(&panel, nullptr), 10, 20, 300, 200, false);
    View3d = qobject_cast<View3D *>(panel.flexList().first().widget);
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    QVERIFY(!View3d);
    QCOMPARE(cad.job_view_parent, &panel);
    QVERIFY(panel.flexList().isEmpty());
    // The tube edited here goes to the job view as a copy of its own.
    KPart3d *edited = cad.widget3d->getTubePart();
    QVERIFY(edited);
    edited->length = 37.0;
    cad.hide();
    QVERIFY(View3d);
    QCOMPARE(View3d->parentWidget(), &panel);
    QCOMPARE(screenFlexRect(&panel, View3d), QRect(10, 20, 300, 200));
    QCOMPARE(work.centralShows, 1);
    QVERIFY(View3d->getTubePart() != edited);
    QCOMPARE(View3d->getTubePart()->length, 37.0);
    QVERIFY(!View3d->nestingMode);
    // 10 ms later its scene is built again and the next position report is drawn.
    QTRY_COMPARE(View3d->shownX, -1.0);
    rig.screen.reset();
    delete View3d;
    rig.core->workview = nullptr;
}

void TstCad3dScreen::jobViewOutsideAPanelStays()
{
    Cad3dScreenRig rig;
    ScreenWorkView work;
    rig.core->workview = &work;
    QWidget page;
    QPointer<View3D> view = new View3D(&page, nullptr);
    View3d = view;
    QVERIFY(rig.showScreen());
    QCOMPARE(View3d, view.data());
    QVERIFY(!rig.screen->job_view_parent);
    rig.screen->hide();
    QCOMPARE(View3d, view.data());
    rig.screen.reset();
    rig.core->workview = nullptr;
}

void TstCad3dScreen::largeStepReadsOffTheWindowThread_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("read") << false;
    QTest::newRow("cancelled") << true;
}

// A model of the worker's size (every model here, for the test) is read while the screen stays
// live behind the box; the tube changes only once it is read, and the box's Cancel key leaves
// the tube as it was.
void TstCad3dScreen::largeStepReadsOffTheWindowThread()
{
    QFETCH(bool, cancelled);
    Cad3dScreenRig rig;
    MessageQueueScope queue;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    QTRY_VERIFY(!cad.update_timer.isActive());
    QCOMPARE(StepCfg.IsStep, 0);
    QVERIFY(!TubeShape.IsNull());
    const int tubeType = cad.widget3d->getTubePart()->tubeType;
    const qint64 savedSize = CAD3D::StepWorkerSize;
    CAD3D::StepWorkerSize = 0;
    StepReadDialogs dialogs;
    ZelGuiNeighbours neighbours = zelGuiNeighbours();
    neighbours.dialogs = &dialogs;
    const ZelGuiNeighbours previous = setZelGuiNeighbours(neighbours);

    const QString path = rig.tmp.filePath(QStringLiteral("channel.step"));
    QVERIFY(QFile::copy(QStringLiteral(ZEL_TEST_DATA "/channel-inch.step"), path));
    cad.openStep();
    QVERIFY(cad.file_dialog);
    emit cad.file_dialog->fileSelected(path);
    QVERIFY(cad.stepReadRunning());
    QCOMPARE(dialogs.calls, QStringList({"open with cancel Reading the STEP model..."}));
    QCOMPARE(StepCfg.IsStep, 0);
    // A second model meanwhile is refused, and says so on this screen.
    cad.loadStep(path);
    QTRY_VERIFY(cad.messages->isVisible());
    QVERIFY2(cad.messages->lines().last().contains(
                 QStringLiteral("A STEP model is still being read: wait for its end.")),
             qPrintable(cad.messages->lines().join(QLatin1Char('|'))));
    if (cancelled) {
        dialogs.cancel();
        QCOMPARE(dialogs.calls.last(), QStringLiteral("close"));
        QTRY_VERIFY(cad.messages->lines().last().contains(
            QStringLiteral("The STEP read of \"%1\" was cancelled: the tube stays as it was.")
                .arg(path)));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!cad.stepReadRunning(), 60000);
    // The model read, its alignment follows on a worker of its own.
    QTRY_VERIFY_WITH_TIMEOUT(!cad.tubeBuildRunning(), 60000);
    setZelGuiNeighbours(previous);
    CAD3D::StepWorkerSize = savedSize;
    QCOMPARE(dialogs.calls.filter(QStringLiteral("close")).size(), cancelled ? 1 : 2);
    if (cancelled) {
        QCOMPARE(StepCfg.IsStep, 0);
        QCOMPARE(cad.widget3d->getTubePart()->tubeType, tubeType);
        QVERIFY(!TubeShape.IsNull());
        return;
    }
    QCOMPARE(StepCfg.IsStep, 1);
    QCOMPARE(StepCfg.StepName, path);
    QVERIFY(!TubeShape.IsNull());
    QVERIFY(cad.widget3d->tubeModel().noTubeReason().isEmpty());
}

void TstCad3dScreen::longBuildsRunOffTheWindowThread_data()
{
    QTest::addColumn<bool>("step");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<bool>("left"); // the screen hidden while the worker builds
    QTest::newRow("hole array, built") << false << false << false;
    QTest::newRow("hole array, cancelled") << false << true << false;
    QTest::newRow("hole array, screen left meanwhile") << false << false << true;
    QTest::newRow("STEP alignment, built") << true << false << false;
    QTest::newRow("STEP alignment, cancelled") << true << true << false;
}

// The rebuild of a tube with many holes, or the alignment and recognition of a large STEP model,
// builds the solid on a worker behind the progress box: the window's thread goes on meanwhile,
// the tick writes no job of a half-built tube, and Cancel leaves the tube as it was and says so.
void TstCad3dScreen::longBuildsRunOffTheWindowThread()
{
    QFETCH(bool, step);
    QFETCH(bool, cancelled);
    QFETCH(bool, left);
    Cad3dScreenRig rig;
    MessageQueueScope queue;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    QTRY_VERIFY(!cad.update_timer.isActive());
    QVERIFY(!TubeShape.IsNull());
    QCOMPARE(StepCfg.IsStep, 0);
    const TopoDS_Shape before = TubeShape;
    const int tubeType = cad.widget3d->getTubePart()->tubeType;
    const qint64 savedSize = CAD3D::StepWorkerSize;
    const int savedCount = CAD3D::BooleanWorkerCount;
    // Every rebuild with a cutout, every STEP model: the worker.
    CAD3D::StepWorkerSize = 0;
    CAD3D::BooleanWorkerCount = 1;
    StepReadDialogs dialogs;
    ZelGuiNeighbours neighbours = zelGuiNeighbours();
    neighbours.dialogs = &dialogs;
    const ZelGuiNeighbours previous = setZelGuiNeighbours(neighbours);

    // The hole's Boolean holds the worker until the test lets it go.
    std::atomic<bool> release{false};
    std::atomic<QThread *> cutThread{nullptr};
    cad.widget3d->tubeModel().cutFails = [&](const QString &) {
        cutThread = QThread::currentThread();
        while (!release)
            QThread::yieldCurrentThread();
        return false;
    };
    // A check that fails lets the worker go and waits for its end before the rig goes.
    struct Release {
        std::atomic<bool> &release;
        CAD3D &cad;
        ~Release()
        {
            release = true;
            QTest::qWaitFor([this] { return !cad.tubeBuildRunning(); }, 60000);
            if (cad.widget3d)
                cad.widget3d->tubeModel().cutFails = nullptr;
        }
    } releaseAtEnd{release, cad};
    QString path;
    if (step) {
        path = rig.tmp.filePath(QStringLiteral("channel.step"));
        QVERIFY(QFile::copy(QStringLiteral(ZEL_TEST_DATA "/channel-inch.step"), path));
        cad.loadStep(path);
        QTRY_VERIFY_WITH_TIMEOUT(!cad.stepReadRunning(), 60000);
        // The read's end handed the model to the rebuild, which went to its worker.
        QVERIFY(cad.tubeBuildRunning());
    } else {
        cad.addCutout();
        cad.updateTube();
        QVERIFY(cad.tubeBuildRunning());
        QTRY_VERIFY(cutThread.load() != nullptr);
        QVERIFY(cutThread.load() != QThread::currentThread());
    }
    QVERIFY(dialogs.calls.contains(QStringLiteral("open with cancel Building the tube...")));
    // The window's thread runs its events meanwhile.
    bool fired = false;
    QTimer::singleShot(0, &cad, [&fired] { fired = true; });
    QTRY_VERIFY(fired);
    // No job of a tube being built.
    QTest::mouseClick(cad.load_button, Qt::LeftButton);
    QTRY_VERIFY(cad.messages->isVisible());
    QVERIFY2(cad.messages->lines().last().contains(
                 QStringLiteral("No tube job generated: the tube is still being built.")),
             qPrintable(cad.messages->lines().join(QLatin1Char('|'))));
    if (cancelled) {
        dialogs.cancel();
        QCOMPARE(dialogs.calls.last(), QStringLiteral("close"));
        QTRY_VERIFY(cad.messages->lines().last().contains(
            QStringLiteral("The tube build was cancelled: the tube stays as it was.")));
    }
    release = true;
    if (left) {
        // The view and its model go with the screen: the build ends before them.
        cad.hide();
        QVERIFY(!cad.tubeBuildRunning());
        QVERIFY(!cad.widget3d);
        QCOMPARE(dialogs.calls.last(), QStringLiteral("close"));
        QVERIFY(!TubeShape.IsSame(before));
        setZelGuiNeighbours(previous);
        CAD3D::StepWorkerSize = savedSize;
        CAD3D::BooleanWorkerCount = savedCount;
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!cad.tubeBuildRunning(), 60000);
    setZelGuiNeighbours(previous);
    CAD3D::StepWorkerSize = savedSize;
    CAD3D::BooleanWorkerCount = savedCount;
    if (cancelled) {
        QVERIFY(TubeShape.IsSame(before));
        QCOMPARE(StepCfg.IsStep, 0);
        QVERIFY(!cad.widget3d->isStep());
        QCOMPARE(cad.widget3d->getTubePart()->tubeType, tubeType);
        QVERIFY(cad.widget3d->tubeModel().noTubeReason().isEmpty());
        return;
    }
    QVERIFY(!TubeShape.IsNull());
    QVERIFY(!TubeShape.IsSame(before));
    QVERIFY(cad.widget3d->tubeModel().noTubeReason().isEmpty());
    const auto faces = [] {
        int n = 0;
        for (TopExp_Explorer it(TubeShape, TopAbs_FACE); it.More(); it.Next())
            ++n;
        return n;
    };
    const int built = faces();
    const int shape = StepCfg.Shape;
    const int kind = cad.widget3d->getTubePart()->tubeType;
    const int contours = cad.widget3d->getTubePart()->cutoutContours.size();
    if (step) {
        QCOMPARE(StepCfg.IsStep, 1);
        QCOMPARE(StepCfg.StepName, path);
    } else {
        // The hole is in the solid.
        int plain = 0;
        for (TopExp_Explorer it(before, TopAbs_FACE); it.More(); it.Next())
            ++plain;
        QVERIFY2(built > plain, qPrintable(QStringLiteral("%1 %2").arg(built).arg(plain)));
    }
    // The same rebuild on the window's thread gives the same tube.
    CAD3D::StepWorkerSize = std::numeric_limits<qint64>::max();
    CAD3D::BooleanWorkerCount = std::numeric_limits<int>::max();
    cad.updateTube();
    CAD3D::StepWorkerSize = savedSize;
    CAD3D::BooleanWorkerCount = savedCount;
    QVERIFY(!cad.tubeBuildRunning());
    QCOMPARE(faces(), built);
    QCOMPARE(StepCfg.Shape, shape);
    QCOMPARE(cad.widget3d->getTubePart()->tubeType, kind);
    QCOMPARE(cad.widget3d->getTubePart()->cutoutContours.size(), contours);
}

ZEL_TEST(TstCad3dScreen)
#include "tst_cad3dscreen.moc"
