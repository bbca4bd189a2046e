/*
 * Sets the style sheet on the list itself, so its child widgets follow it.
 */
#include <screen/hmistyle.h>
#include <screen/klistwidget.h>

KListWidget::KListWidget(QWidget *parent) : QListWidget(parent)
{
    setStyleSheet(HMIStyle);
}
