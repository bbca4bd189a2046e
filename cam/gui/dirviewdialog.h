#pragma once

#include <screen/dirviewdialogbase.h>
#include <screen/kwidget.h>

#include <QString>
#include <QStringList>

class KSvgButton;
class QBoxLayout;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// DirViewDialog: the touch-screen folder browser. A tree of the root folders (the job folders,
// or the home folder without any) whose sub-folders are read when a folder is opened, the
// destination-folder field showing the selected folder, a file-name field and the file suffix
// "nc"; in the dialog form (`flag` true) the accept and cancel buttons, besides the save
// button (hidden until its user shows it) and the copy-file button. Not modal: the dialog form
// deletes itself once it is accepted or closed; the panel form lives in its panel. `mode` is kept
// for its user. GUI thread.
class DirViewDialog : public KWidget, public DirViewDialogBase
{
    Q_OBJECT

public:
    DirViewDialog(int mode, QWidget *parent, bool flag);

    // DirViewDialogBase: the file field is the chosen folder and name joined.
    QString fileFieldText() const override;
    QString fileName() const override;
    void setFileName(const QString &name) override;
    QString destinationFolder() const override;
    QString fileSuffix() const override { return suffix; }
    QAbstractButton *saveButton() override;
    QAbstractButton *copyFileButton() override;
    void loadTreeStart() override;
    void makeView(const QString &path) override;

    // The root folders of the tree, in order; the folder of a start outside all of them
    // comes first.
    QStringList rootFolders() const { return m_roots; }
    void setExtraRoot(const QString &folder);
    QTreeWidget *folderTree() const { return m_tree; }
    KSvgButton *acceptButton() const { return m_accept; }
    KSvgButton *cancelButton() const { return m_cancel; }
    int mode() const { return m_mode; }
    bool isDialog() const { return m_dialog; }

    QString suffix = QStringLiteral("nc");

public slots:
    // The panel form (embedded in a screen) is neither accepted nor closed: its owner runs it.
    void accept() override;
    void reject() override;

protected:
    // The folder selected in the tree (empty: none).
    virtual void folderSelected(const QString &folder) { (void)folder; }
    void closeHandler() override;
    // The row of the buttons, below the fields; the layout of the whole popup.
    QBoxLayout *buttonRow() const { return m_buttons; }
    QBoxLayout *mainLayout() const { return m_layout; }

private:
    void fillChildren(QTreeWidgetItem *item);
    QTreeWidgetItem *folderItem(const QString &path, QTreeWidgetItem *parent);
    void selectFolder(QTreeWidgetItem *item);

    int m_mode = 0;
    bool m_dialog = true;
    QString m_extraRoot;
    QStringList m_roots;
    QTreeWidget *m_tree = nullptr;
    QLineEdit *m_folderField = nullptr;
    QLineEdit *m_nameField = nullptr;
    QBoxLayout *m_layout = nullptr;
    QBoxLayout *m_buttons = nullptr;
    KSvgButton *m_save = nullptr;
    KSvgButton *m_copy = nullptr;
    KSvgButton *m_accept = nullptr;
    KSvgButton *m_cancel = nullptr;
};
