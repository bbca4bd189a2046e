/*
 * Checks how a KXmlItem takes in a value, limits it and hands it on to its display, its mirror
 * item, a board or G-variable, the hot keys and the alarms. Most tests build a FakeCoreBase,
 * install it through ScopedCoreObject, parse an item from attribute strings, push in a value or
 * input word, and then compare what the fake and a RecordingDisplay have recorded. Table-driven
 * tests take their rows from the slot of the same name ending in _data. Settings that parsing
 * could overwrite are assigned after parseItem, and the fake has to be declared before its scope
 * object so that it outlives it.
 */
#include <core/kdisplaybase.h>
#include <core/kxmlitem.h>
#include <support/debugcollector.h>
#include <support/fakecorebase.h>
#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>
#include <limits>

// A display that records what it is asked to show.
class RecordingDisplay : public KDisplayBase
{
public:
    // Appends the pair instead of drawing it, so a test can check how often it was called, in what
    // order and with which force flag.
    void setValue(double value, bool force) override { calls.append({value, force}); }
    QVector<std::pair<double, bool>> calls;
};

// An item parsed from attributes, as the loaders make it.
static void parseItem(KXmlItem &item, const QStringList &attributes)
{
    // The item is emptied first so that nothing from an earlier use survives, and the attributes
    // must be in place before parseAttributes reads them. A field that a test sets by hand belongs
    // after this helper, or clear() may wipe it.
    item.clear();
    setItemAttributes(item, attributes);
    item.parseAttributes();
}

// The alarm and screen-message calls of the fake, one text each.
static QStringList alarmCalls(const FakeCoreBase &core)
{
    // The texts are grouped by kind: error calls first, then shown messages, then hidden ones. The
    // list therefore gives the order within one kind, but not the order between, say, a raise and
    // a show.
    QStringList calls;
    for (const auto &call : core.senErrorCalls)
        calls << QString("%1 %2").arg(call.second ? "raise" : "clear").arg(call.first);
    for (const auto &call : core.shownScreenMessages)
        calls << QString("show %1 %2").arg(call.first).arg(call.second);
    for (int number : core.clearedScreenMessages)
        calls << QString("hide %1").arg(number);
    return calls;
}

// Qt Test runs the private slots and calls a slot ending in _data to supply the rows for its
// partner. The tests share no members, so each one sets up its own items and, where it needs one,
// its own core.
class TstKXmlItemValues : public QObject
{
    Q_OBJECT

private slots:
    void clampsAndSkipsSmallChanges_data();
    void clampsAndSkipsSmallChanges();
    void steps_data();
    void steps();
    void mirrorLoopsEnd();
    void writeThrough_data();
    void writeThrough();
    void valueOutsideRangeNeverReachesBoard();
    void rangeAndStep_data();
    void rangeAndStep();
    void scaleFactor_data();
    void scaleFactor();
    void scaleFactorFollowsGVariable();
    void texts();
    void unitTexts_data();
    void unitTexts();
    void messageLanguages();
    void valueLookups();
    void wordChannels();
    void bitChannels_data();
    void bitChannels();
    void keyFollowsPreviousWordOfItsRange_data();
    void keyFollowsPreviousWordOfItsRange();
    void bitsHeldBackWhileNotConfigured();
    void channelsIgnoredOrUnknown();
    void sensorAlarms_data();
    void sensorAlarms();
    void sensorThroughInputWord();
};

// The item starts at 5 with limits 0 to 10. The stored column is what the item itself keeps, and
// passedOn is what its mirror and display receive; the two differ when the change is smaller than
// the deviation.
void TstKXmlItemValues::clampsAndSkipsSmallChanges_data()
{
    QTest::addColumn<double>("deviation");
    QTest::addColumn<double>("input");
    QTest::addColumn<double>("stored");
    QTest::addColumn<double>("passedOn");

    QTest::newRow("above maximum") << 1e-6 << 12.0 << 10.0 << 10.0;
    QTest::newRow("below minimum") << 1e-6 << -3.0 << 0.0 << 0.0;
    QTest::newRow("inside") << 1e-6 << 7.0 << 7.0 << 7.0;
    // The change of 1e-7 is under the deviation of 1e-6, so the item keeps 5, yet the new value is
    // still passed on. QCOMPARE on doubles tolerates a relative error of only about 1e-12, so it
    // does tell these two numbers apart.
    QTest::newRow("below deviation") << 1e-6 << 5.0000001 << 5.0 << 5.0000001;
    // 5, 5.5 and 0.5 are exact in binary, so the difference equals the deviation with no rounding.
    // The value is stored, which means only a strictly smaller change is dropped.
    QTest::newRow("exactly the deviation") << 0.5 << 5.5 << 5.5 << 5.5;
    QTest::newRow("just under the deviation") << 0.5 << 5.4 << 5.0 << 5.4;
    QTest::newRow("infinity") << 1e-6 << std::numeric_limits<double>::infinity() << 10.0 << 10.0;
}

// Sends one value through setValue and checks the three places it can end up: the item, the mirror
// and the display. The start value is written to the field directly, so the single display call
// counted below comes from setValue.
void TstKXmlItemValues::clampsAndSkipsSmallChanges()
{
    QFETCH(double, deviation);
    QFETCH(double, input);
    QFETCH(double, stored);
    QFETCH(double, passedOn);

    KXmlItem item(KXmlItem::cfg_doublespinbox);
    item.Minimum = 0;
    item.Maximum = 10;
    item.Deviation = deviation;
    item.Value = 5;
    KXmlItem mirror(KXmlItem::cfg_doublespinbox);
    item.setISlot(&mirror);
    RecordingDisplay display;
    item.Display = &display;

    item.setValue(input);
    QCOMPARE(item.Value, stored);
    QCOMPARE(mirror.Value, passedOn);
    QCOMPARE(display.calls.size(), 1);
    QCOMPARE(display.calls.at(0).first, passedOn);
    QCOMPARE(display.calls.at(0).second, false);
    // In each row the item counts as being at the passed-on value afterwards: either that value
    // was stored and the difference is 0, or the difference was too small to store, such as 0.4
    // against a deviation of 0.5.
    QCOMPARE(item.isSame(passedOn), std::fabs(passedOn - stored) < deviation);

    // setValue_ behaves alike.
    KXmlItem other(KXmlItem::cfg_doublespinbox);
    other.Minimum = 0;
    other.Maximum = 10;
    other.Deviation = deviation;
    other.Value = 5;
    other.setValue_(input);
    QCOMPARE(other.Value, stored);
}

