// The template page at 1024 x 600 on a real X server, probed by the widgets' places and texts:
// the bold heading, the 53 rows in a scroll area with its vertical bar, the preview on the right
// half.
#include "plcpagerig.h"

#include <plc/gui/kimporthardplcwidget.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <screen/zellabel.h>
#include <support/buttonpicture.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QtTest>

class TstKImportHardPLCWidgetScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(zelcnc); }
    void templatePageLayout();
};

// A widget's rectangle in the coordinates of `page`.
static QRect importPageRect(const QWidget *widget, const QWidget *page)
{
    return QRect(widget->mapTo(page, QPoint(0, 0)), widget->size());
}

void TstKImportHardPLCWidgetScreenshot::templatePageLayout()
{
    PlcPageRig rig;
    KTabPlcBuilder builderPage(nullptr, KTabPlcBuilder::HardPlc);
    KImportHardPLCWidget page(nullptr, &builderPage);
    page.resize(1024, 600);
    page.move(100, 100);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.size(), QSize(1024, 600));

    QCOMPARE(page.heading->text(),
             QStringLiteral("Select PLC procedure templates to load to PLC Builder."));
    QVERIFY(page.heading->font().bold());
    const QRect heading = importPageRect(page.heading, &page);
    const QRect scroll = importPageRect(page.scrollArea, &page);
    QVERIFY(heading.bottom() <= scroll.top());
    QVERIFY(page.scrollArea->verticalScrollBar()->isVisible());
    QVERIFY(!page.scrollArea->horizontalScrollBar()->isVisible());

    QCOMPARE(page.ticks.size(), 53);
    QCOMPARE(page.nameButtons.size(), 53);
    QCOMPARE(page.titleLabels.size(), 53);
    QCOMPARE(page.nameButtons.first()->text(), QStringLiteral("M00"));
    QCOMPARE(page.titleLabels.first()->text(), QStringLiteral("Stop"));
    QCOMPARE(page.nameButtons.last()->text(), QStringLiteral("PWM"));
    QWidget *content = page.scrollArea->widget();
    int above = -1;
    for (int i = 0; i < 53; ++i) {
        const QRect button = importPageRect(page.nameButtons.at(i), content);
        const QRect title = importPageRect(page.titleLabels.at(i), content);
        const QRect tick = importPageRect(page.ticks.at(i), content);
        QCOMPARE(button.width(), 100);
        QCOMPARE(title.height(), 30);
        QVERIFY(tick.right() < button.left());
        QVERIFY(button.right() < title.left());
        QVERIFY(title.top() > above);
        above = title.top();
    }
    // The rows run past the visible part: the bar scrolls them.
    QVERIFY(page.scrollArea->verticalScrollBar()->maximum() > 0);

    // The right half: the name over the preview, which shows the first template.
    const QRect name = importPageRect(page.nameLabel, &page);
    const QRect preview = importPageRect(page.preview, &page);
    QVERIFY(scroll.right() < preview.left());
    QVERIFY(preview.left() >= page.width() / 2 - 20);
    QVERIFY(name.bottom() <= preview.top());
    QCOMPARE(page.nameLabel->text(), QStringLiteral("Name: M00"));
    QVERIFY(qAbs(scroll.width() - preview.width()) < 40);

    // The load button below, at the standard button size.
    const QRect load = importPageRect(page.loadButton, &page);
    QCOMPARE(load.size(), QSize(rig.cnc->button_size_x, rig.cnc->button_size_y));
    QVERIFY(load.top() >= preview.bottom());
    QVERIFY(load.right() < page.width());
    // It shows its picture.
    const QString fault = buttonPictureFault(page.loadButton);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

ZEL_TEST(TstKImportHardPLCWidgetScreenshot)
#include "tst_kimporthardplcwidget_screenshot.moc"
