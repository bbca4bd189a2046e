#include <cad/cadarea.h>

#include <QPainter>

// Members of the drawing area whose bodies come with the tools, the selection and the property
// panels: each only notes its call in pendingCalls, so that
// what calls it can be seen to. The file goes once the last of them has its body.

void CADArea::drawGrid(QPainter &)
{
    pendingCalls.append(QStringLiteral("drawGrid"));
}

void CADArea::paintRuler(QPainter &)
{
    pendingCalls.append(QStringLiteral("paintRuler"));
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

void CADArea::drawHighlightedVertex(QPainter &)
{
    pendingCalls.append(QStringLiteral("drawHighlightedVertex"));
}

void CADArea::drawHighlightedSegment(QPainter &)
{
    pendingCalls.append(QStringLiteral("drawHighlightedSegment"));
}

void CADArea::drawSelectedList(QPainter &)
{
    pendingCalls.append(QStringLiteral("drawSelectedList"));
}

void CADArea::drawSelectedExtent(QPainter &)
{
    pendingCalls.append(QStringLiteral("drawSelectedExtent"));
}

void CADArea::fillSelectedExtent(QPainter &)
{
    pendingCalls.append(QStringLiteral("fillSelectedExtent"));
}

void CADArea::drawCopySegments(QPainter &)
{
    pendingCalls.append(QStringLiteral("drawCopySegments"));
}

void CADArea::drawLengthenSegment(QPainter &)
{
    pendingCalls.append(QStringLiteral("drawLengthenSegment"));
}

void CADArea::drawOffsetSegments(QPainter &)
{
    pendingCalls.append(QStringLiteral("drawOffsetSegments"));
}

void CADArea::drawTextObject(QPainter &)
{
    pendingCalls.append(QStringLiteral("drawTextObject"));
}

void CADArea::paintXLine(QPainter &, cad_guideline_t)
{
    pendingCalls.append(QStringLiteral("paintXLine(line)"));
}

void CADArea::paintXLine(QPainter &)
{
    pendingCalls.append(QStringLiteral("paintXLine"));
}

void CADArea::clearCurrentPolyline()
{
    pendingCalls.append(QStringLiteral("clearCurrentPolyline"));
}

void CADArea::clearCurrentCircle()
{
    pendingCalls.append(QStringLiteral("clearCurrentCircle"));
}

void CADArea::updateSegmentProperties()
{
    pendingCalls.append(QStringLiteral("updateSegmentProperties"));
}

void CADArea::checkSelectionMode()
{
    pendingCalls.append(QStringLiteral("checkSelectionMode"));
}

void CADArea::updateTextLine()
{
    pendingCalls.append(QStringLiteral("updateTextLine"));
}

void CADArea::doSplit()
{
    pendingCalls.append(QStringLiteral("doSplit"));
}

void CADArea::changeModeSelect()
{
    pendingCalls.append(QStringLiteral("changeModeSelect"));
}

void CADArea::changeModeRectangle()
{
    pendingCalls.append(QStringLiteral("changeModeRectangle"));
}

void CADArea::changeModePolyline()
{
    pendingCalls.append(QStringLiteral("changeModePolyline"));
}

void CADArea::changeModeSpline()
{
    pendingCalls.append(QStringLiteral("changeModeSpline"));
}

void CADArea::changeModeCircle()
{
    pendingCalls.append(QStringLiteral("changeModeCircle"));
}

void CADArea::changeModeArc()
{
    pendingCalls.append(QStringLiteral("changeModeArc"));
}

void CADArea::changeModeDot()
{
    pendingCalls.append(QStringLiteral("changeModeDot"));
}

void CADArea::changeModeXline()
{
    pendingCalls.append(QStringLiteral("changeModeXline"));
}

void CADArea::changeModeFace()
{
    pendingCalls.append(QStringLiteral("changeModeFace"));
}

void CADArea::changeModeTangent()
{
    pendingCalls.append(QStringLiteral("changeModeTangent"));
}

void CADArea::changeModeIntersection()
{
    pendingCalls.append(QStringLiteral("changeModeIntersection"));
}

void CADArea::changeModeSplit()
{
    pendingCalls.append(QStringLiteral("changeModeSplit"));
}

void CADArea::changeModeCut()
{
    pendingCalls.append(QStringLiteral("changeModeCut"));
}

void CADArea::changeModeText()
{
    pendingCalls.append(QStringLiteral("changeModeText"));
}

void CADArea::updateSelectionScale()
{
    pendingCalls.append(QStringLiteral("updateSelectionScale"));
}

void CADArea::updateSelectionRotation()
{
    pendingCalls.append(QStringLiteral("updateSelectionRotation"));
}

void CADArea::updateSelectTranslateX()
{
    pendingCalls.append(QStringLiteral("updateSelectTranslateX"));
}

void CADArea::updateSelectTranslateY()
{
    pendingCalls.append(QStringLiteral("updateSelectTranslateY"));
}

void CADArea::updateVertexX(QString)
{
    pendingCalls.append(QStringLiteral("updateVertexX"));
}

void CADArea::updateVertexY(QString)
{
    pendingCalls.append(QStringLiteral("updateVertexY"));
}

void CADArea::updateVertexDX(QString)
{
    pendingCalls.append(QStringLiteral("updateVertexDX"));
}

void CADArea::updateVertexDY(QString)
{
    pendingCalls.append(QStringLiteral("updateVertexDY"));
}

void CADArea::updateSegmentX(QString)
{
    pendingCalls.append(QStringLiteral("updateSegmentX"));
}

void CADArea::updateSegmentY(QString)
{
    pendingCalls.append(QStringLiteral("updateSegmentY"));
}

void CADArea::updateSegmentDX(QString)
{
    pendingCalls.append(QStringLiteral("updateSegmentDX"));
}

void CADArea::updateSegmentDY(QString)
{
    pendingCalls.append(QStringLiteral("updateSegmentDY"));
}

void CADArea::updateSegmentAngle(QString)
{
    pendingCalls.append(QStringLiteral("updateSegmentAngle"));
}

void CADArea::updateSegmentLength(QString)
{
    pendingCalls.append(QStringLiteral("updateSegmentLength"));
}

void CADArea::updateSegmentBulge(QString)
{
    pendingCalls.append(QStringLiteral("updateSegmentBulge"));
}

void CADArea::toggleRuler(int)
{
    pendingCalls.append(QStringLiteral("toggleRuler"));
}

void CADArea::toggleXLine(int)
{
    pendingCalls.append(QStringLiteral("toggleXLine"));
}

void CADArea::updateVertexProperties(bool clear)
{
    pendingCalls.append(QStringLiteral("updateVertexProperties"));
    if (clear) {
        vertexState = 0;
        movingVertex = 0;
    }
}
