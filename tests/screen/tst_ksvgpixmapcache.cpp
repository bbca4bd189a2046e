/*
 * Exercises a pixmap cache for SVG drawings by painting it into small in-memory images and reading
 * single pixels back. A test loads a built-in drawing or a file written into a temporary working
 * folder, draws it through drawn() and compares the colours at chosen points. The colour table
 * SVGColors is global and shared with the code under test, which can also append to it, so init()
 * refills it and cleanup() empties it around each test. Where a test must know whether a picture
 * was composed again or reused, CountingCache counts the calls that a render triggers.
 */
#include <core/gui/czelcolorcode.h>
#include <screen/ksvgpixmapcache.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

static const QColor Red(255, 0, 0);
static const QColor Blue(0, 0, 255);
static const QColor Green(0, 255, 0);
// The same value as the transparent fill in drawn(), so a pixel equal to None got no visible
// paint.
static const QColor None(0, 0, 0, 0);

// A cache that counts its compositions.
class CountingCache : public KSvgPixmapCache
{
public:
    // The count works because rendering reaches this function by virtual dispatch; the base call
    // still does the real composing, so the drawn result is the same as with a plain cache.
    void updatePixmapCache(const QSizeF &size) override
    {
        ++compositions;
        KSvgPixmapCache::updatePixmapCache(size);
    }
    // Runs on from construction and is not reset between paints, so the tests compare it with
    // running totals.
    int compositions = 0;
};

