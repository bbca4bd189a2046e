#include <motion/cprivod.h>

QMutex PrivodLock;
std::atomic<qint32> sendn{0};

void CPrivod::GoProgram()
{
    ++m_goProgramCalls;
}
