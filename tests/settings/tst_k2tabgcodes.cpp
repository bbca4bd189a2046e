// The G-code options page "G-codes settings": the modal defaults and the G-variables they set,
// the options record of the core object, the number fields' fallbacks, the single-S default,
// the options item's foreign attributes kept, the page filled only once, and what the profile
// load reads back from the page's items.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <settings/k2tabgcodes.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>
#include <memory>

namespace
{

// A profile whose variables file holds `items`, loaded by a core object that read its G-code
// items as a start does, and the page over it, shown. reload() saves the main document and loads
// it into a new core object and page.
struct GCodesRig {
    // makePage() runs in the body, once `profile` has been constructed, because it works on
    // profile.core. Without an argument the profile holds no items, which is how singleSDefault()
    // reaches the defaults.
    explicit GCodesRig(const QByteArray &items = QByteArray()) : profile(items) { makePage(); }
    void makePage()
    {
        // The options are loaded into the core object before the page exists, so a test can
        // compare both sides straight after construction. Some values, such as g4_p, reach the
        // core object only this way, because accept does not set them.
        profile.core->tabgcodes_init();
        page = std::make_unique<K2TabGCodes>();
        // The first show fills the controls from the stored items. A page that was only
        // constructed has nothing to write back, as acceptNeverShown() checks.
        page->show();
    }
    void reload()
    {
        // The page goes first, while the core object it was shown over still exists;
        // profile.reload() then replaces that object. Any reference to the page or the core object
        // taken before this call must not be used after it.
        page.reset();
        profile.reload();
        makePage();
    }
    // The pointer is borrowed from `profile` and is good until the next reload().
    ZelCNC *core() const { return profile.core.get(); }
    QString option(const char *name) const
    {
        return profile.attribute(QStringLiteral("cnc-controller-g-codes-options"),
                                 QLatin1String(name));
    }
    double value(const QString &name) const
    {
        // -12345 stands for "no such item". Zero would not do, because singleSDefault() has to
        // tell an options item of value 0 from one that was never made.
        KXmlItem *item = core()->getItem(name);
        return item ? item->Value : -12345;
    }

    // `profile` is declared before `page` so that it is constructed first and destroyed last; the
    // page never outlives the core object under it.
    SettingsPageRig profile;
    std::unique_ptr<K2TabGCodes> page;
};

// The interpreter items hold list indexes, not G numbers: distance mode 0 becomes 90 in variable
// 4003, and linear unit 1 becomes 20 in variable 4006. thc-delay is the attribute that accept has
// to carry through untouched. Changing a value here affects nearly all tests, above all the round
// trip, which relies on choosing something different for each control.
const QByteArray StoredGCodes =
    "<value name=\"cnc-controller-g-codes-options\" auto-reload=\"yes\" "
    "camera-preprocessor=\"no\" camera-preprocessor-z=\"22.5\" g76-fusion=\"yes\" "
    "g18-g19-ignore=\"no\" g18-switch-g2-g3=\"yes\" g19-switch-g2-g3=\"no\" "
    "g23-circle-distance=\"0.02\" g83-slow-down-length=\"1.5\" g4-p=\"1\" "
    "g76-thread-pitch=\"2\" m50=\"2\" g59=\"1\" m6=\"1\" g96-cs-speed=\"0\" "
    "tool-number-checkup=\"1\" thc-delay=\"0.4\">0</value>\n"
    "<text-value name=\"cnc-language-single-s-code-accepted\">no</text-value>\n"
    "<value name=\"cnc-g-codes-interpreter-default-distance-mode\">0</value>\n"
    "<value name=\"cnc-g-codes-interpreter-default-arc-mode\">1</value>\n"
    "<value name=\"cnc-g-codes-interpreter-feed-rate-unit\">1</value>\n"
    "<value name=\"cnc-g-codes-interpreter-rotate-rate-unit\">1</value>\n"
    "<value name=\"cnc-g-codes-interpreter-default-linear-unit\">1</value>\n"
    "<value name=\"cnc-g-codes-interpreter-default-angular-unit\">2</value>\n"
    "<value name=\"cnc-gvariable-7696\">1</value>";

} // namespace

// Every test builds its own GCodesRig, so no profile, core object or page state passes from one
// test to the next and their order does not matter.
class TstK2TabGCodes : public QObject
{
    Q_OBJECT

private slots:
    void storedItemsFillThePage();
    void distanceMode_data();
    void distanceMode();
    void badInput_data();
    void badInput();
    void linearUnitOutsideTheList();
    void singleSDefault();
    void roundTripThroughTheLoad();
    void filledOnlyOnce();
    void acceptNeverShown();
};

