/*
 * Builds image and LED buttons from short lists of attributes and checks which picture they draw,
 * where, and for which value. A typical test makes an item with screenItem(), constructs a
 * KXButton on it, shows the button and sets a value; shownPicture() then gives the path of the
 * picture in use and pixel() the colour painted. The working folder is a temporary one for the
 * whole run, so relative "art/" paths are looked up there. init() and cleanup() give every test
 * and data row a new core object, the theme "/" and no picture files on disk. Timer events are
 * mostly sent by hand, so few tests have to wait.
 */
#include "panelcore.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>
#include <screen/kdisplay.h>
#include <screen/ksvgpixmapcache.h>
#include <screen/kxbutton.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using panels::NamedPanel;

// The fills of the test drawings, by which a grabbed pixel tells the picture: Gray for the unlit
// LED, Green for the green one, Red for on.svg.
static const QColor Gray(0x80, 0x80, 0x80);
static const QColor Red(0xff, 0, 0);
static const QColor Green(0, 0xc0, 0);

// A path that starts with ":/" is in the Qt resources; the same path without it is on disk,
// relative to the working folder. The tests depend on this difference.
static const QString Icons = QStringLiteral(":/art/icons/");
static const QString Pictures = QStringLiteral(":/art/buttons-no-theme/");

// Makes the folders first, because opening a file does not create them. The drawing is empty: the
// lookups only need the file to exist. False means that it could not be opened or written.
static bool writeSvg(const QString &name)
{
    QDir().mkpath(QFileInfo(name).path());
    QFile file(name);
    return file.open(QIODevice::WriteOnly) &&
           file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>") > 0;
}

// The path the picture drawn now was loaded from; empty when none is drawn.
static QString shownPicture(const KXButton &button)
{
    // The index may lie outside the list, for example while no picture is loaded.
    if (button.imageIndex < 0 || button.imageIndex >= button.images.size())
        return QString();
    return button.images.at(button.imageIndex)->skinName();
}

// grab() paints the button anew, so a value set just before is already visible without running the
// event loop.
static QColor pixel(KXButton &button, int x, int y)
{
    return button.grab().toImage().pixelColor(x, y);
}

// The image and LED button offscreen, with the test drawings as its only built-in pictures and
// a temporary working folder for "art/" on disk: the pictures chosen by value, inversion and
// reference, the picture rectangle, the picture lookups and their order, the LED built in
// code, the panel indicator, the poll, the inner display, the auto-click and the fill.
class TstKXButton : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void ledInversion();
    void reference_data();
    void reference();
    void pictureRectangle_data();
    void pictureRectangle();
    void noBaseAreaDrawsNothing();
    void oversizedPictureIsNotDrawn();
    void widthAloneFollowsWidget();
    void resourcePaths_data();
    void resourcePaths();
    void lookupOrderIsLogged();
    void ledPictures_data();
    void ledPictures();
    void initLedInCode();
    void initXButtonAndLoadPlus();
    void hiddenButtonDropsValues();
    void panelIndicator_data();
    void panelIndicator();
    void indicatorForgottenWithButton();
    void linkedItemOnShow();
    void poll();
    void innerDisplay();
    void autoClick();
    void emptyNameInList();
    void singlePictureRange();
    void loadFolder();
    void fillBuildsImageButtons();

private:
    QTemporaryDir m_dir;
    QString m_startDir;
    // The buttons are local to the tests, so they are gone before cleanup() destroys the core
    // object they read from.
    std::unique_ptr<ZelCNC> m_cnc;
};

