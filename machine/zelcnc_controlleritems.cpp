// The numeric items of the controller link, the G-variables and board variables bound to
// items, the external units and their PID tasks, and the multi-axis head.
#include <machine/zelcnc.h>
#include <motion/markerdevice.h>

#include <machine/latin1literal.h>
#include <machine/zelsettingsreader.h>

#include <core/numeric.h>

#include <QDebug>
#include <cmath>

// Matches the item's name against a chain of exact names and prefixes, where the first match wins,
// and stores the value or passes it to a helper. Any name not caught by the first two tests
// returns Handled, even when no branch knows it.
ZelCNC::ItemRoute ZelCNC::controllerItem(KXmlItem *item, const QString &name, double value)
{
    // Most settings are whole numbers. Branches that need the fraction, such as the shoulder
    // length and the controller version, use the unrounded value instead.
    const int v = iround(value);
    if (name == "cnc-controller-accept-buffer-lags"_l1) {
        accept_buffer_lags = v;
        // The value is stored, yet the caller is told NotHandled, as with the next item.
        return ItemRoute::NotHandled;
    }
    if (name == "cnc-skip-burn-plc-romfs"_l1) {
        skip_burn_plc_romfs = v;
        return ItemRoute::NotHandled;
    }
    if (name == "cnc-qx5-encoders-config"_l1) {
        const QStringList entries =
            ZelSettingsReader::keepEmptyList(item->attribute(QStringLiteral("resolution")));
        // Entry i belongs to slot i, and entries beyond the array are ignored.
        for (int i = 0; i < entries.size() && i < int(qx5_encoder_resolution.size()); ++i)
            ZelSettingsReader::decimal(entries.at(i), qx5_encoder_resolution[size_t(i)]);
    } else if (name == "cnc-multihead-number"_l1) {
        multihead_number = v;
    } else if (name.startsWith("cnc-multidev-"_l1)) {
        if (QString(name).remove("cnc-multidev-"_l1) == "count"_l1)
            multidev_config.unit_count = v;
    } else if (name == "cnc-head5x-length"_l1 || name == "cnc-rtcp-shoulder-length"_l1) {
        rtcp_shoulder_set = true;
        rtcp_shoulder_length = value;
        // While the profile loads the configuration push sends the shoulder later.
        if (!m_notConfigured)
            configureShoulder5x();
        // The G-variable mirrors the length even while the profile loads.
        setGVariable(7215, value);
    } else if (name.startsWith("cnc-rtcp-"_l1)) {
        // The shoulder length has the same prefix, so its exact test has to stay ahead of this
        // branch, which would otherwise take the item and drop it.
        const QString rest = QString(name).remove("cnc-rtcp-"_l1);
        if (rest == "enabled"_l1) {
            rtcp_enabled = v != 0 ? 1 : 0;
            rtcp_debug = ZelSettingsReader::yesFlag(item->attribute(QStringLiteral("debug")));
        } else if (rest == "kinematics"_l1) {
            rtcp_kinematics = v;
        } else if (rest == "sign-mask"_l1) {
            rtcp_sign_mask = v;
        }
    } else if (name.startsWith("cnc-kinematics-"_l1)) {
        const QString rest = QString(name).remove("cnc-kinematics-"_l1);
        static const QLatin1String letters[] = {"a"_l1, "b"_l1, "c"_l1};
        for (int k = 0; k < 3; ++k) {
            // An axis can be named by letter or by number: "cnc-kinematics-b" and
            // "cnc-kinematics-4" both set slot 4.
            if (rest == letters[k] || rest == QString::number(3 + k))
                axis_kinematics[size_t(3 + k)] = v;
        }
    } else if (name == "cnc-spiflash-block-size"_l1) {
        // A size outside the three accepted ones becomes 32 instead of being rejected.
        spiflash_block_size = (v == 32 || v == 64 || v == 128) ? v : 32;
    } else if (name == "version-checking-full-duplex"_l1) {
        version_check_full_duplex = v;
    } else if (name.startsWith("multidev-pid-task-"_l1)) {
        multidevPidTaskItem(item, name, value);
    } else if (name.startsWith("cnc-gvariable"_l1) || name.startsWith("gvariable"_l1)) {
        gvariableItem(item, name, value);
    } else if (name == "controller-pulse-width"_l1) {
        pulse_width = v;
    } else if (name == "cnc-controller-version"_l1) {
        controller_version = value;
    } else if (name.startsWith("zeldev-var:"_l1)) {
        deviceVariableItem(name, value, false);
    } else if (name.startsWith("multidev-var:"_l1)) {
        deviceVariableItem(name, value, true);
    } else if (name.startsWith("cnc-set-variable-"_l1) || name.startsWith("cnc-variable:"_l1) ||
               name.startsWith("cnc-variable-"_l1) ||
               name.startsWith("cnc-set-device-variable-"_l1) ||
               name.startsWith("cnc-device-variable:"_l1)) {
        boundVariableItem(name, value);
    } else if (name == "cnc-server-listen-port"_l1) {
        serverListenPort = v;
    } else if (name == "cnc-controller-listen-port"_l1) {
        controllerListenPort = v;
    } else if (name == "cnc-controller-cmd-fifo-size"_l1) {
        // Works like the flash block size: 4096 is not in the list, so it becomes 16384.
        cmd_fifo_size = quint32((v == 2048 || v == 8192 || v == 16384 || v == 32768) ? v : 16384);
    } else if (name == "cnc-stand-alone-support"_l1) {
        stand_alone_support = v;
    }
    return ItemRoute::Handled;
}

