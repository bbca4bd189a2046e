#pragma once

// ZelAlarmViewBase: the alarm list and the toolpath view's alarm overlay as the core object
// drives them; installed with setZelGuiNeighbours. GUI thread.
class ZelAlarmViewBase
{
public:
    virtual ~ZelAlarmViewBase() = default;
    // Sensor error `code` raised or cleared: the alarm list and the toolpath overlay.
    virtual void appendAlarm(int code) = 0;
    virtual void removeAlarm(int code) = 0;
};
