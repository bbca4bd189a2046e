// The serial key panel: its port, the frames it sends (analogue values, encoders, keys,
// selector switches, all keys released), the key rows that keys run, the LED message, and the
// plasma power supply's messages on the same port or relayed through the board. GUI thread.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/crc.h>
#include <core/kmessage.h>
#include <machine/khyperthermcombase.h>
#include <machine/zelsystemserialport.h>

#include <QDateTime>
#include <QDebug>
#include <cstdlib>

static const int FramesPerTick = 8;
// The frames: length in characters, and the analogue frame's need of two more buffered.
static const int AnalogFrame = 31;
static const int AnalogBuffered = 33;
static const int AnalogConsumed = 14;
static const int AnalogValues = 6;
static const int EncoderFrame = 9;
static const int KeyFrame = 10;
static const int SwitchFrame = 11;
static const int FeedOverrideEncoder = 0;
static const int SpindleEncoder = 1;
static const int WheelEncoder = 2;
static const int JogOverrideEncoder = 3;
static const int KeyBank = 1000;
// The relay of a power-supply message: device command 118 to the board, a record of the
// message's characters and 11 bytes around them in a payload of 128.
static const unsigned char RelayCommand = 118;
static const int RelayPayload = 128;
static const int RelayOverhead = 11;

// The frame's CRC over its first `n` characters: a character beyond Latin-1 counts as 0.
static unsigned short frameCrc(const QString &text, int n)
{
    unsigned short crc = 0;
    for (int i = 0; i < n; ++i) {
        const ushort c = text.at(i).unicode();
        crc = crc16_byte(crc, c > 255 ? 0 : static_cast<unsigned char>(c));
    }
    return crc;
}

// The hexadecimal field of `n` characters at `at`; false when one is not a hex digit.
static bool hexField(const QString &text, int at, int n, unsigned &out)
{
    unsigned value = 0;
    for (int i = at; i < at + n; ++i) {
        const ushort c = text.at(i).unicode();
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        value = value * 16 + digit;
    }
    out = value;
    return true;
}

void ZelCNC::setZelpanelPort(std::unique_ptr<ZelSerialPort> port)
{
    if (zelpanel_cfg.port)
        zelpanelClose();
    zelpanel_cfg.port = std::move(port);
    if (zelpanel_cfg.port)
        connect(zelpanel_cfg.port.get(), &ZelSerialPort::failed, this, &ZelCNC::zelpanelPortFailed);
}

void ZelCNC::registerKeyPanel(const QList<keypanel_key_t> &rows)
{
    m_keyPanelKeys = rows;
    m_keyPanelRegistered = true;
}

void ZelCNC::zelpanelMessage(const QString &line, const QString &logPrefix)
{
    qDebug().noquote() << logPrefix + line;
    QStringList &messages = zelpanel_cfg.messages;
    messages.append(line);
    while (messages.size() > ZelPanelCfg::MessageLimit)
        messages.removeFirst();
}

void ZelCNC::zelpanelReleaseKeys()
{
    // A held jog stops when its key is released: each key still held runs its release.
    const std::set<int> held = std::move(zelpanel_cfg.keys_held);
    zelpanel_cfg.keys_held.clear();
    for (int key : held) {
        qDebug() << "ZELPANEL:KeyReleased" << key;
        serialKeyEvent(0, 0, key);
    }
}

void ZelCNC::zelpanelClose()
{
    ZelPanelCfg &panel = zelpanel_cfg;
    if (panel.port && panel.port->isOpen())
        panel.port->close();
    panel.rx_text.clear();
    zelpanelReleaseKeys();
}

void ZelCNC::zelpanelYieldPort()
{
    ZelPanelCfg &panel = zelpanel_cfg;
    if (!panel.port || !panel.port->isOpen())
        return;
    zelpanelMessage(QStringLiteral("Closed: <%1>").arg(panel.port_name));
    zelpanelClose();
}

void ZelCNC::zelpanelPortFailed(const QString &error)
{
    zelpanelMessage(QStringLiteral("Failed: <%1>%2").arg(zelpanel_cfg.port_name, error));
    zelpanelClose();
}

QString ZelCNC::zelpanelLocation() const
{
    QString name = zelpanel_cfg.port_name;
    const int description = name.indexOf(QLatin1Char('('));
    if (description >= 0)
        name.truncate(description);
    return name.simplified();
}

