#pragma once

#include <core/kxmlitem.h>
#include <machine/ccutprocessdata.h>
#include <machine/zelguineighbours.h>
#include <machine/zelsettingsreader.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <initializer_list>

// What several files of the machine library share: the board's variable numbers, the link's
// framing and timings, and the small readers and writers of its bytes. The library compiles in
// unity batches, so a constant or helper two files need has its one home here.

// Axes of the board: x, y, z, a, b, c, u, v (the ninth letter, w, names items only).
constexpr int Axes = 8;
// The axis letters of the programs the library writes, and those of the profile's item names.
constexpr char AxisLetters[] = "XYZABCUVW";
constexpr char LowerAxisLetters[] = "xyzabcuvw";

// The board's variables (G variables, read and written by number).
constexpr int GVariableCount = 16000;
inline const QString GVariablePrefix = QStringLiteral("cnc-gvariable-");
constexpr int GVarModalUnits = 4006;
constexpr int LengthOffsetMode = 4008;
constexpr int GVarMachinePosition = 5021;
constexpr int CurrentToolVariable = 5400;
constexpr int GVarStopPoint = 5461;
constexpr int HardLimitsIgnored = 5521;
constexpr int GVarJogStep = 5522;
constexpr int GVarSimulation = 5528;
constexpr int LatheGearEngaged = 5715;
constexpr int GVarBoardState = 6060;
constexpr int JobRunning = 6065;
constexpr int ArcVoltageOffset = 7012;
constexpr int GVarStepMode = 7070;
constexpr int GVarJogRefused = 7071;
constexpr int SpindleOverride = 7073;
constexpr int GVarJogOverride = 7074;
constexpr int FirstUnitEnabled = 7101;
constexpr int SoftLimitPassVariable = 7369;
constexpr int GVarShiftIndicator = 7388;
constexpr int GVarCtrlIndicator = 7389;
constexpr int BoardConfigured = 7390;
constexpr int MaterialTextVariable = 7681;
constexpr int SheetAngle = 8195;
constexpr int RotationPoint = 8199;
constexpr int ProgramAngle = 8205;
constexpr int LoopErrorSlot0 = 8370;
constexpr int LoopErrorSlot1 = 8380;
constexpr int CurrentLaserModeVariable = 8470;
constexpr int EditedLaserModeVariable = 8472;
constexpr int ArcVoltageRefVariable = 163;
// The board's state numbers (GVarBoardState): jogging, paused.
constexpr int BoardJogging = 109;
constexpr int BoardPaused = 22;
// The run states of the job loop.
constexpr int RunStateIdle = 0;
constexpr int RunStateRunning = 2;
// A tool length compensation cancelled (G49) in LengthOffsetMode.
constexpr int LengthCancelled = 49;
// The flag of the move to a program point in the permission word.
constexpr int FlagMoveProgramPoint = 0x1;
// The laser modes: presets, and the block of variables holding them (first variable, modes).
constexpr int LaserPresets = 15;
constexpr int ModeBlockFirst = 12000;
constexpr int ModeBlockModes = 20;
// The PID channels of the board's tables.
constexpr int PidChannels = 8;
// The machine kind that is a lathe.
constexpr int Lathe = 1;
// The plasma control that talks to the power source over the serial line.
constexpr int PlasmaControlSerial = 3;

// The board's addresses, codes and scales.
constexpr unsigned char MainBoard = 2;
constexpr unsigned char DeviceVersionRequest = 86;
constexpr unsigned short OutputOn = 40;
constexpr unsigned short OutputOff = 41;
constexpr int FirstSlotCode = 768;
constexpr int BoardFullScale = 4095;
constexpr double TwoPow24 = 16777216.0;

// The link's frames: bytes of a record's header, and of a frame after its payload (sequence,
// two check bytes, two spare).
constexpr int RecordHeader = 4;
constexpr int FrameTrailer = 5;

// Timings (ms, or ticks of the loop).
constexpr int NoTrafficMs = 3000;
constexpr int ConfigureDelayMs = 1000;
constexpr int SaveDelayMs = 1000;
constexpr int WorkOffsetViewMs = 300;
constexpr int PlcFunctionsMs = 50;
constexpr int AliveTicks = 2;

// Two values closer than this count as equal for the compared stores.
constexpr double CompareTolerance = 0.000001;

// The file a rotated job is written to, beside the job.
inline const QString RotatedTail = QStringLiteral("__rotated__.nc");

// The cut charts' rows and their text columns; the profile's reader.
using Chart = CCutprocessData;
using ChartField = QString CCutprocessData::*;
using Reader = ZelSettingsReader;
constexpr auto decimalOr = &ZelSettingsReader::decimalAttribute;
constexpr auto realOr = &ZelSettingsReader::realAttribute;

// The board's little-endian numbers.
inline quint16 unsignedLe16(const unsigned char *p)
{
    return quint16(p[0] | (p[1] << 8));
}

inline int signedLe16(const unsigned char *p)
{
    return qint16(unsignedLe16(p));
}

inline quint32 unsignedLe32(const unsigned char *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

inline qint32 signedLe32(const unsigned char *p)
{
    return qint32(unsignedLe32(p));
}

inline void putLe32(unsigned char *at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(v >> (8 * i));
}

inline void appendWord(QByteArray &bytes, quint16 value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char(value >> 8));
}

inline bool inRange(int n, int first, int last)
{
    return n >= first && n <= last;
}

// A number as text with up to 6 significant digits, like %g.
inline QString shortNumber(double value)
{
    return QString::number(value, 'g', 6);
}

// True when the item's attribute says yes.
inline bool yesAttribute(const KXmlItem *item, const char *attribute)
{
    return ZelSettingsReader::yesFlag(item->attribute(QLatin1String(attribute)));
}

// The library's texts in the user's language.
inline QString translated(const char *text)
{
    return QCoreApplication::translate("ZelCNC", text);
}

// The parts of an operator message, joined by single spaces.
inline QString joined(std::initializer_list<QString> parts)
{
    QStringList list;
    for (const QString &part : parts)
        list << part;
    return list.join(QLatin1Char(' '));
}

inline bool startsWith(const QString &text, const char *prefix)
{
    return text.startsWith(QLatin1String(prefix));
}

// `text` without every occurrence of each prefix.
inline QString without(QString text, std::initializer_list<const char *> prefixes)
{
    for (const char *prefix : prefixes)
        text.remove(QLatin1String(prefix));
    return text;
}

// The views the application installed (none in a program without them).
inline ZelViewsBase *views()
{
    return zelGuiNeighbours().views;
}
