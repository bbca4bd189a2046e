#include <tube/solid/tubemodel3d.h>

// The end cuts and the cutouts. Not yet: the ends stay straight and no cutout is cut, so
// that a rebuild hands the profile solid on unchanged.

void TubeModel3D::cutEnd1(TopoDS_Shape &)
{
}

void TubeModel3D::cutEnd2(TopoDS_Shape &)
{
}

void TubeModel3D::addCutout(TopoDS_Shape &, cutout_configuration_t *)
{
}
