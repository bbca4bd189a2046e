#include <cam/gui/ksawcutting.h>

KSawCutting::KSawCutting(QWidget *parent, KXmlItem *) : QWidget(parent) {}
