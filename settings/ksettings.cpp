/*
 * Shows one of three configuration documents, chosen by m_id, and lets the operator change, send
 * and save its values. fillTree() picks the document, and fillXConfig() turns it into rows of a
 * tree or entries of a list view. A tree row carries its item's number, by which the item is
 * looked up again for each edit; the popup and inc()/dec() both end in updateValue(), which passes
 * the new value on and redraws the row. Saving is a separate step. With m_flag set, a login form
 * covers the page until the core object has accepted the password.
 */
#include <settings/ksettings.h>

#include <core/kitemregistry.h>
#include <core/kmessage.h>
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <screen/ksvgbutton.h>
#include <screen/lockwidget.h>
#include <screen/loginwidget.h>
#include <settings/ksettingsedit.h>
#include <settings/kxmlsettingsitem.h>
#include <settings/kxmlsettingsview.h>
#include <settings/settingsshared.h>

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QMutexLocker>
#include <QTreeWidget>

namespace
{

// The tree has three columns, 0 to 2, so text in column 3 is stored but not displayed. It holds
// the item's number; a row where it is empty cannot be edited.
constexpr int NumberColumn = 3;
constexpr int SettingsValueColumn = 2;
constexpr int LoginWidth = 840;
// Below this width the tree keeps its column widths when the lock opens.
constexpr int NarrowTree = 220;

// Elements with these tags get a caption but no value and no number, so their rows only group
// others.
bool isGroupTag(const QString &tag)
{
    return tag == QLatin1String("section") || tag == QLatin1String("plc-function");
}

bool knownId(int id)
{
    return id == KSettings::PlcHardwareWidget || id == KSettings::VariablesWidget ||
           id == KSettings::LibraryWidget;
}

} // namespace

// `itemView` decides between list view and tree for the object's whole life. Exactly one of the
// two is made, and the other methods tell the modes apart by testing either pointer.
KSettings::KSettings(QWidget *parent, int id, int flag, int itemView)
    : NWidget(parent), m_id(id), m_flag(flag)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_DeleteOnClose);
    if (itemView) {
        this->itemView = new KXmlSettingsView(this);
        connect(this->itemView, &KXmlSettingsView::settingsUpdated, this,
                &KSettings::updateValuesX);
    } else {
        tree = new QTreeWidget(this);
        tree->setColumnCount(3);
        tree->setHeaderLabels({tr("Parameter"), QStringLiteral("..."), tr("Value")});
    }
    // Needs the view or tree made above, and m_id, to know what to load and where to put it.
    fillTree();
    loginForm = new LoginWidget(this);
    lockForm = new LockWidget(this);
    lockForm->hide();

    ZelCNC *cnc = zelCore();
    if (cnc && !cnc->tabs_config.tab_bg_color.isEmpty()) {
        QPalette look = palette();
        look.setColor(QPalette::All, backgroundRole(), QColor(cnc->tabs_config.tab_bg_color));
        setPalette(look);
        setAutoFillBackground(true);
        if (tree) {
            tree->setPalette(look);
            tree->setAutoFillBackground(true);
        }
    }

    // Without a core object the buttons fall back to 80 x 80.
    const int w = cnc ? cnc->button_size_x : 80;
    const int h = cnc ? cnc->button_size_y : 80;
    auto button = [this, w, h](const char *skin) {
        auto *made = new KSvgButton(this, QLatin1String(skin), qMin(w, h));
        made->setFixedSize(w, h);
        return made;
    };
    saveButton = button("_save");
    connect(saveButton, &QAbstractButton::pressed, this, &KSettings::save);
    runButton = button("lib-run");
    cancelButton = button("_cancel");
    lockButton = button("lock/lock");
    openButton = button("_open");
    okButton = button("_ok");
    // These three exist only beside a tree; code that uses them has to test `tree` first.
    if (tree) {
        upButton = button("arrow-up");
        upButton->addAutoRepeat();
        editButton = button("_edit");
        downButton = button("arrow-down");
        downButton->addAutoRepeat();
    }

    auto *row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    mainLayout = new QVBoxLayout;
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    rightColumn = new QVBoxLayout;
    rightColumn->setSpacing(0);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    row->addLayout(mainLayout, 2);
    row->addLayout(rightColumn, 0);
    if (this->itemView)
        mainLayout->addWidget(this->itemView, 1);
    else
        mainLayout->addWidget(tree, 0);
    buttonRow = new QHBoxLayout;
    for (KSvgButton *b : {cancelButton, lockButton, openButton, saveButton, okButton})
        buttonRow->addWidget(b);
    buttonRow->addStretch(1);
    if (this->itemView)
        buttonRow->addWidget(runButton);
    mainLayout->addLayout(buttonRow);
    if (tree) {
        rightColumn->addWidget(upButton);
        rightColumn->addWidget(editButton);
        rightColumn->addWidget(downButton);
        rightColumn->addStretch(1);
        rightColumn->addWidget(runButton);
    }
    okButton->hide();
    openButton->hide();
    runButton->hide();

    if (tree) {
        connect(tree, &QTreeWidget::itemActivated, this, &KSettings::itemActivated);
        connect(upButton, &QAbstractButton::pressed, this, &KSettings::selectUp);
        connect(downButton, &QAbstractButton::pressed, this, &KSettings::selectDown);
        connect(editButton, &QAbstractButton::pressed, this, &KSettings::editPressed);
    }
    // This handler only switches the screen. It does not put back values that updateValue() has
    // already passed on.
    connect(cancelButton, &QAbstractButton::pressed, this, [] {
        if (ZelCNC *c = zelCore())
            c->slotShowWork();
    });
    // Unlocking and locking share one slot: showTree() does not care which form reported, it asks
    // the password state again.
    connect(loginForm, &LoginWidget::passwordAccepted, this, &KSettings::showTree);
    connect(lockButton, &QAbstractButton::pressed, this, &KSettings::showLock);
    connect(lockForm, &LockWidget::locked, this, &KSettings::showTree);
    if (isVisible())
        lockDisplay();
}

