// The core object's screen-forwarding slots through the screen engine to recording pages and
// views: which view each reaches with which page current, the zoom, the view modes, the
// overlay messages, the kept search-position dialog, and slots that do nothing while their
// view is missing.
#include <core/zelxpoint.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <screen/cncviewbase.h>
#include <screen/kwidget.h>
#include <screen/modelwidgetbase.h>
#include <screen/nceditorbase.h>
#include <screen/ncviewbase.h>
#include <screen/ncviewr.h>
#include <screen/workviewbase.h>
#include <screen/zelitemswidget.h>
#include <screen/zelscreenengine.h>
#include <screen/zelviewfactories.h>
#include <support/debugcollector.h>
#include <support/zeltestregistry.h>

#include <QBoxLayout>
#include <QMap>
#include <QPointer>
#include <QtTest>

#include <atomic>
#include <thread>

namespace
{

// Every call of the fakes below, prefixed with the one that got it.
QStringList &calls()
{
    // One list serves all the fakes, so the order of calls between different fakes is kept. As a
    // function-local static it outlives each test function: whoever compares it must first empty
    // it, as the SlotsRig constructor does.
    static QStringList recorded;
    return recorded;
}

// Stands in for the 2D toolpath view twice: the factory in SlotsRig makes one named "work view",
// and RecordingEditor holds one named "editor view". The name becomes the prefix of each recorded
// call, which is how the expected lists tell the two apart.
class RecordingToolpath : public QWidget, public NCViewBase
{
    Q_OBJECT

public:
    RecordingToolpath(QWidget *parent, const QString &name) : QWidget(parent), m_name(name) {}
    void setRulers(KRuler *, KRuler *) override {}
    // Records the factor without applying it, so any zoom state a test reads comes from the holder
    // and not from here. A factor of 1.05 with keepCentre true is recorded as "setScale 1.05 1".
    void setScale(double factor, bool keepCentre) override
    {
        add(QStringLiteral("setScale %1 %2").arg(factor).arg(keepCentre));
    }
    void fitToViewRefresh() override { add("fitToViewRefresh"); }
    void toggleRuler() override { add("toggleRuler"); }
    void toggleDimension() override { add("toggleDimension"); }
    void toggleWorkArea() override { add("toggleWorkArea"); }
    // Overlay texts go into a map by id rather than into calls(), so a test can look at what is on
    // the view at that moment. A second text under the same id replaces the first.
    void appendSmessage(int id, const QString &text) override { overlays.insert(id, text); }
    // Reports success even for an id that has no text, since removing an absent key from a QMap
    // changes nothing.
    bool removeSmessage(int id) override
    {
        overlays.remove(id);
        return true;
    }
    QMap<int, QString> overlays;

signals:
    void scaleChanged(double scale);
    void viewportChanged(double x, double y, double scale);
    void mouseChanged(double x, double y);

private:
    // Not static as in the other fakes, because the prefix differs between instances.
    void add(const QString &call) { calls() << m_name + ": " + call; }
    QString m_name;
};

// The 3D view's fake. RecordingWork owns one and hands it out only while its withModel is true, so
// "model:" calls in a list also show that the caller asked the work view for it.
class RecordingModel : public ModelWidgetBase
{
public:
    void zoomIn() override { add("zoomIn"); }
    void zoomOut() override { add("zoomOut"); }
    void SetViewDefault() override { add("SetViewDefault"); }
    void SetViewISO(double a, double b, double c) override
    {
        add(QStringLiteral("SetViewISO %1 %2 %3").arg(a).arg(b).arg(c));
    }
    void printRotXYZ() override { add("printRotXYZ"); }
    void reRender() override { add("reRender"); }
    void toggleShowExtent_Table() override { add("toggleShowExtent_Table"); }
    // The nine axes are written in the order x y z a b c u v w. Each arg() fills the lowest
    // remaining marker, so the order of the chain must match the order wanted in the text;
    // the3DView relies on u, v and w being the last three.
    void setCurrentProgramPoint(const ZelXPoint &p) override
    {
        add(QStringLiteral("setCurrentProgramPoint %1 %2 %3 %4 %5 %6 %7 %8 %9")
                .arg(p.x)
                .arg(p.y)
                .arg(p.z)
                .arg(p.a)
                .arg(p.b)
                .arg(p.c)
                .arg(p.u)
                .arg(p.v)
                .arg(p.w));
    }
    void setModeLathe(bool on) override { add(QStringLiteral("setModeLathe %1").arg(on)); }
    // Read from the checker thread in modelRenderingFromAnotherThread while the GUI thread is
    // running, hence the atomic flag. It records nothing, because calls() has no lock and must
    // stay with the GUI thread.
    bool isRendering() const override { return rendering.load(); }
    std::atomic<bool> rendering{false};

private:
    static void add(const QString &call) { calls() << "model: " + call; }
};

// The work screen's fake. It overrides the page operations with recorders but leaves appendNCView,
// ncViewHolder and toolpathView to WorkViewBase, so the ruler view and its zoom factor are the
// real ones.
class RecordingWork : public WorkViewBase
{
public:
    QWidget *pageWidget() override { return &page; }
    QWidget *appendView(const QString &, QXmlStreamAttributes &) override { return nullptr; }
    void setCentralName(const QString &) override {}
    void slotFileOpen(int kind) override { add(QStringLiteral("slotFileOpen %1").arg(kind)); }
    void slotProjectOpen() override { add("slotProjectOpen"); }
    void slotCad3d() override { add("slotCad3d"); }
    void slotImageOpen() override { add("slotImageOpen"); }
    void openRowColumn() override { add("openRowColumn"); }
    void openFlipDialog() override { add("openFlipDialog"); }
    void closeRotate() override { add("closeRotate"); }
    void removeFileOpenDialogs() override { add("removeFileOpenDialogs"); }
    void showCentringView() override { add("showCentringView"); }
    void showRotationView() override { add("showRotationView"); }
    void showSawCuttingView() override { add("showSawCuttingView"); }
    void toggleCentringView() override { add("toggleCentringView"); }
    void toggleRotationView() override { add("toggleRotationView"); }
    void toggleSawCuttingView() override { add("toggleSawCuttingView"); }
    void setViewXY() override { add("setViewXY"); }
    void setViewXZ() override { add("setViewXZ"); }
    void setViewYZ() override { add("setViewYZ"); }
    void setViewISO() override { add("setViewISO"); }
    // Switched by the messageList field: when it is false, logClear is expected to leave
    // clearMessageList uncalled.
    bool hasMessageList() const override { return messageList; }
    void clearMessageList() override { add("clearMessageList"); }
    // Evaluated on each call, so a test can take the 3D view away and give it back halfway through
    // by flipping withModel. The model object itself stays alive throughout.
    ModelWidgetBase *modelView() override { return withModel ? &model : nullptr; }

