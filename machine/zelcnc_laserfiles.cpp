// ZelCNC's laser files in the profile folder: the laser cut chart file (the material, its
// thickness and modes 0 to 15) and the mode files, one a mode name, from which the operator
// takes a mode into the edited one.

#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kglobal.h>
#include <core/numeric.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QSaveFile>

namespace {

constexpr int ThicknessTextVariable = 7602;
// A saved cut chart holds modes 0 to 15.
constexpr int CutchartModes = 16;
// The block 12000 to 12159: eight fields of twenty modes.
constexpr int ModeBlockFields = 8;

QString profileFolder()
{
    return kglobal.profileFolder(kglobal.currentProfile);
}

QString laserFolder()
{
    return profileFolder() + QStringLiteral("/Cutcharts/Laser");
}

QString modesFolder()
{
    return laserFolder() + QStringLiteral("/Modes");
}

QString jsonFolder()
{
    return profileFolder() + QStringLiteral("/Cutcharts/JSON");
}

// The material as a file name: simplified, without separators and control characters, and
// without leading dots, so that no material names a file outside the JSON folder.
QString materialFileName(const QString &material)
{
    QString name;
    for (const QChar c : material.simplified()) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            continue;
        name += c;
    }
    int dots = 0;
    while (dots < name.size() && name.at(dots) == QLatin1Char('.'))
        ++dots;
    return name.mid(dots);
}

// The mode name as a file name: simplified, without slashes, backslashes and double quotes.
QString modeFileName(const QString &modeName)
{
    QString name = modeName.simplified();
    name.remove(QLatin1Char('/'));
    name.remove(QLatin1Char('\\'));
    name.remove(QLatin1Char('"'));
    return name;
}

// True when `path`, its "." and ".." resolved, lies inside `folder`; otherwise a debug line.
bool insideFolder(const QString &path, const QString &folder)
{
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + QLatin1Char('/');
    const QString resolved = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (resolved.startsWith(root) && resolved.size() > root.size())
        return true;
    qDebug() << "ZelCNC: laser file" << path << "lies outside" << folder << "- refused";
    return false;
}

// Writes the object as indented JSON through a temporary file that replaces `path` whole, so a
// failed write leaves the old file.
bool writeJsonFile(const QString &path, const QJsonObject &json)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = QJsonDocument(json).toJson(QJsonDocument::Indented);
    // Left uncommitted, the temporary file goes with `file`.
    if (file.write(text) != text.size())
        return false;
    return file.commit();
}

// The file's top-level object; a text that is no JSON object gives an empty one.
QJsonObject readJsonFile(QFile &file)
{
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The object of a laser file inside `folder`; false, with `failure` and the path in the debug
// log when it does not open.
bool readLaserFile(const QString &path, const QString &folder, const char *failure,
                   QJsonObject &json)
{
    if (!insideFolder(path, folder))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << failure << path;
        return false;
    }
    json = readJsonFile(file);
    return true;
}

} // namespace

void ZelCNC::laserFileLoaded()
{
    raiseLaserLoadCounter();
    saveXmlXConfig();
}

bool ZelCNC::laserWorkEnabled()
{
    return laser_cutting || machineType() == 4;
}

// The laser cut chart file of the layout in force, and the folder it must lie in.
static QString cutchartPath(bool dieBoard, const QString &material, QString &folder)
{
    if (!dieBoard) {
        folder = laserFolder();
        return folder + QStringLiteral("/Fiber.json");
    }
    folder = jsonFolder();
    return folder + QLatin1Char('/') + materialFileName(material) + QStringLiteral(".json");
}

// "MaterialName" to string variable 7681 (the laser material) and the simplified
// "MaterialThickness" to 7602, empty when it is missing or no text.
static void applyMaterial(ZelCNC &cnc, const QJsonObject &json)
{
    const QJsonValue material = json.value(QStringLiteral("MaterialName"));
    if (!material.isString())
        return;
    cnc.setSVariable(MaterialTextVariable, material.toString());
    const QJsonValue thickness = json.value(QStringLiteral("MaterialThickness"));
    cnc.setSVariable(ThicknessTextVariable,
                     thickness.isString() ? thickness.toString().simplified() : QString());
}

// A mode object read into a slot keeps the slot's number: a stored "ModeId" would give the
// mode another number and its variables another mode's slot.
static QJsonObject withoutModeId(QJsonObject json)
{
    json.remove(QStringLiteral("ModeId"));
    return json;
}