// The stepAfter column is there because dec() may change Step itself, as the rows with step 0
// show.
void TstKXmlItemValues::steps_data()
{
    QTest::addColumn<bool>("up");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("result");
    QTest::addColumn<double>("stepAfter");

    QTest::newRow("inc to maximum") << true << 9.5 << 1.0 << 10.0 << 1.0;
    // 9 + 0.99999999999 ends 1e-11 short of the maximum. The result is expected to be the limit
    // itself, so that rounding errors in repeated steps do not leave the item just beside it.
    QTest::newRow("inc near maximum snaps")
        << true << 9.0 << 0.99999999999 << 10.0 << 0.99999999999;
    QTest::newRow("inc inside") << true << 2.0 << 0.5 << 2.5 << 0.5;
    QTest::newRow("dec to minimum") << false << 0.5 << 1.0 << 0.0 << 1.0;
    // dec() replaces a step of 0 by 1 and goes from 5 to 4, while inc() in the next row leaves
    // both the step and the value alone. A change that treats the two alike breaks one of these
    // rows.
    QTest::newRow("dec with step 0 sets step 1") << false << 5.0 << 0.0 << 4.0 << 1.0;
    QTest::newRow("inc with step 0 stays") << true << 5.0 << 0.0 << 5.0 << 0.0;
    // The step is subtracted with its sign, so 5 - (-2) gives 7.
    QTest::newRow("dec negative step goes up") << false << 5.0 << -2.0 << 7.0 << -2.0;
}

// Runs one inc() or dec() on an item bound to G-variable 100 and follows the result to the
// variable, the mirror and the display.
void TstKXmlItemValues::steps()
{
    QFETCH(bool, up);
    QFETCH(double, value);
    QFETCH(double, step);
    QFETCH(double, result);
    QFETCH(double, stepAfter);

    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    KXmlItem item(KXmlItem::cfg_doublespinbox);
    parseItem(item, {"name=cnc-gvariable-100", "min=0", "max=10"});
    // These fields are set after parseItem so that neither clear() nor the parsing of the range
    // and step can replace them.
    item.Value = value;
    item.Step = step;
    // The value moves by at most 2 in the table, so a step that was compared with this deviation
    // would be dropped and the stored value would not change.
    item.Deviation = 5; // steps do not use the deviation
    RecordingDisplay display;
    item.Display = &display;
    KXmlItem mirror(KXmlItem::cfg_doublespinbox);
    item.setISlot(&mirror);
    // -1 lies outside the item's range of 0 to 10, so finding it afterwards proves that nothing
    // was written.
    core.variables[100] = -1;

    up ? item.inc() : item.dec();
    QCOMPARE(item.Value, result);
    QCOMPARE(item.Step, stepAfter);
    // The variable is written only when the value really changed. In the row with step 0 the value
    // stays 5 and the variable keeps its -1.
    QCOMPARE(core.variables[100], result != value ? result : -1.0);
    QCOMPARE(mirror.Value, result);
    // The display is told once even when the value did not move, and with force set, whereas
    // setValue passes force as false.
    QCOMPARE(display.calls.size(), 1);
    QCOMPARE(display.calls.at(0).first, result);
    QCOMPARE(display.calls.at(0).second, true);
}

// Items can mirror themselves or each other, so a value handed on may come back to where it
// started. This test checks that such a round ends and that the next one can still run.
void TstKXmlItemValues::mirrorLoopsEnd()
{
    KXmlItem self(KXmlItem::cfg_doublespinbox);
    RecordingDisplay display;
    self.Display = &display;
    self.setISlot(&self);
    self.setValue(3);
    self.inc();
    QCOMPARE(self.Value, 4.0);
    // One call comes from setValue and one from inc(). The value returning through the item's own
    // mirror link must not reach the display a second time.
    QCOMPARE(display.calls.size(), 2);

    KXmlItem a(KXmlItem::cfg_doublespinbox);
    KXmlItem b(KXmlItem::cfg_doublespinbox);
    a.setISlot(&b);
    b.setISlot(&a);
    // With this limit b turns the 8 from a into 5. That 5 must not travel back to a, which keeps
    // 8. The later b.setValue(2) does reach a, so the block lasts only for the pass in progress.
    b.Maximum = 5;
    a.setValue(8);
    QCOMPARE(a.Value, 8.0);
    QCOMPARE(b.Value, 5.0);
    b.setValue(2);
    QCOMPARE(a.Value, 2.0);
    // A copy does not carry a pass in progress.
    KXmlItem copy(a);
    copy.setISlot(&copy);
    copy.setValue(1);
    QCOMPARE(copy.Value, 1.0);
}

