/*
 * Passes the fixed panel name on and stores the item pointer.
 */
#include "klayersettings.h"

KLayerSettings::KLayerSettings(QWidget *parent, KXmlItem *item)
    : ZelItemsWidget(parent, QStringLiteral("UCAM-KProject")), settingsItem(item)
{
}
