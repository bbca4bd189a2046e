#include <machine/xstandalone.h>

void XStandAlone::setDisplayMode(int mode)
{
    m_displayMode = mode;
}
