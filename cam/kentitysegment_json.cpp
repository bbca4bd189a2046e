// The segment's record in the CAD project file: one JSON object of "parts_list".
#include <cam/kentitysegment.h>

#include <core/numeric.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <cmath>

void KEntitySegment::jsonSave(QJsonArray &list) const
{
    QJsonObject obj;
    // Only the sign is kept, and 0 is saved as -1. For a line, whose `direction` is a term of its
    // equation, the value itself is not stored; the intersection code calls makeLine() before it
    // reads it.
    obj.insert("action", direction > 0 ? 1 : -1);
    obj.insert("start_x", start.x);
    obj.insert("start_y", start.y);
    obj.insert("end_x", end.x);
    obj.insert("end_y", end.y);
    obj.insert("center_x", center.x);
    obj.insert("center_y", center.y);
    obj.insert("knot2_x", knot2.x);
    obj.insert("knot2_y", knot2.y);
    obj.insert("rx", radius);
    obj.insert("ry", radius);
    obj.insert("bulge", bulge);
    obj.insert("type", type);
    list.append(obj);
}

// The number under `key` into `value` when the record holds one there; anything else leaves
// `value` as it is.
static bool readNumber(const QJsonObject &obj, const char *key, double &value)
{
    const QJsonValue v = obj.value(QLatin1String(key));
    if (!v.isDouble())
        return false;
    value = v.toDouble();
    return true;
}

// Returns the first fault found, or an empty string when there is none. readFromJson keeps the old
// value of a field it cannot read and reports nothing, so a missing or malformed key is named only
// here.
QString KEntitySegment::recordFault(const QJsonObject &obj, double limit)
{
    static const char *const Keys[] = {"action",   "start_x",  "start_y", "end_x",   "end_y",
                                       "center_x", "center_y", "knot2_x", "knot2_y", "rx",
                                       "ry",       "bulge",    "type"};
    for (const char *key : Keys) {
        const QJsonValue v = obj.value(QLatin1String(key));
        // An absent key passes at this point, and the list by type below decides whether it was
        // needed. A JSON null counts as present and fails as not a number.
        if (v.isUndefined())
            continue;
        if (!v.isDouble() || !std::isfinite(v.toDouble()))
            return QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key));
        // The bulge has no limit because readFromJson replaces one beyond 1 anyway.
        if (qstrcmp(key, "bulge") != 0 && std::fabs(v.toDouble()) > limit)
            return QStringLiteral("\"%1\" is beyond %2").arg(QLatin1String(key)).arg(limit);
    }
    if (!obj.contains(QLatin1String("type")))
        return QStringLiteral("no \"type\"");
    // Type 5 is drawn and measured as a quadratic Bezier.
    const int t = iround(obj.value(QLatin1String("type")).toDouble());
    if (t < Line || t > 5)
        return QStringLiteral("type %1 is not drawn").arg(t);
    QStringList needed;
    if (t != Circle)
        needed << QStringLiteral("start_x") << QStringLiteral("start_y") << QStringLiteral("end_x")
               << QStringLiteral("end_y");
    if (t != Line)
        needed << QStringLiteral("center_x") << QStringLiteral("center_y");
    if (t == CubicBezier)
        needed << QStringLiteral("knot2_x") << QStringLiteral("knot2_y");
    // An arc's sense is the sign of its action.
    if (t == Arc)
        needed << QStringLiteral("action");
    for (const QString &key : qAsConst(needed))
        if (!obj.contains(key))
            return QStringLiteral("no \"%1\" for type %2").arg(key).arg(t);
    // Either key will do: readFromJson loads both into `radius`, and `ry` wins when the two
    // differ.
    if (t == Circle && !obj.contains(QLatin1String("rx")) && !obj.contains(QLatin1String("ry")))
        return QStringLiteral("no radius for a circle");
    return QString();
}

void KEntitySegment::readFromJson(const QJsonObject &obj)
{
    readNumber(obj, "start_x", start.x);
    readNumber(obj, "start_y", start.y);
    readNumber(obj, "end_x", end.x);
    readNumber(obj, "end_y", end.y);
    readNumber(obj, "knot2_x", knot2.x);
    readNumber(obj, "knot2_y", knot2.y);
    readNumber(obj, "center_x", center.x);
    readNumber(obj, "center_y", center.y);
    readNumber(obj, "rx", radius);
    readNumber(obj, "ry", radius);
    double number = 0.0;
    if (readNumber(obj, "type", number))
        type = iround(number);
    readNumber(obj, "action", direction);
    // The bulge is the tangent of a quarter of the sweep: 180 degrees give 1, 90 degrees about
    // 0.414. It is worked out from the points and the sense, so those are read before it.
    const auto arcBulge = [this] { return std::tan(getArcDeltaAngle(directionSense()) / 4); };
    if (readNumber(obj, "bulge", bulge) && (std::fabs(bulge) < 1e-6 || std::fabs(bulge) > 1)) {
        bulge = 0.0;
        if (type == Arc)
            bulge = arcBulge();
    }
    // Covers a record without a bulge when the field is still near 0, and a stored bulge from 1e-6
    // up to 0.01, which stands for a sweep under about 2.3 degrees.
    if (type == Arc && std::fabs(bulge) < 0.01)
        bulge = arcBulge();
}
