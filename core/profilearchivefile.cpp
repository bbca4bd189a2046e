#include <core/profilearchivefile.h>

#include <QDebug>
#include <QtEndian>

static const int ArchiveFieldSize = 8;

static QByteArray archiveLengthField(int length)
{
    return QByteArray::number(length).rightJustified(ArchiveFieldSize, ' ');
}

// The field's text up to any zero byte, as a decimal number (blanks around it allowed).
static bool archiveFieldValue(const QByteArray &field, qint64 *value)
{
    const int zero = field.indexOf('\0');
    const QByteArray text = (zero < 0 ? field : field.left(zero)).trimmed();
    bool ok = false;
    *value = text.toLongLong(&ok);
    return ok && *value >= 0;
}

static QByteArray archiveFieldText(const QByteArray &field)
{
    const int zero = field.indexOf('\0');
    return zero < 0 ? field : field.left(zero);
}

bool ProfileArchiveFile::appendRecord(QByteArray *archive, const QString &path,
                                      const QByteArray &data)
{
    const QByteArray name = path.toUtf8();
    if (name.size() >= FieldLimit || data.size() >= FieldLimit) {
        qDebug() << "ProfileArchiveFile: left out, too large for the archive:" << path.left(200)
                 << name.size() << data.size();
        return false;
    }
    archive->append(archiveLengthField(name.size()));
    archive->append(name);
    archive->append(archiveLengthField(data.size()));
    archive->append(data);
    return true;
}

// The data uncompressed, when their header fits the cap and they uncompress to it.
static bool archiveUncompress(const QByteArray &packed, int cap, QByteArray *bytes)
{
    if (packed.size() < 4)
        return false;
    const quint32 expected = qFromBigEndian<quint32>(packed.constData());
    if (expected == 0)
        return packed.size() == 4 || !qUncompress(packed).isNull();
    if (expected > quint32(cap))
        return false;
    *bytes = qUncompress(packed);
    return quint32(bytes->size()) == expected;
}

ProfileArchiveFile::Contents ProfileArchiveFile::read(const QByteArray &archive,
                                                      int uncompressedCap, qint64 totalCap)
{
    Contents contents;
    qint64 uncompressedTotal = 0;
    const qint64 size = archive.size();
    qint64 u = 0;
    while (u < size) {
        qint64 pathLength = 0;
        const QByteArray pathField = archive.mid(int(u), ArchiveFieldSize);
        if (!archiveFieldValue(pathField, &pathLength)) {
            qDebug().noquote() << "Error: Parse Profile: size wrong:"
                               << QString::fromLatin1(archiveFieldText(pathField));
            return contents;
        }
        if (u + ArchiveFieldSize + pathLength > size) {
            qDebug().noquote() << QStringLiteral("Error: Parse Profile: too big size: (%1+%2)>%3")
                                      .arg(u)
                                      .arg(pathLength)
                                      .arg(size);
            return contents;
        }
        const qint64 dataField = u + ArchiveFieldSize + pathLength;
        qint64 dataLength = 0;
        const QByteArray dataLengthField = archive.mid(int(dataField), ArchiveFieldSize);
        if (!archiveFieldValue(dataLengthField, &dataLength)) {
            qDebug().noquote() << "(+2)Error: Parse Profile: size wrong:"
                               << QString::fromLatin1(archiveFieldText(dataLengthField));
            return contents;
        }
        if (dataField + ArchiveFieldSize + dataLength > size) {
            qDebug().noquote()
                << QStringLiteral("(+2)Error: Parse Profile: too big size: (%1+%2)>%3")
                       .arg(dataField)
                       .arg(dataLength)
                       .arg(size);
            return contents;
        }
        Record record;
        record.path =
            QString::fromUtf8(archive.constData() + u + ArchiveFieldSize, int(pathLength));
        const QByteArray packed =
            archive.mid(int(dataField + ArchiveFieldSize), int(dataLength));
        const qint64 left = qMax<qint64>(0, totalCap - uncompressedTotal);
        record.intact = archiveUncompress(packed, int(qMin<qint64>(uncompressedCap, left)),
                                          &record.data);
        uncompressedTotal += record.data.size();
        if (!record.intact)
            record.data.clear();
        contents.records.append(record);
        u = dataField + ArchiveFieldSize + dataLength;
    }
    contents.complete = true;
    return contents;
}
