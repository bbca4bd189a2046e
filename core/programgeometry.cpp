#include <core/numeric.h>
#include <core/programgeometry.h>
#include <core/qcmdrec.h>
#include <core/xrect.h>
#include <core/zelcncbase.h>

#include <QDebug>

// The first eight axes take part in the extents; w is only seeded.
constexpr int ExtentAxes = 8;

static void widenExtents(XRect &rect, const ZelXPoint &p)
{
    for (int axis = 0; axis < ExtentAxes; ++axis) {
        const double v = p.get(axis);
        if (v < rect.min.get(axis))
            rect.min.set(axis, v);
        if (v > rect.max.get(axis))
            rect.max.set(axis, v);
    }
}

static ZelXPoint shifted(const ZelXPoint &p, const ZelXPoint &offset)
{
    ZelXPoint r;
    for (int axis = 0; axis < NUM_AXES_XPOINT; ++axis)
        r.set(axis, p.get(axis) + offset.get(axis));
    return r;
}

// G54..G59 and G59.1..G59.3 (stored as 591..593) select a work coordinate system.
static bool selectsWorkSystem(const QCmdRec &rec)
{
    const int g = iround(rec.techCode);
    return (g >= 54 && g <= 59) || (g >= 591 && g <= 593);
}

int getProgramRect(XRect &rect, QVector<QCmdRec *> *list)
{
    if (!list || list->isEmpty())
        return -1;
    const QCmdRec *first = list->first();
    if (!first) {
        qDebug() << "getProgramRect: null record at the head of the list" << __FILE__ << __LINE__;
        return -1;
    }

    ZelXPoint offset;
    if (zelcnc) {
        offset.x = zelcnc->currentWorkOffset(0);
        offset.y = zelcnc->currentWorkOffset(1);
        offset.z = zelcnc->currentWorkOffset(2);
    }

    const ZelXPoint seed = shifted(first->start, offset);
    for (int axis = 0; axis < NUM_AXES_XPOINT; ++axis) {
        rect.min.set(axis, seed.get(axis));
        rect.max.set(axis, seed.get(axis) + 0.001);
    }

    qDebug() << "getProgramRect(XRect& rect, QVector<QCmdRec*> * prog)";
    for (const QCmdRec *rec : *list) {
        if (!rec) {
            qDebug() << "getProgramRect: null record skipped" << __FILE__ << __LINE__;
            continue;
        }
        switch (rec->code) {
        case QCmdRec::CodeRapid:
        case QCmdRec::CodeLine:
            widenExtents(rect, shifted(rec->end, offset));
            break;
        case QCmdRec::CodeArc: {
            rec->Check_Arc_Rect_Offset(rect, offset);
            const ZelXPoint e = shifted(rec->end, offset);
            widenExtents(rect, e);
            qDebug() << "rect====Arc:" << qPrintable(e.out(2)) << "rect:" << rect.min.x
                     << rect.min.y << ">>" << rect.max.x << rect.max.y;
            break;
        }
        case QCmdRec::CodeGCode:
            if (selectsWorkSystem(*rec)) {
                offset.x = rec->center.x;
                offset.y = rec->center.y;
                offset.z = rec->center.z;
            }
            break;
        default:
            break;
        }
    }
    return 0;
}

void latheToolCorrection2(QCmdRec *rec, ZelXPoint &start, ZelXPoint &end)
{
    if (!rec) {
        qDebug() << "latheToolCorrection2: no record" << __FILE__ << __LINE__;
        return;
    }
    const int tool = rec->state.tool;
    const double t = zelcnc ? zelcnc->toolCorrection(tool, 0) : 0.0;
    const double tz = zelcnc ? zelcnc->toolCorrection(tool, 2) : 0.0;

    // The side in force moves the start; the requested side moves the end, and "no request
    // pending" (3) keeps the end on the side in force. Both bits of the side in force set
    // means no valid side: X stays.
    const int side = rec->state.latheCompPrev;
    const int request = rec->state.latheComp;
    if (side != 3) {
        const double startShift = side == 1 ? -t : side == 2 ? t : 0.0;
        const int endSide = request == 3 ? side : request;
        const double endShift = endSide == 1 ? -t : endSide == 2 ? t : 0.0;
        start.x += startShift;
        end.x += endShift;
        // Cancelling a compensation moves X back to the programmed path.
        if (request == 0 && side != 0 && !rec->state.machineCoords)
            rec->axisMask |= 1u;
    }
    start.z += tz;
    end.z += tz;
}
