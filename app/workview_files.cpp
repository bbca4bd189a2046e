// The work screen's file and tool flows: the file dialogs, their accept slots that load the
// chosen job, the embedded choosers of items, the CAD/CAM and tube CAD screens, the
// row-and-column panel, the flip dialog, the tool views, the input box, and the program
// changes that bring a job into the views.
#include <app/workview.h>

#include <cam/gui/dxfimportdialog.h>
#include <cam/gui/fileopendialog.h>
#include <cam/gui/kimage2laser.h>
#include <cam/gui/ksawcutting.h>
#include <cam/gui/rotation3view.h>
#include <cam/gui/rotationview.h>
#include <cam/gui/sflipdialog.h>
#include <cam/gui/srowcolumnnesting.h>
#include <cadcam/ucadcam.h>
#include <core/gui/czelcolorcode.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>
#include <measure/centringwizard.h>
#include <screen/backnardialog.h>
#include <screen/kqwertydialog.h>
#include <screen/ksvgbutton.h>
#include <screen/modelwidgetbase.h>
#include <screen/ncviewbase.h>
#include <screen/zelitemswidget.h>
#include <tube/cad3d.h>
#include <tube/view3d.h>
#include <views/nclistview.h>

#include <QApplication>
#include <QDebug>
#include <QLineEdit>
#include <QTimer>

namespace
{

// The kinds of slotFileOpen.
enum FileDialogKind { JobFile = 0, DrawingFile = 1, RowAndColumnFile = 2, ConvertFile = 3 };

// The fit of the views after a load, and after a CAD/CAM project's load.
const int FitAfterLoadMs = 300;
const int FitAfterProjectMs = 200;
// The cutting process of an engraving job (G-variable 5701).
const int CuttingProcessVariable = 5701;
const int EngravingProcess = 5;
// The flip dialog's size.
const QSize FlipDialogSize(750, 600);
// The theme word of the themed job-file chooser.
const QString ThemedChooserWord = QStringLiteral("vestrum");

// Empty when there is no core object or, so far as this function can tell, no job. The dialogs and
// embedded choosers take this name as their starting point.
QString jobFile()
{
    ZelCNC *cnc = zelCore();
    return cnc ? cnc->filenameOperate() : QString();
}

// The chooser of type T that holds the sender of a run (its run button), or null.
template <typename T> T *chooserOf(QObject *sender)
{
    // The climb starts at the sender itself, so a run button at any depth inside the chooser finds
    // it. A null sender skips the loop and gives null, which the callers treat as "do nothing".
    for (QObject *o = sender; o; o = o->parent())
        if (auto *chooser = qobject_cast<T *>(o))
            return chooser;
    return nullptr;
}

} // namespace

// These four pointers are the whole record of an open dialog. The CAD/CAM screen, the tube CAD
// screen and the row-and-column panel are not part of it, so showing one of them does not block
// the next file flow by itself.
bool WorkView::isDialogOpened() const
{
    return imageDialog || fileDialog || dxfDialog || flipDialog;
}

// The common gate of the flows that may replace the job: a work status other than 0 refuses them,
// and so does a dialog that is already up. Without a core object the dialogs alone decide.
bool WorkView::fileFlowRefused() const
{
    ZelCNC *cnc = zelCore();
    return (cnc && cnc->workStatus() != 0) || isDialogOpened();
}

// Clears the pointers and destroys nothing; the dialogs' lifetime is handled elsewhere. It runs
// from the accept slots as well as from the closed signal, so it must stay harmless when called
// twice for one dialog.
void WorkView::removeFileOpenDialogs()
{
    imageDialog = nullptr;
    fileDialog = nullptr;
    dxfDialog = nullptr;
    flipDialog = nullptr;
}

