#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <motion/cmd2core_t.h>
#include <motion/criticalcompilerstop.h>
#include <motion/ctfifo.h>
#include <motion/zelinterpreter.h>

#include <QDebug>
#include <QTimerEvent>
#include <memory>

// The stop reason of a block the compiler could not build safely.
static const int CompilerStopReason = 23;
// A loader answer of a board.
static const int LoaderAnswerSize = 32;

static bool progressIgnored(int playerMode)
{
    return playerMode == 3 || playerMode == 4 || playerMode == 5 || playerMode == 9;
}

void ZelCNC::timerEvent(QTimerEvent *event)
{
    // Taken and cleared at once: a code the compiler sets meanwhile waits for the next tick.
    if (const int code = takeCriticalCompilerStop()) {
        stopProgram(CompilerStopReason);
        kmessage(QString::asprintf("(%d)Critical compiler stop.", code), 1);
    }
    if (event->timerId() == m_fifoTimer) {
        checkFifo();
        drainMultidevQueues();
        return;
    }
    if (event->timerId() == m_timer128) {
        // The link reader reads the datagrams waiting.
        passToCoordinator(cmd2core_t::create(C_poll));
        return;
    }
    QObject::timerEvent(event);
}

void ZelCNC::checkFifo()
{
    while (cmd2core_t *taken = FromCore.takeFirst()) {
        const std::unique_ptr<cmd2core_t> record(taken);
        if (record->type == RecordCore) {
            switch (record->num) {
            case C_core_state:
                changeCoreStatus(record->data);
                break;
            case C_core_ready:
                setCoreConfig();
                break;
            case C_core_version:
                m_coreVersion = record->value<double>(0);
                break;
            case C_pause:
                m_interpreter->ipause();
                break;
            case C_resume:
                m_interpreter->pauseFlag = false;
                break;
            default:
                qDebug().noquote() << QString::asprintf("Other Core Cmd   \"%d\"/\"0x%04x\"!?",
                                                        record->num, record->num);
            }
        } else if (record->type == RecordBoard) {
            switch (record->num) {
            case C_progress: {
                const qint32 numNC = record->value<qint32>(0);
                if (numNC >= 0 && !progressIgnored(m_playerMode)) {
                    m_noProgress = false;
                    setCurrentProgress(numNC, record->value<qint32>(4));
                }
                break;
            }
            case C_board_packet:
                unknownData(record->data, record->length);
                break;
            default:
                qDebug().noquote() << "Other Privod Cmd:" << record->num
                                   << QString::asprintf("0x%04x", record->num)
                                   << QChar(QLatin1Char(char(record->num & 0xff)));
            }
        } else {
            qDebug().noquote() << QString::asprintf("Invalid cmd.type (0x%04X) num (0x%04X)",
                                                    record->type, record->num);
        }
    }
}

void ZelCNC::changeCoreStatus(const quint8 *data)
{
    m_coreFlags = quint16(data[0] | data[1] << 8);
    m_coreState = data[2];
}

void ZelCNC::handlerZelLoader(unsigned char *datagram)
{
    // A copy: the reader's buffer takes its next datagram.
    m_loaderAnswer = QByteArray(reinterpret_cast<const char *>(datagram), LoaderAnswerSize);
    ++m_loaderAnswers;
}
