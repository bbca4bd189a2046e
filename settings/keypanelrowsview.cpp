#include <settings/k2tabserialkey_item_t.h>
#include <settings/keypanelroweditor.h>
#include <settings/keypanelrowsview.h>

#include <screen/ksvgbutton.h>

#include <QApplication>
#include <QButtonGroup>
#include <QHash>
#include <QLayout>
#include <QMap>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringListModel>
#include <algorithm>

KeyPanelRowsView::KeyPanelRowsView(const QList<k2tabserialkey_item_t *> *rows,
                                   const QStringList &labels, QButtonGroup *removeGroup,
                                   QScrollArea *area, QWidget *parent)
    : QWidget(parent), m_rows(rows), m_labels(new QStringListModel(labels, this)),
      m_removeGroup(removeGroup), m_area(area)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_tops.append(0);
    // Scrolling moves the page under the view's parent; the view hears of it from the bars.
    QScrollBar *bar = m_area->verticalScrollBar();
    m_scrolled = connect(bar, &QScrollBar::valueChanged, this, &KeyPanelRowsView::refresh);
    m_resized = connect(bar, &QScrollBar::rangeChanged, this, &KeyPanelRowsView::refresh);
}

KeyPanelRowsView::~KeyPanelRowsView()
{
    // While the page goes, its scroll bar may still move after the view's editors are gone.
    disconnect(m_scrolled);
    disconnect(m_resized);
}

KeyPanelRowEditor *KeyPanelRowsView::newEditor()
{
    auto *editor = new KeyPanelRowEditor(m_labels, this);
    editor->hide();
    connect(editor, &KeyPanelRowEditor::displayChanged, this, &KeyPanelRowsView::displayChanged);
    m_editors << editor;
    return editor;
}

bool KeyPanelRowsView::measure()
{
    // Every editor has the same widgets: one that is never shown gives the heights of all
    // rows. (Its layout is activated after each change: the inner columns keep their sizes
    // until then.)
    if (!m_gauge) {
        m_gauge = new KeyPanelRowEditor(m_labels, this);
        m_gauge->hide();
    }
    m_gauge->ensurePolished();
    m_gauge->showRelease(true);
    m_gauge->layout()->activate();
    const int twoLines = m_gauge->sizeHint().height();
    m_gauge->showRelease(false);
    m_gauge->layout()->activate();
    const int oneLine = m_gauge->sizeHint().height();
    const int width = m_gauge->minimumSizeHint().width();
    const bool changed = oneLine != m_oneLine || twoLines != m_twoLines || width != m_width;
    m_oneLine = oneLine;
    m_twoLines = twoLines;
    m_width = width;
    return changed;
}

int KeyPanelRowsView::heightOf(const k2tabserialkey_item_t *row) const
{
    return row->pressed && row->released ? m_twoLines : m_oneLine;
}

void KeyPanelRowsView::rowsChanged()
{
    if (!m_gauge)
        measure();
    const QLayout *layout = parentWidget() ? parentWidget()->layout() : nullptr;
    m_spacing = layout ? qMax(0, layout->spacing()) : 0;
    const int count = m_rows->size();
    m_tops.resize(count + 1);
    int top = 0;
    for (int i = 0; i < count; ++i) {
        m_tops[i] = top;
        top += heightOf(m_rows->at(i)) + m_spacing;
    }
    m_tops[count] = count ? top - m_spacing : 0;
    updateGeometry();
    // Without rows the view takes no place, and the table's spacing around it none either.
    setVisible(count > 0);
    refresh();
}

QSize KeyPanelRowsView::sizeHint() const
{
    return QSize(m_width, m_tops.last());
}

QSize KeyPanelRowsView::minimumSizeHint() const
{
    return sizeHint();
}

