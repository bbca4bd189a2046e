// The board's status record: each 'H' packet becomes a zelcnc_hw_t, its analogue values
// G-variables, its message a dispatch; the input and PLC-procedure changes, the hardware-bound
// items and the limit inputs of the first extra axis follow from it.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/numeric.h>
#include <machine/zelreportbase.h>

#include <QDebug>
#include <QtEndian>
#include <algorithm>
#include <cstring>

// The packet bytes from the address byte that the record is made of: 80, and 96 from firmware
// 17.01 on, which adds the extended input block.
static const int StatusPacketBytes = 96;
static const int OlderStatusPacketBytes = 80;
static const int ExtendedInputsFirmware = 17010; // thousandths
static const int AdcVariable = 7196;
static const int PlcProcVariable = 7007;
static const int HwItemsRefreshMs = 30;
// The PLC procedures that cut, and the idle one.
static const int ProcCutting = 60;
static const int ProcCutting2 = 15;
static const int ProcIdle = 0;
static const unsigned ExtraAxisPlusLimitError = 45;
static const unsigned ExtraAxisMinusLimitError = 46;

// Input n (0 to 63) of a record; -1 for a number that is not watched.
static int inputBit(const zelcnc_hw_t &record, int n)
{
    if (n < 0 || n > 63)
        return -1;
    return int((record.inputs[n / 32] >> (n % 32)) & 1u);
}

static bool hasExtendedInputs(double firmware)
{
    return iround(firmware * 1000) >= ExtendedInputsFirmware;
}

int ZelCNC::statusPacketBytes() const
{
    return hasExtendedInputs(firmwareVersion()) ? StatusPacketBytes : OlderStatusPacketBytes;
}

void ZelCNC::zelcncData(const unsigned char *packet, int length)
{
    // A cut packet would read as inputs, outputs and limit switches all off: the record and
    // everything that follows from it stay as the last whole packet left them.
    if (!packet || length < statusPacketBytes()) {
        qDebug() << "ZelCNC::zelcncData: status packet of" << length << "bytes dropped, needs"
                 << statusPacketBytes();
        return;
    }
    unsigned char p[StatusPacketBytes] = {};
    std::memcpy(p, packet, size_t(std::min(length, StatusPacketBytes)));

    const zelcnc_hw_t last = lastBoardStatus();
    zelcnc_hw_t record{};
    record.inputs[0] = unsignedLe32(p + 2);
    record.inputs[1] = unsignedLe32(p + 6);
    record.outputs[0] = unsignedLe32(p + 10);
    record.outputs[1] = unsignedLe32(p + 14);
    record.inputs_hi = qFromLittleEndian<quint64>(p + 18);
    record.inputs_top = unsignedLe32(p + 26);
    for (int i = 0; i < 4; ++i) {
        record.pwm[i] = unsignedLe16(p + 30 + 2 * i);
        record.adc[i] = unsignedLe16(p + 38 + 2 * i);
        record.pwm[4 + i] = unsignedLe16(p + 72 + 2 * i);
    }
    record.adc[4] = unsignedLe16(p + 46);
    record.adc[5] = unsignedLe16(p + 48);
    record.adc[6] = unsignedLe16(p + 68);
    record.adc[7] = unsignedLe16(p + 70);
    record.dac[0] = unsignedLe16(p + 50);
    record.dac[1] = unsignedLe16(p + 52);
    record.plc_proc = unsignedLe16(p + 54);
    record.msg_code = unsignedLe16(p + 58);
    std::memcpy(record.msg_param, p + 60, sizeof record.msg_param);
    record.inputs_ext =
        hasExtendedInputs(firmwareVersion()) ? qFromLittleEndian<quint64>(p + 80) : record.inputs_hi;
    std::memcpy(record.panel, last.panel, sizeof record.panel);

    for (int i = 0; i < 8; ++i)
        setVariable(AdcVariable + i, record.adc[i]);
    if (record.msg_code != 0)
        dispatchMessage(&record);
    // The hardware keys are inputs 0 to 127: the two input words and the whole extended word.
    const bool changed = record.inputs[0] != last.inputs[0] || record.inputs[1] != last.inputs[1] ||
                         record.inputs_ext != last.inputs_ext;
    if (!m_hwItemsTimer.isActive())
        m_hwItemsTimer.start(HwItemsRefreshMs);
    if (record.plc_proc != last.plc_proc) {
        int cutting = -1;
        if (record.plc_proc == ProcCutting || record.plc_proc == ProcCutting2)
            cutting = 1;
        else if (record.plc_proc == ProcIdle)
            cutting = 0;
        if (cutting >= 0) {
            emit cuttingChanged(cutting);
            if (m_report)
                m_report->cuttingEvent(cutting);
        }
        setGVariable(PlcProcVariable, record.plc_proc);
    }
    if (changed)
        updateHWKeysItems(&record);
    if (!m_notConfigured && axes_plus[0].plus_enabled) {
        const struct {
            int input;
            unsigned error;
        } limits[] = {{axes_plus[0].plus_hlimit_minus, ExtraAxisMinusLimitError},
                      {axes_plus[0].plus_hlimit_plus, ExtraAxisPlusLimitError}};
        for (const auto &limit : limits) {
            const int bit = inputBit(record, limit.input);
            if (bit == 1)
                setSenError(limit.error);
            else if (bit == 0)
                clearSenError(limit.error);
        }
    }
    keepBoardStatus(record);
}

