// The tangential knife page "Tangential Knife": what every load shows and hands the core object,
// what accept writes back (and skips for a field that holds no number), the lift height read
// back from its G-variable, the knife enable mirrored without side effects, and the controls
// that follow "Knife Enabled".
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/k2tabknife.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>
#include <cmath>
#include <memory>

namespace
{

// The settings core that records every G-variable written with side effects.
class KnifeCore : public SettingsPageCore
{
public:
    using ZelCNC::setGVariable;
    // The write is noted as text such as "8650=2.5" and then passed on, so the variable really
    // changes and a test can check both the call and its result.
    void setGVariable(int n, double value) override
    {
        gWrites << QStringLiteral("%1=%2").arg(n).arg(value);
        SettingsPageCore::setGVariable(n, value);
    }
    // In call order, and it includes writes made while the page loads. Tests that ask only about
    // accept clear it after the show.
    QStringList gWrites;
};

struct KnifeRig : SettingsPageRigOf<KnifeCore> {
    explicit KnifeRig(const QByteArray &items = QByteArray()) : SettingsPageRigOf<KnifeCore>(items)
    {
    }
    // Makes a new window and page on every call. The assignment deletes an earlier window together
    // with its page, so a page pointer from a former call is no longer valid.
    K2TabKnife *show()
    {
        parent = std::make_unique<QWidget>();
        page = new K2TabKnife(parent.get());
        parent->resize(900, 600);
        // The page is a child made before its parent is shown, so it appears with the parent, and
        // that show event runs the load.
        parent->show();
        return page;
    }
    void reloadAndShow()
    {
        // The old page is deleted before the core reloads, so it cannot touch the core meanwhile.
        // `page` dangles until show() sets it again, and so does any copy a test still holds.
        parent.reset();
        reload();
        show();
    }
    // Owns the page through the Qt parent. Members of the derived struct go before its base, so
    // the page is gone before the rig's core is.
    std::unique_ptr<QWidget> parent;
    K2TabKnife *page = nullptr;
};

// The core keeps both minimum angles in radians while the profile and the edits use degrees; the
// home angle is in degrees everywhere.
double knifeDegrees(double radians)
{
    return radians * 180.0 / M_PI;
}

// The state of one control or core setting, by a short name.
QString knifeProbe(const KnifeRig &rig, const QString &key)
{
    const K2TabKnife *p = rig.page;
    KnifeCore *c = rig.core.get();
    auto box = [](const QCheckBox *b) { return b->isChecked() ? QStringLiteral("1") : "0"; };
    // Ten digits are enough to tell the test values apart and few enough to hide rounding from the
    // conversion, so 7.5 degrees kept in radians still prints as 7.5.
    auto n = [](double v) { return QString::number(v, 'g', 10); };
    // One digit per box in the order enabled, G-code support, G-code forced, glass: "1011" means
    // all but G-code support.
    if (key == "boxes")
        return box(p->enabled) + box(p->gcodeSupport) + box(p->gcodeForced) + box(p->glass);
    if (key == "min") return p->minAngle->text();
    if (key == "min2") return p->minAngle2->text();
    if (key == "initial") return p->initialAngle->text();
    if (key == "z") return p->zProgramming->currentText();
    if (key == "lift") return p->liftHeight->text();
    // The same order as "boxes", so page and core can be compared digit by digit.
    if (key == "core.flags")
        return n(c->knife_enabled) + n(c->knife_gcode_support) + n(c->knife_gcode_forced) +
               n(c->knife_glass);
    if (key == "core.min") return n(knifeDegrees(c->knife_min_angle));
    if (key == "core.min2") return n(knifeDegrees(c->knife_min_angle2));
    if (key == "core.initial") return n(c->knife_home_angle);
    if (key == "core.z") return n(c->knife_z_programming);
    if (key == "core.7005") return n(c->getFVariable(7005));
    if (key == "core.8650") return n(c->getFVariable(8650));
    // Tells only whether the item exists; its value plays no part.
    if (key == "zup") return c->getItem("cnc-tangent-knife-z-up") ? "present" : "gone";
    if (key.startsWith("value:")) return n(rig.value(key.mid(6)));
    // The key is "attr:item:attribute", cut at the colons, so neither name may contain one.
    if (key.startsWith("attr:"))
        return rig.attribute(key.section(':', 1, 1), key.section(':', 2, 2));
    // A misspelt key yields a text that matches no expected value, so the test fails instead of
    // passing unnoticed.
    return QStringLiteral("<unknown probe %1>").arg(key);
}

void compareKnifeProbes(const KnifeRig &rig, const QStringList &expected)
{
    // Each text is "key=value" and is cut at the first equals sign; "min=" expects an empty edit.
    // The key is part of both compared texts, so a failure names it. A failed QCOMPARE leaves only
    // this helper, and the calling test runs on.
    for (const QString &pair : expected) {
        const QString key = pair.section(QLatin1Char('='), 0, 0);
        QCOMPARE(key + '=' + knifeProbe(rig, key), pair);
    }
}

// The core settings a load leaves as they are when the profile has no item for them.
void presetKnifeCore(KnifeCore &core)
{
    // The flags are preset to on because a load without the enable item turns them off: the fresh
    // profile expects "0000" and G-variable 7005 at 0. The angles, the knife-up code and the lift
    // height are the values that stay.
    core.knife_enabled = true;
    core.knife_gcode_support = true;
    core.knife_glass = 1;
    core.knife_min_angle = 30 * M_PI / 180;
    core.knife_min_angle2 = 40 * M_PI / 180;
    core.knife_home_angle = 45;
    core.knife_z_programming = 1;
    core.setVariable(7005, 1);
    core.setVariable(8650, 0.25);
}

// Its angles differ from those of presetKnifeCore (12.5 for 30, 7.5 for 40, -90 for 45), so a load
// that skipped one would show. The knife-up code is 1 in both.
const QByteArray FullKnife =
    "<value name=\"cnc-tangent-knife-enable\" gcode-support=\"yes\" gcode-forced=\"yes\" "
    "glass=\"1\">1</value>\n"
    "<value name=\"cnc-tangent-knife-min-angle\" min2=\"7.5\">12.5</value>\n"
    "<value name=\"cnc-tangent-knife-z-programming\">1</value>\n"
    "<value name=\"cnc-gvariable-5456\">-90</value>\n"
    "<value name=\"cnc-tangent-knife-z-up\">3</value>\n";

} // namespace

