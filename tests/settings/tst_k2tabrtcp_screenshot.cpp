#include "settingspagerig.h"

#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/k2tabrtcp.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QtTest>

// The tool centre point page on a real X server: the kinematics label shows the three
// formulas line by line, whole, beside the kinematics choice; the buttons below the sign
// boxes.
class TstK2TabRTCPScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void drawnPage();
};

void TstK2TabRTCPScreenshot::drawnPage()
{
    SettingsPageRig rig("<value name=\"cnc-rtcp-enabled\">1</value>", RigHome::Temporary);
    QWidget parent;
    parent.resize(1000, 900);
    auto *page = new K2TabRTCP(&parent);
    page->resize(1000, 900);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    SLabel *label = page->labels.first();
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    QCOMPARE(lines, (QStringList{"RTCP Kinematics:",
                                 " 0- Classic:",
                                 "x'=x;",
                                 "y'=y;",
                                 "z'=z;",
                                 "",
                                 " 1- Spherical Correction (v1):",
                                 "x'=x+/-R*sin(B)*cos(A);",
                                 "y'=y+/-R*sin(A)*cos(B);",
                                 "z'=z+/-R*(1-cos(A)*cos(B));",
                                 "",
                                 " 2- Spherical Correction (v2):",
                                 "x'=x+/-R*sin(B);",
                                 "y'=y+/-R*sin(A)*cos(B);",
                                 "z'=z+/-R*(1-cos(A)*cos(B));"}));
    // Every line is drawn: the label is as tall as its lines and as wide as the longest.
    const QFontMetrics metrics(label->font());
    QVERIFY(label->height() >= lines.size() * metrics.lineSpacing());
    QVERIFY(label->width() >= metrics.horizontalAdvance(lines.at(9)));
    // The last formula line is drawn: pixels other than the background in its band of the
    // centred text block.
    const QImage drawn = label->grab().toImage();
    const int block = lines.size() * metrics.lineSpacing();
    const int lastTop = (label->height() - block) / 2 + (lines.size() - 1) * metrics.lineSpacing();
    const QRgb background = drawn.pixel(0, 0);
    bool ink = false;
    for (int y = qMax(0, lastTop); y < qMin(drawn.height(), lastTop + metrics.lineSpacing()) && !ink;
         ++y)
        for (int x = 0; x < qMin(drawn.width(), 200) && !ink; ++x)
            ink = drawn.pixel(x, y) != background;
    QVERIFY(ink);
    // The choice sits at the label's top, in the next column.
    const QPoint choice = page->kinematics->mapTo(page, QPoint());
    const QPoint text = label->mapTo(page, QPoint());
    QVERIFY(choice.x() >= text.x() + label->width());
    QVERIFY(qAbs(choice.y() - text.y()) <= 10);
    QVERIFY(page->rtcpOn->mapTo(page, QPoint()).y() >
            page->signZ->mapTo(page, QPoint()).y());
    QCOMPARE(page->rtcpOn->text(), QStringLiteral("RTCP ON"));
    QCOMPARE(page->debugSave->text(), QStringLiteral("RTCP Debug Save"));
}

ZEL_TEST(TstK2TabRTCPScreenshot)
#include "tst_k2tabrtcp_screenshot.moc"
