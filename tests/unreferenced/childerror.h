#pragma once

#include <QByteArray>

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// Runs `call` in a forked child whose standard error is caught: for the calls that end the
// program. The child's exit status is the call's, or 0 when it returns; a child ended by a
// signal (qFatal aborts) reports -1.
struct ChildError {
    QByteArray text;
    int status = 0;
};

inline ChildError runInChild(const std::function<void()> &call)
{
    ChildError result;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {"no pipe", -2};
    const pid_t child = ::fork();
    if (child < 0)
        return {"no fork", -2};
    if (child == 0) {
        ::dup2(pipeEnds[1], 2);
        ::close(pipeEnds[0]);
        call();
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    char buffer[512];
    ssize_t got = 0;
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        result.text.append(buffer, int(got));
    ::close(pipeEnds[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return {"no child", -2};
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
