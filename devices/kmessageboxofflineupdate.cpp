#include <devices/kmessageboxofflineupdate.h>

#include <screen/kmessageboxcontent.h>
#include <screen/ksvgbutton.h>

#include <QTimerEvent>

KMessageBoxOfflineUpdate::KMessageBoxOfflineUpdate(const QString *text, int style)
    : KMessageBox(text, style, false)
{
    if (content && content->okButton)
        content->okButton->hide();
    m_timerId = startTimer(1000);
}

KMessageBoxOfflineUpdate::~KMessageBoxOfflineUpdate()
{
    if (m_timerId != 0)
        killTimer(m_timerId);
    m_timerId = 0;
}

void KMessageBoxOfflineUpdate::timerEvent(QTimerEvent *event)
{
    // The drive is not watched: the operator starts the update from it.
    (void)event;
}
