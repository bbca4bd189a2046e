#pragma once

// For a widget target that needs a core object: one made on the first input, with its
// profiles in a temporary folder, kept for every input after it; `setup` runs once on it.
#include <core/kglobal.h>
#include <machine/zelcnc.h>

#include <QTemporaryDir>
#include <memory>

template <typename Setup> ZelCNC &zelFuzzCore(Setup setup)
{
    static QTemporaryDir home;
    static std::unique_ptr<ZelCNC> cnc;
    if (!cnc) {
        kglobal.profilesRoot = home.path() + QStringLiteral("/profiles");
        kglobal.currentProfile = QStringLiteral("fuzz");
        cnc = std::make_unique<ZelCNC>();
        setup(*cnc);
    }
    return *cnc;
}