KSettings::~KSettings()
{
    // The popup is the zelCore object's to delete; it must not tell a deleted editor.
    if (m_popup)
        m_popup->disconnect(this);
}

KSettingsEdit *KSettings::popup() const
{
    return m_popup;
}

// Adds to what is shown, so a caller that reloads clears first. Without a library document the
// method stops and keeps m_document as it was; for the other two documents a null goes on and
// replaces it.
void KSettings::fillTree()
{
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    KXmlConfig *document = nullptr;
    switch (m_id) {
    case VariablesWidget:
        document = cnc->registry().variablesDocument();
        break;
    case LibraryWidget:
        document = cnc->registry().libraryDocument();
        if (!document)
            return;
        break;
    case PlcHardwareWidget:
        document = cnc->registry().plcDocument();
        break;
    default:
        qDebug().noquote() << "KSettings:unknown id=" << m_id;
        return;
    }
    fillXConfig(document, false);
}

void KSettings::fillXConfig(KXmlConfig *document, bool clear)
{
    // Kept for later: item lookups by number and save() both use this document, not the one the
    // registry holds by then.
    m_document = document;
    if (clear) {
        if (tree) {
            tree->clear();
            // clear() deletes the rows, so the remembered one would dangle.
            m_currentRow = nullptr;
        } else {
            itemView->clr();
        }
    }
    if (document && document->Root) {
        ZelCNC *cnc = zelCore();
        // A locker given a null mutex does nothing, so the walk also runs without a core object.
        QMutexLocker lock(cnc ? cnc->registry().documentLock() : nullptr);
        for (KXmlItem *child : qAsConst(document->Root->Children)) {
            if (!tree) {
                // The shape library keeps its values at the top of its document: the view
                // lists every value, wherever it stands.
                addToList(child);
                continue;
            }
            // At the top level, "item" elements and groups that have children are taken; anything
            // else is passed over with all it contains.
            const bool taken = child->Tag == QLatin1String("item") ||
                               (!child->Children.isEmpty() && isGroupTag(child->Tag));
            if (taken)
                addToTree(child, nullptr);
        }
    }
    if (itemView)
        itemView->showItems();
}

