#pragma once

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

// SQLite files for the cut chart tests, built and read on a connection of their own, never on
// the store's "db_cutcharts".
namespace CutchartFixture {

inline QString connectionName() { return QStringLiteral("tst_cutchart_fixture"); }

// Runs `function(db)` on the file `path` through the fixture connection, which is removed
// after. False when the file cannot be opened.
template <typename F> bool withDatabase(const QString &path, F function)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName());
        db.setDatabaseName(path);
        if (db.open()) {
            function(db);
            ok = true;
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName());
    return ok;
}

// Runs the statements of the SQL text `sql` (";" ends a statement, "--" starts a comment line)
// on the file `path`; the first failure is returned as its error text, empty when all ran.
inline QString runSql(const QString &path, const QString &sql)
{
    QStringList lines;
    for (const QString &line : sql.split(QLatin1Char('\n')))
        if (!line.trimmed().startsWith(QLatin1String("--")))
            lines << line;
    QString error = QStringLiteral("cannot open ") + path;
    withDatabase(path, [&](QSqlDatabase &db) {
        error.clear();
        QSqlQuery query(db);
        for (const QString &statement : lines.join(QLatin1Char('\n')).split(QLatin1Char(';'))) {
            if (statement.trimmed().isEmpty())
                continue;
            if (!query.exec(statement)) {
                error = statement + QStringLiteral(": ") + query.lastError().text();
                return;
            }
        }
    });
    return error;
}

// The same with the text of the fixture file `fixture`.
inline QString runSqlFile(const QString &path, const QString &fixture)
{
    QFile file(fixture);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read ") + fixture;
    return runSql(path, QString::fromUtf8(file.readAll()));
}

// The rows of `select` on `path`, each row its values joined by "|" (NULL as "NULL").
inline QStringList rows(const QString &path, const QString &select)
{
    QStringList out;
    withDatabase(path, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        if (!query.exec(select)) {
            out << QStringLiteral("ERROR ") + query.lastError().text();
            return;
        }
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values << (query.isNull(i) ? QStringLiteral("NULL") : query.value(i).toString());
            out << values.join(QLatin1Char('|'));
        }
    });
    return out;
}

// The columns of `table` as "name type", in their order.
inline QStringList columns(const QString &path, const QString &table)
{
    QStringList out;
    for (const QString &row : rows(path, QStringLiteral("PRAGMA table_info(%1);").arg(table))) {
        const QStringList values = row.split(QLatin1Char('|'));
        out << (values.size() > 2 ? values.at(1) + QLatin1Char(' ') + values.at(2) : row);
    }
    return out;
}

} // namespace CutchartFixture
