// Writes our accessory models of the tube views as STEP files into a folder (the one argument):
// "chuck.step", "nozzle.step", "body1.step" and "body2.step", in inches. Run by hand when a
// model changes; the files are kept in resources/art/step/.
//
//   ninja -C build zel_make_step_models && build/tube/solid/tools/zel_make_step_models resources/art/step

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Writer.hxx>
#include <TopoDS_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>

#include <cstdio>
#include <string>

namespace
{

// The chuck, 25 times the size it is shown at: a disc of diameter 250 along -Y from y = 0 with a
// hub behind it, and three jaws on its face (y 0 to 30) around the bore.
TopoDS_Shape chuck()
{
    TopoDS_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    const gp_Dir minusY(0, -1, 0);
    builder.Add(compound, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), minusY), 125, 80).Shape());
    builder.Add(compound,
                BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, -80, 0), minusY), 70, 60).Shape());
    builder.Add(compound, BRepPrimAPI_MakeBox(gp_Pnt(-12, 0, 30), gp_Pnt(12, 30, 110)).Shape());
    builder.Add(compound, BRepPrimAPI_MakeBox(gp_Pnt(-12, 0, -110), gp_Pnt(12, 30, -30)).Shape());
    builder.Add(compound, BRepPrimAPI_MakeBox(gp_Pnt(30, 0, -12), gp_Pnt(110, 30, 12)).Shape());
    return compound;
}

// The torch along +Z from its tip at the origin: the nozzle a cone from diameter 0.12 to 0.5
// over 0.6, the lower body a cylinder of diameter 1 up to 3, the upper body of 1.4 up to 6.
TopoDS_Shape nozzle()
{
    return BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 0.06, 0.25, 0.6).Shape();
}

TopoDS_Shape body1()
{
    return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0.6), gp_Dir(0, 0, 1)), 0.5, 2.4).Shape();
}

TopoDS_Shape body2()
{
    return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 3.0), gp_Dir(0, 0, 1)), 0.7, 3.0).Shape();
}

bool write(const TopoDS_Shape &shape, const std::string &path)
{
    STEPControl_Writer writer;
    if (writer.Transfer(shape, STEPControl_AsIs) != IFSelect_RetDone)
        return false;
    return writer.Write(path.c_str()) == IFSelect_RetDone;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    STEPControl_Controller::Init();
    // The shapes' numbers are inches, and so are the files'.
    Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
    Interface_Static::SetCVal("write.step.unit", "INCH");
    Interface_Static::SetCVal("write.step.product.name", "zelCNC accessory");
    const std::string folder = argv[1];
    const struct {
        const char *name;
        TopoDS_Shape shape;
    } models[] = {{"chuck.step", chuck()},
                  {"nozzle.step", nozzle()},
                  {"body1.step", body1()},
                  {"body2.step", body2()}};
    for (const auto &model : models) {
        if (!write(model.shape, folder + "/" + model.name)) {
            std::fprintf(stderr, "cannot write %s\n", model.name);
            return 1;
        }
    }
    return 0;
}