// An element with children gets a row of its own, at the top level or under `parentRow`. A
// childless one gets none: at the top level it is dropped, below that it writes its caption, value
// and number into its parent's row. So an item with one childless child yields one row, not two.
void KSettings::addToTree(KXmlItem *element, QTreeWidgetItem *parentRow)
{
    const bool hasChildren = !element->Children.isEmpty();
    QTreeWidgetItem *row = parentRow;
    QTreeWidgetItem *made = nullptr;
    if (!parentRow) {
        if (!hasChildren)
            return;
        row = new QTreeWidgetItem(tree);
    } else if (hasChildren) {
        row = made = new QTreeWidgetItem;
    }
    const QString caption = element->message();
    // An element without a caption writes neither value nor number, but its children are still
    // visited.
    if (!caption.isEmpty()) {
        row->setText(0, caption);
        if (!isGroupTag(element->Tag)) {
            printValue(row, element);
            row->setText(NumberColumn, QString::number(element->Id));
        }
    }
    if (made)
        parentRow->addChild(made);
    for (KXmlItem *child : qAsConst(element->Children))
        addToTree(child, row);
}

// Walks the whole subtree; an element with the "value" tag is listed at any depth, and its own
// children are searched as well.
void KSettings::addToList(KXmlItem *element)
{
    if (element->Tag == QLatin1String("value"))
        addItem(element);
    for (KXmlItem *child : qAsConst(element->Children))
        addToList(child);
}

void KSettings::addItem(KXmlItem *item)
{
    if (!itemView || !item)
        return;
    auto *entry = new KXmlSettingsItem;
    // The entry refers to the document's item itself, so it is of use only while that item exists.
    entry->item = item;
    entry->text = item->message();
    itemView->items.append(entry);
}

// Writes the item's value into the value column in the form its input type calls for. Types not
// named here leave the column alone.
void KSettings::printValue(QTreeWidgetItem *row, KXmlItem *item)
{
    if (!row || !item)
        return;
    switch (item->InputType) {
    case KXmlItem::cfg_spinbox:
    case KXmlItem::cfg_doublespinbox:
    case KXmlItem::cfg_string:
    case KXmlItem::cfg_checkbox:
    case KXmlItem::cfg_slider:
    case KXmlItem::cfg_readonly:
    case KXmlItem::cfg_label:
    case KXmlItem::cfg_numpad:
    case KXmlItem::cfg_combonumpad: {
        const QString text = item->attribute(QStringLiteral("text"));
        if (text.isEmpty()) {
            // At most six significant digits: 12.5 with the suffix "mm" shows as "12.5mm", while
            // 1234567 shows as "1.23457e+06".
            row->setText(SettingsValueColumn, QString::number(item->Value, 'g', 6) + item->Suffix);
            break;
        }
        // The first character of the attribute is the separator: "|Off|On" splits into Off and On,
        // and the value 1 shows "On". Empty parts are dropped, so they do not count as positions.
        const QStringList labels = text.split(text.at(0), Qt::SkipEmptyParts);
        const int index = iround(item->Value);
        // A value with no label leaves what the row showed.
        if (index >= 0 && index < labels.size())
            row->setText(SettingsValueColumn, labels.at(index));
        break;
    }
    case KXmlItem::cfg_radiobutton:
    case KXmlItem::cfg_listbox: {
        // The value counts in steps: 1.0 with a step of 0.5 is entry 2. A step of 0.01 or less is
        // not divided by, which also rules out a division by zero, and the value itself is the
        // index.
        const int index =
            item->Step > 0.01 ? iround(item->Value / item->Step) : iround(item->Value);
        if (index >= 0 && index < item->List.size())
            row->setText(SettingsValueColumn, item->List.at(index) + item->Suffix);
        else
            row->setText(SettingsValueColumn, QStringLiteral("XML Parsing Error!"));
        break;
    }
    default:
        break;
    }
}

// True when the page asks for a password and none is accepted. With m_flag 0 the page is never
// locked; with it set and no core object it stays locked.
bool KSettings::lockClosed() const
{
    ZelCNC *cnc = zelCore();
    return m_flag && !(cnc && cnc->isPasswordAccepted());
}

