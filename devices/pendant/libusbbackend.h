/*
 * Declares the libusb form of UsbBackend without including libusb's header: the context is only
 * forward-declared and the transfer kept as a void pointer, so users of the class do not depend on
 * libusb.h.
 */
#pragma once

#include <devices/pendant/usbbackend.h>

struct libusb_context;

// LibUsbBackend: UsbBackend on libusb-1.0, one context per init. Pendant thread only.
class LibUsbBackend : public UsbBackend
{
public:
    ~LibUsbBackend() override;
    int init() override;
    void exit() override;
    int deviceList(QVector<DeviceIds> &devices) override;
    Handle open(quint16 vendor, quint16 product) override;
    int kernelDriverActive(Handle handle, int interface) override;
    int detachKernelDriver(Handle handle, int interface) override;
    int claimInterface(Handle handle, int interface) override;
    int releaseInterface(Handle handle, int interface) override;
    void close(Handle handle) override;
    // One read at a time: a later submission replaces the remembered one.
    int submitBulkIn(Handle handle, quint8 endpoint, unsigned char *buffer, int length,
                     Completion done) override;
    // Goes by the remembered transfer; `handle` is not looked at.
    int cancelTransfer(Handle handle) override;
    int handleEvents(int timeoutMs) override;
    int controlTransfer(Handle handle, quint8 requestType, quint8 request, quint16 value,
                        quint16 index, unsigned char *data, quint16 length,
                        unsigned timeoutMs) override;
    void sleep(int ms) override;

private:
    // Null before init and after exit, which makes a repeated exit harmless.
    libusb_context *m_context = nullptr;
    // The pending input transfer (a libusb_transfer), null when none.
    void *m_pending = nullptr;
};
