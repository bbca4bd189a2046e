/*
 * Loads a parse's coordinate state from the core's G-variables, then keeps it up to date in
 * memory. init() reads the offsets, tool, technology and modal values once; later changes go
 * through setCoordSystem(), the updateOffset() overloads and setModal(), which alter the fields of
 * this object. The core, reached through the global zelcnc, may be null: loading then falls back
 * to system 1 and zeros, and writes to variables are skipped. Systems count from 1 but workOffset
 * from 0, so system n is element n - 1 throughout.
 */
#include <core/zelcncbase.h>
#include <nc/kprgstate.h>

#include <QDebug>
#include <cstring>

namespace
{

// Only systems 1 to 10 live in G-variables: 5201 + 20 * n runs into the soft limits after 10.
constexpr int VariableSystems = 10;

// System counts from 1 and axis from 0: system 1, axis 0 is variable 5221; system 2, axis 1 is
// 5242.
int workOffsetVariable(int system, int axis)
{
    return 5201 + 20 * system + axis;
}

void resetActiveSystemVariable()
{
    if (zelcnc)
        zelcnc->setGVariable(5220, 1.0);
}

} // namespace

KPrgState::KPrgState()
{
    init();
}

KPrgState::KPrgState(const KPrgState *source)
{
    if (source)
        *this = *source;
    else
        init();
}

// Sets every field, so it also works as a full reset of a used object. Needs no core object.
void KPrgState::init()
{
    absoluteMask = 0;
    h10001Mark = 0;
    feedVariable = 0;
    radiusCompNumber = 0;
    lengthCompNumber = 0;
    spindleSpeed = 0.0;
    spindleChanges = 0;

    int n = zelcnc ? zelcnc->getIVariable(5220) : 1;
    if (!validSystem(n)) {
        resetActiveSystemVariable();
        n = 1;
    }
    // Both start equal, so getSystemOffset() gives zero until another system is selected.
    coordSystem = prevCoordSystem = n;

    // Clearing comes first because the loop below skips unconfigured axes and systems 11 and 12;
    // those keep zero offsets.
    for (ZelXPoint &offset : workOffset)
        offset.clear();
    if (zelcnc) {
        for (int system = 1; system <= VariableSystems; ++system)
            for (int i = 0; i < 8; ++i)
                if (zelcnc->isAxisConfigured(i))
                    workOffset[system - 1].set(i,
                                               zelcnc->getFVariable(workOffsetVariable(system, i)));
    }

    const int tool = zelcnc ? zelcnc->getIVariable(5400) : 0;
    toolNumber = prevToolNumber = nextTool = tool;
    technology = qint16(zelcnc ? zelcnc->getIVariable(5701) : 0);

    for (double &m : modal)
        m = 0.0;
    // Elements not listed here stay 0 until setModal() fills them.
    if (zelcnc)
        for (int i : {1, 2, 3, 5, 6, 7, 8, 10, 12})
            modal[i] = zelcnc->getFVariable(4000 + i);

    // Variable 4008 feeds both modal[8] and this code; the two are separate fields, and a later
    // change to one does not reach the other.
    lengthCompCode = quint8(zelcnc ? int(zelcnc->getFVariable(4008)) : 0);
    radiusCompCode = 0;
}

ZelXPoint KPrgState::setCoordSystem(unsigned n)
{
    // A negative number passed by a caller arrives as a huge unsigned value and is caught by the
    // upper bound.
    if (n < 1 || n > unsigned(SystemCount)) {
        resetActiveSystemVariable();
        n = 1;
    }
    // Offsets of unconfigured axes read as 0 everywhere; keep the variables in step. Systems
    // past the tenth have no variables of their own.
    if (zelcnc && !zelcnc->configurationPushActive() && n <= unsigned(VariableSystems))
        for (int i = 0; i < 8; ++i)
            if (!zelcnc->isAxisConfigured(i))
                zelcnc->setVariable(workOffsetVariable(int(n), i), 0.0);

    // An invalid old system counts as system 1 for the difference. With X offsets of 10 in system
    // 1 and 25 in system 2, going from 1 to 2 returns 15 for X.
    const int old = validSystem(coordSystem) ? coordSystem : 1;
    ZelXPoint difference;
    for (int i = 0; i < NUM_AXES_XPOINT; ++i)
        difference.set(i, workOffset[n - 1].get(i) - workOffset[old - 1].get(i));
    // Must follow the difference and precede the new assignment. Selecting the active system again
    // makes both equal, so getSystemOffset() then returns zero.
    prevCoordSystem = coordSystem;
    coordSystem = int(n);
    return difference;
}

