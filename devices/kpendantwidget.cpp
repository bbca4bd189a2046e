#include <devices/kpendantwidget.h>

KPendantWidget::KPendantWidget(QWidget *parent, QXmlStreamAttributes &) : KWidget(parent, true) {}
