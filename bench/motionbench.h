#pragma once

#include <motion/devdrive.h>
#include <nc/zeljob.h>

#include <QTemporaryDir>

// The surroundings of a motion benchmark: the mill profile with all accelerations set, a link
// configuration of 1000 steps per unit and the board's step period, the position feedback and
// a job installed as the main job. Everything is put back when it goes.
class MotionBench
{
public:
    static constexpr double StepPeriod = 0.000081;

    MotionBench();
    ~MotionBench();
    MotionBench(const MotionBench &) = delete;
    MotionBench &operator=(const MotionBench &) = delete;

    // Writes the surfacing program of `lines` lines and loads it, parsed to the end. False
    // when the file cannot be written.
    bool loadSurfacing(int lines, double step = 0.5);
    // The same for the bolt-circle ("bolt") or helix ("helix") program.
    bool loadHoles(const QString &kind, int lines);
    // The same for the arc chain program, with helical steps when asked.
    bool loadArcChain(int lines, bool helical = false);
    // The same for the plasma nest.
    bool loadPlasma(int lines);
    // The least time the loaded program's feed moves could take without any acceleration: for
    // each G1, G2 and G3 record its length over the lower of its feed and the maximum speeds of
    // the axes it moves in proportion to their travel (for an arc, the whole to and fro of each
    // plane axis along it), in seconds. Rapids are left out: the board runs them on its own.
    // With `centripetal`, an arc runs no faster than sqrt(a * R) either, a the lower
    // acceleration of its plane axes and R its smaller end radius.
    double moveTimeBound(bool centripetal = false) const;
    int records() const { return job.jobRecords->size(); }

    DevDrive drive;
    ZelJob job{nullptr, true};

private:
    void loadFile(const QString &path);

    QTemporaryDir m_dir;
    DevDrive *m_previousDrive = nullptr;
    ZelJob *m_previousJob = nullptr;
};
