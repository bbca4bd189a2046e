#pragma once

#include <support/devicerig.h>

#include <machine/zelhelperfactories.h>
#include <machine/zelxhcbase.h>

#include <QDateTime>
#include <QStringList>

// The wireless pendant's thread as the tests drive it: its selector and step are set by hand,
// and its stops are counted where the test keeps the count.
class FakeXhc : public ZelXHCBase
{
public:
    explicit FakeXhc(int *stops) : m_stops(stops) {}
    void start() override {}
    void stop() override { ++*m_stops; }

private:
    int *m_stops;
};

// Installs a factory of FakeXhc for its lifetime; `made` is the last one made (the core object
// owns and deletes it), `stops` counts the stops of all of them.
class ScopedXhcFactory
{
public:
    ScopedXhcFactory()
    {
        ZelHelperFactories f;
        f.xhc = [this](ZelCNC *) {
            made = new FakeXhc(&stops);
            return made;
        };
        m_previous = setZelHelperFactories(f);
    }
    ~ScopedXhcFactory() { setZelHelperFactories(m_previous); }
    ScopedXhcFactory(const ScopedXhcFactory &) = delete;
    ScopedXhcFactory &operator=(const ScopedXhcFactory &) = delete;

    FakeXhc *made = nullptr;
    int stops = 0;

private:
    ZelHelperFactories m_previous;
};

// Queues one wireless pendant event as the pendant thread does.
inline void queuePendantEvent(int key, int axis, int counter)
{
    auto *event = new xhc_data_t;
    event->key = key;
    event->axis = axis;
    event->wheel = counter;
    event->time = QDateTime::currentDateTime();
    QMutexLocker lock(&XHCMutex);
    xhc_data.append(event);
}

inline int queuedPendantEvents()
{
    QMutexLocker lock(&XHCMutex);
    return xhc_data.size();
}

// A key binding of the wireless pendant.
inline void bindPendantKey(ZelCNC &cnc, int key, int number, const QString &text,
                           const QString &parameter)
{
    auto button = std::make_unique<xhc_button_cfg_t>();
    button->key_number = key;
    button->action_number = number;
    button->slot_text = text;
    button->slot_parameter = parameter;
    cnc.xhc_buttons.push_back(std::move(button));
}