void ZelCNC::jsonCutchartSave()
{
    reloadLaserPresetTab(iround(getFVariable(EditedLaserModeVariable)));
    const bool dieBoard = laser_die_board != 0;
    const QString material = laserMaterialName().simplified();
    QString folder;
    const QString path = cutchartPath(dieBoard, material, folder);
    if (!insideFolder(path, folder))
        return;
    if (!QDir(folder).exists())
        QDir().mkpath(folder);

    QJsonObject json;
    json.insert(QStringLiteral("MaterialName"), material);
    json.insert(QStringLiteral("MaterialThickness"),
                getSVariable(ThicknessTextVariable).simplified());
    QJsonArray modes;
    for (int i = 0; i < CutchartModes; ++i) {
        laser_cutting_mode_t *mode = getOrCreateLaserMode(i);
        if (dieBoard) {
            for (int f = 0; f < ModeBlockFields; ++f) {
                const int v = ModeBlockFirst + f * ModeBlockModes + i;
                setLaserDieBoardParameter(v, getFVariable(v));
            }
        }
        QJsonObject object;
        jsonModeSave(object, mode);
        modes.append(object);
    }
    json.insert(QStringLiteral("cutchart_modes"), modes);
    if (!writeJsonFile(path, json)) {
        qWarning() << "Couldn't open save file.";
        return;
    }
    saveXmlXConfig();
    readLaserMode();
}

void ZelCNC::jsonCutchartSaveCurrent()
{
    if (!laserWorkEnabled())
        return;
    const int edited = iround(getFVariable(EditedLaserModeVariable));
    laser_cutting_mode_t *mode = getOrCreateLaserMode(edited);
    writeLaserMode(mode);
    updateCutProcessLaserVars(mode);
    jsonCutchartSave();
    reloadLaserPresetTab(edited);

    const QString folder = modesFolder();
    const QString path = folder + QLatin1Char('/') + modeFileName(laserModeCopy(mode).ModeName) +
                         QStringLiteral(".json");
    if (!insideFolder(path, folder))
        return;
    if (!QDir(folder).exists()) {
        qDebug() << "Cutcharts folder NOT Exists, try to add";
        QDir().mkpath(folder);
    }
    QJsonObject json;
    json.insert(QStringLiteral("MaterialName"), laserMaterialName().simplified());
    jsonModeSave(json, mode);
    if (!writeJsonFile(path, json)) {
        qDebug() << "Couldn't open save file::" << path;
        return;
    }
    saveXmlXConfig();
}

void ZelCNC::jsonCutchartLoad()
{
    QString folder;
    const QString path = cutchartPath(laser_die_board != 0, laserMaterialName(), folder);
    QJsonObject json;
    if (!readLaserFile(path, folder, "Couldn't open file::", json))
        return;
    applyMaterial(*this, json);
    const QJsonValue modes = json.value(QStringLiteral("cutchart_modes"));
    if (modes.isArray()) {
        const QJsonArray array = modes.toArray();
        for (int i = 0; i < array.size(); ++i)
            jsonModeLoad(withoutModeId(array.at(i).toObject()), getOrCreateLaserMode(i));
    }
    readLaserMode();
    laserFileLoaded();
}

void ZelCNC::jsonCutchartLoadCurrent(QString path)
{
    const QString folder = modesFolder();
    const QString prefix = folder + QLatin1Char('/');
    if (!path.startsWith(prefix))
        path.prepend(prefix);
    if (!path.endsWith(QLatin1String(".json")))
        path.append(QLatin1String(".json"));
    QJsonObject json;
    if (!readLaserFile(path, folder, "Couldn't open file(current)::", json))
        return;
    applyMaterial(*this, json);
    laser_cutting_mode_t *mode =
        getOrCreateLaserMode(iround(getFVariable(EditedLaserModeVariable)));
    jsonModeLoad(withoutModeId(json), mode);
    saveLaserMode2Preset(mode);
    laserFileLoaded();
}

void ZelCNC::jsonListLoad(QStringList &paths, QStringList &names)
{
    paths.clear();
    names.clear();
    if (!laserWorkEnabled())
        return;
    const QString folder = laser_die_board != 0 ? jsonFolder() : modesFolder();
    const QDir dir(folder);
    if (!dir.exists())
        return;
    const QStringList files =
        dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &fileName : files) {
        QFile file(dir.filePath(fileName));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonValue name = readJsonFile(file).value(QStringLiteral("ModeName"));
        if (!name.isString())
            continue;
        paths << folder + QLatin1Char('/') + fileName;
        names << name.toString();
    }
}
