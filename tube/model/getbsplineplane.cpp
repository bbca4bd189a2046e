/*
 * Fits a plane to three poles that are not on one line and then checks the rest against it. Poles
 * in one plane keep the whole curve in that plane.
 */
#include <tube/model/getbsplineplane.h>

#include <Geom_BSplineCurve.hxx>
#include <gp_Dir.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

bool GetBSplinePlane(const opencascade::handle<Geom_BSplineCurve> &curve, gp_Pln &plane,
                     double tolerance)
{
    if (curve.IsNull() || curve->NbPoles() < 2)
        return false;
    const int poles = curve->NbPoles();
    const gp_Pnt p1 = curve->Pole(1);
    int a = 2;
    // Poles that coincide with the first are passed over, since they give no direction.
    while (a <= poles && curve->Pole(a).Distance(p1) <= tolerance)
        ++a;
    if (a > poles)
        return false;
    const gp_Vec along(p1, curve->Pole(a));
    gp_Vec normal;
    int i = a + 1;
    for (; i <= poles; ++i) {
        normal = along.Crossed(gp_Vec(p1, curve->Pole(i)));
        // The magnitude is the length of `along` times the pole's distance from the line: 10 long
        // and 0.01 off gives 0.1.
        if (normal.Magnitude() > tolerance)
            break;
    }
    if (i > poles)
        return false;
    const gp_Pln found(p1, gp_Dir(normal));
    for (int k = 1; k <= poles; ++k) {
        if (found.Distance(curve->Pole(k)) > tolerance)
            return false;
    }
    plane = found;
    return true;
}
