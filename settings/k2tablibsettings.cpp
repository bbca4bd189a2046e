/*
 * Shows one row per library folder and writes the rows back as numbered items. The first show
 * makes the header and calls init, which clears the rows, adds one for each folder under "lib" and
 * lets readLibFolders fill in the stored data and add stored folders from elsewhere. LibFolders
 * owns the row entries; clearRows and removeHItem pass them to dropRow, which deletes them.
 * Adding, removing and typing change only the page until accept runs, and the undo button calls
 * init to start again from the folders and items.
 */
#include <settings/k2tablibsettings.h>

#include <core/kitemregistry.h>
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <machine/k2libsettings_item_t.h>
#include <settings/krowlist.h>
#include <settings/undoaddline.h>

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QDir>
#include <QLineEdit>
#include <QMutexLocker>
#include <QResizeEvent>
#include <QScrollArea>

static const QString LibraryItemKey = QStringLiteral("cnc-library-path-");
static constexpr int EditWidth = 400;

static SLabel *headerLabel(const QString &text, QWidget *parent)
{
    auto *label = new SLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedWidth(EditWidth);
    return label;
}

// The row's widgets, its layout and the entry deleted. The remove button goes later: its press
// may be what is being delivered.
static void dropRow(k2libsettings_item_t *entry, QVBoxLayout *pageLayout, QButtonGroup *group)
{
    if (entry->removeButton) {
        // Out of the group, a button still waiting for its deletion can no longer reach
        // removeHItem.
        group->removeButton(entry->removeButton);
        entry->removeButton->hide();
        entry->removeButton->deleteLater();
    }
    delete entry->descriptionEdit;
    delete entry->enabledBox;
    delete entry->pathEdit;
    // removeItem only detaches the row's layout from the page; the delete below frees it.
    if (entry->row && pageLayout)
        pageLayout->removeItem(entry->row);
    delete entry->row;
    delete entry;
}

K2TabLibSettings::K2TabLibSettings(QWidget *parent) : NWidget(parent)
{
    removeGroup = new QButtonGroup(this);
    scrollArea = new QScrollArea(this);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollArea->setWidgetResizable(true);
    // Made without a parent because setWidget hands it to the scroll area, which then owns it.
    content = new NWidget;
    scrollArea->setWidget(content);
}

K2TabLibSettings::~K2TabLibSettings()
{
    // The entries are plain pointers in a list, so they are deleted here. This comes before the
    // group is deleted, because dropRow still uses it.
    clearRows();
    delete removeGroup;
}

void K2TabLibSettings::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    // The scroll area is in no layout, so its size has to be set by hand to fill the page.
    scrollArea->setFixedSize(event->size());
}

void K2TabLibSettings::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    // Later shows load nothing, so edits not yet accepted are still there when the operator comes
    // back.
    if (built)
        return;
    built = true;
    pageLayout = new QVBoxLayout(content);
    auto *header = new QHBoxLayout;
    // As wide as the check box that starts each row, so the headings stand over their columns.
    header->addSpacing(40);
    SLabel *path = headerLabel(tr("Path"), content);
    path->setMinimumHeight(36);
    path->setWordWrap(true);
    header->addWidget(path);
    header->addWidget(headerLabel(tr("Description"), content));
    header->addStretch(1);
    pageLayout->addLayout(header);
    init();
    connect(removeGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonPressed), this,
            &K2TabLibSettings::removeHItem);
}

void K2TabLibSettings::clearRows()
{
    while (!LibFolders.isEmpty())
        dropRow(LibFolders.takeFirst(), pageLayout, removeGroup);
}

void K2TabLibSettings::init()
{
    if (!pageLayout)
        return;
    clearRows();
    // init also runs on every undo, so the button line is made only once. It must exist before any
    // row is added: addHItem counts on this line and the stretch being the last two entries of the
    // layout.
    if (!addButton && !undoButton) {
        pageLayout->addLayout(makeUndoAddLine(content, &undoButton, &addButton));
        pageLayout->addStretch(1);
        connect(addButton, &QAbstractButton::pressed, this, &K2TabLibSettings::addHItem);
        connect(undoButton, &QAbstractButton::pressed, this, &K2TabLibSettings::init);
    }
    addLibRows();
    readLibFolders();
}

