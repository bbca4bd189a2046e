/*
 * Builds a list above a row holding its caption and repeating buttons, and connects the buttons to
 * slots that move or widen the list's selection. The widgets belong to the parent, which may
 * delete the list first, so the methods test the guarded list pointer before using it.
 */
#include <screen/ksvgbutton.h>
#include <screen/screenshared.h>
#include <screen/slabel.h>
#include <screen/zellistbox.h>

#include <QBoxLayout>
#include <QListWidget>

static KSvgButton *repeatingButton(QWidget *parent, const QString &skin)
{
    auto *button = new KSvgButton(parent, skin, ButtonSide);
    button->setFixedSize(ButtonSide, ButtonSide);
    button->addAutoRepeat();
    return button;
}

ZelListBox::ZelListBox(const QString &title, QWidget *parent, QBoxLayout *layout)
{
    auto *column = new QVBoxLayout;
    if (layout)
        layout->addLayout(column, 1);
    m_list = new QListWidget(parent);
    m_list->setSelectionMode(QAbstractItemView::ContiguousSelection);
    column->addWidget(m_list, 1);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    column->addLayout(row);

    m_caption = new SLabel(title, parent);
    m_caption->setWordWrap(true);
    m_caption->setFixedHeight(ButtonSide);
    m_caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(m_caption, 1);
    m_prev = repeatingButton(parent, QStringLiteral("arrow-up"));
    m_next = repeatingButton(parent, QStringLiteral("arrow-down"));
    m_all = repeatingButton(parent, QStringLiteral("button-all"));
    for (KSvgButton *button : {m_prev, m_next, m_all})
        row->addWidget(button);
    connect(m_prev, &QAbstractButton::pressed, this, &ZelListBox::selectPrev);
    connect(m_next, &QAbstractButton::pressed, this, &ZelListBox::selectNext);
    connect(m_all, &QAbstractButton::pressed, this, &ZelListBox::selectAll);
    // Nothing owns the column without a given layout, so it is deleted along with its nested row;
    // the widgets remain, since a layout does not own them.
    if (!layout)
        delete column;
}

ZelListBox::~ZelListBox()
{
    // The guarded pointer is null if the parent has already deleted the list, and the delete then
    // does nothing.
    delete m_list;
}

void ZelListBox::setHidden(bool hidden)
{
    if (m_list)
        m_list->setHidden(hidden);
    for (QWidget *widget : {static_cast<QWidget *>(m_caption), static_cast<QWidget *>(m_prev),
                            static_cast<QWidget *>(m_next), static_cast<QWidget *>(m_all)})
        widget->setHidden(hidden);
}

void ZelListBox::selectPrev()
{
    if (!m_list || m_list->count() == 0)
        return;
    // With no current row, currentRow() is -1 and this picks row 0.
    m_list->setCurrentRow(qMax(0, m_list->currentRow() - 1));
}

void ZelListBox::selectNext()
{
    if (!m_list || m_list->count() == 0)
        return;
    // In a list of 5, row 4 stays at 4.
    m_list->setCurrentRow(qMin(m_list->count() - 1, m_list->currentRow() + 1));
}

void ZelListBox::selectAll()
{
    if (m_list)
        m_list->selectAll();
}
