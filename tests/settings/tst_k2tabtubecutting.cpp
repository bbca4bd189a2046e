// The tube cutting page "Tube Cutting": the mode and sizes every show takes from the
// G-variables, what accept writes to the items and G-variables and in which order, and the
// tube axis the core object rescales from them (X and Y at 400 and 320 steps per mm).
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <settings/k2tabtubecutting.h>
#include <support/zeltestregistry.h>

#include <QLineEdit>
#include <QLocale>
#include <QtTest>
#include <memory>

namespace
{

// The settings core that records each G-variable written with side effects, and what its item
// held at that moment.
class TubeCore : public SettingsPageCore
{
public:
    using ZelCNC::setGVariable;
    // The item is looked up before the call goes on to the base, so the log holds what was stored
    // at the moment the variable was written. If the page wrote a variable before its item, the
    // entry would show the item's old value, or "none" where there is no item yet.
    void setGVariable(int n, double value) override
    {
        KXmlItem *item = getItem(QStringLiteral("cnc-gvariable-%1").arg(n));
        // Writing 99 to variable 7453 while its item already holds 99 gives "7453=99 item 99".
        gWrites << QStringLiteral("%1=%2 item %3")
                       .arg(n)
                       .arg(value)
                       .arg(item ? QString::number(item->Value) : QStringLiteral("none"));
        SettingsPageCore::setGVariable(n, value);
    }
    // Entries stand in call order. Values put in with setVariable, as setTube does, do not come
    // through the override and leave no entry.
    QStringList gWrites;
};

// These go in front of the items of each rig. They are the configured scales, to which an axis
// returns when its tube mode is switched off.
const QByteArray TubeScales = "<value name=\"cnc-pulses-per-unit-0\">400</value>\n"
                              "<value name=\"cnc-pulses-per-unit-1\">320</value>\n";

struct TubeRig : SettingsPageRigOf<TubeCore> {
    explicit TubeRig(const QByteArray &items = QByteArray())
        : SettingsPageRigOf<TubeCore>(TubeScales + items)
    {
        // The live scales start equal to the configured ones, and X differs from Y, so a test can
        // tell which axis was rescaled and which was left alone.
        core->axisPulsesPerUnit[0] = 400.0;
        core->axisPulsesPerUnit[1] = 320.0;
    }
    // G-variables 7453, 7451, 7457, 7455 and 7456 as the page shows them.
    void setTube(double mode, double ratio1, double ratio2, double diameter, double thickness)
    {
        // The numbers do not follow the order of the arguments: ratio 2 is 7457, after the
        // diameter's 7455 and the thickness's 7456. Call this before show(), because the page
        // takes its fields from the variables when it is shown.
        core->setVariable(7453, mode);
        core->setVariable(7451, ratio1);
        core->setVariable(7457, ratio2);
        core->setVariable(7455, diameter);
        core->setVariable(7456, thickness);
    }
    // The page is a child of the parent and is shown along with it. A second call replaces the
    // parent and so destroys the earlier page, which leaves pointers taken from an earlier show()
    // dangling.
    K2TabTubeCutting *show()
    {
        parent = std::make_unique<QWidget>();
        page = new K2TabTubeCutting(parent.get());
        parent->resize(700, 400);
        parent->show();
        return page;
    }
    // Axis 0 is X and axis 1 is Y. The scales are atomics, hence the load().
    double scale(int axis) const { return core->axisPulsesPerUnit[size_t(axis)].load(); }
    std::unique_ptr<QWidget> parent;
    K2TabTubeCutting *page = nullptr;
};

} // namespace

// Each test builds its own rig, so no variable, item or scale carries over from one test or data
// row to the next. Modes are chosen by list index, and the codes do not rise with it: indexes 0 to
// 4 stand for 0, 98, 99, 96 and 97.
class TstK2TabTubeCutting : public QObject
{
    Q_OBJECT

private slots:
    void showsTheVariables_data();
    void showsTheVariables();
    void everyShowReloads();
    void acceptWritesRatiosFirst();
    void acceptValues_data();
    void acceptValues();
    void switchingModes();
    void diameterNotAboveZeroKeepsTheScale_data();
    void diameterNotAboveZeroKeepsTheScale();
};

