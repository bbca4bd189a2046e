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

void CADArea::highlightSegment(double, double)
{
    pendingCalls.append(QStringLiteral("highlightSegment"));
}

void CADArea::highlightVertex(double, double)
{
    pendingCalls.append(QStringLiteral("highlightVertex"));
}

void CADArea::endMoveVertex(double, double)
{
    pendingCalls.append(QStringLiteral("endMoveVertex"));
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

void CADArea::appendSelection()
{
    pendingCalls.append(QStringLiteral("appendSelection"));
}

void CADArea::selectSegment()
{
    pendingCalls.append(QStringLiteral("selectSegment"));
}

void CADArea::enterSelectEvent()
{
    pendingCalls.append(QStringLiteral("enterSelectEvent"));
}

void CADArea::selectPrevSegment()
{
    pendingCalls.append(QStringLiteral("selectPrevSegment"));
}

void CADArea::selectNextSegment()
{
    pendingCalls.append(QStringLiteral("selectNextSegment"));
}

void CADArea::deleteHighlightedEntity()
{
    pendingCalls.append(QStringLiteral("deleteHighlightedEntity"));
}

void CADArea::deleteSelectedEntities()
{
    pendingCalls.append(QStringLiteral("deleteSelectedEntities"));
}

void CADArea::doIntersectionSegment()
{
    pendingCalls.append(QStringLiteral("doIntersectionSegment"));
}

void CADArea::addCenterlines()
{
    pendingCalls.append(QStringLiteral("addCenterlines"));
}

void CADArea::addTextLine()
{
    pendingCalls.append(QStringLiteral("addTextLine"));
}

void CADArea::updateSmoothBackup()
{
    pendingCalls.append(QStringLiteral("updateSmoothBackup"));
}

void CADArea::mousePressSelectHandler(double, double, int shift)
{
    pendingCalls.append(QStringLiteral("mousePressSelectHandler(%1)").arg(shift));
}

void CADArea::mouseMoveSelectHandler(double, double, int)
{
    pendingCalls.append(QStringLiteral("mouseMoveSelectHandler"));
}

void CADArea::mousePressTangentHandler(double, double, int shift)
{
    pendingCalls.append(QStringLiteral("mousePressTangentHandler(%1)").arg(shift));
}

void CADArea::selectRectSegments(bool shift)
{
    pendingCalls.append(QStringLiteral("selectRectSegments(%1)").arg(int(shift)));
}

void CADArea::selectContourSegments(bool shift)
{
    pendingCalls.append(QStringLiteral("selectContourSegments(%1)").arg(int(shift)));
}

void CADArea::changeSelection()
{
    pendingCalls.append(QStringLiteral("changeSelection"));
    // The unfinished shape of the drawing tool being left goes.
    switch (mode) {
    case 2:
        resetCurrentRect();
        break;
    case 3:
        clearCurrentPolyline();
        break;
    case 4:
        drawStep = 0;
        clearCurrentCircle();
        break;
    case 13:
        clearCurrentSpline();
        break;
    default:
        break;
    }
    drawStep = 0;
    update();
}

void CADArea::buttonSmooth(int step)
{
    pendingCalls.append(QStringLiteral("buttonSmooth(%1)").arg(step));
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

void CADArea::updateVertexProperties(bool clear)
{
    pendingCalls.append(QStringLiteral("updateVertexProperties"));
    if (clear) {
        vertexState = 0;
        movingVertex = 0;
    }
}