// A row with children opens or folds; a row with a number opens the popup for its item. The order
// matters: folding works even while the page is locked, and an open popup is dealt with before the
// current row and number change, because updateValue() relies on them.
void KSettings::itemActivated(QTreeWidgetItem *row, int column)
{
    Q_UNUSED(column);
    if (!row)
        return;
    if (row->childCount() > 0) {
        row->setExpanded(!row->isExpanded());
        return;
    }
    if (row->text(NumberColumn).isEmpty())
        return;
    // One popup at a time: a second activation only brings the open one forward, which keeps
    // editing the item of its own row.
    if (m_popup) {
        m_popup->show();
        m_popup->raise();
        m_popup->setFocus();
        return;
    }
    m_currentNumber = row->text(NumberColumn).toInt();
    m_currentRow = row;
    if (!knownId(m_id)) {
        qDebug().noquote() << "KSettings::itemActivated(): Unknown Id:" << m_id;
        return;
    }
    // Looked up by number each time, since rows hold no pointer to their item; a number the
    // document no longer has opens nothing.
    KXmlItem *item = m_document ? m_document->findItem(m_currentNumber) : nullptr;
    if (!item || lockClosed())
        return;
    m_popup = new KSettingsEdit(this, item);
    m_popup->show();
    m_popup->setFocus();
    // Both outcomes reset m_popup, which is what allows the next row to be opened.
    connect(m_popup, &KSettingsEdit::zelaccept, this, &KSettings::updateValue);
    connect(m_popup, &KSettingsEdit::zelreject, this, &KSettings::editDialogClosed);
}

// Runs after the item's value has changed, from the popup or from step(). It passes the value to
// the core object or to the library's listeners, redraws the row and refreshes display and
// controller. m_currentNumber and m_currentRow must name the edited item.
void KSettings::updateValue()
{
    ZelCNC *cnc = zelCore();
    KXmlItem *item = nullptr;
    if (m_id == PlcHardwareWidget || m_id == VariablesWidget || m_id == LibraryWidget) {
        // The item is searched for again because the document may have changed while the popup was
        // open; if it is gone, nothing is sent.
        item = m_document ? m_document->findItem(m_currentNumber) : nullptr;
        if (!item) {
            m_popup = nullptr;
            return;
        }
    }
    switch (m_id) {
    case PlcHardwareWidget:
    case VariablesWidget: {
        // An item without a name is not handed over as a configuration value, though its row is
        // still redrawn.
        const QString name = item->attribute(QStringLiteral("name"));
        if (!name.isEmpty() && cnc) {
            if (item->attribute(QStringLiteral("type")) == QLatin1String("textradiobutton")) {
                // For this type the value is an index into the item's list, and the text at that
                // place is passed on: value 1 of {A, B} passes "B". An index outside the list
                // passes nothing.
                const int index = iround(item->Value);
                if (index >= 0 && index < item->List.size())
                    cnc->readCfgTextValue(item, item->List.at(index));
            } else {
                cnc->readCfgValue(item, item->Value);
            }
            if (name.contains(QLatin1String("cnc-interface-3d-")))
                cnc->render3d();
        }
        break;
    }
    case LibraryWidget:
        emit updateLibVariable(item->attribute(QStringLiteral("number")).toInt(), item->Value);
        break;
    default:
        qDebug().noquote() << "KSettings::updateValue(): unknown widget ID" << m_id;
        m_popup = nullptr;
        return;
    }
    // There is no row when the tree was refilled during the edit. The value has been passed on by
    // then, so only the redraw is missing and the operator is told.
    if (m_currentRow)
        printValue(m_currentRow, item);
    else
        kmessage(tr("Error: Xml config was updated in shadow process."), 1);
    if (cnc) {
        cnc->updateDisplay(item);
        cnc->sendPLCPidTasks(false);
        if (m_id == PlcHardwareWidget)
            cnc->sendPLCFunctions();
    }
    m_popup = nullptr;
}

void KSettings::inc()
{
    step(true);
}

void KSettings::dec()
{
    step(false);
}

