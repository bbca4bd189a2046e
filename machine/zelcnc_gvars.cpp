// G-variable writes with their effects: the dispatch by number, the plain stores of the numbers
// without an effect, the command numbers above 49999 and the hand-over of writes made on the
// job, interpreter and compiler threads to the GUI thread.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/numeric.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>

#include <QDebug>
#include <QThread>
#include <cmath>

// Numbers from here up skip both tables: they are either one of the commands below or a compared
// store, as isCommandNumber decides.
static const int CommandNumbers = 50000;
// Two values closer than this count as equal for the compared stores.
// Command numbers: the extended board variables 16777216 + k write the mailbox with code k.
static const int ExtDataFirst = 16777216;
// The span gives k = 0 to 32767, so the cast to quint16 in dispatchGVariable loses nothing.
// Widening it past 65536 numbers would make codes wrap.
static const int ExtDataLast = 16809983;
// The three servo numbers act on a value of 1 or more and ignore a smaller one. Nothing is stored
// under them.
static const int ServoOn = 60000;
static const int ServoOff = 60001;
static const int ServoPidOff = 60002;
// The whole block counts as commands, but only 64200 and 64201 have a branch. A write to another
// number in it is dropped without a store.
static const int ScreenCommandsFirst = 64000;
static const int ScreenCommandsLast = 64999;
static const int ShowPanel = 64200;
static const int HidePanel = 64201;
// As with the screen commands, a number of this block without a branch in setGVariableExtended is
// swallowed and not stored.
static const int ExtendedFirst = 100000;
static const int ExtendedLast = 109999;
static const int RefreshJobNReset = 100001;
static const int StartJob = 100002;
static const int ResetProgramPointer = 100003;
static const int ModalState = 100010;
static const int PendantMoveFirst = 100020;
static const int PendantMoveLast = 100027;
// The procedure takes its parameter from the last write to 100041 or 100042, so a program sets one
// of those first and then writes the procedure number here.
static const int RunPlcProcedure = 100040;
static const int PlcParameterValue = 100041;
static const int PlcParameterVariable = 100042;
static const int WorkOffsetSystem0First = 100050;
static const int WorkOffsetSystem0Last = 100057;
static const int WorkOffsetCurrentFirst = 100060;
static const int WorkOffsetCurrentLast = 100067;

// How a write is carried out. The first five end in a store made by whichever thread asks; Motion,
// Process and Device have effects and run on the GUI thread. Unknown is what lookup returns for a
// number in no range, and it is stored like Compared.
enum class GRule { Unknown, Compared, Direct, Rounded, RoundedDirect, Motion, Process, Device };

// A block of numbers under one rule. Both ends belong to it, so a single number has first equal to
// last.
struct GRange {
    int first;
    int last;
    GRule rule;
};

