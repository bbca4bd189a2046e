/*
 * Turns programmed moves into moves of the tool centre, one record at a time. pipelineStep reads a
 * record, dispatch uses it to decide where the current record ends and leaves that point in
 * equiPoint, and placeNext then starts the new record there, so the three must run in this order.
 * isCorrection steers the choice: 0 is off, 1 on, 2 on with the approach made, 3 a stop waiting to
 * be carried out. checkTech sets states 1 and 3, while updateCorrection supplies radius and side.
 */
#include <core/kmessage.h>
#include <core/planegeometry.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <nc/ckerf.h>
#include <nc/programend.h>
#include <nc/zeljob.h>

#include <QtDebug>
#include <cmath>

static bool isLineRecord(const QCmdRec *rec)
{
    return rec->code == QCmdRec::CodeRapid || rec->code == QCmdRec::CodeLine;
}

static bool isArcRecord(const QCmdRec *rec)
{
    return rec->code == QCmdRec::CodeArc;
}

static bool isMoveRecord(const QCmdRec *rec)
{
    return isLineRecord(rec) || isArcRecord(rec);
}

static bool isTechRecord(const QCmdRec *rec)
{
    return rec->code == QCmdRec::CodeTechnology || rec->code == QCmdRec::CodeGCode;
}

static int techCodeOf(const QCmdRec *rec)
{
    return int(std::lround(rec->techCode));
}

// A G40 written as a modal G-code record.
static bool isStopRecord(const QCmdRec *rec)
{
    return rec->code == QCmdRec::CodeGCode && techCodeOf(rec) == 40;
}

static bool isCuttingOn(const QCmdRec *rec)
{
    if (rec->code != QCmdRec::CodeTechnology)
        return false;
    const int code = techCodeOf(rec);
    return code == 7 || (zelcnc && zelcnc->cuttingOnMList().contains(code));
}

CKerf::CKerf(bool sideJob)
    : sideJob(sideJob), middleList(new QVector<QCmdRec *>), nextCmd(new QCmdRec),
      nextCopy(new QCmdRec), lastMoveCmd(new QCmdRec)
{
}

CKerf::~CKerf()
{
    // curCmd is not deleted here, as it points at a record of the output list.
    qDeleteAll(*middleList);
    delete middleList;
    delete nextCmd;
    delete nextCopy;
    delete lastMoveCmd;
}

bool CKerf::isLatheMachine() const
{
    return zelcnc && zelcnc->machineType() == 1;
}

bool CKerf::makeStart(QVector<QCmdRec *> *src, QVector<QCmdRec *> *prg, ZelJob *job)
{
    trcAlgorithm = zelcnc ? zelcnc->trcAlgorithm() : 1;
    radius = zelcnc ? zelcnc->toolRadius0() : 0.0;
    if (isLatheMachine()) {
        trcAlgorithm = 1;
        radius = -0.5 * zelcnc->getFVariable(4600 + zelcnc->getIVariable(5400));
    }
    prgList = prg;
    srcList = src;
    this->job = job;
    side = 1;
    // readNext counts up before it reads, so the first read asks for record 1; record 0 is placed
    // below.
    readIndex = 0;
    artefact = false;
    isCorrection = 0;
    curCmd = nullptr;
    // A start without input must not leave a processor that reads on.
    if (!src || src->isEmpty() || !prg) {
        this->job = nullptr;
        return false;
    }
    // The output list holds records of its own, so pointers to them taken before a restart are
    // dead after this loop.
    while (!prg->isEmpty())
        delete prg->takeFirst();
    QCmdRec *first = new QCmdRec(src->first());
    curCmd = first;
    origPoint = equiPoint = first->start;
    savedOrigPoint = origPoint;
    append2prg(first);
    checkTech(curCmd, nextCmd, isCorrection);
    return true;
}

void CKerf::makeTRCBlock()
{
    if (!job || !prgList)
        return;
    while (makeLine()) {
    }
    // Without compensation the current move ends as programmed, and the records after it
    // belong there, not at its start.
    if (isCorrection == 0 && curCmd && isMoveRecord(curCmd))
        equiPoint = curCmd->end;
    putMiddleList();
}

