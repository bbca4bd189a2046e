#pragma once

class KXmlItem;
class QString;
class ZelCNC;

// KBuilderItemCopy: the item a settings page writes into the variables document. A page shows
// a setting the variables document lacks from the machine builder's "cnc-config.xml", as the
// start-up reader takes it; when the page then stores it, the new item starts with the
// builder's attributes, so that the ones the page does not edit (a look's "cad-enabled", say)
// stay in force once the variables document's item hides the builder's. GUI thread, under the
// document lock of the core object's registry.
class KBuilderItemCopy
{
public:
    // ZelCNC::addItem(name, value), the builder's attributes copied into an item it creates.
    static KXmlItem *addItem(ZelCNC &cnc, const QString &name, double value);
};