class TstK2TabKnife : public QObject
{
    Q_OBJECT

private slots:
    void load_data();
    void load();
    void everyShowLoads();
    void accept_data();
    void accept();
    void acceptedAnglesSurviveTheSave();
    void minAngleAloneShowsInBothAfterTheLoad();
    void liftHeight_data();
    void liftHeight();
    void enableReachesG7005WithoutSideEffects();
    void controlsFollowKnifeEnabled();
};

void TstK2TabKnife::load_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QStringList>("expected");
    // The core object holds the settings of presetKnifeCore before the page is made.
    QTest::newRow("fresh profile")
        << QByteArray()
        << QStringList{"boxes=0000", "core.flags=0000", "core.7005=0", "min=", "min2=",
                       "core.min=30", "core.min2=40", "core.initial=45", "core.z=1",
                       "z=absolute", "lift=0.25"};
    // The min angle and the initial angle are shown with six decimals, whereas min2 is shown as
    // the text stored in its attribute.
    QTest::newRow("every item")
        << FullKnife
        << QStringList{"boxes=1111", "core.flags=1111", "core.7005=1", "min=12.500000",
                       "min2=7.5", "core.min=12.5", "core.min2=7.5", "initial=-90.000000",
                       "core.initial=-90", "z=incremental", "core.z=1", "zup=gone"};
    // Only "yes" and "1" are on; the value rounds.
    QTest::newRow("texts that are not on")
        << QByteArray("<value name=\"cnc-tangent-knife-enable\" gcode-support=\"Yes\" "
                      "gcode-forced=\"true\" glass=\"yes\">0.4</value>")
        << QStringList{"boxes=0000", "core.flags=0000", "core.7005=0"};
    // The counterpart of 0.4 in the row above: 0.6 rounds to 1 and turns the knife on.
    QTest::newRow("enabled at 0.6")
        << QByteArray("<value name=\"cnc-tangent-knife-enable\">0.6</value>")
        << QStringList{"boxes=1000", "core.flags=1000", "core.7005=1"};
    // Without a usable min2 the first angle serves for both, in the edit and in the core, and
    // replaces the preset 40 degrees.
    QTest::newRow("min2 empty")
        << QByteArray("<value name=\"cnc-tangent-knife-min-angle\">5</value>")
        << QStringList{"min=5.000000", "min2=5.000000", "core.min=5", "core.min2=5"};
    QTest::newRow("min2 not a number")
        << QByteArray("<value name=\"cnc-tangent-knife-min-angle\" min2=\"abc\">5</value>")
        << QStringList{"min=5.000000", "min2=5.000000", "core.min2=5"};
    // The text "7.50" stays as it was typed, while the core takes its number, 7.5.
    QTest::newRow("min2 as stored")
        << QByteArray("<value name=\"cnc-tangent-knife-min-angle\" min2=\"7.50\">5</value>")
        << QStringList{"min2=7.50", "core.min2=7.5"};
    // Neither absolute nor incremental: as a missing item, so a save never stores -1.
    QTest::newRow("knife-up code 7")
        << QByteArray("<value name=\"cnc-tangent-knife-z-programming\">7</value>")
        << QStringList{"z=absolute", "core.z=1"};
    // The core keeps its preset 1 while the box falls back to "absolute", the same as in the fresh
    // profile.
    QTest::newRow("knife-up code -1")
        << QByteArray("<value name=\"cnc-tangent-knife-z-programming\">-1</value>")
        << QStringList{"z=absolute", "core.z=1"};
    // The item is removed even when it is the only one in the profile, so its removal does not
    // depend on the enable item.
    QTest::newRow("the obsolete lift item alone")
        << QByteArray("<value name=\"cnc-tangent-knife-z-up\">3</value>")
        << QStringList{"zup=gone", "core.flags=0000"};
}

