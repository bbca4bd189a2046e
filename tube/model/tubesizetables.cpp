/*
 * Loads the profile size tables from comma-separated files. readRows opens the file and hands each
 * split line to a callback, which keeps the rows of the wanted kind and column count. Each loader
 * gathers into a local list and replaces its global table only when the file could be opened, so a
 * failed open keeps the earlier sizes, while a readable file without matching rows empties the
 * table.
 */
#include <tube/model/tubesizetables.h>

#include <core/kmessage.h>
#include <core/numeric.h>
#include <tube/model/aisctube_t.h>
#include <tube/model/aiscw_t.h>
#include <tube/model/fraction2double.h>

#include <QDebug>
#include <QFile>
#include <QStringList>

#include <functional>

namespace
{

constexpr int TubeColumns = 7;
constexpr int AiscColumns = 166;
// Lines longer than this are read in pieces, none of which is a row.
constexpr int LineBuffer = 8000;

// A finite decimal number, or 0.
double number(const QString &text)
{
    double value = 0.0;
    readFiniteNumber(text, value);
    return value;
}

// Each line of `path` split at commas, empty pieces kept; false when it cannot be opened, which
// the operator reads (the picker of `sizes` would list nothing or what it had) as well as the
// debug log.
bool readRows(const QString &path, const QString &sizes,
              const std::function<void(const QStringList &)> &row)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "ERROR::AISC resource not found" << path;
        kmessage(QStringLiteral("The %1 cannot be read from %2: the profile picker lists only "
                                "those read before.")
                     .arg(sizes, path),
                 1);
        return false;
    }
    char line[LineBuffer];
    qint64 length = 0;
    // The line keeps its newline, so a blank line still has length 1 and does not end the loop.
    // The split knows no quotes: a comma inside a quoted cell adds a piece, and the row then fails
    // the column count.
    while ((length = file.readLine(line, sizeof line)) > 0)
        row(QString::fromUtf8(line, int(length)).split(QLatin1Char(','), Qt::KeepEmptyParts));
    return true;
}

} // namespace

bool loadTubeSizes(const QString &path)
{
    QVector<AiscTube_t> rows;
    const bool opened = readRows(path, QStringLiteral("rectangular tube sizes"),
                                 [&rows](const QStringList &pieces) {
                                     if (pieces.size() != TubeColumns)
                                         return;
                                     if (pieces.at(0) != QLatin1String("Rectangle") &&
                                         pieces.at(0) != QLatin1String("Square"))
                                         return;
                                     AiscTube_t tube;
                                     // The last column still carries the line's newline, which
                                     // simplified() strips.
                                     tube.nominal = pieces.at(6).simplified();
                                     tube.width = number(pieces.at(1));
                                     tube.height = number(pieces.at(2));
                                     // Kept as text, unlike the columns around it.
                                     tube.gauge = pieces.at(3);
                                     tube.wall = number(pieces.at(4));
                                     tube.weight = number(pieces.at(5));
                                     rows.append(tube);
                                 });
    if (opened)
        g_aisc_tubes = rows;
    return opened;
}

bool loadAiscWShapes(const QString &path)
{
    QVector<AiscW_t> rows;
    const bool opened =
        readRows(path, QStringLiteral("W-beam sizes"), [&rows](const QStringList &pieces) {
            // The count is tested first, so the fixed column indexes below stay within the row.
            if (pieces.size() != AiscColumns || pieces.at(0) != QLatin1String("W"))
                return;
            AiscW_t shape;
            shape.name = pieces.at(1);
            shape.d = number(pieces.at(6));
            shape.bf = number(pieces.at(11));
            shape.tw = number(pieces.at(16));
            shape.tf = number(pieces.at(19));
            // This column goes through the fraction reader, the other dimensions through number().
            shape.k1 = fraction2double(pieces.at(26));
            // The same value for every shape; it is not read from the row.
            shape.corner_radius = 0.1;
            rows.append(shape);
        });
    if (opened)
        g_aisc_w_shapes = rows;
    return opened;
}
