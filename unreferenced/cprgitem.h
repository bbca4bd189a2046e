#pragma once

#include <nc/x3point.h>

#include <QString>
#include <QVector>

class CPrgLine;
class KImport2D;
struct X3Rect;

// CPrgItem: the base of the items of a three-dimensional trace, a piece of path from `start`
// to `end` (machine units) with a layer name, a direction flag for path ordering and two
// flags that say whether its ends are shared with other items. An item writes itself into a
// list of import segments (KImport2D: a rapid move to its start, a straight move to its end),
// measured from the one current point `Current` that all items share and move. Distances
// between points are Manhattan distances (|dx| + |dy| + |dz|).
//
// The base answers most operations with a log line and is meant to be derived from; CPrgLine
// is its straight item. Items are plain objects owned by whoever holds them and deleted
// through the virtual destructor. `Current` makes them single-threaded.
class CPrgItem
{
public:
    CPrgItem() = default;
    CPrgItem(const CPrgItem &) = default;
    CPrgItem &operator=(const CPrgItem &) = default;

    // The virtual operations, in the order of their slots.
    virtual CPrgItem *clone();
    virtual void PrintGCode(QVector<KImport2D *> &list);
    // One half: the first from start to the midpoint, the second from the midpoint to end.
    virtual void PrintGCodeHalf(QVector<KImport2D *> &list, bool first);
    virtual void CalculateCoordinates();
    virtual ~CPrgItem();
    // The item is longer than 0.01 (Manhattan).
    virtual bool isMove();
    virtual void Move(X3Point p);
    // Radians about the origin, in XY.
    virtual void Rotate(double angle);
    virtual void Scale(double k);
    // The distance from `Current` to the nearer end; the forward flag becomes whether the
    // start is strictly nearer (on a tie the end counts as nearer).
    virtual double GetMinDistance();
    virtual void ChangeDirection();
    virtual void Debug();
    // start.x * end.y - start.y * end.x: twice the signed area the item sweeps about the
    // origin.
    virtual double CalcS();
    // Widens the rectangle by start, then end (X and Y only).
    virtual void CalcExtent(X3Rect *rect);
    virtual void Prepare();
    virtual bool Crossing(CPrgLine *other);
    // The direction of the item (radians) and its start, end or midpoint.
    virtual void GetAddPoint(X3Point &out, double *angle, bool atStart, bool &middle);
    virtual double GetStartDistance();
    virtual double GetEndDistance();

    // Both unique flags set; to be called before TestUnic or GetUnic reads the end's flag.
    void SetUnic();
    // Bit 0 the start-unique flag, bit 1 the end-unique flag.
    int GetUnic() const;
    // Clears the unique flags of the ends of this item and of `other` that coincide (closer
    // than MinSolidContourError).
    void TestUnic(CPrgItem *other);
    void SetLayer(QString name);
    // This item's start lies on the other's end (closer than 1e-6).
    bool attachedTo(CPrgItem *other) const;
    int getType() const;
    // The rapid-move half of the emission: a rapid move from `Current` to the start, when they
    // lie more than MinSolidContourError apart; `Current` then stands at the start.
    void CheckStart(QVector<KImport2D *> &list);

    // |a.x - b.x| + |a.y - b.y| + |a.z - b.z|.
    static double manhattan(const X3Point &a, const X3Point &b);

    // Where the next emission starts from; zero when the program starts.
    static X3Point Current;
    // The emission tolerance (Manhattan, machine units): a move shorter than this is absorbed
    // into the next one.
    static constexpr double MinSolidContourError = 0.05;

    QString layer;
    X3Point end;
    X3Point start;
    unsigned char type = 0;
    // Set by GetMinDistance: the start was strictly nearer to the current point than the end.
    bool forward = true;
    bool startUnic = true;
    // Clear until SetUnic: nothing is known about the end before the items are compared.
    bool endUnic = false;

protected:
    // A segment of the given kind from `Current` to `to`, when they lie more than
    // MinSolidContourError apart; `Current` then stands at `to`.
    void emitTo(QVector<KImport2D *> &list, int kind, const X3Point &to);
};
