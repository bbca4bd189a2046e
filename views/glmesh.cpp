/*
 * Builds small meshes in memory and draws them from client-side arrays. Every builder starts by
 * clearing the mesh, then either points drawVertices at a static table or allocates arrays and
 * fills them through cursor. Draw() reads drawVertices in both cases, and a non-null ownedNormals
 * tells it to send normals too. The shader and matrix pointers come from outside and must be set
 * before anything is drawn.
 */
#include <views/glmesh.h>

#include <core/t_stlfaset.h>
#include <views/cshader.h>
#include <views/lathering.h>

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QMatrix4x4>
#include <QOpenGLContext>
#include <QtEndian>
#include <cmath>
#include <cstring>

const char *const GLMesh::ResourceName[GLMesh::ModelCount] = {
    ":/art/stl/cp.stl",   ":/art/stl/cpT.stl",   ":/art/stl/cp45.stl",   ":/art/stl/axes.stl",
    ":/art/stl/zero.stl", ":/art/stl/lathe.stl", ":/art/stl/zero3d.stl", ":/art/stl/drill.stl",
};

// clang-format off
const float GLMesh::ExtentLine[24 * 3] = {
    0, 0, 0,  1, 0, 0,   1, 0, 0,  1, 1, 0,   1, 1, 0,  0, 1, 0,   0, 1, 0,  0, 0, 0,
    0, 0, 1,  1, 0, 1,   1, 0, 1,  1, 1, 1,   1, 1, 1,  0, 1, 1,   0, 1, 1,  0, 0, 1,
    0, 0, 0,  0, 0, 1,   1, 0, 0,  1, 0, 1,   1, 1, 0,  1, 1, 1,   0, 1, 0,  0, 1, 1,
};

// Two legs from y = 0 down to -1 at x = 0 and x = 1, and a line joining them at y = -0.7.
const float GLMesh::DimLine[6 * 3] = {
    0, 0, 0,  0, -1, 0,   1, -1, 0,  1, 0, 0,   0, -0.7f, 0,  1, -0.7f, 0,
};

const float GLMesh::CutMask[6 * 3] = {
    -5, -5, 0,  5, -5, 0,  5, 5, 0,   -5, -5, 0,  5, 5, 0,  -5, 5, 0,
};
// clang-format on

int CheckError(int site)
{
    // glGetError() has no defined result without a current context.
    if (!QOpenGLContext::currentContext())
        return 0;
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return 0;
    qDebug() << "!!!! GLMesh error" << error << site;
    return int(error);
}

bool isExtensionSupported(const char *name)
{
    // A name with a space could match across two neighbouring extensions, and an empty one would
    // match anywhere.
    if (!name || !*name || std::strchr(name, ' '))
        return false;
    if (!QOpenGLContext::currentContext())
        return false;
    // The result is null in a core profile context, where this query is an error.
    const char *all = reinterpret_cast<const char *>(glGetString(GL_EXTENSIONS));
    if (!all)
        return false;
    const size_t length = std::strlen(name);
    // A hit inside a longer name is passed over: for "GL_EXT_texture" the search steps past
    // "GL_EXT_texture3D" and goes on to a later whole word.
    for (const char *at = std::strstr(all, name); at; at = std::strstr(at + 1, name)) {
        // The test for the start of the string comes first, so that at[-1] is not read in front of
        // it.
        const bool starts = at == all || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends)
            return true;
    }
    return false;
}

GLMesh::GLMesh() = default;

GLMesh::~GLMesh()
{
    freeArrays();
}

// Drops drawVertices as well, because it may point into the array just deleted. Builders that
// return early rely on the zero count to leave an empty mesh. No GL call is made, so the
// destructor needs no context.
void GLMesh::freeArrays()
{
    delete[] ownedVertices;
    delete[] ownedNormals;
    ownedVertices = nullptr;
    ownedNormals = nullptr;
    cursor = nullptr;
    drawVertices = nullptr;
    vertexCount = 0;
}

