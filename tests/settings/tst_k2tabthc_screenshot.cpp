#include "settingspagerig.h"

#include <screen/slabel.h>
#include <settings/k2tabthc.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QtTest>

// The torch height control page at 1000 x 900 on a real X server: its scroll area fills the
// page, the two alarm labels carry their texts word for word (the rise without its closing
// parenthesis), each row's box stands in column 0 across three columns and its first label is
// 280 pixels wide (the wrapped radius and alarm labels 500, the P ratio 252), and the labels
// of a disabled height control are drawn greyed.
class TstK2TabTHCScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void drawnPage();
};

void TstK2TabTHCScreenshot::drawnPage()
{
    SettingsPageRig rig("<value name=\"cnc-gvariable-5702\">1</value>", RigHome::Temporary);
    QWidget parent;
    parent.resize(1000, 900);
    auto *page = new K2TabTHC(&parent);
    page->resize(1000, 900);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QTRY_VERIFY(page->thcEnabled && page->thcEnabled->isVisible());
    QCOMPARE(page->scrollArea->size(), QSize(1000, 900));

    QCOMPARE(page->alarmDifferenceLabel->text(),
             QStringLiteral("Alarm Arc Voltage Difference,V (If Differentce between Measured Arc "
                            "Voltage and Reference is more than given value, THC is suspended "
                            "for \"THC delay\")"));
    QCOMPARE(page->alarmRiseLabel->text(),
             QStringLiteral("Alarm Arc Voltage Rise, V (If Measured Arc Voltage Rise per 8ms is "
                            "more than given value, THC is suspended for \"THC delay\""));

    const QMap<int, int> widths{{8, 500}, {9, 500}, {10, 500}, {13, 252}};
    for (int row = 0; row <= 20; ++row) {
        QLayoutItem *cell = page->grid->itemAtPosition(row, 0);
        if (row == 5 || row == 12) {
            QVERIFY(!cell);
            continue;
        }
        QVERIFY2(cell && cell->layout(), qPrintable(QString::number(row)));
        int r = 0, c = 0, rows = 0, columns = 0;
        page->grid->getItemPosition(page->grid->indexOf(cell->layout()), &r, &c, &rows, &columns);
        QCOMPARE(columns, 3);
        auto *label = qobject_cast<SLabel *>(cell->layout()->itemAt(0)->widget());
        QVERIFY2(label, qPrintable(QString::number(row)));
        QCOMPARE(label->width(), widths.value(row, 280));
    }

    // The same label enabled and disabled: the disabled text is drawn in a lighter colour.
    SLabel *speedLabel = nullptr;
    for (SLabel *label : page->page->findChildren<SLabel *>())
        if (label->text() == QLatin1String("THC Maximum Speed"))
            speedLabel = label;
    QVERIFY(speedLabel);
    auto darkest = [](const QImage &image) {
        int least = 255 * 3;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c(image.pixel(x, y));
                least = qMin(least, c.red() + c.green() + c.blue());
            }
        return least;
    };
    const int enabledInk = darkest(speedLabel->grab().toImage());
    QTest::mouseClick(page->thcEnabled, Qt::LeftButton, {},
                      QPoint(8, page->thcEnabled->height() / 2));
    QVERIFY(!speedLabel->isEnabled());
    QVERIFY(darkest(speedLabel->grab().toImage()) > enabledInk);
}

ZEL_TEST(TstK2TabTHCScreenshot)
#include "tst_k2tabthc_screenshot.moc"
