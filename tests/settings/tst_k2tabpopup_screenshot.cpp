#include "settingspagerig.h"

#include <screen/slabel.h>
#include <settings/k2tabpopup.h>
#include <settings/k2tabpopupitem.h>
#include <support/zeltestregistry.h>

#include <QBoxLayout>
#include <QLineEdit>
#include <QtTest>

// The popup messages page on a real X server: one popup row's six lines carry their captions
// in order, each drawn on its line at its width, and the header edit is drawn 350 pixels wide
// right of its caption.
class TstK2TabPopupScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void rowLinesAndHeaderEdit();
};

void TstK2TabPopupScreenshot::rowLinesAndHeaderEdit()
{
    SettingsPageRig rig("<value name=\"cnc-popup-message-3\" header=\"Hello\">0</value>\n",
                        RigHome::Temporary);
    QWidget parent;
    parent.resize(1200, 700);
    auto *page = new K2TabPopup(&parent);
    page->resize(1200, 700);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QTRY_COMPARE(page->rows.size(), 1);
    const K2TabPopupItem *row = page->rows.at(0);
    QCOMPARE(row->lines.size(), 7);

    const QList<QStringList> captions = {
        {"Popup Message #", "Position X", "Y", "Size", "x"},
        {"Header", "Size", "x", "Font Size"},
        {"Message", "Size", "x", "Font Size"},
        {"Footer", "Height", "x", "Font Size"},
        {"Button Image", "Size", "x", "Action"},
        {"Hide timeout", "Variable", "K"}};
    const QList<QList<int>> widths = {{120, 140, 30, 110, 20}, {140, 80, 20, 80},
                                      {140, 80, 20, 80},        {140, 80, 20, 80},
                                      {240, 60, 20, 60},        {140, 80, 80}};
    int previousBottom = -1;
    for (int line = 0; line < captions.size(); ++line) {
        QHBoxLayout *layout = row->lines.at(line + 1);
        QStringList texts;
        QList<int> drawnWidths;
        int top = -1;
        for (int k = 0; k < layout->count(); ++k) {
            auto *label = qobject_cast<SLabel *>(layout->itemAt(k)->widget());
            if (!label)
                continue;
            QVERIFY2(label->isVisible(), qPrintable(label->text()));
            texts << label->text();
            drawnWidths << label->width();
            const int y = label->mapTo(page, QPoint(0, 0)).y();
            top = top < 0 ? y : qMin(top, y);
        }
        QCOMPARE(texts, captions.at(line));
        QCOMPARE(drawnWidths, widths.at(line));
        // Each line lies below the one before.
        QVERIFY2(top > previousBottom, qPrintable(QString::number(line + 1)));
        previousBottom = top;
    }

    QLineEdit *header = row->header;
    QCOMPARE(header->text(), QStringLiteral("Hello"));
    QVERIFY(header->isVisible());
    QCOMPARE(header->width(), 350);
    SLabel *caption = row->labels.at(5);
    QCOMPARE(caption->text(), QStringLiteral("Header"));
    const QPoint at = header->mapTo(&parent, QPoint(0, 0));
    QVERIFY(at.x() >= caption->mapTo(&parent, QPoint(0, 0)).x() + caption->width());
    QVERIFY(QRect(QPoint(0, 0), parent.size()).contains(QRect(at, header->size())));
    // The edit is drawn: its right end, away from the text, shows the edit's base colour.
    const QImage shot = parent.grab().toImage();
    const QPoint probe = at + QPoint(header->width() - 20, header->height() / 2);
    QCOMPARE(QColor(shot.pixel(probe)), header->palette().color(QPalette::Base));
}

ZEL_TEST(TstK2TabPopupScreenshot)
#include "tst_k2tabpopup_screenshot.moc"
