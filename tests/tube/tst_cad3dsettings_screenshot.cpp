// The tube CAD settings page at its design size on a real X server: every display at its place
// of the design in the display background colour, read-only values in the label colour and
// editable ones in the display colour, the buttons at their places.
#include <core/gui/czelcolorcode.h>
#include <core/tubesettings.h>
#include <screen/klabel.h>
#include <screen/kxbutton.h>
#include <support/zeltestregistry.h>
#include <tube/cad3dsettings.h>

#include "screen/windowshot.h"

#include <QtTest>

namespace {

// The colour scheme of the test's profile.
const QColor DisplayBackground(0x20, 0x30, 0x40);
const QColor LabelText(0xf0, 0xf0, 0xf0);
const QColor DisplayText(0x30, 0xe0, 0xff);

} // namespace

class TstCad3dSettingsScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void placesAndColours();
};

void TstCad3dSettingsScreenshot::placesAndColours()
{
    EnumeratedColors.append({QStringLiteral("##b-display"), DisplayBackground.name()});
    EnumeratedColors.append({QStringLiteral("##f-label"), LabelText.name()});
    EnumeratedColors.append({QStringLiteral("##f-display"), DisplayText.name()});
    cad3d_settings = cad3d_settings_t();
    cad3d_settings.chartthickness = QStringLiteral("88");
    cad3d_settings.current = 88;
    cad3d_settings.cutspeed = 88.0;
    cad3d_settings.h_web_angle = 40.0;

    CAD3DSettings page(nullptr);
    page.setFixedSize(300, 728);
    WindowShot shown(page);
    QVERIFY(shown.show());
    const QPoint firstEdge(182, 52);
    QTRY_COMPARE(shown.take().pixelColor(firstEdge), DisplayBackground);
    const QImage &shot = shown.shot;
    shot.save("tst_tube_gui-settings.png");

    // The rows of the design, x 180, 100 x 22 each.
    const int rows[] = {50,  75,  100, 125, 150, 175, 200, 225,
                        250, 275, 300, 325, 350, 375, 400, 425};
    for (int y : rows) {
        const QRect place(180, y, 100, 22);
        const QString row = QStringLiteral("row at %1").arg(y);
        // The corners inside, the pixels just outside them not.
        for (const QPoint &corner : {place.topLeft(), place.bottomRight(), place.topRight(),
                                     place.bottomLeft()})
            QVERIFY2(shot.pixelColor(corner) == DisplayBackground, qPrintable(row));
        for (const QPoint &outside :
             {place.topLeft() - QPoint(1, 0), place.topLeft() - QPoint(0, 1),
              place.bottomRight() + QPoint(1, 0), place.bottomRight() + QPoint(0, 1)})
            QVERIFY2(shot.pixelColor(outside) != DisplayBackground, qPrintable(row));
    }
    // Between two rows the page shows through.
    QVERIFY(shot.pixelColor(230, 73) != DisplayBackground);

    // The chart thickness and current are labels, the cut speed and web angle editable.
    const auto textIn = [&](int y, const QColor &colour) {
        return anyPixel(shot, QRect(200, y + 3, 60, 16),
                        [&](const QColor &c) { return near(c, colour, 30); });
    };
    QVERIFY(textIn(50, LabelText));
    QVERIFY(textIn(75, LabelText));
    QVERIFY(!textIn(75, DisplayText));
    QVERIFY(textIn(100, DisplayText));
    QVERIFY(textIn(375, DisplayText));
    QVERIFY(!textIn(100, LabelText));

    QCOMPARE(page.customModeButton->geometry(), QRect(180, 25, 40, 20));
    QCOMPARE(page.pipeRotationButton->geometry(), QRect(180, 585, 60, 21));
    QCOMPARE(page.chuckPositionButton->geometry(), QRect(180, 610, 60, 21));
    QCOMPARE(page.axisBButton->geometry(), QRect(180, 635, 60, 21));
}

ZEL_TEST(TstCad3dSettingsScreenshot)
#include "tst_cad3dsettings_screenshot.moc"
