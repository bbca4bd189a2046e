// The spindle page's inverter test panel: the register presets of the inverter families, the
// manual writes, the inverter selection, the board's Modbus diagnostics and the poll of what
// the inverters reported.
#include <settings/k2tabspindle.h>

#include <core/kmessage.h>
#include <machine/device_var_array_t.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/ksvgdisplay.h>
#include <screen/slabel.h>
#include <settings/inverterpresets.h>
#include <settings/ksettingstext.h>

#include <QCheckBox>
#include <QDebug>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimerEvent>

namespace
{

// The inverters' enable G-variables, 7221 for inverter 0 to 7224 for inverter 3.
constexpr int FirstEnableVariable = 7221;
// The output combo box's entry of an inverter on the RS485/Modbus line.
constexpr int ModbusOutputIndex = 1;
// The bus speed entries the presets choose: "9600" and "19200".
constexpr int Bus9600 = 3;
constexpr int Bus19200 = 4;
// Device numbers below this are the board and its own units, not slaves on its RS485 line.
constexpr int FirstModbusDevice = 16;
// The register number that asks the board to read the register given as the value once.
constexpr int ReadRequestRegister = 0xFFFF;
// The board's setting that switches its Modbus diagnostic reports on (2) and off (0).
constexpr unsigned short ModbusDiagnosticsSetting = 102;
// The activity clocks advance one frame per this many values or exception replies.
constexpr int ValuesPerFrame = 4;

ZelCNC *panelCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// The slots a preset switches on, bit i slot i.
constexpr unsigned OperateToOutputFrequency = 0x2F; // slots 0, 1, 2, 3 and 5
constexpr unsigned WriteSlotsOnly = 0x03;
constexpr unsigned EverySlot = 0xFF;

} // namespace

void K2TabSpindle::applyPreset(const InverterRegisters &registers, unsigned onSlots, int bus)
{
    if (!built)
        return;
    for (int i = 0; i < RegisterSlots; ++i) {
        registerBoxes[size_t(i)]->setValue(registers[size_t(i)]);
        slotBoxes[size_t(i)]->setChecked((onSlots >> i) & 1);
    }
    // A preset of a family that is set up by other means leaves the output and the bus.
    if (bus >= 0) {
        output->setCurrentIndex(ModbusOutputIndex);
        busSpeed->setCurrentIndex(bus);
    }
}

void K2TabSpindle::setYaskawaV1000()
{
    applyPreset(yaskawa1000_address, OperateToOutputFrequency, Bus9600);
}

void K2TabSpindle::setYaskawaV7()
{
    setYaskawaV1000();
}

void K2TabSpindle::setDelta()
{
    applyPreset(delta_address, OperateToOutputFrequency, Bus19200);
}

void K2TabSpindle::setFuling()
{
    applyPreset(fuling_address, WriteSlotsOnly, Bus19200);
}

void K2TabSpindle::setMitsubishi()
{
    applyPreset(mitsubishi_address, WriteSlotsOnly, -1);
}

void K2TabSpindle::setLenze()
{
    applyPreset(lenze_address, EverySlot, -1);
}

void K2TabSpindle::headEnableClicked(int n)
{
    ZelCNC *cnc = panelCore();
    if (!cnc || !built || n < 0 || n >= Inverters)
        return;
    cnc->setGVariable(FirstEnableVariable + n, inverterBoxes[size_t(n)]->isChecked() ? 1 : 0);
}

void K2TabSpindle::checkEnabled(int n)
{
    Q_UNUSED(n);
    if (!built)
        return;
    for (int i = 0; i < Inverters; ++i)
        addressBoxes[size_t(i)]->setEnabled(inverterBoxes[size_t(i)]->isChecked());
}

