// String variables: texts by number, the numbers read from the tool changer, the laser modes
// and the run time while nothing is stored under them, the effects of their writes, and the
// text writes of board variables.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <core/numeric.h>
#include <core/textformat.h>
#include <machine/ktoolmanagerbase.h>

#include <QDebug>
#include <QMutexLocker>

// A stored value of exactly this text reads as an empty one.
static const char HiddenText[] = "***";
static const int LaserModeVariable = 8472;
static const int RunTimeVariable = 8182;
static const int ProcessTextVariable = 7675;
static const int GasTextVariable = 7602;
static const int ProcessTitleVariable = 7690;
static const int LaserModeNameVariable = 8474;
static const int LaserModeNameText = 7682;
// setCNCvariable: the jog step, the copy of 5523 into 5522, the board variables reached
// through the mask offset, and the first number handed to the scan recording.
static const unsigned JogStepNumber = 208;
static const unsigned CopyJogNumber = 209;
static const int JogSpeedVariable = 5522;
static const int JogSpeedSourceVariable = 5523;
static const unsigned ShortVariables = 256;
static const unsigned MaskOffsetVariables = 272;

QString ZelCNC::getSVariable(int n)
{
    {
        QMutexLocker lock(&m_stateLock);
        for (const text_variable_t &variable : m_stringVariables) {
            if (variable.number == n)
                return variable.text == QLatin1String(HiddenText) ? QString() : variable.text;
        }
    }
    const KToolManagerBase *tools = m_toolManager.get();
    switch (n) {
    case 5419:
    case 8100:
        return tools ? tools->getCurrentToolID() : QString();
    case 8101:
        return tools ? tools->getCurrentToolName() : QString();
    case 8102:
        return tools ? tools->getCurrentToolMaterial() : QString();
    case 8103:
        return tools ? tools->getCurrentToolDiamter() : QString();
    case 8104:
        return tools ? tools->getCurrentToolWorkTime() : QString();
    case 8105:
        return tools ? tools->getCurrentToolMaxTime() : QString();
    case 9630:
        return tools ? tools->selectedToolId() : QString();
    case 9631:
        return tools ? tools->selectedToolName() : QString();
    case 9632:
        return tools ? tools->selectedToolMaterial() : QString();
    case 9633:
        return tools ? tools->selectedToolDiameter() : QString();
    case 9636:
        return tools ? tools->selectedToolWorkTime() : QString();
    case 9637:
        return tools ? tools->selectedToolNumber() : QString();
    case LaserModeNameText:
        return getLaserModeName();
    case RunTimeVariable:
        // A negative time reads as none rather than as a wrapped count of seconds.
        return fillTime(unsigned(qMax(0, iround(getFVariable(RunTimeVariable)))));
    default:
        return QString();
    }
}

void ZelCNC::storeSVariable(int n, const QString &text)
{
    QMutexLocker lock(&m_stateLock);
    for (text_variable_t &variable : m_stringVariables) {
        if (variable.number == n) {
            variable.text = text;
            return;
        }
    }
    m_stringVariables.append({n, text});
}

void ZelCNC::setSVariable(int n, const QString &text)
{
    QString stored = text;
    switch (n) {
    case GasTextVariable:
        stored = thicknessLabel(text);
        setSVariable(ProcessTitleVariable,
                     getSVariable(MaterialTextVariable) + QStringLiteral(", ") + stored);
        break;
    case MaterialTextVariable:
        {
            QMutexLocker lock(&m_laserModesLock);
            LaserCutchart.material = text;
        }
        setSVariable(ProcessTitleVariable,
                     text + QStringLiteral(", ") + getSVariable(GasTextVariable));
        break;
    case ProcessTextVariable: {
        bool ok = false;
        const int value = text == QLatin1String(HiddenText) ? 0 : text.toInt(&ok, 10);
        setVariable(ProcessTextVariable, ok ? value : 0);
        break;
    }
    case LaserModeNameVariable: {
        const int selected = iround(getFVariable(LaserModeVariable));
        if (const laser_cutting_mode_t *mode = getLaserMode(selected)) {
            qDebug() << "8474==CurrentMode=" << mode->ModeId << selected;
            setLaserModeName(selected, text);
            addItem(QStringLiteral("cnc-svariable-8474"), text);
        }
        break;
    }
    default:
        break;
    }
    storeSVariable(n, stored);
}

QString ZelCNC::getLaserModeName()
{
    const int selected = iround(getFVariable(CurrentLaserModeVariable));
    QMutexLocker lock(&m_laserModesLock);
    const auto it = LaserCutchart.modes.find(selected);
    return it == LaserCutchart.modes.end() ? QString() : it->second.ModeName;
}

bool ZelCNC::setLaserModeName(int n, const QString &name)
{
    QMutexLocker lock(&m_laserModesLock);
    const auto it = LaserCutchart.modes.find(n);
    if (it == LaserCutchart.modes.end())
        return false;
    it->second.ModeName = name;
    return true;
}

void ZelCNC::setCNCvariable(unsigned n, const QString &text)
{
    if (n == JogStepNumber) {
        bool ok = false;
        const double size = text.toDouble(&ok);
        if (ok) {
            qDebug() << "setVariable(GVAR_JOG_STEP_SIZE,dval)=" << size;
            setJogSize(size);
        }
        return;
    }
    if (n == CopyJogNumber) {
        setVariable(JogSpeedVariable, getFVariable(JogSpeedSourceVariable));
        return;
    }
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 0);
    if (!ok) {
        kmessage(QStringLiteral("(**)Error parsing: setCNC variable():") + text, 1);
        return;
    }
    unsigned short word = quint16(quint64(value) & 0xFFFF);
    if (n < ShortVariables)
        setZelSlaveVariables(MainBoardSlave, int(n), 1, &word);
    else if (n < MaskOffsetVariables)
        setZelSlaveVariables(MainBoardSlave, int(n) - 16, 1u << 16, &word);
    else
        parseD4data(int(n), int(value));
}