void TstKXButton::initTestCase()
{
    // Registers the test drawings explicitly, as Qt requires for resources linked in from a static
    // library.
    Q_INIT_RESOURCE(xbutton);
    QVERIFY(m_dir.isValid());
    m_startDir = QDir::currentPath();
    // From here on "art/..." means a folder inside the temporary one, so the tests neither find
    // nor change real picture files.
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

void TstKXButton::init()
{
    m_cnc = std::make_unique<ZelCNC>();
    // "/" stands for no theme; tests of themed lookups set "t/" themselves.
    HMITheme = "/";
    // Files written by an earlier test or row would otherwise be found by the next lookup and
    // change its result.
    QDir("art").removeRecursively();
}

void TstKXButton::cleanup()
{
    m_cnc.reset();
    HMITheme.clear();
}

// Inversion swaps the two pictures, not the value: 0 shows picture 1, the green one, and 1 shows
// picture 0, the gray one.
void TstKXButton::ledInversion()
{
    auto item = screenItem({"name=lamp", "xattr=0;0;32;32;led;green", "inversion=1", "width=32",
                            "height=32"});
    KXButton button(nullptr, item.get());
    QCOMPARE(button.images.size(), 2);
    QVERIFY(button.inverted);
    button.resize(32, 32);
    button.show();
    button.setValue(0, false);
    QCOMPARE(shownPicture(button), Icons + "led_circle_green.svg");
    QCOMPARE(pixel(button, 16, 16), Green);
    button.setValue(1, false);
    QCOMPARE(shownPicture(button), Icons + "led_circle_gray.svg");
    QCOMPARE(pixel(button, 16, 16), Gray);
}

// With ref the second picture means "equal to the reference" within a small tolerance, with refx
// it means "greater than the reference". The column kept is the value after clamping, which
// happens even when the first picture is drawn.
void TstKXButton::reference_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("kept");
    QTest::addColumn<int>("index");

    // The distance is 0.0005 here and 0.0009 in the next row, both taken as equal; at 5.002 it is
    // 0.002 and no longer is.
    QTest::newRow("ref just below") << "ref=5" << 4.9995 << 4.9995 << 1;
    QTest::newRow("ref just above") << "ref=5" << 5.0009 << 5.0009 << 1;
    QTest::newRow("ref outside") << "ref=5" << 5.002 << 5.002 << 0;
    // The range ends one above the reference: 10 is cut to 5 + 1 = 6, which is not equal to 5, so
    // the first picture is drawn.
    QTest::newRow("ref clamped") << "ref=5" << 10.0 << 6.0 << 0;
    QTest::newRow("refx above") << "refx=5" << 5.1 << 5.1 << 1;
    QTest::newRow("refx equal") << "refx=5" << 5.0 << 5.0 << 0;
    // With ref alone the value 5 would give picture 1. The later refx asks for more than 5, so
    // picture 0 shows that it replaced the first rule.
    QTest::newRow("refx after ref wins") << "ref=5;refx=5" << 5.0 << 5.0 << 0;
    // A reference that is no number is dropped, and the value picks the picture directly: 1 gives
    // picture 1.
    QTest::newRow("unreadable ref") << "ref=five" << 1.0 << 1.0 << 1;
}

void TstKXButton::reference()
{
    QFETCH(QString, attribute);
    QFETCH(double, value);
    QFETCH(double, kept);
    QFETCH(int, index);

    // Splitting at the semicolon lets one row give several attributes, which reach the item in the
    // order written.
    auto item = screenItem(QStringList{"name=r", "xattr=0;0;32;32;led", "images=off;on"} +
                           attribute.split(';'));
    KXButton button(nullptr, item.get());
    button.show();
    button.setValue(value, false);
    QCOMPARE(button.value, kept);
    QCOMPARE(button.imageIndex, index);
    QCOMPARE(shownPicture(button), Pictures + (index ? "on.svg" : "off.svg"));
}

// The first four fields of xattr are left, top, width and height in units of the 32 x 32 base
// area. The widget is 64 x 64, so each drawn number is twice the base one: 2;2;28;28 becomes 4, 4,
// 56, 56.
void TstKXButton::pictureRectangle_data()
{
    QTest::addColumn<QString>("xattr");
    QTest::addColumn<QRect>("base");
    QTest::addColumn<QRect>("drawn");

    QTest::newRow("square green LED") << "2;2;28;28;led;green;square" << QRect(2, 2, 28, 28)
                                      << QRect(4, 4, 56, 56);
    // Fewer than four fields give no rectangle, so the picture fills the whole base area.
    QTest::newRow("three fields ignored") << "2;2;28" << QRect(0, 0, 32, 32) << QRect(0, 0, 64, 64);
    // The numbers are read with their C prefixes: 0x4 is 4, and 010 is octal and gives 8.
    QTest::newRow("hexadecimal and octal") << "0x4;010;8;8;led;green" << QRect(4, 8, 8, 8)
                                           << QRect(8, 16, 16, 16);
    // Only the unreadable field falls back, here to a left edge of 0; the other three are still
    // used.
    QTest::newRow("unreadable edge stays") << "x;4;8;8;led;green" << QRect(0, 4, 8, 8)
                                           << QRect(0, 8, 16, 16);
}

