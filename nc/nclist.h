#pragma once

#include <nc/nc_line_t.h>
#include <nc/programtext.h>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

// The text lines of a program as the parser reads them, numbered from 0. A list may hold only
// the lines from `firstLine` on (the lines before it are not in memory); every line number
// outside the held lines reads as the empty text. Owned by whoever made it; used on one thread
// at a time.
class NCList : public QObject
{
    Q_OBJECT

public:
    NCList() = default;
    ~NCList() override = default;

    // Replaces the lines by `lines`, numbered in order from 0 and taken as they are; clears
    // `loaded`, `changed` and the current line.
    void load(const QStringList *lines);
    // Replaces the lines by copies of those of `other` (numbers kept), with its offset and
    // `loaded`; clears `changed` and the current line.
    void load(const NCList *other);
    // Replaces the lines by those of the file `name`, numbered from 0, as the job reader reads
    // it (ProgramText: the file's encoding, CR LF, LF and a lone CR each ending a line); each
    // line's text is kept up to its first NUL and simplified, its bytes and line end beside it.
    // With `limit` it stops after MaxLines lines. False, with the list empty and `loaded` 0,
    // when the file cannot be read; otherwise `loaded` is 1 and `changed` false.
    bool read(const QString &name, bool limit);
    static constexpr int MaxLines = 32000;
    // Writes every line up to count() - 1 to a temporary file renamed over `name`, in the
    // encoding (with the byte-order mark) of the file read: a line whose text is unchanged is
    // written as the bytes it was read from, with its own line end, a new or edited one with the
    // file's first line end; a list not read from a file is UTF-8 with LF ends. Latin-1 text
    // given a character Latin-1 has not is saved as UTF-8 whole, so that nothing is lost.
    // Answers the number of lines written, 0 (the old file untouched) when the file cannot be
    // written.
    int save(const QString &name);

    // Inserts a line numbered `index` at position `index` (the count appends) and renumbers
    // the lines after it by position; another index changes nothing.
    void insert(const QString &text, int index);
    // Replaces the text of the line at position `index`, when it is held.
    void modify(const QString &text, int index);
    // Removes the current line: false when it is not held, otherwise sets `changed` and
    // answers whether the removed line had text.
    bool removeCurrent();
    // Replaces the current line's text (`edit`) or inserts `text` before it; renumbers from
    // it by position and sets `changed`. Nothing when the current line is not held.
    void changeCurrentLine(const QString &text, bool edit);
    // Moves the current line by `d`, not below 0; a list read from a file clamps it to its
    // last line, one loaded from strings leaves it past the end.
    void moveSelect(int d);
    // One debug line per held line.
    void printList() const;

    // The offset plus the lines held: one more than the last line number.
    int count() const { return firstLine + lines.size(); }
    // The text of line i; the empty text outside the held lines.
    const QString &text(int i) const;
    // The held entry of line i, or null outside the held lines.
    nc_line_t *entry(int i);
    const nc_line_t *entry(int i) const;

    QString fileName;
    QList<nc_line_t> lines;
    int loaded = 0;
    bool changed = false;
    int firstLine = 0;
    int currentLine = 0;

    // Test hooks: when set, read() takes its bytes through readHook (an answer below 0 is a
    // read error) and save() writes through writeHook (an answer other than the size is a
    // write error).
    std::function<qint64(QIODevice *device, char *data, qint64 size)> readHook;
    std::function<qint64(QIODevice *device, const QByteArray &data)> writeHook;

    // The text of one raw line as the command server keeps it: up to its first NUL, decoded as
    // UTF-8 (invalid bytes become replacement characters) and simplified.
    static QString cleanLine(const QByteArray &raw);
    // The text of a decoded line as read() keeps it: up to its first NUL, simplified.
    static QString cleanText(const QString &text);

    // The form of the file read (UTF-8 with LF ends for a list not read from one).
    ProgramText::Encoding encoding = ProgramText::Utf8;
    bool byteOrderMark = false;
    nc_line_t::LineEnd lineEnd = nc_line_t::LF;

private:
    const QString m_empty;
};
