#pragma once

#include <core/zelxpoint.h>

#include <QObject>
#include <QVector>

class QCmdRec;
class ZelJob;

// Tool radius compensation (G41, G42, G40, G150) of a job: reads the job's parsed records one at
// a time and writes a compensated list in which every move is shifted sideways by the tool
// radius and the corners between moves are joined. A pipeline with a delay of one record: the
// current record `curCmd` sits in the output with its start compensated and its end still as
// programmed until the next move decides the corner. Records that do not move and lie between
// two moves are held back and put out at the compensated corner point.
//
// The job owns one and calls makeStart(), then makeTRCBlock() whenever its readers need more
// records, under its record lock; clearing the job link (clearJob) marks it for a new start.
// On a lathe machine every step runs in the x-z plane and has no approach or departure moves.
// The processor never stops the job: constructions that find no answer fall back to the tangent
// joint.
class CKerf : public QObject
{
    Q_OBJECT

public:
    // A point in the plane of a corner: x and y, or x and z on a lathe.
    struct PlanePoint {
        double u = 0.0;
        double v = 0.0;
    };

    explicit CKerf(bool sideJob);
    ~CKerf() override;

    // Begins a new program: `prg` is emptied (its records deleted) and receives a copy of the
    // first record of `src`. False, with nothing changed in the lists, when both lists are
    // missing or `src` holds no record.
    bool makeStart(QVector<QCmdRec *> *src, QVector<QCmdRec *> *prg, ZelJob *job);
    // Processes every record the job can deliver now (up to an end of program), then puts out
    // the held-back records.
    void makeTRCBlock();
    void make() { makeTRCBlock(); }
    void setIsCorrection(int state) { isCorrection = state; }

    // The job link, null until makeStart() and after clearJob().
    ZelJob *startedJob() const { return job; }
    void clearJob() { job = nullptr; }

private:
    // One pipeline step; false when the caller shall stop.
    bool makeLine();
    bool makeLineLathe();
    bool pipelineStep(bool lathe);
    // Reads the next input record into `nextCmd` (and `nextCopy`); false when the job has none.
    bool readNext();
    // The corner dispatch of a step whose next record has been read.
    void dispatch(bool lathe);
    // Puts the next record in place (or lets the current record swallow it).
    void placeNext();
    bool checkTech(QCmdRec *cur, QCmdRec *next, int &state);
    bool updateCorrection(QCmdRec *rec);
    void append2prg(QCmdRec *rec);
    void putMiddleList();
    void point4S2LA();
    void point4L2S(QCmdRec *c);
    void point4A2S(QCmdRec *c);
    void point4T2S();
    // The departure of a stop: held-back records and the line D from Q back to c's end.
    void departFrom(QCmdRec *c, const ZelXPoint &q);

    // Corners (ckerf_corners.cpp). The milling form works in x-y, the lathe form in x-z; both
    // share one construction, told apart by `lathe`.
    double getRotorCurve();
    double getRotorCurve_lathe();
    double getEQ_Angle();
    void makeDirectEqui();
    void makeDirectEqui_lathe();
    void point4L2L();
    void point4L2A();
    void point4A2L();
    void point4A2A();
    void point4L2L_lathe();
    void point4L2A_lathe();
    void point4A2L_lathe();
    void point4A2A_lathe();
    double rotorCurve(bool lathe);
    double eqAngle(bool lathe);
    void directEqui(bool lathe);
    void joinL2L(bool lathe);
    void joinL2A(bool lathe);
    void joinA2L(bool lathe);
    void joinA2A(bool lathe);
    // Ends the current record at `centre` + `at` in the plane, the running point with it.
    void endAt(const ZelXPoint &centre, const PlanePoint &at, bool lathe);
    // A connecting record of the corner: an arc about the corner point P (a line on a lathe)
    // with the current record's modal state and source line.
    QCmdRec *makeFillet(const ZelXPoint &p);
    // Puts out a connecting record, a line on a lathe.
    void putFillet(QCmdRec *fillet, bool lathe);
    // Sets the moving-axis bits of `rec` for a move of its point by (d1, d2) in the plane.
    static void setMoveBits(QCmdRec *rec, double d1, double d2, double threshold, bool lathe);
    bool isLatheMachine() const;

    bool sideJob;
    int trcAlgorithm = 1;
    QVector<QCmdRec *> *middleList;
    QVector<QCmdRec *> *prgList = nullptr;
    QVector<QCmdRec *> *srcList = nullptr;
    ZelJob *job = nullptr;
    int side = 1;
    double radius = 0.0;
    int readIndex = 0;
    QCmdRec *curCmd = nullptr;
    QCmdRec *nextCmd;
    QCmdRec *nextCopy;
    QCmdRec *lastMoveCmd;
    bool artefact = false;
    int isCorrection = 0;
    ZelXPoint equiPoint;
    ZelXPoint origPoint;
    ZelXPoint savedOrigPoint;
};