void ZelCNC::zelpanelReOpen()
{
    ZelPanelCfg &panel = zelpanel_cfg;
    if (!panel.port)
        return;
    // The power-supply link on the PC's port needs it open whatever the panel's flags say.
    const bool supplyOnPort = plasma_control == PlasmaControlSerial && plasma_host_to_ht;
    if (panel.panel_enabled || panel.panel_debug || supplyOnPort) {
        zelpanelClose();
        const QString name = zelpanelLocation();
        // A device the system does not list (a link of its own name, a pseudo-terminal)
        // opens all the same.
        if (panel.port->present(name)) {
            const bool ok = panel.port->open(name, panel.baudrate);
            if (ok)
                panel.supply_port_reported = false;
            zelpanelMessage(QStringLiteral("Re-Open: <%1>%2")
                                .arg(name, ok ? QStringLiteral("OK") : panel.port->errorString()),
                            QStringLiteral("ZELPANEL:::"));
        }
    } else if (panel.port->isOpen()) {
        zelpanelMessage(QStringLiteral("Closed: <%1>").arg(panel.port_name));
        zelpanelClose();
    }
}

void ZelCNC::zelpanelTest()
{
    ZelPanelCfg &panel = zelpanel_cfg;
    if (!panel.port || !panel.port->isOpen())
        return;
    const QByteArray bytes = panel.port->readAll();
    if (plasma_control == PlasmaControlSerial && plasma_host_to_ht) {
        if (!bytes.isEmpty() && hyperthermCom()) {
            QByteArray text = bytes;
            hyperthermCom()->messageHandler(text.data());
        }
        return;
    }
    if (!bytes.isEmpty()) {
        panel.rx_text += QString::fromLatin1(bytes);
        // A flood beyond what the ticks decode keeps its newest characters; the frame cut at
        // the front loses its "$" and the decoding finds the next one.
        const int excess = panel.rx_text.size() - ZelPanelCfg::RxTextLimit;
        if (excess > 0) {
            qDebug() << "ZELPANEL: receive buffer full," << excess << "characters dropped";
            panel.rx_text.remove(0, excess);
        }
    }
    for (int i = 0; i < FramesPerTick; ++i) {
        if (!zelpanelFrame())
            break;
    }
}

bool ZelCNC::zelpanelFrame()
{
    ZelPanelCfg &panel = zelpanel_cfg;
    QString &rx = panel.rx_text;
    const int start = rx.indexOf(QLatin1Char('$'));
    if (start < 0) {
        // Nothing before a "$" is ever a frame.
        rx.clear();
        return false;
    }
    rx.remove(0, start);
    if (rx.size() < 2)
        return false;
    auto dropDollar = [&rx] { rx.remove(0, 1); };
    unsigned crc = 0;
    switch (rx.at(1).unicode()) {
    case 'A': {
        if (rx.size() < AnalogBuffered)
            return false;
        if (!hexField(rx, AnalogFrame - 4, 4, crc)) {
            dropDollar();
            return false;
        }
        quint16 values[AnalogValues] = {};
        for (int k = 0; k < AnalogValues; ++k) {
            unsigned v = 0;
            if (hexField(rx, 3 + 4 * k, 4, v))
                values[k] = quint16(v);
        }
        if (crc != frameCrc(rx, AnalogFrame - 4)) {
            zelpanelMessage(QStringLiteral("Key: CRC Error!"));
            dropDollar();
            return true;
        }
        rx.remove(0, AnalogConsumed);
        setPanelAnalogInputs(values, AnalogValues);
        return true;
    }
    case 'E': {
        if (rx.size() < EncoderFrame)
            return false;
        const ushort c = rx.at(2).unicode();
        unsigned count = 0;
        if (c < '0' || c > ':' || !hexField(rx, 3, 2, count) ||
            !hexField(rx, EncoderFrame - 4, 4, crc)) {
            dropDollar();
            return false;
        }
        if (crc != frameCrc(rx, EncoderFrame - 4)) {
            zelpanelMessage(QStringLiteral("Enc: CRC Error!"));
            dropDollar();
            return true;
        }
        rx.remove(0, EncoderFrame);
        zelpanelEncoder(c - '0', int(count));
        return true;
    }
    case 'K': {
        if (rx.size() < KeyFrame)
            return false;
        unsigned code = 0;
        // A key code that is no number names no key, whatever its CRC says.
        if (!hexField(rx, 3, 2, code) || !hexField(rx, KeyFrame - 4, 4, crc)) {
            dropDollar();
            return false;
        }
        const unsigned expected = frameCrc(rx, KeyFrame - 4);
        if (crc != expected) {
            zelpanelMessage(QString::asprintf("Key: CRC Error! Expected: %04x  ", expected) + rx);
            dropDollar();
            return true;
        }
        const int bank = int(rx.at(2).unicode()) - '0';
        const bool pressed = rx.at(5) != QLatin1Char('0');
        const int key = int(code) + bank * KeyBank;
        zelpanelMessage(QString::asprintf(pressed ? "Key Pressed(%d)  %d" : "Key Released(%d)  %d",
                                          bank, int(code)));
        rx.remove(0, KeyFrame);
        if (pressed)
            panel.keys_held.insert(key);
        else
            panel.keys_held.erase(key);
        serialKeyEvent(pressed ? 1 : 0, 0, key);
        return true;
    }
    case 'S': {
        if (rx.size() < SwitchFrame)
            return false;
        unsigned step = 0;
        unsigned axis = 0;
        if (!hexField(rx, 3, 2, step) || !hexField(rx, 5, 2, axis) ||
            !hexField(rx, SwitchFrame - 4, 4, crc)) {
            dropDollar();
            return false;
        }
        if (crc != frameCrc(rx, SwitchFrame - 4)) {
            zelpanelMessage(QStringLiteral("Switch: CRC Error!"));
            dropDollar();
            return false;
        }
        rx.remove(0, SwitchFrame);
        zelpanelSwitches(int(step), int(axis));
        return true;
    }
    case 'X':
        if (rx.startsWith(QLatin1String("$XFF"))) {
            rx.remove(QStringLiteral("$XFF"));
            zelpanelReleaseKeys();
            return true;
        }
        // A "$X" that can still become "$XFF" waits for its rest; any other loses its "$".
        if (rx.size() == 2 || (rx.size() == 3 && rx.at(2) == QLatin1Char('F')))
            return false;
        dropDollar();
        return true;
    default:
        qDebug().noquote() << "ZELPANEL: code=" + rx;
        dropDollar();
        return false;
    }
}

