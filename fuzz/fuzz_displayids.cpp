// Fuzz target: a pins file and display names. The input up to its first line "%%" is written as
// the profile's "plc/hard/pins.h" and read into the pins table; every line after it is one
// profile item: its name, then tab-separated attribute=value pairs. Each name goes through
// ZelCNC::parseDisplayItemID. An identifier (-1 or 0: none) must lie in a range the refresh knows,
// a second binding must keep it, the pins table may hold only "#" names, and a "number" attribute
// that does not convert must give 0.
#include "fuzzsupport.h"

#include <core/kglobal.h>
#include <machine/zelcnc.h>
#include <support/itemattributes.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <memory>

namespace
{

bool knownIdentifier(qint32 id)
{
    const struct {
        qint32 first;
        qint32 last;
    } ranges[] = {{-1, 0},        {10000, 10063}, {20000, 39999},  {40000, 40007}, {40050, 40057},
                  {40100, 40107}, {40150, 40160}, {40162, 40162},  {40200, 40215}, {40300, 40398},
                  {40400, 40498}, {40500, 40598}, {40600, 40698},  {40700, 40705}, {40750, 40767},
                  {40770, 40782}, {40785, 40797}, {40800, 40800},  {40810, 40837}, {41300, 41398},
                  {41400, 41498}, {41500, 41598}, {100000, 115999}};
    for (const auto &range : ranges) {
        if (id >= range.first && id <= range.last)
            return true;
    }
    return false;
}

} // namespace

ZEL_FUZZ_TARGET(displayids)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 16 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    static bool once = [] {
        kglobal.profilesRoot = zelFuzzFolder();
        kglobal.currentProfile = QStringLiteral("fuzz");
        return QDir().mkpath(zelFuzzFolder() + QStringLiteral("/fuzz/plc/hard"));
    }();
    (void)once;
    // One core object for the process: making one starts its writer thread.
    static std::unique_ptr<ZelCNC> cnc(new ZelCNC);

    const QByteArray bytes = zelFuzzBytes(data, size);
    int split = bytes.startsWith("%%\n") ? 0 : bytes.indexOf("\n%%\n");
    QByteArray pins = bytes;
    QByteArray names;
    if (split >= 0) {
        pins = bytes.left(split);
        names = bytes.mid(split + (split == 0 ? 3 : 4));
    }
    {
        QFile file(zelFuzzFolder() + QStringLiteral("/fuzz/plc/hard/pins.h"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(pins) != pins.size())
            zelFuzzFail("the pins file could not be written");
    }
    cnc->readPinsH();
    for (auto it = cnc->pinsTable.constBegin(); it != cnc->pinsTable.constEnd(); ++it) {
        if (!it.key().startsWith(QLatin1Char('#')) || it.key().size() < 2)
            zelFuzzFail("a pins table name without its \"#\"", it.key());
    }

    const QStringList lines = QString::fromUtf8(names).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        QStringList fields = line.split(QLatin1Char('\t'));
        const QString name = fields.takeFirst();
        KXmlItem item;
        setItemAttributes(item, QStringList{QStringLiteral("name=") + name} + fields);
        QString working = name;
        cnc->parseDisplayItemID(working, &item);
        const qint32 id = item.DisplayID;
        if (!knownIdentifier(id))
            zelFuzzFail("an identifier in no range of the refresh", QString::number(id));
        QString again = QStringLiteral("work-pos-axis-0");
        cnc->parseDisplayItemID(again, &item);
        if (id > 0 && item.DisplayID != id)
            zelFuzzFail("an identifier computed again", name);
        bool ok = true;
        const int number = cnc->attributeNumberToInt(item.attribute(QStringLiteral("number")), &ok);
        if (!ok && number != 0)
            zelFuzzFail("a number attribute that failed gave a number", QString::number(number));
    }
    return 0;
}
