#pragma once

#include "settingspagerig.h"

#include <settings/k2tabplasma.h>
#include <support/devicerig.h>

#include <QWidget>
#include <memory>

// The plasma page over the rig's profile on a core object of type `Core` that records what it
// sends in place of a link (the recording core or one derived from it), HOME and working
// directory at temporary folders, and the page shown in a parent of its own.
template <class Core> struct PlasmaRigOf : SettingsPageRigOf<Core> {
    explicit PlasmaRigOf(const QByteArray &items = QByteArray())
        : SettingsPageRigOf<Core>(items, RigHome::Temporary)
    {
    }
    K2TabPlasma *show()
    {
        parent = std::make_unique<QWidget>();
        parent->resize(1000, 700);
        page = new K2TabPlasma(parent.get());
        page->resize(1000, 700);
        parent->show();
        return page;
    }
    void reloadAndShow()
    {
        parent.reset();
        this->reload();
        show();
    }
    std::unique_ptr<QWidget> parent;
    K2TabPlasma *page = nullptr;
};

using PlasmaRig = PlasmaRigOf<RecordingCore>;
