// The raw board data carried to the profile: the input/output pass after each board status
// record, and the connection pass that feeds the soft-wired connections from their sources.
#include <machine/zelcnc.h>

#include <core/encoders_resolution_list.h>
#include <core/numeric.h>
#include <machine/zelconnectionitembase.h>

#include <QDebug>
#include <QMutexLocker>
#include <cmath>
#include <iterator>

namespace
{

const int CalibrationOffsetVariable = 11990;
const int CalibrationScaleVariable = 11991;
const int MaxEncoderStep = 8;

// Channel `n` of one of the record's tables, or false when the record has no such channel.
template <size_t N> bool channel(const quint16 (&table)[N], int n, quint16 &out)
{
    if (n < 0 || size_t(n) >= N)
        return false;
    out = table[n];
    return true;
}

quint64 inputsLow(const zelcnc_hw_t &hw)
{
    return quint64(hw.inputs[0]) | (quint64(hw.inputs[1]) << 32);
}

} // namespace

void ZelCNC::updateHWItems()
{
    m_hwItemsTimer.stop();
    // The writer's thread removes items under the document lock: the walk holds it too.
    QMutexLocker lock(m_registry.documentLock());
    const zelcnc_hw_t &hw = m_boardStatus;
    for (KXmlItem *item : qAsConst(itemList)) {
        const bool shown = item->Display != nullptr;
        quint16 value = 0;
        switch (item->plcType) {
        case KXmlItem::plc_inputs:
            if (shown || item->ShowType == KXmlItem::show_info) {
                const int n = item->Number;
                item->setValue64(n < 64 ? inputsLow(hw) : n < 128 ? hw.inputs_hi : hw.inputs_top);
            }
            break;
        case KXmlItem::plc_outputs:
            if (shown)
                item->setValue64(quint64(hw.outputs[0]) | (quint64(hw.outputs[1]) << 32));
            break;
        case KXmlItem::plc_adc_inputs:
            if (shown && channel(hw.adc, item->Number, value))
                item->setValue64(value);
            break;
        case KXmlItem::plc_dac_outputs:
            if (shown && channel(hw.dac, item->Number, value))
                item->setValue64(value);
            break;
        case KXmlItem::plc_pwm_outputs:
            if (shown && channel(hw.pwm, item->Number, value))
                item->setValue64(value);
            break;
        case KXmlItem::plc_plc_proc:
            if (shown)
                item->setValue64(hw.plc_proc);
            break;
        case KXmlItem::plc_hc_calibrated:
            if (shown && m_calibrationObject && channel(hw.adc, item->Number, value))
                item->setValue(getFVariable(CalibrationScaleVariable) / 10000.0 *
                               (getFVariable(CalibrationOffsetVariable) - value));
            break;
        case KXmlItem::plc_unset:
        case KXmlItem::plc_thc_data:
        case KXmlItem::plc_thc_status:
        case KXmlItem::plc_none:
        case KXmlItem::plc_thc_proc:
        case KXmlItem::plc_multidev_inputs:
        case KXmlItem::plc_multidev_outputs:
        case KXmlItem::plc_multidev_adc_inputs:
        case KXmlItem::plc_multidev_dac_outputs:
        case KXmlItem::plc_multidev_pwm_outputs:
            break;
        default:
            qDebug() << "zelcncData(): Unknown plcType=" << item->plcType
                     << " , item:" << item->attribute(QStringLiteral("type"))
                     << item->attribute(QStringLiteral("address"))
                     << item->attribute(QStringLiteral("name")) << item->message();
            break;
        }
    }
}

void ZelCNC::checkADCItems()
{
    const zelcnc_hw_t &hw = m_boardStatus;
    for (const std::unique_ptr<ZelConnectionItemBase> &owned : connection_items) {
        ZelConnectionItemBase *connection = owned.get();
        const int n = connection->sourceNumber();
        switch (connection->sourceKind()) {
        case ZelConnectionItemBase::SourceAdc: {
            quint16 reading = 0;
            if (!channel(hw.adc, n, reading))
                break;
            if (std::fabs(reading - connection->lastValue()) > connection->deviation()) {
                connection->setLastValue(reading);
                connection->update(reading);
            }
            break;
        }
        case ZelConnectionItemBase::SourceInputPin: {
            if (n < 0 || n >= 160)
                break;
            const quint64 word = n < 64 ? inputsLow(hw) : n < 128 ? hw.inputs_hi : hw.inputs_top;
            const double bit = double((word >> (n % 64)) & 1u);
            if (std::fabs(bit - connection->lastValue()) > 0.5) {
                connection->setLastValue(bit);
                connection->update(bit);
            }
            break;
        }
        case ZelConnectionItemBase::SourceEncoder: {
            double count = 0;
            int d = 0;
            if (n >= 0 && n < int(encoderCounters.size())) {
                count = encoderCounters[size_t(n)];
                if (count != connection->lastValue()) {
                    // The first change after start only sets the reference.
                    if (encoderCounterChanges[size_t(n)] == 0)
                        connection->setLastValue(count);
                    ++encoderCounterChanges[size_t(n)];
                }
                d = iround(count - connection->lastValue());
                if (d >= 32769)
                    d -= 65536;
                else if (d < -32768)
                    d += 65536;
            } else if (n >= 100 && n < 112 && size_t(n - 100) < qx5_encoder_resolution.size()) {
                const size_t ch = size_t(n - 100);
                const int code = qx5_encoder_resolution[ch];
                if (code < 0 || code >= int(std::size(encoders_resolution_list)))
                    break;
                const int range = 4 * encoders_resolution_list[code];
                count = encoder_counts[ch];
                d = iround(count - connection->lastValue());
                if (d > range / 2)
                    d -= range;
                else if (d < -(range / 2))
                    d += range;
            } else {
                break;
            }
            d = qBound(-MaxEncoderStep, d, MaxEncoderStep);
            if (d != 0)
                connection->add(d);
            connection->setLastValue(count);
            break;
        }
        case ZelConnectionItemBase::SourceItem:
            connection->updateItem();
            break;
        default:
            break;
        }
    }
}
