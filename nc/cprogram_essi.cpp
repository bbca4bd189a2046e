#include <core/kmessage.h>
#include <core/planegeometry.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <nc/cprogram.h>

#include <QDebug>
#include <QRegularExpression>
#include <climits>
#include <cmath>

// ESSI lines: a code number ("7"), a code with a signed value ("40+3000"), a subroutine start,
// end or call ("1001+", "1001-", "1001+2+900+50"), a straight move ("+1000-250") or an arc
// ("+0+1000+0+500+"), all numbers in program units (tenths of a millimetre).

namespace
{

const QRegularExpression &pattern(int which)
{
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("^([0-9]*)$")),
        QRegularExpression(QStringLiteral("^([0-9]*)([+-][0-9]*)$")),
        QRegularExpression(QStringLiteral("^([+-][0-9]*)([+-][0-9]*)$")),
        QRegularExpression(
            QStringLiteral("^([+-][0-9]*)([+-][0-9]*)([+-][0-9]*)([+-][0-9]*)([+-])$")),
        QRegularExpression(QStringLiteral("^([0-9]*)([+][0-9]*)([+][0-9]*)([+][0-9]*)$")),
        QRegularExpression(QStringLiteral("^([+-][0-9]*\\.*[0-9]*)([+-][0-9]*\\.*[0-9]*)$")),
        QRegularExpression(QStringLiteral("^([+-][0-9]*\\.*[0-9]*)([+-][0-9]*\\.*[0-9]*)"
                                          "([+-][0-9]*\\.*[0-9]*)([+-][0-9]*\\.*[0-9]*)([+-])$")),
    };
    return patterns[which];
}

enum Pattern { PlainCode, ValueCode, Straight, Arc, Call, StraightDecimal, ArcDecimal };

// A signed number of a move or a value; a sign alone, and a text that is no number, read as 0.
double signedNumber(const QString &text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

// The digits of a code; empty digits are 0. False when they do not fit an int: such a code
// would otherwise wrap round to another code (0 is the end of the program).
bool codeNumber(const QString &digits, int *n)
{
    if (digits.isEmpty()) {
        *n = 0;
        return true;
    }
    bool ok = false;
    const qlonglong v = digits.toLongLong(&ok);
    if (!ok || v > INT_MAX)
        return false;
    *n = int(v);
    return true;
}

// The increment (x, y) turned and scaled by the innermost ESSI call frame.
void transformByFrame(const SubroutineHeader &frame, double &x, double &y)
{
    const double a = CalcAngle(x, y) + frame.rotation;
    const double length = std::hypot(x, y) * frame.scale;
    x = length * std::cos(a);
    y = length * std::sin(a);
}

} // namespace

QCmdRec *CProgram::makeEssiTech(int code, double value)
{
    QCmdRec *record = new QCmdRec(QCmdRec::CodeTechnology);
    record->techCode = code;
    record->techValue = value;
    record->start = currentPoint;
    record->end = currentPoint;
    record->setState(&cmdState);
    return record;
}

void CProgram::postEssiFault(const QString &text, const QString &line)
{
    if (m_essiCheckOnly)
        return;
    kmessage(text + line, 1);
    ++m_essiRejected;
}

