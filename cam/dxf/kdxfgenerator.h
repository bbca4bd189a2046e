#pragma once

#include <cam/dxf/dxfinsertitem.h>
#include <nc/x3point.h>

#include <QList>
#include <QString>

#include <vector>

class KDxf3Dface;
class KDxfArc;
class KDxfBlock;
class KDxfCircle;
class KDxfDimstyle;
class KDxfEllipse;
class KDxfEntity;
class KDxfHatch;
class KDxfHeader;
class KDxfImage;
class KDxfImageDef;
class KDxfInsert;
class KDxfLayer;
class KDxfLeader;
class KDxfLine;
class KDxfLType;
class KDxfLWPolyline;
class KDxfMText;
class KDxfPoint;
class KDxfPolyline;
class KDxfRay;
class KDxfSolid;
class KDxfSpline;
class KDxfTableEntry;
class KDxfText;
class KDxfTextstyle;
class KDxfTrace;
class KDxfViewport;
class KDxfVport;
class KDxfXline;
class KImportBlock;
class KImportLayer;
class KImportPart;

// The block definitions of the drawing being read, in file order; the list owns them.
extern QList<KImportBlock *> DxfBlocks;
// While a BLOCK is read, that block; while an INSERT is placed, the block that receives the
// copies; null otherwise.
extern KImportBlock *CurrentBlock;
// The layer the last layer lookup gave; null before the first of a file or of a block.
extern KImportLayer *ImportLayer;

// KDxfGenerator: turns the records of a DXF drawing, handed on in file order, into CAM parts
// of lines and arcs in the named layers of ImportLayers (or of the block being read). A part
// holds what follows on from one entity to the next on the same layer, each starting where
// the last one ended within the merge tolerance. Blocks are held back and placed at the end
// for every INSERT. The drawing's units are taken as they stand. An entity with a number that
// is not finite adds nothing (a debug line names its kind).
class KDxfGenerator
{
public:
    KDxfGenerator();

    // Before a new file: no current layer, the merge tolerance read again, no block and no
    // INSERT left of the last file.
    void resetDXF();

    void startBlock(const KDxfBlock &block);
    void endBlock();

    void drawLine(const KDxfLine &line);
    // One closed part of four clockwise arcs from the lowest point, then an empty part.
    void drawCircle(const KDxfCircle &circle);
    // Pieces of at most 90 degrees; dropped when the tolerance exceeds the radius.
    void drawArc(const KDxfArc &arc);
    void drawEllipse(KDxfEllipse &ellipse);
    void drawLWPolyline(const KDxfLWPolyline &polyline);
    void drawPolyline(const KDxfPolyline &polyline);
    // Splines are not converted yet: a debug line, nothing drawn.
    void drawSpline(KDxfSpline *spline);

    void addInsert(const KDxfInsert &insert);
    // Places every block for its INSERTs; once, at the end of the walk.
    void finishInserts();

    // Records that add nothing.
    void darwPoint(const KDxfPoint &) {}
    void add3dFace(const KDxf3Dface &) {}
    void addSolid(const KDxfSolid &) {}
    void addText(const KDxfText &) {}
    void addMText(const KDxfMText &) {}
    void addLeader(const KDxfLeader &) {}
    void addHatch(const KDxfHatch &) {}
    void addViewport(const KDxfViewport &) {}
    void readHeader(const KDxfHeader &) {}
    void drawLType(const KDxfLType &) {}
    void readLayer(const KDxfLayer &) {}
    void readDimStyle(const KDxfDimstyle &) {}
    void drawVport(const KDxfVport &) {}
    void readTextStyle(const KDxfTextstyle &) {}
    void readAppId(const KDxfTableEntry &) {}
    // Records that add nothing but a debug line.
    void drawXline(const KDxfXline &);
    void addTrace(const KDxfTrace &);
    void addImage(const KDxfImage &);
    void linkImage(const KDxfImageDef &);
    void drawRay(const KDxfRay &);
    void drawKnot(const KDxfEntity &);
    void addComment(const char *text);
    void setBlock(int) {}

    // The part to draw into: a new one on the layer when newPart, else the layer's last one
    // (a new one when it has none). x and y play no part.
    KImportPart *getContour(double x, double y, KImportLayer *layer, bool newPart);
    // The polyline piece from (x1, y1) to (x2, y2) of bulge b appended to part: a line, or an
    // arc in pieces of at most 90 degrees; nothing for a piece shorter than 1e-4.
    void drawPolylineSegment(KImportPart *part, double x1, double y1, double x2, double y2,
                             double b);
    // The layer of that name (a colour name when layers go by colour) in the block being read
    // or the drawing, made when missing; searched reports whether it had to be looked up
    // (it differs from the last one).
    KImportLayer *getLayer(QString name, int color, bool &searched);
    static QString getDxfColorName(int color);
    KImportBlock *getBlock(const QString &name) const;
    KImportLayer *getBlockLayer(KImportBlock *block);
    // The layer of that name in the block being filled or the drawing, made when missing; it
    // becomes ImportLayer.
    static KImportLayer *layerByName(const QString &name);

    // The most parts the placing of the blocks may copy for one file: blocks nested in blocks
    // multiply, and a small file could ask for more copies than memory holds. The placements
    // past it are left out, with a debug line.
    static int maxPlacedParts;

    int pathCount = 0;
    X3Point lastPoint;
    double mergeTol = 0.005;
    bool inBlock = false;
    std::vector<DxfInsertItem> inserts;

private:
    KImportPart *newPart(KImportLayer *layer);
    template <typename Vertices>
    void drawVertices(KImportLayer *layer, KImportPart *part, const Vertices &vertices, bool closed,
                      bool lightWeight);
};
