// The profile archive of the core object: the current profile stored in the archive database
// and packed as a ".prf" archive, the restore of an archived entry, and the restart of the
// interface with another profile (the keys Ctrl+Z, Ctrl+L and Ctrl+X and the radio choice).
#include <machine/zelcnc.h>

#include <core/kglobal.h>
#include <core/kmessage.h>
#include <core/profilearchive.h>
#include <core/profilearchivefile.h>
#include <core/profilewalk.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QVariant>

// The wait between the restart dialog's OK and the rebuild, so that the dialog has closed.
static const int ProfileRestartDelayMs = 100;

static const char ProfileArchiveConnection[] = "db_profiles";

// A name that would make a folder outside the profiles folder, or empty one that is not a
// profile, is refused before anything is requested. Control characters cannot be typed as a
// profile's name and only come from a damaged archive.
static bool refusedProfileName(const QString &name)
{
    bool control = false;
    for (const QChar c : name)
        control = control || c.category() == QChar::Other_Control;
    if (isProfileFolderName(name) && !control)
        return false;
    kmessage(ZelCNC::tr("Profile name not allowed: %1").arg(name), 1);
    return true;
}

// `slot` of the core object, while it lives.
static std::function<void()> profileArchiveSlot(ZelCNC *cnc, void (ZelCNC::*slot)())
{
    return [self = QPointer<ZelCNC>(cnc), slot] {
        if (self)
            (self.data()->*slot)();
    };
}

// The file's archive form, when the archive's 8-character fields can hold it.
static bool profileArchiveForm(const QString &path, const QByteArray &bytes, QString *relative,
                               QByteArray *packed)
{
    *relative = ProfileWalk::relativePath(kglobal.profilesRoot, path);
    *packed = qCompress(bytes, 9);
    if (relative->toUtf8().size() < ProfileArchiveFile::FieldLimit &&
        packed->size() < ProfileArchiveFile::FieldLimit)
        return true;
    qDebug() << "ZelCNC: left out of the archive, too large:" << relative->left(200)
             << relative->toUtf8().size() << packed->size();
    return false;
}

bool ZelCNC::profile2ba(QString folder, QByteArray *ba)
{
    return ProfileWalk::walk(folder, [ba](const QString &path, const QByteArray &bytes) {
        QString relative;
        QByteArray packed;
        if (profileArchiveForm(path, bytes, &relative, &packed))
            ProfileArchiveFile::appendRecord(ba, relative, packed);
    });
}

bool ZelCNC::profile2DB(QString folder, int id, QSqlDatabase *db, bool *insertFailed)
{
    return ProfileWalk::walk(folder, [id, db, insertFailed](const QString &path,
                                                            const QByteArray &bytes) {
        QString relative;
        QByteArray packed;
        if (!profileArchiveForm(path, bytes, &relative, &packed))
            return;
        qDebug() << relative << "file.size():" << bytes.size() << packed.size();
        QSqlQuery insert(*db);
        insert.prepare(QStringLiteral("INSERT INTO Profiles_Content (id, FileName, Path, "
                                      "Content, FileSize) VALUES (?, ?, ?, ?, ?)"));
        insert.addBindValue(id);
        insert.addBindValue(relative);
        insert.addBindValue(relative);
        insert.addBindValue(QString::fromLatin1(packed.toHex()));
        insert.addBindValue(bytes.size());
        if (!insert.exec()) {
            qDebug() << "(4)SQL-ERROR:" << insert.lastError().text();
            if (insertFailed)
                *insertFailed = true;
        }
    });
}

void ZelCNC::loadProfile()
{
    qDebug() << "ZelCNC::loadProfile()";
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (loadProfilePopup || !dialogs)
        return;
    loadProfilePopup =
        dialogs->openProfileArcLoad(profileArchiveSlot(this, &ZelCNC::loadProfileConfirmed));
}

void ZelCNC::saveProfile()
{
    qDebug() << "ZelCNC::saveProfile()";
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (saveProfilePopup || !dialogs)
        return;
    saveProfilePopup =
        dialogs->openProfileArcSave(profileArchiveSlot(this, &ZelCNC::saveProfileConfirmed));
}