void TstKXButton::pictureRectangle()
{
    QFETCH(QString, xattr);
    QFETCH(QRect, base);
    QFETCH(QRect, drawn);

    auto item = screenItem({"name=lamp", "xattr=" + xattr, "width=32", "height=32"});
    KXButton button(nullptr, item.get());
    // A QRect made from two points includes both, so the right edge is left + width - 1: for 2 and
    // 28 that is 29.
    QCOMPARE(QRect(QPoint(button.imageLeft, button.imageTop),
                   QPoint(button.imageRight, button.imageBottom)),
             base);
    // The row with too few fields names no LED and so has no pictures. This one gives it something
    // to draw, which is why red is accepted below as well.
    if (button.images.isEmpty())
        button.load({Pictures + "on.svg"});
    button.resize(64, 64);
    button.show();
    button.setValue(1, true);
    QCOMPARE(button.pictureRect(), drawn);
    const QImage image = button.grab().toImage();
    const QColor colour = image.pixelColor(drawn.center());
    QVERIFY(colour == Green || colour == Red);
    // Both corners have the picture's colour and the pixels diagonally outside do not, which fixes
    // the drawn rectangle to the pixel.
    QCOMPARE(image.pixelColor(drawn.topLeft()), colour);
    QCOMPARE(image.pixelColor(drawn.bottomRight()), colour);
    // A rectangle that starts at x = 0 has no pixel to its left, so the outer check would read
    // outside the image.
    if (drawn.left() > 0) {
        QVERIFY(image.pixelColor(drawn.topLeft() - QPoint(1, 1)) != colour);
        QVERIFY(image.pixelColor(drawn.bottomRight() + QPoint(1, 1)) != colour);
    }
}

// Both sizes are given, so the base area is fixed, but at 0 x 0 there is nothing to scale by. The
// result is a null rectangle and no picture instead of a division by zero.
void TstKXButton::noBaseAreaDrawsNothing()
{
    auto item = screenItem({"name=lamp", "xattr=0;0;8;8;led;green", "width=0", "height=0"});
    KXButton button(nullptr, item.get());
    QVERIFY(button.baseFixed);
    button.resize(32, 32);
    button.show();
    button.setValue(1, true);
    QVERIFY(button.pictureRect().isNull());
    QVERIFY(pixel(button, 4, 4) != Green);
}

void TstKXButton::oversizedPictureIsNotDrawn()
{
    // 1000 units of a base area of 1 drawn at 16 x 16 pixels: a picture of 16,000 pixels.
    auto item = screenItem({"name=lamp", "xattr=0;0;1000;1000;led;green", "width=1", "height=1"});
    KXButton button(nullptr, item.get());
    button.resize(16, 16);
    button.show();
    button.setValue(1, true);
    // The rectangle is still computed in full; only the painting leaves the picture out, as the
    // pixel shows.
    QCOMPARE(button.pictureRect(), QRect(0, 0, 16000, 16000));
    QVERIFY(pixel(button, 8, 8) != Green);
}

// The base area is fixed only when width and height are both given. With width alone, 40 serves
// for both sides at first, and the widget's size replaces it once the button has been resized and
// shown.
void TstKXButton::widthAloneFollowsWidget()
{
    auto item = screenItem({"name=lamp", "width=40"});
    KXButton button(nullptr, item.get());
    QVERIFY(!button.baseFixed);
    QCOMPARE(button.baseWidth, 40.0);
    QCOMPARE(button.baseHeight, 40.0);
    button.resize(64, 48);
    button.show();
    QCOMPARE(button.baseWidth, 64.0);
    QCOMPARE(button.baseHeight, 48.0);

    auto fixed = screenItem({"name=lamp", "width=40", "height=20"});
    KXButton both(nullptr, fixed.get());
    both.resize(64, 48);
    both.show();
    QVERIFY(both.baseFixed);
    QCOMPARE(both.baseWidth, 40.0);
    QCOMPARE(both.baseHeight, 20.0);
}

// Compares two lookups of the same name: full is what getResourceFullPath() gives, listed what
// KXButton::listPicturePath() gives. Both try the themed resource, the themed file on disk, the
// resource without theme and at last the path on disk without theme. They differ for names under
// "ucad/", which only the second one looks up in the theme.
void TstKXButton::resourcePaths_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("onDisk");
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("listed");

    const QStringList none;
    QTest::newRow("ucad never themed") << "t/" << "ucad/x" << none << Pictures + "ucad/x.svg"
                                       << Pictures + "t/ucad/x.svg";
    // The picture exists in both places, so the row shows that the resource wins over the file on
    // disk.
    QTest::newRow("themed resource first") << "t/" << "both" << QStringList{"art/buttons-no-theme/t/both.svg"}
                                           << Pictures + "t/both.svg" << Pictures + "t/both.svg";
    QTest::newRow("disk copy before unthemed")
        << "t/" << "plain" << QStringList{"art/buttons-no-theme/t/plain.svg"}
        << "art/buttons-no-theme/t/plain.svg" << "art/buttons-no-theme/t/plain.svg";
    // The file on disk has no theme either and loses to the resource of the same name.
    QTest::newRow("unthemed resource") << "t/" << "plain" << QStringList{"art/buttons-no-theme/plain.svg"}
                                       << Pictures + "plain.svg" << Pictures + "plain.svg";
    // The last path is returned without a check that it exists, so a caller gets a path even for
    // an unknown name.
    QTest::newRow("last try on disk") << "t/" << "nothing" << none
                                      << "art/buttons-no-theme/nothing.svg"
                                      << "art/buttons-no-theme/nothing.svg";
    QTest::newRow("no theme") << "/" << "both" << none << Pictures + "both.svg"
                              << Pictures + "both.svg";
    // An empty theme, as before the setting is read, gives the same result as "/".
    QTest::newRow("theme not read yet") << "" << "both" << none << Pictures + "both.svg"
                                        << Pictures + "both.svg";
}

