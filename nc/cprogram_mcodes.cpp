/*
 * Interprets the M words of a block, runs tool and M-code macros, and selects the cutting process.
 * gcodeM either leaves a macro in pendingMacro for runPendingMacro to start later, or forms the
 * code 2000 + M, updates cmdState and appends technology records. In cmdState, processCode holds
 * the cutting code in force (0 for off), and flyCode waits for the next line or arc. selectProcess
 * and selectLaserMode take a feed from a laser mode or from cutchartSpeed and then append a G
 * record.
 */
#include <core/kmessage.h>
#include <core/laser_cutting_mode_t.h>
#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <nc/cprogram.h>

#include <QDebug>
#include <climits>
#include <cmath>

namespace
{

constexpr int LaserMachine = 4;
// The largest M number whose code (2000 + M) an int holds.
constexpr int MaxMNumber = INT_MAX - 2000;

// P rounded (0 without P), with L rounded in the upper 16 bits when L is given. The bits are
// joined unsigned: a shift of a negative or large L into the sign bit is undefined.
int pWithL(const CGcodeCmd *block)
{
    // P2 with L3 gives 3 * 65536 + 2 = 196610. With neither word the result is 0.
    quint32 value = block->isMask('P') ? quint32(iround(block->GetVar('P'))) : 0u;
    if (block->isMask('L'))
        value |= quint32(iround(block->GetVar('L'))) << 16;
    return int(value);
}

int roundedP(const CGcodeCmd *block)
{
    return block->isMask('P') ? iround(block->GetVar('P')) : 0;
}

bool userMCode(int m)
{
    // M89 and M90 lie between the two ranges and have their own case in gcodeM. 1100 and 1101,
    // which gcodeM puts in place of M50, fall into the second range.
    return (m >= 75 && m <= 88) || (m >= 101 && m <= 1999);
}

} // namespace

