#include <settings/zelconnectionitem.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>

#include <QStringList>
#include <cmath>

namespace
{

const int MailboxSlave = 2;
const int MailboxVariable = 212;
const unsigned MailboxMask = 7;
const unsigned short SetOutputs = 42;
const unsigned short ClearOutputs = 43;
const unsigned short SetPwm = 44;
const unsigned short SetDac = 46;
const int LastOutputPin = 31;
const int LastChannel = 15;
const int LargestChannelValue = 4095;

struct Prefix {
    const char *text;
    int kind;
};

const Prefix SourcePrefixes[] = {{"adc:", ZelConnectionItem::KindAdc},
                                 {"encoder:", ZelConnectionItem::KindEncoder},
                                 {"input-pin:", ZelConnectionItem::KindInputPin},
                                 {"input-port:", ZelConnectionItem::KindInputPort},
                                 {"output-pin:", ZelConnectionItem::KindOutputPin},
                                 {"output-port:", ZelConnectionItem::KindOutputPort},
                                 {"pwm:", ZelConnectionItem::KindPwm},
                                 {"dac:", ZelConnectionItem::KindDac},
                                 {"item:", ZelConnectionItem::KindItem}};
const Prefix DestinationPrefixes[] = {{"item:", ZelConnectionItem::KindItem},
                                      {"xitem:", ZelConnectionItem::KindXItem},
                                      {"dac:", ZelConnectionItem::KindDac},
                                      {"pwm:", ZelConnectionItem::KindPwm},
                                      {"output-pin:", ZelConnectionItem::KindOutputPin},
                                      {"output-port:", ZelConnectionItem::KindOutputPort},
                                      {"cnc-gvariable-", ZelConnectionItem::KindGVariable}};

// The kind of the first prefix `text` begins with and the number after it (kind 0 and the
// whole text when none matches); a number that does not read stays at `fallback`.
template <size_t N>
void parseSide(const QString &text, const Prefix (&prefixes)[N], int &kind, int &number)
{
    kind = ZelConnectionItem::KindNone;
    QString rest = text;
    for (const Prefix &prefix : prefixes) {
        if (text.startsWith(QLatin1String(prefix.text))) {
            kind = prefix.kind;
            rest = text.mid(int(qstrlen(prefix.text)));
            break;
        }
    }
    const int fallback = kind == ZelConnectionItem::KindGVariable ? -1 : 0;
    bool ok = false;
    const int n = kind == ZelConnectionItem::KindItem ? 0 : rest.toInt(&ok, 10);
    number = ok ? n : fallback;
}

} // namespace

ZelConnectionItem::ZelConnectionItem(KXmlItem *item, ZelCNC *core)
    : m_core(core ? core : dynamic_cast<ZelCNC *>(zelcnc))
{
    if (!item)
        return;
    m_destinationText = item->attribute(QStringLiteral("dest"));
    m_sourceText = item->attribute(QStringLiteral("source"));
    m_k = item->getK();
    bool ok = false;
    const double k0 = item->attribute(QStringLiteral("K0")).toDouble(&ok);
    if (ok)
        m_k0 = k0;
    const double deviation = item->attribute(QStringLiteral("deviation")).toDouble(&ok);
    if (ok)
        m_deviation = deviation;
    else
        m_deviation = m_sourceText.startsWith(QLatin1String("adc")) ? 4 : 0.5;
    parseSide(m_sourceText, SourcePrefixes, m_sourceKind, m_sourceNumber);
    parseSide(m_destinationText, DestinationPrefixes, m_destinationKind, m_destinationNumber);
}

KXmlItem *ZelConnectionItem::findItem(const QString &name) const
{
    if (!m_core || name.isEmpty())
        return nullptr;
    if (KXmlItem *item = m_core->getItem(name))
        return item;
    return m_core->getPItem(name);
}

KXmlItem *ZelConnectionItem::findXItem(QString &attribute) const
{
    if (m_destinationKind != KindXItem)
        return nullptr;
    const QStringList parts = m_destinationText.mid(6).split(QLatin1Char(';'));
    if (parts.size() != 2)
        return nullptr;
    attribute = parts.at(1);
    return findItem(parts.at(0));
}

void ZelConnectionItem::sendMailbox(unsigned short command, quint32 value)
{
    if (!m_core)
        return;
    unsigned short words[3] = {command, static_cast<unsigned short>(value & 0xffff),
                               static_cast<unsigned short>(value >> 16)};
    m_core->setZelSlaveVariables(MailboxSlave, MailboxVariable, MailboxMask, words);
}

void ZelConnectionItem::update(double x)
{
    const double v = x * m_k + m_k0;
    const int n = iround(v);
    const int channel = m_destinationNumber;
    switch (m_destinationKind) {
    case KindOutputPin:
        if (channel >= 0 && channel <= LastOutputPin)
            sendMailbox(n == 0 ? ClearOutputs : SetOutputs, quint32(1) << channel);
        break;
    case KindDac:
    case KindPwm:
        // Nothing spills into the channel bits or another word.
        if (channel >= 0 && channel <= LastChannel)
            sendMailbox(m_destinationKind == KindDac ? SetDac : SetPwm,
                        (quint32(channel) << 12) | quint32(qBound(0, n, LargestChannelValue)));
        break;
    case KindItem: {
        KXmlItem *item = findItem(m_destinationText.mid(5));
        if (item && std::fabs(v - item->Value) > item->Deviation) {
            item->setValue(v);
            m_core->changeItem(item, 0);
        }
        break;
    }
    case KindXItem: {
        // Written only for an item source, with the source's value as it is.
        if (m_sourceKind != KindItem || !findItem(m_sourceText.mid(5)))
            break;
        QString attribute;
        if (KXmlItem *item = findXItem(attribute)) {
            item->setAttribute(attribute, QString::number(x, 'g', 6));
            m_core->updateXItem(item, x);
        }
        break;
    }
    default:
        break;
    }
}

void ZelConnectionItem::updateItem()
{
    if (m_sourceKind != KindItem)
        return;
    const KXmlItem *source = findItem(m_sourceText.mid(5));
    if (!source)
        return;
    const double x = source->Value;
    if (std::fabs(m_lastValue - x) > source->Deviation) {
        update(x);
        m_lastValue = x;
    }
}

void ZelConnectionItem::add(int delta)
{
    if (m_destinationKind == KindItem) {
        KXmlItem *item = findItem(m_destinationText.mid(5));
        if (!item)
            return;
        item->setValue(delta * m_k + item->Value);
        m_core->changeItem(item, 0);
    } else if (m_destinationKind == KindXItem) {
        QString attribute;
        KXmlItem *item = findXItem(attribute);
        if (!item)
            return;
        bool ok = false;
        const double value = item->attribute(attribute).toDouble(&ok);
        if (!ok)
            return;
        item->setAttribute(attribute, QString::number(qint64(std::trunc(value + delta))));
        m_core->changeItem(item, 0);
    }
}