void TstKXButton::resourcePaths()
{
    QFETCH(QString, theme);
    QFETCH(QString, name);
    QFETCH(QStringList, onDisk);
    QFETCH(QString, full);
    QFETCH(QString, listed);

    for (const QString &file : onDisk)
        QVERIFY(writeSvg(file));
    HMITheme = theme;
    QCOMPARE(getResourceFullPath(name), full);
    QCOMPARE(KXButton::listPicturePath(name), listed);
}

// Reads the order of the attempts from their log lines. getResourceFullPath() reports only the
// last try, once; listPicturePath(), called with true, reports each miss.
void TstKXButton::lookupOrderIsLogged()
{
    HMITheme = "t/";
    {
        LogCapture log;
        QCOMPARE(getResourceFullPath("nothing"), QString("art/buttons-no-theme/nothing.svg"));
        QCOMPARE(log.count("(113): Last try."), 1);
        QVERIFY(log.contains(Pictures + "nothing.svg"));
        QVERIFY(!log.contains("(111)"));
    }
    // The first capture has ended with its block, so this one holds only the lines of
    // listPicturePath().
    LogCapture log;
    KXButton::listPicturePath("nothing", true);
    const QStringList lines = log.lines();
    int first = -1, second = -1, last = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains("(111): Led skin not found.")) {
            first = i;
            QVERIFY(lines[i].contains(Pictures + "t/nothing.svg"));
        }
        if (lines[i].contains("(112): Led skin not found."))
            second = i;
        if (lines[i].contains("(113): Last try."))
            last = i;
    }
    // An index stays at -1 when its line is missing, so the chain of comparisons demands that all
    // three lines are there and in this order. On failure the whole log is printed.
    QVERIFY2(first >= 0 && first < second && second < last, qPrintable(lines.join('\n')));
}

// Each result is a pair: the gray picture for "off" first, the coloured one second, matching the
// picture indexes 0 and 1.
void TstKXButton::ledPictures_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QStringList>("onDisk");
    QTest::addColumn<QStringList>("paths");

    const QStringList none;
    // The colour is written with a capital letter and still ends at the red picture, through the
    // default branch.
    QTest::newRow("Red through the default")
        << "/" << "Red" << "round" << none
        << QStringList{Icons + "led_circle_gray.svg", Icons + "led_circle_red.svg"};
    QTest::newRow("blue") << "/" << "blue" << "round" << none
                          << QStringList{Icons + "led_circle_gray.svg", Icons + "led_circle_blue.svg"};
    QTest::newRow("square") << "/" << "green" << "square" << none
                            << QStringList{Icons + "led_square_gray.svg",
                                           Icons + "led_square_green.svg"};
    QTest::newRow("themed on disk")
        << "t/" << "green" << "round"
        << QStringList{"art/buttons-no-theme/t/icons/led_circle_gray.svg",
                       "art/buttons-no-theme/t/icons/led_circle_green.svg"}
        << QStringList{"art/buttons-no-theme/t/icons/led_circle_gray.svg",
                       "art/buttons-no-theme/t/icons/led_circle_green.svg"};
    // The gray file on disk decides for the theme. The coloured one is missing there, and its path
    // then points into the themed resource.
    QTest::newRow("themed on disk, colour missing")
        << "t/" << "green" << "round"
        << QStringList{"art/buttons-no-theme/t/icons/led_circle_gray.svg"}
        << QStringList{"art/buttons-no-theme/t/icons/led_circle_gray.svg",
                       ":/art/buttons-no-theme/t/icons/led_circle_green.svg"};
    // Neither picture exists in the theme "t/", so both paths come from the "xp" folder instead.
    QTest::newRow("themed round fallback")
        << "t/" << "green" << "round" << none
        << QStringList{":/art/buttons-no-theme/xp/icons/led_circle_gray.svg",
                       ":/art/buttons-no-theme/xp/icons/led_circle_green.svg"};
    QTest::newRow("themed square fallback")
        << "t/" << "green" << "square" << none
        << QStringList{"art/buttons-no-theme/xp/icons/led_square_gray.svg",
                       ":/art/buttons-no-theme/xp/icons/led_square_green.svg"};
}

