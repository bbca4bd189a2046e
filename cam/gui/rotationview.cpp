#include <cam/gui/rotationview.h>

RotationView::RotationView(QWidget *parent, int, KXmlItem *) : QWidget(parent) {}

RotationView::RotationView(QWidget *parent, int, QXmlStreamAttributes &) : QWidget(parent) {}
