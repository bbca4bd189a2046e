#include <settings/kxmlsettingsitem.h>

#include <screen/klabel.h>
#include <screen/slabel.h>

#include <QHBoxLayout>

KXmlSettingsItem::~KXmlSettingsItem()
{
    dropWidgets();
}

void KXmlSettingsItem::dropWidgets()
{
    delete caption;
    delete display;
    // A layout that is deleted takes itself out of the layout that holds it.
    delete row;
    caption = nullptr;
    display = nullptr;
    row = nullptr;
}
