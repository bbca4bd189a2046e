#include <motion/cmdnodecomplex_t.h>
#include <motion/cmdnodetech_t.h>
#include <motion/ctechrec.h>

#include <cstring>

CTechRec::CTechRec(const cmdNodeComplex_t *node, int type) : CPrivodRec(node)
{
    const cmdNodeTech_t *tech = reinterpret_cast<const cmdNodeTech_t *>(node);
    DriveCmd = CadrTech;
    m_bytes.header.type = quint8(type);
    m_bytes.header.length = S_tech_t::Length;
    m_bytes.parameter = tech->header.nodeFlags;
    m_bytes.techCode = tech->techCode;
    std::memcpy(m_bytes.text, tech->techText, S_tech_t::TextSize);
    // The board reads the text up to its NUL; a node that filled the field gets one.
    m_bytes.text[S_tech_t::TextSize - 1] = '\0';
    nstep = -1;
}

void CTechRec::setType(int type)
{
    m_bytes.header.type = quint8(type);
}
