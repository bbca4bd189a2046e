// Fuzz target: the group records of a DXF drawing, the bytes read once by the text reader and
// once by the binary reader (as from the first code after the sentinel), record by record.
// Every record goes to a header store and to one entry of each table; a group 0 ends the
// entries as the file walker does (a line type updated, every entry reset) and reads one
// header variable by the record's name. Once readRec is false it stays false; text strings
// come simplified, binary data groups as hexadecimal digits; line weights keep their classes;
// a line type's count from the file never makes room beyond its bound.
// Every record also goes to one entity record of each class; at a group 0 each finished record
// has its extrusion applied, an ellipse is made a polyline of 64 parts and an MTEXT's angle
// updated, and fresh records begin. No count from the file makes room beyond 1,024 entries, a
// light-weight polyline's bulge is 0 or at least 0.001 in size, a hatch's polyline loop holds
// its one polyline and an edge loop only lines, arcs, ellipses and splines, and the ellipse's
// polyline holds 1 to 64 vertices.
// The records finished at a group 0 also go, by the name that began them, to the DXF
// converter as the file walker hands them on (a POLYLINE with the VERTEX records up to its
// SEQEND, BLOCK and ENDBLK around a block, the blocks placed at the end, with a lower bound on
// the copies): every point of every part made must be finite and the copies stay within the
// bound.
#include "fuzzsupport.h"

#include <cam/dxf/dxfreaderascii.h>
#include <cam/dxf/dxfreaderbinary.h>
#include <cam/dxf/kdxf3dface.h>
#include <cam/dxf/kdxfappid.h>
#include <cam/dxf/kdxfarc.h>
#include <cam/dxf/kdxfblock.h>
#include <cam/dxf/kdxfdimstyle.h>
#include <cam/dxf/kdxfellipse.h>
#include <cam/dxf/kdxfgenerator.h>
#include <cam/dxf/kdxfhatch.h>
#include <cam/dxf/kdxfheader.h>
#include <cam/dxf/kdxfimage.h>
#include <cam/dxf/kdxfimagedef.h>
#include <cam/dxf/kdxfinsert.h>
#include <cam/dxf/kdxflayer.h>
#include <cam/dxf/kdxfleader.h>
#include <cam/dxf/kdxflineweight.h>
#include <cam/dxf/kdxfltype.h>
#include <cam/dxf/kdxflwpolyline.h>
#include <cam/dxf/kdxfmtext.h>
#include <cam/dxf/kdxfpolyline.h>
#include <cam/dxf/kdxfsolid.h>
#include <cam/dxf/kdxfspline.h>
#include <cam/dxf/kdxftextstyle.h>
#include <cam/dxf/kdxfviewport.h>
#include <cam/dxf/kdxfvport.h>
#include <cam/dxf/kdxfxline.h>
#include <cam/importlayers.h>
#include <cam/kimportlayer.h>
#include <cam/kimportpart.h>
#include <nc/kimport2d.h>

#include <QBuffer>
#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

bool knownLineWeight(int weightClass)
{
    return (weightClass >= 0 && weightClass <= 23) || weightClass == KDxfLineWeight::ByLayer ||
           weightClass == KDxfLineWeight::ByBlock || weightClass == KDxfLineWeight::Default;
}

