#pragma once

class QString;

// ZelReportBase: the job statistics recorder as the core object feeds it. The application
// shell implements it; the core object makes it through ZelHelperFactories and owns it. GUI
// thread.
class ZelReportBase
{
public:
    virtual ~ZelReportBase() = default;

    // A cutting start (1) or end (0).
    virtual void cuttingEvent(int on) = 0;
    // A run of the job file `job` started; the run ended.
    virtual void programStarted(const QString &job) { (void)job; }
    virtual void programStopped() {}
    // The cutting time of the run refreshed.
    virtual void updateCuttingTime() {}
};
