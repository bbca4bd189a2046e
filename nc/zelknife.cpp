/*
 * Adds blade angles to a list of moves. makeLine takes the next input record, joins short moves
 * and, in knife mode, passes a copy to make4knife, which appends any lift, turn and lower records
 * before the copy itself. knifeAngle links the records: each one starts from the angle the
 * previous one left, so they must be processed once and in order. getNextAngle looks ahead without
 * moving inputIndex. Settings and C limits are sampled in makeKnifeStart, which therefore has to
 * run before makeKnifeBlock.
 */
#include <core/numeric.h>
#include <core/planegeometry.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <nc/kprgstate.h>
#include <nc/programend.h>
#include <nc/zeljob.h>
#include <nc/zelknife.h>

#include <QDebug>
#include <cmath>

static const int AxisX = 0x1;
static const int AxisY = 0x2;
static const int AxisZ = 0x4;
static const int AxisC = 0x20;
// The index of C among the axes; AxisC is the matching bit, 1 << 5 = 0x20.
static const int CAxis = 5;
// Moves that end this close to where the merged move began are joined to the next move: the
// blade cannot follow their direction.
static const double MergeDistance = 0.2;

static double distance3(const ZelXPoint &a, const ZelXPoint &b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

// Needs both a programmed X or Y axis and a real displacement, because a move of no length in the
// plane has no direction for the blade to follow.
static bool movesXY(const QCmdRec *rec)
{
    return (rec->axisMask & (AxisX | AxisY)) &&
           std::fabs(rec->end.x - rec->start.x) + std::fabs(rec->end.y - rec->start.y) > 1e-9;
}

// An angle difference brought into -pi .. pi by whole turns.
static double shortestTurn(double delta)
{
    // A difference of 270 degrees becomes -90, and one of -190 becomes 170.
    return std::remainder(delta, TwoPi);
}

ZelKnife::ZelKnife(QObject *parent) : QObject(parent) {}

ZelKnife::~ZelKnife() = default;

double ZelKnife::lineDirection(const QCmdRec *rec)
{
    return rec->getAngle1();
}

double ZelKnife::arcDirection(const QCmdRec *rec, bool atEnd)
{
    const ZelXPoint &p = atEnd ? rec->end : rec->start;
    // A radius angle of 0 gives pi/2 with arcDir 1 and -pi/2 with arcDir -1. The sum is not
    // reduced to one turn here.
    return CalcAngle(p.x - rec->center.x, p.y - rec->center.y) + rec->arcDir * M_PI / 2;
}

bool ZelKnife::makeKnifeStart(QVector<QCmdRec *> *OriginalPrg, QVector<QCmdRec *> *Prg, ZelJob *J)
{
    srcList = OriginalPrg;
    prgList = Prg;
    job = J;
    inputIndex = 0;
    knifeAngle = 0.0;
    knifeAngleSet = false;
    lastRecord = nullptr;
    if ((!srcList && !prgList) || !srcList || srcList->isEmpty())
        return false;
    if (prgList) {
        qDeleteAll(*prgList);
        prgList->clear();
    }
    // The settings stand for the whole pass: the profile may change while the job is read.
    m_settings = zelcnc ? zelcnc->knifeSettings() : KnifeSettings();
    m_limitControl = zelcnc && (zelcnc->softLimitControlMask() & AxisC);
    const int mask = zelcnc ? zelcnc->softLimitMask() : 0;
    // The low 16 bits flag the minimum limits and the high 16 the maximum ones, so C uses bits 5
    // and 21.
    m_minSet = mask & (1 << CAxis);
    m_maxSet = mask & (1 << (16 + CAxis));
    m_minC = zelcnc ? zelcnc->softLimitMin(CAxis) : 0.0;
    m_maxC = zelcnc ? zelcnc->softLimitMax(CAxis) : 0.0;
    return true;
}

// False also follows a program end, even if the input holds more records. After clearJob it
// returns false until makeKnifeStart binds a job again.
bool ZelKnife::makeKnifeBlock()
{
    if (!job || !srcList || !prgList)
        return false;
    bool tech = false;
    do {
        if (!makeLine(tech))
            return false;
    } while (!tech);
    return inputIndex < srcList->size();
}

bool ZelKnife::readInput(int index, QCmdRec &out)
{
    // Only records parsed already: a parse on demand would release the job's lock in the
    // middle of a record, and another reader could drive this filter meanwhile.
    if (!srcList || index < 0 || index >= srcList->size())
        return false;
    if (job && srcList == job->jobRecords) {
        int got = -1;
        return job->getACmd_NS(&out, index, got);
    }
    // Callers reuse one record for many reads, so it is reset before it is filled.
    out.init();
    out.fillCmd(srcList->at(index));
    return true;
}

bool ZelKnife::makeLine(bool &tech)
{
    tech = false;
    QCmdRec rec;
    if (!prgList || !readInput(inputIndex, rec))
        return false;

    // A record merged from the input's first moves is the first record all the same.
    m_takenAtStart = inputIndex == 0;
    const ZelXPoint s = rec.start;
    // A full or nearly full circle ends close to where it starts but is no short move: only
    // an arc whose own length is short may be joined to the next move.
    auto isShort = [&s](const QCmdRec &r) {
        if (r.code == QCmdRec::CodeLine)
            return distance3(r.end, s) <= MergeDistance;
        if (r.code == QCmdRec::CodeArc)
            return distance3(r.end, s) <= MergeDistance && !r.completeCircle() &&
                   r.getArcLength() <= MergeDistance;
        return false;
    };
    // Distance is measured from the first start, not per move. With ends 0.05, 0.15 and 5.0 away
    // from `s`, the first two moves are dropped, the third runs from `s`, and inputIndex advances
    // by two before the copy is made.
    while (isShort(rec)) {
        QCmdRec next;
        // A short move with no line or arc directly after it is kept as it is, since there is
        // nothing to join it to.
        if (!readInput(inputIndex + 1, next))
            break;
        if (next.code != QCmdRec::CodeLine && next.code != QCmdRec::CodeArc)
            break;
        rec.init();
        rec.fillCmd(&next);
        rec.start = s;
        ++inputIndex;
    }

    QCmdRec *copy = new QCmdRec(&rec);
    lastRecord = copy;
    // A rapid that programs C sets the blade angle outright, also outside knife mode, so later
    // turns start from the true position.
    if (copy->code == QCmdRec::CodeRapid && (copy->axisMask & AxisC)) {
        knifeAngle = copy->end.c;
        knifeAngleSet = true;
    }
    const bool end = isProgramEnd(copy);
    const bool technology = copy->code == QCmdRec::CodeTechnology;
    if (copy->state.knifeMode)
        make4knife(copy, inputIndex);
    else
        prg_append(copy);
    m_takenAtStart = false;
    ++inputIndex;
    // The end record is already in the output and counted as taken; the false only stops the block
    // loop.
    if (end)
        return false;
    tech = technology;
    return true;
}

double ZelKnife::turnTo(double &target) const
{
    // Under limits the turn is not shortened, since the short way could leave the travel. With a
    // maximum of 180 degrees and the blade at 170, a target of 200 becomes -160 and the turn is
    // -330, not +30.
    if (!m_limitControl)
        return shortestTurn(target - knifeAngle);
    if (m_maxSet && target > m_maxC)
        target -= TwoPi;
    if (m_minSet && target < m_minC)
        target += TwoPi;
    return target - knifeAngle;
}

double ZelKnife::liftHeight(const QCmdRec *rec) const
{
    const KPrgState *state = rec->state.prgState.get();
    const int type = state ? state->technology : 0;
    return zelcnc ? zelcnc->tangentKnifeLift(type) : 0.0;
}

double ZelKnife::variantLiftFeed() const
{
    switch (knifeVariant) {
    case 10:
        return m_settings.liftFeed10;
    case 11:
        return m_settings.liftFeed11;
    case 13:
        return m_settings.liftFeed13;
    // A variant without a feed of its own yields 0, which liftSequence takes as the rapid speed.
    default:
        return 0.0;
    }
}

QCmdRec *ZelKnife::insertedRecord(const QCmdRec *rec, int code, const ZelXPoint &at)
{
    QCmdRec *r = new QCmdRec(rec);
    r->code = code;
    r->start = at;
    r->end = at;
    r->center = at;
    return r;
}

QCmdRec *ZelKnife::appendInserted(const QCmdRec *rec, int code, const ZelXPoint &from,
                                  const ZelXPoint &to, int mask)
{
    QCmdRec *r = insertedRecord(rec, code, from);
    r->end = to;
    r->axisMask = mask;
    // Drops a feed copied from `rec`. liftSequence sets its own feed on the returned record
    // afterwards, so this must not come later.
    r->state.rapidFeedSet = 0;
    prg_append(r);
    return r;
}

void ZelKnife::appendTechnology(const QCmdRec *rec, int techCode, const ZelXPoint &at)
{
    appendInserted(rec, QCmdRec::CodeTechnology, at, at, 0)->techCode = techCode;
}

// Has to run before `rec` is appended, because its records belong in front of the cut. Leaves
// knifeAngle at `angle`, which the callers then write into the cut.
void ZelKnife::liftSequence(const QCmdRec *rec, double angle)
{
    const bool line = rec->code == QCmdRec::CodeLine;
    ZelXPoint p = rec->start;
    p.c = knifeAngle;
    ZelXPoint turned = p;
    turned.c = angle;

    // Here the knife is raised and lowered by technology records and Z stays put. Arcs do not take
    // this branch and lift by a Z move.
    if (line && m_settings.liftByCommands) {
        appendTechnology(rec, 2000 + m_settings.mKnifeUp, p);
        appendInserted(rec, QCmdRec::CodeRapid, p, turned, AxisC);
        if (m_settings.glass) {
            qDebug() << "ADD START GLASS";
            appendTechnology(rec, 2045, turned);
        }
        appendTechnology(rec, 2000 + m_settings.mKnifeDown, turned);
        knifeAngle = angle;
        return;
    }

    // A lift of 5 from z = -2 goes to 3 when relative and to 5 otherwise.
    const double height = liftHeight(rec) + (m_settings.relativeLift ? p.z : 0.0);
    ZelXPoint top = p;
    top.z = height;
    ZelXPoint topTurned = top;
    topTurned.c = angle;
    const double feed = line ? variantLiftFeed() : 0.0;
    auto verticalFeed = [feed](QCmdRec *r) {
        // A zero feed would never finish the move: such variants lift at the rapid speed.
        if (feed > 0.001) {
            r->state.rapidFeedSet = 1;
            r->state.rapidFeed = feed;
        }
    };

    verticalFeed(appendInserted(rec, QCmdRec::CodeRapid, p, top, AxisZ));
    appendInserted(rec, QCmdRec::CodeRapid, top, topTurned, AxisC);
    if (line && m_settings.glass) {
        qDebug() << "ADD START GLASS";
        appendTechnology(rec, 2045, topTurned);
    }
    // Goes back down to the z of the start point, so the cut resumes at its own depth.
    verticalFeed(appendInserted(rec, QCmdRec::CodeRapid, topTurned, turned, AxisZ));
    knifeAngle = angle;
}

void ZelKnife::make4knife(QCmdRec *cmd, int index)
{
    if (!knifeAngleSet) {
        knifeAngle = cmd->start.c;
        knifeAngleSet = true;
        if (m_limitControl) {
            if (m_maxSet && knifeAngle > m_maxC)
                knifeAngle -= TwoPi;
            if (m_minSet && knifeAngle < m_minC)
                knifeAngle += TwoPi;
        }
    }
    // The first record always lifts, whatever the turn, because the blade's real angle is not yet
    // known from an earlier cut.
    const bool first = index == 0 || m_takenAtStart;
    if (!first)
        cmd->start.c = knifeAngle;
    const bool machine = cmd->state.machineCoords;

    switch (cmd->code) {
    case QCmdRec::CodeLine: {
        if (cmd->axisMask & AxisC) {
            // The program drives the blade itself.
            knifeAngle = cmd->end.c;
            break;
        }
        double target = knifeAngle;
        if (movesXY(cmd)) {
            target = lineDirection(cmd);
        } else {
            int tool = 0;
            // A plunge has no direction in the plane, so the blade is turned for the cut that
            // follows, before it enters the material. If none follows, the target stays at the
            // present angle.
            getNextAngle(index, target, tool);
        }
        const double delta = turnTo(target);
        bool lifted = false;
        // With a liftAngle of 0.5 and an inPlaceAngle of 0.1, a turn of 0.8 lifts, 0.3 gets a C
        // move of its own before the cut, and 0.05 happens along the line.
        if (std::fabs(delta) > m_settings.liftAngle || first) {
            liftSequence(cmd, first ? target : knifeAngle + delta);
            lifted = true;
        } else if (std::fabs(delta) > m_settings.inPlaceAngle) {
            ZelXPoint at = cmd->start;
            at.c = knifeAngle;
            ZelXPoint turned = at;
            turned.c = knifeAngle + delta;
            appendInserted(cmd, QCmdRec::CodeRapid, at, turned, AxisC);
            knifeAngle += delta;
        } else {
            knifeAngle += delta;
        }
        if (!machine)
            cmd->axisMask |= AxisC;
        cmd->end.c = knifeAngle;
        // The lift has already turned the blade, so the cut starts and ends at one angle.
        if (lifted)
            cmd->start.c = knifeAngle;
        break;
    }
    case QCmdRec::CodeArc: {
        double target = arcDirection(cmd, false);
        const double delta = turnTo(target);
        if (std::fabs(delta) > m_settings.liftAngle || first)
            liftSequence(cmd, first ? target : knifeAngle + delta);
        else
            knifeAngle += delta;
        cmd->start.c = knifeAngle;
        double along = shortestTurn(arcDirection(cmd, true) - knifeAngle);
        if (cmd->completeCircle()) {
            // The end direction equals the start direction: the blade goes once round.
            along = cmd->arcDir * TwoPi;
        } else if (std::fabs(along) > 1e-6 && cmd->arcDir * along < 0) {
            // Makes the blade turn the way the arc runs: over a 270 degree arc with arcDir 1 the
            // shortest turn is -90, and adding 360 gives 270. The 1e-6 test keeps a rounding error
            // near zero from becoming a whole turn.
            along += along < 0 ? TwoPi : -TwoPi;
        }
        // The angle may grow past one turn: a full circle with arcDir 1 entered at pi/2 ends at
        // 5pi/2.
        knifeAngle += along;
        if (!machine)
            cmd->axisMask |= AxisC;
        cmd->end.c = knifeAngle;
        break;
    }
    case QCmdRec::CodeRapid: {
        if (m_settings.glass) {
            qDebug() << "ADD START GLASS//before G0";
            appendTechnology(cmd, 2046, cmd->start);
        }
        const double lift = liftHeight(cmd);
        // Both ends must be at or above the lift height; otherwise the blade could turn inside the
        // material, so it holds its angle. When no cut follows, the target stays 0.
        if (lift <= cmd->start.z && lift <= cmd->end.z && movesXY(cmd)) {
            double target = 0.0;
            int tool = 0;
            getNextAngle(index, target, tool);
            cmd->start.c = knifeAngle;
            knifeAngle += turnTo(target);
            if (!machine)
                cmd->axisMask |= AxisC;
            cmd->end.c = knifeAngle;
        } else {
            cmd->start.c = knifeAngle;
            cmd->end.c = knifeAngle;
        }
        break;
    }
    case QCmdRec::CodeGCode:
        // The variant applies to the records after this one, which is itself passed on to the
        // output.
        if (int(std::lround(cmd->techCode)) == 10 && cmd->param1 == 80 && cmd->param2 == 5701)
            knifeVariant = int(std::lround(cmd->paramValue));
        break;
    default:
        break;
    }
    prg_append(cmd);
}

bool ZelKnife::getNextAngle(int index, double &angle, int &tool)
{
    QCmdRec rec;
    for (int i = index; readInput(i, rec); ++i) {
        if (rec.code == QCmdRec::CodeLine && movesXY(&rec)) {
            angle = lineDirection(&rec);
            tool = rec.state.tool;
            return true;
        }
        // Arcs count without a displacement test, since a full circle ends where it starts and
        // still has a direction.
        if (rec.code == QCmdRec::CodeArc) {
            angle = arcDirection(&rec, false);
            tool = rec.state.tool;
            return true;
        }
    }
    return false;
}

// Takes ownership: the record is deleted at once if there is no output list.
void ZelKnife::prg_append(QCmdRec *rec)
{
    if (!prgList) {
        delete rec;
        return;
    }
    rec->setNumNC(prgList->size());
    prgList->append(rec);
}
