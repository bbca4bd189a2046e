/*
 * Shows a dialog for picking a picture, edits the raster settings and writes a laser program
 * beside the picture. The settings travel from the profile item into the widgets, and from there
 * through updateCfg() into the installed sampler; accept() saves the widgets to the profile and
 * repeats that transfer. generate() takes size, step, border and speed from the sampler, not from
 * the edits, so updateCfg() has to run first for an edit to count. The picture name is shared
 * state: showProgram() sets it on selection, and accept() and generate() use it. Sampler changes
 * are refused while the core does not allow a load.
 */
#include <cam/gui/kimage2laser.h>

#include <cam/gui/camguishared.h>
#include <cam/gui/cimagetolaser.h>
#include <cam/gui/kimagepreview.h>
#include <core/fileutils.h>
#include <core/kmessage.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <screen/klabel.h>
#include <screen/kombobox.h>
#include <screen/zelitemswidget.h>

#include <QBoxLayout>
#include <QCheckBox>
#include <QDebug>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QLineEdit>
#include <QSpinBox>

namespace
{

const char SettingsItem[] = "cnc-image-to-laser";
const char Filter[] = "*.jpg;*.png;*.tiff";
constexpr int ImageCaptionWidth = 150;
constexpr int InputWidth = 90;
// Index of "Y" in rasterBox, as UnitInch is that of "inch" in unitBox; reordering either list
// means changing its constant.
constexpr int RasterY = 1;
constexpr int UnitInch = 1;

// The sampler the dialog sets up: the installed one, when it is ours.
CImageToLaser *sampler()
{
    // The cast yields null both when no sampler is installed and when it is of another class, so
    // callers need a single check.
    return dynamic_cast<CImageToLaser *>(ImageToLaser);
}

// The sampler, when it may change now: never while a job runs.
CImageToLaser *changeableSampler(const char *where)
{
    CImageToLaser *target = sampler();
    if (!target)
        return nullptr;
    ZelCNC *cnc = zelCore();
    // Without a core no job can be asked about, and the sampler counts as changeable.
    if (cnc && !cnc->isLoadAllowed()) {
        qDebug() << where << ": a job runs, the image settings stay";
        return nullptr;
    }
    return target;
}

// Unreadable text, zero and negative numbers leave the member as it was, so a half-typed size
// never replaces a usable one.
void setPositive(const QLineEdit *edit, double &member)
{
    double value = 0.0;
    if (readFiniteNumber(edit->text(), value) && value > 0.0)
        member = value;
}

// Unlike setPositive(), this lets zero and negative numbers through; only unreadable text keeps
// the old value.
void setNumber(const QLineEdit *edit, double &member)
{
    double value = 0.0;
    if (readFiniteNumber(edit->text(), value))
        member = value;
}

KLabel *label(const QString &text, QWidget *parent)
{
    auto *label = new KLabel(parent, nullptr);
    label->setText(text);
    label->setFCodeColor(QLatin1String(LabelColour));
    return label;
}

KLabel *caption(const QString &text, QWidget *parent)
{
    KLabel *shown = label(text, parent);
    shown->setFixedWidth(ImageCaptionWidth);
    return shown;
}

// The fixed caption width lines up the inputs of all rows. The returned layout already belongs to
// the column; callers only append to it.
QHBoxLayout *row(QVBoxLayout *column, const QString &text, QWidget *parent)
{
    auto *line = new QHBoxLayout;
    line->addWidget(caption(text, parent));
    column->addLayout(line);
    return line;
}

} // namespace

