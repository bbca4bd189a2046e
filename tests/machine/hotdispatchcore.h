/*
 * Shows what a screen action sets off, as an ordered list of text lines in `logged`. Most
 * overrides note their arguments and stop there; setGVariable also does its work, and the two
 * switches at the end choose whether action lists and action numbers run for real. Operations not
 * overridden here keep the behaviour of RecordingCore, so their lines go to calls() and the core
 * records to records(). A test fires an action and compares `logged`, or effects() when program
 * stops would add noise.
 */
#pragma once

#include <support/devicerig.h>
#include "jogaxesrig.h"
#include "recordingdialogs.h"

#include <core/kxmlitem.h>

#include <QStringList>

#include <array>

// Gives "-" for a null item, so an action fired without an item can still be told apart in the
// log.
inline QString itemName(const KXmlItem *item)
{
    return item ? item->attribute(QStringLiteral("name")) : QStringLiteral("-");
}

// The core object with the operations that screen actions call recorded as text in `logged`
// (commands, PLC procedures, runs, variable writes and board writes are not carried out,
// G-variable writes are), jogging continuously on eight linear axes.
class HotCore : public RecordingCore
{
public:
    // `logged` is already built when this body runs, so overrides reached by the setup can write
    // to it.
    HotCore()
    {
        setUpLinearJogAxes(*this);
        setVariable(7070, 0);
        setVariable(7074, 100);
    }
    // The writer thread calls virtuals of this class: it ends before this part goes.
    ~HotCore() override { stopCoreThreads(*this); }
    // Unlike the base class this keeps the immediate flag, as a last 0 or 1, and writes to
    // `logged`, so calls() stays without PLC lines.
    void directPLC(const QString &name, const QString &parameter, bool immediate) override
    {
        logged << QStringLiteral("directPLC %1 %2 %3").arg(name, parameter).arg(immediate);
    }
    void directPLC(const QString &name, int parameter, bool immediate) override
    {
        logged << QStringLiteral("directPLC %1 %2 %3").arg(name).arg(parameter).arg(immediate);
    }
    void directZelDevVar(const QString &device, unsigned short variable, unsigned value) override
    {
        logged << QStringLiteral("directZelDevVar %1 %2 %3").arg(device).arg(variable).arg(value);
    }
    void systemCmd(const QString &cmd) override { logged << QStringLiteral("systemCmd ") + cmd; }
    void system2Cmd(const QString &cmd, KXmlItem *item) override
    {
        logged << QStringLiteral("system2Cmd %1 %2").arg(cmd, itemName(item));
    }
    void confirmSystemCmd(KXmlItem *item) override
    {
        logged << QStringLiteral("confirmSystemCmd ") + itemName(item);
    }
    void confirmSystem2Cmd(KXmlItem *item) override
    {
        logged << QStringLiteral("confirmSystem2Cmd ") + itemName(item);
    }
    // Joins with '|' where the base class uses ';', so expected texts can't be shared between the
    // two.
    bool directRun(QStringList *lines) override
    {
        logged << QStringLiteral("directRun ") + lines->join(QLatin1Char('|'));
        return true;
    }
    // Logged before the write, so anything the write sets off comes after its own entry. The write
    // is real because later steps of an action may read the variable back.
    void setGVariable(int n, double value) override
    {
        logged << QStringLiteral("setGVariable %1 %2").arg(n).arg(value);
        ZelCNC::setGVariable(n, value);
    }
    // Only the first value is noted, so `values` must hold at least one. The mask is in hex: slave
    // 2, first 212, mask 7 and value 5 give "setZelSlaveVariables 2 212 0x7 5".
    void setZelSlaveVariables(int slave, int first, unsigned mask, unsigned short *values) override
    {
        logged << QStringLiteral("setZelSlaveVariables %1 %2 0x%3 %4")
                      .arg(slave)
                      .arg(first)
                      .arg(mask, 0, 16)
                      .arg(values[0]);
    }
    void setJogSize(double size) override { logged << QStringLiteral("setJogSize %1").arg(size); }
    void softPLC_Param(const QString &text, int value) override
    {
        logged << QStringLiteral("softPLC_Param %1 %2").arg(text).arg(value);
    }
    // Reports success without starting anything, so the caller takes the path of a procedure that
    // is running.
    bool startSoftPLC(const QString &name) override
    {
        logged << QStringLiteral("startSoftPLC ") + name;
        return true;
    }
    bool startSoftPLC(const QString &name, int value) override
    {
        logged << QStringLiteral("startSoftPLC %1 %2").arg(name).arg(value);
        return true;
    }
    void multidevPLC(const QString &action) override
    {
        logged << QStringLiteral("multidevPLC ") + action;
    }
    void slotServoON() override { logged << QStringLiteral("slotServoON"); }
    void slotServoOFF() override { logged << QStringLiteral("slotServoOFF"); }
    void playerPlayEdge() override { logged << QStringLiteral("playerPlayEdge"); }
    void updateHardPendantStep(double step) override
    {
        logged << QStringLiteral("updateHardPendantStep %1").arg(step);
    }
    // No file is opened, so any name will do in a test.
    void loadJobFile(const QString &name, bool fromMachinePosition, bool convert,
                     bool keepPhantom) override
    {
        logged << QStringLiteral("loadJobFile %1 %2 %3 %4")
                      .arg(name)
                      .arg(fromMachinePosition)
                      .arg(convert)
                      .arg(keepPhantom);
    }
    // The number is logged in either mode. A missing parameter is written as "null", which keeps
    // it apart from an empty one.
    void applyNAction(int number, bool released, const QString *parameter, bool option) override
    {
        logged << QStringLiteral("applyNAction %1 %2 %3 %4")
                      .arg(number)
                      .arg(released)
                      .arg(parameter ? *parameter : QStringLiteral("null"))
                      .arg(option);
        // Runs the real action after its entry is logged, so the operations it calls follow it in
        // `logged`.
        if (forwardNActions)
            ZelCNC::applyNAction(number, released, parameter, option);
    }
    // When recording, the element's text and item are logged and nothing runs. Otherwise the
    // element leaves no entry of its own, only those of the operations it reaches.
    void applyActionK(const QString &text, KXmlItem *item) override
    {
        if (recordActionLists) {
            logged << QStringLiteral("applyActionK %1 %2").arg(text, itemName(item));
            return;
        }
        ZelCNC::applyActionK(text, item);
    }
    // The stop counter, raised by every program stop.
    double stops() { return getFVariable(8011); }
    // What was logged but the G-variable writes of a program stop (its counter, 8011, and the
    // run state, 6065).
    QStringList effects() const
    {
        // Filters a copy and keeps the order; `logged` itself stays complete. The space that ends
        // each prefix matters: without it, a write to variable 80110 would be dropped along with
        // 8011.
        QStringList out;
        for (const QString &entry : logged) {
            if (!entry.startsWith(QLatin1String("setGVariable 8011 ")) &&
                !entry.startsWith(QLatin1String("setGVariable 6065 ")))
                out << entry;
        }
        return out;
    }

    // Grows until the test clears it, so entries from the setup are still there when the first
    // action runs.
    QStringList logged;
    // Whether action-list elements are only recorded (else they run) and action numbers reach
    // the executor (else they are only recorded).
    bool recordActionLists = false;
    bool forwardNActions = false;
};
