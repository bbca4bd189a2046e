/*
 * Sends mouse and key events to the tool chosen by the number in mode. A press starts or completes
 * a step, a move refreshes what is pending, a release ends a selection or a vertex drag, and the
 * right button or Escape saves or drops an unfinished shape. Progress between events is held in
 * members such as drawStep, xlineStep, tangentFirstChosen and rulerAnchored, so each must be put
 * back when its shape ends. pressPos and mousePos stay in widget pixels, while snapPosition
 * rewrites local copies for the tools.
 */
#include <cad/cadarea.h>

#include <cad/cadlogging.h>
#include <core/numeric.h>
#include <machine/cad_settings_t.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

// The editor modes of the drawing area and its pointer and key input: every pointer position
// is converted and snapped, then handed to the tool of the current mode.

namespace
{

KPoint wholePixels(const QPointF &position)
{
    return KPoint(iround(position.x()), iround(position.y()));
}

// Printable text only: control characters (Escape, Control with a letter, Delete) type
// nothing.
bool printable(const QString &text)
{
    for (const QChar c : text)
        if (!c.isPrint())
            return false;
    // Empty text passes the loop without a test and is turned down here; a modifier key pressed
    // alone has no text, for instance.
    return !text.isEmpty();
}

} // namespace

void CADArea::changeModeSelect()
{
    changeSelection();
    mode = 1;
}

void CADArea::changeModeRectangle()
{
    changeSelection();
    mode = 2;
}

void CADArea::changeModePolyline()
{
    changeSelection();
    mode = 3;
}

void CADArea::changeModeCircle()
{
    qCDebug(lcCad) << "CADArea::changeModeCircle()";
    changeSelection();
    mode = 4;
}

void CADArea::changeModeDot()
{
    changeSelection();
    mode = 5;
}

void CADArea::changeModeArc()
{
    qCDebug(lcCad) << "CADArea::changeModeArc()";
    changeSelection();
    mode = 6;
}

// A choice left from an earlier use of this mode is forgotten, or the next press could be paired
// with a segment picked long before.
void CADArea::changeModeTangent()
{
    changeSelection();
    tangentFirstChosen = 0;
    tangentLineReady = 0;
    tangentSegment1 = nullptr;
    tangentSegment2 = nullptr;
    mode = 7;
}

void CADArea::changeModeFace()
{
    changeSelection();
    mode = 8;
}

void CADArea::changeModeIntersection()
{
    changeSelection();
    mode = 9;
}

void CADArea::changeModeSplit()
{
    changeSelection();
    mode = 10;
}

void CADArea::changeModeCut()
{
    changeSelection();
    mode = 11;
}

void CADArea::changeModeSpline()
{
    changeSelection();
    mode = 13;
}

void CADArea::changeModePreview()
{
    changeSelection();
    mode = 14;
    previewMode = true;
}

void CADArea::changeModeXline()
{
    // Called again in mode 16 this must not store 16 as the previous mode, or the mode to return
    // to would be lost. Unlike the other switches here, it does not call changeSelection, and it
    // restarts the line in any case.
    if (mode != 16) {
        xlinePrevMode = mode;
        mode = 16;
    }
    xlineStep = 0;
}

