#pragma once

// A program's whole road through the motion core, as a job runs: the parser and the job, the
// interpreter thread, the compiler thread with its block list, and a drain on the test's thread
// that takes the blocks off the list as the board executes them. Every block taken is replayed
// on an interpolator model of its own, one interpolation step at a time, so that the test sees
// the path, the speeds and the accelerations the machine would follow.
#include "interpreterrig.h"
#include "programlistrig.h"

#include <motion/ccompiler.h>
#include <motion/cprivod.h>
#include <motion/cprivodcore.h>
#include <motion/s_cavintx_t.h>
#include <motion/s_cavinty_t.h>
#include <motion/s_cg0_t.h>
#include <motion/s_cline_t.h>
#include <motion/s_clinex_t.h>
#include <motion/s_tech_param_t.h>
#include <motion/s_tech_t.h>

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QStringList>
#include <QtTest>
#include <cmath>
#include <cstring>

// One block as the drain took it off the list.
struct DrainedBlock {
    QByteArray bytes;
    int numNC = -1;
    int srcLine = -1;
    int type() const { return bytes.size() > 2 ? quint8(bytes[2]) : -1; }
    bool feedMove() const
    {
        const int t = type();
        return t == CadrLine || t == CadrLine2 || t == CadrArc || t == CadrWideArc ||
               t == CadrRasterLine;
    }
};

// The drained blocks run on a model of the board's interpolator, step by step. Every step of a
// line or arc leaves one sample; a rapid, which the model runs at once, leaves one sample
// marked as a jump.
class BlockReplay
{
public:
    struct Sample {
        double axis[CPrivodCore::Axes];
        bool jump;
        int srcLine; // the program line of the block that ran the step
    };

    BlockReplay()
    {
        m_model.SetAllSystem();
        for (int i = 0; i < 3; ++i)
            m_start[i] = position(i);
    }

    void run(const DrainedBlock &block)
    {
        m_srcLine = block.srcLine;
        unsigned char bytes[S_cadrheader_t::MaxLength + 8] = {};
        std::memcpy(bytes, block.bytes.constData(),
                    size_t(qMin(block.bytes.size(), int(sizeof bytes))));
        switch (block.type()) {
        case CadrLine:
        case CadrRasterLine: {
            const auto *line = reinterpret_cast<const S_clinex_t *>(bytes);
            m_model.LineXInit(line);
            steps(line->nstep, [this] { m_model.LineXNStep(1); });
            break;
        }
        case CadrLine2: {
            const auto *line = reinterpret_cast<const S_cline_t *>(bytes);
            m_model.LineInit(line);
            steps(line->nstep, [this] { m_model.LineNStep(1); });
            break;
        }
        case CadrArc: {
            const auto *arc = reinterpret_cast<const S_cavintx_t *>(bytes);
            m_model.AvintXInit(arc);
            arcSteps(arc->nstep);
            break;
        }
        case CadrWideArc: {
            const auto *arc = reinterpret_cast<const S_cavinty_t *>(bytes);
            m_model.AvintYInit(arc);
            arcSteps(arc->nstep);
            break;
        }
        case CadrRapid: {
            const auto *rapid = reinterpret_cast<const S_cg0_t *>(bytes);
            Rapid r{};
            for (int i = 0; i < CPrivodCore::Axes; ++i)
                r.from[i] = position(i);
            m_model.CmdG0(rapid);
            for (int i = 0; i < CPrivodCore::Axes; ++i)
                r.to[i] = position(i);
            r.peakVelocity = rapid->peakVelocity;
            r.acceleration = rapid->acceleration;
            r.srcLine = block.srcLine;
            m_rapids.append(r);
            sample(true);
            break;
        }
        case CadrGTech:
            m_model.CmdGTech(reinterpret_cast<const S_tech_param_t *>(bytes), nullptr);
            break;
        default:
            break;
        }
    }

    // A rapid as the board runs it: the leading axis (the longest travel in steps) on a
    // trapezoid of the block's peak velocity and acceleration, the others in proportion.
    struct Rapid {
        double from[CPrivodCore::Axes];
        double to[CPrivodCore::Axes];
        qint32 peakVelocity; // steps per step of the leading axis, 16 fraction bits
        qint32 acceleration; // steps per step per step, 24 fraction bits
        int srcLine;
        // Peak speed (units/s) and acceleration (units/s^2) of `axis`.
        void axisPeaks(int axis, double &speed, double &accel) const
        {
            int lead = 0;
            double longest = -1;
            for (int i = 0; i < CPrivodCore::Axes; ++i) {
                const double steps = std::fabs(to[i] - from[i]) * WorkMode.stepsPerUnit[i];
                if (steps > longest) {
                    longest = steps;
                    lead = i;
                }
            }
            const double period = WorkMode.stepPeriod;
            const double share =
                longest > 0 ? std::fabs(to[axis] - from[axis]) * WorkMode.stepsPerUnit[axis] /
                                  longest
                            : 0.0;
            const double k = WorkMode.stepsPerUnit[axis];
            speed = peakVelocity / 65536.0 / period * share / k;
            accel = acceleration / 16777216.0 / period / period * share / k;
            Q_UNUSED(lead);
        }
    };

