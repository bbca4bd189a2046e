/*
 * Builds the child views a screen layout asks for and turns keys and slots into changes of the
 * program's lines. A change runs one way: lineList is altered first, updateView hands it to the 2D
 * view and refills the list widget, and selectLine then picks a row again. Typed text stays in the
 * line editor until editAccepted passes it to insertLine or modifyLine, as editMode tells. Child
 * views are optional: the pointers to them are null until a view is made and turn null again when
 * it is deleted.
 */
#include <views/nceditor.h>

#include <core/gui/displayattributes.h>
#include <machine/interface_state_t.h>
#include <nc/nclist.h>
#include <screen/kkeyboard.h>
#include <screen/kmessagebox.h>
#include <screen/slabel.h>
#include <screen/timewidget.h>
#include <screen/zelitemswidget.h>
#include <views/nclistview.h>
#include <views/ncview.h>

#include <QDebug>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextEdit>

NCEditor::NCEditor(QWidget *parent) : QWidget(parent), lineList(new NCList)
{
    // The timer repeats by default; changeHighlight stops it, so it fires once per start.
    connect(&highlightTimer, &QTimer::timeout, this, &NCEditor::changeHighlight);
    messageTimer.setSingleShot(true);
    messageTimer.setInterval(MessageDelayMs);
    connect(&messageTimer, &QTimer::timeout, this, &NCEditor::showDelayedMessage);
    setFocusPolicy(Qt::TabFocus);
    if (gp.cursorMode == 0)
        setCursor(Qt::BlankCursor);
}

NCEditor::~NCEditor()
{
    // The children go after this object: none may reach its slots on the way out.
    if (listView)
        disconnect(listView, nullptr, this, nullptr);
    if (ncView)
        disconnect(ncView, nullptr, this, nullptr);
    if (lineEditor)
        lineEditor->removeEventFilter(this);
    delete lineList;
}

// --- Views -------------------------------------------------------------------------------

// The label's look from the layout element: colours (codes resolved), font and height.
static void styleTitle(SLabel *label, QXmlStreamAttributes &attributes)
{
    // A missing attribute reads as an empty string, on which toInt() sets ok to false, so the
    // label keeps its own size.
    auto value = [&](const char *name) { return attributes.value(QLatin1String(name)).toString(); };
    QPalette palette = label->palette();
    QColor color;
    if (readColor(value("fgColor"), color))
        palette.setBrush(label->foregroundRole(), QBrush(color));
    if (readColor(value("bgColor"), color)) {
        palette.setBrush(label->backgroundRole(), QBrush(color));
        label->setAutoFillBackground(true);
    }
    label->setPalette(palette);

    QFont font = label->font();
    bool ok = false;
    const int size = value("fontSize").toInt(&ok);
    if (ok && size > 0)
        font.setPixelSize(size);
    const QString family = value("fontFamily");
    if (!family.isEmpty())
        font.setFamily(family);
    const QString style = value("fontStyle");
    if (style.contains(QLatin1String("bold")))
        font.setWeight(75);
    if (style.contains(QLatin1String("italic")))
        font.setItalic(true);
    label->setFont(font);

    const int height = value("height").toInt(&ok);
    if (ok)
        label->setFixedHeight(height);
}

QWidget *NCEditor::appendView(const QString &name, QXmlStreamAttributes &attributes)
{
    if (name == QLatin1String("ncview")) {
        NCView *view = makeNCView();
        view->initEditview();
        return view;
    }
    if (name == QLatin1String("nclist")) {
        NCListView *list = makeListView(this);
        QFont font(QStringLiteral("Arial"), 10);
        font.setBold(true);
        list->setFont(font);
        return list;
    }
    if (name == QLatin1String("zelitems"))
        return new ZelItemsWidget(this, attributes);
    if (name == QLatin1String("timewidget"))
        return new TimeWidget(this, attributes);
    if (name == QLatin1String("help")) {
        auto *view = new QTextEdit(this);
        view->setReadOnly(true);
        helpView = view;
        updateHelp();
        return view;
    }
    if (name == QLatin1String("keyboard")) {
        auto *keys = new KKeyboard(this);
        keyboard = keys;
        return keys;
    }
    if (name == QLatin1String("title")) {
        auto *label = new SLabel(this);
        styleTitle(label, attributes);
        titleLabel = label;
        return label;
    }
    qDebug() << "EDITOR>>> unknown view:" << name;
    return nullptr;
}