// -1 in boardVariable or gVariable means that no write of that kind is expected, and sent is then
// unused. Board variables get whole numbers, with halves rounded away from zero: 2.5 becomes 3,
// -2.5 becomes -3 and 2.49 becomes 2.
void TstKXmlItemValues::writeThrough_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("boardVariable");
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("gVariable");

    QTest::newRow("board half up") << "cnc-variable-5" << 2.5 << 5 << 3 << -1;
    QTest::newRow("board half down") << "cnc-variable-5" << -2.5 << 5 << -3 << -1;
    // The number may follow a colon as well as a hyphen.
    QTest::newRow("board below half") << "cnc-variable:7" << 2.49 << 7 << 2 << -1;
    QTest::newRow("board variable 0 binds nothing") << "cnc-variable-0" << 2.0 << -1 << 0 << -1;
    QTest::newRow("malformed board number") << "cnc-variable-x" << 2.0 << -1 << 0 << -1;
    QTest::newRow("g-variable keeps fractions") << "cnc-gvariable-5000" << 1.25 << -1 << 0 << 5000;
    QTest::newRow("g-variable 0 binds nothing") << "cnc-gvariable-0" << 1.25 << -1 << 0 << -1;
    // The number after the separating hyphen is -3. The row makes sure that it is neither used as
    // an index nor taken as variable 3, which the test watches for this reason.
    QTest::newRow("negative g-variable") << "cnc-gvariable--3" << 1.25 << -1 << 0 << -1;
    QTest::newRow("unbound") << "feed" << 1.25 << -1 << 0 << -1;
}

// Parses an item with the given name, sets one value and checks both possible targets, so a write
// to the wrong one is noticed too.
void TstKXmlItemValues::writeThrough()
{
    QFETCH(QString, name);
    QFETCH(double, value);
    QFETCH(int, boardVariable);
    QFETCH(int, sent);
    QFETCH(int, gVariable);

    FakeCoreBase core;
    // These are the variables the names in the table could hit, rightly or by mistake. They start
    // at -7, a value that no row sends, so an unwanted write shows.
    for (int n : {0, 3, 5000})
        core.variables[n] = -7;
    ScopedCoreObject scope(&core);
    KXmlItem item(KXmlItem::cfg_doublespinbox);
    parseItem(item, {"name=" + name});
    item.setValue(value);

    if (boardVariable < 0) {
        QVERIFY(core.updateXmlCncVarCalls.isEmpty());
    } else {
        QCOMPARE(core.updateXmlCncVarCalls.size(), 1);
        QCOMPARE(core.updateXmlCncVarCalls.at(0).device, 2);
        QCOMPARE(core.updateXmlCncVarCalls.at(0).number, boardVariable);
        QCOMPARE(core.updateXmlCncVarCalls.at(0).value, sent);
    }
    for (int n : {0, 3, 5000})
        QCOMPARE(core.variables[n], n == gVariable ? value : -7.0);
    // The write goes without the side effects of setGVariable.
    QVERIFY(core.setGVariableCalls.isEmpty());
}

// Board writes must stay within the item's limits whatever is put in, including NaN and
// infinities, because an integer conversion of such values has no defined result.
void TstKXmlItemValues::valueOutsideRangeNeverReachesBoard()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    KXmlItem item(KXmlItem::cfg_doublespinbox);
    parseItem(item, {"name=cnc-variable-9", "min=0", "max=10", "step=inf"});
    // An infinite step is refused and 1 is used. Otherwise the first inc() would jump straight to
    // the maximum.
    QCOMPARE(item.Step, 1.0);

    // 1e9 is clamped and sends 10, NaN sends nothing, minus infinity sends 0, and inc() sends 1.
    // Assigning Value = 10 bypasses the write, and the last inc() stays at the maximum and so
    // sends nothing. That leaves 10, 0, 1.
    item.setValue(1e9);
    item.setValue(std::nan(""));
    item.setValue(-std::numeric_limits<double>::infinity());
    item.inc();
    item.Value = 10;
    item.inc();

    QVector<int> sent;
    for (const auto &call : core.updateXmlCncVarCalls)
        sent << call.value;
    QCOMPARE(sent, (QVector<int>{10, 0, 1}));
    QCOMPARE(item.Value, 10.0);
}

// The item starts with limits -8 to 8 and step 7. A limit that cannot be parsed keeps its old
// value, while a missing or unusable step becomes 1, so a step of 7 in the result means that it
// was left untouched. The factor column is what #VARC stands for in a step.
void TstKXmlItemValues::rangeAndStep_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("step");

    QTest::newRow("limits") << QStringList{"min=-2", "max=5.5"} << 2.0 << -2.0 << 5.5 << 1.0;
    QTest::newRow("malformed limits stay")
        << QStringList{"min=abc", "max=nan"} << 2.0 << -8.0 << 8.0 << 1.0;
    QTest::newRow("plain step") << QStringList{"step=0.25"} << 2.0 << -8.0 << 8.0 << 0.25;
    QTest::newRow("step times factor")
        << QStringList{"step=0.5*#VARC"} << 2.0 << -8.0 << 8.0 << 1.0;
    QTest::newRow("step is factor") << QStringList{"step=#VARC"} << 2.0 << -8.0 << 8.0 << 2.0;
    // The number is divided by the factor: 3 / 2 = 1.5.
    QTest::newRow("step by factor") << QStringList{"step=3/#VARC"} << 2.0 << -8.0 << 8.0 << 1.5;
    QTest::newRow("step not a number") << QStringList{"step=abc"} << 2.0 << -8.0 << 8.0 << 1.0;
    QTest::newRow("no step") << QStringList{} << 2.0 << -8.0 << 8.0 << 1.0;
    QTest::newRow("bad number times factor")
        << QStringList{"step=x*#VARC"} << 2.0 << -8.0 << 8.0 << 1.0;
    // Only a product, a quotient and the bare factor are understood. Another expression with #VARC
    // leaves the step at 7 instead of falling back to 1.
    QTest::newRow("other use of the factor keeps the step")
        << QStringList{"step=#VARC+1"} << 2.0 << -8.0 << 8.0 << 7.0;
    // A factor of 0 would make the quotient infinite, so the step falls back to 1.
    QTest::newRow("step by an uncalibrated factor")
        << QStringList{"step=3/#VARC"} << 0.0 << -8.0 << 8.0 << 1.0;
}

