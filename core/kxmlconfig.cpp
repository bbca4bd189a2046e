#include <core/fileutils.h>
#include <core/kglobal.h>
#include <core/kmessage.h>
#include <core/kxmlconfig.h>
#include <core/zelcncbase.h>

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamWriter>
#include <cerrno>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

KXmlConfig::KXmlConfig(QObject *parent)
    : QObject(parent), Reserve(false), Root(new KXmlItem(KXmlItem::cfg_doublespinbox)), Tail(Root),
      Counter(0), FileName(QStringLiteral("cnc-variables.xml")),
      RootName(QStringLiteral("zelcnc-variables"))
{
    Root->Tag = QStringLiteral("root");
    Root->m_document = this;
}

KXmlConfig::~KXmlConfig()
{
    delete Root;
}

void KXmlConfig::clear()
{
    const QList<KXmlItem *> children = Root->Children;
    Root->Children.clear();
    qDeleteAll(children);
    Root->Fields.clear();
    Root->Parent = nullptr;
    Tail = Root;
    touch();
}

KXmlItem *KXmlConfig::append(QString tag)
{
    KXmlItem *item = new KXmlItem(KXmlItem::cfg_doublespinbox);
    item->Tag = tag;
    item->Id = Counter++;
    item->Parent = Tail;
    item->m_document = this;
    Tail->Children.append(item);
    Tail = item;
    touch();
    return item;
}

void KXmlConfig::up()
{
    Tail = Tail->Parent ? Tail->Parent : Root;
}

KXmlItem *KXmlConfig::findItem(int id)
{
    return Root->find(id);
}

double KXmlConfig::getValue(QString tag)
{
    double value = 0;
    if (Root->getValue(tag, value))
        return value;
    qDebug().noquote() << QStringLiteral("KXmlConfig::getValue(") + tag +
                              QStringLiteral(") not found!!!");
    return 0;
}

void KXmlConfig::connectSlot(KXmlItem *item, const QString &name)
{
    KXmlItem *slot = Root->find(name);
    if (!slot || !item)
        return;
    qDebug() << "connectSlot()" << name << "slot=" << slot << " this=" << item;
    item->setISlot(slot);
}

void KXmlConfig::remove(const QString &name)
{
    int index = -1;
    KXmlItem *item = Root->find_id(name, index);
    if (!item)
        return;
    if (index == -1) {
        qDebug() << "KXmlConfig:remove: Error: id isn't found:" << index;
        return;
    }
    KXmlItem *parent = item->Parent;
    const int count = parent ? parent->Children.size() : 0;
    if (index >= count || parent->Children.at(index) != item) {
        qDebug() << "KXmlItem:remove: Error: id out of Children range." << index << count;
        return;
    }
    // An insertion point inside the removed subtree would dangle: it moves to the parent.
    for (KXmlItem *above = Tail; above; above = above->Parent) {
        if (above == item) {
            Tail = parent;
            break;
        }
    }
    parent->Children.removeAt(index);
    delete item;
}

bool KXmlConfig::renameFile(const QString &from, const QString &to)
{
    return QFile::rename(from, to);
}

void KXmlConfig::beforeFileStep(const QString &) {}

bool KXmlConfig::renameLogged(const QString &from, const QString &to)
{
    beforeFileStep(QStringLiteral("rename ") + from + QStringLiteral(" to ") + to);
    if (renameFile(from, to))
        return true;
    qDebug().noquote() << QStringLiteral("Error:Rename:") + from + QStringLiteral(" to:") + to;
    return false;
}

bool KXmlConfig::removeLogged(const QString &path)
{
    beforeFileStep(QStringLiteral("remove ") + path);
    if (QFile::remove(path))
        return true;
    qDebug().noquote() << QStringLiteral("Error:Remove:") + path;
    return false;
}

