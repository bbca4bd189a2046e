/*
 * Builds the default project tree and converts a project, meaning the tree plus the step settings,
 * to and from indented JSON text. Writing descends one level per function, from the root through
 * sectionObject to grandchildObject. Reading mirrors this through readSection, so a key renamed on
 * one side has to be renamed on the other. Nodes below a section's children are neither written
 * nor read. Reading gathers its results in locals and hands them over at the end. To save, a
 * caller first makes the text and then writes it, while loading does both in one call.
 */
#include <tube/model/cad3dproject.h>

#include <cam/kimportpart.h>
#include <core/fileutils.h>
#include <core/numeric.h>
#include <core/tubesettings.h>
#include <tube/model/cad3d_nesting_item_t.h>
#include <tube/model/cad3dparameter.h>
#include <tube/model/tubelogging.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace
{

using P = Cad3dParameter;

// The identifier the first drawn part of a cutout is written with; the next ones count up.
constexpr int CustomCutoutId = 6666000;

// The caption is looked up from the code, so trees built in memory carry captions without the
// caller naming them. Items read from a file keep the file's name text instead; readParameters
// doesn't look captions up.
cad3d_propertes_item_t parameter(int code, double value = 0.0)
{
    cad3d_propertes_item_t item;
    item.type = code;
    item.name = Cad3dParameter::caption(code);
    item.value = value;
    return item;
}

cad3d_properties_t section(const QString &name, QVector<cad3d_propertes_item_t> list = {})
{
    cad3d_properties_t node;
    node.name = name;
    node.list = std::move(list);
    return node;
}

// Both ends are built from this list, so they start identical. The zeros select the first option
// of each choice: a flat end, no weld and the external contour base.
QVector<cad3d_propertes_item_t> endParameters()
{
    return {parameter(P::tube_end_type), parameter(P::tube_end_connection_diameter),
            parameter(P::tube_end_connection_angle), parameter(P::tube_end_rotation_angle),
            parameter(P::tube_end_weld), parameter(P::tube_end_contour_base),
            parameter(P::tube_end_bevel_angle)};
}

// Used for the root, the sections and their children, so a parameter has the same form at each
// level. The list order becomes the array order, and readParameters restores it.
QJsonArray parameterArray(const QVector<cad3d_propertes_item_t> &list)
{
    QJsonArray array;
    for (const cad3d_propertes_item_t &item : list) {
        QJsonObject obj;
        obj.insert(QStringLiteral("name"), item.name);
        obj.insert(QStringLiteral("type"), item.type);
        obj.insert(QStringLiteral("value"), item.value);
        // The key is left out when there is no text. On reading, a missing key leaves the new
        // item's text_value as constructed, so the two sides agree.
        if (!item.text_value.isEmpty())
            obj.insert(QStringLiteral("text_value"), item.text_value);
        array.append(obj);
    }
    return array;
}

// The lowest level that is written: the node's own children are ignored here.
QJsonObject grandchildObject(const cad3d_properties_t &node)
{
    QJsonObject obj;
    obj.insert(QStringLiteral("name"), node.name);
    obj.insert(QStringLiteral("parameters"), parameterArray(node.list));
    // The test is case-sensitive and includes the space and the number sign: "Cutout #3" passes,
    // while "Cutouts" and "cutout #3" don't. A node must keep this prefix for its drawn parts to
    // reach the file.
    if (node.name.startsWith(QLatin1String("Cutout #")) && !node.custom_cutouts.isEmpty()) {
        QJsonArray parts;
        for (int i = 0; i < node.custom_cutouts.size(); ++i) {
            const QSharedPointer<KImportPart> &part = node.custom_cutouts.at(i);
            // A null part is skipped but still uses up its index. With parts 0 and 2 set and part
            // 1 null, the identifiers are 6666000 and 6666002.
            if (!part)
                continue;
            // The writer gets a variable of its own, so nothing it does to the counter can disturb
            // the loop index.
            int counter = i;
            part->jsonSave(parts, counter, CustomCutoutId + i);
        }
        obj.insert(QStringLiteral("custom-cutouts"), parts);
    }
    return obj;
}

QJsonObject sectionObject(const cad3d_properties_t &node)
{
    QJsonObject obj;
    // Outer blanks go and inner runs shrink to one space, so "  Left   End " is written as "Left
    // End". The names of the children are written as they are.
    obj.insert(QStringLiteral("section-name"), node.name.simplified());
    obj.insert(QStringLiteral("section-list"), parameterArray(node.list));
    QJsonArray grandchildren;
    for (const cad3d_properties_t &child : node.children)
        grandchildren.append(grandchildObject(child));
    // The key holds the child nodes, each with a name and parameters of its own. The section's own
    // parameters are under "section-list".
    obj.insert(QStringLiteral("section-parameters"), grandchildren);
    return obj;
}

QJsonArray nestingArray(const QVector<cad3d_nesting_item_t> &nesting)
{
    QJsonArray array;
    for (const cad3d_nesting_item_t &entry : nesting) {
        QJsonObject obj;
        obj.insert(QStringLiteral("qty"), entry.qty);
        obj.insert(QStringLiteral("type"), entry.type);
        obj.insert(QStringLiteral("filename"), entry.filename);
        // The nesting panel shows an entry by its file name.
        obj.insert(QStringLiteral("name"), entry.filename);
        array.append(obj);
    }
    return array;
}

// The readers below set their target only when the key holds a value of its JSON type.
void readString(const QJsonObject &obj, const char *key, QString &target)
{
    // A missing key yields an undefined value and an explicit null a null one. Both fail the type
    // test, so the target keeps what it held.
    const QJsonValue v = obj.value(QLatin1String(key));
    if (v.isString())
        target = v.toString();
}

void readDouble(const QJsonObject &obj, const char *key, double &target)
{
    const QJsonValue v = obj.value(QLatin1String(key));
    if (v.isDouble())
        target = v.toDouble();
}

void readInt(const QJsonObject &obj, const char *key, int &target)
{
    // Qt reports whole JSON numbers as doubles too, so this one test covers both.
    // QJsonValue::toInt would fall back to its default for a number with a fraction; going through
    // iround takes such a number as well.
    const QJsonValue v = obj.value(QLatin1String(key));
    if (v.isDouble())
        target = iround(v.toDouble());
}

// The objects of the array under `key`; none when the key holds no array.
QVector<QJsonObject> objectsOf(const QJsonObject &obj, const char *key)
{
    QVector<QJsonObject> objects;
    // toArray gives an empty array for a missing key or another type, so the loop needs no
    // separate check.
    const QJsonArray array = obj.value(QLatin1String(key)).toArray();
    for (const QJsonValue &element : array) {
        if (element.isObject())
            objects.append(element.toObject());
    }
    return objects;
}

QVector<cad3d_propertes_item_t> readParameters(const QJsonObject &obj, const char *key)
{
    QVector<cad3d_propertes_item_t> list;
    for (const QJsonObject &element : objectsOf(obj, key)) {
        // An item is appended for each object, even one with no usable key, and an unknown code is
        // kept as read. The item count therefore equals the number of objects in the array.
        cad3d_propertes_item_t item;
        readString(element, "name", item.name);
        readInt(element, "type", item.type);
        readDouble(element, "value", item.value);
        readString(element, "text_value", item.text_value);
        list.append(item);
    }
    return list;
}

// The drawn parts of a node: each object one part, numbered by its place in the array.
QVector<QSharedPointer<KImportPart>> readCustomCutouts(const QJsonObject &obj)
{
    QVector<QSharedPointer<KImportPart>> parts;
    const QJsonArray array = obj.value(QLatin1String("custom-cutouts")).toArray();
    // The index counts skipped elements too: an array of object, number, object gives parts made
    // with 0 and 2.
    for (int i = 0; i < array.size(); ++i) {
        if (!array.at(i).isObject())
            continue;
        QJsonObject element = array.at(i).toObject();
        // The shared pointer owns the part. Copies of the node share it, and the last one to go
        // frees it.
        QSharedPointer<KImportPart> part(new KImportPart(i, QStringLiteral("custom-cutout")));
        part->readFromJson(element);
        parts.append(part);
    }
    return parts;
}

// Inverse of sectionObject. Drawn parts are read for any child that has them, whatever its name;
// the name prefix matters only when writing.
cad3d_properties_t readSection(const QJsonObject &obj)
{
    cad3d_properties_t node;
    readString(obj, "section-name", node.name);
    node.list = readParameters(obj, "section-list");
    for (const QJsonObject &element : objectsOf(obj, "section-parameters")) {
        cad3d_properties_t child;
        readString(element, "name", child.name);
        child.list = readParameters(element, "parameters");
        child.custom_cutouts = readCustomCutouts(element);
        node.children.append(child);
    }
    return node;
}

} // namespace

