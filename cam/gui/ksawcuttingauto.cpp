#include <cam/gui/ksawcuttingauto.h>

KSawCuttingAuto::KSawCuttingAuto(QWidget *parent) : QWidget(parent) {}
