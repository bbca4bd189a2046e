// The operator's jog settings that the jogging reads: continuous or step mode, the step size
// with the indicator variables of the screen's step buttons, the Shift and Ctrl speed modes,
// the jog refusal switch, the floating step and the jog override. GUI thread.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>

#include <QDebug>
#include <cmath>

// Keeps each jog setting in a numbered variable and, for most of them, in a named item or display
// entry as well, so a change has to write both. Step sizes go through setJogSize, which normalises
// the request, lights the matching button and switches between continuous and step mode when
// needed. The Shift and Ctrl modes build on the plain continuous mode, which resets both first.
// The override functions change the item first, then copy its value to the variable and notify the
// hard pendant.
static const int GVarFloatStep = 5523;
static const int GVarStepIndicator = 7381; // .. 7386: 0.0001, 0.001, 0.01, 0.1, 1, 10
static const double LargestStep = 100.0;
static const double ContinuousWheelStep = 0.001;
static const double IndicatedSteps[] = {0.0001, 0.001, 0.01, 0.1, 1, 10};
// Must equal the length of IndicatedSteps: the loops use one index for that table and for the
// variables from 7381 on.
static const int Indicators = 6;
static const char JogOverrideItem[] = "jog-overspeed";

// 7381 gives "cnc-gvariable-7381"; updateDisplay is called with the same number but without the
// "cnc-" prefix.
static QString gvarItemName(int n)
{
    return QStringLiteral("cnc-gvariable-%1").arg(n);
}

void ZelCNC::setJogSize(double size)
{
    // All buttons go dark first, so at most one is lit afterwards, and none for a size outside the
    // table such as 0.05.
    for (int k = 0; k < Indicators; ++k)
        setVariable(GVarStepIndicator + k, 0);
    const double step = qMin(size, LargestStep);
    // Stays 0 in continuous mode: the item then gets 0 while the variable holds the continuous
    // mark.
    double shown = 0;
    // A value that is no number asks for no step either.
    if (std::isnan(size) || size < 0 || step < 1e-6 || size == JogContinuousMark) {
        keyJogStop();
        setVariable(GVarJogStep, JogContinuousMark);
        if (getFVariable(GVarStepMode) != 0.0)
            setJogModeUnlimited();
        updateHardPendantStep(ContinuousWheelStep);
    } else {
        keyJogStop();
        // Stores the clamped value, so a request for 250 becomes 100.
        setVariable(GVarJogStep, step);
        setVariable(GVarShiftIndicator, -1);
        setVariable(GVarCtrlIndicator, -1);
        if (getFVariable(GVarStepMode) == 0.0)
            setJogModeStep();
        for (int k = 0; k < Indicators; ++k) {
            // Compares with a tolerance because a computed 0.1 need not equal the table's 0.1
            // exactly; 0.1 lights index 3, variable 7384.
            if (std::fabs(step - IndicatedSteps[k]) < 1e-9)
                setVariable(GVarStepIndicator + k, 1);
        }
        shown = step;
    }
    // Written last, since setJogModeUnlimited may just have put the mark into this item.
    addItem(gvarItemName(GVarJogStep), shown);
    addItem(gvarItemName(GVarStepMode), getFVariable(GVarStepMode));
    for (int k = 0; k < Indicators; ++k)
        addItem(gvarItemName(GVarStepIndicator + k), getFVariable(GVarStepIndicator + k));
}

// Moves up to the next power of ten: 0.01 and 0.05 both give 0.1. Below 0.001 no case matches and
// the same size is set again.
void ZelCNC::jogStepSizeInc()
{
    const double step = getJogStepSize();
    double next = step;
    if (step >= 1)
        next = 10;
    else if (step >= 0.1)
        next = 1;
    else if (step >= 0.01)
        next = 0.1;
    else if (step >= 0.001)
        next = 0.01;
    setJogSize(next);
}

// The strict comparisons make an exact decade move down: 0.1 gives 0.01, and so does 0.05. At
// 0.001 or less the size stays.
void ZelCNC::jogStepSizeDec()
{
    const double step = getJogStepSize();
    double next = step;
    if (step > 10)
        next = 10;
    else if (step > 1)
        next = 1;
    else if (step > 0.1)
        next = 0.1;
    else if (step > 0.01)
        next = 0.01;
    else if (step > 0.001)
        next = 0.001;
    setJogSize(next);
}

void ZelCNC::setJogModeUnlimited()
{
    jogStepFlag = 0;
    setVariable(GVarStepMode, 0);
    addItem(gvarItemName(GVarStepMode), 0.0);
    setVariable(GVarJogStep, JogContinuousMark);
    addItem(gvarItemName(GVarJogStep), JogContinuousMark);
    for (int k = 0; k < Indicators; ++k) {
        setVariable(GVarStepIndicator + k, 0);
        updateDisplay(QStringLiteral("gvariable-%1").arg(GVarStepIndicator + k), 0);
    }
    jogShiftMode = jogCtrlMode = false;
    setVariable(GVarShiftIndicator, 0);
    setVariable(GVarCtrlIndicator, 0);
}

