/*
 * Does per-axis arithmetic on positions and speeds held side by side. Calls that take an axis
 * index go through one range check, which logs a bad index and leaves the object unchanged.
 * Whole-object calls loop over the axes and often touch only one of the two values, so a position
 * can change while its speed stays.
 */
#include <motion/cfc.h>
#include <motion/plpointsingle_t.h>

#include <QDebug>
#include <QString>
#include <cmath>

// The format must hold exactly one %d, which receives the rejected index.
static bool validAxis(int i, const char *format)
{
    if (i >= 0 && i < CFC::Axes)
        return true;
    qDebug().noquote() << QString::asprintf(format, i);
    return false;
}

static const char SetPointTooBig[] = "index for set Point %d too big";
static const char SetSpeedTooBig[] = "index for set Point speed %d too big";

void CFC::Set(int i, const PLpoint_t *p)
{
    if (validAxis(i, SetPointTooBig))
        point[i] = *p;
}

void CFC::Set(const CFC *other)
{
    *this = *other;
}

void CFC::Reset(int i)
{
    if (validAxis(i, "index for reset Point %d too big"))
        point[i].position = 0.0;
}

// Set0 and Set1 store the same target position and differ only in pairing it with the start or the
// end speed.
void CFC::Set0(int i, const PLpointSingle_t *p)
{
    if (validAxis(i, SetPointTooBig))
        point[i] = {p->target, p->startSpeed};
}

void CFC::Set1(int i, const PLpointSingle_t *p)
{
    if (validAxis(i, SetPointTooBig))
        point[i] = {p->target, p->endSpeed};
}

void CFC::SetSpeed0(int i, const PLpointSingle_t *p)
{
    if (validAxis(i, SetSpeedTooBig))
        point[i].speed = p->startSpeed;
}

void CFC::SetSpeed1(int i, const PLpointSingle_t *p)
{
    if (validAxis(i, SetSpeedTooBig))
        point[i].speed = p->endSpeed;
}

void CFC::Add(const CFC *other)
{
    for (int i = 0; i < Axes; ++i)
        point[i].position += other->point[i].position;
}

void CFC::Add(int i, double x)
{
    if (validAxis(i, SetPointTooBig))
        point[i].position += x;
}

void CFC::CopySpeed(const CFC *other)
{
    for (int i = 0; i < Axes; ++i)
        point[i].speed = other->point[i].speed;
}

// Axes whose bit is clear lose position and speed together; mask 5 keeps axes 0 and 2.
void CFC::Mask(int mask)
{
    for (int i = 0; i < Axes; ++i) {
        if (!(mask & (1 << i)))
            point[i] = PLpoint_t();
    }
}

bool CFC::SpeedMask(unsigned mask) const
{
    for (int i = 0; i < Axes; ++i) {
        // The negated comparison makes a NaN speed count as no speed. A mask that selects no axis
        // gives true.
        if ((mask & (1u << i)) && !(std::fabs(point[i].speed) > 1e-9))
            return false;
    }
    return true;
}

// True means some axis lies beyond the limit in either direction; a position equal to the limit
// still passes.
bool CFC::CheckAxisValue(double limit) const
{
    for (const PLpoint_t &p : point) {
        if (std::fabs(p.position) > limit)
            return true;
    }
    return false;
}

void CFC::CorrectSpeed(int i, double x)
{
    if (!validAxis(i, SetSpeedTooBig))
        return;
    // Only the sign follows x, the magnitude stays: speed -5 with x = 2 becomes 5. Zero x gives a
    // positive speed.
    const double speed = std::fabs(point[i].speed);
    point[i].speed = x < 0 ? -speed : speed;
}

// Collects running maxima of magnitudes in self and leaves speeds alone. With 0.02 stored, an
// incoming -0.03 stores 0.03 and returns true.
static bool checkMax(CFC *self, const CFC *other, double floor)
{
    bool grew = false;
    for (int i = 0; i < CFC::Axes; ++i) {
        const double value = std::fabs(other->point[i].position);
        if (value > floor && value > self->point[i].position) {
            self->point[i].position = value;
            grew = true;
        }
    }
    return grew;
}

bool CFC::CheckMax(const CFC *other)
{
    // A magnitude is never below 0, so this floor filters nothing out.
    return checkMax(this, other, -1.0);
}

bool CFC::CheckMax2(const CFC *other)
{
    // Magnitudes up to 0.005 are ignored, even where the stored maximum is smaller.
    return checkMax(this, other, 0.005);
}

CFC &CFC::operator*=(double k)
{
    for (PLpoint_t &p : point)
        p.position *= k;
    return *this;
}

CFC &CFC::operator/=(double k)
{
    for (PLpoint_t &p : point)
        p.position /= k;
    return *this;
}

void CFC::Debug(const char *name) const
{
    QString positions = QStringLiteral("Coord:");
    QString speeds = QStringLiteral("Speed:");
    for (const PLpoint_t &p : point) {
        positions += QString::asprintf(" %f", p.position);
        speeds += QString::asprintf(" %f", p.speed);
    }
    qDebug().noquote() << name;
    qDebug().noquote() << positions;
    qDebug().noquote() << speeds;
}

// Speeds are subtracted as well, unlike in Add and the scaling operators, which change positions
// only.
CFC operator-(const CFC &a, const CFC &b)
{
    CFC d;
    for (int i = 0; i < CFC::Axes; ++i) {
        d.point[i].position = a.point[i].position - b.point[i].position;
        d.point[i].speed = a.point[i].speed - b.point[i].speed;
    }
    return d;
}
