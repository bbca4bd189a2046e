#pragma once

#include <motion/cprivodrec.h>
#include <motion/s_cadrheader_t.h>

// A wait block (type 3): the header only. The node's wait parameter stays with the object and
// is not sent. Built by the compiler thread; owned by the block list once appended. nstep is -1.
class CWaitRec : public CPrivodRec
{
public:
    explicit CWaitRec(const cmdNodeComplex_t *node);

    // Length 7, type 3; logs "Compile wait cmd". Returns 0.
    int Compile() override;
    unsigned char *GetBuffer() override { return reinterpret_cast<unsigned char *>(&m_bytes); }
    void CalcNStep() override { nstep = -1; }

    quint32 waitParameter = 0; // the node's nodeFlags

private:
    S_cadrheader_t m_bytes{};
};
