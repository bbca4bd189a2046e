#pragma once

#include <machine/zelconnectionitembase.h>

#include <QObject>
#include <QString>

class KXmlItem;
class ZelCNC;

// ZelConnectionItem: one soft-wired connection built from a "cnc-connection-item-" profile
// item: a source (ADC channel, input pin, encoder counter or profile item) tied to a
// destination (output pin, DAC or PWM channel, profile item or an attribute of an item),
// scaled by K and offset by K0. The core object's connection pass polls the source and calls
// update, add or updateItem; board writes go through the setting mailbox of the main board.
// Items are named, not held: each call looks them up again, so a removed item is simply not
// found. GUI thread.
class ZelConnectionItem : public QObject, public ZelConnectionItemBase
{
public:
    // Kind codes of the source and destination texts.
    enum {
        KindNone = 0,
        KindAdc = 1,
        KindDac = 2,
        KindPwm = 3,
        KindInputPin = 4,
        KindInputPort = 5,
        KindOutputPin = 6,
        KindOutputPort = 7,
        KindEncoder = 8,
        KindGVariable = 9,
        KindItem = 100,
        KindXItem = 101
    };

    // From the item's "source", "dest", "K", "K0" and "deviation"; a null item never acts.
    // Without `core` the process's core object is used.
    explicit ZelConnectionItem(KXmlItem *item, ZelCNC *core = nullptr);

    void update(double value) override;
    void updateItem() override;
    void add(int delta) override;

    int sourceKind() const override { return m_sourceKind; }
    int sourceNumber() const override { return m_sourceNumber; }
    int destinationKind() const override { return m_destinationKind; }
    int destinationNumber() const override { return m_destinationNumber; }
    double k() const override { return m_k; }
    double k0() const { return m_k0; }
    double deviation() const override { return m_deviation; }
    double lastValue() const override { return m_lastValue; }
    void setLastValue(double value) override { m_lastValue = value; }
    QString sourceText() const { return m_sourceText; }
    QString destinationText() const { return m_destinationText; }

private:
    KXmlItem *findItem(const QString &name) const;
    // The item and attribute of an "xitem:" destination ("name;attribute"), or null.
    KXmlItem *findXItem(QString &attribute) const;
    // One write of the setting mailbox: the command and a 32-bit value.
    void sendMailbox(unsigned short command, quint32 value);

    ZelCNC *m_core;
    int m_sourceKind = KindNone;
    int m_sourceNumber = 0;
    int m_destinationKind = KindNone;
    int m_destinationNumber = 0;
    double m_k0 = 0;
    double m_k = 1;
    double m_lastValue = 0;
    double m_deviation = 0.5;
    QString m_sourceText;
    QString m_destinationText;
};
