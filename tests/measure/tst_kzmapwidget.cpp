#include "macroprofilerig.h"

#include <machine/zelcnc.h>
#include <measure/kzmapwidget.h>
#include <screen/k2display.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <support/zeltestregistry.h>

#include <QKeyEvent>
#include <QtTest>
#include <memory>

// The height map's panel on a real core object: its caption, displays and button, the button's
// press writing the probing job, and keys passed on to the parent.
class TstKZMapWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void contents();
    void buttonGeneratesTheProbingJob();
    void keysReachTheParent();

private:
    // The core object with the probing job's generation counted.
    class CountingCore : public ZelCNC
    {
    public:
        void generateZMap() override { ++generated; }
        int generated = 0;
    };
    // A parent that records the keys it receives.
    class KeyParent : public QWidget
    {
    public:
        QList<int> keys;

    protected:
        void keyPressEvent(QKeyEvent *event) override { keys << event->key(); }
    };

    std::unique_ptr<MacroProfileRig> m_rig;
    std::unique_ptr<CountingCore> m_cnc;
};

void TstKZMapWidget::init()
{
    m_rig = std::make_unique<MacroProfileRig>();
    m_cnc = std::make_unique<CountingCore>();
}

void TstKZMapWidget::cleanup()
{
    m_cnc.reset();
    m_rig.reset();
}

// The caption 200 wide, two displays 100 wide bound to nothing, the button four button sizes
// wide and one high (the profile's button size, 80 by default).
void TstKZMapWidget::contents()
{
    m_cnc->button_size_x = 60;
    KZMapWidget panel(nullptr, nullptr);
    const QList<SLabel *> labels =
        panel.findChildren<SLabel *>(QString(), Qt::FindDirectChildrenOnly);
    QStringList texts;
    for (const SLabel *label : labels)
        if (!qobject_cast<const K2Display *>(label))
            texts << label->text();
    QCOMPARE(texts, QStringList{"Z-Map measure grid (X * Y)"});
    QCOMPARE(panel.gridX->maximumWidth(), 100);
    QCOMPARE(panel.gridY->maximumWidth(), 100);
    QCOMPARE(panel.gridX->text(), QString());
    QCOMPARE(panel.generateButton->minimumSize(), QSize(240, 60));
    QCOMPARE(panel.generateButton->maximumSize(), QSize(240, 60));
    QVERIFY(panel.generateButton->title().startsWith("Generate Z Measure Array"));
}

void TstKZMapWidget::buttonGeneratesTheProbingJob()
{
    KZMapWidget panel(nullptr, nullptr);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QTest::mouseClick(panel.generateButton, Qt::LeftButton);
    QCOMPARE(m_cnc->generated, 1);
}

void TstKZMapWidget::keysReachTheParent()
{
    KeyParent parent;
    auto *panel = new KZMapWidget(&parent, nullptr);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QTest::keyClick(panel, Qt::Key_F5);
    QTest::keyClick(panel, Qt::Key_A);
    QCOMPARE(parent.keys, (QList<int>{Qt::Key_F5, Qt::Key_A}));
}

ZEL_TEST(TstKZMapWidget)
#include "tst_kzmapwidget.moc"
