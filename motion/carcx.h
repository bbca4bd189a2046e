#pragma once

#include <motion/cprivodrec.h>
#include <motion/s_cavintx_t.h>

// An arc block (type 19): the board integrates an angle (constant angular velocity plus a
// constant angular acceleration over nstep steps) and a radius (velocity and acceleration, for
// spiral arcs), and drives the first plane axis as radius A x cos(angle), the second as radius
// B x sin(angle); further axes (helix) move linearly. Built by the compiler thread from one arc
// node (centre in centerPoint); owned by the block list once appended.
//
// Because the board cannot correct a drift of the angle afterwards, TryCompile compiles the
// arc from the model's actual position when that is safe. The computed terms stay in the
// object for the log and for shortening.
class CArcX : public CPrivodRec
{
public:
    explicit CArcX(const cmdNodeComplex_t *node);

    // Fills the block bytes. An arc without steps (critical stop 1) or with more steps than the
    // block's 16-bit count holds (critical stop 5) becomes a block without motion. Returns 0.
    int Compile() override;
    // Compiles from `actual`; the compensated bytes are kept when the swept angle keeps its
    // sign, stays within 135 degrees and the radius changes by at most 5 %, else the arc is
    // compiled from its planned start. startPoint itself is kept.
    int TryCompile(CFC &actual, bool useActual) override;
    unsigned char *GetBuffer() override { return reinterpret_cast<unsigned char *>(&m_bytes); }
    CPrivodRec *clone() const override { return new CArcX(*this); }
    // nstep from moveTime; a negative count becomes 1, one above 65530 is logged.
    void CalcNStep() override;

    // A block that cannot be drawn becomes one step without motion.
    virtual void ResetCmdParam();
    // Keep the last n steps (the state reached after nstep - n steps written back), or drop
    // the last n. A count that leaves no step is logged and changes nothing.
    virtual void CorrectStart(int n);
    void CorrectEnd(int n);

    int direction = 1; // +1 counter-clockwise, -1 clockwise
    int axisA = 0;     // first and second plane axis and the normal axis
    int axisB = 1;
    int normalAxis = 2;
    double startArcSpeed = 0.0; // units per second
    double endArcSpeed = 0.0;
    // From the centre, units: start (sa, sb) and end (ea, eb) vectors.
    double sa = 0.0, sb = 0.0, ea = 0.0, eb = 0.0;
    double phi0 = 0.0, phi1 = 0.0; // radians, 0 .. 2 pi
    double df = 0.0;               // swept angle, radians, signed
    double R0 = 0.0;               // start radius, units
    double dr = 0.0;               // radius change, units
    // The encoded terms as doubles: angle units per step (16 fraction bits scaled in) and per
    // step per step, and the radius terms before the steps per unit.
    double angularVelocity = 0.0;
    double angularAcceleration = 0.0;
    double radiusVelocity = 0.0;
    double radiusAcceleration = 0.0;

protected:
    // Steps 1 to 8 of an arc's compile: the plane, speeds, vectors, angles and radius change,
    // and the split of the radius change into its constant and accelerated parts. False when
    // the arc cannot be drawn; the block is then reset and the critical stop raised.
    bool planArc();
    // The angular acceleration (angle units per step per step), bounded to +-bound with the
    // warning of an arc whose speeds do not fit its angle.
    double boundedAngularAcceleration(double bound);
    // The angular velocity word at `scale` (2^fraction bits of the layout) that, with the
    // acceleration as its word holds it, sweeps the block's angle: the velocity of the start
    // speed plus what the acceleration's rounding leaves over the block.
    qint64 velocityWord(double scale, double acceleration, qint64 accelerationWord) const;
    // The radius velocity word (16 fraction bits) of a plane axis of `k` steps per unit whose
    // radius accelerates by `accelerationWord`: the radius change, less what the acceleration
    // word holds of it, over the block.
    int radiusVelocityWord(double k, int accelerationWord) const;
    // The further axes (entryMask without the plane axes) into `records`; their mask byte, and
    // the length of the block with them over `baseLength`.
    int fillFurtherAxes(linear_t *records, int maxAxes, quint8 *mask, int baseLength);
    // Writes n as the step count in the object and the bytes.
    void writeSteps(int n);
    // What both arc layouts share: number, steps, start angle, the radius terms, the further
    // axes and the length; the block without motion; the shortening on a fresh model.
    template <class Arc> void encodeCommon(Arc *bytes);
    template <class Arc> void resetBytes(Arc *bytes, quint8 type);
    template <class Arc> void correctStartOf(Arc *bytes, int n);

    double m_drLin = 0.0;
    double m_drAcc = 0.0;
    double m_rest = 0.0;
    double m_startAngle = 0.0; // U: the angle covered at the start speed, radians

private:
    S_cavintx_t m_bytes{};
};