    QWidget page;
    RecordingModel model;
    bool withModel = true;
    bool messageList = true;

private:
    static void add(const QString &call) { calls() << "work: " + call; }
};

// The editor screen's fake. Its page and its program view are both members, and the view sits
// inside the page, so hiding the page also makes the view invisible.
class RecordingEditor : public NCEditorBase
{
public:
    RecordingEditor() : view(&page, "editor view") {}
    QWidget *pageWidget() override { return &page; }
    QWidget *appendView(const QString &, QXmlStreamAttributes &) override { return nullptr; }
    void setVScroll(QScrollBar *) override {}
    NCViewBase *editorNCView() override { return &view; }
    // A fixed name, which applicationSlots expects to find in the window title while the editor
    // page is visible.
    QString editedFileName() const override { return QStringLiteral("f.nc"); }
    void arrowUp() override { add("arrowUp"); }
    void arrowDown() override { add("arrowDown"); }
    void editLine(int mode) override { add(QStringLiteral("editLine %1").arg(mode)); }
    void tryRemoveLine() override { add("tryRemoveLine"); }
    void fontSizeChange(int step) override { add(QStringLiteral("fontSizeChange %1").arg(step)); }
    void numbersToggle() override { add("numbersToggle"); }
    void saveFile() override { add("saveFile"); }
    void newFile() override { add("newFile"); }
    void slotFileOpen() override { add("slotFileOpen"); }
    void slotFileSave() override { add("slotFileSave"); }
    void selectionBegin() override { add("selectionBegin"); }
    void selectionEnd() override { add("selectionEnd"); }
    void selectionRemove() override { add("selectionRemove"); }
    void selectionInsert() override { add("selectionInsert"); }

