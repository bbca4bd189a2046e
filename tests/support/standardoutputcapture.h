#pragma once

#include <QByteArray>
#include <QTemporaryFile>

#include <cstdio>
#include <iostream>
#include <unistd.h>

// The standard output (C stdio and std::cout) while it lives goes to a temporary file, read
// back by text().
class StandardOutputCapture
{
public:
    StandardOutputCapture()
    {
        flush();
        m_file.open();
        m_saved = ::dup(1);
        ::dup2(m_file.handle(), 1);
    }
    ~StandardOutputCapture() { restore(); }
    StandardOutputCapture(const StandardOutputCapture &) = delete;
    StandardOutputCapture &operator=(const StandardOutputCapture &) = delete;

    QByteArray text()
    {
        restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    static void flush()
    {
        std::cout.flush();
        std::fflush(stdout);
    }
    void restore()
    {
        if (m_saved < 0)
            return;
        flush();
        ::dup2(m_saved, 1);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};