void ZelCNC::reloadProfile()
{
    qDebug() << "ZelCNC::reloadProfile()";
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (reloadProfilePopup || !dialogs)
        return;
    reloadProfilePopup =
        dialogs->openRestartBox(profileArchiveSlot(this, &ZelCNC::reloadProfileConfirmed));
}

// The tables the archive needs, made when its table list lacks them.
static bool makeProfileArchiveTables(QSqlDatabase &db)
{
    QStringList tables;
    for (const QString &table : db.tables())
        tables << table.toLower();
    qDebug() << "tables = pdb.tables();" << db.tables() << (db.isOpen() ? "true" : "false");
    if (!tables.contains(QLatin1String("profiles"))) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("CREATE TABLE Profiles (id integer primary key, ProfileName "
                                   "nchar, Comment nchar, CreateDate Date );"))) {
            qDebug() << "PDB:+1q.lastError();" << q.lastError().text();
            return false;
        }
    }
    if (!tables.contains(QLatin1String("profiles_content"))) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("CREATE TABLE Profiles_Content (id integer, FileName "
                                   "nvarchar(256), Path nvarchar(256), Content "
                                   "varbinary(256000), FileSize int );"))) {
            qDebug() << "PDB:+2q.lastError();" << q.lastError().text();
            return false;
        }
    }
    return true;
}

// The id of the Profiles row of the name, date and comment, inserted when there is none; -1
// when the insert or the lookup fails.
static int profileArchiveEntryId(QSqlDatabase &db, const QString &name, const QString &date,
                                 const QString &comment)
{
    const auto lookUp = [&]() {
        QSqlQuery find(db);
        find.prepare(QStringLiteral("SELECT id FROM Profiles WHERE ProfileName = ? AND "
                                    "CreateDate = ? AND Comment = ?"));
        find.addBindValue(name);
        find.addBindValue(date);
        find.addBindValue(comment);
        if (!find.exec()) {
            qDebug() << "SQL Error" << find.lastError().text();
            return -1;
        }
        return find.next() ? find.value(0).toInt() : -1;
    };
    const int found = lookUp();
    if (found >= 0)
        return found;
    QSqlQuery insert(db);
    const QString statement = QStringLiteral(
        "INSERT INTO Profiles (ProfileName, Comment, CreateDate) VALUES (?, ?, ?)");
    qDebug() << "(2)QUERY:" << statement;
    insert.prepare(statement);
    insert.addBindValue(name);
    insert.addBindValue(comment);
    insert.addBindValue(date);
    if (!insert.exec()) {
        qDebug() << "SQL Error" << insert.lastError().text();
        return -1;
    }
    return lookUp();
}

// Steps 4 to 7 of a save, in the caller's transaction: false (the transaction to be rolled
// back) when the entry cannot be found or made, its old rows cannot be deleted, or an insert
// of a file failed; `why` says which.
static bool storeProfileArchiveEntry(ZelCNC *cnc, QSqlDatabase &db, const archived_profile_t &entry,
                                     QString *why)
{
    const QString date = entry.date.toString(QStringLiteral("yyyy-MM-dd"));
    const int id = profileArchiveEntryId(db, entry.name, date, entry.comment);
    qDebug() << "ID=" << id;
    if (id < 0) {
        *why = ZelCNC::tr("its entry cannot be made");
        return false;
    }
    QSqlQuery remove(db);
    const QString statement = QStringLiteral("DELETE FROM Profiles_Content WHERE id = ?");
    remove.prepare(statement);
    remove.addBindValue(id);
    if (!remove.exec()) {
        qDebug() << "Query Delete error:" << remove.lastError().text() << statement;
        *why = ZelCNC::tr("its earlier files cannot be replaced");
        return false;
    }
    bool insertFailed = false;
    cnc->profile2DB(kglobal.profileFolder(kglobal.currentProfile), id, &db, &insertFailed);
    if (insertFailed) {
        *why = ZelCNC::tr("a file of it cannot be written; the entry keeps its earlier files");
        return false;
    }
    return true;
}

