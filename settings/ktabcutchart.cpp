/*
 * Passes the parent to QWidget and ignores the item argument.
 */
#include <settings/ktabcutchart.h>

KTabCutchart::KTabCutchart(QWidget *parent, KXmlItem *) : QWidget(parent) {}
