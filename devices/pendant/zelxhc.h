#pragma once

#include <devices/pendant/usbbackend.h>
#include <machine/zelxhcbase.h>
#include <motion/zel_xhc_t.h>

#include <QString>
#include <QThread>
#include <atomic>
#include <memory>

// ZelXHC: the thread serving one XHC USB wireless pendant (vendor 0x10CE). It searches the bus,
// opens and claims the pendant, keeps one input read pending, decodes each report into the
// shared record `xhc`, queues events in `xhc_data` for the GUI thread and refreshes the
// pendant's display between reads. When the pendant goes it closes it and searches again.
// The core object makes it (ZelHelperFactories::xhc), owns it and stops it; everything below
// but stop() and the flags runs on the pendant thread. Every USB call goes through `UsbBackend`.
class ZelXHC : public QThread, public ZelXHCBase
{
public:
    explicit ZelXHC(QObject *parent = nullptr, std::unique_ptr<UsbBackend> usb = nullptr);
    ~ZelXHC() override;

    void start() override;
    // Sets stop_request, gives the thread 150 ms and then waits until it has ended; every wait
    // of the thread is cut into 20 ms steps that check the flag, so this returns soon.
    void stop() override;

    // Keeps error_count and sets connection_lost from the return code of a display write.
    void check_error(int rc);
    // Builds and sends the display image of the pendant's model.
    void xhc_set_display(UsbBackend::Handle handle, zel_xhc_t &record);
    // Submits the input read of 32 bytes from endpoint 0x81; false when it could not.
    bool setupTransfer(UsbBackend::Handle handle);
    // The completion of the input read.
    void dataReceived(int status, int actualLength);
    // Prints each byte as "%02X " on standard output.
    static void hexdump(const quint8 *data, int length);

    std::atomic<bool> stop_request{false};
    std::atomic<bool> connection_lost{false};
    std::atomic<qint32> error_count{0};

protected:
    void run() override;

private:
    // Waits `ms` (ms) in steps of at most 20 ms; true when stop_request ended it.
    bool pause(int ms);
    // Ends the read (cancelled, its completion seen), releases and closes the device, and
    // queues the release of a held key.
    void closeDevice(UsbBackend::Handle handle);
    void message(const QString &text);

    std::unique_ptr<UsbBackend> m_usb;
    UsbBackend::Handle m_handle = nullptr;
    // The input buffer and whether the read into it is pending.
    quint8 ibuf[32] = {};
    bool m_pending = false;
    // The last test-mode text.
    QString last_debug;
};
