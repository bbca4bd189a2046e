#include <settings/kprofileslist.h>

#include <core/kglobal.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QResizeEvent>

KProfilesList::KProfilesList(QWidget *parent) : QTableWidget(parent)
{
    setColumnCount(2);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
}

void KProfilesList::fill()
{
    const QList<QTableWidgetItem *> selected = selectedItems();
    const QString keep = selected.isEmpty() ? QString() : item(selected.first()->row(), 0)->text();

    const QFileInfoList folders =
        QDir(kglobal.profilesRoot)
            .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    clearContents();
    setRowCount(folders.size());
    int keptRow = -1;
    for (int row = 0; row < folders.size(); ++row) {
        const QFileInfo &folder = folders.at(row);
        setItem(row, 0, new QTableWidgetItem(folder.fileName()));
        setItem(row, 1,
                new QTableWidgetItem(
                    folder.lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm"))));
        if (folder.fileName() == keep)
            keptRow = row;
    }
    if (keptRow >= 0)
        selectRow(keptRow);
}

void KProfilesList::selectPrev()
{
    selectStep(-1);
}

void KProfilesList::selectNext()
{
    selectStep(1);
}

void KProfilesList::selectStep(int step)
{
    if (rowCount() == 0)
        return;
    const int row = currentRow() < 0 ? 0 : qBound(0, currentRow() + step, rowCount() - 1);
    selectRow(row);
    scrollToItem(item(row, 0));
}

void KProfilesList::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    fill();
}
