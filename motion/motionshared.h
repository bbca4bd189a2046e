#pragma once

#include <core/qcmdrec.h>
#include <core/zelcncbase.h>

#include <QtGlobal>

// What several files of the motion library share: board numbers and states, the fixed-point
// scales of its blocks, and small readers of the core object and of the board's bytes. The
// library compiles in unity batches, so a constant or helper two files need has its one home
// here; helpers that only share a name carry names of their own.

// The main board's unit number, for device commands and slave variables.
static const int MainBoard = 2;
// The board state in which it waits for a command.
static const int BoardWaits = 3;
// The run kind of a job (beside jogs and direct commands).
static const int RunKindJob = 2;
// The machine type of a lathe.
static const int LatheMachine = 1;
// The board variable of the tool in the spindle.
static const int InstalledToolVariable = 5400;

// Fixed-point scales of the board's words.
static const double TwoPow16 = 65536.0;
static const double TwoPow24 = 16777216.0;
static const double TwoTo32 = 4294967296.0;

// Stands in for an acceleration that is not configured: its ramps take no time and no length.
static const double UnlimitedAcceleration = 1e12;

// A little-endian 32-bit word of the board's bytes.
inline qint32 int32At(const unsigned char *p)
{
    return qint32(quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24);
}

// A rapid, a line or an arc.
inline bool isMove(int code)
{
    return code == QCmdRec::CodeRapid || code == QCmdRec::CodeLine || code == QCmdRec::CodeArc;
}

// Steps per unit of an axis, 0 without a core object.
inline double stepsPerUnit(int axis)
{
    return zelcnc ? zelcnc->axisDimension(axis) : 0.0;
}

// A float variable of the core object, 0 without one.
inline double variable(int n)
{
    return zelcnc ? zelcnc->getFVariable(n) : 0.0;
}
