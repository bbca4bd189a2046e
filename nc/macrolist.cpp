/*
 * Keeps the macro files in two parallel lists, where one index stands for the same macro in
 * macroNames and macroTexts. The constructor and a reload fill both through readFolder(), and the
 * finders search them under m_mutex. indexOf(), clearTexts() and readFolder() take no lock
 * themselves, because the mutex is not recursive and their callers may already hold it.
 */
#include <core/kglobal.h>
#include <core/kmessage.h>
#include <nc/macrolist.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutexLocker>

MacroList::MacroList(QObject *parent) : QObject(parent)
{
    QMutexLocker lock(&m_mutex);
    readFolder();
}

MacroList::~MacroList()
{
    clearTexts();
}

QString MacroList::macroFolder()
{
    return kglobal.profileFolder(kglobal.currentProfile) + QStringLiteral("/macros");
}

// Number 3 with letter M matches "M03" or "M3"; from 10 on both spellings are the same. The
// comparison is case-sensitive.
int MacroList::indexOf(char letter, int number) const
{
    const QString padded = QString::asprintf("%c%02d", letter, number);
    const QString plain = QString::asprintf("%c%d", letter, number);
    for (int i = 0; i < macroNames.size(); ++i)
        if (macroNames[i] == padded || macroNames[i] == plain)
            return i;
    return -1;
}

const QStringList *MacroList::findMacro(char letter, int number) const
{
    QMutexLocker lock(&m_mutex);
    const int i = indexOf(letter, number);
    return i < 0 ? nullptr : macroTexts[i];
}

const QStringList *MacroList::findMacro(const QString &name) const
{
    QMutexLocker lock(&m_mutex);
    const int i = macroNames.indexOf(name);
    return i < 0 ? nullptr : macroTexts[i];
}

QStringList MacroList::macroText(char letter, int number) const
{
    QMutexLocker lock(&m_mutex);
    const int i = indexOf(letter, number);
    // The result is built before the lock is released, so a reload cannot delete the list during
    // the copy.
    return i < 0 ? QStringList() : *macroTexts[i];
}

void MacroList::replaceMacro(const QString &name, const QStringList *lines)
{
    if (!lines)
        return;
    QMutexLocker lock(&m_mutex);
    // Matches the exact name: storing "M3" beside an existing "M03" appends a second entry, and
    // indexOf() still finds the first.
    const int i = macroNames.indexOf(name);
    if (i >= 0) {
        delete macroTexts[i];
        macroTexts[i] = new QStringList(*lines);
        return;
    }
    macroNames.append(name);
    macroTexts.append(new QStringList(*lines));
}

void MacroList::reloadMacros()
{
    QElapsedTimer clock;
    clock.start();
    {
        // One lock spans clearing and reading, so no finder meets a half-filled list; it ends
        // before the message is sent.
        QMutexLocker lock(&m_mutex);
        clearTexts();
        readFolder();
    }
    kmessage(QCoreApplication::translate("MacroList", "Macros reloaded") +
                 QString::asprintf(". (%d ms)", int(clock.elapsed())),
             1);
}

void MacroList::clearTexts()
{
    qDeleteAll(macroTexts);
    macroTexts.clear();
    macroNames.clear();
}

void MacroList::readFolder()
{
    const QString folder = macroFolder();
    const QStringList entries =
        QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &entry : entries) {
        QFile file(folder + QLatin1Char('/') + entry);
        if (!file.open(QIODevice::ReadOnly)) {
            qDebug() << "No Macro file:" << entry << folder;
            continue;
        }
        auto *lines = new QStringList;
        // Macro files are Latin-1, one byte a character, their lines ended by CR LF, LF or CR
        // alone; a line ends at a 0 byte too, and the empty lines go.
        const QByteArray bytes = file.readAll();
        int start = 0;
        // Running up to size() itself takes a last line without an end. "G0\r\nG1" gives "G0" at
        // 2, an empty piece at 3 and "G1" at 6.
        for (int i = 0; i <= bytes.size(); ++i) {
            if (i < bytes.size() && bytes.at(i) != '\n' && bytes.at(i) != '\r')
                continue;
            const int length = int(qstrnlen(bytes.constData() + start, uint(i - start)));
            if (length > 0)
                lines->append(QString::fromLatin1(bytes.constData() + start, length));
            start = i + 1;
        }
        if (lines->isEmpty()) {
            delete lines;
            continue;
        }
        macroNames.append(entry);
        macroTexts.append(lines);
    }
}
