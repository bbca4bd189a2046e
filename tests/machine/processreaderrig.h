#pragma once

#include "quietcutcharts.h"
#include "readerrig.h"

#include <core/kxmlitem.h>
#include <machine/kflatbedcorrectionbase.h>
#include <machine/zelhelperfactories.h>

#include <initializer_list>
#include <memory>
#include <utility>

// The core object of the process readers' tests: it holds a cut-chart store and a flatbed
// correction of its own and records the process control's calls that the readers make.
class ProcessReaderCore : public ReaderCore
{
public:
    ~ProcessReaderCore() override { stopCoreThreads(*this); }
    struct Cutcharts : QuietCutcharts {
        void setDatabasePath(const QString &path) override { databasePath = path; }
        QString databasePath;
    };
    struct Flatbed : KFlatbedCorrectionBase {
        flatbed_correction_cfg_t &config() override { return cfg; }
        void init() override {}
        flatbed_correction_cfg_t cfg;
    };

    // Made with the two helpers.
    static std::unique_ptr<ProcessReaderCore> make()
    {
        ZelHelperFactories factories = zelHelperFactories();
        factories.cutcharts = [](ZelCNC *) { return new Cutcharts; };
        factories.flatbedCorrection = [](ZelCNC *) { return new Flatbed; };
        const ZelHelperFactories previous = setZelHelperFactories(factories);
        auto cnc = std::make_unique<ProcessReaderCore>();
        setZelHelperFactories(previous);
        return cnc;
    }

    cutcharts_cfg_t &store() { return cutcharts()->config(); }
    cutcharts_ui_cfg_t &uiStore() { return cutcharts()->uiConfig(); }
    QString databasePath() { return static_cast<Cutcharts *>(cutcharts())->databasePath; }
    flatbed_correction_cfg_t &flatbed() { return flatbedCorrection()->config(); }

    // Puts the item `name` with its value and attributes into the profile as a settings page
    // would, without applying it.
    KXmlItem *put(const QString &name, double value,
                  std::initializer_list<std::pair<const char *, const char *>> attributes = {})
    {
        KXmlItem *item = addItem(name, value);
        for (const auto &a : attributes)
            item->setAttribute(QString::fromLatin1(a.first), QString::fromLatin1(a.second));
        return item;
    }
    // The variables document counts as saved.
    void markSaved() { registry().setVariablesChanged(false); }
    bool changed() { return registry().variablesChanged(); }

    void setPlasmaProcessCurrent(int current) override
    {
        calls << QStringLiteral("setPlasmaProcessCurrent %1").arg(current);
    }
    void loadPlasmaCutcharts() override { calls << QStringLiteral("loadPlasmaCutcharts"); }
    void setLaserDieBoardParameter(int n, double value) override
    {
        dieBoardNumbers << n;
        ReaderCore::setLaserDieBoardParameter(n, value);
    }
    QList<int> dieBoardNumbers;
    void cutprocessLaser2vars(laser_cutting_mode_t *mode) override
    {
        calls << QStringLiteral("cutprocessLaser2vars %1").arg(mode ? mode->ModeId : -1);
    }
};
