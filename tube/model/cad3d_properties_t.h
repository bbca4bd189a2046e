#pragma once

#include <tube/model/cad3d_propertes_item_t.h>

#include <QString>
#include <QVector>

class KImportPart;
class QTreeWidgetItem;

// cad3d_properties_t: one node of the tube part's property tree: the root "Main", its sections
// "Left End", "Right End", "Cutouts" and "Branches", and the cutouts below "Cutouts". A copy
// copies the subtree and the parameters and shares the drawn parts' pointers; neither a copy
// nor the destructor frees the drawn parts or the tree row. GUI thread.
struct cad3d_properties_t {
    QString name;
    // The node's row in the tube CAD screen's project tree; not owned.
    QTreeWidgetItem *tree_item = nullptr;
    QVector<cad3d_properties_t> children;
    QVector<cad3d_propertes_item_t> list;
    // The drawn parts of a custom cutout (cutout nodes only), owned by the node: the operation
    // that replaces them deletes the old ones.
    QVector<KImportPart *> custom_cutouts;
};
