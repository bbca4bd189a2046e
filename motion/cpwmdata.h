#pragma once

#include <motion/cdataline.h>
#include <motion/cprivodrec.h>
#include <motion/s_pwmdata_t.h>

#include <QList>

// A laser power data block (type 21): power pairs (power byte, duration in steps) of a raster
// line, made by the compiler thread after the line and sent before a copy of it. Owned by the
// block list once appended. nstep is 0.
class CPWMData : public CPrivodRec
{
public:
    // The block of `line`'s pairs; takes its numNC.
    explicit CPWMData(const CPrivodRec *line);

    // The bytes are complete once SetData has run.
    int Compile() override { return 0; }
    // Logs "pwmdata: count" and the number of pairs.
    void Debug() const override;
    unsigned char *GetBuffer() override { return reinterpret_cast<unsigned char *>(&m_bytes); }
    void CalcNStep() override { nstep = 0; }

    // Takes up to S_pwmdata_t::MaxPairs pairs from the front of the list into the block and
    // returns the steps they cover (the sum of their duration bytes). The rest stays in the
    // list for the next block.
    int SetData(QList<CDataLine> *list);

private:
    S_pwmdata_t m_bytes{};
};
