#pragma once

#include <motion/cprivodrec.h>
#include <motion/s_tech_t.h>

// A technology block: an M function (type 116, node code 200) or an on-the-fly command (type
// 102, node code 209), 29 bytes: the node's parameter, code and text. DriveCmd is 116 for
// both; the type byte is what the board reads, and the block list turns a 116 block into 102
// when it moves it earlier. Built by the compiler thread; owned by the block list once
// appended. nstep is -1.
class CTechRec : public CPrivodRec
{
public:
    // `node` is a cmdNodeTech_t behind the common header.
    CTechRec(const cmdNodeComplex_t *node, int type);

    // The bytes are complete from construction.
    int Compile() override { return 0; }
    unsigned char *GetBuffer() override { return reinterpret_cast<unsigned char *>(&m_bytes); }
    void CalcNStep() override { nstep = -1; }

    // Rewrites the type byte of the block bytes.
    void setType(int type);

private:
    S_tech_t m_bytes{};
};
