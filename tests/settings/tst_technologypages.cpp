// The oxy-fuel, tangential knife and tube cutting pages while they are not shown: accept writes
// nothing to the profile, the G-variables or the core object's settings, whatever the controls
// hold.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <settings/k2tabgascutting.h>
#include <settings/k2tabknife.h>
#include <settings/k2tabtubecutting.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>
#include <functional>
#include <memory>

namespace
{

// Makes the page in `parent`, shows it once, fills its controls with values other than those
// loaded, and hides it again.
using HiddenPageMaker = std::function<NWidget *(QWidget *parent)>;

// Makes the page before the parent is shown, because a child added to an already visible parent
// would stay hidden until its own show(). Showing the parent therefore shows the page once, and
// only the page is hidden afterwards. The parent owns the page.
template <class Page>
Page *shownOnceThenHidden(QWidget *parent)
{
    auto *page = new Page(parent);
    parent->show();
    page->hide();
    return page;
}

// Flattens the watched values into one string, so a single comparison before and after accept
// covers them all and a failure prints both sets.
QString technologyState(SettingsPageRig &rig)
{
    ZelCNC &c = *rig.core;
    QStringList out;
    for (int n : {5701, 7005, 8650, 7451, 7453, 7455, 7456, 7457})
        out << QStringLiteral("%1=%2").arg(n).arg(c.getFVariable(n));
    // The two knife flags form one word: enabled without glass gives "10" if they hold 1 and 0.
    out << QString::number(c.xml_cfg.break_heating_var)
        << QString::number(c.knife_enabled) + QString::number(c.knife_glass)
        << QString::number(c.knife_min_angle) << QString::number(c.knife_home_angle)
        << QString::number(c.axisPulsesPerUnit[0].load())
        << QString::number(c.axisPulsesPerUnit[1].load());
    return out.join(' ');
}

} // namespace

// QFETCH and addColumn need the function type known to the meta-type system, and the macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(HiddenPageMaker)

class TstTechnologyPages : public QObject
{
    Q_OBJECT

private slots:
    void hiddenAcceptWritesNothing_data();
    void hiddenAcceptWritesNothing();
};

void TstTechnologyPages::hiddenAcceptWritesNothing_data()
{
    QTest::addColumn<HiddenPageMaker>("make");
    // The lambda is wrapped explicitly because the row's << goes by the exact argument type, which
    // must match the column.
    QTest::newRow("Gas/Oxyfuel") << HiddenPageMaker([](QWidget *parent) -> NWidget * {
        auto *page = shownOnceThenHidden<K2TabGasCutting>(parent);
        page->enabled->setChecked(true);
        page->breakVariable->setCurrentIndex(3);
        return page;
    });
    QTest::newRow("Tangential Knife") << HiddenPageMaker([](QWidget *parent) -> NWidget * {
        auto *page = shownOnceThenHidden<K2TabKnife>(parent);
        page->enabled->setChecked(true);
        page->glass->setChecked(true);
        page->minAngle->setText("5");
        page->initialAngle->setText("90");
        page->liftHeight->setText("2.5");
        return page;
    });
    QTest::newRow("Tube Cutting") << HiddenPageMaker([](QWidget *parent) -> NWidget * {
        auto *page = shownOnceThenHidden<K2TabTubeCutting>(parent);
        page->mode->setCurrentIndex(2);
        // 3600 differs from the 400 and 320 pulses the test sets, so storing it in either axis
        // would change the state string.
        page->ratio1->setText("3600");
        page->diameter->setText("60");
        return page;
    });
}

void TstTechnologyPages::hiddenAcceptWritesNothing()
{
    QFETCH(HiddenPageMaker, make);
    SettingsPageRig rig("<value name=\"cnc-pulses-per-unit-1\">320</value>");
    rig.core->axisPulsesPerUnit[0] = 400.0;
    rig.core->axisPulsesPerUnit[1] = 320.0;
    QWidget parent;
    parent.resize(700, 500);
    // Made after the core values are set and before the baseline is taken, so whatever loading or
    // showing the page changes is not blamed on accept.
    NWidget *page = make(&parent);
    QVERIFY(!page->isVisible());
    // The profile as the load and the first show left it.
    rig.core->saveXmlXConfig_thread(false);
    const QString file = rig.folder.filePath(QStringLiteral("cnc-variables.xml"));
    const QByteArray before = readTestFile(file);
    const QString state = technologyState(rig);

    page->accept();
    QCOMPARE(technologyState(rig), state);
    // Saving again brings any change accept made to the profile in memory into the file, where the
    // byte comparison can see it.
    rig.core->saveXmlXConfig_thread(false);
    QCOMPARE(readTestFile(file), before);
}

ZEL_TEST(TstTechnologyPages)
#include "tst_technologypages.moc"