    // The page must stay declared before the view. The view is constructed with the page as its
    // parent, and members die in reverse order, so the view detaches itself before the page goes.
    // The other way round, the page would delete a child that is a member and not on the heap.
    QWidget page;
    RecordingToolpath view;

private:
    static void add(const QString &call) { calls() << "editor: " + call; }
};

// The container's fake, which decides what counts as the current page. The go2 methods only record
// their call and leave the current page as it was, so a test that needs another page must set it
// through SlotsRig::makeCurrent.
class SlotsContainer : public CNCViewBase
{
public:
    void addQuickTab(QBoxLayout *, const QString &, const QString &, bool) override {}
    ZelItemsWidget *addQuickPopup(QBoxLayout *, const QString &, const QString &,
                                  const QString &) override
    {
        return nullptr;
    }
    QList<QuickTabItem_t> quickTabs() const override { return {}; }
    QList<ZelItemsWidget *> quickPopups() const override { return {}; }
    QSize containerSize() const override { return {1280, 800}; }
    QWidget *currentPage() const override { return current; }
    // Two different numbers, so that applicationSlots would notice x and y being swapped.
    QPoint containerPos() const override { return {12, 34}; }
    void go2diag() override { add("go2diag"); }
    void go2edit() override { add("go2edit"); }
    void go2lib() override { add("go2lib"); }
    void go2vars() override { add("go2vars"); }
    void go2tools() override { add("go2tools"); }
    void go2work() override { add("go2work"); }
    void go2report() override { add("go2report"); }
    void go2log() override { add("go2log"); }
    void go2support() override { add("go2support"); }
    void go2cfg() override { add("go2cfg"); }
    void go2user(const QString &name) override { add("go2user " + name); }
    void toggleUser(const QString &name) override { add("toggleUser " + name); }
    void close() override { add("close"); }
    bool hasLogScreen() const override { return true; }
    void clearLogList() override { add("clearLogList"); }

    // Borrowed, not owned: it points to the work page, the editor page or the spare page below. It
    // is null until the SlotsRig constructor sets it.
    QWidget *current = nullptr;
    // A page that belongs to neither the work screen nor the editor, for the rows whose current
    // page is "other".
    QWidget other;

private:
    static void add(const QString &call) { calls() << "container: " + call; }
};

// The search-position dialog as its maker builds it; counts how many were built.
class RecordingDialog : public KWidget
{
public:
    explicit RecordingDialog(QWidget *parent) : KWidget(parent, false) { ++built; }
    // Static because the dialogs are built inside a maker the test does not call itself. The count
    // survives from one test function to the next, so it is set to 0 before it is used.
    static int built;
};
int RecordingDialog::built = 0;

// The engine with the recording pages, the work screen's ruler view made with a recording
// toolpath view, and the core object; all pages shown, the work view current.
struct SlotsRig {
    // The order matters. The toolpath factory has to be in place before appendNCView, which gets
    // the toolpath view from it, and the holder and the view can be fetched only after that call.
    // Clearing the calls first drops whatever an earlier test function left in the shared list.
    SlotsRig()
    {
        calls().clear();
        NCViewBase::setFactory([](QWidget *parent, const QString &) {
            return new RecordingToolpath(parent, "work view");
        });
        // The neighbours are global. The set that was there before is kept so that the destructor
        // can put it back.
        previous = setZelGuiNeighbours({nullptr, &engine, &engine, &engine});
        engine.setWorkView(&work);
        engine.setEditor(&editor);
        engine.setContainer(&container);
        work.appendNCView(&work.page, nullptr);
        holder = work.ncViewHolder();
        // Null if the toolpath view is not the recording one, which would mean the factory was not
        // used; zoomKeepsTheFactor checks for this before going on.
        workView = dynamic_cast<RecordingToolpath *>(work.toolpathView());
        // Both pages are shown because the ruler, dimension and work area toggles reach only
        // visible views, and because the window title depends on whether the editor page is
        // visible.
        work.page.show();
        editor.page.show();
        container.current = &work.page;
    }
    // Runs before the members are destroyed, so the global neighbours stop pointing at this engine
    // while it still exists. The factory is global as well and is taken away for the same reason.
    ~SlotsRig()
    {
        setZelGuiNeighbours(previous);
        NCViewBase::setFactory(nullptr);
    }
    // Any name but "editor" and "work" selects the spare page. Only the container's pointer
    // changes: no page is shown or hidden, so being current and being visible can be varied
    // independently.
    void makeCurrent(const QString &page)
    {
        container.current = page == "editor" ? &editor.page
                            : page == "work" ? &work.page
                                             : &container.other;
    }

