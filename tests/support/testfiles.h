#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Small file helpers for tests that work on real folders.

// Writes the bytes to `path`, creating the missing folders. False when it cannot.
bool writeTestFile(const QString &path, const QByteArray &bytes);
// The whole file, or a null array when it cannot be read.
QByteArray readTestFile(const QString &path);
// Every entry below `root`, hidden ones included, as paths relative to it, sorted; folders end
// with "/" and symbolic links with "@".
QStringList listTree(const QString &root);

// Points HOME and the working directory at the given folders for its lifetime.
class ScopedHomeAndWorkingDir
{
public:
    ScopedHomeAndWorkingDir(const QString &home, const QString &workingDir);
    ~ScopedHomeAndWorkingDir();
    ScopedHomeAndWorkingDir(const ScopedHomeAndWorkingDir &) = delete;
    ScopedHomeAndWorkingDir &operator=(const ScopedHomeAndWorkingDir &) = delete;

private:
    QByteArray m_home;
    bool m_hadHome;
    QString m_workingDir;
};
