#pragma once

#include <support/corethreads.h>

#include <machine/zelcnc.h>

#include <QStringList>
#include <QXmlStreamReader>

// Reads `body` (elements of a variables document) into the variables document of `cnc`, as
// the profile loader reads "cnc-variables.xml"; tool items go to the tools document. The
// document counts as unchanged afterwards.
inline void loadVariableItems(ZelCNC &cnc, const QString &body)
{
    const QString xml = QStringLiteral("<zelcnc-variables version=\"1.0\">") + body +
                        QStringLiteral("</zelcnc-variables>");
    QXmlStreamReader reader(xml);
    reader.readNextStartElement();
    cnc.parseSettings(reader, cnc.registry().variablesDocument(),
                      QStringLiteral("cnc-variables.xml"), &cnc.configItems);
    cnc.registry().setVariablesChanged(false);
}

// The core object with the group readers' calls recorded: each reader the profile load runs,
// and the job and motion control setters that the readers call (their stores still happen).
class ReaderCore : public ZelCNC
{
public:
    ~ReaderCore() override { stopCoreThreads(*this); }
    QStringList readers;
    QStringList calls;
    // Whether the readers of the last load marked the variables document changed.
    bool changedByReaders = false;

    // Reads `body` (elements of a variables document) into the variables document, as the
    // profile loader reads "cnc-variables.xml"; tool items go to the tools document. The
    // setters that the items' own effects call while they are read are not kept: `calls`
    // holds the readers' calls only.
    void loadItems(const QString &body)
    {
        loadVariableItems(*this, body);
        calls.clear();
    }
    // Reads `body` into the main item list, as "cnc-config.xml" is read; `calls` as above.
    void loadConfigItems(const QString &body)
    {
        const QString xml =
            QStringLiteral("<zelcnc-config>") + body + QStringLiteral("</zelcnc-config>");
        QXmlStreamReader reader(xml);
        reader.readNextStartElement();
        parseConfig(reader, &configItems, false);
        calls.clear();
    }
    void runReaders() { runSettingsReaders(); }

    int setMotionOverspeed(double v) override
    {
        calls << QStringLiteral("setMotionOverspeed %1").arg(v);
        return ZelCNC::setMotionOverspeed(v);
    }
    void setMotionOverspeedG0(double v) override
    {
        calls << QStringLiteral("setMotionOverspeedG0 %1").arg(v);
        ZelCNC::setMotionOverspeedG0(v);
    }
    void setJogOverspeed(int n) override
    {
        calls << QStringLiteral("setJogOverspeed %1").arg(n);
        ZelCNC::setJogOverspeed(n);
    }
    void setAxesConfig(int n) override
    {
        calls << QStringLiteral("setAxesConfig %1").arg(n);
        ZelCNC::setAxesConfig(n);
    }
    void setSoftLimit(unsigned char side, unsigned char axis, double value) override
    {
        calls << QStringLiteral("setSoftLimit %1 %2 %3").arg(side).arg(axis).arg(value);
        ZelCNC::setSoftLimit(side, axis, value);
    }

protected:
    void runSettingsReaders() override
    {
        const bool before = registry().variablesChanged();
        registry().setVariablesChanged(false);
        ZelCNC::runSettingsReaders();
        changedByReaders = registry().variablesChanged();
        if (before)
            registry().setVariablesChanged(true);
    }
    void runSettingsReader(const char *name, void (ZelCNC::*reader)()) override
    {
        readers << QString::fromLatin1(name);
        ZelCNC::runSettingsReader(name, reader);
    }
};
