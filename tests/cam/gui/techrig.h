#pragma once

#include "../../machine/profilerig.h"

#include <core/kxmlitem.h>

#include <memory>

// The core object of the drawing-import pages' tests on the fixture profile.

// The technology switches of the drawing-import settings.
inline bool ZelCNC::*const TechSwitches[] = {
    &ZelCNC::dxf_spindle_single, &ZelCNC::dxf_spindle_multi,
    &ZelCNC::dxf_pocket,         &ZelCNC::dxf_pen,
    &ZelCNC::dxf_laser_pointer,  &ZelCNC::dxf_laser,
    &ZelCNC::dxf_plasma,         &ZelCNC::dxf_knife,
    &ZelCNC::dxf_hknife,         &ZelCNC::dxf_creasing,
    &ZelCNC::dxf_knife45,        &ZelCNC::dxf_sknife,
    &ZelCNC::dxf_kissknife,      &ZelCNC::dxf_marking,
    &ZelCNC::dxf_router_s,       &ZelCNC::dxf_router_v};

// A core object that has loaded the fixture profile with `items` added to its variables, every
// technology switched on or off.
struct TechRig {
    explicit TechRig(const QByteArray &items, bool on = true)
    {
        QByteArray vars = ProfileRig::variables("main");
        vars.insert(vars.lastIndexOf("</"), items);
        writeTestFile(profile.path("cnc-variables.xml"), vars);
        core.reset(new TestCore);
        core->loadXMLs();
        setSwitches(on);
    }
    void setSwitches(bool on)
    {
        for (bool ZelCNC::*flag : TechSwitches)
            core.get()->*flag = on;
    }
    KXmlItem *item() { return core->getItem(QStringLiteral("cnc-interface-hpgl-import")); }
    QString attribute(const QString &name,
                      const QString &of = QStringLiteral("cnc-interface-hpgl-import"))
    {
        KXmlItem *it = core->getItem(of);
        return it ? it->attribute(name) : QStringLiteral("<no item>");
    }
    // The attribute names of an item in their order.
    QStringList attributeNames(const QString &of = QStringLiteral("cnc-interface-hpgl-import"))
    {
        QStringList names;
        KXmlItem *it = core->getItem(of);
        for (int n = 0; it && !it->attributeNameByNumber(n).isEmpty(); ++n)
            names << it->attributeNameByNumber(n);
        return names;
    }
    dxf_tech_data_t &tech() { return core->dxf_tech_data; }

    ProfileRig profile;
    std::unique_ptr<TestCore> core;
};