    // The highest mean speed over `speedWindow` seconds and the highest acceleration (second
    // difference over two windows of `accelWindow[axis]` seconds) of each of the first three
    // axes along the feed moves, their positions first averaged over `smoothSteps` steps as
    // the board's motor smoothing does. Every run of feed moves starts and ends at rest, where
    // a rapid or the program's start and end stand.
    struct Peaks {
        double speed[3] = {0, 0, 0};
        double accel[3] = {0, 0, 0};
        int speedSample[3] = {-1, -1, -1};
        int accelSample[3] = {-1, -1, -1};
    };
    Peaks peaks(int smoothSteps, const double accelWindow[3], double speedWindow = 0.005) const
    {
        Peaks out;
        const double dt = WorkMode.stepPeriod;
        const int ws = qMax(1, int(std::lround(speedWindow / dt)));
        const int m = qMax(1, smoothSteps);
        int begin = 0;
        while (begin < m_samples.size()) {
            // One run: from a rest point (a rapid's end, or the start) over the feed samples.
            int end = begin + 1;
            while (end < m_samples.size() && !m_samples[end].jump)
                ++end;
            for (int axis = 0; axis < 3; ++axis) {
                const int wa = qMax(1, int(std::lround(accelWindow[axis] / dt)));
                QVector<double> p;
                QVector<int> at; // the sample each entry of p stands for
                const double rest0 = begin == 0 && !m_samples[0].jump ? m_start[axis]
                                                                       : m_samples[begin].axis[axis];
                const int first = begin == 0 && !m_samples[0].jump ? 0 : begin + 1;
                for (int i = 0; i < m + wa; ++i) {
                    p << rest0;
                    at << first;
                }
                for (int i = first; i < end; ++i) {
                    p << m_samples[i].axis[axis];
                    at << i;
                }
                const double rest1 = p.last();
                for (int i = 0; i < m + wa; ++i) {
                    p << rest1;
                    at << end - 1;
                }
                for (int i = 0; i + ws < p.size(); ++i) {
                    const double v = std::fabs(p[i + ws] - p[i]) / (ws * dt);
                    if (v > out.speed[axis]) {
                        out.speed[axis] = v;
                        out.speedSample[axis] = at[i + ws / 2];
                    }
                }
                QVector<double> smooth(p.size());
                double sum = 0.0;
                for (int i = 0; i < p.size(); ++i) {
                    sum += p[i];
                    if (i >= m)
                        sum -= p[i - m];
                    smooth[i] = sum / qMin(i + 1, m);
                }
                for (int i = m + wa; i + wa < smooth.size(); ++i) {
                    const double a = std::fabs(smooth[i + wa] - 2 * smooth[i] + smooth[i - wa]) /
                                     (double(wa) * dt * wa * dt);
                    if (a > out.accel[axis]) {
                        out.accel[axis] = a;
                        out.accelSample[axis] = at[i - m / 2]; // the middle of the smoothing
                    }
                }
            }
            begin = end;
        }
        return out;
    }
    const QVector<Rapid> &rapids() const { return m_rapids; }

    // The acceleration window of an axis whose step is `stepLength` units and whose
    // acceleration is `acceleration` units/s^2: 10 ms, or longer where one step of timing
    // error, 2 * stepLength / W^2, would show as more than 5 % of the acceleration.
    static double accelWindow(double stepLength, double acceleration)
    {
        return std::max(0.010, std::sqrt(40 * stepLength / acceleration));
    }

    // Machine units of the model's axis now.
    double position(int axis) const
    {
        return double(m_model.axis(axis).position) / 4294967296.0 / WorkMode.stepsPerUnit[axis];
    }
    // Path length of the feed moves over X, Y and Z, summed step by step.
    double feedLength() const { return m_feedLength; }
    int feedSteps() const { return m_feedSteps; }
    const QVector<Sample> &samples() const { return m_samples; }

private:
    template <class Step> void steps(int n, Step step)
    {
        for (int i = 0; i < n; ++i) {
            step();
            sample(false);
        }
    }
    // An arc and the axes moving linearly with it, one step at a time.
    void arcSteps(int n)
    {
        steps(n, [this] {
            m_model.AvintNStep(1);
            m_model.LineXNStep(1);
        });
    }
    void sample(bool jump)
    {
        Sample s{};
        for (int i = 0; i < CPrivodCore::Axes; ++i)
            s.axis[i] = position(i);
        s.jump = jump;
        s.srcLine = m_srcLine;
        if (!jump && !m_samples.isEmpty()) {
            const Sample &p = m_samples.last();
            m_feedLength += std::sqrt(std::pow(s.axis[0] - p.axis[0], 2) +
                                      std::pow(s.axis[1] - p.axis[1], 2) +
                                      std::pow(s.axis[2] - p.axis[2], 2));
            ++m_feedSteps;
        } else if (!jump) {
            ++m_feedSteps;
        }
        m_samples.append(s);
    }

