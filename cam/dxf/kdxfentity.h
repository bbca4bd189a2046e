#pragma once

#include <cam/dxf/kdxfcoord.h>
#include <cam/dxf/kdxflineweight.h>
#include <cam/dxf/kdxfvariant.h>

#include <QString>

#include <memory>
#include <vector>

class dxfReader;

// KDxfEntity: what every entity record of a drawing keeps, the base of one class per entity
// kind. The file walker makes the record of the entity's class, hands it every group record up
// to the next group 0 through the parseCode of that class, which takes its own codes and hands
// the others on to its base class; this one takes the codes every entity shares and ignores
// the rest. A record owns what it makes (vertices, points, loops, extended data).
class KDxfEntity
{
public:
    enum EntityType {
        Face3D = 0,
        Arc = 1,
        Block = 2,
        Circle = 3,
        Ellipse = 12,
        Hatch = 13,
        Image = 14,
        Insert = 15,
        Leader = 16,
        Line = 17,
        LWPolyline = 18,
        MText = 19,
        Point = 20,
        Polyline = 21,
        Ray = 22,
        Solid = 23,
        Spline = 24,
        Text = 25,
        Trace = 26,
        Vertex = 28,
        Viewport = 29,
        Xline = 30,
        Unknown = 31,
    };

    // The limit of the arbitrary axis rule: an extrusion direction whose x and y both lie
    // within it is taken as close to the world Z axis.
    static constexpr double ArbitraryAxisLimit = 1.0 / 64.0;
    // The divisor from the degrees of the file to radians.
    static constexpr double DegreesPerRadian = 57.29577951308232;
    // The most entries room is made for ahead of them, whatever count the file gives.
    static constexpr int MaxReserved = 1024;

    virtual ~KDxfEntity();
    KDxfEntity(const KDxfEntity &) = delete;
    KDxfEntity &operator=(const KDxfEntity &) = delete;

    // The codes every entity shares; always true.
    bool parseCode(int code, dxfReader *reader);

    // axisX and axisY of the object coordinate system of extrusion direction n.
    void calculateAxis(const KDxfCoord &n);
    // *p from object coordinates to world coordinates, with the axes calculateAxis set and n
    // as the file gave it.
    void extrudePoint(const KDxfCoord &n, KDxfCoord *p) const;
    // The record's own points to world coordinates, when the file gave it an extrusion.
    virtual void applyExtrusion() = 0;

    // Room for count entries of the file in *list, within MaxReserved.
    template <typename List> static void reserveFromFile(List *list, int count)
    {
        if (count > 0)
            list->reserve(size_t(count < MaxReserved ? count : MaxReserved));
    }
    // The value of group first, first + 10 or first + 20 into the x, y or z of *p; false for
    // any other code.
    static bool parseCoord(int code, int first, dxfReader *reader, KDxfCoord *p);
    // The groups of a list of points: group first begins a point, which becomes *current;
    // first + 10 and first + 20 give the y and z of the point begun last (before the first
    // they are ignored). False for any other code.
    static bool parsePointList(int code, int first, dxfReader *reader,
                               std::vector<KDxfCoord> *points, int *current);

    const EntityType entityType;
    int space = 0;                            // 67: 0 model space, 1 paper space
    QString layer;                            // 8
    QString lineType;                         // 6
    int color = 256;                          // 62, 256 by layer
    int lineWeight = KDxfLineWeight::ByLayer; // 370, its class
    double lineTypeScale = 1.0;               // 48
    int color24 = -1;                         // 420
    QString colorName;                        // 430
    bool hasExtrusion = false;                // an extrusion group was read
    // Extended data (1000-1071) in file order, and the application data groups (102): each
    // opening marker begins a list holding its name, each closing one an empty list.
    std::vector<std::unique_ptr<KDxfVariant>> extendedData;
    std::vector<std::vector<KDxfVariant>> applicationData;
    KDxfCoord axisX;
    KDxfCoord axisY;

protected:
    explicit KDxfEntity(EntityType type);

private:
    // The point of extended data that its y and z groups still go to; null when none does.
    KDxfVariant *m_extPoint = nullptr;
};
