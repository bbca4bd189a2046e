/*
 * Passes on the progress and time worked out by the soft limits checker, or 0 while there is none,
 * and reads one checking option from the item registry.
 */
#include <machine/zelcnc.h>

#include <core/numeric.h>
#include <motion/csoftlimitschecker.h>
#include <motion/devdrive.h>

double ZelCNC::estimatedProgress() const
{
    return m_softLimitsChecker ? m_softLimitsChecker->prgProgress() : 0.0;
}

int ZelCNC::estimatedTime()
{
    if (!m_softLimitsChecker)
        return 0;
    // Milliseconds become whole seconds.
    const int elapsed = int(m_devDrive->startElapsed() / 1000);
    return m_softLimitsChecker->getTimeOf(iround(getFVariable(6063)), elapsed);
}

bool ZelCNC::checkSoftLimits4long() const
{
    bool ok = false;
    const double value = const_cast<KItemRegistry &>(m_registry)
                             .getItemValue(QStringLiteral("cnc-check-soft-limits-4long"), ok);
    // An item that cannot be read counts as switched on; a value of 0 that was read turns the
    // check off.
    return !ok || value != 0.0;
}
