// The editor's files: opened through the job-file chooser, saved under a name chosen in the
// folder browser, saved in place, and a new untitled program.
#include <views/nceditor.h>

#include <core/kmessage.h>
#include <machine/zelcnc.h>
#include <nc/nclist.h>
#include <screen/dirviewdialogbase.h>
#include <screen/kmessagebox.h>
#include <screen/kwidget.h>
#include <views/nclistview.h>
#include <views/ncview.h>

#include <QAbstractButton>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

static const QString DefaultJobFilter = QStringLiteral("*.nc;*.dnc;*.iso");

void NCEditor::showBox(const QString &text, int style)
{
    auto *box = new KMessageBox(&text, style, false);
    messageBox = box;
    box->show();
}

void NCEditor::showDialog(QWidget *dialog)
{
    // As the work screen shows its file dialogs: over the whole page. A dialog shown at the size
    // it was made with is an empty box whose buttons and list are out of sight.
    dialog->setGeometry(rect());
    dialog->show();
    dialog->raise();
    // The keys go to the dialog's first control, so that Escape, which it does not take,
    // reaches the dialog and closes it.
    const QList<QWidget *> controls = dialog->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        if ((control->focusPolicy() & Qt::TabFocus) && control->isVisibleTo(dialog)) {
            control->setFocus(Qt::PopupFocusReason);
            return;
        }
    }
}

bool NCEditor::writeLines(const QString &path, int &written)
{
    written = lineList->save(path);
    if (written > 0)
        return true;
    // An empty program writes no line: saved when the file is there and empty.
    const QFileInfo file(path);
    return lineList->count() == 0 && file.isFile() && file.size() == 0;
}

void NCEditor::slotFileOpen()
{
    if (openDialog)
        return;
    if (ZelCNC *cnc = zelCore())
        dialogPath = cnc->filenameOperate();
    QWidget *dialog = DirViewDialogBase::makeFileOpenDialog(dialogPath, this, true);
    if (!dialog) {
        qDebug() << "NCEditor::slotFileOpen(): no file dialog";
        return;
    }
    openDialog = dialog;
    auto *popup = qobject_cast<KWidget *>(dialog);
    connect(popup, &KWidget::acceptedFirst, this, &NCEditor::openNCFile);
    connect(popup, &KWidget::closed, this, &NCEditor::removeFileOpenDialogs);
    showDialog(dialog);
}

void NCEditor::openNCFile()
{
    const DirViewDialogBase *dialog = DirViewDialogBase::of(openDialog);
    const QString path = dialog ? dialog->fileFieldText() : QString();
    const bool read = lineList->read(path, false);
    // A file that is there but cannot be read leaves the editor empty; taken as the program's
    // file, the next in-place save would write the empty list over it.
    filePath = read || !QFileInfo::exists(path) ? path : QString();
    updateView();
    selectLine(0);
    openDialog = nullptr;
    saveDialog = nullptr;
    if (ZelCNC *cnc = zelCore())
        cnc->saveXmlVConfigDelayed(5000);
}

void NCEditor::slotFileSave()
{
    if (saveDialog)
        return;
    QWidget *dialog = DirViewDialogBase::makeDirViewDialog(1, this, true);
    if (!dialog) {
        qDebug() << "NCEditor::slotFileSave(): no folder dialog";
        return;
    }
    saveDialog = dialog;
    DirViewDialogBase *form = DirViewDialogBase::of(dialog);
    if (QAbstractButton *save = form->saveButton()) {
        save->show();
        connect(save, &QAbstractButton::pressed, this, &NCEditor::putCurrentName);
    }
    if (QAbstractButton *copy = form->copyFileButton())
        copy->hide();
    form->loadTreeStart();
    auto *popup = qobject_cast<KWidget *>(dialog);
    connect(popup, &KWidget::acceptedFirst, this, &NCEditor::saveNCFile);
    connect(popup, &KWidget::closed, this, &NCEditor::removeFileOpenDialogs);
    form->makeView(dialogPath);
    showDialog(dialog);
}

void NCEditor::putCurrentName()
{
    if (DirViewDialogBase *form = DirViewDialogBase::of(saveDialog))
        form->setFileName(QFileInfo(filePath).fileName());
}

void NCEditor::saveNCFile()
{
    const DirViewDialogBase *form = DirViewDialogBase::of(saveDialog);
    const QString name = form ? form->fileName() : QString();
    if (name.isEmpty()) {
        showBox(tr("File name is empty. NC file can't be stored."), 1);
        return;
    }
    const QString folder = form->destinationFolder();
    const QString ending = QStringLiteral(".") + form->fileSuffix();
    QString path = folder + QStringLiteral("/") + name;
    if (!name.endsWith(ending, Qt::CaseInsensitive))
        path += ending;
    const QString quote = QStringLiteral("\"");
    int written = 0;
    if (writeLines(path, written)) {
        delayedMessage = tr("File") + QStringLiteral(" ") + quote + name + quote +
                         QStringLiteral(" \n\n") + tr("saved sucessfully into folder") +
                         QStringLiteral(" ") + quote + folder + quote;
        filePath = path;
    } else {
        delayedMessage = tr("Error saving file") + QStringLiteral("  ") + quote + name + quote +
                         QStringLiteral("\n") + tr("into folder") + QStringLiteral("  ") + quote +
                         folder + quote;
    }
    openDialog = nullptr;
    saveDialog = nullptr;
    messageTimer.start(MessageDelayMs);
}

void NCEditor::showDelayedMessage()
{
    showBox(delayedMessage, 1);
}

void NCEditor::removeFileOpenDialogs()
{
    openDialog = nullptr;
    saveDialog = nullptr;
}

void NCEditor::saveFile()
{
    if (filePath.isEmpty())
        return;
    // Only a leading "~/" names the home folder; a '~' elsewhere is part of the name.
    if (filePath == QLatin1String("~") || filePath.startsWith(QLatin1String("~/")))
        filePath.replace(0, 1, QDir::homePath());
    int written = 0;
    if (writeLines(filePath, written))
        kmessage(QStringLiteral("(%1)").arg(written) + tr("Editor: file saved: "), 1);
    else
        kmessage(tr("Editor: file not saved: ") + filePath, 1);
}

void NCEditor::newFile()
{
    QStringList folders;
    QStringList patterns = DefaultJobFilter.split(QLatin1Char(';'));
    if (const ZelCNC *cnc = zelCore()) {
        folders = cnc->jobFolders();
        patterns = cnc->jobFilters();
    }
    // Without any job folder the new program goes to the user's home folder.
    const QString folder = folders.isEmpty() ? QDir::homePath() : folders.first();
    QString suffix = patterns.first().simplified();
    if (suffix.startsWith(QLatin1String("*.")))
        suffix.remove(0, 2);
    filePath = folder + QStringLiteral("/Untitled.") + suffix;
    qDebug() << "NCEditor::newFile()" << patterns;

    const QStringList none;
    lineList->load(&none);
    if (listView)
        listView->clear();
    if (ncView)
        ncView->changeProgramFile(QString());
    lineList->insert(QStringLiteral(" "), 0);
    updateView();
    selectLine(0);
}

void NCEditor::slotFileNew()
{
    const QStringList none;
    lineList->load(&none);
    dialogPath.clear();
    fillList();
    if (ncView)
        ncView->changeProgramFromList(lineList);
}
