/*
 * Owns the tube part, borrows the sink and keeps StepCfg in line with isStep.
 */
#include <tube/solid/tubemodel3d.h>

#include <core/tubesettings.h>
#include <tube/model/kpart3d.h>

TubeModel3D::TubeModel3D(TubeDisplaySink *sink_) : tubePart(new KPart3d), sink(sink_)
{
    for (BRepBuilderAPI_Sewing &sewing : surfaceSewing)
        sewing.Init(1e-6, Standard_True, Standard_True, Standard_True, Standard_False);
}

TubeModel3D::~TubeModel3D()
{
    delete tubePart;
}

KPart3d *TubeModel3D::getTubePart()
{
    return tubePart;
}

void TubeModel3D::setTubePart(KPart3d *part)
{
    // The present part passed again returns here, because deleting it would leave tubePart
    // dangling.
    if (!part || part == tubePart)
        return;
    delete tubePart;
    tubePart = part;
}

TubeDisplaySink *TubeModel3D::displaySink() const
{
    return sink;
}

void TubeModel3D::setDisplaySink(TubeDisplaySink *sink_)
{
    sink = sink_;
}

void TubeModel3D::setSTEP(bool on)
{
    // A repeated call leaves StepCfg alone, so sizes already measured survive it.
    if (on != isStep) {
        StepCfg.IsStep = on ? 1 : 0;
        if (on)
            StepCfg.clearSizes();
    }
    isStep = on;
}
