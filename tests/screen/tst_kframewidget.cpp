/*
 * Builds frame panels from short attribute lists and checks both the values they take and the
 * pixels they paint. The painting tests share one path: an item is made from "name=value" texts,
 * the panel is constructed on it and resized, then rendered onto a cleared image whose pixels are
 * compared. Alpha 0 therefore means that the panel left a pixel alone. No window is shown at any
 * point.
 */
#include <core/kxmlitem.h>
#include <screen/kframewidget.h>
#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include <QImage>
#include <QtTest>

// The frame panel's attributes and its border probed pixel by pixel.
class TstKFrameWidget : public QObject
{
    Q_OBJECT

private slots:
    void defaultsWithoutItem();
    void attributes_data();
    void attributes();
    void border();
    void filledBackground();
    void nothingDrawn_data();
    void nothingDrawn();
};

namespace
{

// Equals the "#00c800" of the attribute lists (c8 is 200), so a fully covered border pixel
// compares exactly.
const QColor Border(0, 200, 0);

// Callers keep the result in a local declared before the frame, so the item outlives the panel
// that was given its address.
KXmlItem frameItem(const QStringList &attributes)
{
    KXmlItem item;
    setItemAttributes(item, attributes);
    item.parseAttributes();
    return item;
}

// What the panel paints itself, on a transparent ground.
QImage paintedFrame(KFrameWidget &frame)
{
    // A new QImage holds undefined pixels and needs the fill; ARGB32 keeps the alpha that the
    // tests read.
    QImage image(frame.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Leaving out DrawWindowBackground keeps the palette's background off the image, which would
    // otherwise cover the transparent ground.
    frame.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool blank(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() != 0)
                return false;
    return true;
}

} // namespace

void TstKFrameWidget::defaultsWithoutItem()
{
    KFrameWidget frame(nullptr, nullptr);
    QCOMPARE(frame.backgroundColour, QColor("#ABCDEF"));
    // White holds only without an item: an item that lacks border-color leaves the colour invalid,
    // as the attribute rows expect.
    QCOMPARE(frame.borderColour, QColor("white"));
    QCOMPARE(frame.cornerRadius, 6);
    QCOMPARE(frame.borderWidth, 2);
    QVERIFY(!frame.fill);
    QVERIFY(frame.isHidden());
}

void TstKFrameWidget::attributes_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<bool>("fill");
    QTest::addColumn<QColor>("border");
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("width");

    QTest::newRow("all given") << QStringList{"bgColor=#102030", "border-color=#00c800",
                                              "border-radius=9", "border-width=3"}
                               << true << Border << 9 << 3;
    QTest::newRow("no border colour is invalid")
        << QStringList{"name=f"} << false << QColor() << 6 << 2;
    // Neither "big" nor "2.5" is an integer, so radius and width stay at their defaults of 6 and
    // 2.
    QTest::newRow("numbers that do not parse")
        << QStringList{"border-radius=big", "border-width=2.5"} << false << QColor() << 6 << 2;
}

void TstKFrameWidget::attributes()
{
    QFETCH(QStringList, attributes);
    QFETCH(bool, fill);
    QFETCH(QColor, border);
    QFETCH(int, radius);
    QFETCH(int, width);
    KXmlItem item = frameItem(attributes);
    KFrameWidget frame(nullptr, &item);
    QCOMPARE(frame.fill, fill);
    // Without bgColor only the fill flag matters, so the background colour is compared just for
    // filled rows.
    if (fill)
        QCOMPARE(frame.backgroundColour, QColor("#102030"));
    QCOMPARE(frame.borderColour.isValid(), border.isValid());
    if (border.isValid())
        QCOMPARE(frame.borderColour, border);
    QCOMPARE(frame.cornerRadius, radius);
    QCOMPARE(frame.borderWidth, width);
    QVERIFY(frame.isHidden());
}