void TstK2TabTubeCutting::showsTheVariables_data()
{
    QTest::addColumn<double>("mode");
    QTest::addColumn<double>("diameter");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("diameterText");
    QTest::newRow("0") << 0.0 << 60.0 << "Disabled" << "60";
    QTest::newRow("98") << 98.0 << 114.3 << "X Tube (Diameter)" << "114.3";
    // Sizes are shown with six significant digits, so 1234567 comes out as 1.23457e+06.
    QTest::newRow("99") << 99.0 << 1234567.0 << "Y Tube (Diameter)" << "1.23457e+06";
    QTest::newRow("96") << 96.0 << 48.26 << "X Tube (Diameter-2*Thickness)" << "48.26";
    QTest::newRow("97") << 97.0 << 0.0 << "Y Tube (Diameter-2*Thickness)" << "0";
    // 50 lies well below the four codes 96 to 99 and 100 just above them. Both must fall back to
    // the first entry rather than leave the list without a selection.
    QTest::newRow("50 is no mode") << 50.0 << 60.0 << "Disabled" << "60";
    QTest::newRow("100 is no mode") << 100.0 << 60.0 << "Disabled" << "60";
}

void TstK2TabTubeCutting::showsTheVariables()
{
    QFETCH(double, mode);
    QFETCH(double, diameter);
    QFETCH(QString, entry);
    QFETCH(QString, diameterText);
    TubeRig rig;
    rig.setTube(mode, 3600, 3.14159, diameter, 1.5);
    K2TabTubeCutting *page = rig.show();
    // Four tube modes and "Disabled"; an unknown code must not add an entry of its own.
    QCOMPARE(page->mode->count(), 5);
    QCOMPARE(page->mode->currentText(), entry);
    QCOMPARE(page->diameter->text(), diameterText);
    QCOMPARE(page->thickness->text(), QStringLiteral("1.5"));
    QCOMPARE(page->ratio1->text(), QStringLiteral("3600"));
    QCOMPARE(page->ratio2->text(), QStringLiteral("3.14159"));
}

void TstK2TabTubeCutting::everyShowReloads()
{
    TubeRig rig;
    rig.setTube(0, 2, 1, 60, 2);
    K2TabTubeCutting *page = rig.show();
    // Neither edit is accepted, so the next show must drop both: the diameter goes back from 80 to
    // 60 and the mode from index 2 to "Disabled".
    page->diameter->setText("80");
    page->mode->setCurrentIndex(2);
    // A program changes the thickness meanwhile.
    rig.core->setVariable(7456, 3);
    page->hide();
    page->show();
    QCOMPARE(page->diameter->text(), QStringLiteral("60"));
    QCOMPARE(page->thickness->text(), QStringLiteral("3"));
    QCOMPARE(page->mode->currentText(), QStringLiteral("Disabled"));
}

void TstK2TabTubeCutting::acceptWritesRatiosFirst()
{
    TubeRig rig;
    // Starting from zeros, each value other than 0 found later must have come from the accept.
    rig.setTube(0, 0, 0, 0, 0);
    K2TabTubeCutting *page = rig.show();
    page->mode->setCurrentIndex(2);
    page->ratio1->setText("2");
    page->ratio2->setText("");
    page->diameter->setText("100");
    page->thickness->setText("3");
    page->accept();
    // Each item is written before its G-variable, the ratios before the mode.
    QCOMPARE(rig.core->gWrites,
             QStringList({"7451=2 item 2", "7457=0 item 0", "7453=99 item 99",
                          "7455=100 item 100", "7456=3 item 3"}));
    // The diameter is still 0 when the mode is written, so the scale can only come right once the
    // diameter follows: 2 / 100 = 0.02. The ratio 2 of 0 does not enter as a divisor in this mode.
    QCOMPARE(rig.scale(1), 2.0 / 100);
    QCOMPARE(rig.scale(0), 400.0);
    for (int n : {7451, 7457, 7453, 7455, 7456})
        QCOMPARE(rig.core->getFVariable(n), rig.value(QStringLiteral("cnc-gvariable-%1").arg(n)));
    QCOMPARE(rig.core->getFVariable(7457), 0.0);

    // The saved profile shows it on a new page.
    rig.parent.reset();
    // The old page is gone by now and the page pointer is dangling until show() sets it again.
    rig.reload();
    // The page reads G-variables, not items, so the reloaded values have to be put into the
    // variables before it is shown.
    for (int n : {7451, 7457, 7453, 7455, 7456})
        rig.core->setVariable(n, rig.value(QStringLiteral("cnc-gvariable-%1").arg(n)));
    page = rig.show();
    QCOMPARE(page->mode->currentText(), QStringLiteral("Y Tube (Diameter)"));
    QCOMPARE(page->diameter->text(), QStringLiteral("100"));
}

void TstK2TabTubeCutting::acceptValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("written");
    QTest::newRow("60") << "60" << 60.0;
    QTest::newRow("114.3") << "114.3" << 114.3;
    // Text that does not read as a number in full is written as 0. That covers the decimal comma,
    // where 60,3 becomes neither 60 nor 603, and 1e999, which overflows and must not be stored as
    // infinity.
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("abc") << "abc" << 0.0;
    QTest::newRow("1e999") << "1e999" << 0.0;
    QTest::newRow("-0") << "-0" << 0.0;
    QTest::newRow("decimal comma") << "60,3" << 0.0;
}