// Numbers whose write is a plain store: compared (nothing within 1e-6 of the stored value),
// direct, rounded to an integer when changed, rounded always.
// clang-format off
static const GRange PlainStores[] = {
    {1, 3999, GRule::Compared}, {5021, 5050, GRule::Compared}, {5061, 5070, GRule::Compared},
    {5410, 5410, GRule::Direct}, {5441, 5458, GRule::Compared}, {5460, 5470, GRule::Compared},
    {5480, 5480, GRule::Compared}, {5491, 5491, GRule::Compared}, {5492, 5492, GRule::Compared},
    {5494, 5494, GRule::Compared}, {5501, 5520, GRule::Compared}, {5525, 5525, GRule::Compared},
    {5526, 5526, GRule::Compared}, {5529, 5529, GRule::Compared}, {5600, 5618, GRule::Compared},
    {5630, 5694, GRule::Compared}, {5710, 5710, GRule::Compared}, {5714, 5714, GRule::Compared},
    {5725, 5725, GRule::Compared}, {5730, 5733, GRule::Compared}, {5752, 5754, GRule::Direct},
    {5757, 5760, GRule::Direct}, {5762, 5762, GRule::Direct}, {5785, 5789, GRule::Direct},
    {5900, 5900, GRule::Compared}, {6060, 6062, GRule::Compared}, {6065, 6065, GRule::Compared},
    {6080, 6080, GRule::Compared}, {6081, 6081, GRule::Compared}, {6085, 6085, GRule::Compared},
    {6090, 6092, GRule::Compared}, {6101, 6109, GRule::Compared}, {6120, 6510, GRule::Compared},
    {6890, 6892, GRule::Compared}, {6970, 7000, GRule::Direct}, {7003, 7003, GRule::Rounded},
    {7004, 7004, GRule::Rounded}, {7007, 7007, GRule::Rounded}, {7009, 7009, GRule::Compared},
    {7010, 7010, GRule::Compared}, {7013, 7013, GRule::Compared}, {7015, 7015, GRule::Compared},
    {7017, 7017, GRule::Compared}, {7019, 7019, GRule::Compared}, {7021, 7021, GRule::Compared},
    {7024, 7024, GRule::Direct}, {7075, 7075, GRule::Compared}, {7080, 7082, GRule::Compared},
    {7090, 7093, GRule::Rounded}, {7095, 7099, GRule::Rounded}, {7150, 7150, GRule::Rounded},
    {7184, 7203, GRule::Compared}, {7206, 7209, GRule::RoundedDirect},
    {7210, 7213, GRule::Compared}, {7229, 7261, GRule::Compared}, {7290, 7307, GRule::Direct},
    {7311, 7327, GRule::Direct}, {7330, 7346, GRule::Direct}, {7350, 7366, GRule::Direct},
    {7369, 7369, GRule::Compared}, {7381, 7386, GRule::Rounded}, {7390, 7399, GRule::Direct},
    {7490, 7490, GRule::Compared}, {7491, 7491, GRule::Compared}, {7501, 7504, GRule::Compared},
    {7511, 7511, GRule::Compared}, {7513, 7513, GRule::Compared}, {7521, 7521, GRule::Direct},
    {7522, 7522, GRule::Direct}, {7570, 7589, GRule::Compared}, {7600, 7602, GRule::Direct},
    {7607, 7639, GRule::Direct}, {7644, 7644, GRule::Direct}, {7646, 7649, GRule::Direct},
    {7652, 7659, GRule::Direct}, {7664, 7674, GRule::Direct}, {7676, 7694, GRule::Direct},
    {7696, 7799, GRule::Direct}, {7801, 7999, GRule::Direct}, {8044, 8048, GRule::Direct},
    {8060, 8060, GRule::Direct}, {8100, 8100, GRule::Compared}, {8101, 8101, GRule::Compared},
    {8104, 8115, GRule::Compared}, {8130, 8130, GRule::Compared}, {8132, 8132, GRule::Compared},
    {8141, 8143, GRule::Compared}, {8170, 8179, GRule::Compared}, {8180, 8183, GRule::Direct},
    {8190, 8194, GRule::Direct}, {8221, 8249, GRule::Compared}, {8250, 8255, GRule::Rounded},
    {8260, 8260, GRule::Direct}, {8261, 8261, GRule::Direct}, {8291, 8291, GRule::Direct},
    {8295, 8295, GRule::Direct}, {8310, 8325, GRule::Direct}, {8525, 8525, GRule::Direct},
    {8752, 8752, GRule::Direct}, {8753, 8753, GRule::Direct}, {8980, 9016, GRule::Direct},
    {9080, 9096, GRule::Direct}, {9216, 9249, GRule::Direct}, {9400, 9499, GRule::Compared},
    {9638, 9638, GRule::Compared}, {9880, 9883, GRule::Direct}, {9885, 9885, GRule::Direct},
};

