#include "xhcpagerig.h"

#include <screen/ksvgdisplay.h>
#include <support/zeltestregistry.h>

#include <QPushButton>
#include <QtTest>

// The wireless pendant page at the advanced settings dialog's 900 x 550 on a real X server:
// the LED grid of 4 rows of 16 between key 00 and key 63, a held key green and the others
// grey in the grab, and the disabled WHB04S button in the column of map buttons.
class TstK2TabXHCScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(zelcnc); }
    void ledGridAndMapButtons();
};

// The colour at the middle of `led`, right and below of the LED's highlight.
static QColor xhcShotLedColour(const QImage &shot, const QWidget *led, const QWidget *page)
{
    const QPoint centre = led->mapTo(page, QPoint(led->width() / 2 + 2, led->height() / 2 + 3));
    return shot.pixelColor(centre);
}

void TstK2TabXHCScreenshot::ledGridAndMapButtons()
{
    XhcPageRig rig(QByteArray(), QSize(900, 550));
    K2TabXHC *page = rig.show();
    rig.parent->move(40, 40);
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    xhc.key_code = 63;
    QTRY_COMPARE(page->leds[63]->frameIndex(), 1);

    // Key 00 top left, key 15 at the end of its row, key 63 three rows below under key 15.
    const QRect first(page->leds[0]->mapTo(page, QPoint(0, 0)), page->leds[0]->size());
    const QRect end(page->leds[15]->mapTo(page, QPoint(0, 0)), page->leds[15]->size());
    const QRect last(page->leds[63]->mapTo(page, QPoint(0, 0)), page->leds[63]->size());
    QCOMPARE(first.size(), QSize(18, 18));
    QCOMPARE(last.size(), QSize(18, 18));
    QCOMPARE(end.top(), first.top());
    QCOMPARE(end.left(), first.left() + 15 * 48);
    QCOMPARE(last.left(), end.left());
    QVERIFY(last.top() >= first.top() + 3 * 18);
    QVERIFY(QRect(QPoint(0, 0), page->size()).contains(last));

    QImage shot;
    const QColor green(0x20, 0xb0, 0x40);
    QTRY_VERIFY2(
        (shot = page->grab().toImage(), xhcShotLedColour(shot, page->leds[63], page) == green),
        qPrintable(xhcShotLedColour(shot, page->leds[63], page).name()));
    QCOMPARE(xhcShotLedColour(shot, page->leds[0], page), QColor(0x8c, 0x8c, 0x8c));
    QCOMPARE(xhcShotLedColour(shot, page->leds[62], page), QColor(0x8c, 0x8c, 0x8c));

    // The map buttons stand one above the other, the last one disabled, all on the page.
    QPushButton *whb04s = page->mapButtons[5];
    QCOMPARE(whb04s->text(), QString("load default for WHB04S"));
    QVERIFY(!whb04s->isEnabled());
    QVERIFY(whb04s->isVisible());
    const QRect button(whb04s->mapTo(page, QPoint(0, 0)), whb04s->size());
    QCOMPARE(button.width(), 200);
    QVERIFY(QRect(QPoint(0, 0), page->size()).contains(button));
    QVERIFY(button.top() > page->mapButtons[4]->mapTo(page, QPoint(0, 0)).y());
}

ZEL_TEST(TstK2TabXHCScreenshot)
#include "tst_k2tabxhc_screenshot.moc"
