#pragma once

#include <machine/zelalarmviewbase.h>

#include <QList>
#include <QPointer>

class KAlarmWidget;

// KAlarmLists: the core object's alarm view as the screens give it: every raise and clear
// goes to each alarm list registered here (the toolpath views register theirs). One instance;
// install() puts it into the core object's screen neighbours, leaving the other neighbours as
// they are. A list unregisters itself when it goes. GUI thread.
class KAlarmLists : public ZelAlarmViewBase
{
public:
    static KAlarmLists &instance();

    // Makes this the installed alarm view; uninstall() puts back the one it replaced.
    void install();
    void uninstall();

    void registerList(KAlarmWidget *list);
    void unregisterList(KAlarmWidget *list);
    int count() const;

    void appendAlarm(int code) override;
    void removeAlarm(int code) override;

private:
    KAlarmLists() = default;

    QList<QPointer<KAlarmWidget>> m_lists;
    ZelAlarmViewBase *m_replaced = nullptr;
    bool m_installed = false;
};