// Calls updateRange() directly rather than parseAttributes(), so the starting values set here are
// still there when the attributes are applied.
void TstKXmlItemValues::rangeAndStep()
{
    QFETCH(QStringList, attributes);
    QFETCH(double, factor);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, step);

    FakeCoreBase core;
    core.arcFactor = factor;
    ScopedCoreObject scope(&core);
    KXmlItem item(KXmlItem::cfg_doublespinbox);
    item.Minimum = -8;
    item.Maximum = 8;
    // No other row ends with 7, so a step that was kept cannot be confused with one that was
    // computed or defaulted.
    item.Step = 7;
    setItemAttributes(item, attributes);
    item.updateRange();
    QCOMPARE(item.Minimum, minimum);
    QCOMPARE(item.Maximum, maximum);
    QCOMPARE(item.Step, step);
}

// Variables 7, 8, 9 and 0 hold 3, 0, 4 and 100 in these rows, and factor is the value behind #VARC
// and #KCALIB. Text that gives no usable factor yields 1, which leaves a scaled value unchanged.
// The cached column is the state of KCached after the first call.
void TstKXmlItemValues::scaleFactor_data()
{
    QTest::addColumn<QString>("k");
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("cached");

    QTest::newRow("empty") << "" << 2.0 << 1.0 << false;
    QTest::newRow("constant") << "2.5" << 2.0 << 2.5 << true;
    QTest::newRow("not a number") << "abc" << 2.0 << 1.0 << true;
    QTest::newRow("arc factor") << "#VARC" << 2.0 << 2.0 << false;
    QTest::newRow("calibration factor") << "#KCALIB" << 2.0 << 2.0 << false;
    QTest::newRow("by arc factor") << "3/#VARC" << 2.0 << 1.5 << false;
    QTest::newRow("by uncalibrated arc factor") << "3/#VARC" << 0.0 << 1.0 << false;
    QTest::newRow("g-variable") << "#7" << 2.0 << 3.0 << true;
    QTest::newRow("malformed g-variable") << "#x" << 2.0 << 1.0 << false;
    QTest::newRow("inverse g-variable") << "1/#7" << 2.0 << 1.0 / 3.0 << false;
    // Variable 8 holds 0, so dividing by it is avoided and the factor is 1.
    QTest::newRow("inverse of a zero g-variable") << "1/#8" << 2.0 << 1.0 << false;
    QTest::newRow("product") << "#7*2" << 2.0 << 6.0 << true;
    // 2 * 3 * 4 = 24; the trailing star adds no further factor.
    QTest::newRow("product of two variables") << "2*#7*#9*" << 2.0 << 24.0 << true;
    // Only the 4 counts. Variable 0 holds 100 and would give 400 if it were used, and a factor of
    // 1e-12 would reduce the product to almost nothing.
    QTest::newRow("product skips variable 0 and tiny numbers")
        << "#0*1e-12*4*#16000" << 2.0 << 4.0 << true;
}

void TstKXmlItemValues::scaleFactor()
{
    QFETCH(QString, k);
    QFETCH(double, factor);
    QFETCH(double, expected);
    QFETCH(bool, cached);

    FakeCoreBase core;
    core.arcFactor = factor;
    core.variables[7] = 3;
    core.variables[8] = 0;
    core.variables[9] = 4;
    core.variables[0] = 100;
    ScopedCoreObject scope(&core);
    KXmlItem item(KXmlItem::cfg_doublespinbox);
    // In the empty row the attribute is left out altogether, so the default of 1 is tested for an
    // item without K.
    if (!k.isEmpty())
        item.setAttribute("K", k);
    QCOMPARE(item.getK(), expected);
    QCOMPARE(item.KCached, cached);
    // The second call has to agree with the first, since for cached rows it no longer takes the
    // same path through the attribute text.
    QCOMPARE(item.getK(), expected);
}

// A cached factor still has to follow the G-variables it names, so the cache cannot simply hold
// the finished number.
void TstKXmlItemValues::scaleFactorFollowsGVariable()
{
    FakeCoreBase core;
    core.variables[7] = 3;
    ScopedCoreObject scope(&core);
    KXmlItem product(KXmlItem::cfg_doublespinbox);
    product.setAttribute("K", QString("#7*2"));
    KXmlItem inverse(KXmlItem::cfg_doublespinbox);
    inverse.setAttribute("K", QString("1/#7"));
    QCOMPARE(product.getK(), 6.0);
    QCOMPARE(inverse.getK(), 1.0 / 3.0);

    // With variable 7 changed from 3 to 5 the cached product becomes 5 * 2 = 10, and the inverse,
    // which is not cached, becomes 1 / 5.
    core.variables[7] = 5;
    QCOMPARE(product.getK(), 10.0);
    QCOMPARE(inverse.getK(), 1.0 / 5.0);

    // A cached factor keeps its attribute until the item is reset.
    product.setAttribute("K", QString("4"));
    // The attribute now says 4, but the factor still comes from the cached form of "#7*2", which
    // is 5 * 2.
    QCOMPARE(product.getK(), 10.0);
    // clear() has to come before the new attribute is set: it drops the cached form, and the next
    // getK() reads the text again.
    product.clear();
    product.setAttribute("K", QString("4"));
    QCOMPARE(product.getK(), 4.0);
}

