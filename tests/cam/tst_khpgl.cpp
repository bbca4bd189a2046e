// The HPGL reader: plotter commands into layers of parts of lines and arcs, the part rule, the
// pens' layers, commands wrapped over lines, bad commands and parameters, files that cannot be
// read, and a run of files with one reader.
#include <cam/importlayers.h>
#include <cam/khpgl.h>
#include <cam/kimportlayer.h>
#include <cam/kimportpart.h>
#include <nc/kimport2d.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QtTest>

#include <cmath>

namespace
{

// Adding 0.0 turns a negative zero into a plain one: -0.0004 rounds to -0, which would otherwise
// print as "-0" and differ from the expected "0". QString::number keeps six significant digits, so
// large coordinates lose decimals.
QString number(double v)
{
    return QString::number(std::round(v * 1000) / 1000 + 0.0);
}

QString point(const X3Point &p)
{
    return QStringLiteral("(%1,%2)").arg(number(p.x), number(p.y));
}

// The layers as text: "name{part | part}" for each, a part as its segments, "L(start)(end)"
// for a line and "A3(start)(end)c(center)" for an arc (A2 clockwise), "()" for an empty part.
// Coordinates in millimetres to three decimals.
QString layersText()
{
    // The text is built from the global ImportLayers, not from a reader, so it shows whatever the
    // last import left there.
    QStringList layers;
    for (const KImportLayer *layer : qAsConst(ImportLayers)) {
        QStringList parts;
        for (const KImportPart *part : layer->parts) {
            QStringList segments;
            for (const KImport2D *s : *part->import_2d) {
                // Any action other than Line is printed as an arc with its number, so an
                // unexpected kind of segment shows up as a mismatch in the text.
                if (s->action == KImport2D::Line)
                    segments << QStringLiteral("L") + point(s->start) + point(s->end);
                else
                    segments << QStringLiteral("A%1").arg(s->action) + point(s->start) +
                                    point(s->end) + QStringLiteral("c") + point(s->center);
            }
            parts << (segments.isEmpty() ? QStringLiteral("()") : segments.join(QLatin1Char(' ')));
        }
        layers << layer->name + QLatin1Char('{') + parts.join(QStringLiteral(" | ")) +
                      QLatin1Char('}');
    }
    return layers.join(QLatin1Char(' '));
}

} // namespace

class TestKHpgl : public QObject
{
    Q_OBJECT

private:
    // One directory serves all the tests and goes away with the test object, so names used in it
    // are shared between tests.
    QTemporaryDir m_dir;

