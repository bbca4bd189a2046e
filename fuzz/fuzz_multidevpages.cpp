// Fuzz target: a variables document through the extra devices' inputs, test and PID
// configuration tabs. The input is read into the variables document as the profile loader
// reads "cnc-variables.xml" and the profile load's readers run over it; the three tabs are
// shown and accepted. Every PID value shown lies in its box's range and is stored as a decimal
// integer; every test row's mask is stored as "0x" and at most two hexadecimal digits; the
// alarm mappings the core object then holds name inputs of a unit's input word; and the tabs
// made again over what the accept wrote show the same rows.
#include "fuzzwidgets.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <settings/k2tabmultidevinputs.h>
#include <settings/k2tabmultidevpidcfg.h>
#include <settings/k2tabmultidevtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStringList>
#include <QXmlStreamReader>
#include <memory>

namespace
{

// Gives the target a public way to run the inherited settings readers over the parsed items.
class MultidevPagesCore : public ZelCNC
{
public:
    void runReaders() { runSettingsReaders(); }
};

// One text for each trigger, then one for each mapping, in a fixed order, so two calls can be
// compared with a plain list comparison. Choices go in by index and ticks as 1 or 0; the device
// boxes become one run of digits, so a trigger with just its second device ticked ends in "01"
// followed by zeros.
QStringList inputRows(const K2TabMultidevInputs &page)
{
    QStringList rows;
    for (int t = 0; t < K2TabMultidevInputs::Triggers; ++t) {
        QString devices;
        for (const QCheckBox *box : page.triggerDevice[size_t(t)])
            devices += box->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        rows << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                    .arg(page.triggerOn[size_t(t)]->isChecked())
                    .arg(page.triggerId[size_t(t)]->currentIndex())
                    .arg(page.triggerInput[size_t(t)]->currentIndex())
                    .arg(page.triggerEdge[size_t(t)]->currentIndex())
                    .arg(page.triggerOutput[size_t(t)]->currentIndex())
                    .arg(page.triggerSlot[size_t(t)]->currentIndex())
                    .arg(devices);
    }
    for (int m = 0; m < K2TabMultidevInputs::Mappings; ++m)
        rows << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(page.mappingOn[size_t(m)]->isChecked())
                    .arg(page.mappingDevice[size_t(m)]->currentIndex())
                    .arg(page.mappingInput[size_t(m)]->currentIndex())
                    .arg(page.mappingType[size_t(m)]->currentIndex())
                    .arg(page.mappingSensor[size_t(m)]->currentIndex());
    return rows;
}

// The command text is compared after simplified(), so leading, trailing and repeated white space
// does not count as a difference; a changed device tick does.
QStringList testRows(const K2TabMultidevTest &page)
{
    QStringList rows;
    for (int n = 0; n < K2TabMultidevTest::Commands; ++n) {
        QString devices;
        for (const QCheckBox *box : page.device[size_t(n)])
            devices += box->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        rows << devices + QLatin1Char(' ') + page.command[size_t(n)]->text().simplified();
    }
    return rows;
}

// Checks the box ranges while it collects, so both the page first shown and the one made after the
// accept are checked. The name is taken as text, not as an index.
QStringList pidRows(const K2TabMultidevPidCfg &page)
{
    QStringList rows;
    for (int c = 0; c < K2TabMultidevPidCfg::Configs; ++c) {
        QStringList values{QString::number(page.enabled[size_t(c)]->isChecked()),
                           page.name[size_t(c)]->currentText()};
        for (const QSpinBox *box : page.values[size_t(c)]) {
            if (box->value() < box->minimum() || box->value() > box->maximum())
                zelFuzzFail("a PID value beyond its box", QString::number(box->value()));
            values << QString::number(box->value());
        }
        rows << values.join(QLatin1Char(' '));
    }
    return rows;
}

// Needs the accepts to have run, since it looks the items up by the names they are stored under.
// Those names count from 1, so both item loops include their upper bound.
void checkDevicesStored(ZelCNC &cnc)
{
    // Lower-case digits only: "0x0" and "0xff" match, while "0x", "0xFF" and "0x100" do not.
    const QRegularExpression mask(QStringLiteral("^0x[0-9a-f]{1,2}$"));
    for (int n = 1; n <= K2TabMultidevTest::Commands; ++n) {
        const KXmlItem *item = cnc.getItem(QString::asprintf("cnc-multidev-test-device-%d", n));
        if (!item || !mask.match(item->attribute(QStringLiteral("devmask"))).hasMatch())
            zelFuzzFail("a test row stored without its device mask", QString::number(n));
    }
    for (int n = 1; n <= K2TabMultidevPidCfg::Configs; ++n) {
        const KXmlItem *item = cnc.getItem(QString::asprintf("multidev-pid-config-%d", n));
        if (!item)
            zelFuzzFail("a PID configuration not stored", QString::number(n));
        for (const QString &attribute : K2TabMultidevPidCfg::fieldAttributes()) {
            bool ok = false;
            // Base 10 is given so that "0x10" fails, as does an empty text. A negative number
            // passes, because the range is checked on the boxes in pidRows().
            item->attribute(attribute).toInt(&ok, 10);
            if (!ok)
                zelFuzzFail("a PID value stored as no decimal integer", attribute);
        }
    }
    // Goes over every entry the core holds, so an input number must lie in 0 to 63 whatever the
    // entry's other fields say.
    for (const multidev_sensor_map_t &mapping : cnc.multidev_sensors_mapping) {
        if (mapping.input < 0 || mapping.input >= 64)
            zelFuzzFail("an alarm mapping beyond the unit's input word",
                        QString::number(mapping.input));
    }
}

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(multidevpages)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 32 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    // A new core for each input keeps the items of one run out of the next. Declared before the
    // tabs, it is also destroyed after them.
    std::unique_ptr<MultidevPagesCore> cnc(new MultidevPagesCore);
    QXmlStreamReader reader(zelFuzzBytes(data, size));
    // An input without a start element skips the parse, and the tabs are then tested with no items
    // read from it.
    if (reader.readNextStartElement())
        cnc->parseSettings(reader, cnc->registry().variablesDocument(),
                           QStringLiteral("cnc-variables.xml"), &cnc->configItems);
    // Has to follow the parse, whose items the readers work on, and come before the tabs are
    // built.
    cnc->runReaders();