void ZelCNC::saveProfileConfirmed()
{
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    KWidget *popup = saveProfilePopup;
    saveProfilePopup = nullptr;
    if (!dialogs || !popup)
        return;
    archived_profile_t entry = dialogs->profileArcSaveEntry(popup);
    entry.name = entry.name.simplified();
    // A restore could never bring such an entry back.
    if (!isProfileFolderName(entry.name)) {
        kmessage(tr("The profile was not stored in the archive: \"%1\" is no profile name: a "
                    "profile is one folder, named without \"/\" or \"\\\", and not \".\" or "
                    "\"..\".")
                     .arg(entry.name),
                 1);
        return;
    }
    {
        const QFileInfo file(ProfilesArchive);
        if (!file.exists())
            QDir().mkpath(file.absolutePath());
        QSqlDatabase db = connect2db(QLatin1String(ProfileArchiveConnection));
        db.setDatabaseName(ProfilesArchive);
        // SQLite opens a folder as an empty database that no statement can use.
        if (file.isDir() || !db.open()) {
            kmessage(tr("Error Open Profiles Archive Database:") + QLatin1Char(' ') +
                         ProfilesArchive,
                     1);
        } else if (!makeProfileArchiveTables(db)) {
            db.close();
        } else {
            // One transaction, so that a failed insert leaves the entry's earlier files.
            QString why;
            db.transaction();
            if (storeProfileArchiveEntry(this, db, entry, &why)) {
                db.commit();
            } else {
                db.rollback();
                kmessage(tr("The profile was not stored in the archive: %1.").arg(why), 1);
            }
            db.close();
        }
    }
    qDebug() << "EXIT:ZelCNC:saveProfileConfirmed()";
    QSqlDatabase::removeDatabase(QLatin1String(ProfileArchiveConnection));
}

void ZelCNC::loadProfileConfirmed()
{
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    KWidget *popup = loadProfilePopup;
    loadProfilePopup = nullptr;
    if (!dialogs || !popup)
        return;
    const profile_arc_choice_t choice = dialogs->profileArcLoadChoice(popup);
    qDebug() << "ZelCNC:loadProfileConfirmed()" << choice.currentRow;
    // An empty list has neither a current row nor a selection: it is the missing row.
    if (choice.ids.isEmpty()) {
        kmessage(tr("Error while restore profile from Archive"), 1);
        return;
    }
    if (!choice.cellSelected) {
        kmessage(tr("Cannot restore, no profile selected"), 1);
        return;
    }
    if (choice.currentRow < 0 || choice.currentRow >= choice.ids.size()) {
        kmessage(tr("Error while restore profile from Archive"), 1);
        return;
    }
    const QString name = choice.name.simplified();
    if (name.isEmpty()) {
        kmessage(tr("Error to restore Profile: Profile Name is empty"), 1);
        return;
    }
    if (refusedProfileName(name))
        return;
    kglobal.pendingProfile = name;
    kglobal.archiveProfileId = choice.ids.at(choice.currentRow);
    emit signalRestoreProfile();
}

void ZelCNC::reloadProfileConfirmed()
{
    reloadProfilePopup = nullptr;
    QTimer::singleShot(ProfileRestartDelayMs, this, &ZelCNC::reloadProfileDelayed);
}

void ZelCNC::reloadProfileDelayed()
{
    const QString name = kglobal.pendingProfile;
    if (!name.isEmpty()) {
        if (refusedProfileName(name)) {
            kglobal.pendingProfile.clear();
            return;
        }
        if (!QFileInfo(kglobal.profileFolder(name)).isDir()) {
            qDebug() << "ZelCNC::reloadProfileDelayed(): refused" << name;
            kglobal.pendingProfile.clear();
            kmessage(tr("The interface was not restarted: there is no profile \"%1\" in %2.")
                         .arg(name, kglobal.profilesRoot),
                     1);
            return;
        }
    }
    emit signalChangeProfile();
}

void ZelCNC::radioBoxSelected()
{
    // The box closes itself on OK; forgetting it here keeps a later box from ending this one.
    radioBox = nullptr;
    const QString name = radioSelectionText;
    if (refusedProfileName(name))
        return;
    kglobal.pendingProfile = name;
    emit signalChangeProfile();
}
