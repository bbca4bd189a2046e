#include <cad/cadarea.h>

#include <QPainter>

// Members of the drawing area whose bodies come with the tools, the selection and the property
// panels: each only notes its call in pendingCalls, so that
// what calls it can be seen to. The file goes once the last of them has its body.

void CADArea::adjustSnap(double &, double &)
{
    pendingCalls.append(QStringLiteral("adjustSnap"));
}

bool CADArea::snapTangent(double &, double &)
{
    pendingCalls.append(QStringLiteral("snapTangent"));
    return false;
}

void CADArea::initCurrentRect(double, double)
{
    pendingCalls.append(QStringLiteral("initCurrentRect"));
}

void CADArea::updateCurrentRect(double, double)
{
    pendingCalls.append(QStringLiteral("updateCurrentRect"));
}

void CADArea::saveCurrentRect(double, double)
{
    pendingCalls.append(QStringLiteral("saveCurrentRect"));
}

void CADArea::updateCurrentPolyline(double, double)
{
    pendingCalls.append(QStringLiteral("updateCurrentPolyline"));
}

void CADArea::updateCurrentSpline(double, double)
{
    pendingCalls.append(QStringLiteral("updateCurrentSpline"));
}

void CADArea::updateCurrentCircle(double, double)
{
    pendingCalls.append(QStringLiteral("updateCurrentCircle"));
}

void CADArea::saveCurrentCircle(double, double)
{
    pendingCalls.append(QStringLiteral("saveCurrentCircle"));
}

void CADArea::updateCurrentArc(double, double)
{
    pendingCalls.append(QStringLiteral("updateCurrentArc"));
}

void CADArea::doCurrentArc(double, double)
{
    pendingCalls.append(QStringLiteral("doCurrentArc"));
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

void CADArea::appendCurrentPolyline()
{
    pendingCalls.append(QStringLiteral("appendCurrentPolyline"));
}

void CADArea::saveCurrentPolyline()
{
    pendingCalls.append(QStringLiteral("saveCurrentPolyline"));
}

void CADArea::appendCurrentSpline()
{
    pendingCalls.append(QStringLiteral("appendCurrentSpline"));
}

void CADArea::saveCurrentSpline()
{
    pendingCalls.append(QStringLiteral("saveCurrentSpline"));
}

void CADArea::addTextLine()
{
    pendingCalls.append(QStringLiteral("addTextLine"));
}

void CADArea::updateSmoothBackup()
{
    pendingCalls.append(QStringLiteral("updateSmoothBackup"));
}

void CADArea::mousePressTangentHandler(double, double, int shift)
{
    pendingCalls.append(QStringLiteral("mousePressTangentHandler(%1)").arg(shift));
}

void CADArea::drawRect(QPainter &)
{
    pendingCalls.append(QStringLiteral("drawRect"));
}

void CADArea::drawPolyline(QPainter &)
{
    pendingCalls.append(QStringLiteral("drawPolyline"));
}

void CADArea::drawCircle(QPainter &)
{
    pendingCalls.append(QStringLiteral("drawCircle"));
}

void CADArea::drawArc(QPainter &)
{
    pendingCalls.append(QStringLiteral("drawArc"));
}

void CADArea::drawSpline(QPainter &)
{
    pendingCalls.append(QStringLiteral("drawSpline"));
}

void CADArea::drawTextObject(QPainter &)
{
    pendingCalls.append(QStringLiteral("drawTextObject"));
}

void CADArea::clearCurrentPolyline()
{
    pendingCalls.append(QStringLiteral("clearCurrentPolyline"));
}

void CADArea::clearCurrentCircle()
{
    pendingCalls.append(QStringLiteral("clearCurrentCircle"));
}

void CADArea::updateTextLine()
{
    pendingCalls.append(QStringLiteral("updateTextLine"));
}

// Stand-ins called by the selection: the smoothing and the spline tool's reset.
void CADArea::clearCurrentSpline()
{
    pendingCalls.append(QStringLiteral("clearCurrentSpline"));
}

void CADArea::applySmooth()
{
    pendingCalls.append(QStringLiteral("applySmooth"));
}
