#pragma once

#include <QLatin1String>
#include <QString>
#include <QVector>
#include <QtGlobal>
#include <vector>

// The text lines of a loaded job, kept compactly: the bytes of all lines as UTF-8 in large
// blocks that never move once written (a line longer than a block gets a block of its own), and
// one small fixed record per line: where its bytes are, their length, whether they are plain
// ASCII, and the line's number in the editor's line list (-1 for file and string-list loads).
// A million short lines cost about 16 bytes of record plus their text, where a QString per line
// cost a heap block of its own.
//
// Owned by the job (`ZelJob::jobLines`); not locked itself: every use holds the job's lock.
class JobLines
{
public:
    // Bytes of one block of text.
    static constexpr int BlockSize = 1 << 20;

    JobLines() = default;
    ~JobLines();
    JobLines(const JobLines &) = delete;
    JobLines &operator=(const JobLines &) = delete;

    int size() const { return m_lines.size(); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    // Drops every line and frees the blocks.
    void clear();

    // The text of line i, decoded (0 <= i < size()).
    QString text(int i) const;
    // The editor line number of line i; -1 for lines of a file or a string list.
    int index(int i) const { return m_lines.at(i).index; }
    // The stored bytes of line i (UTF-8), without decoding: the line's Latin-1 text only when
    // isAscii(i). For scanners that look at a few bytes of every line.
    QLatin1String bytes(int i) const
    {
        const Line &line = m_lines.at(i);
        return QLatin1String(line.data, int(line.size));
    }
    // No byte of line i is 0x80 or above.
    bool isAscii(int i) const { return m_lines.at(i).ascii; }

    void append(const QString &text, int index);
    // Appends bytes the caller has checked to be below 0x80 (stored as they are).
    void appendAscii(const char *data, int size, int index);

    // No byte of `data` is 0x80 or above.
    static bool isAsciiText(const char *data, int size);

    // The record of one line (16 bytes).
    struct Line {
        const char *data;
        quint32 size : 31;
        quint32 ascii : 1;
        int index;
    };

private:
    void appendBytes(const char *data, int size, bool ascii, int index);
    // Room for `size` bytes that stays where it is.
    char *place(int size);

    QVector<Line> m_lines;
    std::vector<char *> m_blocks;
    // Free room of the block being filled.
    char *m_free = nullptr;
    int m_freeSize = 0;
};

Q_DECLARE_TYPEINFO(JobLines::Line, Q_PRIMITIVE_TYPE);
