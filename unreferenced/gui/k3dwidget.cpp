#include <unreferenced/gui/k3dwidget.h>

K3DWidget::K3DWidget(QWidget *parent) : QWidget(parent) {}

K3DWidget::~K3DWidget() = default;
