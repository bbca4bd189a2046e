/*
 * Holds program text as numbered lines and carries it between files, string lists and the editing
 * methods. read() settles the encoding from the whole file, then cuts it into lines that keep
 * their source bytes beside the cleaned text. save() compares the two to decide which lines go
 * back byte for byte and which are encoded anew. currentLine and the index arguments are line
 * numbers; subtracting firstLine turns them into positions in `lines`.
 */
#include <nc/nclist.h>

#include <QDebug>
#include <QFile>
#include <QSaveFile>

void NCList::load(const QStringList *list)
{
    lines.clear();
    firstLine = 0;
    currentLine = 0;
    loaded = 0;
    changed = false;
    encoding = ProgramText::Utf8;
    byteOrderMark = false;
    lineEnd = nc_line_t::LF;
    if (!list)
        return;
    lines.reserve(list->size());
    for (int i = 0; i < list->size(); ++i) {
        nc_line_t line;
        line.index = i;
        // The text skips cleanText() and `source` stays null, so save() encodes each such line and
        // ends it with lineEnd.
        line.text = list->at(i);
        lines.append(line);
    }
}

void NCList::load(const NCList *other)
{
    // Loading a list from itself returns before currentLine and `changed` are reset.
    if (other == this)
        return;
    lines = other ? other->lines : QList<nc_line_t>();
    firstLine = other ? other->firstLine : 0;
    loaded = other ? other->loaded : 0;
    currentLine = 0;
    changed = false;
    encoding = other ? other->encoding : ProgramText::Utf8;
    byteOrderMark = other && other->byteOrderMark;
    lineEnd = other ? other->lineEnd : nc_line_t::LF;
}

const QString &NCList::text(int i) const
{
    const nc_line_t *line = entry(i);
    // A reference is returned, so the empty text has to be a member; a temporary would be gone
    // before the caller reads it.
    return line ? line->text : m_empty;
}

nc_line_t *NCList::entry(int i)
{
    const int held = i - firstLine;
    return (held >= 0 && held < lines.size()) ? &lines[held] : nullptr;
}

const nc_line_t *NCList::entry(int i) const
{
    const int held = i - firstLine;
    return (held >= 0 && held < lines.size()) ? &lines.at(held) : nullptr;
}

QString NCList::cleanLine(const QByteArray &raw)
{
    const int nul = raw.indexOf('\0');
    const QByteArray kept = nul < 0 ? raw : raw.left(nul);
    return QString::fromUtf8(kept).simplified();
}

// simplified() trims the ends and makes one space of each inner run of whitespace: "G1  X5 "
// becomes "G1 X5". The original spacing cannot be recovered from the result, which is why read()
// keeps the bytes as well.
QString NCList::cleanText(const QString &text)
{
    const int nul = text.indexOf(QChar(0));
    return (nul < 0 ? text : text.left(nul)).simplified();
}

namespace
{

// `lf` matters only for size 1: size 2 is CR LF, and 0 means the data ran out before a line end.
nc_line_t::LineEnd lineEndOf(int size, bool lf)
{
    if (size == 2)
        return nc_line_t::CRLF;
    if (size == 1)
        return lf ? nc_line_t::LF : nc_line_t::CR;
    return nc_line_t::NoEnd;
}

QString lineEndText(nc_line_t::LineEnd end)
{
    switch (end) {
    case nc_line_t::LF:
        return QStringLiteral("\n");
    case nc_line_t::CRLF:
        return QStringLiteral("\r\n");
    case nc_line_t::CR:
        return QStringLiteral("\r");
    case nc_line_t::NoEnd:
        break;
    }
    return QString();
}

} // namespace

