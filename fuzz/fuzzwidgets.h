#pragma once

// For a target that makes widgets: included by its one source file, it defines the application
// hook of fuzzsupport.h, a widget application on the offscreen platform unless another is asked
// for.
#include "fuzzsupport.h"

#include <QApplication>

QCoreApplication *zelFuzzApplication(int &argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
}
