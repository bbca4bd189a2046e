/*
 * Turns the entity records of a section or block into calls on the generator. processEntities
 * looks up currentName in a table and runs the matching reader, which collects one entity and
 * hands it over. Each reader has to leave currentName at the name of the next record, because the
 * loop picks the next reader by it. A polyline is gathered from several records before it is
 * drawn. A false from a reader ends the walk and is passed up to the caller.
 */
#include <cam/dxf/kdxf.h>

#include <cam/dxf/kdxf3dface.h>
#include <cam/dxf/kdxfarc.h>
#include <cam/dxf/kdxfblock.h>
#include <cam/dxf/kdxfcircle.h>
#include <cam/dxf/kdxfellipse.h>
#include <cam/dxf/kdxfgenerator.h>
#include <cam/dxf/kdxfhatch.h>
#include <cam/dxf/kdxfimage.h>
#include <cam/dxf/kdxfinsert.h>
#include <cam/dxf/kdxfleader.h>
#include <cam/dxf/kdxfline.h>
#include <cam/dxf/kdxflwpolyline.h>
#include <cam/dxf/kdxfmtext.h>
#include <cam/dxf/kdxfpoint.h>
#include <cam/dxf/kdxfpolyline.h>
#include <cam/dxf/kdxfsolid.h>
#include <cam/dxf/kdxfspline.h>
#include <cam/dxf/kdxftext.h>
#include <cam/dxf/kdxftrace.h>
#include <cam/dxf/kdxfvertex.h>
#include <cam/dxf/kdxfviewport.h>
#include <cam/dxf/kdxfxline.h>

#include <QHash>

// The block's entities reach the generator between startBlock and endBlock. An empty block, with
// ENDBLK as the next name, skips the entity loop.
bool KDxf::processBlock()
{
    KDxfBlock block;
    if (!readGroups(&block))
        return false;
    m_generator->startBlock(block);
    // The block's first entity starts at the name just read, so all its groups reach it.
    const bool more = currentName == QLatin1String("ENDBLK") || processEntities(true);
    // Called even when processEntities failed, so that each startBlock has its endBlock; the
    // failure is returned afterwards.
    m_generator->endBlock();
    return more;
}

// Runs until ENDSEC, ENDBLK or a failed read. With inBlock true, currentName already holds the
// first entity.
bool KDxf::processEntities(bool inBlock)
{
    using Reader = bool (KDxf::*)();
    // Built on the first call and shared by later ones. Names must match exactly, case included; a
    // further entity needs a row here and a member function without arguments.
    static const QHash<QString, Reader> readers = {
        {QStringLiteral("POINT"), &KDxf::processPoint},
        {QStringLiteral("LINE"), &KDxf::processLine},
        {QStringLiteral("CIRCLE"), &KDxf::processCircle},
        {QStringLiteral("ARC"), &KDxf::processArc},
        {QStringLiteral("ELLIPSE"), &KDxf::processEllipse},
        {QStringLiteral("TRACE"), &KDxf::processTrace},
        {QStringLiteral("SOLID"), &KDxf::processSolid},
        {QStringLiteral("INSERT"), &KDxf::processInsert},
        {QStringLiteral("LWPOLYLINE"), &KDxf::processLWPolyline},
        {QStringLiteral("POLYLINE"), &KDxf::processPolyline},
        {QStringLiteral("TEXT"), &KDxf::processText},
        {QStringLiteral("MTEXT"), &KDxf::processMText},
        {QStringLiteral("HATCH"), &KDxf::processHatch},
        {QStringLiteral("SPLINE"), &KDxf::processSpline},
        {QStringLiteral("3DFACE"), &KDxf::process3dface},
        {QStringLiteral("VIEWPORT"), &KDxf::processViewport},
        {QStringLiteral("IMAGE"), &KDxf::processImage},
        {QStringLiteral("LEADER"), &KDxf::processLeader},
        {QStringLiteral("XLINE"), &KDxf::processXline},
    };
    if (!inBlock) {
        int code = 0;
        // A section has to open with a group 0; another code or a failed read gives false.
        if (!readRecord(&code) || code != 0)
            return false;
        currentName = m_reader->stringValue();
    }
    for (;;) {
        // This also ends a block that has no ENDBLK before the section closes; processBlock then
        // still calls endBlock.
        if (currentName == QLatin1String("ENDSEC")) {
            closeSection();
            return true;
        }
        if (currentName == QLatin1String("ENDBLK"))
            return true;
        // A name without a row, such as RAY, falls to skipToNextName, so it does not stop the
        // walk.
        const Reader reader = readers.value(currentName, &KDxf::skipToNextName);
        if (!(this->*reader)())
            return false;
    }
}

