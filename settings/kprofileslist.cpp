/*
 * Fills a two-column table from the profile folders on disk and in the resources. A resize drives
 * everything: it sets the column widths, then loads the list, whose row heights are worked out
 * from the width of column 1. The arrow slots keep a position of their own, which a reload does
 * not reset.
 */
#include <settings/kprofileslist.h>

#include <core/kglobal.h>

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QResizeEvent>
#include <QScrollBar>

static const QString BuiltInProfiles = QStringLiteral(":/profiles");

// The subfolder names of `root`, sorted without regard to case; a missing folder gives an empty
// list, so either source may be absent.
static QStringList profileFolders(const QString &root)
{
    const QDir folder(root);
    if (!folder.exists())
        return {};
    return folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

KProfilesList::KProfilesList(QWidget *parent) : QTableWidget(parent)
{
    setColumnCount(2);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setCurrentCell(0, 0);
}

QString KProfilesList::readDescription(const QString &path, bool *read)
{
    QFile file(path);
    *read = file.open(QIODevice::ReadOnly | QIODevice::Text);
    if (!*read)
        return QString();
    // The limit counts bytes, not characters, and is applied before the UTF-8 is decoded.
    QByteArray bytes = file.read(MaxDescriptionBytes);
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromUtf8(bytes);
}

void KProfilesList::loadList()
{
    QStringList names;
    for (const QString &name :
         profileFolders(kglobal.profilesRoot) + profileFolders(BuiltInProfiles)) {
        // User folders come first, so a built-in folder of the same name is dropped here: user
        // "mill" and built-in "lathe", "mill" give the rows mill, lathe. The comparison is
        // case-sensitive.
        if (name == QLatin1String(".") || name == QLatin1String("..") ||
            name == QLatin1String("common") || names.contains(name))
            continue;
        names << name;
    }
    setRowCount(names.size());
    setWordWrap(true);
    // The height rule measures with the dialogs' list font, whatever font the list has.
    const QFontMetrics metrics(QFont(QStringLiteral("Arial"), 11, QFont::Bold));
    // At least 1, since the line count below divides by it.
    const int textWidth = qMax(1, columnWidth(1));
    for (int row = 0; row < names.size(); ++row) {
        const QString &name = names.at(row);
        auto *nameItem = new QTableWidgetItem(name);
        nameItem->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setItem(row, 0, nameItem);
        QString path = kglobal.profilesRoot + QLatin1Char('/') + name +
                       QStringLiteral("/description");
        // The fallback goes by file, not by folder: a user profile without a description shows
        // that of the built-in profile of the same name.
        if (!QFile::exists(path))
            path = BuiltInProfiles + QLatin1Char('/') + name + QStringLiteral("/description");
        if (!QFile::exists(path))
            continue;
        bool read = false;
        const QString text = readDescription(path, &read);
        if (!read)
            continue;
        auto *description = new QTableWidgetItem(text);
        description->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setItem(row, 1, description);
        const QRect bounds = metrics.boundingRect(text);
        // A text 450 wide in a column of 200 gives 450 / 200 + 1 = 3 lines; at a height of 18 the
        // row becomes 18 * 3 * 2 = 108.
        const int lines = bounds.width() / textWidth + 1;
        setRowHeight(row, bounds.height() * lines * 2);
    }
    selectRow(0);
}

void KProfilesList::selectPrev()
{
    if (m_arrow > 0)
        --m_arrow;
    setCurrentCell(m_arrow, 0);
}

void KProfilesList::selectNext()
{
    ++m_arrow;
    // On an empty list the last row is -1, and so is the position; once rows exist, the next step
    // down reaches row 0.
    if (m_arrow > rowCount() - 1)
        m_arrow = rowCount() - 1;
    setCurrentCell(m_arrow, 0);
}

void KProfilesList::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    int margin = 6;
    if (verticalScrollBar()->isVisible())
        margin += verticalScrollBar()->width();
    const int usable = width() - margin;
    setColumnWidth(0, usable / 3);
    setColumnWidth(1, 2 * usable / 3);
    // Must follow the column widths, which the row heights are measured against. A widget 606 wide
    // without a scroll bar leaves 600: 200 for the name, 400 for the description.
    loadList();
}
