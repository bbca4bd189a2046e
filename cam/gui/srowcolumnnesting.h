#pragma once

#include <screen/zelitemswidget.h>

#include <QPointer>
#include <QString>

class K2Display;
class KLabel;
class KMessageBox;
class KSvgButton;
class KXmlItem;
class NCView;
class QCheckBox;
class ZelJob;

// SRowColumnNesting: the row and column nesting panel. It repeats a job file (the source) in
// a grid of columns along X and rows along Y on the sheet, with the typed gaps between the
// copies' extents, shows the source ("ncrowcolumn0") and the grid ("ncrowcolumn1") side by
// side, writes the grid beside the source as the source's name followed by ".row-column.nc"
// on every rebuild and, on "button-generate", loads that file as the current job.
//
// Its settings are the core object's row_col_* values, stored in the item
// "row-n-column-nesting" of the main configuration. Each widget comes from one attribute of
// the layout item, "first;x;y;width;height" in the panel's base coordinates (see
// setDefaultLayout). Owns its widgets and its silent job, which holds the source records and
// the grid. GUI thread.
class SRowColumnNesting : public ZelItemsWidget
{
    Q_OBJECT

public:
    // A source name ending in ".row-column.nc" is taken without that ending.
    SRowColumnNesting(const QString &file, QWidget *parent, KXmlItem *item);
    ~SRowColumnNesting() override;

    // Makes `file` (less a trailing ".row-column.nc") the source and reads it.
    void openFile(const QString &file);

    // The attributes of the panel the work screen opens over its 1366 x 768 layout, the
    // background colour aside.
    static void setDefaultLayout(KXmlItem *item);
    // `source` without a trailing ".row-column.nc".
    static QString sourceName(const QString &name);
    // The grid's file of a source: its name followed by ".row-column.nc".
    static QString resultName(const QString &source);
    // The current job is refused above this size (bytes), a file opened with openFile above
    // MaxOpenSize.
    static constexpr qint64 MaxJobSize = 2097152;
    static constexpr qint64 MaxOpenSize = 1000000;

    // The source file; empty after a hide until the next show or openFile.
    QString fileName;

    // The panel's job: the source records and the grid (ZelJob::processed()).
    ZelJob *job() const { return m_job; }
    // The panel's widgets; the views and buttons are null when the layout item does not give
    // them five fields.
    NCView *sourceView = nullptr;
    NCView *resultView = nullptr;
    KLabel *distanceXLabel = nullptr;
    KLabel *distanceYLabel = nullptr;
    KLabel *columnsLabel = nullptr;
    KLabel *rowsLabel = nullptr;
    KLabel *refreshLabel = nullptr;
    K2Display *distanceXDisplay = nullptr;
    K2Display *distanceYDisplay = nullptr;
    K2Display *columnsDisplay = nullptr;
    K2Display *rowsDisplay = nullptr;
    QCheckBox *refreshBox = nullptr;
    KSvgButton *reloadButton = nullptr;
    KSvgButton *closeButton = nullptr;
    KSvgButton *generateButton = nullptr;

signals:
    // The grid has been loaded as the current job.
    void acceptedFirst();

public slots:
    // The settings shown, then load.
    void init();
    // The core object's current job taken as the source records.
    void load();
    // The source shown once its read has ended, then makeNesting; else again 100 ms later.
    void refreshView0();
    // The typed settings stored in the core object and the item "row-n-column-nesting".
    void saveData();
    // The grid built from the core object's settings, written and shown.
    void makeNesting();
    void slotDataChanged(QString text);
    void reload();
    // The grid built, written and loaded as the current job; the panel hidden.
    void generateNesting();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The attribute's widget placed when it gives five fields: true then, with its first field.
    bool place(QWidget *widget, const char *attributeName, QString *first = nullptr);
    KLabel *makeLabel(const char *attributeName, const QString &text);
    K2Display *makeDisplay(const char *attributeName);
    KSvgButton *makeButton(const char *attributeName);
    // The job's read has ended.
    bool sourceRead() const;
    // The step 4 of a load: the source shown and the grid built when read, else polled.
    void showWhenRead();
    // The grid rebuilt from the core object's settings; false, the grid view cleared, when the
    // source gave no records to copy (then nothing may be written or loaded).
    bool buildGrid();
    // The grid written beside the source; false when there is no source or the write failed.
    bool writeGrid();
    void clearResultView();
    // A message box of the panel's own (at most one open).
    void showBox(const QString &text, int style);
    // The file exists and is at most `limit` bytes; else the box and false.
    bool acceptFile(const QString &name, qint64 limit, bool opened);

    ZelJob *m_job = nullptr;
    QPointer<KMessageBox> m_box;
    bool m_placed = false;
};
