#pragma once

#include <QVector>
#include <QtGlobal>
#include <functional>

// UsbBackend: the few USB calls the wireless pendant thread makes, so that the thread can run
// against a scripted stand-in. LibUsbBackend calls libusb-1.0. Used by the pendant thread only;
// a completion runs inside handleEvents on the calling thread.
class UsbBackend
{
public:
    using Handle = void *;
    struct DeviceIds {
        quint16 vendor = 0;
        quint16 product = 0;
    };
    // Completion states of a transfer, as libusb numbers them.
    enum TransferStatus {
        Completed = 0,
        Error = 1,
        TimedOut = 2,
        Cancelled = 3,
        Stall = 4,
        NoDevice = 5,
        Overflow = 6
    };
    using Completion = std::function<void(int status, int actualLength)>;

    virtual ~UsbBackend() = default;

    // 0 or a negative libusb code.
    virtual int init() = 0;
    virtual void exit() = 0;
    // The ids of the devices on the bus (the list is released before it returns); the count or
    // a negative libusb code.
    virtual int deviceList(QVector<DeviceIds> &devices) = 0;
    // Null when the device cannot be opened.
    virtual Handle open(quint16 vendor, quint16 product) = 0;
    virtual int kernelDriverActive(Handle handle, int interface) = 0;
    virtual int detachKernelDriver(Handle handle, int interface) = 0;
    virtual int claimInterface(Handle handle, int interface) = 0;
    virtual int releaseInterface(Handle handle, int interface) = 0;
    virtual void close(Handle handle) = 0;
    // One bulk input transfer without time-out into `buffer` (the caller keeps it alive until
    // the completion ran); 0 or a negative libusb code.
    virtual int submitBulkIn(Handle handle, quint8 endpoint, unsigned char *buffer, int length,
                             Completion done) = 0;
    // Cancels the pending input transfer of `handle`; its completion still runs, with the
    // state Cancelled, inside a later handleEvents.
    virtual int cancelTransfer(Handle handle) = 0;
    // Runs the completions due, waiting at most `timeoutMs` (ms) for one.
    virtual int handleEvents(int timeoutMs) = 0;
    // A synchronous control transfer; the bytes moved or a negative libusb code.
    virtual int controlTransfer(Handle handle, quint8 requestType, quint8 request, quint16 value,
                                quint16 index, unsigned char *data, quint16 length,
                                unsigned timeoutMs) = 0;
    // Sleeps `ms` (ms); the pendant thread waits only through this.
    virtual void sleep(int ms) = 0;
};
