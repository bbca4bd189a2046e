#pragma once

#include <QVector>

class QCmdRec;

// Wraps a flat program around a cylinder: the job is cut into short pieces first, then X of
// every piece becomes an angle on the cylinder and Z follows its surface.
class CPrgConvert
{
public:
    CPrgConvert() = default;

    // In place, for every rapid and line of `list`: start and end mapped onto a cylinder of
    // radius |R| (R below 0: the inside of the cylinder).
    void Convert2DToCurved(QVector<QCmdRec *> *list, double R);
    // Appends `rec` to `out` in equal pieces: a line in round(length / step) + 1 pieces (step
    // at least 0.001), a rapid the same with a step of 50, an arc in line pieces of the step;
    // any other record as a copy.
    void SplitCmd(QCmdRec *rec, QVector<QCmdRec *> *out, double step, double tolerance);

    static constexpr double RapidStep = 50.0;
    static constexpr double MinStep = 0.001;
};
