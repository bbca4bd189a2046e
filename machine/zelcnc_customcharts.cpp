// The custom plasma cut charts: records taken from the machine's present settings, kept in the
// plasma cut chart list with Origin "CUSTOM" and in the profile's JSON file. GUI thread.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <core/numeric.h>
#include <machine/ccutprocessdata.h>
#include <machine/cutchartcolumns.h>
#include <machine/kcutchartviewbase.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QSaveFile>
#include <QWidget>
#include <algorithm>
#include <iterator>

namespace
{

// Marks the records that may be saved, replaced or removed here; chart records of another origin
// are passed over.
const QString CustomOrigin = QStringLiteral("CUSTOM");
// The array of records sits under this key in the file. Saving and loading must agree on it, or a
// load finds nothing.
const QString ModesKey = QStringLiteral("cutchart_modes");

// Ties a JSON key to a member of the record, so that saving and loading run over one table and
// cannot drift apart.
struct JsonField {
    const char *key;
    ChartField field;
};

// The keys of a record's JSON object: these, the 14 consumables under their column names, then
// the gas consoles' (45 in all).
const JsonField JsonFieldsBefore[] = {{"Process", &Chart::process},
                                      {"MaterialName", &Chart::materialType},
                                      {"MaterialThickness", &Chart::materialThickness},
                                      {"ProcessCurrent", &Chart::processCurrent},
                                      {"CutSpeed", &Chart::cutSpeed},
                                      {"CutSpeedLow", &Chart::cutSpeedLow},
                                      {"Kerf", &Chart::kerf},
                                      {"HC_PierceDelay", &Chart::pierceTime},
                                      {"HC_ControlDelay", &Chart::cutHeightDelay},
                                      {"CreepTime", &Chart::creepTime},
                                      {"CreepSpeed", &Chart::creepSpeed},
                                      {"HC_CutHeight", &Chart::cutHeight},
                                      {"HC_IgnitionHeight", &Chart::transferHeight},
                                      {"HC_PierceHeight", &Chart::pierceHeight},
                                      {"HC_ArcVoltage", &Chart::setArcVoltage}};
const JsonField JsonFieldsAfter[] = {{"TorchType", &Chart::torchType},
                                     {"SpecificMaterial", &Chart::specificMaterial},
                                     {"PlasmaShieldGases", &Chart::plasmaShieldGases},
                                     {"MGC_PlasmaPreflow", &Chart::manualPreflowPlasma},
                                     {"MGC_ShieldPreflow", &Chart::manualPreflowShield},
                                     {"MGC_PlasmaCutflow", &Chart::manualCutflowPlasma},
                                     {"MGC_ShieldCutflow", &Chart::manualCutflowShield},
                                     {"AGC_PlasmaPreflow", &Chart::autoPreflowPlasma},
                                     {"AGC_ShieldPreflow", &Chart::autoPreflowShield},
                                     {"AGC_PlasmaCutflow", &Chart::autoCutflowPlasma},
                                     {"AGC_ShieldCutflow", &Chart::autoCutflowShield},
                                     {"MGC_Fuel_Pressure", &Chart::mgcFuelPressure},
                                     {"MGC_Fuel_Flowrate", &Chart::mgcFuelFlowrate},
                                     {"MGC_OxyHeat_Pressure", &Chart::mgcOxyHeatPressure},
                                     {"MGC_OxyHeat_Flowrate", &Chart::mgcOxyHeatFlowrate},
                                     {"MGC_OxyCut_Pressure", &Chart::mgcOxyCutPressure}};
// The sum is 15 keys before, 14 consumables and 16 after. A key added to or lost from one of the
// tables stops the build until the count is changed on purpose.
static_assert(std::size(JsonFieldsBefore) + std::size(ConsumableColumns) +
                      std::size(JsonFieldsAfter) ==
                  45,
              "the 45 keys");

// Calls `use(key, field)` for each key of the JSON object.
template <typename Use> void forEachJsonField(Use use)
{
    // The order of the three loops does not show in the file, since QJsonObject keeps its keys
    // sorted.
    for (const JsonField &entry : JsonFieldsBefore)
        use(QLatin1String(entry.key), entry.field);
    for (const CutchartColumn &column : ConsumableColumns)
        use(QLatin1String(column.column), column.field);
    for (const JsonField &entry : JsonFieldsAfter)
        use(QLatin1String(entry.key), entry.field);
}

// The fields a record takes from string variables.
struct TextVariable {
    ChartField field;
    int number;
};
// takeCustomCutchart reads these variables into a list and later assigns them by position, so
// entry i of that list belongs to row i here.
const TextVariable TextVariables[] = {{&Chart::torchType, 7680},
                                      {&Chart::specificMaterial, 7682},
                                      {&Chart::plasmaShieldGases, 7683},
                                      {&Chart::manualPreflowPlasma, 7670},
                                      {&Chart::manualPreflowShield, 7671},
                                      {&Chart::manualCutflowPlasma, 7672},
                                      {&Chart::manualCutflowShield, 7673},
                                      {&Chart::autoPreflowPlasma, 7660},
                                      {&Chart::autoPreflowShield, 7661},
                                      {&Chart::autoCutflowPlasma, 7662},
                                      {&Chart::autoCutflowShield, 7663},
                                      {&Chart::mgcFuelPressure, 7664},
                                      {&Chart::mgcFuelFlowrate, 7665},
                                      {&Chart::mgcOxyHeatPressure, 7666},
                                      {&Chart::mgcOxyHeatFlowrate, 7667},
                                      {&Chart::mgcOxyCutPressure, 7668},
                                      {&Chart::shieldRetainingCap, 7630},
                                      {&Chart::shield, 7631},
                                      {&Chart::nozzleRetainingCap, 7632},
                                      {&Chart::nozzle, 7633},
                                      {&Chart::swirlRing, 7634},
                                      {&Chart::electrode, 7635},
                                      {&Chart::waterTube, 7636},
                                      {&Chart::shieldRetainer, 7637},
                                      {&Chart::shieldCup, 7626},
                                      {&Chart::shieldCap, 7625},
                                      {&Chart::shieldGasDistributor, 7629},
                                      {&Chart::tip, 7638},
                                      {&Chart::plasmaGasDistributor, 7628},
                                      {&Chart::cartridge, 7627}};

// The PLC timings a record takes: the height-control item, or the plain one that the
// G-variable's effect falls back to, and the G-variable that mirrors it.
struct PlcTiming {
    // The record member that receives the timing as text.
    ChartField field;
    const char *item;
    const char *fallback;
    // Written back with the same number once the record is filled, so that the G-variable and the
    // record agree.
    int variable;
    // Heights are held in the PLC scaled like the G-variable's effect writes them.
    bool height;
};
// The array of timings in takeCustomCutchart runs parallel to this table, row for row.
const PlcTiming PlcTimings[] = {
    {&Chart::pierceTime, "plc-var-ihc-pierce-time", "plc-var-pierce-time", 7640, false},
    {&Chart::cutHeight, "plc-var-ihc-cutting-height", "plc-var-cutting-height", 7643, true},
    {&Chart::transferHeight, "plc-var-ihc-ignition-height", "plc-var-ignition-height", 7641, true},
    {&Chart::pierceHeight, "plc-var-ihc-pierce-height", "plc-var-pierce-height", 7642, true}};

bool sameMode(const CCutprocessData &a, const CCutprocessData &b)
{
    // Thickness and current are compared as text, so "10" and "10.0" are two different modes.
    return a.materialThickness == b.materialThickness && a.materialType == b.materialType &&
           a.processCurrent == b.processCurrent && a.process == b.process;
}

// The four texts of sameMode as one key, each led by its length so that no two modes share
// one.
QString modeKey(const CCutprocessData &r)
{
    // Must cover the same four fields as sameMode. The lengths keep borders visible: "ab" and "c"
    // give "2:ab1:c", while "a" and "bc" give "1:a2:bc"; joined plainly, both would read "abc".
    QString key;
    for (const QString *text :
         {&r.materialThickness, &r.materialType, &r.processCurrent, &r.process})
        key += QString::number(text->size()) + QLatin1Char(':') + *text;
    return key;
}

} // namespace