bool NCList::read(const QString &name, bool limit)
{
    fileName = name;
    lines.clear();
    loaded = 0;
    firstLine = 0;
    currentLine = 0;
    encoding = ProgramText::Utf8;
    byteOrderMark = false;
    lineEnd = nc_line_t::LF;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The whole file first: its encoding is that of all its bytes.
    constexpr qint64 Chunk = 1 << 20;
    QByteArray bytes;
    for (;;) {
        const int had = bytes.size();
        bytes.resize(had + int(Chunk));
        const qint64 got = readHook ? readHook(&file, bytes.data() + had, Chunk)
                                    : file.read(bytes.data() + had, Chunk);
        if (got < 0) {
            qDebug() << "NCList::read(): read error in" << name;
            lines.clear();
            return false;
        }
        // The buffer grew by a full chunk and is cut back to what arrived. A short answer does not
        // end the loop, only 0 does.
        bytes.resize(had + int(got));
        if (got == 0)
            break;
    }
    int mark = 0;
    encoding = ProgramText::encodingOf(bytes, &mark);
    byteOrderMark = mark > 0;
    bool firstEnd = true;
    const auto add = [&](QByteArray source, int endSize, bool lf) {
        nc_line_t line;
        line.index = lines.size();
        line.text = cleanText(ProgramText::decode(source.constData(), source.size(), encoding));
        // An empty line needs an empty array that is not null, since save() takes a null source
        // for a line that never came from a file.
        line.source = source.isNull() ? QByteArray("") : source;
        line.end = lineEndOf(endSize, lf);
        if (firstEnd && line.end != nc_line_t::NoEnd) {
            lineEnd = line.end;
            firstEnd = false;
        }
        lines.append(line);
    };
    // UTF-16 is searched as characters, because a byte 0A may be half of another one, such as
    // U+010A. Character i starts at byte mark + 2 * i: with a mark of 2, character 5 is at byte
    // 12.
    const bool wide = encoding == ProgramText::Utf16LE || encoding == ProgramText::Utf16BE;
    if (wide) {
        const QString text =
            ProgramText::decode(bytes.constData() + mark, bytes.size() - mark, encoding);
        int from = 0;
        while (from < text.size() && !(limit && lines.size() >= MaxLines)) {
            int endSize = 0;
            int end = ProgramText::lineEnd(text.constData(), text.size(), from, &endSize, false);
            // The last line takes the bytes to the end, an odd one included.
            const int byteEnd = end < 0 ? bytes.size() : mark + 2 * end;
            add(bytes.mid(mark + 2 * from, byteEnd - mark - 2 * from), end < 0 ? 0 : endSize,
                end >= 0 && text.at(end) == QLatin1Char('\n'));
            if (end < 0)
                break;
            from = end + endSize;
        }
    } else {
        const char *data = bytes.constData();
        int from = mark;
        // The loop ends when `from` reaches the size, so "G0\nG1\n" gives two lines and no empty
        // third. Searching bytes works here because in UTF-8 no CR or LF byte occurs inside a
        // longer character.
        while (from < bytes.size() && !(limit && lines.size() >= MaxLines)) {
            int endSize = 0;
            const int end = ProgramText::lineEnd(data, bytes.size(), from, &endSize, false);
            if (end < 0) {
                add(bytes.mid(from), 0, false);
                break;
            }
            add(bytes.mid(from, end - from), endSize, data[end] == '\n');
            from = end + endSize;
        }
    }
    changed = false;
    loaded = 1;
    return true;
}

