#include <app/cncview.h>

#include <core/gui/czelcolorcode.h>
#include <core/kglobal.h>
#include <machine/zelglobals.h>
#include <screen/hmistyle.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>

QString HMIStyleApp;
extern int ReloadStyleCount;

QString readStyleSheet(QIODevice &device)
{
    QString text;
    for (;;) {
        // At most 1022 bytes and the line end: a longer line goes on in the next piece.
        const QByteArray piece = device.readLine(1023);
        if (piece.isEmpty())
            break;
        QString line = QString::fromLatin1(piece);
        const int comment = line.indexOf(QLatin1String("//"));
        if (comment >= 0)
            line.truncate(comment);
        line = line.simplified();
        if (!line.isEmpty())
            text += line + QLatin1Char('\n');
    }
    return text;
}

void updateStyleSheet()
{
    const QString path =
        kglobal.profilesRoot + QLatin1Char('/') + kglobal.currentProfile + QLatin1Char('/') +
        kglobal.styleFile;
    if (!QFileInfo::exists(path))
        return;
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        aDebug << QStringLiteral("Error Open file:") + path;
        return;
    }
    // The theme's colour lines are no style sheet rules: they give the codes the profile's
    // scheme leaves out their colours before the rules' codes are resolved.
    QStringList refused;
    HMIStyle = takeThemeColors(readStyleSheet(file), &refused);
    for (const QString &line : qAsConst(refused))
        aDebug << QStringLiteral("Wrong colour line in ") + path + QStringLiteral(": ") + line;
    replaceCodeColor2RGB(HMIStyle);
    HMIStyleApp = HMIStyle;
    if (IsReloadStyle || ReloadStyleCount == 0) {
        if (qApp)
            qApp->setStyleSheet(HMIStyleApp);
        ++ReloadStyleCount;
    }
}
