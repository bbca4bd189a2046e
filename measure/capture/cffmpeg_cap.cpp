/*
 * Opens a stream with FFmpeg, from an address or from bytes in memory, and turns its first video
 * stream into packed 24-bit pictures. open() builds the chain of input, decoder and frames; read()
 * feeds packets to the decoder until receivePicture() has a picture, which convertPicture() scales
 * into rgbBuffer, publishes and signals. Blocking FFmpeg calls poll interrupted(), which ends them
 * on a stop or a passed deadline. closeInput() takes the chain down, both after a failed open()
 * and from release().
 */
#include <measure/capture/cffmpeg_cap.h>

#include <QDebug>
#include <QUrl>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <cstring>

// SwapRGB() calculates with these two numbers: true gives 3 - 1 = 2, RGB, and false gives 3 - 0 =
// 3, BGR.
static_assert(AV_PIX_FMT_RGB24 == 2 && AV_PIX_FMT_BGR24 == 3, "packed 24-bit formats 2 and 3");

CFFMpeg_Cap::CFFMpeg_Cap()
{
    // The log level belongs to the whole process, so other users of the FFmpeg libraries are
    // quietened too.
    av_log_set_level(AV_LOG_FATAL);
    outputFormat = AV_PIX_FMT_RGB24;
    // Replaced by the profile's address before use.
    url = QStringLiteral("rtsp://127.0.0.1:554/stream");
    avdevice_register_all();
}

CFFMpeg_Cap::~CFFMpeg_Cap() = default;

QString CFFMpeg_Cap::maskedUrl(const QString &address)
{
    QUrl parsed(address);
    if (!parsed.isValid() || parsed.password().isEmpty()) {
        // An address QUrl cannot read may still carry "user:password@" before its host.
        const int at = address.indexOf(QLatin1Char('@'));
        const int scheme = address.indexOf(QLatin1String("://"));
        if (!parsed.isValid() && at > scheme && scheme >= 0) {
            const int colon = address.indexOf(QLatin1Char(':'), scheme + 3);
            if (colon >= 0 && colon < at)
                return address.left(colon + 1) + QLatin1String("****") + address.mid(at);
        }
        return address;
    }
    parsed.setPassword(QStringLiteral("****"));
    return parsed.toString();
}

void CFFMpeg_Cap::setMemoryInput(const QByteArray &bytes) { memoryInput = bytes; }

void CFFMpeg_Cap::initChannel(QString s)
{
    url = s;
    qWarning() << "initChannel" << maskedUrl(url);
}

void CFFMpeg_Cap::SwapRGB(bool rgb) { outputFormat = 3 - (rgb ? 1 : 0); }

// FFmpeg calls this while it waits, and a nonzero answer breaks the call off. A stop counts at any
// time, the deadline only while it is armed.
int CFFMpeg_Cap::interrupted(void *self)
{
    auto *cap = static_cast<CFFMpeg_Cap *>(self);
    if (cap->isStopRequested())
        return 1;
    return cap->deadlineArmed.load() && cap->waitStarted.hasExpired(cap->readDeadlineMs) ? 1 : 0;
}

// Supplies the custom input on demand. With 10000 bytes stored and requests of 4096, the calls
// return 4096, 4096 and 1808, then the end of file.
int CFFMpeg_Cap::readMemory(void *self, uint8_t *buffer, int size)
{
    auto *cap = static_cast<CFFMpeg_Cap *>(self);
    const qsizetype left = cap->memoryInput.size() - cap->memoryPos;
    if (left <= 0)
        return AVERROR_EOF;
    const int n = int(qMin<qsizetype>(left, size));
    memcpy(buffer, cap->memoryInput.constData() + cap->memoryPos, size_t(n));
    cap->memoryPos += n;
    return n;
}