// Deleting the old list widget also deletes a line editor laid inside it; openLineEditor then
// finds the pointer null and makes a new one. The links made by setVScroll go too and are needed
// again for the new list.
NCListView *NCEditor::makeListView(QWidget *parent)
{
    delete listView.data();
    auto *list = new NCListView(parent);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // One text line per row: the rows are laid out without measuring each of a long program.
    list->setUniformItemSizes(true);
    connect(list, &QListWidget::currentRowChanged, this, &NCEditor::refreshSelection);
    listView = list;
    connectListToView();
    return list;
}

NCView *NCEditor::makeNCView()
{
    if (ncView) {
        ncView->disconnect();
        delete ncView.data();
    }
    auto *view = new NCView(this, QStringLiteral("editncview"));
    ncView = view;
    connectListToView();
    return view;
}

// The two views may be made in either order: the first call finds one missing and does nothing,
// the second connects. When only the 2D view is replaced, the list's connection still stands, and
// UniqueConnection keeps scheduleChanges from running twice per row change.
void NCEditor::connectListToView()
{
    if (listView && ncView)
        connect(listView, &QListWidget::currentRowChanged, this, &NCEditor::scheduleChanges,
                Qt::UniqueConnection);
}

QWidget *NCEditor::appendNCListView(QWidget *parent)
{
    return makeListView(parent);
}

QWidget *NCEditor::appendNCView(KXmlItem *)
{
    NCView *view = makeNCView();
    view->initWorkview();
    view->initEdit2view();
    return view;
}

NCViewBase *NCEditor::editorNCView()
{
    return ncView.data();
}

void NCEditor::setVScroll(QScrollBar *bar)
{
    if (!listView || !bar)
        return;
    // The list keeps its own bar hidden and in step with the outside one.
    QScrollBar *own = listView->verticalScrollBar();
    listView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The range goes before the value, since setValue() cuts to the range in force. The two-way
    // links below settle, because a scroll bar emits valueChanged only when its value really
    // changes.
    bar->setRange(own->minimum(), own->maximum());
    bar->setPageStep(own->pageStep());
    bar->setSingleStep(own->singleStep());
    bar->setValue(own->value());
    connect(own, &QScrollBar::rangeChanged, bar, &QScrollBar::setRange);
    connect(own, &QScrollBar::valueChanged, bar, &QScrollBar::setValue);
    connect(bar, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
}

// --- Display -----------------------------------------------------------------------------

void NCEditor::updateView()
{
    if (ncView)
        ncView->changeProgramFromList(lineList);
    // The refill drops the current row, so insertLine and modifyLine read it beforehand and call
    // selectLine afterwards.
    fillList();
}

void NCEditor::fillList()
{
    if (!listView)
        return;
    const int total = lineList->count();
    QStringList rows;
    rows.reserve(total);
    for (int n = 0; n < total; ++n) {
        // The number goes only into the row's text. lineList keeps the plain line, so editing
        // reads lineList and not the list item.
        const QString &text = lineList->text(n);
        rows << (showNumbers ? QString::number(n + 1) + QStringLiteral(": ") + text : text);
    }
    listView->clear();
    listView->addItems(rows);
}

void NCEditor::numbersToggle()
{
    showNumbers = !showNumbers;
    fillList();
}

void NCEditor::kerfChanged()
{
    updateView();
}

void NCEditor::fontSizeChange(int d)
{
    if (!listView)
        return;
    QFont font = listView->font();
    // At 39 points a step of 4 gives 40. A font set in pixels reports -1, so a step of 1 gives 6.
    font.setPointSize(qBound(MinFontSize, font.pointSize() + d, MaxFontSize));
    listView->setFont(font);
    if (lineEditor)
        lineEditor->setFont(font);
}

void NCEditor::updateHelp()
{
    const QStringList lines = {
        QStringLiteral("7 - ") + tr("cutting on"),     QStringLiteral("8 - ") + tr("cutting off"),
        QStringLiteral("29- ") + tr("left way"),       QStringLiteral("30- ") + tr("right way"),
        QStringLiteral("39- ") + tr("kerf value"),     QStringLiteral("40- ") + tr("cutting speed"),
        QStringLiteral("42- ") + tr("rapid speed"),    QStringLiteral("41- ") + tr("creep time"),
        QStringLiteral("3 - ") + tr("start comment"),  QStringLiteral("4 - ") + tr("end comment"),
        QStringLiteral("63- ") + tr("end of program"),
    };
    helpText = lines.join(QStringLiteral("\r\n"));
    if (helpView)
        helpView->setPlainText(helpText);
}

void NCEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateHelp();
}

// --- Lines -------------------------------------------------------------------------------

int NCEditor::currentRow() const
{
    return listView ? listView->currentRow() : -1;
}

QListWidgetItem *NCEditor::rowItem(int row) const
{
    return listView && row >= 0 ? listView->item(row) : nullptr;
}

