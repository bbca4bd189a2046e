/*
 * Copies a G technology node into its block bytes at construction, which leaves Compile nothing to
 * do. For a G10 with L70 it also turns the node's step values into machine-unit positions for the
 * compiler.
 */
#include <motion/cgtechrec.h>
#include <motion/cmdnodecomplex_t.h>
#include <motion/cmdnodegtech_t.h>
#include <motion/work_mode_t.h>

#include <cstring>

// The value of a G10 word the node does not carry.
static const qint32 MissingValue = -999999999;
static const qint32 PositionUpdateL = 70;

CGTechRec::CGTechRec(cmdNodeComplex_t *node) : CPrivodRec(node)
{
    cmdNodeGTech_t *tech = reinterpret_cast<cmdNodeGTech_t *>(node);
    DriveCmd = CadrGTech;
    m_bytes.header.type = CadrGTech;
    m_bytes.mask = tech->header.nodeFlags;
    m_bytes.techCode = tech->techCode;
    dataLength = tech->checkedDataLen();
    m_bytes.dataLength = quint8(dataLength);
    std::memcpy(m_bytes.data, tech->data, size_t(dataLength));
    m_bytes.header.length = quint8(S_tech_param_t::length(dataLength));
    nstep = -1;

    if (tech->techCode != 10)
        return;
    qint32 values[cmdNodeGTech_t::G10Values];
    // An absent word gets the marker, so a G10 without an L word fails the L70 test below.
    for (int bit = 0; bit < cmdNodeGTech_t::G10Values; ++bit)
        if (!tech->g10Value(bit, &values[bit]))
            values[bit] = MissingValue;
    if (values[cmdNodeGTech_t::G10LNumberBit] != PositionUpdateL)
        return;
    positionUpdate = true;
    positionUpdateMask = quint8(tech->header.nodeFlags);
    // Values are in steps: 5000 at 1000 steps per unit gives 5.0.
    for (int k = 0; k < CFC::Axes; ++k)
        if (positionUpdateMask & (1 << k))
            newPosition[k] = double(values[k]) / WorkMode.stepsPerUnit[k];
}
