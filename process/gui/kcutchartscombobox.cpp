#include <process/gui/kcutchartscombobox.h>

KCutchartsComboBox::KCutchartsComboBox(QWidget *parent, KXmlItem *) : QComboBox(parent) {}