void NCEditor::selectLine(int row)
{
    if (!listView)
        return;
    // An empty list widget yields -1 here and the test below returns. A negative row is ignored,
    // so arrowUp on the first row stays there.
    if (row >= listView->count())
        row = listView->count() - 1;
    if (row < 0)
        return;
    // If the row changes while a 2D view exists, this call runs scheduleChanges at once, which
    // sets editMode to 0 and hides the line editor. The test below has to come after it: the line
    // editor moves along only without a 2D view or on the same row.
    listView->setCurrentRow(row);
    if (editMode == 0) {
        hideLineEditor();
    } else if (lineEditor) {
        lineEditor->setText(lineList->text(row));
        lineEditor->selectAll();
        placeLineEditor(6, false);
        lineEditor->show();
        lineEditor->setFocus();
    }
    refreshSelection();
}

void NCEditor::arrowUp()
{
    selectLine(currentRow() - 1);
}

void NCEditor::arrowDown()
{
    selectLine(currentRow() + 1);
}

void NCEditor::moveSelection(int d)
{
    if (!listView)
        return;
    // A jump past an end stops at that end: 20 rows up from row 5 gives -15, which becomes 0.
    selectLine(qBound(0, currentRow() + d, listView->count() - 1));
}

void NCEditor::editLine(int mode)
{
    qDebug() << "NCEditor::editLine()" << mode;
    if (mode == editMode) {
        editAccepted();
        return;
    }
    // Read before an empty program gets its blank first line, so that a first edit starts with an
    // empty text.
    const QString start =
        mode == 1 || !listView || listView->count() == 0 ? QString() : lineList->text(currentRow());
    // An empty program gets its first line before the mode is set, so that the row change
    // (which ends editing where a 2D view follows the rows) does not end this edit.
    if (lineList->lines.isEmpty()) {
        lineList->insert(QStringLiteral(" "), 0);
        updateView();
        if (listView)
            listView->setCurrentRow(0);
    }
    editMode = mode;
    openLineEditor(start);
}

void NCEditor::openLineEditor(const QString &text)
{
    QWidget *owner = listView ? static_cast<QWidget *>(listView.data()) : this;
    if (!lineEditor) {
        lineEditor = new QLineEdit(owner);
        lineEditor->installEventFilter(this);
        if (listView)
            lineEditor->setFont(listView->font());
    } else if (lineEditor->parentWidget() != owner) {
        // setParent() hides the widget, so show() has to follow. This is the case of a line editor
        // made before the list widget.
        lineEditor->setParent(owner);
    }
    lineEditor->setText(text);
    lineEditor->selectAll();
    placeLineEditor(6, true);
    lineEditor->setFocus();
    lineEditor->show();
    if (keyboard)
        keyboard->setInput(lineEditor);
}

// visualItemRect() counts from the viewport, while the line editor's parent is the list widget,
// hence the shift. Clipping ends the width at the page's right edge: a row at 0, 500 wide, asks
// for 506 with an extra of 6 but gets 400 if the page ends there. A page edge left of the row
// gives a negative width, raised to 1.
void NCEditor::placeLineEditor(int extra, bool clipToEditor)
{
    QListWidgetItem *item = listView ? listView->currentItem() : nullptr;
    if (!item) {
        lineEditor->move(0, 0);
        return;
    }
    QRect row = listView->visualItemRect(item);
    row.translate(listView->viewport()->pos());
    int width = row.width() + extra;
    if (clipToEditor) {
        const int editorRight = listView->mapFromGlobal(mapToGlobal(QPoint(this->width(), 0))).x();
        width = qMin(width, editorRight - row.left());
    }
    lineEditor->setGeometry(row.left(), row.top(), qMax(width, 1), row.height() + extra);
}

void NCEditor::hideLineEditor()
{
    if (!lineEditor)
        return;
    // Read before hide(), which takes the focus away. The page then takes it, so that
    // keyPressEvent goes on receiving keys.
    const bool focused = lineEditor->hasFocus();
    lineEditor->hide();
    if (focused)
        setFocus();
}

void NCEditor::editAccepted()
{
    qDebug() << "Edit accepted" << editMode;
    const QString text = lineEditor ? lineEditor->text() : QString();
    switch (editMode) {
    case 1:
        qDebug() << "editAccepted()::case mode_insert:";
        // Cleared before the change, because insertLine ends in selectLine, which would show the
        // line editor again in a nonzero mode.
        editMode = 0;
        insertLine(text);
        break;
    case 2:
        editMode = 0;
        modifyLine(text);
        break;
    default:
        qDebug() << "NCEditor::editAccepted(): Error: Unknown Qwerty mode!";
        break;
    }
    if (editMode == 0)
        hideLineEditor();
}