// getText() gives six significant digits and switches to an exponent for small numbers, so
// 35.76729767711003 becomes 35.7673.
void TstKXmlItemValues::texts()
{
    KXmlItem item(KXmlItem::cfg_doublespinbox);
    item.Value = 35.76729767711003;
    QCOMPARE(item.getText(), QString("35.7673"));
    item.Value = 8.1e-05;
    QCOMPARE(item.getText(), QString("8.1e-05"));

    // initValue stores its arguments as they are: 50 stays although the maximum is 10. The
    // separator at the start of the list text does not produce an empty first entry.
    item.initValue(50, 0, 10, 2, "P ", " S", KXmlItem::cfg_listbox, ";a;b");
    QCOMPARE(item.Value, 50.0);
    QCOMPARE(item.Maximum, 10.0);
    QCOMPARE(item.Step, 2.0);
    QCOMPARE(item.Prefix, QString("P "));
    QCOMPARE(item.Suffix, QString(" S"));
    QCOMPARE(int(item.InputType), int(KXmlItem::cfg_listbox));
    QCOMPARE(item.List, (QStringList{"a", "b"}));
}

// A text has only one kind of placeholder replaced, but all occurrences of that kind. This is why
// %accel% survives in the feed rows, yet is replaced twice where it stands alone.
void TstKXmlItemValues::unitTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("inch");
    QTest::addColumn<int>("feedUnit");
    QTest::addColumn<int>("rpm");
    QTest::addColumn<QString>("expected");

    const QString feed = "Feed %speed%, accel %accel%";
    QTest::newRow("metric per minute") << feed << 0 << 0 << 0 << "Feed mm/min, accel %accel%";
    QTest::newRow("metric per second") << feed << 0 << 1 << 0 << "Feed mm/sec, accel %accel%";
    QTest::newRow("metric per turn") << feed << 0 << 2 << 0 << "Feed mm/turn, accel %accel%";
    QTest::newRow("inch per minute") << feed << 1 << 0 << 0 << "Feed in/min, accel %accel%";
    QTest::newRow("inch per second") << feed << 1 << 1 << 0 << "Feed in/sec, accel %accel%";
    QTest::newRow("inch per turn") << feed << 1 << 2 << 0 << "Feed in/turn, accel %accel%";
    // A feed unit other than 0, 1 or 2 gives an empty unit rather than leaving the placeholder in
    // the text, and an error line is logged.
    QTest::newRow("unknown feed unit") << feed << 0 << 5 << 0 << "Feed , accel %accel%";
    // Angular speed depends on the rpm setting alone; the inch setting does not matter here.
    QTest::newRow("angular speed rpm") << "%aspeed%" << 1 << 0 << 1 << "rpm";
    QTest::newRow("angular speed degrees") << "%aspeed%" << 0 << 0 << 0 << "degree/s";
    QTest::newRow("inch acceleration") << "a %accel% %accel%" << 1 << 0 << 0 << "a in/s2 in/s2";
    QTest::newRow("metric acceleration") << "%accel%" << 0 << 0 << 0 << "mm/s2";
    QTest::newRow("angular acceleration") << "%aaccel%" << 1 << 0 << 0 << "degree/s2";
    QTest::newRow("inch length") << "%length% %length%" << 1 << 0 << 0 << "in in";
    QTest::newRow("metric length") << "%length%" << 0 << 0 << 0 << "mm";
    // The order in which the kinds are tried decides, not their position in the text: speed is
    // tried before length, so %length% stays although it comes first.
    QTest::newRow("first kind in order wins")
        << "%length% then %speed%" << 0 << 0 << 0 << "%length% then mm/min";
    QTest::newRow("no placeholder") << "plain" << 1 << 0 << 0 << "plain";
}

void TstKXmlItemValues::unitTexts()
{
    QFETCH(QString, text);
    QFETCH(int, inch);
    QFETCH(int, feedUnit);
    QFETCH(int, rpm);
    QFETCH(QString, expected);

    FakeCoreBase core;
    core.inch = inch;
    core.rpm = rpm;
    // The feed unit is read from this G-variable, while the inch and rpm settings come from the
    // core itself.
    core.variables[7003] = feedUnit;
    ScopedCoreObject scope(&core);
    KXmlItem item(KXmlItem::cfg_doublespinbox);
    item.Messages << text;
    item.MessageLanguages << "en";
    // The collector must exist before message() runs, because the error line is written during
    // that call.
    DebugCollector log;
    QCOMPARE(item.message(), expected);
    // The expected line names unit 5, the only unknown unit in the table. A row with another one
    // would need its own text here.
    if (feedUnit > 2)
        QCOMPARE(log.lines(), QStringList{"Error: Unknown Feed Rate Unit: 5"});
}

// Texts and languages are parallel lists: the entry at one index in Messages belongs to the same
// index in MessageLanguages. A language that is not listed falls back to the first text, and a
// call without an argument uses the core's language.
void TstKXmlItemValues::messageLanguages()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    KXmlItem item(KXmlItem::cfg_doublespinbox);
    // With no texts at all the result is an empty string, so the fallback to the first entry must
    // not index into an empty list.
    QCOMPARE(item.message("en"), QString());
    QCOMPARE(item.confirmMessage("en"), QString());

    item.Messages << "Length %length%"
                  << "Laenge %length%";
    item.MessageLanguages << "en"
                          << "de";
    QCOMPARE(item.message("fr"), QString("Length mm"));
    QCOMPARE(item.message("de"), QString("Laenge mm"));
    core.language = "de";
    QCOMPARE(item.message(), QString("Laenge mm"));
    // Without confirmation texts the message stands, its placeholders kept.
    QCOMPARE(item.confirmMessage(), QString("Laenge %length%"));
    QCOMPARE(item.confirmMessage("fr"), QString("Length %length%"));

    // As soon as confirmation texts exist they replace the message, with the same lookup: "de"
    // finds its own text and "it" falls back to the first.
    item.ConfirmMessages << "Sure?"
                         << "Sicher?";
    item.ConfirmLanguages << "en"
                          << "de";
    QCOMPARE(item.confirmMessage(), QString("Sicher?"));
    QCOMPARE(item.confirmMessage("it"), QString("Sure?"));
}

