/*
 * Shows the job folders as a tree and lets the operator pick, copy or name an entry by buttons,
 * keys or pendant. Both constructors run initCommon, refreshRoot and one of the two build methods,
 * but leave the tree empty: loadTreeStart fills the root level, and deeper folders are listed when
 * they are selected or searched. Moves through the tree end in makeXHCFileList, which publishes
 * the rows around the current one under XHCMutex. accept and eventCancel finish the browser once,
 * guarded by m_ended, and leave its deletion to the event loop.
 */
#include <cam/gui/dirviewdialog.h>

#include <cam/gui/camguishared.h>
#include <machine/zelcnc.h>
#include <machine/zelxhcbase.h>
#include <screen/kframewidget.h>
#include <screen/klabel.h>
#include <screen/kmessagebox.h>
#include <screen/kqwertydialog.h>
#include <screen/ksvgbutton.h>
#include <screen/zelitemswidget.h>

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMutexLocker>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>

// Only marked for translation here; folderKind and fileKind translate them at each call. The
// translated text in the kind column is what tells a folder from a file, so the two translations
// must differ and the tree must be filled and tested in the same language.
const char fdlg_col2_dir[] = QT_TRANSLATE_NOOP("DirViewDialog", "Folder");
const char fdlg_col2_file[] = QT_TRANSLATE_NOOP("DirViewDialog", "File");

namespace
{

// The pendant's display line: the current entry's mark "<" is its 16th character.
constexpr int PendantLineLength = 16;

// The geometry of the active window, else of the primary screen; without the side tab bar's
// width while the bar is shown.
QSize workArea()
{
    // Stays 0 x 0 when there is neither an active window nor a screen. Otherwise a window 1280
    // wide with a shown tab bar of 80 gives a width of 1200; the height is never reduced.
    QRect area;
    if (const QWidget *active = QApplication::activeWindow())
        area = active->geometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->geometry();
    int width = area.width();
    if (const ZelCNC *cnc = zelCore(); cnc && cnc->xml_cfg.tabs_hide == 0)
        width -= cnc->tab_size_x;
    return QSize(width, area.height());
}

} // namespace

DirViewDialog::DirViewDialog(int mode, QWidget *parent, bool closable)
    : KWidget(parent, false), m_mode(mode), m_closable(closable)
{
    // The panel has to exist before initCommon, which puts it into the layout, and before the
    // build method, which makes it the parent of the widgets.
    m_panel = new ZelItemsWidget(this, QStringLiteral("DirView"));
    m_panel->setBgColor(QStringLiteral("##b-main"));
    initCommon();
    QSize size = workArea();
    if (m_mode == 1) {
        if (size.width() > 500)
            size.setWidth(800);
        if (size.height() > 400)
            size.setHeight(400);
    }
    setFixedSize(size);
    // A save browser smaller than its owner's page sits over its middle.
    setCentring(true);
    refreshRoot();
    buildStandard();
}

// This form always works in mode 0 and can be closed. It sets no size of its own, and its widgets
// are placed by coordinates on the panel instead of in layouts.
DirViewDialog::DirViewDialog(QWidget *parent, const QString &panelName)
    : KWidget(parent, false), m_mode(0), m_closable(true)
{
    m_panel = new ZelItemsWidget(this, panelName);
    initCommon();
    refreshRoot();
    buildFlexible();
}

DirViewDialog::~DirViewDialog() = default;

void DirViewDialog::initCommon()
{
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_panel);
    // The core object's job patterns: the profile's, or its default ones when it names none.
    if (const ZelCNC *cnc = zelCore())
        fileFilter = cnc->jobFilters().join(QLatin1Char(';'));
    // If nothing stands in front, the string begins with a semicolon; addFolder2List drops empty
    // parts when it splits the filter, so no empty pattern results.
    fileFilter += QStringLiteral(";*.uc;*.log;*.UC");
    m_updateTimer.setSingleShot(true);
    m_updateTimer.setInterval(200);
    connect(&m_updateTimer, &QTimer::timeout, this, &DirViewDialog::updateView);
    m_messageTimer.setSingleShot(true);
    m_messageTimer.setInterval(100);
    connect(&m_messageTimer, &QTimer::timeout, this, &DirViewDialog::delayedMessage);
}