// Opens one dialog for the kind and ties its acceptance to the slot that knows what to do with the
// choice. Kinds outside 0 to 3 are refused at the top, so the switch always sets `dialog` before
// it is used below it.
void WorkView::slotFileOpen(int kind)
{
    if (fileFlowRefused() || kind < JobFile || kind > ConvertFile)
        return;
    // Set before the dialog is built, since the dialog starts from it. After a cancel the member
    // still names the running job.
    currentFileName = jobFile();
    KWidget *dialog = nullptr;
    switch (kind) {
    case JobFile:
        qDebug() << "case open_file_nc:" << HMITheme;
        // The theme word is matched without regard to case and anywhere in the theme's name. A
        // match picks the constructor that takes the theme, the other case the plain one.
        if (HMITheme.contains(ThemedChooserWord, Qt::CaseInsensitive))
            fileDialog = new FileOpenDialog(currentFileName, this, HMITheme);
        else
            fileDialog = new FileOpenDialog(currentFileName, this, true);
        connect(fileDialog.data(), &KWidget::acceptedFirst, this, &WorkView::openNCFile);
        dialog = fileDialog;
        break;
    case DrawingFile:
        dxfDialog = new DXFImportDialog(currentFileName, this, true);
        connect(dxfDialog.data(), &KWidget::acceptedFirst, this, &WorkView::openDXFFile);
        dialog = dxfDialog;
        break;
    case RowAndColumnFile:
        fileDialog = new FileOpenDialog(currentFileName, this, true);
        // The same dialog class and pointer as for a job file; what differs is the accept slot,
        // which hands the name to the row-and-column panel instead of loading it.
        connect(fileDialog.data(), &KWidget::acceptedFirst, this, &WorkView::openFileRowColumn);
        dialog = fileDialog;
        break;
    case ConvertFile:
        fileDialog = new FileOpenDialog(currentFileName, this, true);
        // Differs from the plain job file in the slot alone: openNCFileConvert() passes true for
        // the conversion on loading.
        connect(fileDialog.data(), &KWidget::acceptedFirst, this, &WorkView::openNCFileConvert);
        dialog = fileDialog;
        break;
    }
    // A dialog closed without a choice reaches none of the accept slots. This connection clears
    // the pointers in that case, so that isDialogOpened() turns false and the next flow can start.
    connect(dialog, &KWidget::closed, this, &WorkView::removeFileOpenDialogs);
    dialog->resize(size());
    dialog->show();
}

// The common end of the loading flows. The callers put the name into `currentFileName` first;
// `convert` goes on to the core's loader and `fitMs` is the delay before the views are fitted.
void WorkView::loadCurrentFile(bool convert, int fitMs)
{
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    // No file chosen (or nothing generated): the current job stays, where an empty name would
    // clear it.
    if (currentFileName.isEmpty()) {
        qDebug() << "WorkView: no file chosen, nothing loaded";
        return;
    }
    // The load comes first and the program state is reset after it, so the reset applies to the
    // new job and not to the one being replaced.
    cnc->loadJobFile(currentFileName, true, convert, false);
    cnc->resetProgramState(false);
    // The core object is the timer's context: if it is destroyed before the delay is over, Qt
    // drops the call.
    QTimer::singleShot(fitMs, cnc, &ZelCNC::fitToView);
}

void WorkView::openNCFile()
{
    if (!fileDialog)
        return;
    // The name must be read before removeFileOpenDialogs() clears the pointer. The other accept
    // slots keep the same order.
    currentFileName = fileDialog->chosenFile();
    loadCurrentFile(false, FitAfterLoadMs);
    removeFileOpenDialogs();
}

void WorkView::openNCFileConvert()
{
    qDebug() << "WorkView::openNCFileConvert()";
    if (!fileDialog)
        return;
    currentFileName = fileDialog->chosenFile();
    loadCurrentFile(true, FitAfterLoadMs);
    removeFileOpenDialogs();
}

void WorkView::openDXFFile()
{
    if (!dxfDialog)
        return;
    // The name is that of the import's result, not of the drawing picked in the dialog. If it
    // comes back empty, loadCurrentFile() leaves the running job alone and the pointers are still
    // cleared.
    currentFileName = dxfDialog->generateImport();
    loadCurrentFile(false, FitAfterLoadMs);
    removeFileOpenDialogs();
}