// The order matters: the preview and the controls must exist before init() and showProgram(),
// which use them unchecked. The closing showProgram() replaces the picture name that init() read
// from the profile with the current path of the tree.
KImage2Laser::KImage2Laser(const QString &startPath, QWidget *parent)
    : DirViewDialog(0, parent, true)
{
    foldersOnly = 0;
    fileFilter = QLatin1String(Filter);
    this->startPath = startPath;
    QGridLayout *grid = infoGrid();
    grid->setColumnStretch(3, 1);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setSpacing(5);
    // removeWidget() only frees the grid cell and does not delete the widget, so both can be
    // placed again in row 8.
    grid->removeWidget(destinationCaption());
    grid->removeWidget(destinationLabel());
    grid->addWidget(destinationCaption(), 8, 0);
    grid->addWidget(destinationLabel(), 8, 1);
    if (panel())
        panel()->setBgColor(QLatin1String(PanelColour));
    picturePreview = new KImagePreview(panel() ? static_cast<QWidget *>(panel()) : this);
    treeColumn()->addWidget(picturePreview, 1);
    buildControls();
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
    init();
    loadTreeStart();
    makeView(QString());
    showProgram(currentPath());
}

void KImage2Laser::buildControls()
{
    auto *column = new QVBoxLayout;
    QWidget *owner = panel() ? static_cast<QWidget *>(panel()) : this;
    sizeXEdit = new QLineEdit(owner);
    sizeYEdit = new QLineEdit(owner);
    QHBoxLayout *line = row(column, tr("Image size, mm"), owner);
    line->addWidget(sizeXEdit);
    line->addWidget(label(QStringLiteral(" x "), owner));
    line->addWidget(sizeYEdit);

    aspectBox = new KomboBox(owner);
    // The entries follow the values 0, 1 and 2 of Qt::AspectRatioMode. The bare index goes to the
    // profile, the sampler and the picture reader, so a new order would change the meaning of
    // saved settings.
    aspectBox->addItems({tr("Ignore Aspect Ratio"), tr("Keep Aspect Ratio"),
                         tr("Keep Aspect Ratio by Expanding")});
    row(column, tr("Aspect Ratio"), owner)->addWidget(aspectBox);

    rasterBox = new KomboBox(owner);
    rasterBox->addItems({QStringLiteral("X"), QStringLiteral("Y")});
    stepEdit = new QLineEdit(owner);
    line = row(column, tr("Raster along"), owner);
    line->addWidget(rasterBox);
    KLabel *stepCaption = label(tr("step:"), owner);
    stepCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(stepCaption);
    line->addWidget(stepEdit);

    backAndForthBox = new QCheckBox(owner);
    line = row(column, tr("Forward-n-back"), owner);
    line->addWidget(backAndForthBox);
    line->addStretch();
    borderEdit = new QLineEdit(owner);
    line = row(column, tr("Border width"), owner);
    line->addWidget(borderEdit);
    line->addStretch();
    speedEdit = new QLineEdit(owner);
    line = row(column, tr("Speed, unit/min"), owner);
    line->addWidget(speedEdit);
    line->addStretch();

    pwmMinBox = new QSpinBox(owner);
    pwmMaxBox = new QSpinBox(owner);
    // The range also guards loading: a profile value of 150 is shown as 100.
    for (QSpinBox *box : {pwmMinBox, pwmMaxBox})
        box->setRange(0, 100);
    line = row(column, tr("PWM, Min,%"), owner);
    line->addWidget(pwmMinBox);
    line->addWidget(label(QStringLiteral(">>>  Max,%"), owner));
    line->addWidget(pwmMaxBox);

    unitBox = new KomboBox(owner);
    unitBox->addItems({tr("mm"), tr("inch")});
    row(column, tr("Unit"), owner)->addWidget(unitBox);
    for (QLineEdit *edit : {sizeXEdit, sizeYEdit, stepEdit, borderEdit, speedEdit})
        edit->setMaximumWidth(InputWidth);
    column->addStretch();
    treeRow()->addLayout(column, 1);
}

