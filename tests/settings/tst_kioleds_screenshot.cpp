#include "settingspagerig.h"

#include <core/zelcnc_hw_t.h>
#include <screen/ksvgdisplay.h>
#include <settings/kioleds.h>
#include <support/zeltestregistry.h>

#include <QImage>
#include <QtTest>

// The LED grid of the board's inputs on a real X server, at its own size: inputs 32 and 159 on
// draw the green of the "on" picture at the LEDs of rows 2 and 9, their neighbours and the red
// block the grey of the "off" picture. Probed in a grab of the whole grid.
class TstKIOLedsScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void onAndOffColoursAtTheirRows();
};

// The colour a little below and right of the LED's centre: inside the disc, clear of its
// highlight.
static QColor ledShotColour(const QImage &shot, const QWidget *led, const QWidget *grid)
{
    const QPoint at = led->mapTo(grid, QPoint(led->width() * 8 / 14, led->height() * 9 / 14));
    return shot.pixelColor(at);
}

static bool ledShotNear(const QColor &c, int r, int g, int b)
{
    return qAbs(c.red() - r) <= 12 && qAbs(c.green() - g) <= 12 && qAbs(c.blue() - b) <= 12;
}

void TstKIOLedsScreenshot::onAndOffColoursAtTheirRows()
{
    SettingsPageRig rig;
    zelcnc_hw_t status{};
    status.inputs[1] = 1u;        // input 32
    status.inputs_top = 1u << 31; // input 159
    rig.core->keepBoardStatus(status);
    KIOLeds grid;
    grid.move(50, 50);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Fourteen rows of sixteen LEDs 14 pixels square with three number labels 30 wide.
    QVERIFY2(grid.width() >= 16 * 14 + 3 * 30 && grid.height() >= 14 * 14,
             qPrintable(QStringLiteral("%1 x %2").arg(grid.width()).arg(grid.height())));
    QTRY_COMPARE(grid.inputLeds[32]->frameIndex(), 1);
    QTRY_COMPARE(grid.inputLeds[159]->frameIndex(), 1);
    const QImage shot = grid.grab().toImage();
    QCOMPARE(shot.size(), grid.size() * shot.devicePixelRatio());

    struct Probe {
        const QWidget *led;
        bool on;
    } probes[] = {{grid.inputLeds[32], true},  {grid.inputLeds[159], true},
                  {grid.inputLeds[33], false}, {grid.inputLeds[158], false},
                  {grid.inputLeds[16], false}, {grid.secondLeds[0], false}};
    for (const Probe &probe : probes) {
        const QColor c = ledShotColour(shot, probe.led, &grid);
        // "led_circle_green.svg" fills #20b040, "led_circle_gray.svg" #8c8c8c.
        const bool ok =
            probe.on ? ledShotNear(c, 0x20, 0xb0, 0x40) : ledShotNear(c, 0x8c, 0x8c, 0x8c);
        QVERIFY2(ok, qPrintable(c.name()));
    }
    // Input 32 starts row 2 and input 159 ends row 9: the LEDs stand at the left and right
    // ends of their rows, the rows 2 and 9 of the grid from the top.
    const int rowPitch = grid.inputLeds[16]->y() - grid.inputLeds[0]->y();
    QVERIFY(rowPitch >= 14);
    QCOMPARE(grid.inputLeds[32]->y(), grid.inputLeds[0]->y() + 2 * rowPitch);
    QCOMPARE(grid.inputLeds[159]->y(), grid.inputLeds[0]->y() + 9 * rowPitch);
    QCOMPARE(grid.inputLeds[32]->x(), grid.inputLeds[0]->x());
    QVERIFY(grid.inputLeds[159]->x() > grid.inputLeds[158]->x());
}

ZEL_TEST(TstKIOLedsScreenshot)
#include "tst_kioleds_screenshot.moc"
