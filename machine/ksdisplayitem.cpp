/*
 * Turns an expired countdown into a read request to the core object. A display without a period
 * retries this way until setValue counts its first delivery, then rests until updateOnce is
 * called.
 */
#include <machine/ksdisplayitem.h>

#include <core/kdisplaybase.h>
#include <machine/zelcnc.h>

static const int FirstValueRetryMs = 1000;
static const int LastControllerDevice = 9999;

KSDisplayItem::KSDisplayItem(KDisplayBase *display_, int device, int address, int period,
                             ZelCNC *core)
    : display(display_), m_device(device), m_address(address), m_core(core)
{
    autoUpdatePeriod = period;
    autoUpdateRemaining = period;
}

void KSDisplayItem::setValue(int value, bool forced)
{
    ++received;
    lastValue = value;
    if (display)
        display->setValue(value, forced);
}

void KSDisplayItem::updateOnce(int ms)
{
    // Zero means no countdown, so `ms` stands in as a temporary period; an existing period is kept
    // and just its next read moves.
    if (autoUpdatePeriod == 0) {
        once = true;
        autoUpdatePeriod = ms;
    }
    autoUpdateRemaining = ms;
}

void KSDisplayItem::checkAutoUpdate()
{
    if (autoUpdatePeriod == 0) {
        if (received == 0) {
            once = true;
            autoUpdatePeriod = autoUpdateRemaining = FirstValueRetryMs;
        }
        return;
    }
    if (autoUpdateRemaining > 0)
        return;
    // Cleared before the visibility test, so a single read that falls due on a hidden display is
    // used up without a request.
    if (once) {
        autoUpdatePeriod = 0;
        once = false;
    }
    autoUpdateRemaining = autoUpdatePeriod;
    if (m_device > LastControllerDevice || !display || !display->IsVisible() || !m_core)
        return;
    const unsigned char slave = static_cast<unsigned char>(m_device);
    const unsigned short number = static_cast<unsigned short>(m_address);
    if (width == 1)
        m_core->getZelSlaveVariable(slave, number);
    else
        m_core->getZelSlaveVariable32(slave, number);
}
