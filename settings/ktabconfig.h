#pragma once

#include <QTabWidget>

class MessageWidget;

// KTabConfig: the settings page of the screen container. So far it holds only its log tab, a
// MessageWidget; selectCnc and selectPlc have no tab of their own yet and show the first tab.
// GUI thread.
class KTabConfig : public QTabWidget
{
    Q_OBJECT

public:
    explicit KTabConfig(QWidget *parent = nullptr);

    MessageWidget *logView() const { return m_log; }

public slots:
    void selectCnc();
    void selectPlc();
    void selectLog();

protected:
    // A key press of the settings tab goes to the profile's hot keys first; one they take
    // goes no further.
    void keyPressEvent(QKeyEvent *event) override;

private:
    MessageWidget *m_log = nullptr;
};
