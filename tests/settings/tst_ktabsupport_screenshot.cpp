#include "settingspagerig.h"

#include <screen/slabel.h>
#include <settings/ktabsupport.h>
#include <support/zeltestregistry.h>

#include <QScrollArea>
#include <QtTest>

// The support page at 1280 x 800 on a real X server: the four block titles drawn in bold at
// the left edge of their blocks, the blocks of the profile and the firmware under or beside
// the blocks they follow, and the right column at least a log view's width (485) to the right
// of the left one.
class TstKTabSupportScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void blockTitlesInTheirColumns();
};

void TstKTabSupportScreenshot::blockTitlesInTheirColumns()
{
    SettingsPageRig rig(QByteArray(), RigHome::Temporary);
    KTabSupport page(nullptr);
    page.resize(1280, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QWidget *content = page.scrollArea->widget();
    QHash<QString, SLabel *> titles;
    for (SLabel *label : content->findChildren<SLabel *>())
        titles.insert(label->text(), label);
    const QStringList names{"Profile Save", "Profile Load", "Firmware Update", "Software Update"};
    QHash<QString, QRect> blocks;
    for (const QString &name : names) {
        SLabel *title = titles.value(name);
        QVERIFY2(title, qPrintable(name));
        QVERIFY(title->isVisible());
        QCOMPARE(title->font().weight(), 75);
        QWidget *block = title->parentWidget();
        blocks.insert(name, block->geometry());
        // No other widget of its block starts further left.
        const int x = title->x();
        for (QWidget *other : block->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (other->isVisible())
                QVERIFY2(other->x() >= x, qPrintable(name + " vs " + other->metaObject()->className()));
        // The title is drawn: its picture holds pixels of more than one colour.
        const QImage shot = title->grab().toImage();
        QSet<QRgb> colours;
        for (int py = 0; py < shot.height(); ++py)
            for (int px = 0; px < shot.width(); ++px)
                colours.insert(shot.pixel(px, py));
        QVERIFY2(colours.size() > 1, qPrintable(name));
    }
    // The profile block under the access block in the left column, the software block under
    // the firmware block in the right one.
    QCOMPARE(blocks["Profile Save"], blocks["Profile Load"]);
    QCOMPARE(blocks["Profile Save"].x(), titles.value(
        "Enable Access to CNC Host Computer for Technical Support Team")->parentWidget()->x());
    QVERIFY(blocks["Software Update"].top() > blocks["Firmware Update"].bottom());
    QCOMPARE(blocks["Software Update"].x(), blocks["Firmware Update"].x());
    QVERIFY(blocks["Firmware Update"].x() - blocks["Profile Save"].x() >= 485);
}

ZEL_TEST(TstKTabSupportScreenshot)
#include "tst_ktabsupport_screenshot.moc"