void GLMesh::clear()
{
    freeArrays();
    primitive = Triangles;
}

// The table is not copied, so it must outlive its use here. Normals stay null, and Draw() then
// sends positions only. `count` is in vertices, not floats.
void GLMesh::useTable(const float *table, quint32 count, unsigned mode)
{
    clear();
    drawVertices = table;
    vertexCount = count;
    primitive = mode;
}

void GLMesh::InitCube()
{
    useTable(ExtentLine, 24, Lines);
}

void GLMesh::InitDimLine()
{
    useTable(DimLine, 6, Lines);
}

void GLMesh::InitCutMask()
{
    useTable(CutMask, 6, Triangles);
}

// Does not check for room: the builder must have allocated three floats for each vertex it
// appends.
void GLMesh::appendVertex(float x, float y, float z)
{
    cursor[0] = x;
    cursor[1] = y;
    cursor[2] = z;
    cursor += 3;
}

void GLMesh::InitRing(const LatheRing *ring, float step)
{
    clear();
    if (!ring)
        return;
    const double r0 = ring->r0, r1 = ring->r1, z0 = ring->z0, z1 = ring->z1;

    double radial = 0, axial = 1;
    const double e = r0 < r1 ? z1 - z0 : z0 - z1;
    // A flat ring, with z0 equal to z1, would divide by zero and keeps the axial normal (0, 1). A
    // cylinder has phi = 0, which gives radial 1 and axial 0.
    if (std::fabs(e) > 1e-6) {
        const double phi = std::atan(std::fabs(r1 - r0) / e);
        radial = std::cos(phi);
        axial = std::sin(phi);
    }

    // A step of 0 or less, a radius that is negative or not a number, or one too large for
    // an int of segments, still gives a mesh of a size that can be allocated.
    constexpr double MaxSegments = 1 << 20;
    // The larger circumference over the step: radius 10 and step 0.5 give 125.66, so 125 segments.
    double wanted = step > 0 ? std::max(r0, r1) * 2 * M_PI / step : 0;
    // Written as a negation so that NaN is caught too; converting NaN to int is undefined.
    if (!(wanted > 0))
        wanted = 0;
    const int h = wanted >= MaxSegments ? int(MaxSegments) : std::max(16, int(wanted));

    // A radius of about 0 shrinks one rim to a point. With h = 16 a fan takes 18 vertices (apex
    // and 17 rim points) and a strip 34 (17 pairs); the extra point closes the circle.
    const bool fan = std::fabs(r0) < 1e-6 || std::fabs(r1) < 1e-6;
    vertexCount = quint32(fan ? h + 2 : 2 * (h + 1));
    ownedVertices = new float[vertexCount * 3];
    ownedNormals = new float[vertexCount * 3];
    cursor = ownedVertices;
    drawVertices = ownedVertices;
    float *n = ownedNormals;
    // The angle 2 pi i / h of the next point, turned on by one segment from the last (every
    // 64th and the closing point taken afresh, so that rounding does not add up).
    const double stepCos = std::cos(2 * M_PI / h), stepSin = std::sin(2 * M_PI / h);
    auto turn = [&](int next, double &ct, double &st) {
        if (next % 64 == 0 || next >= h) {
            const double t = 2 * M_PI * next / h;
            ct = std::cos(t);
            st = std::sin(t);
            return;
        }
        // The old ct is needed for both results, so the new cosine waits in c until st is done.
        const double c = ct * stepCos - st * stepSin;
        st = st * stepCos + ct * stepSin;
        ct = c;
    };
    // Writes a position and its normal together, which keeps the two arrays at the same vertex
    // index.
    auto put = [&](double x, double y, double z, double nx, double ny, double nz) {
        appendVertex(float(x), float(y), float(z));
        *n++ = float(nx);
        *n++ = float(ny);
        *n++ = float(nz);
    };

    if (fan) {
        primitive = TriangleFan;
        // When both radii are about 0 the start is taken as the apex.
        const bool apexAtStart = std::fabs(r0) < 1e-6;
        const double apexZ = apexAtStart ? z0 : z1;
        const double rimR = apexAtStart ? r1 : r0;
        const double rimZ = apexAtStart ? z1 : z0;
        put(0, 0, apexZ, 0, 0, 1);
        double ct = 1, st = 0;
        for (int i = 0; i <= h; ++i) {
            put(rimR * ct, rimR * st, rimZ, radial * ct, radial * st, axial);
            turn(i + 1, ct, st);
        }
    } else {
        primitive = TriangleStrip;
        double ct = 1, st = 0;
        // Runs to h inclusive, so the last point falls on the first and the surface has no gap.
        for (int i = 0; i <= h; ++i) {
            const double nx = radial * ct, ny = radial * st;
            put(r0 * ct, r0 * st, z0, nx, ny, axial);
            put(r1 * ct, r1 * st, z1, nx, ny, axial);
            turn(i + 1, ct, st);
        }
    }
    // Leaves the normal at angle 0 in the member.
    normal[0] = float(radial);
    normal[1] = 0;
    normal[2] = float(axial);
}