    ZelCNC cnc;
    // Declared before the pages, so it is destroyed after them, while the core object above goes
    // last.
    ZelScreenEngine engine;
    RecordingWork work;
    RecordingEditor editor;
    SlotsContainer container;
    NCViewR *holder = nullptr;
    RecordingToolpath *workView = nullptr;
    ZelGuiNeighbours previous;
};

// Every argument-less slot the screens bind for views and pages.
const QStringList ForwardingSlots{"editorArrowUp",
                                  "editorArrowDown",
                                  "editorLineEdit",
                                  "editorLineInsert",
                                  "editorLineRemove",
                                  "editorFontInc",
                                  "editorFontDec",
                                  "editorNumbersToggle",
                                  "editorSave",
                                  "editorNew",
                                  "editorSelectionBegin",
                                  "editorSelectionEnd",
                                  "editorSelectionRemove",
                                  "editorSelectionInsert",
                                  "saveAs",
                                  "openFile",
                                  "openDxfFile",
                                  "openFileRnC",
                                  "openFileConvert",
                                  "openProjectFile",
                                  "openCad3d",
                                  "openImageFile",
                                  "openRowAndColumn",
                                  "openFlipDialog",
                                  "closeFlipDialog",
                                  "viewZoomIn",
                                  "viewZoomOut",
                                  "fitToView",
                                  "view3Dxy",
                                  "view3Dxz",
                                  "view3Dyz",
                                  "view3Diso",
                                  "printRotXYZ",
                                  "modeShowRuler",
                                  "modeShowDimension",
                                  "modeShowWorkArea",
                                  "showCentringView",
                                  "showRotationView",
                                  "showSawCuttingView",
                                  "toggleCentringView",
                                  "toggleRotationView",
                                  "toggleSawCuttingView",
                                  "slotShowDiagnose",
                                  "slotShowEdit",
                                  "slotShowLib",
                                  "slotShowVars",
                                  "slotShowTools",
                                  "slotShowWork",
                                  "slotShowReport",
                                  "slotShowLog",
                                  "slotShowSupport",
                                  "slotShowCfg",
                                  "slotShowUser",
                                  "logClear",
                                  "shutDown",
                                  "showECATScopeView",
                                  "hideECATScopeView",
                                  "openSearchNCPosition",
                                  "showSimpleEdit",
                                  "showSimple2Edit",
                                  "measureToolLength",
                                  "measureSurface",
                                  "testButton0Pressed",
                                  "testButton1Pressed",
                                  "testButton2Pressed",
                                  "toggleUser",
                                  "updateLatheVisualisation",
                                  "checkZoomEvent"};

} // namespace

// There is no init or cleanup function: each test function builds its own SlotsRig, or clears the
// calls and restores the neighbours by hand where it works without one.
class TstZelScreenEngineSlots : public QObject
{
    Q_OBJECT

private slots:
    void forwarding_data();
    void forwarding();
    void zoomKeepsTheFactor();
    void viewModesReachTheVisibleViews();
    void slotsWithoutTheirViewsDoNothing();
    void overlayMessages();
    void searchPositionDialogIsKept();
    void fileDialogsForgotten();
    void applicationSlots();
    void the3DView();
    void modelRenderingFromAnotherThread();
};

