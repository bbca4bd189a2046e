/*
 * Turns a mouse press into a signal carrying the label's index.
 */
#include <screen/zellabel.h>

ZelLabel::ZelLabel(QWidget *parent, int index_) : SLabel(parent), index(index_) {}

void ZelLabel::mousePressEvent(QMouseEvent *)
{
    emit zelMousePressed(index);
}
