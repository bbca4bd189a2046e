#include <tube/solid/tubemodel3d.h>

#include <tube/model/tubelogging.h>

// The imported model's alignment with the tube axis. Not yet: the solid stays as it is.
void TubeModel3D::alignStepShape(TopoDS_Shape &)
{
    qCDebug(lcTube) << "alignStepShape::NOT_ALIGNED: the imported model is kept as it is";
}
