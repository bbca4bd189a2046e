#pragma once

#include <QVector>

class KXmlItem;
class QCmdRec;
class QString;
class QWidget;
class ZelJob;
class ZelXPoint;

// The screen operations that the core object's slots forward without arguments; each names
// the slot of the core object that sends it (RemoveFileOpenDialogs: the wireless pendant's
// menus before they load a job, XStandAlone::keyPressHandler).
enum class ZelViewCommand {
    EditorArrowUp,
    EditorArrowDown,
    EditorLineEdit,
    EditorLineInsert,
    EditorLineRemove,
    EditorFontInc,
    EditorFontDec,
    EditorNumbersToggle,
    EditorSave,
    EditorNew,
    EditorSelectionBegin,
    EditorSelectionEnd,
    EditorSelectionRemove,
    EditorSelectionInsert,
    SaveAs,
    OpenFile,
    OpenDxfFile,
    OpenFileRnC,
    OpenFileConvert,
    OpenProjectFile,
    OpenCad3d,
    OpenImageFile,
    OpenRowAndColumn,
    OpenFlipDialog,
    CloseFlipDialog,
    ViewZoomIn,
    ViewZoomOut,
    View3Dxy,
    View3Dxz,
    View3Dyz,
    View3Diso,
    PrintRotXYZ,
    ModeShowRuler,
    ModeShowDimension,
    ModeShowWorkArea,
    ShowCentringView,
    ShowRotationView,
    ShowSawCuttingView,
    ToggleCentringView,
    ToggleRotationView,
    ToggleSawCuttingView,
    ShowDiagnose,
    ShowEdit,
    ShowLib,
    ShowVars,
    ShowTools,
    ShowWork,
    ShowReport,
    ShowLog,
    ShowSupport,
    ShowCfg,
    LogClear,
    ShutDown,
    ShowECATScope,
    HideECATScope,
    ShowSimpleEdit,
    ShowSimple2Edit,
    OpenSearchNCPosition,
    RemoveFileOpenDialogs,
};

// ZelViewsBase: the display refresh, the 3D view, the OpenGL information and the lathe chuck
// model as the core object uses them; installed with setZelGuiNeighbours. GUI thread.
class ZelViewsBase
{
public:
    virtual ~ZelViewsBase() = default;
    // Pushes an item's value to its widget.
    virtual void updateDisplay(KXmlItem *item) = 0;
    // Redraws the 3D program view; switches the lathe form of the program views.
    virtual void render3d() = 0;
    virtual void setLatheVisualisation(bool on) = 0;
    // The application's override cursor: the blank cursor, or the arrow.
    virtual void setCursorHidden(bool hidden) { (void)hidden; }
    // Turns the work screen's 3D program preview, when there is one, to the viewpoint of the
    // three angles.
    virtual void SetViewISO(double a, double b, double c)
    {
        (void)a;
        (void)b;
        (void)c;
    }
    // Restarts the 3D view's render count when a profile loads.
    virtual void resetRenderCounter() {}
    // Loads the lathe chuck model from the built-in STEP resources.
    virtual void loadSTEPChuck(const QString &name) = 0;
    // At the core object's end: empties the global list of value labels (the labels stay),
    // and deletes the operate screen's 3D toolpath view, clearing the screen's pointer to it.
    virtual void clearDisplayList() {}
    // Opens the edit of the first listed value label whose item has this name and the type
    // "kdisplay"; nothing when none has.
    virtual void editThis(const QString &name) { (void)name; }
    virtual void deleteWorkView3d() {}
    // The operate screen's refresh (WorkViewBase::updateView); nothing without one.
    virtual void updateWorkView() {}
    // The view factories of the core object: the work screen's view `factory` (the core
    // object's factory name, "appendGLView" ...) made with `parent` from the item; `number`
    // for the factories that take one. Null without a work screen.
    virtual QWidget *makeView(const QString &factory, QWidget *parent, KXmlItem *item, int number)
    {
        (void)factory;
        (void)parent;
        (void)item;
        (void)number;
        return nullptr;
    }
    // The work screen's views of the job: a name with a record list (may be null), the parsed
    // job with or without the phantom kept, the phantom (preview) removed, the toolpath fitted
    // into the views. Nothing while there is no work screen.
    virtual void changeProgram(const QString &name, QVector<QCmdRec *> *records)
    {
        (void)name;
        (void)records;
    }
    virtual void changeProgramL(ZelJob *job, bool keepPhantom)
    {
        (void)job;
        (void)keepPhantom;
    }
    virtual void clearPhantome() {}
    // Shows the records (the caller keeps them) as the phantom program of the 2D view.
    virtual void loadPhantome(QVector<QCmdRec *> *records) { (void)records; }
    virtual void fitToView() {}
    // One of the forwarded screen operations; nothing when the view it needs does not exist.
    virtual void viewCommand(ZelViewCommand command) { (void)command; }
    // Overlay message `number` of the work screen's 2D program view added or removed; nothing
    // without that view.
    virtual void appendSmessage(int number, const QString &text)
    {
        (void)number;
        (void)text;
    }
    virtual void removeSmessage(int number) { (void)number; }
    // The work screen's 3D program view: whether there is one, whether it is drawing.
    virtual bool hasModelView() const { return false; }
    virtual bool isModelRendering() const { return false; }
    // Whether the NC editor page is shown, with the name of the file it edits.
    virtual bool editorShown(QString *fileName) const
    {
        (void)fileName;
        return false;
    }
    // The work screen's run display reset; the first rapid of the 2D view fixed after one was
    // added at the start point, and its scene rebuilt; the cut line numbers of the run for the
    // 2D view's progress. Nothing while there is no toolpath view.
    virtual void resetRunDisplay() {}
    virtual void fixFirstRapid() {}
    virtual void updateCutLineNumber(int numNC, int srcLine)
    {
        (void)numNC;
        (void)srcLine;
    }
    // After a change of the work offsets: the 3D preview is told; marker n of the 2D view moves
    // to the point (work coordinates); the 2D view places the job by the X and Y work offsets
    // and redraws when its display flags ask for it. Nothing while there is no work screen.
    virtual void WorkOffsetChanged() {}
    virtual void moveMarker(int n, const ZelXPoint &p)
    {
        (void)n;
        (void)p;
    }
    virtual void setViewWorkOffset(double x, double y)
    {
        (void)x;
        (void)y;
    }
};
