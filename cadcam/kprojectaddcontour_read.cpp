// The drawing import panel's drawing: the read on a worker, the layer rows, the bounds with
// the unit guess, the scale and size edits, and the parts handed out.
#include <cam/camcore.h>
#include <cam/cdr/kcdr.h>
#include <cam/drawingkind.h>
#include <cam/dxf/kdxf.h>
#include <cam/gui/klayerlabel.h>
#include <cam/importlayers.h>
#include <cam/khpgl.h>
#include <cam/kimportpart.h>
#include <cadcam/camarea.h>
#include <cadcam/kimportread.h>
#include <cadcam/kprojectaddcontour.h>
#include <core/kmessage.h>
#include <core/numeric.h>
#include <core/zelcncbase.h>
#include <screen/klabel.h>
#include <screen/nwidget.h>

#include <QCheckBox>
#include <QDebug>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace
{

constexpr double MillimetresPerInch = 25.4;
// The work area's largest X and Y.
constexpr int WorkAreaX = 5431;
// These two constants are numbers of machine variables, not lengths: updateBounds passes them to
// getFVariable to get the limits.
constexpr int WorkAreaY = 5432;
// Sizes below this are no sizes: no scale follows from them.
constexpr double SmallestSize = 0.001;

} // namespace

// What the worker leaves for the window thread: the read's result, the layer names and the
// part list, which the result owns until the panel takes it.
struct KProjectAddContour::ReadResult {
    // Frees parts that nobody took, for example when the panel goes away before the read's end is
    // handled. After a successful read, readEnded has set the pointer to null, so nothing is
    // deleted twice.
    ~ReadResult()
    {
        if (parts)
            qDeleteAll(*parts);
        delete parts;
    }
    QString path;
    int kind = DrawingDxf;
    bool read = false;
    QString error;
    QStringList layers;
    QVector<KImportPart *> *parts = nullptr;
};

bool KProjectAddContour::reading() const
{
    // Between a refused start and the next try of the timer there is no read object, but the
    // waiting path still makes this true.
    return m_read || !m_pendingPath.isEmpty();
}

void KProjectAddContour::showDxf(QString path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        previewCanvas->clearView();
        return;
    }
    startRead(path);
}

// Ends in one of three ways: the path waits behind the panel's own read, the read starts, or the
// import guard refuses it and the timer tries again. In both waiting cases m_pendingPath holds one
// path, the latest.
void KProjectAddContour::startRead(const QString &path)
{
    if (m_read) {
        // The later choice replaces any other waiting one.
        m_pendingPath = path;
        return;
    }
    // Shared by the worker's function and the finished handler; whichever lets go last frees it.
    // The worker fills it, and the window thread looks at it after the read has finished.
    auto result = std::make_shared<ReadResult>();
    result->path = path;
    result->kind = drawingKindOf(path);
    // The readers are made here, on the window thread, and used by the worker alone.
    KHpgl *hpgl = nullptr;
    KCdr *cdr = nullptr;
    KDxf *dxf = nullptr;
    // One of the three pointers is set and the other two stay null. A kind that is neither HPGL
    // nor CorelDRAW goes to the DXF reader.
    switch (result->kind) {
    case DrawingHpgl:
        if (!hpglReader)
            hpglReader.reset(new KHpgl);
        hpgl = hpglReader.get();
        break;
    case DrawingCorelDraw:
        if (!cdrReader)
            cdrReader.reset(new KCdr(nullptr));
        cdr = cdrReader.get();
        break;
    default:
        if (!dxfReader)
            dxfReader.reset(new KDxf);
        dxf = dxfReader.get();
        break;
    }
    m_read = KImportRead::start(
        tr("Reading the drawing..."),
        [result, hpgl, cdr, dxf](KImportRead &read) {
            // This function runs off the window thread, so it touches the result and the chosen
            // reader but no widget.
            result->read = readDrawingWith(result->path, hpgl, cdr, dxf, &result->error);
            if (!result->read)
                return;
            read.stage.store(1);
            // Neither this call nor createPartList is given the reader: both work on what the read
            // just before left behind. The order of the three calls therefore matters, and no
            // other import may run between them.
            result->layers = cdrLayers();
            result->parts = createPartList(&result->layers, 0.0001, true);
            for (KImportPart *part : qAsConst(*result->parts))
                part->updatePathsPreview();
        },
        this);
    if (!m_read) {
        // Another screen's read holds the guard: this one waits for it.
        m_pendingPath = path;
        m_retryTimer->start();
        return;
    }
    connect(m_read, &KImportRead::finished, this, [this, result] {
        // Cleared before anything else: startRead takes a non-null m_read for a running read and
        // would merely store the waiting path again.
        m_read = nullptr;
        readEnded(result);
        if (!m_pendingPath.isEmpty())
            startRead(std::exchange(m_pendingPath, QString()));
    });
}

