#include <cam/dxf/dxfreaderascii.h>
#include <cam/dxf/dxfreaderbinary.h>
#include <support/zeltestregistry.h>

#include <QBuffer>
#include <QFile>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <memory>

namespace
{

// The binary form byte by byte: codes of 2 bytes and numbers little-endian in the sizes of
// their code range, strings ended by a zero byte.
class DxfBinaryWriter
{
public:
    DxfBinaryWriter &code(int c) { return le(quint64(quint16(c)), 2); }
    DxfBinaryWriter &int16(int v) { return le(quint64(quint16(qint16(v))), 2); }
    DxfBinaryWriter &int32(qint32 v) { return le(quint64(quint32(v)), 4); }
    DxfBinaryWriter &int64(quint64 v) { return le(v, 8); }
    DxfBinaryWriter &real(double v)
    {
        quint64 raw = 0;
        std::memcpy(&raw, &v, sizeof raw);
        return le(raw, 8);
    }
    DxfBinaryWriter &text(const QByteArray &s)
    {
        bytes.append(s);
        bytes.append('\0');
        return *this;
    }
    DxfBinaryWriter &raw(const QByteArray &b)
    {
        bytes.append(b);
        return *this;
    }
    QByteArray bytes;

private:
    DxfBinaryWriter &le(quint64 v, int n)
    {
        for (int i = 0; i < n; ++i)
            bytes.append(char((v >> (8 * i)) & 0xff));
        return *this;
    }
};

// One record as the reader holds it after readRec.
struct DxfRecord {
    int code;
    dxfReader::TYPE type;
    QString string;
    double real;
    int integer;
};

// A reader over bytes of its own, in the text or the binary form.
class ReaderOver
{
public:
    ReaderOver(const QByteArray &bytes, bool binary) : m_bytes(bytes), m_buffer(&m_bytes)
    {
        m_buffer.open(QIODevice::ReadOnly);
        if (binary)
            reader.reset(new dxfReaderBinary(&m_buffer));
        else
            reader.reset(new dxfReaderAscii(&m_buffer));
    }
    // Every record up to the first readRec that is false; that one and one more must be false.
    QList<DxfRecord> all()
    {
        QList<DxfRecord> records;
        int code = 0;
        while (reader->readRec(&code))
            records.append({code, reader->valueType(), reader->stringValue(), reader->doubleValue(),
                            reader->intValue()});
        ended = !reader->readRec(&code);
        return records;
    }
    std::unique_ptr<dxfReader> reader;
    bool ended = false;

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
};

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(ZEL_TEST_DATA "/dxf/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", name);
    return file.readAll();
}

QString codes(const QList<DxfRecord> &records)
{
    QStringList list;
    for (const DxfRecord &r : records)
        list << QString::number(r.code);
    return list.join(' ');
}

} // namespace

class TstDxfReader : public QObject
{
    Q_OBJECT

private slots:
    void crlfReadsAsLf();
    void codeLines();
    void blanksInStrings_data();
    void blanksInStrings();
    void binaryInt16_data();
    void binaryInt16();
    void binaryShortGroup90();
    void binaryNumbers();
    void binaryValueSizes_data();
    void binaryValueSizes();
    void code1072();
    void binaryChunkWithZeroByte();
    void textChunkUnchanged();
    void valuesKeptBetweenRecords();
    void cutShort_data();
    void cutShort();
    void longItemsAcrossBuffer();
};

// CR LF line ends read the same codes, numbers and strings as LF ones.
void TstDxfReader::crlfReadsAsLf()
{
    ReaderOver lf(fixture("groups-lf.dxf"), false);
    ReaderOver crlf(fixture("groups-crlf.dxf"), false);
    const QList<DxfRecord> a = lf.all();
    const QList<DxfRecord> b = crlf.all();
    QCOMPARE(codes(a), QStringLiteral("0 2 9 10 20 30 9 70 999 0"));
    QCOMPARE(codes(b), codes(a));
    QVERIFY(lf.ended && crlf.ended);
    for (const QList<DxfRecord> *records : {&a, &b}) {
        const QList<DxfRecord> &r = *records;
        QCOMPARE(r[1].string, QStringLiteral("HEADER"));
        QCOMPARE(r[2].string, QStringLiteral("$EXTMIN"));
        QCOMPARE(r[3].type, dxfReader::Double);
        QCOMPARE(r[3].real, 1.5);
        QCOMPARE(r[4].real, -22.5);
        QCOMPARE(r[7].type, dxfReader::Int32);
        QCOMPARE(r[7].integer, 42);
        QCOMPARE(r[8].string, QStringLiteral("two words"));
        QCOMPARE(r[9].string, QStringLiteral("EOF"));
    }
}