int NCList::save(const QString &name)
{
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug() << "WritePrg: Cannot write to file:" << name;
        return 0;
    }
    const int total = count();
    // A line is unchanged when its text is still what its bytes read as.
    const auto unchanged = [this](const nc_line_t &line) {
        return !line.source.isNull() &&
               cleanText(ProgramText::decode(line.source.constData(), line.source.size(),
                                             encoding)) == line.text;
    };
    ProgramText::Encoding target = encoding;
    if (target == ProgramText::Latin1)
        for (const nc_line_t &line : qAsConst(lines))
            if (!ProgramText::canEncode(line.text, target) && !unchanged(line))
                target = ProgramText::Utf8;
    QByteArray out;
    if (byteOrderMark)
        out += ProgramText::mark(target);
    const QByteArray newEnd = ProgramText::encode(lineEndText(lineEnd), target);
    for (int n = 0; n < total; ++n) {
        const nc_line_t *line = entry(n);
        if (line && unchanged(*line)) {
            // The source bytes fit only while the encoding stays the same. After a switch from
            // Latin-1 to UTF-8 a byte E9 has to become C3 A9, so the line is decoded and encoded
            // again, its spacing kept.
            if (target == encoding)
                out += line->source;
            else
                out += ProgramText::encode(
                    ProgramText::decode(line->source.constData(), line->source.size(), encoding),
                    target);
        } else {
            out += ProgramText::encode(text(n), target);
        }
        // A line read without an end gets one once it is no longer last: after "G0\nG1" is read
        // and "M30" appended, "G1" needs its LF or the two would run together.
        if (line && line->end != nc_line_t::NoEnd)
            out += ProgramText::encode(lineEndText(line->end), target);
        else if (!(line && !line->source.isNull() && n == total - 1))
            out += newEnd; // only a last line read without an end stays without one
    }
    const qint64 wrote = writeHook ? writeHook(&file, out) : file.write(out);
    // commit() puts the new file in place, so a short write must not reach it: the || skips it,
    // and cancelWriting() discards the temporary file.
    if (wrote != out.size() || !file.commit()) {
        file.cancelWriting();
        qDebug() << "WritePrg: Cannot write to file:" << name;
        return 0;
    }
    return lines.size();
}

void NCList::insert(const QString &text, int index)
{
    if (index < 0 || index > count()) {
        qDebug() << "NCList::insert(): wrong index:" << index << " / " << count();
        return;
    }
    const int at = index - firstLine;
    // An index can pass the range check and still lie before the held lines: with firstLine 10,
    // index 4 would be position -6.
    if (at < 0) {
        qDebug() << "NCList::insert(): wrong index:" << index << " / " << count();
        return;
    }
    nc_line_t line;
    line.index = index;
    line.text = text;
    lines.insert(at, line);
    for (int i = at + 1; i < lines.size(); ++i)
        lines[i].index = firstLine + i;
}

void NCList::modify(const QString &text, int index)
{
    nc_line_t *line = entry(index);
    if (!line) {
        qDebug() << "NCList::modufy(): wrong index:" << index << " / " << count();
        return;
    }
    // `source` and `end` stay with the line. save() sees that the bytes no longer read as this
    // text and encodes the new text, followed by the line's own end.
    line->text = text;
}

bool NCList::removeCurrent()
{
    const int at = currentLine - firstLine;
    if (at < 0 || at >= lines.size())
        return false;
    // Taken before the removal, after which this position holds the following line or none.
    const bool hadText = !lines.at(at).text.isEmpty();
    lines.removeAt(at);
    changed = true;
    return hadText;
}

void NCList::changeCurrentLine(const QString &text, bool edit)
{
    qDebug() << "NCList::changeCurrentLine(QString line,bool edit)" << text
             << (edit ? "true" : "false");
    const int at = currentLine - firstLine;
    if (at < 0 || at >= lines.size())
        return;
    changed = true;
    const int number = lines.at(at).index;
    if (edit) {
        lines[at].text = text;
    } else {
        nc_line_t line;
        line.index = number;
        line.text = text;
        lines.insert(at, line);
    }
    currentLine = number;
    for (int i = at; i < lines.size(); ++i)
        lines[i].index = number + (i - at);
}

void NCList::moveSelect(int d)
{
    qDebug() << "NCList::moveSelect(int d)" << d;
    currentLine = qMax(0, currentLine + d);
    const int at = currentLine - firstLine;
    if (at >= 0 && at < lines.size())
        return;
    if (loaded) {
        currentLine = firstLine + qBound(0, at, qMax(0, lines.size() - 1));
        return;
    }
    qDebug() << "NCList::moveSelect: selection out of range; need to load more (" << at << ")";
}

void NCList::printList() const
{
    for (int i = 0; i < lines.size(); ++i)
        qDebug() << lines.at(i).index << "list::" << i << "::" << lines.at(i).text;
}
