// Fuzz target: a variables document through the wired pendant page and the hand-wheel page.
// The input is read into the variables document as the profile loader reads
// "cnc-variables.xml" and the profile load's readers run over it; both pages are shown and
// accepted, then shown and accepted again from what they wrote, and shown a third time. The
// pendant's wheel lists are written with four values each (three ";"), every slot item is in
// the current form with decimal inputs, the older single item is gone, every wheel of the core
// object's list is a ticked slot, and what the second pages wrote shows the same on the third:
// the written form reads back as itself.
#include "fuzzprofilecore.h"
#include "fuzzwidgets.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <machine/zelpendant.h>
#include <screen/kombobox.h>
#include <settings/k2tabhardpendant.h>
#include <settings/k2tabmpginputs.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStringList>
#include <memory>

namespace
{

QString boxText(const QCheckBox *box, const QSpinBox *spin)
{
    return QStringLiteral("%1:%2").arg(box->isChecked()).arg(spin->value());
}

QStringList pendantRows(const K2TabHardPendant &page)
{
    QStringList rows;
    for (int axis = 0; axis < K2TabHardPendant::BuiltAxes; ++axis)
        rows << boxText(page.jogPlusBox[axis], page.jogPlusSpin[axis])
             << boxText(page.jogMinusBox[axis], page.jogMinusSpin[axis]);
    rows << boxText(page.extraPlusBox, page.extraPlusSpin)
         << boxText(page.extraMinusBox, page.extraMinusSpin) << boxText(page.stopBox, page.stopSpin)
         << boxText(page.startBox, page.startSpin)
         << boxText(page.emergencyBox, page.emergencySpin);
    for (int n = 0; n < K2TabHardPendant::Wheels; ++n)
        rows << QStringLiteral("%1 %2 %3 [%4] [%5]")
                    .arg(page.wheelEnabled[n]->isChecked())
                    .arg(page.wheelEncoder[n]->currentIndex())
                    .arg(page.wheelAxis[n]->currentIndex())
                    .arg(page.wheelStep[n]->text(), page.wheelMul[n]->text());
    return rows;
}

QStringList wheelRows(const K2TabMPGInputs &page)
{
    QStringList rows;
    for (int i = 0; i < K2TabMPGInputs::Slots; ++i) {
        const bool onInputs = i < K2TabMPGInputs::InputSlots;
        rows << QStringLiteral("%1 %2 %3 %4 %5 %6 [%7]")
                    .arg(page.enabled[i]->isChecked())
                    .arg(onInputs ? page.input1[i]->value() : page.encoder[i]->currentIndex())
                    .arg(onInputs ? page.input2[i]->value() : -1)
                    .arg(onInputs ? page.resolution[i]->value() : 0)
                    .arg(page.function[i]->currentIndex())
                    .arg(page.target[i]->currentIndex())
                    .arg(page.dimension[i]->text());
    }
    return rows;
}

void checkPendantItem(ZelCNC &cnc)
{
    KXmlItem *item = cnc.getItem(QStringLiteral("cnc-hard-pendant-mpg"));
    if (!item)
        zelFuzzFail("the hand-wheel item not written");
    for (const char *name : {"addr", "axis", "enabled", "mul", "step"}) {
        const QString text = item->attribute(QLatin1String(name));
        if (text.count(QLatin1Char(';')) != 3)
            zelFuzzFail("a hand-wheel list without four values", text);
    }
}

void checkSlotItems(ZelCNC &cnc)
{
    if (cnc.getItem(QStringLiteral("mpg-through-inputs")))
        zelFuzzFail("the older single hand-wheel item kept");
    for (int i = 0; i < K2TabMPGInputs::Slots; ++i) {
        KXmlItem *item = cnc.getItem(QString::asprintf("mpg-through-inputs-%d", i + 1));
        if (!item || item->TextValue != QLatin1String("---"))
            zelFuzzFail("a slot item not in the current form", QString::number(i));
        const QString enabled = item->attribute(QStringLiteral("enabled"));
        if (enabled != QLatin1String("yes") && enabled != QLatin1String("no"))
            zelFuzzFail("a slot's enabled neither yes nor no", enabled);
        for (const char *name : {"in1", "in2", "encoder-max"}) {
            bool ok = false;
            item->attribute(QLatin1String(name)).toInt(&ok);
            if (!ok)
                zelFuzzFail("a slot number that is not decimal", QLatin1String(name));
        }
    }
    for (const ZelPendant &wheel : cnc.mpg_wheels) {
        const KXmlItem *item =
            cnc.getItem(QString::asprintf("mpg-through-inputs-%d", wheel.wheel_index + 1));
        if (!item || item->attribute(QStringLiteral("enabled")) != QLatin1String("yes"))
            zelFuzzFail("a wheel of a slot that is not ticked", QString::number(wheel.wheel_index));
    }
}

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(pendantpages)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 32 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    std::unique_ptr<FuzzProfileCore> cnc(new FuzzProfileCore);
    cnc->loadVariables(zelFuzzBytes(data, size));

    QStringList pendantShown;
    QStringList wheelsShown;
    for (int round = 0; round < 3; ++round) {
        K2TabHardPendant pendant(nullptr, cnc.get());
        pendant.resize(1000, 700);
        pendant.show();
        K2TabMPGInputs wheels(nullptr, cnc.get());
        wheels.resize(1100, 700);
        wheels.show();
        if (round == 2) {
            if (pendantRows(pendant) != pendantShown)
                zelFuzzFail("the pendant items written back give other rows",
                            pendantRows(pendant).join(QLatin1Char(';')));
            if (wheelRows(wheels) != wheelsShown)
                zelFuzzFail("the slot items written back give other rows",
                            wheelRows(wheels).join(QLatin1Char(';')));
            break;
        }
        pendantShown = pendantRows(pendant);
        wheelsShown = wheelRows(wheels);
        pendant.accept();
        wheels.accept();
        checkPendantItem(*cnc);
        checkSlotItems(*cnc);
    }
    return 0;
}