// getValue searches by Tag, while updateValue and updateTextValue search by the name attribute.
// All three go down into nested children, here root, then a, then b.
void TstKXmlItemValues::valueLookups()
{
    KXmlItem root(KXmlItem::cfg_doublespinbox);
    // The root has the tag being searched for, but the log below starts with "section": the search
    // compares the descendants and not the item it is called on.
    root.Tag = "speed";
    auto *a = new KXmlItem(KXmlItem::cfg_doublespinbox);
    a->Tag = "section";
    a->setAttribute("name", QString("a"));
    root.Children << a;
    auto *b = new KXmlItem(KXmlItem::cfg_doublespinbox);
    b->Tag = "speed";
    b->Value = 4.5;
    // Both 4.5 and the 7 stored later lie above this range of 0 to 1, so clamping on the way would
    // change the result.
    b->Minimum = 0;
    b->Maximum = 1;
    b->setAttribute("name", QString("b"));
    a->Children << b;

    double value = -1;
    DebugCollector log;
    QVERIFY(root.getValue("speed", value));
    QCOMPARE(value, 4.5);
    QCOMPARE(log.lines(), (QStringList{"speed ?? section", "speed ?? speed", "found value= 4.5"}));
    log.lines().clear();
    value = -1;
    QVERIFY(!root.getValue("feed", value));
    // A failed search leaves the caller's variable as it was.
    QCOMPARE(value, -1.0);
    QCOMPARE(log.lines().last(), QString("feed is not found"));

    // Direct stores: no clamping.
    QVERIFY(root.updateValue(7, "b"));
    QCOMPARE(b->Value, 7.0);
    QVERIFY(!root.updateValue(7, "c"));
    QVERIFY(root.updateTextValue("txt", "a"));
    QCOMPARE(a->TextValue, QString("txt"));
    QVERIFY(!root.updateTextValue("txt", "c"));
}

// Addresses of this kind take the whole word as their value, unlike the bit channels, which pick
// out a single bit.
void TstKXmlItemValues::wordChannels()
{
    FakeCoreBase core;
    core.controllerNotConfigured = true;
    ScopedCoreObject scope(&core);
    for (const QString address :
         {"adc-inputs", "thc-data", "dac-outputs", "pwm-outputs", "plc-proc", "thc-proc",
          "multidev-adc-inputs-1", "multidev-dac-outputs-1", "multidev-pwm-outputs-1",
          "hc-calibrated"}) {
        KXmlItem item(KXmlItem::cfg_doublespinbox);
        parseItem(item, {"type=display", "address=" + address});
        RecordingDisplay display;
        item.Display = &display;
        // Word channels are shown while the controller is not configured.
        item.setValue64(quint64(1) << 40 | 5);
        QCOMPARE(display.calls.size(), 1);
        QCOMPARE(display.calls.at(0).first, double(quint64(1) << 40 | 5));
        QCOMPARE(display.calls.at(0).second, false);
    }
}

// The words hold 64 bits each and the caller passes in the word for the item's range, so the bit
// tested is the number modulo 64: 70 is bit 6, 130 is bit 2 and 159 is bit 31.
void TstKXmlItemValues::bitChannels_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("inversion");
    QTest::addColumn<quint64>("word");
    QTest::addColumn<double>("shown");

    QTest::newRow("bit 3 set") << "inputs" << 3 << false << quint64(0x8) << 1.0;
    QTest::newRow("bit 3 clear") << "inputs" << 3 << false << quint64(0x7) << 0.0;
    QTest::newRow("bit 3 set, inverted") << "outputs" << 3 << true << quint64(0x8) << 0.0;
    QTest::newRow("bit 63") << "thc-status" << 63 << false << (quint64(1) << 63) << 1.0;
    QTest::newRow("bit 70 is bit 6") << "inputs" << 70 << false << quint64(0x40) << 1.0;
    // All bits except bit 6 are set, so picking any other bit of the word would show 1.
    QTest::newRow("bit 70 not bit 70") << "inputs" << 70 << false << ~quint64(0x40) << 0.0;
    QTest::newRow("bit 130 is bit 2") << "multidev-inputs-1" << 130 << false << quint64(0x4) << 1.0;
    QTest::newRow("bit 159 is bit 31")
        << "multidev-outputs-1" << 159 << false << (quint64(1) << 31) << 1.0;
}

// Sends one word to a parsed LED item and expects exactly one unforced display call with 0 or 1,
// after inversion.
void TstKXmlItemValues::bitChannels()
{
    QFETCH(QString, address);
    QFETCH(int, number);
    QFETCH(bool, inversion);
    QFETCH(quint64, word);
    QFETCH(double, shown);

    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    KXmlItem item(KXmlItem::cfg_doublespinbox);
    parseItem(item, {"type=led", "address=" + address, "number=" + QString::number(number),
                     inversion ? "inversion=yes" : "inversion=no"});
    RecordingDisplay display;
    item.Display = &display;
    item.setValue64(word);
    QCOMPARE(display.calls.size(), 1);
    QCOMPARE(display.calls.at(0).first, shown);
    QCOMPARE(display.calls.at(0).second, false);
}

// The range is the number divided by 64 and the bit is the remainder: 70 = 1 * 64 + 6 and 130 = 2
// * 64 + 2.
void TstKXmlItemValues::keyFollowsPreviousWordOfItsRange_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("bit");

    QTest::newRow("bit 5") << 5 << 0 << 5;
    QTest::newRow("bit 70") << 70 << 1 << 6;
    QTest::newRow("bit 130") << 130 << 2 << 2;
}

