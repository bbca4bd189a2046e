#include <machine/macrofilewriter.h>

#include <core/kglobal.h>
#include <core/kmessage.h>
#include <machine/zelcnc.h>
#include <nc/macrolist.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

namespace
{

QString tr(const char *text)
{
    return QCoreApplication::translate("MacroFileWriter", text);
}

} // namespace

QString MacroFileWriter::macroFolder()
{
    return MacroList::macroFolder();
}

QString MacroFileWriter::plcFolder()
{
    return kglobal.profileFolder(kglobal.currentProfile) + QStringLiteral("/plc/hard");
}

bool MacroFileWriter::isMacroName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][0-9]+$"));
    return pattern.match(name).hasMatch();
}

bool MacroFileWriter::writeMacro(const QString &name, const QString &text, Reload reload)
{
    if (name.isEmpty()) {
        kmessage(tr("no macro name"), 1);
        return false;
    }
    if (!isMacroName(name)) {
        kmessage(tr("The macro name \"%1\" is not a letter followed by digits: nothing was "
                    "written.")
                     .arg(name),
                 1);
        return false;
    }
    if (!writeFile(macroFolder(), name, text))
        return false;
    if (reload == ReloadMacroList) {
        auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
        if (cnc && cnc->macroList())
            cnc->macroList()->reloadMacros();
    }
    return true;
}

bool MacroFileWriter::writePlcSource(const QString &fileName, const QString &text)
{
    return writeFile(plcFolder(), fileName, text);
}

bool MacroFileWriter::writeFile(const QString &folder, const QString &fileName, const QString &text)
{
    const QString path = folder + QLatin1Char('/') + fileName;
    const bool latin1 =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xff; });
    if (!latin1) {
        kmessage(
            tr("The text for %1 holds characters outside Latin-1: nothing was written.").arg(path),
            1);
        return false;
    }
    QString error;
    if (!QDir().mkpath(folder)) {
        error = tr("the folder cannot be made");
    } else {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            error = file.errorString();
        else {
            file.write(text.toLatin1());
            if (!file.commit())
                error = file.errorString();
        }
    }
    if (error.isEmpty())
        return true;
    qDebug() << "MacroFileWriter: cannot write" << path << error;
    kmessage(tr("Cannot write %1: %2").arg(path, error), 1);
    return false;
}
