/*
 * Nulls every widget pointer, since copying a record with uninitialised pointers would spread
 * garbage through the list.
 */
#include <settings/ctoolviewitem.h>

CToolViewItem::CToolViewItem()
    : length(nullptr), diameter(nullptr), offsetX(nullptr), offsetY(nullptr), offsetC(nullptr),
      plusX(nullptr), plusY(nullptr), plusZ(nullptr), correctionX(nullptr), correctionZ(nullptr),
      label(nullptr), tool(-1), button(nullptr)
{
}