// Nothing is accepted here. The page and the core object each read the same items, and the test
// compares both with the stored text, so a difference between the two readers shows up.
void TstK2TabGCodes::storedItemsFillThePage()
{
    GCodesRig rig(StoredGCodes);
    const K2TabGCodes &page = *rig.page;
    const gcodes_option_t &o = rig.core()->gcodes_option;
    // This box follows the item cnc-gvariable-7696, not an attribute of the options item: the
    // stored 1 checks it.
    QVERIFY(page.ignoreFeed->isChecked());
    QVERIFY(page.autoReload->isChecked());
    QVERIFY(!page.cameraPreprocessor->isChecked());
    QCOMPARE(page.cameraZ->text(), QStringLiteral("22.5"));
    // The casts here and below give QCOMPARE two operands of one type, which it requires.
    QCOMPARE(double(o.camera_preprocessor_z), 22.5);
    QVERIFY(page.g76Fusion->isChecked());
    QVERIFY(page.g18Switch->isChecked());
    QVERIFY(!page.g19Switch->isChecked());
    QCOMPARE(page.circleDistance->text(), QStringLiteral("0.02"));
    QCOMPARE(double(o.g23_circle_distance), 0.02);
    QCOMPARE(page.slowDownLength->text(), QStringLiteral("1.5"));
    QCOMPARE(double(o.g83_slow_down_length), 1.5);
    QCOMPARE(page.g4PUnit->currentIndex(), 1);
    QCOMPARE(page.g76PitchUnit->currentIndex(), 2);
    QCOMPARE(page.m50Meaning->currentIndex(), 2);
    QCOMPARE(int(o.m50), 2);
    QCOMPARE(page.g59Meaning->currentIndex(), 1);
    QCOMPARE(page.m6Meaning->currentIndex(), 1);
    QCOMPARE(page.g96SpeedUnit->currentIndex(), 0);
    QCOMPARE(int(o.g96_cs_speed), 0);
    QVERIFY(page.toolNumberCheck->isChecked());
    // Box and field have the same sense in spite of the field's name: a checked box goes with 1,
    // and the round trip shows 0 for an unchecked one.
    QCOMPARE(o.tool_number_checkup_ignore, 1);
    QVERIFY(!page.singleS->isChecked());
    QVERIFY(!rig.core()->single_s_code_accepted);
    QCOMPARE(page.distanceMode->currentIndex(), 0);
    // The stored index 0 has two effects in the core object, the G number 90 in variable 4003 and
    // the absolute flag, and they have to agree.
    QCOMPARE(rig.core()->getFVariable(4003), 90.0);
    QVERIFY(bool(rig.core()->gstate_absolute));
    QCOMPARE(page.arcMode->currentIndex(), 1);
    // The load sets the default and the mode in force together, so the stored choice holds without
    // any G-code being run.
    QCOMPARE(rig.core()->default_arc_mode, 1);
    QCOMPARE(rig.core()->current_arc_mode, 1);
    QCOMPARE(page.feedUnit->currentIndex(), 1);
    QCOMPARE(rig.core()->getFVariable(7003), 1.0);
    QCOMPARE(page.rotaryFeedUnit->currentIndex(), 1);
    QCOMPARE(rig.core()->getFVariable(7004), 1.0);
    QCOMPARE(page.linearUnit->currentIndex(), 1);
    QCOMPARE(rig.core()->getFVariable(4006), 20.0);
    QCOMPARE(page.angularUnit->currentIndex(), 2);
    QCOMPARE(rig.core()->angularUnit, 2);
}

void TstK2TabGCodes::distanceMode_data()
{
    // `index` is the list entry to choose, `variable` the G number expected in 4003 and `absolute`
    // the flag that belongs to it. The rig starts at index 0, so the first row changes the mode
    // and the second accepts it unchanged.
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("variable");
    QTest::addColumn<bool>("absolute");
    QTest::newRow("G91/Incremental") << 1 << 91.0 << false;
    QTest::newRow("G90/Absolute") << 0 << 90.0 << true;
}

