/*
 * Draws the preview in time slices so that a long path does not hold up the GUI thread. paintGL
 * sets up the camera and zero markers and draws the first slice; as long as draw reports
 * unfinished work, CheckDrawResult starts a timer and drawMore goes on from there, and the
 * finished frame is swapped once. The strip counters, the matrix and its stack carry the position
 * from slice to slice, so they must stay untouched in between. Drawing goes through drawCall,
 * which does nothing without a usable GL context.
 */
#include <views/modelwidget.h>

#include <core/zelcncbase.h>
#include <machine/zelcnc.h>
#include <views/cshader.h>
#include <views/guiturnbudget.h>

#include <QDebug>
#include <QOpenGLContext>
#include <algorithm>
#include <cmath>

float ModelWidget::ared[4] = {0.9f, 0, 0, 1};
float ModelWidget::agreen[4] = {0, 0.9f, 0, 1};
float ModelWidget::ablue[4] = {0, 0, 0.9f, 1};
float ModelWidget::ayellow[4] = {0.8f, 0.9f, 0, 1};
float ModelWidget::aDimText[4] = {0, 0.5f, 0.9f, 1};
float ModelWidget::MachineNull[4] = {0, 0.3f, 1, 1};
float ModelWidget::ProgramNull[4] = {0.9f, 0, 0, 1};
float ModelWidget::MPNull[4] = {0.9f, 0, 0.9f, 1};

namespace
{

// The zero markers' size ratio of the profile; one that is not above 0 draws them at size 1.
double zerosRatio()
{
    double ratio = 1.0;
    if (const auto *cnc = dynamic_cast<const ZelCNC *>(zelcnc))
        ratio = cnc->zeros_size_ratio;
    // DrawZeros divides by this value, so zero must not get through; NaN fails the comparison and
    // infinity the second test.
    return ratio > 0 && std::isfinite(ratio) ? ratio : 1.0;
}

} // namespace

bool ModelWidget::glReady() const
{
    return initialized && QOpenGLContext::currentContext() && isValid();
}

bool ModelWidget::bindShader(CShader *shader)
{
    if (!glReady() || !shader)
        return false;
    if (shader->bind())
        return true;
    qWarning() << "!bind";
    return false;
}

void ModelWidget::releaseShader(CShader *shader)
{
    if (glReady() && shader)
        shader->release();
}

void ModelWidget::pushMatrix()
{
    matrixStack.append(matrix);
}

void ModelWidget::popMatrix()
{
    // An unmatched pop leaves the matrix as it is.
    if (!matrixStack.isEmpty())
        matrix = matrixStack.takeLast();
}

void ModelWidget::drawCall(const PreviewDrawCall &call)
{
    if (!glReady())
        return;
    float rgba[4] = {call.colour[0], call.colour[1], call.colour[2], call.colour[3]};
    switch (call.kind) {
    case PreviewDrawCall::Strip:
        if (!traceShader)
            return;
        traceShader->setUniformValue(traceShader->matrixLocation, call.matrix);
        traceShader->setUniformValue(traceShader->colLocation, rgba[0], rgba[1], rgba[2], rgba[3]);
        // The vertices are handed over as a pointer, three floats each, so the vector must not
        // change before glDrawArrays has returned. draw holds renderMutex around these calls.
        traceShader->setAttributeArray(traceShader->vertexLocation, vertices.data(), 3);
        traceShader->enableAttributeArray(traceShader->vertexLocation);
        glDrawArrays(GL_LINE_STRIP, call.first, call.count);
        traceShader->disableAttributeArray(traceShader->vertexLocation);
        return;
    case PreviewDrawCall::Mesh:
        if (call.mesh)
            call.mesh->Draw(rgba);
        return;
    case PreviewDrawCall::Text:
        if (call.mesh)
            call.mesh->DrawTextW(rgba);
        return;
    case PreviewDrawCall::Swap:
        swapBuffers();
        return;
    }
}

// The colour and the current matrix are copied into the call, so the caller may change the matrix
// right afterwards.
void ModelWidget::drawMesh(GLMesh *mesh, const float *rgba, PreviewDrawCall::Kind kind)
{
    PreviewDrawCall call;
    call.kind = kind;
    call.mesh = mesh;
    std::copy(rgba, rgba + 4, call.colour);
    call.matrix = matrix;
    drawCall(call);
}

