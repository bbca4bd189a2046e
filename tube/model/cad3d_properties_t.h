#pragma once

#include <tube/model/cad3d_propertes_item_t.h>

#include <QSharedPointer>
#include <QString>
#include <QVector>

class KImportPart;
class QTreeWidgetItem;

// cad3d_properties_t: one node of the tube part's property tree: the root, its sections
// "Left End", "Right End", "Cutouts" and "Branches", and the cutouts below "Cutouts" (three
// levels; the project file holds no more). A copy copies the subtree and the parameters by
// value and shares the drawn parts; neither a copy nor the destructor touches the tree row.
// GUI thread.
struct cad3d_properties_t {
    QString name;
    // The node's row in the tube CAD screen's project tree; not owned.
    QTreeWidgetItem *tree_item = nullptr;
    QVector<cad3d_properties_t> children;
    QVector<cad3d_propertes_item_t> list;
    // The drawn parts of a custom cutout (cutout nodes only). Copies of the node (the nesting
    // list's entries, the screen's copy while cutouts are removed) share them; the last node
    // that holds a part deletes it.
    QVector<QSharedPointer<KImportPart>> custom_cutouts;
};

// Empties a node: every child cleared, then all children removed, the parameters removed and
// the name emptied. The node's own tree row and drawn parts stay; the children's drawn parts
// go with the children (deleted unless another copy still holds them).
void clearCadProperties(cad3d_properties_t *node);
