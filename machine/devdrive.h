#pragma once

#include <core/zelxpoint.h>

#include <QMutex>

class ZelCNC;

// DevDrive: the position feedback of the main board. The controller link decodes every position
// packet into it (on the GUI thread); the configuration writer's refresh of the variables
// document reads the current machine position on its own thread. Until the link exists only the
// position is kept, and whoever decodes positions (tests) sets it here. Owned by the core object.
class DevDrive
{
public:
    explicit DevDrive(ZelCNC *core);

    // Axes x y z a b c u v w, machine units (rotary axes in radians).
    ZelXPoint machinePosition() const;
    // Stores a decoded position; when it differs from the last one, asks the core object for a
    // delayed save of the position data (2000 ms). GUI thread.
    void setMachinePosition(const ZelXPoint &position);

private:
    ZelCNC *m_core;
    mutable QMutex m_mutex;
    ZelXPoint m_position;
};
