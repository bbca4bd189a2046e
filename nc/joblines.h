#pragma once

#include <QLatin1String>
#include <QString>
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

    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    // Drops every line and frees the blocks.
    void clear();

    // The text of line i, decoded (0 <= i < size()).
    QString text(int i) const;
    // The same into `out`, in its own buffer when no other string shares it: a reader that
    // takes every line in turn allocates no string per line.
    void text(int i, QString *out) const;
    // The editor line number of line i; -1 for lines of a file or a string list.
    int index(int i) const { return line(i).index; }
    // The stored bytes of line i (UTF-8), without decoding: the line's Latin-1 text only when
    // isAscii(i). For scanners that look at a few bytes of every line.
    QLatin1String bytes(int i) const
    {
        const Line &at = line(i);
        return QLatin1String(at.data, int(at.size));
    }
    // No byte of line i is 0x80 or above.
    bool isAscii(int i) const { return line(i).ascii; }

    void append(const QString &text, int index);
    // Appends bytes the caller has checked to be below 0x80 (stored as they are).
    void appendAscii(const char *data, int size, int index);

    // No byte of `data` is 0x80 or above.
    static bool isAsciiText(const char *data, int size);

private:
    // The record of one line (16 bytes).
    struct Line {
        const char *data;
        quint32 size : 31;
        quint32 ascii : 1;
        int index;
    };
    // Records sit in chunks that never move: no copy of them all as the job grows.
    static constexpr int ChunkShift = 16;
    static constexpr int ChunkLines = 1 << ChunkShift;

    const Line &line(int i) const
    {
        return m_chunks[size_t(i >> ChunkShift)][i & (ChunkLines - 1)];
    }
    void appendBytes(const char *data, int size, bool ascii, int index);
    // Room for `size` bytes that stays where it is.
    char *place(int size);

    std::vector<Line *> m_chunks;
    int m_size = 0;
    std::vector<char *> m_blocks;
    // Free room of the block being filled.
    char *m_free = nullptr;
    int m_freeSize = 0;
};
