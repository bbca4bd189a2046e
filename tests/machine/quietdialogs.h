#pragma once

#include <machine/zeldialogsbase.h>

#include <QString>
#include <QStringList>

// The screens' popups, boxes, dialogs and panels, showing nothing; tests override what they
// watch.
class QuietDialogs : public ZelDialogsBase
{
public:
    void showPopupMessage(int) override {}
    void hidePopupMessage(int) override {}
    void showMessageBox(const QString &, int) override {}
    void openProgressBox(const QString &) override {}
    void incProgress() override {}
    void closeProgressBox() override {}
    void showPanel(int) override {}
    void hidePanel(int) override {}
    void showZelWidget(const QString &) override {}
    void hideZelWidget(const QString &) override {}
    void showForcedHomingDialog(KXmlItem *) override {}
};

// The progress box recorded as "open", "inc" and "close".
class ProgressDialogs : public QuietDialogs
{
public:
    void openProgressBox(const QString &) override { calls << QStringLiteral("open"); }
    void incProgress() override { calls << QStringLiteral("inc"); }
    void closeProgressBox() override { calls << QStringLiteral("close"); }
    QStringList calls;
};
