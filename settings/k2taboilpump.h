#pragma once

#include <screen/nwidget.h>

class QCheckBox;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QVBoxLayout;

// K2TabOilPump: the lubrication pump page, for a host that shows it (the settings window does
// not list it): the pump's switch, its output port and its on and wait times in seconds. The
// setting is the text item "event-manager-lubricant", "port;on;ratio", the ratio being the on
// time's share of a cycle, on / (on + wait): the form the profile load turns into the pump's
// event. The host calls init and accept. GUI thread.
class K2TabOilPump : public NWidget
{
    Q_OBJECT

public:
    static constexpr const char *EventItem = "event-manager-lubricant";
    static constexpr int MaxPort = 160;

    explicit K2TabOilPump(QWidget *parent = nullptr);

    // Loads the switch, the port and the two times from the item.
    void init();
    // Checked: writes "port;on;ratio" (times that do not read keep the stored text).
    // Unchecked: removes the item.
    void accept() override;

    QScrollArea *scrollArea = nullptr;
    NWidget *inner = nullptr;
    QVBoxLayout *column = nullptr;
    QCheckBox *enabled = nullptr;
    QSpinBox *port = nullptr;
    QLineEdit *onTime = nullptr;
    QLineEdit *waitTime = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