void TstK2TabGCodes::distanceMode()
{
    QFETCH(int, index);
    QFETCH(double, variable);
    QFETCH(bool, absolute);
    GCodesRig rig(StoredGCodes);
    rig.page->distanceMode->setCurrentIndex(index);
    // One accept has to update three places: the item gets the list index, variable 4003 the G
    // number and gstate_absolute the flag. For index 1 that is 1, 91 and false.
    rig.page->accept();
    QCOMPARE(rig.value("cnc-g-codes-interpreter-default-distance-mode"), double(index));
    QCOMPARE(rig.core()->getFVariable(4003), variable);
    QCOMPARE(bool(rig.core()->gstate_absolute), absolute);
}

void TstK2TabGCodes::badInput_data()
{
    // `field` names the edit to type into, and an empty one means that nothing is typed, so the
    // row tests what the load made of `items`. `stored` is the attribute text after accept, and
    // `core` the number in force, or the list index in the g4-p row.
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("core");
    // An empty distance is replaced by 1.e-9 in the attribute and in the core object, while the
    // edit itself stays empty.
    QTest::newRow("empty circle distance") << StoredGCodes << "circle"
                                           << ""
                                           << "g23-circle-distance"
                                           << "1.e-9" << 1e-9;
    // The blanks are stored as typed and the number still reads as 0.05. Camera Z differs: its
    // blanks are removed before storing.
    QTest::newRow("circle distance in mm") << StoredGCodes << "circle"
                                           << " 0.05 "
                                           << "g23-circle-distance"
                                           << " 0.05 " << 0.05;
    // The text is read as a whole or not at all: "2mm" gives 0 and not 2, yet the attribute keeps
    // what was typed.
    QTest::newRow("slow-down length no number") << StoredGCodes << "slow"
                                                << "2mm"
                                                << "g83-slow-down-length"
                                                << "2mm" << 0.0;
    // Camera Z does not keep unreadable text. The fallback 19.95 takes its place in the attribute,
    // in the core object and in the edit.
    QTest::newRow("camera Z no number") << StoredGCodes << "camera"
                                        << "high"
                                        << "camera-preprocessor-z"
                                        << "19.95" << 19.95;
    QTest::newRow("camera Z blanks simplified") << StoredGCodes << "camera"
                                                << "  18.5 "
                                                << "camera-preprocessor-z"
                                                << "18.5" << 18.5;
    QTest::newRow("no camera Z stored")
        << QByteArray("<value name=\"cnc-controller-g-codes-options\" g4-p=\"1\">0</value>") << ""
        << ""
        << "camera-preprocessor-z"
        << "19.95" << 19.95;
    // "x" is no index, so the box stays on entry 0 and accept writes that entry back, turning the
    // stored "x" into "0".
    QTest::newRow("g4-p x leaves the first entry")
        << QByteArray("<value name=\"cnc-controller-g-codes-options\" g4-p=\"x\">0</value>") << ""
        << ""
        << "g4-p"
        << "0" << 0.0;
}

void TstK2TabGCodes::badInput()
{
    QFETCH(QByteArray, items);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, attribute);
    QFETCH(QString, stored);
    QFETCH(double, core);
    GCodesRig rig(items);
    K2TabGCodes &page = *rig.page;
    QLineEdit *edit = field == "circle"   ? page.circleDistance
                      : field == "slow"   ? page.slowDownLength
                      : field == "camera" ? page.cameraZ
                                          : nullptr;
    if (edit)
        edit->setText(typed);
    rig.page->accept();
    QCOMPARE(rig.option(attribute.toLatin1().constData()), stored);
    const gcodes_option_t &o = rig.core()->gcodes_option;
    // The g4-p row looks at the page's box because accept only stores that unit and leaves the
    // core object's g4_p as loaded.
    const double kept = attribute == "g23-circle-distance"    ? double(o.g23_circle_distance)
                        : attribute == "g83-slow-down-length" ? double(o.g83_slow_down_length)
                        : attribute == "camera-preprocessor-z"
                            ? double(o.camera_preprocessor_z)
                            : double(page.g4PUnit->currentIndex());
    QCOMPARE(kept, core);
    // The circle distance edit keeps what was typed; camera Z shows its fallback.
    if (field == "circle")
        QCOMPARE(page.circleDistance->text(), typed);
    // Comparing doubles with == works here because both sides come from the same literal 19.95; it
    // picks out the fallback rows and leaves out the one that expects 18.5.
    if (attribute == "camera-preprocessor-z" && core == 19.95)
        QCOMPARE(page.cameraZ->text(), stored);
}

