// The board PLC's user messages and pauses: the texts of "plc-messages.xml", the popup or the
// operator message of a user message, and the pause box whose answer resumes or aborts the
// waiting PLC through board variable 121.
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <core/zelcnc_hw_t.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>

#include <QDebug>
#include <QPointer>
#include <QtEndian>

static const int PauseBoxMs = 100;
static const int PauseCodeFork = 1006;
static const unsigned short PauseResume = 101;
static const unsigned short PauseAbort = 100;
// Board variable 121 answers a pause: bit 9 of a mask from variable 112.
static const int PauseAnswerFirst = 112;
static const unsigned PauseAnswerMask = 0x200;
// The message number stands in bytes 119 to 122 of the board's record: after the code (116,
// 117) and the first parameter byte.
static const int PauseNumberByte = 1;
static const int StyleCancelOk = 0;
static const int StyleOk = 1;

static KXmlItem *plcMessageItem(QList<KXmlItem> &items, int n)
{
    // An item whose number did not convert holds -1: no negative number matches.
    if (n < 0)
        return nullptr;
    for (KXmlItem &item : items) {
        if (item.Id == n)
            return &item;
    }
    return nullptr;
}

QString ZelCNC::getPlcMessage(int n)
{
    KXmlItem *item = plcMessageItem(plcMessageItems, n);
    return item ? item->message() : QString();
}

void ZelCNC::showPLCUserMessage(int n)
{
    qDebug() << "PLC_MESSAGE_USER:" << n;
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    KXmlItem *item = plcMessageItem(plcMessageItems, n);
    if (!item) {
        if (dialogs)
            dialogs->showMessageBox(tr("User Message") + QString::asprintf(": %d", n), StyleOk);
        return;
    }
    const QString text = item->message();
    // An open popup or message box keeps the operator's attention: the text joins the list.
    const bool modalOpen = !modalPopups.isEmpty() || (dialogs && dialogs->messageBoxOpen());
    if (item->attribute(QStringLiteral("popup")) == QLatin1String("yes") && !modalOpen && dialogs)
        dialogs->showMessageBox(text, StyleOk);
    else
        kmessage(text, 1);
}

void ZelCNC::dispatchPlcPause(zelcnc_hw_t *record)
{
    // One little-endian signed value: a byte of 128 or more is part of the number, not a sign.
    const qint32 m = qFromLittleEndian<qint32>(record->msg_param + PauseNumberByte);
    const QString text = getPlcMessage(m);
    qDebug().noquote() << "dispatchPlcPause(zelcnc_hw_t * h)" << m << text;
    m_plcPauseResume = PauseResume;
    m_plcPauseText = text;
    m_plcPauseFork = record->msg_code == PauseCodeFork;
    m_plcPauseTimer.start(PauseBoxMs);
}

void ZelCNC::activateMessageBox()
{
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (!dialogs)
        return;
    const QPointer<ZelCNC> self(this);
    const auto resume = [self] {
        if (self)
            self->resumePlcPause();
    };
    if (!m_plcPauseFork) {
        // Closed without acceptance, the box leaves the PLC waiting.
        dialogs->showAnswerBox(m_plcPauseText, StyleOk, resume, nullptr);
        return;
    }
    qDebug() << "(MBoxContent.Buttons==0)";
    dialogs->showAnswerBox(m_plcPauseText, StyleCancelOk, resume, [self] {
        if (self)
            self->abortPlcPause();
    });
}

void ZelCNC::resumePlcPause()
{
    unsigned short value = m_plcPauseResume;
    setZelSlaveVariables(MainBoardSlave, PauseAnswerFirst, PauseAnswerMask, &value);
}

void ZelCNC::abortPlcPause()
{
    unsigned short value = PauseAbort;
    setZelSlaveVariables(MainBoardSlave, PauseAnswerFirst, PauseAnswerMask, &value);
}