bool CKerf::updateCorrection(QCmdRec *rec)
{
    if (!rec)
        return false;
    const int code = techCodeOf(rec);
    if (code == 41 || code == 42) {
        if (rec->techValue > 0) {
            if (isLatheMachine())
                radius = -zelcnc->toolCorrection(int(rec->techValue), 0);
            else
                radius = zelcnc ? zelcnc->toolRadius(rec->techValue) : 0.0;
        } else {
            radius = zelcnc ? zelcnc->toolRadius0() : 0.0;
        }
        if (!std::isfinite(radius))
            radius = 0.0;
        const int s = code == 41 ? 1 : -1;
        // A negative radius means the opposite side: code 41 with -2 becomes radius 2 and side -1,
        // the same as code 42 with 2.
        if (radius < 0) {
            radius = -radius;
            side = -s;
        } else {
            side = s;
        }
        return std::fabs(radius) >= 1e-6;
    }
    if (code == 40)
        return isCorrection != 0;
    if (code == 150) {
        if (!sideJob && zelcnc)
            zelcnc->setToolRadius0(rec->techValue);
        radius = std::isfinite(rec->techValue) ? rec->techValue : 0.0;
        return false;
    }
    return false;
}

// Returns true when the pair starts, changes or stops compensation, which tells pipelineStep to
// make `next` the current record instead of holding it back.
bool CKerf::checkTech(QCmdRec *cur, QCmdRec *next, int &state)
{
    bool r = false;
    if (state == 0 && updateCorrection(cur)) {
        r = true;
        const int code = techCodeOf(cur);
        if (code == 41 || code == 42)
            state = 1;
    }
    if (next) {
        const int code = techCodeOf(next);
        // A G40 while compensation is off has nothing to stop: it passes through.
        if (code == 40 && state != 0) {
            state = 3;
            return true;
        }
        // With approach moves the new side and radius apply as soon as the record is seen, even if
        // compensation is already on.
        if (trcAlgorithm == 0 && (code == 41 || code == 42)) {
            updateCorrection(next);
            state = 1;
            return true;
        }
    }
    // Here a starting code is merely announced: the state turns to 1 a step later, when the record
    // has become `cur`.
    if (state == 0)
        r = r || updateCorrection(next);
    return r;
}

bool CKerf::readNext()
{
    int got = -1;
    ++readIndex;
    if (!job->getACmd_NS(nextCmd, readIndex, got)) {
        // Nothing was delivered, so the index goes back and the next call asks for the same
        // record.
        --readIndex;
        return false;
    }
    nextCopy->fillCmd(nextCmd);
    return true;
}

bool CKerf::makeLine()
{
    if (isLatheMachine())
        return makeLineLathe();
    return pipelineStep(false);
}

bool CKerf::makeLineLathe()
{
    return pipelineStep(true);
}

bool CKerf::pipelineStep(bool lathe)
{
    if (!job || !prgList)
        return false;
    for (;;) {
        if (!readNext())
            return false;
        if (isLineRecord(nextCmd)) {
            checkTech(curCmd, nextCmd, isCorrection);
            break;
        }
        if (isArcRecord(nextCmd)) {
            if (isCorrection != 0) {
                // An arc that curves towards the tool side shrinks: start radius 3, arcDir 1, side
                // 1 and tool radius 5 give -2, which no move can follow. The negated test also
                // catches NaN.
                const double compensated = nextCmd->getSRadius(1) - nextCmd->arcDir * radius * side;
                if (!(compensated > 0)) {
                    kmessage(tr("Tool radius compensation error: R<0!!!"), 1);
                    if (!checkTech(curCmd, nextCmd, isCorrection))
                        continue; // the arc is left out
                    break;
                }
            }
            checkTech(curCmd, nextCmd, isCorrection);
            break;
        }
        if (checkTech(curCmd, nextCmd, isCorrection))
            break;
        middleList->append(new QCmdRec(nextCmd));
        // A held-back end of program never becomes the current record, yet it ends the block
        // all the same: the caller puts it out with the other held-back records.
        if (isProgramEnd(nextCmd))
            return false;
    }
    if (!curCmd)
        return false;
    dispatch(lathe);
    placeNext();
    return !isProgramEnd(curCmd);
}