void TstK2TabGCodes::linearUnitOutsideTheList()
{
    // A unit outside the list selects no entry. The page's 0.1 goes through the length unit
    // variable's effect, which takes only G20 or G21 and replaces anything else by the
    // builder's "default-linear-unit"; the load stored 0.1 itself, which the page's equal
    // write leaves.
    GCodesRig rig("<value name=\"cnc-g-codes-interpreter-default-linear-unit\">2</value>\n"
                  "<value name=\"default-linear-unit\">21</value>");
    QCOMPARE(rig.page->linearUnit->currentIndex(), -1);
    QCOMPARE(rig.core()->getFVariable(4006), 0.1);
    // The variable is moved off 0.1 so that accept's write of 0.1 is a change and the effect runs.
    // The 21 that follows comes from default-linear-unit, neither from the page nor from the 20
    // set here.
    rig.core()->setGVariable(4006, 20);
    rig.page->accept();
    QCOMPARE(rig.core()->getFVariable(4006), 21.0);
    rig.page->linearUnit->setCurrentIndex(1);
    rig.page->accept();
    QCOMPARE(rig.core()->getFVariable(4006), 20.0);
    QCOMPARE(rig.value("cnc-g-codes-interpreter-default-linear-unit"), 1.0);
}

void TstK2TabGCodes::singleSDefault()
{
    GCodesRig rig;
    QVERIFY(rig.page->singleS->isChecked());
    QVERIFY(rig.core()->single_s_code_accepted);
    // The default has to appear in plain decimal form. The same text goes into the attribute on
    // accept, so an exponent form such as 1e-05 would change the stored profile.
    QCOMPARE(rig.page->circleDistance->text(), QStringLiteral("0.00001"));
    QCOMPARE(double(rig.core()->gcodes_option.g23_circle_distance), 0.00001);
    rig.page->accept();
    KXmlItem *item = rig.core()->getItem(QStringLiteral("cnc-language-single-s-code-accepted"));
    QVERIFY(item);
    QCOMPARE(item->TextValue, QStringLiteral("yes"));
    // Accept made the options item, value 0.
    QCOMPARE(rig.value("cnc-controller-g-codes-options"), 0.0);
    QCOMPARE(rig.option("g23-circle-distance"), QStringLiteral("0.00001"));
}

