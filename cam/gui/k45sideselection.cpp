/*
 * Keeps a scrollable grid of cut rows in step with two lists, using only their sizes. A rebuild
 * notes the checked highlight id, deletes the old rows, adds new ones and looks the id up again.
 * Pressing the top button sets all highlights at once and signals once.
 */
#include <cam/gui/k45sideselection.h>

#include <screen/slabel.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

namespace
{

template <typename T> void deleteAll(QList<T *> &widgets)
{
    // Deleting a widget also takes it out of the grid and its button group, so only the pointers
    // are left to clear.
    qDeleteAll(widgets);
    widgets.clear();
}

} // namespace

K45SideSelection::K45SideSelection(QWidget *parent) : NWidget(parent)
{
    highlightGroup = new QButtonGroup(this);
    highlightGroup->setExclusive(false);
    sideGroup = new QButtonGroup(this);
    sideGroup->setExclusive(false);
    scrollArea = new QScrollArea(this);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setWidgetResizable(true);
    content = new NWidget;
    scrollArea->setWidget(content);
    grid = new QGridLayout(content);
    highlightAllButton = new QPushButton(tr("Highlight all"), content);
    grid->addWidget(highlightAllButton, 0, 0, 1, 3);
    connect(highlightAllButton, &QPushButton::pressed, this, &K45SideSelection::hl_all);
}

void K45SideSelection::updateList(QList<cut_k45_t *> *cuts45, QList<cut_k45_t *> *cuts180)
{
    if (!cuts45)
        return;
    const int n = cuts45->size();
    const int m = cuts180 ? cuts180->size() : 0;
    // Must be read before the rows go. Automatic ids count down from -2 and restart once the group
    // is empty, so -4 is the third row before and after; with two new rows the lookup gives null.
    const int checked = highlightGroup->checkedId();

    deleteAll(highlights45);
    deleteAll(sides45);
    deleteAll(numbers45);
    deleteAll(highlights180);
    deleteAll(sides180);
    deleteAll(numbers180);

    addRows(n, 1, numbers45, highlights45, sides45);
    addRows(m, n + 1, numbers180, highlights180, sides180);
    grid->setColumnStretch(3, 1);
    // The grid keeps a row's stretch after its widgets go, so the old one is reset, or a longer
    // list would show a gap there. With 3 and 2 cuts, rows 1 to 5 are filled and row 7 stretches.
    if (m_stretchRow >= 0)
        grid->setRowStretch(m_stretchRow, 0);
    m_stretchRow = n + m + 2;
    grid->setRowStretch(m_stretchRow, 1);

    if (checked != -1)
        if (QAbstractButton *again = highlightGroup->button(checked))
            again->setChecked(true);
}

void K45SideSelection::addRows(int count, int first, QList<SLabel *> &numbers,
                               QList<QRadioButton *> &highlights, QList<QCheckBox *> &sides)
{
    for (int i = 0; i < count; ++i) {
        const int row = first + i;
        auto *number = new SLabel(QString::number(row), content);
        grid->addWidget(number, row, 0);
        numbers.append(number);
        auto *highlight = new QRadioButton(content);
        // Not exclusive among themselves: radio buttons of one parent would be.
        highlight->setAutoExclusive(false);
        grid->addWidget(highlight, row, 1);
        highlightGroup->addButton(highlight);
        highlights.append(highlight);
        auto *side = new QCheckBox(content);
        grid->addWidget(side, row, 2);
        sideGroup->addButton(side);
        sides.append(side);
    }
}

void K45SideSelection::hl_all()
{
    highlightAll = !highlightAll;
    for (QRadioButton *button : qAsConst(highlights45))
        button->setChecked(highlightAll);
    for (QRadioButton *button : qAsConst(highlights180))
        button->setChecked(highlightAll);
    // Emitted after both loops, so a directly connected slot reads the final states.
    emit hl_changed(0);
}

void K45SideSelection::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    // No layout manages the scroll area, so it is sized by hand.
    scrollArea->resize(width(), height());
}