void TstKFrameWidget::border()
{
    KXmlItem item = frameItem({"border-color=#00c800"});
    KFrameWidget frame(nullptr, &item);
    // With width 2 and radius 6 the stroke's centre line runs 1 pixel inside the edge, so the
    // straight part of the top spans 1 + 6 = 7 to 100 - 7 = 93.
    frame.resize(100, 50);
    const QImage image = paintedFrame(frame);
    // The top line from (7, 1) to (93, 1), two pixels wide; the corners round.
    for (int x = 7; x <= 93; x += 43) {
        QCOMPARE(image.pixelColor(x, 0), Border);
        QCOMPARE(image.pixelColor(x, 1), Border);
    }
    QCOMPARE(image.pixelColor(50, 2).alpha(), 0);
    // Pixel (2, 0) lies outside the arc: its nearest corner (3, 1) is about 7.2 from the centre
    // (7, 7), while the stroke ends at 7.
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(image.pixelColor(2, 0).alpha(), 0);
    QCOMPARE(image.pixelColor(99, 0).alpha(), 0);
    QCOMPARE(image.pixelColor(97, 0).alpha(), 0);
    // The top-right arc of radius 6 about (93, 7): at 45 degrees near (97.2, 2.8).
    QVERIFY(image.pixelColor(97, 2).alpha() > 100);
    // A threshold, not equality: the pixel reaches from about 5.7 to 7.1 from the centre and the
    // stroke from 5 to 7, so a sliver stays uncovered.
    QVERIFY(image.pixelColor(97, 2).green() > 100);
    // The other sides; nothing inside.
    QCOMPARE(image.pixelColor(50, 49), Border);
    QCOMPARE(image.pixelColor(0, 25), Border);
    QCOMPARE(image.pixelColor(99, 25), Border);
    // The right line covers columns 98 and 99 only.
    QCOMPARE(image.pixelColor(97, 25).alpha(), 0);
    QCOMPARE(image.pixelColor(50, 25).alpha(), 0);
}

void TstKFrameWidget::filledBackground()
{
    KXmlItem item = frameItem({"bgColor=#ff0000", "border-color=#00c800", "border-radius=4"});
    KFrameWidget frame(nullptr, &item);
    frame.resize(100, 50);
    const QImage image = paintedFrame(frame);
    QCOMPARE(image.pixelColor(50, 25), QColor(Qt::red));
    // Square corners under the rounded border.
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(image.pixelColor(50, 0), Border);
    // Radius 4: the top line starts at 5.
    QCOMPARE(image.pixelColor(5, 1), Border);
}

void TstKFrameWidget::nothingDrawn_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QSize>("size");
    // Invalid: a transparent ground.
    QTest::addColumn<QColor>("ground");
    // The panel fills its own background with `bgColor`; the frame draws no border over it.
    QTest::newRow("border width 0")
        << QStringList{"bgColor=#ff0000", "border-color=#00c800", "border-width=0"}
        << QSize(100, 50) << QColor(Qt::red);
    QTest::newRow("negative border width")
        << QStringList{"border-color=#00c800", "border-width=-2"} << QSize(100, 50) << QColor();
}

void TstKFrameWidget::nothingDrawn()
{
    QFETCH(QStringList, attributes);
    QFETCH(QSize, size);
    QFETCH(QColor, ground);
    KXmlItem item = frameItem(attributes);
    KFrameWidget frame(nullptr, &item);
    frame.resize(size);
    const QImage image = paintedFrame(frame);
    // An invalid colour cannot be compared with pixels, so these rows check the alpha alone.
    if (!ground.isValid()) {
        QVERIFY(blank(image));
        return;
    }
    // The whole image is scanned because a QPen of width 0 still draws a one-pixel line, which
    // would show only along the edges.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixelColor(x, y), ground);
}

ZEL_TEST(TstKFrameWidget)
#include "tst_kframewidget.moc"
