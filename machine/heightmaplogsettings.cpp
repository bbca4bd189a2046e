/*
 * Turns the height-map item into log settings in two steps: read takes the four texts, and apply
 * checks them and moves them into the record. A refused format or file name is cleared and
 * reported without stopping the rest. The logged points are emptied last in either case.
 */
#include <machine/heightmaplogsettings.h>

#include <core/getformat.h>
#include <core/kxmlitem.h>
#include <core/numberformatscan.h>
#include <nc/kheightmap.h>

#include <QDebug>

HeightMapLogSettings::Texts HeightMapLogSettings::read(const KXmlItem *item)
{
    Texts texts;
    texts.axes = item->attribute(QStringLiteral("axes")).simplified();
    texts.fileName = item->attribute(QStringLiteral("filename")).simplified();
    texts.format = getFormat(item);
    texts.header = item->attribute(QStringLiteral("header"));
    return texts;
}

// Axes "XYZ" allow three conversions, and eight letters still allow only six. With no letters,
// only a format without conversions passes.
bool HeightMapLogSettings::safeFormat(const QString &format, const QString &axes)
{
    int letters = 0;
    for (const QChar c : axes)
        letters += c.isLetter() ? 1 : 0;
    QVector<NumberConversion> conversions;
    return scanNumberFormat(format.toUtf8(), conversions) &&
           conversions.size() <= qMin(letters, MaxLoggedValues);
}

bool HeightMapLogSettings::safeFileName(const QString &fileName)
{
    // The test looks at the text alone: an empty name passes, and "a..b" is refused although it
    // names no folder.
    return !fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\')) &&
           !fileName.contains(QLatin1String(".."));
}

void HeightMapLogSettings::apply(const Texts &texts, KHeightMap &record)
{
    record.axes = texts.axes;
    record.header = texts.header;
    if (safeFormat(texts.format, texts.axes)) {
        record.numberFormat = texts.format;
    } else {
        qDebug().noquote() << "height_map: the format is not used for the log (number "
                              "conversions only, one per logged axis):"
                           << texts.format;
        record.numberFormat.clear();
    }
    if (safeFileName(texts.fileName)) {
        record.fileName = texts.fileName;
    } else {
        qDebug().noquote() << "height_map: the file name is not used for the log (a name "
                              "without folders):"
                           << texts.fileName;
        record.fileName.clear();
    }
    // Runs after a refusal too, so points logged under the earlier settings do not stay beside the
    // new axes and header.
    record.clearPoints();
    record.refreshView = true;
}
