#include <support/profilearchivewriter.h>

#include <QDate>
#include <QDirIterator>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>

static std::atomic<int> s_connections{0};

ProfileArchiveWriter::ProfileArchiveWriter(const QString &databasePath)
    : m_connection(QStringLiteral("zel_test_archive_writer_%1").arg(++s_connections))
{
    QFile::remove(databasePath);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(databasePath);
    if (!db.open()) {
        m_error = db.lastError().text();
        return;
    }
    m_open = exec(QStringLiteral("CREATE TABLE Profiles (id integer primary key, ProfileName "
                                 "nchar, Comment nchar, CreateDate Date)")) &&
             exec(QStringLiteral("CREATE TABLE Profiles_Content (id integer, FileName "
                                 "nvarchar(256), Path nvarchar(256), Content "
                                 "varbinary(256000), FileSize int)"));
}

ProfileArchiveWriter::~ProfileArchiveWriter()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

bool ProfileArchiveWriter::exec(const QString &sql)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(sql)) {
        m_error = query.lastError().text();
        return false;
    }
    return true;
}

QByteArray ProfileArchiveWriter::encodeContent(const QByteArray &bytes)
{
    return qCompress(bytes, 9).toHex();
}

bool ProfileArchiveWriter::addProfile(int id, const QString &profileName, const QString &comment)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral(
        "INSERT INTO Profiles (id, ProfileName, Comment, CreateDate) VALUES (?, ?, ?, ?)"));
    query.addBindValue(id);
    query.addBindValue(profileName);
    query.addBindValue(comment);
    query.addBindValue(QDate(2026, 1, 2));
    if (!query.exec()) {
        m_error = query.lastError().text();
        return false;
    }
    return true;
}

bool ProfileArchiveWriter::addRawFile(int id, const QString &fileName, const QByteArray &content,
                                      qint64 fileSize)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("INSERT INTO Profiles_Content (id, FileName, Path, Content, "
                                 "FileSize) VALUES (?, ?, ?, ?, ?)"));
    query.addBindValue(id);
    query.addBindValue(fileName);
    query.addBindValue(fileName.section(QLatin1Char('/'), 0, -2));
    query.addBindValue(content);
    query.addBindValue(fileSize);
    if (!query.exec()) {
        m_error = query.lastError().text();
        return false;
    }
    return true;
}

bool ProfileArchiveWriter::addFile(int id, const QString &fileName, const QByteArray &bytes)
{
    return addRawFile(id, fileName, encodeContent(bytes), bytes.size());
}

bool ProfileArchiveWriter::addProfileFolder(int id, const QString &profilesRoot,
                                            const QString &profileName)
{
    QDirIterator it(profilesRoot + QLatin1Char('/') + profileName,
                    QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            m_error = file.errorString();
            return false;
        }
        if (!addFile(id, path.mid(profilesRoot.size()), file.readAll()))
            return false;
    }
    return true;
}
