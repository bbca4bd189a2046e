#include <app/flipwidget.h>

FlipWidget::FlipWidget(QWidget *parent) : QWidget(parent) {}
