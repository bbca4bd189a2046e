#pragma once

#include "quietdialogs.h"

#include <QString>
#include <QStringList>

// The panels, links and the settings window that actions reach, as text.
class RecordingDialogs : public QuietDialogs
{
public:
    void showPanel(int id) override { calls << QStringLiteral("showPanel %1").arg(id); }
    void hidePanel(int id) override { calls << QStringLiteral("hidePanel %1").arg(id); }
    void showZelWidget(const QString &name) override { calls << QStringLiteral("show ") + name; }
    void hideZelWidget(const QString &name) override { calls << QStringLiteral("hide ") + name; }
    void toggleZelWidget(const QString &name) override
    {
        calls << QStringLiteral("toggle ") + name;
    }
    bool runAdvancedConfig(bool) override
    {
        calls << QStringLiteral("runAdvancedConfig");
        return true;
    }
    void openLink(const QString &link) override { calls << QStringLiteral("openLink ") + link; }
    QStringList calls;
};
