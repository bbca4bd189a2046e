#pragma once

#include <core/kxmlitem.h>

#include <QStringList>
#include <QXmlStreamAttributes>

// Attributes given as "name=value" texts (split at the first "="), in order, as the XML reader
// gives them for an element.
inline QXmlStreamAttributes attributesOf(const QStringList &attributes)
{
    QXmlStreamAttributes read;
    for (const QString &pair : attributes) {
        const int equals = pair.indexOf(QLatin1Char('='));
        read.append(pair.left(equals), pair.mid(equals + 1));
    }
    return read;
}

// Appends attributes given as "name=value" texts (split at the first "=") in order, as the
// profile reader sets them from an element.
inline void setItemAttributes(KXmlItem &item, const QStringList &attributes)
{
    item.Attributes += attributesOf(attributes);
}
