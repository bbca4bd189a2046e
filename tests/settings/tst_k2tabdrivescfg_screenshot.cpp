#include "settingspagerig.h"

#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/k2tabdrivescfg.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

// The axes and motors page on a real X server at the settings dialog's 900 x 550: the bold
// headers drawn whole, the column headers over their columns of the X row, and the servo
// output's range.
class TstK2TabDrivesCfgScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void drawnPage();
};

void TstK2TabDrivesCfgScreenshot::drawnPage()
{
    SettingsPageRig rig(QByteArray(), RigHome::Temporary);
    QWidget parent;
    parent.resize(900, 550);
    auto *page = new K2TabDrivesCfg(&parent, rig.core.get());
    page->resize(900, 550);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    QStringList texts;
    for (const SLabel *header : qAsConst(page->headers)) {
        texts << header->text();
        QVERIFY(header->font().bold());
        QVERIFY2(header->fontMetrics().horizontalAdvance(header->text()) <= header->width(),
                 qPrintable(header->text()));
    }
    QCOMPARE(texts, (QStringList{"Enabled", "Pulses per unit", "Max Speed", "Backlash",
                                 "Axes mapping", "Speed profile", "Machine Axes configuration",
                                 "Motor outputs configuration", "Attach To Axis", "Inversion",
                                 "Servo drivers configuration"}));
    // Each column header stands above its control in row X (the speed profile in row A).
    const K2TabDrivesCfg::AxisRow &x = page->axes.at(0);
    QWidget *const cells[] = {x.enabled,  x.pulses,  x.maxSpeed,
                              x.backlash, x.mapping, page->axes.at(3).profile};
    for (int c = 0; c < 6; ++c) {
        const SLabel *header = page->headers.at(c);
        const QRect over(header->mapTo(page->page, QPoint()), header->size());
        const QRect cell(cells[c]->mapTo(page->page, QPoint()), cells[c]->size());
        QVERIFY2(over.bottom() < cell.top(), qPrintable(header->text()));
        QVERIFY2(over.left() < cell.right() && cell.left() < over.right(),
                 qPrintable(header->text()));
    }
    QCOMPARE(page->servoOn->minimum(), 0);
    QCOMPARE(page->servoOn->maximum(), 159);
    QCOMPARE(page->scrollArea->size(), QSize(900, 550));
}

ZEL_TEST(TstK2TabDrivesCfgScreenshot)
#include "tst_k2tabdrivescfg_screenshot.moc"
