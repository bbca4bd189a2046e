#include <core/kxmlitem.h>
#include <screen/ksvgbutton.h>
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
    void rowOfThreeStates();
};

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

ZEL_TEST(TstKSvgButtonScreenshot)
#include "tst_ksvgbutton_screenshot.moc"