void DirViewDialog::buildStandard()
{
    const ZelCNC *cnc = zelCore();
    const int buttonX = cnc ? cnc->button_size_x : 80;
    const int buttonY = cnc ? cnc->button_size_y : 80;

    // Has to come before makeLabels, which is handed font(). The result also decides on the wide
    // scroll bar: without a configured font the tree is built with no visible bar at all.
    const bool ownFont = applyTreeFont();
    makeTree(Qt::ScrollBarAlwaysOff);
    if (ownFont) {
        // The tree's own bar stays off; this wide one beside it follows and moves it.
        m_scrollBar = new QScrollBar(Qt::Vertical, m_panel);
        m_scrollBar->setFixedWidth(40);
        m_scrollBar->setFocusPolicy(Qt::NoFocus);
        QScrollBar *own = m_tree->verticalScrollBar();
        // Range and value follow the tree's own bar, and the value also goes back to it. The
        // circle ends by itself, because setValue emits valueChanged only when the value really
        // changes.
        connect(own, &QScrollBar::rangeChanged, m_scrollBar, &QScrollBar::setRange);
        connect(own, &QScrollBar::valueChanged, m_scrollBar, &QScrollBar::setValue);
        connect(m_scrollBar, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
    }

    makeLabels(font());

    auto *column = new QVBoxLayout(m_panel);
    column->setSpacing(5);
    column->setContentsMargins(0, 0, 0, 0);
    m_treeRow = new QHBoxLayout;
    m_treeColumn = new QVBoxLayout;
    m_treeColumn->addWidget(m_tree, 1);
    m_treeRow->addLayout(m_treeColumn, 3);
    if (m_scrollBar)
        m_treeRow->addWidget(m_scrollBar);
    m_infoGrid = new QGridLayout;
    m_infoGrid->addWidget(m_destinationCaption, 2, 0);
    m_infoGrid->addWidget(m_destinationLabel, 2, 1);
    m_infoGrid->addWidget(m_fileNameCaption, 3, 0);
    m_infoGrid->addWidget(m_fileNameLabel, 3, 1);
    m_infoGrid->setColumnStretch(1, 1);
    m_buttonRow = new QHBoxLayout;
    column->addLayout(m_treeRow, 1);
    column->addLayout(m_infoGrid, 0);
    column->addLayout(m_buttonRow, 0);

    auto makeButton = [this, buttonX, buttonY](const char *skin) {
        auto *button = new KSvgButton(m_panel, QLatin1String(skin), qMax(1, buttonX));
        button->setFixedSize(buttonX, buttonY);
        return button;
    };
    m_okButton = makeButton("_ok");
    m_runButton = makeButton("lib-run");
    m_runButton->hide();
    m_cancelButton = makeButton("_cancel");
    m_saveButton = makeButton("_save");
    m_saveButton->hide();
    m_newFolderButton = makeButton("folder-new");
    m_removeButton = makeButton("recycle/_delete");
    m_selectButton = makeButton("folder-set");
    m_copyButton = makeButton("copy-file");
    // Up, enter and down only as square buttons; the keys, the pendant and the tree still move.
    if (buttonX == buttonY) {
        m_upButton = makeButton("arrow-up");
        m_upButton->addAutoRepeat();
        m_enterButton = makeButton("enter");
        m_downButton = makeButton("arrow-down");
        m_downButton->addAutoRepeat();
    }

    m_hintFrame = new KFrameWidget(m_panel, nullptr);
    m_hintFrame->setFixedSize(160, 40);
    m_hintLabel = new KLabel(m_hintFrame, nullptr);
    m_hintLabel->setGeometry(5, 5, 150, 30);
    m_hintLabel->setFCodeColor(QStringLiteral("##f-label"));
    m_hintFrame->show();

    // With buttons that are not square these three were not made, so each is tested here and again
    // in connectButtons.
    for (KSvgButton *button : {m_downButton, m_enterButton, m_upButton})
        if (button)
            m_buttonRow->addWidget(button);
    if (m_upButton)
        m_buttonRow->addStretch(1);
    m_buttonRow->addWidget(m_hintFrame);
    m_buttonRow->addStretch(1);
    for (KSvgButton *button : {m_copyButton, m_selectButton, m_newFolderButton, m_removeButton})
        m_buttonRow->addWidget(button);
    m_buttonRow->addStretch(1);
    for (KSvgButton *button : {m_saveButton, m_cancelButton, m_okButton, m_runButton})
        m_buttonRow->addWidget(button);

    connectButtons();
    setFocusPolicy(Qt::StrongFocus);
    setFocus(Qt::OtherFocusReason);
}

void DirViewDialog::buildFlexible()
{
    // The result is not needed here, since the tree shows its own scroll bar whichever font is
    // used.
    applyTreeFont();
    makeTree(Qt::ScrollBarAlwaysOn);

    QFont labelFont(QStringLiteral("Titillium Web"));
    labelFont.setWeight(75);
    labelFont.setPixelSize(18);
    makeLabels(labelFont);

    auto skinned = [this](const char *skin, int size) {
        return new KSvgButton(m_panel, QLatin1String(skin), size);
    };
    auto pictured = [this](const char *image) {
        auto *button = new KSvgButton(m_panel, nullptr);
        button->setImage(QLatin1String(image));
        return button;
    };
    m_upButton = skinned("ucad/gimport-up", 36);
    m_upButton->addAutoRepeat();
    m_downButton = skinned("ucad/gimport-down", 36);
    m_downButton->addAutoRepeat();
    m_enterButton = skinned("ucad/gimport-enter", 36);
    m_selectButton = pictured("ucad/select");
    m_newFolderButton = pictured("ucad/gimport-new-folder");
    m_copyButton = pictured("ucad/copy");
    m_removeButton = pictured("ucad/clear");
    m_okButton = pictured("ucad/load");
    m_cancelButton = pictured("ucad/close");
    // This button and m_saveButton are made hidden and get no place on the panel, yet both must
    // exist: connectButtons uses m_runButton without a test, and saveButton hands out the other.
    m_runButton = skinned("lib-run", 36);
    m_runButton->hide();
    m_saveButton = skinned("_save", 36);
    m_saveButton->hide();

    m_panel->putFlexWidget(m_tree, 11, 152, 707, 448, false);
    m_panel->putFlexWidget(m_fileNameCaption, 17, 622, 100, 20, false);
    m_panel->putFlexWidget(m_fileNameLabel, 170, 622, 550, 20, false);
    m_panel->putFlexWidget(m_destinationCaption, 17, 669, 150, 20, false);
    m_panel->putFlexWidget(m_destinationLabel, 170, 669, 550, 20, false);
    m_panel->putFlexWidget(m_upButton, 134, 19, 36, 36, false);
    m_panel->putFlexWidget(m_downButton, 178, 19, 36, 36, false);
    m_panel->putFlexWidget(m_enterButton, 223, 19, 36, 36, false);
    m_panel->putFlexWidget(m_selectButton, 268, 19, 36, 36, false);
    m_panel->putFlexWidget(m_newFolderButton, 312, 19, 36, 36, false);
    m_panel->putFlexWidget(m_copyButton, 357, 19, 36, 36, false);
    m_panel->putFlexWidget(m_removeButton, 446, 19, 36, 36, false);
    m_panel->putFlexWidget(m_okButton, 1250, 8, 50, 50, false);
    m_panel->putFlexWidget(m_cancelButton, 1310, 8, 50, 50, false);

    connectButtons();
    setFocusPolicy(Qt::StrongFocus);
    setFocus(Qt::OtherFocusReason);
}

bool DirViewDialog::applyTreeFont()
{
    // Family, point size and style words: exactly three parts, or the widget's own font.
    const ZelCNC *cnc = zelCore();
    // Empty parts are dropped before the count. "Sans;14;bold italic" gives a bold italic font of
    // 14 points, while "Sans;14;" has only two parts left and changes nothing.
    const QStringList parts =
        (cnc ? cnc->settings_tree_font : QString()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return false;
    QFont chosen = font();
    chosen.setFamily(parts.at(0));
    chosen.setPointSize(parts.at(1).toInt());
    chosen.setItalic(parts.at(2).contains(QLatin1String("italic")));
    chosen.setWeight(parts.at(2).contains(QLatin1String("bold")) ? 75 : 50);
    setFont(chosen);
    return true;
}

void DirViewDialog::makeTree(Qt::ScrollBarPolicy vertical)
{
    m_tree = new QTreeWidget(m_panel);
    m_tree->setColumnCount(3);
    m_tree->setColumnWidth(NameColumn, 250);
    m_tree->setColumnWidth(KindColumn, 83);
    m_tree->setVerticalScrollBarPolicy(vertical);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every key reaches the browser.
    m_tree->setFocusPolicy(Qt::NoFocus);
    // Rows must keep the order in which they are added: the roots as the profile lists them, and
    // in each folder the subfolders before the files. Sorting by a column would mix them.
    m_tree->setSortingEnabled(false);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &DirViewDialog::selectionChanged);
}

void DirViewDialog::makeLabels(const QFont &labelFont)
{
    auto makeLabel = [this, &labelFont](const QString &text) {
        auto *label = new KLabel(m_panel, nullptr);
        label->setFont(labelFont);
        label->setFCodeColor(QStringLiteral("##f-label"));
        label->setText(text);
        return label;
    };
    m_destinationCaption = makeLabel(tr("Destination Folder") + QLatin1Char(':'));
    m_destinationLabel = makeLabel(m_destinationFolder);
    m_fileNameCaption = makeLabel(tr("File name") + QLatin1Char(':'));
    m_fileNameLabel = makeLabel(QString());
}

// Call it once, after the build method has made its buttons: up, down and enter may be null, the
// others are used untested. A second call would connect each signal twice, and one press would
// then move two rows.
void DirViewDialog::connectButtons()
{
    if (m_downButton)
        connect(m_downButton, &QAbstractButton::pressed, this, &DirViewDialog::eventDown);
    if (m_upButton)
        connect(m_upButton, &QAbstractButton::pressed, this, &DirViewDialog::eventUp);
    connect(m_okButton, &QAbstractButton::released, this, &DirViewDialog::accept);
    if (m_closable) {
        if (m_enterButton)
            connect(m_enterButton, &QAbstractButton::pressed, this, &DirViewDialog::eventEnter);
        connect(m_cancelButton, &QAbstractButton::released, this, &DirViewDialog::eventCancel);
        m_runButton->hide();
    } else {
        if (m_enterButton)
            m_enterButton->hide();
        m_cancelButton->hide();
        m_runButton->show();
    }
    connect(m_copyButton, &QAbstractButton::released, this, &DirViewDialog::eventCopy);
    connect(m_selectButton, &QAbstractButton::released, this, &DirViewDialog::eventSelect);
    connect(m_newFolderButton, &QAbstractButton::released, this, &DirViewDialog::eventInsert);
    connect(m_removeButton, &QAbstractButton::released, this, &DirViewDialog::eventRemove);
    m_updateTimer.stop();
}

QString DirViewDialog::folderKind()
{
    return QCoreApplication::translate("DirViewDialog", fdlg_col2_dir);
}

QString DirViewDialog::fileKind()
{
    return QCoreApplication::translate("DirViewDialog", fdlg_col2_file);
}

// A null entry counts as neither folder nor file, so the result of currentItem() can be passed in
// without a test.
bool DirViewDialog::isFolder(const QTreeWidgetItem *entry)
{
    return entry && entry->text(KindColumn) == folderKind();
}

bool DirViewDialog::isFile(const QTreeWidgetItem *entry)
{
    return entry && entry->text(KindColumn) == fileKind();
}

KMessageBox *DirViewDialog::messageBox() const
{
    return m_messageBox;
}

KQwertyDialog *DirViewDialog::keyboard() const
{
    return m_keyboard;
}

// Folder "/jobs" and name "a.nc" give "/jobs/a.nc". Without a name the result is empty even when a
// folder is set, so a bare folder is never returned as a file.
QString DirViewDialog::fileFieldText() const
{
    const QString name = fileName();
    if (name.isEmpty())
        return QString();
    return m_destinationFolder.isEmpty() ? name : m_destinationFolder + QLatin1Char('/') + name;
}

QString DirViewDialog::fileName() const
{
    return m_fileNameLabel->text();
}

void DirViewDialog::setFileName(const QString &name)
{
    m_fileNameLabel->setText(name);
}

QString DirViewDialog::currentPath() const
{
    const QTreeWidgetItem *entry = m_tree->currentItem();
    return entry ? entry->text(PathColumn) : QString();
}

QAbstractButton *DirViewDialog::saveButton()
{
    return m_saveButton;
}

QAbstractButton *DirViewDialog::copyFileButton()
{
    return m_copyButton;
}

// The constructors reach this through refreshRoot before the labels are made; the folder is then
// only stored, and makeLabels puts it into the new label.
void DirViewDialog::setDestination(const QString &folder)
{
    m_destinationFolder = folder;
    if (m_destinationLabel)
        m_destinationLabel->setText(folder);
}

void DirViewDialog::refreshRoot()
{
    QStringList roots;
    if (const ZelCNC *cnc = zelCore())
        roots = cnc->jobFolders();
    const QString home = QDir::homePath();
    QString destination;
    bool anyFolder = false;
    for (QString &root : roots) {
        root.replace(QLatin1Char('~'), home);
        // A path starting with a colon is a Qt resource and cannot be written to, so it stays a
        // root for browsing but is passed over as destination. From ":/demo" and "~/jobs" the
        // second is taken, whether or not it exists yet.
        if (destination.isEmpty() && !root.startsWith(QLatin1Char(':')))
            destination = root;
        anyFolder = anyFolder || QFileInfo(root).isDir();
    }
    // A fresh set-up has no job folder yet (the factory profile's relative "dnc"): the home
    // folder comes first, so that the browser opens where there is something to choose from and
    // a job saved without choosing a folder lands in one that exists.
    if (!anyFolder) {
        roots.prepend(home);
        destination = home;
    }
    m_rootFolders = roots;
    setDestination(destination);
}

void DirViewDialog::loadTreeStart()
{
    // Reads the job folders anew, which also puts the destination back to its default and drops a
    // folder set before. The clear that follows deletes all entries, so no pointer to an entry may
    // be kept across this call.
    refreshRoot();
    m_tree->clear();
    m_tree->setSortingEnabled(false);
    m_nextRoot = 0;
    for (int i = 0; i < m_rootFolders.size(); ++i)
        loadTreeItem();
}

void DirViewDialog::loadTreeItem()
{
    // Loads the root that m_nextRoot points at and moves on by one, so repeated calls take the
    // roots in order and a call after the last does nothing. The header's third column is left
    // showing the root loaded last.
    if (m_nextRoot >= m_rootFolders.size())
        return;
    const QString root = m_rootFolders.at(m_nextRoot);
    m_tree->setHeaderLabels({tr("Path"), folderKind(), root});
    QTreeWidgetItem *entry = appendEntry(nullptr, root, folderKind(), root);
    // Works only because appendEntry has already put the entry into the tree: an item that belongs
    // to no tree widget ignores setExpanded.
    entry->setExpanded(true);
    addFolder2List(root, entry);
    ++m_nextRoot;
}

QTreeWidgetItem *DirViewDialog::appendEntry(QTreeWidgetItem *parent, const QString &name,
                                            const QString &kind, const QString &path)
{
    auto *entry = new QTreeWidgetItem(QStringList{name, kind, path});
    if (parent)
        parent->addChild(entry);
    else
        m_tree->addTopLevelItem(entry);
    return entry;
}

// Lists one level of a folder below its entry, folders first, then the files that match the filter
// unless foldersOnly is set. It doesn't look for existing children, so a second call on the same
// entry would list everything twice; callers first make sure that the entry has none.
void DirViewDialog::addFolder2List(const QString &path, QTreeWidgetItem *entry)
{
    if (!entry)
        return;
    const QDir folder(path);
    const QString prefix = path + QLatin1Char('/');
    QList<QTreeWidgetItem *> entries;
    const QString folderText = folderKind();
    for (const QString &name :
         folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        const QString full = prefix + name;
        // A dangling link names nothing.
        if (!QFileInfo::exists(full))
            continue;
        entries << new QTreeWidgetItem(QStringList{name, folderText, full});
    }
    if (foldersOnly == 0) {
        const QStringList patterns = fileFilter.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        const QString fileText = fileKind();
        for (const QString &name :
             folder.entryList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase))
            entries << new QTreeWidgetItem(QStringList{name, fileText, prefix + name});
    }
    // Added at once: one insertion for the model, however many entries the folder holds.
    entry->addChildren(entries);
}

