#include <motion/cmdnodecomplex_t.h>
#include <motion/cwaitrec.h>

#include <QDebug>

CWaitRec::CWaitRec(const cmdNodeComplex_t *node) : CPrivodRec(node)
{
    DriveCmd = CadrWait;
    m_bytes.type = CadrWait;
    waitParameter = node->header.nodeFlags;
    nstep = -1;
}

int CWaitRec::Compile()
{
    m_bytes.length = sizeof(S_cadrheader_t);
    m_bytes.type = CadrWait;
    qWarning() << "Compile wait cmd";
    return 0;
}
