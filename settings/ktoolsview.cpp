#include <settings/ktoolsview.h>

KToolsView::KToolsView(QWidget *parent, KXmlItem *) : QWidget(parent) {}