void ModelWidget::paintGL()
{
    ++m_paintCount;
    if (!initialized) {
        qWarning() << "paint !initialized";
        return;
    }
    // A frame in progress: the request is answered by one repaint once it is swapped.
    if (!drawComplete) {
        ++pendingPaints;
        return;
    }
    // The slice counts from here, the frame's set-up included.
    sliceStart.start();
    sliceLimitMs = GuiTurnBudget::sliceMs(SliceMs);
    // Cleared before any drawing, so that a paintGL arriving between two slices takes the branch
    // above instead of restarting the frame.
    drawComplete = false;
    drawMoreTimer.stop();
    // Older requests are answered by this frame; from here on the counter holds those that arrive
    // while it is being drawn.
    pendingPaints = 0;
    drawnStrips = 0;
    drawnInStrip = 0;
    DrawPart0();
    bindShader(traceShader);
    drawComplete = draw();
    CheckDrawResult();
}

void ModelWidget::drawMore()
{
    drawMoreTimer.stop();
    // A render started since has abandoned the frame.
    if (drawComplete)
        return;
    sliceStart.start();
    sliceLimitMs = GuiTurnBudget::sliceMs(SliceMs);
    // This runs outside paintGL, where Qt has not made the context current, so it is done by hand
    // and released at the end. The shader is bound again for each slice for the same reason: its
    // binding cannot be relied on between event loop turns.
    const bool current = initialized && isValid();
    if (current)
        makeCurrent();
    bindShader(traceShader);
    drawComplete = draw();
    CheckDrawResult();
    if (current)
        doneCurrent();
}

void ModelWidget::CheckDrawResult()
{
    if (!drawComplete) {
        // The slice's calls go to the GL now: it draws them while the GUI thread goes on,
        // and the swap at the frame's end waits only for what the last slice sent.
        if (glReady())
            glFlush();
        drawMoreTimer.start(drawMoreInterval);
        return;
    }
    finishFrame();
}

void ModelWidget::finishFrame()
{
    PreviewDrawCall swap;
    swap.kind = PreviewDrawCall::Swap;
    drawCall(swap);
    lastSwap.restart();
    // The requests made during the frame get their repaint from the event loop: the next
    // frame's first slice is not drawn in this one's last.
    if (pendingPaints > 0) {
        // Reset before the request, so several paints asked for during the frame lead to a single
        // new one.
        pendingPaints = 0;
        repaintLater();
    }
}

// Prepares what all slices of a frame share. It leaves one matrix on the stack, which draw takes
// off after the last slice, so the two must stay paired.
void ModelWidget::DrawPart0()
{
    if (!initialized) {
        qDebug() << "!DirectResizeGL" << width() << height();
        return;
    }
    // A frame abandoned by a render left its path scale on the stack.
    matrixStack.clear();
    // The scale is computed for every frame.
    resizeGL(width(), height());
    if (glReady()) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        CheckError(904);
        glEnable(GL_BLEND);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // The camera: the view's aspect, the pan, the rotations, the box centred.
    matrix.setToIdentity();
    // Each operation is multiplied on the right, so a vertex meets them in reverse: centred first,
    // then turned about z, y and x, then panned, and last corrected for the aspect. Reordering
    // them would make the pan follow the model's own axes.
    matrix.scale(float(aspect), 1, -0.1f);
    totalScale = zoom * baseScale;
    double ratio = 1.0;
    if (const auto *cnc = dynamic_cast<const ZelCNC *>(zelcnc))
        ratio = cnc->cursor_size_ratio;
    // The matrix is scaled by totalScale further down, and this factor cancels it: the product is
    // ratio again, whatever the zoom.
    cursorScale = ratio / totalScale;
    // Pan is a share of the projected extent. With an extent of 100, a pan of 0.5 is 50 model
    // units, multiplied by totalScale because the matrix does not contain that scale yet.
    matrix.translate(float(maxProjectedExtent * pan[0] * totalScale),
                     float(maxProjectedExtent * pan[1] * totalScale), 0);
    matrix.rotate(float(rotation[0]), 1, 0, 0);
    matrix.rotate(float(rotation[1]), 0, 1, 0);
    matrix.rotate(float(rotation[2]), 0, 0, 1);
    // The centre must come from the same box that resizeGL fitted, otherwise the view would be
    // scaled for one box and aimed at another.
    const double *boxMin = workAreaMode == 1 ? workAreaMin : extentMin;
    const double *boxSize = workAreaMode == 1 ? workAreaSize : extentSize;
    matrix.translate(float(-(boxMin[0] + boxSize[0] / 2) * totalScale),
                     float(-(boxMin[1] + boxSize[1] / 2) * totalScale),
                     float(-(boxMin[2] + boxSize[2] / 2) * totalScale));
    bindShader(objectShader);
    // Drawn before the model scale is applied, so the markers keep their size when the user zooms.
    DrawZeros();
    // From here on path and cursor coordinates are model coordinates.
    pushMatrix();
    matrix.scale(float(totalScale));
    releaseShader(objectShader);
    // Goes back to the start together with the strip counters reset in paintGL; the three describe
    // one position in the path.
    drawnVertices = 0;
}