void TstKXButton::ledPictures()
{
    QFETCH(QString, theme);
    QFETCH(QString, colour);
    QFETCH(QString, shape);
    QFETCH(QStringList, onDisk);
    QFETCH(QStringList, paths);

    for (const QString &file : onDisk)
        QVERIFY(writeSvg(file));
    HMITheme = theme;
    QCOMPARE(KXButton::ledPicturePaths(colour, shape), paths);
}

// Covers buttons set up by a call instead of by attributes: first one without an item, for which
// initLed() makes one, then one that keeps the item it was given and takes its pictures from a
// list.
void TstKXButton::initLedInCode()
{
    KXButton button(nullptr, nullptr);
    QVERIFY(!button.buttonItem());
    {
        LogCapture log;
        button.initLed(32, 32, 2, 2, 28, 28, "green", "cnc-gvariable-16", QString());
        QVERIFY(log.contains("initLed::"));
        QVERIFY(log.contains("initLed::load "));
        QVERIFY(!log.contains("images::"));
    }
    QVERIFY(button.buttonItem());
    QCOMPARE(button.buttonItem()->attribute("name"), QString("cnc-gvariable-16"));
    QCOMPARE(button.buttonItem()->InputType, KXmlItem::cfg_doublespinbox);
    // The identifier follows from the name: 20000 plus the number of the G-variable, here 16.
    QCOMPARE(button.displayId, 20016);
    QCOMPARE(button.images.size(), 2);
    QCOMPARE(button.images[1]->skinName(), Icons + "led_circle_green.svg");
    QCOMPARE(QRect(QPoint(button.imageLeft, button.imageTop),
                   QPoint(button.imageRight, button.imageBottom)),
             QRect(2, 2, 28, 28));
    // The base area of 32 x 32 was only a start value. At a widget size of 64 x 64 it becomes 64 x
    // 64 too, so the scale is 1 and the rectangle keeps its numbers.
    QVERIFY(!button.baseFixed);
    button.resize(64, 64);
    button.show();
    // Not fixed: the base area followed the widget.
    QCOMPARE(button.pictureRect(), QRect(2, 2, 28, 28));

    // An image list in place of the LED pictures, each looked up with the LED's log lines.
    auto item = screenItem({"name=lamp", "inversion=1"});
    KXButton listed(nullptr, item.get());
    LogCapture listLog;
    // With a list the colour "red" is not used. The name that cannot be found still takes its
    // place in the list, with the path of the last try.
    listed.initLed(32, 32, 0, 0, 32, 32, "red", "lamp", "off;missing");
    QVERIFY(listLog.contains("images::"));
    QVERIFY(listLog.contains("(111): Led skin not found."));
    QCOMPARE(listed.buttonItem(), item.get());
    QVERIFY(listed.inverted);
    QCOMPARE(listed.images[0]->skinName(), Pictures + "off.svg");
    QCOMPARE(listed.images[1]->skinName(), QString("art/buttons-no-theme/missing.svg"));
}

// The picture covers the whole base area of 20 x 10 and is stretched to the widget, so the drawn
// rectangle is 40 x 40 and the proportions are not kept.
void TstKXButton::initXButtonAndLoadPlus()
{
    KXButton button(nullptr, nullptr);
    button.initXButton(20, 10, "off", "on");
    QVERIFY(button.baseFixed);
    QCOMPARE(button.kind, 2);
    QCOMPARE(button.images.size(), 2);
    QCOMPARE(button.images[0]->skinName(), Pictures + "off.svg");
    QCOMPARE(button.images[1]->skinName(), Pictures + "on.svg");
    button.resize(40, 40);
    button.show();
    QCOMPARE(button.pictureRect(), QRect(0, 0, 40, 40));
    button.setValue(1, false);
    QCOMPARE(pixel(button, 20, 20), Red);

    // An empty name adds no picture.
    button.loadPlus(QString());
    QCOMPARE(button.images.size(), 2);
    button.loadPlus("third");
    QCOMPARE(button.images.size(), 3);
    QCOMPARE(button.images[2]->skinName(), Pictures + "third.svg");
    // loadPlus() only appends; the range still comes from the first two pictures.
    QCOMPARE(button.maximum, 1.0);

    // Changes the base area and keeps the pictures. The drawn rectangle stays the same because the
    // picture covers any base area completely.
    button.reInitXButton(10, 10);
    QCOMPARE(button.images.size(), 3);
    QCOMPARE(button.pictureRect(), QRect(0, 0, 40, 40));
}

