#include "settingspagerig.h"

#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/k2tabknife.h>
#include <settings/k2tabtubecutting.h>
#include <support/zeltestregistry.h>

#include <QGridLayout>
#include <QScrollArea>
#include <QtTest>

// The tangential knife page at 900 x 600 on a real X server: its nine captions 300 pixels wide,
// the longest wrapped onto a second line rather than cut or widened; and the tube cutting page's
// mode combo 250 wide, wide enough for its longest entry.
class TstTechnologyPagesScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void knifeCaptions();
    void tubeCombo();
};

void TstTechnologyPagesScreenshot::knifeCaptions()
{
    SettingsPageRig rig;
    QWidget parent;
    parent.resize(900, 600);
    auto *page = new K2TabKnife(&parent);
    page->resize(900, 600);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCOMPARE(page->scrollArea->size(), QSize(900, 600));

    auto *grid = page->page->findChild<QGridLayout *>();
    QVERIFY(grid);
    QStringList captions;
    for (int row = 0; row < 9; ++row) {
        QLayoutItem *cell = grid->itemAtPosition(row, 0);
        auto *label = cell ? qobject_cast<SLabel *>(cell->widget()) : nullptr;
        QVERIFY2(label, qPrintable(QString::number(row)));
        captions << label->text();
        QCOMPARE(label->width(), 300);
        QVERIFY(label->wordWrap());
        const int line = label->fontMetrics().height();
        // The longest caption is wider than its 300 pixels on one line: it takes two.
        if (label->text().startsWith(QLatin1String("Knife initial Angle"))) {
            const QString sizes = QStringLiteral("%1 high, line %2, text %3 wide")
                                      .arg(label->height())
                                      .arg(line)
                                      .arg(label->fontMetrics().horizontalAdvance(label->text()));
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) > 300, qPrintable(sizes));
            QVERIFY2(label->height() > line * 3 / 2, qPrintable(sizes));
        }
    }
    QCOMPARE(captions.first(), QStringLiteral("Knife Enabled"));
    QCOMPARE(captions.last(), QStringLiteral("Lift Height"));
    QVERIFY(grid->itemAtPosition(0, 0)->widget()->font().bold());
}

void TstTechnologyPagesScreenshot::tubeCombo()
{
    SettingsPageRig rig;
    QWidget parent;
    parent.resize(700, 400);
    auto *page = new K2TabTubeCutting(&parent);
    page->resize(700, 400);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCOMPARE(page->mode->width(), 250);
    page->mode->setCurrentIndex(4);
    QVERIFY(page->mode->fontMetrics().horizontalAdvance(page->mode->currentText()) < 250);
    QCOMPARE(page->diameter->width(), 150);
}

ZEL_TEST(TstTechnologyPagesScreenshot)
#include "tst_technologypages_screenshot.moc"