QString ZelCNC::customCutchartsPath() const
{
    return QDir(profileDir()).absoluteFilePath(QStringLiteral("Cutcharts/JSON/PlasmaCustom.json"));
}

void ZelCNC::jsonPlasmaCutchartSave(QJsonObject &object, const CCutprocessData *record)
{
    // Each key is written even when its field is empty.
    forEachJsonField(
        [&](QLatin1String key, ChartField field) { object.insert(key, record->*field); });
}

void ZelCNC::jsonPlasmaCutchartLoad(const QJsonObject &object, CCutprocessData *record)
{
    // Clearing first means that a key which is absent, or holds something other than a string,
    // leaves a cleared field rather than an old value.
    record->clearRecord();
    forEachJsonField([&](QLatin1String key, ChartField field) {
        const QJsonValue value = object.value(key);
        if (value.isString())
            record->*field = value.toString();
    });
}

// Collects the custom records as JSON under the lock, then writes the file after releasing it, so
// that slow disk work does not hold up other users of the list. The profile settings are saved and
// the view refreshed only after the file is in place.
void ZelCNC::jsonPlasmaCutchartSave()
{
    QJsonArray modes;
    {
        QMutexLocker lock(&m_plasmaCutchartsLock);
        qDebug() << "jsonPlasmaCutchartSave()" << m_plasmaCutcharts.size();
        for (const auto &record : m_plasmaCutcharts) {
            // The list also holds records of other origins, which do not belong in this file.
            if (record->origin != CustomOrigin)
                continue;
            QJsonObject object;
            jsonPlasmaCutchartSave(object, record.get());
            modes.append(object);
        }
    }
    const QString path = customCutchartsPath();
    QDir base(profileDir());
    // mkdir creates a single level, so the two directories are made one after the other.
    if (!base.exists(QStringLiteral("Cutcharts")))
        base.mkdir(QStringLiteral("Cutcharts"));
    if (!base.exists(QStringLiteral("Cutcharts/JSON")))
        base.mkdir(QStringLiteral("Cutcharts/JSON"));

    // The whole file is written aside and moved over the old one, so a failed write keeps
    // every record the old file holds.
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        QJsonObject root;
        root.insert(ModesKey, modes);
        const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
        // The new file replaces the old one at commit. If the write falls short, commit is not
        // called and QSaveFile discards the temporary file.
        written = file.write(bytes) == bytes.size() && file.commit();
    }
    if (!written) {
        kmessage(QStringLiteral("Couldn't open save file: %1").arg(path), 1);
        return;
    }
    saveXmlXConfig();
    // The view may not exist, in which case there is nothing to refresh.
    if (KCutchartViewBase *view = cutchartViewBase())
        view->updateRecordEdit();
}

