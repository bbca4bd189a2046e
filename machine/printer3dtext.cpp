#include <machine/machineshared.h>
#include <machine/printer3dtext.h>

#include <machine/zelsettingsreader.h>

#include <QStringList>

// A piece of exactly two finite numbers separated by ";".
static bool chartPoint(const QString &piece, point_2d_t &point)
{
    const QStringList fields = Reader::keepEmptyList(piece);
    point_2d_t read;
    if (fields.size() != 2 || !Reader::real(fields.at(0), read.x) ||
        !Reader::real(fields.at(1), read.y))
        return false;
    point = read;
    return true;
}

QVector<point_2d_t> Printer3dText::chartFromAttribute(const QString &attribute, QString *shown)
{
    QVector<point_2d_t> chart;
    QString text;
    for (const QString &piece : attribute.split(QLatin1Char('#'), Qt::KeepEmptyParts)) {
        point_2d_t point;
        if (!chartPoint(piece, point))
            continue;
        chart.append(point);
        text += piece + QLatin1Char('\n');
    }
    if (shown)
        *shown = text;
    return chart;
}

QVector<point_2d_t> Printer3dText::chartFromEditor(const QString &text, QString *attribute)
{
    QString plain = text;
    plain.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    QVector<point_2d_t> chart;
    QString stored;
    for (const QString &line : plain.split(QLatin1Char('\n'), Qt::KeepEmptyParts)) {
        const QString simplified = line.simplified();
        point_2d_t point;
        if (!chartPoint(simplified, point))
            continue;
        chart.append(point);
        if (!stored.isEmpty())
            stored += QLatin1Char('#');
        stored += simplified;
    }
    if (attribute)
        *attribute = stored;
    return chart;
}

QVector<int> Printer3dText::mList(const QString &attribute, QString *shown)
{
    QVector<int> codes;
    QString text;
    const QStringList entries = Reader::keepEmptyList(attribute.simplified());
    for (int i = 0; i < entries.size(); ++i) {
        const QString &entry = entries.at(i);
        if (!entry.startsWith(QLatin1Char('M')))
            continue;
        int code = 0;
        if (!Reader::decimal(QString(entry).remove(QLatin1Char('M')), code))
            continue;
        codes.append(code);
        if (i > 0)
            text += QLatin1Char(';');
        text += entry;
    }
    if (shown)
        *shown = text;
    return codes;
}