void WorkView::openFileRowColumn()
{
    qDebug() << "WorkView::openFileRowColumn()";
    if (!fileDialog)
        return;
    currentFileName = fileDialog->chosenFile();
    // Nothing is loaded into the core here. The visible panel gets the name and works on the file
    // itself.
    if (rowColumnPanel && rowColumnPanel->isVisible()) {
        rowColumnPanel->openFile(currentFileName);
        removeFileOpenDialogs();
    }
}

void WorkView::openImageFile()
{
    qDebug() << "WorkView::openImageFile();";
    if (imageDialog) {
        bool ok = false;
        // generate() reports success through `ok`. On failure neither the job, nor
        // `currentFileName`, nor the cutting process is touched, and the flow just ends.
        const QString name = imageDialog->generate(ok);
        if (ok) {
            currentFileName = name;
            // The process variable is set to 5 before the load, so that the engraving job is
            // already loaded under its own process.
            if (ZelCNC *cnc = zelCore())
                cnc->setGVariable(CuttingProcessVariable, EngravingProcess);
            loadCurrentFile(false, FitAfterLoadMs);
        }
    }
    removeFileOpenDialogs();
}

// Must run as a slot: sender() is null on a direct call, and the function then returns without
// loading. It serves the embedded chooser, where openNCFile() serves the dialog.
void WorkView::open2NCFile()
{
    // The run comes from the chooser's run button: its chooser, not whatever the NC file
    // dialog pointer holds by now.
    FileOpenDialog *chooser = chooserOf<FileOpenDialog>(sender());
    if (!chooser)
        return;
    currentFileName = chooser->chosenFile();
    loadCurrentFile(false, FitAfterLoadMs);
    returnFromChooser();
}

// Leaves the chooser for the place it was opened from. A `backNarDialog` of -1 means the work
// screen; another value is looked up among the item panels by their `ParentOf`, and the first
// match is used. With no match the chooser stays in view.
void WorkView::returnFromChooser()
{
    if (backNarDialog == -1) {
        if (ZelCNC *cnc = zelCore())
            cnc->slotShowWork();
        return;
    }
    // qAsConst keeps the range loop from detaching, and so copying, the shared Qt container.
    for (ZelItemsWidget *panel : qAsConst(ZelItemsWidget::zelwidgets)) {
        if (panel->ParentOf != backNarDialog)
            continue;
        qDebug() << "WorkView::open2NCFile():::  w->ParentOf==backNarDialog";
        panel->showTab(-1);
        return;
    }
}

// The embedded drawing chooser's run. Unlike open2NCFile() it does not look at `backNarDialog`: it
// goes to the work screen, even when the import gave an empty name and nothing was loaded.
void WorkView::open2DXFFile()
{
    DXFImportDialog *chooser = chooserOf<DXFImportDialog>(sender());
    if (!chooser)
        return;
    currentFileName = chooser->generateImport();
    loadCurrentFile(false, FitAfterLoadMs);
    if (ZelCNC *cnc = zelCore())
        cnc->slotShowWork();
}

void WorkView::openDXF2File()
{
    qDebug() << "WorkView::openDXF2_File();";
    if (!cadcamScreen)
        return;
    // The project's result goes through the same loader as a chosen file, with the shorter 200 ms
    // fit delay. An empty name loads nothing, but the work screen is shown all the same.
    currentFileName = cadcamScreen->generatePlasmaProject();
    loadCurrentFile(false, FitAfterProjectMs);
    if (ZelCNC *cnc = zelCore())
        cnc->slotShowWork();
}