// "  8" is code 8; an empty code line is code 0 and the line after it a string. The text
// integer "3.0" stores 0, "1,5" as a double stores no number (NaN, so that the entity taking it
// is dropped), and group 1072 is read as a string. The
// last line ends with the data and is still read.
void TstDxfReader::codeLines()
{
    ReaderOver text(fixture("code-lines.dxf"), false);
    const QList<DxfRecord> r = text.all();
    QCOMPARE(codes(r), QStringLiteral("8 0 70 71 40 1072 0"));
    QVERIFY(text.ended);
    QCOMPARE(r[0].string, QStringLiteral("LAYER1"));
    QCOMPARE(r[1].type, dxfReader::String);
    QCOMPARE(r[1].string, QStringLiteral("STRING AFTER EMPTY CODE"));
    QCOMPARE(r[2].type, dxfReader::Int32);
    QCOMPARE(r[2].integer, 0);
    QCOMPARE(r[3].integer, -17);
    QCOMPARE(r[4].type, dxfReader::Double);
    QVERIFY(std::isnan(r[4].real));
    QCOMPARE(r[5].type, dxfReader::String);
    QCOMPARE(r[5].string, QStringLiteral("not a number"));
    QCOMPARE(r[6].string, QStringLiteral("EOF"));
}

// Text strings are simplified, binary ones kept as written.
void TstDxfReader::blanksInStrings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("binary");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text") << QByteArray("  1\ntwo  words \n") << false << "two words";
    QTest::newRow("text, tab and CR")
        << QByteArray("1\n\t two\t\twords\r\n") << false << "two words";
    QTest::newRow("binary") << DxfBinaryWriter().code(1).text("two  words ").bytes << true
                            << "two  words ";
    // UTF-8 in both forms; a byte that is not UTF-8 becomes a replacement character.
    QTest::newRow("text UTF-8") << QByteArray("1\nSchwei\xc3\x9f"
                                              "naht\n")
                                << false << QString::fromUtf8("Schwei\xc3\x9fnaht");
    QTest::newRow("binary Latin-1 byte") << DxfBinaryWriter()
                                                .code(8)
                                                .text("Stra\xdf"
                                                      "e")
                                                .bytes
                                         << true
                                         << QString::fromUtf8("Stra\xef\xbf\xbd"
                                                              "e");
}

void TstDxfReader::blanksInStrings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, binary);
    QFETCH(QString, expected);
    ReaderOver over(bytes, binary);
    const QList<DxfRecord> r = over.all();
    QCOMPARE(r.size(), 1);
    QCOMPARE(r[0].type, dxfReader::String);
    QCOMPARE(r[0].string, expected);
    QVERIFY(over.ended);
}

void TstDxfReader::binaryInt16_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("80 01") << QByteArray("\x80\x01", 2) << 384;
    QTest::newRow("ff ff") << QByteArray("\xff\xff", 2) << -1;
    QTest::newRow("00 80") << QByteArray("\x00\x80", 2) << -32768;
    QTest::newRow("ff 7f") << QByteArray("\xff\x7f", 2) << 32767;
}

void TstDxfReader::binaryInt16()
{
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    ReaderOver over(DxfBinaryWriter().code(70).raw(value).bytes, true);
    const QList<DxfRecord> r = over.all();
    QCOMPARE(r.size(), 1);
    QCOMPARE(r[0].code, 70);
    QCOMPARE(r[0].type, dxfReader::Int32);
    QCOMPARE(r[0].integer, expected);
    QVERIFY(over.ended);
}