// A key reports changes, not states: the new bit is compared with the same bit of the core's
// previous word for that range, and the hot key is called only if they differ.
void TstKXmlItemValues::keyFollowsPreviousWordOfItsRange()
{
    QFETCH(int, number);
    QFETCH(int, range);
    QFETCH(int, bit);

    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    KXmlItem key(KXmlItem::cfg_doublespinbox);
    parseItem(key, {"type=key", "address=inputs", "number=" + QString::number(number)});
    const quint64 mask = quint64(1) << bit;

    // The same bit of the other words is set: only the word of the item's range counts.
    for (int r = 0; r < 3; ++r)
        core.previousInputs[r] = r == range ? 0 : mask;
    key.setValue64(mask);
    QCOMPARE(core.hotKeyCalls.size(), 1);
    QCOMPARE(core.hotKeyCalls.at(0).first, &key);
    QCOMPARE(core.hotKeyCalls.at(0).second, 1);

    // Unchanged against the previous word: nothing.
    core.previousInputs[range] = mask;
    key.setValue64(mask);
    QCOMPARE(core.hotKeyCalls.size(), 1);

    // Released, inverted: the state is the inverted bit.
    key.Inversion = true;
    // The previous word still has the bit set, so 0 is a change. The inverted bit gives state 1,
    // and the second call therefore carries 1 although the input went low.
    key.setValue64(0);
    QCOMPARE(core.hotKeyCalls.size(), 2);
    QCOMPARE(core.hotKeyCalls.at(1).second, 1);
}

// Until the controller is configured, input bits must not light an LED, trigger a key or raise an
// alarm. Word channels differ here: they are shown in that state.
void TstKXmlItemValues::bitsHeldBackWhileNotConfigured()
{
    FakeCoreBase core;
    core.controllerNotConfigured = true;
    ScopedCoreObject scope(&core);
    KXmlItem led(KXmlItem::cfg_doublespinbox);
    parseItem(led, {"type=led", "address=inputs", "number=1"});
    RecordingDisplay display;
    led.Display = &display;
    KXmlItem key(KXmlItem::cfg_doublespinbox);
    parseItem(key, {"type=key", "address=inputs", "number=1"});
    KXmlItem sensor(KXmlItem::cfg_doublespinbox);
    parseItem(sensor, {"type=info", "name=sensor-coolant", "address=inputs", "number=1"});

    // 0x2 is bit 1, the number that all three items are bound to.
    led.setValue64(0x2);
    key.setValue64(0x2);
    sensor.setValue64(0x2);
    QVERIFY(display.calls.isEmpty());
    QVERIFY(core.hotKeyCalls.isEmpty());
    QVERIFY(core.senErrorCalls.isEmpty());

    core.controllerNotConfigured = false;
    // The word has to be sent again. The one held back is not delivered later, so exactly one call
    // is recorded.
    led.setValue64(0x2);
    QCOMPARE(display.calls.size(), 1);
}

// All the items here share one display, and the single check at the end proves that none of them
// reached it.
void TstKXmlItemValues::channelsIgnoredOrUnknown()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    RecordingDisplay display;

    KXmlItem disabled(KXmlItem::cfg_doublespinbox);
    parseItem(disabled, {"type=led", "address=inputs", "number=1", "enabled=no"});
    disabled.Display = &display;
    disabled.setValue64(0x2);

    KXmlItem untyped(KXmlItem::cfg_doublespinbox);
    untyped.Display = &display;
    KXmlItem nonIo(KXmlItem::cfg_doublespinbox);
    parseItem(nonIo, {"type=spinbox", "address=inputs"});
    nonIo.Display = &display;
    {
        // The collector lives only in this block, so the log holds just the two lines of the items
        // whose type has no channel: -1 for an item that was never parsed and 11 for the spinbox.
        DebugCollector log;
        untyped.setValue64(1);
        nonIo.setValue64(1);
        QCOMPARE(log.lines(), (QStringList{"KXmlItem::setValue64(): Unknown plcType(): -1",
                                           "KXmlItem::setValue64(): Unknown plcType(): 11"}));
    }

    // Bit numbers outside the input words show nothing.
    for (const QString number : {"-1", "160", "1000"}) {
        KXmlItem led(KXmlItem::cfg_doublespinbox);
        parseItem(led, {"type=led", "address=inputs", "number=" + number});
        led.Display = &display;
        led.setValue64(~quint64(0));
    }
    QVERIFY(display.calls.isEmpty());
}

