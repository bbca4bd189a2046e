// Fuzz target: the custom plasma cut chart file. The input is the bytes of the profile's
// "Cutcharts/JSON/PlasmaCustom.json"; the core object reloads its plasma cut chart list from a
// database of one process (id 1), which empties the list and merges the file's records in. The
// database record stays first; every other record is custom, of a mode of its own, with an id
// above 1 that no other record has. The list is then saved and reloaded: the file written must
// hold one 45-key object of string values per custom record, and give the same records back.
#include "fuzzsupport.h"

#include <core/kglobal.h>
#include <machine/ccutprocessdata.h>
#include <machine/cutchartqueries.h>
#include <machine/zelcnc.h>
#include <machine/zelhelperfactories.h>
#include <process/kcutcharts.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSqlQuery>
#include <memory>

namespace
{

// The core object with the cut chart store, its database holding process 1.
ZelCNC *makeCore()
{
    kglobal.profilesRoot = zelFuzzFolder() + QStringLiteral("/profiles");
    kglobal.currentProfile = QStringLiteral("F");
    QDir().mkpath(kglobal.profilesRoot + QStringLiteral("/F"));
    ZelHelperFactories factories;
    factories.cutcharts = [](ZelCNC *) -> KCutchartsBase * { return new KCutcharts; };
    const ZelHelperFactories previous = setZelHelperFactories(factories);
    auto *cnc = new ZelCNC;
    setZelHelperFactories(previous);
    cnc->absoluteCutchartsPath(zelFuzzFolder() + QStringLiteral("/cutchart.sqlite"));
    cnc->cutcharts()->initDB();
    if (!kdb.open())
        zelFuzzFail("the database cannot be opened");
    {
        QSqlQuery query(kdb);
        if (!query.exec(QStringLiteral("INSERT INTO CutCharts (id, CutSpeed) VALUES (1, '900');")))
            zelFuzzFail("the database's process cannot be written");
    }
    kdb.close();
    return cnc;
}

QString modeKey(const CCutprocessData &record)
{
    return record.materialThickness + QChar(0) + record.materialType + QChar(0) +
           record.processCurrent + QChar(0) + record.process;
}

void checkList(const std::vector<CCutprocessData> &list)
{
    if (list.empty() || list.front().id != 1 || list.front().origin != QLatin1String("factory"))
        zelFuzzFail("the database record is not first");
    QSet<int> ids;
    QSet<QString> modes;
    for (size_t i = 1; i < list.size(); ++i) {
        const CCutprocessData &record = list[i];
        if (record.origin != QLatin1String("CUSTOM"))
            zelFuzzFail("a record of the file is not custom");
        if (record.id <= 1 || ids.contains(record.id))
            zelFuzzFail("a custom record's id is not its own", QString::number(record.id));
        ids.insert(record.id);
        if (modes.contains(modeKey(record)))
            zelFuzzFail("two custom records of one mode");
        modes.insert(modeKey(record));
    }
}

} // namespace

ZEL_FUZZ_TARGET(customcharts)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 1 << 16;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    static std::unique_ptr<ZelCNC> cnc(makeCore());
    const QString path = cnc->customCutchartsPath();
    QDir().mkpath(QFileInfo(path).path());
    {
        QFile file(path);
        const QByteArray input = zelFuzzBytes(data, size);
        if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size())
            zelFuzzFail("the input file cannot be written", path);
    }
    cnc->loadPlasmaCutcharts();
    if (kdb.isOpen())
        zelFuzzFail("the load left the connection open");
    const std::vector<CCutprocessData> list = cnc->plasmaCutchartRecords();
    checkList(list);

    cnc->jsonPlasmaCutchartSave();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        zelFuzzFail("the saved file cannot be read", path);
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    file.close();
    const QJsonArray modes = document.object().value(QStringLiteral("cutchart_modes")).toArray();
    if (!document.isObject() || document.object().size() != 1 ||
        size_t(modes.size()) != list.size() - 1)
        zelFuzzFail("the saved file does not hold the custom records");
    for (const QJsonValue mode : modes) {
        const QJsonObject object = mode.toObject();
        if (object.size() != 45)
            zelFuzzFail("a saved record has not 45 keys");
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!it.value().isString())
                zelFuzzFail("a saved value is not a text", it.key());
    }

    cnc->loadPlasmaCutcharts();
    const std::vector<CCutprocessData> again = cnc->plasmaCutchartRecords();
    if (again.size() != list.size())
        zelFuzzFail("the saved file gives another number of records");
    for (size_t i = 1; i < list.size(); ++i) {
        QJsonObject before;
        QJsonObject after;
        ZelCNC::jsonPlasmaCutchartSave(before, &list[i]);
        ZelCNC::jsonPlasmaCutchartSave(after, &again[i]);
        if (before != after || list[i].id != again[i].id)
            zelFuzzFail("a custom record changed through the file");
    }
    return 0;
}