// A group 90 whose value was written in 2 bytes: the value takes the next code's bytes too,
// the code then read is "EO" (20293), above 2000, and the reader finds code 0 4 bytes back.
void TstDxfReader::binaryShortGroup90()
{
    ReaderOver over(DxfBinaryWriter().code(90).int16(5).code(0).text("EOF").bytes, true);
    const QList<DxfRecord> r = over.all();
    QCOMPARE(codes(r), QStringLiteral("90 0"));
    QCOMPARE(r[0].integer, 5);
    QCOMPARE(r[1].string, QStringLiteral("EOF"));
    QVERIFY(over.ended);

    // A code above 2000 after another code is no short value: the walk ends there.
    ReaderOver other(DxfBinaryWriter().code(91).int16(5).code(0).text("EOF").bytes, true);
    QCOMPARE(codes(other.all()), QStringLiteral("91"));
    QVERIFY(other.ended);

    // A full 4-byte 90 value is read as it stands.
    ReaderOver full(DxfBinaryWriter().code(90).int32(70000).code(0).text("EOF").bytes, true);
    const QList<DxfRecord> f = full.all();
    QCOMPARE(codes(f), QStringLiteral("90 0"));
    QCOMPARE(f[0].integer, 70000);
}

void TstDxfReader::binaryNumbers()
{
    ReaderOver over(DxfBinaryWriter()
                        .code(10)
                        .real(1.5)
                        .code(20)
                        .real(-2.25)
                        .code(160)
                        .int64(quint64(1) << 40)
                        .code(420)
                        .int32(-123456)
                        .code(290)
                        .raw(QByteArray("\xff", 1))
                        .bytes,
                    true);
    const QList<DxfRecord> r = over.all();
    QCOMPARE(codes(r), QStringLiteral("10 20 160 420 290"));
    QCOMPARE(r[0].type, dxfReader::Double);
    QCOMPARE(r[0].real, 1.5);
    QCOMPARE(r[1].real, -2.25);
    QCOMPARE(r[2].type, dxfReader::Int64);
    QCOMPARE(over.reader->int64Value(), quint64(1099511627776ULL));
    QCOMPARE(r[3].type, dxfReader::Int32);
    QCOMPARE(r[3].integer, -123456);
    // A boolean is one signed byte; it leaves the type as the record before left it.
    QCOMPARE(r[4].integer, -1);
    QCOMPARE(r[4].type, dxfReader::Int32);
    QVERIFY(over.reader->boolValue());
    QVERIFY(over.ended);
}

// Each code range's binary size: the value followed by 0 / "EOF" lands on that record only
// when the reader took exactly the size.
void TstDxfReader::binaryValueSizes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("size"); // 0: a NUL-terminated string
    QTest::addColumn<int>("type");
    const int S = dxfReader::String, D = dxfReader::Double, I = dxfReader::Int32,
              L = dxfReader::Int64;
    // A boolean leaves the type tag as it was: here the reader's first, Invalid.
    const int B = dxfReader::Invalid;
    const struct {
        int code, size, type;
    } rows[] = {
        {0, 0, S},    {9, 0, S},    {10, 8, D},   {59, 8, D},   {60, 2, I},   {89, 2, I},
        {90, 4, I},   {99, 4, I},   {100, 0, S},  {101, 2, I},  {102, 0, S},  {103, 2, I},
        {104, 2, I},  {105, 0, S},  {106, 2, I},  {109, 2, I},  {110, 8, D},  {149, 8, D},
        {150, 2, I},  {159, 2, I},  {160, 8, L},  {169, 8, L},  {170, 2, I},  {179, 2, I},
        {210, 8, D},  {239, 8, D},  {270, 2, I},  {289, 2, I},  {300, 0, S},  {309, 0, S},
        {320, 0, S},  {369, 0, S},  {370, 2, I},  {389, 2, I},  {390, 0, S},  {399, 0, S},
        {400, 2, I},  {409, 2, I},  {410, 0, S},  {419, 0, S},  {420, 4, I},  {429, 4, I},
        {430, 0, S},  {439, 0, S},  {440, 4, I},  {459, 4, I},  {460, 8, D},  {469, 8, D},
        {470, 0, S},  {480, 0, S},  {481, 8, D},  {998, 8, D},  {999, 0, S},  {1003, 0, S},
        {1005, 0, S}, {1008, 0, S}, {1009, 8, D}, {1059, 8, D}, {1060, 2, I}, {1070, 2, I},
        {1071, 4, I}, {180, 1, B},  {209, 1, B},  {240, 1, B},  {269, 1, B},  {290, 1, B},
        {299, 1, B},
    };
    for (const auto &row : rows)
        QTest::addRow("%d", row.code) << row.code << row.size << row.type;
}

