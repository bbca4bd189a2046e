#include <cam/gui/dirviewdialog.h>

#include <cam/gui/popupbuttons.h>
#include <machine/zelcnc.h>
#include <screen/ksvgbutton.h>

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTreeWidget>

namespace
{

constexpr int PathRole = Qt::UserRole;

ZelCNC *core()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

QString cleanFolder(const QString &folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}

} // namespace

DirViewDialog::DirViewDialog(int mode, QWidget *parent, bool flag)
    : KWidget(parent, false), m_mode(mode), m_dialog(flag)
{
    m_layout = new QVBoxLayout(this);
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_layout->addWidget(m_tree, 1);
    m_folderField = new QLineEdit(this);
    m_folderField->setReadOnly(true);
    m_layout->addWidget(m_folderField);
    m_nameField = new QLineEdit(this);
    m_layout->addWidget(m_nameField);
    m_buttons = new QHBoxLayout;
    m_layout->addLayout(m_buttons);
    m_copy = popupButton(this, m_buttons, QStringLiteral("copy"));
    m_save = popupButton(this, m_buttons, QStringLiteral("save"));
    m_save->hide();
    m_buttons->addStretch(1);
    addAcceptCancel(this, m_buttons, m_accept, m_cancel);
    m_accept->setVisible(m_dialog);
    m_cancel->setVisible(m_dialog);

    connect(m_tree, &QTreeWidget::itemExpanded, this, &DirViewDialog::fillChildren);
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { selectFolder(item); });
    loadTreeStart();
}

QString DirViewDialog::fileFieldText() const
{
    const QString name = fileName();
    if (name.isEmpty())
        return QString();
    const QString folder = destinationFolder();
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

QString DirViewDialog::fileName() const
{
    return m_nameField->text();
}

void DirViewDialog::setFileName(const QString &name)
{
    m_nameField->setText(name);
}

QString DirViewDialog::destinationFolder() const
{
    return m_folderField->text();
}

QAbstractButton *DirViewDialog::saveButton()
{
    return m_save;
}

QAbstractButton *DirViewDialog::copyFileButton()
{
    return m_copy;
}

void DirViewDialog::setExtraRoot(const QString &folder)
{
    m_extraRoot = folder.isEmpty() ? QString() : cleanFolder(folder);
    loadTreeStart();
}

void DirViewDialog::loadTreeStart()
{
    QStringList roots;
    if (const ZelCNC *cnc = core())
        for (const QString &folder : cnc->jobFolders())
            if (QFileInfo(folder).isDir() && !roots.contains(cleanFolder(folder)))
                roots << cleanFolder(folder);
    if (roots.isEmpty())
        roots << cleanFolder(QDir::homePath());
    if (!m_extraRoot.isEmpty() && QFileInfo(m_extraRoot).isDir()) {
        bool inside = false;
        for (const QString &root : qAsConst(roots))
            inside = inside || m_extraRoot == root || m_extraRoot.startsWith(root + '/');
        if (!inside)
            roots.prepend(m_extraRoot);
    }
    m_roots = roots;
    m_tree->clear();
    for (const QString &root : qAsConst(m_roots)) {
        QTreeWidgetItem *item = folderItem(root, nullptr);
        item->setText(0, root);
    }
}

QTreeWidgetItem *DirViewDialog::folderItem(const QString &path, QTreeWidgetItem *parent)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setText(0, QFileInfo(path).fileName());
    item->setData(0, PathRole, path);
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

void DirViewDialog::fillChildren(QTreeWidgetItem *item)
{
    if (!item || item->childIndicatorPolicy() != QTreeWidgetItem::ShowIndicator)
        return;
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    const QString path = item->data(0, PathRole).toString();
    const QDir folder(path);
    for (const QString &name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        folderItem(folder.filePath(name), item);
}

void DirViewDialog::makeView(const QString &path)
{
    if (m_tree->topLevelItemCount() == 0)
        return;
    QString target;
    if (!path.isEmpty()) {
        const QFileInfo info(path);
        target = cleanFolder(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    }
    for (int i = 0; !target.isEmpty() && i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_tree->topLevelItem(i);
        const QString root = item->data(0, PathRole).toString();
        if (target != root && !target.startsWith(root + QLatin1Char('/')))
            continue;
        const QStringList parts =
            target.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (const QString &part : parts) {
            fillChildren(item);
            QTreeWidgetItem *next = nullptr;
            for (int c = 0; !next && c < item->childCount(); ++c)
                if (item->child(c)->text(0) == part)
                    next = item->child(c);
            if (!next)
                break;
            item = next;
        }
        m_tree->setCurrentItem(item);
        selectFolder(item);
        return;
    }
    m_tree->setCurrentItem(m_tree->topLevelItem(0));
    selectFolder(m_tree->topLevelItem(0));
}

void DirViewDialog::selectFolder(QTreeWidgetItem *item)
{
    for (QTreeWidgetItem *up = item ? item->parent() : nullptr; up; up = up->parent())
        up->setExpanded(true);
    const QString folder = item ? item->data(0, PathRole).toString() : QString();
    if (folder == m_folderField->text() && !folder.isEmpty())
        return;
    m_folderField->setText(folder);
    folderSelected(folder);
}

void DirViewDialog::accept()
{
    if (m_dialog)
        KWidget::accept();
}

void DirViewDialog::reject()
{
    if (m_dialog)
        KWidget::reject();
}

void DirViewDialog::closeHandler()
{
    // Accepted: the user has read the fields in acceptedFirst().
    deleteLater();
}