void CADArea::mousePressEvent(QMouseEvent *event)
{
    // Also the starting point of a pan: mouseMoveEvent measures the travel from here.
    pressPos = wholePixels(event->localPos());
    // The right button ends or steps back and never places a point. Modes 3 and 13 save what has
    // been drawn so far, while the rectangle and the circle are dropped.
    if (event->button() == Qt::RightButton) {
        switch (mode) {
        case 1:
            // With bit 0x10 set the press goes to the vertex properties and the selection stays;
            // it takes a press without that bit to clear the selection.
            if (vertexState & 0x10)
                updateVertexProperties(true);
            else
                clearSelection();
            break;
        case 2:
            resetCurrentRect();
            drawStep = 0;
            break;
        case 3:
            saveCurrentPolyline();
            break;
        case 4:
            clearCurrentCircle();
            drawStep = 0;
            break;
        case 6:
            currentArc.fix_radius = currentArc.start_set = currentArc.end_set = false;
            drawStep = 0;
            break;
        case 7:
            tangentFirstChosen = 0;
            tangentLineReady = 0;
            tangentSegment1 = nullptr;
            tangentSegment2 = nullptr;
            break;
        case 12:
            text.clear();
            break;
        case 13:
            saveCurrentSpline();
            break;
        case 15:
            rulerAnchored = 0;
            break;
        case 16:
            xlineStep = 0;
            break;
        default:
            break;
        }
        update();
        return;
    }
    // Alt and the left button only start a pan.
    if ((event->modifiers() & Qt::AltModifier) || event->button() != Qt::LeftButton)
        return;
    double x = pressPos.x, y = pressPos.y;
    snapPosition(x, y);
    const int shift = (event->modifiers() & Qt::ShiftModifier) ? 1 : 0;
    switch (mode) {
    case 1:
        mousePressSelectHandler(x, y, shift);
        break;
    case 2:
        // Two presses make a rectangle: the first sets its corner, the second saves it and makes
        // the next press a first one again.
        if (drawStep == 0) {
            initCurrentRect(x, y);
            drawStep = 1;
        } else {
            saveCurrentRect(x, y);
            drawStep = 0;
        }
        break;
    case 3:
    case 13: {
        draw_polyline_t &record = mode == 3 ? currentPolyline : currentSpline;
        // Only the first point clears the fixed lengths and angles, so values fixed for the last
        // shape do not bind the new one, while those entered between two points survive the next
        // press.
        if (drawStep == 0) {
            record.dx = record.dy = record.length = record.angle = 0;
            record.fix_dx = record.fix_dy = record.fix_length = record.fix_angle = false;
            record.fix_start_x = record.fix_start_y = false;
        }
        // Raised before the update and the append, so both already run with the count that
        // includes this point.
        ++drawStep;
        if (mode == 3) {
            updateCurrentPolyline(x, y);
            appendCurrentPolyline();
        } else {
            updateCurrentSpline(x, y);
            appendCurrentSpline();
        }
        break;
    }
    case 4:
        // With a fixed radius a single press is enough: drawStep is set to 1 so that saving runs
        // as it does after a centre has been placed. Without one the first press fixes the centre
        // and the second saves the circle.
        if (drawStep != 0 || currentCircle.fix_radius) {
            drawStep = 1;
            saveCurrentCircle(x, y);
            drawStep = 0;
        } else {
            currentCircle.center_x = x;
            currentCircle.center_y = y;
            currentCircle.radius = 0;
            currentCircle.fix_center_x = currentCircle.fix_center_y = true;
            drawStep = 1;
        }
        break;
    case 5:
        break;
    case 6:
        doCurrentArc(x, y);
        break;
    case 7:
        mousePressTangentHandler(x, y, shift);
        break;
    case 8:
        doFace(x, y);
        break;
    case 9:
        doIntersectionSegment();
        break;
    case 10:
        if (highlightedSegment)
            doSplit();
        break;
    case 11:
        // The highlighted segment goes before the selection: one press deletes one or the other,
        // not both.
        if (highlightedSegment)
            deleteHighlightedEntity();
        else if (!selectedList.isEmpty())
            deleteSelectedEntities();
        break;
    case 12:
        mousePressTextHandler(x, y);
        break;
    case 15:
        // Until now both ends have followed the pointer; from here rulerStart stands still and
        // moves carry rulerEnd alone, until the button is released.
        rulerAnchored = 1;
        rulerEnd = rulerStart;
        update();
        break;
    case 16:
        // The first press freezes xlineStart, which the moves have kept at the pointer. The second
        // stores the line and sets the step back, so that another line can follow without leaving
        // the mode.
        if (xlineStep == 0) {
            xlineStep = 1;
            xlineEnd = xlineStart;
        } else {
            cad_guideline_t line;
            line.start = Vec2{xlineStart.x, xlineStart.y};
            line.end = Vec2{x, y};
            xlineList.append(line);
            xlineStep = 0;
        }
        update();
        break;
    default:
        qCDebug(lcCad) << "MOUSE-PRESS::Unknown MODE:" << mode;
        break;
    }
}

