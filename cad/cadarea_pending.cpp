#include <cad/cadarea.h>

#include <QPainter>

// Members of the drawing area whose bodies come with the tools, the selection and the property
// panels: each only notes its call in pendingCalls, so that
// what calls it can be seen to. The file goes once the last of them has its body.

bool CADArea::snapTangent(double &, double &)
{
    pendingCalls.append(QStringLiteral("snapTangent"));
    return false;
}

void CADArea::doFace(double, double)
{
    pendingCalls.append(QStringLiteral("doFace"));
}

void CADArea::highlightTangentSegment(double, double)
{
    pendingCalls.append(QStringLiteral("highlightTangentSegment"));
}

void CADArea::buildTangentLine(double, double)
{
    pendingCalls.append(QStringLiteral("buildTangentLine"));
}

void CADArea::updateSmoothBackup()
{
    pendingCalls.append(QStringLiteral("updateSmoothBackup"));
}

void CADArea::mousePressTangentHandler(double, double, int shift)
{
    pendingCalls.append(QStringLiteral("mousePressTangentHandler(%1)").arg(shift));
}

void CADArea::buttonSmooth(int step)
{
    pendingCalls.append(QStringLiteral("buttonSmooth(%1)").arg(step));
}

// Stand-ins called by the selection: the smoothing and the spline tool's reset.
void CADArea::applySmooth()
{
    pendingCalls.append(QStringLiteral("applySmooth"));
}
