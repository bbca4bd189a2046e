/*
 * Drives the picture widget through its public calls and checks the result by geometry, by pixels
 * grabbed from it, by captured log lines and by the path its picture cache reports. Data-driven
 * tests pair a widget size or constructor arguments with the expected outcome. The repaint test
 * uses a counting subclass, since a skipped update leaves no other trace on screen. Each test
 * builds its own widgets, so none depends on another having run.
 */
#include <screen/ksvgpixmapcache.h>
#include <screen/zelsvgwidget.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

// A picture widget that counts its paints.
class CountingSvgWidget : public ZelSvgWidget
{
public:
    using ZelSvgWidget::ZelSvgWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *e) override
    {
        ++paints;
        ZelSvgWidget::paintEvent(e);
    }
};

// The picture widget offscreen with the image button's test drawings: the square minimum of a
// wide widget, the picture over the whole area (SVG and PNG), an empty path ignored, the size
// hint and the construction with a side.
class TstZelSvgWidget : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests; a Qt resource linked in from a static library is not registered
    // without this call.
    void initTestCase() { Q_INIT_RESOURCE(xbutton); }
    void wideGetsSquareMinimum_data();
    void wideGetsSquareMinimum();
    void pictureFillsWidget();
    void emptyPathChangesNothing();
    void sideConstructor_data();
    void sideConstructor();
    void buttonRect();
};

void TstZelSvgWidget::wideGetsSquareMinimum_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("minimumHeight");

    // The wide row expects the width as minimum height, 200 for 200 x 50; where the height is at
    // least the width, the minimum stays 0.
    QTest::newRow("wide") << QSize(200, 50) << 200;
    QTest::newRow("tall") << QSize(50, 200) << 0;
    QTest::newRow("square") << QSize(80, 80) << 0;
}

void TstZelSvgWidget::wideGetsSquareMinimum()
{
    QFETCH(QSize, size);
    QFETCH(int, minimumHeight);

    ZelSvgWidget widget(nullptr, "shape.svg", "shapes");
    QCOMPARE(widget.name(), QString("shape.svg"));
    QCOMPARE(widget.folder(), QString("shapes"));
    QCOMPARE(widget.sizeHint(), QSize(100, 24));
    widget.resize(size);
    widget.show();
    QCOMPARE(widget.minimumHeight(), minimumHeight);
    // Qt enlarges a widget that is below its minimum, so the requested size is compared only where
    // no minimum was set.
    if (minimumHeight == 0)
        QCOMPARE(widget.size(), size);
}

void TstZelSvgWidget::pictureFillsWidget()
{
    ZelSvgWidget widget(nullptr, QString(), QString());
    widget.resize(30, 40);
    // Without a picture the centre is not red, so the red found later must come from the drawing.
    QVERIFY(widget.grab().toImage().pixelColor(15, 20) != QColor(Qt::red));
    widget.setImage(":/art/buttons-no-theme/on.svg");
    QImage image = widget.grab().toImage();
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(image.pixelColor(29, 39), QColor(Qt::red));

    QTemporaryDir dir;
    // At 4 x 4, the picture has to be scaled up to reach the middle of the 20 x 20 thumbnail from
    // its corner.
    QImage blue(4, 4, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QString png = dir.filePath("thumb.png");
    QVERIFY(blue.save(png));
    ZelSvgWidget thumbnail(nullptr, QString(), QString());
    thumbnail.resize(20, 20);
    thumbnail.setImage(png);
    image = thumbnail.grab().toImage();
    QCOMPARE(image.pixelColor(10, 10), QColor(Qt::blue));
}

void TstZelSvgWidget::emptyPathChangesNothing()
{
    CountingSvgWidget widget(nullptr, QString(), QString());
    widget.resize(30, 30);
    widget.setImage(":/art/buttons-no-theme/on.svg");
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTRY_VERIFY(widget.paints > 0);
    // Delivers paints still pending from showing the window, which would otherwise be counted
    // against the empty path.
    QCoreApplication::processEvents();
    const int paints = widget.paints;
    widget.setImage(QString());
    QCoreApplication::processEvents();
    QCOMPARE(widget.paints, paints);
    QCOMPARE(widget.pictureCache()->skinName(), QString(":/art/buttons-no-theme/on.svg"));
    // A real path must raise the count, which shows that the equal counts above were not due to a
    // widget that never repaints.
    widget.setImage(":/art/buttons-no-theme/off.svg");
    QTRY_VERIFY(widget.paints > paints);
}

void TstZelSvgWidget::sideConstructor_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<int>("side");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QString>("logged");

    QTest::newRow("no side") << ":/art/buttons-no-theme/on.svg" << 0 << QSize(0, 0)
                             << "!!!SIZE= 0";
    QTest::newRow("no image") << QString() << 40 << QSize(40, 40)
                              << "ZelSvgWidget: no image given.";
}

void TstZelSvgWidget::sideConstructor()
{
    QFETCH(QString, image);
    QFETCH(int, side);
    QFETCH(QSize, minimum);
    QFETCH(QString, logged);

    // Created before the widget, because the expected message is logged during construction.
    LogCapture log;
    ZelSvgWidget widget(nullptr, image, side);
    QVERIFY2(log.contains(logged), qPrintable(log.lines().join('\n')));
    QCOMPARE(widget.minimumSize(), minimum);
    QCOMPARE(widget.pictureCache()->skinName(), image);
    QVERIFY(widget.name().isEmpty());
}

void TstZelSvgWidget::buttonRect()
{
    ZelSvgWidget widget(nullptr, QString(), QString());
    widget.resize(100, 40);
    // The square takes the shorter side, 40, and is centred across: (100 - 40) / 2 = 30. In the
    // tall case below it stays at the top.
    QCOMPARE(widget.buttonRect(), QRect(30, 0, 40, 40));
    widget.resize(40, 100);
    QCOMPARE(widget.buttonRect(), QRect(0, 0, 40, 40));
}

ZEL_TEST(TstZelSvgWidget)
#include "tst_zelsvgwidget.moc"
