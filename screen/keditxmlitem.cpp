#include <screen/keditxmlitem.h>

#include <machine/zelglobals.h>

// A floating tool window rather than a popup: a popup would take the pointer grab, and the
// drag that moves the item runs on the button under the finger.
KEditXmlItem::KEditXmlItem(QWidget *parent, QWidget *widget, KXmlItem *item)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_widget(widget), m_item(item)
{
    // Closed by the user, it goes, so that EditXmlPopup never holds a closed editor.
    setAttribute(Qt::WA_DeleteOnClose);
}

KEditXmlItem::~KEditXmlItem()
{
    if (EditXmlPopup == this)
        EditXmlPopup = nullptr;
}

void KEditXmlItem::fillItem(QWidget *widget, KXmlItem *item, int mode)
{
    m_widget = widget;
    m_item = item;
    m_mode = mode;
}

void KEditXmlItem::movePosXY(int dx, int dy)
{
    m_moves.append(QPoint(dx, dy));
}
