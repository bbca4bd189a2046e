/*
 * Writes, reads and lists real files for tests, and swaps HOME and the working directory for the
 * lifetime of a scope object.
 */
#include <support/testfiles.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

bool writeTestFile(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QByteArray readTestFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QStringList listTree(const QString &root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // Cuts off the root and one slash, so root must come without a trailing slash:
        // "/tmp/a/b/c" below "/tmp/a" becomes "b/c".
        QString relative = path.mid(root.size() + 1);
        // Links are tested first because isDir() follows them and would report a link to a folder
        // as a folder.
        if (info.isSymLink())
            relative += QLatin1Char('@');
        else if (info.isDir())
            relative += QLatin1Char('/');
        entries << relative;
    }
    // The iterator promises no order; sorting makes listings comparable.
    entries.sort();
    return entries;
}

// m_hadHome tells an unset HOME from an empty one, which qgetenv() alone does not make obvious, so
// the destructor can restore either state.
ScopedHomeAndWorkingDir::ScopedHomeAndWorkingDir(const QString &home, const QString &workingDir)
    : m_home(qgetenv("HOME")), m_hadHome(qEnvironmentVariableIsSet("HOME")),
      m_workingDir(QDir::currentPath())
{
    qputenv("HOME", QFile::encodeName(home));
    QDir::setCurrent(workingDir);
}

ScopedHomeAndWorkingDir::~ScopedHomeAndWorkingDir()
{
    QDir::setCurrent(m_workingDir);
    if (m_hadHome)
        qputenv("HOME", m_home);
    else
        qunsetenv("HOME");
}
