/*
 * Reads the property tree into the tube part, the two end records and the list of cutouts.
 * parseTube walks the nodes by name and passes the items to the three store methods, which pick a
 * field by parameter id; unknown ids are logged and change nothing. The cutout list is rebuilt on
 * each call with a root, whereas most fields of the part keep their last value when the tree has
 * no item for them.
 */
#include <tube/solid/tubemodel3d.h>

#include <cam/kimportpart.h>
#include <core/numeric.h>
#include <tube/model/cad3d_properties_t.h>
#include <tube/model/cutout_configuration_t.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubelogging.h>
#include <tube/model/tubemodel.h>

#include <climits>
#include <cmath>

namespace {

// Toward zero, saturating at the ends of the int range; NaN gives 0.
int truncated(double value)
{
    // The limits are tested before the cast, since casting a double outside the int range is
    // undefined in C++. So 1e12 gives INT_MAX and -2.7 gives -2.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

// The most repetitions an array cutout takes; a larger count is brought down to it, so that a
// mistyped count cannot make millions of openings.
constexpr int maxArrayNumber = 10000;

} // namespace

// The parameter ids of the property tree, by node: the root ("Main"), the ends ("Left End",
// "Right End") and the cutouts (the children of "Cutouts"). Rounded values go through iround
// (half away from zero), truncated ones toward zero.

void TubeModel3D::storeRootItem(const cad3d_propertes_item_t &item)
{
    KPart3d &part = *tubePart;
    switch (item.type) {
    case 1: part.tubeType = iround(item.value); break;
    case 2: part.diameter = item.value; break;
    case 3: part.thickness = item.value; break;
    case 4: part.length = item.value; break;
    case 5: part.width = item.value; break;
    case 6: part.height = item.value; break;
    case 7: part.cornerRadius = item.value; break;
    case 39: part.name = item.text_value; break;
    default: qCDebug(lcTube) << "parseTube::NEED==HANDLE==" << item.type; break;
    }
}

// Weld preparation, bevel angle and contour base are kept twice, in the part and in the record of
// the end; both have to be written together or they drift apart. The other ids go to the part
// alone.
void TubeModel3D::storeEndItem(const cad3d_propertes_item_t &item, bool left)
{
    KPart3d &part = *tubePart;
    cutout_configuration_t &end = left ? LeftEndData : RightEndData;
    switch (item.type) {
    case 28: (left ? part.leftCutType : part.rightCutType) = iround(item.value); break;
    case 29:
        (left ? part.leftConnectionDiameter : part.rightConnectionDiameter) = item.value;
        break;
    case 30: (left ? part.leftConnectionAngle : part.rightConnectionAngle) = item.value; break;
    case 31: (left ? part.leftRotationAngle : part.rightRotationAngle) = item.value; break;
    case 32:
        (left ? part.leftWeldPreparation : part.rightWeldPreparation) = iround(item.value);
        end.weldPreparation = iround(item.value);
        break;
    case 33:
        (left ? part.leftBevelAngle : part.rightBevelAngle) = item.value;
        end.bevelAngle = item.value;
        break;
    case 38:
        (left ? part.leftContourBase : part.rightContourBase) = truncated(item.value);
        end.contourBase = truncated(item.value);
        break;
    default:
        qCDebug(lcTube) << (left ? "END1====Unknown==param:" : "END2====Unknown==param:")
                        << item.type;
        break;
    }
}

void TubeModel3D::storeCutoutItem(cutout_configuration_t &cfg,
                                  const cad3d_propertes_item_t &item, cad3d_properties_t *node)
{
    switch (item.type) {
    case 9: cfg.type = iround(item.value); break;
    case 10: cfg.weldPreparation = iround(item.value); break;
    case 11: cfg.bevelAngle = item.value; break;
    case 12: cfg.connectionAngle = item.value; break;
    case 13: cfg.diameter = item.value; break;
    case 14: cfg.width = item.value; break;
    case 15: cfg.height = item.value; break;
    case 16: cfg.cornerRadius = item.value; break;
    case 17: cfg.rotationAngle = item.value; break;
    case 18: cfg.positionAngle = item.value; break;
    case 19: cfg.depth = iround(item.value); break;
    case 20: cfg.depthValue = item.value; break;
    case 21: cfg.positionX = item.value; break;
    case 22: cfg.distanceFromCenter = item.value; break;
    case 23: cfg.array = truncated(item.value); break;
    case 24: cfg.arrayNumber = truncated(item.value); break;
    case 25: cfg.offsetX = item.value; break;
    case 26: cfg.offsetY = item.value; break;
    case 27: cfg.arrayAngle = item.value; break;
    // The outlines come from the node, not from the item's value. Without this id the record gets
    // no copies, even when the node has drawn outlines. Meeting the id twice does no harm, as
    // fillCustomCutout frees the first set.
    case 34:
        cfg.custom = truncated(item.value);
        fillCustomCutout(&cfg, node);
        break;
    case 35: cfg.lengthX = item.value; break;
    case 36: cfg.contourBase = iround(item.value); break;
    case 37: cfg.motionStrategy = iround(item.value); break;
    default:
        qCDebug(lcTube) << "CUTOUT====Unknown==param:" << item.type << item.value;
        break;
    }
}

// A null root leaves the part and the cutouts as they are. Children are told apart by their exact
// names, and those with other names are passed over.
void TubeModel3D::parseTube(cad3d_properties_t *root)
{
    if (!root)
        return;
    KPart3d &part = *tubePart;
    // Angles missing from the tree must mean a straight end, so they are reset before the items
    // are read; otherwise a slant from the last parse would stay.
    part.leftConnectionAngle = 90.0;
    part.rightConnectionAngle = 90.0;
    part.leftRotationAngle = 0.0;
    part.rightRotationAngle = 0.0;
    for (const cad3d_propertes_item_t &item : qAsConst(root->list))
        storeRootItem(item);

    // The records dropped take their drawn copies with them.
    for (const cutout_configuration_t &old : qAsConst(CutoutsData))
        qDeleteAll(old.customParts);
    // Clearing the list does not free what its raw pointers refer to, so it has to follow the loop
    // that deletes the copies.
    CutoutsData.clear();
    for (cad3d_properties_t &child : root->children) {
        if (child.name == QLatin1String("Left End")) {
            for (const cad3d_propertes_item_t &item : qAsConst(child.list))
                storeEndItem(item, true);
        } else if (child.name == QLatin1String("Right End")) {
            for (const cad3d_propertes_item_t &item : qAsConst(child.list))
                storeEndItem(item, false);
        } else if (child.name == QLatin1String("Cutouts")) {
            for (cad3d_properties_t &node : child.children) {
                // A fresh record per node, so that nothing carries over from the cutout before it.
                cutout_configuration_t cfg;
                for (const cad3d_propertes_item_t &item : qAsConst(node.list))
                    storeCutoutItem(cfg, item, &node);
                // Tested after all items are stored, because the array flag and the count may come
                // in either order. The count is left alone without an array, where it is not used.
                if (cfg.array != 0 && cfg.arrayNumber > maxArrayNumber) {
                    qCDebug(lcTube) << "parseTube::ARRAY_NUMBER_TOO_LARGE::" << cfg.arrayNumber
                                    << "taken as" << maxArrayNumber;
                    cfg.arrayNumber = maxArrayNumber;
                }
                cfg.cutouts.clear();
                // Depth 1 goes through the tube and so opens two walls. With the count limited,
                // the product below is at most 10000 * 2 = 20000 entries and cannot overflow.
                const int walls = cfg.depth == 1 ? 2 : 1;
                // Three repetitions of a through cutout give six entries. A negative count in an
                // array gives none, which keeps resize from getting a negative size.
                const int repetitions = cfg.array == 0 ? 1 : qMax(cfg.arrayNumber, 0);
                cfg.cutouts.resize(repetitions * walls);
                CutoutsData.append(cfg);
            }
        }
    }
}
