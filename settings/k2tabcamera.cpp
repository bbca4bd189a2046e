/*
 * Shows and stores the camera's settings and plots the collected match scores. Each show copies
 * the profile's camera item into the controls and partly into the core object's camera settings,
 * then redraws the plot. Accepting writes the controls back to the profile and, for values that
 * take effect at once, to the core object as well. Pixel coefficients, picture size and shift are
 * only displayed here. The plot reads the core object's score list in place, so clearing the
 * scores must be followed by setting up the plot again.
 */
#include <settings/k2tabcamera.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <screen/splotwidget.h>
#include <settings/ksettingstext.h>
#include <settings/settingsshared.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>

namespace
{


// The correction of a 4:3 sensor, kept as this decimal (not exactly 4/3), as the profile load
// gives it.
constexpr double CameraSensorFactor = 1.33333333;

// The items an older layout kept beside "cnc-camera-interface"; a save removes them.
const char *const CameraOldItems[] = {
    "cnc-camera-roi-x",         "cnc-camera-roi-y",        "cnc-camera-dot-size",
    "cnc-camera-gaussian-size", "cnc-camera-offset-x",     "cnc-camera-offset-y",
    "cnc-camera-length-z",      "cnc-camera-usb-channel",  "cnc-camera-tool-number",
};

QString cameraAttribute(const KXmlItem *item, const char *name)
{
    // The item is used without a check, so callers pass only one they have found.
    return item->attribute(QLatin1String(name));
}

// A number's text into its edit as stored, when it reads as a number.
void showCameraNumber(const KXmlItem *item, const char *name, QLineEdit *edit)
{
    const QString text = cameraAttribute(item, name);
    double value = 0;
    // The stored text is shown rather than the number, so "12.50" stays "12.50". A missing or
    // unreadable text leaves the edit as it was.
    if (T::readReal(text, value))
        edit->setText(text);
}

// An edited number into its attribute as typed; false, with the attribute kept, for a text
// that does not read as one.
bool storeCameraNumber(KXmlItem *item, const char *name, const QLineEdit *edit, double &value)
{
    const QString text = edit->text();
    // The number also goes out through `value`, so the caller can pass it to the core object
    // without reading the text again.
    if (!T::readReal(text, value))
        return false;
    item->setAttribute(QLatin1String(name), text);
    return true;
}

QSpinBox *cameraSpinBox(int low, int high)
{
    auto *box = new QSpinBox;
    box->setFixedWidth(150);
    // A new spin box holds 0, so a range that starts above 0 lifts it to `low`; the box shows that
    // until init sets a value.
    box->setRange(low, high);
    return box;
}

} // namespace

K2TabCamera::K2TabCamera(QWidget *parent) : KScrolledPage(parent) {}

void K2TabCamera::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    if (!built) {
        build();
        // Set only after all controls exist, because init and accept take it as leave to use them.
        built = true;
    }
    init();
}

