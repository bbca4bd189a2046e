#pragma once

#include <QString>

// ZelMeasurementBase: the measuring functions of the core object whose bodies live with the
// measurement code. The measurement code implements it; the core object makes it through
// ZelHelperFactories and owns it; without one the core object's measuring entries do nothing.
// GUI thread.
class ZelMeasurementBase
{
public:
    virtual ~ZelMeasurementBase() = default;

    // The aligner's cut job of the text file `path` and its path, generated from the aligner
    // settings of the moment; empty (with an operator message when a run failed) when the file
    // is no aligner file or nothing was written.
    virtual QString loadAlignCut(const QString &path) = 0;

    // The camera: the capture controllers made anew for the profile just loaded.
    virtual void initCamera() {}
    // A camera shot in state `state`; `words` are the board's four message words (the second
    // the shot number), null for a shot a job asked for (the shot number is kept).
    virtual void cameraTakeShot(int state, const int *words)
    {
        (void)state;
        (void)words;
    }
    // The first controller's matcher published a result.
    virtual void cameraMatchDataReady() {}
    // The match timer ran out.
    virtual void cameraVideoMatchTimeout() {}
    // A camera stream opened: every matcher re-armed on the whole picture.
    virtual void cameraConnected() {}
    // The board's camera event began (message 1093) or ended (message 1094).
    virtual void startCameraEvent() {}
    virtual void finishCameraEvent() {}
    // The camera calibration run, and its result from the records collected.
    virtual void cameraCalibrate() {}
    virtual void adjustCameraCalibration() {}
    // One step of the post-measuring progress box.
    virtual void incVisionProgress() {}
    // The camera report dialog on the work screen.
    virtual void openCameraReport() {}
};