// Numbers with an effect of their own, by area.
static const GRange Effects[] = {
    {4001, 4008, GRule::Motion}, {4600, 4798, GRule::Motion}, {4800, 4800, GRule::Motion},
    {5161, 5219, GRule::Motion}, {5220, 5399, GRule::Motion}, {5400, 5409, GRule::Motion},
    {5421, 5440, GRule::Motion}, {5471, 5479, GRule::Device}, {5490, 5490, GRule::Device},
    {5521, 5521, GRule::Motion}, {5522, 5522, GRule::Motion}, {5527, 5527, GRule::Motion},
    {5528, 5528, GRule::Motion}, {5541, 5599, GRule::Device}, {5701, 5701, GRule::Device},
    {5702, 5702, GRule::Process}, {5705, 5705, GRule::Device}, {5716, 5716, GRule::Motion},
    {5717, 5717, GRule::Motion}, {5740, 5740, GRule::Process}, {5750, 5764, GRule::Device},
    {5801, 5801, GRule::Motion}, {5802, 5802, GRule::Motion}, {5821, 5821, GRule::Motion},
    {5822, 5822, GRule::Motion}, {6063, 6063, GRule::Motion}, {6064, 6064, GRule::Motion},
    {6083, 6083, GRule::Motion}, {7005, 7005, GRule::Motion}, {7011, 7020, GRule::Process},
    {7030, 7079, GRule::Motion}, {7094, 7094, GRule::Process}, {7101, 7116, GRule::Device},
    {7156, 7156, GRule::Process}, {7215, 7215, GRule::Motion}, {7221, 7224, GRule::Device},
    {7270, 7285, GRule::Device}, {7370, 7373, GRule::Process}, {7388, 7388, GRule::Device},
    {7389, 7389, GRule::Device}, {7440, 7440, GRule::Motion}, {7448, 7448, GRule::Motion},
    {7453, 7453, GRule::Motion}, {7455, 7455, GRule::Motion}, {7456, 7456, GRule::Motion},
    {7467, 7473, GRule::Process}, {7495, 7495, GRule::Process}, {7515, 7515, GRule::Motion},
    {7517, 7517, GRule::Motion}, {7520, 7520, GRule::Device}, {7593, 7595, GRule::Process},
    {7603, 7603, GRule::Process}, {7604, 7604, GRule::Process}, {7605, 7605, GRule::Motion},
    {7606, 7606, GRule::Motion}, {7640, 7649, GRule::Process},
    {7650, 7651, GRule::Motion}, {7652, 7663, GRule::Process}, {7675, 7675, GRule::Process},
    {7695, 7695, GRule::Motion}, {8102, 8102, GRule::Device}, {8103, 8103, GRule::Device},
    {8120, 8120, GRule::Device}, {8131, 8131, GRule::Process}, {8133, 8133, GRule::Process},
    {8140, 8140, GRule::Process}, {8160, 8160, GRule::Device}, {8195, 8205, GRule::Motion},
    {8272, 8272, GRule::Process}, {8299, 8299, GRule::Process}, {8340, 8340, GRule::Motion},
    {8355, 8358, GRule::Motion}, {8472, 8472, GRule::Process}, {8473, 8473, GRule::Process},
    {8494, 8494, GRule::Device}, {8503, 8503, GRule::Process}, {8504, 8504, GRule::Process},
    {8522, 8522, GRule::Motion}, {8590, 8590, GRule::Device}, {8714, 8714, GRule::Motion},
    {8720, 8720, GRule::Motion}, {8751, 8751, GRule::Device}, {8777, 8779, GRule::Process},
    {8931, 8934, GRule::Device}, {8970, 8970, GRule::Device}, {8971, 8971, GRule::Device},
    {9099, 9099, GRule::Device}, {9100, 9199, GRule::Device}, {9200, 9215, GRule::Motion},
    {9250, 9252, GRule::Motion}, {9375, 9375, GRule::Process}, {9379, 9379, GRule::Process},
    {9390, 9390, GRule::Process}, {9391, 9391, GRule::Process}, {9394, 9394, GRule::Process},
    {9602, 9602, GRule::Device}, {9795, 9800, GRule::Process}, {12000, 12159, GRule::Process},
    {15666, 15666, GRule::Device},
};
// clang-format on

static GRule lookup(const GRange *begin, const GRange *end, int n)
{
    // The scan is linear and the first range that holds n wins, so where two ranges of a table
    // overlap the earlier entry decides.
    for (const GRange *range = begin; range != end; ++range) {
        if (n >= range->first && n <= range->last)
            return range->rule;
    }
    return GRule::Unknown;
}

// The rule of a number below 50000: a plain store first, then an effect, else unknown.
static GRule ruleOf(int n)
{
    // The order of the two lookups matters because the tables overlap. Effects holds 5750 to 5764
    // as Device while PlainStores holds 5752 to 5754 as Direct: 5753 is therefore just stored, and
    // 5750 reaches deviceEffect. Asking Effects first would turn such stores into effects.
    const GRule plain = lookup(std::begin(PlainStores), std::end(PlainStores), n);
    if (plain != GRule::Unknown)
        return plain;
    return lookup(std::begin(Effects), std::end(Effects), n);
}

// These ranges must match the branches at the top of dispatchGVariable. A command handled there
// but missing here would count as a plain store and run its effect on the calling thread.
static bool isCommandNumber(int n)
{
    return (n >= ExtendedFirst && n <= ExtendedLast) ||
           (n >= ScreenCommandsFirst && n <= ScreenCommandsLast) ||
           (n >= ExtDataFirst && n <= ExtDataLast) || (n >= ServoOn && n <= ServoPidOff);
}