// Each value is checked on its own, so one bad attribute leaves just its widget unchanged. With no
// core or no item, the widgets keep their initial state and still reach the sampler through
// updateCfg().
void KImage2Laser::init()
{
    ZelCNC *cnc = zelCore();
    KXmlItem *item = cnc ? cnc->getItem(QLatin1String(SettingsItem)) : nullptr;
    if (item) {
        pictureFile = item->TextValue;
        const std::pair<const char *, QLineEdit *> edits[] = {{"size-x", sizeXEdit},
                                                              {"size-y", sizeYEdit},
                                                              {"step", stepEdit},
                                                              {"border", borderEdit},
                                                              {"speed", speedEdit}};
        for (const auto &edit : edits) {
            const QString text = item->attribute(QLatin1String(edit.first));
            double value = 0.0;
            // The original text is shown rather than a reformatted number, so saving it again does
            // not alter its digits.
            if (readFiniteNumber(text, value))
                edit.second->setText(text);
        }
        int number = 0;
        if (readDecimalInt(item->attribute(QStringLiteral("pwm-min")), number))
            pwmMinBox->setValue(number);
        if (readDecimalInt(item->attribute(QStringLiteral("pwm-max")), number))
            pwmMaxBox->setValue(number);
        // The index must name an existing entry: with three entries, 0 to 2 pass and 3 is ignored.
        if (readDecimalInt(item->attribute(QStringLiteral("aspect-ratio")), number) &&
            number >= 0 && number < aspectBox->count())
            aspectBox->setCurrentIndex(number);
        // Any word but "inch", or a missing attribute, selects mm; for the raster below, anything
        // but "x" selects Y.
        unitBox->setCurrentIndex(
            item->attribute(QStringLiteral("unit")) == QLatin1String("inch") ? UnitInch : 0);
        rasterBox->setCurrentIndex(
            item->attribute(QStringLiteral("raster")) == QLatin1String("x") ? 0 : RasterY);
    }
    updateCfg();
}

// Rejected edits keep the sampler's former values, so the sampler can differ from what the dialog
// shows.
void KImage2Laser::updateCfg()
{
    CImageToLaser *target = changeableSampler("KImage2Laser::updateCfg()");
    if (!target)
        return;
    setPositive(sizeXEdit, target->sizeX);
    setPositive(sizeYEdit, target->sizeY);
    setPositive(stepEdit, target->step);
    setNumber(borderEdit, target->border);
    setNumber(speedEdit, target->speed);
    target->pwmMin = pwmMinBox->value();
    target->pwmMax = pwmMaxBox->value();
    target->unitIndex = unitBox->currentIndex();
    target->aspectMode = aspectBox->currentIndex();
    // The sampler counts axes from 1: index 0 (X) becomes 1 and index 1 (Y) becomes 2.
    target->rasterAxis = rasterBox->currentIndex() == RasterY ? 2 : 1;
}

// Does nothing while hidden. The profile is written even when a running job makes updateCfg()
// leave the sampler alone. Edits are saved as typed; init() skips those that are not numbers at
// the next load.
void KImage2Laser::accept()
{
    if (!isVisible())
        return;
    if (ZelCNC *cnc = zelCore()) {
        if (KXmlItem *item = cnc->addItem(QLatin1String(SettingsItem), pictureFile)) {
            item->setAttribute(QStringLiteral("size-x"), sizeXEdit->text());
            item->setAttribute(QStringLiteral("size-y"), sizeYEdit->text());
            item->setAttribute(QStringLiteral("step"), stepEdit->text());
            item->setAttribute(QStringLiteral("border"), borderEdit->text());
            item->setAttribute(QStringLiteral("speed"), speedEdit->text());
            item->setAttribute(QStringLiteral("pwm-max"), pwmMaxBox->value());
            item->setAttribute(QStringLiteral("pwm-min"), pwmMinBox->value());
            item->setAttribute(QStringLiteral("unit"), unitBox->currentIndex() == UnitInch
                                                           ? QStringLiteral("inch")
                                                           : QStringLiteral("mm"));
            item->setAttribute(QStringLiteral("aspect-ratio"), aspectBox->currentIndex());
            item->setAttribute(QStringLiteral("raster"), rasterBox->currentIndex() == RasterY
                                                             ? QStringLiteral("y")
                                                             : QStringLiteral("x"));
        }
    }
    updateCfg();
    DirViewDialog::accept();
}

