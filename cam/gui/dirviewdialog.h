#pragma once

#include <screen/dirviewdialogbase.h>
#include <screen/kwidget.h>

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class KFrameWidget;
class KLabel;
class KMessageBox;
class KQwertyDialog;
class KSvgButton;
class QFont;
class QGridLayout;
class QHBoxLayout;
class QScrollBar;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class ZelItemsWidget;

// The kind texts of the tree's column 1, translated in the context "DirViewDialog": every
// decision about an entry compares that column with their translations.
extern const char fdlg_col2_dir[];
extern const char fdlg_col2_file[];

// DirViewDialog: the touch-screen file browser over the job folders. A three-column tree (name,
// kind, full path) of the root folders ("cnc-dnc-folder" and its "network" folders, "~" the
// home folder; the home folder after them when none is an existing folder), listed one level
// at a time as folders are selected; the destination folder and file name fields; a row of
// large buttons. The keys, the key panel and the pendant move through it (up, down, enter,
// type-ahead over the file entries); each move publishes the three pendant lines `xhc_files`.
// Mode 0 opens (the derived open dialogs list files, `foldersOnly` 0), mode 1 saves an NC file
// (Down also chooses the destination; accepting without a name asks for it), mode 2 saves the
// MDI history. The browser opens nothing itself: acceptedFirst() tells the owner, which reads
// the current entry's path, destinationFolder() and fileName() in its slot; accept() and
// eventCancel() hide the browser and delete it later. The content is a screen panel
// (ZelItemsWidget "DirView", or the flexible constructor's name) filling the popup. Owned by
// its parent widget; keeps at most one message box and one on-screen keyboard. GUI thread.
class DirViewDialog : public KWidget, public DirViewDialogBase
{
    Q_OBJECT

public:
    // The standard layout: box layouts, fixed to the work area (mode 1: at most 800 x 400).
    // `closable` false is the embedded variant: no enter and cancel buttons, the run button
    // shown.
    DirViewDialog(int mode, QWidget *parent, bool closable);
    // The flexible layout: widgets at fixed places of the panel `panelName`, scaled with it;
    // mode 0, closable.
    DirViewDialog(QWidget *parent, const QString &panelName);
    ~DirViewDialog() override;

    // DirViewDialogBase.
    QString fileFieldText() const override;
    QString fileName() const override;
    void setFileName(const QString &name) override;
    QString destinationFolder() const override { return m_destinationFolder; }
    QString currentPath() const override;
    QString fileSuffix() const override { return suffix; }
    QAbstractButton *saveButton() override;
    QAbstractButton *copyFileButton() override;
    // Rebuilds the roots and the default destination, clears the tree and adds every root with
    // its first level.
    void loadTreeStart() override;
    // Reveals and selects the entry of `path` (its folders opened on the way), else the first
    // root entry; rebuilds the pendant lines.
    void makeView(const QString &path) override;

    // Adds the next root (index nextRoot()) with its first level; nothing when all are in.
    void loadTreeItem();
    // Rebuilds rootFolders() and sets the destination folder to its default.
    void refreshRoot();
    // Lists the folder `path` under `entry`: its folders, then (foldersOnly 0) the files
    // matching fileFilter, hidden ones left out, each sorted without regard to case.
    void addFolder2List(const QString &path, QTreeWidgetItem *entry);
    // The entry of `path` below `entry` (the whole tree without one), folders on the way
    // opened and listed; null when there is none.
    QTreeWidgetItem *findItem(const QString &path, QTreeWidgetItem *entry);
    QTreeWidgetItem *findItem(const QString &path);
    // Deletes every entry of `path`.
    void removeItem(const QString &path);
    // Rebuilds xhc_files around the current entry.
    void makeXHCFileList();
    // Type-ahead: one more character of the search prefix; the first visible file entry
    // starting with it becomes current.
    void selectByKey(int key);
    // Empties the search prefix and hides its box.
    void clearHint();

    // Entry kinds, by the translated texts of column 1.
    static bool isFolder(const QTreeWidgetItem *entry);
    static bool isFile(const QTreeWidgetItem *entry);
    static QString folderKind();
    static QString fileKind();