// Merges the file into the list instead of replacing it. A file that cannot be opened, does not
// parse or has no array under the key leaves the list as it was.
void ZelCNC::jsonPlasmaCutchartLoad()
{
    const QString path = customCutchartsPath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "Couldn't open file(plasma)::" << path;
        return;
    }
    // Unparsable text yields an empty object, so the array test below covers that case as well.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonValue modes = root.value(ModesKey);
    if (!modes.isArray())
        return;
    // The records merge as appendUniqueCustomMode merges one, but by their mode's key: a walk
    // of the list for each record made a large file cost the square of its length.
    QMutexLocker lock(&m_plasmaCutchartsLock);
    // The plain pointers stay valid while the list grows, because growth moves the owning pointers
    // and not the records themselves.
    QHash<QString, CCutprocessData *> listed;
    int largest = 0;
    for (const auto &record : m_plasmaCutcharts) {
        // Ids are counted over records of every origin, so a new one cannot collide with any of
        // them.
        largest = std::max(largest, record->id);
        // When two listed records share a mode the first is kept in the index, matching the walk
        // in appendUniqueCustomMode, which stops at the first hit.
        if (record->origin == CustomOrigin && !listed.contains(modeKey(*record)))
            listed.insert(modeKey(*record), record.get());
    }
    for (const QJsonValue element : modes.toArray()) {
        auto record = std::make_unique<CCutprocessData>();
        jsonPlasmaCutchartLoad(element.toObject(), record.get());
        record->origin = CustomOrigin;
        const QString key = modeKey(*record);
        if (CCutprocessData *same = listed.value(key)) {
            // The id is put aside and restored around the load, so a listed record keeps its
            // number whatever the loaded one carries.
            const int id = same->id;
            same->load(record.get());
            same->id = id;
            continue;
        }
        // If the largest id is 12, the first new record gets 13 and the next 14.
        record->id = ++largest;
        // Indexed at once, so a second record of the same mode later in the file updates this one.
        // The pointer has to be taken before the move below empties the owner.
        listed.insert(key, record.get());
        m_plasmaCutcharts.push_back(std::move(record));
    }
}