void K2TabSpindle::sendClicked(int n)
{
    ZelCNC *cnc = panelCore();
    if (!cnc || !built || n < 0 || n >= WriteSlots)
        return;
    const int r = registerBoxes[size_t(n)]->value();
    int v = 0;
    if (!KSettingsText::readInt(writeValues[size_t(n)]->text(), v)) {
        qDebug() << "K2TabSpindle::sendClicked(): no integer to send:"
                 << writeValues[size_t(n)]->text();
        return;
    }
    QString refused;
    for (int i = 0; i < Inverters; ++i) {
        if (!inverterBoxes[size_t(i)]->isChecked())
            continue;
        const int a = addressBoxes[size_t(i)]->value();
        // Addresses 0 to 15 write the board's own units (15 the main board itself) and -1 no
        // device at all: a test write must reach an inverter or nothing.
        if (a < FirstModbusDevice) {
            qDebug() << "K2TabSpindle::sendClicked(): inverter" << i << "address" << a
                     << "is not a Modbus address, nothing sent";
            if (refused.isEmpty())
                refused = tr("Inverter %1: address %2 is not a Modbus address (16 or more); "
                             "nothing sent.")
                              .arg(i + 1)
                              .arg(a);
            continue;
        }
        cnc->setZelDevVar(a, r, v);
        qDebug().nospace() << "K2TabSpindle::sendClicked():setZelDevVar(" << a << ", " << r
                           << ", " << v << ")";
    }
    if (!refused.isEmpty())
        kmessage(refused, 1);
}

void K2TabSpindle::modbusDebugChanged(int s)
{
    ZelCNC *cnc = panelCore();
    if (built)
        diagnosticsText->clear();
    qDebug() << "K2TabSpindle::modbusDebugChanged(int s)" << s;
    if (!cnc)
        return;
    unsigned short values[3] = {ModbusDiagnosticsSetting, quint16(s), 0};
    cnc->setZelSlaveVariables(ZelCNC::MainBoardSlave, ZelCNC::MailboxVariable, 7, values);
}

void K2TabSpindle::timerEvent(QTimerEvent *event)
{
    Q_UNUSED(event);
    ZelCNC *cnc = panelCore();
    if (!cnc || !built || !isVisible() || output->currentIndex() != ModbusOutputIndex)
        return;
    showDiagnosticLines(cnc->trafficLog);
    if (!resolveInverterRecord())
        return;
    if (const device_var_array_t *record = inverterRecord(0)) {
        messagesDisplay->setValue(record->updates / ValuesPerFrame);
        exceptionsDisplay->setValue(int(record->exceptions / ValuesPerFrame));
        status->setText(record->lastException != 0 ? QString::number(record->lastException)
                                                   : QString());
    }
    for (int n = 0; n < Inverters; ++n) {
        const device_var_array_t *record = inverterRecord(n);
        if (!record || !inverterBoxes[size_t(n)]->isChecked())
            continue;
        for (const device_var_t &variable : record->variables) {
            for (int k = 0; k < RegisterSlots; ++k) {
                if (registerBoxes[size_t(k)]->value() == variable.number)
                    valueLabels[size_t(k)]->setText(QString::number(variable.value, 'g', 6));
            }
        }
    }
}

void K2TabSpindle::showDiagnosticLines(QStringList &lines)
{
    QTextCursor cursor(diagnosticsText->document());
    cursor.movePosition(QTextCursor::End);
    while (!lines.isEmpty()) {
        const QString line = lines.takeFirst();
        QTextCharFormat format;
        format.setForeground(QColor(line.startsWith(QLatin1Char('<')) ? QStringLiteral("red")
                                                                       : QStringLiteral("blue")));
        // The lines are the board's bytes: plain text, never markup.
        if (!diagnosticsText->document()->isEmpty())
            cursor.insertBlock(QTextBlockFormat(), format);
        cursor.insertText(line, format);
    }
}

bool K2TabSpindle::resolveInverterRecord()
{
    ZelCNC *cnc = panelCore();
    for (int n = 0; n < Inverters; ++n) {
        if (inverterDevices[size_t(n)] != NoDevice || !inverterBoxes[size_t(n)]->isChecked())
            continue;
        // One inverter a tick: the record is the first of its address, or a new empty one.
        const int device = addressBoxes[size_t(n)]->value();
        if (!findDeviceRecord(cnc->deviceVariables, device)) {
            device_var_array_t record;
            record.device = device;
            cnc->deviceVariables.append(record);
        }
        inverterDevices[size_t(n)] = device;
        return false;
    }
    return true;
}
