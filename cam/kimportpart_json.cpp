// The part's record in project files: one flat JSON object per part and per hole, in pre-order,
// a hole naming its part by "parent_id".
#include <cam/camcore.h>
#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <cam/klead.h>
#include <core/numeric.h>
#include <core/zelcncbase.h>
#include <nc/k3spline.h>
#include <nc/kimport2d.h>

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>
#include <initializer_list>

namespace
{

// Each reader below sets its field only when the key holds a value of its JSON type.
void readDouble(const QJsonObject &obj, const char *key, double &value)
{
    const QJsonValue v = obj.value(QLatin1String(key));
    if (v.isDouble())
        value = v.toDouble();
}

void readInt(const QJsonObject &obj, const char *key, int &value)
{
    const QJsonValue v = obj.value(QLatin1String(key));
    if (v.isDouble())
        value = iround(v.toDouble());
}

void readBool(const QJsonObject &obj, const char *key, bool &value)
{
    const QJsonValue v = obj.value(QLatin1String(key));
    if (v.isBool())
        value = v.toBool();
}

// An object holding `keys`, each with 0. The writers below copy one and set its values: a
// value set under a key the object holds costs far less than a key inserted.
QJsonObject keyedObject(std::initializer_list<const char *> keys)
{
    QJsonObject obj;
    for (const char *key : keys)
        obj.insert(QLatin1String(key), 0);
    return obj;
}

QJsonArray pointArray(const QVector<cavc_point> &points)
{
    static const QJsonObject blank = keyedObject({"x", "y"});
    QJsonArray list;
    for (const cavc_point &p : points) {
        QJsonObject obj(blank);
        obj[QStringLiteral("x")] = p.x;
        obj[QStringLiteral("y")] = p.y;
        list.append(obj);
    }
    return list;
}

QJsonArray numberArray(const QVector<double> &numbers)
{
    QJsonArray list;
    for (double n : numbers)
        list.append(n);
    return list;
}

// "x" and "y" of a point object into `p`; false, with a line naming the key, when one of them
// is missing or not a number.
bool readPoint(const QJsonObject &obj, const char *diagnostic, cavc_point &p)
{
    const QJsonValue x = obj.value(QLatin1String("x"));
    const QJsonValue y = obj.value(QLatin1String("y"));
    if (!x.isDouble() || !y.isDouble()) {
        qDebug().noquote() << diagnostic << (x.isDouble() ? "y" : "x");
        return false;
    }
    p = {x.toDouble(), y.toDouble()};
    return true;
}

// The vertex objects of a path list, every path written numbered by its place among the paths
// written, so that a path without vertices leaves no gap in the numbers.
QJsonArray pathArray(const QList<KContour *> &paths)
{
    static const QJsonObject blank = keyedObject({"x", "y", "bulge", "num"});
    QJsonArray list;
    int num = 0;
    for (const KContour *path : paths) {
        if (!path || path->vertices.isEmpty())
            continue;
        for (const cavc_vertex &v : path->vertices) {
            QJsonObject obj(blank);
            obj[QStringLiteral("x")] = v.x;
            obj[QStringLiteral("y")] = v.y;
            obj[QStringLiteral("bulge")] = v.bulge;
            obj[QStringLiteral("num")] = num;
            list.append(obj);
        }
        ++num;
    }
    return list;
}

void readPaths(const QJsonObject &part, const char *key, const char *diagnostic,
               QList<KContour *> &paths)
{
    const QJsonValue value = part.value(QLatin1String(key));
    if (!value.isArray())
        return;
    const QJsonArray list = value.toArray();
    for (const QJsonValue &element : list) {
        if (!element.isObject())
            continue;
        const QJsonObject obj = element.toObject();
        cavc_point p{0.0, 0.0};
        if (!readPoint(obj, diagnostic, p))
            continue;
        double b = 0.0;
        readDouble(obj, "bulge", b);
        if (!(std::fabs(b) >= 1e-6 && std::fabs(b) <= 1.0))
            b = 0.0;
        const QJsonValue num = obj.value(QLatin1String("num"));
        if (!num.isDouble())
            continue;
        const int n = iround(num.toDouble());
        if (n < 0)
            continue;
        if (n == paths.size())
            paths.append(new KContour(true));
        if (n < paths.size())
            paths[n]->appendVertex({p.x, p.y, b});
        else
            qDebug().noquote() << diagnostic << n << paths.size();
    }
}

QJsonObject leadObject(const KLead *lead)
{
    static const QJsonObject blank =
        keyedObject({"x0", "y0", "x1", "y1", "x2", "y2", "x3", "y3", "xc", "yc", "idx", "radius0",
                     "radiusc", "radius2", "angle", "spin", "pointer", "is_middle", "type", "locked"});
    QJsonObject obj(blank);
    obj[QStringLiteral("x0")] = lead->x0;
    obj[QStringLiteral("y0")] = lead->y0;
    obj[QStringLiteral("x1")] = lead->x1;
    obj[QStringLiteral("y1")] = lead->y1;
    obj[QStringLiteral("x2")] = lead->x2;
    obj[QStringLiteral("y2")] = lead->y2;
    obj[QStringLiteral("x3")] = lead->x3;
    obj[QStringLiteral("y3")] = lead->y3;
    obj[QStringLiteral("xc")] = lead->xc;
    obj[QStringLiteral("yc")] = lead->yc;
    obj[QStringLiteral("idx")] = lead->idx;
    obj[QStringLiteral("radius0")] = lead->radius0;
    obj[QStringLiteral("radiusc")] = lead->radiusc;
    obj[QStringLiteral("radius2")] = lead->radius2;
    obj[QStringLiteral("angle")] = lead->angle;
    obj[QStringLiteral("spin")] = lead->spin;
    obj[QStringLiteral("pointer")] = lead->pointer;
    obj[QStringLiteral("is_middle")] = lead->is_middle;
    obj[QStringLiteral("type")] = lead->type;
    obj[QStringLiteral("locked")] = true;
    return obj;
}

void readLead(const QJsonObject &obj, KLead *lead)
{
    readDouble(obj, "x0", lead->x0);
    readDouble(obj, "y0", lead->y0);
    readDouble(obj, "x1", lead->x1);
    readDouble(obj, "y1", lead->y1);
    readDouble(obj, "x2", lead->x2);
    readDouble(obj, "y2", lead->y2);
    readDouble(obj, "x3", lead->x3);
    readDouble(obj, "y3", lead->y3);
    readDouble(obj, "xc", lead->xc);
    readDouble(obj, "yc", lead->yc);
    readInt(obj, "idx", lead->idx);
    readDouble(obj, "radius0", lead->radius0);
    readDouble(obj, "radiusc", lead->radiusc);
    readDouble(obj, "radius2", lead->radius2);
    readDouble(obj, "angle", lead->angle);
    readInt(obj, "spin", lead->spin);
    int pointer = lead->pointer;
    readInt(obj, "pointer", pointer);
    lead->setPointer(pointer, nullptr);
    readBool(obj, "is_middle", lead->is_middle);
    readInt(obj, "type", lead->type);
    readBool(obj, "locked", lead->locked);
}

void insertPoint(QJsonObject &obj, const char *x, const char *y, const X3Point &p)
{
    obj[QLatin1String(x)] = p.x;
    obj[QLatin1String(y)] = p.y;
}

void readPointXY(const QJsonObject &obj, const char *x, const char *y, X3Point &p)
{
    readDouble(obj, x, p.x);
    readDouble(obj, y, p.y);
}

QJsonObject segmentObject(const KImport2D *s)
{
    static const QJsonObject blank = keyedObject(
        {"action", "numline", "start_x", "start_y", "end_x", "end_y", "center_x", "center_y",
         "p1_x", "p1_y", "p2_x", "p2_y", "rx", "ry", "large_arc", "sweep", "angle_rotate", "spline"});
    QJsonObject obj(blank);
    obj[QStringLiteral("action")] = s->action;
    obj[QStringLiteral("numline")] = s->numline;
    insertPoint(obj, "start_x", "start_y", s->start);
    insertPoint(obj, "end_x", "end_y", s->end);
    insertPoint(obj, "center_x", "center_y", s->center);
    insertPoint(obj, "p1_x", "p1_y", s->p1);
    insertPoint(obj, "p2_x", "p2_y", s->p2);
    obj[QStringLiteral("rx")] = s->rx;
    obj[QStringLiteral("ry")] = s->ry;
    obj[QStringLiteral("large_arc")] = s->large_arc;
    obj[QStringLiteral("sweep")] = s->sweep;
    obj[QStringLiteral("angle_rotate")] = s->angle_rotate;
    obj[QStringLiteral("spline")] = s->spline != nullptr;
    if (const K3Spline *spline = s->spline) {
        obj.insert("spline_degree", spline->degree);
        obj.insert("spline_nknots", spline->nknots);
        obj.insert("spline_ncontrol", spline->ncontrol);
        obj.insert("spline_nfit", spline->nfit);
        obj.insert("spline_nb", spline->nb);
        obj.insert("spline_knotmax", spline->knotmax);
        obj.insert("spline_swap", spline->swap_flag);
        obj.insert("spline_control_list", pointArray(spline->control_list));
        obj.insert("spline_fit_list", pointArray(spline->fit_list));
        // Without its knots and weights a B-spline or rational spline would reload as a
        // different curve.
        obj.insert("spline_knots", numberArray(spline->knots));
        obj.insert("spline_weights", numberArray(spline->weights));
    }
    return obj;
}

// Each element of the array under `key` through `take`; nothing when the key holds no array.
template <typename Take> void readArray(const QJsonObject &obj, const char *key, Take take)
{
    const QJsonValue value = obj.value(QLatin1String(key));
    if (!value.isArray())
        return;
    const QJsonArray list = value.toArray();
    for (const QJsonValue &element : list)
        take(element);
}

// An element that is no object counts as an empty one, and so is dropped for its missing "x".
void readPointList(const QJsonObject &obj, const char *key, QVector<cavc_point> &points)
{
    readArray(obj, key, [&points](const QJsonValue &element) {
        cavc_point p{0.0, 0.0};
        if (readPoint(element.toObject(), "SPLINE-LOAD::missing coordinate", p))
            points.append(p);
    });
}

void readNumberList(const QJsonObject &obj, const char *key, QVector<double> &numbers)
{
    readArray(obj, key, [&numbers](const QJsonValue &element) {
        if (element.isDouble())
            numbers.append(element.toDouble());
    });
}

void readSegment(const QJsonObject &obj, KImport2D *s)
{
    readInt(obj, "action", s->action);
    readInt(obj, "numline", s->numline);
    readPointXY(obj, "start_x", "start_y", s->start);
    readPointXY(obj, "end_x", "end_y", s->end);
    readPointXY(obj, "center_x", "center_y", s->center);
    readPointXY(obj, "p1_x", "p1_y", s->p1);
    readPointXY(obj, "p2_x", "p2_y", s->p2);
    readDouble(obj, "rx", s->rx);
    readDouble(obj, "ry", s->ry);
    readInt(obj, "large_arc", s->large_arc);
    readInt(obj, "sweep", s->sweep);
    readDouble(obj, "angle_rotate", s->angle_rotate);
    const QJsonValue flag = obj.value(QLatin1String("spline"));
    if (!flag.isBool() || !flag.toBool())
        return;
    auto *spline = new K3Spline();
    s->spline = spline;
    readInt(obj, "spline_degree", spline->degree);
    readInt(obj, "spline_nknots", spline->nknots);
    readInt(obj, "spline_ncontrol", spline->ncontrol);
    readInt(obj, "spline_nfit", spline->nfit);
    readInt(obj, "spline_nb", spline->nb);
    readDouble(obj, "spline_knotmax", spline->knotmax);
    readInt(obj, "spline_swap", spline->swap_flag);
    readPointList(obj, "spline_control_list", spline->control_list);
    readPointList(obj, "spline_fit_list", spline->fit_list);
    readNumberList(obj, "spline_knots", spline->knots);
    readNumberList(obj, "spline_weights", spline->weights);
}

} // namespace

