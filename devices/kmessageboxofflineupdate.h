#pragma once

#include <screen/kmessagebox.h>

class QTimerEvent;

// KMessageBoxOfflineUpdate: the notice of the software update from a USB drive. A message box
// whose OK button is hidden, so that the operator can only close it (Cancel or Escape; Return
// does not accept it), with a one-second timer running while it exists whose tick does
// nothing yet. The shared popup shows OK again for the next box of its style. GUI thread.
class KMessageBoxOfflineUpdate : public KMessageBox
{
    Q_OBJECT

public:
    KMessageBoxOfflineUpdate(const QString *text, int style);
    ~KMessageBoxOfflineUpdate() override;

    // The running timer's id, 0 once stopped.
    int timerId() const { return m_timerId; }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    int m_timerId = 0;
};
