// The slots that screen buttons bind by name for operations of the views and pages: each
// hands its operation to the screens, which find the view it needs and do nothing without it.
#include <machine/zelcnc.h>

#include <machine/zelguineighbours.h>
#include <machine/zelviewsbase.h>

// Turns button presses into commands for the views object. Each use of the macro defines a ZelCNC
// member function without arguments that passes one fixed ZelViewCommand to viewCommand(). The
// views pointer is asked from zelGuiNeighbours() on every call and not kept, so a press before the
// views exist, or after they are gone, has no effect. The slots hold no state and need no order of
// calls.
#define ZEL_VIEW_SLOT(slot, command)                                                               \
    void ZelCNC::slot()                                                                            \
    {                                                                                              \
        if (ZelViewsBase *views = zelGuiNeighbours().views)                                        \
            views->viewCommand(ZelViewCommand::command);                                           \
    }

// The first argument becomes the function's name, which screens bind to, so renaming it breaks
// those buttons; the second gets its ZelViewCommand:: prefix from the macro. The names need not
// match: slotShowEdit sends ShowEdit, but showSimpleEdit sends ShowSimpleEdit. A wrong pair of
// existing names still compiles.
ZEL_VIEW_SLOT(editorArrowUp, EditorArrowUp)
ZEL_VIEW_SLOT(editorArrowDown, EditorArrowDown)
ZEL_VIEW_SLOT(editorLineEdit, EditorLineEdit)
ZEL_VIEW_SLOT(editorLineInsert, EditorLineInsert)
ZEL_VIEW_SLOT(editorLineRemove, EditorLineRemove)
ZEL_VIEW_SLOT(editorFontInc, EditorFontInc)
ZEL_VIEW_SLOT(editorFontDec, EditorFontDec)
ZEL_VIEW_SLOT(editorNumbersToggle, EditorNumbersToggle)
ZEL_VIEW_SLOT(editorSave, EditorSave)
ZEL_VIEW_SLOT(editorNew, EditorNew)
ZEL_VIEW_SLOT(editorSelectionBegin, EditorSelectionBegin)
ZEL_VIEW_SLOT(editorSelectionEnd, EditorSelectionEnd)
ZEL_VIEW_SLOT(editorSelectionRemove, EditorSelectionRemove)
ZEL_VIEW_SLOT(editorSelectionInsert, EditorSelectionInsert)
ZEL_VIEW_SLOT(saveAs, SaveAs)
ZEL_VIEW_SLOT(openFile, OpenFile)
ZEL_VIEW_SLOT(openDxfFile, OpenDxfFile)
ZEL_VIEW_SLOT(openFileRnC, OpenFileRnC)
ZEL_VIEW_SLOT(openFileConvert, OpenFileConvert)
ZEL_VIEW_SLOT(openProjectFile, OpenProjectFile)
ZEL_VIEW_SLOT(openCad3d, OpenCad3d)
ZEL_VIEW_SLOT(openImageFile, OpenImageFile)
ZEL_VIEW_SLOT(openRowAndColumn, OpenRowAndColumn)
ZEL_VIEW_SLOT(openFlipDialog, OpenFlipDialog)
ZEL_VIEW_SLOT(closeFlipDialog, CloseFlipDialog)
ZEL_VIEW_SLOT(showSimpleEdit, ShowSimpleEdit)
ZEL_VIEW_SLOT(showSimple2Edit, ShowSimple2Edit)
ZEL_VIEW_SLOT(viewZoomIn, ViewZoomIn)
ZEL_VIEW_SLOT(viewZoomOut, ViewZoomOut)
ZEL_VIEW_SLOT(view3Dxy, View3Dxy)
ZEL_VIEW_SLOT(view3Dxz, View3Dxz)
ZEL_VIEW_SLOT(view3Dyz, View3Dyz)
ZEL_VIEW_SLOT(view3Diso, View3Diso)
ZEL_VIEW_SLOT(printRotXYZ, PrintRotXYZ)
ZEL_VIEW_SLOT(modeShowRuler, ModeShowRuler)
ZEL_VIEW_SLOT(modeShowDimension, ModeShowDimension)
ZEL_VIEW_SLOT(modeShowWorkArea, ModeShowWorkArea)
ZEL_VIEW_SLOT(showCentringView, ShowCentringView)
ZEL_VIEW_SLOT(showRotationView, ShowRotationView)
ZEL_VIEW_SLOT(showSawCuttingView, ShowSawCuttingView)
ZEL_VIEW_SLOT(toggleCentringView, ToggleCentringView)
ZEL_VIEW_SLOT(toggleRotationView, ToggleRotationView)
ZEL_VIEW_SLOT(toggleSawCuttingView, ToggleSawCuttingView)
ZEL_VIEW_SLOT(slotShowDiagnose, ShowDiagnose)
ZEL_VIEW_SLOT(slotShowEdit, ShowEdit)
ZEL_VIEW_SLOT(slotShowLib, ShowLib)
ZEL_VIEW_SLOT(slotShowVars, ShowVars)
ZEL_VIEW_SLOT(slotShowTools, ShowTools)
ZEL_VIEW_SLOT(slotShowWork, ShowWork)
ZEL_VIEW_SLOT(slotShowReport, ShowReport)
ZEL_VIEW_SLOT(slotShowLog, ShowLog)
ZEL_VIEW_SLOT(slotShowSupport, ShowSupport)
ZEL_VIEW_SLOT(slotShowCfg, ShowCfg)

void ZelCNC::view3Dcustom(double a, double b, double c)
{
    // Written by hand because the macro's slots have no way to carry values; the three numbers go
    // on unchecked, in the order received.
    if (ZelViewsBase *views = zelGuiNeighbours().views)
        views->SetViewISO(a, b, c);
}

// Bound by screens that have no such operation.
void ZelCNC::measureToolLength() {}
// The empty body keeps the name available for binding, so the button can be pressed without any
// effect.
void ZelCNC::measureSurface() {}
// The test buttons follow the same rule: pressing one changes nothing, yet its binding stays
// valid.
void ZelCNC::testButton0Pressed() {}
void ZelCNC::testButton1Pressed() {}
void ZelCNC::testButton2Pressed() {}

#undef ZEL_VIEW_SLOT
