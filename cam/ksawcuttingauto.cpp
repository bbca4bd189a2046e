/*
 * Constructs a widget by handing its parent to QWidget, nothing more.
 */
#include <cam/ksawcuttingauto.h>

KSawCuttingAuto::KSawCuttingAuto(QWidget *parent) : QWidget(parent) {}
