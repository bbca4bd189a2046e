// Fuzz target: a variables document through the oxy-fuel, tangential knife and tube cutting
// pages: shown, accepted, and shown again as new pages. The break-off variable the core object
// takes and the attribute the accept writes are 0 to 15; every combo box shows an entry it
// offers; the knife angles and the tube G-variables are finite; the axis scales stay finite;
// and the new pages show the choices the accept wrote.
#include "fuzzwidgets.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <settings/k2tabgascutting.h>
#include <settings/k2tabknife.h>
#include <settings/k2tabtubecutting.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QXmlStreamReader>
#include <cmath>
#include <memory>

namespace
{

// Board writes go nowhere: the target has no link.
class TechnologyFuzzCore : public ZelCNC
{
public:
    ~TechnologyFuzzCore() override { stopHelperThreads(); }
    void setZelSlaveVariables(int, int, unsigned, unsigned short *) override {}
};

void checkEntry(const KomboBox *box, const char *what)
{
    if (box->currentIndex() < 0 || box->currentIndex() >= box->count())
        zelFuzzFail(what, QString::number(box->currentIndex()));
}

void checkBreakVariable(ZelCNC &cnc)
{
    if (cnc.xml_cfg.break_heating_var < 0 || cnc.xml_cfg.break_heating_var > 15)
        zelFuzzFail("a break-off variable past var15", QString::number(cnc.xml_cfg.break_heating_var));
}

QString technologyChoices(const K2TabGasCutting &gas, const K2TabKnife &knife,
                          const K2TabTubeCutting &tube)
{
    checkEntry(gas.breakVariable, "a break-off variable the combo does not offer");
    checkEntry(knife.zProgramming, "a knife-up mode the combo does not offer");
    checkEntry(tube.mode, "a tube mode the combo does not offer");
    QStringList parts;
    parts << QString::number(gas.enabled->isChecked()) << gas.breakVariable->currentText();
    for (const QCheckBox *box : {knife.enabled, knife.gcodeSupport, knife.gcodeForced, knife.glass})
        parts << QString::number(box->isChecked());
    parts << knife.zProgramming->currentText() << tube.mode->currentText();
    return parts.join(QLatin1Char(' '));
}

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(technologypages)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 32 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    std::unique_ptr<TechnologyFuzzCore> cnc(new TechnologyFuzzCore);
    QXmlStreamReader reader(zelFuzzBytes(data, size));
    if (reader.readNextStartElement())
        cnc->parseSettings(reader, cnc->registry().variablesDocument(),
                           QStringLiteral("cnc-variables.xml"), &cnc->configItems);
    cnc->tabgascutting_init();
    checkBreakVariable(*cnc);

    auto gas = zelFuzzShownPage<K2TabGasCutting>();
    auto knife = zelFuzzShownPage<K2TabKnife>();
    auto tube = zelFuzzShownPage<K2TabTubeCutting>();
    checkBreakVariable(*cnc);
    gas->accept();
    knife->accept();
    tube->accept();
    checkBreakVariable(*cnc);
    const QString written = technologyChoices(*gas, *knife, *tube);
    bool ok = false;
    const int stored = cnc->getItem(QStringLiteral("cnc-gas-cutting-cfg"))
                           ->attribute(QStringLiteral("var-break-heating"))
                           .toInt(&ok);
    if (!ok || stored < 0 || stored > 15)
        zelFuzzFail("a stored break-off variable past var15");
    if (!std::isfinite(cnc->knife_min_angle) || !std::isfinite(cnc->knife_min_angle2) ||
        !std::isfinite(cnc->knife_home_angle))
        zelFuzzFail("a knife angle that is not finite");
    for (int n : {7451, 7453, 7455, 7456, 7457, 8650})
        if (!std::isfinite(cnc->getFVariable(n)))
            zelFuzzFail("a G-variable that is not finite", QString::number(n));
    for (int axis : {0, 1})
        if (!std::isfinite(cnc->axisPulsesPerUnit[size_t(axis)].load()))
            zelFuzzFail("an axis scale that is not finite", QString::number(axis));

    auto gasAgain = zelFuzzShownPage<K2TabGasCutting>();
    auto knifeAgain = zelFuzzShownPage<K2TabKnife>();
    auto tubeAgain = zelFuzzShownPage<K2TabTubeCutting>();
    const QString again = technologyChoices(*gasAgain, *knifeAgain, *tubeAgain);
    if (again != written)
        zelFuzzFail("the items written back give other choices", again + " / " + written);
    return 0;
}
