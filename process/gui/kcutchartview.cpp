#include <process/gui/kcutchartview.h>

KCutchartView::KCutchartView(QWidget *parent, KXmlItem *) : QWidget(parent) {}