// True when the write of n is a plain store, which any thread makes at once.
static bool isPlainStore(int n)
{
    // From 50000 up the tables are not asked: 55000 is no command and so a plain store, while
    // 64200 is one and has to reach the GUI thread.
    if (n >= CommandNumbers)
        return !isCommandNumber(n);
    // Unknown falls under default, so a number in neither table is stored at once on the calling
    // thread.
    switch (ruleOf(n)) {
    case GRule::Motion:
    case GRule::Process:
    case GRule::Device:
        return false;
    default:
        return true;
    }
}

// Entry point for a write from any thread. It filters the arguments, picks the thread and leaves
// the work to dispatchGVariable. When it returns after queueing, the effect has not happened yet:
// a worker that writes 5220 and then 200 has 200 stored at once, while 5220 waits for the GUI
// event loop.
void ZelCNC::setGVariable(int n, double x)
{
    // Negative numbers are dropped here because the range tests further on only look upwards and
    // would hand them to the store as unknown numbers.
    if (n < 0)
        return;
    // A NaN has to stop here. Every comparison with it is false, so the tolerance test in
    // comparedStore would take it for a change and store it.
    if (!std::isfinite(x)) {
        qDebug() << "setGVariable: value not finite, dropped:" << n;
        return;
    }
    if (!isPlainStore(n) && QThread::currentThread() != thread()) {
        // Effects reach widgets, timers and the link of the GUI thread: the whole write runs
        // there, after the writes asked for before it.
        QMetaObject::invokeMethod(
            this, [this, n, x] { dispatchGVariable(n, x); }, Qt::QueuedConnection);
        return;
    }
    // Reached for a plain store on any thread and for every write made on the GUI thread, where an
    // effect is finished before the caller goes on.
    dispatchGVariable(n, x);
}

// Carries out one write on the current thread. It relies on setGVariable for a number of at least
// 0 and a finite value, and checks neither again.
void ZelCNC::dispatchGVariable(int n, double x)
{
    if (n >= CommandNumbers) {
        qDebug() << "if (addr>=50000) //" << n << x;
        if ((n >= ExtendedFirst && n <= ExtendedLast) ||
            (n >= ScreenCommandsFirst && n <= ScreenCommandsLast)) {
            setGVariableExtended(unsigned(n), x);
            return;
        }
        if (n >= ExtDataFirst && n <= ExtDataLast) {
            // The offset in the block is the mailbox code: 16777221 gives k = 5. The value is sent
            // as a rounded integer and no variable is stored.
            const int k = n - ExtDataFirst;
            const int v = iround(x);
            sendExtVariable(quint16(k), v);
            qDebug().noquote() << "//CNC_VAR_EXTDATA mapping" << QString::number(k, 16) << v;
            return;
        }
        // The return below stands outside the value test, so a write of 0 to a servo number ends
        // here too instead of falling through to the store.
        if (n == ServoOn || n == ServoOff || n == ServoPidOff) {
            if (x >= 1) {
                if (n == ServoOn)
                    slotServoON();
                else if (n == ServoOff)
                    slotServoOFF();
                else
                    slotServoPidOFF();
            }
            return;
        }
        // What is left from 50000 up is no command, for example 55000, and is treated like an
        // unknown number.
        comparedStore(n, x);
        return;
    }
    switch (ruleOf(n)) {
    case GRule::Compared:
    case GRule::Unknown:
        comparedStore(n, x);
        break;
    // Stored even when the value has not changed, unlike the compared numbers.
    case GRule::Direct:
        setVariable(n, x);
        break;
    case GRule::Rounded:
        roundedStore(n, x, true);
        break;
    case GRule::RoundedDirect:
        roundedStore(n, x, false);
        break;
    case GRule::Motion:
        motionEffect(n, x);
        break;
    case GRule::Process:
        processEffect(n, x);
        break;
    case GRule::Device:
        deviceEffect(n, x);
        break;
    }
}

// Stores x only if it differs from the present value by at least the tolerance. With 1.0 stored,
// 1.0000004 is dropped and 1.000002 is written. The comparison is with the stored value and not
// with the last one asked for, so a slow drift still gets through once it adds up.
void ZelCNC::comparedStore(int n, double x)
{
    // getFVariable is asked only below GVariableCount. A higher number is compared with 0.0, so a
    // value close to zero is dropped for it and any other goes on to setVariable.
    const double stored = n < GVariableCount ? getFVariable(n) : 0.0;
    if (std::fabs(stored - x) < CompareTolerance)
        return;
    // The log comes after the comparison, so repeating the same value to an unknown number below
    // GVariableCount does not fill it.
    if (n >= CommandNumbers || ruleOf(n) == GRule::Unknown)
        qDebug() << "setGVariable: Unknown address:" << n << "  value=" << x;
    setVariable(n, x);
}