void NCEditor::eventEnter()
{
    // Passing the mode in force makes editLine accept. One Enter thus opens the current line and
    // the next one stores it.
    editLine(editMode ? editMode : 2);
}

void NCEditor::slotIns()
{
    // During an edit, editLine(1) would accept a running insert or discard the text of a running
    // mode 2 edit.
    if (!editMode)
        editLine(1);
}

void NCEditor::eventCancel()
{
    // Typed text has not reached lineList yet, so nothing is undone. A blank line that editLine
    // gave an empty program stays.
    editMode = 0;
    hideLineEditor();
}

void NCEditor::insertLine(const QString &text)
{
    // With row 3 current, the new line becomes row 3 and the old one, now row 4, is selected. The
    // next insert goes in at 4, so lines entered one after another keep their order. Without a
    // current row the line goes to the top.
    const int row = qMax(0, currentRow());
    lineList->insert(text, row);
    updateView();
    selectLine(row + 1);
}

void NCEditor::modifyLine(const QString &text)
{
    const int row = currentRow();
    if (row >= 0 && row < lineList->count())
        lineList->modify(text, row);
    updateView();
    selectLine(row);
}

QString NCEditor::removeQuestion(int selected)
{
    if (selected < 2)
        return tr("Are you sure to remove line?");
    return tr("Are you sure to remove") + QString::asprintf(" %d ", selected) + tr("lines") +
           tr("?");
}

void NCEditor::tryRemoveLine()
{
    const QString question = removeQuestion(listView ? listView->selectedItems().size() : 0);
    auto *box = new KMessageBox(&question, 0, false);
    // Nothing is removed yet: removeLine reads the selection itself when the box is accepted.
    connect(box, &KMessageBox::acceptedFirst, this, &NCEditor::removeLine);
    messageBox = box;
    box->show();
}

void NCEditor::slotDel()
{
    tryRemoveLine();
}

void NCEditor::removeRows(const QList<int> &rows)
{
    // Working from the highest row down keeps the remaining positions valid: 2, 5, 5 becomes 5, 2.
    // A row listed twice must go once only, or the line that moved into its place would be removed
    // too.
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int row : sorted) {
        lineList->currentLine = lineList->firstLine + row;
        lineList->removeCurrent();
    }
    lineList->currentLine = lineList->firstLine;
}

void NCEditor::removeLine()
{
    if (!listView)
        return;
    const QList<QListWidgetItem *> selected = listView->selectedItems();
    if (selected.isEmpty())
        return;
    // Items are turned into row numbers before updateView, which deletes the items.
    const int first = listView->row(selected.first());
    QList<int> rows;
    rows.reserve(selected.size());
    for (QListWidgetItem *item : selected)
        rows << listView->row(item);
    removeRows(rows);
    updateView();
    // If the rows at the end went, selectLine takes the last one left: removing row 9, the last of
    // ten, selects row 8.
    selectLine(first);
}

// --- Keys --------------------------------------------------------------------------------

void NCEditor::keyPressEvent(QKeyEvent *event)
{
    if (!isVisible()) {
        event->ignore();
        return;
    }
    // The keypad modifier is not in the mask, so + on the number pad zooms, while + typed with
    // Shift goes to the parent.
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        if (held) {
            event->ignore();
            return;
        }
        if (ncView)
            ncView->setScale(event->key() == Qt::Key_Plus ? 1.05 : 0.95, true);
        return;
    case Qt::Key_5:
        if (!held && ncView)
            ncView->setScale(0.95, false);
        return;
    case Qt::Key_F3:
        if (event->modifiers() == Qt::NoModifier)
            slotFileOpen();
        return;
    case Qt::Key_7:
    case Qt::Key_F2:
        slotFileSave();
        return;
    case Qt::Key_Escape:
        eventCancel();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        eventEnter();
        return;
    case Qt::Key_Insert:
        slotIns();
        return;
    case Qt::Key_Delete:
        tryRemoveLine();
        return;
    case Qt::Key_Up:
        moveSelection(-1);
        return;
    case Qt::Key_Down:
        moveSelection(1);
        return;
    case Qt::Key_PageUp:
        moveSelection(-PageRows);
        return;
    case Qt::Key_PageDown:
        moveSelection(PageRows);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool NCEditor::eventFilter(QObject *watched, QEvent *event)
{
    // The line editor keeps the keys that type; the editing and moving keys are the editor's.
    if (watched == lineEditor && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            keyPressEvent(key);
            // True keeps the line editor from handling the key a second time. Digits and Delete
            // are not listed above, so while editing they change the text instead of saving,
            // zooming or removing lines.
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
