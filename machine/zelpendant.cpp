#include <machine/zelpendant.h>

#include <core/numeric.h>

void ZelPendant::updateMPG(unsigned count)
{
    last_count = count;
}

void ZelPendant::updateMPG2(unsigned count)
{
    last_count = unsigned(iround(count * count_scale));
}
