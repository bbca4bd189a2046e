#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/numeric.h>

#include <QDebug>
#include <QMutexLocker>
#include <cmath>

// The G-variable register file: 16,000 values, the PLC's integer view of numbers 17001 to
// 23999, and the numbers that mirror the last board status record.

static_assert(std::atomic<double>::is_always_lock_free,
              "the register file is read on the planning threads without a lock");

// Numbers read through the PLC integer view.
static const int PlcViewFirst = 17001;
static const int PlcViewLast = 23999;
// The spindle speed in encoder counts per millisecond, computed on every read.
static const int SpindleEncoderSpeed = 5718;
// The measured-length targets of copyGVariable.
static const int AssignToolLengthX = 7515;
static const int AssignToolLengthZ = 7517;
static const int ToolLengthChange = 4800;
// Two values closer than this count as equal for copyGVariable.
static const double CopyTolerance = 0.001;

// One row of the PLC integer view: PLC numbers first..last read G-variable (n - offset) times
// scale.
struct PlcViewRow {
    int first;
    int last;
    int offset;
    int scale;
};

static const PlcViewRow PlcView[] = {
    {17001, 17010, 11960, 100},   {17021, 17038, 12000, 100},   {17041, 17049, 11620, 100},
    {17051, 17059, 11620, 100},   {17063, 17063, 11660, 100},   {17101, 17499, 11000, 100},
    {17601, 17609, 12560, 10000}, {17621, 17639, 12600, 10000}, {17641, 17649, 11640, 10000},
    {17651, 17659, 12220, 10000}, {18001, 19999, 13000, 1000},
};

static bool isStoredNumber(int n)
{
    return n >= 0 && n < GVariableCount;
}

void ZelCNC::setVariable(int index, double value)
{
    if (index < 0)
        return;
    if (index >= GVariableCount) {
        qDebug() << "ZelCNC::setVariable(): wrong variable number:" << index;
        return;
    }
    if (!std::isfinite(value)) {
        qDebug() << "ZelCNC::setVariable(): value not finite, dropped:" << index;
        return;
    }
    m_variables[index].store(value, std::memory_order_relaxed);
}

void ZelCNC::setGVariable(int n, const QString &text)
{
    if (text.isEmpty())
        return;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (ok)
        setGVariable(n, value);
}

double ZelCNC::getFVariable(int n)
{
    if (isStoredNumber(n))
        return m_variables[n].load(std::memory_order_relaxed);
    if (n >= PlcViewFirst && n <= PlcViewLast)
        return getIVariablePLC(unsigned(n));
    return 0;
}

int ZelCNC::getIVariablePLC(unsigned n)
{
    for (const PlcViewRow &row : PlcView) {
        if (n >= unsigned(row.first) && n <= unsigned(row.last))
            return iround(getFVariable(int(n) - row.offset) * row.scale);
    }
    return 0;
}

// The board status word that number n mirrors; false for every other number.
static bool statusMirror(const zelcnc_hw_t &status, int n, double &value)
{
    switch (n) {
    case 7180:
    case 7181:
        value = status.inputs[n - 7180];
        return true;
    case 7184:
    case 7185:
        value = status.outputs[n - 7184];
        return true;
    default:
        break;
    }
    // The first six ADC channels, the words the status intake also writes to 7196 upward.
    if (n >= 7196 && n <= 7201) {
        value = status.adc[n - 7196];
        return true;
    }
    return false;
}

int ZelCNC::getIVariable(int n)
{
    if (n < 0)
        return 0;
    if (n < GVariableCount) {
        double mirrored = 0;
        if (statusMirror(lastBoardStatus(), n, mirrored)) {
            m_variables[n].store(mirrored, std::memory_order_relaxed);
            return int(quint32(mirrored));
        }
        if (n == SpindleEncoderSpeed) {
            const double a = spindle_max_encoder;
            const double b = spindle_max_speed;
            qDebug() << "getIVariable - GVAR_SPINDLE_ENCSPEED:" << a * b / 60000 << b << "*" << a;
            return iround(0.9 * a * b / 60000);
        }
        return iround(m_variables[n].load(std::memory_order_relaxed));
    }
    if (n >= PlcViewFirst && n <= PlcViewLast)
        return getIVariablePLC(unsigned(n));
    qDebug() << "ZelCNC::getIVariable(): wrong variable number:" << n;
    return 0;
}

void ZelCNC::copyGVariable(int destination, int source)
{
    const double value = getFVariable(source);
    if (destination == AssignToolLengthX) {
        assignToolLength(0, value);
        return;
    }
    if (destination == AssignToolLengthZ) {
        qDebug() << "COPY----case GVAR_ASSIGN_TOOL_OFFSET_Z://7517";
        assignToolLength(2, value);
        return;
    }
    if (destination == ToolLengthChange) {
        setGVariable(ToolLengthChange, value);
        return;
    }
    if (std::fabs(getFVariable(destination) - value) > CopyTolerance) {
        setGVariable(destination, value);
        addItem(QStringLiteral("cnc-gvariable-") + QString::number(destination), value);
    }
}

void ZelCNC::addGVariable(int n, double value)
{
    addItem(QStringLiteral("cnc-gvariable-") + QString::number(n), value);
    setGVariable(n, value);
}

void ZelCNC::addGVariable(int n, const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (ok)
        addGVariable(n, value);
}

void ZelCNC::sendGVars() {}

float ZelCNC::variableStep(int n) const
{
    return isStoredNumber(n) ? m_variableSteps[n] : 1.0f;
}

void ZelCNC::setVariableStep(int n, float step)
{
    if (isStoredNumber(n))
        m_variableSteps[n] = step;
}

zelcnc_hw_t ZelCNC::lastBoardStatus() const
{
    QMutexLocker lock(&m_boardStatusLock);
    return m_boardStatus;
}

void ZelCNC::keepBoardStatus(const zelcnc_hw_t &status)
{
    QMutexLocker lock(&m_boardStatusLock);
    m_boardStatus = status;
}