void DirViewDialog::selectionChanged()
{
    QTreeWidgetItem *entry = m_tree->currentItem();
    // A folder is read when it first becomes current. One that already has children is not read
    // again, while one that came out empty is read at each selection and so picks up files added
    // since.
    if (isFolder(entry) && entry->childCount() == 0)
        addFolder2List(entry->text(PathColumn), entry);
    m_updateTimer.start(200);
}

// Searches depth first and changes the tree on the way: folders leading to the path are expanded
// and listed from disk. An entry can therefore be found although its folder was never opened. The
// matching entry itself is returned as it is, neither expanded nor listed.
QTreeWidgetItem *DirViewDialog::findItem(const QString &path, QTreeWidgetItem *entry)
{
    if (!entry)
        return nullptr;
    for (int i = 0; i < entry->childCount(); ++i) {
        QTreeWidgetItem *child = entry->child(i);
        const QString childPath = child->text(PathColumn);
        if (childPath == path)
            return child;
        // For "/jobs/a/x.nc" the entries "/jobs" and "/jobs/a" both occur in the path, so each is
        // opened and, if still without children, filled before the search goes down into it.
        if (path.contains(childPath)) {
            child->setExpanded(true);
            if (isFolder(child) && child->childCount() == 0)
                addFolder2List(childPath, child);
        }
        if (child->childCount() > 0)
            if (QTreeWidgetItem *found = findItem(path, child))
                return found;
    }
    return nullptr;
}

