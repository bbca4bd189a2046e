/*
 * Both constructors apply the style sheet, whether a text is given or not.
 */
#include <screen/hmistyle.h>
#include <screen/slabel.h>

SLabel::SLabel(QWidget *parent) : QLabel(parent)
{
    setStyleSheet(HMIStyle);
}

SLabel::SLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setStyleSheet(HMIStyle);
}
