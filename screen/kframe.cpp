/*
 * Sets HMIStyle on the frame itself, so child widgets inherit its rules too.
 */
#include <screen/hmistyle.h>
#include <screen/kframe.h>

KFrame::KFrame(QWidget *parent) : QFrame(parent)
{
    setStyleSheet(HMIStyle);
}
