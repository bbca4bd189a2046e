#include <machine/xmodbus_item_t.h>

#include <core/kxmlitem.h>
#include <machine/zelsettingsreader.h>

xmodbus_item_t xmodbus_item_t::read(const KXmlItem &item)
{
    xmodbus_item_t read;
    read.enabled = ZelSettingsReader::yesFlag(item.attribute(QStringLiteral("enabled")));
    read.port = item.attribute(QStringLiteral("port"));
    read.baud = ZelSettingsReader::decimalAttribute(&item, "baud", read.baud);
    read.bits = ZelSettingsReader::decimalAttribute(&item, "bits", read.bits);
    read.timeout = ZelSettingsReader::decimalAttribute(&item, "timeout", read.timeout);
    read.retries = ZelSettingsReader::decimalAttribute(&item, "retries", read.retries);
    read.parity = item.attribute(QStringLiteral("parity"));
    read.stops = item.attribute(QStringLiteral("stops"));
    return read;
}

int xmodbus_item_t::parityByLetter() const
{
    return parity == QLatin1String("O") ? 1 : parity == QLatin1String("E") ? 2 : 0;
}

int xmodbus_item_t::stopsNumber() const
{
    int number = 0;
    ZelSettingsReader::decimal(stops, number);
    return number;
}