    int mode() const { return m_mode; }
    bool closable() const { return m_closable; }
    int nextRoot() const { return m_nextRoot; }
    QStringList rootFolders() const { return m_rootFolders; }
    QString hintText() const { return m_hintText; }
    KMessageBox *messageBox() const;
    KQwertyDialog *keyboard() const;
    QTimer *updateTimer() { return &m_updateTimer; }

    // The widgets; null where the layout has none.
    ZelItemsWidget *panel() const { return m_panel; }
    QTreeWidget *tree() const { return m_tree; }
    QScrollBar *treeScrollBar() const { return m_scrollBar; }
    KSvgButton *acceptButton() const { return m_okButton; }
    KSvgButton *cancelButton() const { return m_cancelButton; }
    KSvgButton *runButton() const { return m_runButton; }
    KSvgButton *upButton() const { return m_upButton; }
    KSvgButton *downButton() const { return m_downButton; }
    KSvgButton *enterButton() const { return m_enterButton; }
    KSvgButton *removeButton() const { return m_removeButton; }
    KSvgButton *copyButton() const { return m_copyButton; }
    KSvgButton *newFolderButton() const { return m_newFolderButton; }
    KSvgButton *selectButton() const { return m_selectButton; }
    KLabel *hintLabel() const { return m_hintLabel; }
    KFrameWidget *hintFrame() const { return m_hintFrame; }
    KLabel *destinationCaption() const { return m_destinationCaption; }
    KLabel *destinationLabel() const { return m_destinationLabel; }
    KLabel *fileNameCaption() const { return m_fileNameCaption; }
    KLabel *fileNameLabel() const { return m_fileNameLabel; }
    // The layouts of the standard layout, where derived dialogs add their previews (infoGrid
    // rows 0 and 1 are theirs); null in the flexible layout.
    QHBoxLayout *buttonRow() const { return m_buttonRow; }
    QHBoxLayout *treeRow() const { return m_treeRow; }
    QVBoxLayout *treeColumn() const { return m_treeColumn; }
    QGridLayout *infoGrid() const { return m_infoGrid; }

