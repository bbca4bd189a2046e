#pragma once

#include <motion/cprivodrec.h>
#include <motion/s_tech_param_t.h>

struct cmdNodeGTech_t;

// A G technology block (type 103): the node's code, parameter mask and up to 64 data bytes,
// which the board reads per code. A G10 L70 block also tells the compiler the new positions of
// its axes. Built by the compiler thread from one G technology node; owned by the block list
// once appended. nstep is -1.
class CGTechRec : public CPrivodRec
{
public:
    // `node` is a cmdNodeGTech_t behind the common header; a data length above 64 is logged,
    // cut to 64 and written back into the node.
    explicit CGTechRec(cmdNodeComplex_t *node);

    // The bytes are complete from construction.
    int Compile() override { return 0; }
    unsigned char *GetBuffer() override { return reinterpret_cast<unsigned char *>(&m_bytes); }
    void CalcNStep() override { nstep = -1; }
    // The data bytes (block byte 14).
    unsigned char *GetBuffer2() { return m_bytes.data; }

    int dataLength = 0;
    // G10 L70: the axes of positionUpdateMask (bits 0..7) move to newPosition (machine units).
    bool positionUpdate = false;
    quint8 positionUpdateMask = 0;
    double newPosition[CFC::Axes] = {0, 0, 0, 0, 0, 0, 0, 0};

private:
    S_tech_param_t m_bytes{};
};
