#pragma once

#include <core/crotation.h>
#include <core/t_stlfaset.h>
#include <nc/x3point.h>

#include <QList>
#include <QString>
#include <QVector>

class CPrgLine;
class KImport2D;
class QFile;
class QTextStream;

// CSTLReader: reads a triangle mesh from an STL file (ASCII or binary), centres its bounding
// box on the origin and turns it into a raster path over the top surface. Planes across the
// slicing axis, a step apart, cut the mesh; in each the section segments above the floor
// height are kept, the parts hidden under others removed, and the rest ordered and joined
// into one pass from one side of the box to the other, at the floor height where there is no
// surface. Passes alternate their direction and are linked by step-over moves. The path comes
// out as rapid and straight import segments with heights (KImport2D), owned by the reader and
// valid while it lives.
//
// Units are those of the file (machine units), angles radians. Axis indices 0, 1, 2 address x,
// y, z of a point. Single-threaded: the items' shared current point (CPrgItem::Current) makes
// two readers at work at once interfere. The rotation asks the core object for the axes
// configuration.
class CSTLReader
{
public:
    CSTLReader();
    ~CSTLReader();
    CSTLReader(const CSTLReader &) = delete;
    CSTLReader &operator=(const CSTLReader &) = delete;

    // Reads the file, centres the mesh and returns GetTrace(0.2, 0.5, 0, 0, 0); null for an
    // empty name, a file that cannot be opened and an empty file.
    QVector<KImport2D *> *STLRead(QString name);
    // The raster path over the facets read: passes `step` apart, the floor at `floor` of the
    // box's height, the facets turned by the three angles first (turns accumulate). The
    // output list, its old segments deleted.
    QVector<KImport2D *> *GetTrace(double step, double floor, double a, double b, double c);

    // Subtracts p from every vertex (normals unchanged).
    void STLMove(X3Point p);
    // Sets the rotation from the angles and turns every vertex, then every normal, through it.
    void STLRotate(double a, double b, double c);
    // The box over all vertices of all facets.
    void SetNewExtents();
    // The box widened by the three vertices of the facet being read.
    void ReCalcExtent();
    // -1 at the end of the text stream, else 0 with the next line, simplified, in *line.
    int GetLine(QString *line);
    // One ASCII line (currentLine): "facet", "vertex" and "endfacet" fill the facet list.
    void CheckCurrentLine();
    void ReadASCII();
    // The 80-byte header, the little-endian facet count and 50-byte records.
    void ReadBinary();
    // Deletes the text stream, closes and deletes the file.
    void Close();

    // The vertex of the facet alone on its side of the plane at `level` across `axis` (a
    // vertex at the level counts as not below); -1 when the plane does not cross the facet.
    int CheckTriangle(const T_STLfaset &facet, int axis, double level);
    // The section segment of the facet from its odd vertex's two edges.
    void GenerateLine(const T_STLfaset &facet, int axis, double level, int odd);
    // The section of the whole mesh by the plane, into the trace list.
    void GenerateTrace(int axis, double level);

    // A segment from a to b, at the end of the trace list or in front of it; none when a and b
    // lie 0.01 or less apart (Manhattan).
    void AppendLine(X3Point a, X3Point b, bool atEnd);
    // Clips every segment at the floor height; one wholly at or below it is deleted.
    void CutTrace();
    // Every segment turned to run towards larger values of the trace axis.
    void ForwardDirection();
    // Removes what of segments i and j of the trace list lies under the other: 1 when one was
    // deleted, else 0.
    int Correct(int i, int j);
    // Correct over every pair until nothing more is deleted.
    void Envelope();
    // Orders the segments by nearness from the current point, reversing them as needed; with
    // joinGaps non-zero bridges the gaps (directly up to 1.0, over the floor beyond).
    void SortTrace(int joinGaps);
    // Leads the pass from its start point down to the floor and on, and out to its end point.
    void AddStartEnd();
    // Deletes every segment 0.01 or less long.
    void DeleteShortLines();

    // The facets in file order.
    QList<T_STLfaset> facets;
    // One binary facet record as read.
    unsigned char record[50] = {};
    // The facet the ASCII lines are filling, and how many of its vertices came since "facet".
    T_STLfaset facet = {};
    int vertexCounter = 0;
    // Open only inside STLRead.
    QFile *file = nullptr;
    QTextStream *stream = nullptr;
    // The last text line read, simplified.
    QString currentLine;
    // The bounding box over all vertices.
    X3Point boxMin;
    X3Point boxMax;
    // Owned: the segments of the pass being built, and while they are being ordered.
    QList<CPrgLine *> traceList;
    QList<CPrgLine *> sortedList;
    // Created by the first GetTrace; the list and its segments belong to the reader.
    QVector<KImport2D *> *output = nullptr;
    int sliceAxis = 0; // across which the cutting planes stand
    int traceAxis = 1; // along which a pass runs
    int heightAxis = 2;
    X3Point passStart;
    X3Point passEnd;
    CRotation rotation;
    double floorHeight = 0.0;

    // The most passes one path takes: 20 m at a step of 0.2. A box so wide (or a step so
    // small) comes from a broken file, whose path would never end.
    static constexpr int MaxPasses = 100000;

private:
    static double &coordinate(X3Point &p, int axis);
    static double coordinate(const X3Point &p, int axis);
    void widenBox(const T_STLfaset &f);
    // Moves the end of a segment at or below the floor back along it to the floor height.
    void moveToFloor(X3Point &below, const X3Point &above) const;
};
