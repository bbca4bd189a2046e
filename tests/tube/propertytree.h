#pragma once

#include <tube/model/cad3d_properties_t.h>
#include <tube/model/cad3dparameter.h>

#include <QString>
#include <QVector>

// A parameter of a tube project node with its code's caption, and a node of the tree.
inline cad3d_propertes_item_t treeItem(int id, double value, const QString &text = QString())
{
    cad3d_propertes_item_t item;
    item.type = id;
    item.name = Cad3dParameter::caption(id);
    item.value = value;
    item.text_value = text;
    return item;
}

inline cad3d_properties_t treeNode(const QString &name, QVector<cad3d_propertes_item_t> items = {},
                                   QVector<cad3d_properties_t> children = {})
{
    cad3d_properties_t node;
    node.name = name;
    node.list = items;
    node.children = children;
    return node;
}
