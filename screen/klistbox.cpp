/*
 * Keeps the item pointer without reading it and styles the list together with its children.
 */
#include <screen/hmistyle.h>
#include <screen/klistbox.h>

KListBox::KListBox(QWidget *parent, KXmlItem *item_) : QListWidget(parent), item(item_)
{
    setStyleSheet(HMIStyle);
}