void ZelCNC::roundedStore(int n, double x, bool compared)
{
    // The test uses x before rounding. With 3 stored, a write of 3.0 stops here, while 3.4 passes
    // and stores its rounded value again.
    if (compared && std::fabs(getFVariable(n) - x) < CompareTolerance)
        return;
    setVariable(n, iround(x));
}

// Runs the screen commands and the extended block. Panel numbers, modal codes and PLC values use
// the rounded v; the triggers, the pendant moves and the offsets use x itself. A number without a
// branch does nothing.
void ZelCNC::setGVariableExtended(unsigned n, double x)
{
    const int v = iround(x);
    const int number = int(n);
    if (number == ShowPanel || number == HidePanel) {
        // Without a dialogs object the panel command is dropped silently.
        if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs) {
            if (number == ShowPanel)
                dialogs->showPanel(v);
            else
                dialogs->hidePanel(v);
        }
    } else if (number == RefreshJobNReset) {
        // The three triggers fire above 0.5, a lower bar than the servo numbers have: 0.6 starts a
        // job but does not switch the servo on.
        if (x > 0.5)
            refreshJobNReset();
    } else if (number == StartJob) {
        if (x > 0.5)
            goProgram(0);
    } else if (number == ResetProgramPointer) {
        if (x > 0.5)
            playerNcReset();
    } else if (number == ModalState) {
        // Flags A, B, C, D at indexes 0 to 3.
        switch (v) {
        // Clears A, B and D in one go and leaves C, at index 2, as it is.
        case 11:
            m_modalFlags[0] = m_modalFlags[1] = m_modalFlags[3] = 0;
            break;
        case 12:
            m_modalFlags[0] = 1;
            break;
        case 13:
            m_modalFlags[1] = 1;
            break;
        case 14:
            m_modalFlags[3] = 1;
            break;
        // C is set by 131 and not by a code in the run 12 to 14, so codes and indexes do not go in
        // step.
        case 131:
            m_modalFlags[2] = 1;
            break;
        default:
            // A value of 54 to 59 is run as a one-line program, 54 as "G54". Any other value
            // without a case is ignored.
            if (v >= 54 && v <= 59) {
                QStringList lines{QStringLiteral("G%1").arg(v)};
                directRun(&lines);
            }
            break;
        }
    } else if (number >= PendantMoveFirst && number <= PendantMoveLast) {
        // The command counts from 1: 100020 gives 1 and 100027 gives 8.
        cmdPendantMove(quint8(number - PendantMoveFirst + 1), x, true, false);
    } else if (number == RunPlcProcedure) {
        // The name has at least two digits: 3 gives "M03" and 110 gives "M110".
        const QString name = QString::asprintf("M%02d", v);
        // A variable number above 0 takes precedence over the plain value. It is passed as a
        // reference in text form, 5 as "#5", and not as the variable's current value.
        if (m_plcParameterVariable <= 0) {
            directPLC(name, m_plcParameterValue, false);
        } else {
            const QString parameter = QString::asprintf("#%d", m_plcParameterVariable);
            qDebug() << "directPLC(name,p;" << name << parameter;
            directPLC(name, parameter, false);
        }
    } else if (number == PlcParameterValue) {
        m_plcParameterValue = v;
        // Clearing the variable number lets the value written last win. The other way round the
        // value is kept, so writing 0 to 100042 brings it back into use.
        m_plcParameterVariable = 0;
    } else if (number == PlcParameterVariable) {
        m_plcParameterVariable = v;
    } else if (number >= WorkOffsetSystem0First && number <= WorkOffsetSystem0Last) {
        // The last digit is the axis index, 0 to 7, and the value arrives in hundredths: 250
        // written to 100051 sends 2.5 for index 1.
        sendG10L70P0(short(number - WorkOffsetSystem0First), x / 100);
    } else if (number >= WorkOffsetCurrentFirst && number <= WorkOffsetCurrentLast) {
        sendG10L70Px(short(number - WorkOffsetCurrentFirst), x / 100);
    }
}

int ZelCNC::modalFlag(int index) const
{
    // An index out of range reads as 0, which a caller cannot tell from a cleared flag.
    return (index >= 0 && index < int(m_modalFlags.size())) ? m_modalFlags[size_t(index)] : 0;
}
