#include <machine/xstandalone.h>

void XStandAlone::setDisplayMode(int mode)
{
    m_displayMode = mode;
}

bool XStandAlone::keyPressHandler0(int key, const xhc_data_t *event)
{
    Q_UNUSED(key);
    Q_UNUSED(event);
    return false;
}

void XStandAlone::keyPressHandler(int key)
{
    Q_UNUSED(key);
}

bool XStandAlone::wheelHandler(int lastCount, int count)
{
    Q_UNUSED(lastCount);
    Q_UNUSED(count);
    return false;
}
