/*
 * Turns the bytes of program files into text and back. encodingOf() goes by a byte-order mark
 * first and otherwise checks all bytes as UTF-8, with Latin-1 as the fallback because it gives
 * every byte a character. decode() and encode() give a mark no special treatment, so callers skip
 * it before decoding and write mark() themselves.
 */
#include <nc/programtext.h>

#include <QTextCodec>

#include <cstring>

int ProgramText::markSize(const char *data, qint64 size, Encoding *encoding)
{
    // The size is compared first, so that memcmp never reads past the end of a file shorter than
    // the mark.
    const auto starts = [&](const char *bytes, int n) {
        return size >= n && std::memcmp(data, bytes, size_t(n)) == 0;
    };
    if (starts("\xef\xbb\xbf", 3)) {
        *encoding = Utf8;
        return 3;
    }
    if (starts("\xff\xfe", 2)) {
        *encoding = Utf16LE;
        return 2;
    }
    if (starts("\xfe\xff", 2)) {
        *encoding = Utf16BE;
        return 2;
    }
    // Without a mark *encoding is left as the caller set it.
    return 0;
}

QByteArray ProgramText::mark(Encoding encoding)
{
    switch (encoding) {
    case Utf8:
        return QByteArray("\xef\xbb\xbf");
    case Utf16LE:
        return QByteArray("\xff\xfe");
    case Utf16BE:
        return QByteArray("\xfe\xff");
    case Latin1:
        break;
    }
    return QByteArray();
}

ProgramText::Encoding ProgramText::encodingOf(const QByteArray &bytes, int *mark)
{
    Encoding encoding = Utf8;
    *mark = markSize(bytes.constData(), bytes.size(), &encoding);
    if (*mark > 0)
        return encoding;
    Utf8Check check;
    check.add(bytes.constData(), bytes.size());
    return check.valid() ? Utf8 : Latin1;
}

QString ProgramText::decode(const char *data, int size, Encoding encoding)
{
    switch (encoding) {
    case Utf8: {
        // A mark inside the text is text: QString::fromUtf8 would drop one at the start.
        static QTextCodec *const utf8 = QTextCodec::codecForMib(106);
        // The state is new for each call, so a character cut off at the end of one line cannot run
        // into the next.
        QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
        return utf8->toUnicode(data, size, &state);
    }
    case Latin1:
        return QString::fromLatin1(data, size);
    case Utf16LE:
    case Utf16BE: {
        QString text(size / 2, Qt::Uninitialized);
        const uchar *bytes = reinterpret_cast<const uchar *>(data);
        // Built from single bytes, the result does not depend on the machine's byte order: 47 00
        // in Utf16LE and 00 47 in Utf16BE both give U+0047, "G".
        for (int i = 0; i < size / 2; ++i) {
            const uchar a = bytes[2 * i];
            const uchar b = bytes[2 * i + 1];
            text[i] = QChar(encoding == Utf16LE ? ushort(a | (b << 8)) : ushort((a << 8) | b));
        }
        // An odd last byte is no character: it is kept as one so that nothing is dropped.
        if (size % 2)
            text.append(QChar(0xfffd));
        return text;
    }
    }
    return QString();
}

QByteArray ProgramText::encode(const QString &text, Encoding encoding)
{
    switch (encoding) {
    case Utf8:
        return text.toUtf8();
    case Latin1:
        // toLatin1() cannot represent characters above U+00FF, so canEncode() has to be asked
        // first where the text may hold them.
        return text.toLatin1();
    case Utf16LE:
    case Utf16BE: {
        QByteArray bytes(text.size() * 2, Qt::Uninitialized);
        for (int i = 0; i < text.size(); ++i) {
            const ushort u = text.at(i).unicode();
            const char high = char(u >> 8);
            const char low = char(u & 0xff);
            bytes[2 * i] = encoding == Utf16LE ? low : high;
            bytes[2 * i + 1] = encoding == Utf16LE ? high : low;
        }
        return bytes;
    }
    }
    return QByteArray();
}

bool ProgramText::canEncode(const QString &text, Encoding encoding)
{
    if (encoding != Latin1)
        return true;
    for (const QChar c : text)
        if (c.unicode() > 0xff)
            return false;
    return true;
}
