// The main of every test executable: runs each registered test class. A test may take over the
// start by defining zelTestChildMain (used to run code in a child process).
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cstdio>
// A target whose libraries bring QtGui without needing it (the core object's) runs on the plain
// core application, as the program's engines do.
#if defined(ZEL_TEST_CORE_APPLICATION)
using ZelTestApplication = QCoreApplication;
#elif defined(QT_WIDGETS_LIB)
#include <QApplication>
using ZelTestApplication = QApplication;
#elif defined(QT_GUI_LIB)
#include <QGuiApplication>
using ZelTestApplication = QGuiApplication;
#else
using ZelTestApplication = QCoreApplication;
#endif

// Weak default: executables that need a child mode define their own.
__attribute__((weak)) int zelTestChildMain(int, char **)
{
    return -1;
}

int main(int argc, char **argv)
{
    const int child = zelTestChildMain(argc, argv);
    if (child >= 0)
        return child;
#if defined(ZEL_TEST_NEEDS_DISPLAY)
    // Screenshot tests want an X server (xvfb-run -a) or a platform named outright; CTest
    // counts 77 as skipped.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        fprintf(stderr, "No X server: run this test under xvfb-run -a.\n");
        return 77;
    }
#endif
    ZelTestApplication app(argc, argv);
    // ZEL_TEST_CLASS=TstName runs that class alone, so that its functions can be named.
    const QByteArray only = qgetenv("ZEL_TEST_CLASS");
    int failures = 0;
    for (const ZelTestEntry &entry : zelTestRegistry())
        if (only.isEmpty() || only == entry.name)
            failures += entry.run(argc, argv) != 0 ? 1 : 0;
    return failures;
}
