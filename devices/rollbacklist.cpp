/*
 * Lists the program backups found on disk and swaps a chosen one in for the current program.
 * Showing the panel fills the list and hiding it empties it. The button leads through a
 * confirmation box to doRollback, which rebuilds the file name from programBaseName and the
 * selected text, so both must come from the same refresh.
 */
#include <devices/rollbacklist.h>

#include <core/kxmlitem.h>
#include <screen/hmistyle.h>
#include <screen/kmessagebox.h>
#include <screen/ksvgbutton.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QListWidget>

namespace
{
// Both marks are searched for anywhere in a name; a date from 2020 to 2029 holds "202".
const QString RollbackBackupMark = QStringLiteral(".backup");
const QString RollbackYearMark = QStringLiteral("202");
const QString RollbackRollSuffix = QStringLiteral(".roll");
} // namespace

RollbackList::RollbackList(QWidget *parent, KXmlItem *)
    : ZelItemsWidget(parent, QStringLiteral("Rollback-Software")),
      m_buttonItem(std::make_unique<KXmlItem>(KXmlItem::cfg_doublespinbox))
{
    baseWidth = 185;
    baseHeight = 100;
    setStyleSheet(HMIStyle);
    backupList = new QListWidget(this);
    putFlexWidget(backupList, 0, 0, 185, 80, false);
    rollbackButton = new KSvgButton(this, m_buttonItem.get());
    rollbackButton->setImages(QStringLiteral("support/rollback"),
                              QStringLiteral("support/rollback-active"));
    rollbackButton->setBaseSize(185, 20);
    putFlexWidget(rollbackButton, 0, 80, 185, 20, false);
    connect(rollbackButton, &QAbstractButton::pressed, this, &RollbackList::slotRollback);
}

// The button is deleted with the panel's children, after this body: its item must outlive it.
RollbackList::~RollbackList()
{
    removeFlexWidget(rollbackButton);
    delete rollbackButton;
}

void RollbackList::refreshList()
{
    backupList->clear();
    QDir folder = QDir::current();
    folder.cd(QStringLiteral("bin"));
    const QStringList names =
        folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        if (!name.contains(RollbackBackupMark) || !name.contains(RollbackYearMark))
            continue;
        // For "zelcnc.backup-2024-0315-101500" this gives "zelcnc", and the row shows
        // "2024-0315-101500". All rows share this one field, so the last match sets it; without a
        // match it keeps its earlier value.
        programBaseName = name.left(name.indexOf(RollbackBackupMark));
        QString shown = name;
        shown.remove(programBaseName + RollbackBackupMark + QLatin1Char('-'), Qt::CaseInsensitive);
        backupList->addItem(shown);
    }
}

void RollbackList::showEvent(QShowEvent *event)
{
    ZelItemsWidget::showEvent(event);
    refreshList();
}

void RollbackList::hideEvent(QHideEvent *event)
{
    ZelItemsWidget::hideEvent(event);
    backupList->clear();
}

void RollbackList::slotRollback()
{
    const QString question = tr("Rollback the CNC software to selected date. Are you sure?");
    auto *box = new KMessageBox(&question, 0, false);
    box->setFixedSize(600, 150);
    // The box is shown without blocking, so the selection that counts is the one at the moment of
    // acceptance.
    connect(box, &KMessageBox::acceptedFirst, this, &RollbackList::doRollback);
    box->show();
}

void RollbackList::doRollback()
{
    // With nothing selected the name ends in ".backup-", which normally matches no file, so the
    // check below returns before anything is changed.
    const QList<QListWidgetItem *> selected = backupList->selectedItems();
    const QString backupName = programBaseName + RollbackBackupMark + QLatin1Char('-')
        + (selected.isEmpty() ? QString() : selected.first()->text());
    qDebug().noquote() << "RollbackList::slotRollback():::" << backupName;
    const QString bin = QDir::currentPath() + QStringLiteral("/bin/");
    const QString backup = bin + backupName;
    if (!QFile::exists(backup)) {
        qDebug().noquote() << "File not exists::" << backup;
        return;
    }
    const QString program = bin + programBaseName;
    if (!QFile::exists(program)) {
        qDebug().noquote() << "File not exists::" << program;
        return;
    }
    const QString roll = program + RollbackRollSuffix;
    // QFile::rename does not overwrite, so an older ".roll" has to go first. A false result is
    // normal when there was none.
    const bool removed = QFile::remove(roll);
    // QFile::copy refuses an existing target too, so the program's name must be free before the
    // backup is copied: "zelcnc" becomes "zelcnc.roll", then the backup becomes "zelcnc". If this
    // rename fails, the copy is skipped and the program stays as it was.
    const bool renamed = QFile::rename(program, roll);
    qDebug() << "remove/rename::" << removed << renamed;
    if (renamed && !QFile::copy(backup, program)) {
        // Without this the folder would hold no program under its own name until someone
        // renamed ".roll" back by hand.
        const bool restored = QFile::rename(roll, program);
        qDebug().noquote() << "Rollback: cannot copy" << backup << "; the program restored:"
                           << restored;
    }
    refreshList();
}
