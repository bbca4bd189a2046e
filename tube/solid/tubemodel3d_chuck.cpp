#include <tube/solid/tubemodel3d.h>

#include <core/tubesettings.h>
#include <tube/solid/steploader.h>
#include <tube/solid/tubedisplaysink.h>

#include <gp_Ax1.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>

namespace
{

// The chuck drawn at this fraction of the model's size.
constexpr double ChuckScale = 0.04;
// Its gap from the end of the stock.
constexpr double ChuckGap = 10.0;

} // namespace

void TubeModel3D::showChuck(double start, double end)
{
    if (showCutouts || ChuckShape.IsNull())
        return;
    TopoDS_Shape chuck = scale0Shape(ChuckShape, ChuckScale);
    const gp_Ax1 zAxis(gp_Pnt(0.0, 0.0, 0.0), gp_Dir(0.0, 0.0, 1.0));
    const int along = cad3d_settings.tube_pipe_orientation;
    const int side = cad3d_settings.tube_chuck_position;
    if (along == 1 && side == 1) {
        chuck = translateShape(rotateShape(chuck, zAxis, M_PI / 2), gp_Vec(end + ChuckGap, 0, 0));
    } else if (along == 1 && side == 2) {
        chuck = translateShape(rotateShape(chuck, zAxis, -M_PI / 2),
                               gp_Vec(start - ChuckGap, 0, 0));
    } else if (along == 2 && side == 1) {
        chuck = translateShape(rotateShape(chuck, zAxis, M_PI), gp_Vec(0, end + ChuckGap, 0));
    } else if (along == 2 && side == 2) {
        chuck = translateShape(chuck, gp_Vec(0, start - ChuckGap, 0));
    }
    if (!sink)
        return;
    TubeDisplayStyle style;
    style.colour = static_cast<Quantity_NameOfColor>(301);
    style.material = static_cast<Graphic3d_NameOfMaterial>(8);
    style.transparency = 0.0;
    style.displayMode = 1;
    sink->displayShape(chuck, style);
}

TopoDS_Shape TubeModel3D::loadSTEPR(const QString &name)
{
    return readStepResource(name);
}