// What the cache draws into `target`, on a transparent image of the given size.
static QImage drawn(KSvgPixmapCache &cache, const QRectF &target, QSize image = QSize(40, 40))
{
    // A format with an alpha channel, so that unpainted pixels can be told from painted ones.
    QImage out(image, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels; without this fill the comparisons with None would
    // read random data.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    cache.render(&painter, target);
    // Ends the painting before the image is handed out, so no painter is still active on it.
    painter.end();
    return out;
}

// The point must lie inside the image: outside it Qt returns an invalid colour, which equals none
// of the four constants.
static QColor pixel(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

// A relative name lands in the temporary folder, because initTestCase() makes that the working
// folder. An existing file of the same name is overwritten.
static bool writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    // Writes only after a successful open and treats a short write as failure. The file is closed,
    // and so flushed, when the local QFile goes out of scope, before the caller loads it.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Two rectangles side by side, left and right half of 40 x 40, in the given fills.
static QByteArray twoHalves(const QByteArray &left, const QByteArray &right)
{
    // The fills are pasted in as they are, so placeholders reach the file unchanged. The halves
    // meet at x = 20, which puts the usual probes x = 10 and x = 30 in the middle of each half.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\">"
           "<rect x=\"0\" y=\"0\" width=\"20\" height=\"40\" fill=\"" +
           left + "\"/><rect x=\"20\" y=\"0\" width=\"20\" height=\"40\" fill=\"" + right +
           "\"/></svg>";
}

static int svgColorCount(const QString &code)
{
    int n = 0;
    // Counts all entries instead of stopping at the first, so a key registered twice shows as 2.
    // qAsConst keeps the loop from detaching the shared list, and the comparison is
    // case-sensitive.
    for (const CZelcolorCode &entry : qAsConst(SVGColors))
        n += entry.code == code ? 1 : 0;
    return n;
}

// The pixmap cache offscreen, in a temporary working folder with the test drawings as
// resources: colour rewriting, the composition size and its reuse, the image modes, PNG
// pictures, refused names and missing, unreadable or broken files.
class TstKSvgPixmapCache : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() once, then init() and cleanup() around each test and around each
    // data row. A slot ending in _data supplies the rows for the slot of the same name.
    void initTestCase();
    void init();
    void cleanup();
    void skinColoursAreReplaced();
    void composedOncePerWholePixelSize();
    void imageModes_data();
    void imageModes();
    void nulByteEndsTheFile();
    void upperCasePngIsAnSvgName();
    void pngIsShownForGood();
    void emptyNamesAreRefused_data();
    void emptyNamesAreRefused();
    void refusedLoadStillStoresTheMode();
    void unreadableFileKeepsThePreviousDocument_data();
    void unreadableFileKeepsThePreviousDocument();
    void brokenFileDrawsNothing();
    void colourRewriting_data();
    void colourRewriting();
    void builtInDrawings_data();
    void builtInDrawings();

private:
    // Holds the files the tests write; the folder is removed when this object is destroyed.
    QTemporaryDir m_folder;
    QString m_previousFolder;
};

void TstKSvgPixmapCache::initTestCase()
{
    // Registers the compiled resources by hand, which Qt requires when they are linked from a
    // static library.
    Q_INIT_RESOURCE(zelcnc);
    QVERIFY(m_folder.isValid());
    m_previousFolder = QDir::currentPath();
    // From here on, names such as "nul.svg" resolve inside the temporary folder. If a check in
    // this function fails, Qt Test does not run the test functions.
    QVERIFY(QDir::setCurrent(m_folder.path()));
}

void TstKSvgPixmapCache::init()
{
    // Sets exactly two known keys, one giving red and one giving blue. Several tests compare the
    // table's size with this 2 to find out whether a load registered a new key.
    SVGColors = {{"#abcde0", "#ff0000"}, {"#abcdef", "#0000ff"}};
}

void TstKSvgPixmapCache::cleanup()
{
    SVGColors.clear();
    // Puts the working folder back so that relative names mean the same place in the next test.
    QDir::setCurrent(m_folder.path());
}

void TstKSvgPixmapCache::skinColoursAreReplaced()
{
    KSvgPixmapCache cache(QStringLiteral(":/test/twocolours.svg"));
    QVERIFY(cache.isValid());
    QCOMPARE(cache.defaultSize(), QSize(40, 40));
    const QImage image = drawn(cache, QRectF(0, 0, 40, 40));
    // One point in each half. Red and blue are the colours the table from init() gives its two
    // keys, so they show that the drawing was coloured through the table.
    QCOMPARE(pixel(image, 10, 20), Red);
    QCOMPARE(pixel(image, 30, 20), Blue);
    // Both keys were known: the table gained nothing.
    QCOMPARE(SVGColors.size(), 2);
}

// The rectangle's size is rounded to whole pixels, and a new pixmap is composed only if the
// rounded size differs or a load came between. 40.4 x 20.5 and 40.2 x 20.6 both round to 40 x 21
// and share one pixmap; 40.6 x 20.6 rounds to 41 x 21 and needs another.
void TstKSvgPixmapCache::composedOncePerWholePixelSize()
{
    CountingCache cache;
    QVERIFY(cache.load(":/test/green.svg"));
    // The image is larger than the rectangle, which leaves room to probe just outside the pixmap.
    QImage image = drawn(cache, QRectF(0, 0, 40.4, 20.5), QSize(60, 30));
    QCOMPARE(cache.compositions, 1);
    // The pixmap is 40 x 21, drawn unscaled at the corner.
    QCOMPARE(pixel(image, 39, 20), Green);
    // Column 40 and, on the next line, row 21 are the first ones beyond a 40 x 21 pixmap. Paint
    // there would mean a larger or stretched picture.
    QCOMPARE(pixel(image, 40, 10), None);
    QCOMPARE(pixel(image, 10, 21), None);

    image = drawn(cache, QRectF(0, 0, 40.2, 20.6), QSize(60, 30));
    QCOMPARE(cache.compositions, 1);
    QCOMPARE(pixel(image, 39, 20), Green);
    QCOMPARE(pixel(image, 40, 10), None);

    // The same pixmap goes where the rectangle begins.
    image = drawn(cache, QRectF(10, 5, 40.2, 20.6), QSize(60, 30));
    // Moving the rectangle does not count as a change of size. From (10, 5) the pixmap covers
    // columns 10 to 49 and rows 5 to 25, so (9, 10) is just outside and (49, 25) is its last
    // pixel.
    QCOMPARE(cache.compositions, 1);
    QCOMPARE(pixel(image, 9, 10), None);
    QCOMPARE(pixel(image, 49, 25), Green);

    drawn(cache, QRectF(0, 0, 40.6, 20.6), QSize(60, 30));
    QCOMPARE(cache.compositions, 2);
    // Every load makes the next paint compose again, at an unchanged size too.
    QVERIFY(cache.load(":/test/green.svg"));
    drawn(cache, QRectF(0, 0, 40.6, 20.6), QSize(60, 30));
    // The size is the same as in the paint before, so the third composition can come only from the
    // load.
    QCOMPARE(cache.compositions, 3);
}

void TstKSvgPixmapCache::imageModes_data()
{
    QTest::addColumn<int>("mode");
    // The image's colour at (1, 1) and at (2, 2); the skin is empty.
    QTest::addColumn<bool>("corner");
    QTest::addColumn<bool>("inner");

    QTest::newRow("skin only") << 0 << false << false;
    QTest::newRow("normal") << 1 << true << true;
    // The pressed image is shifted by two pixels, which leaves (1, 1) bare and (2, 2) covered.
    QTest::newRow("pressed") << 2 << false << true;
    QTest::newRow("hovered") << 3 << true << true;
    // A mode without a drawing rule of its own draws no image layer, just as mode 0 does.
    QTest::newRow("unknown mode") << 7 << false << false;
}

void TstKSvgPixmapCache::imageModes()
{
    QFETCH(int, mode);
    QFETCH(bool, corner);
    QFETCH(bool, inner);

    KSvgPixmapCache cache;
    // The skin paints nothing, so any green found below comes from the image layer.
    QVERIFY(cache.load(":/test/green.svg", ":/test/empty.svg", mode));
    const QImage image = drawn(cache, QRectF(0, 0, 40, 40));
    QCOMPARE(pixel(image, 1, 1), corner ? Green : None);
    QCOMPARE(pixel(image, 2, 2), inner ? Green : None);
    // This point and the next lie in the two-pixel band at the left and the top, so they follow
    // the same rule as (1, 1).
    QCOMPARE(pixel(image, 0, 39), corner ? Green : None);
    QCOMPARE(pixel(image, 39, 0), corner ? Green : None);
    // Pressed: the 38 x 38 square from (2, 2) to the bottom-right corner.
    QCOMPARE(pixel(image, 39, 39), inner ? Green : None);
    QCOMPARE(pixel(image, 2, 39), inner ? Green : None);
    QCOMPARE(pixel(image, 39, 2), inner ? Green : None);
}

void TstKSvgPixmapCache::nulByteEndsTheFile()
{
    const QByteArray picture = twoHalves("#abcde0", "#abcde0");
    // Read whole, the text after the picture would make the document unreadable.
    const QByteArray tail = "<svg><rect fill=\"#abcdef\"";
    // A control with a space in place of the NUL: the joined text must fail to parse, otherwise
    // the check below would pass even if the cache read past the NUL.
    QSvgRenderer whole;
    whole.load(picture + ' ' + tail);
    QVERIFY(!whole.isValid());

    // The NUL is added as a char. Added as a C string it would count as empty and no byte would be
    // written.
    QVERIFY(writeFile("nul.svg", picture + '\0' + tail));
    KSvgPixmapCache cache(QStringLiteral("nul.svg"));
    QVERIFY(cache.isValid());
    const QImage image = drawn(cache, QRectF(0, 0, 40, 40));
    QCOMPARE(pixel(image, 10, 20), Red);
    // Both halves carry the same key, so red on both sides shows that the whole picture before the
    // NUL was read.
    QCOMPARE(pixel(image, 30, 20), Red);

    // A NUL first leaves nothing to read.
    QVERIFY(writeFile("nul-first.svg", '\0' + picture));
    KSvgPixmapCache empty(QStringLiteral("nul-first.svg"));
    QVERIFY(!empty.isValid());
}

void TstKSvgPixmapCache::upperCasePngIsAnSvgName()
{
    // SVG text under a name ending in ".PNG". Blue pixels later prove that the content was parsed
    // as SVG, so the test for a PNG name must be case-sensitive.
    QVERIFY(writeFile("x.PNG", twoHalves("#abcdef", "#abcdef")));
    KSvgPixmapCache cache;
    QVERIFY(cache.load("x.PNG", 1));
    QImage image = drawn(cache, QRectF(0, 0, 40, 40));
    QCOMPARE(pixel(image, 10, 20), Blue);
    // No PNG was taken: both layers still load, the skin showing round the pressed image.
    QVERIFY(cache.load(":/test/green.svg", ":/test/twocolours.svg", 2));
    image = drawn(cache, QRectF(0, 0, 40, 40));
    // The skin shows in the two-pixel band that the pressed image leaves free; (2, 2) is the
    // image's first pixel. After a real PNG neither layer would be visible.
    QCOMPARE(pixel(image, 1, 1), Red);
    QCOMPARE(pixel(image, 2, 2), Green);
}

void TstKSvgPixmapCache::pngIsShownForGood()
{
    QImage square(10, 10, QImage::Format_ARGB32);
    square.fill(Blue);
    // The file format follows from the suffix, so this is a real PNG of 10 x 10 pixels.
    QVERIFY(square.save("blue.png"));

    KSvgPixmapCache cache;
    QVERIFY(cache.load(":/test/twocolours.svg"));
    // Created after the SVG load, so the captured lines belong to the PNG load and what follows.
    LogCapture log;
    // Read: the pixmap is not null.
    QVERIFY(!cache.load("blue.png", 1));
    QVERIFY(log.contains("PNG-BUTTON:"));
    QImage image = drawn(cache, QRectF(0, 0, 40, 40));
    // Scaled into the rectangle.
    QCOMPARE(pixel(image, 10, 20), Blue);
    // The last pixel of the rectangle. Drawn unscaled, the picture would end at column 9.
    QCOMPARE(pixel(image, 39, 39), Blue);

    // The SVG loads after it change nothing that is drawn; the image-only form still loads
    // its layer, but the picture stays.
    QVERIFY(!cache.load(":/test/green.svg"));
    // With the lines before and after it, this tries the three forms of load(): one name, image
    // with skin, and image alone. Each returns false once a PNG is held.
    QVERIFY(!cache.load(":/test/green.svg", ":/test/green.svg", 1));
    QVERIFY(!cache.load(":/test/green.svg", 1));
    image = drawn(cache, QRectF(0, 0, 20, 20));
    QCOMPARE(pixel(image, 10, 10), Blue);
    // The picture is scaled to the new 20 x 20 rectangle, so a point outside that rectangle stays
    // bare.
    QCOMPARE(pixel(image, 30, 30), None);

    // A PNG that does not read leaves nothing to draw.
    KSvgPixmapCache missing;
    // For a PNG name the result is true when nothing was read and false when a picture was, as
    // with blue.png above.
    QVERIFY(missing.load("missing.png", 1));
    image = drawn(missing, QRectF(0, 0, 40, 40));
    QCOMPARE(pixel(image, 20, 20), None);
}

void TstKSvgPixmapCache::emptyNamesAreRefused_data()
{
    // Selects the overload: 1 passes the skin name alone, 2 the image name and a mode, 3 both
    // names and a mode. A name the chosen form does not take is left empty in the row and ignored.
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QString>("line");

    QTest::newRow("one name") << 1 << ""
                              << ""
                              << "PixmapCache::load(): empty URL!";
    QTest::newRow("empty skin") << 3 << ":/test/green.svg"
                                << ""
                                << "PixmapCache::load(): empty SKIN/IMAGE!";
    QTest::newRow("empty image") << 3 << ""
                                 << ":/test/green.svg"
                                 << "PixmapCache::load(): empty SKIN/IMAGE!";
    QTest::newRow("image only") << 2 << ""
                                << ""
                                << "PixmapCache::load(): empty IMAGE!";
}

void TstKSvgPixmapCache::emptyNamesAreRefused()
{
    QFETCH(int, form);
    QFETCH(QString, image);
    QFETCH(QString, skin);
    QFETCH(QString, line);

    KSvgPixmapCache cache(QStringLiteral(":/test/twocolours.svg"));
    // Composes a picture at 40 x 40 first, so that the later paint at 30 x 30 has to compose again
    // from the layers still held.
    drawn(cache, QRectF(0, 0, 40, 40));
    LogCapture log;
    const bool result = form == 1   ? cache.load(skin)
                        : form == 2 ? cache.load(image, 1)
                                    : cache.load(image, skin, 1);
    QVERIFY(!result);
    // The exact count also catches a message that is logged twice.
    QCOMPARE(log.count(line), 1);
    // The previous picture stays, at a new size too.
    const QImage drawnAfter = drawn(cache, QRectF(0, 0, 30, 30));
    // At 30 pixels wide the halves meet at x = 15, so x = 5 and x = 25 lie one on each side.
    QCOMPARE(pixel(drawnAfter, 5, 15), Red);
    QCOMPARE(pixel(drawnAfter, 25, 15), Blue);
}

void TstKSvgPixmapCache::refusedLoadStillStoresTheMode()
{
    KSvgPixmapCache cache;
    QVERIFY(cache.load(":/test/green.svg", ":/test/empty.svg", 1));
    QImage image = drawn(cache, QRectF(0, 0, 40, 40));
    QCOMPARE(pixel(image, 1, 1), Green);

    // Refused because of the empty skin name, yet mode 2 is kept for the next composition. A
    // caller cannot take a false result to mean that nothing changed.
    QVERIFY(!cache.load(":/test/green.svg", QString(), 2));
    // The composed picture stays until the size changes; composed again, it is pressed.
    image = drawn(cache, QRectF(0, 0, 40, 40));
    QCOMPARE(pixel(image, 1, 1), Green);
    // The new size forces a composition, which now uses mode 2: (1, 1) is bare and the image
    // begins at (2, 2).
    image = drawn(cache, QRectF(0, 0, 30, 30));
    QCOMPARE(pixel(image, 1, 1), None);
    QCOMPARE(pixel(image, 2, 2), Green);
}

void TstKSvgPixmapCache::unreadableFileKeepsThePreviousDocument_data()
{
    QTest::addColumn<QString>("name");
    // Whether the log line about a file that does not exist is expected for this name.
    QTest::addColumn<bool>("reported");

    QTest::newRow("missing file") << "missing.svg" << true;
    // The path exists, so it is not reported as missing, although a folder cannot be read as a
    // file.
    QTest::newRow("folder in place of the file") << "folder.svg" << false;
    // A regular file has nothing below it, so this path cannot exist.
    QTest::newRow("path under a regular file") << "plain.svg/skin.svg" << true;
}

void TstKSvgPixmapCache::unreadableFileKeepsThePreviousDocument()
{
    QFETCH(QString, name);
    QFETCH(bool, reported);

    // Succeeds if the folder is already there, and the file below is overwritten, so the setup can
    // run again for each row.
    QVERIFY(QDir().mkpath("folder.svg"));
    QVERIFY(writeFile("plain.svg", "plain"));
    KSvgPixmapCache cache(QStringLiteral(":/test/twocolours.svg"));
    LogCapture log;
    // load() returns true although nothing was read. The checks on the old colours show that the
    // previous document is still in place.
    QVERIFY(cache.load(name));
    QCOMPARE(log.count("KSvgPixmapCache::kload()::File not exists::" + name), reported ? 1 : 0);
    QVERIFY(cache.isValid());
    const QImage image = drawn(cache, QRectF(0, 0, 40, 40));
    QCOMPARE(pixel(image, 10, 20), Red);
    QCOMPARE(pixel(image, 30, 20), Blue);

    QSvgRenderer renderer;
    // The static function does tell the cases apart: true for a file that was read, false for one
    // that was not. In the second case the renderer keeps its earlier document.
    QVERIFY(KSvgPixmapCache::kload(renderer, ":/test/green.svg"));
    QVERIFY(!KSvgPixmapCache::kload(renderer, name));
    QVERIFY(renderer.isValid());
}

void TstKSvgPixmapCache::brokenFileDrawsNothing()
{
    // The text stops inside a tag, so the file can be read but not parsed.
    QVERIFY(writeFile("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect"));
    KSvgPixmapCache cache(QStringLiteral(":/test/twocolours.svg"));
    // Read, but not a document: the layer is invalid and the state paints nothing.
    QVERIFY(cache.load("broken.svg"));
    // Unlike an unreadable file, a readable but broken one replaces the previous document, and the
    // cache turns invalid.
    QVERIFY(!cache.isValid());
    const QImage image = drawn(cache, QRectF(0, 0, 40, 40));
    QCOMPARE(pixel(image, 10, 20), None);
}

void TstKSvgPixmapCache::colourRewriting_data()
{
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("right");
    // Extra table entries before the load.
    QTest::addColumn<QStringList>("entries");
    // The colours expected after rewriting. Where a placeholder stays in place, they are the
    // placeholder's own hex digits.
    QTest::addColumn<QColor>("leftColour");
    QTest::addColumn<QColor>("rightColour");

    // A placeholder left standing is itself a colour: #abcd followed by its two digits.
    QTest::newRow("unknown key before a known one")
        << QByteArray("#abcd99") << QByteArray("#abcde0") << QStringList{}
        << QColor(0xab, 0xcd, 0x99) << Red;
    // A key that is known but has an empty colour stays as it is and does not stop the rewriting
    // of the next key.
    QTest::newRow("key without colour before a known one")
        << QByteArray("#abcde2") << QByteArray("#abcdef") << QStringList{"#abcde2", ""}
        << QColor(0xab, 0xcd, 0xe2) << Blue;
    // The same key has two entries. The empty one is passed over and the later one gives green.
    QTest::newRow("first entry without colour, a later one with")
        << QByteArray("#abcde3") << QByteArray("#abcde0")
        << QStringList{"#abcde3", "", "#abcde3", "#00ff00"} << Green << Red;
    // A colour put in is not looked up again: the left half ends as #abcde0 itself and not as red.
    QTest::newRow("colour that is a placeholder")
        << QByteArray("#abcde4") << QByteArray("#abcde0") << QStringList{"#abcde4", "#abcde0"}
        << QColor(0xab, 0xcd, 0xe0) << Red;
    // The keys swap in a single pass. Replacing one key after the other in the whole text would
    // turn both into #abcde6 and then both into #abcde5.
    QTest::newRow("codes naming each other")
        << QByteArray("#abcde5") << QByteArray("#abcde6")
        << QStringList{"#abcde5", "#abcde6", "#abcde6", "#abcde5"} << QColor(0xab, 0xcd, 0xe6)
        << QColor(0xab, 0xcd, 0xe5);
    // #ABCDE0 does not match the key #abcde0 and stays. As a hex colour it means the same either
    // way, which gives the plain colour on the left and red on the right.
    QTest::newRow("case-sensitive") << QByteArray("#ABCDE0") << QByteArray("#abcde0")
                                    << QStringList{} << QColor(0xab, 0xcd, 0xe0) << Red;
}

void TstKSvgPixmapCache::colourRewriting()
{
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, right);
    QFETCH(QStringList, entries);
    QFETCH(QColor, leftColour);
    QFETCH(QColor, rightColour);

    // The list holds code and colour in turn, so it is read in steps of two; an empty list adds
    // nothing.
    for (int i = 0; i + 1 < entries.size(); i += 2)
        SVGColors.append({entries[i], entries[i + 1]});
    // Taken after the extra entries are in, so only what the loads add is measured.
    const int before = SVGColors.size();
    QVERIFY(writeFile("keys.svg", twoHalves(left, right)));
    // The second pass uses a new cache but the same table. It meets the unknown key already
    // registered and must neither add it again nor change the colours.
    for (int pass = 0; pass < 2; ++pass) {
        KSvgPixmapCache cache(QStringLiteral("keys.svg"));
        const QImage image = drawn(cache, QRectF(0, 0, 40, 40));
        QCOMPARE(pixel(image, 10, 20), leftColour);
        QCOMPARE(pixel(image, 30, 20), rightColour);
    }
    // Only an unknown key is registered, once, with an empty colour.
    const bool unknown = left == "#abcd99";
    QCOMPARE(SVGColors.size(), before + (unknown ? 1 : 0));
    if (unknown) {
        QCOMPARE(svgColorCount("#abcd99"), 1);
        // The new key goes to the end of the table with no colour, so it counts as known but is
        // not replaced.
        QCOMPARE(SVGColors.last().color, QString());
    }
}

