// Fuzz target: a variables document through the alarm sensors page and the triggers and timers
// page. The input is read into the variables document as the profile loader reads
// "cnc-variables.xml" and the profile load's readers run over it; both pages are shown and
// accepted. Every row shows a value its box offers; the trigger items the accept writes have
// five decimal fields with an output of 0 to 15 or 255 and a slot of 1 to 8 or 16; the event
// list holds at most the four triggers and one emergency stop; and a second alarms page and
// the triggers page shown again give the rows the accept wrote.
#include "fuzzprofilecore.h"
#include "fuzzwidgets.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <settings/k2tabsensors.h>
#include <settings/k2tabsensors2.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStringList>
#include <memory>

namespace
{

void checkBox(const KomboBox *box, const char *what)
{
    if (box->currentIndex() < 0 || box->currentIndex() >= box->count())
        zelFuzzFail(what, QString::number(box->currentIndex()));
}

QStringList alarmRows(const K2TabSensors &page)
{
    QStringList rows;
    for (int k = 0; k < K2TabSensors::Sensors; ++k) {
        checkBox(page.level[k], "a sensor level the box does not offer");
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(page.enabled[k]->isChecked())
                    .arg(page.input[k]->value())
                    .arg(page.level[k]->currentIndex())
                    .arg(page.handler[k]->text().simplified());
    }
    return rows;
}

QStringList triggerRows(const K2TabSensors2 &page)
{
    QStringList rows;
    for (int k = 0; k < K2TabSensors2::Triggers; ++k) {
        checkBox(page.triggerOutput[k], "a trigger output the box does not offer");
        checkBox(page.triggerEdge[k], "a trigger edge the box does not offer");
        checkBox(page.triggerSlot[k], "a trigger slot the box does not offer");
        rows << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(page.triggerEnabled[k]->isChecked())
                    .arg(page.triggerInput[k]->value())
                    .arg(page.triggerOutput[k]->currentIndex())
                    .arg(page.triggerEdge[k]->currentIndex())
                    .arg(page.triggerSlot[k]->currentIndex());
    }
    for (int k = 0; k < K2TabSensors2::Timers; ++k)
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(page.timerEnabled[k]->isChecked())
                    .arg(page.timerPin[k]->value())
                    .arg(page.timerPulse[k]->value())
                    .arg(page.timerPause[k]->value());
    rows << QString::number(page.filter->value());
    return rows;
}

void checkTriggerItem(ZelCNC &cnc, int number)
{
    KXmlItem *item = cnc.getItem(QString::asprintf("event-manager-watching-%d", number));
    if (!item)
        return;
    const QStringList fields = item->TextValue.split(QLatin1Char(';'));
    if (fields.size() != 5)
        zelFuzzFail("a trigger item without five fields", item->TextValue);
    int values[5] = {};
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        values[i] = fields.value(i).toInt(&ok);
        if (!ok)
            zelFuzzFail("a trigger field that is no number", item->TextValue);
    }
    if ((values[0] > 15 && values[0] != 255) || values[0] < 0)
        zelFuzzFail("a trigger output that is no output", item->TextValue);
    if ((values[4] < 1 || values[4] > 8) && values[4] != 16)
        zelFuzzFail("a trigger slot that is no slot", item->TextValue);
}

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(inputpages)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 32 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    std::unique_ptr<FuzzProfileCore> cnc(new FuzzProfileCore);
    cnc->loadVariables(zelFuzzBytes(data, size));

    K2TabSensors alarms;
    alarms.resize(1100, 800);
    alarms.show();
    const QStringList alarmShown = alarmRows(alarms);
    alarms.accept();
    K2TabSensors2 triggers;
    triggers.resize(1000, 700);
    triggers.show();
    const QStringList triggerShown = triggerRows(triggers);
    triggers.accept();

    for (int n = 1; n <= K2TabSensors2::Triggers; ++n)
        checkTriggerItem(*cnc, n);
    if (cnc->getItem(QStringLiteral("event-manager-watching")))
        zelFuzzFail("the unnumbered trigger item kept");
    int triggerEvents = 0;
    int emergencyEvents = 0;
    for (const zelcnc_event_t &e : cnc->plc_events) {
        triggerEvents += e.kind == 2;
        emergencyEvents += e.kind == 4;
    }
    if (triggerEvents > K2TabSensors2::Triggers || emergencyEvents > 1)
        zelFuzzFail("more trigger or emergency-stop events than the pages have",
                    QStringLiteral("%1/%2").arg(triggerEvents).arg(emergencyEvents));

    K2TabSensors again;
    again.resize(1100, 800);
    again.show();
    if (alarmRows(again) != alarmShown)
        zelFuzzFail("the sensor items written back give other rows",
                    alarmRows(again).join(QLatin1Char(';')));
    triggers.hide();
    triggers.show();
    if (triggerRows(triggers) != triggerShown)
        zelFuzzFail("the trigger and timer items written back give other rows",
                    triggerRows(triggers).join(QLatin1Char(';')));
    return 0;
}