void TstK2TabKnife::load()
{
    QFETCH(QByteArray, items);
    QFETCH(QStringList, expected);
    KnifeRig rig(items);
    // The presets have to be in the core before the page is shown. Set later, they would overwrite
    // what the load had just stored.
    presetKnifeCore(*rig.core);
    rig.show();
    compareKnifeProbes(rig, expected);
}

void TstK2TabKnife::everyShowLoads()
{
    KnifeRig rig(FullKnife);
    // The profile has no item for the lift height, so a shown 2.5 can only have come from the
    // variable.
    rig.core->setVariable(8650, 2.5);
    K2TabKnife *page = rig.show();
    compareKnifeProbes(rig, {"lift=2.5"});
    // Edits not accepted are dropped at the next show; what changed meanwhile shows.
    page->minAngle->setText("99");
    page->gcodeSupport->setChecked(false);
    rig.core->setVariable(8650, 12);
    // The first load already removed this item. Adding it back proves that a later load of the
    // same page removes it again.
    rig.core->addItem(QStringLiteral("cnc-tangent-knife-z-up"), 4);
    // The same page object is hidden and shown, so the load must hang on the show and not on the
    // constructor.
    page->hide();
    page->show();
    compareKnifeProbes(rig, {"min=12.500000", "boxes=1111", "lift=12", "zup=gone"});
}

void TstK2TabKnife::accept_data()
{
    QTest::addColumn<QByteArray>("items");
    // The texts of the min angle, min angle (2), initial angle edits.
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("expected");
    // The starting angles are 10, 20 and 90, so a field that accept skips can be told from one it
    // wrote.
    const QByteArray angles =
        "<value name=\"cnc-tangent-knife-min-angle\" min2=\"20\">10</value>\n"
        "<value name=\"cnc-gvariable-5456\">90</value>\n";
    // An empty min2 does not follow the new first angle at accept: the attribute and the core both
    // keep 20.
    QTest::newRow("min angle 5, min2 empty")
        << angles << QStringList{"5", "", "90"}
        << QStringList{"value:cnc-tangent-knife-min-angle=5",
                       "attr:cnc-tangent-knife-min-angle:min2=20", "core.min=5",
                       "core.min2=20"};
    QTest::newRow("both angles")
        << angles << QStringList{"5", "7.5", "90"}
        << QStringList{"value:cnc-tangent-knife-min-angle=5",
                       "attr:cnc-tangent-knife-min-angle:min2=7.5", "core.min=5",
                       "core.min2=7.5"};
    // The second angle is written only together with a readable first one, so the valid 7.5 is
    // dropped here as well.
    QTest::newRow("min angle not a number skips min2")
        << angles << QStringList{"abc", "7.5", "90"}
        << QStringList{"value:cnc-tangent-knife-min-angle=10",
                       "attr:cnc-tangent-knife-min-angle:min2=20", "core.min=10",
                       "core.min2=20"};
    // The text has the form of a number but overflows a double; it counts as unreadable and the
    // old 10 stays.
    QTest::newRow("min angle 1e999")
        << angles << QStringList{"1e999", "7.5", "90"}
        << QStringList{"value:cnc-tangent-knife-min-angle=10", "core.min=10"};
    QTest::newRow("min angle -0")
        << angles << QStringList{"-0", "", "90"}
        << QStringList{"value:cnc-tangent-knife-min-angle=0", "core.min=0", "core.min2=20"};
    // A comma is not taken as the decimal point, so "12,5" is skipped as a whole and not cut to
    // 12.
    QTest::newRow("initial angle not a number")
        << angles << QStringList{"10", "20", "12,5"}
        << QStringList{"value:cnc-gvariable-5456=90", "core.initial=90"};
    // An empty edit means no change, not an angle of 0.
    QTest::newRow("initial angle empty")
        << angles << QStringList{"10", "20", ""}
        << QStringList{"value:cnc-gvariable-5456=90", "core.initial=90"};
    QTest::newRow("initial angle -45")
        << angles << QStringList{"10", "20", "-45"}
        << QStringList{"value:cnc-gvariable-5456=-45", "core.initial=-45"};
    // With no items to start from, accept has to create them all. Boxes that are off are written
    // as 0 or "no", and the "absolute" on show is stored as code 0.
    QTest::newRow("fresh profile")
        << QByteArray() << QStringList{"2.5", "3", "180"}
        << QStringList{"value:cnc-tangent-knife-min-angle=2.5",
                       "attr:cnc-tangent-knife-min-angle:min2=3", "value:cnc-gvariable-5456=180",
                       "value:cnc-tangent-knife-enable=0",
                       "attr:cnc-tangent-knife-enable:glass=0",
                       "attr:cnc-tangent-knife-enable:gcode-support=no",
                       "attr:cnc-tangent-knife-enable:gcode-forced=no",
                       "value:cnc-tangent-knife-z-programming=0", "core.initial=180"};
}

