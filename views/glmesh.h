#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class CShader;
class LatheRing;
class QMatrix4x4;
struct T_STLfaset;

// GL error check: when GL reports an error, logs "!!!! GLMesh error" with the code and the
// call-site number and returns the code; 0 (and nothing logged) without one.
int CheckError(int site);
// Whether the GL extension string names `name` as a whole word; false for an empty name or
// one with a space. Needs a current context.
bool isExtensionSupported(const char *name);

// GLMesh: one small mesh of the program preview (a built-in model, the extent box, a
// dimension bracket, a lathe ring, a vector text), held as client-side arrays of three floats
// per vertex and drawn in one colour through the owner's shader and matrix. Owns its arrays,
// not the static tables, the shader or the matrix. GUI thread; drawing needs the preview's
// context current, building does not.
class GLMesh
{
public:
    enum Primitive : unsigned {
        Lines = 0x0001,         // GL_LINES
        LineStrip = 0x0003,     // GL_LINE_STRIP
        Triangles = 0x0004,     // GL_TRIANGLES
        TriangleStrip = 0x0005, // GL_TRIANGLE_STRIP
        TriangleFan = 0x0006,   // GL_TRIANGLE_FAN
    };
    static constexpr int ModelCount = 8;
    static constexpr int GlyphCount = 160;

    GLMesh();
    ~GLMesh();
    GLMesh(const GLMesh &) = delete;
    GLMesh &operator=(const GLMesh &) = delete;

    // Frees the owned arrays: no vertices, GL_TRIANGLES (the text strips stay).
    void clear();

    // Draw one of the static tables: the unit cube's edges, a dimension bracket, the cut mask.
    void InitCube();
    void InitDimLine();
    void InitCutMask();
    // The surface of one lathe ring: a fan for a cone or disc, else a strip; `step` is the arc
    // length per segment of the circumference (at least 16 segments).
    void InitRing(const LatheRing *ring, float step);
    // Loads built-in model `index` (ResourceName); false when it is loaded already. Indices
    // outside the table load model 0.
    bool SetMesh(int index);
    // Loads a binary STL file (see glmesh.cpp for what a short file gives).
    void ReadSTL(QString file);
    // Loads binary STL data (the reader behind ReadSTL); `name` names it in the log.
    void ReadSTLData(const QByteArray &data, const QString &name);
    // A triangle mesh from STL facets, each facet's normal for its three vertices.
    void InitTiangles(QList<T_STLfaset> *facets);
    // normal = a x b / |a x b|; returns |a x b|.
    float CalcNormal(float ax, float ay, float az, float bx, float by, float bz);
    // Draws the mesh in one colour (four floats); nothing without vertices.
    void Draw(float *rgba);

    // Vector text centred on x = 0 about the line y = 0, in font units (capitals 21 high).
    void SetText(QString text);
    // The value with three decimals; a value below 0.001 keeps the text.
    void SetDimensionText(double value);
    void DrawTextW(float *rgba);
    // Appends the strokes of `glyph` at x; returns its advance width.
    int RenderChar(unsigned char glyph, int x);
    // The glyph of a character (31, "?", for those the font lacks).
    static int GetCharIndex(int character);

    // The resources of the built-in models.
    static const char *const ResourceName[ModelCount];
    static const float ExtentLine[24 * 3];
    static const float DimLine[6 * 3];
    static const float CutMask[6 * 3];
    // The stroke font: pairs (x, y) of signed bytes, (-1, -1) lifting the pen; per glyph its
    // advance width, pair count and first pair.
    static const signed char hershey[];
    static const unsigned char hershey_w[GlyphCount];
    static const unsigned char hershey_n[GlyphCount];
    static const unsigned short hershey_idx[GlyphCount];
    static const int hersheyPairs;

    float normal[3] = {0, 0, 0};
    quint32 vertexCount = 0;
    float *ownedVertices = nullptr;
    float *ownedNormals = nullptr;
    float *cursor = nullptr;
    QList<int> textStrips;
    unsigned primitive = Triangles;
    const float *drawVertices = nullptr;
    CShader *shader = nullptr;
    QMatrix4x4 *matrix = nullptr;
    int meshIndex = -1;

    // The text last set (SetText), kept for SetDimensionText.
    QString text() const { return m_text; }

private:
    void freeArrays();
    void useTable(const float *table, quint32 count, unsigned mode);
    void appendVertex(float x, float y, float z);

    QString m_text;
};
