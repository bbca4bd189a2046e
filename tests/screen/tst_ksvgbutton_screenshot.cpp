#include <core/gui/czelcolorcode.h>
#include <core/kxmlitem.h>
#include <machine/zelglobals.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgpixmapcache.h>
#include <screen/ksvgtoggleswitch.h>
#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include "windowshot.h"

#include <QtTest>
#include <cmath>
#include <memory>

// The ink of a black title over a plain background grey level: the box of the pixels it
// covers by more than half, within `area`.
static QRect inkBox(const QImage &image, const QRect &area, int background)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (1.0 - double(qGray(image.pixel(x, y))) / background > 0.5)
                box |= QRect(x, y, 1, 1);
    return box;
}

static int darkest(const QImage &image, const QRect &area)
{
    int low = 255;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            low = qMin(low, qGray(image.pixel(x, y)));
    return low;
}

// A screenshot of a row of three titled skinned buttons of 64 x 40 on a white window, taken
// from the screen: normal, under the pointer and down. Runs on a real X server.
class TstKSvgButtonScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rowOfThreeStates();
    void pictureOrKeyText_data();
    void pictureOrKeyText();
};

static void registerButtonPictures()
{
    Q_INIT_RESOURCE(zelcnc);
}

void TstKSvgButtonScreenshot::initTestCase()
{
    registerButtonPictures();
}

void TstKSvgButtonScreenshot::rowOfThreeStates()
{
    const int fontSize = 14;
    KXmlItem item;
    setItemAttributes(item, {"name=button", "width=64", "height=40", "title=Go",
                             "fontSize=" + QString::number(fontSize), "fontStyle=bold"});
    QWidget window;
    QPalette white = window.palette();
    white.setColor(QPalette::Window, Qt::white);
    window.setPalette(white);
    window.setAutoFillBackground(true);
    window.setFixedSize(192, 40);
    KSvgButton *buttons[3];
    for (int i = 0; i < 3; ++i) {
        buttons[i] = new KSvgButton(&window, &item);
        buttons[i]->setGeometry(64 * i, 0, 64, 40);
    }
    WindowShot shown(window);
    QVERIFY(shown.show());
    QTest::mouseMove(&window, QPoint(96, 20));
    QTRY_VERIFY(buttons[1]->underMouse());
    buttons[2]->setDown(true);

    QImage &shot = shown.shot;
    auto take = [&] { return shown.take(); };
    QTRY_COMPARE(take().pixelColor(130, 2), QColor("#323232"));
    shot.save("tst_screen_gui-ksvgbutton-row.png");

    QCOMPARE(shot.size(), QSize(192, 40));
    const QRect normalArea(0, 0, 64, 40), hoveredArea(64, 0, 64, 40), downArea(128, 0, 64, 40);
    for (KSvgButton *button : buttons)
        QCOMPARE(button->size(), QSize(64, 40));
    QCOMPARE(buttons[2]->mapTo(&window, QPoint(0, 0)), downArea.topLeft());

    // The down button is filled with #323232 to its corners; the others show the window.
    QCOMPARE(shot.pixelColor(128, 0), QColor("#323232"));
    QCOMPARE(shot.pixelColor(191, 39), QColor("#323232"));
    QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(127, 39), QColor(Qt::white));

    // The title at its width-scaled pixel size: trunc(64 / 64 x 14) + 1.
    const int pixels = int(std::trunc(64.0 / 64 * fontSize)) + 1;
    for (KSvgButton *button : buttons)
        QCOMPARE(button->font().pixelSize(), pixels);
    const QRect tight = QFontMetrics(buttons[0]->font()).tightBoundingRect("Go");
    const QRect normalInk = inkBox(shot, normalArea, 255);
    const QRect hoveredInk = inkBox(shot, hoveredArea, 255);
    const QRect downInk = inkBox(shot, downArea, 0x32);
    QVERIFY2(qAbs(hoveredInk.height() - tight.height()) <= 1,
             qPrintable(QString("%1 %2").arg(hoveredInk.height()).arg(tight.height())));
    QVERIFY2(qAbs(hoveredInk.width() - tight.width()) <= 1,
             qPrintable(QString("%1 %2").arg(hoveredInk.width()).arg(tight.width())));

    // Hovered and down draw the title opaque, normal at alpha 180 (75 over white).
    QCOMPARE(darkest(shot, hoveredArea), 0);
    QCOMPARE(darkest(shot, downArea), 0);
    QVERIFY2(qAbs(darkest(shot, normalArea) - 75) <= 3,
             qPrintable(QString::number(darkest(shot, normalArea))));
    QCOMPARE(normalInk.translated(64, 0).topLeft(), hoveredInk.topLeft());
    // Down, the title sits one pixel right and down.
    QCOMPARE(downInk.topLeft(), hoveredInk.translated(64, 0).topLeft() + QPoint(1, 1));
}