    K2TabMultidevInputs inputs;
    inputs.resize(1100, 800);
    inputs.show();
    // Taken before the accept, so the later comparison sets what the user saw against what the
    // stored items give back.
    const QStringList inputShown = inputRows(inputs);
    inputs.accept();
    K2TabMultidevTest test;
    test.resize(1100, 800);
    test.show();
    const QStringList testShown = testRows(test);
    test.accept();
    K2TabMultidevPidCfg pid;
    pid.resize(1100, 800);
    pid.show();
    const QStringList pidShown = pidRows(pid);
    pid.accept();
    checkDevicesStored(*cnc);

    // This tab is reused, not made again. The hide is needed because show() on a visible widget
    // does nothing, and the second show has to bring the same rows.
    inputs.hide();
    inputs.show();
    if (inputRows(inputs) != inputShown)
        zelFuzzFail("the trigger and mapping items written back give other rows",
                    inputRows(inputs).join(QLatin1Char(';')));
    // Never shown: the rows compared here are those present once the constructor has run, and the
    // same holds for the PID tab below.
    K2TabMultidevTest testAgain;
    if (testRows(testAgain) != testShown)
        zelFuzzFail("the test rows written back give other rows",
                    testRows(testAgain).join(QLatin1Char(';')));
    K2TabMultidevPidCfg pidAgain;
    if (pidRows(pidAgain) != pidShown)
        zelFuzzFail("the PID items written back give other rows",
                    pidRows(pidAgain).join(QLatin1Char(';')));
    return 0;
}
