#pragma once

#include <core/kxmlitem.h>

#include <QStringList>

// Appends attributes given as "name=value" texts (split at the first "=") in order, as the
// profile reader sets them from an element.
inline void setItemAttributes(KXmlItem &item, const QStringList &attributes)
{
    for (const QString &pair : attributes) {
        const int equals = pair.indexOf(QLatin1Char('='));
        item.Attributes.append(pair.left(equals), pair.mid(equals + 1));
    }
}
