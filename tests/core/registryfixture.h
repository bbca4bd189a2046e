#pragma once

#include "recordingregistryhost.h"

#include <core/kitemregistry.h>
#include <support/fakecorebase.h>
#include <support/xmlfixture.h>

// A registry on its own: a recording host and a fake core object behind `zelcnc` (the items'
// write-through and messages reach it).
struct RegistryRig {
    FakeCoreBase core;
    ScopedCoreObject scope{&core};
    RecordingRegistryHost host;
    KItemRegistry registry{&host};
};

inline QString registryFixturePath(const QString &file)
{
    return QStringLiteral(ZEL_TEST_DATA "/registry/") + file;
}

// Reads a fixture file of data/registry into a document of the registry.
inline bool loadRegistryFixture(KItemRegistry &registry, KXmlConfig *doc, const QString &file,
                                QList<KXmlItem> *list = nullptr)
{
    return parseXmlFile(registryFixturePath(file),
                        [&](QXmlStreamReader &reader, const QString &fileName) {
                            registry.parseSettings(reader, doc, fileName, list);
                        });
}

// The same for a flat list.
inline bool loadRegistryConfigFixture(KItemRegistry &registry, const QString &file,
                                      QList<KXmlItem> *list, bool included = false)
{
    return parseXmlFile(registryFixturePath(file), [&](QXmlStreamReader &reader, const QString &) {
        registry.parseConfig(reader, list, included);
    });
}
