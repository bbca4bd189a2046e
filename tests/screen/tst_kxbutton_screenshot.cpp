#include <core/kxmlitem.h>
#include <machine/zelglobals.h>
#include <screen/kxbutton.h>
#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include "windowshot.h"

#include <QtTest>
#include <memory>

// A screenshot of three LED buttons of 48 x 48 on their skin, a flat cyan drawing, taken from
// the screen: grey at 0, green at 1, and an inverted one green at 0. Runs on a real X server.
class TstKXButtonScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(xbutton); }
    void threeLeds();
};

void TstKXButtonScreenshot::threeLeds()
{
    HMITheme = "/";
    KXmlItem plain;
    setItemAttributes(plain, {"name=lamp", "image-normal=both", "xattr=8;8;16;16;led;green",
                              "width=32", "height=32"});
    KXmlItem inverted;
    setItemAttributes(inverted, {"name=lamp", "image-normal=both", "xattr=8;8;16;16;led;green",
                                 "width=32", "height=32", "inversion=1"});
    QWidget window;
    window.setFixedSize(144, 48);
    KXButton *buttons[3] = {new KXButton(&window, &plain), new KXButton(&window, &plain),
                            new KXButton(&window, &inverted)};
    for (int i = 0; i < 3; ++i)
        buttons[i]->setGeometry(48 * i, 0, 48, 48);
    WindowShot shown(window);
    QVERIFY(shown.show());
    const double values[3] = {0, 1, 0};
    for (int i = 0; i < 3; ++i)
        buttons[i]->setValue(values[i], true);

    const QColor skin(0, 0xff, 0xff);
    const QColor expected[3] = {QColor(0x80, 0x80, 0x80), QColor(0, 0xc0, 0),
                                QColor(0, 0xc0, 0)};
    // The LED covers (12, 12) to (35, 35) of each button; the skin shows around it.
    QTRY_COMPARE(shown.take().pixelColor(48 * 2 + 24, 24), expected[2]);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(shown.shot.pixelColor(48 * i + 24, 24), expected[i]);
        QCOMPARE(shown.shot.pixelColor(48 * i + 13, 13), expected[i]);
        QCOMPARE(shown.shot.pixelColor(48 * i + 4, 4), skin);
        QCOMPARE(shown.shot.pixelColor(48 * i + 40, 40), skin);
    }
}

ZEL_TEST(TstKXButtonScreenshot)
#include "tst_kxbutton_screenshot.moc"