QTreeWidgetItem *DirViewDialog::findItem(const QString &path)
{
    // The invisible root's children are the top-level entries, so a root folder can be found by
    // its path too.
    return findItem(path, m_tree->invisibleRootItem());
}

void DirViewDialog::removeItem(const QString &path)
{
    // findItem lists an emptied folder again: a path still on disk would come back at once
    // and never let the search end, so it goes once.
    while (QTreeWidgetItem *entry = findItem(path)) {
        delete entry;
        if (QFileInfo::exists(path))
            break;
    }
}

void DirViewDialog::makeView(const QString &path)
{
    // A path that is not found selects the first root instead, so that a filled tree always ends
    // up with a current entry. The parents are expanded because itemAbove and itemBelow, on which
    // moving and the pendant lines rest, walk over visible rows only.
    if (QTreeWidgetItem *entry = findItem(path)) {
        for (QTreeWidgetItem *up = entry->parent(); up; up = up->parent())
            up->setExpanded(true);
        m_tree->setCurrentItem(entry);
    } else if (m_tree->topLevelItemCount() > 0) {
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    }
    // Comes last, since the lines are built around the entry that has just become current.
    makeXHCFileList();
}

void DirViewDialog::makeXHCFileList()
{
    QStringList lines;
    if (QTreeWidgetItem *current = m_tree->currentItem()) {
        QString line = QLatin1Char('>') + current->text(NameColumn);
        if (line.size() < PendantLineLength)
            line = line.leftJustified(PendantLineLength, QLatin1Char(' '));
        // "part1.nc" becomes ">part1.nc", is filled up to 16 characters and has the last blank
        // replaced by the mark. In a longer name the mark overwrites the 16th character and the
        // rest stays behind it.
        line[PendantLineLength - 1] = QLatin1Char('<');
        const QTreeWidgetItem *above = m_tree->itemAbove(current);
        const QTreeWidgetItem *below = m_tree->itemBelow(current);
        // Up to three rows are given, with the current one in the middle where possible. Of the
        // rows A, B, C, D, the current row A gives A, B, C; B gives A, B, C; and D gives B, C, D.
        // Fewer rows in the tree give fewer lines.
        if (below) {
            lines << line << below->text(NameColumn);
            if (above)
                lines.prepend(above->text(NameColumn));
            else if (const QTreeWidgetItem *next = m_tree->itemBelow(below))
                lines << next->text(NameColumn);
        } else {
            lines << line;
            if (above) {
                lines.prepend(above->text(NameColumn));
                if (const QTreeWidgetItem *first = m_tree->itemAbove(above))
                    lines.prepend(first->text(NameColumn));
            }
        }
    }
    // The lines are put together before the lock is taken, so it is held for the assignment alone.
    // Whoever reads xhc_files from another thread must hold the same mutex. Without a current
    // entry an empty list is published.
    QMutexLocker lock(&XHCMutex);
    xhc_files = lines;
}