void CKerf::dispatch(bool lathe)
{
    // The lathe form has neither approach nor departure moves.
    const bool withMoves = !lathe && trcAlgorithm == 0;
    QCmdRec *cur = curCmd;
    QCmdRec *next = nextCmd;
    const bool nextLine = isLineRecord(next);
    const bool nextArc = isArcRecord(next);
    if (isLineRecord(cur)) {
        if (isCorrection == 0) {
            equiPoint = cur->end;
        } else if (nextLine) {
            lathe ? point4L2L_lathe() : point4L2L();
        } else if (nextArc) {
            lathe ? point4L2A_lathe() : point4L2A();
        } else if (next->code == QCmdRec::CodeTechnology || (withMoves && isStopRecord(next))) {
            // The parser writes G40 as a modal G-code record. Stopped a step later, after that
            // record, the line would keep its programmed end and the departure would start
            // where the tool never is: the stop is made here, as for a technology record.
            if (isCorrection == 3) {
                if (withMoves)
                    point4L2S(cur);
                else
                    equiPoint = cur->end;
                isCorrection = 0;
            } else {
                equiPoint = cur->end;
            }
        }
        return;
    }
    if (isArcRecord(cur)) {
        if (isCorrection == 0) {
            equiPoint = cur->end;
        } else if (nextLine) {
            lathe ? point4A2L_lathe() : point4A2L();
        } else if (nextArc) {
            lathe ? point4A2A_lathe() : point4A2A();
        } else if (isCorrection == 3 && isTechRecord(next)) {
            if (withMoves)
                point4A2S(cur);
            else
                equiPoint = cur->end;
            isCorrection = 0;
        }
        return;
    }
    if (isTechRecord(cur)) {
        // Without approach moves the state stays 1 and the first move starts where the previous
        // record ended.
        if (isCorrection == 1 && (nextLine || nextArc)) {
            if (withMoves) {
                point4S2LA();
                isCorrection = 2;
            }
        } else if (isCorrection == 3) {
            if (withMoves)
                point4T2S();
            else
                equiPoint = cur->end;
            isCorrection = 0;
        }
        return;
    }
    qDebug() << "CKerf::make(): Unknown code:" << cur->code;
}

void CKerf::placeNext()
{
    if (artefact) {
        qDebug() << "Aftefact!!!!";
        // The short next move is swallowed: the current record takes over its end and stays
        // current, so the following record makes a corner with it.
        curCmd->end = nextCmd->end;
        artefact = false;
        return;
    }
    QCmdRec *n = new QCmdRec(nextCmd);
    curCmd = n;
    // With approach moves, codes between moves do not touch origPoint, which must still name the
    // programmed start of the last move when a departure takes its direction from it.
    if (!(trcAlgorithm == 0 && isTechRecord(n))) {
        savedOrigPoint = origPoint;
        // Read before the assignment below replaces the programmed start by the compensated one.
        origPoint = n->start;
    }
    n->start = equiPoint;
    if (isMoveRecord(n))
        lastMoveCmd->fillCmd(n);
    // The held records were written before n and have to enter the list ahead of it.
    putMiddleList();
    append2prg(n);
}

void CKerf::append2prg(QCmdRec *rec)
{
    rec->numNC = prgList->size();
    prgList->append(rec);
}

void CKerf::putMiddleList()
{
    if (prgList) {
        for (QCmdRec *held : qAsConst(*middleList)) {
            QCmdRec *copy = new QCmdRec(held);
            copy->start = equiPoint;
            copy->end = equiPoint;
            append2prg(copy);
        }
    }
    qDeleteAll(*middleList);
    middleList->clear();
}

