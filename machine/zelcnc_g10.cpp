// G10 messages of the board: the operation a job's G10 L80, L81, L180 to L186, L190 to L195 or
// L200 to L205 record asked for, carried out when the board's execution reaches the record.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <core/numeric.h>

#include <QCoreApplication>
#include <QDebug>
#include <cmath>

// Message bytes from the sub-type: 1, 2 P; 3, 4 Q; 6 the L code.
static const int G10MessageBytes = 7;
static const int ToolNumberMirror = 5409;
static const int SoftLimitsOn = 5525;
static const int RunSoftPlc = 8300;
static const int RunMacro = 8301;
// A divisor within this of zero refuses the division.
static const double DivideTolerance = 1e-9;

// True for the L codes whose Q is the id of a stored value (L80 by P, see parseG10LXXmsg).
static bool knownLCode(int l)
{
    return l == 80 || l == 81 || (l >= 180 && l <= 186) || (l >= 190 && l <= 195) ||
           (l >= 200 && l <= 205);
}

// Works in stages, because Q changes its meaning with L. L81 and a few P numbers under L80 take Q
// as it was sent; the rest fetch a stored value by Q. L180 to L186 combine that value with
// variable P, and from L190 on the value, rounded, is the number of a second variable. Results go
// into variable P.
void ZelCNC::parseG10LXXmsg(const unsigned char *message, int length)
{
    // Byte 6 is the last one read, so seven bytes are the least that can be parsed; longer
    // messages are accepted.
    if (!message || length < G10MessageBytes) {
        qDebug() << "ZelCNC::parseG10LXXmsg: message of" << length << "bytes dropped";
        return;
    }
    // With the low byte first, 0x21, 0x15 in bytes 1 and 2 make P 5409.
    const int p = unsignedLe16(message + 1);
    const int q = unsignedLe16(message + 3);
    const int l = message[6];
    if (!knownLCode(l))
        return;
    if (l == 81) {
        // Done before the lookup below, so Q is handed on as sent and not as the id of a stored
        // value.
        copyGVariable(p, q);
        applyGVar2Xml(p);
        return;
    }
    // For the P numbers listed here Q is the setting itself: P 5525 with Q 1 stores 1 and then has
    // the soft limits configured. Any other P falls through to the lookup.
    if (l == 80) {
        switch (p) {
        case CurrentToolVariable:
            setGVariable(CurrentToolVariable, q);
            configureToolNumber();
            return;
        case ToolNumberMirror:
        case HardLimitsIgnored:
            setGVariable(p, q);
            return;
        case SoftLimitsOn:
            setGVariable(p, q);
            configureSoftLimits();
            return;
        default:
            break;
        }
    }
    const double v = findG10L80Data(quint16(q));
    // The rounded copy serves where a whole number is needed: macro names, bit operations and
    // variable numbers. Plain arithmetic uses v.
    const int n = iround(v);
    if (l == 80) {
        if (p == LengthOffsetMode) {
            // Compared before the write, which would otherwise make both sides equal. Both are
            // rounded, so a change within the same whole number does not raise the flag.
            if (iround(v) != iround(getFVariable(LengthOffsetMode)))
                length_offset_changed = 1;
            setGVariable(LengthOffsetMode, v);
        } else if (p == RunSoftPlc) {
            // Padded to two digits: 3 gives "__M03" here and "M03" for the macro below.
            const QString name = QString::asprintf("__M%02d", n);
            qDebug() << "(addr==GVAR_RUN_SOFT_PLC)" << name;
            startSoftPLC(name, 0);
        } else if (p == RunMacro) {
            const QString name = QString::asprintf("M%02d", n);
            qDebug() << "(addr==GVAR_RUN_MACRO)" << name;
            requestedMacro = name;
            macroRetryCount = 0;
            playMacro();
        } else {
            setGVariable(p, v);
        }
        return;
    }
    // Read once, before any write to P. With 12 held and a stored value of 5, L181 leaves 7, L182
    // leaves 60 and L183 leaves 2.4.
    const double held = getFVariable(p);
    switch (l) {
    case 180:
        setGVariable(p, v + held);
        return;
    case 181:
        setGVariable(p, held - v);
        return;
    case 182:
        setGVariable(p, v * held);
        return;
    case 183:
        // A refused division shows the message and leaves variable P as it was.
        if (std::fabs(v) > DivideTolerance)
            setGVariable(p, held / v);
        else
            kmessage(translated("G10L183 Error: divide to zero."), 1);
        return;
    case 184:
        // The bit operations run on unsigned copies and are cast back, so negative values keep
        // their bit pattern. For 12 and 10, L184 gives 8, L185 gives 14 and L186 gives 6.
        setGVariable(p, qint32(quint32(n) & quint32(getIVariable(p))));
        return;
    case 185:
        setGVariable(p, qint32(quint32(n) | quint32(getIVariable(p))));
        return;
    case 186: {
        const int heldBits = getIVariable(p);
        qDebug() << "G10 L186 PQ " << p << heldBits << n;
        setGVariable(p, qint32(quint32(n) ^ quint32(heldBits)));
        return;
    }
    default:
        break;
    }
    // From here the stored value names a variable: if it is 500, variable 500 holds 2 and P holds
    // 8, L190 leaves 10 and L193 leaves 4.
    const double other = getFVariable(n);
    switch (l) {
    case 190:
        setGVariable(p, held + other);
        break;
    case 191:
        setGVariable(p, held - other);
        break;
    case 192:
        setGVariable(p, held * other);
        break;
    case 193:
    case 195:
        if (std::fabs(other) > DivideTolerance)
            setGVariable(p, held / other);
        else
            kmessage(translated("G10L193 Error: divide to zero."), 1);
        break;
    case 194:
        // From L194 on, except for L195, the old content of P plays no part: the result comes from
        // the second variable alone.
        setGVariable(p, std::fabs(other));
        break;
    case 200:
        // The trigonometric codes work in radians, as the standard functions do; L205 of 1 gives
        // about 0.785.
        setGVariable(p, std::sin(other));
        break;
    case 201:
        setGVariable(p, std::cos(other));
        break;
    case 202:
        setGVariable(p, std::tan(other));
        break;
    case 203:
        setGVariable(p, std::asin(other));
        break;
    case 204:
        setGVariable(p, std::acos(other));
        break;
    case 205:
        setGVariable(p, std::atan(other));
        break;
    default:
        break;
    }
}
