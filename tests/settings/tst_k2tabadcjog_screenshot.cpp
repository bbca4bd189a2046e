/*
 * Shows the page as a window without a parent, waits until it is exposed, and then measures its
 * labels and row controls. A helper brings the rectangles into the page's coordinates, so widgets
 * at different nesting depths compare directly. The header is checked first, since its bottom edge
 * is where the check of the rows starts.
 */
#include "settingspagerig.h"

#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/k2tabadcjog.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

// The ADC joystick page at 1024 x 600 on a real X server: the header in one row at least 40
// pixels high, above the six rows, and the channel boxes 150 pixels wide. Probed by the
// widgets' places and texts.
class TstK2TabADCJogScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void headerAboveSixRows();
};

// A widget's rectangle in the coordinates of `page`.
static QRect adcShotRect(const QWidget *widget, const QWidget *page)
{
    // mapTo needs `page` to be an ancestor of the widget. The right edge of a QRect is left +
    // width - 1, so `left > right` further down also holds for two widgets that touch.
    return QRect(widget->mapTo(page, QPoint(0, 0)), widget->size());
}

void TstK2TabADCJogScreenshot::headerAboveSixRows()
{
    SettingsPageRig rig;
    K2TabADCJog page(nullptr, rig.core.get());
    page.resize(1024, 600);
    page.move(100, 100);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The window manager may give another size than asked for; stopping here keeps that apart from
    // a wrong layout.
    QCOMPARE(page.size(), QSize(1024, 600));

    QStringList texts;
    for (const SLabel *label : page.headers)
        texts << label->text();
    QCOMPARE(texts, (QStringList{"Axis", "Channel", "Ignore Zero", "Min alarm", "Min range",
                                 "Dead Zone", "Max range", "Max alarm", "Ignore Max"}));

    const QRect first = adcShotRect(page.headers.first(), &page);
    QVERIFY2(first.height() >= 40, qPrintable(QString::number(first.height())));
    // Starts at -1 so that a first label at x = 0 passes; each label must then begin past the end
    // of the one before.
    int left = -1;
    for (const SLabel *label : page.headers) {
        const QRect r = adcShotRect(label, &page);
        QVERIFY(label->isVisible());
        QCOMPARE(r.top(), first.top());
        QCOMPARE(r.height(), first.height());
        QVERIFY(r.left() > left);
        left = r.right();
        QVERIFY(label->alignment() & Qt::AlignHCenter);
    }
    QVERIFY(page.headers.last()->wordWrap());
    // "Dead Zone" spans both dead-zone fields.
    const QRect deadZone = adcShotRect(page.headers.at(5), &page);
    const QRect low = adcShotRect(page.rows.at(0).deadLow, &page);
    const QRect high = adcShotRect(page.rows.at(0).deadHigh, &page);
    QVERIFY(deadZone.left() <= low.left() && deadZone.right() >= high.right());

    // Begins at the header's bottom edge and moves on to each row's channel box, so one comparison
    // covers both the header above the first row and rows that must not overlap.
    int above = first.bottom();
    for (const K2TabADCJog::Row &row : page.rows) {
        const QRect channel = adcShotRect(row.channel, &page);
        QCOMPARE(channel.width(), 150);
        QVERIFY(channel.top() > above);
        const QRect axis = adcShotRect(row.axis, &page);
        QVERIFY(axis.left() > adcShotRect(row.enabled, &page).right());
        QVERIFY(channel.left() > axis.right());
        for (const QLineEdit *field : {row.alarmMin, row.rangeMin, row.deadLow, row.deadHigh,
                                       row.rangeMax, row.alarmMax})
            QVERIFY(field->width() >= 80);
        QVERIFY(adcShotRect(row.ignoreMax, &page).left() > adcShotRect(row.alarmMax, &page).right());
        QVERIFY(adcShotRect(row.ignoreMax, &page).right() < page.width());
        above = channel.bottom();
    }
    // The header columns stand over their rows' controls.
    const QRect channelHeader = adcShotRect(page.headers.at(1), &page);
    const QRect channel = adcShotRect(page.rows.at(0).channel, &page);
    QVERIFY(channelHeader.left() <= channel.center().x() &&
            channelHeader.right() >= channel.center().x());
}

ZEL_TEST(TstK2TabADCJogScreenshot)
#include "tst_k2tabadcjog_screenshot.moc"
