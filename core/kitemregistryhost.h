#pragma once

#include <QString>

class KXmlItem;
class QXmlStreamReader;

// What the item registry reaches of the core object that owns it: the change signals, the
// screen displays, the settings readers, the screen layouts of include files and the torch
// height control switch. The core object ZelCNC implements it; tests hand in a recording one.
// Called on the thread that calls the registry.
class KItemRegistryHost
{
public:
    virtual ~KItemRegistryHost();

    // A profile item changed; `message` is its operator message.
    virtual void announceItemChange(const QString &message) = 0;
    virtual void announcePlcItemChange(const QString &message) = 0;
    // Shows the item's value at once on the displays bound to it.
    virtual void updateDisplay(KXmlItem *item) = 0;
    // Apply an item to the run-time settings; readCfgValue is true when the item is a numeric
    // setting.
    virtual bool readCfgValue(KXmlItem *item, double value) = 0;
    virtual void readCfgTextValue(KXmlItem *item, const QString &text) = 0;
    // Reads the screen layouts of a profile file from the reader standing on a start element;
    // true when the file held a screen section.
    virtual bool parseScreenLayout(QXmlStreamReader &reader, bool included) = 0;
    // The torch height control enable state changed through its PLC item.
    virtual void setThcEnabled(int state) = 0;
};