void CProgram::gcodeM(CGcodeCmd *block, double value)
{
    // Technology records and the cutting lists hold an M code as the int 2000 + M: an M number
    // beyond that would wrap round to another code.
    const double rounded = std::round(value);
    // The negated test also catches NaN, for which both comparisons are false.
    if (!(rounded >= double(INT_MIN) && rounded <= double(MaxMNumber)))
        refuseValue(QLatin1Char('M') + QString::number(value, 'g', 15),
                    QStringLiteral("%1 to %2").arg(INT_MIN).arg(MaxMNumber));
    int m = iround(value);
    // With option 1 an M6 macro is not even looked up. A number that does have a macro ends here:
    // it makes no record and does not touch the cutting state.
    if (!(m == 6 && zelcnc->m6Option() == 1)) {
        const QStringList macro = zelcnc->macroText('M', m);
        if (!macro.isEmpty()) {
            pendingMacro = macro;
            return;
        }
    }
    const int m50 = zelcnc->m50Option();
    if (m == 50 && (m50 == 1 || m50 == 2))
        m = m50 == 1 ? 1100 : 1101;

    const int code = 2000 + m;
    for (int entry : zelcnc->cuttingOnMList())
        if (entry == code)
            cmdState.processCode = quint16(code);
    // The off list is read after the on list, so a code on both ends up switched off. M14 and M50
    // are exempt from the off list.
    if (m != 14 && m != 50) {
        for (int entry : zelcnc->cuttingOffCodes())
            if (entry == code)
                cmdState.processCode = 0;
    }

    // A later M word that is no macro cancels the macro of an earlier one.
    pendingMacro.clear();
    auto technology = [this, code](double parameter) {
        appendCProg(QCmdRec::CodeTechnology, code, parameter, currentPoint);
    };

    // The parameter comes from the first source that fits: S with the 3D printer enabled, then P
    // and L together, then K, then B, else 0.
    if (userMCode(m)) {
        double parameter = 0.0;
        if (zelcnc->printer3dEnabled() && block->isMask('S')) {
            const int s = iround(block->GetVar('S'));
            parameter = s;
            if (zelcnc->printer3dMList(1).contains(m))
                parameter = iround(zelcnc->getInterpolation(1, s));
            else if (zelcnc->printer3dMList(2).contains(m))
                parameter = iround(zelcnc->getInterpolation(2, s));
        } else if (block->isMask('P') || block->isMask('L')) {
            parameter = pWithL(block);
        } else if (block->isMask('K')) {
            parameter = iround(block->GetVar('K'));
        } else if (block->isMask('B')) {
            parameter = iround(block->GetVar('B'));
        }
        technology(parameter);
        return;
    }

    const bool cameraTool =
        zelcnc->cameraPreprocessor() && int(cmdState.tool) == zelcnc->cameraToolNumber();
    switch (m) {
    case 0:
    case 1:
    case 2:
    case 7:
    case 8:
    case 9:
    case 30:
    case 62:
    case 63:
    case 72:
    case 73:
    case 89:
    case 90:
        technology(pWithL(block));
        return;
    case 3:
    case 4:
        // For the camera tool M3 and M4 start no cutting: 2397 is recorded in place of 2003 or
        // 2004. M5 has 2398 as its counterpart.
        if (cameraTool) {
            cmdState.processCode = 0;
            appendCProg(QCmdRec::CodeTechnology, 2397, spindleS, currentPoint);
            return;
        }
        if (block->isMask('S'))
            setGStateSpindleSpeed(iround(block->GetVar('S')));
        cmdState.processCode = quint16(code);
        technology(spindleS);
        return;
    case 5:
        cmdState.processCode = 0;
        appendCProg(QCmdRec::CodeTechnology, cameraTool ? 2398 : 2005, spindleS, currentPoint);
        return;
    case 6:
        // Only option 0 makes a record. With any other value M6 does nothing here.
        if (zelcnc->m6Option() == 0)
            technology(0);
        return;
    case 10:
    case 11:
    case 14:
    case 15:
    case 50:
    case 51:
        // No record is made: the code waits in cmdState until appendMotion puts it on the next
        // line or arc.
        cmdState.flyCode = quint16(m);
        return;
    case 17:
    case 18:
        setVariable(7607, m == 17 ? 1.0 : 0.0);
        return;
    case 19:
        setVariable(7155, 1.0);
        technology(0);
        return;
    case 20:
        if (latheMachine())
            setVariable(7155, 0.0);
        else
            cmdState.processCode = 2020;
        technology(0);
        return;
    case 21:
    case 46:
    case 74:
    case 93:
        cmdState.processCode = 0;
        technology(0);
        return;
    case 23:
        cmdState.m23State = 1;
        setVariable(7154, 1.0);
        return;
    case 24:
        cmdState.m23State = 0;
        setVariable(7154, 0.0);
        technology(0);
        return;
    case 29:
        setGStateSpindleSpeed(block->GetVar('S'));
        return;
    case 41:
    case 42:
        cmdState.m41State = m == 41 ? 1 : 0;
        technology(0);
        return;
    case 45:
    case 71:
    case 92:
        cmdState.processCode = quint16(code);
        technology(roundedP(block));
        return;
    case 64:
    case 65:
        qDebug() << "FLY==G_M64==" << m;
        cmdState.flyCode = quint16(m);
        flyValue = roundedP(block);
        return;
    case 98:
    case 99:
    case -100:
        return;
    default:
        break;
    }

    const QString tag = QString::asprintf("(M%d)", m);
    QString text = tag + tr("G-Code Interpreter: Unknown M-code") + QLatin1Char('"');
    if (currentLine)
        text += *currentLine;
    kmessage(text, 1);
    qDebug().noquote() << tag;
}

void CProgram::runMacro(QStringList text)
{
    // A macro run from inside another keeps the outer one's mark on the records after it.
    const quint8 wasInMacro = cmdState.inMacro;
    const int savedLine = lineIndex;
    cmdState.inMacro = 1;
    parseMacro(&text);
    cmdState.inMacro = wasInMacro;
    lineIndex = savedLine;
}