void KImportPart::jsonSave(QJsonArray &out, int &nextId, int parentId)
{
    if (!zelcnc)
        return;
    const int id = nextId;
    nextId = id + 1;

    QJsonObject obj;
    obj.insert("part_id", id);
    obj.insert("parent_id", parentId);
    obj.insert("path_id", path_id);
    obj.insert("closed", closed);
    obj.insert("layer", layer);
    obj.insert("layer_id", layer_id);
    obj.insert("external_count", external_count);
    obj.insert("cloclwise", clockwise);
    const int side = camCore().getIVariable(8751);
    const bool odd = (external_count % 2) != 0;
    obj.insert("external", (side == 0 && !odd) || (side != 0 && odd));
    obj.insert("x3pmin_x", x3pmin.x());
    obj.insert("x3pmin_y", x3pmin.y());
    obj.insert("x3pmax_x", x3pmax.x());
    obj.insert("x3pmax_y", x3pmax.y());
    obj.insert("out_paths", pathArray(OutContours));
    obj.insert("out_islands", pathArray(OutIslands));

    QJsonArray leadList;
    for (const KLead *lead : qAsConst(leads))
        leadList.append(leadObject(lead));
    obj.insert("leads", leadList);

    QJsonArray segments;
    if (import_2d) {
        for (const KImport2D *s : qAsConst(*import_2d))
            segments.append(segmentObject(s));
    }
    obj.insert("import_2d", segments);
    out.append(obj);

    if (children) {
        for (KImportPart *hole : qAsConst(*children))
            hole->jsonSave(out, nextId, id);
    }
}

