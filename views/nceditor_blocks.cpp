// The block of rows: its two ends marked at the current row, painted yellow, copied, removed
// and inserted after the current row.
#include <views/nceditor.h>

#include <nc/nclist.h>
#include <views/nclistview.h>
#include <views/ncview.h>

#include <QListWidgetItem>

static const QBrush &markBrush()
{
    static const QBrush yellow{QColor(QStringLiteral("yellow"))};
    return yellow;
}

void NCEditor::paintRow(int row, const QBrush &brush)
{
    QListWidgetItem *item = rowItem(row);
    // Only a change is written: a move of the current row repaints every row of a block.
    if (!item || item->background() == brush)
        return;
    // An empty value removes the role, so the view draws its own background again.
    if (brush.style() == Qt::NoBrush)
        item->setData(Qt::BackgroundRole, QVariant());
    else
        item->setBackground(brush);
}

void NCEditor::markBlockEnd(int &mark, unsigned bit)
{
    const int row = currentRow();
    // Only this end was marked before, so the mark moves: begin at row 2, then again at row 5,
    // makes row 2 plain and row 5 yellow.
    if (blockState == bit) {
        paintRow(mark, normalBrush);
    } else if (QListWidgetItem *item = rowItem(row)) {
        // A row already painted as marked does not give the plain background.
        if (item->background() != markBrush())
            normalBrush = item->background();
    }
    blockState |= bit;
    mark = row;
    if (!rowItem(row))
        return;
    paintRow(row, markBrush());
    if (blockState != 3)
        return;
    copyBuffer.clear();
    const int rows = listView->count();
    for (int r = 0; r < rows; ++r) {
        const bool inside = r >= blockBegin && r <= blockEnd;
        paintRow(r, inside ? markBrush() : normalBrush);
        if (inside)
            copyBuffer << lineList->text(r);
    }
    changeHighlight();
}

void NCEditor::selectionBegin()
{
    markBlockEnd(blockBegin, 1);
}

void NCEditor::selectionEnd()
{
    markBlockEnd(blockEnd, 2);
}

void NCEditor::refreshSelection()
{
    if (!listView)
        return;
    switch (blockState) {
    case 1:
        paintRow(blockBegin, markBrush());
        break;
    case 2:
        if (QListWidgetItem *item = rowItem(blockEnd))
            item->setSelected(true);
        break;
    case 3: {
        // The whole block is painted again because a refill of the list widget creates new items
        // without backgrounds.
        const int rows = listView->count();
        for (int r = 0; r < rows; ++r)
            paintRow(r, r >= blockBegin && r <= blockEnd ? markBrush() : normalBrush);
        break;
    }
    default:
        break;
    }
}

bool NCEditor::blockRows(int &first, int &last) const
{
    const int rows = listView ? listView->count() : lineList->count();
    // Begin -1 and end 12 in a list of 10 rows give 0 to 9.
    first = qMax(0, blockBegin);
    last = qMin(blockEnd, rows - 1);
    return first <= last;
}

void NCEditor::selectionRemove()
{
    if (blockState != 3)
        return;
    // Cleared first, so that the row changes below do not paint the old positions. copyBuffer
    // stays, which lets selectionInsert put the removed lines elsewhere.
    blockState = 0;
    int first = 0;
    int last = -1;
    if (blockRows(first, last)) {
        QList<int> rows;
        rows.reserve(last - first + 1);
        for (int r = first; r <= last; ++r)
            rows << r;
        removeRows(rows);
    }
    updateView();
    if (listView)
        listView->clearSelection();
    selectLine(blockBegin);
}

void NCEditor::selectionInsert()
{
    if (copyBuffer.isEmpty())
        return;
    // With row 4 current, three lines go to 5, 6 and 7 and row 8 is selected, or the last row if
    // there is none. Without a current row they go to the top.
    const int at = currentRow() + 1;
    for (int i = 0; i < copyBuffer.size(); ++i)
        lineList->insert(copyBuffer.at(i), at + i);
    updateView();
    blockState = 0;
    selectLine(at + copyBuffer.size());
}

void NCEditor::scheduleChanges()
{
    refreshSelection();
    editMode = 0;
    hideLineEditor();
    // Starting a running timer restarts it, so quick moves through the rows lead to one highlight
    // after the last.
    highlightTimer.start(HighlightDelayMs);
}

void NCEditor::changeHighlight()
{
    // Also cancels a pending call when markBlockEnd comes here directly.
    highlightTimer.stop();
    if (!listView)
        return;
    QList<int> rows;
    const QList<QListWidgetItem *> selected = listView->selectedItems();
    rows.reserve(selected.size());
    for (QListWidgetItem *item : selected)
        rows << listView->row(item);
    if (ncView)
        ncView->changeHighlight(rows);
}