void CADArea::mouseMoveEvent(QMouseEvent *event)
{
    mousePos = wholePixels(event->localPos());
    const Qt::MouseButtons buttons = event->buttons();
    if ((buttons & Qt::LeftButton) && (event->modifiers() & Qt::AltModifier)) {
        // A drag of 50 pixels to the right at scale 2 takes 25 from viewCenter.x. The y term has
        // the other sign because pixels count downwards and the drawing upwards.
        viewCenter.x -= (mousePos.x - pressPos.x) / scale;
        viewCenter.y += (mousePos.y - pressPos.y) / scale;
        applyScale();
        update();
        // Each move then adds only its own travel; measured from the first press, the earlier part
        // would be added again and again.
        pressPos = mousePos;
        return;
    }
    double x = mousePos.x, y = mousePos.y;
    snapPosition(x, y);
    // Sent in every mode and with any button held, but not during a pan, which has returned above.
    emit mouseChanged(x, y);
    if (mode > 16)
        return;
    // Modes 8 to 11 look for a new highlight only while no button is down, so the target does not
    // change under a held press.
    const bool noButton = buttons == Qt::NoButton;
    switch (mode) {
    case 1:
        mouseMoveSelectHandler(x, y, int(buttons));
        break;
    case 2:
        updateCurrentRect(x, y);
        break;
    case 3:
        updateCurrentPolyline(x, y);
        break;
    case 4:
        updateCurrentCircle(x, y);
        break;
    case 6:
        updateCurrentArc(x, y);
        break;
    case 7:
        mouseMoveTangentHandler(x, y, int(buttons));
        break;
    case 8:
        if (noButton)
            highlightVertex(x, y);
        break;
    case 9:
    case 10:
    case 11:
        if (noButton)
            highlightSegment(x, y);
        break;
    case 13:
        updateCurrentSpline(x, y);
        break;
    case 15:
        rulerEnd = KPoint(x, y);
        // Before the press the ruler has no length, as its start is carried along with its end.
        if (!rulerAnchored)
            rulerStart = rulerEnd;
        break;
    case 16:
        xlineEnd = KPoint(x, y);
        if (xlineStep == 0)
            xlineStart = xlineEnd;
        break;
    default:
        break;
    }
    // Only these modes ask for a repaint here; for the others this function leaves it to the
    // handler it called.
    switch (mode) {
    case 3:
    case 4:
    case 6:
    case 13:
    case 15:
    case 16:
        update();
        break;
    default:
        break;
    }
}

void CADArea::mouseReleaseEvent(QMouseEvent *event)
{
    pressPos = wholePixels(event->localPos());
    if (event->button() == Qt::LeftButton) {
        if (mode == 15) {
            // Letting go ends the measurement, and the next move draws both ends together at the
            // pointer again.
            rulerAnchored = 0;
            update();
            return;
        }
        if (mode == 16)
            return;
        if (mode == 1) {
            qCDebug(lcCad) << "MOUSE-RELEASE select_mode" << CADdata.select_mode << "movingVertex"
                           << movingVertex << "selectStarted" << selectStarted;
            if (CADdata.select_mode == 1 || CADdata.select_mode == 13) {
                // A vertex drag ends at the snapped release point, so the vertex lands where the
                // same snapping would place a press. The return keeps the release from being read
                // as a selection as well.
                if (movingVertex == 1) {
                    double x = pressPos.x, y = pressPos.y;
                    snapPosition(x, y);
                    endMoveVertex(x, y);
                    update();
                    return;
                }
                if (selectStarted) {
                    const bool shift = event->modifiers() & Qt::ShiftModifier;
                    // Less than one gridStep both ways counts as a click. With gridStep 5, from
                    // (10, 10) to (13, 12) is a click, from (10, 10) to (40, 12) selects by
                    // rectangle, and the same drag from right to left selects by contour. An
                    // upright drag with equal x values also goes to the contour.
                    if (std::fabs(selectStart.x - selectEnd.x) < gridStep &&
                        std::fabs(selectStart.y - selectEnd.y) < gridStep) {
                        if (shift)
                            appendSelection();
                        else
                            selectSegment();
                    } else if (selectStart.x < selectEnd.x) {
                        selectRectSegments(shift);
                    } else {
                        selectContourSegments(shift);
                    }
                    if (CADdata.select_mode == 13) {
                        // Cleared first, so that nothing of the former selection stays in the
                        // backup taken for the new one.
                        smoothBackup.clear();
                        updateSmoothBackup();
                    }
                    selectStarted = 0;
                }
                movingVertex = 0;
                update();
            }
        }
    }
    updateSegmentProperties();
}

