#pragma once

#include <QObject>
#include <QString>

class KXmlItem;

// KHotDispatcher: the action dispatcher of one screen item (a hot key, a toggle switch, a
// value item's increment or decrement). It keeps the item's first action (`action`) and its
// second (`action2`, the release part) and hands them to the core object's action dispatch
// (ZelCNC::applyAction). Owned by the core object's dispatcher list; the item is not owned.
// GUI thread.
class KHotDispatcher : public QObject
{
    Q_OBJECT

public:
    // The actions of the item's `action` and `action2` attributes; null gives none.
    explicit KHotDispatcher(KXmlItem *item);
    // An increment or decrement action of the value item shown as `name`.
    KHotDispatcher(const QString &action, const QString &name);

    KXmlItem *item = nullptr;
    QString action;
    QString action2;
    // The display name of a value item's dispatcher; empty for an item's.
    QString name;

public slots:
    void dispatch();
    void dispatch2();
    // The first action, with the switch's new state as the action's flag.
    void dispatchToggle(bool on);

private:
    void run(const QString &text, bool flag);
};
