#include "settingspagerig.h"

#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/k2tabmultihead.h>
#include <support/zeltestregistry.h>

#include <QLineEdit>
#include <QtTest>

// The multi-head page on a real X server: the column headers over the tool choices, the X and
// Y edits and the Z labels of the eight unit rows, the unit labels in front of them.
class TstK2TabMultiHeadScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void drawnPage();
};

void TstK2TabMultiHeadScreenshot::drawnPage()
{
    SettingsPageRig rig("<text-value name=\"cnc-multihead-enabled\">yes</text-value>\n"
                        "<value name=\"cnc-multihead-number\">8</value>",
                        RigHome::Temporary);
    QWidget parent;
    parent.resize(1000, 700);
    auto *page = new K2TabMultiHead(&parent);
    page->resize(1000, 700);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    QStringList headers;
    for (int i = 1; i <= 4; ++i)
        headers << page->labels.at(i)->text();
    QCOMPARE(headers, (QStringList{"Tool Number", "Offset X", "Offset Y", "Zero Z"}));
    QWidget *columns[] = {page->tools[0], page->offsetX[0], page->offsetY[0], page->lengthZ[0]};
    for (int i = 0; i < 4; ++i) {
        SLabel *header = page->labels.at(1 + i);
        QVERIFY(header->isVisible());
        const QRect over(header->mapTo(page, QPoint()), header->size());
        const QRect cell(columns[i]->mapTo(page, QPoint()), columns[i]->size());
        // Each header stands above its column and overlaps it sideways.
        QVERIFY(over.bottom() < cell.top());
        QVERIFY(over.left() < cell.right() && cell.left() < over.right());
    }
    QCOMPARE(page->lengthZ[0]->width(), 110);
    QCOMPARE(page->tools[0]->width(), 80);
    QCOMPARE(page->labels.at(5)->text(), QStringLiteral("Unit 01"));
    QCOMPARE(page->labels.at(12)->text(), QStringLiteral("Unit 08"));
    for (int k = 0; k < K2TabMultiHead::Units; ++k) {
        // The unit's text ends before its tool choice begins, on the same row.
        const SLabel *unit = page->labels.at(5 + k);
        const QPoint at = unit->mapTo(page, QPoint());
        const QPoint tool = page->tools[size_t(k)]->mapTo(page, QPoint());
        QVERIFY(at.x() + unit->fontMetrics().horizontalAdvance(unit->text()) < tool.x());
        QVERIFY(qAbs((at.y() + unit->height() / 2) -
                     (tool.y() + page->tools[size_t(k)]->height() / 2)) <= 2);
    }
}

ZEL_TEST(TstK2TabMultiHeadScreenshot)
#include "tst_k2tabmultihead_screenshot.moc"
