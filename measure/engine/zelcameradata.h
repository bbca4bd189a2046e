#pragma once

#include <core/zelcameradatabase.h>
#include <measure/engine/zelcorrectiondata.h>

#include <QList>
#include <QTime>
#include <QTimer>

// ZelCameraData: the camera data record of the core object (made through its camera data
// factory and owned by it): the state of the pending camera shot with its match timer, and the
// markers measured in the current camera event, which the XY correction of jobs reads. GUI
// thread.
class ZelCameraData : public ZelCameraDataBase
{
public:
    ZelCameraData();
    ~ZelCameraData() override;
    ZelCameraData(const ZelCameraData &) = delete;
    ZelCameraData &operator=(const ZelCameraData &) = delete;

    QTimer *matchTimer() override { return &shotTimer; }
    // Deletes every marker and empties the list, and the XY correction's triangles with them.
    void clearData() override;

    // Appends the marker (x, y) measured at offset (dx, dy). Values that are not finite are
    // refused (a debug line).
    void appendData(double x, double y, double dx, double dy);
    // Gives the first marker within 1e-4 of (x, y) in both axes the offset (dx, dy); appends a
    // new marker when there is none. Values that are not finite are refused.
    void updateData(double x, double y, double dx, double dy);
    // Keeps the picture size (w, h) and the scales (kx, ky), and takes each marker's offset as
    // its pixel position in such a picture: the measured position becomes the program position
    // moved by the marker's distance from the picture centre in mm (picture y downwards).
    void adjustData_(int w, int h, double kx, double ky);

    bool shotPending = false;
    int shotNumber = 0;
    QTime shotStarted;
    QTimer shotTimer;
    int shotTimeout = 2500; // ms
    QList<ZelCorrectionData *> points; // owned
    int frameWidth = 0, frameHeight = 0;
    double scaleX = 0.0, scaleY = 0.0;
};