void ZelCNC::zelpanelEncoder(int channel, int count)
{
    ZelPanelCfg &panel = zelpanel_cfg;
    int delta = count - panel.encoder_counts[size_t(channel)];
    // The 8-bit count wraps; a change of more than 100 counts either way is a wrap when it
    // lands within 100 of the other end, else a glitch.
    if (delta > 100)
        delta = (delta - 156 >= 0 && delta - 156 <= 200) ? delta - 256 : 0;
    else if (delta < -100)
        delta = (delta + 356 >= 0 && delta + 356 <= 200) ? delta + 256 : 0;
    panel.encoder_counts[size_t(channel)] = count;
    qint32 &sum = panel.encoder_sums[size_t(channel)];
    sum += delta;
    // A count that did not change (or a glitch) changes nothing.
    if (delta == 0)
        return;
    switch (channel) {
    case FeedOverrideEncoder:
        delta > 0 ? motionOverSpeedInc() : motionOverSpeedDec();
        break;
    case SpindleEncoder:
        spindleSpeedChange(delta > 0 ? 1 : -1);
        break;
    case WheelEncoder: {
        static const double Steps[] = {0.001, 0.01, 0.1, 1.0};
        // Counts turned while the step selector is off move nothing, neither now nor when the
        // selector comes back.
        if (panel.step_position < 1 || panel.step_position > 4) {
            sum -= delta;
            break;
        }
        zelpanelMessage(QString::asprintf("Wheel(%d): %d  %d", WheelEncoder, count, int(sum)));
        updatePendantWheel(int(sum), panel.wheel_axis, Steps[panel.step_position - 1],
                           QDateTime::currentDateTime());
        break;
    }
    case JogOverrideEncoder:
        delta > 0 ? jogOverSpeedInc() : jogOverSpeedDec();
        break;
    default:
        break;
    }
}

void ZelCNC::zelpanelSwitches(int step, int axisPosition)
{
    ZelPanelCfg &panel = zelpanel_cfg;
    panel.wheel_axis =
        axisPosition >= 1 && axisPosition <= 6 ? axisPosition - 1 : ZelPanelCfg::NoWheelAxis;
    if (step == panel.step_position)
        return;
    panel.step_position = step;
    double size = 0;
    switch (step) {
    case 1:
        size = 0.001;
        break;
    case 2:
        size = 0.01;
        break;
    case 3:
        size = 0.1;
        break;
    case 4:
        size = 1.0;
        break;
    case 88:
        size = JogContinuousMark;
        break;
    default:
        return;
    }
    setGVariable(GVarJogStep, size);
}