void ModelWidget::DrawZeros()
{
    const double ratio = zerosRatio();
    pushMatrix();
    matrix.scale(float(ratio));
    drawMesh(&zeroMesh, zerosCoincide ? MPNull : MachineNull);
    popMatrix();
    if (zerosCoincide)
        return;
    pushMatrix();
    matrix.scale(float(ratio));
    // The translation comes after the marker scale and is enlarged by it, so the ratio is divided
    // out first. With totalScale 0.02, ratio 2 and an offset of 100, the translation is 1 and
    // lands at 2, which is 100 times 0.02.
    const double toModel = totalScale / ratio;
    matrix.translate(float(paintWorkOffset.x * toModel), float(paintWorkOffset.y * toModel),
                     float(paintWorkOffset.z * toModel));
    matrix.rotate(90, 0, 0, 1);
    drawMesh(&zeroMesh, ProgramNull);
    popMatrix();
}

// Draws the path strips until the slice is used up and returns false if some are left. The
// outlines, dimensions, rings, pointers and axes follow in the slice that finishes the strips, and
// true means the frame can be swapped.
bool ModelWidget::draw()
{
    {
        // Guards the strip and vertex vectors while they are read. The lock ends with this block,
        // so it is free between slices and during the overlays.
        QMutexLocker lock(&renderMutex);
        // The two lists may differ in length; a strip needs an entry in both.
        const int strips = std::min(stripLengths.size(), stripColors.size());
        if (drawnStrips < strips) {
            const int available = int(vertices.size() / 3);
            PreviewDrawCall call;
            call.kind = PreviewDrawCall::Strip;
            call.matrix = matrix;
            // A slice ends before the call that would likely take it past its limit (the last
            // call's time taken as the next one's), after one call at least.
            qint64 lastStrip = 0;
            do {
                const qint64 before = sliceStart.elapsed();
                const int length = stripLengths.at(drawnStrips);
                const float *c = stripColors.at(drawnStrips);
                // A strip without a colour is not drawn, but its vertices still count.
                bool stripDone = true;
                // A strip that reaches beyond the stored vertices is passed over like one without
                // a colour.
                if (c && length > 0 && drawnVertices + length <= available) {
                    // A long strip is drawn in calls of at most StripCallVertices, each from
                    // the last vertex of the one before: one call never holds a slice long.
                    const int from = drawnInStrip > 0 ? drawnInStrip - 1 : 0;
                    // At 1000 vertices a call, a strip of 2500 goes out as vertices 0 to 999, 999
                    // to 1998 and 1998 to 2499. The shared vertex closes the gap between the
                    // pieces, and a call needs at least two vertices to make progress.
                    const int to = std::min(length, from + StripCallVertices);
                    call.first = drawnVertices + from;
                    call.count = to - from;
                    std::copy(c, c + 4, call.colour);
                    drawCall(call);
                    drawnInStrip = to;
                    stripDone = to >= length;
                }
                // The vertex offset moves on only when the strip is complete, because call.first
                // counts from the start of the strip.
                if (stripDone) {
                    drawnVertices += length;
                    drawnInStrip = 0;
                    ++drawnStrips;
                }
                // With a limit of 8 ms, 6 ms used and 3 ms for the last call, the sum of 9 ends
                // the slice.
                lastStrip = sliceStart.elapsed() - before;
            } while (drawnStrips < strips && sliceStart.elapsed() + lastStrip < sliceLimitMs);
            if (drawnStrips < strips)
                return false;
        }
    }

    if (showExtent) {
        pushMatrix();
        // The outline mesh is moved to the low corner of the box and stretched by its size. The
        // work area is shifted by paintOffset as well.
        if (workAreaMode == 1) {
            matrix.translate(float(paintOffset.x), float(paintOffset.y), float(paintOffset.z));
            matrix.translate(float(workAreaMin[0]), float(workAreaMin[1]), float(workAreaMin[2]));
            matrix.scale(float(workAreaSize[0]), float(workAreaSize[1]), float(workAreaSize[2]));
        } else {
            matrix.translate(float(extentMin[0]), float(extentMin[1]), float(extentMin[2]));
            matrix.scale(float(extentSize[0]), float(extentSize[1]), float(extentSize[2]));
        }
        CheckError(1437);
        drawMesh(&extentMesh, ayellow);
        popMatrix();
        CheckError(1452);
    }
    if (showDimension)
        DrawDimensions();

    // Strips, outline and dimensions use the trace shader; rings, pointers and axes need the
    // object shader.
    releaseShader(traceShader);
    bindShader(objectShader);
    interface_3d_data_t &look = appearance();
    for (GLMesh *ring : qAsConst(ringMeshes))
        drawMesh(ring, look.path_color);

    if (pointersEnabled) {
        if (showProgramPointer)
            DrawProgramPointer();
        if (showCurrentPointer)
            DrawCurrentPointer();
    }

    // Takes off the model scale pushed by DrawPart0. It stays on the stack until now because the
    // pointers above are placed in model coordinates.
    popMatrix();
    drawAxis();
    releaseShader(objectShader);
    if (glReady()) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
    }
    return true;
}

