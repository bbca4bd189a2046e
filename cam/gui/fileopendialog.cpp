#include <cam/gui/fileopendialog.h>

#include <machine/zelcnc.h>
#include <screen/ksvgbutton.h>
#include <screen/zelitemswidget.h>

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>

static const QString DefaultFilter = QStringLiteral("*.nc;*.dnc;*.iso");

FileOpenDialog::FileOpenDialog(const QString &start, QWidget *parent, bool dialog)
    : DirViewDialog(0, parent, dialog)
{
    build(start);
}

FileOpenDialog::FileOpenDialog(const QString &start, QWidget *parent, const QString &theme)
    : DirViewDialog(0, parent, true), m_theme(theme)
{
    build(start);
}

void FileOpenDialog::build(const QString &start)
{
    // The owner sizes the chooser: it covers the owner's page.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setCentring(false);
    if (const auto *cnc = dynamic_cast<ZelCNC *>(zelcnc))
        m_filters = cnc->jobFilters();
    else
        m_filters = DefaultFilter.split(QLatin1Char(';'));
    m_files = new QListWidget(panel());
    treeRow()->addWidget(m_files, 2);
    m_fileField = new QLabel(panel());
    infoGrid()->addWidget(m_fileField, 1, 0, 1, 2);
    if (!closable())
        acceptButton()->hide();
    saveButton()->hide();
    copyFileButton()->hide();
    connect(tree(), &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *entry) {
        if (isFolder(entry))
            folderSelected(entry->text(2));
    });
    connect(m_files, &QListWidget::currentItemChanged, this, &FileOpenDialog::fileChosen);
    connect(m_files, &QListWidget::itemActivated, this, &FileOpenDialog::accept);

    const QFileInfo info(start);
    loadTreeStart();
    makeView(start.isEmpty() || info.isDir() ? start : info.absolutePath());
    if (!start.isEmpty() && !info.isDir())
        chooseFile(info.fileName());
}

void FileOpenDialog::accept()
{
    if (closable())
        DirViewDialog::accept();
}

void FileOpenDialog::eventEnter()
{
    if (!chosenFile().isEmpty())
        accept();
    else
        DirViewDialog::eventEnter();
}

void FileOpenDialog::eventCancel()
{
    if (closable())
        DirViewDialog::eventCancel();
}

QString FileOpenDialog::fileFieldText() const
{
    return m_fileField->text();
}

QStringList FileOpenDialog::listedFiles() const
{
    QStringList names;
    for (int i = 0; i < m_files->count(); ++i)
        names << m_files->item(i)->text();
    return names;
}

bool FileOpenDialog::chooseFile(const QString &name)
{
    const QList<QListWidgetItem *> found = m_files->findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    m_files->setCurrentItem(found.first());
    return true;
}

void FileOpenDialog::setFilters(const QStringList &patterns)
{
    m_filters = patterns;
    folderSelected(m_folder);
}

void FileOpenDialog::folderSelected(const QString &folder)
{
    m_folder = folder;
    m_files->clear();
    m_fileField->clear();
    setFileName(QString());
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    m_files->addItems(
        dir.entryList(m_filters, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase));
}

void FileOpenDialog::fileChosen()
{
    const QListWidgetItem *item = m_files->currentItem();
    if (!item || m_folder.isEmpty()) {
        m_fileField->clear();
        setFileName(QString());
        return;
    }
    setFileName(item->text());
    m_fileField->setText(QDir(m_folder).filePath(item->text()));
}