bool GLMesh::SetMesh(int index)
{
    // Compares the index as passed: once a model is loaded, an index outside the table never
    // matches, so each such call reads model 0 again.
    if (index == meshIndex)
        return false;
    if (index < 0 || index >= ModelCount) {
        qWarning() << "unknown mesh type" << index << "set to 0";
        index = 0;
    }
    ReadSTL(QString::fromLatin1(ResourceName[index]));
    meshIndex = index;
    return true;
}

void GLMesh::ReadSTL(QString file)
{
    // Cleared before opening, so a file that cannot be read leaves an empty mesh, not the previous
    // one.
    clear();
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        qWarning() << "Error import" << file;
        return;
    }
    ReadSTLData(in.readAll(), file);
}

float GLMesh::CalcNormal(float ax, float ay, float az, float bx, float by, float bz)
{
    // The cross product follows the right-hand rule, so swapping a and b flips the normal. Its
    // length is twice the area of the triangle with these two edges.
    const float nx = ay * bz - az * by;
    const float ny = az * bx - ax * bz;
    const float nz = ax * by - ay * bx;
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // A degenerate facet has no direction: its normal stays 0 rather than NaN.
    const float scale = length > 0 ? 1 / length : 0;
    normal[0] = nx * scale;
    normal[1] = ny * scale;
    normal[2] = nz * scale;
    return length;
}

