/*
 * Turns an item's format attribute into a printf-style number format, with fixed texts for the
 * five standard precision names.
 */
#include <core/getformat.h>

#include <core/kxmlitem.h>
#include <core/zelcncbase.h>

QString getFormat(const KXmlItem *item)
{
    return getFormat(item, zelcnc && zelcnc->inchDisplay() != 0);
}

QString getFormat(const KXmlItem *item, bool inch)
{
    // Each row holds the name, the metric and the inch format; the doubled percent sign is
    // compared literally.
    static const char *const standard[][3] = {
        {"%%standard_p0", "%d", "%1.1f"},    {"%%standard_p1", "%1.1f", "%1.3f"},
        {"%%standard_p2", "%1.2f", "%1.3f"}, {"%%standard_p3", "%1.3f", "%1.4f"},
        {"%%standard_p4", "%1.4f", "%1.5f"},
    };
    const QString format = item->attribute(QStringLiteral("format"));
    for (const auto &row : standard) {
        if (format == QLatin1String(row[0]))
            return QString::fromLatin1(row[inch ? 2 : 1]);
    }
    return format;
}
