#pragma once

#include "fuzzsupport.h"

#include <QByteArray>
#include <QIODevice>

// The chip end of the flasher's line in the flasher's fuzz targets: each write of the flasher
// gets the next chunk of the input as its answer, ready to read at once; once the input is
// spent nothing answers.
class FuzzChipLine : public QIODevice
{
public:
    FuzzChipLine(const uint8_t *data, size_t size, size_t pos)
        : m_data(data), m_size(size), m_pos(pos)
    {
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_out.size() + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = qMin(maxSize, qint64(m_out.size()));
        if (n > 0)
            std::memcpy(data, m_out.constData(), size_t(n));
        m_out.remove(0, int(n));
        return n;
    }
    qint64 writeData(const char *, qint64 maxSize) override
    {
        if (m_pos < m_size) {
            const std::vector<unsigned char> chunk = zelFuzzNextChunk(m_data, m_size, m_pos, 300);
            if (!chunk.empty())
                m_out.append(reinterpret_cast<const char *>(chunk.data()), int(chunk.size()));
        }
        return maxSize;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos;
    QByteArray m_out;
};