// Replaces the last drawing, whether or not the read succeeded. The steps depend on each other:
// loadLayers needs the new names, layerChanged needs the new rows, and updateScaleDisplay needs
// the bounds and the unit radio that updateBounds sets. layerChanged still draws with the previous
// bounds, so the canvas is updated once more at the end.
void KProjectAddContour::readEnded(const std::shared_ptr<ReadResult> &result)
{
    clearPreviewParts();
    if (!previewParts)
        previewParts = new QVector<KImportPart *>;
    if (!result->read) {
        // The preview of the last drawing goes: nothing of it may be added under this name.
        layerNames.clear();
        loadLayers();
        previewCanvas->updateDxfView(previewParts, boundsMin, boundsMax);
        kmessage(QStringLiteral("Cannot import the drawing %1: %2.").arg(result->path, result->error),
                 1);
        return;
    }
    delete previewParts;
    // The exchange moves ownership to the panel; without the null left behind, the result's
    // destructor would delete the parts being shown.
    previewParts = std::exchange(result->parts, nullptr);
    layerNames = result->layers;
    loadLayers();
    layerChanged();
    updateBounds(previewParts);
    updateScaleDisplay();
    previewCanvas->updateDxfView(previewParts, boundsMin, boundsMax);
}

void KProjectAddContour::clearPreviewParts()
{
    if (!previewParts)
        return;
    qDeleteAll(*previewParts);
    previewParts->clear();
}

void KProjectAddContour::loadLayers()
{
    // A layout does not own the widgets in it, so labels and boxes are deleted separately from
    // their rows.
    for (KLayerLabel *label : qAsConst(layerLabels))
        delete label;
    for (QCheckBox *box : qAsConst(layerBoxes))
        delete box;
    for (QHBoxLayout *row : qAsConst(layerRows))
        delete row;
    layerLabels.clear();
    layerBoxes.clear();
    layerRows.clear();
    folderLabel->setBCodeColor(QStringLiteral("##b-widget"));
    // Runs from the last name to the first and inserts each row at the top. For layers A, B, C the
    // screen shows A, B, C downwards, while the three lists hold C, B, A.
    for (int i = layerNames.size() - 1; i >= 0; --i) {
        auto *row = new QHBoxLayout;
        auto *label = new KLayerLabel(layerWidget, nullptr);
        label->setFont(folderLabel->font());
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setFCodeColor(QStringLiteral("##f-label"));
        label->setText(layerNames.at(i));
        label->setFixedSize(120, 24);
        auto *box = new QCheckBox(layerWidget);
        // Checked before the signal is connected, so building the rows does not run layerChanged
        // with half of them missing.
        box->setChecked(true);
        row->addWidget(label);
        row->addWidget(box);
        row->addStretch();
        layerLayout->insertLayout(0, row);
        layerLabels.append(label);
        layerBoxes.append(box);
        layerRows.append(row);
        connect(label, &KLayerLabel::colorChanged, this, &KProjectAddContour::layerChanged);
        connect(box, &QCheckBox::stateChanged, this, &KProjectAddContour::layerChanged);
    }
}

void KProjectAddContour::layerChanged()
{
    if (!previewParts)
        return;
    for (KImportPart *part : qAsConst(*previewParts)) {
        for (int i = 0; i < layerLabels.size(); ++i) {
            // Rows and parts are matched by the layer's name, and the first match ends the search.
            // A part whose layer has no row keeps its number and its flag.
            if (layerLabels.at(i)->text() != part->layer)
                continue;
            part->layer_id = layerLabels.at(i)->colorIndex;
            part->enabled = layerBoxes.at(i)->isChecked() ? 1 : 0;
            break;
        }
    }
    previewCanvas->updateDxfView(previewParts, boundsMin, boundsMax);
}

void KProjectAddContour::updateBounds(QVector<KImportPart *> *parts)
{
    if (parts && !parts->isEmpty()) {
        // The box starts inside out, minimum above maximum, so that the first part's extent
        // replaces both corners.
        boundsMin = QPointF(1e20, 1e20);
        boundsMax = QPointF(-1e20, -1e20);
        for (const KImportPart *part : qAsConst(*parts))
            part->fillBound(&boundsMin, &boundsMax);
    }
    ZelCNCBase &core = camCore();
    // The extent is compared in raw drawing units. On an inch machine with a work area of 48 x 96,
    // a drawing of 10 x 5 is taken as inches, while one of 300 x 200 cannot fit and is taken as
    // millimetres. A millimetre machine gets the millimetre radio in either case.
    const bool fits = drawingWidth() <= core.getFVariable(WorkAreaX) &&
                      drawingHeight() <= core.getFVariable(WorkAreaY);
    if (inchMachine() && fits)
        inchRadio->setChecked(true);
    else
        mmRadio->setChecked(true);
}

