// A bound display on the controller simulator: the core object's own 128 ms refresh hands the
// machine position to it once a direct move has ended, over real UDP on 127.0.0.1.
#include "jobrig.h"
#include "recordingdisplay.h"

#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

// Within two steps of 1000 steps/mm.
static const double Tolerance = 0.002;

class TstZelCNCDisplayRun : public QObject
{
    Q_OBJECT

private slots:
    void machinePositionAfterADirectMove();
};

void TstZelCNCDisplayRun::machinePositionAfterADirectMove()
{
    JobRig rig;
    QVERIFY(QTest::qWaitFor([&rig] { return rig.linkUp(); }, 20000));
    JobCore &cnc = rig.cnc;
    QVERIFY(qAbs(cnc.devDrive()->machinePosition().x) <= Tolerance);
    KXmlItem item;
    setItemAttributes(item, {"name=display-machine-pos-axis-0"});
    RecordingDisplay display(&item);
    item.Display = &display;
    QString name = QStringLiteral("machine-pos-axis-0");
    cnc.parseDisplayItemID(name, &item);
    cnc.itemList.append(&item);
    cnc.clearRun();

    QStringList lines{"G91 G0 X5"};
    QVERIFY(cnc.directRun(&lines));
    QTRY_VERIFY_WITH_TIMEOUT(cnc.statuses().contains(2), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(cnc.workStatus(), 0, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(cnc.devDrive()->machinePosition().x - 5) <= Tolerance, 10000);
    // The passes after the end show where the machine stands.
    const int shown = display.values.size();
    QTRY_VERIFY_WITH_TIMEOUT(display.values.size() > shown, 5000);
    QVERIFY(qAbs(display.values.last() - 5) <= Tolerance);
    QVERIFY(!display.forcedFlags.last());
    cnc.itemList.removeAll(&item);
}

ZEL_TEST(TstZelCNCDisplayRun)
#include "tst_zelcnc_displayrun.moc"