// Works on a chain that is only partly built, because these FFmpeg calls accept null pointers and
// reset the ones they free. It leaves streamOpen and the network count to its callers.
void CFFMpeg_Cap::closeInput()
{
    av_packet_free(&packet);
    avcodec_free_context(&codecContext);
    av_frame_free(&decodedFrame);
    av_frame_free(&rgbFrame);
    avformat_close_input(&formatContext);
    // With a custom input, closing the format context leaves the I/O context to us, so it goes
    // after its user. The buffer is freed through memoryIo because FFmpeg may have replaced the
    // one first allocated.
    if (memoryIo) {
        av_freep(&memoryIo->buffer);
        avio_context_free(&memoryIo);
    }
    av_freep(&rgbBuffer);
    rgbBufferSize = 0;
    decoder = nullptr;
    videoStream = -1;
    deadlineArmed.store(false);
}

// Each failing path undoes avformat_network_init() and leaves streamOpen false; after a success
// release() does the balancing call.
bool CFFMpeg_Cap::open()
{
    avformat_network_init();
    formatContext = avformat_alloc_context();
    if (!formatContext) {
        avformat_network_deinit();
        return false;
    }
    formatContext->interrupt_callback.callback = &CFFMpeg_Cap::interrupted;
    formatContext->interrupt_callback.opaque = this;
    if (!memoryInput.isNull()) {
        constexpr int chunk = 4096;
        auto *buffer = static_cast<uint8_t *>(av_malloc(chunk));
        memoryPos = 0;
        memoryIo = buffer ? avio_alloc_context(buffer, chunk, 0, this, &CFFMpeg_Cap::readMemory,
                                               nullptr, nullptr)
                          : nullptr;
        if (!memoryIo) {
            // The buffer is still ours here, as no I/O context took it over.
            av_free(buffer);
            closeInput();
            avformat_network_deinit();
            return false;
        }
        formatContext->pb = memoryIo;
        formatContext->flags |= AVFMT_FLAG_CUSTOM_IO;
        // Bytes in memory open nothing else: no playlist entry or file list reaches a file or
        // the network.
        formatContext->protocol_whitelist = av_strdup("none");
    }
    const QByteArray address = url.toLatin1();
    // The clock starts before the flag is set, so an armed deadline never measures an old wait.
    // One deadline covers both the opening and the stream probing below: if the opening takes 3000
    // of 5000 ms, 2000 are left.
    waitStarted.start();
    deadlineArmed.store(true);
    // The input frees the context itself when it fails to open.
    if (avformat_open_input(&formatContext, address.constData(), nullptr, nullptr) < 0) {
        formatContext = nullptr;
        closeInput();
        avformat_network_deinit();
        return false;
    }
    const auto fail = [this](const char *what, int value, bool withValue) {
        if (withValue)
            qWarning() << what << value;
        else
            qWarning() << what;
        closeInput();
        avformat_network_deinit();
        return false;
    };
    if (avformat_find_stream_info(formatContext, nullptr) < 0)
        return fail("Could not find stream information", 0, false);
    const QByteArray shown = maskedUrl(url).toLatin1();
    av_dump_format(formatContext, 0, shown.constData(), 0);

    videoStream = -1;
    for (unsigned i = 0; i < formatContext->nb_streams; ++i) {
        if (formatContext->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            videoStream = int(i);
            break;
        }
    }
    if (videoStream < 0)
        return fail("Could not find video stream", 0, false);
    const AVCodecParameters *par = formatContext->streams[videoStream]->codecpar;
    decoder = avcodec_find_decoder(par->codec_id);
    if (!decoder)
        return fail("Error find codec", par->codec_id, true);
    codecContext = avcodec_alloc_context3(decoder);
    if (!codecContext || avcodec_parameters_to_context(codecContext, par) < 0)
        return fail("Error open codec", par->codec_id, true);
    if (avcodec_open2(codecContext, decoder, nullptr) < 0)
        return fail("Error open codec", par->codec_id, true);
    // The size the stream claims is the peer's word: no larger than a picture can be.
    if (codecContext->width < 0 || codecContext->height < 0 || codecContext->width > MaxSide
        || codecContext->height > MaxSide)
        return fail("Error picture size, width", codecContext->width, true);
    decodedFrame = av_frame_alloc();
    rgbFrame = av_frame_alloc();
    packet = av_packet_alloc();
    if (!decodedFrame || !rgbFrame || !packet)
        return fail("Error open codec", par->codec_id, true);
    draining = false;
    streamOpen = true;
    // A size of 0 passes the check above; connectedPhase() then reports it as EmptySize before the
    // first read.
    frameWidth = codecContext->width;
    frameHeight = codecContext->height;
    return true;
}

