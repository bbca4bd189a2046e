#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QSaveFile;

// The disk image that carries the compiled hard-PLC programs to the board: romfs-style (the
// "-rom1fs-" magic, big-endian header words, 16-byte aligned headers and names), one flat chain
// of files whose data is aligned to a chosen boundary, with checksums of its own. The build
// pipeline makes one per build and saves it; GUI thread.
class CRomFS
{
public:
    // The image buffer's size, and the limit the capacity check of a new file holds it to.
    static constexpr int BufferSize = 60000;

    // A new image named `volumeName`, its file headers after the first at multiples of
    // `alignment` bytes (a power of two).
    CRomFS(const QString &volumeName, int alignment);
    virtual ~CRomFS() = default;

    // Appends a regular file; false, with a debug line, when it does not fit.
    bool Add(const QByteArray &data, const QString &name);
    // Appends a hard link to the file `target`; false, with a debug line, when there is no
    // room or no such file.
    bool AddHardLink(const QString &name, const QString &target);
    // The header offset of the file of that name, 0 when there is none.
    int FindName(const QString &name) const;
    // Ends the chain, pads the image to a multiple of 256 bytes, writes the size and the volume
    // checksum and replaces the file at `path` with the image: through a temporary file in
    // the same folder renamed over it, so that a failed write leaves the old file whole and a
    // reader of the old file keeps reading it. False when the write or the rename fails.
    bool Save(const QString &path);

    // Writes a name at the current length: Latin-1 bytes (0 for a character above), at most
    // 127 of them, then zeros to the next multiple of 16, at least one.
    void SetName(const QString &name);
    // Pads the length with zeros to a multiple of `boundary` (a power of two).
    void Align(int boundary);
    // The wrapping sum of the first length / 4 little-endian 32-bit words.
    static quint32 CheckSumm(const unsigned char *data, int length);

    // The image as it stands: its first length bytes.
    QByteArray image() const;
    int length() const { return m_length; }

protected:
    // Commits the written temporary file; a test overrides it to make the commit fail.
    virtual bool commitImage(QSaveFile &file);

private:
    void ensureRoom(int bytes);
    void putBig(int at, quint32 value);
    void putLittle(int at, quint32 value);
    quint32 getBig(int at) const;
    // Appends a header and its name; the header's offset.
    int addHeader(const QString &name);

    // The image buffer, exactly m_size bytes (so that a sanitizer sees any step past it).
    std::unique_ptr<unsigned char[]> m_buffer;
    int m_size = 0;
    int m_length = 0;
    int m_checksumStart = 0;   // first byte of the checksum range of the header being written
    int m_header = 0;          // the header being written: 0 the volume header
    int m_alignment = 16;
    int m_firstHeader = 0;
};