void K2TabLibSettings::addLibRows()
{
    // The path is relative, so the folder is looked for in the current directory; if it does not
    // exist, the list is empty and no row is added.
    const QStringList names =
        QDir(QStringLiteral("lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &name : names) {
        addHItem();
        // addHItem adds nothing before the page has its layout, so the last entry is not taken for
        // granted.
        if (LibFolders.isEmpty() || !LibFolders.last()->pathEdit)
            return;
        k2libsettings_item_t *entry = LibFolders.last();
        // The entry's path is the one the shape library table lists before the page is saved.
        entry->path = QStringLiteral("lib/") + name;
        entry->pathEdit->setText(entry->path);
    }
}

void K2TabLibSettings::addHItem()
{
    if (!pageLayout)
        return;
    auto *entry = new k2libsettings_item_t;
    LibFolders.append(entry);
    // With header, button line and stretch the count is 3, so the first row goes to index 1, under
    // the header, and the next to index 2.
    entry->row = new QHBoxLayout;
    // Just above the line of the undo and add buttons and the stretch below it.
    pageLayout->insertLayout(qMax(0, pageLayout->count() - 2), entry->row);
    entry->enabledBox = new QCheckBox(content);
    entry->enabledBox->setFixedWidth(40);
    entry->pathEdit = new QLineEdit(content);
    entry->pathEdit->setFixedWidth(EditWidth);
    entry->descriptionEdit = new QLineEdit(content);
    entry->descriptionEdit->setFixedWidth(EditWidth);
    entry->removeButton = new KSvgButton(content, QStringLiteral("check/cancel"), 20);
    entry->removeButton->setFixedSize(20, 20);
    removeGroup->addButton(entry->removeButton);
    for (QWidget *widget : std::initializer_list<QWidget *>{
             entry->enabledBox, entry->pathEdit, entry->descriptionEdit, entry->removeButton})
        entry->row->addWidget(widget, 0, Qt::AlignLeft | Qt::AlignVCenter);
    entry->row->addStretch(1);
}

void K2TabLibSettings::removeHItem(QAbstractButton *b)
{
    if (!b)
        return;
    for (int i = 0; i < LibFolders.size(); ++i) {
        if (LibFolders.at(i)->removeButton != b)
            continue;
        // The item itself stays until accept. A folder that still exists under "lib" gets its row
        // back at the next init, even after a save.
        dropRow(LibFolders.takeAt(i), pageLayout, removeGroup);
        return;
    }
}

void K2TabLibSettings::readLibFolders()
{
    qDebug() << "K2TabLibSettings::readLibFolders::::";
    if (LibFolders.isEmpty())
        addLibRows();
    // Items are matched to rows by the exact path text. One that matches no row and is not outside
    // "lib" is not shown, so the next accept drops it.
    for (const k2libsettings_item_t &item : libraryFolderItems()) {
        bool shown = false;
        for (k2libsettings_item_t *entry : qAsConst(LibFolders)) {
            if (!entry->pathEdit || entry->pathEdit->text() != item.path)
                continue;
            // The loop goes on after a match, so two rows with the same path both get the stored
            // data.
            shown = true;
            entry->descriptionEdit->setText(item.description);
            entry->enabled = item.enabled;
            entry->enabledBox->setChecked(item.enabled);
        }
        // A folder of its own is shown by its item alone, as the shape library lists it: a
        // save without its row would drop it from the library.
        if (shown || !isFolderOutsideLib(item.path) || !pageLayout)
            continue;
        addHItem();
        k2libsettings_item_t *entry = LibFolders.last();
        entry->path = item.path;
        entry->pathEdit->setText(item.path);
        entry->descriptionEdit->setText(item.description);
        entry->enabled = item.enabled;
        entry->enabledBox->setChecked(item.enabled);
    }
}

void K2TabLibSettings::accept()
{
    auto *core = dynamic_cast<ZelCNC *>(zelcnc);
    if (!isVisible() || !core)
        return;
    // Held over both the removal and the rewriting, so no other holder of this lock meets a
    // half-written list.
    QMutexLocker lock(core->registry().documentLock());
    // Every library item goes, not only the numbers a save writes: a folder removed from a
    // longer list must not come back from an item beyond the rows.
    KRowList::removeItemsWithPrefix(*core, LibraryItemKey);
    for (int i = 0; i < LibFolders.size(); ++i) {
        k2libsettings_item_t *entry = LibFolders.at(i);
        if (!entry->pathEdit)
            continue;
        // The number comes from the row's position: the first row becomes "cnc-library-path-001".
        // After the second of three rows is removed, the third is saved as 002, so no gap is left.
        KXmlItem *item = core->addItem(LibraryItemKey + QString::asprintf("%03d", i + 1), QString(),
                                       QStringLiteral("item"));
        if (!item)
            continue;
        // The entry takes over the edited path and mark only now; until then it holds what was
        // last loaded or saved.
        entry->path = entry->pathEdit->text();
        entry->enabled = entry->enabledBox->isChecked();
        item->setAttribute(QStringLiteral("path"), entry->path);
        item->setAttribute(QStringLiteral("description"), entry->descriptionEdit->text());
        item->setAttribute(QStringLiteral("enabled"),
                           entry->enabled ? QStringLiteral("yes") : QStringLiteral("no"));
    }
}
