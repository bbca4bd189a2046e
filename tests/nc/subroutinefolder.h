#pragma once

#include <nc/cprogram.h>
#include <support/testfiles.h>

#include <QDir>
#include <QScopedPointer>

// Points the working directory at a folder and reads its subroutine folder; afterwards the
// folder of the old working directory is read again, so other tests see no bodies of it.
class ScopedSubroutineFolder
{
public:
    ScopedSubroutineFolder(CProgram &parser, const QString &folder)
        : m_parser(parser), m_dirs(new ScopedHomeAndWorkingDir(QDir::homePath(), folder))
    {
        m_parser.loadSubFolder();
    }
    ~ScopedSubroutineFolder()
    {
        m_dirs.reset();
        m_parser.loadSubFolder();
    }

private:
    CProgram &m_parser;
    QScopedPointer<ScopedHomeAndWorkingDir> m_dirs;
};