void TstDxfReader::binaryValueSizes()
{
    QFETCH(int, code);
    QFETCH(int, size);
    QFETCH(int, type);
    DxfBinaryWriter w;
    w.code(code);
    if (size == 0)
        w.text("ab");
    else
        w.raw(QByteArray(size, '\x01'));
    ReaderOver over(w.code(0).text("EOF").bytes, true);
    const QList<DxfRecord> r = over.all();
    QCOMPARE(codes(r), QString::number(code) + QStringLiteral(" 0"));
    QCOMPARE(int(r[0].type), type);
    QCOMPARE(r[1].string, QStringLiteral("EOF"));
    QVERIFY(over.ended);
}

// Group 1072 is a string in the text form and ends the walk in the binary form.
void TstDxfReader::code1072()
{
    ReaderOver text(QByteArray("1072\nextra\n0\nEOF\n"), false);
    const QList<DxfRecord> t = text.all();
    QCOMPARE(codes(t), QStringLiteral("1072 0"));
    QCOMPARE(t[0].string, QStringLiteral("extra"));

    ReaderOver binary(
        DxfBinaryWriter().code(8).text("0").code(1072).text("extra").code(0).text("EOF").bytes,
        true);
    QCOMPARE(codes(binary.all()), QStringLiteral("8"));
    QVERIFY(binary.ended);
}

// A chunk of binary data holding a zero byte, then a LINE: the length byte tells the chunk's
// end, the chunk reads as hexadecimal digits and the LINE is still read.
void TstDxfReader::binaryChunkWithZeroByte()
{
    ReaderOver over(DxfBinaryWriter()
                        .code(310)
                        .raw(QByteArray("\x04\x01\x00\xab\xff", 5))
                        .code(1004)
                        .raw(QByteArray("\x02\x00\x10", 3))
                        .code(310)
                        .raw(QByteArray("\x00", 1))
                        .code(0)
                        .text("LINE")
                        .code(8)
                        .text("0")
                        .code(10)
                        .real(1.5)
                        .code(0)
                        .text("EOF")
                        .bytes,
                    true);
    const QList<DxfRecord> r = over.all();
    QCOMPARE(codes(r), QStringLiteral("310 1004 310 0 8 10 0"));
    QCOMPARE(r[0].type, dxfReader::String);
    QCOMPARE(r[0].string, QStringLiteral("0100ABFF"));
    QCOMPARE(r[1].string, QStringLiteral("0010"));
    QCOMPARE(r[2].string, QString());
    QCOMPARE(r[3].string, QStringLiteral("LINE"));
    QCOMPARE(r[5].real, 1.5);
    QCOMPARE(r[6].string, QStringLiteral("EOF"));
    QVERIFY(over.ended);
}

// In the text form the same groups are lines of hexadecimal digits, read as strings.
void TstDxfReader::textChunkUnchanged()
{
    ReaderOver over(QByteArray("310\n0100ABFF\n1004\n0010\n  0\nLINE\n"), false);
    const QList<DxfRecord> r = over.all();
    QCOMPARE(codes(r), QStringLiteral("310 1004 0"));
    QCOMPARE(r[0].string, QStringLiteral("0100ABFF"));
    QCOMPARE(r[1].string, QStringLiteral("0010"));
    QCOMPARE(r[2].string, QStringLiteral("LINE"));
}

