// Fuzz target: a CAM project file (".ucam", one object in Qt's binary JSON representation) read
// into a fresh project holder, its project object built and written again, and those bytes read
// back: a file the reader takes must give a file with as many top-level parts and sequence
// entries. Whatever the bytes are (cut short, text JSON, keys of other types, numbers near the
// double's range): no crash, hang or undefined behaviour, and a refused file holds nothing.
#include "fuzzsupport.h"

#include <cam/kcamprojectfile.h>
#include <cam/kimportpart.h>
#include <cam/ksequencepart.h>
#include <support/fakecorebase.h>

#include <QJsonObject>

namespace
{

} // namespace

ZEL_FUZZ_TARGET(ucamproject)(const uint8_t *data, size_t size)
{
    // A few parts reach every key; larger files only take longer.
    constexpr size_t MaxInputBytes = 64 * 1024;
    zelFuzzStart();
    if (size > MaxInputBytes)
        return 0;
    static FakeCoreBase core;
    ScopedCoreObject scope(&core);
    const QByteArray bytes = zelFuzzBytes(data, size);
    KCamProjectFile file;
    if (!file.read(bytes)) {
        if (!file.parts.isEmpty() || !file.sequence.isEmpty())
            zelFuzzFail("a refused project file holds parts or entries");
        return 0;
    }
    const QJsonObject object =
        KCamProjectFile::projectObject(file.leadSize, file.kerf, file.parts, &file.sequence);
    QString error;
    const QByteArray again = KCamProjectFile::toBytes(object, &error);
    if (again.isEmpty())
        return 0; // past the representation's size
    KCamProjectFile second;
    if (!second.read(again))
        zelFuzzFail("a written project file does not read back");
    if (second.parts.size() != file.parts.size() || second.sequence.size() != file.sequence.size())
        zelFuzzFail("a project file read back holds other parts or entries");
    if (!second.hasKerf || !second.hasLeadSize)
        zelFuzzFail("a written project file lacks the kerf or the lead size");
    return 0;
}