// Embeds the job chooser in a page instead of opening it as a dialog, hence the false where
// slotFileOpen() passes true. Accept and cancel have no meaning there and are hidden; the run
// button leads to open2NCFile().
QWidget *WorkView::appendDncOpen(QWidget *parent, KXmlItem *item)
{
    auto *chooser = new FileOpenDialog(jobFile(), parent, false);
    fileDialog = chooser;
    chooser->acceptButton()->hide();
    chooser->cancelButton()->hide();
    connect(chooser->runButton(), &QAbstractButton::pressed, this, &WorkView::open2NCFile);
    applyBackground(chooser, item);
    return chooser;
}

QWidget *WorkView::appendDxfOpen(QWidget *parent, KXmlItem *item)
{
    // Whatever the pointer held is destroyed before the new chooser is built, so chooser and
    // pointer stay one to one. Deleting null is allowed, so the first call needs no check.
    delete dxfDialog.data();
    auto *chooser = new DXFImportDialog(jobFile(), parent, false);
    dxfDialog = chooser;
    chooser->acceptButton()->hide();
    chooser->cancelButton()->hide();
    chooser->runButton()->show();
    connect(chooser->runButton(), &QAbstractButton::pressed, this, &WorkView::open2DXFFile);
    applyBackground(chooser, item);
    return chooser;
}

// One CAD/CAM screen serves this page and slotProjectOpen(). Whichever comes first creates it; a
// later call gets the existing one, and `parent` and `item` are then not used.
QWidget *WorkView::appendDxf2Open(QWidget *parent, KXmlItem *item)
{
    if (cadcamScreen) {
        cadcamScreen->show();
        return cadcamScreen;
    }
    cadcamScreen = new UCADCAM(parent, item);
    return cadcamScreen;
}

QWidget *WorkView::appendCad3dOpen(QWidget *parent, KXmlItem *item)
{
    // Called before the check, so that it happens both for a new screen and for one that is shown
    // again.
    hideCentral();
    if (cad3dScreen) {
        cad3dScreen->show();
        return cad3dScreen;
    }
    cad3dScreen = new CAD3D(parent, item);
    return cad3dScreen;
}

// The image flow passes the same gate as slotFileOpen() but keeps its dialog in `imageDialog`, the
// pointer openImageFile() asks for the result.
void WorkView::slotImageOpen()
{
    if (fileFlowRefused())
        return;
    currentFileName = jobFile();
    imageDialog = new KImage2Laser(currentFileName, this);
    connect(imageDialog.data(), &KWidget::acceptedFirst, this, &WorkView::openImageFile);
    connect(imageDialog.data(), &KWidget::closed, this, &WorkView::removeFileOpenDialogs);
    imageDialog->resize(size());
    imageDialog->show();
}

void WorkView::slotProjectOpen()
{
    if (fileFlowRefused())
        return;
    currentFileName = jobFile();
    if (!cadcamScreen)
        cadcamScreen = new UCADCAM(this, nullptr);
    // An existing screen may be hidden or lie below its siblings, so it is shown and raised on
    // each call.
    cadcamScreen->show();
    cadcamScreen->raise();
}

void WorkView::slotCad3d()
{
    if (fileFlowRefused())
        return;
    currentFileName = jobFile();
    hideCentral();
    if (!cad3dScreen) {
        qDebug() << "WorkView::slotCad3d()" << pos() << width() << height();
        // Over the whole work screen.
        cad3dScreen = new CAD3D(this, nullptr);
        cad3dScreen->move(0, 0);
        cad3dScreen->setFixedSize(size());
    }
    cad3dScreen->show();
}

