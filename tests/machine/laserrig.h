#pragma once

#include <support/devicerig.h>

#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>

#include <QDir>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>

// The laser tests' core object: the recording core with the G-variables it writes kept in
// order and the writes of the variables document counted.
class LaserPresetCore : public RecordingCore
{
public:
    ~LaserPresetCore() override { stopCoreThreads(*this); }
    void setGVariable(int n, double value) override
    {
        gWritten << n;
        ZelCNC::setGVariable(n, value);
    }
    void saveXmlXConfig_thread(bool reserve) override
    {
        ZelCNC::saveXmlXConfig_thread(reserve);
        xWrites.fetch_add(1);
    }
    QList<int> gWritten;
    std::atomic<int> xWrites{0};

    // A mode's fields as its JSON object, for comparing field by field.
    QJsonObject modeObject(int n)
    {
        QJsonObject json;
        jsonModeSave(json, getOrCreateLaserMode(n));
        return json;
    }
};

// The numeric laser preset edit items that go both ways, by name.
inline QStringList laserEditItemNames()
{
    QStringList names{QStringLiteral("preset-laser-cut-speed"),
                      QStringLiteral("preset-laser-cut-height")};
    const QStringList steps{"cut", "pierce1", "pierce2", "pierce3"};
    for (const char *field : {"height", "power", "freq", "duty", "gas-type", "gas-pressure",
                              "focus", "end-focus", "time"}) {
        for (const QString &step : steps) {
            const bool cutHasIt = QLatin1String(field) != QLatin1String("end-focus") &&
                                  QLatin1String(field) != QLatin1String("time") &&
                                  QLatin1String(field) != QLatin1String("height");
            if (step == QLatin1String("cut") && !cutHasIt)
                continue;
            names << QStringLiteral("preset-laser-%1-%2").arg(step, QLatin1String(field));
        }
    }
    names << QStringLiteral("preset-laser-cut-pierce-type");
    return names;
}

// The edit items a laser screen holds, every numeric one at `value`, the name empty.
inline void addLaserEditItems(ZelCNC &cnc, double value = 0.0)
{
    for (const QString &name : laserEditItemNames())
        cnc.addItem(name, value);
    cnc.addItem(QStringLiteral("preset-laser-mode-name"), QString());
}

inline double laserItemValue(ZelCNC &cnc, const QString &name)
{
    const KXmlItem *item = cnc.getItem(name);
    return item ? item->Value : -999.0;
}

inline QString laserItemText(ZelCNC &cnc, const QString &name)
{
    const KXmlItem *item = cnc.getItem(name);
    return item ? item->TextValue : QStringLiteral("<none>");
}

// An active profile "laser" in a temporary folder for the lifetime of the object.
class LaserProfile
{
public:
    LaserProfile() : m_saved(kglobal)
    {
        kglobal.profilesRoot = m_dir.path();
        kglobal.currentProfile = QStringLiteral("laser");
        QDir().mkpath(folder());
    }
    ~LaserProfile() { kglobal = m_saved; }
    LaserProfile(const LaserProfile &) = delete;
    LaserProfile &operator=(const LaserProfile &) = delete;
    QString folder() const { return m_dir.path() + QStringLiteral("/laser"); }
    QString path(const QString &relative) const { return folder() + QLatin1Char('/') + relative; }

private:
    QTemporaryDir m_dir;
    kglobal_t m_saved;
};
