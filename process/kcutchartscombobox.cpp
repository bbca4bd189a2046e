/*
 * Builds an ordinary combo box under parent and ignores the KXmlItem.
 */
#include <process/kcutchartscombobox.h>

KCutchartsComboBox::KCutchartsComboBox(QWidget *parent, KXmlItem *) : QComboBox(parent) {}
