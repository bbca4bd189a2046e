// Fuzz target: the serial key panel's received bytes through the port layer into
// ZelCNC::zelpanelTest. The input is a run of reads, each ended by a line feed: every read
// reaches the port and one main tick decodes it (an empty read ticks without new bytes). The
// receive buffer never holds more than its bound, the message list keeps its length, only the
// key rows registered run actions, and closing the port leaves no key held.
#include "fuzzsupport.h"

#include <machine/zelcnc.h>
#include <motion/cmd2core_t.h>
#include <support/byteserialport.h>

#include <QList>
#include <memory>

namespace
{

class KeyPanelCore : public ZelCNC
{
public:
    KeyPanelCore()
    {
        auto device = std::make_unique<ByteSerialPort>();
        port = device.get();
        setZelpanelPort(std::move(device));
        zelpanel_cfg.port_name = QStringLiteral("/dev/ttyTEST0");
        for (int key : {5, 7, 1042, 2000}) {
            keypanel_key_t row;
            row.key = key;
            row.pressed = true;
            row.released = key != 7;
            row.action = key;
            row.action2 = key + 1;
            rows << row;
        }
        registerKeyPanel(rows);
    }

    void serialKeyEvent(int pressed, int source, int key) override
    {
        m_key = key;
        ZelCNC::serialKeyEvent(pressed, source, key);
        m_key = -1;
    }
    void applyNAction(int number, bool released, const QString *, bool) override
    {
        // Every run of a key row's action is a press, its release action's too.
        if (released)
            zelFuzzFail("a key row's action ran as a release", QString::number(number));
        for (const keypanel_key_t &row : rows) {
            if (row.key == m_key && (number == row.action || number == row.action2))
                return;
        }
        zelFuzzFail("an action of no key row ran", QStringLiteral("%1 %2").arg(m_key).arg(number));
    }

    ByteSerialPort *port = nullptr;
    QList<keypanel_key_t> rows;

protected:
    void passToCoordinator(cmd2core_t *cmd) override { delete cmd; }

private:
    int m_key = -1;
};

} // namespace

ZEL_FUZZ_TARGET(keypanel)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 16384;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    // One core object for the process: making one starts its writer thread.
    static std::unique_ptr<KeyPanelCore> cnc(new KeyPanelCore);
    cnc->zelpanel_cfg.panel_enabled = true;
    cnc->zelpanelReOpen();
    if (!cnc->port->isOpen())
        zelFuzzFail("the panel's port did not open");
    const QByteArray input = zelFuzzBytes(data, size);
    for (const QByteArray &read : input.split('\n')) {
        cnc->port->feed(read);
        cnc->zelpanelTest();
        if (cnc->zelpanel_cfg.rx_text.size() > ZelPanelCfg::RxTextLimit)
            zelFuzzFail("the receive buffer grew beyond its bound",
                        QString::number(cnc->zelpanel_cfg.rx_text.size()));
        if (cnc->zelpanel_cfg.messages.size() > ZelPanelCfg::MessageLimit)
            zelFuzzFail("the message list grew beyond its bound");
    }
    cnc->zelpanel_cfg.panel_enabled = false;
    cnc->zelpanelReOpen();
    if (!cnc->zelpanel_cfg.keys_held.empty())
        zelFuzzFail("a key stayed held after the port closed");
    return 0;
}
