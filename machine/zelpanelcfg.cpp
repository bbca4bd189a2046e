/*
 * Fills the panel settings from one profile item; port and link state stay as they are.
 */
#include <machine/zelpanelcfg.h>

#include <core/kxmlitem.h>

void ZelPanelCfg::readSettings(const KXmlItem &item)
{
    panel_enabled = item.attribute(QStringLiteral("enabled")) == QLatin1String("yes");
    panel_debug = item.attribute(QStringLiteral("debug")) == QLatin1String("yes");
    bool ok = false;
    const int rate = item.attribute(QStringLiteral("baudrate")).toInt(&ok, 10);
    // A failed toInt returns 0, so ok decides.
    baudrate = ok ? rate : DefaultBaudrate;
    port_name = item.attribute(QStringLiteral("port"));
}