// Changes the current row's item by one step without a popup. With no current row it takes the one
// at the top of the visible area; group rows, rows without a number and a locked page are left
// alone.
void KSettings::step(bool up)
{
    if (!tree)
        return;
    QTreeWidgetItem *row = tree->currentItem();
    if (!row)
        row = tree->itemAt(2, 2);
    if (!row || row->childCount() > 0 || row->text(NumberColumn).isEmpty())
        return;
    m_currentNumber = row->text(NumberColumn).toInt();
    m_currentRow = row;
    if (!knownId(m_id)) {
        qDebug().noquote() << (up ? "KSettings::inc(): Unknown Id:"
                                  : "KSettings::dec(): Unknown Id:")
                           << m_id;
        return;
    }
    if (lockClosed())
        return;
    KXmlItem *item = m_document ? m_document->findItem(m_currentNumber) : nullptr;
    if (!item)
        return;
    if (up) {
        // A step of 0 would leave the value where it is: it steps by 1, as stepping down does.
        if (qAbs(item->Step) < 1e-6)
            item->Step = 1;
        item->inc();
    } else {
        item->dec();
    }
    // The same path as an accepted popup, so a stepped value is passed on and shown in the same
    // way.
    updateValue();
}

// Each document has its own save call, and what depends on it is sent to the machine afterwards.
// Without a core object or a loaded document nothing is written.
void KSettings::save()
{
    ZelCNC *cnc = zelCore();
    switch (m_id) {
    case VariablesWidget:
        if (cnc && m_document) {
            cnc->saveXmlXConfig();
            cnc->setCoreConfig();
            cnc->sendHControlSpeed();
            cnc->sendPLCPidCfg();
        }
        break;
    case LibraryWidget:
        if (cnc && m_document) {
            // The editor's document made the library document again first (another panel
            // may have loaded one since), in one hold of the document lock.
            QMutexLocker lock(cnc->registry().documentLock());
            cnc->setLibraryDocument(m_document);
            cnc->saveXmlLConfig();
        }
        break;
    case PlcHardwareWidget:
        if (cnc && m_document) {
            cnc->saveXmlFConfig();
            cnc->sendPLCFunctions();
            cnc->sendPLCPidCfg();
        }
        break;
    default:
        qDebug().noquote() << "KSettings::save():unknown id=" << m_id;
    }
}

void KSettings::updateValuesX()
{
    qDebug() << "void KSettings::updateValuesX()";
    switch (m_id) {
    case LibraryWidget:
        if (itemView)
            emit updateLibVariables(&itemView->variables);
        break;
    case PlcHardwareWidget:
    case VariablesWidget:
        break;
    default:
        qDebug().noquote() << "KSettings::updateValue(): unknown widget ID" << m_id;
    }
}

void KSettings::editDialogClosed()
{
    m_popup = nullptr;
}

// Rebuilds the page from the document the registry holds now; the text is not used. Clearing comes
// first because fillTree() only adds. A popup still open keeps its item number but loses its row,
// which updateValue() allows for.
void KSettings::updateValues(QString text)
{
    Q_UNUSED(text);
    if (tree)
        tree->clear();
    else
        itemView->clr();
    m_currentRow = nullptr;
    fillTree();
}

// The current row, or else the one at viewport point (x, y), which then becomes current. Null when
// there is no row there, as in an empty tree. Needs a tree.
QTreeWidgetItem *KSettings::rowOrTop(int x, int y)
{
    QTreeWidgetItem *row = tree->currentItem();
    if (!row) {
        row = tree->itemAt(x, y);
        if (row)
            tree->setCurrentItem(row);
    }
    return row;
}

// Moves through the rows as displayed, entering expanded groups and passing over the contents of
// folded ones. On the first row nothing changes.
void KSettings::selectUp()
{
    if (!tree)
        return;
    QTreeWidgetItem *row = tree->currentItem() ? tree->currentItem() : tree->itemAt(2, 2);
    if (QTreeWidgetItem *above = row ? tree->itemAbove(row) : nullptr)
        tree->setCurrentItem(above);
}