// Takes ownership of the record, so the caller must neither delete nor use it afterwards. On a
// match its content is copied into the listed record and the object itself is destroyed; otherwise
// it joins the list under a new id.
void ZelCNC::appendUniqueCustomMode(CCutprocessData *record)
{
    std::unique_ptr<CCutprocessData> owned(record);
    QMutexLocker lock(&m_plasmaCutchartsLock);
    for (const auto &listed : m_plasmaCutcharts) {
        // The origin is compared too, so a custom record does not overwrite one of the same mode
        // from another source.
        if (sameMode(*listed, *owned) && listed->origin == owned->origin) {
            const int id = listed->id;
            listed->load(owned.get());
            listed->id = id;
            return;
        }
    }
    // The id is chosen and the record added under one lock, so another thread taking the same lock
    // cannot get the same id in between.
    owned->id = nextCustomCutchartId();
    m_plasmaCutcharts.push_back(std::move(owned));
}

// Works in three stages: read all settings, find or create the custom record under the lock and
// fill it, then write the timings back to their G-variables with the lock released. The list
// changes in memory alone; nothing is saved to the file here.
void ZelCNC::takeCustomCutchart()
{
    CCutprocessData mode;
    mode.process = getSVariable(7684);
    mode.materialType = getSVariable(7681);
    mode.materialThickness = getSVariable(7602);
    mode.processCurrent = getSVariable(7675);
    // The same number is read first as a string variable and, if that is empty, as a numeric one
    // rounded to a whole number.
    if (mode.processCurrent.isEmpty())
        mode.processCurrent = QString::number(iround(getFVariable(7675)));
    qDebug() << "::takeCustomCutchart()::material" << mode.materialType << mode.process;

    // The values are gathered before the list is locked: the G-variable writes after it run
    // their effects.
    const QString cutSpeed = QString::number(iround(getFVariable(7605)));
    const QString cutSpeedLow = QString::number(iround(getFVariable(7606)));
    const QString kerf = shortNumber(getFVariable(7601));
    // The divisor for heights depends on the extra axis: a PLC value of 350 is 3.5 with 100 and
    // 0.35 with 1000. Times use 1000 in both cases, so 500 is 0.5.
    const double heightScale = thc_axis_plus0 ? 1000 : 100;
    struct Timing {
        // Separates a timing that is really 0 from one with no item behind it. The first is stored
        // and written back, the second leaves an empty text and its G-variable alone.
        bool found = false;
        double value = 0;
    };
    Timing timings[std::size(PlcTimings)];
    for (size_t i = 0; i < std::size(PlcTimings); ++i) {
        const PlcTiming &entry = PlcTimings[i];
        const KXmlItem *item = getPItem(QLatin1String(entry.item));
        if (!item)
            item = getPItem(QLatin1String(entry.fallback));
        if (!item)
            continue;
        timings[i].found = true;
        timings[i].value = item->Value / (entry.height ? heightScale : 1000);
    }
    const double controlDelay = getFVariable(7644);
    // A delay below 0.05 counts as not set, and the general THC delay is recorded in its place.
    const QString cutHeightDelay = shortNumber(controlDelay >= 0.05 ? controlDelay : thc_on_delay);
    const QString arcVoltage = QString::number(iround(getFVariable(7645)));
    QStringList texts;
    for (const TextVariable &entry : TextVariables)
        texts << getSVariable(entry.number);

    {
        // The lock ends with this block, before the G-variables are written.
        QMutexLocker lock(&m_plasmaCutchartsLock);
        CCutprocessData *record = nullptr;
        for (const auto &listed : m_plasmaCutcharts) {
            if (listed->origin == CustomOrigin && sameMode(*listed, mode)) {
                qDebug() << "FOUND CUSTOM line:" << mode.materialType << mode.process;
                record = listed.get();
                break;
            }
        }
        // A new record gets its four mode fields now, since the assignments further down do not
        // touch them; a found one matches them already.
        if (!record) {
            auto made = std::make_unique<CCutprocessData>();
            made->origin = CustomOrigin;
            made->process = mode.process;
            made->materialType = mode.materialType;
            made->materialThickness = mode.materialThickness;
            made->processCurrent = mode.processCurrent;
            made->id = nextCustomCutchartId();
            // Taken before the move, and still valid afterwards because the list owns the same
            // object.
            record = made.get();
            m_plasmaCutcharts.push_back(std::move(made));
        }
        record->cutSpeed = cutSpeed;
        qDebug() << "(2)SET==CUT==SPEED::" << cutSpeed << "id" << record->id;
        record->cutSpeedLow = cutSpeedLow;
        record->kerf = kerf;
        for (size_t i = 0; i < std::size(PlcTimings); ++i)
            record->*PlcTimings[i].field =
                timings[i].found ? shortNumber(timings[i].value) : QString();
        record->cutHeightDelay = cutHeightDelay;
        // Creep values are not read from the machine; a taken record gets these two fixed texts.
        record->creepTime = QStringLiteral("0");
        record->creepSpeed = QStringLiteral("100");
        record->setArcVoltage = arcVoltage;
        for (int i = 0; i < texts.size(); ++i)
            record->*TextVariables[i].field = texts.at(i);
    }
    // A timing the profile has no item for is not written: its effect would set the plain
    // PLC item from nothing.
    for (size_t i = 0; i < std::size(PlcTimings); ++i)
        if (timings[i].found)
            setGVariable(PlcTimings[i].variable, timings[i].value);
}

