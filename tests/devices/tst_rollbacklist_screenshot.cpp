// The work screen's rollback list under a real X server at its design size 185 x 100, two
// dated backups in the working folder's "bin": the list's rows show their dates and times, and
// the button's rectangle (0, 80, 185, 20) is painted from the built-in "support/rollback"
// picture (a blue ground, #2f5f8f, with a light arrow and caption).
#include "rollbacklistrig.h"

#include <screen/ksvgbutton.h>
#include <support/zeltestregistry.h>

#include "screen/windowshot.h"

#include <QtTest>

class TstRollbackListScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(zelcnc); }
    void twoBackups();
};

void TstRollbackListScreenshot::twoBackups()
{
    RollbackListRig rig;
    QVERIFY(rig.write("zelcnc", "running"));
    QVERIFY(rig.write("zelcnc.backup-2024-0102-101010", "older"));
    QVERIFY(rig.write("zelcnc.backup-2024-0315-083000", "newer"));
    makeWhiteWindow(rig.parent, QSize(185, 100));
    rig.list->setGeometry(0, 0, 185, 100);
    WindowShot shown(rig.parent);
    QVERIFY(shown.show());
    QCOMPARE(rig.entries(), (QStringList{"2024-0102-101010", "2024-0315-083000"}));
    QTRY_COMPARE(rig.list->rollbackButton->geometry(), QRect(0, 80, 185, 20));
    QCOMPARE(rig.list->backupList->geometry(), QRect(0, 0, 185, 80));

    const QColor ground(0x2f, 0x5f, 0x8f);
    const QRect button(0, 80, 185, 20);
    QTRY_VERIFY(anyPixel(shown.take(), button, [&](const QColor &c) { return near(c, ground); }));
    const QImage &shot = shown.shot;
    // Most of the button's rectangle is the picture's ground; none of the list above it is.
    int grounded = 0;
    for (int y = button.top(); y <= button.bottom(); ++y)
        for (int x = button.left(); x <= button.right(); ++x)
            grounded += near(shot.pixelColor(x, y), ground) ? 1 : 0;
    QVERIFY2(grounded * 2 > button.width() * button.height(), qPrintable(QString::number(grounded)));
    QVERIFY(!anyPixel(shot, QRect(0, 0, 185, 78), [&](const QColor &c) { return near(c, ground); }));

    // The rows' texts are drawn: each row's band holds dark text pixels.
    for (int row = 0; row < 2; ++row) {
        const QRect band = rig.list->backupList->visualItemRect(rig.list->backupList->item(row))
                               .translated(rig.list->backupList->viewport()->pos());
        QVERIFY2(anyPixel(shot, band, [](const QColor &c) { return c.lightness() < 100; }),
                 qPrintable(QString::number(row)));
    }
    if (qEnvironmentVariableIsSet("ZEL_SHOT_DIR"))
        shot.save(qEnvironmentVariable("ZEL_SHOT_DIR") + "/rollbacklist.png");
}

ZEL_TEST(TstRollbackListScreenshot)
#include "tst_rollbacklist_screenshot.moc"
