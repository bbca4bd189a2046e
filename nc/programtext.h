#pragma once

#include <core/utf8check.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// How program text files are read, by the job reader and the editor alike: the encoding of a
// file (UTF-16 when it begins with a UTF-16 byte-order mark, else UTF-8 when every byte is valid
// UTF-8, else Latin-1) and where its lines end (CR LF, LF and a lone CR each end one line).
class ProgramText
{
public:
    enum Encoding { Utf8, Latin1, Utf16LE, Utf16BE };

    // The byte-order mark at the start of `data`: its size (3 for UTF-8, 2 for UTF-16, 0 for
    // none) and, when there is one, the encoding it names.
    static int markSize(const char *data, qint64 size, Encoding *encoding);
    // The bytes of the mark that begins a file in `encoding`.
    static QByteArray mark(Encoding encoding);
    // The encoding of a whole file's bytes, its mark's size in `mark`.
    static Encoding encodingOf(const QByteArray &bytes, int *mark);

    static QString decode(const char *data, int size, Encoding encoding);
    static QByteArray encode(const QString &text, Encoding encoding);
    // Every character of `text` has a code in `encoding` (Latin-1 holds U+0000 to U+00FF).
    static bool canEncode(const QString &text, Encoding encoding);

    // The first line end in data[from, size): its position, with its length (2 for CR LF, 1 for
    // LF or a lone CR) in `endSize`; -1 when there is none. With `more` (the data goes on past
    // `size`) a CR as the last character is not yet known to be alone and is not taken.
    template <typename Char>
    static int lineEnd(const Char *data, int size, int from, int *endSize, bool more)
    {
        for (int i = from; i < size; ++i) {
            const Char c = data[i];
            if (c == Char('\n')) {
                *endSize = 1;
                return i;
            }
            if (c == Char('\r')) {
                if (i + 1 < size) {
                    *endSize = data[i + 1] == Char('\n') ? 2 : 1;
                    return i;
                }
                if (more)
                    return -1;
                *endSize = 1;
                return i;
            }
        }
        return -1;
    }

    // The UTF-8 check the job reader runs over a file's pieces.
    using Utf8Check = ::Utf8Check;
};