void DirViewDialog::selectByKey(int key)
{
    // Qt's key codes for space, minus, digits and letters equal their character codes, with
    // letters in upper case; keyPressEvent passes on no others. The character is lowered because
    // the names are compared in lower case.
    const QChar typed(key);
    qDebug() << "DirViewDialog::selectByKey(int n)" << typed;
    m_hintText += typed.toLower();
    if (m_hintFrame) {
        m_hintLabel->setText(m_hintText);
        m_hintFrame->setFixedSize(160, 40);
        m_hintFrame->show();
    }
    // Each key starts again from the top with the whole text typed so far: P, then A, looks for
    // "pa" and stops at "Part1.nc". Only visible rows are visited, so files in collapsed folders
    // are not found, and without a match the current entry stays.
    for (QTreeWidgetItem *entry = m_tree->topLevelItem(0); entry;
         entry = m_tree->itemBelow(entry)) {
        if (isFolder(entry))
            continue;
        if (entry->text(NameColumn).toLower().startsWith(m_hintText)) {
            m_tree->setCurrentItem(entry);
            return;
        }
    }
}

void DirViewDialog::clearHint()
{
    m_hintText.clear();
    // The label and the frame exist only in the standard layout; in the flexible one the typed
    // text is kept without being shown.
    if (m_hintLabel)
        m_hintLabel->clear();
    if (m_hintFrame)
        m_hintFrame->hide();
}