void ZelCNC::setJogModeUnlimitedShift()
{
    // Has to come first, because it clears both mode flags and both indicators.
    setJogModeUnlimited();
    jogShiftMode = true;
    setVariable(GVarShiftIndicator, 1);
    setVariable(GVarCtrlIndicator, 0);
}

void ZelCNC::setJogModeUnlimitedCtrl()
{
    setJogModeUnlimited();
    jogCtrlMode = true;
    setVariable(GVarShiftIndicator, 0);
    setVariable(GVarCtrlIndicator, 1);
}

// Changes the mode only; the step size and the button indicators stay as they are.
void ZelCNC::setJogModeStep()
{
    jogStepFlag = 1;
    setVariable(GVarStepMode, 1);
    addItem(gvarItemName(GVarStepMode), 1.0);
}

void ZelCNC::toggleButtonJogMode()
{
    jogStepFlag = jogStepFlag != 0 ? 0 : 1;
    setVariable(GVarStepMode, jogStepFlag);
    addItem(gvarItemName(GVarStepMode), double(jogStepFlag));
    if (jogStepFlag != 0)
        setJogModeStep();
    else
        setJogModeUnlimited();
}

void ZelCNC::toggleButtonJogEnable()
{
    jogEnableFlag = jogEnableFlag != 0 ? 0 : 1;
    setGVariable(GVarJogRefused, getFVariable(GVarJogRefused) != 0.0 ? 0 : 1);
}

// The floating step grows and shrinks by the jog step; the continuous mark is no length, so
// in continuous mode it stays.
void ZelCNC::jogStepFloatInc()
{
    if (getFVariable(GVarJogStep) == JogContinuousMark)
        return;
    const double sum = getFVariable(GVarFloatStep) + getFVariable(GVarJogStep);
    setVariable(GVarFloatStep, sum);
    updateDisplay(QStringLiteral("gvariable-%1").arg(GVarFloatStep), sum);
}

void ZelCNC::jogStepFloatDec()
{
    if (getFVariable(GVarJogStep) == JogContinuousMark)
        return;
    // Stops at zero: 0.05 less a step of 0.1 gives 0, not -0.05.
    setVariable(GVarFloatStep, qMax(0.0, getFVariable(GVarFloatStep) - getFVariable(GVarJogStep)));
}

void ZelCNC::setJogOverspeed(int n)
{
    // The variable takes the rounded value the item holds, not n itself. With a null item it keeps
    // its old value, yet the pendant is still notified.
    if (KXmlItem *item = setItem(QLatin1String(JogOverrideItem), double(n)))
        setVariable(GVarJogOverride, iround(item->Value));
    sendHardPendantOverspeed();
}

// Steps through a list such as "50;100;150": from 100 to 150, from 150 back to 50, and from an
// unlisted 70 to the first entry. Parts that are not whole numbers are skipped, and a list without
// numbers changes nothing.
void ZelCNC::jogOverSpeed(QString *parameter)
{
    if (!parameter)
        return;
    QList<int> entries;
    for (const QString &part : parameter->split(QLatin1Char(';'))) {
        bool ok = false;
        const int v = part.trimmed().toInt(&ok, 10);
        if (ok)
            entries << v;
    }
    if (entries.isEmpty())
        return;
    // Finds the first match, so in a list with a repeated value the entry after its second
    // occurrence is not reached from there.
    const int at = entries.indexOf(getIVariable(GVarJogOverride));
    setJogOverspeed(at < 0 ? entries.first() : entries.at((at + 1) % entries.size()));
}

// One item step of the jog override up or down. Without the item there is no step, and the
// override would fall to 0.
static void stepJogOverride(ZelCNC &cnc, int steps)
{
    if (!cnc.overrideItemPresent(JogOverrideItem))
        return;
    cnc.setVariable(GVarJogOverride, cnc.changeItem(QLatin1String(JogOverrideItem), steps));
    cnc.sendHardPendantOverspeed();
}

// The key panel's override encoder calls this once per changed count, however far the knob turned.
void ZelCNC::jogOverSpeedInc()
{
    stepJogOverride(*this, 1);
}

void ZelCNC::jogOverSpeedDec()
{
    stepJogOverride(*this, -1);
}

void ZelCNC::motionLinearJogSpeedInc()
{
    changeItem(QStringLiteral("motion-linear-jog-speed"), 1);
}

void ZelCNC::motionLinearJogSpeedDec()
{
    changeItem(QStringLiteral("motion-linear-jog-speed"), -1);
}
