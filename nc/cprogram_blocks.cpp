#include <core/kmessage.h>
#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <nc/cprogram.h>
#include <nc/kprgstate.h>

#include <QDebug>
#include <algorithm>
#include <cmath>

namespace
{

constexpr double FeedReference = -100000000.0;

// The M codes that end the block at once; their program flow is decided after the block.
bool mEndsBlock(int m)
{
    return m == 23 || m == 24 || m == 29 || m == 98 || m == 99;
}

// The first G word of the block in list order as a code, -1 when there is none.
double firstG(const CGcodeCmd *block)
{
    return block->isMask('G') ? block->GetVar('G') : -1.0;
}

// True when every G word of the block is a rapid (G0) or a modal code that takes no F word of
// its own (units, plane, distance and feed modes, compensation off, work offsets, path mode,
// cycle cancel): the block's F word can then only be the feed of the moves that follow.
bool gWordsLeaveFeedModal(const CGcodeCmd *block)
{
    static const double Codes[] = {0,  17, 18, 19, 20, 21, 40, 49, 54, 55, 56,
                                   57, 58, 59, 61, 64, 80, 90, 91, 94, 95};
    bool any = false;
    for (int i = 0; i < block->count(); ++i) {
        const GParam_t &word = block->word(i);
        if (word.letter != 'G')
            continue;
        any = true;
        if (std::none_of(std::begin(Codes), std::end(Codes),
                         [&word](double c) { return std::fabs(word.value - c) < 0.000001; }))
            return false;
    }
    return any;
}

} // namespace

bool CProgram::latheMachine()
{
    return zelcnc && zelcnc->machineType() == 1;
}

QString CProgram::currentLineText() const
{
    return currentLine ? *currentLine : QString();
}

void CProgram::postFeedError(int tag)
{
    kmessage(tr("Error in G-code:") + QLatin1Char(' ') + QStringLiteral("(%1)").arg(tag) +
                 tr("Zero or negative Feed speed given:") + currentLineText(),
             1);
}

void CProgram::refuseValue(const QString &word, const QString &range)
{
    const QString text = tr("Error in EIA codes: line") + QStringLiteral(" (") +
                         QString::number(lineIndex) + QStringLiteral(") ") + word +
                         QLatin1Char(' ') + tr("outside the range of its record field") +
                         QStringLiteral(" (") + range + QStringLiteral("): ") + currentLineText();
    kmessage(text, 1);
    qWarning().noquote() << text;
    // Inside a macro the thrown code ends only the macro; the fault stops the calling line too.
    m_lineFault = ValueOutOfRange;
    throw int(ValueOutOfRange);
}

void CProgram::appendGRecord(double number, double parameter)
{
    appendCProg(QCmdRec::CodeGCode, number, parameter, currentPoint);
}

double CProgram::feedOfF(double f, double minSpindle) const
{
    if (cmdState.feedPerRev && cmdState.cssMode) {
        double revolutions = cmdState.spindleSpeed * 1000.0 / (TwoPi * qMax(0.001, currentPoint.x));
        if (!(latheMachine() && zelcnc->latheXDiameter()))
            revolutions *= 2.0;
        return f * qMin(cmdState.spindleLimit, revolutions);
    }
    if (cmdState.feedPerRev) {
        if (cmdState.spindleSpeed > minSpindle)
            return f * cmdState.spindleSpeed;
        return f * (zelcnc ? zelcnc->spindleDefaultSpeed() : 3000.0);
    }
    return f;
}

bool CProgram::isSubroutineBody(double number) const
{
    for (const SubroutineBody &body : subroutines)
        if (double(body.id) == number)
            return true;
    return false;
}