void ZelCNC::gvariableItem(KXmlItem *item, const QString &name, double value)
{
    // The longer prefix has to go first. Removing "gvariable" first would leave "cnc-" in front of
    // the number, which would then not parse. "cnc-gvariable:7215" ends as 7215 once the separator
    // is gone.
    QString rest = QString(name).remove("cnc-gvariable"_l1).remove("gvariable"_l1);
    if (rest.startsWith(QLatin1Char(':')) || rest.startsWith(QLatin1Char('-')))
        rest.remove(0, 1);
    int n = 0;
    // G-variable 0 is not reached this way.
    if (!ZelSettingsReader::decimal(rest, n) || n < 1 || n > 15999)
        return;
    // The value is set before the step is looked at, so an item without a usable step attribute
    // still sets its variable.
    setGVariable(n, value);
    bool ok = false;
    const float step = item->attribute(QStringLiteral("step")).toFloat(&ok);
    // "inf" and "nan" read as numbers but step nothing.
    if (ok && std::isfinite(step))
        setVariableStep(n, step);
}

// Writes one 16-bit value to the variable named as "a/b" after the prefix. Without units it goes
// to slave a directly; with units it goes to every unit that is enabled, and a is handed on to the
// unit.
void ZelCNC::deviceVariableItem(const QString &name, double value, bool units)
{
    const QStringList parts =
        QString(name).remove(units ? "multidev-var:"_l1 : "zeldev-var:"_l1).split(QLatin1Char('/'));
    if (parts.size() != 2) {
        qDebug() << "zeldev-var:: Error:Wrong format:" << name;
        return;
    }
    int a = 0;
    int b = 0;
    if (!readCStyleInt(parts.at(0), a) || !readCStyleInt(parts.at(1), b)) {
        qDebug() << "(*)zeldev-var:: Error:Wrong format:" << name;
        return;
    }
    // Keeps the low 16 bits, so -1 is written as 65535.
    unsigned short v = static_cast<unsigned short>(iround(value) & 0xFFFF);
    if (!units) {
        setZelSlaveVariables(a, b, 1, &v);
        return;
    }
    for (int i = 0; i < multidevCount(); ++i) {
        // The enable variables of the units start one past MultidevEnableVariable; a unit whose
        // variable is 0 is passed over.
        if (getIVariable(MultidevEnableVariable + 1 + i) == 0)
            continue;
        multidev(i)->setVariableX(static_cast<unsigned char>(a), b, v);
        qDebug().noquote() << "dev->setVariableX()" << QString::number(a, 16)
                           << QString::number(b, 16) << v;
    }
}