cad3d_properties_t cad3dNewProject()
{
    // Starts as a round tube of diameter 4 with a 0.1 wall and a length of 20. Width, height and
    // corner radius are filled in as well, so a change to a rectangular profile finds sizes in
    // place.
    cad3d_properties_t root = section(
        QStringLiteral("Main"),
        {parameter(P::tube_name), parameter(P::tube_type, 0.0), parameter(P::tube_diameter, 4.0),
         parameter(P::tube_thickness, 0.1), parameter(P::tube_length, 20.0),
         parameter(P::tube_width, 4.0), parameter(P::tube_height, 4.0),
         parameter(P::tube_corner_radius, 0.2)});
    root.children = {section(QStringLiteral("Left End"), endParameters()),
                     section(QStringLiteral("Right End"), endParameters()),
                     section(QStringLiteral("Cutouts")), section(QStringLiteral("Branches"))};
    return root;
}

QVector<cad3d_propertes_item_t> cad3dNewCutoutParameters()
{
    // Parameters without a value start at 0, which selects a round hole through the top wall only,
    // external base, rotating strategy, no array and no weld. The order doesn't follow the numeric
    // codes, so a parameter has to be found by its type and not by its position.
    return {parameter(P::tube_cutout),
            parameter(P::tube_cutout_connection_angle, 90.0),
            parameter(P::tube_cutout_custom),
            parameter(P::tube_cutout_length_x, 1.0),
            parameter(P::tube_cutout_diameter, 1.0),
            parameter(P::tube_cutout_width, 1.0),
            parameter(P::tube_cutout_height, 1.0),
            parameter(P::tube_cutout_corner_radius, 0.2),
            parameter(P::tube_cutout_rotation_angle),
            parameter(P::tube_cutout_depth),
            parameter(P::tube_cutout_depth_value),
            parameter(P::tube_cutout_position_x),
            parameter(P::tube_cutout_distance_from_center),
            parameter(P::tube_cutout_position_angle),
            parameter(P::tube_cutout_base),
            parameter(P::tube_cutout_strategy),
            parameter(P::tube_cutout_array),
            parameter(P::tube_cutout_array_number),
            parameter(P::tube_cutout_offset_x),
            parameter(P::tube_cutout_offset_y),
            parameter(P::tube_cutout_array_angle),
            parameter(P::tube_cutout_weld),
            parameter(P::tube_cutout_bevel_angle)};
}

