/*
 * Empties a property node depth first, so grandchildren are cleared before their parents are
 * removed.
 */
#include <tube/model/cad3d_properties_t.h>

void clearCadProperties(cad3d_properties_t *node)
{
    if (!node)
        return;
    for (cad3d_properties_t &child : node->children)
        clearCadProperties(&child);
    node->children.clear();
    node->list.clear();
    node->name.clear();
}