void TstZelScreenEngineSlots::forwarding_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("expected");

    // The row's name joins slot and page, for example "openFile, work current", because several
    // slots appear more than once with different pages and a failure has to show which one it was.
    const auto row = [](const char *slot, const char *current, const QStringList &expected) {
        QTest::addRow("%s, %s current", slot, current) << slot << current << expected;
    };
    // The editor's operations, whichever page is current.
    row("editorArrowUp", "work", {"editor: arrowUp"});
    row("editorArrowDown", "other", {"editor: arrowDown"});
    // The edit and insert slots share one editor method and differ only in the mode: 2 for editing
    // the line, 1 for inserting one.
    row("editorLineEdit", "editor", {"editor: editLine 2"});
    row("editorLineInsert", "editor", {"editor: editLine 1"});
    row("editorLineRemove", "editor", {"editor: tryRemoveLine"});
    row("editorFontInc", "editor", {"editor: fontSizeChange 1"});
    row("editorFontDec", "editor", {"editor: fontSizeChange -1"});
    row("editorNumbersToggle", "editor", {"editor: numbersToggle"});
    row("editorSave", "editor", {"editor: saveFile"});
    row("editorNew", "editor", {"editor: newFile"});
    row("editorSelectionBegin", "editor", {"editor: selectionBegin"});
    row("editorSelectionEnd", "editor", {"editor: selectionEnd"});
    row("editorSelectionRemove", "editor", {"editor: selectionRemove"});
    row("editorSelectionInsert", "editor", {"editor: selectionInsert"});
    row("saveAs", "editor", {"editor: slotFileSave"});
    // Saving under another name does depend on the page, unlike the arrow slots above: with the
    // work page current, nothing is called.
    row("saveAs", "work", {});
    // The file dialogs by the current page.
    row("openFile", "editor", {"editor: slotFileOpen"});
    // The four file slots end in the same work screen method and are told apart by its number: 0
    // for openFile, 1 for openDxfFile, 2 for openFileRnC and 3 for openFileConvert.
    row("openFile", "work", {"work: slotFileOpen 0"});
    row("openFile", "other", {});
    row("openDxfFile", "work", {"work: slotFileOpen 1"});
    row("openDxfFile", "editor", {});
    row("openFileRnC", "work", {"work: slotFileOpen 2"});
    // This one goes to the work screen even with the editor or another page current, where
    // openDxfFile and openFileConvert do nothing.
    row("openFileRnC", "editor", {"work: slotFileOpen 2"});
    row("openFileRnC", "other", {"work: slotFileOpen 2"});
    row("openFileConvert", "work", {"work: slotFileOpen 3"});
    row("openFileConvert", "other", {});
    row("openProjectFile", "work", {"work: slotProjectOpen"});
    row("openProjectFile", "editor", {});
    row("openCad3d", "work", {"work: slotCad3d"});
    row("openCad3d", "other", {});
    row("openImageFile", "work", {"work: slotImageOpen"});
    row("openImageFile", "editor", {});
    row("openRowAndColumn", "work", {"work: openRowColumn"});
    row("openRowAndColumn", "other", {});
    row("openFlipDialog", "other", {"work: openFlipDialog"});
    // The closing slot arrives under a different name, closeRotate. Like the opening one, it is
    // not tied to the work page being current.
    row("closeFlipDialog", "editor", {"work: closeRotate"});
    // The program views.
    row("viewZoomIn", "editor", {"editor view: setScale 1.05 1"});
    row("viewZoomIn", "work", {"work view: setScale 1.05 1", "model: zoomIn"});
    // A page that is neither work nor editor is treated like the work page: only the editor being
    // current sends the zoom to the editor's view. The 2D view is called before the 3D one, and
    // the 3D one gets no factor.
    row("viewZoomIn", "other", {"work view: setScale 1.05 1", "model: zoomIn"});
    row("viewZoomOut", "editor", {"editor view: setScale 0.95 1"});
    row("viewZoomOut", "work", {"work view: setScale 0.95 1", "model: zoomOut"});
    row("fitToView", "editor", {"editor view: fitToViewRefresh"});
    row("fitToView", "work", {"work view: fitToViewRefresh", "model: SetViewDefault"});
    row("view3Dxy", "other", {"work: setViewXY"});
    row("view3Dxz", "work", {"work: setViewXZ"});
    row("view3Dyz", "work", {"work: setViewYZ"});
    row("view3Diso", "work", {"work: setViewISO"});
    // Goes straight to the 3D view, even while the editor is current.
    row("printRotXYZ", "editor", {"model: printRotXYZ"});
    // The work view's tools.
    row("showCentringView", "other", {"work: showCentringView"});
    row("showRotationView", "work", {"work: showRotationView"});
    row("showSawCuttingView", "work", {"work: showSawCuttingView"});
    row("toggleCentringView", "work", {"work: toggleCentringView"});
    row("toggleRotationView", "work", {"work: toggleRotationView"});
    row("toggleSawCuttingView", "work", {"work: toggleSawCuttingView"});
    // The container's pages.
    row("slotShowDiagnose", "work", {"container: go2diag"});
    row("slotShowEdit", "work", {"container: go2edit"});
    row("slotShowLib", "work", {"container: go2lib"});
    row("slotShowVars", "work", {"container: go2vars"});
    row("slotShowTools", "work", {"container: go2tools"});
    row("slotShowWork", "editor", {"container: go2work"});
    row("slotShowReport", "work", {"container: go2report"});
    row("slotShowLog", "work", {"container: go2log"});
    row("slotShowSupport", "work", {"container: go2support"});
    row("slotShowCfg", "work", {"container: go2cfg"});
    // The slot is invoked without an argument, so the space after go2user is part of the expected
    // text and must stay.
    row("slotShowUser", "work", {"container: go2user "});
    // The application.
    row("logClear", "work", {"container: clearLogList", "work: clearMessageList"});
    row("shutDown", "work", {"container: close"});
    // Bound by screens, doing nothing.
    row("measureToolLength", "work", {});
    row("measureSurface", "work", {});
    row("testButton0Pressed", "work", {});
    row("testButton1Pressed", "work", {});
    row("testButton2Pressed", "work", {});
    // Invoked without a name it does nothing; applicationSlots covers the call with a name, which
    // reaches the container.
    row("toggleUser", "work", {});
    row("checkZoomEvent", "work", {});
}

void TstZelScreenEngineSlots::forwarding()
{
    QFETCH(QString, slot);
    QFETCH(QString, current);
    QFETCH(QStringList, expected);
    SlotsRig rig;
    rig.makeCurrent(current);
    // The slot is looked up by its name at run time. The call returns false if the core object has
    // no such slot callable without arguments, so a renamed slot fails here. Both sides live in
    // this thread, so the slot has finished when the call returns.
    QVERIFY(QMetaObject::invokeMethod(&rig.cnc, slot.toLatin1().constData()));
    // The whole list is compared, so an extra call or a different order fails as well as a missing
    // one.
    QCOMPARE(calls(), expected);
}

