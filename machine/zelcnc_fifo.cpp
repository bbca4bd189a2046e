/*
 * Drains the queue of records coming from the motion core and acts on each by its type. Core
 * records go on to coreRecord, board progress to progressRecord and board packets to unknownData,
 * while link master records are logged or dropped. State records end in changeCoreStatus, which
 * compares new link flags with those kept from the previous state record, so records have to be
 * handled in the order they arrive.
 */
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <motion/cmd2core_t.h>
#include <motion/ctfifo.h>
#include <motion/zelinterpreter.h>

#include <QDebug>
#include <memory>

// Records of the motion core that the drain accepts without effect, and its silence reports.
static const quint16 C_accepted_518 = 518;
static const quint16 C_accepted_8006 = 0x8006;
static const quint16 C_NoDevicesData = 0x8004;
static const quint16 C_traffic_seen = 0x8005;
// Records of the link master: a slave that does not answer; the others carry no effect.
static const quint16 RecordMaster = 0x8008;
static const quint16 C_slave_silent = 0x7773;
// The current-line timer runs this long after a progress record, ms.
static const int DncLineMs = 50;
// Core state 1: the link objects exist and the board waits for its configuration.
static const int CoreWaitsForConfiguration = 1;

static bool progressIgnored(int playerMode)
{
    return playerMode == 3 || playerMode == 4 || playerMode == 5 || playerMode == 9;
}

void ZelCNC::checkFifo()
{
    // takeFirst hands over ownership and a null ends the loop. The unique_ptr deletes the record
    // at the end of each pass, so a handler must copy whatever it wants to keep from the record's
    // data.
    while (cmd2core_t *taken = FromCore.takeFirst()) {
        const std::unique_ptr<cmd2core_t> record(taken);
        switch (record->type) {
        case RecordCore:
            coreRecord(*record);
            break;
        case RecordBoard:
            if (record->num == C_progress) {
                progressRecord(record->value<qint32>(0), record->value<qint32>(4));
            } else if (record->num == C_board_packet) {
                unknownData(record->data, record->length);
            } else {
                qDebug().noquote() << "Other Privod Cmd:" << record->num
                                   << QString::asprintf("0x%04x", record->num)
                                   << QChar(QLatin1Char(char(record->num & 0xff)));
            }
            break;
        case RecordMaster:
            if (record->num == C_slave_silent) {
                qDebug().noquote() << QString::asprintf("Slave %02d not answer %02d time(s).",
                                                        record->data[0], record->data[1]);
            } else if (record->num != 0x7772 && (record->num < 0x7774 || record->num > 0x7776)) {
                // Reached for numbers outside 0x7772 to 0x7776; within that range only 0x7773 is
                // reported and the rest are dropped silently.
                qDebug().noquote() << QString::asprintf("Unknown MasterCmd (0x%04x)",
                                                        record->num);
            }
            break;
        default:
            qDebug().noquote() << QString::asprintf("Invalid cmd.type (0x%04X) num (0x%04X)",
                                                    record->type, record->num);
        }
    }
}

void ZelCNC::coreRecord(const cmd2core_t &record)
{
    switch (record.num) {
    case C_core_state:
        changeCoreStatus(record.data);
        break;
    case C_core_ready:
        setCoreConfig();
        break;
    case C_core_version:
        m_coreVersion = record.value<double>(0);
        break;
    case C_pause:
        m_interpreter->ipause();
        break;
    case C_resume:
        m_interpreter->pauseFlag = false;
        // Restarted on resume so that the time spent paused is not counted in what the clock
        // measures next.
        m_interpreter->pacingClock.restart();
        break;
    case C_accepted_518:
    case C_accepted_8006:
        break;
    case C_NoDevicesData:
        qDebug() << "case C_NoDevicesData:";
        noTraffic();
        break;
    case C_traffic_seen:
        restartNoTrafficTimer(NoTrafficMs);
        break;
    default:
        qDebug().noquote() << QString::asprintf("Other Core Cmd   \"%d\"/\"0x%04x\"!?",
                                                record.num, record.num);
    }
}

void ZelCNC::progressRecord(qint32 record, qint32 line)
{
    // Leaves before the mode test, so such a record neither updates the progress nor stops a
    // running line timer.
    if (record < 0 || m_notConfigured)
        return;
    if (progressIgnored(m_playerMode)) {
        m_dncLineTimer.stop();
        return;
    }
    m_noProgress = false;
    setCurrentProgress(record, line);
    // A running timer is not started again, or a steady stream of records would keep pushing its
    // end away: records at 0, 20 and 40 ms still leave the end at 50 ms.
    if (!m_dncLineTimer.isActive())
        m_dncLineTimer.start(DncLineMs);
}

void ZelCNC::changeCoreStatus(const quint8 *data)
{
    // Low byte first: bytes 0x01, 0x80 give 0x8001.
    const quint16 flags = quint16(data[0] | data[1] << 8);
    const quint8 state = data[2];
    if (state == CoreWaitsForConfiguration) {
        // Has to come before the link tests: the active timer is what tells the link-restored test
        // below that a configuration is already pending.
        m_configureTimer.start(ConfigureDelayMs);
        setGVariable(BoardConfigured, 0);
        resetHomeFlags();
    }
    // Acts on the change only; further records with the flag still set do not stop jogging again.
    if (!(m_coreFlags & CoreLinkDown) && (flags & CoreLinkDown))
        stopJoggingOnLinkLoss();
    // The board link came back: unless a push is pending, the board is configured again.
    if ((m_coreFlags & CoreLinkDown) && !(flags & CoreLinkDown) && !m_configureTimer.isActive())
        restartConfiguration();
    // Stored last, since both link tests need the flags of the previous record.
    m_coreFlags = flags;
    m_coreState = state;
}

