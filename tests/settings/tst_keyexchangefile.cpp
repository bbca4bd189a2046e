/*
 * Checks KeyExchangeFile::write and KeyExchangeFile::read in memory, first each against literal
 * bytes or rows, then one feeding the other. exchangeRow builds the rows given to the writer, and
 * exchangeRowText flattens the rows the reader returns, so the expected results in the data table
 * are plain strings. The literal cases pin the format, field order included; the round trip alone
 * would still pass if both sides swapped the same two fields. The tests share no state and can run
 * in any order.
 */
#include <settings/keyexchangefile.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The key exchange file's lines: the record line the writer makes of a row, and the rows the
// reader takes from lines with LF or CR LF ends, skipping what is no nine-field record.
class TstKeyExchangeFile : public QObject
{
    Q_OBJECT

private slots:
    void writtenLines();
    void readLines_data();
    void readLines();
    void roundTrip();
};

namespace
{

// The flags come in another order here than in a record, which ends in shift, pressed, released:
// true, false, ..., false is written as 0;1;0.
keypanel_row_t exchangeRow(int code, bool pressed, bool released, const QString &pressAction,
                           const QString &pressParam, const QString &releaseAction,
                           const QString &releaseParam, bool shift)
{
    keypanel_row_t row;
    row.code = code;
    row.pressed = pressed;
    row.released = released;
    row.pressAction = pressAction;
    row.pressParam = pressParam;
    row.releaseAction = releaseAction;
    row.releaseParam = releaseParam;
    row.shift = shift;
    return row;
}

// Unset flags print as "-", so pressed and shift without released gives "P-S". The four strings go
// into one arg() call, which fills them in a single pass; a "%6" inside an action would stay as it
// is.
QString exchangeRowText(const keypanel_row_t &row)
{
    return QStringLiteral("%1 %2%3%4 [%5|%6] [%7|%8]")
        .arg(row.code)
        .arg(row.pressed ? "P" : "-")
        .arg(row.released ? "R" : "-")
        .arg(row.shift ? "S" : "-")
        .arg(row.pressAction, row.pressParam, row.releaseAction, row.releaseParam);
}

} // namespace

void TstKeyExchangeFile::writtenLines()
{
    // The parameters show the blank handling: " M114/0 " loses its ends and "a \t b" becomes "a
    // b". Empty strings still take up their field, which keeps the count at nine.
    const QList<keypanel_row_t> rows{
        exchangeRow(24, true, false, "plc-run:", " M114/0 ", "fake", "", false),
        exchangeRow(-1, false, true, "jog-0-plus", "", "jog-0-stop", "a \t b", true),
        exchangeRow(7, true, true, "", "ü", "fake", "", false)};
    QCOMPARE(KeyExchangeFile::write(rows),
             QByteArray("PanelKey;24;plc-run:;M114/0;fake;;0;1;0\n"
                        "PanelKey;-1;jog-0-plus;;jog-0-stop;a b;1;0;1\n"
                        "PanelKey;7;;\xc3\xbc;fake;;0;1;1\n"));
    // No rows give no bytes at all, so the format has no header line.
    QVERIFY(KeyExchangeFile::write({}).isEmpty());
}

void TstKeyExchangeFile::readLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("record line") << QByteArray("PanelKey;24;plc-run:;M114/0;fake;;0;1;0\n")
                                 << QStringList{"24 P-- [plc-run:|M114/0] [fake|]"};
    QTest::newRow("CR LF like LF, no end on the last line")
        << QByteArray("PanelKey;1;a;;fake;;1;1;1\r\nPanelKey;2;b;x;c;y;0;0;1")
        << QStringList{"1 PRS [a|] [fake|]", "2 -R- [b|x] [c|y]"};
    // The \r\r\n run also yields an empty line, which is skipped like any other line that is no
    // record.
    QTest::newRow("CR alone ends a line too")
        << QByteArray("PanelKey;1;a;;fake;;1;1;1\rPanelKey;2;b;x;c;y;0;0;1\r\r\nPanelKey;3;d;;fake;;0;1;0\r")
        << QStringList{"1 PRS [a|] [fake|]", "2 -R- [b|x] [c|y]", "3 P-- [d|] [fake|]"};
    QTest::newRow("eight and ten fields skipped")
        << QByteArray("PanelKey;1;a;;fake;;1;1\nPanelKey;2;a;p;q;fake;;0;1;0\n"
                      "PanelKey;3;a;;fake;;0;1;0\n")
        << QStringList{"3 P-- [a|] [fake|]"};
    // The key word is case-sensitive, so "panelkey" is dropped, while blanks around a whole record
    // do no harm.
    QTest::newRow("other lines skipped")
        << QByteArray("# keys\n\npanelkey;1;a;;fake;;0;1;0\n PanelKey;4;a;;fake;;0;1;0 \n")
        << QStringList{"4 P-- [a|] [fake|]"};
    // A code that can't be read becomes 0 and the row is kept. Of yes;2;1 only the last flag
    // counts as set, leaving released alone.
    QTest::newRow("code no number, flags only 1")
        << QByteArray("PanelKey;x;a;;fake;;yes;2;1\n") << QStringList{"0 -R- [a|] [fake|]"};
    QTest::newRow("blanks simplified, UTF-8")
        << QByteArray("PanelKey;5;a;G0 \t X1;fake;\xc3\xa9;0;1;0\n")
        << QStringList{"5 P-- [a|G0 X1] [fake|\xc3\xa9]"};
    // In the first line the cut at the NUL drops ";junk" and leaves nine valid fields; in the
    // second it leaves only five, so that row is skipped.
    static const char withNul[] = "PanelKey;6;a;;fake;;0;1;0\0;junk\nPanelKey;7;a;;fa\0ke;;0;1;0\n";
    QTest::newRow("text ends at a NUL")
        << QByteArray(withNul, sizeof(withNul) - 1) << QStringList{"6 P-- [a|] [fake|]"};
    QTest::newRow("empty") << QByteArray() << QStringList();
}

void TstKeyExchangeFile::readLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    QStringList texts;
    for (const keypanel_row_t &row : KeyExchangeFile::read(bytes))
        texts << exchangeRowText(row);
    QCOMPARE(texts, rows);
}

// Only rows whose texts are already free of surplus blanks come back equal, since the writer
// simplifies them. The codes include a negative and a five-digit one, and one row has no flag set.
void TstKeyExchangeFile::roundTrip()
{
    const QList<keypanel_row_t> rows{
        exchangeRow(25, true, false, "plc-run:", "M03/#5524", "fake", "", false),
        exchangeRow(-1, true, true, "jog-0-plus", "", "jog-0-stop", "", true),
        exchangeRow(3, false, false, "fake", "", "fake", "", false),
        exchangeRow(10000, true, false, "show-widget-user:", "é tab", "fake", "", false)};
    QCOMPARE(KeyExchangeFile::read(KeyExchangeFile::write(rows)), rows);
}

ZEL_TEST(TstKeyExchangeFile)
#include "tst_keyexchangefile.moc"
