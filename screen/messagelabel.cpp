/*
 * Both constructors put the shared style sheet on the label itself; the rest is plain QLabel.
 */
#include <screen/hmistyle.h>
#include <screen/messagelabel.h>

MessageLabel::MessageLabel(QWidget *parent) : QLabel(parent)
{
    setStyleSheet(HMIStyle);
}

MessageLabel::MessageLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setStyleSheet(HMIStyle);
}
