#pragma once

// For a target that makes widgets: included by its one source file, it defines the application
// hook of fuzzsupport.h, a widget application on the offscreen platform unless another is asked
// for.
#include "fuzzsupport.h"

#include <QApplication>
#include <QSize>

#include <memory>

QCoreApplication *zelFuzzApplication(int &argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
}

// A new page of `Page`, a window of its own of `size`, shown (which builds and loads it).
template <class Page>
std::unique_ptr<Page> zelFuzzShownPage(const QSize &size = QSize(800, 600))
{
    std::unique_ptr<Page> page(new Page);
    page->resize(size);
    page->show();
    return page;
}