void DirViewDialog::updateView()
{
    m_updateTimer.stop();
}

QTreeWidgetItem *DirViewDialog::currentOrTop() const
{
    // Without a current entry, the one at the top-left corner of the visible area.
    QTreeWidgetItem *current = m_tree->currentItem();
    return current ? current : m_tree->itemAt(0, 0);
}

void DirViewDialog::eventUp()
{
    QTreeWidgetItem *current = currentOrTop();
    if (!current)
        return;
    // On the first row there is nothing above and the entry stays current. Making a folder current
    // also lists it, through selectionChanged.
    if (QTreeWidgetItem *above = m_tree->itemAbove(current))
        current = above;
    m_tree->setCurrentItem(current);
    makeXHCFileList();
}

void DirViewDialog::eventDown()
{
    QTreeWidgetItem *current = currentOrTop();
    if (!current)
        return;
    // Below the last visible row the step goes to the parent folder, so further steps run through
    // that folder again from its start. A root on the last row has no parent and stays current.
    if (QTreeWidgetItem *below = m_tree->itemBelow(current))
        current = below;
    else if (current->parent())
        current = current->parent();
    m_tree->setCurrentItem(current);
    if (m_mode == 1)
        eventSelect();
    makeXHCFileList();
}

void DirViewDialog::eventEnter()
{
    QTreeWidgetItem *current = m_tree->currentItem();
    if (!current) {
        accept();
        return;
    }
    // An entry with children is only opened or closed, in every mode. What remains is a file or a
    // folder without entries: mode 1 accepts both, the other modes accept a regular file and
    // ignore the empty folder.
    if (current->childCount() > 0) {
        current->setExpanded(!current->isExpanded());
        return;
    }
    if (m_mode == 1 || QFileInfo(current->text(PathColumn)).isFile())
        accept();
}