void ZelCNC::serialKeyEvent(int pressed, int source, int key)
{
    if (source != 0 || !m_keyPanelRegistered)
        return;
    // An action may register the rows anew: each runs from a copy.
    const QList<keypanel_key_t> rows = m_keyPanelKeys;
    for (const keypanel_key_t &row : rows) {
        if (row.key != key)
            continue;
        if (pressed) {
            if (row.pressed)
                applyNAction(row.action, false, &row.p1, row.shift);
        } else if (row.released) {
            // Every run is a press: a press-only action bound to a key's release must act.
            if (row.pressed)
                applyNAction(row.action2, false, &row.p2, row.shift);
            else
                applyNAction(row.action, false, &row.p1, row.shift);
        }
    }
}

void ZelCNC::sendPanelLeds(unsigned leds)
{
    ZelPanelCfg &panel = zelpanel_cfg;
    if (!panel.panel_enabled) {
        qDebug() << "::sendPanelLeds()//panel Disabled";
        return;
    }
    if (!panel.port || !panel.port->isOpen())
        return;
    QByteArray message("$L");
    for (int bit = 0; bit < 16; ++bit)
        message.append((leds >> bit) & 1u ? '1' : '0');
    message.append('\r');
    panel.port->write(message);
}

void ZelCNC::send2Message(quint16 type, const QString &text)
{
    ZelPanelCfg &panel = zelpanel_cfg;
    if (plasma_host_to_ht) {
        if (!panel.port || !panel.port->isOpen()) {
            zelpanelReOpen();
            if (!panel.supply_port_reported && !(panel.port && panel.port->isOpen())) {
                // Once until the port opens: the frames go nowhere, and the link repeats.
                panel.supply_port_reported = true;
                const QString name = zelpanelLocation();
                QString reason = tr("no serial port is set");
                if (!name.isEmpty())
                    reason = panel.port && panel.port->present(name)
                                 ? panel.port->errorString()
                                 : tr("no such device");
                kmessage(tr("The power supply's serial port \"%1\" is not open (%2): nothing "
                            "reaches the power supply.")
                             .arg(name, reason),
                         1);
            }
            return;
        }
        panel.port->write(text.toLatin1());
        qDebug().noquote() << "HT:" << text;
        return;
    }
    const int n = text.size();
    if (n > RelayPayload - RelayOverhead) {
        qDebug() << "ZelCNC::send2Message: a message of" << n << "characters does not fit the"
                 << "relay of" << RelayPayload - RelayOverhead << "; not sent";
        return;
    }
    unsigned char payload[RelayPayload] = {2,
                                           static_cast<unsigned char>(n + RelayOverhead),
                                           0xD6,
                                           0xFF,
                                           0xFF,
                                           0xFF,
                                           0xFF,
                                           static_cast<unsigned char>(n),
                                           static_cast<unsigned char>(type & 0xFF),
                                           static_cast<unsigned char>(type >> 8)};
    for (int i = 0; i < n; ++i) {
        const ushort c = text.at(i).unicode();
        payload[10 + i] = c > 255 ? 0 : static_cast<unsigned char>(c);
    }
    payload[10 + n] = 0;
    send2device(MainBoardSlave, 0, RelayCommand, payload,
                static_cast<unsigned char>(n + RelayOverhead));
}

bool ZelCNC::analogInput(int channel, int &value) const
{
    const zelcnc_hw_t status = lastBoardStatus();
    const int adc = int(sizeof status.adc / sizeof status.adc[0]);
    const int panelValues = int(sizeof status.panel / sizeof status.panel[0]);
    if (channel < 0 || channel >= adc + panelValues)
        return false;
    value = channel < adc ? status.adc[channel] : status.panel[channel - adc];
    return true;
}

void ZelCNC::setPanelAnalogInputs(const quint16 *values, int n)
{
    // Entries 8 on of the analogue input table; the board's status intake keeps them.
    QMutexLocker lock(&m_boardStatusLock);
    for (int i = 0; i < n && i < int(sizeof m_boardStatus.panel / sizeof(quint16)); ++i)
        m_boardStatus.panel[i] = values[i];
}