void TstZelScreenEngineSlots::zoomKeepsTheFactor()
{
    SlotsRig rig;
    QVERIFY(rig.holder && rig.workView);
    rig.makeCurrent("editor");
    rig.cnc.viewZoomIn();
    // Zooming with the editor current must leave the work view's factor alone.
    QCOMPARE(rig.holder->zoomFactor, 1.0);
    rig.makeCurrent("work");
    rig.cnc.viewZoomIn();
    QCOMPARE(rig.holder->zoomFactor, 1.05);
    rig.cnc.viewZoomOut();
    // The factor is replaced and not multiplied: after 1.05, zooming out gives 0.95, where
    // compounding the two would give 0.9975.
    QCOMPARE(rig.holder->zoomFactor, 0.95);
    // Without a 3D view the 2D view still zooms.
    rig.work.withModel = false;
    calls().clear();
    rig.cnc.viewZoomIn();
    QCOMPARE(calls(), QStringList{"work view: setScale 1.05 1"});
}

void TstZelScreenEngineSlots::viewModesReachTheVisibleViews()
{
    SlotsRig rig;
    // Starts from a known value, because the dimension slot flips this flag and the checks below
    // follow it from 0 to 1 and back to 0.
    rig.cnc.view3dData.show_dimension = 0;
    rig.cnc.modeShowRuler();
    rig.cnc.modeShowDimension();
    rig.cnc.modeShowWorkArea();
    // Each mode goes to the work view first, then to the 3D view if that takes part, then to the
    // editor's view. The ruler has no counterpart in the 3D view, so it gives two calls where the
    // others give three.
    QCOMPARE(calls(),
             (QStringList{"work view: toggleRuler", "editor view: toggleRuler",
                          "work view: toggleDimension", "model: reRender",
                          "editor view: toggleDimension", "work view: toggleWorkArea",
                          "model: toggleShowExtent_Table", "editor view: toggleWorkArea"}));
    QCOMPARE(rig.cnc.view3dData.show_dimension, 1);

    // Hidden views keep their modes; the 3D view is told whether shown or not.
    rig.editor.page.hide();
    rig.work.page.hide();
    calls().clear();
    rig.cnc.modeShowRuler();
    rig.cnc.modeShowDimension();
    rig.cnc.modeShowWorkArea();
    QCOMPARE(calls(), (QStringList{"model: reRender", "model: toggleShowExtent_Table"}));
    // The flag went from 1 back to 0 although both pages were hidden, because the 3D view was
    // still there to be drawn again.
    QCOMPARE(rig.cnc.view3dData.show_dimension, 0);
    // Without the 3D view the dimension flag stays.
    rig.work.withModel = false;
    rig.cnc.modeShowDimension();
    // With no 3D view the flag is not flipped; if it were, it would be 1 here.
    QCOMPARE(rig.cnc.view3dData.show_dimension, 0);
}

void TstZelScreenEngineSlots::slotsWithoutTheirViewsDoNothing()
{
    // The screen engine without pages, then no screens at all.
    for (bool withEngine : {true, false}) {
        // No SlotsRig exists yet to empty the shared list, so each round does it itself.
        calls().clear();
        ZelCNC cnc;
        ZelScreenEngine engine;
        const ZelGuiNeighbours previous = setZelGuiNeighbours(
            withEngine ? ZelGuiNeighbours{nullptr, &engine, &engine, &engine} : ZelGuiNeighbours{});
        // Goes through the whole list of names, and the failure message carries the slot's name
        // because the loop itself has no data rows to show it.
        for (const QString &slot : ForwardingSlots)
            QVERIFY2(QMetaObject::invokeMethod(&cnc, slot.toLatin1().constData()),
                     qPrintable(slot));
        // The calls that take arguments or return something are made directly, since the loop
        // above can only invoke slots without arguments. With no views, the position falls back to
        // 0, 0 and the title to empty brackets.
        cnc.view3Dcustom(1, 2, 3);
        cnc.saveUID();
        cnc.setScreenMessage(3, "x");
        cnc.clearScreenMessage(3);
        cnc.render3d();
        QVERIFY(!cnc.isModelRendering());
        QCOMPARE(cnc.getWindowPosX(), 0);
        QCOMPARE(cnc.getWindowPosY(), 0);
        QCOMPARE(cnc.getTitle(), QString("[]"));
        setZelGuiNeighbours(previous);
        QVERIFY(calls().isEmpty());
    }

    // A work view without its ruler view: the overlays and the scope panel do nothing.
    SlotsRig rig;
    // The ruler view is reached through a guarded pointer, which turns null on deletion, so the
    // screen engine finds it missing rather than dangling. The 3D view is untouched.
    delete rig.work.ncViewR.data();
    ZelItemsWidget scope(nullptr, "ecatscope");
    scope.hide();
    rig.cnc.setScreenMessage(1, "x");
    rig.cnc.showECATScopeView();
    QVERIFY(!scope.isVisible());
    rig.cnc.viewZoomIn();
    // Only the 3D view is left to zoom, and this one entry also proves that the overlay message
    // and the scope panel reached none of the fakes.
    QCOMPARE(calls(), QStringList{"model: zoomIn"});
}