void CProgram::gcodecmd2rec(CGcodeCmd *block)
{
    if (!zelcnc || !block)
        return;
    block->SortGCodes();
    if (subDefinition != 0)
        return;

    cmdState.axisWords = 0;
    cmdState.machineCoords = 0;
    cmdState.rapidFeedSet = 0;
    g91WithG28 = false;
    deferredCodes.clear();
    m_lastG = -1.0;
    pendingMacro.clear();

    // The feed replaced by parser variable 7040 while the feed follows the variables.
    auto fromVariables = [this](double f) {
        if ((zelcnc->feedFromVariablesFlags() & 2) && zelcnc->getFVariable(7530) != 0.0)
            return getFVariable(7040);
        return f;
    };

    for (int i = 0; i < block->count(); ++i) {
        const GParam_t word = block->word(i);
        switch (word.letter) {
        case 'F': {
            double f = word.value;
            int variable = 0;
            if (f < FeedReference) {
                variable = iround(FeedReference - f);
                f = variable > 15999 ? 0.0 : getFVariable(variable);
            }
            if (cmdState.prgState && cmdState.prgState->feedVariable != variable)
                newSnapshot()->feedVariable = variable;
            if (block->isMask('G'))
                break; // taken after the words
            lastF = f;
            f = fromVariables(f);
            if (f > 1.1)
                programFeed = cmdState.setFeedSpeed(feedOfF(f, 2.0));
            break;
        }
        case 'S': {
            const double s = block->GetVar('S', 0);
            if (!block->isMask('G') && !block->isMask('M')) {
                setGStateSpindleSpeed(s);
                if (latheMachine() && cmdState.cssMode)
                    appendGRecord(96, cmdState.spindleLimit);
                else
                    appendCProg(QCmdRec::CodeTechnology, 97, spindleS, currentPoint);
            } else if (latheMachine()) {
                // With G92 or G50 the S word is the spindle limit, not a speed.
                const double g = firstG(block);
                if (!(isGCode(g, 92) || isGCode(g, 50)))
                    setGStateSpindleSpeed(s);
                if (cmdState.cssMode && !(isGCode(m_lastG, 96) || isGCode(m_lastG, 97) ||
                                          isGCode(m_lastG, 92) || isGCode(m_lastG, 50)))
                    appendGRecord(96, cmdState.spindleLimit);
            } else if (!zelcnc->printer3dEnabled()) {
                setGStateSpindleSpeed(s);
            }
            break;
        }
        case 'T':
            if (zelcnc->m6Option() != 0) {
                // No T word of this block is read: the walk goes on with the word that
                // followed this one.
                block->clearVar('T');
                --i;
                break;
            }
            cmdState.tool = quint16(iround(word.value));
            break;
        case 'O':
            // A body met while no subroutine runs is passed over until its M99.
            if (callFrames.isEmpty() && cprog && !cprog->isEmpty() &&
                isSubroutineBody(word.value)) {
                subDefinition = int(word.value);
                qDebug() << "O_Definition: " << word.value << cprog->size();
            }
            return;
        case 'G':
            m_lastG = word.value;
            if (!gcodeG(block, word.value))
                return;
            break;
        case 'M': {
            gcodeM(block, word.value);
            if (mEndsBlock(iround(word.value)))
                return;
            break;
        }
        default:
            break;
        }
    }

    // Feed after the words.
    const bool feedMotion = cmdState.motion >= 2 && cmdState.motion <= 6;
    if (block->isMask('F') && getFeed(block) > 0.001 && feedMotion) {
        initCState();
        const double f = fromVariables(getFeed(block));
        if (f > 0.001) {
            lastF = f;
            programFeed = cmdState.setFeedSpeed(feedOfF(f, 10.0));
        } else {
            postFeedError(3);
        }
    } else if (block->isMask('F') && cmdState.motion <= 1 && cycleMode == 0 &&
               gWordsLeaveFeedModal(block) && getFeed(block) > 0.001) {
        // F is modal: the F word of a block that makes no feed move (a G0, which takes it as
        // its own rapid feed, or modal codes alone while no feed motion is in force) is the
        // feed of the moves that follow it.
        const double f = fromVariables(getFeed(block));
        if (f > 0.001) {
            lastF = f;
            programFeed = cmdState.setFeedSpeed(feedOfF(f, 10.0));
        }
    } else if (feedMotion && lastF > 0.001 && cmdState.feedPerRev && cmdState.cssMode) {
        programFeed = cmdState.setFeedSpeed(feedOfF(lastF, 2.0));
    }

    if (cycleMode != 0) {
        if (cycleMode == 74 || cycleMode == 84)
            appendTapping(block);
        else
            appendPeckDrill83(block);
        return;
    }
    if (!appendBlockMotion(block))
        return;

    for (int code : qAsConst(deferredCodes))
        appendGRecord(code, 0);
    if (block->isMask('T') && zelcnc->m6Option() == 0 && !runToolMacro(block))
        return;
    runPendingMacro();
}