// A hidden button ignores setValue(), whatever the second argument, and keeps its old value and
// picture.
void TstKXButton::hiddenButtonDropsValues()
{
    auto item = screenItem({"name=lamp", "xattr=0;0;32;32;led;green"});
    KXButton button(nullptr, item.get());
    button.setValue(1, true);
    QCOMPARE(button.value, -1.0);
    button.show();
    // Not remembered: the value set before the show does not come back.
    QCOMPARE(button.value, -1.0);
    // The start value of -1 picks no picture of its own; the first one is drawn.
    QCOMPARE(button.imageIndex, 0);
    button.setValue(1, false);
    QCOMPARE(button.imageIndex, 1);
    button.hide();
    button.setValue(0, true);
    QCOMPARE(button.value, 1.0);
    QCOMPARE(button.imageIndex, 1);
}

// A button becomes the indicator of a panel when its address is "widget" and its action shows,
// toggles or hides a panel that exists. Its value is then 1 while the panel is visible.
void TstKXButton::panelIndicator_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("panelShown");
    QTest::addColumn<bool>("indicator");
    QTest::addColumn<double>("value");

    // The panel name ends at the semicolon; what follows belongs to the action but not to the
    // name.
    QTest::newRow("show action, panel visible") << "zelwidget-show:lamps;x" << "widget" << true
                                                << true << 1.0;
    // The link is made, but a panel that is hidden at that moment sends no value, so the button
    // stays at its start value of -1.
    QTest::newRow("toggle action, panel hidden") << "zelwidget-toggle:lamps" << "widget" << false
                                                 << true << -1.0;
    QTest::newRow("hide action") << "zelwidget-hide:lamps" << "widget" << true << true << 1.0;
    QTest::newRow("other address") << "zelwidget-show:lamps" << "panel" << true << false << -1.0;
    QTest::newRow("no such panel") << "zelwidget-show:other" << "widget" << true << false << -1.0;
}

void TstKXButton::panelIndicator()
{
    QFETCH(QString, action);
    QFETCH(QString, address);
    QFETCH(bool, panelShown);
    QFETCH(bool, indicator);
    QFETCH(double, value);

    PanelFixture f;
    NamedPanel panel("lamps");
    if (panelShown)
        panel.show();
    auto item = screenItem({"name=lamp", "action=" + action, "address=" + address});
    KXButton button(nullptr, item.get());
    button.show();
    QCOMPARE(panel.indicatorButton == &button, indicator);
    QCOMPARE(button.value, value);
    // Without a link the panel's changes do not reach the button, so the rest has nothing to
    // check.
    if (!indicator)
        return;
    panel.show();
    QCOMPARE(button.value, 1.0);
    panel.hide();
    QCOMPARE(button.value, 0.0);
}

// The panel only points to its indicator and does not own it, so the button must clear that
// pointer when it is destroyed.
void TstKXButton::indicatorForgottenWithButton()
{
    PanelFixture f;
    NamedPanel panel("lamps");
    auto item = screenItem({"name=lamp", "action=zelwidget-show:lamps", "address=widget"});
    auto button = std::make_unique<KXButton>(nullptr, item.get());
    button->show();
    QVERIFY(panel.indicatorButton == button.get());
    button.reset();
    QVERIFY(!panel.indicatorButton);
    // Showing the panel reports to its indicator; a pointer left behind would be used here after
    // the button was deleted.
    panel.show();
}

// A core object whose item "lamp-state" is `linked`.
class LinkCore : public ZelCNC
{
public:
    KXmlItem *getItem(const QString &name) override
    {
        // Other names go to the real lookup. The item is a member, so the pointer is valid as long
        // as the core object lives.
        return name == QLatin1String("lamp-state") ? &linked : ZelCNC::getItem(name);
    }
    KXmlItem linked;
};

void TstKXButton::linkedItemOnShow()
{
    // Destroys the core object made by init() before the next one is constructed, so that two
    // never exist at once.
    m_cnc.reset();
    auto core = std::make_unique<LinkCore>();
    core->linked.Value = 1;
    // Kept because m_cnc takes over the object and knows it only as a ZelCNC, without the member
    // linked.
    LinkCore *cnc = core.get();
    m_cnc = std::move(core);
    // The part after "display-" is the name of the item whose value the button shows.
    auto item = screenItem({"name=display-lamp-state", "xattr=0;0;32;32;led;green"});
    KXButton button(nullptr, item.get());
    button.show();
    QVERIFY(button.linkedItem == &cnc->linked);
    QCOMPARE(button.value, 1.0);
    button.hide();
    // Changed while the button is hidden: the new value is read at the next show.
    button.linkedItem->Value = 0;
    button.show();
    QCOMPARE(button.value, 0.0);
}

