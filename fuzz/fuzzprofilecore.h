#pragma once

// For a target that runs a variables document through the profile load: a core object that
// reads the bytes as the profile loader reads "cnc-variables.xml" and then runs the profile
// load's readers over them.
#include <machine/zelcnc.h>

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

class FuzzProfileCore : public ZelCNC
{
public:
    void loadVariables(const QByteArray &bytes)
    {
        QXmlStreamReader reader(bytes);
        if (reader.readNextStartElement())
            parseSettings(reader, registry().variablesDocument(),
                          QStringLiteral("cnc-variables.xml"), &configItems);
        runSettingsReaders();
    }
};
