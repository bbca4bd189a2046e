#include <core/kglobal.h>
#include <core/kmessage.h>
#include <core/kxmlconfig.h>
#include <core/zelcncbase.h>

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamWriter>

KXmlConfig::KXmlConfig(QObject *parent)
    : QObject(parent), Reserve(false), Root(new KXmlItem(KXmlItem::cfg_doublespinbox)), Tail(Root),
      Counter(0), FileName(QStringLiteral("cnc-variables.xml")),
      RootName(QStringLiteral("zelcnc-variables"))
{
    Root->Tag = QStringLiteral("root");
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
}

KXmlItem *KXmlConfig::append(QString tag)
{
    KXmlItem *item = new KXmlItem(KXmlItem::cfg_doublespinbox);
    item->Tag = tag;
    item->Id = Counter++;
    item->Parent = Tail;
    Tail->Children.append(item);
    Tail = item;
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

bool KXmlConfig::renameLogged(const QString &from, const QString &to)
{
    if (renameFile(from, to))
        return true;
    qDebug().noquote() << QStringLiteral("Error:Rename:") + from + QStringLiteral(" to:") + to;
    return false;
}

// A failed write leaves the previous copy whole.
static bool writeCopy(const QByteArray &content, const QString &path)
{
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

bool KXmlConfig::writeContent(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)) {
        qDebug().noquote() << QStringLiteral("Error:Open:") + path + QStringLiteral(": ") +
                                  file.errorString();
        return false;
    }
    QXmlStreamWriter writer(&file);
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

    // A short write must never go on to replace the document.
    const bool ok = !writer.hasError() && file.flush();
    const QString error = file.errorString();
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
    if (QFileInfo::exists(reserved)) {
        const QString stamp =
            QDateTime::currentDateTime().toString(QStringLiteral("-yyyy-MM-dd-HH-mm-ss"));
        renameLogged(reserved, FileName + stamp);
    }
    if (!QFileInfo::exists(reserved))
        writeCopy(content, reserved);
    Reserve = false;
    if (zelcnc)
        zelcnc->clearReservedCopy();
}

void KXmlConfig::rotateBackups()
{
    const QString bk2 = FileName + QStringLiteral(".bk2");
    if (QFileInfo::exists(bk2))
        QFile::remove(bk2);
    static const char *const moves[][2] = {{".bk1", ".bk2"}, {".bk0", ".bk1"}};
    for (const auto &move : moves) {
        const QString from = FileName + QLatin1String(move[0]);
        const QFileInfo info(from);
        if (!info.exists())
            continue;
        if (info.size() == 0)
            QFile::remove(from);
        else
            renameLogged(from, FileName + QLatin1String(move[1]));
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

    const QString createName = FileName + QStringLiteral(".create");
    if (!writeContent(createName)) {
        reportWriteFailure();
        return;
    }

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
    rotateBackups();
    if (!replaceFile(createName))
        reportWriteFailure();
}
