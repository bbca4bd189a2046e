/*
 * Lets the operator browse to a drawing, turns it into import layers and leaves the preview and
 * the job writing to the pen table. A selection comes in through updateView() or showEvent();
 * showProgram() then reads the path with the reader for its kind and passes the layer names to the
 * table. The shared import layers are claimed by beginImportRead() and given back by
 * endImportRead(), so the read and the table update belong between the two. generateImport() first
 * catches up on a selection still waiting on the timer.
 */
#include <cam/gui/dxfimportdialog.h>

#include <cam/cdr/kcdr.h>
#include <cam/drawingkind.h>
#include <cam/dxf/kdxf.h>
#include <cam/gui/hpglpenswidget.h>
#include <cam/gui/k45sideselection.h>
#include <cam/importlayers.h>
#include <cam/khpgl.h>
#include <core/kmessage.h>
#include <machine/zelcnc.h>
#include <screen/zelitemswidget.h>
#include <views/ncview.h>

#include <QBoxLayout>
#include <QDebug>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QStyleOption>

namespace
{

constexpr int SideListWidth = 100;
constexpr int MaxOwnWidth = 960;
const char DrawingFilter[] = "*.dxf;*.DXF;*.hpgl;*.HPGL;*.plt;*.PLT;*.cdr;*.CDR";

bool knife45On()
{
    // The cast gives null both without a core and for a core of another type, and either counts as
    // switched off.
    const auto *cnc = dynamic_cast<const ZelCNC *>(zelcnc);
    return cnc && cnc->dxf_knife45;
}

} // namespace

DXFImportDialog::DXFImportDialog(const QString &start, QWidget *parent, bool closable)
    : DirViewDialog(0, parent, closable), startFile(start)
{
    fileFilter = QLatin1String(DrawingFilter);
    foldersOnly = 0;
    setFocusPolicy(Qt::StrongFocus);
    setFocus(Qt::OtherFocusReason);

    preview = new NCView(panel(), QStringLiteral("dxfncview"));
    preview->initWorkview();
    preview->setPreviewMode(true);
    auto *previewRow = new QHBoxLayout;
    previewRow->addWidget(preview, 1);
    if (knife45On()) {
        sideSelection = new K45SideSelection(panel());
        sideSelection->setFixedWidth(SideListWidth);
        previewRow->addWidget(sideSelection, 1);
    }
    treeColumn()->addLayout(previewRow, 1);

    // Built after the preview and the side list because it is handed both; the side list is null
    // without the V-knife.
    pensTable = new HPGLPensWidget(this, preview, sideSelection);
    treeRow()->addWidget(pensTable, 2);

    startPath = drawingOfJob(startFile);
}

DXFImportDialog::~DXFImportDialog() = default;

QString DXFImportDialog::drawingOfJob(const QString &path)
{
    // "plate.dxf.nc" gives "plate.dxf", while "plate.dxf" and "plate.NC" come back unchanged.
    QString drawing = path;
    if (drawing.endsWith(QLatin1String(".nc")))
        drawing.remove(QStringLiteral(".nc"));
    return drawing;
}

QString DXFImportDialog::generateImport()
{
    qDebug() << "DXFImportDialog::generateImport()";
    // The job is made of the drawing the operator chose, not of the one read before it.
    if (updateTimer()->isActive())
        updateView();
    return pensTable->generateImport();
}

void DXFImportDialog::updateView()
{
    updateTimer()->stop();
    showProgram(currentPath());
}

bool DXFImportDialog::readDrawing(const QString &path, int kind, QString &error)
{
    bool read = false;
    switch (kind) {
    case DrawingHpgl:
        if (!hpglReader)
            hpglReader = std::make_unique<KHpgl>();
        read = hpglReader->openHPGL(path);
        error = hpglReader->lastError();
        break;
    case DrawingCorelDraw:
        if (!cdrReader)
            cdrReader = std::make_unique<KCdr>(nullptr);
        // openCDR() reports success as 0, so its result is compared, while the other two results
        // are used directly.
        read = cdrReader->openCDR(path) == 0;
        error = cdrReader->lastError();
        break;
    default:
        if (!dxfReader)
            dxfReader = std::make_unique<KDxf>();
        read = dxfReader->openDxf(path);
        error = dxfReader->lastError();
        break;
    }
    return read;
}

void DXFImportDialog::showProgram(const QString &path)
{
    setFileName(path);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        preview->changeProgramFile(QString());
        return;
    }
    // The import layers are shared with the CAM screens' background reads.
    if (!beginImportRead()) {
        qDebug() << "DXFImportDialog: another drawing is being read;" << path << "not read";
        return;
    }
    const int kind = drawingKindOf(path);
    QString error;
    // A refusal is reported but does not return: the table must still be rebuilt, and
    // endImportRead() must still run or the claim on the layers would stay held.
    if (!readDrawing(path, kind, error))
        kmessage(tr("Cannot read the drawing %1: %2").arg(path, error), 1);
    layerList = cdrLayers();
    pensTable->updateCDR(layerList, path, kind);
    endImportRead();
}

void DXFImportDialog::showEvent(QShowEvent *event)
{
    int width = MaxOwnWidth;
    if (const QWidget *owner = parentWidget())
        width = owner->width();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        width = qMin(screen->size().width(), MaxOwnWidth);
    setFixedWidth(width);
    DirViewDialog::showEvent(event);
    // Worked out again at every show, so a reopened dialog starts at the job's drawing and not
    // where browsing ended.
    startPath = drawingOfJob(startFile);
    loadTreeStart();
    makeView(startPath);
    showProgram(currentPath());
}

void DXFImportDialog::paintEvent(QPaintEvent *event)
{
    event->accept();
    // A QWidget subclass with its own paint event gets its style sheet background only by drawing
    // PE_Widget itself.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void DXFImportDialog::keyPressEvent(QKeyEvent *event)
{
    DirViewDialog::keyPressEvent(event);
}
