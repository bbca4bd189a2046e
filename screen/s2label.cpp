/*
 * Both constructors apply the style sheet, with or without an initial text.
 */
#include <screen/hmistyle.h>
#include <screen/s2label.h>

S2Label::S2Label(QWidget *parent) : QLabel(parent)
{
    setStyleSheet(HMIStyle);
}

S2Label::S2Label(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setStyleSheet(HMIStyle);
}
