/*
 * Gives tests a host for KItemRegistry that logs each callback in a list, in call order, to be
 * compared after the registry has run. readCfgValue also steers the registry, through
 * numericSettings and onValue, which a test sets beforehand.
 */
#pragma once

#include <core/kitemregistryhost.h>
#include <core/kxmlitem.h>

#include <QStringList>
#include <QVector>
#include <functional>
#include <utility>

// Records what the item registry reports to its core object.
class RecordingRegistryHost : public KItemRegistryHost
{
public:
    void announceItemChange(const QString &message) override { announced << message; }
    void announcePlcItemChange(const QString &message) override { announcedPlc << message; }
    void updateDisplay(KXmlItem *item) override { shown << item; }
    bool readCfgValue(KXmlItem *item, double value) override
    {
        appliedValues.append({item->attribute(QStringLiteral("name")), value});
        if (onValue)
            onValue(item);
        // Read only after onValue has run, so the callback can still change the answer to this
        // call.
        return numericSettings;
    }
    void readCfgTextValue(KXmlItem *item, const QString &text) override
    {
        appliedTexts.append({item->attribute(QStringLiteral("name")), text});
    }
    bool parseScreenLayout(QXmlStreamReader &, bool included) override
    {
        screenLayouts << included;
        return false;
    }
    void setThcEnabled(int state) override { thcStates << state; }

    void clear()
    {
        announced.clear();
        announcedPlc.clear();
        shown.clear();
        appliedValues.clear();
        appliedTexts.clear();
        thcStates.clear();
    }

    // What readCfgValue answers: whether the items are numeric settings.
    bool numericSettings = false;
    // Runs in readCfgValue, as a setting's effect would.
    std::function<void(KXmlItem *)> onValue;
    QStringList announced;
    QStringList announcedPlc;
    // The host does not own these items: an entry dangles once its item is gone, whereas
    // appliedValues and appliedTexts keep the item's name.
    QVector<KXmlItem *> shown;
    QVector<std::pair<QString, double>> appliedValues;
    QVector<std::pair<QString, QString>> appliedTexts;
    QVector<bool> screenLayouts;
    QVector<int> thcStates;
};
