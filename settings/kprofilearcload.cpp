#include <settings/kprofilearcload.h>

#include <core/kmessage.h>
#include <core/profilearchive.h>
#include <screen/slabel.h>
#include <settings/profiledialogbuttons.h>

#include <QFileInfo>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

static const int ArcLoadTableWidth = 730;
enum ArcLoadColumn { NameColumn = 0, DateColumn = 1, ArcLoadCommentColumn = 2, ColumnCount = 3 };

KProfileArcLoad::KProfileArcLoad(QWidget *parent) : KWidget(parent, true)
{
    setCentring(true);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(750, 350);

    auto *layout = new QVBoxLayout(this);
    auto *title = new SLabel(tr("Load Profile from Archive"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    title->setFixedWidth(ArcLoadTableWidth);
    layout->addWidget(title);

    table = new QTableWidget(0, ColumnCount, this);
    table->setFixedWidth(ArcLoadTableWidth);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(table, 1);

    layout->addLayout(profileDialogButtons(this, &cancelButton, &okButton));

    loadDB();
}

void KProfileArcLoad::loadDB()
{
    QList<archived_profile_t> rows;
    // No archive yet is no error: the first save makes it. One that is there, or whose folder
    // is blocked by a file, and does not read is told to the operator.
    const QFileInfo archive(ProfilesArchive);
    const QFileInfo folder(archive.path());
    if (!readArchivedProfiles(&rows) && (archive.exists() || (folder.exists() && !folder.isDir())))
        kmessage(tr("Error Open Profiles Archive Database:") + QLatin1Char(' ') + ProfilesArchive,
                 1);
    for (const archived_profile_t &row : qAsConst(rows)) {
        const int n = ids.size();
        ids.append(row.id);
        table->setRowCount(n + 1);
        const QString texts[ColumnCount] = {row.name, row.date.toString(QStringLiteral("yyyy-MM-dd")),
                                            row.comment};
        for (int column = 0; column < ColumnCount; ++column) {
            QTableWidgetItem *cell = table->item(n, column);
            if (!cell) {
                cell = new QTableWidgetItem;
                table->setItem(n, column, cell);
            }
            cell->setText(texts[column]);
            cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
}

profile_arc_choice_t KProfileArcLoad::archiveChoice() const
{
    profile_arc_choice_t choice;
    choice.ids = ids;
    choice.currentRow = table->currentRow();
    choice.cellSelected = !table->selectedItems().isEmpty();
    if (const QTableWidgetItem *name = table->item(choice.currentRow, NameColumn))
        choice.name = name->text();
    return choice;
}

void KProfileArcLoad::resizeEvent(QResizeEvent *event)
{
    KWidget::resizeEvent(event);
    table->setColumnWidth(NameColumn, 240);
    table->setColumnWidth(DateColumn, 100);
    table->setColumnWidth(ArcLoadCommentColumn, 380);
}

void KProfileArcLoad::showEvent(QShowEvent *event)
{
    KWidget::showEvent(event);
    table->setFocus(Qt::OtherFocusReason);
}