void KeyPanelRowsView::refresh()
{
    // (Rows added in a batch the page has not reported yet wait for rowsChanged.)
    const int count = qMin(m_rows->size(), m_tops.size() - 1);
    // The rows in view: from the one under the area's top edge to the one under its bottom.
    int first = 0;
    int last = -1;
    if (isVisible() && count > 0) {
        const QWidget *port = m_area->viewport();
        const QRect seen = port->isAncestorOf(this)
                               ? QRect(mapFrom(port, QPoint(0, 0)), port->size())
                               : visibleRegion().boundingRect();
        const auto begin = m_tops.constBegin();
        const auto end = begin + count;
        first = qMax(0, int(std::upper_bound(begin, end, seen.top()) - begin) - 1);
        last = int(std::lower_bound(begin, end, seen.top() + seen.height()) - begin) - 1;
        // And one more row on either side, so that Tab and Shift+Tab reach the next row, which
        // the area then scrolls into view.
        first = qMax(0, first - 1);
        last = qMin(count - 1, last + 1);
    }
    QHash<const k2tabserialkey_item_t *, int> wanted;
    for (int i = first; i <= last; ++i)
        wanted.insert(m_rows->at(i), i);

    // Editors keep rows still in view, and the focused one its row while the row exists.
    const QWidget *focus = QApplication::focusWidget();
    QHash<KeyPanelRowEditor *, int> bound;
    QHash<const k2tabserialkey_item_t *, KeyPanelRowEditor *> shown;
    QList<KeyPanelRowEditor *> spare;
    for (KeyPanelRowEditor *editor : qAsConst(m_editors)) {
        const k2tabserialkey_item_t *row = editor->row();
        int at = row ? wanted.value(row, -1) : -1;
        if (at < 0 && row && focus && editor->isAncestorOf(focus) && isVisible())
            at = m_rows->indexOf(editor->row());
        if (at >= 0 && !shown.contains(row)) {
            bound.insert(editor, at);
            shown.insert(row, editor);
        } else {
            spare << editor;
        }
    }
    for (int i = first; i <= last; ++i) {
        if (shown.contains(m_rows->at(i)))
            continue;
        KeyPanelRowEditor *editor = spare.isEmpty() ? newEditor() : spare.takeLast();
        bound.insert(editor, i);
        shown.insert(m_rows->at(i), editor);
    }

    // Unbound before hidden: a spin box that loses the focus may still report a value.
    for (KeyPanelRowEditor *editor : qAsConst(spare)) {
        editor->bind(nullptr);
        editor->hide();
        m_removeGroup->removeButton(editor->removeButton);
    }
    QMap<int, KeyPanelRowEditor *> inOrder;
    for (auto it = bound.constBegin(); it != bound.constEnd(); ++it) {
        KeyPanelRowEditor *editor = it.key();
        const int i = it.value();
        editor->bind(m_rows->at(i));
        editor->setGeometry(0, m_tops.at(i), width(), heightOf(m_rows->at(i)));
        if (editor->removeButton->group() != m_removeGroup)
            m_removeGroup->addButton(editor->removeButton);
        editor->show();
        inOrder.insert(i, editor);
    }
    // Tab goes from row to row, whichever editors show them.
    QWidget *previous = nullptr;
    for (KeyPanelRowEditor *editor : qAsConst(inOrder))
        previous = editor->setTabOrderAfter(previous);
}

KeyPanelRowEditor *KeyPanelRowsView::editorOf(int index)
{
    if (index < 0 || index >= qMin(m_rows->size(), m_tops.size() - 1) || !isVisible())
        return nullptr;
    // Layouts still pending from the last change first, so that the view stands where it is
    // shown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const int height = heightOf(m_rows->at(index));
    const QPoint at = mapTo(m_area->widget(), QPoint(0, m_tops.at(index) + height / 2));
    m_area->ensureVisible(at.x(), at.y(), 0, height / 2 + 1);
    refresh();
    for (KeyPanelRowEditor *editor : qAsConst(m_editors)) {
        if (editor->row() == m_rows->at(index))
            return editor;
    }
    return nullptr;
}

k2tabserialkey_item_t *KeyPanelRowsView::rowOfButton(const QAbstractButton *button) const
{
    for (KeyPanelRowEditor *editor : m_editors) {
        if (editor->removeButton == button)
            return editor->row();
    }
    return nullptr;
}

void KeyPanelRowsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shown in its window at last, the view may have taken another font or style.
    if (measure())
        rowsChanged();
    else
        refresh();
}

void KeyPanelRowsView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) && m_gauge &&
        measure())
        rowsChanged();
}

void KeyPanelRowsView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    refresh();
}

void KeyPanelRowsView::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    refresh();
}

void KeyPanelRowsView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refresh();
}
