#pragma once

#include <measure/engine/camera_calibration_t.h>
#include <measure/engine/zeltriangledata.h>

#include <QVector>

#include <array>
#include <memory>
#include <optional>
#include <vector>

// The XY correction of jobs (ZelSurfaceCorrection::doCorrectionXY): the camera's markers are
// triangulated (Delaunay of OpenCV) and each point of the job is moved by the affine map of the
// triangle it lies in. GUI thread; nothing here is locked.

// The triangulation of the last correction, rebuilt by each; its triangles point into the
// camera data's markers and hold while those stay.
extern std::vector<std::unique_ptr<ZelTriangleData>> TriList;
// The records of the current camera calibration run.
extern QVector<camera_calibration_t> CalibrationData;

// The first triangle of TriList that contains (x, y); when none does, the nearest one (a later
// triangle only when strictly nearer); null for an empty list.
ZelTriangleData *getTriangle(double x, double y);

// Where the line through `p` with direction `v` meets the plane through `q` with normal `n`;
// none when the line runs parallel to the plane.
std::optional<std::array<double, 3>> intersectPoint(const std::array<double, 3> &v,
                                                    const std::array<double, 3> &p,
                                                    const std::array<double, 3> &n,
                                                    const std::array<double, 3> &q);
