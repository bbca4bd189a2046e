#pragma once

#include <screen/zelitemswidget.h>

#include <QString>
#include <memory>

class KSvgButton;
class KXmlItem;
class QListWidget;

// RollbackList: the work screen's "Rollback-Software" panel (design size 185 x 100). It lists
// the dated backups the software update left in the working folder's "bin" ("zelcnc.backup-"
// + "yyyy-MMdd-HHmmss" is listed as its date and time) while it is shown, and after the
// operator's confirmation copies the chosen one over the program file there, keeping the
// program it replaces as ".roll". Owns its button's item; owned by its parent widget. GUI
// thread.
class RollbackList : public ZelItemsWidget
{
    Q_OBJECT

public:
    // The item is not used.
    RollbackList(QWidget *parent, KXmlItem *item);
    ~RollbackList() override;

    // The backups of the working folder's "bin" (else of the working folder itself) whose
    // name holds ".backup" and "202", in name order ignoring case, each shown without the
    // program's name and ".backup-"; the program's name is taken from them.
    void refreshList();

    QListWidget *backupList = nullptr;
    KSvgButton *rollbackButton = nullptr;
    // The program's file name in "bin", the part of a backup's name before ".backup".
    QString programBaseName;

public slots:
    // Asks "Rollback the CNC software to selected date. Are you sure?" (600 x 150); OK runs
    // doRollback.
    void slotRollback();
    // The program in "bin" renamed to ".roll" (an older ".roll" deleted first) and the selected
    // backup copied in its place; the backup stays. When the copy fails the ".roll" file is
    // renamed back. Missing files and results are logged only. The list is refreshed.
    void doRollback();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    std::unique_ptr<KXmlItem> m_buttonItem;
};
