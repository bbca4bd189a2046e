/*
 * Passes byte strings through xmlWithLatin1Fallback and checks three results for each row: whether
 * the bytes changed, whether the log names the file, and which text QXmlStreamReader then reads.
 * The rows pair bytes with expectations; messageOf turns the returned bytes into text or an error,
 * so broken XML shows up as a mismatch.
 */
#include <core/xmltext.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QXmlStreamReader>
#include <QtTest>

// Which profile files are read as Latin-1, and what their reader then sees.
class TstXmlText : public QObject
{
    Q_OBJECT

private slots:
    void latin1Fallback_data();
    void latin1Fallback();
};

namespace
{

// The text of the `message` element, or the reader's error.
QString messageOf(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    QString text;
    // atEnd() also becomes true on an error, so malformed input ends the loop.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == "message")
            text = reader.readElementText();
    }
    return reader.hasError() ? "error: " + reader.errorString() : text;
}

} // namespace

void TstXmlText::latin1Fallback_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("converted");
    QTest::addColumn<QString>("message");
    // The literal is split after \xB0 because C is a hex digit and would otherwise join the
    // escape.
    const QByteArray body = "<zelcnc><gitem><message>Tank 20 \xB0" "C, 5 \xB5m</message></gitem>"
                            "</zelcnc>";
    const QString latin1Text = QString::fromUtf8("Tank 20 °C, 5 µm");
    QTest::newRow("declared UTF-8")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body << true << latin1Text;
    QTest::newRow("declared utf-8 in single quotes")
        << "<?xml version='1.0' encoding='utf-8'?>" + body << true << latin1Text;
    QTest::newRow("no declaration") << body << true << latin1Text;
    QTest::newRow("behind a UTF-8 mark") << "\xEF\xBB\xBF" + body << true << latin1Text;
    // The file says what it is: its own reader decodes it.
    QTest::newRow("declared ISO-8859-1")
        << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body << false << latin1Text;
    // C2 B0 is the valid two-byte form of the degree sign, so the bytes must come back unchanged.
    QTest::newRow("valid UTF-8")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><zelcnc><message>20 \xC2\xB0"
                      "C</message></zelcnc>")
        << false << QString::fromUtf8("20 °C");
    const QString utf16 = QString::fromUtf8("<a><message>°</message></a>");
    // Bytes that look like the start of a sequence but are not one are not UTF-8 either.
    QTest::newRow("cut sequence at the end")
        << QByteArray("<zelcnc><message>20 \xC2</message></zelcnc>") << true
        << QString::fromUtf8("20 Â");
    // C0 AF would spell "/" (0x2F) in two bytes, which UTF-8 forbids.
    QTest::newRow("overlong form")
        << QByteArray("<zelcnc><message>\xC0\xAF</message></zelcnc>") << true
        << QString::fromUtf8("À¯");
    // ED A0 80 would encode U+D800, a surrogate half, which UTF-8 excludes.
    QTest::newRow("surrogate")
        << QByteArray("<zelcnc><message>\xED\xA0\x80</message></zelcnc>") << true
        << QString::fromUtf8("í\u00a0\u0080");
    // FF FE marks little-endian, the order utf16() gives on a little-endian host; size() counts
    // 16-bit units, hence the doubling.
    QTest::newRow("UTF-16 with its mark")
        << QByteArray("\xFF\xFE") +
               QByteArray(reinterpret_cast<const char *>(utf16.utf16()), 2 * utf16.size())
        << false << QString::fromUtf8("°");
}

void TstXmlText::latin1Fallback()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, converted);
    QFETCH(QString, message);
    LogCapture log;
    const QByteArray result = xmlWithLatin1Fallback(bytes, "/p/cnc-screen.xml");
    QCOMPARE(result == bytes, !converted);
    QCOMPARE(log.contains("Not UTF-8, read as Latin-1: /p/cnc-screen.xml"), converted);
    QCOMPARE(messageOf(result), message);
}

ZEL_TEST(TstXmlText)
#include "tst_xmltext.moc"
