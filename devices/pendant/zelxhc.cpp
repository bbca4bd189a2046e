/*
 * Serves one pendant connection after another on a single thread: search, open, claim, exchange
 * data, close, search again. Input is a chain in which each completed read is decoded, published
 * and followed by the next submit, driven by the handleEvents calls of the main loop. The display
 * is written between those calls, and the return codes of its writes are what reveal a lost
 * pendant. Both stop_request and connection_lost end the data loop, and closeDevice then runs in
 * either case.
 */
#include <devices/pendant/zelxhc.h>

#include <devices/pendant/libusbbackend.h>
#include <devices/pendant/xhcdisplay.h>
#include <devices/pendant/xhcreport.h>
#include <machine/xhc_core_state_t.h>

#include <QDateTime>
#include <QDebug>
#include <QMutexLocker>
#include <cstdio>

static constexpr quint16 XhcVendor = 0x10CE;
// Slices of the event handling and of every wait, so that a stop is seen within one.
static constexpr int SliceMs = 20;
// A cancelled read whose completion never comes keeps its handle open rather than freeing what
// the read still points at.
static constexpr int CancelSlices = 250;

ZelXHC::ZelXHC(QObject *parent, std::unique_ptr<UsbBackend> usb)
    : QThread(parent), m_usb(usb ? std::move(usb) : std::make_unique<LibUsbBackend>())
{
    xhc.test_mode.store(false);
}

// Destroying a QThread that still runs is fatal, and the thread uses members of this class, so it
// has to end before they go.
ZelXHC::~ZelXHC() { stop(); }

void ZelXHC::start() { QThread::start(QThread::InheritPriority); }

void ZelXHC::stop()
{
    // The flag comes before the wait, or the thread would have no reason to end. QThread::wait
    // returns true at once for a thread that never started or has finished, so a second stop, such
    // as the destructor's, does no harm.
    stop_request.store(true);
    if (!QThread::wait(150))
        QThread::wait();
}

// The settings page drains `messages`; the debug log keeps them for a pendant that will not
// connect while no page is open.
void ZelXHC::message(const QString &text)
{
    qDebug().noquote() << "XHC:" << text;
    xhc_add_message(xhc, text);
}

bool ZelXHC::pause(int ms)
{
    while (ms > 0 && !stop_request.load()) {
        // The last step is cut to what is left: 50 ms is slept as 20, 20 and 10.
        const int step = qMin(ms, SliceMs);
        m_usb->sleep(step);
        ms -= step;
    }
    return stop_request.load();
}

void ZelXHC::check_error(int rc)
{
    // One successful write clears the count, so only failures in an unbroken row add up.
    if (rc >= 0) {
        error_count.store(0);
        return;
    }
    qDebug().noquote() << "XHC-ERROR:" << rc;
    switch (rc) {
    // These codes give the connection up at the first failure; the next group has to pile up, and
    // a code in neither is only logged.
    case -3:
    case -4:
    case -7:
        connection_lost.store(true);
        break;
    case -1:
    case -2:
    case -5:
    case -6:
    case -8:
    case -9:
    case -10:
    case -11:
    case -12:
    case -99:
        // fetch_add returns the old count, hence the + 1: the 128th failure in a row is still
        // tolerated, the 129th ends the connection.
        if (error_count.fetch_add(1) + 1 > 128)
            connection_lost.store(true);
        break;
    default:
        break;
    }
}