bool hexDigits(const QString &text)
{
    if (text.size() % 2 != 0)
        return false;
    for (QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    return true;
}

void checkLineType(const KDxfLType &ltype)
{
    const size_t size = ltype.pattern.size();
    if (ltype.patternIndex != int(size))
        zelFuzzFail("the line type counts other elements than it holds");
    if (ltype.pattern.capacity() > std::max<size_t>(KDxfLType::MaxReserved, 2 * size))
        zelFuzzFail("the line type made room beyond its bound",
                    QString::number(ltype.pattern.capacity()));
}

// A list that made room for more than the bound, beyond what it holds.
template <typename List> void checkRoom(const List &list, const char *what)
{
    if (list.capacity() > std::max<size_t>(KDxfEntity::MaxReserved, 2 * list.size()))
        zelFuzzFail("a count from the file made room beyond its bound", QLatin1String(what));
}

void checkLWPolyline(const KDxfLWPolyline &poly)
{
    checkRoom(poly.vertices, "light-weight polyline vertices");
    for (const KDxfVertex2D &vertex : poly.vertices)
        if (vertex.bulge != 0 && std::fabs(vertex.bulge) < KDxfLWPolyline::MinBulge)
            zelFuzzFail("a bulge below 0.001 kept", QString::number(vertex.bulge));
}

// One entity record of each class, every record handed to each.
class EntityRecords
{
public:
    EntityRecords() { restart(); }

    void restart()
    {
        point.reset(new KDxfPoint);
        line.reset(new KDxfLine);
        xline.reset(new KDxfXline);
        trace.reset(new KDxfTrace);
        solid.reset(new KDxfSolid);
        face.reset(new KDxf3Dface);
        text.reset(new KDxfText);
        mtext.reset(new KDxfMText);
        ellipse.reset(new KDxfEllipse);
        image.reset(new KDxfImage);
        circle.reset(new KDxfCircle);
        arc.reset(new KDxfArc);
        block.reset(new KDxfBlock);
        insert.reset(new KDxfInsert);
        polyline.reset(new KDxfPolyline);
        vertex.reset(new KDxfVertex);
        hatch.reset(new KDxfHatch);
        viewport.reset(new KDxfViewport);
        lwpolyline.reset(new KDxfLWPolyline);
        spline.reset(new KDxfSpline);
        leader.reset(new KDxfLeader);
    }

    void parseCode(int code, dxfReader *reader)
    {
        point->parseCode(code, reader);
        line->parseCode(code, reader);
        xline->parseCode(code, reader);
        trace->parseCode(code, reader);
        solid->parseCode(code, reader);
        face->parseCode(code, reader);
        text->parseCode(code, reader);
        mtext->parseCode(code, reader);
        ellipse->parseCode(code, reader);
        image->parseCode(code, reader);
        circle->parseCode(code, reader);
        arc->parseCode(code, reader);
        block->parseCode(code, reader);
        insert->parseCode(code, reader);
        polyline->parseCode(code, reader);
        vertex->parseCode(code, reader);
        hatch->parseCode(code, reader);
        viewport->parseCode(code, reader);
        lwpolyline->parseCode(code, reader);
        spline->parseCode(code, reader);
        leader->parseCode(code, reader);
        check();
    }

    // The record begun by the group 0 of that name handed to the converter, as the walker
    // hands it on.
    void convert(const QString &name, KDxfGenerator &generator)
    {
        if (name == QLatin1String("LINE"))
            generator.drawLine(*line);
        else if (name == QLatin1String("CIRCLE"))
            generator.drawCircle(*circle);
        else if (name == QLatin1String("ARC"))
            generator.drawArc(*arc);
        else if (name == QLatin1String("LWPOLYLINE"))
            generator.drawLWPolyline(*lwpolyline);
        else if (name == QLatin1String("ELLIPSE"))
            generator.drawEllipse(*ellipse);
        else if (name == QLatin1String("BLOCK"))
            generator.startBlock(*block);
        else if (name == QLatin1String("ENDBLK"))
            generator.endBlock();
        else if (name == QLatin1String("INSERT"))
            generator.addInsert(*insert);
        else if (name == QLatin1String("POLYLINE")) {
            pending.reset(new KDxfPolyline);
            pending->flags = polyline->flags;
            pending->layer = polyline->layer;
        } else if (name == QLatin1String("VERTEX") && pending) {
            auto *copy = new KDxfVertex;
            copy->basePoint = vertex->basePoint;
            copy->bulge = vertex->bulge;
            pending->vertices.emplace_back(copy);
        } else if (name == QLatin1String("SEQEND") && pending) {
            generator.drawPolyline(*pending);
            pending.reset();
        }
    }

    // The records finished: extrusion, the ellipse's polyline, the MTEXT angle.
    void finish()
    {
        KDxfEntity *all[] = {point.get(),   line.get(),     xline.get(),      trace.get(),
                             solid.get(),   face.get(),     text.get(),       mtext.get(),
                             ellipse.get(), image.get(),    circle.get(),     arc.get(),
                             block.get(),   insert.get(),   polyline.get(),   vertex.get(),
                             hatch.get(),   viewport.get(), lwpolyline.get(), spline.get(),
                             leader.get()};
        for (KDxfEntity *entity : all) {
            if (!knownLineWeight(entity->lineWeight))
                zelFuzzFail("an entity line weight out of its classes",
                            QString::number(entity->lineWeight));
            entity->applyExtrusion();
        }
        checkHatch();
        checkLWPolyline(*lwpolyline);
        KDxfPolyline out;
        ellipse->ellipseToPolyline(&out, 64);
        if (out.vertices.empty() || out.vertices.size() > 64)
            zelFuzzFail("an ellipse polyline of other than 1 to 64 vertices",
                        QString::number(out.vertices.size()));
        mtext->updateAngle();
        restart();
    }

private:
    void check() const
    {
        checkLWPolyline(*lwpolyline);
        checkRoom(polyline->vertices, "polyline vertices");
        checkRoom(spline->knots, "spline knots");
        checkRoom(spline->controlPoints, "spline control points");
        checkRoom(spline->fitPoints, "spline fit points");
        checkRoom(hatch->loops, "hatch loops");
    }

    // Walked once a record is finished: a hatch may hold a loop for every few bytes.
    void checkHatch() const
    {
        for (const auto &loop : hatch->loops) {
            checkRoom(loop->edges, "hatch loop edges");
            if (loop->type & 2) {
                const auto *poly = loop->edges.size() == 1
                                       ? dynamic_cast<const KDxfLWPolyline *>(loop->edges[0].get())
                                       : nullptr;
                if (!poly)
                    zelFuzzFail("a hatch polyline loop without its one polyline");
                checkRoom(poly->vertices, "hatch polyline vertices");
                continue;
            }
            for (const auto &edge : loop->edges) {
                const KDxfEntity::EntityType type = edge->entityType;
                if (type != KDxfEntity::Line && type != KDxfEntity::Arc &&
                    type != KDxfEntity::Ellipse && type != KDxfEntity::Spline)
                    zelFuzzFail("a hatch edge of another class", QString::number(type));
            }
        }
    }

    std::unique_ptr<KDxfPoint> point;
    std::unique_ptr<KDxfLine> line;
    std::unique_ptr<KDxfXline> xline;
    std::unique_ptr<KDxfTrace> trace;
    std::unique_ptr<KDxfSolid> solid;
    std::unique_ptr<KDxf3Dface> face;
    std::unique_ptr<KDxfText> text;
    std::unique_ptr<KDxfMText> mtext;
    std::unique_ptr<KDxfEllipse> ellipse;
    std::unique_ptr<KDxfImage> image;
    std::unique_ptr<KDxfCircle> circle;
    std::unique_ptr<KDxfArc> arc;
    std::unique_ptr<KDxfBlock> block;
    std::unique_ptr<KDxfInsert> insert;
    std::unique_ptr<KDxfPolyline> polyline;
    std::unique_ptr<KDxfVertex> vertex;
    std::unique_ptr<KDxfHatch> hatch;
    std::unique_ptr<KDxfViewport> viewport;
    std::unique_ptr<KDxfLWPolyline> lwpolyline;
    std::unique_ptr<KDxfSpline> spline;
    std::unique_ptr<KDxfLeader> leader;
    // The POLYLINE gathering its VERTEX records.
    std::unique_ptr<KDxfPolyline> pending;
};

// The parts the converter made: finite points, and no more copies than the bound allows.
void checkImport(int records)
{
    int parts = 0;
    for (const KImportLayer *layer : ImportLayers) {
        for (const KImportPart *part : layer->parts) {
            ++parts;
            for (const KImport2D *s : *part->import_2d) {
                if (!std::isfinite(s->start.x) || !std::isfinite(s->start.y) ||
                    !std::isfinite(s->end.x) || !std::isfinite(s->end.y) ||
                    !std::isfinite(s->center.x) || !std::isfinite(s->center.y) ||
                    !std::isfinite(s->rx))
                    zelFuzzFail("a converted segment with a point that is not finite");
            }
        }
    }
    // Each record makes at most three parts (a closed polyline: start, continuation, empty).
    if (parts > 3 * records + KDxfGenerator::maxPlacedParts)
        zelFuzzFail("the converter made more parts than its bound", QString::number(parts));
}

void walkGroups(const QByteArray &bytes, bool binary)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const std::unique_ptr<dxfReader> reader(
        binary ? static_cast<dxfReader *>(new dxfReaderBinary(&buffer))
               : new dxfReaderAscii(&buffer));

    KDxfHeader header;
    KDxfLType ltype;
    KDxfLayer layer;
    KDxfTextstyle style;
    KDxfVport vport;
    KDxfDimstyle dimstyle;
    KDxfAppId appId;
    KDxfImageDef imageDef;
    EntityRecords entities;
    KDxfGenerator generator;
    QString entityName;
    int records = 0;
    int code = 0;
    while (reader->readRec(&code)) {
        const QString text = reader->stringValue();
        if (reader->valueType() == dxfReader::String) {
            if (!binary && text != text.simplified())
                zelFuzzFail("a text string not simplified", text);
            if (binary && ((code >= 310 && code <= 319) || code == 1004) && !hexDigits(text))
                zelFuzzFail("a binary data group not in hexadecimal digits", text);
        }
        if (binary && (code < 0 || code >= 1072))
            zelFuzzFail("the binary reader took an unknown code", QString::number(code));
        header.parseCode(code, reader.get());
        ltype.parseCode(code, reader.get());
        layer.parseCode(code, reader.get());
        style.parseCode(code, reader.get());
        vport.parseCode(code, reader.get());
        dimstyle.parseCode(code, reader.get());
        appId.parseCode(code, reader.get());
        imageDef.parseCode(code, reader.get());
        entities.parseCode(code, reader.get());
        checkLineType(ltype);
        if (!knownLineWeight(layer.lineWeight))
            zelFuzzFail("a layer line weight out of its classes",
                        QString::number(layer.lineWeight));
        ++records;
        if (code == 0) {
            entities.convert(entityName, generator);
            entityName = text;
            entities.finish();
            ltype.update();
            if (ltype.elementCount != int(ltype.pattern.size()))
                zelFuzzFail("the line type update does not count its elements");
            const int before = header.variableCount();
            double d = 0;
            int i = 0;
            QString s;
            KDxfCoord c;
            switch (text.size() % 4) {
            case 0:
                header.getDouble(text, &d);
                break;
            case 1:
                header.getInt(text, &i);
                break;
            case 2:
                header.getStr(text, &s);
                break;
            default:
                header.getCoord(text, &c);
                break;
            }
            if (header.variableCount() < before - 1 || header.variableCount() > before)
                zelFuzzFail("a header read removed other than its variable", text);
            ltype.reset();
            layer.reset();
            style.reset();
            vport.reset();
            dimstyle.reset();
            appId.reset();
            imageDef.reset();
            if (!ltype.pattern.empty() || !layer.extData.empty() ||
                layer.lineType != QLatin1String("CONTINUOUS"))
                zelFuzzFail("a reset entry keeps what it read");
        }
    }
    entities.convert(entityName, generator);
    entities.finish();
    generator.finishInserts();
    checkImport(records);
    generator.resetDXF();
    clearImportLayers();
    if (reader->readRec(&code))
        zelFuzzFail("a record read after the end of the data");
}

} // namespace

ZEL_FUZZ_TARGET(dxfgroups)(const uint8_t *data, size_t size)
{
    // Drawings of a few hundred records reach every path; larger ones only take longer.
    constexpr size_t MaxInputBytes = 64 * 1024;
    zelFuzzStart();
    // Nested blocks multiply; a smaller bound than the program's keeps a run short.
    KDxfGenerator::maxPlacedParts = 20000;
    KDxfGenerator::maxMergedParts = 20000;
    if (size > MaxInputBytes)
        return 0;
    const QByteArray bytes = zelFuzzBytes(data, size);
    walkGroups(bytes, false);
    walkGroups(bytes, true);
    return 0;
}