void TstK2TabTubeCutting::acceptValues()
{
    QFETCH(QString, text);
    QFETCH(double, written);
    TubeRig rig;
    // The four start values differ from each other and from the values expected, so a field that
    // accept skipped would show up.
    rig.setTube(0, 5, 6, 7, 8);
    K2TabTubeCutting *page = rig.show();
    for (QLineEdit *edit : {page->ratio1, page->ratio2, page->diameter, page->thickness})
        edit->setText(text);
    page->accept();
    for (int n : {7451, 7457, 7455, 7456}) {
        QCOMPARE(rig.core->getFVariable(n), written);
        QCOMPARE(rig.value(QStringLiteral("cnc-gvariable-%1").arg(n)), written);
    }
    // The mode stays "Disabled", so even the rows with a usable diameter must leave both scales as
    // configured.
    QCOMPARE(rig.value("cnc-gvariable-7453"), 0.0);
    QCOMPARE(rig.scale(0), 400.0);
    QCOMPARE(rig.scale(1), 320.0);
}

void TstK2TabTubeCutting::switchingModes()
{
    TubeRig rig;
    rig.setTube(50, 3600, 1, 60, 2);
    K2TabTubeCutting *page = rig.show();
    // A mode that is none of the four shows "Disabled", and accept writes 0.
    page->accept();
    QCOMPARE(rig.core->getFVariable(7453), 0.0);
    QCOMPARE(rig.value("cnc-gvariable-7453"), 0.0);

    page->mode->setCurrentIndex(2);
    page->accept();
    // Index 2 is the Y tube by diameter: 3600 / 60 = 60 steps per mm on Y.
    QCOMPARE(rig.scale(1), 3600.0 / 60);

    // The mode unchanged: no switch, but a new diameter rescales the tube axis.
    rig.core->gWrites.clear();
    page->diameter->setText("80");
    page->accept();
    // 3600 / 80 = 45. The mode is 99 before and after, so the rescale has to come from the new
    // diameter alone.
    QCOMPARE(rig.scale(1), 3600.0 / 80);
    QCOMPARE(rig.core->getFVariable(7453), 99.0);

    // "Disabled" gives Y back its configured scale.
    page->mode->setCurrentIndex(0);
    page->accept();
    QCOMPARE(rig.scale(1), 320.0);
    QCOMPARE(rig.scale(0), 400.0);

    // Diameter less twice the wall, on X: 3600 / ((60 - 2 * 2) * 1.5).
    page->mode->setCurrentIndex(3);
    // The wall of 2 is still the one set at the start, and ratio 2 now counts as a divisor: 56 *
    // 1.5 = 84, and 3600 / 84 is about 42.86.
    page->diameter->setText("60");
    page->ratio2->setText("1.5");
    page->accept();
    QCOMPARE(rig.scale(0), 3600.0 / (56 * 1.5));
    QCOMPARE(rig.scale(1), 320.0);
}

void TstK2TabTubeCutting::diameterNotAboveZeroKeepsTheScale_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("thickness");
    // In each row the size to divide by is zero or less: the text x reads as 0, a wall of 5 leaves
    // 10 - 2 * 5 = 0, and a wall of 6 leaves -2. Dividing would give an infinite or negative
    // scale.
    QTest::newRow("X, diameter 0") << 1 << "0" << "0";
    QTest::newRow("X, diameter not a number") << 1 << "x" << "0";
    QTest::newRow("Y, diameter -40") << 2 << "-40" << "0";
    QTest::newRow("X, wall of half the diameter") << 3 << "10" << "5";
    QTest::newRow("Y, wall thicker") << 4 << "10" << "6";
}

void TstK2TabTubeCutting::diameterNotAboveZeroKeepsTheScale()
{
    QFETCH(int, index);
    QFETCH(QString, diameter);
    QFETCH(QString, thickness);
    TubeRig rig;
    // The wall is set already, so every write of the accept sees the tube typed.
    const double wall = QLocale::c().toDouble(thickness);
    rig.setTube(0, 3600, 2, 0, wall);
    K2TabTubeCutting *page = rig.show();
    page->mode->setCurrentIndex(index);
    page->diameter->setText(diameter);
    page->thickness->setText(thickness);
    page->accept();
    // The mode is stored all the same; only the rescaling is held back.
    QCOMPARE(rig.core->getFVariable(7453), double(K2TabTubeCutting::modeCode(index)));
    QCOMPARE(rig.scale(0), 400.0);
    QCOMPARE(rig.scale(1), 320.0);
}

ZEL_TEST(TstK2TabTubeCutting)
#include "tst_k2tabtubecutting.moc"
