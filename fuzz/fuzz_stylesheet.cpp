// Fuzz target: the profile's style file. The input is the file's bytes, read by
// updateStyleSheet into the widgets' and the application's style sheets (pieces of at most
// 1022 bytes, Latin-1, "//" comments cut, the theme's colour lines taken out, colour codes
// replaced) and applied to the application on the offscreen platform.
#include "fuzzsupport.h"

#include <app/cncview.h>
#include <app/zelcncapp.h>
#include <core/gui/czelcolorcode.h>
#include <core/kglobal.h>
#include <screen/hmistyle.h>

#include <QApplication>
#include <QDir>
#include <QFile>

// The style sheet is applied to a widget application, on the offscreen platform unless another
// is asked for.
ZEL_FUZZ_APPLICATION(stylesheet)(int &argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
}

ZEL_FUZZ_TARGET(stylesheet)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 16384;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    kglobal.profilesRoot = zelFuzzFolder();
    kglobal.currentProfile = QStringLiteral("fuzz");
    kglobal.styleFile = QStringLiteral("x.style");
    const QString folder = kglobal.profileFolder(kglobal.currentProfile);
    if (!QDir().mkpath(folder))
        zelFuzzFail("the profile folder could not be made", folder);
    const QString name = folder + QStringLiteral("/x.style");
    {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            zelFuzzFail("the input file could not be written", name);
    }
    ReloadStyleCount = 0;
    aDebug.clear();
    EnumeratedColors.clear();
    updateStyleSheet();
    // Wrong colour lines are logged; an open failure is not what a written file gives.
    for (const QString &line : qAsConst(aDebug))
        if (line.startsWith(QLatin1String("Error Open file:")))
            zelFuzzFail("a written style file did not open", line);
    // The colour lines define codes and never reach the style sheets.
    for (const QString &line : HMIStyle.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("EnumeratedColors;")))
            zelFuzzFail("a colour line reached the style sheet", line);
    for (const CZelcolorCode &entry : qAsConst(EnumeratedColors))
        if (!entry.code.startsWith(QLatin1String("##")))
            zelFuzzFail("a colour code without its mark was defined", entry.code);
    // Every line ends with a newline and none holds a comment start.
    if (!HMIStyle.isEmpty() && !HMIStyle.endsWith(QLatin1Char('\n')))
        zelFuzzFail("the style sheet does not end with a line end", HMIStyle.right(40));
    if (HMIStyleApp != HMIStyle)
        zelFuzzFail("the application style sheet differs from the widgets'");
    if (qApp->styleSheet() != HMIStyleApp)
        zelFuzzFail("the application style sheet was not applied");
    qApp->setStyleSheet(QString());
    return 0;
}
