#include <app/flipwidget.h>

FlipWidget::FlipWidget(QWidget *parent) : QWidget(parent) {}

FlipWidget::FlipWidget(QWidget *parent, KXmlItem *) : QWidget(parent) {}