void TstZelScreenEngineSlots::overlayMessages()
{
    SlotsRig rig;
    rig.cnc.setScreenMessage(3, "Check the torch");
    // The message number is shifted by 128 on its way to the view: 3 arrives as 131. Clearing has
    // to apply the same shift, or the text would stay in the map.
    QCOMPARE(rig.workView->overlays, (QMap<int, QString>{{131, "Check the torch"}}));
    rig.cnc.clearScreenMessage(3);
    QVERIFY(rig.workView->overlays.isEmpty());
}

void TstZelScreenEngineSlots::fileDialogsForgotten()
{
    // The work screen forgets its file dialogs whichever page is current.
    SlotsRig rig;
    for (const char *current : {"work", "editor", "other"}) {
        calls().clear();
        rig.makeCurrent(current);
        // The command is given to the engine directly instead of through a slot of the core
        // object.
        rig.engine.viewCommand(ZelViewCommand::RemoveFileOpenDialogs);
        QCOMPARE(calls(), QStringList{"work: removeFileOpenDialogs"});
    }
    // Without a work screen nothing is called.
    calls().clear();
    // A second engine that knows an editor but no work screen. It borrows the rig's editor, which
    // outlives it because the rig was declared first.
    ZelScreenEngine engine;
    engine.setEditor(&rig.editor);
    engine.viewCommand(ZelViewCommand::RemoveFileOpenDialogs);
    QVERIFY(calls().isEmpty());
}

void TstZelScreenEngineSlots::searchPositionDialogIsKept()
{
    SlotsRig rig;
    // Without a maker nothing is built.
    rig.cnc.openSearchNCPosition();
    QVERIFY(!rig.engine.searchPositionDialog);

    // Set back before the maker is registered, so the counts below start from this test's own
    // dialogs.
    RecordingDialog::built = 0;
    ZelViewFactories::setFactory("SearchPositionDialog",
                                 [](QWidget *parent, QXmlStreamAttributes &, KXmlItem *) {
                                     return new RecordingDialog(parent);
                                 });
    rig.cnc.openSearchNCPosition();
    // A guarded copy, so it turns null when the dialog is deleted further down.
    QPointer<KWidget> first = rig.engine.searchPositionDialog;
    QVERIFY(first);
    QCOMPARE(first->parentWidget(), &rig.work.page);
    QVERIFY(first->isVisible());
    // Hiding is not closing for good: the next call has to show the same dialog again, and the
    // count stays at 1.
    first->hide();
    rig.cnc.openSearchNCPosition();
    QCOMPARE(RecordingDialog::built, 1);
    QCOMPARE(rig.engine.searchPositionDialog.data(), first.data());
    QVERIFY(first->isVisible());

    // Once the kept dialog is gone, the engine must notice it and build a new one, which takes the
    // count to 2.
    delete first.data();
    rig.cnc.openSearchNCPosition();
    QCOMPARE(RecordingDialog::built, 2);
    QVERIFY(rig.engine.searchPositionDialog);
    QVERIFY(rig.engine.searchPositionDialog->isVisible());
    // The makers are global, so this one is removed to keep it from serving later tests.
    ZelViewFactories::setFactory("SearchPositionDialog", nullptr);
}

void TstZelScreenEngineSlots::applicationSlots()
{
    SlotsRig rig;
    QCOMPARE(rig.cnc.getWindowPosX(), 12);
    QCOMPARE(rig.cnc.getWindowPosY(), 34);
    rig.cnc.setFilenameOperate("/jobs/a.nc");
    // The title follows whether the editor page is visible, not which page is current: the work
    // page is current in both checks. Visible, it names the editor's file; hidden, it names the
    // file set for operation.
    QCOMPARE(rig.cnc.getTitle(), QString("[EDIT] [f.nc]"));
    rig.editor.page.hide();
    QCOMPARE(rig.cnc.getTitle(), QString("[/jobs/a.nc]"));

    rig.cnc.slotShowUser("service");
    rig.cnc.toggleUser("service");
    QCOMPARE(calls(), (QStringList{"container: go2user service", "container: toggleUser service"}));

    DebugCollector log;
    calls().clear();
    rig.work.messageList = false;
    rig.cnc.logClear();
    QCOMPARE(calls(), QStringList{"container: clearLogList"});
    // The first log line belongs to the container's list and the second to the work screen's. With
    // no message list the second step is skipped, and so is its line.
    QVERIFY(log.lines().contains("ZelCNC::logClear 1"));
    QVERIFY(!log.lines().contains("ZelCNC::logClear 2"));

    // The text editor popup on the work view, kept as the last one opened.
    rig.cnc.showSimple2Edit();
    QVERIFY(rig.engine.lastSimpleEdit);
    QCOMPARE(rig.engine.lastSimpleEdit->parentWidget(), &rig.work.page);
    QVERIFY(rig.engine.lastSimpleEdit->isVisible());
    // Checked by class name, so the popup's own header is not needed here.
    QVERIFY(rig.engine.lastSimpleEdit->inherits("KSimpleEdit"));

    // The scope panel, with the work view's 2D view there.
    ZelItemsWidget scope(nullptr, "ecatscope");
    scope.hide();
    // Compare slotsWithoutTheirViewsDoNothing, where the same panel stays hidden because the work
    // view has lost its ruler view.
    rig.cnc.showECATScopeView();
    QVERIFY(scope.isVisible());
    rig.cnc.hideECATScopeView();
    QVERIFY(!scope.isVisible());
}

