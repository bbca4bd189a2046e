#pragma once

#include <screen/klabel.h>

#include <QTime>
#include <QXmlStreamAttributes>
#include <functional>

// TimeWidget: a clock label that shows the time of day in 24-hour or 12-hour form ("AM"/"PM"),
// rewritten every second from construction on. The time comes from `clock`, the local time
// unless replaced. GUI thread.
class TimeWidget : public KLabel
{
    Q_OBJECT

public:
    // 24-hour form; font, colours and height from the layout element's attributes.
    TimeWidget(QWidget *parent, QXmlStreamAttributes &attributes);
    // From the screen item: "format" "12h" chooses the 12-hour form.
    TimeWidget(QWidget *parent, KXmlItem *item);
    ~TimeWidget() override;

    // Font and palette: colours by name, an empty background leaves the background unfilled.
    void init(const QString &textColour, const QString &backgroundColour, const QString &family,
              const QString &style, int pointSize);
    // The text of `time` in the 24-hour or the 12-hour form.
    static QString timeText(const QTime &time, bool twelveHour);
    // Shows the clock's current time.
    void showTime();

    QString backgroundColour;
    QString textColour;
    bool twelveHour = false;
    std::function<QTime()> clock = [] { return QTime::currentTime(); };

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    // "height", or the height of "88:88:88" in the widget's font + 10 when it is empty.
    void setClockHeight(const QString &height);
};
