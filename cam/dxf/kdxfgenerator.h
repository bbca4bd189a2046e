#pragma once

#include <cam/dxf/dxfinsertitem.h>
#include <nc/x3point.h>

#include <QList>
#include <QString>
#include <QVector>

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
struct KPoint;

// The block definitions of the drawing being read, in file order; the list owns them.
extern QList<KImportBlock *> DxfBlocks;
// While a BLOCK is read, that block; while an INSERT is placed, the block that receives the
// copies; null otherwise.
extern KImportBlock *CurrentBlock;
// The layer the last layer lookup gave; null before the first of a file or of a block.
extern KImportLayer *ImportLayer;

// A knot vector of the piecewise cubic Bezier form: at least 4 knots, the first within 1e-6 of
// 0, and every complete triple after it, (k(1), k(2), k(3)), (k(4), k(5), k(6)), ..., the j-th
// (from 0) within 1e-6 of j.
bool is_bezier_spline(QVector<double> *knots);
// One insertion of u into the B-spline of degree `degree` (Boehm's algorithm) in place: one
// control point and one knot more, the curve unchanged. Nothing changes, with a debug line,
// for a degree below 1, fewer knots than points + degree + 1, or u outside the curve's range
// [k(degree), k(n)].
void insertKnot(QVector<KPoint> &points, QVector<double> &knots, double u, int degree);

// KDxfGenerator: turns the records of a DXF drawing, handed on in file order, into CAM parts
// of lines, arcs and splines in the named layers of ImportLayers (or of the block being
// read). A part holds what follows on from one entity to the next on the same layer, each
// starting where the last one ended within the merge tolerance. Blocks are held back and
// placed at the end for every INSERT. The drawing's units are taken as they stand. An entity
// with a number that is not finite adds nothing (a debug line names its kind).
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
    // A SPLINE with control points becomes a part of its own (a following entity that starts
    // at its end continues it). Its knots are normalised in the record: shifted to start at 0
    // and divided by knot degree + 1 (each when above 1e-9). Then, in this order: no more
    // control points than the order gives one spline segment carrying the whole spline; a
    // cubic with a Bezier-form knot vector gives its cubic Bezier spans (control points past
    // the last whole span left out); a controlCount above 99 gives splineToBezier's spans;
    // anything else one spline segment from the first to the last control point. A degree
    // below 1 or fewer knots than control points + degree + 1 gives the control polygon as
    // lines, with a debug line naming the layer. lastPoint is left at the end drawn; a SPLINE
    // without control points adds nothing.
    void drawSpline(KDxfSpline *spline);
    // Appends to part the cubic Bezier spans of the interpolating spline through the first
    // control point, S - 1 samples of the curve without weights at equal steps of its
    // parameter, and the last control point (the curve taken as clamped); S is 2n for the
    // n control points up to 63, n up to 511, n / 2 up to 2047, n / 4 up to 8191, n / 8 beyond.
    void splineToBezier(KDxfSpline *spline, KImportPart *part);
    // Knot insertion towards Bezier form, on the record's knots and the given control points:
    // every group of four knots from index 0 raised to four equal values, the knots scaled so
    // the last is a quarter of their number, whole-number groups inserted where a group does
    // not start at its index / 4, and (k(0) + k(4)) / 2 inserted four times until the control
    // points less one are a multiple of 3. Debug lines give the knots after each step. True.
    bool isSimpleSpline(KDxfSpline *spline, QVector<KPoint> &points);
    // Appends the cubic Bezier spans of the points read three apart, floor((count - 1) /
    // degree) of them as far as the points reach (none for degree 0 or below); lastPoint is the
    // end of the last.
    void convertSimpleSplineToBezier(KDxfSpline *spline, KImportPart *part,
                                     QVector<KPoint> &points);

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
    // multiply, and a small file could ask for more copies than memory holds. maxPlacedParts
    // bounds the copies placed into the drawing, maxMergedParts the copies of nested INSERTs
    // merged into the blocks they stand in on the way. The copies past either are left out,
    // with a debug line, and finishInserts tells the operator.
    static int maxPlacedParts;
    static int maxMergedParts;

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
