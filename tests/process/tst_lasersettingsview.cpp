// The laser settings panel on the recording core, offscreen: the pierce sub-panels the pierce
// type shows, the current mode kept off 0, the push after a cut chart load, the write-back on
// hide and the one save timer shared by every view. A tick is the panel's own timer event,
// sent at once.
#include "machine/laserrig.h"

#include <core/kxmlitem.h>
#include <process/gui/lasersettingsview.h>
#include <support/itemattributes.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QTimer>
#include <QtTest>
#include <memory>

namespace
{

const QString PierceType = QStringLiteral("preset-laser-cut-pierce-type");
const QString CutSpeed = QStringLiteral("preset-laser-cut-speed");
const char *const SaveLine = "void LaserSettingsView::writeLaserCfg()";

// The recording core with the laser edit items and mode 2 edited; views of a
// "lasersettingsview" item, each holding the three pierce sub-panels (fewer when asked).
class SettingsRig
{
public:
    explicit SettingsRig(QTimer *saveTimer = nullptr)
    {
        LaserSettingsView::setSaveTimer(saveTimer);
        addLaserEditItems(cnc);
        cnc.setVariable(8472, 2);
        cnc.getOrCreateLaserMode(2);
        setItemAttributes(viewItem, QStringList{"type=lasersettingsview", "name=laser"});
        viewItem.parseAttributes();
    }
    ~SettingsRig()
    {
        views.clear();
        LaserSettingsView::setSaveTimer(nullptr);
    }

    LaserSettingsView *makeView(int piercePanels = 3)
    {
        views.push_back(std::make_unique<LaserSettingsView>(nullptr, &viewItem));
        LaserSettingsView *view = views.back().get();
        for (int n = 0; n < piercePanels; ++n)
            view->putFlexWidget(new ZelItemsWidget(view, QStringLiteral("laser-pierce%1").arg(n + 1)),
                                10, 10 + 50 * n, 200, 40, false);
        return view;
    }
    static void tick(LaserSettingsView *view)
    {
        QTimerEvent event(view->timerId());
        QCoreApplication::sendEvent(view, &event);
    }
    // Which sub-panels are shown, "1" or "0" each.
    static QString shown(LaserSettingsView *view)
    {
        QString out;
        for (int n = 0; n < LaserSettingsView::PiercePanels; ++n)
            out += view->piercePanel(n) && !view->piercePanel(n)->isHidden() ? "1" : "0";
        return out;
    }
    void setItem(const QString &name, double value) { cnc.getItem(name)->Value = value; }
    double item(const QString &name) { return laserItemValue(cnc, name); }

    LaserPresetCore cnc;
    KXmlItem viewItem;
    std::vector<std::unique_ptr<LaserSettingsView>> views;
};

} // namespace

class TstLaserSettingsView : public QObject
{
    Q_OBJECT

private slots:
    void pierceTypeShowsTheSubPanels_data();
    void pierceTypeShowsTheSubPanels();
    void missingItemOrPanelsChangeNoVisibility();
    void currentModeKeptOffZeroAndLoadsPushedOnce();
    void hideWritesBackAndAppliesTheMode();
    void oneTimeoutSavesOncePerView();
    void laterPanelOfANameWinsAndResizeKeepsPlaces();
};

void TstLaserSettingsView::pierceTypeShowsTheSubPanels_data()
{
    QTest::addColumn<double>("first");
    QTest::addColumn<QString>("afterFirst");
    QTest::addColumn<double>("second");
    QTest::addColumn<QString>("afterSecond");
    QTest::newRow("2 then 0") << 2.0 << "110" << 0.0 << "000";
    QTest::newRow("3 then 4 leaves them") << 3.0 << "111" << 4.0 << "111";
    QTest::newRow("1 then -1 leaves them") << 1.0 << "100" << -1.0 << "100";
    QTest::newRow("halves away from zero") << 2.5 << "111" << 1.49 << "100";
}

void TstLaserSettingsView::pierceTypeShowsTheSubPanels()
{
    QFETCH(double, first);
    QFETCH(double, second);
    SettingsRig rig;
    LaserSettingsView *view = rig.makeView();
    view->show();
    QVERIFY(view->timerId() > 0);
    QCOMPARE(SettingsRig::shown(view), QString("111"));
    // After the show, which loaded the edited mode's pierce type into the item.
    rig.setItem(PierceType, first);
    SettingsRig::tick(view);
    QTEST(SettingsRig::shown(view), "afterFirst");
    rig.setItem(PierceType, second);
    SettingsRig::tick(view);
    QTEST(SettingsRig::shown(view), "afterSecond");
}

