#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// SupportProfileRestore: what a profile archive from the support server may write, decided
// before anything of the profile changes. The whole archive is read and uncompressed first;
// it is refused whole when it is damaged (a record does not fit or does not uncompress), larger
// than the caps, or when a record's path is not "/" + profile folder + "/" + a path inside it.
// Stateless; any thread.
class SupportProfileRestore
{
public:
    // Uncompressed bytes one file, and all files together, may hold.
    static constexpr int FileCap = 64 * 1024 * 1024;
    static constexpr qint64 TotalCap = 64 * 1024 * 1024;

    // The parts of the profile the operator chose.
    struct Choice {
        bool screen = false;
        bool variables = false;
        bool macros = false;
        bool plc = false;
    };
    struct Write {
        // profiles root + the record's path.
        QString file;
        QByteArray data;
    };
    struct Plan {
        // False: the archive is refused and nothing may change.
        bool accepted = false;
        QList<Write> writes;
    };

    // Whether a record of `path` is written for `choice`. A file the screen choice passes over
    // sets `screenSkipped`.
    static bool chosen(const QString &path, const Choice &choice, bool *screenSkipped);
    // Whether `path` is "/", a profile folder's name, "/" and a relative path none of whose
    // parts is empty, "." or "..".
    static bool safePath(const QString &path);
    // The files `archive` writes below `profilesRoot` for `choice`, with the log lines of what
    // it skips or refuses.
    static Plan plan(const QByteArray &archive, const QString &profilesRoot, const Choice &choice);
};
