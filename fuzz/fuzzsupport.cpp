/*
 * Keeps a map from target name to input function and application maker, filled by static
 * registration objects, and prepares the process on the first zelFuzzStart. Later calls of that
 * function return at once, so an application maker has to be chosen before the first one. Failed
 * checks and critical log lines both end in abort.
 */
#include "fuzzsupport.h"

#include <core/kmessage.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <map>

static bool s_log = false;

static void fuzzMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    const bool fatal = type == QtCriticalMsg || type == QtFatalMsg;
    if (s_log || fatal) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        std::fflush(stderr);
    }
    if (fatal)
        std::abort();
}

// Weak default: a target's libFuzzer program that draws defines its own and makes a GUI
// application.
__attribute__((weak)) QCoreApplication *zelFuzzApplication(int &argc, char **argv)
{
    return new QCoreApplication(argc, argv);
}

// Filled before main runs, by the registrations of the targets' files, and only read after.
static std::map<QString, ZelFuzzTarget> &fuzzTargets()
{
    // Built on first use: registrations in other files run during static initialisation, whose
    // order between files is not fixed, so a plain global map might not exist yet.
    static std::map<QString, ZelFuzzTarget> targets;
    return targets;
}

ZelFuzzRegistration::ZelFuzzRegistration(const char *name, ZelFuzzInput input)
{
    // Indexing creates the entry if needed, so a target's input and application may register in
    // either order and still share one entry.
    ZelFuzzTarget &target = fuzzTargets()[QString::fromLatin1(name)];
    if (target.input)
        zelFuzzFail("two fuzz targets of one name:", QString::fromLatin1(name));
    target.input = input;
}

ZelFuzzRegistration::ZelFuzzRegistration(const char *name, ZelFuzzApplicationMaker application)
{
    fuzzTargets()[QString::fromLatin1(name)].application = application;
}

const ZelFuzzTarget *zelFuzzTargetNamed(const QString &name)
{
    // An entry with only an application counts as not found. The returned pointer stays good when
    // more targets register, as std::map does not move its elements.
    const auto found = fuzzTargets().find(name);
    return found != fuzzTargets().end() && found->second.input ? &found->second : nullptr;
}

QStringList zelFuzzTargetNames()
{
    QStringList names;
    for (const auto &target : fuzzTargets())
        if (target.second.input)
            names << target.first;
    return names;
}

static ZelFuzzApplicationMaker s_application = zelFuzzApplication;

void zelFuzzUseApplication(ZelFuzzApplicationMaker application)
{
    s_application = application ? application : zelFuzzApplication;
}

void zelFuzzStart()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    s_log = qEnvironmentVariableIntValue("ZEL_FUZZ_LOG") != 0;
    qInstallMessageHandler(fuzzMessageHandler);
    setKMessageSink([](const QString &text, int level, bool) {
        if (s_log)
            std::fprintf(stderr, "kmessage(%d): %s\n", level, text.toLocal8Bit().constData());
    });
    if (!QCoreApplication::instance()) {
        // Static because QCoreApplication keeps references to argc and argv, which must outlive
        // this call.
        static int argc = 1;
        static char name[] = "zel_fuzz";
        static char *argv[] = {name, nullptr};
        // Lives to the end of the process, like the application of the program.
        s_application(argc, argv);
    }
}

QString zelFuzzFolder()
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        zelFuzzFail("no temporary folder", folder.errorString());
    return folder.path();
}

void zelFuzzFail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "fuzz target check failed: %s %s\n", what,
                 detail.toLocal8Bit().constData());
    std::fflush(stderr);
    std::abort();
}
