/*
 * Each data row builds one of two PID pages inside a fixed 1250 by 900 parent, shows it and waits
 * until the window is exposed. Every expected header text is then looked up among the page's
 * labels and compared with the first motor label, which serves as the lower edge of the header
 * row. All positions are mapped to page coordinates first, so labels at different nesting depths
 * can be compared.
 */
#include "settingspagerig.h"

#include <screen/slabel.h>
#include <settings/k2tabpidanalogue.h>
#include <settings/k2tabpidpulsedir.h>
#include <support/zeltestregistry.h>

#include <QGridLayout>
#include <QtTest>

// The two closed-loop pages on a real X server: each column header is drawn in the header row,
// in bold, above the first motor row, and lies inside the page.
class TstK2TabPidLoopsScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void boldHeaders_data();
    void boldHeaders();
};

void TstK2TabPidLoopsScreenshot::boldHeaders_data()
{
    QTest::addColumn<bool>("analogue");
    QTest::addColumn<QStringList>("headers");
    QTest::newRow("analogue") << true
                              << QStringList{"Enable",    "K",        "K0",         "Kp/1024",
                                             "Kd/1024",   "Ki/8192",  "Integral Limit",
                                             "Encoder #", "Dead Zone", "DAC offset", "FError",
                                             "S.ON"};
    QTest::newRow("pulse-direction")
        << false
        << QStringList{"PID Enable",     "PID, K0",   "PID, Kp",   "PID, Kd", "PID, Ki",
                       "Integral Limit", "Encoder #", "Dead Zone", "FError",  "S.ON"};
}

void TstK2TabPidLoopsScreenshot::boldHeaders()
{
    QFETCH(bool, analogue);
    QFETCH(QStringList, headers);
    SettingsPageRig rig(QByteArray(), RigHome::Temporary);
    QWidget parent;
    parent.resize(1250, 900);
    // The parent owns the page. No layout manages it, so it needs a resize of its own.
    KScrolledPage *page = analogue ? static_cast<KScrolledPage *>(new K2TabPidAnalogue(&parent))
                                   : new K2TabPidPulseDir(&parent);
    page->resize(1250, 900);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QGridLayout *grid = analogue ? static_cast<K2TabPidAnalogue *>(page)->grid
                                 : static_cast<K2TabPidPulseDir *>(page)->grid;
    // Row 1, column 0 of the grid; the text check below proves it is the first motor's label
    // before its position is used.
    QWidget *firstMotor = grid->itemAtPosition(1, 0)->widget();
    QTRY_VERIFY(firstMotor->isVisible());
    QCOMPARE(qobject_cast<SLabel *>(firstMotor)->text(), QStringLiteral("Motor#0"));
    const QRect inside(QPoint(0, 0), page->size());
    for (const QString &text : headers) {
        SLabel *found = nullptr;
        for (SLabel *label : page->findChildren<SLabel *>()) {
            if (label->text() == text)
                found = label;
        }
        QVERIFY2(found, qPrintable(text));
        QVERIFY2(found->isVisible(), qPrintable(text));
        QCOMPARE(found->font().weight(), int(QFont::Bold));
        const QRect at(found->mapTo(page, QPoint(0, 0)), found->size());
        QVERIFY2(inside.contains(at), qPrintable(text));
        // QRect::bottom() is top + height - 1, so a header at y 0 with height 20 ends at 19 and
        // may touch a motor row starting at 20.
        QVERIFY2(at.bottom() < firstMotor->mapTo(page, QPoint(0, 0)).y(), qPrintable(text));
        // Drawn: the text is wide enough to be read in full or wrapped.
        QVERIFY2(found->width() >= found->fontMetrics().horizontalAdvance(text.section(' ', 0, 0)),
                 qPrintable(text));
    }
}

ZEL_TEST(TstK2TabPidLoopsScreenshot)
#include "tst_k2tabpidloops_screenshot.moc"
