#pragma once

#include <core/calibration_hc_data_t.h>

#include <QMutex>
#include <QString>
#include <QVector>

// KCalibrationHC: the laser head's height-control calibration, the points the controller
// measured (head height and capacitive sensor value), kept in the order received or read and
// taken as increasing height. The core object makes one on its first configuration push, fills
// it from "cnc-hc-calibration.dat" of the profile folder and appends each calibration report.
// The GUI thread writes it; the interpreter reads it on its own thread: every member takes the
// table's lock, and readers elsewhere take a copy through points().
class KCalibrationHC
{
public:
    // An empty table; `load` reads the profile's calibration file into it.
    explicit KCalibrationHC(bool load = false);

    // The calibration file of the active profile (kglobal).
    static QString calibrationFile();

    // Replaces the points with those of `file` (the profile's file when empty); a file that
    // does not exist or cannot be read leaves the table as it is.
    void loadCalibration(const QString &file = QString());
    // Writes the points to `file` (the profile's file when empty), "%1.4f  %d \r\n" a point in
    // 8-bit local encoding; a file that cannot be opened gets nothing. False then.
    bool saveCalibration(const QString &file = QString()) const;

    // The sensor value for a head height: 0 for an empty table or a negative height, the
    // first value below the first height, the last at or beyond the last, linear (rounded
    // half away from zero) between.
    int getHCRef(double height) const;
    // The head height for a sensor value: 0 with fewer than two points or a negative value.
    // Sets the direction: 1 when the value grows with the height, -1 otherwise.
    double getHCLength(int value);
    int direction() const;

    // Appends a point and sets the changed flag.
    void append(const calibration_hc_data_t &point);
    void clear();
    void setPoints(const QVector<calibration_hc_data_t> &points);
    QVector<calibration_hc_data_t> points() const;
    int size() const;
    bool changed() const;
    void setChanged(bool changed);

private:
    mutable QMutex m_lock;
    QVector<calibration_hc_data_t> m_points;
    // The point being filled while a report is appended.
    calibration_hc_data_t m_staging;
    quint8 m_changed = 0;
    int m_direction = 1;
};
