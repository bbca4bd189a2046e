/*
 * Loads the bundled font files into Qt's font database and sets a font's monospaced family list
 * with its fallback.
 */
#include <screen/builtinfonts.h>

#include <QDebug>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

int installBuiltInFonts()
{
    static int installed = -1;
    if (installed >= 0)
        return installed;
    // Set before the loop, so the guard above also holds after a run that added nothing: failed
    // files are not tried again.
    installed = 0;
    const QDir folder(QStringLiteral(":/fonts"));
    const QStringList files =
        folder.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        if (QFontDatabase::addApplicationFont(folder.filePath(file)) < 0)
            qWarning() << "installBuiltInFonts: the font" << file << "could not be added";
        else
            ++installed;
    }
    return installed;
}

void setMonospaceFamily(QFont &font)
{
    const QStringList families{QStringLiteral("Droid Sans Mono"),
                               QStringLiteral("DejaVu Sans Mono")};
    font.setFamily(families.first());
    font.setFamilies(families);
}
