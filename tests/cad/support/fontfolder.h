#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtEndian>

// The text tool's font tests: DejaVuSans.ttf copied into a "fonts" folder of a temporary
// working directory, and a small reader of the font's own tables (the directory, 'hhea' and
// 'hmtx') so that expected metrics do not come from the code under test.
namespace fontfolder
{

inline QString systemFont()
{
    return QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}

inline quint16 u16(const QByteArray &b, int at)
{
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(b.constData()) + at);
}
inline qint16 s16(const QByteArray &b, int at)
{
    return qint16(u16(b, at));
}
inline quint32 u32(const QByteArray &b, int at)
{
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(b.constData()) + at);
}
inline void put16(QByteArray &b, int at, quint16 v)
{
    qToBigEndian<quint16>(v, reinterpret_cast<uchar *>(b.data()) + at);
}
inline void put32(QByteArray &b, int at, quint32 v)
{
    qToBigEndian<quint32>(v, reinterpret_cast<uchar *>(b.data()) + at);
}

// The directory entry of `tag` (its offset in the file), -1 when there is none.
inline int tableEntry(const QByteArray &b, const char *tag)
{
    const int count = u16(b, 4);
    for (int i = 0; i < count; ++i) {
        const int entry = 12 + 16 * i;
        if (b.mid(entry, 4) == QByteArray(tag, 4))
            return entry;
    }
    return -1;
}
inline int tableOffset(const QByteArray &b, const char *tag)
{
    return int(u32(b, tableEntry(b, tag) + 8));
}
inline int tableLength(const QByteArray &b, const char *tag)
{
    return int(u32(b, tableEntry(b, tag) + 12));
}

struct Metrics {
    int ascent = 0;
    int descent = 0;
    int longMetrics = 0;
    QByteArray bytes;
    // 'hmtx': the advance of `glyph`; past the long metrics the last one holds.
    int advance(int glyph) const
    {
        const int hmtx = tableOffset(bytes, "hmtx");
        return u16(bytes, hmtx + 4 * qMin(glyph, longMetrics - 1));
    }
};

inline Metrics readMetrics(const QByteArray &bytes)
{
    Metrics m;
    m.bytes = bytes;
    const int hhea = tableOffset(bytes, "hhea");
    m.ascent = s16(bytes, hhea + 4);
    m.descent = s16(bytes, hhea + 6);
    m.longMetrics = u16(bytes, hhea + 34);
    return m;
}

inline QByteArray fontBytes()
{
    QFile file(systemFont());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A temporary working directory holding "fonts/DejaVuSans.ttf"; the previous working directory
// comes back with it.
class Folder
{
public:
    Folder() : previous(QDir::currentPath())
    {
        QDir(dir.path()).mkdir(QStringLiteral("fonts"));
        ok = QFile::copy(systemFont(), dir.path() + QStringLiteral("/fonts/DejaVuSans.ttf")) &&
             QDir::setCurrent(dir.path());
    }
    ~Folder() { QDir::setCurrent(previous); }
    // A file of `bytes` in the folder, its path.
    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = dir.path() + QStringLiteral("/fonts/") + name;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }
    QString font() const { return dir.path() + QStringLiteral("/fonts/DejaVuSans.ttf"); }

    QTemporaryDir dir;
    QString previous;
    bool ok = false;
};

} // namespace fontfolder