// The variable column names a G-variable that is set to 1, with 0 for none, and state is passed
// straight to updateShowInfo. Switching a sensor off, by variable or by enabled=no, stops an alarm
// from being raised but not from being cleared, so an alarm already up can still go away.
void TstKXmlItemValues::sensorAlarms_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<int>("variable");
    QTest::addColumn<quint64>("state");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("limit raises") << QStringList{"name=sensor-end-x-pos"} << 0 << quint64(1)
                                  << QStringList{"raise 0"};
    QTest::newRow("limit off by 5521")
        << QStringList{"name=sensor-end-x-pos"} << 5521 << quint64(1) << QStringList{};
    QTest::newRow("limit disabled")
        << QStringList{"name=sensor-end-x-pos", "enabled=no"} << 0 << quint64(1) << QStringList{};
    QTest::newRow("limit clears regardless") << QStringList{"name=sensor-end-x-pos", "enabled=no"}
                                             << 5521 << quint64(0) << QStringList{"clear 0"};
    // Any state other than 0 counts as active, not only 1.
    QTest::newRow("limit c-neg") << QStringList{"name=sensor-end-c-neg"} << 0 << quint64(2)
                                 << QStringList{"raise 30"};
    // An axis that is not known gives neither an alarm nor a message, although the name starts
    // like a limit sensor.
    QTest::newRow("unknown limit")
        << QStringList{"name=sensor-end-q"} << 0 << quint64(1) << QStringList{};
    QTest::newRow("servo y2") << QStringList{"name=sensor-servo-not-ready-y2"} << 0 << quint64(1)
                              << QStringList{"raise 24"};
    QTest::newRow("servo y2 clears") << QStringList{"name=sensor-servo-not-ready-y2"} << 0
                                     << quint64(0) << QStringList{"clear 24"};
    QTest::newRow("unknown servo")
        << QStringList{"name=sensor-servo-not-ready-q"} << 0 << quint64(1) << QStringList{};
    QTest::newRow("spindle") << QStringList{"name=sensor-spindle-not-ready"} << 0 << quint64(1)
                             << QStringList{"raise 23"};
    QTest::newRow("spindle clears") << QStringList{"name=sensor-spindle-not-ready"} << 0
                                    << quint64(0) << QStringList{"clear 23"};
    // The name is matched by its beginning, so the suffix still leads to alarm 23 and the item's
    // own number 4 is not used for a message. Raising and clearing must match in the same way, or
    // the alarm would stay up.
    QTest::newRow("longer spindle name raises")
        << QStringList{"name=sensor-spindle-not-ready-2", "number=4"} << 0 << quint64(1)
        << QStringList{"raise 23"};
    QTest::newRow("longer spindle name clears its alarm")
        << QStringList{"name=sensor-spindle-not-ready-2", "number=4"} << 0 << quint64(0)
        << QStringList{"clear 23"};
    QTest::newRow("tip shock") << QStringList{"name=sensor-tip-shock"} << 0 << quint64(1)
                               << QStringList{"raise 6"};
    QTest::newRow("tip shock off by 5529")
        << QStringList{"name=sensor-tip-shock"} << 5529 << quint64(1) << QStringList{};
    QTest::newRow("tip shock clears regardless")
        << QStringList{"name=sensor-tip-shock2"} << 5529 << quint64(0) << QStringList{"clear 47"};
    // Here the longer name is a sensor of its own with alarm 47, so it must not be taken for
    // sensor-tip-shock, which has alarm 6.
    QTest::newRow("tip shock 2") << QStringList{"name=sensor-tip-shock2"} << 0 << quint64(1)
                                 << QStringList{"raise 47"};
    QTest::newRow("coolant") << QStringList{"name=sensor-coolant"} << 0 << quint64(1)
                             << QStringList{"raise 14"};
    QTest::newRow("air") << QStringList{"name=sensor-air-pressure"} << 0 << quint64(1)
                         << QStringList{"raise 15"};
    QTest::newRow("oxygen") << QStringList{"name=sensor-oxygene-pressure"} << 0 << quint64(1)
                            << QStringList{"raise 16"};
    QTest::newRow("emergency stop")
        << QStringList{"name=sensor-emergency-stop"} << 0 << quint64(1) << QStringList{"raise 17"};
    QTest::newRow("gas") << QStringList{"name=sensor-gas-pressure"} << 0 << quint64(0)
                         << QStringList{"clear 19"};
    QTest::newRow("safety switch")
        << QStringList{"name=sensor-safety-switch"} << 0 << quint64(1) << QStringList{"raise 21"};
    QTest::newRow("short circuit") << QStringList{"name=sensor-motor-short-circuit"} << 0
                                   << quint64(1) << QStringList{"raise 22"};
    QTest::newRow("servo alarm") << QStringList{"name=sensor-servo-alarm"} << 0 << quint64(1)
                                 << QStringList{"raise 31"};
    // A sensor name without a fixed alarm uses the item's number and message text instead, and
    // removes that message when the state returns to 0.
    QTest::newRow("other sensor shows its message")
        << QStringList{"name=sensor-door", "number=5"} << 0 << quint64(1)
        << QStringList{"show 5 Door open"};
    QTest::newRow("other sensor removes its message")
        << QStringList{"name=sensor-door", "number=5"} << 0 << quint64(0) << QStringList{"hide 5"};
    QTest::newRow("not a sensor") << QStringList{"name=door", "number=5"} << 0 << quint64(1)
                                  << QStringList{};
}

// Calls updateShowInfo directly, without a channel or bit number, and compares the full list of
// calls, so an extra alarm or message fails as well.
void TstKXmlItemValues::sensorAlarms()
{
    QFETCH(QStringList, attributes);
    QFETCH(int, variable);
    QFETCH(quint64, state);
    QFETCH(QStringList, calls);

    FakeCoreBase core;
    if (variable > 0)
        core.variables[variable] = 1;
    ScopedCoreObject scope(&core);
    KXmlItem item(KXmlItem::cfg_doublespinbox);
    parseItem(item, attributes);
    // Added after parseItem, since clear() would otherwise run after it. The text is present in
    // all rows but appears only where a message is shown.
    item.Messages << "Door open";
    item.MessageLanguages << "en";
    item.updateShowInfo(state);
    QCOMPARE(alarmCalls(core), calls);
}

// Covers the whole path from an input word through bit selection and inversion to the alarm, which
// the table above skips.
void TstKXmlItemValues::sensorThroughInputWord()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    KXmlItem item(KXmlItem::cfg_doublespinbox);
    parseItem(item, {"type=info", "name=sensor-end-x-pos", "address=inputs", "number=3"});
    // 0x8 is bit 3, the item's number, so the first word raises the alarm and the following 0x0
    // clears it.
    item.setValue64(0x8);
    item.setValue64(0x0);
    QCOMPARE(alarmCalls(core), (QStringList{"raise 0", "clear 0"}));

    // An inverted input is active while its bit is clear.
    core.senErrorCalls.clear();
    // The same word 0x0 that cleared the alarm before now raises it, because the inversion is
    // applied before the state reaches the alarm logic.
    item.Inversion = true;
    item.setValue64(0x0);
    QCOMPARE(alarmCalls(core), QStringList{"raise 0"});
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the generated
// moc code has to be included here, after the class, for its meta-object to be defined.
ZEL_TEST(TstKXmlItemValues)
#include "tst_kxmlitem_values.moc"
