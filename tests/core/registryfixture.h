#pragma once

#include <core/kitemregistry.h>

#include <QByteArray>
#include <QFile>
#include <QXmlStreamReader>

// Reads a fixture file of data/registry into a document of the registry, as the profile
// loader does: the reader on the root element, then the document parser.
inline bool loadRegistryFixture(KItemRegistry &registry, KXmlConfig *doc, const QString &file,
                                QList<KXmlItem> *list = nullptr)
{
    QFile f(QStringLiteral(ZEL_TEST_DATA "/registry/") + file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QXmlStreamReader reader(&f);
    if (!reader.readNextStartElement())
        return false;
    registry.parseSettings(reader, doc, f.fileName(), list);
    return true;
}

// The same for a flat list.
inline bool loadRegistryConfigFixture(KItemRegistry &registry, const QString &file,
                                      QList<KXmlItem> *list, bool included = false)
{
    QFile f(QStringLiteral(ZEL_TEST_DATA "/registry/") + file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QXmlStreamReader reader(&f);
    if (!reader.readNextStartElement())
        return false;
    registry.parseConfig(reader, list, included);
    return true;
}
