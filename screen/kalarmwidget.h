#pragma once

#include <screen/kwidget.h>

#include <QList>
#include <QString>

class NWidget;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class SLabel;

// One active alarm of the list: its sensor code, its text and the label showing it (null
// until the next refresh makes it).
struct alarm_message_t {
    int code = 0;
    QString text;
    SLabel *label = nullptr;
};

// KAlarmWidget: the list of active sensor alarms laid over a toolpath view, a panel centred
// in its parent with one bold centred line per alarm in the order raised. Changes are
// gathered and shown by one refresh 100 ms after the last of them (500 ms before the first
// refresh); the list shows itself while it holds an alarm and hides when empty. Owns its
// records and labels; owned by its parent view. GUI thread.
class KAlarmWidget : public KWidget
{
    Q_OBJECT

public:
    explicit KAlarmWidget(QWidget *parent);
    ~KAlarmWidget() override;

    // The line of sensor alarm `code`; empty for codes that have none.
    static QString alarmText(int code);

    // Adds the alarm of `code` unless it is listed already; negative and unknown codes add
    // nothing (unknown ones are logged).
    void appendAlarm(int code);
    void removeAlarm(int code);

    const QList<alarm_message_t> &alarms() const { return m_alarms; }
    QTimer *refreshTimer() const { return m_timer; }

public slots:
    void timerHandler();
    // Sizes the list to its parent: 100 px narrower, one row per alarm plus 50 px.
    void slotParentResized();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void makeLabels();
    void changed();

    QScrollArea *m_scroll = nullptr;
    NWidget *m_content = nullptr;
    QList<SLabel *> m_labelsToDelete;
    QList<alarm_message_t> m_alarms;
    QVBoxLayout *m_layout = nullptr;
    bool m_changed = true;
    QTimer *m_timer = nullptr;
};