    CPrivodCore m_model;
    double m_start[3] = {0, 0, 0};
    QVector<Rapid> m_rapids;
    QVector<Sample> m_samples;
    double m_feedLength = 0.0;
    int m_feedSteps = 0;
    int m_srcLine = -1;
};

// A mill of X, Y and Z at 1000 steps per unit and the board's step period, each axis with its
// acceleration (units/s^2) and a maximum speed of 6000 units/min, running programs given as
// text: the interpreter's world of InterpreterRig with a compiler thread and its device.
class PathRig : public ListRig
{
public:
    static constexpr double StepPeriod = 0.000081;
    static constexpr int WatchdogMs = 60000;

    explicit PathRig(double acceleration = 500.0)
    {
        WorkMode.stepPeriod = StepPeriod;
        for (double &k : WorkMode.stepsPerUnit)
            k = 1000.0;
        core.variables[7030] = 1000.0; // the default feed, mm/min
        core.variables[7040] = 6000.0; // rapids
        for (int axis = 0; axis < 3; ++axis)
            setAxis(axis, acceleration, 6000.0);
    }
    // The acceleration (units/s^2, on feed moves and on rapids) and the maximum and rapid speed
    // (units/min) of `axis`.
    void setAxis(int axis, double acceleration, double maxSpeed)
    {
        core.setAcceleration(axis, acceleration);
        if (axis < 3)
            core.accelerations[18 + axis] = acceleration; // the rapid acceleration
        core.maxSpeeds[axis] = maxSpeed;
        core.variables[7041 + axis] = maxSpeed;
    }
    ~PathRig()
    {
        interpreter->stopFlag = true;
        interpreter->wait(WatchdogMs);
        if (compiler.isRunning()) {
            ToCompiler.append(cmd2core_t::create(C_stop), true);
            compiler.wait(WatchdogMs);
        }
    }

    // Runs the program to its end: true once the interpreter has finished, the compiler has
    // handled the program's end record and every block has been drained and replayed.
    bool run(QStringList program)
    {
        compiler.start();
        if (!QTest::qWaitFor([this] { return compiler.isReady(); }, WatchdogMs))
            return false;
        job.loadStringList(program);
        interpreter->start();
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            const bool compiled = interpreter->isFinished() && ToCompiler.count() == 0 &&
                                  compiler.programEnded() && compiler.handledRecords() > 0;
            drain(compiled);
            if (compiled)
                return true;
            if (clock.elapsed() > WatchdogMs) {
                qWarning() << "the run did not end within" << WatchdogMs << "ms";
                interpreter->stopFlag = true;
                return false;
            }
            QCoreApplication::processEvents();
            QThread::yieldCurrentThread();
        }
    }

    // The blocks as the board executes them: all but the last one in the list are taken, or
    // all of them at the end.
    void drain(bool all)
    {
        QMutexLocker lock(&PrivodLock);
        const QList<int> numbers = ProgramList.numbers();
        int last = 0;
        for (int number : numbers) {
            if (number < m_next)
                continue;
            unsigned char *buffer = nullptr;
            if (!ProgramList.GetSendCadrBuffer(number, &buffer) || !buffer)
                continue;
            DrainedBlock block;
            block.bytes = QByteArray(reinterpret_cast<const char *>(buffer), buffer[1]);
            ProgramList.FindMasterCadrInProgram(number, &block.numNC, &block.srcLine);
            replay.run(block);
            blocks.append(block);
            m_next = number + 1;
            last = number;
        }
        lock.unlock();
        if (last > 0 && !all)
            ProgramList.RemoveTo(unsigned(last));
    }

private:
    InterpreterRig m_world;

public:
    FakeCoreBase &core = m_world.core;
    PollingJob &job = m_world.job;
    std::unique_ptr<ZelInterpreter> &interpreter = m_world.interpreter;
    CPrivod device;
    CCompiler compiler{&device};
    QVector<DrainedBlock> blocks;
    BlockReplay replay;

private:
    int m_next = 1;
};
