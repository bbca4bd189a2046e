#include <measure/centringwizard.h>

CentringWizard::CentringWizard(QWidget *parent, int, KXmlItem *) : QWidget(parent) {}

CentringWizard::CentringWizard(QWidget *parent, int, QXmlStreamAttributes &) : QWidget(parent) {}
