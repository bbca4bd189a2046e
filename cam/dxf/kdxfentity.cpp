/*
 * Handles the groups and geometry that entities share: common properties, point groups and the
 * change from object to world coordinates. Subclasses hand on the codes they do not take, so
 * parseCode here ends the chain and accepts everything. calculateAxis has to run before
 * extrudePoint, which uses the stored axes.
 */
#include <cam/dxf/kdxfentity.h>

#include <cam/dxf/dxfreader.h>

#include <cmath>

namespace
{

// The order counts: swapping a and b reverses the result.
KDxfCoord cross(const KDxfCoord &a, const KDxfCoord &b)
{
    return KDxfCoord(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// a divided by its length, when it has one.
KDxfCoord unit(const KDxfCoord &a)
{
    const double length = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    // A zero vector comes back unchanged instead of being divided by zero.
    if (!(length > 0))
        return a;
    return KDxfCoord(a.x / length, a.y / length, a.z / length);
}

} // namespace

KDxfEntity::KDxfEntity(EntityType type)
    : entityType(type), layer(QStringLiteral("0")), lineType(QStringLiteral("BYLAYER"))
{
}

KDxfEntity::~KDxfEntity() = default;

bool KDxfEntity::parseCode(int code, dxfReader *reader)
{
    switch (code) {
    case 6:
        lineType = reader->stringValue();
        break;
    case 8:
        layer = reader->stringValue();
        break;
    case 48:
        lineTypeScale = reader->doubleValue();
        break;
    case 62:
        color = reader->intValue();
        break;
    case 67:
        space = reader->intValue();
        break;
    case 370:
        lineWeight = KDxfLineWeight::fromDxf(reader->intValue());
        break;
    case 420:
        color24 = reader->intValue();
        break;
    case 430:
        colorName = reader->stringValue();
        break;
    case 102: {
        const QString marker = reader->stringValue();
        applicationData.emplace_back();
        // mid(1) drops the brace, so {ABC begins a list holding ABC.
        if (marker.startsWith(QLatin1Char('{')))
            applicationData.back().emplace_back(102, marker.mid(1));
        break;
    }
    default:
        // Groups come one per call, so m_extPoint carries the open point over to the next.
        KDxfVariant::parseExtendedData(code, reader, &extendedData, &m_extPoint);
        break;
    }
    return true;
}

bool KDxfEntity::parseCoord(int code, int first, dxfReader *reader, KDxfCoord *p)
{
    if (code == first)
        p->x = reader->doubleValue();
    else if (code == first + 10)
        p->y = reader->doubleValue();
    else if (code == first + 20)
        p->z = reader->doubleValue();
    else
        return false;
    return true;
}

bool KDxfEntity::parsePointList(int code, int first, dxfReader *reader,
                                std::vector<KDxfCoord> *points, int *current)
{
    if (code == first) {
        points->emplace_back(reader->doubleValue(), 0, 0);
        *current = int(points->size()) - 1;
    } else if (code == first + 10 || code == first + 20) {
        // An index survives growth of the vector, where a pointer could dangle; a negative one
        // means no point has begun.
        if (*current >= 0) {
            KDxfCoord &p = (*points)[size_t(*current)];
            (code == first + 10 ? p.y : p.z) = reader->doubleValue();
        }
    } else {
        return false;
    }
    return true;
}

// The X axis is world Y × n close to the Z axis and world Z × n elsewhere, since the latter
// shrinks to nothing near Z. For n (0, 0, -1) the axes are (-1, 0, 0) and (0, 1, 0).
void KDxfEntity::calculateAxis(const KDxfCoord &n)
{
    if (std::fabs(n.x) < ArbitraryAxisLimit && std::fabs(n.y) < ArbitraryAxisLimit)
        axisX = KDxfCoord(n.z, 0, -n.x);
    else
        axisX = KDxfCoord(-n.y, n.x, 0);
    axisX = unit(axisX);
    axisY = unit(cross(n, axisX));
}

void KDxfEntity::extrudePoint(const KDxfCoord &n, KDxfCoord *p) const
{
    // The copy keeps the old x for the lines after p->x is overwritten. With n (0, 0, -1), (5, 2,
    // 3) becomes (-5, 2, -3).
    const KDxfCoord o = *p;
    p->x = o.x * axisX.x + o.y * axisY.x + o.z * n.x;
    p->y = o.x * axisX.y + o.y * axisY.y + o.z * n.y;
    p->z = o.x * axisX.z + o.y * axisY.z + o.z * n.z;
}