void TstLaserSettingsView::missingItemOrPanelsChangeNoVisibility()
{
    SettingsRig rig;
    LaserSettingsView *view = rig.makeView();
    rig.cnc.removeItem(PierceType);
    view->show();
    view->piercePanel(1)->hide();
    SettingsRig::tick(view);
    QCOMPARE(SettingsRig::shown(view), QString("101"));
    QCOMPARE(view->pierceStagesShown(), -1);

    // Two sub-panels only: they are left alone, the rest of the tick runs.
    LaserSettingsView *two = rig.makeView(2);
    rig.cnc.addItem(PierceType, 0.0);
    rig.cnc.setVariable(8470, 0);
    two->show();
    SettingsRig::tick(two);
    QVERIFY(!two->piercePanel(2));
    QCOMPARE(SettingsRig::shown(two), QString("110"));
    QCOMPARE(rig.cnc.getIVariable(8470), 1);
}

void TstLaserSettingsView::currentModeKeptOffZeroAndLoadsPushedOnce()
{
    SettingsRig rig;
    LaserSettingsView *view = rig.makeView();
    view->show();
    rig.cnc.setVariable(8470, 0);
    SettingsRig::tick(view);
    QCOMPARE(rig.cnc.getIVariable(8470), 1);
    rig.cnc.setVariable(8470, 5);
    SettingsRig::tick(view);
    QCOMPARE(rig.cnc.getIVariable(8470), 5);

    rig.cnc.editLaserMode(2, [](laser_cutting_mode_t &m) { m.speed = 1234; });
    rig.setItem(CutSpeed, 0);
    SettingsRig::tick(view);
    QCOMPARE(rig.item(CutSpeed), 0.0);
    rig.cnc.raiseLaserLoadCounter();
    SettingsRig::tick(view);
    QCOMPARE(rig.item(CutSpeed), 1234.0);
    QCOMPARE(view->loadCountSeen(), rig.cnc.laserLoadCounter());
    rig.setItem(CutSpeed, 0);
    SettingsRig::tick(view);
    QCOMPARE(rig.item(CutSpeed), 0.0);
}

void TstLaserSettingsView::hideWritesBackAndAppliesTheMode()
{
    QTimer saveTimer;
    SettingsRig rig(&saveTimer);
    rig.cnc.editLaserMode(2, [](laser_cutting_mode_t &m) { m.speed = 100; });
    LaserSettingsView *view = rig.makeView();
    view->show();
    // The show loaded the edited mode into the preset items.
    QCOMPARE(rig.item(CutSpeed), 100.0);
    rig.setItem(CutSpeed, 777);
    LogCapture log;
    view->hide();
    QCOMPARE(rig.cnc.laserModeSnapshot(2).speed, 777.0);
    // The mode's slot: the speed of mode 2 in G-variable 12020 + 2.
    QCOMPARE(rig.cnc.getFVariable(12022), 777.0);
    QVERIFY(log.contains("LaserSettingsView::::hideEvent(QShowEvent*)  mode= 2"));
    QCOMPARE(view->timerId(), -1);
    QVERIFY(saveTimer.isActive());
    QCOMPARE(saveTimer.interval(), LaserSettingsView::SaveDelayMs);
}

void TstLaserSettingsView::oneTimeoutSavesOncePerView()
{
    // A view made before the timer exists is not connected to it.
    LaserSettingsView *unconnected = nullptr;
    QTimer saveTimer;
    SettingsRig rig;
    unconnected = rig.makeView();
    LaserSettingsView::setSaveTimer(&saveTimer);
    LaserSettingsView *first = rig.makeView();
    LaserSettingsView *second = rig.makeView();
    first->show();
    second->show();
    LogCapture log;

    // Hidden and shown again before the timeout: nothing to save.
    first->hide();
    QVERIFY(saveTimer.isActive());
    first->show();
    QVERIFY(!saveTimer.isActive());
    QCOMPARE(log.count(SaveLine), 0);

    first->hide();
    QVERIFY(QMetaObject::invokeMethod(&saveTimer, "timeout", Qt::DirectConnection));
    QCOMPARE(log.count(SaveLine), 2);
    QVERIFY(!saveTimer.isActive());

    first->show();
    first->hide();
    second->hide();
    QVERIFY(QMetaObject::invokeMethod(&saveTimer, "timeout", Qt::DirectConnection));
    QCOMPARE(log.count(SaveLine), 4);
    QVERIFY(unconnected);
}

void TstLaserSettingsView::laterPanelOfANameWinsAndResizeKeepsPlaces()
{
    SettingsRig rig;
    LaserSettingsView *view = rig.makeView();
    auto *later = new ZelItemsWidget(view, QStringLiteral("laser-pierce1"));
    view->putFlexWidget(later, 300, 10, 100, 40, false);
    view->resize(view->baseWidth, view->baseHeight);
    view->show();
    QCOMPARE(view->piercePanel(0), later);
    const QRect placed = later->geometry();
    view->resize(view->baseWidth * 2, view->baseHeight * 2);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(later->geometry(), placed);
}

ZEL_TEST(TstLaserSettingsView)
#include "tst_lasersettingsview.moc"