void TstK2TabKnife::accept()
{
    QFETCH(QByteArray, items);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, expected);
    KnifeRig rig(items);
    K2TabKnife *page = rig.show();
    // Cleared after the show, so the check at the end covers accept alone.
    rig.core->gWrites.clear();
    page->minAngle->setText(texts.at(0));
    page->minAngle2->setText(texts.at(1));
    page->initialAngle->setText(texts.at(2));
    page->accept();
    compareKnifeProbes(rig, expected);
    // The page does not write the initial angle's G-variable itself.
    QVERIFY(!rig.core->gWrites.join(' ').contains("5456="));
}

void TstK2TabKnife::acceptedAnglesSurviveTheSave()
{
    KnifeRig rig(FullKnife);
    // The variable is brought in line with the item first, because a save takes each G-variable
    // item from its variable.
    rig.core->setVariable(5456, -90);
    K2TabKnife *page = rig.show();
    rig.core->gWrites.clear();
    page->initialAngle->setText("30");
    page->minAngle->setText("4");
    page->minAngle2->setText("6.25");
    page->accept();
    // The G-variable holds the angle without its side effects, so the save, which writes every
    // G-variable item from its G-variable, keeps it.
    compareKnifeProbes(rig, {"value:cnc-gvariable-5456=30", "core.initial=30"});
    QCOMPARE(rig.core->getFVariable(5456), 30.0);
    QVERIFY(!rig.core->gWrites.join(QLatin1Char(' ')).contains("5456="));
    // If accept had changed the item only, the save would have put the variable's old -90 back
    // over the 30.
    rig.reloadAndShow();
    compareKnifeProbes(rig, {"initial=30.000000", "min=4.000000", "min2=6.25",
                             "value:cnc-gvariable-5456=30"});
}

void TstK2TabKnife::minAngleAloneShowsInBothAfterTheLoad()
{
    KnifeRig rig;
    K2TabKnife *page = rig.show();
    // Set after the show, so the load cannot replace it and accept meets a known 40 degrees.
    rig.core->knife_min_angle2 = 40 * M_PI / 180;
    page->minAngle->setText("5");
    page->minAngle2->setText("");
    page->accept();
    // Compared in radians, the unit of the core. For doubles QCOMPARE allows a tiny relative
    // difference, so the order of the arithmetic does not matter.
    QCOMPARE(rig.core->knife_min_angle, 5 * M_PI / 180);
    compareKnifeProbes(rig, {"value:cnc-tangent-knife-min-angle=5", "core.min2=40",
                             "attr:cnc-tangent-knife-min-angle:min2="});
    // Until now the core still had 40 for the second angle. The stored attribute is empty, so the
    // load falls back to the first angle and both become 5.
    rig.reloadAndShow();
    compareKnifeProbes(rig, {"min=5.000000", "min2=5.000000", "core.min=5", "core.min2=5"});
}

void TstK2TabKnife::liftHeight_data()
{
    QTest::addColumn<QString>("text");
    // G-variable 8650 and the item after accept; it held 4 before, the item 4 too.
    QTest::addColumn<double>("variable");
    QTest::addColumn<bool>("written");
    QTest::newRow("2.5") << "2.5" << 2.5 << true;
    // Zero is a valid height and must be written; only texts that give no finite number are
    // skipped.
    QTest::newRow("0") << "0" << 0.0 << true;
    QTest::newRow("x") << "x" << 4.0 << false;
    QTest::newRow("empty") << "" << 4.0 << false;
    QTest::newRow("1e999") << "1e999" << 4.0 << false;
}

