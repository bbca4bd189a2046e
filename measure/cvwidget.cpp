#include <measure/cvwidget.h>

CVWidget::CVWidget(QWidget *parent, QXmlStreamAttributes &) : QWidget(parent) {}
