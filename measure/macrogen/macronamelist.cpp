/*
 * Converts between the stored text of a name list and its entries, upper-casing both ways, so a
 * written list reads back the same apart from dropped empty parts.
 */
#include <measure/macrogen/macronamelist.h>

MacroNameList::MacroNameList(QStringList defaults, TypedName typed, SearchText search)
    : m_defaults(std::move(defaults)), m_typed(typed), m_search(search)
{
}

QStringList MacroNameList::split(const QString &stored)
{
    return stored.toUpper().split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QStringList MacroNameList::names(const QString &stored) const
{
    QStringList result = split(stored);
    // The test runs against the growing result, so a default listed twice is added once.
    for (const QString &name : m_defaults)
        if (!result.contains(name))
            result << name;
    return result;
}

QString MacroNameList::encode(const QStringList &entries, const QString &current) const
{
    QString text;
    for (const QString &entry : entries)
        text += (m_search == EntriesUpperCased ? entry.toUpper() : entry) + QLatin1Char(';');
    // Every text contains an empty name, so none is added.
    if (m_typed == TypedNameKept && !text.contains(current)) {
        if (!text.isEmpty())
            text += QLatin1Char(';');
        text += current;
    }
    return text.toUpper();
}