// The poll timer runs only while the button is shown; its id is 0 otherwise. Each tick compares
// the G-variable with the last value and passes on a real change.
void TstKXButton::poll()
{
    auto item = screenItem({"name=cnc-gvariable-16", "xattr=0;0;32;32;led;green"});
    KXButton button(nullptr, item.get());
    QCOMPARE(button.displayId, 20016);
    QCOMPARE(button.pollTimerId, 0);
    button.show();
    QVERIFY(button.pollTimerId > 0);
    // Sends the timer event directly, so that no test step waits for the interval. The id has to
    // be the button's own, since the handler goes by it.
    auto tick = [&button] {
        QTimerEvent event(button.pollTimerId);
        QCoreApplication::sendEvent(&button, &event);
    };
    m_cnc->setGVariable(16, 1);
    tick();
    QCOMPARE(button.value, 1.0);
    QCOMPARE(button.imageIndex, 1);
    // A move of no more than 0.0001 is not passed on.
    m_cnc->setGVariable(16, 0.99995);
    // 0.99995 is only 0.00005 away from the value shown, within the limit of 0.0001, so the button
    // stays at 1.
    tick();
    QCOMPARE(button.value, 1.0);
    m_cnc->setGVariable(16, 0);
    tick();
    QCOMPARE(button.value, 0.0);
    QCOMPARE(button.imageIndex, 0);

    button.hide();
    QCOMPARE(button.pollTimerId, 0);

    // An identifier outside the G-variables is not polled.
    auto other = screenItem({"name=cnc-svariable-3", "xattr=0;0;32;32;led;green"});
    KXButton text(nullptr, other.get());
    QCOMPARE(text.displayId, 100003);
    text.show();
    // The timer runs for this button too; it is the tick that does nothing for an identifier of
    // this kind.
    QVERIFY(text.pollTimerId > 0);
    // G-variable 3 has the same number as the name above, so a tick that looked only at the number
    // would change the value.
    m_cnc->setGVariable(3, 1);
    QTimerEvent event(text.pollTimerId);
    QCoreApplication::sendEvent(&text, &event);
    QCOMPARE(text.value, -1.0);
}

// With "display" as the fifth field the button holds a KDisplay in place of pictures, and passes
// the polled value on to it.
void TstKXButton::innerDisplay()
{
    auto item = screenItem({"name=cnc-gvariable-16", "type=xbutton", "xattr=8;8;16;16;display",
                            "width=32", "height=32"});
    KXButton button(nullptr, item.get());
    QCOMPARE(button.kind, 3);
    QCOMPARE(item->ShowType, int(KXmlItem::show_display));
    QVERIFY(button.innerDisplay);
    QVERIFY(button.images.isEmpty());
    QCOMPARE(button.displayId, 20016);
    button.resize(64, 64);
    button.show();
    // Twice the base area: 8;8;16;16 becomes 16, 16, 32, 32. After the resize to 96 x 32 the
    // factors are 3 and 1, which gives 24, 8, 48, 16, so each axis is scaled on its own.
    QCOMPARE(button.innerDisplay->geometry(), QRect(16, 16, 32, 32));
    button.resize(96, 32);
    QCOMPARE(button.innerDisplay->geometry(), QRect(24, 8, 48, 16));
    m_cnc->setGVariable(16, 2.5);
    QTimerEvent event(button.pollTimerId);
    QCoreApplication::sendEvent(&button, &event);
    QCOMPARE(button.value, 2.5);
    QCOMPARE(button.innerDisplay->value, 2.5);
}

void TstKXButton::autoClick()
{
    PanelFixture f;
    NamedPanel target("auto-target");
    QSignalSpy shown(&target, &ZelItemsWidget::visibilityChanged);
    auto item = screenItem({"name=clicker", "autoclick=yes"});
    KXButton button(nullptr, item.get());
    // Set after the constructor has started the timer, which still works because the target is
    // read only when the click happens.
    button.target = "auto-target";
    QVERIFY(button.autoClickTimer.isActive());
    QCOMPARE(button.autoClickTimer.interval(), 300);
    // Runs the event loop until the timer has fired and the panel was shown once, or fails after a
    // time limit.
    QTRY_COMPARE(shown.count(), 1);
    QVERIFY(target.isVisible());
    QVERIFY(!button.autoClickTimer.isActive());

    // The comparison is exact: only "yes" in lower case starts the timer.
    auto plain = screenItem({"name=clicker", "autoclick=Yes"});
    KXButton other(nullptr, plain.get());
    QVERIFY(!other.autoClickTimer.isActive());
}

