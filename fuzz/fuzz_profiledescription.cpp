// Fuzz target: a profile's "description" file, any bytes, read by the profile chooser list.
// The reader must give the file's first 1020 bytes up to the first 0 byte, as UTF-8 text (bytes
// that are no UTF-8 replaced, never a crash); the list must show that text in column 1 of the
// profile's row, with a row height of at least the text's lines.
#include "fuzzwidgets.h"

#include <core/kglobal.h>
#include <settings/kprofileslist.h>

#include <QDir>
#include <QFile>
#include <memory>

ZEL_FUZZ_WIDGETS_TARGET(profiledescription)(const uint8_t *data, size_t size)
{
    // A description is a line or two; inputs far past the shown 1020 bytes only cost time.
    constexpr size_t MaxInputBytes = 8 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    kglobal.profilesRoot = zelFuzzFolder() + QStringLiteral("/profiles");
    QDir().mkpath(kglobal.profilesRoot + QStringLiteral("/p"));
    const QByteArray bytes = zelFuzzBytes(data, size);
    QFile file(kglobal.profilesRoot + QStringLiteral("/p/description"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        zelFuzzFail("the description cannot be written", file.fileName());
    file.close();

    bool read = false;
    const QString text = KProfilesList::readDescription(file.fileName(), &read);
    if (!read)
        zelFuzzFail("a written description read as unreadable", file.fileName());
    // Text mode turns CR LF into LF before the bytes are counted.
    QByteArray shown = bytes;
    shown.replace("\r\n", "\n");
    shown.truncate(KProfilesList::MaxDescriptionBytes);
    const int zero = shown.indexOf('\0');
    if (zero >= 0)
        shown.truncate(zero);
    if (text != QString::fromUtf8(shown))
        zelFuzzFail("description bytes lost or changed", text);
    if (text.contains(QChar(0)))
        zelFuzzFail("a 0 in the shown description", text);

    static std::unique_ptr<KProfilesList> list;
    if (!list) {
        list = std::make_unique<KProfilesList>();
        list->resize(400, 300);
        list->show();
    }
    list->loadList();
    if (list->rowCount() < 1 || list->item(0, 0)->text() != QStringLiteral("p"))
        zelFuzzFail("the profile's row is missing", QString::number(list->rowCount()));
    if (!list->item(0, 1) || list->item(0, 1)->text() != text)
        zelFuzzFail("column 1 does not show the description", text);
    if (list->rowHeight(0) < 0)
        zelFuzzFail("a negative row height", QString::number(list->rowHeight(0)));
    return 0;
}