void WorkView::openRowColumn()
{
    if (fileFlowRefused())
        return;
    // The panel is built once and then reused; later calls skip to the geometry and the file
    // below.
    if (!rowColumnPanel) {
        // The panel's item lives with the work screen, as long as the panel.
        m_rowColumnItem = std::make_unique<KXmlItem>(KXmlItem::cfg_none);
        SRowColumnNesting::setDefaultLayout(m_rowColumnItem.get());
        const QString colour = getCodeColor(QStringLiteral("##b-main"));
        qDebug() << "bgColor///" << colour;
        // The colour goes into the item before parseAttributes(), and the item is parsed before
        // the panel is built from it. A colour set later would miss that parse.
        m_rowColumnItem->setAttribute(QStringLiteral("bgColor"), colour);
        m_rowColumnItem->parseAttributes();
        rowColumnPanel = new SRowColumnNesting(jobFile(), this, m_rowColumnItem.get());
        applyBackground(rowColumnPanel, m_rowColumnItem.get());
        connect(rowColumnPanel.data(), &SRowColumnNesting::acceptedFirst, this,
                &WorkView::loadRowColumn);
    }
    // Over the whole work screen, its layout scaled from the item's 1366 x 768.
    rowColumnPanel->setGeometry(rect());
    // The work screen's other children could cover the panel otherwise, as it is a sibling of
    // theirs and no window of its own.
    rowColumnPanel->raise();
    rowColumnPanel->show();
    // Given on each opening, since a reused panel would otherwise still hold the file of its last
    // use.
    rowColumnPanel->openFile(jobFile());
}

// Loads nothing itself, whatever the name says: the panel's acceptance ends in hideX(), and the
// panel object stays for the next openRowColumn().
void WorkView::loadRowColumn()
{
    if (rowColumnPanel)
        rowColumnPanel->hideX();
}

void WorkView::openFlipDialog()
{
    if (fileFlowRefused())
        return;
    flipDialog = new SFlipDialog(this);
    // Acceptance leads to loadRotate(), which puts the row-and-column panel away and clears the
    // dialog pointers.
    connect(flipDialog.data(), &KWidget::acceptedFirst, this, &WorkView::loadRotate);
    connect(flipDialog.data(), &KWidget::closed, this, &WorkView::removeFileOpenDialogs);
    flipDialog->setFixedSize(FlipDialogSize);
    flipDialog->setCentring(true);
    flipDialog->show();
}

void WorkView::loadRotate()
{
    if (rowColumnPanel)
        rowColumnPanel->hideX();
    removeFileOpenDialogs();
}

void WorkView::closeRotate()
{
    if (!flipDialog)
        return;
    // Rejected, so that it leaves the modal stack and the core object deletes it.
    SFlipDialog *dialog = flipDialog;
    // The local copy above is needed because this call sets `flipDialog` to null; without it there
    // would be nothing left to reject.
    removeFileOpenDialogs();
    dialog->reject();
}

// Shared by the show and toggle functions of the tool views. A null view, one the layout did not
// create, is passed over.
void WorkView::showOrToggle(QWidget *view, bool toggle)
{
    if (!view)
        return;
    // isHidden() asks whether the view itself was hidden, not whether it can be seen. A view on a
    // page that is not showing counts as shown, so a toggle hides it.
    if (view->isHidden())
        view->show();
    else if (toggle)
        view->hide();
}

void WorkView::showCentringView()
{
    showOrToggle(centringView, false);
}

void WorkView::showRotationView()
{
    // The plain rotation view has precedence over the three-axis one. The cast gives both branches
    // of the conditional a common type; with neither view present the result is null and
    // showOrToggle() returns.
    showOrToggle(rotationView ? static_cast<QWidget *>(rotationView.data()) : rotation3View.data(),
                 false);
}

void WorkView::showSawCuttingView()
{
    showOrToggle(sawView, false);
}

void WorkView::toggleCentringView()
{
    showOrToggle(centringView, true);
}

void WorkView::toggleRotationView()
{
    showOrToggle(rotationView ? static_cast<QWidget *>(rotationView.data()) : rotation3View.data(),
                 true);
}

void WorkView::toggleSawCuttingView()
{
    showOrToggle(sawView, true);
}

