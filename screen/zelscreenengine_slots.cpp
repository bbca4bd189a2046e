// The core object's slots as they reach the pages and views: each finds the view it needs and
// does nothing without it. "Editor current" and "work current" are the container's current
// page; "visible" is a view shown on screen.
#include <screen/zelscreenengine.h>

#include <screen/cncviewbase.h>
#include <screen/ksimpleedit.h>
#include <screen/kwidget.h>
#include <screen/modelwidgetbase.h>
#include <screen/nceditorbase.h>
#include <screen/ncviewbase.h>
#include <screen/ncviewr.h>
#include <screen/workviewbase.h>
#include <screen/zeloverridecursor.h>
#include <screen/zelviewfactories.h>

#include <machine/zelcnc.h>

#include <QDebug>
#include <QWidget>

namespace
{

// Passed to setScale() of the NC views. The 3D model gets no factor, only the direction.
const double ZoomInFactor = 1.05;
const double ZoomOutFactor = 0.95;
const QString ScopePanel = QStringLiteral("ecatscope");
const QString SearchPositionClass = QStringLiteral("SearchPositionDialog");

// The kinds of the work view's file dialog.
enum FileDialogKind { JobFile = 0, DrawingFile = 1, RowAndColumnFile = 2, ConvertFile = 3 };

// The cast crosses from the view interface to the widget behind it, because NCViewBase is not used
// as a QWidget here. A null view gives a null cast and so false, which lets callers pass a missing
// view. isVisible() is also false while a parent is hidden, so a view on a page in the background
// does not count.
bool visible(NCViewBase *view)
{
    auto *widget = dynamic_cast<QWidget *>(view);
    return widget && widget->isVisible();
}

} // namespace

// The test for a current page comes before the comparison so that two null pointers, no current
// page and an editor without a page widget, do not compare equal and report the editor as current.
// A true result also guarantees that m_container and m_editor are set, and callers rely on that.
bool ZelScreenEngine::editorCurrent() const
{
    return m_container && m_editor && m_container->currentPage() &&
           m_container->currentPage() == m_editor->pageWidget();
}

// Same rule as editorCurrent(): true implies that m_container and m_work are set, so a caller may
// use the work view without testing it again.
bool ZelScreenEngine::workCurrent() const
{
    return m_container && m_work && m_container->currentPage() &&
           m_container->currentPage() == m_work->pageWidget();
}

// The 3D view is looked up through the work view at each call and not kept here, so a replaced
// view is picked up by the next call. Null means either no work view or a work view without a 3D
// model.
ModelWidgetBase *ZelScreenEngine::modelView() const
{
    return m_work ? m_work->modelView() : nullptr;
}

// The editor takes the zoom alone when its page is current. Otherwise the toolpath view and the 3D
// model both take it. The two arguments must agree, as the NC views use `factor` and the model
// uses `in`.
void ZelScreenEngine::zoom(double factor, bool in)
{
    if (editorCurrent()) {
        if (NCViewBase *view = m_editor->editorNCView())
            view->setScale(factor, true);
        // Returns even when the editor has no NC view, so a zoom on the editor page never changes
        // the work view behind it.
        return;
    }
    // There is no test for the work page here: on any page other than the editor's, the work view
    // takes the zoom.
    if (NCViewR *holder = m_work ? m_work->ncViewHolder() : nullptr) {
        // The factor is stored in the holder even while it has no view. Only the scaling itself
        // needs ncView.
        holder->zoomFactor = factor;
        if (holder->ncView)
            holder->ncView->setScale(factor, true);
    }
    if (ModelWidgetBase *model = modelView())
        in ? model->zoomIn() : model->zoomOut();
}

// Chooses its target as zoom() does: the editor alone on its own page, otherwise the toolpath view
// and the 3D model together.
void ZelScreenEngine::fitToView()
{
    if (editorCurrent()) {
        if (NCViewBase *view = m_editor->editorNCView())
            view->fitToViewRefresh();
        return;
    }
    if (NCViewBase *view = m_work ? m_work->toolpathView() : nullptr)
        view->fitToViewRefresh();
    if (ModelWidgetBase *model = modelView())
        model->SetViewDefault();
}

void ZelScreenEngine::SetViewISO(double a, double b, double c)
{
    if (ModelWidgetBase *model = modelView())
        model->SetViewISO(a, b, c);
}

// The number is the message's key: removeSmessage() passes the same kind of number to take it away
// again. The message goes to the toolpath view whether or not that view is on screen.
void ZelScreenEngine::appendSmessage(int number, const QString &text)
{
    if (NCViewBase *view = m_work ? m_work->toolpathView() : nullptr)
        view->appendSmessage(number, text);
}

