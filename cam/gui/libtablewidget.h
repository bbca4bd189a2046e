#pragma once

#include <QList>
#include <QString>
#include <QTableWidget>

class ZelSvgWidget;

// LibTableWidget: the table of the shape library's pictures, one ZelSvgWidget a cell carrying
// the picture's file name (base name + ".svg") and its folder, row by row in the given number
// of columns, both headers hidden, the cells square. The shapes come from the enabled folders
// of LibFolders (filled from the sub-folders of "lib" in the working directory and the items
// "cnc-library-path-..." while it is empty); a shape is listed when its ".lbf" and ".xml" files
// stand beside its picture. Owns the picture widgets of its last fill. GUI thread.
class LibTableWidget : public QTableWidget
{
    Q_OBJECT

public:
    LibTableWidget(QWidget *parent, int columns);
    ~LibTableWidget() override;

    // The table emptied (the pictures of the last fill deleted) and filled anew from the enabled
    // library folders, then its cells sized.
    void fillShapes();
    // LibFolders filled, only while it is empty: one disabled record per sub-folder of "lib"
    // (path "lib/" + name), then enabled and described by the items of the main configuration
    // document whose name holds "cnc-library-path-" and whose "path" names the record's, and
    // by the profile's "cnc-library-path-001" to "-099" that document does not hold. An item
    // whose path starts with "~" or is absolute adds a record of its own.
    void readLibFolders();
    // The listed shapes of `folder` ("~" the home folder) appended to the pictures, by name
    // ignoring case.
    void fillFolder(QString folder);
    // Every row and column (table width - 20) / columns - 2 pixels, the pictures fixed to it.
    void resizeTable();

    // The pictures of the last fill, in table order.
    const QList<ZelSvgWidget *> &pictures() const { return m_pictures; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_columns;
    QList<ZelSvgWidget *> m_pictures;
};
