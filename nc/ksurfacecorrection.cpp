/*
 * Holds the one installed correction as an atomic pointer, without owning it.
 */
#include <nc/ksurfacecorrection.h>

#include <atomic>

static std::atomic<const KSurfaceCorrection *> s_installedCorrection{nullptr};

KSurfaceCorrection::~KSurfaceCorrection() = default;

const KSurfaceCorrection *surfaceCorrection()
{
    return s_installedCorrection.load(std::memory_order_acquire);
}

// Release pairs with the acquire above: a thread that reads the pointer also sees the object's
// earlier initialisation.
void setSurfaceCorrection(const KSurfaceCorrection *correction)
{
    s_installedCorrection.store(correction, std::memory_order_release);
}
