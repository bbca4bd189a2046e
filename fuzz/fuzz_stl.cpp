// Fuzz target: an STL model, ASCII or binary, as the mesh slicer reads it. The bytes are written
// to a file and read with CSTLReader::STLRead. Only an empty file may give no path; the facets
// may be no more than the binary records the file holds or the "endfacet" lines it has, and the
// path must be one chain of rapid and straight moves, each starting where the one before ended.
#include "fuzzsupport.h"

#include <nc/kimport2d.h>
#include <support/testfiles.h>
#include <unreferenced/cstlreader.h>

#include <cstring>

static bool samePoint(const X3Point &a, const X3Point &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

ZEL_FUZZ_TARGET(stl)(const uint8_t *data, size_t size)
{
    // A few hundred facets show every road of the reader and the slicer; more only make each of
    // the hundreds of passes slower.
    constexpr size_t MaxInputBytes = 16 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const QByteArray bytes = zelFuzzBytes(data, size);
    const QString path = zelFuzzFolder() + QStringLiteral("/model.stl");
    if (!writeTestFile(path, bytes))
        zelFuzzFail("cannot write the model file", path);

    CSTLReader reader;
    const QVector<KImport2D *> *trace = reader.STLRead(path);
    if ((trace == nullptr) != (size == 0))
        zelFuzzFail("a path for an empty file, or none for a file with bytes",
                    QString::number(size));
    const int records = size >= 84 ? int((size - 84) / 50) : 0;
    const int endings = bytes.count("endfacet");
    if (reader.facets.size() > std::max(records, endings))
        zelFuzzFail("more facets than the file holds", QString::number(reader.facets.size()));
    if (reader.file || reader.stream)
        zelFuzzFail("the file is still open", path);
    if (!trace)
        return 0;
    for (int i = 0; i < trace->size(); ++i) {
        const KImport2D *segment = trace->at(i);
        if (segment->action != KImport2D::Rapid && segment->action != KImport2D::Line)
            zelFuzzFail("a segment neither rapid nor straight", QString::number(i));
        if (i > 0 && !samePoint(segment->start, trace->at(i - 1)->end))
            zelFuzzFail("the path breaks", QString::number(i));
    }
    return 0;
}