    // Each call overwrites the same drawing.plt, so only the latest drawing exists. A failure ends
    // the run through qFatal, because QVERIFY returns without a value and cannot be used in a
    // function that returns a QString.
    QString writeDrawing(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("drawing.plt"));
        if (!writeTestFile(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    // QtTest calls this after each test and each data row. The layers are global, so without it
    // one row's drawing would still be there when the next starts.
    void cleanup() { clearImportLayers(); }

    void commands_data()
    {
        QTest::addColumn<QByteArray>("drawing");
        QTest::addColumn<QString>("layers");
        // An empty log means that the messages are not checked, not that none may appear.
        QTest::addColumn<QString>("log");

        // 40 plotter units make one millimetre, so 400 becomes 10. The two coordinate pairs after
        // PD give two lines, the first from the pen's place at (0,0).
        const QString square = QStringLiteral("L(0,0)(10,0) L(10,0)(10,10)");
        QTest::newRow("pen 1") << QByteArray("IN;SP1;PU0,0;PD400,0,400,400;PU;")
                               << QStringLiteral("1{%1}").arg(square) << QString();
        QTest::newRow("no pen") << QByteArray("IN;PU0,0;PD400,0,400,400;PU;")
                                << QStringLiteral("default{%1}").arg(square) << QString();
        // Returning to pen 1 goes back to its existing layer but begins a new part there. The
        // pen's place carries over from one pen to the next: the line of pen 2 starts at (1,0),
        // where pen 1 stopped.
        QTest::newRow("pens switched")
            << QByteArray("SP1;PD40,0;SP2;PD40,40;SP1;PD0,40;")
            << QStringLiteral("1{L(0,0)(1,0) | L(1,1)(0,1)} 2{L(1,0)(1,1)}") << QString();
        QTest::newRow("PA pen down") << QByteArray("PD;PA40,0,40,40;")
                                     << QStringLiteral("default{L(0,0)(1,0) L(1,0)(1,1)}")
                                     << QString();
        // With the pen up, PA passes both points without drawing, and the PD after it starts from
        // the last one, (1,1).
        QTest::newRow("PA pen up") << QByteArray("PU;PA40,0,40,40;PD80,40;")
                                   << QStringLiteral("default{L(1,1)(2,1)}") << QString();
        QTest::newRow("PR") << QByteArray("PU40,40;PR;PD40,0;")
                            << QStringLiteral("default{L(1,1)(2,1)}") << QString();
        // PD40,0 is still relative and ends at (2,1). Turning that point by 90 degrees about the
        // origin gives (-1,2). The last PD0,0 then draws to the origin, which shows that AA
        // switched back to absolute; read as relative it would not move at all.
        QTest::newRow("AA back to absolute")
            << QByteArray("PU40,40;PR;PD40,0;AA0,0,90;PD0,0;")
            << QStringLiteral("default{L(1,1)(2,1) A3(2,1)(-1,2)c(0,0) L(-1,2)(0,0)}") << QString();
        // The center is the pen's place plus the offset, (400 - 400, 0), and the negative sweep
        // turns clockwise. The arc is drawn even though the last pen command was PU.
        QTest::newRow("AR relative centre")
            << QByteArray("PU400,0;AR-400,0,-90;")
            << QStringLiteral("default{A2(10,0)(0,-10)c(0,0)}") << QString();
        // A stroke that goes nowhere adds no line, but its empty part stays in the layer.
        QTest::newRow("no move") << QByteArray("PD0,0;") << QStringLiteral("default{()}")
                                 << QString();
        QTest::newRow("lower case") << QByteArray("pd10,10;") << QString()
                                    << QStringLiteral("hpgl: Error in string");
        QTest::newRow("separators") << QByteArray("PD40,0 40 40,,0,40;")
                                    << QStringLiteral("default{L(0,0)(1,0) L(1,0)(1,1) L(1,1)(0,1)}")
                                    << QString();
        // A run of commas and blanks counts as one separator, and those at either end add no empty
        // parameter, so this reads as PD40,0.
        QTest::newRow("repeated separators") << QByteArray("PD,, ,40 ,, 0,;")
                                             << QStringLiteral("default{L(0,0)(1,0)}") << QString();
        // The circle is four quarter arcs starting left of the center, at (20 - 10, 20).
        // Afterwards the pen is back at the center, and the next stroke is a part of its own.
        QTest::newRow("CI")
            << QByteArray("PU800,800;CI400;PD800,1200;")
            << QStringLiteral("default{A3(10,20)(20,10)c(20,20) A3(20,10)(30,20)c(20,20) "
                              "A3(30,20)(20,30)c(20,20) A3(20,30)(10,20)c(20,20) | "
                              "L(20,20)(20,30)}")
            << QString();
        // A negative radius turns the other way but still starts on the left. The "()" at the end
        // is the new part begun after the circle, which stays empty as nothing follows.
        QTest::newRow("CI clockwise")
            << QByteArray("PU800,800;CI-400;")
            << QStringLiteral("default{A2(10,20)(20,30)c(20,20) A2(20,30)(30,20)c(20,20) "
                              "A2(30,20)(20,10)c(20,20) A2(20,10)(10,20)c(20,20) | ()}")
            << QString();
        // PD0,0 must draw to the origin; if the circle left the reader in relative mode, it would
        // not move.
        QTest::newRow("CI keeps absolute") << QByteArray("PU800,800;CI400;PD0,0;")
                                           << QStringLiteral("default{A3(10,20)(20,10)c(20,20) "
                                                             "A3(20,10)(30,20)c(20,20) "
                                                             "A3(30,20)(20,30)c(20,20) "
                                                             "A3(20,30)(10,20)c(20,20) | "
                                                             "L(20,20)(0,0)}")
                                           << QString();
        QTest::newRow("CI with plus") << QByteArray("PU800,800;CI+400;PU;")
                                      << QStringLiteral("default{A3(10,20)(20,10)c(20,20) "
                                                        "A3(20,10)(30,20)c(20,20) "
                                                        "A3(30,20)(20,30)c(20,20) "
                                                        "A3(20,30)(10,20)c(20,20) | ()}")
                                      << QString();
        QTest::newRow("CI without radius")
            << QByteArray("CI;") << QString()
            << QStringLiteral("hpgl: not enough parameters for circle");
        // A sweep above 180 degrees is cut into equal arcs, here three of 90. The next rows mark
        // the limit: 180 stays one arc, while 181 becomes two of 90.5, the first ending at 10 cos
        // 90.5 = -0.087.
        QTest::newRow("AA 270")
            << QByteArray("PU400,0;AA0,0,270;")
            << QStringLiteral("default{A3(10,0)(0,10)c(0,0) A3(0,10)(-10,0)c(0,0) "
                              "A3(-10,0)(0,-10)c(0,0)}")
            << QString();
        QTest::newRow("AA 180") << QByteArray("PU400,0;AA0,0,180;")
                                << QStringLiteral("default{A3(10,0)(-10,0)c(0,0)}") << QString();
        QTest::newRow("AA 181") << QByteArray("PU400,0;AA0,0,181;")
                                << QStringLiteral("default{A3(10,0)(-0.087,10)c(0,0) "
                                                  "A3(-0.087,10)(-9.998,-0.175)c(0,0)}")
                                << QString();
        // The sweep is held to one full turn, so -720 gives four clockwise quarters that end where
        // they began and not eight.
        QTest::newRow("AA beyond a turn")
            << QByteArray("PU400,0;AA0,0,-720;")
            << QStringLiteral("default{A2(10,0)(0,-10)c(0,0) A2(0,-10)(-10,0)c(0,0) "
                              "A2(-10,0)(0,10)c(0,0) A2(0,10)(10,0)c(0,0)}")
            << QString();
        // The center is the pen's own place, so the radius is zero and no arc is made.
        QTest::newRow("AA about the pen") << QByteArray("AA0,0,90;")
                                          << QStringLiteral("default{()}") << QString();
        QTest::newRow("AA without sweep") << QByteArray("PU400,0;AA0,0;") << QStringLiteral("default{()}")
                                          << QStringLiteral("hpgl: not enough parameters for arc move");
        // Number parsers commonly accept "nan", so the sweep needs a check for finite values
        // besides the check that it parses.
        QTest::newRow("AA bad sweep") << QByteArray("PU400,0;AA0,0,nan;")
                                      << QStringLiteral("default{()}")
                                      << QStringLiteral("hpgl: invalid df parameter");
        // SP without a number logs and keeps pen 2, so the second line joins the same layer and
        // the same part.
        QTest::newRow("SP without pen") << QByteArray("SP2;PD40,0;SP;PD40,40;")
                                        << QStringLiteral("2{L(0,0)(1,0) L(1,0)(1,1)}")
                                        << QStringLiteral("No pen?");
        // A command that the file ends in the middle of is dropped without drawing: only the first
        // stroke, closed by its semicolon, remains.
        QTest::newRow("last unterminated") << QByteArray("PD40,0;PD40,40")
                                           << QStringLiteral("default{L(0,0)(1,0)}") << QString();
        // The complete pair is drawn before the lone 40 is reported.
        QTest::newRow("odd parameter") << QByteArray("PD40,0,40;")
                                       << QStringLiteral("default{L(0,0)(1,0)}")
                                       << QStringLiteral("hpgl: not enough parameters for move");
        QTest::newRow("bad Y") << QByteArray("PD40,x;") << QStringLiteral("default{()}")
                               << QStringLiteral("HPGL: Invalid Y parameter \"x\"");
        // The bad pair is skipped and does not move the pen, so the next line runs straight from
        // (0,0) to (1,1).
        QTest::newRow("bad pair, next runs") << QByteArray("PD40,x,40,40;")
                                             << QStringLiteral("default{L(0,0)(1,1)}")
                                             << QStringLiteral("HPGL: Invalid Y parameter");
        // The first three pairs are refused in turn, "1e400" because it is beyond the range of a
        // double, and the pen stays at the origin for the good pair at the end.
        QTest::newRow("not finite") << QByteArray("PDinf,0,nan,40,1e400,0,40,0;")
                                    << QStringLiteral("default{L(0,0)(1,0)}")
                                    << QStringLiteral("HPGL: Invalid X parameter \"1e400\"");
        QTest::newRow("move not finite") << QByteArray("PU-inf,0;") << QString()
                                         << QStringLiteral("hpgl: invalid X parameter");
        // A line break does not end a command when a comma stands just before it or, as in the
        // next row, just after it. Without a comma the break ends the command like a semicolon, as
        // "lines without ;" shows.
        QTest::newRow("continued after comma")
            << QByteArray("PD0,0,\n40,0;") << QStringLiteral("default{L(0,0)(1,0)}") << QString();
        QTest::newRow("continued with comma")
            << QByteArray("PD0,0,40\n,0,40,40;")
            << QStringLiteral("default{L(0,0)(1,0) L(1,0)(1,1)}") << QString();
        QTest::newRow("lines without ;") << QByteArray("PU0,0\nPD10,10\n")
                                         << QStringLiteral("default{L(0,0)(0.25,0.25)}")
                                         << QString();
        // The length of 20 is given because the constructor would otherwise stop at the NUL. Text
        // from the NUL to the semicolon is ignored, and the command after it runs as usual.
        QTest::newRow("NUL ends the chunk") << QByteArray("PD40,0\0junk;PD40,40;", 20)
                                            << QStringLiteral("default{L(0,0)(1,0) L(1,0)(1,1)}")
                                            << QString();
        QTest::newRow("unknown command") << QByteArray("XY1;") << QString()
                                         << QStringLiteral("hpgl: unknown command");
    }

    void commands()
    {
        QFETCH(QByteArray, drawing);
        QFETCH(QString, layers);
        QFETCH(QString, log);
        LogCapture capture;
        KHpgl reader;
        // Bad commands are only logged; opening still succeeds in every row, including those that
        // leave no layer.
        QVERIFY(reader.openHPGL(writeDrawing(drawing)));
        QCOMPARE(layersText(), layers);
        if (!log.isEmpty())
            QVERIFY2(capture.contains(log), qPrintable(capture.lines().join(QLatin1Char('\n'))));
        // -1 is the value with no import running, so the reader must set it back when it finishes.
        QCOMPARE(ImportProgress.load(), -1);
    }

    void fixtures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("layers");

        QTest::newRow("square") << QStringLiteral("square.plt")
                                << QStringLiteral("1{L(0,0)(10,0) L(10,0)(10,10)}");
        QTest::newRow("circle")
            << QStringLiteral("circle.plt")
            << QStringLiteral("default{A3(10,20)(20,10)c(20,20) A3(20,10)(30,20)c(20,20) "
                              "A3(30,20)(20,30)c(20,20) A3(20,30)(10,20)c(20,20) | "
                              "L(20,20)(20,30)}");
        QTest::newRow("wrapped")
            << QStringLiteral("wrapped.plt")
            << QStringLiteral("3{L(0,0)(1,0) L(1,0)(1,1) L(1,1)(0,1) | L(0,0)(0.25,0.25)}");
        QTest::newRow("separators")
            << QStringLiteral("separators.plt")
            << QStringLiteral("default{L(0,0)(1,0) L(1,0)(1,1) L(1,1)(0,1) L(0,1)(1,1)}");
    }

    void fixtures()
    {
        QFETCH(QString, file);
        QFETCH(QString, layers);
        KHpgl reader;
        QVERIFY(reader.openHPGL(QStringLiteral(ZEL_TEST_DATA "/hpgl/") + file));
        // On success the error text is empty, which lets a caller tell this case from a failed
        // open.
        QVERIFY(reader.lastError().isEmpty());
        QCOMPARE(layersText(), layers);
    }

    void commandsNotReadNamed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("drawing");
        QTest::addColumn<QStringList>("commands");
        // SC comes twice but is listed once, at its first place. EP is not listed, although it is
        // not drawn either.
        QTest::newRow("scale and polygon")
            << QString() << QByteArray("SP1;SC0,100,0,100;PU0,0;PM0;PD40,0,40,40;PM2;EP;SC;")
            << QStringList{QStringLiteral("SC"), QStringLiteral("PM")};
        QTest::newRow("scaled shapes")
            << QStringLiteral("scaled-shapes.plt") << QByteArray()
            << QStringList{QStringLiteral("IP"), QStringLiteral("SC"), QStringLiteral("PM"),
                           QStringLiteral("RA"), QStringLiteral("RR")};
        QTest::newRow("window and wedges")
            << QString() << QByteArray("IW0,0,400,400;PU0,0;EA40,40;ER10,10;PD40,0;")
            << QStringList{QStringLiteral("IW"), QStringLiteral("EA"), QStringLiteral("ER")};
        QTest::newRow("plain strokes")
            << QStringLiteral("square.plt") << QByteArray() << QStringList();
    }