QCmdRec *CProgram::iso2cmd(QString line, int &index)
{
    // The readers stop on the fault; a line that is only checked runs no parse.
    if (!m_essiCheckOnly) {
        if (const int bound = countExecutedLine()) {
            m_essiFault = bound;
            return nullptr;
        }
    }
    cmdState.absolute = 0;
    if (firstDistanceMode == 0)
        firstDistanceMode = 2;
    if (distanceModeSeen == 0)
        distanceModeSeen = 2;

    const int semicolon = line.indexOf(QLatin1Char(';'));
    if (semicolon >= 0)
        line.truncate(semicolon);
    line.remove(QLatin1Char(' '));
    line.remove(QLatin1Char('\t'));
    if (line.isEmpty())
        return nullptr;
    if (!m_essiCheckOnly)
        ++m_essiLines;

    QRegularExpressionMatch m = pattern(PlainCode).match(line);
    if (m.hasMatch()) {
        int code = 0;
        if (!codeNumber(m.captured(1), &code)) {
            if (essiSkip == 0 && essiDefinition == 0)
                postEssiFault(tr("ESSI Parser: Unknown line:"), line);
            return nullptr;
        }
        return essiPlainCode(code, line);
    }
    if (essiSkip != 0)
        return nullptr;

    m = pattern(ValueCode).match(line);
    if (m.hasMatch()) {
        int n = 0;
        if (!codeNumber(m.captured(1), &n)) {
            if (essiDefinition == 0)
                postEssiFault(tr("ESSI Parser: Unknown line:"), line);
            return nullptr;
        }
        const QString value = m.captured(2);
        if (n > 1000) {
            essiSubroutineLine(n, value, line, index);
            return nullptr;
        }
        if (essiDefinition != 0)
            return nullptr;
        return essiValueCode(n, signedNumber(value), line);
    }
    if (essiDefinition != 0)
        return nullptr;

    const bool decimal = line.contains(QLatin1Char('.'));
    m = pattern(decimal ? StraightDecimal : Straight).match(line);
    if (m.hasMatch())
        return essiStraight(signedNumber(m.captured(1)) * unitFactor,
                            signedNumber(m.captured(2)) * unitFactor);

    m = pattern(decimal ? ArcDecimal : Arc).match(line);
    if (m.hasMatch()) {
        double v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = signedNumber(m.captured(i + 1)) * unitFactor;
        return essiArc(v[0], v[1], v[2], v[3], m.captured(5) == QLatin1String("+"));
    }

    m = pattern(Call).match(line);
    int id = 0;
    if (m.hasMatch() && codeNumber(m.captured(1), &id)) {
        for (const SubroutineBody &body : qAsConst(subroutines)) {
            if (body.id != id)
                continue;
            // The G-code calls' nesting limit: a body that calls itself would otherwise push
            // frames until memory runs out.
            if (callFrames.size() >= RetStackSize) {
                m_essiFault = RetStackOverflow;
                return nullptr;
            }
            SubroutineHeader frame;
            frame.start = body.start;
            frame.returnLine = index;
            frame.id = id;
            frame.repeat = int(qBound(0.0, signedNumber(m.captured(2)), double(INT_MAX)));
            frame.rotation = signedNumber(m.captured(3)) * M_PI / 1800.0;
            // A scale field without digits is the full size: a body scaled to nothing would
            // lose every move of the call.
            const QString scaleField = m.captured(4);
            frame.scale = scaleField.size() > 1 ? signedNumber(scaleField) / 100.0 : 1.0;
            callFrames.append(frame);
            index = body.start;
            return nullptr;
        }
        qDebug() << "ESSI: Parsing Error: Suitable regexp not found for:" << line << line.size();
        postEssiFault(tr("ESSI Parser: Subroutine not found:"), line);
        return nullptr;
    }

    qDebug() << "ESSI: Parsing Error: Suitable regexp not found for:" << line << line.size();
    postEssiFault(tr("ESSI Parser: Unknown line:"), line);
    return nullptr;
}

QCmdRec *CProgram::essiPlainCode(int code, const QString &line)
{
    // A definition passed over in sequence is not run: its codes must not switch the tool or
    // the skip mode of the program around it.
    if (essiDefinition != 0)
        return nullptr;
    int techCode = code;
    double value = 0.0;
    switch (code) {
    case 0:
        techCode = 2030;
        break;
    case 3:
        essiSkip = 1;
        return nullptr;
    case 4:
        essiSkip = 0;
        return nullptr;
    case 5:
    case 6:
        return nullptr;
    case 7:
    case 9:
    case 53:
        cmdState.processCode = quint16(code);
        break;
    case 8:
    case 10:
    case 54:
        cmdState.processCode = 0;
        break;
    case 11:
    case 12:
    case 51:
    case 52:
    case 84:
        break;
    case 29:
    case 30:
        if (zelcnc && zelcnc->toolRadius0() != 0.0)
            cmdState.radiusComp = 1;
        techCode = code == 29 ? 41 : 42;
        value = code == 29 ? 0.0 : -1.0;
        break;
    case 38:
        techCode = 40;
        value = -1.0;
        break;
    case 63:
        techCode = 2002;
        break;
    case 197:
        // Every line clears it again before it is read: ESSI moves stay incremental.
        cmdState.absolute = 1;
        return nullptr;
    default:
        qDebug().noquote()
            << QStringLiteral("iso2rec(): Unknown simple code(%1) in line %2").arg(code).arg(line);
        techCode = 0;
        break;
    }
    if (essiSkip != 0)
        return nullptr;
    return makeEssiTech(techCode, value);
}

