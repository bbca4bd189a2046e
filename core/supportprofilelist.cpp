#include <core/supportprofilelist.h>

#include <QString>

QList<profile_name_t> SupportProfileList::parse(const QByteArray &bytes)
{
    const int end = bytes.indexOf('\0');
    const QString text = QString::fromUtf8(bytes.constData(), end < 0 ? bytes.size() : end);
    const QString extension = QStringLiteral(".prf");
    QList<profile_name_t> entries;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (!line.endsWith(extension))
            continue;
        line.remove(extension);
        const QString suffix = line.right(SuffixLength);
        profile_name_t entry;
        entry.name = line.left(line.size() - suffix.size());
        entry.date = suffix.right(16);
        entry.uid = suffix.mid(1, 16);
        entries.append(entry);
    }
    return entries;
}