// Takes two forms of name: "device/number" after a device prefix, or a number alone, which means
// the main board. Both end in updateXmlCncVar.
void ZelCNC::boundVariableItem(const QString &name, double value)
{
    const int v = iround(value);
    if (name.startsWith("cnc-set-device-variable-"_l1) ||
        name.startsWith("cnc-device-variable:"_l1)) {
        // A name carries one of the two prefixes, and removing the absent one changes nothing.
        const QStringList parts = QString(name)
                                      .remove("cnc-set-device-variable-"_l1)
                                      .remove("cnc-device-variable:"_l1)
                                      .split(QLatin1Char('/'));
        if (parts.size() != 2)
            return;
        int device = 0;
        int n = 0;
        if (readCStyleInt(parts.at(0), device) && readCStyleInt(parts.at(1), n))
            updateXmlCncVar(device, n, v);
        else
            qDebug() << "Error: wrong format for: " << name;
        return;
    }
    const QString rest = QString(name)
                             .remove("cnc-set-variable-"_l1)
                             .remove("cnc-variable-"_l1)
                             .remove("cnc-variable:"_l1);
    int n = 0;
    if (readCStyleInt(rest, n))
        updateXmlCncVar(MainBoardSlave, n, v);
    else
        qDebug() << "Error: wrong format for: " << name << rest;
}

// Reads device, channel, parameter and task from the name, so "multidev-pid-task-1-2-3-4" is
// device 1, channel 2, parameter 3 and task 4. The task goes to the unit if it exists, and is kept
// in multidev_pid_tasks in either case.
void ZelCNC::multidevPidTaskItem(KXmlItem *item, const QString &name, double value)
{
    const QStringList parts = QString(name).remove("multidev-pid-task-"_l1).split(QLatin1Char('-'));
    if (parts.size() != 4) {
        qDebug() << "ERROR: wrong format for multidev-pid-task:" << name;
        return;
    }
    int device = 0;
    if (!ZelSettingsReader::decimal(parts.at(0), device))
        return;
    int channel = 0;
    int param = 0;
    int task = 0;
    const double time = ZelSettingsReader::realAttribute(item, "time", DefaultPidTaskTime);
    if (!ZelSettingsReader::decimal(parts.at(1), channel) ||
        !ZelSettingsReader::decimal(parts.at(2), param) ||
        !ZelSettingsReader::decimal(parts.at(3), task))
        return;
    // Both are cut to a byte before use, so the comparison with stored tasks and the packing into
    // KIdParam see the same numbers.
    channel &= 0xFF;
    param &= 0xFF;
    m_multidevPidTimer.start(MultidevPidRefreshMs);
    // The units count from 1 in the item names.
    if (device >= 1 && device <= multidevCount())
        multidev(device - 1)->addPidTask(channel, param, task, value, time);
    for (autogas_pid_task_t &entry : multidev_pid_tasks) {
        // Device, channel and task identify an entry. Setting the same task again updates it in
        // place, so the list does not grow with each change of the value.
        if (entry.device == device && entry.channel == channel && entry.id == task) {
            entry.selector = quint8(param);
            entry.setValue = value;
            return;
        }
    }
    // A negative id marks an item not bound to anything yet; an existing binding is left alone.
    if (item->KId < 0) {
        // The item is bound to its task: a changed value reaches it through updateXItem.
        item->KId = K_ID_MULTIDEV_PID_TASK;
        // One byte each from the top: device, channel, parameter, task. The numbers 1, 2, 3 and 4
        // pack to 0x01020304.
        item->KIdParam = qint32((quint32(device) << 24) | (quint32(channel) << 16) |
                                (quint32(param) << 8) | quint32(task));
    }
    autogas_pid_task_t entry;
    entry.setValue = value;
    // Held in hundredths and bounded first: 1.5 becomes 150, and the results run from 30 to 6200.
    entry.riseTime = iround(qBound(0.3, time, 62.0) * 100.0);
    entry.selector = quint8(param);
    entry.channel = quint8(channel);
    entry.id = task;
    entry.device = device;
    multidev_pid_tasks.append(entry);
}
