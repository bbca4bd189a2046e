#pragma once

#include <QPoint>
#include <QPointer>
#include <QVector>
#include <QWidget>

class KXmlItem;

// KEditXmlItem: the editor of one screen item (its position, size and attributes) that a
// widget opens in screen-edit mode. One editor exists for the whole program at a time, kept in
// the global EditXmlPopup; it clears that pointer when it is destroyed. This form keeps what
// it was asked: the widget and item it was filled for and the offsets the item was moved by.
// Owned by whoever made it (the button that opened it deletes it on the next press). GUI
// thread.
class KEditXmlItem : public QWidget
{
    Q_OBJECT

public:
    KEditXmlItem(QWidget *parent, QWidget *widget, KXmlItem *item);
    ~KEditXmlItem() override;

    // Fills the editor for `widget` and its screen item; `mode` says who opened it (2 a
    // skinned button).
    void fillItem(QWidget *widget, KXmlItem *item, int mode);
    // Moves the edited screen item by a pixel offset.
    void movePosXY(int dx, int dy);

    QWidget *widget() const { return m_widget; }
    KXmlItem *item() const { return m_item; }
    int mode() const { return m_mode; }
    // The offsets of every movePosXY call, in order.
    const QVector<QPoint> &moves() const { return m_moves; }

private:
    QPointer<QWidget> m_widget;
    KXmlItem *m_item = nullptr;
    int m_mode = 0;
    QVector<QPoint> m_moves;
};