void CKerf::point4S2LA()
{
    const QCmdRec *f = nextCopy;
    double a;
    double d;
    if (isArcRecord(f)) {
        a = f->getStartAngle(1);
        // The offset runs along the arc's radius: with arcDir and side equal the sign is minus,
        // towards the centre.
        d = -radius * f->arcDir * side;
    } else {
        // A line along +x from (0,0) with side 1 and radius 5 has its offset at 90 degrees, so the
        // approach ends at (0,5).
        a = CalcAngle(f->end.x - f->start.x, f->end.y - f->start.y) + side * M_PI / 2;
        d = radius;
    }
    const double dx = d * std::cos(a);
    const double dy = d * std::sin(a);
    ZelXPoint t = nextCmd->start;
    t.x += dx;
    t.y += dy;
    QCmdRec *approach = new QCmdRec(QCmdRec::CodeLine);
    approach->setState(&curCmd->state);
    approach->srcLine = curCmd->srcLine;
    approach->start = f->start;
    approach->end = t;
    setMoveBits(approach, dx, dy, 1e-9, false);
    setMoveBits(curCmd, dx, dy, 1e-9, false);
    if (!prgList->isEmpty() && isCuttingOn(prgList->last())) {
        // The approach runs before the cutting starts.
        approach->numNC = -1;
        prgList->insert(prgList->size() - 1, approach);
        origPoint = curCmd->start;
        // The code that turns cutting on now acts at the compensated point; origPoint had to take
        // over its old start first.
        curCmd->start = approach->end;
        curCmd->end = approach->end;
    } else {
        append2prg(approach);
        origPoint = curCmd->start;
    }
    equiPoint = approach->end;
}

void CKerf::departFrom(QCmdRec *c, const ZelXPoint &q)
{
    for (QCmdRec *held : qAsConst(*middleList)) {
        held->start = q;
        held->end = q;
        append2prg(held);
    }
    // The records themselves went into the output, so the list is emptied without deleting them.
    middleList->clear();
    QCmdRec *departure = new QCmdRec(QCmdRec::CodeLine);
    departure->setState(&curCmd->state);
    departure->srcLine = curCmd->srcLine;
    departure->start = q;
    departure->end = c->end;
    const double dx = q.x - c->end.x;
    const double dy = q.y - c->end.y;
    setMoveBits(departure, dx, dy, 1e-9, false);
    setMoveBits(c, dx, dy, 1e-9, false);
    append2prg(departure);
    origPoint = q;
    // Set this late because the departure and the distances above still needed the programmed end.
    c->end = q;
    equiPoint = departure->end;
}

void CKerf::point4L2S(QCmdRec *c)
{
    // origPoint gives the programmed direction, as c->start may already be shifted. A line from
    // (0,0) to (10,0) with side 1 and radius 2 gives q = (10,2), and the departure runs from there
    // to (10,0).
    const double a =
        CalcAngle(c->end.x - origPoint.x, c->end.y - origPoint.y) + M_PI - side * M_PI / 2;
    ZelXPoint q = c->end;
    q.x += radius * std::cos(a);
    q.y += radius * std::sin(a);
    departFrom(c, q);
}

void CKerf::point4A2S(QCmdRec *c)
{
    const double phi = c->getEndAngle(1);
    const double k = -radius * c->arcDir * side;
    ZelXPoint q = c->end;
    q.x += k * std::cos(phi);
    q.y += k * std::sin(phi);
    departFrom(c, q);
}

void CKerf::point4T2S()
{
    if (isArcRecord(lastMoveCmd))
        point4A2S(lastMoveCmd);
    else
        point4L2S(lastMoveCmd);
}

void CKerf::setMoveBits(QCmdRec *rec, double d1, double d2, double threshold, bool lathe)
{
    if (rec->state.machineCoords)
        return;
    // Bits are added and never taken away. The threshold keeps rounding noise from marking an axis
    // as moving: the cosine of 90 degrees times the radius comes out tiny, but not 0.
    if (std::fabs(d1) > threshold)
        rec->axisMask |= 1;
    if (std::fabs(d2) > threshold)
        rec->axisMask |= lathe ? 4 : 2;
}
