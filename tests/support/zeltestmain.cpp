// The main of every test executable: runs each registered test class. A test may take over the
// start by defining zelTestChildMain (used to run code in a child process).
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cstdio>

// The suite tests with assertions on, whatever the build type (the top CMakeLists.txt).
#if defined(NDEBUG) || (defined(QT_NO_DEBUG) && !defined(QT_FORCE_ASSERTS))
#error "The test suite is built with assertions on: NDEBUG or QT_NO_DEBUG without QT_FORCE_ASSERTS"
#endif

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

// Defined by the executables that need a child mode; a weak reference, null in the others.
// Declared before any definition: this file comes first in its program's unity batch.
int zelTestChildMain(int argc, char **argv) __attribute__((weak));

int main(int argc, char **argv)
{
    if (zelTestChildMain) {
        const int child = zelTestChildMain(argc, argv);
        if (child >= 0)
            return child;
    }
#if defined(ZEL_TEST_NEEDS_DISPLAY)
    // Screenshot tests want an X server (xvfb-run -a) or a platform named outright; CTest
    // counts 77 as skipped.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        fprintf(stderr, "No X server: run this test under xvfb-run -a.\n");
        return 77;
    }
#endif
    ZelTestApplication app(argc, argv);
    return runZelTests(argc, argv);
}
