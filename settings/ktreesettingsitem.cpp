/*
 * Gives the shared entry list its storage; it starts empty.
 */
#include <settings/ktreesettingsitem.h>

QList<KTreeSettingsItem *> KTreeSettingsItem::List;
