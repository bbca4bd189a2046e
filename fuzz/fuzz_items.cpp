// Fuzz target: profile items through the core object's numeric and text chains, one item per
// line: the name, a tab, the text value, then tab-separated "attribute=value" pairs. The item
// goes to readCfgValue with its text read as a number (1 when it is none), and to
// readCfgTextValue with its text. An item adds at most one entry to each list the chains fill,
// the settings lock's stored form is only ever a text of 128 characters and its item leaves
// the lock closed, and every joystick channel keeps a type the jog check knows. An item of
// type "gamepad" also goes to addGamepadItem: it adds at most one binding, and a joystick's
// jog axis is one of the table. The cutting lists end with their fixed codes (on: 7, 53, 9;
// off: 8, 54, 2014, 2050, all without lead time) and hold before them only M-code commands
// (2000 + n) and, in the on list, 7 and 53.
#include "fuzzsupport.h"

#include <machine/zelcnc.h>

#include <QCoreApplication>
#include <QStringList>
#include <memory>

ZEL_FUZZ_TARGET(items)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 4096;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    // One core object for the process: making one starts its writer thread.
    static std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    static const QString factoryForm = cnc->passwordStoredForm();
    const QStringList lines = QString::fromUtf8(zelFuzzBytes(data, size)).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        KXmlItem item;
        item.Attributes.append(QStringLiteral("name"), fields.at(0));
        for (int i = 2; i < fields.size(); ++i) {
            const int equals = fields.at(i).indexOf(QLatin1Char('='));
            item.Attributes.append(fields.at(i).left(equals), fields.at(i).mid(equals + 1));
        }
        const QString text = fields.value(1);
        bool ok = false;
        const double value = text.toDouble(&ok);
        const int events = cnc->plc_events.size();
        const int messages = cnc->plc_messages.size();
        const int images = cnc->cutchart_images.size();
        const size_t pids = cnc->multidev_pid_configs.size();
        const int pending = cnc->pendingWorkCoordinates.size();
        const int bindings = cnc->gamepad_cfg.joysticks.size() + cnc->gamepad_cfg.hats.size() +
                             cnc->gamepad_cfg.keys.size();
        cnc->readCfgValue(&item, ok ? value : 1.0);
        cnc->readCfgTextValue(&item, text);
        if (item.attribute(QStringLiteral("type")) == QLatin1String("gamepad"))
            cnc->addGamepadItem(&item);
        if (cnc->gamepad_cfg.joysticks.size() + cnc->gamepad_cfg.hats.size() +
                cnc->gamepad_cfg.keys.size() >
            bindings + 1)
            zelFuzzFail("one item added more than one gamepad binding", line);
        for (const joystick_action_t &joystick : cnc->gamepad_cfg.joysticks) {
            if (joystick.jog_axis < -1 || joystick.jog_axis > 7)
                zelFuzzFail("a gamepad joystick on an axis out of the table", line);
        }
        if (cnc->plc_events.size() > events + 1 || cnc->plc_messages.size() > messages + 1 ||
            cnc->cutchart_images.size() > images + 1 ||
            cnc->multidev_pid_configs.size() > pids + 1 ||
            cnc->pendingWorkCoordinates.size() > pending + 1)
            zelFuzzFail("one item added more than one list entry", line);
        const QString stored = cnc->passwordStoredForm();
        if (stored != factoryForm && stored.size() != 128)
            zelFuzzFail("the settings lock took a text that is not a stored form", line);
        if (fields.at(0) == QLatin1String("cnc-interface-configuration-password") &&
            cnc->passwordAccepted())
            zelFuzzFail("reading the settings lock's item left the lock open", line);
        const QVector<int> on = cnc->cuttingOnMList();
        if (on.size() < 3 || on.mid(on.size() - 3) != QVector<int>{7, 53, 9})
            zelFuzzFail("the cutting-on list lost its fixed codes", line);
        for (int i = 0; i + 3 < on.size(); ++i) {
            if (on.at(i) != 7 && on.at(i) != 53 && on.at(i) < 2000)
                zelFuzzFail("the cutting-on list holds a code that is no M-code command", line);
        }
        const QVector<TTimeCmd> off = cnc->cuttingOffMList();
        static const int OffTail[] = {8, 54, 2014, 2050};
        if (off.size() < 4)
            zelFuzzFail("the cutting-off list lost its fixed codes", line);
        for (int i = 0; i < off.size(); ++i) {
            const int tail = i - (off.size() - 4);
            if (tail >= 0 ? off.at(i).code != OffTail[tail] : off.at(i).code < 2000)
                zelFuzzFail("the cutting-off list holds a wrong code", line);
            if (off.at(i).time != 0.0)
                zelFuzzFail("a cutting-off entry got a lead time from its text", line);
        }
        for (const adc_joystick_t &joystick : cnc->adc_joysticks) {
            if (joystick.type < 0 || joystick.type > 3)
                zelFuzzFail("a joystick channel of an unknown type", line);
        }
    }
    // Items refused by the head-unit reader leave the registry on the next turn.
    QCoreApplication::processEvents();
    return 0;
}
