#include <settings/ktabsupport.h>

KTabSupport::KTabSupport(QWidget *parent) : QWidget(parent) {}