void TstKSvgPixmapCache::builtInDrawings_data()
{
    QTest::addColumn<QString>("name");

    // Six rows from two skins and three states; the loops below add three images and sixteen
    // lamps.
    for (const char *skin : {"rect", "gray"})
        for (const char *state : {"normal", "pressed", "hovered"})
            QTest::newRow(qPrintable(QString("%1 %2").arg(skin, state)))
                << QString(":/art/buttons-skin/%1/%2.svg").arg(skin, state);
    for (const char *image : {"player-play", "player-play-back", "3dots"})
        QTest::newRow(image) << QString(":/art/buttons-no-theme/%1.svg").arg(image);
    for (const char *shape : {"circle", "square"})
        for (const char *colour :
             {"gray", "red", "black", "blue", "green", "orange", "purple", "yellow"})
            QTest::newRow(qPrintable(QString("led %1 %2").arg(shape, colour)))
                << QString(":/art/icons/led_%1_%2.svg").arg(shape, colour);
}

void TstKSvgPixmapCache::builtInDrawings()
{
    QFETCH(QString, name);

    QFile file(name);
    // Reads the raw text, in which the placeholders are still present; the cache below shows only
    // the rewritten colours.
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
    const QByteArray text = file.readAll();
    // The scheme decides the colours of faces and lines.
    QVERIFY(text.contains("#abcde0") || text.contains("#abcdef"));

    KSvgPixmapCache cache(name);
    QVERIFY(cache.isValid());
    // No placeholder of the scheme is missing from the table.
    QCOMPARE(SVGColors.size(), 2);
    const QImage image = drawn(cache, QRectF(0, 0, 40, 40));
    // Counts pixels with any opacity at all. The drawings differ too much for fixed probe points,
    // so it is enough that something was painted.
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            painted += image.pixelColor(x, y).alpha() > 0 ? 1 : 0;
    QVERIFY(painted > 0);
}

ZEL_TEST(TstKSvgPixmapCache)
#include "tst_ksvgpixmapcache.moc"
