#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class KSvgButton;
class ZelCNCBase;

// KeyLights: lights the keys of a panel whose action names a machine state while that state
// holds, so that the operator sees it on the key: a jog step key ("cnc-gvariable-vset-5522/"
// and the size) while jogging steps by that size, Cont. ("mode-jog-unlimited") while jogging
// is continuous, Pause ("player-pause") while the board holds the job paused. Polls on a
// coarse timer of its own while keys are watched; a key that is gone is dropped. GUI thread.
class KeyLights : public QObject
{
    Q_OBJECT

public:
    explicit KeyLights(QObject *parent = nullptr);

    // Watches `button` when its action names a state this class lights; false otherwise.
    bool watch(KSvgButton *button, const QString &action);
    // Lights or darkens every watched key for the core object's present state.
    void refresh();
    int watched() const { return m_keys.size(); }

    static const int RefreshMs = 200;

private:
    enum Rule { JogStep, JogContinuous, Paused };
    struct Key {
        QPointer<KSvgButton> button;
        Rule rule;
        double size;
    };
    static bool lit(ZelCNCBase &cnc, const Key &key);

    QList<Key> m_keys;
    QTimer m_timer;
};
