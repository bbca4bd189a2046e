// The file operations of the browser: the destination folder, the copy of a file into it, new
// folders and the removal of files and empty folders, each confirmed or reported in the
// browser's one message box. GUI thread; the file system is worked on synchronously.
#include <cam/gui/camguishared.h>
#include <cam/gui/dirviewdialog.h>

#include <core/kmessage.h>
#include <screen/kmessagebox.h>
#include <screen/kqwertydialog.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>
#include <QTreeWidget>

namespace
{

constexpr qint64 CopyChunkBytes = qint64(1) << 20;

// `source` written whole as `target`: the old target is replaced only once every byte is in,
// so a failure leaves it as it was. A new target takes the source's permissions.
bool copyWhole(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        qDebug() << "DirViewDialog: cannot read" << source << in.errorString();
        return false;
    }
    const bool existed = QFileInfo::exists(target);
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        qDebug() << "DirViewDialog: cannot write" << target << out.errorString();
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(CopyChunkBytes);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            qDebug() << "DirViewDialog: reading" << source << "failed:" << in.errorString();
            out.cancelWriting();
            return false;
        }
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            break;
        }
    }
    if (!out.commit()) {
        qDebug() << "DirViewDialog: writing" << target << "failed:" << out.errorString();
        return false;
    }
    if (!existed)
        QFile::setPermissions(target, in.permissions());
    return true;
}

QString lastPart(const QString &path)
{
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.last();
}

} // namespace

void DirViewDialog::takeFocusBack()
{
    setFocus(Qt::OtherFocusReason);
    // A keyboard that delivers its text gives the focus to its own parent, the window behind the
    // browser, once its receivers have run: the browser takes it back after that.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

void DirViewDialog::eventSelect()
{
    const QString path = currentPath();
    if (!path.isEmpty() && QFileInfo(path).isDir())
        setDestination(path);
}

void DirViewDialog::showLater(const QString &text)
{
    pendingMessage = text;
    m_messageTimer.start();
}

void DirViewDialog::confirm(const QString &text, void (DirViewDialog::*action)())
{
    if (KMessageBox *box = openMessageBox(text, 0))
        connect(box, &KMessageBox::acceptedFirst, this, action);
}

void DirViewDialog::delayedMessage()
{
    openMessageBox(pendingMessage, 1);
}

void DirViewDialog::messageBoxClosed()
{
    m_messageBox = nullptr;
    setFocus(Qt::OtherFocusReason);
}

void DirViewDialog::eventCopy()
{
    const QTreeWidgetItem *current = m_tree->currentItem();
    if (!current)
        return;
    if (m_destinationFolder.isEmpty() || !QFileInfo(m_destinationFolder).isDir()) {
        showLater(tr("Error: Destination folder") + QStringLiteral(" \"") + m_destinationFolder +
                  QStringLiteral("\"\n") + tr("does not exist."));
        return;
    }
    if (!isFile(current))
        return;
    confirm(tr("Do you want to copy file") + QStringLiteral(" \"") + current->text(NameColumn) +
                QStringLiteral("\" ") + tr("to folder") + QStringLiteral(" \"") +
                m_destinationFolder + QStringLiteral("\"?"),
            &DirViewDialog::copyFile);
}

void DirViewDialog::copyFile()
{
    const QString source = currentPath();
    if (copyFile(source, m_destinationFolder))
        addNewFile2List(source, m_destinationFolder);
}

bool DirViewDialog::copyFile(const QString &source, const QString &folder)
{
    const QString target = folder + QLatin1Char('/') + lastPart(source);
    const QFileInfo sourceInfo(source);
    const QFileInfo targetInfo(target);
    // A file copied onto itself would be emptied by its own copy.
    const bool itself = sourceInfo.exists() && targetInfo.exists() &&
                        sourceInfo.canonicalFilePath() == targetInfo.canonicalFilePath();
    if (lastPart(source).isEmpty() || !sourceInfo.isFile() || itself ||
        !copyWhole(source, target)) {
        showLater(tr("Cannot copy File:") + source + QLatin1Char(' ') + tr("to Folder:") + target);
        return false;
    }
    return true;
}

void DirViewDialog::addNewFile2List(QString filePath, QString folderPath)
{
    QTreeWidgetItem *folder = findItem(folderPath);
    if (!folder) {
        qDebug() << "DirViewDialog::addNewFile2List():" << folderPath << "not found!!!";
        return;
    }
    const QString name = lastPart(filePath);
    const QString path = folderPath + QLatin1Char('/') + name;
    // A folder never listed is listed now, the copy among its files.
    if (folder->childCount() == 0)
        addFolder2List(folderPath, folder);
    // A replaced file keeps its one entry.
    QTreeWidgetItem *entry = nullptr;
    for (int i = 0; i < folder->childCount() && !entry; ++i)
        if (folder->child(i)->text(PathColumn) == path)
            entry = folder->child(i);
    if (!entry)
        entry = appendEntry(folder, name, fileKind(), path);
    folder->setExpanded(true);
    m_tree->setCurrentItem(entry);
}

void DirViewDialog::eventInsert()
{
    openKeyboard(tr("Enter New Folder name"), &DirViewDialog::insertFolder);
}

void DirViewDialog::insertFolder(QString line)
{
    QString name = line.trimmed();
    if (name.isEmpty())
        name = tr("New folder");
    m_keyboard = nullptr;
    takeFocusBack();

    QTreeWidgetItem *current = m_tree->currentItem();
    const QFileInfo info(current ? current->text(PathColumn) : QString());
    QTreeWidgetItem *parent = nullptr;
    QString base;
    if (current && info.isFile()) {
        parent = current->parent() ? current->parent() : m_tree->topLevelItem(0);
        base = parent->text(PathColumn);
    } else if (current && info.isDir()) {
        parent = current;
        base = current->text(PathColumn);
    } else if (!m_rootFolders.isEmpty()) {
        base = m_rootFolders.first();
    } else {
        return;
    }
    if (!QDir(base).mkdir(name)) {
        qDebug() << "Error while creating folder:" << base << name;
        return;
    }
    qDebug() << "DirViewDialog: new folder" << base + QLatin1Char('/') + name;
    addNewFolder2List(name, parent);
}

void DirViewDialog::addNewFolder2List(QString name, QTreeWidgetItem *parent)
{
    QTreeWidgetItem *entry = nullptr;
    if (parent) {
        const QString path = parent->text(PathColumn) + QLatin1Char('/') + name;
        // A folder never listed is listed now, the new one among its folders.
        if (parent->childCount() == 0)
            addFolder2List(parent->text(PathColumn), parent);
        for (int i = 0; i < parent->childCount() && !entry; ++i)
            if (parent->child(i)->text(PathColumn) == path)
                entry = parent->child(i);
        if (!entry)
            entry = appendEntry(parent, name, folderKind(), path);
        parent->setExpanded(true);
    } else if (!m_rootFolders.isEmpty()) {
        entry = new QTreeWidgetItem(
            QStringList{name, folderKind(), m_rootFolders.first() + QLatin1Char('/') + name});
        m_tree->insertTopLevelItem(0, entry);
    }
    if (entry)
        m_tree->setCurrentItem(entry);
}

void DirViewDialog::eventRemove()
{
    const QTreeWidgetItem *current = m_tree->currentItem();
    if (!current)
        return;
    const QString path = current->text(PathColumn);
    const QString quoted = QStringLiteral("\"") + current->text(NameColumn) + QLatin1Char('"');
    const QString sure = QStringLiteral(" \r\n\r\n") + tr("Are you sure?");
    if (isFile(current)) {
        removePath = path;
        confirm(tr("Remove file") + QStringLiteral(": ") + quoted + sure,
                &DirViewDialog::removeFileConfirmed);
        return;
    }
    if (!isFolder(current))
        return;
    // "." and ".." counted, hidden entries not.
    const int entries = QDir(path).entryList(QDir::AllEntries | QDir::System).size();
    if (entries > 2) {
        showLater(tr("Folder") + QLatin1Char(' ') + quoted + QLatin1Char(' ') +
                  tr("is not empty. Cannot remove."));
        return;
    }
    removePath = path;
    confirm(tr("Remove folder") + QStringLiteral(": ") + quoted + sure,
            &DirViewDialog::removeFolderConfirmed);
}

bool DirViewDialog::removeFile(const QString &path)
{
    if (QFileInfo(path).isFile() && QFile::remove(path))
        return true;
    kmessage(tr("Cannot remove file:") + path, 1);
    return false;
}

QString DirViewDialog::rootOf(const QString &path) const
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString found;
    for (const QString &root : m_rootFolders) {
        const QString cleanRoot = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
        const bool holds =
            clean == cleanRoot ||
            clean.startsWith(cleanRoot.endsWith(QLatin1Char('/')) ? cleanRoot
                                                                  : cleanRoot + QLatin1Char('/'));
        if (holds && cleanRoot.size() > found.size())
            found = cleanRoot;
    }
    return found;
}

