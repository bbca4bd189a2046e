/*
 * Constructs a widget under the given parent; the KXmlItem argument is ignored.
 */
#include <cam/ksawcutting.h>

KSawCutting::KSawCutting(QWidget *parent, KXmlItem *) : QWidget(parent) {}
