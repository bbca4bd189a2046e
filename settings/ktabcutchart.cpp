#include <settings/ktabcutchart.h>

KTabCutchart::KTabCutchart(QWidget *parent) : QWidget(parent) {}
