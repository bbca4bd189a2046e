/*
 * Builds the controls for each capture controller and turns keys and buttons into calls to the
 * core. The constructor wires the widgets up, and showEvent() starts the controllers and reloads
 * the marker size from the core's settings. Key presses step or jog the machine, and key releases
 * stop the jog. Saving a pattern and calibrating are split in two: one slot asks, and a second
 * does the work after the operator accepts.
 */
#include <measure/cvconfig.h>

#include <machine/zelcnc.h>
#include <measure/cameraview.h>
#include <measure/capture/cvcapture.h>
#include <measure/patternpreview.h>
#include <measure/zelmeasurement.h>
#include <screen/kmessagebox.h>
#include <screen/ksvgbutton.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace
{

constexpr int ConfigButtonSide = 60;
constexpr int JogLabelWidth = 200;

// Null when the global is null or not a ZelCNC; the page can still be built then, and the keys
// move nothing.
ZelCNC *core()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

QString jogText(double step)
{
    return QString::asprintf("Step Jog: %1.2f", step);
}

// A Cancel/OK box with `text`; `confirmed` runs once the operator accepts.
template <typename Slot>
void confirm(const QString &text, CVConfig *page, Slot confirmed)
{
    const QString lines = QStringLiteral("\n") + text + QStringLiteral("\nAre you sure?");
    auto *box = new KMessageBox(&lines, 0, false);
    // The page is the context of the connection, so a page destroyed before the answer is not
    // called. show() does not wait, so the caller goes on before the operator has decided.
    QObject::connect(box, &KMessageBox::acceptedFirst, page, confirmed);
    box->show();
}

} // namespace

// Before C++17 a static constexpr array also needs this definition outside the class once it is
// indexed at run time, as nextJogStep() does; without it the link can fail.
constexpr double CVConfig::JogSteps[];

CVConfig::CVConfig(QWidget *parent) : NWidget(parent)
{
    // The jog keys arrive only while the page has the keyboard focus, which this lets it take by
    // click or Tab.
    setFocusPolicy(Qt::StrongFocus);
    auto *grid = new QGridLayout(this);
    const ZelCNC *cnc = core();
    for (CVCapture *controller : qAsConst(cvcapture)) {
        camera_setup_t setup;
        setup.view = new CameraView(controller, this);
        grid->addWidget(setup.view, 0, 0, 2, 2);
        grid->setColumnStretch(0, 1);

        auto *side = new QVBoxLayout;
        side->addWidget(new QLabel(tr("Pattern"), this));
        setup.preview = new PatternPreview(this, controller);
        side->addWidget(setup.preview);

        auto *sizeRow = new QHBoxLayout;
        sizeRow->addWidget(new QLabel(tr("Marker size"), this));
        setup.dotSize = new QSpinBox(this);
        // The range has to come before the value: a spin box starts with 0 to 99 and would cut a
        // stored size of 120 to 99.
        setup.dotSize->setRange(40, 200);
        setup.dotSize->setValue(cnc ? cnc->camera_settings.dot_size : controller->dotSize);
        // Connected after the first setValue(), so filling the box does not call setDotSize().
        connect(setup.dotSize, qOverload<int>(&QSpinBox::valueChanged), controller,
                &CVCapture::setDotSize);
        sizeRow->addWidget(setup.dotSize);
        sizeRow->addStretch();
        side->addLayout(sizeRow);

        auto *buttons = new QHBoxLayout;
        setup.savePattern = new KSvgButton(this, QStringLiteral("camera/camera-dot"), ConfigButtonSide);
        setup.calibrate =
            new KSvgButton(this, QStringLiteral("camera/camera-calibrate"), ConfigButtonSide);
        for (KSvgButton *button : {setup.savePattern, setup.calibrate}) {
            button->setFixedSize(ConfigButtonSide, ConfigButtonSide);
            buttons->addWidget(button);
        }
        buttons->addStretch();
        side->addLayout(buttons);

        setup.position = new QLabel(this);
        side->addWidget(setup.position);
        setup.jogStep = new QLabel(jogText(jogStep), this);
        setup.jogStep->setFixedWidth(JogLabelWidth);
        side->addWidget(setup.jogStep);
        side->addStretch();
        grid->addLayout(side, 0, 2);

        connect(setup.calibrate, &QAbstractButton::pressed, this, &CVConfig::calibration);
        connect(setup.savePattern, &QAbstractButton::pressed, this, &CVConfig::savePattern);
        connect(setup.view, &CameraView::posChanged, this, &CVConfig::posChanged);
        cameras.append(setup);
    }
}