// A record of one type leaves the other fields as they were.
void TstDxfReader::valuesKeptBetweenRecords()
{
    QBuffer buffer;
    buffer.setData("  8\nCUT\n 10\n2.5\n 70\n9\n");
    buffer.open(QIODevice::ReadOnly);
    dxfReaderAscii reader(&buffer);
    QCOMPARE(reader.valueType(), dxfReader::Invalid);
    int code = -1;
    QVERIFY(reader.readRec(&code));
    QVERIFY(reader.readRec(&code));
    QVERIFY(reader.readRec(&code));
    QCOMPARE(code, 70);
    QCOMPARE(reader.valueType(), dxfReader::Int32);
    QCOMPARE(reader.intValue(), 9);
    QCOMPARE(reader.stringValue(), QStringLiteral("CUT"));
    QCOMPARE(reader.doubleValue(), 2.5);
    QVERIFY(!reader.readRec(&code));
}

// Data that ends inside a record: the records before it are read, then readRec is false.
void TstDxfReader::cutShort_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("binary");
    QTest::addColumn<QString>("read");
    QTest::newRow("text, code without value") << QByteArray("8\nA\n10\n") << false << "8";
    QTest::newRow("text, empty") << QByteArray() << false << "";
    QTest::newRow("binary, empty") << QByteArray() << true << "";
    QTest::newRow("binary, half a code")
        << DxfBinaryWriter().code(8).text("A").raw("\x0a").bytes << true << "8";
    QTest::newRow("binary, string without NUL")
        << DxfBinaryWriter().code(8).text("A").code(1).raw("abc").bytes << true << "8";
    QTest::newRow("binary, short double")
        << DxfBinaryWriter().code(8).text("A").code(10).raw("1234567").bytes << true << "8";
    QTest::newRow("binary, short chunk") << DxfBinaryWriter()
                                                .code(8)
                                                .text("A")
                                                .code(310)
                                                .raw("\x05"
                                                     "abc")
                                                .bytes
                                         << true << "8";
    QTest::newRow("binary, 90 at the end")
        << DxfBinaryWriter().code(8).text("A").code(90).int16(5).bytes << true << "8";
}

void TstDxfReader::cutShort()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, binary);
    QFETCH(QString, read);
    ReaderOver over(bytes, binary);
    QCOMPARE(codes(over.all()), read);
    QVERIFY(over.ended);
}

// Strings, lines and numbers that cross the reader's buffer are read whole.
void TstDxfReader::longItemsAcrossBuffer()
{
    const QByteArray longName(200000, 'x');
    QByteArray text;
    DxfBinaryWriter binary;
    for (int i = 0; i < 20000; ++i) {
        text += " 10\n" + QByteArray::number(i) + ".5\n";
        binary.code(10).real(i + 0.5);
        if (i % 5000 == 0) {
            text += "  1\n" + longName + "\n";
            binary.code(1).text(longName);
        }
        if (i % 3 == 0) {
            // Short 90 values, each before a code 0 whose name starts above 2000 ("SE"): the
            // step back may fall across a refill of the buffer.
            text += " 90\n7\n  0\nSEQEND\n";
            binary.code(90).int16(7).code(0).text("SEQEND");
        }
    }
    for (bool isBinary : {false, true}) {
        ReaderOver over(isBinary ? binary.bytes : text, isBinary);
        int code = 0;
        int doubles = 0;
        int strings = 0;
        int shorts = 0;
        int ends = 0;
        while (over.reader->readRec(&code)) {
            if (code == 10) {
                QCOMPARE(over.reader->doubleValue(), doubles + 0.5);
                ++doubles;
            } else if (code == 1) {
                QCOMPARE(over.reader->stringValue().size(), longName.size());
                ++strings;
            } else if (code == 90) {
                QCOMPARE(over.reader->intValue(), 7);
                ++shorts;
            } else if (code == 0) {
                QCOMPARE(over.reader->stringValue(), QStringLiteral("SEQEND"));
                ++ends;
            } else {
                QFAIL(qPrintable(QStringLiteral("code %1").arg(code)));
            }
        }
        QCOMPARE(doubles, 20000);
        QCOMPARE(strings, 4);
        QCOMPARE(shorts, 6667);
        QCOMPARE(ends, 6667);
    }
}

ZEL_TEST(TstDxfReader)
#include "tst_dxfreader.moc"
