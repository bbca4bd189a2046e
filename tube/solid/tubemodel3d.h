#pragma once

#include <QVector>

#include <BRepBuilderAPI_Sewing.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

class KPart3d;
class TubeDisplaySink;
struct cad3d_properties_t;
struct cad3d_propertes_item_t;
struct cutout_configuration_t;

// TubeModel3D: the tube model behind the tube 3D view, free of widgets: the tube part, the
// STEP mode, the view's switches, the sewing of the cut solid's faces by surface and the
// faces still to be settled. It turns the tube CAD screen's property tree into the tube part,
// the end records and the cutout records (parseTube) and draws through a display sink, which
// may be null. GUI thread.
class TubeModel3D
{
public:
    // A default tube part, STEP mode off, both switches off, the five sewing objects at
    // tolerance 1e-6 (sewing, analysis and cutting on, non-manifold off) and their shells null.
    explicit TubeModel3D(TubeDisplaySink *sink = nullptr);
    ~TubeModel3D();
    TubeModel3D(const TubeModel3D &) = delete;
    TubeModel3D &operator=(const TubeModel3D &) = delete;

    KPart3d *getTubePart();
    TubeDisplaySink *displaySink() const;
    void setDisplaySink(TubeDisplaySink *sink);

    // Switches STEP mode. When `on` differs from isStep, StepCfg.IsStep takes it and, switched
    // on, the imported model's sizes (SizeA, SizeB, CornerRadius, Radius1, Radius2, Thickness,
    // Diameter) become 0, to be measured again; then isStep takes `on`.
    void setSTEP(bool on);

    // Fills the tube part's profile and end fields, LeftEndData, RightEndData and CutoutsData
    // from the property tree `root` ("Main" with "Left End", "Right End" and "Cutouts"; other
    // nodes are skipped, names compared case-sensitively). Both connection angles become 90
    // and both rotation angles 0 first; fields without an item keep their values; CutoutsData
    // is rebuilt, each record with one empty opening per wall it opens. Unknown ids are logged
    // and skipped. A null root changes nothing.
    void parseTube(cad3d_properties_t *root);
    // Replaces the drawn parts of the custom cutout `cfg` by centred copies of `node`'s.
    // Not yet: the drawn parts stay empty.
    void fillCustomCutout(cutout_configuration_t *cfg, cad3d_properties_t *node);

    // True while the model is an imported STEP solid instead of a parametric profile.
    bool isStep = false;
    // The end-cut and cutout tools are shown as they are cut, and no chuck.
    bool showCutouts = false;
    // The nested parts are shown instead of the one part.
    bool nestingMode = false;
    // One per surface number 0 to 4, filled and performed by the cut-edge extraction, and
    // their sewn results.
    BRepBuilderAPI_Sewing surfaceSewing[5];
    TopoDS_Shape surfaceShells[5];
    // Faces the cut-edge extraction could not give a surface number at once.
    QVector<TopoDS_Face> tempFaces;

private:
    void storeRootItem(const cad3d_propertes_item_t &item);
    void storeEndItem(const cad3d_propertes_item_t &item, bool left);
    void storeCutoutItem(cutout_configuration_t &cfg, const cad3d_propertes_item_t &item,
                         cad3d_properties_t *node);

    KPart3d *tubePart = nullptr;
    TubeDisplaySink *sink = nullptr;
};
