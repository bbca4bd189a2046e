#include "settingspagerig.h"

#include <screen/kframe.h>
#include <screen/slabel.h>
#include <settings/k2tablaser.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

// The laser control page at 1000 x 1000 on a real X server: the labels of rows 0 to 14 bold
// where they are marked so, the two sunken frames below them with their labels 250 pixels wide
// (the focus switch's own label as wide as its text), and the RAMP switch under the mouse
// greying its labels.
class TstK2TabLaserScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void drawnPage();
};

void TstK2TabLaserScreenshot::drawnPage()
{
    SettingsPageRig rig(QByteArray(), RigHome::Temporary);
    // The page shows the core object's settings: RAMP control on.
    rig.core->laser_enabled = true;
    QWidget parent;
    parent.resize(1000, 1000);
    auto *page = new K2TabLaser(&parent);
    page->resize(1000, 1000);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCOMPARE(page->scrollArea->size(), QSize(1000, 1000));

    // The grid's first column, row by row: the label and whether it is bold.
    const struct {
        int row;
        const char *text;
        bool bold;
    } rows[] = {{0, "Fiber Laser Cutting Control", true},
                {1, "Laser ON/OFF out#", true},
                {2, "Laser Beam out#", true},
                {3, "Laser Gas1 out#", true},
                {4, "Laser Gas2 out#", true},
                {6, "Laser Air out/channel/ratio", true},
                {8, "Laser O2 out/channel/ratio", true},
                {9, "Laser N2 out/channel/ratio", true},
                {10, "Nominal Laser Power, W", true},
                {11, "Die Board Cutting", true},
                {12, "Enable RAMP Laser Control", true},
                {13, "RAMP PWM Control Channel", false},
                {14, "RAMP DAC Control Channel", false}};
    for (const auto &r : rows) {
        QLayoutItem *cell = page->grid->itemAtPosition(r.row, 0);
        auto *label = cell ? qobject_cast<QLabel *>(cell->widget()) : nullptr;
        QVERIFY2(label, r.text);
        QCOMPARE(label->text(), QString::fromLatin1(r.text));
        QCOMPARE(label->font().weight() == 75, r.bold);
        QVERIFY(label->isVisible());
    }
    for (int empty : {5, 7, 16})
        QVERIFY(!page->grid->itemAtPosition(empty, 0) ||
                !page->grid->itemAtPosition(empty, 0)->widget());
    QCOMPARE(page->grid->itemAtPosition(12, 0)->widget()->width(), 250);

    // Both frames span the three columns below the rows, sunken panels of line width 3.
    const QList<KFrame *> frames = page->page->findChildren<KFrame *>();
    QCOMPARE(frames.size(), 2);
    QCOMPARE(page->grid->itemAtPosition(15, 0)->widget(), page->focusFrame);
    QCOMPARE(page->grid->itemAtPosition(17, 0)->widget(), page->heightFrame);
    int r = 0, c = 0, rowSpan = 0, columnSpan = 0;
    page->grid->getItemPosition(page->grid->indexOf(page->heightFrame), &r, &c, &rowSpan,
                                &columnSpan);
    QCOMPARE(columnSpan, 3);
    QVERIFY(page->focusFrame->geometry().bottom() < page->heightFrame->geometry().top());
    for (const KFrame *frame : frames) {
        QCOMPARE(frame->frameShape(), QFrame::StyledPanel);
        QCOMPARE(frame->frameShadow(), QFrame::Sunken);
        QCOMPARE(frame->lineWidth(), 3);
        for (const SLabel *label : frame->findChildren<SLabel *>()) {
            if (label->text() == QLatin1String("Focus Control Enabled")) {
                QCOMPARE(label->font().weight(), 75);
                QVERIFY(label->width() < 250);
            } else {
                QVERIFY2(label->width() == 250, qPrintable(label->text()));
                QVERIFY(label->font().weight() != 75);
            }
        }
    }
    QCOMPARE(page->focusCalibration->width(), 300);

    // A click on the RAMP switch greys its labels and channel choices.
    QVERIFY(page->rampEnabled->isChecked());
    QTest::mouseClick(page->rampEnabled, Qt::LeftButton, {},
                      QPoint(8, page->rampEnabled->height() / 2));
    QVERIFY(!page->rampEnabled->isChecked());
    QVERIFY(!page->rampDacChannel->isEnabled());
    for (const SLabel *label : page->rampLabels)
        QVERIFY(!label->isEnabled());
}

ZEL_TEST(TstK2TabLaserScreenshot)
#include "tst_k2tablaser_screenshot.moc"
