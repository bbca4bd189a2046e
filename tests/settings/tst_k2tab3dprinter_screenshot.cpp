/*
 * Shows the K2Tab3DPrinter page in a real window and measures where its layout puts the titles,
 * editors and M-code field. The rig's profile item supplies the first chart's pairs, which the
 * page has to load when it is shown. Positions are mapped into the page's coordinates first, since
 * the widgets may sit in different containers. The last step grabs the editor's picture to prove
 * that text is really painted.
 */
#include "settingspagerig.h"

#include <screen/kframe.h>
#include <screen/slabel.h>
#include <settings/k2tab3dprinter.h>
#include <support/zeltestregistry.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

// The 3D printer page on a real X server: the two chart editors 300 x 300 side by side under
// their titles, the M-code fields 300 wide below them, in one sunken styled frame.
class TstK2Tab3DPrinterScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void drawnPage();
};

void TstK2Tab3DPrinterScreenshot::drawnPage()
{
    SettingsPageRig rig("<value name=\"cnc-3dprint-cfg\" enabled=\"yes\" NTC1=\"25;3900#200;600\" "
                        "Mlist1=\"M104\">0</value>",
                        RigHome::Temporary);
    QWidget parent;
    parent.resize(1000, 700);
    auto *page = new K2Tab3DPrinter(&parent);
    page->resize(1000, 700);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    QCOMPARE(page->chart1Title->text(), QStringLiteral("NTC #1 Chart (degree;ADC)"));
    QCOMPARE(page->chart2Title->text(), QStringLiteral("NTC #2 Chart (degree;ADC)"));
    // 75 is QFont::Bold on the 0 to 99 weight scale of Qt 5.
    QCOMPARE(page->chart1Title->font().weight(), 75);
    for (QPlainTextEdit *editor : {page->chart1, page->chart2}) {
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->size(), QSize(300, 300));
    }
    const QPoint chart1 = page->chart1->mapTo(page, QPoint());
    const QPoint chart2 = page->chart2->mapTo(page, QPoint());
    const QPoint title1 = page->chart1Title->mapTo(page, QPoint());
    QCOMPARE(chart1.y(), chart2.y());
    QVERIFY(chart2.x() >= chart1.x() + 300);
    QVERIFY(title1.y() + page->chart1Title->height() <= chart1.y());
    QCOMPARE(page->mlist1->width(), 300);
    QVERIFY(page->mlist1->mapTo(page, QPoint()).y() >= chart1.y() + 300);
    // The stored "#" parts the pairs: "25;3900#200;600" becomes two lines, the last one ended by a
    // newline too.
    QCOMPARE(page->chart1->toPlainText(), QStringLiteral("25;3900\n200;600\n"));

    const QList<KFrame *> frames = page->page->findChildren<KFrame *>();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.first()->frameStyle(), int(QFrame::StyledPanel | QFrame::Sunken));
    QCOMPARE(frames.first()->lineWidth(), 2);
    // The editor draws its text: dark pixels inside its first line.
    const QImage drawn = page->chart1->viewport()->grab().toImage();
    // The scan stops at the first pixel darker than half of the 0 to 255 lightness range, so it
    // relies on dark text over a light background.
    bool ink = false;
    for (int x = 2; x < 60 && !ink; ++x)
        for (int y = 2; y < 16 && !ink; ++y)
            ink = QColor(drawn.pixel(x, y)).lightness() < 128;
    QVERIFY(ink);
}

ZEL_TEST(TstK2Tab3DPrinterScreenshot)
#include "tst_k2tab3dprinter_screenshot.moc"
