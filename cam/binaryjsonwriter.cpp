// Qt's binary JSON representation, version 1, little-endian: the tag "qbjs" and the version,
// then the root container. A container is its size, its length shifted left once with bit 0
// set for an object, the offset of its table, its values' data and the table at its end: for an
// array a value word per element, for an object the offset of each entry, the entries sorted by
// key. An entry is its value word and its key, then the value's data. A value word holds the
// type in bits 0-2, bit 3 for a Latin-1 string or an integer kept in the word, bit 4 for a
// Latin-1 key, and in bits 5-31 that integer, a boolean or the offset of the data from the
// container. Strings are a 16-bit length and Latin-1 bytes, or a 32-bit length and UTF-16
// units; data is padded to 4 bytes.
#include <cam/binaryjsonwriter.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QVarLengthArray>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace
{

enum : quint32 {
    TypeNull = 0,
    TypeBool = 1,
    TypeDouble = 2,
    TypeString = 3,
    TypeArray = 4,
    TypeObject = 5,
    InlineValue = 1u << 3,
    LatinKey = 1u << 4,
};

constexpr int HeaderSize = 8;
constexpr int BaseSize = 12;

// The integer a double is kept as in its value word, as Qt's writer chooses it (magnitudes 1 up
// to 2^26 without a fraction); false for every other number, which takes 8 bytes of data.
bool inlineNumber(double d, int &n)
{
    const double a = std::fabs(d);
    if (!(a >= 1.0 && a < 67108864.0) || std::trunc(d) != d)
        return false;
    n = int(d);
    return true;
}

bool latin1(const QString &s)
{
    if (s.size() >= 0x8000)
        return false;
    for (const QChar c : s) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

class Encoder
{
public:
    explicit Encoder(QByteArray &out) : out(out) {}

    bool tooLarge = false;

    // The container of `value` appended; its value word, with the offset from `base`.
    quint32 container(const QJsonValue &value, int base)
    {
        const int at = out.size();
        if (value.isArray())
            array(value.toArray());
        else
            object(value.toObject());
        return (value.isArray() ? TypeArray : TypeObject) | word(at - base);
    }

    void array(const QJsonArray &list)
    {
        const int base = begin();
        QVarLengthArray<quint32, 16> table;
        for (const QJsonValue &v : list) {
            if (tooLarge)
                return;
            table.append(valueWord(v, base));
        }
        end(base, table.constData(), table.size(), false);
    }

    void object(const QJsonObject &obj)
    {
        const int base = begin();
        QVarLengthArray<std::pair<QString, QJsonValue>, 8> entries;
        for (auto it = obj.constBegin(); it != obj.constEnd(); ++it)
            entries.append({it.key(), it.value()});
        const auto byKey = [](const std::pair<QString, QJsonValue> &a,
                              const std::pair<QString, QJsonValue> &b) { return a.first < b.first; };
        if (!std::is_sorted(entries.begin(), entries.end(), byKey))
            std::stable_sort(entries.begin(), entries.end(), byKey);
        QVarLengthArray<quint32, 8> table;
        for (const auto &entry : entries) {
            if (tooLarge)
                return;
            const int at = out.size();
            table.append(quint32(at - base));
            append32(0);
            const bool latinKey = latin1(entry.first);
            appendString(entry.first, latinKey);
            const quint32 v = valueWord(entry.second, base);
            put32(at, v | (latinKey ? quint32(LatinKey) : 0u));
        }
        end(base, table.constData(), table.size(), true);
    }

private:
    QByteArray &out;

    quint32 word(int offset)
    {
        if (offset > BinaryJsonWriter::MaxSize)
            tooLarge = true;
        return quint32(offset) << 5;
    }

    int begin()
    {
        const int base = out.size();
        out.resize(base + BaseSize);
        return base;
    }

    void end(int base, const quint32 *table, int length, bool isObject)
    {
        const int tableOffset = out.size() - base;
        if (!grow(4 * qint64(length)))
            return;
        char *p = out.data() + base + tableOffset;
        for (int i = 0; i < length; ++i)
            qToLittleEndian<quint32>(table[i], p + 4 * i);
        put32(base, quint32(out.size() - base));
        put32(base + 4, (quint32(length) << 1) | (isObject ? 1u : 0u));
        put32(base + 8, quint32(tableOffset));
    }

    // Room for `bytes` more at the end; false, and the document given up, past the limit.
    bool grow(qint64 bytes)
    {
        if (out.size() - HeaderSize + bytes > BinaryJsonWriter::MaxSize) {
            tooLarge = true;
            return false;
        }
        out.resize(out.size() + int(bytes));
        return true;
    }

    void append32(quint32 v)
    {
        if (grow(4))
            qToLittleEndian<quint32>(v, out.data() + out.size() - 4);
    }

    void put32(int at, quint32 v)
    {
        if (!tooLarge)
            qToLittleEndian<quint32>(v, out.data() + at);
    }

    void appendString(const QString &s, bool latin)
    {
        const qint64 n = s.size();
        const qint64 bytes = latin ? 2 + n : 4 + 2 * n;
        const int at = out.size();
        if (!grow((bytes + 3) & ~qint64(3)))
            return;
        char *p = out.data() + at;
        std::memset(p + bytes, 0, size_t(((bytes + 3) & ~qint64(3)) - bytes));
        const QChar *c = s.constData();
        if (latin) {
            qToLittleEndian<quint16>(quint16(n), p);
            for (qint64 i = 0; i < n; ++i)
                p[2 + i] = char(c[i].unicode());
        } else {
            qToLittleEndian<quint32>(quint32(n), p);
            qToLittleEndian<quint16>(c, n, p + 4);
        }
    }

    quint32 valueWord(const QJsonValue &v, int base)
    {
        switch (v.type()) {
        case QJsonValue::Bool:
            return TypeBool | (v.toBool() ? 1u << 5 : 0u);
        case QJsonValue::Double: {
            const double d = v.toDouble();
            int n = 0;
            if (inlineNumber(d, n))
                return TypeDouble | InlineValue | (quint32(n) << 5);
            const int at = out.size();
            if (grow(8)) {
                quint64 bits = 0;
                std::memcpy(&bits, &d, sizeof bits);
                qToLittleEndian<quint64>(bits, out.data() + at);
            }
            return TypeDouble | word(at - base);
        }
        case QJsonValue::String: {
            const QString s = v.toString();
            const bool latin = latin1(s);
            const int at = out.size();
            appendString(s, latin);
            return TypeString | (latin ? quint32(InlineValue) : 0u) | word(at - base);
        }
        case QJsonValue::Array:
        case QJsonValue::Object:
            return container(v, base);
        default:
            return TypeNull;
        }
    }
};

} // namespace

QByteArray BinaryJsonWriter::write(const QJsonDocument &doc, QString *error)
{
    QByteArray out;
    out.reserve(1 << 16);
    out.resize(HeaderSize);
    qToLittleEndian<quint32>(0x736a6271u, out.data()); // "qbjs"
    qToLittleEndian<quint32>(1u, out.data() + 4);
    Encoder encoder(out);
    if (doc.isArray())
        encoder.array(doc.array());
    else
        encoder.object(doc.object());
    if (encoder.tooLarge) {
        if (error) {
            *error = QStringLiteral("The document does not fit Qt's binary JSON, which holds at "
                                    "most 128 MiB");
        }
        return QByteArray();
    }
    return out;
}
