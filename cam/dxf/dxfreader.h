#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QIODevice;
class QTextCodec;

// dxfReader: reads the group records of a DXF drawing one at a time, a group code and the
// value its code range calls for, from a byte stream the caller opened (and closes). The value
// fields are kept between records: a record of one type leaves the fields of the others as
// they were, and a consumer reads the field that matches the code it handles.
//
// End of data or a read error makes the current and every later readRec false. A malformed
// number is no failure: a text integer stores 0, a text double NaN (no number), and the record
// still counts as read. Strings are UTF-8 unless the walker sets the drawing's code page.
class dxfReader
{
public:
    enum TYPE { String = 0, Int32 = 1, Int64 = 2, Double = 3, Bool = 4, Invalid = 5 };

    virtual ~dxfReader();
    dxfReader(const dxfReader &) = delete;
    dxfReader &operator=(const dxfReader &) = delete;

    // Reads one group code into *code and the value that belongs to it; true while the stream
    // is still good after the value. False without a value when no code can be read and, in the
    // binary form, for a code outside every known range (its value's length is unknown).
    bool readRec(int *code);

    QString stringValue() const { return m_string; }
    double doubleValue() const { return m_double; }
    int intValue() const { return m_int; }
    quint64 int64Value() const { return m_int64; }
    bool boolValue() const { return m_int != 0; }
    TYPE valueType() const { return m_type; }

    // The code page the strings read from now on are decoded with; null for UTF-8.
    void setCodec(QTextCodec *codec) { m_codec = codec; }
    QTextCodec *codec() const { return m_codec; }

    // The reads of one item each; true when the stream is good after it.
    virtual bool readCode(int *code) = 0;
    // Appends one string value to *text.
    virtual bool readString(QString *text) = 0;
    // One string value into the string field.
    virtual bool readString() = 0;
    virtual bool readInt16() = 0;
    virtual bool readInt32() = 0;
    virtual bool readInt64() = 0;
    virtual bool readDouble() = 0;
    virtual bool readBool() = 0;

protected:
    dxfReader(QIODevice *stream, bool skipUnrecognised);

    // A value of the groups that carry binary data (310-319, 1004): a string in the text form.
    virtual bool readChunk();

    // Buffered access to the stream. ensure(n): at least n bytes stand from m_pos on; false at
    // the end of the data. The buffer keeps the last 8 bytes read before m_pos, so that a
    // reader may step back over them.
    bool ensure(int n);
    // The bytes up to the next `end` byte (not included; the byte is consumed) in *data and
    // *size, valid until the next read; at the end of the data the rest. False when not a byte
    // was left, or when `needEnd` and the data ended before the byte.
    bool readUntil(char end, bool needEnd, const char **data, int *size);
    // The bytes of a string value as text, in the code page set.
    QString decode(const char *data, int size) const;

    TYPE m_type = Invalid;
    QString m_string;
    double m_double = 0;
    int m_int = 0;
    quint64 m_int64 = 0;
    const bool m_skipUnrecognised;
    int m_lastCode = 0;
    QTextCodec *m_codec = nullptr; // not owned: Qt keeps its codecs

    QByteArray m_buffer;
    int m_pos = 0;

private:
    QIODevice *m_stream;
    QByteArray m_spill; // an item that crosses the end of the buffer
    bool m_good = true;
    bool m_atEnd = false;
};