QString DirViewDialog::prompt() const
{
    if (m_mode == 1)
        return tr("Enter NC file name");
    if (m_mode == 2)
        return tr("Enter file name for MDI history");
    return QString();
}

void DirViewDialog::eventChangeName()
{
    // Returns at once, while the keyboard is still open; the name arrives later in qwertyAccepted.
    openKeyboard(prompt(), &DirViewDialog::qwertyAccepted);
}

void DirViewDialog::openKeyboard(const QString &message, void (DirViewDialog::*accepted)(QString))
{
    // One keyboard at a time: while m_keyboard is set, another request is dropped. qwertyAccepted
    // and qwertyRejected both clear it, which lets the next one open.
    if (m_keyboard)
        return;
    QWidget *owner = QApplication::activeWindow();
    if (!owner)
        owner = window();
    auto *keys = new KQwertyDialog(owner, nullptr, KQwertyDialog::FullKeyboard, false);
    m_keyboard = keys;
    connect(keys, &KQwertyDialog::textChanged, this, accepted);
    connect(keys, &KWidget::closed, this, &DirViewDialog::qwertyRejected);
    if (const ZelCNC *cnc = zelCore()) {
        // A height or width of 0 or less in the core object leaves the keyboard at its own size.
        if (cnc->mdi_height > 0)
            keys->setFixedHeight(cnc->mdi_height);
        if (cnc->mdi_width > 0)
            keys->setFixedWidth(cnc->mdi_width);
    }
    keys->setMessage(message);
    keys->inputLine()->clear();
    keys->show();
}

void DirViewDialog::qwertyAccepted(QString line)
{
    qDebug() << "qwertyAccepted(QString line)" << line;
    // The name is only stored and the browser stays open until accept runs again. Input of nothing
    // but blanks is trimmed to an empty name, for which accept in mode 1 opens the keyboard once
    // more.
    m_fileNameLabel->setText(line.trimmed());
    takeFocusBack();
    m_keyboard = nullptr;
}