// Places captions in columns 0 to 4 and controls from column 5 on. The controls are made without a
// parent; adding them to the grid hands them to the page, which then owns them.
void K2TabCamera::build()
{
    auto *box = new QHBoxLayout(page);
    auto *grid = new QGridLayout;
    box->addLayout(grid, 1);
    box->addStretch(1);
    const Qt::Alignment cell = Qt::AlignLeft | Qt::AlignVCenter;

    ignoreErrors = new QCheckBox;
    plot = new SPlotWidget;
    plot->setFixedSize(400, 200);
    plot->lineWidth = 3;
    interfaceList = new KomboBox;
    interfaceList->setFixedWidth(200);
    // These texts are also the stored value: accept writes the selected one and init looks it up
    // again. They are therefore not translated, unlike the captions.
    interfaceList->addItems({QStringLiteral("No Camera"), QStringLiteral("IP Camera")});
    initLine = new QLineEdit;
    initLine->setMinimumWidth(300);
    patternSize = cameraSpinBox(1, 200);
    pictureSize = new SLabel;
    coefficients = new SLabel;
    shift = new SLabel;
    for (SLabel *label : {pictureSize, coefficients, shift})
        label->setFixedWidth(200);
    sensorCorrection = new QCheckBox;
    tool = cameraSpinBox(1, 100);
    offsetX = new QLineEdit;
    offsetY = new QLineEdit;
    offsetX->setFixedWidth(150);
    offsetY->setFixedWidth(150);
    matchLevel = cameraSpinBox(20, 500);
    toolLength = new QLineEdit;
    reset = new QPushButton(QStringLiteral("Reset Min/Max Data"));
    // Acts as the button goes down, without waiting for its release.
    connect(reset, &QPushButton::pressed, this, &K2TabCamera::resetMinMaxData);

    const QString captions[] = {tr("Camera interface"),
                                tr("IP Camera initialization line"),
                                tr("Pattern Size"),
                                tr("Region of Interest, px"),
                                tr("Coefficient Pixel-to-Length"),
                                tr("Camera Shift, mm"),
                                tr("Tool number assigned to Camera"),
                                tr("Camera Offset, mm"),
                                tr("Camera \"Tool Length\""),
                                tr("Ignore Decoder Errors"),
                                tr("Pattern Match Level"),
                                QString(),
                                tr("Image sensor correction")};
    // The row number is the index into the captions. Row 11 has an empty one, as the plot and its
    // reset button fill that row.
    for (int row = 0; row < 13; ++row) {
        if (row == 11)
            continue;
        auto *label = new SLabel(captions[row]);
        if (row != 8 && row != 9)
            label->setFixedWidth(350);
        label->setWordWrap(row <= 4);
        grid->addWidget(label, row, 0, 1, 5, cell);
    }
    grid->addWidget(interfaceList, 0, 5, 1, 5, cell);
    grid->addWidget(initLine, 1, 5, 1, 5, cell);
    grid->addWidget(patternSize, 2, 5, 1, 5, cell);
    grid->addWidget(pictureSize, 3, 5, cell);
    grid->addWidget(coefficients, 4, 5, 1, 2, cell);
    grid->addWidget(shift, 5, 5, 1, 2, cell);
    grid->addWidget(tool, 6, 5, 1, 5, cell);
    grid->addWidget(offsetX, 7, 5, cell);
    grid->addWidget(new SLabel(QStringLiteral("x")), 7, 6, cell);
    grid->addWidget(offsetY, 7, 7, cell);
    grid->addWidget(toolLength, 8, 5, 1, 5, cell);
    grid->addWidget(ignoreErrors, 9, 5, 1, 5, cell);
    grid->addWidget(matchLevel, 10, 5, cell);
    grid->addWidget(plot, 11, 0, 1, 6, cell);
    grid->addWidget(reset, 11, 6, 1, 2, cell);
    grid->addWidget(sensorCorrection, 12, 5, cell);
    for (int row : {0, 1, 2, 6, 7, 8, 9, 10, 12})
        grid->setRowMinimumHeight(row, 30);
    // An empty row and an empty column after the last controls take the spare room, so the grid
    // stays at the top left.
    grid->setRowStretch(13, 1);
    grid->setColumnStretch(10, 1);
}

// Besides filling the controls, this updates the coefficients, match level and sensor factor in
// the core object, so a plain show also changes those settings.
void K2TabCamera::init()
{
    ZelCNC *cnc = zelCore();
    if (!cnc || !built)
        return;
    camera_settings_t &camera = cnc->camera_settings;
    if (const KXmlItem *item = cnc->getItem(QLatin1String(InterfaceItem))) {
        // The page offers the two texts as written; the profile load reads the text without
        // regard to case.
        const int entry = interfaceList->findText(item->TextValue,
                                                  Qt::MatchExactly | Qt::MatchCaseSensitive);
        // With any other stored text the selection stays where it was.
        if (entry >= 0)
            interfaceList->setCurrentIndex(entry);
        T::readReal(cameraAttribute(item, "pixel2len-x"), camera.pixel2len_x);
        T::readReal(cameraAttribute(item, "pixel2len-y"), camera.pixel2len_y);
        // Five decimals for display: 0.0123456 shows as 0.01235. accept does not write the
        // coefficients, so the rounding stays on the page.
        coefficients->setText(QString::asprintf("%1.5f * %1.5f", camera.pixel2len_x,
                                                camera.pixel2len_y));
        pictureSize->setText(
            QString::asprintf("%d * %d", camera.frame_width, camera.frame_height));
        int level = 0;
        if (T::readInt(cameraAttribute(item, "min-ref"), level)) {
            // The box holds 20 to 500 and the core object takes the number as read: a stored 10
            // shows as 20, and accept then stores 20.
            matchLevel->setValue(level);
            cnc->camera_min_ref = level;
        }
        const bool corrected = T::isYes(cameraAttribute(item, "sensor-correction"));
        sensorCorrection->setChecked(corrected);
        camera.sensor_correction = corrected ? CameraSensorFactor : 1.0;
        showCameraNumber(item, "offset-x", offsetX);
        showCameraNumber(item, "offset-y", offsetY);
        showCameraNumber(item, "length-z", toolLength);
        int number = 0;
        if (T::readInt(cameraAttribute(item, "dot-size"), number))
            patternSize->setValue(number);
        if (T::readInt(cameraAttribute(item, "tool"), number))
            tool->setValue(number);
        // Set only by the exact text "1"; a missing attribute leaves the box unchecked.
        ignoreErrors->setChecked(cameraAttribute(item, "cverrors-ignore") == QLatin1String("1"));
    } else {
        // Without the item the boxes show the values in force, so that a save keeps them: at
        // the lowest of their ranges it would make tool 1 the camera's tool in jobs.
        patternSize->setValue(camera.dot_size);
        tool->setValue(camera.camera_tool);
        matchLevel->setValue(cnc->camera_min_ref);
    }
    if (const KXmlItem *item = cnc->getItem(QLatin1String(InitLineItem)))
        initLine->setText(item->TextValue);
    // Taken from the two G-variables at each show; the label does not follow later changes.
    shift->setText(QString::asprintf("%d * %d", cnc->getIVariable(7091), cnc->getIVariable(7092)));
    initPlot();
}