void TstK2TabGCodes::roundTripThroughTheLoad()
{
    GCodesRig rig(StoredGCodes);
    K2TabGCodes &page = *rig.page;
    // Each control gets a value that differs from the stored one, for example m50 from 2 to 1 and
    // the linear unit from 1 to 0. A control that accept or the load skipped would therefore show
    // its old value in the checks below.
    page.ignoreFeed->setChecked(false);
    page.autoReload->setChecked(false);
    page.cameraPreprocessor->setChecked(true);
    page.cameraZ->setText(QStringLiteral("18.25"));
    page.g76Fusion->setChecked(false);
    page.g18g19Ignore->setChecked(true);
    page.g18Switch->setChecked(false);
    page.g19Switch->setChecked(true);
    page.circleDistance->setText(QStringLiteral("0.005"));
    page.slowDownLength->setText(QStringLiteral("2.5"));
    page.g4PUnit->setCurrentIndex(0);
    page.g76PitchUnit->setCurrentIndex(1);
    page.m50Meaning->setCurrentIndex(1);
    page.g59Meaning->setCurrentIndex(0);
    page.m6Meaning->setCurrentIndex(0);
    page.g96SpeedUnit->setCurrentIndex(1);
    page.toolNumberCheck->setChecked(false);
    page.singleS->setChecked(true);
    page.distanceMode->setCurrentIndex(1);
    page.arcMode->setCurrentIndex(0);
    page.feedUnit->setCurrentIndex(0);
    page.rotaryFeedUnit->setCurrentIndex(0);
    page.linearUnit->setCurrentIndex(0);
    page.angularUnit->setCurrentIndex(1);
    page.accept();
    // What the page applied at once.
    const gcodes_option_t applied = rig.core()->gcodes_option;
    // The G4 P and G76 pitch units are only stored: the core object keeps the loaded ones.
    QCOMPARE(applied.g4_p, 1.0);
    QCOMPARE(applied.g76_thread_pitch, 2.0);
    QCOMPARE(rig.core()->getFVariable(7696), 0.0);
    QCOMPARE(rig.core()->getFVariable(4003), 91.0);
    QCOMPARE(rig.core()->getFVariable(4006), 21.0);
    QCOMPARE(rig.core()->getFVariable(7003), 0.0);
    QCOMPARE(rig.core()->getFVariable(7004), 0.0);
    QCOMPARE(rig.option("thc-delay"), QStringLiteral("0.4"));

    // `page` refers to the old page and is dead from here on, so the checks use rig.page.
    // `applied` was copied by value and outlives the old core object.
    rig.reload();
    ZelCNC &cnc = *rig.core();
    // The load runs once more after the new page has been shown, so the values compared below are
    // the ones the saved items give.
    cnc.tabgcodes_init();
    const gcodes_option_t &o = cnc.gcodes_option;
    QCOMPARE(o.auto_reload, 0);
    QCOMPARE(int(o.camera_preprocessor), 1);
    QCOMPARE(double(o.camera_preprocessor_z), 18.25);
    QCOMPARE(int(o.g76_fusion), 0);
    QVERIFY(o.g18_g19_ignore);
    QVERIFY(!bool(o.g18_switch_g2_g3));
    QVERIFY(bool(o.g19_switch_g2_g3));
    QCOMPARE(double(o.g23_circle_distance), 0.005);
    QCOMPARE(double(o.g83_slow_down_length), 2.5);
    // The G4 P and G76 pitch units reach the core object only through the load.
    QCOMPARE(o.g4_p, 0.0);
    QCOMPARE(o.g76_thread_pitch, 1.0);
    QCOMPARE(int(o.m50), 1);
    QCOMPARE(o.g59, 0);
    QCOMPARE(int(o.m6), 0);
    QCOMPARE(int(o.g96_cs_speed), 1);
    QCOMPARE(o.tool_number_checkup_ignore, 0);
    // Equal to what the page applied.
    QCOMPARE(double(o.g23_circle_distance), double(applied.g23_circle_distance));
    QCOMPARE(int(o.m50), int(applied.m50));
    QCOMPARE(o.auto_reload, applied.auto_reload);
    QVERIFY(cnc.single_s_code_accepted);
    QCOMPARE(cnc.getFVariable(4003), 91.0);
    QCOMPARE(cnc.default_arc_mode, 0);
    QCOMPARE(cnc.current_arc_mode, 0);
    QCOMPARE(cnc.getFVariable(7003), 0.0);
    QCOMPARE(cnc.getFVariable(7004), 0.0);
    QCOMPARE(cnc.getFVariable(4006), 21.0);
    QCOMPARE(cnc.angularUnit, 1);
    QCOMPARE(cnc.getFVariable(7696), 0.0);
    QCOMPARE(rig.option("thc-delay"), QStringLiteral("0.4"));
    // The new page shows the saved choices.
    QCOMPARE(rig.page->distanceMode->currentIndex(), 1);
    QCOMPARE(rig.page->g76PitchUnit->currentIndex(), 1);
    QCOMPARE(rig.page->cameraZ->text(), QStringLiteral("18.25"));
    QVERIFY(!rig.page->ignoreFeed->isChecked());
}

void TstK2TabGCodes::filledOnlyOnce()
{
    GCodesRig rig(StoredGCodes);
    // Three different distances tell the cases apart: 0.02 was loaded, 0.1 is typed and 0.3 goes
    // into the item while the page is hidden. A second fill would show 0.3 and lose the user's
    // text.
    rig.page->circleDistance->setText(QStringLiteral("0.1"));
    rig.page->hide();
    rig.core()
        ->getItem(QStringLiteral("cnc-controller-g-codes-options"))
        ->setAttribute(QStringLiteral("g23-circle-distance"), QStringLiteral("0.3"));
    rig.page->show();
    QCOMPARE(rig.page->circleDistance->text(), QStringLiteral("0.1"));
}

void TstK2TabGCodes::acceptNeverShown()
{
    GCodesRig rig(StoredGCodes);
    // This replaces the rig's page, which was already shown, by one that never was. Its controls
    // are unfilled, so an accept that wrote them would overwrite the stored pitch unit 2.
    rig.page.reset(new K2TabGCodes);
    rig.page->accept();
    QCOMPARE(rig.option("g76-thread-pitch"), QStringLiteral("2"));
    rig.page->show();
    // The page is now filled and holds a real change, but it is hidden when accept runs, so the
    // stored 2 has to stay as well.
    rig.page->g76PitchUnit->setCurrentIndex(0);
    rig.page->hide();
    rig.page->accept();
    QCOMPARE(rig.option("g76-thread-pitch"), QStringLiteral("2"));
}

ZEL_TEST(TstK2TabGCodes)
#include "tst_k2tabgcodes.moc"
