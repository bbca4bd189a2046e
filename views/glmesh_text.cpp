/*
 * Turns text into line strips. SetText() adds up widths and pairs, allocates once, then lets
 * RenderChar() append points through cursor and note each stroke's length in textStrips.
 * DrawTextW() walks those lengths over the one vertex array.
 */
#include <views/glmesh.h>

#include <views/cshader.h>

#include <QMatrix4x4>

int GLMesh::GetCharIndex(int character)
{
    if (character >= 32 && character <= 126)
        return character - 32;
    // The Cyrillic letters from capital A to small ya, 64 in a row, take glyphs 95 to 158.
    if (character >= 0x410 && character <= 0x44f)
        return 95 + (character - 0x410);
    return 31;
}

void GLMesh::SetText(QString text)
{
    // Emptied here because clear() leaves the strips alone.
    textStrips.clear();
    clear();
    m_text = text;
    if (text.isEmpty())
        return;

    QList<unsigned char> glyphs;
    int width = 0, pairs = 0;
    for (const QChar c : text) {
        const unsigned char glyph = static_cast<unsigned char>(GetCharIndex(c.unicode()));
        glyphs << glyph;
        width += hershey_w[glyph];
        pairs += hershey_n[glyph];
    }
    // The pair count includes pen lifts, which make no vertex, so the array is never too small.
    ownedVertices = new float[3 * size_t(pairs) + 3];
    cursor = ownedVertices;
    drawVertices = ownedVertices;

    int x = -(width / 2);
    for (unsigned char glyph : glyphs)
        x += RenderChar(glyph, x);
    vertexCount = quint32((cursor - ownedVertices) / 3);
    primitive = LineStrip;
}

int GLMesh::RenderChar(unsigned char glyph, int x)
{
    if (glyph >= GlyphCount)
        glyph = 31;
    const signed char *pair = hershey + 2 * hershey_idx[glyph];
    int stroke = 0;
    for (int i = 0; i < hershey_n[glyph]; ++i, pair += 2) {
        if (pair[0] == -1 && pair[1] == -1) {
            if (stroke > 0)
                textStrips << stroke;
            stroke = 0;
            continue;
        }
        if (cursor) {
            // Subtracting 11 moves heights 0 to 21 to -11 to 10, about the centre line.
            appendVertex(float(pair[0] + x), float(pair[1] - 11), 0);
            ++stroke;
        }
    }
    if (stroke > 0)
        textStrips << stroke;
    return hershey_w[glyph];
}

void GLMesh::SetDimensionText(double value)
{
    if (value < 0.001)
        return;
    SetText(QString::asprintf("%.3f", value));
}

void GLMesh::DrawTextW(float *rgba)
{
    if (textStrips.isEmpty() || !shader || !matrix)
        return;
    shader->setUniformValue(shader->matrixLocation, *matrix);
    shader->setUniformValue(shader->colLocation, rgba[0], rgba[1], rgba[2], rgba[3]);
    shader->setAttributeArray(shader->vertexLocation, drawVertices, 3);
    shader->enableAttributeArray(shader->vertexLocation);
    // Strokes of 4 and 3 points start at vertices 0 and 4.
    int first = 0;
    for (int count : textStrips) {
        glDrawArrays(GL_LINE_STRIP, first, count);
        first += count;
    }
    shader->disableAttributeArray(shader->vertexLocation);
}
