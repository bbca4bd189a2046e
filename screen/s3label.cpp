/*
 * Passes text and parent to QLabel, then applies the style sheet.
 */
#include <screen/hmistyle.h>
#include <screen/s3label.h>

S3Label::S3Label(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setStyleSheet(HMIStyle);
}
