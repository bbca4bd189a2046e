#include <cam/gui/rotation3view.h>

Rotation3View::Rotation3View(QWidget *parent, KXmlItem *) : QWidget(parent) {}