QByteArray cad3dProjectToJson(const cad3d_properties_t &root, const step_cfg_t &step,
                              bool isNesting, const QVector<cad3d_nesting_item_t> &nesting)
{
    QJsonObject obj;
    obj.insert(QStringLiteral("name"), root.name.simplified());
    obj.insert(QStringLiteral("step_name"), step.StepName);
    obj.insert(QStringLiteral("step_cfg_toggle_x"), step.ToggleX);
    obj.insert(QStringLiteral("step_cfg_toggle_y"), step.ToggleY);
    obj.insert(QStringLiteral("step_cfg_toggle_z"), step.ToggleZ);
    obj.insert(QStringLiteral("step_size_a"), step.SizeA);
    obj.insert(QStringLiteral("step_size_b"), step.SizeB);
    obj.insert(QStringLiteral("step_corner_radius"), step.CornerRadius);
    obj.insert(QStringLiteral("step_thickness"), step.Thickness);
    obj.insert(QStringLiteral("step_diameter"), step.Diameter);
    // The integer flag is written as a JSON boolean because the reader accepts nothing else: a
    // number here would be read back as 0.
    obj.insert(QStringLiteral("step_is_step"), step.IsStep != 0);
    obj.insert(QStringLiteral("step_shape"), step.Shape);
    obj.insert(QStringLiteral("is_nesting"), isNesting);
    if (isNesting)
        obj.insert(QStringLiteral("nesting"), nestingArray(nesting));
    obj.insert(QStringLiteral("list"), parameterArray(root.list));
    QJsonArray sections;
    for (const cad3d_properties_t &child : root.children)
        sections.append(sectionObject(child));
    obj.insert(QStringLiteral("sections"), sections);
    // QJsonObject keeps its keys sorted, so the order of the inserts above has no effect on the
    // text. The order inside the arrays does.
    return QJsonDocument(obj).toJson(QJsonDocument::Indented);
}

