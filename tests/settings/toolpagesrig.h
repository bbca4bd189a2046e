#pragma once

#include "settingspagerig.h"

#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <machine/ktoolmanager.h>
#include <machine/zelhelperfactories.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// The current profile "p" of a temporary profiles folder, whose variables and tools documents
// hold `variables` and `tools` (XML elements), loaded into a core object that holds the real
// tool changer model. The page under test stands in `parent`, which is shown. Operator messages
// are collected from before the load.
struct ToolPagesRig {
    explicit ToolPagesRig(const QByteArray &variables, const QByteArray &tools = QByteArray())
        : home(root.path(), root.path()), saved(kglobal)
    {
        kglobal.profilesRoot = root.filePath(QStringLiteral("profiles"));
        kglobal.currentProfile = QStringLiteral("p");
        const QString folder = kglobal.profileFolder(kglobal.currentProfile);
        QDir().mkpath(folder);
        writeTestFile(folder + QStringLiteral("/cnc-variables.xml"),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zelcnc-variables "
                      "version=\"1.0\">\n" +
                          variables + "\n</zelcnc-variables>\n");
        writeTestFile(folder + QStringLiteral("/cnc-tools.xml"),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zelcnc-tools "
                      "version=\"1.0\">\n" +
                          tools + "\n</zelcnc-tools>\n");
        ZelHelperFactories f = zelHelperFactories();
        f.toolManager = [](ZelCNC *c) -> KToolManagerBase * { return new KToolManager(c); };
        previous = setZelHelperFactories(f);
        core = std::make_unique<SettingsPageCore>();
        core->loadXMLs();
        parent.resize(1200, 800);
        parent.show();
    }
    ~ToolPagesRig()
    {
        core.reset();
        setZelHelperFactories(previous);
        kglobal = saved;
    }
    ToolPagesRig(const ToolPagesRig &) = delete;
    ToolPagesRig &operator=(const ToolPagesRig &) = delete;

    KToolManager &tools() { return *static_cast<KToolManager *>(core->toolManager()); }
    QString attribute(const QString &item, const QString &name) const
    {
        const KXmlItem *found = core->getItem(item);
        return found ? found->attribute(name) : QStringLiteral("<no item>");
    }
    double value(const QString &item) const
    {
        const KXmlItem *found = core->getItem(item);
        return found ? found->Value : -1e9;
    }

    MessageCollector messages;
    QTemporaryDir root;
    ScopedHomeAndWorkingDir home;
    kglobal_t saved;
    ZelHelperFactories previous;
    std::unique_ptr<SettingsPageCore> core;
    QWidget parent;
};
