#pragma once

#include <motion/carcx.h>
#include <motion/s_cavinty_t.h>

// The wide arc block (type 55): the arc of CArcX with 48-bit angle terms of 24 fraction bits,
// as the model reads them, and a bound of +-1000000000 on the angular acceleration. No node
// makes one; the compiler emits type 19.
class CArcY : public CArcX
{
public:
    explicit CArcY(const cmdNodeComplex_t *node);

    int Compile() override;
    unsigned char *GetBuffer() override { return reinterpret_cast<unsigned char *>(&m_bytes); }
    CPrivodRec *clone() const override { return new CArcY(*this); }
    void ResetCmdParam() override;
    void CorrectStart(int n) override;

private:
    S_cavinty_t m_bytes{};
};
