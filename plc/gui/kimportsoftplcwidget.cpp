/*
 * Adds nothing to KWidget but a fixed true as second argument.
 */
#include "kimportsoftplcwidget.h"

KImportSoftPLCWidget::KImportSoftPLCWidget(QWidget *parent) : KWidget(parent, true) {}
