#include <core/xmltext.h>

#include <QDebug>
#include <QRegularExpression>
#include <QString>
#include <QTextCodec>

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

static bool isUtf8(const QByteArray &bytes)
{
    QTextCodec::ConverterState state;
    QTextCodec::codecForMib(106)->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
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
    if (isUtf8(bytes))
        return bytes;
    qDebug().noquote() << QStringLiteral("Not UTF-8, read as Latin-1:") << path;
    return QString::fromLatin1(text).toUtf8();
}
