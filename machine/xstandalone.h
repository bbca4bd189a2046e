#pragma once

#include <QObject>

struct xhc_data_t;

// XStandAlone: the wireless pendant's stand-alone menus. The core object makes one and holds
// it. The menus are not built yet: none opens, and none takes a key or a wheel turn. GUI
// thread.
class XStandAlone : public QObject
{
    Q_OBJECT

public:
    explicit XStandAlone(QObject *parent = nullptr) : QObject(parent) {}

    void setDisplayMode(int mode);
    int displayMode() const { return m_displayMode; }

    // A pendant key offered to the menus before its actions run (`event` is the pendant's
    // event); true when a menu took it.
    bool keyPressHandler0(int key, const xhc_data_t *event);
    // A pendant key while a menu is open in a mode that takes the keys itself.
    void keyPressHandler(int key);
    // A wheel turn from `lastCount` to `count` offered to the open menu; true when it took it.
    bool wheelHandler(int lastCount, int count);

    // Non-zero while a stand-alone menu is open; the pendant settings reader sets it to 0.
    int menuActive = 0;

private:
    int m_displayMode = 0;
};