// The tool macro runs at once, while an M macro waits for runPendingMacro. Without a macro, a
// lathe stops the program and gets false; other machines go on through append5409 and get true.
bool CProgram::runToolMacro(CGcodeCmd *block)
{
    int t = iround(block->GetVar('T'));
    if (latheMachine()) {
        // The tool part of a lathe tool word: T0101 and T010101 both select tool 1.
        if (t > 99)
            t = t <= 9999 ? t / 100 : t / 10000;
        const QStringList macro = zelcnc->macroText('T', t);
        if (macro.isEmpty()) {
            kmessage(tr("Tool Not Found:") + QStringLiteral("(T") + QString::number(t) +
                         QLatin1Char(')'),
                     1);
            zelcnc->stopProgram(50);
            return false;
        }
        runMacro(macro);
        return true;
    }
    const QStringList macro = zelcnc->macroText('T', t);
    if (macro.isEmpty())
        append5409(t);
    else
        runMacro(macro);
    return true;
}

void CProgram::runPendingMacro()
{
    if (pendingMacro.isEmpty())
        return;
    // The macro's own blocks start with no pending macro of their own.
    const QStringList macro = pendingMacro;
    pendingMacro.clear();
    runMacro(macro);
}

double CProgram::cutchartSpeed(int p, const char *code)
{
    qDebug() << code << "CPROGRAM:; NOT LASER; P=" << p;
    bool ok = false;
    double speed = zelcnc->loadCutchartProcess(p).toDouble(&ok);
    // 0 stands for no usable speed: the callers adopt a speed only above 1.0 and otherwise keep
    // the feed they have.
    if (!ok || !std::isfinite(speed))
        speed = 0.0;
    qDebug() << code << ">>> Speed=" << speed;
    return speed;
}

void CProgram::selectProcess(CGcodeCmd *block)
{
    if (!block->isMask('P'))
        return;
    const int p = iround(block->GetVar('P'));
    if (p < 1)
        return;
    // P counts from 1, processIndex from 0. P3 on a laser reads mode 2 and records G130 with 2; on
    // another machine it reads cut chart 3 and records 3.
    processIndex = p - 1;
    const bool laser = zelcnc->machineType() == LaserMachine;
    double speed = 0.0;
    if (laser) {
        const laser_cutting_mode_t *mode = zelcnc->getLaserMode(p - 1);
        speed = mode ? mode->speed : 0.0;
    } else {
        speed = cutchartSpeed(p, "G130");
    }
    if (speed > 1.0)
        programFeed = cmdState.setFeedSpeed(speed);
    appendGRecord(130, laser ? p - 1 : p);
}

void CProgram::selectLaserMode(CGcodeCmd *block)
{
    const int p = roundedP(block);
    if (p < 0)
        return;
    double speed = 0.0;
    int value = p;
    if (zelcnc->machineType() == LaserMachine) {
        // P0, or G131 without P, switches the laser process off.
        if (p == 0) {
            processIndex = -1;
            cmdState.processCode = 0;
            value = -1;
        } else {
            processIndex = p - 1;
            // The code stops rising at P31: P1 gives 132, P31 gives 162 and P40 also 162, while
            // processIndex goes on to 39.
            cmdState.processCode = quint16(131 + qMin(p, 31));
            const laser_cutting_mode_t *mode = zelcnc->getLaserMode(p - 1);
            speed = mode ? mode->speed : 0.0;
            value = p - 1;
        }
    } else {
        speed = cutchartSpeed(p, "G131");
    }
    if (speed > 1.0)
        programFeed = cmdState.setFeedSpeed(speed);
    appendGRecord(131, value);
}

void CProgram::appendG59Process(CGcodeCmd *block)
{
    qDebug() << "Hypertherm style G59 V F";
    const double v = block->GetVar('V');
    const double f = getFeed(block);
    // paramValue is written to the last record, so the append has to come directly before it. The
    // variable goes to zelcnc even when there is no program; V3.7 is passed as number 3.
    if (cprog) {
        appendCProg(QCmdRec::CodeGCode, 599, f, currentPoint);
        cprog->last()->paramValue = v;
    }
    zelcnc->addG59Var(int(std::floor(v)), f);
}
