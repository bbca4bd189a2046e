// Fuzz target: the profile archive database file. The input is the file's bytes; the archive's
// readers run on it: the list of its entries, then the restore of every listed entry (at most
// four) into one profile folder. Readers leave the file byte for byte as it was and close
// their connection, and a restore writes nothing outside the profile folder it was given.
#include "fuzzsupport.h"

#include <core/kglobal.h>
#include <core/kmessage.h>
#include <core/profilearchive.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlDatabase>

static constexpr int MaxRestores = 4;

static QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        zelFuzzFail("the archive file went", path);
    return file.readAll();
}

ZEL_FUZZ_TARGET(profilearchive)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 1 << 20;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    setKMessageSink([](const QString &, int, bool) {});
    const QString archive = zelFuzzFolder() + QStringLiteral("/profiles.sqlite");
    const QByteArray input = zelFuzzBytes(data, size);
    zelFuzzWriteDatabase(archive, input);
    ProfilesArchive = archive;
    kglobal.profilesRoot = zelFuzzFolder() + QStringLiteral("/profiles");
    QDir(kglobal.profilesRoot).removeRecursively();

    QList<archived_profile_t> rows;
    readArchivedProfiles(&rows);
    if (QSqlDatabase::contains(QStringLiteral("db_profiles")))
        zelFuzzFail("the list left its connection");
    if (fileBytes(archive) != input)
        zelFuzzFail("the list changed the archive file");

    const QString restored = kglobal.profileFolder(QStringLiteral("restored"));
    for (int i = 0; i < rows.size() && i < MaxRestores; ++i) {
        DB2profile(rows.at(i).id, QStringLiteral("restored"));
        if (QSqlDatabase::contains(QStringLiteral("db_profiles")))
            QSqlDatabase::database(QStringLiteral("db_profiles"), false).close();
        QDirIterator walk(kglobal.profilesRoot,
                          QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                          QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            const QString path = walk.next();
            if (path != restored && !path.startsWith(restored + QLatin1Char('/')))
                zelFuzzFail("a restore wrote outside its profile folder", path);
        }
        if (fileBytes(archive) != input)
            zelFuzzFail("a restore changed the archive file");
    }
    return 0;
}
