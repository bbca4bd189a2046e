/*
 * Finds the line or arc of the loaded job that starts nearest to the machine, without blocking the
 * event loop on a long job. Showing the popup takes the reference point; a search button resets
 * the search state and runs the first batch, and a single-shot timer brings each further one until
 * the records run out. The best match so far lives in the labels and the line display, and it is
 * the line display's text that is read back when the result is applied. OK may therefore be
 * pressed while a search still runs, and takes what has been found by then.
 */
#include <cam/gui/searchpositiondialog.h>

#include <cam/gui/flipwidget.h>
#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <machine/zelcnc.h>
#include <motion/devdrive.h>
#include <nc/zeljob.h>
#include <screen/k2display.h>
#include <screen/ksvgbutton.h>
#include <screen/s3label.h>

#include <QHBoxLayout>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace
{

constexpr int CaptionWidth = 120;
constexpr int ValueWidth = 140;
constexpr int DisplayHeight = 40;
constexpr int LabelHeight = 30;
constexpr int ProgressHeight = 15;

S3Label *sizedCaption(const QString &text, QWidget *parent, int width)
{
    auto *label = new S3Label(text, parent);
    label->setFixedWidth(width);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

S3Label *valueLabel(QWidget *parent, int height)
{
    auto *label = new S3Label(QString(), parent);
    label->setAlignment(Qt::AlignCenter);
    if (height > 0)
        label->setFixedSize(ValueWidth, height);
    else
        label->setFixedWidth(ValueWidth);
    return label;
}

K2Display *valueDisplay(QWidget *parent)
{
    auto *display = new K2Display(parent, nullptr);
    display->setFixedSize(ValueWidth, DisplayHeight);
    return display;
}

QHBoxLayout *plainRow()
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

SearchPositionDialog::SearchPositionDialog(QWidget *parent) : KWidget(parent, false)
{
    setCentring(true);
    setFixedSize(660, 400);

    auto *main = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    main->addLayout(left, 1);

    QHBoxLayout *header = plainRow();
    // The gap is as wide as the axis captions, so that the headings stand over the value columns.
    header->addSpacing(CaptionWidth);
    header->addWidget(sizedCaption(tr("Reference position"), this, ValueWidth));
    header->addWidget(sizedCaption(tr("Found position"), this, ValueWidth));
    header->addStretch(1);
    left->addLayout(header);
    const char *const axes[3] = {"X:", "Y:", "Z:"};
    for (int axis = 0; axis < 3; ++axis) {
        QHBoxLayout *line = plainRow();
        line->addWidget(sizedCaption(QLatin1String(axes[axis]), this, CaptionWidth));
        referenceDisplays[axis] = valueDisplay(this);
        line->addWidget(referenceDisplays[axis]);
        foundLabels[axis] = valueLabel(this, 0);
        line->addWidget(foundLabels[axis]);
        line->addStretch(1);
        left->addLayout(line);
    }
    QHBoxLayout *lineRow = plainRow();
    lineRow->addWidget(sizedCaption(tr("Line number"), this, CaptionWidth));
    lineDisplay = valueDisplay(this);
    lineRow->addWidget(lineDisplay);
    lineRow->addStretch(1);
    left->addLayout(lineRow);
    const auto distanceRow = [this, left](const QString &text) {
        QHBoxLayout *line = plainRow();
        S3Label *label = sizedCaption(text, this, CaptionWidth);
        label->setWordWrap(true);
        line->addWidget(label);
        S3Label *value = valueLabel(this, LabelHeight);
        line->addWidget(value);
        line->addStretch(1);
        left->addLayout(line);
        return value;
    };
    distanceXY = distanceRow(tr("Distance to Reference (XY)"));
    distanceXYZ = distanceRow(tr("Distance to Reference (XYZ)"));
    left->addStretch(1);
    progressBar = new QProgressBar(this);
    progressBar->setFixedHeight(ProgressHeight);
    progressBar->setRange(0, ProgressRange);
    progressBar->setValue(0);
    progressBar->hide();
    left->addWidget(progressBar);

    const ZelCNC *cnc = zelCore();
    const int w = cnc ? cnc->button_size_x : 80;
    const int h = cnc ? cnc->button_size_y : 80;
    const auto button = [this, w, h](const char *skin) {
        auto *b = new KSvgButton(this, QLatin1String(skin), qMax(w, h));
        b->setFixedSize(w, h);
        return b;
    };
    auto *right = new QVBoxLayout;
    main->addLayout(right);
    searchXYButton = button("search-xy");
    searchXYZButton = button("search-xyz");
    cancelButton = button("_cancel_");
    okButton = button("_ok");
    right->addWidget(searchXYButton);
    right->addWidget(searchXYZButton);
    right->addStretch(1);
    right->addWidget(cancelButton);
    right->addWidget(okButton);

    // Single shot, so each batch must arm the next. start() on a running timer restarts it, so a
    // search begun during another one replaces it instead of running beside it.
    resumeTimer = new QTimer(this);
    resumeTimer->setSingleShot(true);
    connect(resumeTimer, &QTimer::timeout, this, &SearchPositionDialog::findPositionResume);
    connect(searchXYZButton, &QAbstractButton::pressed, this,
            &SearchPositionDialog::findPositionStart);
    connect(searchXYButton, &QAbstractButton::pressed, this,
            &SearchPositionDialog::findPositionStart2D);
    connect(okButton, &QAbstractButton::pressed, this, &SearchPositionDialog::accept);
    connect(cancelButton, &QAbstractButton::pressed, this, &SearchPositionDialog::reject);
}

SearchPositionDialog::~SearchPositionDialog() = default;

bool SearchPositionDialog::searching() const
{
    return resumeTimer->isActive();
}

void SearchPositionDialog::showEvent(QShowEvent *event)
{
    KWidget::showEvent(event);
    // The result of another job is no line of this one.
    if (m_searchedJob != KJob || m_searchedFile != FlipWidget::jobFileName(KJob)) {
        endSearch();
        clearResult();
        // Noted here too, so that showing the popup again for the same job keeps its result.
        m_searchedJob = KJob;
        m_searchedFile = FlipWidget::jobFileName(KJob);
    }
    updateCurrentPosition();
}

void SearchPositionDialog::updateCurrentPosition()
{
    ZelCNC *cnc = zelCore();
    // Reset first: with no core object or drive the reference is the origin and the displays read
    // 0.000.
    referencePoint = ZelXPoint();
    if (cnc && cnc->devDrive()) {
        const ZelXPoint p = cnc->devDrive()->workPosition();
        referencePoint = ZelXPoint(p.x, p.y, p.z);
    }
    const double values[3] = {referencePoint.x, referencePoint.y, referencePoint.z};
    for (int axis = 0; axis < 3; ++axis)
        referenceDisplays[axis]->setText(QString::asprintf("%9.3f", values[axis]));
}

void SearchPositionDialog::startSearch(int xy)
{
    // Starts huge, so that the first line or arc met becomes the best match and later ones have to
    // beat it.
    bestDistance = 1e12;
    nextRecord = 0;
    batchEnd = BatchSize;
    searchOffset = ZelXPoint();
    xyOnly = xy;
    m_searchedJob = KJob;
    m_searchedFile = FlipWidget::jobFileName(KJob);
}

void SearchPositionDialog::findPositionStart()
{
    startSearch(0);
    searchIn();
}

void SearchPositionDialog::findPositionStart2D()
{
    startSearch(1);
    if (ZelJob *job = KJob) {
        QCmdRec first;
        int number = -1;
        if (job->getCmd(&first, 0, number) && !first.state.absolute) {
            // An incremental job starts where its first move is found.
            QCmdRec found;
            ZelXPoint start;
            if (job->findStartProgramPoint(&found, start)) {
                // Example: the job's first record starts at X 0 and the first move is found
                // starting at X 50, so the offset is 50. With the reference at X 110, a record
                // starting at X 60 then gives a dx of 110 - 60 - 50 = 0.
                searchOffset.x = found.start.x - first.start.x;
                searchOffset.y = found.start.y - first.start.y;
                searchOffset.z = found.start.z - first.start.z;
            }
        }
    }
    // The offset has to stand by now, as the first batch runs within this call.
    searchIn();
}

void SearchPositionDialog::findPositionResume()
{
    // After a full first batch nextRecord is 1000, so this one covers the records 1000 to 1999.
    batchEnd = nextRecord + BatchSize;
    searchIn();
}

void SearchPositionDialog::searchIn()
{
    progressBar->show();
    ZelJob *job = KJob;
    QCmdRec record;
    do {
        int number = -1;
        // No job, or no record at this index, ends the search: the bar goes and no further batch
        // is armed.
        if (!job || !job->getCmd(&record, nextRecord, number)) {
            endSearch();
            return;
        }
        // Counted before the filters: continue in a do-while goes to the condition at the bottom,
        // so skipped records use up the batch too and cannot hold the loop on one index.
        ++nextRecord;
        // Only the low twelve bits are compared; higher ones do not keep a line or an arc out.
        const int code = record.code & 0xfff;
        if (code != QCmdRec::CodeLine && code != QCmdRec::CodeArc)
            continue;
        const double dx = referencePoint.x - record.start.x - searchOffset.x;
        const double dy = referencePoint.y - record.start.y - searchOffset.y;
        const double dz = referencePoint.z - record.start.z - searchOffset.z;
        const double planar = dx * dx + dy * dy;
        // With differences of 3, 4 and 12 this is 5 in the plane and 13 in space. Both figures are
        // shown for the match, but only the chosen one decides. A NaN loses the comparison below
        // and is passed over.
        const double distance = std::sqrt(xyOnly ? planar : planar + dz * dz);
        // Strictly nearer: the earliest of equal ones stays.
        if (!(bestDistance > distance))
            continue;
        bestDistance = distance;
        // srcLine counts from 0 and the display from 1; applyLine() takes the 1 off again.
        lineDisplay->setText(QString::number(record.srcLine + 1));
        foundLabels[0]->setText(QString::asprintf("%8.3f", record.start.x));
        foundLabels[1]->setText(QString::asprintf("%8.3f", record.start.y));
        foundLabels[2]->setText(QString::asprintf("%8.3f", record.start.z));
        distanceXYZ->setText(QString::asprintf("%8.3f", std::sqrt(planar + dz * dz)));
        distanceXY->setText(QString::asprintf("%8.3f", std::sqrt(planar)));
    } while (nextRecord < batchEnd);
    resumeTimer->start(BatchPauseMs);
    const int count = job->jCountList();
    // 2000 of 5000 records give 2000 * 1000 / 5000 = 400 on the bar; a count of 0 gives 0 instead
    // of a division by zero.
    const int progress = count > 0 ? iround(nextRecord * double(ProgressRange) / count) : 0;
    progressBar->setValue(qBound(0, progress, ProgressRange));
}

void SearchPositionDialog::endSearch()
{
    resumeTimer->stop();
    progressBar->hide();
}

void SearchPositionDialog::clearResult()
{
    lineDisplay->clear();
    for (QLabel *label : foundLabels)
        label->clear();
    distanceXY->clear();
    distanceXYZ->clear();
}

void SearchPositionDialog::applyLine()
{
    bool ok = false;
    // Only the part before a slash counts: "12/340" gives 12 and so the index 11. An empty display
    // is no number and leaves the job where it is.
    const int line = lineDisplay->text().split(QLatin1Char('/')).value(0).trimmed().toInt(&ok, 10);
    if (ok && KJob)
        KJob->setCmdByLine(line - 1);
}

void SearchPositionDialog::accept()
{
    hide();
    setResult(1);
    endSearch();
    applyLine();
}

void SearchPositionDialog::reject()
{
    hide();
    // The -1 keeps closeHandler() from applying the line.
    setResult(-1);
    // A search nobody waits for ends with the popup.
    endSearch();
    emit closed();
    emit rejected(this);
}

void SearchPositionDialog::closeHandler()
{
    endSearch();
    if (result() == 1)
        applyLine();
}
