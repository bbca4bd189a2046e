#pragma once

#include <QList>
#include <QVector>
#include <QWidget>

class KeyPanelRowEditor;
class QAbstractButton;
class QButtonGroup;
class QScrollArea;
class QStringListModel;
struct k2tabserialkey_item_t;

// KeyPanelRowsView: the key rows of the key panel page, one under the other with the spacing
// of the layout the view sits in, the view as tall as all of them. Only the rows that the
// page's scroll area shows have widgets: a few KeyPanelRowEditor, bound to the rows in view
// and bound anew as the area scrolls or the rows change, so that a table of thousands of rows
// is built and laid out at the cost of a screenful. An editor holding the keyboard focus keeps
// its row while the row exists. The remove buttons of the bound editors are in the page's
// button group, the others not. Reads the page's row list, which the page owns; the view and
// its editors are the page's children. GUI thread.
class KeyPanelRowsView : public QWidget
{
    Q_OBJECT

public:
    KeyPanelRowsView(const QList<k2tabserialkey_item_t *> *rows, const QStringList &labels,
                     QButtonGroup *removeGroup, QScrollArea *area, QWidget *parent);
    ~KeyPanelRowsView() override;

    // The rows were added, removed, replaced or changed: their heights and the editors anew.
    void rowsChanged();
    // The editor showing row `index`, the area scrolled to it first; nullptr while the view is
    // not shown or for no such row.
    KeyPanelRowEditor *editorOf(int index);
    // The row whose editor's remove button is `button`; nullptr for none.
    k2tabserialkey_item_t *rowOfButton(const QAbstractButton *button) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The operator changed a row's key number, Pressed or Released.
    void displayChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The editors bound to the rows in view and placed; all free while hidden.
    void refresh();
    KeyPanelRowEditor *newEditor();
    // The row heights and the least width taken from an editor of their own; true when they
    // changed.
    bool measure();
    // A row's height, pixels: one line of selectors, or two while the release side shows.
    int heightOf(const k2tabserialkey_item_t *row) const;

    const QList<k2tabserialkey_item_t *> *m_rows;
    QStringListModel *m_labels;
    QButtonGroup *m_removeGroup;
    QScrollArea *m_area;
    QList<KeyPanelRowEditor *> m_editors;
    KeyPanelRowEditor *m_gauge = nullptr;
    // Each row's top, pixels from the view's top; one more entry at the end, the bottom of the
    // last row.
    QVector<int> m_tops;
    int m_spacing = 0;
    // A row's height with one line of selectors and with two; 0 until measured.
    int m_oneLine = 0;
    int m_twoLines = 0;
    int m_width = 0;
    QMetaObject::Connection m_scrolled;
    QMetaObject::Connection m_resized;
};
