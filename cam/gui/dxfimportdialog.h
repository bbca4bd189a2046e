#pragma once

#include <cam/gui/dirviewdialog.h>

#include <QString>
#include <QStringList>

#include <memory>

class HPGLPensWidget;
class K45SideSelection;
class KCdr;
class KDxf;
class KHpgl;
class NCView;
class QKeyEvent;
class QPaintEvent;
class QShowEvent;

// DXFImportDialog: the drawing import. The file browser in mode 0 listing folders and the
// drawings ("*.dxf", "*.hpgl", "*.plt", "*.cdr", either case) with the 2D preview "dxfncview"
// below the tree, the knife-45 side list (100 px) right of it when the V-knife switch is on,
// and the pen/layer table right of the tree column. A drawing the selection rests on (200 ms)
// is read with the reader its file name asks for (drawingKindOf: DXF, HPGL, CorelDRAW), each
// reader made on first use and kept, into the import layers; their names become the table's
// rows and the table draws the preview. A folder or other entry clears the preview and keeps
// the rows. The owner, in its acceptedFirst() slot or on the run button, asks generateImport()
// for the job and loads it; the dialog loads nothing. The start path is the current job with
// every ".nc" removed when it ends so, which reveals the drawing a job was generated from.
// The standard browser layout, its width the parent's (without one the screen's, at most
// 960 px). Owns the readers; the widgets are its children. GUI thread.
class DXFImportDialog : public DirViewDialog
{
    Q_OBJECT

public:
    DXFImportDialog(const QString &start, QWidget *parent, bool closable);
    ~DXFImportDialog() override;

    // `path` with every ".nc" removed when it ends with ".nc" (case-sensitive), else as it is.
    static QString drawingOfJob(const QString &path);
    // The table's generator on the drawing read last (a drawing chosen within the last 200 ms
    // read first): the path of the job written, empty when none was.
    QString generateImport();

    // The layer names of the drawing read last.
    QStringList layerList;
    // The path the constructor was given.
    QString startFile;
    // The side list; null while the V-knife switch is off.
    K45SideSelection *sideSelection = nullptr;
    NCView *preview = nullptr;
    HPGLPensWidget *pensTable = nullptr;

public slots:
    // Reads the drawing `path` into the import layers and rebuilds the table from its layers;
    // a path that is no regular file clears the preview only. fileNameLabel shows `path`. A
    // drawing its reader refuses gives no rows and the reader's error to the operator.
    void showProgram(const QString &path);
    // The drawing of the current entry (none: the empty path).
    void updateView() override;

protected:
    void showEvent(QShowEvent *event) override;
    // The style sheet's background.
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Reads `path` with the reader of `kind`; false with `error` when it refused.
    bool readDrawing(const QString &path, int kind, QString &error);

    std::unique_ptr<KCdr> cdrReader;
    std::unique_ptr<KHpgl> hpglReader;
    std::unique_ptr<KDxf> dxfReader;
};
