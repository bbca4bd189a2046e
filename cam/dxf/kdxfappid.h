#pragma once

#include <cam/dxf/kdxftableentry.h>

// KDxfAppId: an entry of the APPID table, a registered application's name and flags.
class KDxfAppId : public KDxfTableEntry
{
public:
    KDxfAppId() : KDxfTableEntry(AppId) {}
};
