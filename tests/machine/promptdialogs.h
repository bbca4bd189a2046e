#pragma once

#include "quietdialogs.h"

#include <machine/zelguineighbours.h>

#include <QList>
#include <QString>
#include <functional>

// The boxes the core object asks the screens for, recorded in order with their text, style
// and size and the answer bound to OK, which a test presses as the operator would. The
// offline update's notice is recorded too, marked as such.
class PromptDialogs : public QuietDialogs
{
public:
    struct Box {
        QString text;
        int style = 0;
        int width = 0;
        int height = 0;
        std::function<void()> accepted;
        bool offline = false;
    };
    void askConfirmation(const QString &text, int style, int width, int height,
                         std::function<void()> accepted) override
    {
        boxes.append({text, style, width, height, std::move(accepted), false});
    }
    void showOfflineUpdateBox(const QString &text, int width, int height,
                              std::function<void()> accepted) override
    {
        boxes.append({text, 0, width, height, std::move(accepted), true});
    }
    QList<Box> boxes;
};

// PromptDialogs installed as the screens' dialogs for the holder's lifetime.
struct InstalledPromptDialogs {
    InstalledPromptDialogs()
    {
        ZelGuiNeighbours mine = zelGuiNeighbours();
        mine.dialogs = &dialogs;
        previous = setZelGuiNeighbours(mine);
    }
    ~InstalledPromptDialogs() { setZelGuiNeighbours(previous); }
    InstalledPromptDialogs(const InstalledPromptDialogs &) = delete;
    InstalledPromptDialogs &operator=(const InstalledPromptDialogs &) = delete;

    PromptDialogs dialogs;
    ZelGuiNeighbours previous;
};