// Shows the one input box with the given text, building it if needed. While the core lists a modal
// popup the call does nothing, and the text is dropped.
void WorkView::showInputBox(const QString &text)
{
    ZelCNC *cnc = zelCore();
    if (cnc && !cnc->modalPopups.isEmpty())
        return;
    if (!inputBox) {
        inputBox = new KQwertyDialog(QApplication::activeWindow(), nullptr,
                                     KQwertyDialog::FullKeyboard, false);
        if (cnc)
            connect(inputBox.data(), &KWidget::acceptedFirst, cnc, &ZelCNC::qwertyAccepted);
        // Closing goes to this object, which forgets the box, while acceptance goes to the core.
        // The next showInputBox() after a close therefore builds a new one.
        connect(inputBox.data(), &KWidget::closed, this, &WorkView::qwertyRejected);
    }
    // Runs for a reused box too, replacing what was typed there before.
    inputBox->inputLine()->setText(text);
    if (inputBox->isHidden())
        inputBox->show();
    if (inputBox->isMinimized())
        inputBox->showNormal();
}

QLineEdit *WorkView::inputBoxLine() const
{
    // Null while no box is up, so callers must check it.
    return inputBox ? inputBox->inputLine() : nullptr;
}

// Drops the pointer without closing or deleting the box; the next showInputBox() starts with a
// fresh one.
void WorkView::forgetInputBox()
{
    inputBox = nullptr;
}

void WorkView::qwertyRejected()
{
    inputBox = nullptr;
}

// Brings a program into the views from records or from a file. When `records` is given, `fileName`
// is not used.
void WorkView::changeProgram(const QString &fileName, QVector<QCmdRec *> *records)
{
    ZelCNC *cnc = zelCore();
    if (NCViewBase *view = ncView()) {
        // The phantom is switched off before the new program arrives, so it is not drawn over a
        // program it does not belong to.
        view->setPhantomShown(false);
        if (records)
            view->changeProgram(records);
        else
            view->changeProgramFile(fileName);
        // The marker is placed after the program change, as the stop position refers to the new
        // program.
        if (cnc)
            view->moveMarker(0, cnc->programStop());
    }
    if (ModelWidgetBase *model = modelView()) {
        if (records)
            model->changeProgram(records);
        else
            model->changeProgram(fileName);
    }
    if (View3d)
        View3d->changeProgramL();
    if (lineList) {
        if (records)
            lineList->noList();
        else
            lineList->changeList();
    }
}

// The variant for a program the core already holds: `job` goes to the 2D view, while the model,
// the 3D view and the list are told to change without being given any data.
void WorkView::changeProgramL(ZelJob *job, bool keepPhantom)
{
    ZelCNC *cnc = zelCore();
    if (NCViewBase *view = ncView()) {
        view->changeProgramL(job);
        if (cnc)
            view->moveMarker(0, cnc->programStop());
        // `keepPhantom` shows the phantom again on the new program; otherwise it is cleared, not
        // just hidden.
        if (keepPhantom)
            view->setPhantomShown(true);
        else
            view->clearPhantome();
    }
    if (ModelWidgetBase *model = modelView())
        model->changeProgramL();
    if (View3d)
        View3d->changeProgramL();
    if (lineList) {
        lineList->changeList();
        if (cnc && cnc->currentNCLine() == 0)
            lineList->selectLine(0);
    }
}

// For imported parts. The 2D view draws them and the list is emptied through noList(); the model
// view and the 3D view are not touched.
void WorkView::changeProgram(QVector<KImport2D *> *parts)
{
    ZelCNC *cnc = zelCore();
    if (NCViewBase *view = ncView()) {
        view->setPhantomShown(false);
        view->changeProgram(parts, false, false, 0, 0);
        if (cnc)
            view->moveMarker(0, cnc->programStop());
    }
    if (lineList) {
        lineList->noList();
        if (cnc && cnc->currentNCLine() == 0)
            lineList->selectLine(0);
    }
}

void WorkView::loadPhantome(QVector<QCmdRec *> *records)
{
    if (NCViewBase *view = ncView())
        view->loadPhantome(records);
}

void WorkView::clearPhantome()
{
    if (NCViewBase *view = ncView())
        view->clearPhantome();
}
