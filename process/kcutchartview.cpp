/*
 * Builds a bare widget under parent and ignores the KXmlItem.
 */
#include <process/kcutchartview.h>

KCutchartView::KCutchartView(QWidget *parent, KXmlItem *) : QWidget(parent) {}