int KImportPart::readFromJson(QJsonObject &obj)
{
    part_id = -1;
    clearContours();

    int parentId = 0;
    readInt(obj, "part_id", part_id);
    readInt(obj, "parent_id", parentId);
    readInt(obj, "path_id", path_id);
    readBool(obj, "closed", closed);
    const QJsonValue layerName = obj.value(QLatin1String("layer"));
    if (layerName.isString())
        layer = layerName.toString();
    else if (layerName.isDouble()) // never written so: no name can be taken from it
        layer.clear();
    readInt(obj, "layer_id", layer_id);
    readInt(obj, "external_count", external_count);
    readInt(obj, "cloclwise", clockwise);
    double x = x3pmin.x(), y = x3pmin.y();
    readDouble(obj, "x3pmin_x", x);
    readDouble(obj, "x3pmin_y", y);
    x3pmin = QPointF(x, y);
    x = x3pmax.x();
    y = x3pmax.y();
    readDouble(obj, "x3pmax_x", x);
    readDouble(obj, "x3pmax_y", y);
    x3pmax = QPointF(x, y);

    readPaths(obj, "out_paths", "OUT-PATH-LOAD::wrong path ID", OutContours);
    readPaths(obj, "out_islands", "OUT-ISLANDS-LOAD::wrong path ID", OutIslands);

    qDeleteAll(leads);
    leads.clear();
    const QJsonValue leadList = obj.value(QLatin1String("leads"));
    if (leadList.isArray()) {
        const QJsonArray list = leadList.toArray();
        for (const QJsonValue &element : list) {
            if (!element.isObject())
                continue;
            auto *lead = new KLead();
            leads.append(lead);
            readLead(element.toObject(), lead);
        }
    }

    if (!import_2d)
        import_2d = new QVector<KImport2D *>();
    qDeleteAll(*import_2d);
    import_2d->clear();
    const QJsonValue segments = obj.value(QLatin1String("import_2d"));
    if (segments.isArray()) {
        const QJsonArray list = segments.toArray();
        for (const QJsonValue &element : list) {
            if (!element.isObject())
                continue;
            auto *s = new KImport2D();
            import_2d->append(s);
            readSegment(element.toObject(), s);
        }
    }
    return parentId;
}

