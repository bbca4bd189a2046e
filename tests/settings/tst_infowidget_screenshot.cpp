#include "settingspagerig.h"

#include <core/kglobal.h>
#include <screen/slabel.h>
#include <settings/infowidget.h>
#include <support/zeltestregistry.h>

#include <QTableWidget>
#include <QtTest>

// The information page at 1024 x 600 on a real X server, with a current profile named: after a
// refresh both table columns are a quarter of the page less 2 pixels; the current-profile label
// is drawn white on dark blue.
class TstInfoWidgetScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void tableColumnsAndLabelColours();
};

void TstInfoWidgetScreenshot::tableColumnsAndLabelColours()
{
    SettingsPageRig rig(QByteArray(), RigHome::Temporary);
    const kglobal_t saved = kglobal;
    kglobal.userProfileFolder = rig.home.filePath(QStringLiteral("profile"));
    writeTestFile(kglobal.userProfileFolder, "default\n");
    {
        InfoWidget page(nullptr);
        page.resize(1024, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.loadInfo();
        QCOMPARE(page.table()->rowCount(), 10);
        QCOMPARE(page.table()->columnWidth(0), 1024 / 4 - 2);
        QCOMPARE(page.table()->columnWidth(1), 1024 / 4 - 2);
        SLabel *label = page.profileLabel();
        QCOMPARE(label->text(), QStringLiteral("Current profile: default"));
        const QImage shot = label->grab().toImage();
        // The ground at the label's right end, past its text.
        QCOMPARE(shot.pixelColor(shot.width() - 4, shot.height() / 2), QColor(0, 0, 139));
        // The text's strokes are white.
        bool white = false;
        for (int y = 0; y < shot.height() && !white; ++y)
            for (int x = 0; x < shot.width() / 2 && !white; ++x)
                white = shot.pixelColor(x, y) == QColor(Qt::white);
        QVERIFY(white);
    }
    kglobal = saved;
}

ZEL_TEST(TstInfoWidgetScreenshot)
#include "tst_infowidget_screenshot.moc"