// A folder also becomes the current name, but the preview keeps its last picture because only a
// regular file replaces it.
void KImage2Laser::showProgram(const QString &fname)
{
    qDebug() << "KImage2Laser::showProgram(const QString & fname)" << fname;
    pictureFile = fname;
    if (QFileInfo(fname).isFile()) {
        picturePreview->imagePath = fname;
        picturePreview->update();
    }
    if (fileNameLabel())
        fileNameLabel()->setText(fname);
}

void KImage2Laser::updateView()
{
    updateTimer()->stop();
    showProgram(currentPath());
}

// Returns the path of the written program, with ok true only after the file is written and the
// sampler has its picture. Every earlier exit returns an empty string with ok false.
QString KImage2Laser::generate(bool &ok)
{
    ok = false;
    CImageToLaser *target = changeableSampler("KImage2Laser::generate()");
    if (!target)
        return QString();
    const double step = target->step;
    // The negated comparisons also reject NaN, which a plain "<= 0" test would let through.
    if (!(target->sizeX > 0.0) || !(target->sizeY > 0.0) || !(step > 0.0)) {
        kmessage(tr("Image to laser: the size and the step must be above 0."), 1);
        return QString();
    }
    const double columns = target->sizeX / step;
    const double rows = target->sizeY / step;
    // The limit is tested on doubles, before rounding and before the picture is read. A 100 by 50
    // picture at step 0.1 gives 1000 by 500, or 500000 pixels.
    if (columns * rows > CImageToLaser::MaxPicturePixels) {
        kmessage(tr("Image to laser: the picture is too large."), 1);
        return QString();
    }
    const int width = iround(columns);
    const int height = iround(rows);
    // Positive sizes can still round to no pixels: 0.04 at step 0.1 is 0.4 of a column.
    if (width < 1 || height < 1) {
        kmessage(tr("Image to laser: the size and the step must be above 0."), 1);
        return QString();
    }
    bool tooLarge = false;
    const QImage image = CImageToLaser::readScaledPicture(pictureFile, width, height,
                                                          aspectBox->currentIndex(), &tooLarge);
    if (image.isNull()) {
        if (tooLarge)
            kmessage(tr("Image to laser: the picture is too large."), 1);
        qDebug() << "KImage2Laser::generate(): no picture in" << pictureFile;
        return QString();
    }
    const QString end = QStringLiteral("\r\n");
    QString program = QStringLiteral("G90 G21 G17") + end + QStringLiteral("G10 L80 P5701 Q5") +
                      end + QString::asprintf("G0 X-%5.3f Y0", target->border) + end;
    // The end of a row is the same for all rows, so it is built once. It uses the width of the
    // image received, not the one requested: 1000 pixels at step 0.1 with border 5 end at
    // X105.000.
    const QString rowEnd =
        QString::asprintf("G1 X%6.3f ", image.width() * step + target->border) + end;
    // Each row takes two moves: one to the left border at the row's Y, then one across the
    // picture. The feed is modal, so the second needs no F. Y is i * step, not a running sum, so
    // rounding errors do not build up: row 3 at step 0.1 lies at 0.300.
    for (int i = 0; i < image.height(); ++i)
        program += QString::asprintf("G1 X-%5.3f Y%6.3f F%5.1f ", target->border, i * step,
                                     target->speed) +
                   end + rowEnd;
    program += QStringLiteral("M2") + end;
    // The suffix is appended to the full name, so a.png and a.jpg give separate programs, a.png.nc
    // and a.jpg.nc.
    const QString path = pictureFile + QStringLiteral(".nc");
    if (!writeBytes2file(program.toLatin1(), path, false))
        return QString();
    // The sampler takes the picture only with its job: a failed write keeps the old pair.
    target->setPicture(image);
    ok = true;
    return path;
}
