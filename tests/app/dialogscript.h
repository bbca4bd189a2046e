#pragma once

#include <app/profilechoosedialog.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <functional>

// Plays the operator at the profile choice: each ProfileChooseDialog that shows gets the next
// step, run from the event loop that waits for it. What each dialog looked like when it showed
// is kept. Should a loop not end, every loop is ended after `limit` ms and `timedOut` is set.
class DialogScript : public QObject
{
public:
    using Step = std::function<void(ProfileChooseDialog *)>;

    explicit DialogScript(QList<Step> steps, int limit = 20000)
        : m_steps(std::move(steps)), m_limit(limit)
    {
        m_poll.setInterval(0);
        connect(&m_poll, &QTimer::timeout, this, &DialogScript::poll);
        m_poll.start();
        m_clock.start();
    }

    struct Seen {
        bool topLevel = false;
        bool visible = false;
        QSize size;
    };
    QList<Seen> seen;
    bool timedOut = false;

private:
    void poll()
    {
        if (m_clock.elapsed() > m_limit) {
            timedOut = true;
            m_poll.stop();
            QCoreApplication::exit(99);
            return;
        }
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<ProfileChooseDialog *>(widget);
            if (!dialog || !dialog->isVisible() || dialog == m_current)
                continue;
            m_current = dialog;
            seen.append(
                {dialog->parentWidget() == nullptr && dialog->isWindow(), true, dialog->size()});
            if (!m_steps.isEmpty())
                m_steps.takeFirst()(dialog);
            return;
        }
    }

    QList<Step> m_steps;
    int m_limit;
    QTimer m_poll;
    QElapsedTimer m_clock;
    QPointer<ProfileChooseDialog> m_current;
};