void KImportPart::validateSplines()
{
    const int count = import_2d ? import_2d->size() : 0;
    qDebug() << "KImportPart::validateSplines()" << count;
    for (int i = 0; i < count; ++i) {
        const KImport2D *s = import_2d->at(i);
        if (s->action != KImport2D::Spline || !s->spline || s->spline->control_list.isEmpty())
            continue;
        const cavc_point first = s->spline->control_list.first();
        const cavc_point last = s->spline->control_list.last();
        qDebug() << i << "VALIDATE-SPLINES::"
                 << std::fabs(s->start.y - first.y) + std::fabs(s->start.x - first.x)
                 << std::fabs(s->end.y - last.y) + std::fabs(s->end.x - last.x);
    }
}

void KImportPart::validateSpline()
{
    if (!import_2d)
        return;
    for (const KImport2D *s : qAsConst(*import_2d)) {
        if (s->action != KImport2D::Spline || !s->spline || s->spline->control_list.isEmpty())
            continue;
        const cavc_point first = s->spline->control_list.first();
        const cavc_point last = s->spline->control_list.last();
        const double dx0 = s->start.x - first.x;
        const double dy0 = s->start.y - first.y;
        const double dx1 = s->end.x - last.x;
        const double dy1 = s->end.y - last.y;
        qDebug() << "##CHECK-SPLINE::" << dx0 << dy0 << dx1 << dy1;
        if (std::fabs(dx0) + std::fabs(dy0) + std::fabs(dx1) + std::fabs(dy1) > 0.001)
            qDebug() << "##SPLINE-CONTROLE::" << first.x << first.y << ">>>" << last.x << last.y;
    }
}

X3Point KImportPart::getMidPoint() const
{
    if (!import_2d || import_2d->isEmpty())
        return X3Point();
    const KImport2D *s = import_2d->at(import_2d->size() / 2);
    if (s->action <= KImport2D::ArcCounterClockwise)
        return s->start;
    X3Point p;
    if (s->spline && !s->spline->control_list.isEmpty()) {
        p.x = s->spline->control_list.first().x;
        p.y = s->spline->control_list.first().y;
    }
    return p;
}
