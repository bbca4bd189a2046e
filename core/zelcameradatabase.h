#pragma once

class QTimer;

// ZelCameraDataBase: the camera match state as the core object uses it. The vision code
// implements it; the core object makes it through ZelHelperFactories, owns it, and connects its
// match timer to ZelCNC::cameraVideoMatchTimeout. GUI thread.
class ZelCameraDataBase
{
public:
    virtual ~ZelCameraDataBase() = default;

    // The match timer; its time-out is the match time-out.
    virtual QTimer *matchTimer() = 0;
    // Clears the collected correction points and the measuring state.
    virtual void clearData() = 0;
};
