#pragma once

#include <QObject>

// XStandAlone: the wireless pendant's stand-alone menus. The core object makes one and holds
// it. GUI thread.
class XStandAlone : public QObject
{
    Q_OBJECT

public:
    explicit XStandAlone(QObject *parent = nullptr) : QObject(parent) {}

    void setDisplayMode(int mode);
    int displayMode() const { return m_displayMode; }

    // Non-zero while a stand-alone menu is open; the pendant settings reader sets it to 0.
    int menuActive = 0;

private:
    int m_displayMode = 0;
};
