#pragma once

#include "blockrig.h"

#include <motion/cdataline.h>
#include <motion/cfc.h>
#include <motion/cimagetolaserbase.h>
#include <motion/cmdnodecomplex_t.h>
#include <motion/cprivodcore.h>

#include <QList>
#include <QVector>
#include <cmath>

// A motion node header as the interpreter writes it; the blocks read only the header, the
// compiler gives them their points.
inline cmdNodeComplex_t motionNode(quint16 code, quint16 mask, double moveTime, quint32 flags = 0,
                                   qint32 number = 7)
{
    cmdNodeComplex_t node{};
    node.header.numNC = 3;
    node.header.srcLine = 12;
    node.header.nodeNumber = number;
    node.header.nodeCode = code;
    node.header.nodeFlags = flags;
    node.header.moveTime = moveTime;
    node.header.entryMask = mask;
    return node;
}

inline CFC point(std::initializer_list<double> positions, std::initializer_list<double> speeds = {})
{
    CFC p;
    int i = 0;
    for (double x : positions)
        p.point[i++].position = x;
    i = 0;
    for (double v : speeds)
        p.point[i++].speed = v;
    return p;
}

// The board's step period and 1000 steps per unit on every axis, the machine the compile and
// run checks use; the model a test installs as the compiler's is cleared again.
class RunRig : public BlockRig
{
public:
    static constexpr double RunPeriod = 0.000081;
    static constexpr double K = 1000.0;

    RunRig()
    {
        WorkMode.stepPeriod = RunPeriod;
        for (double &k : WorkMode.stepsPerUnit)
            k = K;
        CompilerPrivodCore = &model;
    }
    ~RunRig() { CompilerPrivodCore = nullptr; }

    // Places the model's axes on `start` (whole steps).
    void place(const CFC &start)
    {
        for (int i = 0; i < CFC::Axes; ++i)
            model.SetCoordByIndex(i, int(std::lround(start.point[i].position * K)));
    }
    // Largest distance in steps between the model's axes and `end`.
    double deviation(const CFC &end) const
    {
        double worst = 0.0;
        for (int i = 0; i < CFC::Axes; ++i)
            worst = qMax(worst, std::fabs(double(model.axis(i).position) / TwoPow32 -
                                          end.point[i].position * K));
        return worst;
    }

    CPrivodCore model;
};

// The image-to-laser object of a test: a row of power values spread evenly over the raster
// line's steps, equal neighbours joined, runs longer than 255 steps split so every duration
// fits its byte; the durations add up to nstep.
class FakeImageToLaser : public CImageToLaserBase
{
public:
    explicit FakeImageToLaser(QVector<quint8> row) : m_row(std::move(row)) {}

    int scanAxisMask() const override { return 1; }
    double runUpDistance() const override { return 0.0; }
    void CreatePWMData(double startX, double endX, int nstep, int row) override
    {
        lastStart = startX;
        lastEnd = endX;
        lastRow = row;
        m_lines.clear();
        const int pixels = m_row.size();
        if (pixels == 0 || nstep <= 0)
            return;
        int given = 0;
        for (int p = 0; p < pixels; ++p) {
            const int until = int(qint64(nstep) * (p + 1) / pixels);
            int steps = until - given;
            given = until;
            if (!m_lines.isEmpty() && m_lines.last().power == m_row[p] && steps > 0) {
                steps += m_lines.last().steps;
                m_lines.removeLast();
            }
            while (steps > 0) {
                const int piece = qMin(steps, 255);
                m_lines.append(CDataLine{m_row[p], piece});
                steps -= piece;
            }
        }
    }
    QList<CDataLine> &dataLines() override { return m_lines; }

    double lastStart = 0.0;
    double lastEnd = 0.0;
    int lastRow = -1;

private:
    QVector<quint8> m_row;
    QList<CDataLine> m_lines;
};
