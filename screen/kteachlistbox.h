#pragma once

#include <screen/klistbox.h>

#include <QTimer>

// KTeachListBox: the list of the core object's taught points, one line "(X, Y)" per point.
// While shown it looks every 300 ms whether the core object's taught-points flag is set, and
// then clears the flag, rebuilds the list and has the operate screen refreshed. GUI thread.
class KTeachListBox : public KListBox
{
    Q_OBJECT

public:
    KTeachListBox(QWidget *parent, KXmlItem *item);

    // Fills the list from the taught points and refreshes the operate screen.
    void updateList();

    QTimer timer;

public slots:
    void teachEvent();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};
