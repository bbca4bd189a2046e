// The binary JSON writer of project files: the representation's bytes worked out by hand for
// small documents, documents Qt reads back validated as they were written, and the size limit
// of 2^27 - 1 bytes past which no bytes are given.
#include <cam/binaryjsonwriter.h>
#include <support/zeltestregistry.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace
{

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
QJsonDocument readBack(const QByteArray &bytes)
{
    return QJsonDocument::fromBinaryData(bytes, QJsonDocument::Validate);
}
QT_WARNING_POP

} // namespace

class TstBinaryJsonWriter : public QObject
{
    Q_OBJECT

private slots:
    void bytes_data();
    void bytes();
    void readsBack_data();
    void readsBack();
    void keysHoldingNul();
    void sizeLimit_data();
    void sizeLimit();
};

void TstBinaryJsonWriter::bytes_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("hex");
    // Tag "qbjs" and version 1, then the root object: size 24, length 1 with the object bit
    // (3), table at 12. Its entry at 12: type 2 (number), bit 3 (kept in the word), bit 4
    // (Latin-1 key) and 1 << 5: 0x3a; the key: length 1, "a", one byte of padding. The table:
    // the entry at 12.
    QTest::newRow("object") << QByteArray("{\"a\": 1}")
                            << QByteArray("71626a73" "01000000"
                                          "18000000" "03000000" "14000000"
                                          "3a000000" "0100" "61" "00"
                                          "0c000000");
    // The root array: size 36, length 3 (6), table at 24. Data: "ab" at 12 (length 2 and two
    // bytes), 2.5 at 16 (0x4004000000000000). The table: true (1 | 1 << 5), the Latin-1 string
    // (3 | 1 << 3 | 12 << 5 = 0x18b), the number (2 | 16 << 5 = 0x202).
    QTest::newRow("array") << QByteArray("[true, \"ab\", 2.5]")
                           << QByteArray("71626a73" "01000000"
                                         "24000000" "06000000" "18000000"
                                         "0200" "6162" "0000000000000440"
                                         "21000000" "8b010000" "02020000");
    // Empty containers are their 12 bytes: the inner array at 12 (4 | 12 << 5 = 0x184).
    QTest::newRow("nested empty array") << QByteArray("[[]]")
                                        << QByteArray("71626a73" "01000000"
                                                      "1c000000" "02000000" "18000000"
                                                      "0c000000" "00000000" "0c000000"
                                                      "84010000");
}

void TstBinaryJsonWriter::bytes()
{
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, hex);
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    QVERIFY(!doc.isNull());
    QString error;
    QCOMPARE(BinaryJsonWriter::write(doc, &error).toHex(), hex);
    QVERIFY(error.isEmpty());
}

void TstBinaryJsonWriter::readsBack_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("empty object") << QByteArray("{}");
    QTest::newRow("empty array") << QByteArray("[]");
    // Whole numbers of magnitude 1 to 2^26 - 1 live in the value word, the rest in 8 bytes.
    QTest::newRow("numbers") << QByteArray("[0, -0.0, 1, -1, 67108863, -67108863, 67108864, "
                                           "-67108864, 0.5, -2.25, 1e308, -1e-308, 5e-324]");
    QTest::newRow("literals") << QByteArray("[true, false, null, {\"t\": true, \"n\": null}]");
    QTest::newRow("strings") << QByteArray("[\"\", \"a\", \"abc\", \"abcd\", \"\\u00e9t\\u00e9\", "
                                           "\"\\u4e2d\\u6587\", \"\\ud83d\\ude00\"]");
    // Keys sorted by UTF-16 units: "" < "B" < "b" < "\u00e9" < "\u4e2d".
    QTest::newRow("keys") << QByteArray("{\"b\": 1, \"\\u4e2d\": [2], \"B\": \"3\", "
                                        "\"\\u00e9\": {\"x\": 4.5}, \"\": 5}");
    QTest::newRow("nesting")
        << QByteArray("{\"parts_list\": [{\"part_id\": 1000000, \"out_paths\": [{\"x\": 1.5, "
                      "\"y\": -2, \"bulge\": 0.01, \"num\": 0}], \"import_2d\": []}, "
                      "{\"part_id\": 1000001, \"parent_id\": 1000000, \"layer\": \"0\"}], "
                      "\"sequence\": [[[[{\"deep\": [[]]}]]]]}");
}

void TstBinaryJsonWriter::readsBack()
{
    QFETCH(QByteArray, json);
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    QVERIFY(!doc.isNull());
    const QJsonDocument back = readBack(BinaryJsonWriter::write(doc));
    QVERIFY(!back.isNull());
    QCOMPARE(back, doc);
}

void TstBinaryJsonWriter::keysHoldingNul()
{
    // Keys holding NUL bytes in the text: Qt's object holds them in an order other than that
    // of their UTF-16 units, which the representation needs ("a\0\0c" before "a\0b").
    static const char text[] = "{\"a\0\0c\": 1, \"a\0b\": [2], \"z\": 3}";
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text, sizeof text - 1));
    QVERIFY(doc.isObject());
    QCOMPARE(doc.object().size(), 3);
    const QJsonDocument back = readBack(BinaryJsonWriter::write(doc));
    QVERIFY(back.isObject());
    QStringList keys = back.object().keys();
    keys.sort();
    QCOMPARE(keys, (QStringList{QStringLiteral("a") + QChar(0) + QChar(0) + QStringLiteral("c"),
                                QStringLiteral("a") + QChar(0) + QStringLiteral("b"),
                                QStringLiteral("z")}));
}

void TstBinaryJsonWriter::sizeLimit_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("fits");
    // Latin-1 strings are shorter than 32,768 characters: these are the 32-bit length and
    // UTF-16. The root array of one is 12 bytes, the string 4 + 2n padded to 4, the table 4:
    // n = 67,108,852 makes 134,217,724 bytes, within 2^27 - 1; one more makes 134,217,728.
    QTest::newRow("at the limit") << 67108852 << true;
    QTest::newRow("one character over") << 67108853 << false;
    QTest::newRow("long Latin-1 string") << 40000 << true;
}

void TstBinaryJsonWriter::sizeLimit()
{
    QFETCH(int, length);
    QFETCH(bool, fits);
    QByteArray bytes;
    QString error;
    {
        const QJsonDocument doc(QJsonArray{QString(length, QLatin1Char('s'))});
        bytes = BinaryJsonWriter::write(doc, &error);
    }
    if (!fits) {
        QVERIFY(bytes.isEmpty());
        QCOMPARE(error, QStringLiteral("The document does not fit Qt's binary JSON, which holds "
                                       "at most 128 MiB"));
        return;
    }
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(bytes.size(), 8 + 12 + ((4 + 2 * length + 3) & ~3) + 4);
    const QJsonDocument back = readBack(bytes);
    bytes.clear();
    QVERIFY(back.isArray());
    QCOMPARE(back.array().size(), 1);
    const QString s = back.array().at(0).toString();
    QCOMPARE(s.size(), length);
    QCOMPARE(s.count(QLatin1Char('s')), length);
}

ZEL_TEST(TstBinaryJsonWriter)

#include "tst_binaryjsonwriter.moc"