// Binary STL: an 80-byte header, the little-endian 32-bit facet count, then 50 bytes per
// facet (normal, three vertices, 16-bit attribute). The count is trusted only as far as the
// data goes: a facet cut short is logged ("Bad file") and repeats the last complete one, and
// the facets the data does not reach at all are not made.
void GLMesh::ReadSTLData(const QByteArray &data, const QString &name)
{
    clear();
    constexpr int Header = 80, FacetSize = 50;
    if (data.size() < Header + 4) {
        qWarning() << "Bad file" << name << "i" << 0;
        return;
    }
    const quint32 count = qFromLittleEndian<quint32>(data.constData() + Header);
    const qint64 rest = data.size() - Header - 4;
    // Rounded up so that a facet cut short is counted. With a stated count of 5 and 120 bytes
    // after the count, present is 3: two whole facets, and a third of 20 bytes that repeats the
    // second and is logged with i = 2.
    const quint64 present = quint64((rest + FacetSize - 1) / FacetSize);
    const quint32 facets = quint32(std::min<quint64>(count, present));
    if (facets == 0) {
        if (count > 0)
            qWarning() << "Bad file" << name << "i" << 0;
        return;
    }

    vertexCount = 3 * facets;
    ownedVertices = new float[9 * size_t(facets)];
    ownedNormals = new float[9 * size_t(facets)];
    cursor = ownedVertices;
    drawVertices = ownedVertices;
    float *normals = ownedNormals;
    // Stays all zero if the first facet is already cut short; that facet then becomes three points
    // at the origin with a zero normal.
    float last[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    bool reported = false;
    const char *at = data.constData() + Header + 4;
    for (quint32 i = 0; i < facets; ++i, at += FacetSize) {
        const qint64 offset = at - data.constData();
        if (data.size() - offset >= FacetSize) {
            // The 12 skips the normal stored in the file, which is not used; CalcNormal() derives
            // one from the order of the vertices.
            for (int k = 0; k < 9; ++k)
                last[k] = qFromLittleEndian<float>(at + 12 + 4 * k);
        } else if (!reported) {
            qWarning() << "Bad file" << name << "i" << i;
            reported = true;
        }
        for (int k = 0; k < 9; k += 3)
            appendVertex(last[k], last[k + 1], last[k + 2]);
        CalcNormal(last[3] - last[0], last[4] - last[1], last[5] - last[2], last[6] - last[0],
                   last[7] - last[1], last[8] - last[2]);
        // All three vertices get the facet's normal, which gives flat shading.
        for (int k = 0; k < 3; ++k) {
            *normals++ = normal[0];
            *normals++ = normal[1];
            *normals++ = normal[2];
        }
    }
    // The reported flag keeps this to one log line per file.
    if (count > facets && !reported)
        qWarning() << "Bad file" << name << "i" << facets;
}

void GLMesh::InitTiangles(QList<T_STLfaset> *facets)
{
    clear();
    if (!facets || facets->isEmpty())
        return;
    vertexCount = quint32(3 * facets->size());
    ownedVertices = new float[vertexCount * 3];
    ownedNormals = new float[vertexCount * 3];
    cursor = ownedVertices;
    drawVertices = ownedVertices;
    float *normals = ownedNormals;
    for (const T_STLfaset &f : *facets) {
        for (int k = 0; k < 9; k += 3)
            appendVertex(float(f.vertex[k]), float(f.vertex[k + 1]), float(f.vertex[k + 2]));
        // Unlike ReadSTLData(), this takes the facet's own normal as given, without normalising
        // it.
        for (int v = 0; v < 3; ++v)
            for (int k = 0; k < 3; ++k)
                *normals++ = float(f.normal[k]);
    }
}

// Does not bind the shader: the caller must have bound it, since uniforms go to the program in
// use. Blending and depth testing are left switched on afterwards.
void GLMesh::Draw(float *rgba)
{
    if (vertexCount == 0 || !shader || !matrix)
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    shader->setUniformValue(shader->matrixLocation, *matrix);
    shader->setUniformValue(shader->colLocation, rgba[0], rgba[1], rgba[2], rgba[3]);
    // Only the pointer is handed over and GL reads the floats during glDrawArrays(), so the array
    // must live until then. No vertex buffer may be bound, or the pointer would be taken as an
    // offset into it.
    shader->setAttributeArray(shader->vertexLocation, drawVertices, 3);
    shader->enableAttributeArray(shader->vertexLocation);
    if (ownedNormals) {
        shader->setAttributeArray(shader->normalLocation, ownedNormals, 3);
        shader->enableAttributeArray(shader->normalLocation);
        if (shader->imatrixLocation >= 0) {
            // The inverse transpose keeps normals perpendicular to the surface when the matrix
            // scales the axes unequally.
            shader->normalMatrix = matrix->inverted().transposed();
            shader->setUniformValue(shader->imatrixLocation, shader->normalMatrix);
        }
    }
    // The Primitive values equal the GL constants, so a cast is enough.
    glDrawArrays(GLenum(primitive), 0, GLsizei(vertexCount));
    CheckError(343);
    shader->disableAttributeArray(shader->vertexLocation);
    if (ownedNormals)
        shader->disableAttributeArray(shader->normalLocation);
}
