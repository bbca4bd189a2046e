// Fuzz target: a binary STL model as the program preview's mesh reader takes it. The bytes go
// through GLMesh::ReadSTLData; the mesh must hold exactly three vertices for each facet that
// the data reaches (never more than its count claims), each with a normal, and a mesh
// without facets no arrays.
#include "fuzzsupport.h"

#include <views/glmesh.h>

#include <QByteArray>
#include <QtEndian>
#include <algorithm>

ZEL_FUZZ_TARGET(stlreader)(const uint8_t *data, size_t size)
{
    // The largest built-in model is under 80 KiB.
    constexpr size_t MaxInputBytes = 256 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const QByteArray bytes = zelFuzzBytes(data, size);
    GLMesh mesh;
    mesh.ReadSTLData(bytes, QStringLiteral("fuzz.stl"));

    quint64 expected = 0;
    if (size >= 84) {
        const quint64 count = qFromLittleEndian<quint32>(bytes.constData() + 80);
        const quint64 present = (size - 84 + 49) / 50;
        expected = 3 * std::min(count, present);
    }
    if (mesh.vertexCount != expected)
        zelFuzzFail("the mesh does not hold three vertices per facet present", "fuzz.stl");
    if (expected == 0 && (mesh.ownedVertices || mesh.ownedNormals))
        zelFuzzFail("an empty mesh keeps arrays", "fuzz.stl");
    if (expected > 0 && (!mesh.ownedNormals || mesh.drawVertices != mesh.ownedVertices))
        zelFuzzFail("a read mesh lacks its normals", "fuzz.stl");
    // Touch every vertex and normal, so that an array shorter than the count shows.
    volatile float sink = 0;
    for (quint64 i = 0; i < 3 * expected; ++i)
        sink = sink + mesh.ownedVertices[i] + mesh.ownedNormals[i];
    return 0;
}