QCmdRec *CProgram::essiValueCode(int code, double value, const QString &line)
{
    switch (code) {
    case 39:
        return makeEssiTech(150, value * unitFactor);
    case 40:
        // A plain program has no feed before its first 40 code; a zero feed is never taken.
        if (value <= 0.001)
            return makeEssiTech(0, 0.0);
        cmdState.feedSet = true;
        programFeed = value;
        setGStateSpeeds();
        return makeEssiTech(198, programFeed);
    case 42:
        cmdState.rapidFeedSet = 1;
        cmdState.rapidFeed = value * speedUnitRatio();
        return makeEssiTech(199, cmdState.rapidFeed);
    default:
        qDebug().noquote()
            << QStringLiteral("iso2rec(): Unknown tech code(%1) in line %2").arg(code).arg(line);
        return makeEssiTech(0, 0.0);
    }
}

void CProgram::essiSubroutineLine(int id, const QString &value, const QString &line, int &index)
{
    if (value == QLatin1String("+")) {
        SubroutineBody body;
        body.start = index;
        body.id = id;
        subroutines.append(body);
        essiDefinition = 1;
        return;
    }
    if (value != QLatin1String("-")) {
        kmessage(tr("ESSI Parser: Subroutine definition error:") + line, 1);
        return;
    }
    if (essiDefinition != 0) {
        essiDefinition = 0;
        return;
    }
    if (callFrames.isEmpty()) {
        kmessage(tr("ESSI Parser: (2)Subroutine Stack corrupted:") + line, 1);
        return;
    }
    SubroutineHeader &frame = callFrames.last();
    if (frame.id != id) {
        kmessage(tr("ESSI Parser: (1)Subroutine Stack corrupted:") + line, 1);
        return;
    }
    if (frame.subExit() > 0) {
        index = frame.start;
        return;
    }
    index = frame.returnLine;
    callFrames.removeLast();
}

QCmdRec *CProgram::essiStraight(double x, double y)
{
    QCmdRec *record = new QCmdRec(QCmdRec::CodeLine);
    if (cmdState.processCode == 0) {
        record->code = QCmdRec::CodeRapid;
        record->techValue = 0.0;
        record->axisMask = 3;
    } else {
        record->axisMask = (std::fabs(x) > 0.0001 ? 1 : 0) | (std::fabs(y) > 0.0001 ? 2 : 0);
    }
    if (!callFrames.isEmpty())
        transformByFrame(callFrames.last(), x, y);
    record->start = currentPoint;
    record->end = currentPoint;
    record->end.x += x;
    record->end.y += y;
    record->center = ZelXPoint();
    record->center.x = x;
    record->center.y = y;
    currentPoint = record->end;
    cmdState.motion = 2;
    record->setState(&cmdState);
    return record;
}

QCmdRec *CProgram::essiArc(double x, double y, double i, double j, bool counterClockwise)
{
    QCmdRec *record = new QCmdRec(QCmdRec::CodeArc);
    record->axisMask = 3;
    if (!callFrames.isEmpty()) {
        transformByFrame(callFrames.last(), x, y);
        transformByFrame(callFrames.last(), i, j);
    }
    record->techValue = std::fabs(x) < 1e-9 && std::fabs(y) < 1e-9 ? 0.0 : 1.0;
    cmdState.motion = counterClockwise ? 4 : 3;
    record->arcDir = counterClockwise ? 1 : -1;
    record->start = currentPoint;
    record->center = currentPoint;
    record->center.x += i;
    record->center.y += j;
    record->end = currentPoint;
    record->end.x += x;
    record->end.y += y;
    currentPoint = record->end;
    record->setState(&cmdState);
    return record;
}
