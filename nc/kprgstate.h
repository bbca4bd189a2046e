#pragma once

#include <core/ksnapshot.h>
#include <core/zelxpoint.h>

#include <QtGlobal>

// The coordinate state of a parse: work offsets of twelve coordinate systems, the active one,
// tool and compensation registers and the modal values that macros read as variables 4001 to
// 4012. A snapshot: once a record may point to it, it is never changed; the parser copies it,
// changes the copy and makes that current (CProgram holds every snapshot of a parse in
// `prgStates`). The motion interpreter asks each record's snapshot for the offsets in force
// when the record was programmed. Made with new and held through KSnapshotRef by the parser and
// the records (KCmdState::prgState): the last holder frees it, so the records of a destroyed
// job or parser, and their copies, keep a valid snapshot. Offsets in machine units.
class KPrgState : public KSnapshot
{
public:
    static constexpr int SystemCount = 12;

    // All fields 0, then init().
    KPrgState();
    // A copy of every field of `source`; with a null source, init().
    explicit KPrgState(const KPrgState *source);

    // Loads the state from the core object's G-variables.
    void init();

    // Makes system n (1 to 12) active; returns the new system's offset minus the old one's.
    // An invalid n selects system 1 and sets G-variable 5220 to 1.
    ZelXPoint setCoordSystem(unsigned n);
    // Work offset of the active system (an invalid one is repaired to 1, G-variable 5220 too).
    ZelXPoint getCurrentOffset();
    // Offset of the active system minus that of the previous one.
    ZelXPoint getSystemOffset();

    // One axis (0 to 8) of the offset of system index + 1 (index 0 to 11).
    void updateOffset(unsigned index, unsigned short axis, double value);
    // Axes 0 to 7 whose bit is set in mask, from `point`, into the offset of system index + 1.
    void updateOffset(unsigned index, unsigned short mask, const ZelXPoint *point);
    // One axis of the active system's offset.
    void updateOffset(unsigned short axis, double value);

    void setToolCorrectionZ(int number, unsigned char code)
    {
        lengthCompNumber = number;
        lengthCompCode = code;
    }
    void setToolCorrectionR(int number, unsigned char code)
    {
        radiusCompNumber = number;
        radiusCompCode = code;
    }
    void setModal(int index, double value);
    // Every field holds the same bits: a record may take either snapshot.
    bool sameAs(const KPrgState &other) const;

    quint8 lengthCompCode = 0;         // 43, 44 or 49
    quint8 radiusCompCode = 0;         // 40, 41 or 42
    qint16 technology = 0;             // variable 5701
    quint8 h10001Mark = 0;             // line and arc blocks with H 10001
    qint32 absoluteMask = 0;           // bit i: the last move of axis i was in machine coordinates
    ZelXPoint workOffset[SystemCount]; // element k: system k + 1
    qint32 coordSystem = 0;            // 1 to 12
    qint32 prevCoordSystem = 0;
    qint32 toolNumber = 0; // variable 5400
    qint32 prevToolNumber = 0;
    qint32 nextTool = 0;         // variable 5409
    qint32 feedVariable = 0;     // variable the F word referred to, 0 for a plain value
    qint32 radiusCompNumber = 0; // D
    qint32 lengthCompNumber = 0; // H
    double spindleSpeed = 0.0;   // rpm
    qint32 spindleChanges = 0;
    double modal[16] = {}; // element i mirrors variable 4000 + i

private:
    static bool validSystem(int n) { return n >= 1 && n <= SystemCount; }
};
