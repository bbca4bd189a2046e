#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

// DirViewDialogBase: the touch-screen folder and file browser (DirViewDialog) and the job-file
// chooser derived from it (FileOpenDialog), as the folders below the job preparation tools see
// them. The tools register the makers of both popups with ZelViewFactories under their class
// names at start; the popup is a KWidget (acceptedFirst() when accepted, closed() when it
// closes) that also implements this interface. makeFileOpenDialog and makeDirViewDialog hand
// the constructor arguments over as layout attributes and give null while no maker is
// registered or when the made widget is not such a popup. GUI thread.
class DirViewDialogBase
{
public:
    virtual ~DirViewDialogBase() = default;

    // The file field: the full path of the chosen file (the job-file chooser).
    virtual QString fileFieldText() const = 0;
    // The file-name field (a name without folders) of the save form.
    virtual QString fileName() const = 0;
    virtual void setFileName(const QString &name) = 0;
    // The destination-folder field: the selected folder.
    virtual QString destinationFolder() const = 0;
    // The full path of the current tree entry; empty without one.
    virtual QString currentPath() const { return QString(); }
    // The file suffix text without its dot ("nc" as the save form is made).
    virtual QString fileSuffix() const = 0;
    // The save button (hidden until its user shows it) and the copy-file button; null when the
    // form has none.
    virtual QAbstractButton *saveButton() = 0;
    virtual QAbstractButton *copyFileButton() = 0;
    // Rebuilds the folder tree from the root folders.
    virtual void loadTreeStart() = 0;
    // Opens the tree at the item of `path` (its parents expanded), or at the first top-level
    // item.
    virtual void makeView(const QString &path) = 0;

    // The registered names and the attributes that carry the constructor arguments:
    // FileOpenDialog(start, parent, dialog) and DirViewDialog(mode, parent, flag); the flags
    // read "true" or "false", the mode in decimal.
    static const char *const FileOpenDialogName;
    static const char *const DirViewDialogName;
    static const char *const StartAttribute;
    static const char *const DialogAttribute;
    static const char *const ModeAttribute;
    static const char *const FlagAttribute;

    // The popup widget made by the registered maker with `parent`; null as above (a made
    // widget of another kind is deleted).
    static QWidget *makeFileOpenDialog(const QString &start, QWidget *parent, bool dialog);
    static QWidget *makeDirViewDialog(int mode, QWidget *parent, bool flag);
    // The interface of a popup made here; null for null or another widget.
    static DirViewDialogBase *of(QWidget *popup);
};
