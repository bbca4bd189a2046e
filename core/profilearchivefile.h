#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <limits>

// ProfileArchiveFile: the ".prf" profile archive, one byte stream of records, one per file,
// with nothing before, between or after them:
//   path length  8 bytes, decimal ASCII right-aligned, blanks on the left ("%8d")
//   path         the file's archive name ("/profile/..."), UTF-8
//   data length  8 bytes, the same form
//   data         the file compressed by qCompress at level 9 (4-byte big-endian length, then
//                the zlib stream; an empty file is 4 zero bytes)
// Stateless; any thread.
class ProfileArchiveFile
{
public:
    // Both length fields hold at most 8 decimal digits.
    static constexpr int FieldLimit = 100000000;
    // The uncompressed size the reader accepts for one record unless told otherwise (bytes).
    static constexpr int DefaultUncompressedCap = 64 * 1024 * 1024;

    // One record read back: its path and the uncompressed data; `intact` false when the data
    // did not uncompress to the size their header gives (or exceeds the cap), `data` then empty.
    struct Record {
        QString path;
        QByteArray data;
        bool intact = false;
    };

    // What `read` found: the records up to the first damaged one, and whether every byte of
    // the archive belonged to a record.
    struct Contents {
        QList<Record> records;
        bool complete = false;
    };

    // Appends the record of `path` with the compressed `data`. A path or data of FieldLimit
    // bytes or more cannot be written in the 8-character fields: nothing is appended, false.
    static bool appendRecord(QByteArray *archive, const QString &path, const QByteArray &data);

    // The records of `archive`, read from offset 0. Parsing stops at the first record whose
    // length field is not a number or whose path or data end past the archive, with the log
    // line "Error: Parse Profile: size wrong:" / "(+2)Error: Parse Profile: size wrong:" and the
    // field's text, or "Error: Parse Profile: too big size: (" / "(+2)Error: Parse Profile: too
    // big size: (" with the offset, "+", the length, ")>" and the archive size.
    // A record whose uncompressed size would take the sum of all records past `totalCap` is
    // read as not intact, as one past `uncompressedCap` is.
    static Contents read(const QByteArray &archive, int uncompressedCap = DefaultUncompressedCap,
                         qint64 totalCap = std::numeric_limits<qint64>::max());
};
