#pragma once

#include <core/ksnapshotref.h>

#include <QtGlobal>

class KPrgState;

// The modal state in force for one program record: distance mode, units, plane, motion mode,
// compensation, feed, spindle and tool. A plain value that the parser keeps for the block it
// reads and copies into every record it appends. The flag fields are bit fields packed into
// five bytes, lowest bit first, in the order below; other code (the ESSI defaults, the job's
// pass tests) relies on those positions.
//
// Feeds are in machine units per minute; spindle speeds in rpm (surface speed under G96).
class KCmdState
{
public:
    KCmdState();

    // Copies every field of `s`, so that both hold its program state; nothing for a null `s`.
    void init(const KCmdState *s);

    // Stores the programmed feed `f` (program units per minute) as `feed` in machine units:
    // times 25.4 for an inch program on a millimetre machine, divided by 25.4 for any other
    // program unit on an inch machine. `feedSet` tells whether f is at least 0.001.
    double setFeedSpeed(double f);

    // The program state (work offsets, rotation, modal numbers) in force. Held: the parser and
    // every record and copy of a record that point to a snapshot keep it alive, the last one
    // frees it.
    KSnapshotRef<KPrgState> prgState;

    // Flag byte 1.
    quint8 absolute : 1;          // G90 sets, G91 clears
    quint8 arcCenterAbsolute : 1; // G90.1 sets, G91.1 clears
    quint8 units : 2;             // 0 millimetre, 1 inch, 2 tenth of a millimetre (ESSI)
    quint8 reserved1 : 2;         // cleared by the modal reset
    quint8 plane : 2;             // 0 XY (G17), 1 XZ (G18), 2 YZ (G19); 3 is invalid

    // Flag byte 2.
    quint8 motion : 3;        // 1 G0, 2 G1, 3 G2, 4 G3 (5 and 6 spline modes)
    quint8 axisWords : 1;     // the line gives an X, Y or Z word
    quint8 radiusComp : 1;    // G41 or G42 programmed
    quint8 machineCoords : 1; // the line's coordinates are machine coordinates (G53)
    quint8 feedPerRev : 1;    // G95
    quint8 cssMode : 1;       // G96

    // Flag byte 3.
    quint8 pathMode : 3;     // 0 none, 1 exact stop, 2 continuous with tolerance, 3 G63
    quint8 incremental : 2;  // 3 after a reset, 1 after G91 or an arc, 0 after an absolute move
    quint8 polar : 1;        // G16
    quint8 rapidFeedSet : 1; // a rapid-class move of this line runs at its own feed
    quint8 rotation : 1;     // G68

    // Flag byte 4.
    quint8 reserved4a : 1;    // bit 0, cleared by the modal reset
    quint8 inMacro : 1;       // set while a T or M macro is expanded
    quint8 reserved4b : 2;    // bits 2 and 3, cleared by the reset and by QCmdRec::init
    quint8 knifeMode : 1;     // the tangential knife processes the record
    quint8 knifeJob : 1;      // the job runs the knife pass
    quint8 latheCompPrev : 2; // lathe nose compensation in force: 0 off, 1 left, 2 right

    // Flag byte 5.
    quint8 latheComp : 2; // lathe nose compensation requested: 1 G41, 2 G42, 3 no request
    quint8 m41State : 1;  // M41 sets, M42 clears
    quint8 m23State : 1;  // M23 sets, M24 clears
    quint8 mirror : 4;    // bit 0 G12 (X), bit 1 G13 (Y), bit 2 G13.1 (Z), bit 3 G14; G11 clears

    quint16 tool;        // current tool number (T word)
    quint8 toolByte;     // the 8-bit field after the tool number; the modal reset clears it
    quint16 processCode; // cutting-process mode; 9 and 2045 make `processSpeed` the feed
    quint16 flyCode;     // on-the-fly output command attached to the following moves, 0 none

    double feed;          // mm/min (machine units per minute)
    double rapidFeed;     // feed of a rapid move when `rapidFeedSet`
    double spindleSpeed;  // S
    double processSpeed;  // feed of the process mode (the marking speed)
    double pathTolerance; // G64 tolerance P
    double spindleLimit;  // spindle speed limit (G50/G92 S, D with G96)
    bool feedSet;         // a feed of at least 0.001 was programmed
};