// An empty name keeps its place, so the later pictures keep their indexes: of "off;;on" the value
// 2 still shows "on", while 1 draws nothing.
void TstKXButton::emptyNameInList()
{
    auto item = screenItem({"name=lamp", "xattr=0;0;32;32;led", "images=off;;on"});
    LogCapture log;
    KXButton button(nullptr, item.get());
    QVERIFY(log.contains("in list:"));
    QVERIFY(log.contains("   ----- there is empty item:"));
    QCOMPARE(button.images.size(), 3);
    QCOMPARE(button.images[0]->skinName(), Pictures + "off.svg");
    QVERIFY(button.images[1]->skinName().isEmpty());
    QCOMPARE(button.images[2]->skinName(), Pictures + "on.svg");
    QCOMPARE(button.maximum, 2.0);
    button.resize(16, 16);
    button.show();
    button.setValue(2, false);
    QCOMPARE(pixel(button, 8, 8), Red);
    button.setValue(1, false);
    QVERIFY(pixel(button, 8, 8) != Red);
}

// One picture gives a range from 0 to 0, so the value 3 is cut to 0 and shows that picture.
void TstKXButton::singlePictureRange()
{
    auto item = screenItem({"name=lamp", "xattr=0;0;32;32;led", "images=on"});
    KXButton button(nullptr, item.get());
    QCOMPARE(button.minimum, 0.0);
    QCOMPARE(button.maximum, 0.0);
    button.resize(16, 16);
    button.show();
    button.setValue(3, false);
    QCOMPARE(button.imageIndex, 0);
    QCOMPARE(pixel(button, 8, 8), Red);
}

// Loads pictures by folder and name pattern. A successful load replaces the list, while one that
// finds nothing leaves the old pictures in place.
void TstKXButton::loadFolder()
{
    KXButton button(nullptr, nullptr);
    button.load(QStringList{Pictures + "off.svg"});
    {
        LogCapture log;
        button.load("nowhere", "*.svg");
        QVERIFY(log.contains(": SvgDisplay: given floder is empty. Trying static files."));
        QVERIFY(log.contains(": SvgDisplay skin wasn't found in the art. Loading failed."));
        QCOMPARE(button.images.size(), 1);
    }
    button.load("", "o*.svg");
    QCOMPARE(button.images.size(), 2);
    // The double slash comes from the empty folder name, which is joined between two slashes.
    QCOMPARE(button.images[0]->skinName(), Pictures + "/off.svg");
    QCOMPARE(button.images[1]->skinName(), Pictures + "/on.svg");

    // The names are sorted without regard to case: a.svg comes before B.svg, although a capital B
    // sorts first by character code.
    QVERIFY(writeSvg("art/buttons-no-theme/disk/B.svg"));
    QVERIFY(writeSvg("art/buttons-no-theme/disk/a.svg"));
    button.load("disk", "*.svg");
    QCOMPARE(button.images.size(), 2);
    QCOMPARE(button.images[0]->skinName(), QString("art/buttons-no-theme/disk/a.svg"));
    QCOMPARE(button.images[1]->skinName(), QString("art/buttons-no-theme/disk/B.svg"));
}

// Fills a panel with two image buttons, one of which has an action that is not accepted. That one
// gets no widget and leaves a warning, while the other is built and linked to its item.
void TstKXButton::fillBuildsImageButtons()
{
    PanelFixture f;
    KXmlItem *good = f.addScreenItem({"name=cnc-gvariable-16", "type=xbutton",
                                      "widget-name=lamps", "action=zmap-generate",
                                      "xattr=0;0;32;32;led;green"});
    KXmlItem *bad = f.addScreenItem(
        {"name=refused-lamp", "type=xbutton", "widget-name=lamps", "action=abc"});
    NamedPanel panel("lamps");
    LogCapture log;
    // Emits the timer's signal by name, so the panel is filled now. QTimer::timeout is a private
    // signal and cannot be emitted directly from here.
    QMetaObject::invokeMethod(panel.fillTimer(), "timeout");
    const QList<KXButton *> buttons = panel.findChildren<KXButton *>();
    QCOMPARE(buttons.size(), 1);
    QVERIFY(good->Display == buttons[0]);
    QCOMPARE(good->DisplayID, 20016);
    QCOMPARE(buttons[0]->displayId, 20016);
    QVERIFY(!bad->Display);
    bool warned = false;
    // Both texts must be in the same line, so that the warning is known to be about the refused
    // item.
    for (const QString &line : log.lines())
        warned |= line.contains("XBUTTON:::  ACTION ERROR") && line.contains("refused-lamp");
    QVERIFY2(warned, qPrintable(log.lines().join('\n')));
}

ZEL_TEST(TstKXButton)
#include "tst_kxbutton.moc"