void CADArea::keyPressEvent(QKeyEvent *event)
{
    if (!isVisible()) {
        event->ignore();
        return;
    }
    // Refreshed before repeats are filtered out, so the modifier flags are right even for a key
    // that does nothing else.
    ctrlPressed = event->modifiers() & Qt::ControlModifier;
    altPressed = event->modifiers() & Qt::AltModifier;
    // A held key acts once: holding Control and Z takes back one step, and holding a letter types
    // it one time.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    // In text mode V and X without Control are letters of the text.
    const bool typing = mode == 12 && !ctrlPressed;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_0:
        if (altPressed) {
            qCDebug(lcCad) << "Qt::Key_0:: fill&fitToView";
            fillCADRect();
            fitToView();
            qCDebug(lcCad) << "++CadRect::" << cadRect;
            update();
        }
        break;
    case Qt::Key_V:
        if (!typing)
            doIntersectionSegment();
        break;
    case Qt::Key_X:
        if (ctrlPressed)
            doRedo();
        else if (!typing)
            addCenterlines();
        break;
    case Qt::Key_Z:
        if (ctrlPressed)
            doUndo();
        break;
    case Qt::Key_Escape:
        escapeEvent();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mode == 1)
            enterSelectEvent();
        break;
    case Qt::Key_Delete:
        qCDebug(lcCad) << "Qt::Key_Delete:" << highlightedSegment << selectedList.size();
        // The same precedence as a press in mode 11: highlight first, selection only without one.
        if (highlightedSegment)
            deleteHighlightedEntity();
        else if (!selectedList.isEmpty())
            deleteSelectedEntities();
        break;
    case Qt::Key_Left:
        if (shift)
            selectPrevSegment();
        break;
    case Qt::Key_Right:
        if (shift)
            selectNextSegment();
        break;
    default:
        break;
    }
    // Runs after the shortcuts, not instead of them, so a key may do both; a new shortcut on a
    // printable key has to check typing, as V and X do. Backspace and Return carry control
    // characters as their text and must be caught before the printable test, which would drop
    // them.
    if (mode == 12 && !event->text().isEmpty()) {
        if (event->key() == Qt::Key_Backspace) {
            if (!text.isEmpty())
                text.chop(1);
            update();
        } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            addTextLine();
        } else if (printable(event->text())) {
            text += event->text();
            update();
        }
    }
    event->accept();
}

void CADArea::keyReleaseEvent(QKeyEvent *event)
{
    ctrlPressed = event->modifiers() & Qt::ControlModifier;
    event->accept();
}

// Does much the same as the right button: a polyline or spline is saved as far as it goes, while a
// rectangle, circle or arc starts over. Mode 1 returns early because it refreshes the properties
// itself, and only when the selection was cleared.
void CADArea::escapeEvent()
{
    releaseKeyboard();
    switch (mode) {
    case 1:
        if (vertexState & 0x10) {
            updateVertexProperties(true);
            update();
        } else {
            clearSelection();
            updateSegmentProperties();
        }
        return;
    case 2:
        resetCurrentRect();
        drawStep = 0;
        update();
        break;
    case 3:
        saveCurrentPolyline();
        update();
        break;
    case 4:
        clearCurrentCircle();
        drawStep = 0;
        update();
        break;
    case 6:
        currentArc.fix_radius = currentArc.start_set = currentArc.end_set = false;
        drawStep = 0;
        update();
        break;
    case 7:
        tangentFirstChosen = 0;
        tangentSegment1 = nullptr;
        tangentSegment2 = nullptr;
        update();
        break;
    case 13:
        saveCurrentSpline();
        update();
        break;
    default:
        break;
    }
    updateSegmentProperties();
}
