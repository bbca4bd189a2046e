/*
 * Defines the program-wide CAD tables; the angle and channel tables are filled during static
 * initialisation, the others start empty.
 */
#include <tube/model/aiscangle_t.h>
#include <tube/model/aiscchannel_t.h>
#include <tube/model/aisctube_t.h>
#include <tube/model/aiscw_t.h>
#include <tube/model/cad3d_nesting_item_t.h>

QVector<AiscW_t> g_aisc_w_shapes;
QVector<AiscTube_t> g_aisc_tubes;
QVector<AiscAngle_t> g_aisc_angles = aiscAngleTable();
QVector<AiscChannel_t> g_aisc_channels = aiscChannelTable();
QVector<cad3d_nesting_item_t> NestingList;
