#pragma once

#include <cam/gui/dirviewdialog.h>

#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;

// FileOpenDialog: the job-file chooser. Beside the folder browser of DirViewDialog, the list
// of the files of the current folder entry that match the job file filter (case-insensitive,
// sorted by name) and the file field, the label with the full path of the chosen file. It
// opens at the folder of `start` (or at the first root) with the start file chosen when it is
// listed, and covers its owner at the size the owner gives it. The dialog form (`dialog` true)
// has the accept ("_ok") and cancel ("_cancel") buttons and emits acceptedFirst() and
// closed(); the panel form has the run button ("lib-run") instead and is neither accepted nor
// closed by itself. The second constructor builds the themed chooser, a dialog. Picking a file
// twice (activating it) accepts the dialog. GUI thread.
class FileOpenDialog : public DirViewDialog
{
    Q_OBJECT

public:
    FileOpenDialog(const QString &start, QWidget *parent, bool dialog);
    FileOpenDialog(const QString &start, QWidget *parent, const QString &theme);

    QString fileFieldText() const override;
    // The chosen file's full path (the file field); the listed names.
    QString chosenFile() const { return fileFieldText(); }
    QStringList listedFiles() const;
    // Chooses the listed file of that name; false when it is not listed.
    bool chooseFile(const QString &name);
    // The name patterns of the list.
    QStringList filters() const { return m_filters; }
    void setFilters(const QStringList &patterns);
    // The theme of the themed chooser; empty for the plain one.
    QString theme() const { return m_theme; }
    QListWidget *fileList() const { return m_files; }

public slots:
    // The panel form is run by its owner: these do nothing there.
    void accept() override;
    void eventCancel() override;
    // With a file chosen in the list, Enter takes it; otherwise the browser's Enter.
    void eventEnter() override;

private:
    void build(const QString &start);
    void folderSelected(const QString &folder);
    void fileChosen();

    QString m_theme;
    QString m_folder;
    QStringList m_filters;
    QListWidget *m_files = nullptr;
    QLabel *m_fileField = nullptr;
};