// Puts what was written to `fd` on the disk. Storage that cannot sync (EINVAL) has nothing
// more to give and is no failure.
static bool syncToDisk(int fd, QString &error)
{
#ifdef Q_OS_UNIX
    if (::fsync(fd) == 0 || errno == EINVAL)
        return true;
    error = qt_error_string(errno);
    return false;
#else
    Q_UNUSED(fd);
    Q_UNUSED(error);
    return true;
#endif
}

// A failed write leaves the previous copy whole; QSaveFile syncs the new copy to the disk
// before it takes the name.
bool KXmlConfig::writeCopy(const QByteArray &content, const QString &path)
{
    beforeFileStep(QStringLiteral("write ") + path);
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text) &&
        file.write(content) == content.size() && file.commit())
        return true;
    qDebug().noquote() << QStringLiteral("Error:Write:") + path + QStringLiteral(": ") +
                              file.errorString();
    file.cancelWriting();
    return false;
}

bool KXmlConfig::makeFolder(const QString &path)
{
    if (QDir(path).exists() || QDir().mkpath(path))
        return true;
    kmessage(tr("Cannot create New Folder") + QLatin1Char(':') + path, 1);
    return false;
}

void KXmlConfig::reportWriteFailure()
{
    kmessage(tr("Cannot write to File") + QLatin1Char(':') + FileName, 1);
}

QByteArray KXmlConfig::renderXml() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly | QIODevice::Text);
    QXmlStreamWriter writer(&buffer);
    writer.setCodec("UTF-8");
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    writer.writeStartDocument();
    writer.writeDTD(QStringLiteral("<!DOCTYPE CNC>"));
    writer.writeStartElement(RootName);
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));

    const QString nameKey = QStringLiteral("name");
    QSet<QPair<QString, QString>> written;
    for (KXmlItem *child : Root->Children) {
        // Items brought in from included files belong to those files.
        if (child->attribute(QStringLiteral("included123")) == QLatin1String("yes"))
            continue;
        const QPair<QString, QString> key(child->Tag, child->attribute(nameKey));
        if (!key.second.isEmpty() && written.contains(key)) {
            qDebug().noquote() << QStringLiteral("KXmlConfig::saveXml: duplicate skipped: <") +
                                      key.first + QStringLiteral("> name=") + key.second +
                                      QStringLiteral(" in ") + FileName;
            continue;
        }
        written.insert(key);
        child->writeXml(writer);
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return writer.hasError() ? QByteArray() : buffer.data();
}

bool KXmlConfig::writeContent(const QByteArray &content, const QString &path)
{
    beforeFileStep(QStringLiteral("write ") + path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qDebug().noquote() << QStringLiteral("Error:Open:") + path + QStringLiteral(": ") +
                                  file.errorString();
        return false;
    }
    // A short write must never go on to replace the document, and the new content must be on
    // the disk before the renames: after a power cut the document would be empty otherwise.
    bool ok = file.write(content) == content.size() && file.flush();
    QString error = file.errorString();
    if (ok)
        ok = syncToDisk(file.handle(), error);
    file.close();
    if (!ok || file.error() != QFileDevice::NoError) {
        qDebug().noquote() << QStringLiteral("Error:Write:") + path + QStringLiteral(": ") + error;
        return false;
    }
    return true;
}

void KXmlConfig::makeReservedCopy(const QByteArray &content)
{
    const QString reserved = FileName + QStringLiteral(".reserved");
    if (QFileInfo::exists(reserved))
        renameLogged(reserved, keptCopyName(FileName));
    if (!QFileInfo::exists(reserved))
        writeCopy(content, reserved);
    Reserve = false;
    if (zelcnc)
        zelcnc->clearReservedCopy();
}

