/*
 * Fills the shape table in three steps: readLibFolders supplies the folder records, fillFolder
 * turns an enabled folder into picture widgets in m_pictures, and fillShapes places these in cells
 * by their index. LibFolders outlives a single fill, whereas the pictures are deleted and made
 * anew each time. resizeTable sizes the cells after a fill and on a resize.
 */
#include <cam/gui/libtablewidget.h>

#include <screen/zelsvgwidget.h>
#include <machine/k2libsettings_item_t.h>

#include <QDir>
#include <QHeaderView>

LibTableWidget::LibTableWidget(QWidget *parent, int columns)
    : QTableWidget(parent), m_columns(qMax(0, columns))
{
    setColumnCount(m_columns);
    horizontalHeader()->hide();
    verticalHeader()->hide();
}

LibTableWidget::~LibTableWidget()
{
    // The cells' widgets are the table's children; the list only forgets them.
    m_pictures.clear();
}

void LibTableWidget::fillShapes()
{
    // The cells are dropped before the pictures are deleted, so that the view holds no widget that
    // is gone.
    clear();
    setRowCount(0);
    qDeleteAll(m_pictures);
    m_pictures.clear();
    readLibFolders();
    for (const k2libsettings_item_t *folder : qAsConst(LibFolders)) {
        if (folder && folder->enabled)
            fillFolder(folder->path.simplified());
    }
    const int n = m_pictures.size();
    if (m_columns > 0) {
        // A partly filled last row counts as a row: 13 pictures in 6 columns take 2 + 1 rows, and
        // the picture of index 7 sits in row 1, column 1.
        setRowCount(n / m_columns + (n % m_columns ? 1 : 0));
        for (int i = 0; i < n; ++i)
            setCellWidget(i / m_columns, i % m_columns, m_pictures.at(i));
    }
    resizeTable();
}

void LibTableWidget::readLibFolders()
{
    // Records once read are reused, so a sub-folder added later is not seen while the list is
    // filled.
    if (!LibFolders.isEmpty())
        return;
    const QStringList names =
        QDir(QStringLiteral("lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &name : names) {
        auto *record = new k2libsettings_item_t;
        record->path = QStringLiteral("lib/") + name;
        LibFolders.append(record);
    }
    for (const k2libsettings_item_t &item : libraryFolderItems()) {
        bool listed = false;
        for (k2libsettings_item_t *record : qAsConst(LibFolders)) {
            // Paths are compared as text. An item that repeats the path of a record appended below
            // updates that record, so the last one wins.
            if (record->path != item.path)
                continue;
            listed = true;
            record->description = item.description;
            record->enabled = item.enabled;
        }
        if (!listed && isFolderOutsideLib(item.path))
            LibFolders.append(new k2libsettings_item_t(item));
    }
}

void LibTableWidget::fillFolder(QString folder)
{
    if (folder == QLatin1String("~") || folder.startsWith(QLatin1String("~/")))
        folder.replace(0, 1, QDir::homePath());
    QDir dir(folder);
    if (!dir.exists())
        return;
    const QStringList pictures = dir.entryList({QStringLiteral("*.svg")}, QDir::Files,
                                               QDir::Name | QDir::IgnoreCase);
    if (pictures.isEmpty())
        return;
    const QStringList programs =
        dir.entryList({QStringLiteral("*.xml"), QStringLiteral("*.lbf")}, QDir::Files);
    if (programs.isEmpty())
        return;
    const QSet<QString> present(programs.cbegin(), programs.cend());
    for (const QString &picture : pictures) {
        QString base = picture;
        base.remove(QStringLiteral(".svg"), Qt::CaseSensitive);
        if (!present.contains(base + QStringLiteral(".lbf")) ||
            !present.contains(base + QStringLiteral(".xml")))
            continue;
        auto *widget = new ZelSvgWidget(this, picture, folder);
        widget->setImage(folder + QLatin1Char('/') + picture);
        m_pictures.append(widget);
    }
}

void LibTableWidget::resizeTable()
{
    if (m_columns <= 0)
        return;
    // A width of 632 with 6 columns gives 612 / 6 - 2 = 100 pixels. Below a width of 32 the side
    // is negative and the sizes stay as they are.
    const int side = (width() - 20) / m_columns - 2;
    if (side < 0)
        return;
    for (int row = 0; row < rowCount(); ++row)
        setRowHeight(row, side);
    for (int column = 0; column < m_columns; ++column)
        setColumnWidth(column, side);
    for (ZelSvgWidget *picture : qAsConst(m_pictures))
        picture->setFixedSize(side, side);
}

void LibTableWidget::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    resizeTable();
}