// Expects a line of at least five parts joined by dashes, starting with id, thickness and current.
// "7-10-130A-x-y" removes the custom record with id 7, thickness "10" and current "130". A line
// that does not fit removes nothing.
void ZelCNC::removeLineCustomCutchart(QString line)
{
    qDebug() << "ZelCNC::removeLineCustomCutchart(QString line)" << line;
    const QStringList parts = line.split(QLatin1Char('-'), Qt::KeepEmptyParts);
    bool ok = false;
    // With too few parts the flag stays false, just as it does for an id that is not a number.
    const int id = parts.size() > 4 ? parts.at(0).toInt(&ok, 10) : 0;
    if (ok) {
        const QString thickness = parts.at(1);
        QString current = parts.at(2);
        current.remove(QLatin1Char('A'));
        // Declared ahead of the lock, so it is destroyed after the lock is released and the record
        // is freed outside it.
        std::unique_ptr<CCutprocessData> removed;
        QMutexLocker lock(&m_plasmaCutchartsLock);
        for (auto it = m_plasmaCutcharts.begin(); it != m_plasmaCutcharts.end(); ++it) {
            const CCutprocessData &record = **it;
            // The id alone is not enough: thickness and current have to agree as well, so a line
            // that no longer matches its record deletes nothing.
            if (record.origin == CustomOrigin && record.materialThickness == thickness &&
                record.processCurrent == current && record.id == id) {
                removed = std::move(*it);
                // Erasing invalidates the iterator, so the loop has to end right here.
                m_plasmaCutcharts.erase(it);
                break;
            }
        }
    }
    // Stands outside the block above because the save takes the same lock. It runs even when
    // nothing was removed.
    jsonPlasmaCutchartSave();
}

KCutchartViewBase *ZelCNC::cutchartViewBase() const
{
    // Gives null when there is no view or it is of another class, so callers have to check the
    // result.
    return dynamic_cast<KCutchartViewBase *>(cutchartView.data());
}