void ZelXHC::xhc_set_display(UsbBackend::Handle handle, zel_xhc_t &record)
{
    // The state is copied so that the lock is gone before the image is built: xhc_display_phb04b
    // takes XHCMutex itself, and the USB writes below should not hold up the GUI thread.
    xhc_core_state_t state;
    {
        QMutexLocker lock(&XHCMutex);
        state = xhc_core_state;
    }
    quint8 image[XhcImageBytes];
    int reports = 0;
    switch (record.product_id.load()) {
    case 0xEB70:
        xhc_display_whb04l(record, image);
        reports = 9;
        break;
    case 0xEB91:
    case 0xEB92:
    case 0xEB93:
        reports = xhc_display_phb04b(record, state, image) ? 9 : 0;
        break;
    case 0xEB66:
    case 0xEB6F: {
        quint8 report[XhcReportBytes];
        xhc_display_phb02(state, report);
        check_error(m_usb->controlTransfer(handle, 0x21, 0x09, 0x0306, 0, report,
                                           XhcReportBytes, 0));
        return;
    }
    default:
        return;
    }
    // Nine reports of 7 bytes make up the 63 of the image: report 2 carries image[14] to image[20]
    // behind the id byte. With 0 reports nothing is written, and error_count stays as it was.
    for (int r = 0; r < reports; ++r) {
        quint8 report[XhcReportBytes];
        report[0] = 0x06;
        for (int i = 0; i < 7; ++i)
            report[1 + i] = image[r * 7 + i];
        check_error(
            m_usb->controlTransfer(handle, 0x21, 0x09, 0x0306, 0, report, XhcReportBytes, 0));
    }
}

bool ZelXHC::setupTransfer(UsbBackend::Handle handle)
{
    // Kept because the completion is not given the handle, and dataReceived needs it to submit the
    // next read.
    m_handle = handle;
    const int rc = m_usb->submitBulkIn(handle, 0x81, ibuf, int(sizeof ibuf),
                                       [this](int status, int length) {
                                           dataReceived(status, length);
                                       });
    // Set only when the submit was accepted; closeDevice would otherwise wait for a completion
    // that cannot come.
    m_pending = rc == 0;
    if (rc != 0)
        qDebug().noquote() << "XHC-ERROR: submit" << rc;
    return m_pending;
}

void ZelXHC::dataReceived(int status, int actualLength)
{
    // Cleared for every status, a cancelled one included, since closeDevice waits for exactly
    // this.
    m_pending = false;
    // A cancelled read belongs to a device being closed.
    if (status == UsbBackend::Cancelled)
        return;
    if (actualLength > 0 &&
        xhc_decode_report(xhc.product_id.load(), ibuf, qMin(actualLength, int(sizeof ibuf)), xhc))
        xhc_publish_event(xhc, last_debug, QDateTime::currentDateTime());
    // The next read fills the same ibuf, so it is submitted only after the bytes have been
    // decoded. A completion without data also gets here, which keeps the chain going.
    setupTransfer(m_handle);
}

void ZelXHC::hexdump(const quint8 *data, int length)
{
    for (int i = 0; i < length; ++i)
        std::printf("%02X ", data[i]);
    std::printf("\n");
    std::fflush(stdout);
}

void ZelXHC::closeDevice(UsbBackend::Handle handle)
{
    // Cancelling only asks for the end of the read; its completion arrives through handleEvents.
    // The wait is bounded at 250 slices of 20 ms, about 5 s.
    if (m_pending) {
        m_usb->cancelTransfer(handle);
        for (int i = 0; m_pending && i < CancelSlices; ++i)
            m_usb->handleEvents(SliceMs);
    }
    if (m_pending) {
        qDebug().noquote() << "Error:XHC:the input read did not end; the device stays open";
        return;
    }
    m_usb->releaseInterface(handle, 0);
    m_usb->close(handle);
    m_handle = nullptr;
    // A key held when the pendant went would keep its jog running: release it.
    if (xhc.key_code.load() != 0) {
        // Stored before the publish, which reads the record. Key 0 does not match the queued event
        // of the held key, so outside test mode it is appended as an event of its own, with axis
        // and wheel unchanged.
        xhc.key_code.store(0);
        xhc_publish_event(xhc, last_debug, QDateTime::currentDateTime());
    }
}

