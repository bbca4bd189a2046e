#pragma once

#include <measure/capture/ccommon_cap.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <atomic>

struct AVCodec;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;

// CFFMpeg_Cap: the capture worker on an FFmpeg input (a network stream such as RTSP or
// tcp://, a file, or bytes in memory). Each read decodes one picture and converts it to packed
// 24-bit RGB (or BGR). A read or open that stalls longer than the read deadline, or that a
// stop request meets, is broken off. Capture thread, except as CCommon_Cap says.
class CFFMpeg_Cap : public CCommon_Cap
{
    Q_OBJECT

public:
    // The largest picture side a stream may claim.
    static constexpr int MaxSide = 8192;

    CFFMpeg_Cap();
    ~CFFMpeg_Cap() override;

    // A stream read from these bytes in place of the address; it opens no other input.
    void setMemoryInput(const QByteArray &bytes);
    // How long one open or read may wait for the stream (5000 ms unless set).
    void setReadDeadline(int ms) { readDeadlineMs = ms; }
    // The stream address with the password of its credentials masked, as the log shows it.
    static QString maskedUrl(const QString &address);
    // The address in use (a profile's address replaces the default before the thread starts).
    QString address() const { return url; }

public slots:
    void initChannel(QString s) override;
    void SwapRGB(bool rgb) override;
    bool open() override;
    bool read() override;
    void release() override;

private:
    static int interrupted(void *self);
    static int readMemory(void *self, uint8_t *buffer, int size);
    void closeInput();
    bool receivePicture();
    bool convertPicture();

    QString url;
    const AVCodec *decoder = nullptr;
    AVFrame *decodedFrame = nullptr;
    AVFrame *rgbFrame = nullptr;
    AVCodecContext *codecContext = nullptr;
    int32_t videoStream = -1;
    uint8_t *rgbBuffer = nullptr;
    int32_t rgbBufferSize = 0;
    AVFormatContext *formatContext = nullptr;
    AVPacket *packet = nullptr;
    int32_t outputFormat = 2;

    bool draining = false;
    int readDeadlineMs = 5000;
    QElapsedTimer waitStarted;
    std::atomic<bool> deadlineArmed{false};
    QByteArray memoryInput;
    qsizetype memoryPos = 0;
    AVIOContext *memoryIo = nullptr;
};
