#pragma once

#include <screen/nwidget.h>

#include <QXmlStreamAttributes>

class KXmlItem;
class SLabel;

// StatusBar: one line of machine status: the loaded job file, the motion controller's state,
// the PLC word of the controller status, the core object's run state, the controller's two
// command counters and G-variable 5480. A 500 ms timer refreshes it from construction on,
// visible or not; a label is rewritten only when its value changed. Nothing changes while no
// core object exists. The labels are children of the bar. GUI thread.
class StatusBar : public NWidget
{
    Q_OBJECT

public:
    StatusBar(QWidget *parent, QXmlStreamAttributes &attributes);
    StatusBar(QWidget *parent, KXmlItem *item);
    ~StatusBar() override;

    // Builds the line and starts the refresh timer.
    void init();
    // One refresh from the core object.
    void refresh();

    // The word of a motion-controller state code; an empty text for unknown codes.
    static QString motionText(int code);

    SLabel *jobLabel = nullptr;
    SLabel *motionValue = nullptr;
    SLabel *cValue = nullptr;
    SLabel *plcValue = nullptr;
    SLabel *runValue = nullptr;
    SLabel *firstCounter = nullptr;
    SLabel *secondCounter = nullptr;
    SLabel *gvarValue = nullptr;

    int lastMotion = -1;
    int lastPlc = -1;
    int lastRun = -1;
    int lastFirst = -1;
    int lastSecond = -1;
    int lastGvar = -99;

protected:
    void timerEvent(QTimerEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fixHeight(const QString &height);
};
