#pragma once

#include <core/knifesettings.h>

#include <QObject>
#include <QVector>

class ZelXPoint;

class QCmdRec;
class ZelJob;

// Tangential-knife processor of a job: a stream filter from the job's parsed records to its
// processed records that adds the C axis, so that the blade always points along the cut. Large
// changes of direction lift, turn and lower the knife, medium ones turn it in place, small ones
// and arcs turn it along the move; rapids above the lift height turn it toward the next cut.
//
// Owned by the job (ZelJob), which drives it under its record lock on whichever thread reads
// the job: makeKnifeStart once, then makeKnifeBlock until it reports that no input remains. A
// null `job` means the pass has not started; the job clears it to restart the pass. Angles in
// radians, positions in machine units.
class ZelKnife : public QObject
{
    Q_OBJECT

public:
    explicit ZelKnife(QObject *parent);
    ~ZelKnife() override;

    ZelJob *job = nullptr;
    void clearJob() { job = nullptr; }

    // Input, output and records processed (read by the job and by tests).
    QVector<QCmdRec *> *srcList = nullptr;
    QVector<QCmdRec *> *prgList = nullptr;
    int inputIndex = 0;
    double knifeAngle = 0.0;
    bool knifeAngleSet = false;
    // The last record taken from the input: the copy appended to the output, owned by it.
    QCmdRec *lastRecord = nullptr;
    int knifeVariant = 10;

    // The knife direction of a line (its x-y direction) and of an arc at its start or end (the
    // radius vector turned a quarter turn in the arc's direction).
    static double lineDirection(const QCmdRec *rec);
    static double arcDirection(const QCmdRec *rec, bool atEnd);

public slots:
    // Binds the filter and resets the angle. False, deleting nothing, when both lists are
    // missing or the input is empty; otherwise the output is emptied (its records deleted).
    bool makeKnifeStart(QVector<QCmdRec *> *OriginalPrg, QVector<QCmdRec *> *Prg, ZelJob *J);
    // Processes input records until a technology record was emitted or the input is used up;
    // whether more input remains.
    bool makeKnifeBlock();
    // Processes one input record (short moves merged first). False at the end of the input and
    // after a program end (M2, M30); `tech` tells whether a technology record was emitted.
    bool makeLine(bool &tech);

public:
    // Processes one knife record taken at input `index` and appends it with the records it
    // needs before it.
    void make4knife(QCmdRec *cmd, int index);
    // From input `index` on, the knife direction at the start of the next line or arc that
    // moves in x-y, and its tool; false (angle unchanged) when there is none.
    bool getNextAngle(int index, double &angle, int &tool);
    // Numbers the record by its place in the output and appends it there.
    void prg_append(QCmdRec *rec);

private:
    // Copies input record `index` into `out`; false past the input's end.
    bool readInput(int index, QCmdRec &out);
    // The turn from the knife angle to `target`, with the target moved into the C travel when
    // C has soft limits (then written back), else the shortest turn.
    double turnTo(double &target) const;
    // Lifts, turns to `angle` and lowers the knife at the start of `rec`.
    void liftSequence(const QCmdRec *rec, double angle);
    // A copy of `rec` of kind `code` standing at `at`.
    static QCmdRec *insertedRecord(const QCmdRec *rec, int code, const ZelXPoint &at);
    // Appends a copy of `rec` of kind `code` from `from` to `to` on the axes of `mask`, at the
    // rapid speed; the record appended.
    QCmdRec *appendInserted(const QCmdRec *rec, int code, const ZelXPoint &from,
                            const ZelXPoint &to, int mask);
    void appendTechnology(const QCmdRec *rec, int techCode, const ZelXPoint &at);
    double liftHeight(const QCmdRec *rec) const;
    double variantLiftFeed() const;

    KnifeSettings m_settings;
    // The record being processed was taken at the input's start.
    bool m_takenAtStart = false;
    bool m_limitControl = false;
    bool m_minSet = false;
    bool m_maxSet = false;
    double m_minC = 0.0;
    double m_maxC = 0.0;
};
