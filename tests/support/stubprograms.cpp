/*
 * Puts bash scripts in front of the real programs on PATH and reads back what they were called
 * with. Every script starts with the same recording part, which claims the next free number by
 * creating a folder, since mkdir fails if another call already has it. The body that add() or
 * addPassThrough() appends then runs with $call pointing at that folder. calls() rebuilds the list
 * from these folders each time it is asked.
 */
#include <support/stubprograms.h>

#include <QDir>
#include <QFile>

namespace
{
// Records the call in a folder of its own, numbered in the order the calls began.
const char StubRecordCall[] = R"stub(#!/bin/bash
calls="$(dirname "$0")/calls"
mkdir -p "$calls"
n=0
until mkdir "$calls/$(printf %06d $n)" 2>/dev/null; do n=$((n + 1)); done
call="$calls/$(printf %06d $n)"
printf '%s\n' "$(basename "$0")" > "$call/name"
for a in "$@"; do printf '%s\n' "$a"; done > "$call/argv"
printf '%s' "${SSHPASS-}" > "$call/sshpass"
printf '%s' "${LFTP_PASSWORD-}" > "$call/lftp_password"
: > "$call/stdin"
)stub";
} // namespace

StubPrograms::StubPrograms() : m_previousPath(qgetenv("PATH"))
{
    // The earlier PATH stays behind the stub folder, because the scripts themselves need mkdir,
    // cat and the like from it.
    qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + m_previousPath);
}

StubPrograms::~StubPrograms()
{
    qputenv("PATH", m_previousPath);
}

bool StubPrograms::writeStub(const QString &name, const QByteArray &body)
{
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(QByteArray(StubRecordCall) + body);
    file.close();
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                               | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                               | QFileDevice::ExeGroup);
}

bool StubPrograms::add(const QString &name, const QByteArray &output, int exitCode,
                       int sleepSeconds)
{
    QFile text(m_dir.filePath(name + QStringLiteral(".out")));
    if (!text.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    text.write(output);
    text.close();
    QByteArray body;
    // exec replaces the shell with sleep under the same process id, so the lines appended after it
    // are not reached.
    if (sleepSeconds > 0)
        body += "exec sleep " + QByteArray::number(sleepSeconds) + "\n";
    // Input is drained up to its end before anything is printed. The output comes from a file
    // beside the script, so its bytes need no shell quoting.
    body += "cat > \"$call/stdin\"\ncat \"$0.out\"\nexit " + QByteArray::number(exitCode) + "\n";
    return writeStub(name, body);
}

bool StubPrograms::addPassThrough(const QString &name)
{
    // "${1#-}" differs from "$1" only when the argument starts with a dash, so "-e ssh host" drops
    // "-e" and runs "ssh host". The loop stops at the first word without a dash.
    return writeStub(name, "while [ $# -gt 0 ] && [ \"${1#-}\" != \"$1\" ]; do shift; done\n"
                           "exec \"$@\"\n");
}

QList<StubPrograms::Call> StubPrograms::calls() const
{
    QList<Call> out;
    const QDir root(m_dir.filePath(QStringLiteral("calls")));
    // Six-digit zero padding makes name order equal call order: 000009 sorts before 000010.
    const QStringList entries = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        const QDir call(root.filePath(entry));
        auto read = [&call](const char *file) {
            QFile f(call.filePath(QLatin1String(file)));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        Call c;
        c.name = QString::fromUtf8(read("name")).trimmed();
        const QString argv = QString::fromUtf8(read("argv"));
        // Each argument was written with a newline after it, so "a\nb\n" splits into "a", "b" and
        // an empty tail, which is removed. A call without arguments likewise ends as an empty
        // list.
        c.arguments = argv.split(QLatin1Char('\n'));
        if (!c.arguments.isEmpty() && c.arguments.last().isEmpty())
            c.arguments.removeLast();
        c.input = read("stdin");
        c.sshpass = read("sshpass");
        c.lftpPassword = read("lftp_password");
        out << c;
    }
    return out;
}

QList<StubPrograms::Call> StubPrograms::callsOf(const QStringList &names) const
{
    QList<Call> out;
    for (const Call &c : calls()) {
        if (names.contains(c.name))
            out << c;
    }
    return out;
}
