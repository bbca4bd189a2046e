#pragma once

#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <machine/zelhelperfactories.h>
#include <plc/kplcbuilder.h>
#include <plc/zelplccompiler.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// A temporary home and profiles folder whose profile "p" is the current one for the rig's
// lifetime.
struct MacroProfileRig {
    MacroProfileRig() : home(root.path(), root.path()), saved(kglobal)
    {
        kglobal.profilesRoot = root.filePath(QStringLiteral("profiles"));
        kglobal.currentProfile = QStringLiteral("p");
        QDir().mkpath(profile());
    }
    ~MacroProfileRig() { kglobal = saved; }
    MacroProfileRig(const MacroProfileRig &) = delete;
    MacroProfileRig &operator=(const MacroProfileRig &) = delete;

    QString profile() const { return kglobal.profileFolder(kglobal.currentProfile); }
    QString macro(const QString &name) const { return profile() + "/macros/" + name; }

    QTemporaryDir root;
    ScopedHomeAndWorkingDir home;
    kglobal_t saved;
};

// How many times the macro list told the operator that it read the folder again.
inline int macroReloads(const MessageCollector &messages)
{
    int count = 0;
    for (const QString &text : messages.texts())
        count += text.startsWith(QLatin1String("Macros reloaded")) ? 1 : 0;
    return count;
}

// The item's attribute names in their order, without "name".
inline QStringList itemAttributeNames(const KXmlItem *item)
{
    QStringList names;
    for (int i = 0; !item->attributeNameByNumber(i).isEmpty(); ++i)
        if (item->attributeNameByNumber(i) != QLatin1String("name"))
            names << item->attributeNameByNumber(i);
    return names;
}

// The real PLC compiler and builder installed as the helper factories for the guard's lifetime,
// so that a core object made meanwhile builds hardware PLC sources for real.
struct RealPlcFactories {
    RealPlcFactories() : previous(setZelHelperFactories(real())) {}
    ~RealPlcFactories() { setZelHelperFactories(previous); }
    RealPlcFactories(const RealPlcFactories &) = delete;
    RealPlcFactories &operator=(const RealPlcFactories &) = delete;

    static ZelHelperFactories real()
    {
        ZelHelperFactories factories = zelHelperFactories();
        factories.plcCompiler = ZelPLCCompiler::make;
        factories.plcBuilder = KPLCBuilder::make;
        return factories;
    }

    const ZelHelperFactories previous;
};
