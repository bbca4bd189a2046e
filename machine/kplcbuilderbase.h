#pragma once

// KPLCBuilderBase: the PLC builder as the core object holds it. The PLC folder implements it;
// the core object makes it through ZelHelperFactories, owns it and publishes it in the global
// PLCBuilder. GUI thread.
class KPLCBuilderBase
{
public:
    virtual ~KPLCBuilderBase() = default;

    // Rewrites the pins header, reloads the profile's hard-PLC folder, builds every program into
    // a new disk image and saves it as "plc/hard/eeprom.rom". True when the image was saved; a
    // failed build or save leaves the old file as it was.
    virtual bool buildHardPLCShadow() = 0;
    // Rewrites the define lines of the profile's "plc/hard/pins.h" from the machine
    // configuration; without the file nothing is written.
    virtual void updatePins() = 0;
};

// The builder of the current core object; null while none exists or no factory is installed.
extern KPLCBuilderBase *PLCBuilder;