// The pixels of `area` that are black (every channel below 20): a black text's, where the skins
// and pictures draw in the colour scheme's colours.
static int blackPixelCount(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() < 20 && c.green() < 20 && c.blue() < 20;
        }
    return count;
}

// The keys of the saw page and of the flip and rotate panel under the factory theme ("xp",
// a dark line colour on the light face): each shows its picture, and a key whose picture is
// missing shows its text (its own, or its picture's name) in black, never a bare face.
void TstKSvgButtonScreenshot::pictureOrKeyText_data()
{
    QTest::addColumn<bool>("isSwitch");
    QTest::addColumn<QString>("pictures");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QString>("caption");
    QTest::newRow("saw page: close key") << false << "saw/saw-close"
                                         << "" << true << "";
    QTest::newRow("saw page: automat key") << false << "TS/saw-auto"
                                           << "" << true << "";
    QTest::newRow("saw page: X/Y switch") << true << "saw/saw-x;saw/saw-y"
                                          << "" << true << "";
    QTest::newRow("flip panel: mirror X switch")
        << true << "mirror/mirror-x;mirror/mirror-x-checked"
        << "" << true << "";
    QTest::newRow("flip panel: move along X") << false << "x__"
                                              << "" << true << "";
    QTest::newRow("flip panel: up-left arrow") << false << "arrow-up-left"
                                               << "" << true << "";
    QTest::newRow("key, picture missing") << false << "saw/saw-unknown"
                                          << "" << false << "saw unknown";
    QTest::newRow("key with its own text, picture missing") << false << "no/such-picture##"
                                                            << "Close" << false << "Close";
    QTest::newRow("switch, pictures missing") << true << "no/blade-x;no/blade-y"
                                              << "" << false << "blade x";
}

void TstKSvgButtonScreenshot::pictureOrKeyText()
{
    QFETCH(bool, isSwitch);
    QFETCH(QString, pictures);
    QFETCH(QString, text);
    QFETCH(bool, picture);
    QFETCH(QString, caption);
    const QString savedTheme = HMITheme;
    const QList<CZelcolorCode> savedColours = SVGColors;
    HMITheme = QStringLiteral("xp/");
    SVGColors = {{"#abcde0", "#a9cce3"}, {"#abcdef", "#1e2a38"}};

    QWidget window;
    makeWhiteWindow(window, QSize(80, 60));
    KSvgButton *button = nullptr;
    KSvgToggleSwitch *toggle = nullptr;
    if (isSwitch) {
        toggle = new KSvgToggleSwitch(nullptr, &window);
        toggle->setSkins(pictures, QString());
        toggle->setGeometry(10, 5, 60, 50);
    } else {
        button = new KSvgButton(&window, pictures, 50);
        button->setText(text);
        button->setGeometry(10, 5, 60, 50);
    }
    HMITheme = savedTheme;
    SVGColors = savedColours;

    const bool shows =
        isSwitch ? toggle->offImage()->isValid() : button->normalPicture()->showsPicture();
    QCOMPARE(shows, picture);
    if (button) {
        QCOMPARE(button->hasTitle(), false);
        if (!picture)
            QCOMPARE(text.isEmpty() ? KSvgButton::pictureCaption(pictures) : text, caption);
    } else if (!picture) {
        QCOMPARE(KSvgButton::pictureCaption(pictures.section(';', 0, 0)), caption);
    }

    WindowShot shown(window);
    QVERIFY(shown.show());
    const QRect key(10, 5, 60, 50);
    // The picture's lines in the scheme's line colour; the text in black, in the key's middle.
    QTRY_VERIFY(anyPixel(shown.take(), key,
                         [](const QColor &c) { return c != Qt::white && c != QColor("#a9cce3"); }));
    const QImage &shot = shown.shot;
    if (picture) {
        QVERIFY(anyPixel(shot, key.adjusted(8, 8, -8, -8),
                         [](const QColor &c) { return near(c, QColor("#1e2a38"), 30); }));
        QCOMPARE(blackPixelCount(shot, key), 0);
    } else {
        QVERIFY2(blackPixelCount(shot, key.adjusted(4, 10, -4, -10)) >= 10,
                 qPrintable(QString::number(blackPixelCount(shot, key))));
    }
}

ZEL_TEST(TstKSvgButtonScreenshot)
#include "tst_ksvgbutton_screenshot.moc"