    // ";"-separated name patterns of the listed files; derived dialogs may replace it.
    QString fileFilter;
    // 1: folders only (as made); the open dialogs set 0.
    int foldersOnly = 1;
    // The path a derived dialog reveals when shown; empty in the base.
    QString startPath;
    // The path awaiting a removal confirmation, and the text of the information box shown
    // 100 ms later (the file operations).
    QString removePath;
    QString pendingMessage;
    // The file suffix of the save owners, without its dot.
    QString suffix = QStringLiteral("nc");

public slots:
    // The base stops updateTimer; derived dialogs show their preview of the current entry.
    virtual void updateView();
    // Opens or closes a folder, or accepts.
    void eventEnter() override;
    // One visible entry up (down; at the last one its parent entry); mode 1's Down makes the new
    // current folder the destination. Both rebuild the pendant lines.
    void eventUp() override;
    void eventDown() override;
    // Hides the browser, emits closed() and deletes it later.
    void eventCancel() override;
    // Emits acceptedFirst(); then, in mode 1 without a file name, asks for it and stays open;
    // otherwise hides the browser and deletes it later.
    void accept() override;
    // As eventCancel().
    void reject() override;
    // Lists a selected folder entry that has no children yet and restarts updateTimer.
    void selectionChanged();
    // The on-screen keyboard for the file name (one at a time).
    void eventChangeName();
    void qwertyAccepted(QString line);
    void qwertyRejected();
    // The file operations (dirviewdialog_files.cpp). The current entry becomes the
    // destination when it names an existing folder.
    void eventSelect();
    // Asks to copy the current file into the destination folder, or reports a missing one.
    void eventCopy();
    // The confirmed copy of the current file into the destination, its entry added.
    void copyFile();
    // Asks for the name of a new folder on the on-screen keyboard (one at a time).
    void eventInsert();
    // Creates the folder `line` (blank: "New folder") beside the current file, in the current
    // folder, else in the first root, and adds its entry; a failure only goes to the debug log.
    void insertFolder(QString line);
    // Asks to remove the current file or empty folder, or reports a folder that is not empty.
    void eventRemove();
    // The confirmed removals of removePath and of its entry.
    void removeFileConfirmed();
    void removeFolderConfirmed();
    // The information box with pendingMessage.
    void delayedMessage();
    // The browser's box closed: forgotten, the keys back to the browser.
    void messageBoxClosed();

public:
    // Copies the file `source` into `folder` under its own name, replacing a file of that name
    // only once the copy is whole; a failure (the source missing, the target the source
    // itself, a target that cannot be written) keeps what was there, shows the copy failed box
    // 100 ms later and gives false.
    bool copyFile(const QString &source, const QString &folder);
    // The entry of the copied file `filePath` in the entry of `folderPath`, made current.
    void addNewFile2List(QString filePath, QString folderPath);
    // The entry of the new folder `name` as the last child of `parent`, else as the first
    // top-level entry; made current.
    void addNewFolder2List(QString name, QTreeWidgetItem *parent);
    // Removes the file; a failure goes to the operator at level 1 and gives false.
    bool removeFile(const QString &path);
    // Removes the empty folder and then each parent it leaves empty, up to the root folder the
    // path lies in (never the root's own parents); a failure goes to the operator at level 1
    // and gives false.
    bool removeFolder(const QString &path);
    // The root folder holding `path` (or equal to it), the longest that does; empty when none.
    QString rootOf(const QString &path) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Opens a message box of `style` with `text` as the browser's one box: while it is open
    // every key goes to it. Null while another box of the browser is open.
    KMessageBox *openMessageBox(const QString &text, int style);
    // The confirmation box of `text`; its OK runs `action` before the box closes.
    void confirm(const QString &text, void (DirViewDialog::*action)());
    // The entry of removePath: the current one, else the one found.
    QTreeWidgetItem *removedEntry();
    // The keyboard focus to the browser, now and once the keyboard that called has finished.
    void takeFocusBack();
    // pendingMessage = text, its information box 100 ms later.
    void showLater(const QString &text);
    // The on-screen keyboard with `message`: its text goes to `accepted`, its closing to
    // qwertyRejected; nothing while one is open.
    void openKeyboard(const QString &message, void (DirViewDialog::*accepted)(QString));

private:
    void initCommon();
    void buildStandard();
    void buildFlexible();
    void connectButtons();
    // The profile's tree font as the browser's font; false (the own font kept) unless it has
    // exactly three parts.
    bool applyTreeFont();
    void makeTree(Qt::ScrollBarPolicy vertical);
    // The two caption and two value labels in `labelFont`.
    void makeLabels(const QFont &labelFont);
    QTreeWidgetItem *appendEntry(QTreeWidgetItem *parent, const QString &name, const QString &kind,
                                 const QString &path);
    void setDestination(const QString &folder);
    QTreeWidgetItem *currentOrTop() const;
    QString prompt() const;
    // Hidden and deleted later; nothing more once ended.
    void end();

    int m_mode = 0;
    bool m_closable = true;
    bool m_ended = false;
    int m_nextRoot = 0;
    QStringList m_rootFolders;
    QString m_destinationFolder;
    QString m_hintText;
    QPointer<KMessageBox> m_messageBox;
    QPointer<KQwertyDialog> m_keyboard;
    QTimer m_updateTimer;
    QTimer m_messageTimer;

    ZelItemsWidget *m_panel = nullptr;
    QTreeWidget *m_tree = nullptr;
    QScrollBar *m_scrollBar = nullptr;
    KSvgButton *m_saveButton = nullptr;
    KSvgButton *m_okButton = nullptr;
    KSvgButton *m_cancelButton = nullptr;
    KSvgButton *m_runButton = nullptr;
    KSvgButton *m_upButton = nullptr;
    KSvgButton *m_downButton = nullptr;
    KSvgButton *m_enterButton = nullptr;
    KSvgButton *m_removeButton = nullptr;
    KSvgButton *m_copyButton = nullptr;
    KSvgButton *m_newFolderButton = nullptr;
    KSvgButton *m_selectButton = nullptr;
    KLabel *m_hintLabel = nullptr;
    KFrameWidget *m_hintFrame = nullptr;
    KLabel *m_destinationCaption = nullptr;
    KLabel *m_destinationLabel = nullptr;
    KLabel *m_fileNameCaption = nullptr;
    KLabel *m_fileNameLabel = nullptr;
    QHBoxLayout *m_buttonRow = nullptr;
    QHBoxLayout *m_treeRow = nullptr;
    QVBoxLayout *m_treeColumn = nullptr;
    QGridLayout *m_infoGrid = nullptr;
};
