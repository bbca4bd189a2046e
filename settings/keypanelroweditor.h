#pragma once

#include <QWidget>

class KSvgButton;
class KomboBox;
class QAbstractItemModel;
class QCheckBox;
class QLineEdit;
class QSpinBox;
struct k2tabserialkey_item_t;

// KeyPanelRowEditor: the widgets of one key row of the key panel page in a line, aligned left
// and top: the key number (140 wide, -1 to 10000), the Pressed, Released and Shift boxes (70
// each), the press selector above the release selector and the press parameter above the
// release parameter (250 each, the selectors on the catalogue's labels), the remove button
// ("check/cancel", 20 by 20). It shows the row it is bound to and writes every edit into that
// row at once; the release selector and field are shown while the row's Pressed and Released
// are both checked. Made, bound and placed by KeyPanelRowsView, its parent. GUI thread.
class KeyPanelRowEditor : public QWidget
{
    Q_OBJECT

public:
    // Widths in pixels, which the key table's header takes too.
    static constexpr int CodeWidth = 140;
    static constexpr int BoxWidth = 70;
    static constexpr int FieldWidth = 250;
    static constexpr int RemoveSide = 20;
    // The key number's range; -1 marks a row not in use.
    static constexpr int CodeNone = -1;
    static constexpr int CodeMax = 10000;

    KeyPanelRowEditor(QAbstractItemModel *labels, QWidget *parent);

    // The widgets set from `row` without signals (only what differs, so that a field being
    // typed in keeps its cursor); nullptr binds none and leaves the widgets as they are.
    void bind(k2tabserialkey_item_t *row);
    k2tabserialkey_item_t *row() const { return m_row; }
    // The release selector and field shown or hidden.
    void showRelease(bool shown);
    // The widgets that take the focus put after `previous` in the tab order, in their line's
    // order; the last of them. With no `previous` the first stays where it is.
    QWidget *setTabOrderAfter(QWidget *previous);

    QSpinBox *code = nullptr;
    QCheckBox *pressed = nullptr;
    QCheckBox *released = nullptr;
    QCheckBox *shift = nullptr;
    KomboBox *pressSlot = nullptr;
    KomboBox *releaseSlot = nullptr;
    QLineEdit *pressParam = nullptr;
    QLineEdit *releaseParam = nullptr;
    KSvgButton *removeButton = nullptr;

signals:
    // The operator changed the key number or the Pressed or Released box.
    void displayChanged();

private:
    k2tabserialkey_item_t *m_row = nullptr;
};