    // The commands that would change the drawing's size or shape and are not applied are named
    // once a file, in the order met, in one level-1 message: the operator is not handed a
    // wrong drawing as a good one. The next file starts afresh.
    void commandsNotReadNamed()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, drawing);
        QFETCH(QStringList, commands);
        MessageCollector messages;
        KHpgl reader;
        // An empty file name selects the row's inline drawing; otherwise the name is a file in the
        // test data directory.
        QVERIFY(reader.openHPGL(file.isEmpty() ? writeDrawing(drawing)
                                               : QStringLiteral(ZEL_TEST_DATA "/hpgl/") + file));
        QCOMPARE(reader.commandsNotRead(), commands);
        if (commands.isEmpty()) {
            QVERIFY(messages.messages().isEmpty());
        } else {
            QCOMPARE(messages.messages().size(), 1);
            QCOMPARE(messages.messages().first().level, 1);
            QCOMPARE(messages.messages().first().text,
                     QStringLiteral("This plotter file uses commands that are not read: %1; its "
                                    "drawing may be wrong.")
                         .arg(commands.join(QStringLiteral(", "))));
        }
        // The same reader then opens a plain drawing. The list and the message must both be empty,
        // so nothing gathered from the first file may carry over.
        messages.clear();
        QVERIFY(reader.openHPGL(QStringLiteral(ZEL_TEST_DATA "/hpgl/square.plt")));
        QVERIFY(reader.commandsNotRead().isEmpty());
        QVERIFY(messages.messages().isEmpty());
    }

    // Parts of the layers carry their path number and layer name, and bounds that hold their
    // segments, so the part lists taken from the layers see the drawing.
    void partsOfTheLayers()
    {
        KHpgl reader;
        // PU800,0 separates the two parts. The arc turns 180 degrees about (17.5,0) with a radius
        // of 2.5, from (20,0) to (15,0).
        QVERIFY(reader.openHPGL(writeDrawing("SP7;PU0,0;PD400,0,400,400;PU800,0;AA700,0,180;")));
        QCOMPARE(ImportLayers.size(), 1);
        const KImportLayer *layer = ImportLayers.first();
        QCOMPARE(layer->parts.size(), 2);
        QCOMPARE(layer->parts.at(0)->path_id, 1);
        QCOMPARE(layer->parts.at(1)->path_id, 2);
        QCOMPARE(layer->parts.at(1)->layer, QStringLiteral("7"));
        QCOMPARE(layer->parts.at(0)->x3pmin, QPointF(0, 0));
        QCOMPARE(layer->parts.at(0)->x3pmax, QPointF(10, 10));
        QCOMPARE(reader.partCount, 2);

        QStringList names = cdrLayers();
        QVector<KImportPart *> *list = createPartList(&names, 0, true);
        QCOMPARE(list->size(), 2);
        QCOMPARE(list->at(0)->import_2d->size(), 2);
        // The caller frees the parts in the returned list as well as the list itself, while the
        // layers stay in place until cleanup().
        qDeleteAll(*list);
        delete list;
    }

    void secondFileContinuesPathNumbers()
    {
        KHpgl reader;
        QVERIFY(reader.openHPGL(writeDrawing("SP1;PU0,0;PD40,0;PU80,0;PD120,0;")));
        QCOMPARE(layersText(), QStringLiteral("1{L(0,0)(1,0) | L(2,0)(3,0)}"));
        QVERIFY(reader.openHPGL(writeDrawing("PD40,0;")));
        QCOMPARE(layersText(), QStringLiteral("default{L(0,0)(1,0)}"));
        // The layers are replaced by the second file, but the numbering is not restarted: the
        // first file used 1 and 2, so this part gets 3, and partCount likewise counts over both
        // files.
        QCOMPARE(ImportLayers.first()->parts.first()->path_id, 3);
        QCOMPARE(reader.partCount, 3);
    }

    void unreadableFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << QStringLiteral("missing.plt");
        QTest::newRow("directory") << QStringLiteral("folder.plt");
        // plain.plt is an ordinary file, so no path below it can be opened.
        QTest::newRow("under a file") << QStringLiteral("plain.plt/drawing.plt");
    }

    void unreadableFile()
    {
        QFETCH(QString, name);
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder.plt")));
        QVERIFY(writeTestFile(m_dir.filePath(QStringLiteral("plain.plt")), "PD40,0;"));
        KHpgl reader;
        // A good drawing is read first so that there are layers to lose: the failed open must
        // leave ImportLayers empty, not showing the previous file.
        QVERIFY(reader.openHPGL(writeDrawing("SP1;PD40,0;")));
        QCOMPARE(ImportLayers.size(), 1);

        const QString path = m_dir.filePath(name);
        QVERIFY(!reader.openHPGL(path));
        QVERIFY2(reader.lastError().contains(path), qPrintable(reader.lastError()));
        QVERIFY(ImportLayers.isEmpty());
        QCOMPARE(ImportProgress.load(), -1);
        // The reader stays usable.
        QVERIFY(reader.openHPGL(writeDrawing("PD40,0;")));
        QCOMPARE(layersText(), QStringLiteral("default{L(0,0)(1,0)}"));
    }

    // The progress follows the bytes read: each of ten commands of 3 bytes logs once it is cut
    // from the file, at 100 per mille a command.
    void progressFollowsTheBytes()
    {
        // Declared before the capture, whose callback holds a reference to it, so the list
        // outlives the callback.
        QList<int> seen;
        LogCapture capture;
        capture.onLine = [&seen](const QString &line) {
            if (line.contains(QLatin1String("unknown command")))
                seen << ImportProgress.load();
        };
        KHpgl reader;
        QVERIFY(reader.openHPGL(writeDrawing(QByteArray("XY;").repeated(10))));
        // The last command is seen at 1000, so the reset to -1 comes only after every command has
        // been handled.
        QCOMPARE(seen, (QList<int>{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
        QCOMPARE(ImportProgress.load(), -1);
    }

    // One pen-down stroke of 100,000 points is one part of as many lines.
    void longStroke()
    {
        QByteArray drawing("PD");
        // Y alternates between 0 and 40 units, so neighbouring lines never run in the same
        // direction. The last point, i = 100000, is even and therefore lies at y = 1 mm and x =
        // 100000 mm.
        for (int i = 1; i <= 100000; ++i)
            drawing += QByteArray::number(40 * i) + (i % 2 ? ",0," : ",40,");
        // The loop leaves a comma at the end, which is swapped for the semicolon that lets the
        // command run; an unterminated one would be dropped.
        drawing.chop(1);
        drawing += ';';
        KHpgl reader;
        QVERIFY(reader.openHPGL(writeDrawing(drawing)));
        QCOMPARE(ImportLayers.size(), 1);
        QCOMPARE(ImportLayers.first()->parts.size(), 1);
        const QVector<KImport2D *> &chain = *ImportLayers.first()->parts.first()->import_2d;
        // There are as many lines as points because the first line starts from the pen's place at
        // the origin.
        QCOMPARE(chain.size(), 100000);
        QCOMPARE(chain.last()->end.x, 100000.0);
        QCOMPARE(chain.last()->end.y, 1.0);
    }
};

ZEL_TEST(TestKHpgl)
#include "tst_khpgl.moc"
