#pragma once

#include <cam/dxf/dxfreader.h>

// dxfReaderBinary: the binary form of a DXF drawing, from the first group code after the
// 22-byte sentinel (the caller skips it). Codes are two bytes, numbers little-endian in the
// sizes their code range gives, strings NUL-terminated and decoded as UTF-8 without
// simplifying. The groups of binary data (310-319, 1004) are a length byte and that many
// bytes, kept as a string of upper-case hexadecimal digits as the text form writes them. A
// group code outside every known range ends the walk.
class dxfReaderBinary : public dxfReader
{
public:
    explicit dxfReaderBinary(QIODevice *stream);

    // Two bytes; after a group 90, a code above 2000 is the first two bytes of a value written
    // in 2 bytes only, and the code is read 4 bytes back.
    bool readCode(int *code) override;
    bool readString(QString *text) override;
    bool readString() override;
    bool readInt16() override;
    bool readInt32() override;
    bool readInt64() override;
    bool readDouble() override;
    // One signed byte into the integer field; the type tag stays as it was.
    bool readBool() override;

protected:
    bool readChunk() override;

private:
    // n bytes (at most 8) taken from the stream; false at the end of the data.
    bool take(int n, const char **bytes);
};