// With scale 1, a drawing 254 wide in millimetres becomes 10 on an inch machine; one 10 wide in
// inches becomes 254 on a millimetre machine.
double KProjectAddContour::getScale() const
{
    if (inchMachine() && mmRadio->isChecked())
        return scale / MillimetresPerInch;
    if (!inchMachine() && inchRadio->isChecked())
        return scale * MillimetresPerInch;
    return scale;
}

void KProjectAddContour::showSizes()
{
    const double e = getScale();
    sizeXField->setValue(drawingWidth() * e);
    sizeYField->setValue(drawingHeight() * e);
}

// The scale and the unit radio must be settled before getScale is asked, so the dimension text
// gives the unscaled size in machine units.
void KProjectAddContour::updateScaleDisplay()
{
    scaleRadio->setChecked(true);
    scale = 1.0;
    scaleField->setValue(scale);
    showSizes();
    const double e = getScale();
    dimensionText->setText(QString::asprintf("Original File Dimension: %1.1f(W) x %1.1f(H)",
                                             drawingWidth() * e, drawingHeight() * e));
    keepFields();
}

void KProjectAddContour::keepFields()
{
    m_fieldTexts = QStringList{scaleField->text(), sizeXField->text(), sizeYField->text()};
}

// The indexes follow the order in keepFields. Every accepted change must end with keepFields, or a
// later refused edit would bring back outdated texts.
void KProjectAddContour::restoreFields()
{
    // The field edited shows the typed text already.
    scaleField->setText(m_fieldTexts.value(0));
    sizeXField->setText(m_fieldTexts.value(1));
    sizeYField->setText(m_fieldTexts.value(2));
}

void KProjectAddContour::scaleEdited(QString text)
{
    // The radio follows the edited field even when the value is then refused.
    scaleRadio->setChecked(true);
    double value = 0;
    // A scale of 0 or below would add nothing (or mirror): not taken.
    if (!readFiniteNumber(text, value) || value <= 0) {
        restoreFields();
        return;
    }
    scale = value;
    scaleField->setValue(scale);
    showSizes();
    keepFields();
}

void KProjectAddContour::sizeEdited(const QString &text, bool width)
{
    sizeRadio->setChecked(true);
    const double extent = width ? drawingWidth() : drawingHeight();
    double size = 0;
    // The extent is tested too because it is the divisor below: a drawing that is a single
    // horizontal line has no height to scale from.
    if (!readFiniteNumber(text, size) || size < SmallestSize || extent < SmallestSize) {
        restoreFields();
        return;
    }
    // E = size / extent.
    scale = size / extent;
    // Undoes the unit factor of getScale, so that extent times getScale() gives the typed size. On
    // an inch machine with a millimetre drawing of 254 x 127, a width of 5 gives 5 / 254 x 25.4 =
    // 0.5, and the height field then shows 127 x 0.5 / 25.4 = 2.5.
    if (inchMachine() && mmRadio->isChecked())
        scale *= MillimetresPerInch;
    else if (!inchMachine() && inchRadio->isChecked())
        scale /= MillimetresPerInch;
    (width ? sizeXField : sizeYField)->setValue(size);
    scaleField->setValue(scale);
    const double other = width ? drawingHeight() : drawingWidth();
    (width ? sizeYField : sizeXField)->setValue(other * getScale());
    keepFields();
}

void KProjectAddContour::sizeXEdited(QString text)
{
    sizeEdited(text, true);
}

void KProjectAddContour::sizeYEdited(QString text)
{
    sizeEdited(text, false);
}

// The id is not needed, since getScale asks the radios. The typed scale stays and the sizes
// change: on an inch machine, 254 units at scale 1 go from 10 to 254 when inches are chosen.
void KProjectAddContour::updateUnit(int)
{
    qDebug() << "updateUnit(int )" << drawingWidth() << drawingHeight() << getScale() << "Scale="
             << scale;
    showSizes();
    keepFields();
}

// Returns the address of a member, so the result is never null, and it is empty before the first
// drawing. Each call deletes the parts handed out before, so a caller must be done with them or
// have copied them. The scale is not applied; it comes separately from getScale.
QVector<KImportPart *> *KProjectAddContour::getParts()
{
    qDeleteAll(outputList);
    outputList.clear();
    if (previewParts) {
        for (KImportPart *part : qAsConst(*previewParts))
            if (part->enabled)
                outputList.append(new KImportPart(part));
    }
    return &outputList;
}
