#include <core/xmltext.h>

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

// Whether `bytes` are well-formed UTF-8: no stray or missing continuation byte, no overlong
// form, no surrogate, nothing above U+10FFFF. Checked in place: a layout file may be large.
static bool isUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const auto *end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p++;
        if (lead < 0x80)
            continue;
        int more = 0;
        uint code = 0;
        uint least = 0;
        if ((lead & 0xE0) == 0xC0) {
            more = 1, code = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            more = 2, code = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            more = 3, code = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (end - p < more)
            return false;
        for (int i = 0; i < more; ++i, ++p) {
            if ((*p & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (*p & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
    }
    return true;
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