ZelXPoint KPrgState::getCurrentOffset()
{
    if (!validSystem(coordSystem)) {
        coordSystem = 1;
        resetActiveSystemVariable();
    }
    return workOffset[coordSystem - 1];
}

// Repairs invalid numbers in the fields only; unlike getCurrentOffset() it leaves variable 5220
// alone.
ZelXPoint KPrgState::getSystemOffset()
{
    if (!validSystem(coordSystem))
        coordSystem = 1;
    if (!validSystem(prevCoordSystem))
        prevCoordSystem = 1;
    ZelXPoint difference;
    for (int i = 0; i < NUM_AXES_XPOINT; ++i)
        difference.set(i,
                       workOffset[coordSystem - 1].get(i) - workOffset[prevCoordSystem - 1].get(i));
    return difference;
}

void KPrgState::updateOffset(unsigned index, unsigned short axis, double value)
{
    if (index >= unsigned(SystemCount)) {
        qDebug() << "ERROR:::KPrgState::updateOffset(uint32_t n, uint16_t axis, double data)"
                 << index << axis << value;
        return;
    }
    workOffset[index].set(axis, value);
}

void KPrgState::updateOffset(unsigned index, unsigned short mask, const ZelXPoint *point)
{
    if (index >= unsigned(SystemCount) || !point) {
        qDebug().noquote() << "ERROR:::KPrgState::update_Offset()" << index
                           << QString::number(mask, 16) << (point ? point->out(9) : QString());
        return;
    }
    // Only the low eight bits count: mask 0x05 copies axes 0 and 2 and leaves the rest of the
    // offset as it was.
    for (int i = 0; i < 8; ++i)
        if (mask & (1u << i))
            workOffset[index].set(i, point->get(i));
}

// Here an invalid active system is logged and the value dropped, with no repair to system 1.
void KPrgState::updateOffset(unsigned short axis, double value)
{
    if (!validSystem(coordSystem)) {
        qDebug() << "ERROR:::KPrgState::updateOffset(uint16_t axis, double data)" << axis << value;
        return;
    }
    workOffset[coordSystem - 1].set(axis, value);
}

bool KPrgState::sameAs(const KPrgState &o) const
{
    // Bits, not values: 0 and -0 print apart, and a NaN would never match itself.
    auto same = [](const void *a, const void *b, std::size_t n) {
        return std::memcmp(a, b, n) == 0;
    };
    if (lengthCompCode != o.lengthCompCode || radiusCompCode != o.radiusCompCode ||
        technology != o.technology || h10001Mark != o.h10001Mark ||
        absoluteMask != o.absoluteMask || coordSystem != o.coordSystem ||
        prevCoordSystem != o.prevCoordSystem || toolNumber != o.toolNumber ||
        prevToolNumber != o.prevToolNumber || nextTool != o.nextTool ||
        feedVariable != o.feedVariable || radiusCompNumber != o.radiusCompNumber ||
        lengthCompNumber != o.lengthCompNumber || spindleChanges != o.spindleChanges)
        return false;
    if (!same(&spindleSpeed, &o.spindleSpeed, sizeof spindleSpeed) ||
        !same(modal, o.modal, sizeof modal))
        return false;
    // Offsets are compared coordinate by coordinate through get(), so only the axis values decide,
    // not the memory of the point objects.
    for (int i = 0; i < SystemCount; ++i)
        for (int axis = 0; axis < NUM_AXES_XPOINT; ++axis) {
            const double a = workOffset[i].get(axis);
            const double b = o.workOffset[i].get(axis);
            if (!same(&a, &b, sizeof a))
                return false;
        }
    return true;
}

void KPrgState::setModal(int index, double value)
{
    if (index < 0 || index >= 16) {
        qDebug() << "KPrgState::setModal(): wrong index:" << index;
        return;
    }
    modal[index] = value;
}