void TstK2TabKnife::liftHeight()
{
    QFETCH(QString, text);
    QFETCH(double, variable);
    QFETCH(bool, written);
    KnifeRig rig("<value name=\"cnc-gvariable-8650\">4</value>");
    // Item and variable both start at 4, so neither can hide a change to the other in the checks
    // below.
    rig.core->setVariable(8650, 4);
    K2TabKnife *page = rig.show();
    QCOMPARE(page->liftHeight->text(), QStringLiteral("4"));
    rig.core->gWrites.clear();
    page->liftHeight->setText(text);
    page->accept();
    QCOMPARE(rig.core->getFVariable(8650), variable);
    QCOMPARE(rig.value("cnc-gvariable-8650"), variable);
    // In the skipped cases this looks for "8650=4", so even writing the old value again would fail
    // the test.
    QCOMPARE(rig.core->gWrites.contains(QStringLiteral("8650=%1").arg(variable)), written);
}

void TstK2TabKnife::enableReachesG7005WithoutSideEffects()
{
    KnifeRig rig;
    K2TabKnife *page = rig.show();
    compareKnifeProbes(rig, {"core.7005=0"});
    // A click, unlike setChecked(), also emits clicked(), the signal a user's click would give.
    // The boxes below are set directly, which works whether or not they are enabled.
    page->enabled->click();
    page->glass->setChecked(true);
    page->gcodeForced->setChecked(true);
    page->accept();
    compareKnifeProbes(rig, {"core.7005=1", "core.flags=1011",
                             "value:cnc-tangent-knife-enable=1",
                             "attr:cnc-tangent-knife-enable:glass=1",
                             "attr:cnc-tangent-knife-enable:gcode-forced=yes"});
    // Turning the knife off leaves the other boxes alone, which is why "0011" comes back after the
    // reload below.
    page->enabled->click();
    page->accept();
    compareKnifeProbes(rig, {"core.7005=0", "value:cnc-tangent-knife-enable=0"});
    // The list has not been cleared since the rig was made, so this covers the load as well as
    // both accepts.
    for (const QString &write : rig.core->gWrites)
        QVERIFY2(!write.startsWith("7005="), qPrintable(write));

    // The next load shows what was saved, and the profile load reads it alike.
    rig.reloadAndShow();
    compareKnifeProbes(rig, {"boxes=0011", "core.flags=0011", "core.7005=0"});
    // Glass is turned off in the core alone, so the last digit can only become 1 again if
    // tabknife_init() reads the saved item.
    rig.core->knife_glass = 0;
    rig.core->tabknife_init();
    compareKnifeProbes(rig, {"core.flags=0011"});
}

void TstK2TabKnife::controlsFollowKnifeEnabled()
{
    KnifeRig rig("<value name=\"cnc-tangent-knife-enable\">0</value>");
    K2TabKnife *page = rig.show();
    QList<QWidget *> knifeControls{page->gcodeSupport, page->gcodeForced, page->minAngle,
                                   page->minAngle2,    page->zProgramming, page->initialAngle,
                                   page->glass,        page->liftHeight};
    // Eight controls and six captions make the 14 digits compared below; another caption would
    // change that length.
    QCOMPARE(page->captions.size(), 6);
    for (SLabel *caption : page->captions)
        knifeControls << caption;
    // Captures the list by reference and reads the widgets on each call, so the same lambda serves
    // before and after the click.
    auto enabledStates = [&knifeControls]() {
        QString states;
        for (QWidget *w : knifeControls)
            states += w->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return states;
    };
    QCOMPARE(enabledStates(), QString(14, QLatin1Char('0')));
    QVERIFY(page->enabled->isEnabled());
    // One click turns on all 14. Nothing is accepted, so the profile still says 0.
    page->enabled->click();
    QCOMPARE(enabledStates(), QString(14, QLatin1Char('1')));

    // A show loads the box from the profile but leaves the controls' state to the click.
    page->hide();
    page->show();
    // The reload took the 0 from the profile and cleared the box. No click took place, so the
    // controls stay enabled under an unchecked box.
    QVERIFY(!page->enabled->isChecked());
    QCOMPARE(enabledStates(), QString(14, QLatin1Char('1')));
}

ZEL_TEST(TstK2TabKnife)
#include "tst_k2tabknife.moc"
