/*
 * Sizes a copy of the chuck model to the stock, turns its back away from the stock, moves it past
 * the chosen end and hands it to the sink. ChuckShape itself stays as loaded, so each call starts
 * from the full-size model.
 */
#include <tube/solid/tubemodel3d.h>

#include <core/tubesettings.h>
#include <tube/solid/steploader.h>
#include <tube/solid/tubedisplaysink.h>

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <gp_Ax1.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>

namespace
{

// The chuck drawn at this fraction of the model's size, and its gap from the end of the stock,
// for a stock of this section; a larger or smaller stock has a chuck to its size.
constexpr double ChuckScale = 0.04;
constexpr double ChuckGap = 10.0;
constexpr double ChuckSection = 4.0;

} // namespace

double TubeModel3D::acrossX(const TopoDS_Shape &shape)
{
    if (shape.IsNull())
        return 0.0;
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    // Bnd_Box::Get throws on a void box, so a shape without geometry leaves before it.
    if (box.IsVoid())
        return 0.0;
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    box.Get(x0, y0, z0, x1, y1, z1);
    return std::max(y1 - y0, z1 - z0);
}

void TubeModel3D::showChuck(double start, double end, double across)
{
    if (showCutouts || ChuckShape.IsNull())
        return;
    // A section of 8 gives size 2, so the model is drawn at 0.08 and stands 20 from the stock.
    const double size = across > 0.0 ? across / ChuckSection : 1.0;
    const double gap = ChuckGap * size;
    // Scaling is about the origin, so it comes before the move; afterwards it would shrink the
    // distance to the stock too.
    TopoDS_Shape chuck = scale0Shape(ChuckShape, ChuckScale * size);
    const gp_Ax1 zAxis(gp_Pnt(0.0, 0.0, 0.0), gp_Dir(0.0, 0.0, 1.0));
    const int along = cad3d_settings.tube_pipe_orientation;
    const int side = cad3d_settings.tube_chuck_position;
    if (along == 1 && side == 1) {
        // The model's body runs along -Y. This turn takes -Y to +X, so the jaws face back to the
        // stock; the turn by -M_PI / 2 below takes it to -X.
        chuck = translateShape(rotateShape(chuck, zAxis, M_PI / 2), gp_Vec(end + gap, 0, 0));
    } else if (along == 1 && side == 2) {
        chuck = translateShape(rotateShape(chuck, zAxis, -M_PI / 2),
                               gp_Vec(start - gap, 0, 0));
    } else if (along == 2 && side == 1) {
        chuck = translateShape(rotateShape(chuck, zAxis, M_PI), gp_Vec(0, end + gap, 0));
    } else if (along == 2 && side == 2) {
        chuck = translateShape(chuck, gp_Vec(0, start - gap, 0));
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