bool KDxf::processPoint()
{
    return readEntity<KDxfPoint>(false, [this](KDxfPoint &r) { m_generator->darwPoint(r); });
}

bool KDxf::processLine()
{
    return readEntity<KDxfLine>(false, [this](KDxfLine &r) { m_generator->drawLine(r); });
}

bool KDxf::processCircle()
{
    // Circle, arc, ellipse, trace, solid and LWPOLYLINE pass applyExtrusion on; the other
    // readEntity calls give a fixed false.
    return readEntity<KDxfCircle>(applyExtrusion,
                                  [this](KDxfCircle &r) { m_generator->drawCircle(r); });
}

bool KDxf::processArc()
{
    return readEntity<KDxfArc>(applyExtrusion, [this](KDxfArc &r) { m_generator->drawArc(r); });
}

bool KDxf::processEllipse()
{
    return readEntity<KDxfEllipse>(applyExtrusion,
                                   [this](KDxfEllipse &r) { m_generator->drawEllipse(r); });
}

bool KDxf::processTrace()
{
    return readEntity<KDxfTrace>(applyExtrusion,
                                 [this](KDxfTrace &r) { m_generator->addTrace(r); });
}

bool KDxf::processSolid()
{
    return readEntity<KDxfSolid>(applyExtrusion,
                                 [this](KDxfSolid &r) { m_generator->addSolid(r); });
}

bool KDxf::process3dface()
{
    return readEntity<KDxf3Dface>(false, [this](KDxf3Dface &r) { m_generator->add3dFace(r); });
}

bool KDxf::processInsert()
{
    return readEntity<KDxfInsert>(false, [this](KDxfInsert &r) { m_generator->addInsert(r); });
}

bool KDxf::processLWPolyline()
{
    return readEntity<KDxfLWPolyline>(
        applyExtrusion, [this](KDxfLWPolyline &r) { m_generator->drawLWPolyline(r); });
}

bool KDxf::processPolyline()
{
    KDxfPolyline polyline;
    if (!readGroups(&polyline))
        return false;
    // processVertex returns true only at SEQEND, so the readGroups after it moves on to the next
    // entity. A polyline without vertices skips the loop and is still drawn.
    while (currentName == QLatin1String("VERTEX")) {
        if (!processVertex(&polyline))
            return false;
        // The groups of the SEQEND entity go to the polyline.
        if (!readGroups(&polyline))
            return false;
    }
    m_generator->drawPolyline(polyline);
    return true;
}

// Reads a run of vertices and stops with currentName at SEQEND: VERTEX, VERTEX, SEQEND gives two.
// The polyline owns them through unique_ptr, so the raw pointer stays valid when the list grows.
bool KDxf::processVertex(KDxfPolyline *polyline)
{
    while (currentName == QLatin1String("VERTEX")) {
        polyline->vertices.push_back(std::make_unique<KDxfVertex>());
        KDxfVertex *vertex = polyline->vertices.back().get();
        do {
            // Records of other names between the vertices add their groups to the last one.
            if (!readGroups(vertex))
                return false;
        } while (currentName != QLatin1String("VERTEX") && currentName != QLatin1String("SEQEND"));
    }
    return true;
}

bool KDxf::processText()
{
    return readEntity<KDxfText>(false, [this](KDxfText &r) { m_generator->addText(r); });
}

bool KDxf::processMText()
{
    return readEntity<KDxfMText>(false, [this](KDxfMText &r) {
        // Must come before addMText, which is to receive the record with its angle updated.
        r.updateAngle();
        m_generator->addMText(r);
    });
}

bool KDxf::processHatch()
{
    return readEntity<KDxfHatch>(false, [this](KDxfHatch &r) { m_generator->addHatch(r); });
}

bool KDxf::processSpline()
{
    return readEntity<KDxfSpline>(false, [this](KDxfSpline &r) { m_generator->drawSpline(&r); });
}

bool KDxf::processViewport()
{
    return readEntity<KDxfViewport>(false,
                                    [this](KDxfViewport &r) { m_generator->addViewport(r); });
}

bool KDxf::processImage()
{
    return readEntity<KDxfImage>(false, [this](KDxfImage &r) { m_generator->addImage(r); });
}

bool KDxf::processLeader()
{
    return readEntity<KDxfLeader>(false, [this](KDxfLeader &r) { m_generator->addLeader(r); });
}

bool KDxf::processXline()
{
    return readEntity<KDxfXline>(false, [this](KDxfXline &r) { m_generator->drawXline(r); });
}
