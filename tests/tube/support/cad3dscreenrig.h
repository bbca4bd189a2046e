#pragma once

// The tube CAD screen on a real core object of the tube factory profile, copied into a
// temporary home, its theme's colour codes read after it: the screen made as the work screen
// makes it, shown at its design size.

#include "../../machine/profilerig.h"

#include <core/tubesettings.h>
#include <support/factorytheme.h>
#include <tube/cad3d.h>
#include <tube/cad3dproperties.h>
#include <tube/model/cad3d_properties_t.h>

#include <QTreeWidget>

#include <memory>

struct Cad3dScreenRig : ProfileRig {
    Cad3dScreenRig()
        : ProfileRig(QStringLiteral("tube"),
                     QStringLiteral(ZEL_MACHINE_TEST_DATA "/../../../resources/profiles/tube")),
          savedSettings(cad3d_settings), savedStep(StepCfg)
    {
        Q_INIT_RESOURCE(zelcnc);
        StepCfg = step_cfg_t();
        core.reset(new TestCore);
        core->loadXMLs();
        theme = std::make_unique<FactoryTheme>(
            QDir::cleanPath(QStringLiteral(ZEL_MACHINE_TEST_DATA "/../../..")),
            FactoryTheme::OverTheProfile);
    }
    ~Cad3dScreenRig()
    {
        screen.reset();
        core.reset();
        theme.reset();
        cad3d_settings = savedSettings;
        StepCfg = savedStep;
        Cad3DProperties::CurrentProp = nullptr;
    }

    // The screen made and shown at its design size; false when its first update did not come.
    bool showScreen()
    {
        screen.reset(new CAD3D(nullptr, nullptr));
        screen->setFixedSize(1366, 768);
        screen->show();
        return QTest::qWaitFor([this] { return screen->tube_updates > 0; }, 10000);
    }
    QString home() const { return tmp.filePath("home"); }

    // The section of that name, and the names of its children.
    cad3d_properties_t *section(const QString &name) { return screen->findProperties(name); }
    QStringList cutoutNames()
    {
        QStringList names;
        if (cad3d_properties_t *cutouts = section(QStringLiteral("Cutouts")))
            for (const cad3d_properties_t &cutout : qAsConst(cutouts->children))
                names << cutout.name;
        return names;
    }
    // The rows under the "Cutouts" row.
    QStringList cutoutRows()
    {
        QStringList names;
        cad3d_properties_t *cutouts = section(QStringLiteral("Cutouts"));
        if (cutouts && cutouts->tree_item)
            for (int i = 0; i < cutouts->tree_item->childCount(); ++i)
                names << cutouts->tree_item->child(i)->text(0);
        return names;
    }
    // Every row of the tree, depth first.
    int rowCount() const
    {
        int count = 0;
        QTreeWidgetItemIterator it(screen->tree);
        while (*it) {
            ++count;
            ++it;
        }
        return count;
    }

    cad3d_settings_t savedSettings;
    step_cfg_t savedStep;
    std::unique_ptr<TestCore> core;
    std::unique_ptr<FactoryTheme> theme;
    std::unique_ptr<CAD3D> screen;
};
