#include <settings/kbuilderitemcopy.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>

KXmlItem *KBuilderItemCopy::addItem(ZelCNC &cnc, const QString &name, double value)
{
    const bool existed = cnc.getItem(name) != nullptr;
    KXmlItem *item = cnc.addItem(name, value);
    if (existed || !item)
        return item;
    if (const KXmlItem *builder = cnc.getConfigItem(name)) {
        const QString nameAttribute = QStringLiteral("name");
        for (const QXmlStreamAttribute &attribute : builder->Attributes) {
            const QString attributeName = attribute.name().toString();
            if (attributeName != nameAttribute && item->attribute(attributeName).isEmpty())
                item->setAttribute(attributeName, attribute.value().toString());
        }
    }
    return item;
}