void CVConfig::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    for (CVCapture *controller : qAsConst(cvcapture))
        controller->start();
    // setValue() signals only a real change, so a size that differs from the one shown also
    // reaches the controller through the constructor's connection.
    if (const ZelCNC *cnc = core())
        for (const camera_setup_t &setup : qAsConst(cameras))
            setup.dotSize->setValue(cnc->camera_settings.dot_size);
}

void CVConfig::nextJogStep()
{
    constexpr int count = int(sizeof JogSteps / sizeof JogSteps[0]);
    int next = 0;
    // Steps are compared with a tolerance because they are doubles. At 1.0, index 4, the next
    // index is (4 + 1) % 5 = 0, so the step returns to 0.01; a value that matches no entry also
    // leads there.
    for (int i = 0; i < count; ++i)
        if (std::fabs(jogStep - JogSteps[i]) < 1e-4)
            next = (i + 1) % count;
    jogStep = JogSteps[next];
    if (!cameras.isEmpty())
        cameras.first().jogStep->setText(jogText(jogStep));
}

void CVConfig::keyPressEvent(QKeyEvent *event)
{
    // Ignoring the event lets Qt offer the key to the parent widget.
    if (isHidden()) {
        event->ignore();
        return;
    }
    // Repeats of a held key are dropped, so one press makes one step or starts one jog.
    if (!event->isAutoRepeat()) {
        ZelCNC *cnc = core();
        const bool step = event->modifiers() & Qt::ControlModifier;
        auto move = [cnc](unsigned char axis, double distance) {
            if (cnc)
                cnc->cmdPendantMove(axis, distance, false, false);
        };
        auto jog = [cnc](int key) {
            if (cnc)
                cnc->jogHotkey(key);
        };
        switch (event->key()) {
        case Qt::Key_Space:
            nextJogStep();
            break;
        // With Control and a step of 0.5, Left calls move(1, -0.5); without Control it starts
        // hotkey 1. Left and Right use axis 1, Up and Down axis 2.
        case Qt::Key_Left:
            step ? move(1, -jogStep) : jog(1);
            break;
        case Qt::Key_Right:
            step ? move(1, jogStep) : jog(2);
            break;
        case Qt::Key_Up:
            step ? move(2, jogStep) : jog(4);
            break;
        case Qt::Key_Down:
            step ? move(2, -jogStep) : jog(3);
            break;
        default:
            break;
        }
    }
    // While the page is visible it accepts unknown keys as well, so they do not travel on to the
    // parent.
    event->accept();
}

void CVConfig::keyReleaseEvent(QKeyEvent *event)
{
    ZelCNC *cnc = core();
    // A held key can also produce repeated release events. Skipping those keeps the jog running
    // until the key is really let go. Both keys of a pair pass the same number to jogHotStop().
    if (!event->isAutoRepeat() && cnc) {
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            cnc->jogHotStop(1);
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
            cnc->jogHotStop(3);
            break;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            cnc->jogHotStop(5);
            break;
        default:
            break;
        }
    }
    event->accept();
}

void CVConfig::savePattern()
{
    // Without a camera there is no preview to save from, so the operator is not asked.
    if (cameras.isEmpty())
        return;
    confirm(QStringLiteral("Set new Pattern for CNC Vision."), this, &CVConfig::savePatternOk);
}

void CVConfig::savePatternOk()
{
    if (!cameras.isEmpty())
        cameras.first().preview->savePattern();
}

void CVConfig::calibration()
{
    if (cameras.isEmpty())
        return;
    confirm(QStringLiteral("Start Camera Calibration."), this, &CVConfig::startCalibration);
}

void CVConfig::startCalibration()
{
    ZelCNC *cnc = core();
    if (!cnc)
        return;
    // The request is set before the calibration is started. A measurement of another type, or
    // none, is passed over and the calibration starts all the same.
    if (auto *measurement = dynamic_cast<ZelMeasurement *>(cnc->measurement()))
        measurement->calibrationRequested = 1;
    cnc->cameraCalibrate();
}

void CVConfig::posChanged()
{
    // first() needs a list that is not empty, and the two lists are separate, so both are tested.
    if (cameras.isEmpty() || cvcapture.isEmpty())
        return;
    const MarkerPos pos = CameraView::matchResult(cvcapture.first());
    cameras.first().position->setText(
        QString::asprintf("Marker Position (px) (%d,%d)", pos.x, pos.y));
}