void KSettings::selectDown()
{
    if (!tree)
        return;
    // With no current row the move starts from the top visible row, so the first press down
    // selects the one below it.
    QTreeWidgetItem *row = tree->currentItem() ? tree->currentItem() : tree->itemAt(2, 2);
    if (QTreeWidgetItem *below = row ? tree->itemBelow(row) : nullptr)
        tree->setCurrentItem(below);
}

void KSettings::selectCurrent()
{
    if (!tree)
        return;
    if (QTreeWidgetItem *row = tree->currentItem() ? tree->currentItem() : tree->itemAt(0, 0))
        tree->setCurrentItem(row);
}

// Folds the current group. A row without children stays as it is, and the selection does not climb
// to its parent.
void KSettings::escPressed()
{
    if (!tree)
        return;
    QTreeWidgetItem *row = rowOrTop(2, 2);
    if (row && row->childCount() > 0)
        row->setExpanded(false);
}

void KSettings::editPressed()
{
    if (!tree)
        return;
    if (QTreeWidgetItem *row = rowOrTop(2, 2))
        itemActivated(row, SettingsValueColumn);
}

// Brings the page in line with the password state and can be called again at any time. Open: both
// forms are hidden and the content enabled. Closed: the login form is raised on top and the tree
// disabled, so its rows cannot be used behind it.
void KSettings::lockDisplay()
{
    if (!lockClosed()) {
        loginForm->hide();
        lockForm->hide();
        if (itemView) {
            itemView->show();
        } else {
            tree->show();
            tree->setEnabled(true);
            const int width = tree->width();
            if (width >= NarrowTree) {
                // The three widths leave a margin of 26: a tree 800 wide gets 570 + 7 + 197 = 774.
                tree->setColumnWidth(0, width - 230);
                tree->setColumnWidth(1, 7);
                tree->setColumnWidth(2, 197);
                selectCurrent();
            }
        }
        return;
    }
    if (tree)
        tree->setEnabled(false);
    lockForm->hide();
    loginForm->show();
    loginForm->raise();
}

// A hidden page is skipped here; showEvent() makes the same check when it appears.
void KSettings::showTree()
{
    if (isVisible())
        lockDisplay();
}

// The lock form is offered only while a password is accepted; otherwise there is nothing to lock
// and the login form is the one in use.
void KSettings::showLock()
{
    ZelCNC *cnc = zelCore();
    if (!isVisible() || !cnc || !cnc->isPasswordAccepted())
        return;
    loginForm->hide();
    lockForm->show();
    lockForm->raise();
    if (tree)
        tree->setEnabled(false);
}

void KSettings::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    // The password may have been accepted or withdrawn while the page was hidden, so the state is
    // asked for at each show.
    if (isVisible())
        lockDisplay();
    setFocus();
}

void KSettings::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    // The two forms belong to no layout, so they are sized and centred here. A page 1000 wide puts
    // them at x = 80; on one narrower than 840 they start at 0 instead of a negative position.
    lockForm->resize(LoginWidth, LockHeight);
    loginForm->resize(LoginWidth, LoginHeight);
    lockForm->move(qMax(0, (width() - LoginWidth) / 2), qMax(0, (height() - LockHeight) / 2));
    loginForm->move(qMax(0, (width() - LoginWidth) / 2), qMax(0, (height() - LoginHeight) / 2));
}

void KSettings::keyPressEvent(QKeyEvent *event)
{
    if (isHidden()) {
        event->ignore();
        return;
    }
    // The first key typed on a locked page is passed to the login form as a copy, so it is not
    // lost, and the form then takes the focus and gets the following keys directly. The key also
    // goes through the switch below, where lockClosed() keeps Return from opening a popup.
    if (loginForm->isVisible() && !loginForm->hasFocus()) {
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(),
                       event->isAutoRepeat(), event->count());
        QCoreApplication::sendEvent(loginForm, &copy);
        loginForm->setFocus();
    }
    if (event->type() == QEvent::KeyPress) {
        switch (event->key()) {
        case Qt::Key_Escape:
            escPressed();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            editPressed();
            break;
        case Qt::Key_Up:
            selectUp();
            break;
        case Qt::Key_Down:
            selectDown();
            break;
        default:
            break;
        }
    }
    // Ignored even when handled above, so the parent widget gets to see the key as well.
    event->ignore();
}
