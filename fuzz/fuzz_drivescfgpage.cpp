// Fuzz target: a variables document through the axes and motors page. The input is read into
// the variables document as the profile loader reads "cnc-variables.xml" and the profile load's
// readers run over it; the page is shown, accepted and shown again. No pulses per unit may come
// out not finite, nor 0 for a row that shows a number, no backlash negative or not finite, every
// motor byte must name one of the fourteen motor axes, the servo output must lie in 0 to 159, and
// what accept stored must be the forms the loader reads: a motor text of an axis followed by "+" or
// "-", mapping names of the table only.
#include "fuzzwidgets.h"

#include <core/kxmlitem.h>
#include <machine/drivescfgformat.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <settings/k2tabdrivescfg.h>

#include <QLineEdit>
#include <QXmlStreamReader>
#include <cmath>
#include <memory>

namespace
{

class DrivesPageCore : public ZelCNC
{
public:
    void runReaders() { runSettingsReaders(); }
};

// An axis the profile gives no pulses for keeps what it had; one whose row shows a number
// drives with it, never with 0.
void checkDrives(ZelCNC &cnc, const K2TabDrivesCfg &page)
{
    for (size_t i = 0; i < 8; ++i) {
        const double pulses = cnc.axisPulsesPerUnit[i].load();
        double shown = 0;
        if (!std::isfinite(pulses) ||
            (pulses == 0.0 && ZelSettingsReader::real(page.axes.at(int(i)).pulses->text(), shown)))
            zelFuzzFail("an axis driven with pulses per unit of 0 or not finite",
                        QString::number(i));
        if (!std::isfinite(cnc.backlash[i]) || cnc.backlash[i] < 0)
            zelFuzzFail("a backlash negative or not finite", QString::number(i));
        if ((cnc.motor_matrix[i] & 15) > 13 || cnc.motor_matrix[i] > 31)
            zelFuzzFail("a motor byte naming no motor axis", QString::number(cnc.motor_matrix[i]));
    }
    if (cnc.servo_on_output < -1 || cnc.servo_on_output > K2TabDrivesCfg::LastOutput)
        zelFuzzFail("a servo output beyond the outputs", QString::number(cnc.servo_on_output));
}

void checkDrivesStored(ZelCNC &cnc)
{
    for (int m = 0; m < 8; ++m) {
        const KXmlItem *motor = cnc.getItem(QStringLiteral("cnc-matrix-motor-%1").arg(m));
        if (!motor)
            zelFuzzFail("a motor item not stored", QString::number(m));
        const QString &text = motor->TextValue;
        const QString axis = text.left(text.size() - 1);
        if (!DrivesCfgFormat::motorAxisNames().contains(axis) ||
            !(text.endsWith(QLatin1Char('+')) || text.endsWith(QLatin1Char('-'))))
            zelFuzzFail("a motor text the loader does not read back", text);
    }
    const KXmlItem *mapping = cnc.getItem(QStringLiteral("cnc-controller-axes-mapping"));
    if (!mapping)
        zelFuzzFail("the mapping item not stored");
    for (const QString letter : {"x", "y", "z", "a", "b", "c"}) {
        if (!DrivesCfgFormat::mappingNames().contains(mapping->attribute(letter)))
            zelFuzzFail("a mapping name not in the table", mapping->attribute(letter));
    }
}

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(drivescfgpage)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 32 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    std::unique_ptr<DrivesPageCore> cnc(new DrivesPageCore);
    QXmlStreamReader reader(zelFuzzBytes(data, size));
    if (reader.readNextStartElement())
        cnc->parseSettings(reader, cnc->registry().variablesDocument(),
                           QStringLiteral("cnc-variables.xml"), &cnc->configItems);
    cnc->runReaders();

    K2TabDrivesCfg page(nullptr, cnc.get());
    page.resize(1100, 800);
    page.show();
    checkDrives(*cnc, page);
    page.accept();
    checkDrives(*cnc, page);
    checkDrivesStored(*cnc);
    page.hide();
    page.show();
    checkDrives(*cnc, page);
    return 0;
}
