#include <core/xmltext.h>

#include <core/utf8check.h>

#include <QDebug>
#include <QRegularExpression>
#include <QString>

// The encoding the XML declaration names; empty without one.
static QString declaredEncoding(const QByteArray &bytes)
{
    if (!bytes.startsWith("<?xml"))
        return QString();
    const int end = bytes.indexOf("?>");
    if (end < 0)
        return QString();
    static const QRegularExpression encoding(
        QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QRegularExpressionMatch match =
        encoding.match(QString::fromLatin1(bytes.constData(), end));
    return match.hasMatch() ? match.captured(1) : QString();
}

QByteArray xmlWithLatin1Fallback(const QByteArray &bytes, const QString &path)
{
    static const char utf8Mark[] = "\xEF\xBB\xBF";
    QByteArray text = bytes.startsWith(utf8Mark) ? bytes.mid(3) : bytes;
    // A mark of UTF-16 or UTF-32, or a zero byte among the first: not an 8-bit file.
    if (text.startsWith("\xFF\xFE") || text.startsWith("\xFE\xFF") ||
        text.left(4).contains('\0'))
        return bytes;
    const QString declared = declaredEncoding(text);
    if (!declared.isEmpty() && declared.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
        return bytes;
    Utf8Check check;
    check.add(bytes.constData(), bytes.size());
    if (check.valid())
        return bytes;
    qDebug().noquote() << QStringLiteral("Not UTF-8, read as Latin-1:") << path;
    return QString::fromLatin1(text).toUtf8();
}