// Expects the model scale on the matrix, since programPoint is given in model coordinates. The
// push and pop keep the cursor's placement from reaching whatever is drawn next.
void ModelWidget::DrawProgramPointer()
{
    pushMatrix();
    SetCursorScaleRotation(programPoint);
    CheckError(1505);
    drawMesh(&programPointerMesh, appearance().program_pointer_color);
    popMatrix();
    CheckError(1508);
}

void ModelWidget::DrawCurrentPointer()
{
    pushMatrix();
    SetCursorScaleRotation(currentPoint);
    CheckError(1497);
    drawMesh(&currentPointerMesh, appearance().current_pointer_color);
    popMatrix();
    CheckError(1500);
}

void ModelWidget::drawAxis()
{
    // Starting from identity drops the pan and zoom, so the axes stay in their corner and follow
    // just the rotation.
    matrix.setToIdentity();
    matrix.scale(float(aspect), 1, -0.1f);
    CheckError(2551);
    matrix.translate(float(axesOrigin[0]), float(axesOrigin[1]), 0);
    matrix.rotate(float(rotation[0]), 1, 0, 0);
    matrix.rotate(float(rotation[1]), 0, 1, 0);
    matrix.rotate(float(rotation[2]), 0, 0, 1);
    drawMesh(&axesMesh, ablue);
    // One mesh serves for all three axes. The turns add up: what points along z in the mesh points
    // along y after this one and along x after the next.
    matrix.rotate(90, -1, 0, 0);
    drawMesh(&axesMesh, agreen);
    matrix.rotate(90, 0, 1, 0);
    drawMesh(&axesMesh, ared);
}

// Works in model units inside the model scale, so the offset and text scale from resizeGL must
// belong to this frame. A dimension with an empty text is left out, by the same test with which
// resizeGL reserves room for it.
void ModelWidget::DrawDimensions()
{
    const float *lineColour = appearance().dimension_color;
    const double *lo = extentMin, *hi = extentMax, *size = extentSize;
    const float off = float(dimOffset), textScale = float(dimTextScale);
    if (!dimTextX.text().isEmpty()) {
        pushMatrix();
        matrix.translate(float(lo[0]), float(lo[1]), float(lo[2]));
        // The line mesh is stretched to the measured length in one direction and to the offset in
        // the other.
        matrix.scale(float(size[0]), off, 1);
        drawMesh(&dimLineMesh, lineColour);
        popMatrix();
        pushMatrix();
        // On a lathe the label goes to the opposite side of the box.
        const double y = latheMode ? hi[1] + dimOffset : lo[1] - dimOffset;
        matrix.translate(float((lo[0] + hi[0]) / 2), float(y), float(lo[2]));
        matrix.scale(textScale);
        drawMesh(&dimTextX, aDimText, PreviewDrawCall::Text);
        popMatrix();
    }
    if (!dimTextY.text().isEmpty()) {
        pushMatrix();
        matrix.translate(float(hi[0]), float(lo[1]), float(lo[2]));
        matrix.scale(off, float(size[1]), 1);
        // Being last, the turn reaches the vertices first: the mesh's x then lies along y, where
        // the scale above stretches it to the measured size.
        matrix.rotate(90, 0, 0, 1);
        drawMesh(&dimLineMesh, lineColour);
        popMatrix();
        pushMatrix();
        matrix.translate(float(hi[0] + dimOffset), float((lo[1] + hi[1]) / 2), float(lo[2]));
        matrix.rotate(90, 0, 0, 1);
        matrix.scale(textScale);
        drawMesh(&dimTextY, aDimText, PreviewDrawCall::Text);
        popMatrix();
    }
    if (!dimTextZ.text().isEmpty()) {
        pushMatrix();
        matrix.translate(float(lo[0]), float(lo[1]), float(lo[2]));
        matrix.scale(off, 1, float(size[2]));
        // Together the two turns lay the mesh's x along z and its negative y along negative x.
        matrix.rotate(-90, 0, 1, 0);
        matrix.rotate(-90, 1, 0, 0);
        drawMesh(&dimLineMesh, lineColour);
        popMatrix();
        pushMatrix();
        const double x = latheMode ? hi[0] + dimOffset : lo[0] - dimOffset;
        matrix.translate(float(x), float(lo[1]), float((lo[2] + hi[2]) / 2));
        matrix.rotate(90, 1, 0, 0);
        matrix.rotate(90, 0, 0, 1);
        matrix.scale(textScale);
        drawMesh(&dimTextZ, aDimText, PreviewDrawCall::Text);
        popMatrix();
    }
}