// Frees ".bk0" for the document. The backups move one name older only as far as the first free
// name: a save stopped in the middle of an earlier rotation left a gap there, and filling it
// keeps every generation. With all names taken the oldest is dropped. An empty backup holds
// nothing and is deleted rather than moved.
void KXmlConfig::rotateBackups()
{
    static const char *const names[] = {".bk0", ".bk1", ".bk2"};
    const int count = int(sizeof(names) / sizeof(names[0]));
    int free = 0;
    while (free < count && QFileInfo::exists(FileName + QLatin1String(names[free])))
        ++free;
    if (free == count) {
        removeLogged(FileName + QLatin1String(names[count - 1]));
        --free;
    }
    for (int i = free - 1; i >= 0; --i) {
        const QString from = FileName + QLatin1String(names[i]);
        if (QFileInfo(from).size() == 0)
            removeLogged(from);
        else
            renameLogged(from, FileName + QLatin1String(names[i + 1]));
    }
}

bool KXmlConfig::replaceFile(const QString &createName)
{
    if (!QFileInfo::exists(FileName))
        return renameLogged(createName, FileName);
    const QString bk0 = FileName + QStringLiteral(".bk0");
    // When this fails the old file stays the document; the new content waits in the temporary
    // file and the sync copy.
    if (!renameLogged(FileName, bk0))
        return false;
    if (renameLogged(createName, FileName))
        return true;
    // The loaders read the document first: the old one must not be left only as a backup.
    renameLogged(bk0, FileName);
    return false;
}

void KXmlConfig::saveXml()
{
    if (FileName.isEmpty())
        return;

    const QString profile = kglobal.profileFolder(kglobal.currentProfile);
    if (!makeFolder(kglobal.profilesRoot) || !makeFolder(profile))
        return;

    if (FileName.contains(QLatin1String("/plc/hard/")) && zelcnc && zelcnc->plcBuilder()) {
        if (!makeFolder(profile + QStringLiteral("/plc/hard")))
            return;
        FileName = profile + QStringLiteral("/plc/hard/plc-config.xml");
    }

    const QByteArray rendered = renderXml();
    // A save that would write what the document already holds writes nothing: every backup
    // rotated for it would push out a generation that differs.
    {
        QFile current(FileName);
        if (!rendered.isEmpty() && current.open(QIODevice::ReadOnly) &&
            current.readAll() == rendered) {
            qDebug().noquote() << QStringLiteral("KXmlConfig::saveXml: unchanged, not written: ") +
                                      FileName;
            return;
        }
    }

    const QString createName = FileName + QStringLiteral(".create");
    if (!writeContent(rendered, createName)) {
        reportWriteFailure();
        return;
    }

    // What the copies and the document get is what the temporary file holds.
    QByteArray content;
    QFile created(createName);
    if (created.open(QIODevice::ReadOnly | QIODevice::Text)) {
        content = created.readAll();
        created.close();
    }
    // Nothing to keep: stop before the copies and the backups are touched.
    if (content.isEmpty()) {
        qDebug().noquote() << QStringLiteral("Error:Empty:") + createName;
        reportWriteFailure();
        return;
    }

    writeCopy(content, FileName + QStringLiteral(".sync"));
    if (Reserve)
        makeReservedCopy(content);
    // Without the document an earlier save was stopped after moving it to ".bk0": that is the
    // newest copy now, and it stays where the loaders look for it after the document.
    if (QFileInfo::exists(FileName))
        rotateBackups();
    const bool replaced = replaceFile(createName);
    syncFolder();
    if (!replaced)
        reportWriteFailure();
}

// The renames are durable only once the folder itself is on the disk.
void KXmlConfig::syncFolder()
{
    const QString folder = QFileInfo(FileName).absolutePath();
    beforeFileStep(QStringLiteral("sync ") + folder);
#ifdef Q_OS_UNIX
    QString error;
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = qt_error_string(errno);
    } else {
        syncToDisk(fd, error);
        ::close(fd);
    }
    if (!error.isEmpty())
        qDebug().noquote() << QStringLiteral("Error:Sync:") + folder + QStringLiteral(": ") + error;
#endif
}
