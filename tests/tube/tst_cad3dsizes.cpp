// The tube CAD screen's size tables: inch fractions, and the tube and W-shape tables read from
// their comma-separated sources.
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>
#include <tube/model/aisctube_t.h>
#include <tube/model/aiscw_t.h>
#include <tube/model/fraction2double.h>
#include <tube/model/tubesizetables.h>

#include <QTemporaryDir>
#include <QtTest>

namespace
{

bool writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// One line of the AISC table's 166 columns: the type, the name, d, bf, tw, tf and k1 at their
// places, every other column an en dash.
QByteArray aiscLine(const QByteArray &type, const QByteArray &name, const QByteArray &d,
                    const QByteArray &bf, const QByteArray &tw, const QByteArray &tf,
                    const QByteArray &k1, int columns = 166)
{
    QList<QByteArray> pieces;
    for (int i = 0; i < columns; ++i)
        pieces << QByteArray("\xe2\x80\x93");
    const QPair<int, QByteArray> placed[] = {{0, type}, {1, name}, {6, d},  {11, bf},
                                             {16, tw},  {19, tf},  {26, k1}};
    for (const auto &piece : placed)
        if (piece.first < columns)
            pieces[piece.first] = piece.second;
    return pieces.join(',') + '\n';
}

} // namespace