void TstZelScreenEngineSlots::modelRenderingFromAnotherThread()
{
    // The soft-limit checker asks from its own thread while the GUI thread replaces the work
    // page: each answer is the flag of a page that is alive, never a torn pointer.
    SlotsRig rig;
    // The only page whose model says it is rendering. An answer of true must therefore come from
    // this page, and false from the rig's page or from having no page.
    RecordingWork drawing;
    drawing.model.rendering = true;
    std::atomic<bool> stop{false}, sawDrawing{false}, sawIdle{false};
    // Everything is captured by reference, so the thread has to be joined before any of these
    // locals goes away.
    std::thread checker([&] {
        while (!stop.load()) {
            if (rig.cnc.isModelRendering())
                sawDrawing = true;
            else
                sawIdle = true;
        }
    });
    // Ends the loop after 20 seconds if one of the two answers never turns up, so the test fails
    // instead of hanging.
    QDeadlineTimer deadline(20000);
    for (int n = 0; !(sawDrawing.load() && sawIdle.load()) && !deadline.hasExpired(); ++n) {
        // Cycles through three states: for n = 0 no page, for 1 the rendering page, for 2 the idle
        // one, then again from the start.
        rig.engine.setWorkView(n % 3 == 0 ? nullptr : n % 3 == 1 ? &drawing : &rig.work);
        QCoreApplication::processEvents();
    }
    stop = true;
    // Joined before the checks: a failing QVERIFY returns from the function at once, and
    // destroying a thread that is still joinable ends the whole program.
    checker.join();
    QVERIFY(sawDrawing.load());
    QVERIFY(sawIdle.load());
    // The engine must not keep the local page, which is destroyed before the rig.
    rig.engine.setWorkView(&rig.work);
}

void TstZelScreenEngineSlots::the3DView()
{
    SlotsRig rig;
    rig.cnc.view3Dcustom(10, -20, 30.5);
    rig.cnc.render3d();
    rig.cnc.setLatheVisualisation(true);
    // Switching the lathe form does not reach the 3D view at once; that happens in
    // updateLatheVisualisation, called by hand below so the test need not wait for the timer.
    QVERIFY(calls().filter("setModeLathe").isEmpty());
    rig.cnc.updateLatheVisualisation();
    QCOMPARE(calls().mid(0, 1), QStringList{"model: SetViewISO 10 -20 30.5"});
    QVERIFY(calls().at(1).startsWith("model: setCurrentProgramPoint "));
    // These are the u, v and w values; the six axes before them are left unchecked.
    QVERIFY(calls().at(1).endsWith(" 0 0 0"));
    QCOMPARE(calls().at(2), QString("model: setModeLathe 1"));

    QVERIFY(!rig.cnc.isModelRendering());
    rig.work.model.rendering = true;
    QVERIFY(rig.cnc.isModelRendering());

    // No 3D view yet: the lathe form waits for it.
    rig.work.withModel = false;
    calls().clear();
    rig.cnc.setLatheVisualisation(false);
    // Stopped first, so that finding it active below proves that the update started it again
    // because the 3D view was missing.
    rig.cnc.latheVisualisationTimer()->stop();
    rig.cnc.updateLatheVisualisation();
    QVERIFY(rig.cnc.latheVisualisationTimer()->isActive());
    QVERIFY(calls().isEmpty());
    rig.work.withModel = true;
    rig.cnc.updateLatheVisualisation();
    // The form asked for while there was no 3D view is delivered once there is one, and only once.
    QCOMPARE(calls(), QStringList{"model: setModeLathe 0"});
}

ZEL_TEST(TstZelScreenEngineSlots)
#include "tst_zelscreenengine_slots.moc"