void K2TabCamera::initPlot()
{
    ZelCNC *cnc = zelCore();
    if (!cnc || !plot)
        return;
    // A reference, not a copy: the graph below keeps a pointer to this list, which must live as
    // long as the graph does.
    QList<double> &scores = cnc->camera_settings.plot_min;
    plot->xRange = qMakePair(0.0, double(scores.size() + 2));
    // The graphs of the previous call are freed here, and the list is cleared at once so that the
    // plot keeps no pointer to them.
    qDeleteAll(plot->graphs);
    plot->graphs.clear();
    // The top in hundreds above the largest score, each score rounded.
    int largest = 0;
    // The top with no scores. Scores of 130 and 250 raise it to 200 and then to (250 / 100 + 1) *
    // 100 = 300. An exact 200 also gives 300, so the curve stays below the edge.
    int top = 100;
    for (double score : scores) {
        if (score > largest) {
            largest = iround(score);
            top = (largest / 100 + 1) * 100;
        }
    }
    plot->yRange = qMakePair(0.0, double(top));
    // After both ranges, so that the scales and grids are those of the new ranges.
    plot->updateRange();
    auto *graph = new SGraph;
    graph->values = &scores;
    graph->colour = QColor(QStringLiteral("green"));
    plot->graphs << graph;
}

void K2TabCamera::resetMinMaxData()
{
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    // Both lists go, though only the minimum is plotted. initPlot then falls back to the empty
    // ranges, 0 to 2 and 0 to 100, and the update repaints the plot.
    cnc->camera_settings.plot_min.clear();
    cnc->camera_settings.plot_max.clear();
    initPlot();
    if (plot)
        plot->update();
}

// Only a page on show is stored, so the boxes of a hidden page cannot overwrite the profile.
void K2TabCamera::accept()
{
    ZelCNC *cnc = zelCore();
    if (!cnc || !built || !isVisible())
        return;
    for (const char *old : CameraOldItems)
        cnc->removeItem(QLatin1String(old));
    camera_settings_t &camera = cnc->camera_settings;
    // The interface text is the item's own value and the other settings are its attributes.
    // Without the item none of them is stored.
    if (KXmlItem *item = cnc->addItem(QLatin1String(InterfaceItem), interfaceList->currentText())) {
        item->setAttribute(QStringLiteral("min-ref"), matchLevel->value());
        // Given to the core object as well, so the new level counts without a reload of the
        // profile.
        cnc->camera_min_ref = matchLevel->value();
        item->setAttribute(QStringLiteral("sensor-correction"),
                           T::yesNo(sensorCorrection->isChecked()));
        camera.sensor_correction = sensorCorrection->isChecked() ? CameraSensorFactor : 1.0;
        item->setAttribute(QStringLiteral("cverrors-ignore"),
                           ignoreErrors->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        double length = 0;
        // A text that is not a number changes neither the attribute nor the length in use.
        if (storeCameraNumber(item, "length-z", toolLength, length))
            camera.camera_length_z = length;
        item->setAttribute(QStringLiteral("dot-size"), patternSize->value());
        camera.dot_size = patternSize->value();
        item->setAttribute(QStringLiteral("tool"), tool->value());
        camera.camera_tool = tool->value();
        // The offsets, like the interface, reach the core object at the next profile load.
        double offset = 0;
        storeCameraNumber(item, "offset-x", offsetX, offset);
        storeCameraNumber(item, "offset-y", offsetY, offset);
    }
    // An item of its own, so it is written whether or not the interface item could be made.
    cnc->addItem(QLatin1String(InitLineItem), initLine->text());
}