class TstCad3dSizes : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        g_aisc_tubes.clear();
        g_aisc_w_shapes.clear();
    }

    void fractions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // Debug lines: the whole part unreadable, a fraction piece unreadable, a zero
        // denominator.
        QTest::addColumn<int>("wholeErrors");
        QTest::addColumn<int>("pieceErrors");
        QTest::addColumn<int>("zeroLines");
        QTest::newRow("whole and fraction") << "1  3/4 " << 1.75 << 0 << 0 << 0;
        QTest::newRow("half") << "  1/2 " << 0.5 << 0 << 0 << 0;
        QTest::newRow("whole with blanks") << "3      " << 3.0 << 0 << 0 << 0;
        QTest::newRow("sixteenths") << "  7/16" << 0.4375 << 0 << 0 << 0;
        QTest::newRow("plain") << "2" << 2.0 << 0 << 0 << 0;
        QTest::newRow("two numbers") << "2 5" << 2.0 << 0 << 0 << 0;
        QTest::newRow("numerator not a number") << "x/4" << 0.0 << 0 << 1 << 0;
        QTest::newRow("whole not a number") << "a 1/2" << 0.5 << 1 << 0 << 0;
        QTest::newRow("two slashes") << "1/2/3" << 0.0 << 0 << 0 << 0;
        QTest::newRow("two slashes after a whole") << "1 1/2/3" << 1.0 << 0 << 0 << 0;
        QTest::newRow("zero denominator") << "1/0" << 0.0 << 0 << 0 << 1;
        QTest::newRow("zero denominator after a whole") << "3 1/0" << 3.0 << 0 << 0 << 1;
        QTest::newRow("en dash") << QString(QChar(0x2013)) << 0.0 << 0 << 0 << 0;
        QTest::newRow("empty") << QString() << 0.0 << 0 << 0 << 0;
        QTest::newRow("overflow") << "1e999" << 0.0 << 0 << 0 << 0;
    }
    void fractions()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(int, wholeErrors);
        QFETCH(int, pieceErrors);
        QFETCH(int, zeroLines);
        LogCapture log;
        const double got = fraction2double(text);
        QVERIFY(qIsFinite(got));
        QCOMPARE(got, value);
        const int pieces = log.count(QStringLiteral("(2)ERROR::fraction2double()"));
        QCOMPARE(pieces, pieceErrors);
        QCOMPARE(log.count(QStringLiteral("ERROR::fraction2double()")) - pieces, wholeErrors);
        QCOMPARE(log.count(QStringLiteral("ZERO_DENOMINATOR")), zeroLines);
    }

    // The rows of both shapes typed in, in table order; the header, other shapes and rows of
    // another length skipped.
    void tubeTable()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("tube_sizes.csv");
        QVERIFY(writeText(path, "Shape,Width_in,Height_in,Gauge_or_wall,Wall_in,Weight_lb_per_ft,"
                                "Nominal\n"
                                "Rectangle,2,1,16 GA,0.065,1.204,  2\" x  1\"\r\n"
                                "Circle,2,2,16 GA,0.065,1.2,2\"\n"
                                "square,1,1,16 GA,0.065,0.8,1\" x 1\"\n"
                                "Rectangle,3,2,11 GA,0.12,3.0\n"
                                "Rectangle,3,2,11 GA,0.12,3.0,3\" x 2\",\n"
                                "Square,0.5,0.5,3/16 in.,0.1875,n/a,1/2\" x 1/2\"\n"));
        QVERIFY(loadTubeSizes(path));
        QCOMPARE(g_aisc_tubes.size(), 2);
        const AiscTube_t &rect = g_aisc_tubes.at(0);
        QCOMPARE(rect.nominal, QStringLiteral("2\" x 1\""));
        QCOMPARE(rect.width, 2.0);
        QCOMPARE(rect.height, 1.0);
        QCOMPARE(rect.gauge, QStringLiteral("16 GA"));
        QCOMPARE(rect.wall, 0.065);
        QCOMPARE(rect.weight, 1.204);
        const AiscTube_t &square = g_aisc_tubes.at(1);
        QCOMPARE(square.nominal, QStringLiteral("1/2\" x 1/2\""));
        QCOMPARE(square.gauge, QStringLiteral("3/16 in."));
        QCOMPARE(square.wall, 0.1875);
        QCOMPARE(square.weight, 0.0);

        // A second load refills the table rather than appending.
        QVERIFY(loadTubeSizes(path));
        QCOMPARE(g_aisc_tubes.size(), 2);
    }

    // Only W rows of 166 columns; k1 read as an inch fraction, an en dash as 0; a line longer
    // than the line buffer yields no row.
    void wShapeTable()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("aisc_v15.csv");
        QByteArray text = aiscLine("Type", "EDI_Std_Nomenclature", "d", "bf", "tw", "tf", "k1");
        text += aiscLine("W", "W44X335", "44.0", "15.9", "1.03", "1.77", "1  3/4 ");
        text += aiscLine("M", "M12.5X12.4", "12.5", "3.75", "0.155", "0.228", "  3/8");
        text += aiscLine("W", "W40X655", "43.6", "16.9", "1.97", "3.54", "  7/16", 165);
        text += aiscLine("W", "W14X61", "13.9", "10.0", "0.375", "0.645", "1");
        QByteArray long_ = aiscLine("W", "W12X50", "12.2", "8.08", "0.37", "0.64", "  7/8");
        long_.replace(QByteArray("W12X50"), "W12X50" + QByteArray(8100, 'x'));
        text += long_;
        text += aiscLine("W", "W8X10", "7.89", "3.94", "0.17", "0.205", "\xe2\x80\x93");
        QVERIFY(writeText(path, text));

        QVERIFY(loadAiscWShapes(path));
        QCOMPARE(g_aisc_w_shapes.size(), 3);
        const AiscW_t &first = g_aisc_w_shapes.at(0);
        QCOMPARE(first.name, QStringLiteral("W44X335"));
        QCOMPARE(first.d, 44.0);
        QCOMPARE(first.bf, 15.9);
        QCOMPARE(first.tw, 1.03);
        QCOMPARE(first.tf, 1.77);
        QCOMPARE(first.k1, 1.75);
        QCOMPARE(first.corner_radius, 0.1);
        QCOMPARE(g_aisc_w_shapes.at(1).name, QStringLiteral("W14X61"));
        QCOMPARE(g_aisc_w_shapes.at(1).k1, 1.0);
        QCOMPARE(g_aisc_w_shapes.at(2).name, QStringLiteral("W8X10"));
        QCOMPARE(g_aisc_w_shapes.at(2).k1, 0.0);
    }

    // A source that cannot be opened is reported to the operator (level 1, naming the file)
    // and leaves its table as it was: empty at start-up, the rows already read otherwise. A
    // folder in the file's place counts as such.
    void missingSource()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder.csv"));
        const QString folder = dir.filePath("folder.csv");
        const QString missing = dir.filePath("missing.csv");
        LogCapture log;
        MessageCollector messages;
        QVERIFY(!loadTubeSizes(missing));
        QVERIFY(!loadAiscWShapes(missing));
        QCOMPARE(log.count(QStringLiteral("ERROR::AISC resource not found")), 2);
        const QList<MessageCollector::Message> posted = messages.messages();
        QCOMPARE(posted.size(), 2);
        QCOMPARE(posted.at(0).level, 1);
        QCOMPARE(posted.at(1).level, 1);
        QVERIFY(posted.at(0).text.startsWith("The rectangular tube sizes cannot be read from"));
        QVERIFY(posted.at(1).text.startsWith("The W-beam sizes cannot be read from"));
        QVERIFY(posted.at(0).text.contains(missing));
        QVERIFY(g_aisc_tubes.isEmpty());
        QVERIFY(g_aisc_w_shapes.isEmpty());

        g_aisc_tubes.resize(3);
        g_aisc_w_shapes.resize(2);
        QVERIFY(!loadTubeSizes(folder));
        QVERIFY(!loadAiscWShapes(folder));
        QCOMPARE(g_aisc_tubes.size(), 3);
        QCOMPARE(g_aisc_w_shapes.size(), 2);
    }
};

ZEL_TEST(TstCad3dSizes)
#include "tst_cad3dsizes.moc"
