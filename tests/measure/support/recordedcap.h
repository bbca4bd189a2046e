#pragma once

#include <measure/capture/ccommon_cap.h>

#include <QByteArray>
#include <QList>
#include <QSize>
#include <atomic>

// RecordedCap: a capture worker serving recorded pictures in place of a camera. Each open
// succeeds (or fails while `openFails`) and starts the pictures over; each read hands over
// the next picture and fails after the last. Counts its opens and releases.
class RecordedCap : public CCommon_Cap
{
    Q_OBJECT

public:
    struct Picture {
        QSize size;
        QByteArray rgb; // packed, 3 bytes a pixel
    };
    QList<Picture> frames;
    QSize openSize{640, 480};  // the size an open reports
    std::atomic<bool> openFails{false};
    std::atomic<int> opens{0};
    std::atomic<int> releases{0};

    bool open() override
    {
        ++opens;
        if (openFails.load())
            return false;
        next = 0;
        frameWidth = openSize.width();
        frameHeight = openSize.height();
        streamOpen = true;
        return true;
    }

    bool read() override
    {
        if (next >= frames.size())
            return false;
        QByteArray bytes = frames.at(next++).rgb;
        frameWidth = frames.at(next - 1).size.width();
        frameHeight = frames.at(next - 1).size.height();
        publishFrame(reinterpret_cast<const uchar *>(bytes.constData()), frameWidth, frameHeight);
        emit NewCadr(reinterpret_cast<uchar *>(bytes.data()), frameWidth, frameHeight);
        return true;
    }

    void release() override
    {
        ++releases;
        streamOpen = false;
    }

private:
    int next = 0;
};