void ZelScreenEngine::removeSmessage(int number)
{
    if (NCViewBase *view = m_work ? m_work->toolpathView() : nullptr)
        view->removeSmessage(number);
}

void ZelScreenEngine::resetRunDisplay()
{
    if (m_work)
        m_work->resetState();
}

void ZelScreenEngine::fixFirstRapid()
{
    if (m_work)
        m_work->fixFirstRapid();
}

void ZelScreenEngine::updateCutLineNumber(int numNC, int srcLine)
{
    if (m_work)
        m_work->updateCutLineNumber(numNC, srcLine);
}

void ZelScreenEngine::WorkOffsetChanged()
{
    if (m_work)
        m_work->WorkOffsetChanged();
}

void ZelScreenEngine::moveMarker(int n, const ZelXPoint &p)
{
    if (m_work)
        m_work->moveMarker(n, p);
}

void ZelScreenEngine::setViewWorkOffset(double x, double y)
{
    if (m_work)
        m_work->setViewWorkOffset(x, y);
}

void ZelScreenEngine::changeProgram(const QString &name, QVector<QCmdRec *> *records)
{
    if (m_work)
        m_work->changeProgram(name, records);
}

void ZelScreenEngine::changeProgramL(ZelJob *job, bool keepPhantom)
{
    if (m_work)
        m_work->changeProgramL(job, keepPhantom);
}

void ZelScreenEngine::clearPhantome()
{
    if (m_work)
        m_work->clearPhantome();
}

void ZelScreenEngine::loadPhantome(QVector<QCmdRec *> *records)
{
    if (m_work)
        m_work->loadPhantome(records);
}

// The pointer turns into the result: true when a 3D view exists, even if it is hidden or idle.
bool ZelScreenEngine::hasModelView() const
{
    return modelView();
}

bool ZelScreenEngine::isModelRendering() const
{
    // Asked from the soft-limit checker's thread: the page and its 3D view are reached under
    // the lock their replacement takes, and the view's flag is one the GUI thread publishes.
    QMutexLocker locker(&m_workLock);
    // The lock is held until the return, so it covers both the lookup and the reading of the flag.
    // Reading the flag after releasing it would leave `model` open to being replaced in between.
    ModelWidgetBase *model = modelView();
    return model && model->isRendering();
}

// Gives the 3D view the machine's present position as its program point. Both the view and a core
// object of type ZelCNC are needed; with either missing nothing is drawn or changed.
void ZelScreenEngine::render3d()
{
    ModelWidgetBase *model = modelView();
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    if (!model || !cnc)
        return;
    ZelXPoint point = cnc->position();
    // The u, v and w values are cleared in the local point only, so the model is given zero for
    // them while the machine's position stays as it was.
    point.u = point.v = point.w = 0;
    model->setCurrentProgramPoint(point);
}

void ZelScreenEngine::setLatheVisualisation(bool on)
{
    if (ModelWidgetBase *model = modelView())
        model->setModeLathe(on);
}

void ZelScreenEngine::setCursorHidden(bool hidden)
{
    ZelOverrideCursor::setHidden(hidden);
}

// Asks whether the editor's page is on screen, which is not the same test as editorCurrent(): the
// container is not consulted. `fileName` may be null, and it is written only when the result is
// true, so a caller must not read it after false.
bool ZelScreenEngine::editorShown(QString *fileName) const
{
    if (!m_editor || !m_editor->pageWidget() || !m_editor->pageWidget()->isVisible())
        return false;
    if (fileName)
        *fileName = m_editor->editedFileName();
    return true;
}

void ZelScreenEngine::showUser(const QString &name)
{
    if (m_container)
        m_container->go2user(name);
}

void ZelScreenEngine::toggleUser(const QString &name)
{
    if (m_container)
        m_container->toggleUser(name);
}

// A result of 0 can mean a window at that position or no container at all; the two cases look
// alike to the caller.
int ZelScreenEngine::windowPosX() const
{
    return m_container ? m_container->containerPos().x() : 0;
}

int ZelScreenEngine::windowPosY() const
{
    return m_container ? m_container->containerPos().y() : 0;
}

