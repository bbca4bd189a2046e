#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Stand-ins for outside programs: a temporary folder put first on this process's PATH (the
// PATH before is restored afterwards) holding a stub per name. Each call of a stub is kept: its
// name, its arguments, what it read on standard input and its SSHPASS and LFTP_PASSWORD. A
// stub prints its text and exits with its code, or sleeps; a pass-through stub runs the
// program named after its leading options (as sshpass runs ssh).
class StubPrograms
{
public:
    struct Call {
        QString name;
        QStringList arguments;
        QByteArray input;
        QByteArray sshpass;
        QByteArray lftpPassword;
    };

    StubPrograms();
    ~StubPrograms();
    StubPrograms(const StubPrograms &) = delete;
    StubPrograms &operator=(const StubPrograms &) = delete;

    bool isReady() const { return m_dir.isValid(); }
    QString folder() const { return m_dir.path(); }

    // A stub `name` that reads its input, prints `output` and exits with `exitCode`; with
    // `sleepSeconds` above 0 it sleeps that long first, reading nothing.
    bool add(const QString &name, const QByteArray &output = QByteArray(), int exitCode = 0,
             int sleepSeconds = 0);
    // A stub `name` that records its call (reading no input) and runs its arguments after the
    // leading options as a program.
    bool addPassThrough(const QString &name);

    // Every call so far, in the order they began.
    QList<Call> calls() const;
    // The calls of these names only, in order.
    QList<Call> callsOf(const QStringList &names) const;

private:
    bool writeStub(const QString &name, const QByteArray &body);

    QTemporaryDir m_dir;
    QByteArray m_previousPath;
};
