#include "settingspagerig.h"

#include <screen/ksvgdisplay.h>
#include <screen/slabel.h>
#include <screen/splotwidget.h>
#include <settings/k2tabspindle.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

// The spindle page at 1100 x 1000 on a real X server: the plot drawn at 400 x 200 with its red
// curve, the note under the inverter addresses in dark red, the six preset buttons 140 pixels
// wide, the register slots' captions beside their boxes and the two activity clocks 20 x 20
// with their twelve frames.
class TstK2TabSpindleScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void drawnPage();
};

// The number of pixels of `image` that have exactly `colour`.
static int spindlePixelsOf(const QImage &image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                ++count;
    return count;
}

void TstK2TabSpindleScreenshot::drawnPage()
{
    SettingsPageRig rig("<value name=\"spindle-max-speed\">12000</value>", RigHome::Temporary);
    QWidget parent;
    parent.resize(1100, 1000);
    auto *page = new K2TabSpindle(&parent);
    page->resize(1100, 1000);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCOMPARE(page->scrollArea->size(), QSize(1100, 1000));

    QCOMPARE(page->plot->size(), QSize(400, 200));
    QVERIFY(page->plot->isVisible());
    const QImage plot = page->plot->grab().toImage();
    QVERIFY(spindlePixelsOf(plot, qRgb(255, 0, 0)) > 0);
    QCOMPARE(page->plot->xRange.second, 13000.0);

    // The note's letters are drawn in dark red, and nothing of it in black.
    QVERIFY(page->note->isVisible());
    QVERIFY(page->note->wordWrap());
    QVERIFY(page->note->width() >= 500);
    const QImage note = page->note->grab().toImage();
    QVERIFY(spindlePixelsOf(note, qRgb(0x8b, 0, 0)) > 0);
    QCOMPARE(spindlePixelsOf(note, qRgb(0, 0, 0)), 0);

    QCOMPARE(page->note->text(),
             QStringLiteral("Inverter Modbus address should be 16 or more. Addresses 0...15 "
                            "reserved for Non-Modbus devices."));
    // The register slots' captions, left of each slot's check box, top to bottom.
    QStringList captions;
    for (const QCheckBox *box : page->slotBoxes) {
        QVERIFY(box->isVisible());
        const QPoint centre = box->mapTo(page->page, box->rect().center());
        const SLabel *found = nullptr;
        for (const SLabel *label : page->page->findChildren<SLabel *>()) {
            const QRect r(label->mapTo(page->page, QPoint(0, 0)), label->size());
            if (label->isVisible() && r.right() < centre.x() && r.top() <= centre.y() &&
                r.bottom() >= centre.y())
                found = label;
        }
        QVERIFY(found);
        captions << found->text();
    }
    QCOMPARE(captions, (QStringList{"WR/Operate", "WR/Frequency", "RD/Drive Status",
                                    "RD/Fault Content", "RD/Frequency reference",
                                    "RD/Output frequency", "RD/Output current",
                                    "RD/Output power"}));

    QStringList texts;
    for (const QPushButton *button : page->presetButtons) {
        QVERIFY(button->isVisible());
        QCOMPARE(button->width(), 140);
        texts << button->text();
    }
    QCOMPARE(texts, (QStringList{"Delta/VFD", "Mitsubishi/VR-D700", "Lenze", "Fuling/DZB",
                                 "Yaskawa/v1000", "Yaskawa/v7"}));

    for (const KSvgDisplay *display : {page->messagesDisplay, page->exceptionsDisplay}) {
        QCOMPARE(display->size(), QSize(20, 20));
        QCOMPARE(display->frameCount(), 12);
    }
}

ZEL_TEST(TstK2TabSpindleScreenshot)
#include "tst_k2tabspindle_screenshot.moc"