void DirViewDialog::qwertyRejected()
{
    setFocus(Qt::OtherFocusReason);
    m_keyboard = nullptr;
}

void DirViewDialog::accept()
{
    if (m_ended)
        return;
    // Sent before the name is tested, so a slot can still call setFileName or close the browser.
    // If the name is missing in mode 1, the browser stays open and the next accept sends the
    // signal again, so a slot must cope with several calls.
    emit acceptedFirst();
    // The owner's slot may have closed the browser already.
    if (m_ended)
        return;
    if (m_mode == 1 && fileName().isEmpty()) {
        eventChangeName();
        return;
    }
    end();
}

void DirViewDialog::eventCancel()
{
    if (m_ended)
        return;
    // Set before hide and the signal, so that a slot or a close event that leads back here, or
    // into accept, returns at once and closed is emitted a single time.
    m_ended = true;
    hide();
    emit closed();
    // Deferred because the call may come from one of the browser's own buttons or its key handler,
    // which still has to return. The object therefore also remains valid for the focus change
    // below.
    deleteLater();
    if (parentWidget())
        parentWidget()->setFocus(Qt::OtherFocusReason);
}

void DirViewDialog::reject()
{
    eventCancel();
}

void DirViewDialog::end()
{
    // The accepting counterpart of eventCancel: the same steps, but without emitting closed, so
    // that signal from eventCancel stands for a cancelled browser.
    m_ended = true;
    hide();
    deleteLater();
    if (parentWidget())
        parentWidget()->setFocus(Qt::OtherFocusReason);
}

KMessageBox *DirViewDialog::openMessageBox(const QString &text, int style)
{
    // Null means that a box is already open and the new text is not shown; a caller has to test
    // the result before using it.
    if (m_messageBox)
        return nullptr;
    auto *box = new KMessageBox(&text, style, false);
    m_messageBox = box;
    // Only the browser's own box is forgotten: a box that ends after the next one opened
    // leaves that one in place.
    const auto ended = [this, box] {
        // Compares the pointer without using the box, which may be half destroyed by now. Since a
        // null m_messageBox passes as well, messageBoxClosed can run more than once for one box,
        // for instance on accepted and again on destroyed.
        if (!m_messageBox || m_messageBox == box)
            messageBoxClosed();
    };
    connect(box, &KMessageBox::accepted, this, ended);
    connect(box, &KMessageBox::closed, this, ended);
    connect(box, &QObject::destroyed, this, ended);
    box->show();
    return box;
}

void DirViewDialog::keyPressEvent(QKeyEvent *event)
{
    // A finished browser stays hidden until the event loop deletes it; ignoring the key lets it go
    // on to the parent.
    if (isHidden()) {
        event->ignore();
        return;
    }
    event->accept();
    // An open box gets every key first, so Enter answers the question instead of accepting the
    // entry behind it.
    if (m_messageBox) {
        m_messageBox->keyPressEvent(event);
        event->accept();
        return;
    }
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_Minus || (key >= Qt::Key_0 && key <= Qt::Key_9) ||
        (key >= Qt::Key_A && key <= Qt::Key_Z)) {
        selectByKey(key);
        return;
    }
    switch (key) {
    case Qt::Key_Escape:
        eventCancel();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        eventEnter();
        return;
    case Qt::Key_Insert:
        eventInsert();
        break;
    case Qt::Key_Delete:
        eventRemove();
        break;
    case Qt::Key_Up:
        eventUp();
        break;
    case Qt::Key_Right:
        eventChangeName();
        break;
    case Qt::Key_Down:
        eventDown();
        break;
    default:
        break;
    }
    // Reached by the keys that leave the switch with break, unlisted ones included: the typed text
    // is dropped and the next letter starts a new search. Letters return earlier, or the text
    // could never grow beyond one character.
    clearHint();
}

void DirViewDialog::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Closing the window counts as cancelling. If the browser has already ended, m_ended makes
    // this call do nothing.
    eventCancel();
}

void DirViewDialog::showEvent(QShowEvent *event)
{
    KWidget::showEvent(event);
    if (centring() && parentWidget())
        move2center();
    // Taken at each show, since the tree refuses the focus and the keys are handled by the browser
    // itself.
    setFocus(Qt::OtherFocusReason);
}
