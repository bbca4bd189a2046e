/*
 * Forwards the pendant thread's USB calls to libusb and turns its C callbacks into std::function
 * completions. submitBulkIn packs the completion into a heap record that travels as the transfer's
 * user data; when libusb handles events, readDone unpacks it, clears m_pending and passes on the
 * result. m_pending remembers one read, the one cancelTransfer acts on. init comes first, since
 * its context goes into the later calls, and handles are closed before exit.
 */
#include <devices/pendant/libusbbackend.h>

#include <QThread>
#include <libusb.h>

namespace {
// Freed by readDone, or by submitBulkIn when the submission fails. `slot` points at the backend's
// m_pending, so the plain C callback can clear it.
struct PendingRead {
    UsbBackend::Completion done;
    void **slot = nullptr;
};
} // namespace

// The completion frees the transfer before the callback runs, so that a callback that submits
// the next read leaves exactly one transfer alive.
static void LIBUSB_CALL readDone(libusb_transfer *transfer)
{
    auto *read = static_cast<PendingRead *>(transfer->user_data);
    // Status, length and completion are taken out first, because the transfer and its record are
    // gone by the time the callback runs.
    const int status = transfer->status;
    const int length = transfer->actual_length;
    UsbBackend::Completion done = std::move(read->done);
    // Cleared before the callback, which may submit the next read and set the slot anew.
    if (*read->slot == transfer)
        *read->slot = nullptr;
    delete read;
    libusb_free_transfer(transfer);
    if (done)
        done(status, length);
}

LibUsbBackend::~LibUsbBackend() { exit(); }

int LibUsbBackend::init()
{
    // A repeated init ends the earlier context instead of leaking it.
    exit();
    return libusb_init(&m_context);
}

void LibUsbBackend::exit()
{
    // libusb_exit takes null as its default context, so without this test a second exit would act
    // on that one.
    if (m_context)
        libusb_exit(m_context);
    m_context = nullptr;
}

int LibUsbBackend::deviceList(QVector<DeviceIds> &devices)
{
    devices.clear();
    libusb_device **list = nullptr;
    const ssize_t count = libusb_get_device_list(m_context, &list);
    if (count < 0)
        return int(count);
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device_descriptor descriptor{};
        DeviceIds ids;
        // A device whose descriptor cannot be read is still listed, with ids 0 and 0, so the list
        // length matches the returned count.
        if (libusb_get_device_descriptor(list[i], &descriptor) == 0) {
            ids.vendor = descriptor.idVendor;
            ids.product = descriptor.idProduct;
        }
        devices.append(ids);
    }
    // The 1 also drops the reference the list holds on each device.
    libusb_free_device_list(list, 1);
    return int(count);
}

UsbBackend::Handle LibUsbBackend::open(quint16 vendor, quint16 product)
{
    return libusb_open_device_with_vid_pid(m_context, vendor, product);
}

int LibUsbBackend::kernelDriverActive(Handle handle, int interface)
{
    return libusb_kernel_driver_active(static_cast<libusb_device_handle *>(handle), interface);
}

int LibUsbBackend::detachKernelDriver(Handle handle, int interface)
{
    return libusb_detach_kernel_driver(static_cast<libusb_device_handle *>(handle), interface);
}

int LibUsbBackend::claimInterface(Handle handle, int interface)
{
    return libusb_claim_interface(static_cast<libusb_device_handle *>(handle), interface);
}

int LibUsbBackend::releaseInterface(Handle handle, int interface)
{
    return libusb_release_interface(static_cast<libusb_device_handle *>(handle), interface);
}

void LibUsbBackend::close(Handle handle)
{
    libusb_close(static_cast<libusb_device_handle *>(handle));
}

int LibUsbBackend::submitBulkIn(Handle handle, quint8 endpoint, unsigned char *buffer, int length,
                                Completion done)
{
    libusb_transfer *transfer = libusb_alloc_transfer(0);
    if (!transfer)
        return LIBUSB_ERROR_NO_MEM;
    auto *read = new PendingRead{std::move(done), &m_pending};
    libusb_fill_bulk_transfer(transfer, static_cast<libusb_device_handle *>(handle), endpoint,
                              buffer, length, readDone, read, 0);
    const int rc = libusb_submit_transfer(transfer);
    // libusb runs no callback for a transfer it refused, so record and transfer are freed here and
    // `done` is never called.
    if (rc < 0) {
        delete read;
        libusb_free_transfer(transfer);
        return rc;
    }
    m_pending = transfer;
    return 0;
}

int LibUsbBackend::cancelTransfer(Handle)
{
    if (!m_pending)
        return LIBUSB_ERROR_NOT_FOUND;
    // Only requests the cancellation: m_pending stays set, and the buffer in use, until readDone
    // has run.
    return libusb_cancel_transfer(static_cast<libusb_transfer *>(m_pending));
}

int LibUsbBackend::handleEvents(int timeoutMs)
{
    // Split into seconds and microseconds: 1500 ms gives 1 and 500000.
    timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    return libusb_handle_events_timeout(m_context, &tv);
}

int LibUsbBackend::controlTransfer(Handle handle, quint8 requestType, quint8 request,
                                   quint16 value, quint16 index, unsigned char *data,
                                   quint16 length, unsigned timeoutMs)
{
    // libusb handles events while it waits here, so a pending read's completion can run inside
    // this call too.
    return libusb_control_transfer(static_cast<libusb_device_handle *>(handle), requestType,
                                   request, value, index, data, length, timeoutMs);
}

void LibUsbBackend::sleep(int ms) { QThread::msleep(ulong(ms)); }
