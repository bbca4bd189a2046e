/*
 * Defines the single instances of the shared tube model globals.
 */
#include <tube/model/tubemodel.h>

TopoDS_Shape TubeShape;
cutout_configuration_t LeftEndData;
cutout_configuration_t RightEndData;
QVector<cutout_configuration_t> CutoutsData;
QVector<channel_plane_t> ChannelPlanes;
