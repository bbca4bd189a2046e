#include "settingspagerig.h"

#include <settings/k2tabqx15.h>
#include <support/zeltestregistry.h>

#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

// The QX15 firmware page at 1000 x 500 on a real X server: the update button drawn 485 wide
// in the first row with its caption, the log area 900 x 400 right below it and left-aligned
// with it.
class TstK2TabQX15Screenshot : public QObject
{
    Q_OBJECT

private slots:
    void buttonAboveTheLogArea();
};

void TstK2TabQX15Screenshot::buttonAboveTheLogArea()
{
    SettingsPageRig rig(QByteArray(), RigHome::Temporary);
    K2TabQX15 page(nullptr);
    page.resize(1000, 500);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QRect button = page.updateButton->geometry();
    const QRect log = page.logArea->geometry();
    QCOMPARE(button.width(), 485);
    QCOMPARE(log.size(), QSize(900, 400));
    QCOMPARE(button.left(), log.left());
    QVERIFY(button.bottom() < log.top());
    // Nothing between them but the grid's spacing.
    QVERIFY(log.top() - button.bottom() <= 20);

    // Drawn: along the button's middle row its caption shows in a colour the page beside the
    // button does not have.
    const QImage shot = page.grab().toImage();
    const QPoint centre = page.updateButton->mapTo(&page, page.updateButton->rect().center());
    const QColor beside = shot.pixelColor(centre + QPoint(485 / 2 + 40, 0));
    bool caption = false;
    for (int x = centre.x() - 485 / 2 + 4; x < centre.x() + 485 / 2 - 4 && !caption; ++x)
        for (int dy = -3; dy <= 3 && !caption; ++dy)
            caption = shot.pixelColor(x, centre.y() + dy) != beside
                      && shot.pixelColor(x, centre.y() + dy).lightness() < beside.lightness() - 60;
    QVERIFY(caption);
}

ZEL_TEST(TstK2TabQX15Screenshot)
#include "tst_k2tabqx15_screenshot.moc"