// False covers a decoder that wants more input, one that is drained and a decoding error alike;
// read() answers by feeding the next packet or, when draining, by giving up.
bool CFFMpeg_Cap::receivePicture()
{
    return avcodec_receive_frame(codecContext, decodedFrame) == 0;
}

bool CFFMpeg_Cap::read()
{
    if (!streamOpen)
        return false;
    // Pictures are taken out before new input goes in, since one packet may yield none or several.
    for (;;) {
        if (receivePicture())
            return convertPicture();
        if (draining)
            return false;
        // The clock restarts for each packet, so the deadline limits a single wait and not the
        // whole search for a picture.
        waitStarted.start();
        deadlineArmed.store(true);
        const int got = av_read_frame(formatContext, packet);
        deadlineArmed.store(false);
        if (got == AVERROR_EOF) {
            // The pictures the decoder still holds come out before the failed read.
            draining = true;
            // A null packet tells the decoder that no more input comes, which makes it hand out
            // what it holds.
            avcodec_send_packet(codecContext, nullptr);
            continue;
        }
        if (got < 0)
            return false;
        if (packet->stream_index == videoStream)
            avcodec_send_packet(codecContext, packet); // a broken packet gives no picture
        // The packet is reused, so its data is dropped each time, also for packets of other
        // streams.
        av_packet_unref(packet);
    }
}

bool CFFMpeg_Cap::convertPicture()
{
    // The size comes from the decoded picture and not from open(), because a stream may change it
    // on the way.
    const int w = decodedFrame->width;
    const int h = decodedFrame->height;
    if (w <= 0 || h <= 0) {
        qDebug() << "Error:((pCodecCtx->height==0) || (pCodecCtx->width==0)) ";
        return false;
    }
    if (w > MaxSide || h > MaxSide) {
        qDebug() << "Error picture size" << w << h;
        return false;
    }
    const auto out = AVPixelFormat(outputFormat);
    // Alignment 1 means rows without padding, the layout publishFrame() counts on.
    const int needed = av_image_get_buffer_size(out, w, h, 1);
    if (needed < 0) {
        qWarning() << "numbytes" << needed;
        return false;
    }
    // The buffer is kept while the byte count stays the same. A change from 640 × 480 to 480 × 640
    // keeps it too, so the row lengths are set anew below for each picture.
    if (needed != rgbBufferSize) {
        av_freep(&rgbBuffer);
        rgbBufferSize = 0;
        rgbBuffer = static_cast<uint8_t *>(av_malloc(size_t(needed)));
        if (!rgbBuffer)
            return false;
        rgbBufferSize = needed;
    }
    av_image_fill_arrays(rgbFrame->data, rgbFrame->linesize, rgbBuffer, out, w, h, 1);
    SwsContext *scaler = sws_getCachedContext(nullptr, w, h, AVPixelFormat(decodedFrame->format),
                                              w, h, out, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!scaler)
        return false;
    sws_scale(scaler, decodedFrame->data, decodedFrame->linesize, 0, h, rgbFrame->data,
              rgbFrame->linesize);
    sws_freeContext(scaler);
    av_frame_unref(decodedFrame);
    frameWidth = w;
    frameHeight = h;
    // The copy is stored before the signal, so a receiver that reacts with latestFrame() finds
    // this picture or a later one.
    publishFrame(rgbBuffer, w, h);
    emit NewCadr(rgbBuffer, w, h);
    return true;
}

void CFFMpeg_Cap::release()
{
    // run() calls this after failed attempts as well; open() has then cleaned up already, and a
    // second network deinit would upset the count.
    if (streamOpen) {
        closeInput();
        avformat_network_deinit();
    }
    streamOpen = false;
}