void cad3dProjectFromJson(const QByteArray &text, cad3d_properties_t &root, step_cfg_t &step)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    // A parse failure gives a null document, which also ends up as an empty object. Reading then
    // carries on: the root becomes "Main Tube" without parameters or sections, the step's IsStep
    // becomes 0 and its other fields keep their values.
    const QJsonObject obj = doc.isObject() ? doc.object() : QJsonObject();

    // Starts from the caller's values so that keys missing from the file leave them unchanged.
    step_cfg_t loaded = step;
    readString(obj, "step_name", loaded.StepName);
    readInt(obj, "step_cfg_toggle_x", loaded.ToggleX);
    readInt(obj, "step_cfg_toggle_y", loaded.ToggleY);
    readInt(obj, "step_cfg_toggle_z", loaded.ToggleZ);
    readDouble(obj, "step_size_a", loaded.SizeA);
    readDouble(obj, "step_size_b", loaded.SizeB);
    readDouble(obj, "step_corner_radius", loaded.CornerRadius);
    readDouble(obj, "step_thickness", loaded.Thickness);
    readDouble(obj, "step_diameter", loaded.Diameter);
    const QJsonValue isStep = obj.value(QLatin1String("step_is_step"));
    // Unlike the reads around it, this one assigns in any case. A numeric 1 is not a boolean and
    // gives 0.
    loaded.IsStep = isStep.isBool() && isStep.toBool() ? 1 : 0;
    readInt(obj, "step_shape", loaded.Shape);

    const QVector<cad3d_propertes_item_t> list = readParameters(obj, "list");
    QVector<cad3d_properties_t> sections;
    for (const QJsonObject &element : objectsOf(obj, "sections"))
        sections.append(readSection(element));

    // The clear has to come before the assignments, as it works on the same record and would
    // otherwise take the new content with it.
    clearCadProperties(&root);
    root.name = QStringLiteral("Main Tube");
    root.list = list;
    root.children = sections;
    step = loaded;
}

QString cad3dProjectFileName(const QString &name)
{
    const QString extension = QStringLiteral(".pipe3d");
    // "part" gives "part.pipe3d" and "part.pipe3d" stays as it is, but "part.PIPE3D" becomes
    // "part.PIPE3D.pipe3d". An empty name gives just ".pipe3d".
    return name.endsWith(extension) ? name : name + extension;
}

bool cad3dProjectSave(const QString &path, const QByteArray &text)
{
    QString error;
    // The reason for a failure goes to the log only; the caller learns no more than false.
    if (!replaceFileWhole(path, text, &error)) {
        qCWarning(lcTube) << "Couldn't open save file." << path << error;
        return false;
    }
    return true;
}

bool cad3dProjectLoad(const QString &path, cad3d_properties_t &root, step_cfg_t &step)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcTube) << "Couldn't open project backup file:" << path;
        return false;
    }
    // The return value reports only that the file opened. Content that is no JSON object also
    // returns true and leaves the empty project described in cad3dProjectFromJson.
    cad3dProjectFromJson(file.readAll(), root, step);
    return true;
}