// One entry point for the commands. The pointers are fetched once at the top, may be null, and are
// tested in the case that uses them. The cases return from inside the switch and there is no
// default, so a value without a case falls out of the switch and does nothing.
void ZelScreenEngine::viewCommand(ZelViewCommand command)
{
    using C = ZelViewCommand;
    NCEditorBase *editor = m_editor;
    WorkViewBase *work = m_work;
    CNCViewBase *container = m_container;
    // toolpathView() and editorNCView() may themselves give null, so these two are tested apart
    // from `work` and `editor`.
    NCViewBase *workView = work ? work->toolpathView() : nullptr;
    NCViewBase *editorView = editor ? editor->editorNCView() : nullptr;
    ModelWidgetBase *model = modelView();

    switch (command) {
    // The editor's operations, whenever it exists.
    case C::EditorArrowUp:
        if (editor)
            editor->arrowUp();
        return;
    case C::EditorArrowDown:
        if (editor)
            editor->arrowDown();
        return;
    case C::EditorLineEdit:
        // editLine() serves two commands and its argument tells them apart: 2 for editing, 1 for
        // inserting.
        if (editor)
            editor->editLine(2);
        return;
    case C::EditorLineInsert:
        if (editor)
            editor->editLine(1);
        return;
    case C::EditorLineRemove:
        if (editor)
            editor->tryRemoveLine();
        return;
    case C::EditorFontInc:
        // The argument is a step and not a size: 1 here, -1 for the opposite command.
        if (editor)
            editor->fontSizeChange(1);
        return;
    case C::EditorFontDec:
        if (editor)
            editor->fontSizeChange(-1);
        return;
    case C::EditorNumbersToggle:
        if (editor)
            editor->numbersToggle();
        return;
    case C::EditorSave:
        if (editor)
            editor->saveFile();
        return;
    case C::EditorNew:
        if (editor)
            editor->newFile();
        return;
    case C::EditorSelectionBegin:
        if (editor)
            editor->selectionBegin();
        return;
    case C::EditorSelectionEnd:
        if (editor)
            editor->selectionEnd();
        return;
    case C::EditorSelectionRemove:
        if (editor)
            editor->selectionRemove();
        return;
    case C::EditorSelectionInsert:
        if (editor)
            editor->selectionInsert();
        return;
    case C::SaveAs:
        // No null test on `editor` is needed, because editorCurrent() is false without m_editor.
        // Unlike the commands above, this one also needs the editor's page to be current.
        if (editorCurrent())
            editor->slotFileSave();
        return;

    // The file and tool dialogs.
    case C::OpenFile:
        // The current page decides who opens the file. The editor is asked first, then the work
        // view with its job file dialog; on any other page the command does nothing.
        if (editorCurrent())
            editor->slotFileOpen();
        else if (workCurrent())
            work->slotFileOpen(JobFile);
        return;
    case C::OpenDxfFile:
        if (workCurrent())
            work->slotFileOpen(DrawingFile);
        return;
    case C::OpenFileRnC:
        // Needs only that the container and the work view exist, so this dialog opens from any
        // page, while the drawing and conversion dialogs wait for the work page to be current.
        if (container && work)
            work->slotFileOpen(RowAndColumnFile);
        return;
    case C::OpenFileConvert:
        if (workCurrent())
            work->slotFileOpen(ConvertFile);
        return;
    case C::OpenProjectFile:
        if (workCurrent())
            work->slotProjectOpen();
        return;
    case C::OpenCad3d:
        if (workCurrent())
            work->slotCad3d();
        return;
    case C::OpenImageFile:
        if (workCurrent())
            work->slotImageOpen();
        return;
    case C::OpenRowAndColumn:
        if (workCurrent())
            work->openRowColumn();
        return;
    case C::OpenFlipDialog:
        if (work)
            work->openFlipDialog();
        return;
    case C::CloseFlipDialog:
        if (work)
            work->closeRotate();
        return;
    case C::RemoveFileOpenDialogs:
        if (work)
            work->removeFileOpenDialogs();
        return;

    // The program views.
    case C::ViewZoomIn:
        // The flag must match the factor: above 1 goes with true, below 1 with false. Otherwise
        // the NC views and the 3D model would zoom in opposite directions.
        zoom(ZoomInFactor, true);
        return;
    case C::ViewZoomOut:
        zoom(ZoomOutFactor, false);
        return;
    case C::View3Dxy:
        if (work)
            work->setViewXY();
        return;
    case C::View3Dxz:
        if (work)
            work->setViewXZ();
        return;
    case C::View3Dyz:
        if (work)
            work->setViewYZ();
        return;
    case C::View3Diso:
        if (work)
            work->setViewISO();
        return;
    case C::PrintRotXYZ:
        if (model)
            model->printRotXYZ();
        return;
    case C::ModeShowRuler:
        // The two views are tested separately, so a view that is off screen keeps its ruler
        // setting, and both change if both are shown.
        if (visible(workView))
            workView->toggleRuler();
        if (visible(editorView))
            editorView->toggleRuler();
        return;
    case C::ModeShowDimension:
        if (visible(workView))
            workView->toggleDimension();
        // The model is updated whenever it exists, with no test for being on screen, unlike the
        // two NC views around it.
        if (model) {
            // The flag lives in the core object's 3D data and must change before reRender(), so
            // that the new picture is made with the new value. Any non-zero value becomes 0, and 0
            // becomes 1. Without a ZelCNC the model is still rendered again, with the flag
            // unchanged.
            if (auto *cnc = dynamic_cast<ZelCNC *>(zelcnc))
                cnc->view3dData.show_dimension = cnc->view3dData.show_dimension ? 0 : 1;
            model->reRender();
        }
        if (visible(editorView))
            editorView->toggleDimension();
        return;
    case C::ModeShowWorkArea:
        if (visible(workView))
            workView->toggleWorkArea();
        if (model)
            model->toggleShowExtent_Table();
        if (visible(editorView))
            editorView->toggleWorkArea();
        return;

    // The work view's tools.
    case C::ShowCentringView:
        if (work)
            work->showCentringView();
        return;
    case C::ShowRotationView:
        if (work)
            work->showRotationView();
        return;
    case C::ShowSawCuttingView:
        if (work)
            work->showSawCuttingView();
        return;
    case C::ToggleCentringView:
        if (work)
            work->toggleCentringView();
        return;
    case C::ToggleRotationView:
        if (work)
            work->toggleRotationView();
        return;
    case C::ToggleSawCuttingView:
        if (work)
            work->toggleSawCuttingView();
        return;

    // The container's pages.
    case C::ShowDiagnose:
        if (container)
            container->go2diag();
        return;
    case C::ShowEdit:
        if (container)
            container->go2edit();
        return;
    case C::ShowLib:
        if (container)
            container->go2lib();
        return;
    case C::ShowVars:
        if (container)
            container->go2vars();
        return;
    case C::ShowTools:
        if (container)
            container->go2tools();
        return;
    case C::ShowWork:
        if (container)
            container->go2work();
        return;
    case C::ShowReport:
        if (container)
            container->go2report();
        return;
    case C::ShowLog:
        if (container)
            container->go2log();
        return;
    case C::ShowSupport:
        if (container)
            container->go2support();
        return;
    case C::ShowCfg:
        if (container)
            container->go2cfg();
        return;

    // The application.
    case C::LogClear:
        // The log page and the work view's message list are separate, so one is cleared even when
        // the other is absent.
        if (container && container->hasLogScreen()) {
            qDebug() << "ZelCNC::logClear 1";
            container->clearLogList();
        }
        if (work && work->hasMessageList()) {
            qDebug() << "ZelCNC::logClear 2";
            work->clearMessageList();
        }
        return;
    case C::ShutDown:
        if (container)
            container->close();
        return;
    case C::ShowECATScope:
        // The toolpath view serves only as a condition here; the panel itself is found by its
        // name.
        if (workView)
            showZelWidget(ScopePanel);
        return;
    case C::HideECATScope:
        if (workView)
            hideZelWidget(ScopePanel);
        return;
    case C::ShowSimpleEdit:
    case C::ShowSimple2Edit:
        if (work) {
            // Each command makes a new editor on the work page, and lastSimpleEdit then points to
            // the newest one. The second argument is the only difference between the two commands:
            // true for ShowSimple2Edit.
            auto *edit = new KSimpleEdit(work->pageWidget(), command == C::ShowSimple2Edit);
            lastSimpleEdit = edit;
            edit->show();
        }
        return;
    case C::OpenSearchNCPosition:
        if (!work)
            return;
        // The dialog is made on first use and then shown again, so later commands reach the same
        // object.
        if (!searchPositionDialog) {
            // The job preparation tools register the dialog's maker with the views.
            QXmlStreamAttributes none;
            // The factory works by class name, with empty attributes as there is no XML element
            // behind this dialog. A null result, or an object that is not a KWidget, leaves the
            // pointer null, and the next command tries again.
            searchPositionDialog = qobject_cast<KWidget *>(
                ZelViewFactories::make(SearchPositionClass, work->pageWidget(), none, nullptr));
        }
        if (searchPositionDialog)
            searchPositionDialog->show();
        return;
    }
}