bool DirViewDialog::removeFolder(const QString &path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    qDebug() << "removing the path:" << absolute;
    if (!QFileInfo(absolute).isDir() || !QDir().rmdir(absolute)) {
        kmessage(tr("Cannot remove folder:") + path, 1);
        return false;
    }
    // The parents the removal left empty go too, but only those below the root the folder lies
    // in: the root itself and the folders above it were never the operator's to remove here.
    const QString root = rootOf(absolute);
    if (root.isEmpty() || root == absolute)
        return true;
    for (QString up = QFileInfo(absolute).path(); up != root && up.startsWith(root);
         up = QFileInfo(up).path()) {
        if (!QDir().rmdir(up))
            break;
    }
    return true;
}

QTreeWidgetItem *DirViewDialog::removedEntry()
{
    // The current entry, unless the selection moved while the box was open.
    QTreeWidgetItem *entry = m_tree->currentItem();
    return entry && entry->text(PathColumn) == removePath ? entry : findItem(removePath);
}

void DirViewDialog::removeFileConfirmed()
{
    if (!removeFile(removePath))
        return;
    QTreeWidgetItem *entry = removedEntry();
    if (!entry)
        return;
    QTreeWidgetItem *next = m_tree->itemBelow(entry);
    if (!next)
        next = m_tree->itemAbove(entry);
    if (!next)
        next = entry->parent();
    delete entry;
    if (next)
        m_tree->setCurrentItem(next);
}

void DirViewDialog::removeFolderConfirmed()
{
    if (!removeFolder(removePath))
        return;
    QTreeWidgetItem *entry = removedEntry();
    // A root entry stays, even when its folder is gone.
    if (!entry || !entry->parent())
        return;
    QTreeWidgetItem *parent = entry->parent();
    delete entry;
    // The entries of the parents removed with it follow; a root entry always stays.
    while (parent->childCount() == 0 && parent->parent() &&
           !QFileInfo::exists(parent->text(PathColumn))) {
        QTreeWidgetItem *up = parent->parent();
        delete parent;
        parent = up;
    }
    m_tree->setCurrentItem(parent);
}