// Each pass of the outer loop is one connection; the loop inside it searches until a pendant is
// open or a stop is asked. A failed init, device list or claim ends the thread, not just the pass.
// Every way out after a successful init calls m_usb->exit().
void ZelXHC::run()
{
    // stop_request is cleared by the constructor only: a stop asked before this runs holds.
    xhc.step_mul.store(1);
    // A flag left from an earlier run would start this one with the 5 s pause below.
    connection_lost.store(false);
    xhc.product_id.store(0);
    {
        QMutexLocker lock(&XHCMutex);
        xhc.messages.clear();
    }
    if (m_usb->init() < 0) {
        message(QStringLiteral("libUSB: Error: init"));
        return;
    }
    for (;;) {
        if (stop_request.load())
            break;
        {
            QMutexLocker lock(&XHCMutex);
            xhc.device_list.clear();
        }
        // Gives a lost pendant time before the next search. The flag must be cleared here, or the
        // data loop would end before its first pass.
        if (connection_lost.load()) {
            pause(5000);
            connection_lost.store(false);
        }
        UsbBackend::Handle handle = nullptr;
        while (!handle && !stop_request.load()) {
            QVector<UsbBackend::DeviceIds> devices;
            const int count = m_usb->deviceList(devices);
            if (count < 0) {
                message(QStringLiteral("libUSB:Error:get_device_list"));
                m_usb->exit();
                return;
            }
            if (count == 0) {
                message(QStringLiteral("libUSB:Error:No USB device connected"));
                if (pause(2000) || pause(100))
                    break;
                continue;
            }
            bool found = false;
            {
                QMutexLocker lock(&XHCMutex);
                QStringList lines{QStringLiteral("libUSB device count: %1").arg(count)};
                for (const UsbBackend::DeviceIds &ids : devices)
                    lines << QString::asprintf("%04x:%04x", ids.vendor, ids.product).toUpper();
                xhc.device_list = lines;
            }
            // The loop does not stop at a match: with several devices of this vendor the last one
            // listed sets product_id, which also selects the report decoding and the display
            // format.
            for (const UsbBackend::DeviceIds &ids : devices) {
                if (ids.vendor == XhcVendor) {
                    xhc.product_id.store(ids.product);
                    found = true;
                }
            }
            if (!found) {
                if (pause(100))
                    break;
                continue;
            }
            handle = m_usb->open(XhcVendor, quint16(xhc.product_id.load()));
            if (!handle) {
                message(QStringLiteral("libUSB: Error open the 10CE:EBxx device"));
                // Up to 29 waits of 100 ms, so about 2.9 s pass before the bus is searched again.
                for (int i = 0; i < 29 && !stop_request.load(); ++i)
                    pause(100);
            }
        }
        // Without a handle the search can only have ended by a stop request.
        if (!handle)
            break;
        message(QStringLiteral("libUSB: Device 10CE:EB70 opened"));
        message(QStringLiteral("Found XHC-HB04 device"));
        // An interface held by a kernel driver cannot be claimed, so the driver is detached first.
        if (m_usb->kernelDriverActive(handle, 0) == 1) {
            message(QStringLiteral("libUSB: Driver is active, try to detach"));
            m_usb->detachKernelDriver(handle, 0);
        }
        if (m_usb->claimInterface(handle, 0) < 0) {
            message(QStringLiteral("libUSB: Error:claim_interface"));
            m_usb->close(handle);
            m_usb->exit();
            return;
        }
        message(QStringLiteral("libUSB: setup transfer"));
        setupTransfer(handle);
        xhc_set_display(handle, xhc);
        message(QStringLiteral("libUSB: XHC-HB04 device is ready"));
        while (!stop_request.load() && !connection_lost.load()) {
            m_usb->handleEvents(SliceMs);
            xhc_set_display(handle, xhc);
        }
        qDebug().noquote() << "Error:XHC:connection lost, cleaning up"
                           << (stop_request.load() ? "true" : "false")
                           << (connection_lost.load() ? "true" : "false");
        closeDevice(handle);
    }
    m_usb->exit();
}
