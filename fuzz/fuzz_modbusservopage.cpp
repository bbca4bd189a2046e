// Fuzz target: a variables document through the Modbus servo page: shown, ticked, accepted, and
// shown again as a new page. The first show writes nothing to the drives; the item the accept
// writes holds "speed" 0 to 10000, "torque" 100 to 8000, "rs485-speed" -1 to 8, "nservos" -1 to
// 7 and "enabled" "yes" or "no"; no drive past the eighth is ever addressed; and the new page
// shows the choices the accept wrote.
#include "fuzzwidgets.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <settings/k2tabmodbusservo.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QSpinBox>
#include <QTimerEvent>
#include <QXmlStreamReader>
#include <memory>

namespace
{

// Board writes go nowhere: the target has no link. It counts the drive writes and read
// requests and notes a device outside the eight drives.
class ServoFuzzCore : public ZelCNC
{
public:
    ~ServoFuzzCore() override { stopHelperThreads(); }
    void setZelSlaveVariables(int slave, int, unsigned, unsigned short *) override
    {
        ++writes;
        if (slave < K2TabModbusServo::FirstDrive ||
            slave >= K2TabModbusServo::FirstDrive + K2TabModbusServo::Drives)
            zelFuzzFail("a write to a device that is no drive", QString::number(slave));
    }
    int writes = 0;
};

QString servoChoices(const K2TabModbusServo &page)
{
    return QStringList{QString::number(page.speed->value()),
                       QString::number(page.torque->value()),
                       QString::number(page.busSpeed->currentIndex()),
                       QString::number(page.drives->currentIndex()),
                       QString::number(page.enabled->isChecked())}
        .join(QLatin1Char(' '));
}

void checkItemRange(const KXmlItem *item, const char *name, int lowest, int highest)
{
    const QString text = item->attribute(QLatin1String(name));
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < lowest || value > highest)
        zelFuzzFail("an attribute out of its range", QLatin1String(name) + '=' + text);
}

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(modbusservopage)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 32 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    std::unique_ptr<ServoFuzzCore> cnc(new ServoFuzzCore);
    QXmlStreamReader reader(zelFuzzBytes(data, size));
    if (reader.readNextStartElement())
        cnc->parseSettings(reader, cnc->registry().variablesDocument(),
                           QStringLiteral("cnc-variables.xml"), &cnc->configItems);

    K2TabModbusServo page;
    page.resize(900, 600);
    page.show();
    if (cnc->writes != 0)
        zelFuzzFail("the first show wrote to the drives", QString::number(cnc->writes));
    QTimerEvent tick(0);
    QCoreApplication::sendEvent(&page, &tick);
    page.moveStop();
    page.accept();
    const KXmlItem *item = cnc->getItem(QStringLiteral("servo-modbus-configuration"));
    if (!item)
        zelFuzzFail("no servo item after accept");
    checkItemRange(item, "speed", 0, 10000);
    checkItemRange(item, "torque", 100, 8000);
    checkItemRange(item, "rs485-speed", -1, 8);
    checkItemRange(item, "nservos", -1, 7);
    const QString enabled = item->attribute(QStringLiteral("enabled"));
    if (enabled != QLatin1String("yes") && enabled != QLatin1String("no"))
        zelFuzzFail("an enable flag of another text", enabled);
    const QString written = servoChoices(page);

    K2TabModbusServo again;
    again.resize(900, 600);
    again.show();
    if (servoChoices(again) != written)
        zelFuzzFail("the item written back gives other choices", servoChoices(again));
    return 0;
}
