/*
 * Edits the laser settings held by the core object and saves them to the profile. The first show
 * builds the controls, and every show then fills them from the core object through init and greys
 * the ramp controls through checkEnabled. accept moves the boxes back into the core object and
 * into two profile items, one for the focus axis and one for the rest, stores the nominal power as
 * a G-variable and finally calls updateLaserCfg. Boxes that cannot show a stored value need care:
 * their old value is kept aside, or left in force, so that merely opening and accepting the page
 * does not change it.
 */
#include <settings/k2tablaser.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <screen/kframe.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>
#include <settings/settingsshared.h>

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

constexpr int LaserFieldWidth = 140;
constexpr int FrameLabelWidth = 250;
constexpr int LimitWidth = 66;
constexpr int RatioPairWidth = 68;
constexpr int BoldWeight = 75;
// The machine type of a laser cutting table.
constexpr int LaserCuttingTable = 4;
// What the profile reader takes for focus pulses per unit at or below this.
constexpr double SmallestPulses = 0.001;

// What takes the place of a text that does not read, as the box then shows it.
const QString FocusSpeedReplacement = QStringLiteral("1000");
// Kept as text because the same string is put in the box and then parsed for the core object. The
// result of that second parse is not checked, so a replacement must itself be a readable number.
const QString AccelerationTimeReplacement = QStringLiteral("0.02");
const QString ProbeSpeedReplacement = QStringLiteral("50");
const QString PlusRatioReplacement = QStringLiteral("5");
const QString MinusRatioReplacement = QStringLiteral("30");
const QString HcMotionReplacement = QStringLiteral("3000");

// Null when `zelcnc` is null or is no ZelCNC; init and accept then do nothing.
ZelCNC *laserCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// Made without a parent, like the boxes from the helpers below: adding the widget to a layout that
// is installed on a widget gives it its parent and so its owner.
SLabel *label(const QString &text, bool bold = false)
{
    auto *l = new SLabel(text);
    if (bold) {
        QFont font = l->font();
        font.setWeight(BoldWeight);
        l->setFont(font);
    }
    return l;
}

QSpinBox *laserSpinBox(int minimum, int maximum, int width)
{
    auto *box = new QSpinBox;
    box->setRange(minimum, maximum);
    box->setFixedWidth(width);
    return box;
}

// The callers store the chosen index and not the text, so the order of `texts` is part of the
// saved format.
KomboBox *choice(const QStringList &texts, int width)
{
    auto *box = new KomboBox;
    box->addItems(texts);
    box->setFixedWidth(width);
    return box;
}

// A choice index for the core object; a box that shows no entry (the stored index was none of
// its own) keeps the one in force.
void takeChoice(const KomboBox *box, int &field)
{
    // If the stored PWM channel were 7, the list of five entries would show nothing and report -1;
    // the test then leaves the 7 in place.
    if (box->currentIndex() >= 0)
        field = box->currentIndex();
}

// The decimal integer typed in `edit`, or else the replacement's, which the box then shows.
int integerOrReplacement(QLineEdit *edit, const QString &replacement)
{
    int value = 0;
    // Text "abc" in the plus ratio puts "5" in the box and returns 5. Since the box may change
    // here, a caller that also saves its text must read it after this call.
    if (!T::readInt(edit->text(), value)) {
        edit->setText(replacement);
        T::readInt(replacement, value);
    }
    return value;
}

// A framed column of lines (a label, its editors, a stretch) on the settings pages' sunken panel.
class FrameLines
{
public:
    FrameLines() : frame(new KFrame)
    {
        frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        frame->setLineWidth(3);
        // Installing the column on the frame makes the frame the parent of the widgets that line()
        // adds.
        column = new QVBoxLayout(frame);
    }
    // `title` may be null, as for the calibration button, and the line then starts with the
    // editors. With `followers` given, the title also joins that list; build passes rampLabels,
    // which is how captions inside the frames come to be greyed by checkEnabled.
    QHBoxLayout *line(SLabel *title, std::initializer_list<QWidget *> editors,
                      QList<SLabel *> *followers = nullptr)
    {
        auto *box = new QHBoxLayout;
        if (title) {
            box->addWidget(title, 0, CellAlignment);
            if (followers)
                followers->append(title);
        }
        for (QWidget *editor : editors)
            box->addWidget(editor, 0, CellAlignment);
        box->addStretch(1);
        column->addLayout(box);
        return box;
    }
    // A normal-weight label of the frames' fixed width.
    static SLabel *fixedLabel(const QString &text)
    {
        // Each line is a layout of its own with no columns shared between them, so equal label
        // widths are what line up the editors below one another.
        SLabel *l = label(text);
        l->setFixedWidth(FrameLabelWidth);
        return l;
    }

    // Plain pointers that this helper does not delete. Its objects are locals of build and end
    // there, while the frame lives on in the page's grid and the column with the frame.
    KFrame *frame;
    QVBoxLayout *column;
};

} // namespace

// Makes no controls. Their pointers may be used only after the first show, which is why init,
// checkEnabled and accept test `built`.
K2TabLaser::K2TabLaser(QWidget *parent) : SWidget(parent) {}

K2TabLaser::~K2TabLaser() = default;

void K2TabLaser::showEvent(QShowEvent *event)
{
    SWidget::showEvent(event);
    if (!built) {
        build();
        // Has to be set before init and checkEnabled run, since both return at once while it is
        // false.
        built = true;
        connect(rampEnabled, &QCheckBox::stateChanged, this, &K2TabLaser::checkEnabled);
    }
    init();
    // Called directly because stateChanged fires only when the box really changes: if init leaves
    // the ramp box as it was, the signal does not come and the first greying would be missing.
    checkEnabled();
}

// Lays out one grid from top to bottom: single controls in rows 0 to 14, then the focus frame in
// row 15 and the height control frame in row 17. Runs once, from the first show; it sets no stored
// values, which is left to init.
void K2TabLaser::build()
{
    auto cell = [this](QWidget *widget, int row, int column, int columns = 1) {
        grid->addWidget(widget, row, column, 1, columns, CellAlignment);
    };
    auto boldRow = [&cell](int row, const QString &text, QWidget *editor) {
        cell(label(text, true), row, 0);
        cell(editor, row, 1);
    };

    laserCutting = new QCheckBox;
    boldRow(0, tr("Fiber Laser Cutting Control"), laserCutting);
    laserOn = laserSpinBox(0, 31, LaserFieldWidth);
    boldRow(1, tr("Laser ON/OFF out#"), laserOn);
    laserBeam = laserSpinBox(0, 31, LaserFieldWidth);
    boldRow(2, tr("Laser Beam out#"), laserBeam);
    laserGas1 = laserSpinBox(0, 31, LaserFieldWidth);
    boldRow(3, tr("Laser Gas1 out#"), laserGas1);
    laserGas2 = laserSpinBox(0, 31, LaserFieldWidth);
    boldRow(4, tr("Laser Gas2 out#"), laserGas2);
    grid->addLayout(new QHBoxLayout, 5, 1, 1, 2);

    // Here "Not Used" comes first and is index 0, so DAC1 is 1 and PWM1 is 3. The ramp lists
    // further down count differently, and an index from one list must not be used with another.
    const QStringList gasChannels{"Not Used", "DAC1", "DAC2", "PWM1", "PWM2", "PWM3"};
    // Creates the three editors of one gas and leaves them in the Gas passed in, so that init and
    // accept reach them by gas and not by row.
    auto gasRow = [this, &gasChannels](int row, const QString &text, Gas &gas) {
        grid->addWidget(label(text, true), row, 0, CellAlignment);
        gas.output = laserSpinBox(0, 24, 60);
        gas.channel = choice(gasChannels, 100);
        gas.ratio = lineEdit(50);
        auto *box = new QHBoxLayout;
        box->addWidget(gas.output, 0, CellAlignment);
        box->addWidget(gas.channel, 0, CellAlignment);
        box->addWidget(gas.ratio, 0, CellAlignment);
        box->addStretch(1);
        grid->addLayout(box, row, 1, 1, 2, CellAlignment);
    };
    gasRow(6, tr("Laser Air out/channel/ratio"), air);
    gasRow(8, tr("Laser O2 out/channel/ratio"), oxygen);
    gasRow(9, tr("Laser N2 out/channel/ratio"), nitrogen);

    nominalPower = laserSpinBox(100, 30000, LaserFieldWidth);
    boldRow(10, tr("Nominal Laser Power, W"), nominalPower);
    dieBoard = new QCheckBox;
    boldRow(11, tr("Die Board Cutting"), dieBoard);
    rampEnabled = new QCheckBox;
    SLabel *rampTitle = label(tr("Enable RAMP Laser Control"), true);
    rampTitle->setFixedWidth(FrameLabelWidth);
    cell(rampTitle, 12, 0);
    cell(rampEnabled, 12, 1);

    // These two lists end with "Not Used": PWM1 is 0 and unused is 4, and in the DAC list DAC0 is
    // 0 and unused is 8.
    rampPwmChannel = choice({"PWM1", "PWM2", "PWM3", "PWM4", "Not Used"}, LaserFieldWidth);
    rampDacChannel =
        choice({"DAC0", "DAC1", "DAC2", "DAC3", "DAC4", "DAC5", "DAC6", "DAC7", "Not Used"},
               LaserFieldWidth);
    SLabel *pwmTitle = label(tr("RAMP PWM Control Channel"));
    SLabel *dacTitle = label(tr("RAMP DAC Control Channel"));
    // The focus and height frames add their captions to this list too, through FrameLines::line.
    rampLabels << pwmTitle << dacTitle;
    cell(pwmTitle, 13, 0);
    cell(rampPwmChannel, 13, 1);
    cell(dacTitle, 14, 0);
    cell(rampDacChannel, 14, 1);

    FrameLines focus;
    focusFrame = focus.frame;
    focusEnabled = new QCheckBox;
    focus.line(label(tr("Focus Control Enabled"), true), {focusEnabled});
    focusPulses = lineEdit(LaserFieldWidth);
    focus.line(FrameLines::fixedLabel(tr("Focus Pulses Per Unit")), {focusPulses}, &rampLabels);
    focusLimitMinus = laserSpinBox(0, 99, LimitWidth);
    focusLimitPlus = laserSpinBox(0, 99, LimitWidth);
    // valueChanged also fires when a program sets the box, so init's own setValue can raise this
    // flag; init therefore clears both flags once it has filled the boxes.
    connect(focusLimitMinus, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this] { m_focusLimitEdited[0] = true; });
    connect(focusLimitPlus, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this] { m_focusLimitEdited[1] = true; });
    focus.line(FrameLines::fixedLabel(tr("Focus Limit switches Min,Max")),
               {focusLimitMinus, focusLimitPlus}, &rampLabels);
    focusSoftMin = lineEdit(LimitWidth);
    focusSoftMax = lineEdit(LimitWidth);
    // Shown only: the board reports the focus end positions.
    focusSoftMin->setEnabled(false);
    focusSoftMax->setEnabled(false);
    focus.line(FrameLines::fixedLabel(tr("Focus Soft Limits Min/Max")),
               {focusSoftMin, focusSoftMax}, &rampLabels);
    focusSpeed = lineEdit(LaserFieldWidth);
    focus.line(FrameLines::fixedLabel(tr("Focus Speed")), {focusSpeed}, &rampLabels);
    focusAccelerationTime = lineEdit(LaserFieldWidth);
    focus.line(FrameLines::fixedLabel(tr("Focus Acceleration Time [s]")), {focusAccelerationTime},
               &rampLabels);
    // The calibration has no action on this page.
    focusCalibration = new QPushButton(tr("Focus Calibration"));
    focusCalibration->setFixedWidth(300);
    focus.line(nullptr, {focusCalibration});
    cell(focusFrame, 15, 0, 3);

    FrameLines height;
    heightFrame = height.frame;
    hcChannel = laserSpinBox(0, 99, LaserFieldWidth);
    height.line(FrameLines::fixedLabel(tr("HC Sensing Channel")), {hcChannel}, &rampLabels);
    hcInitialRef = lineEdit(LaserFieldWidth);
    height.line(FrameLines::fixedLabel(tr("HC Initial Sensor Ref")), {hcInitialRef}, &rampLabels);
    hcInitialHeight = lineEdit(LaserFieldWidth);
    height.line(FrameLines::fixedLabel(tr("HC Initial Height")), {hcInitialHeight}, &rampLabels);
    probeSpeed = lineEdit(LaserFieldWidth);
    height.line(FrameLines::fixedLabel(tr("Probe Speed")), {probeSpeed}, &rampLabels);
    hcKpMinus = lineEdit(RatioPairWidth);
    hcKpPlus = lineEdit(RatioPairWidth);
    height.line(FrameLines::fixedLabel(tr("HC PID P-Ratio -/+")), {hcKpMinus, hcKpPlus},
                &rampLabels);
    hcKiMinus = lineEdit(RatioPairWidth);
    hcKiPlus = lineEdit(RatioPairWidth);
    height.line(FrameLines::fixedLabel(tr("HC PID I-Ratio -/+")), {hcKiMinus, hcKiPlus},
                &rampLabels);
    hcSpeed = lineEdit(LaserFieldWidth);
    height.line(FrameLines::fixedLabel(tr("HC Speed")), {hcSpeed}, &rampLabels);
    hcAcceleration = lineEdit(LaserFieldWidth);
    height.line(FrameLines::fixedLabel(tr("HC Acceleration")), {hcAcceleration}, &rampLabels);
    cell(heightFrame, 17, 0, 3);

    grid->setRowStretch(19, 1);
    grid->setColumnStretch(3, 1);
}

// Fills the controls from the core object and not from the profile, so the page shows the values
// in force, and edits that were not accepted are replaced on the next show.
void K2TabLaser::init()
{
    ZelCNC *cnc = laserCore();
    if (!cnc || !built)
        return;
    // Entry 1 is the focus axis; accept writes the same entry.
    const axis_plus_cfg_t &focus = cnc->axes_plus[1];
    rampEnabled->setChecked(cnc->laser_enabled);
    focusEnabled->setChecked(focus.plus_enabled);
    // A table of the laser cutting type ticks the box even when the flag itself is off. accept
    // saves the box, so accepting the page as it opened then sets the flag as well.
    laserCutting->setChecked(cnc->laser_cutting || cnc->machineType() == LaserCuttingTable);

    laserOn->setValue(cnc->laser_out_on);
    laserBeam->setValue(cnc->laser_out_beam);
    laserGas1->setValue(cnc->laser_out_gas1);
    laserGas2->setValue(cnc->laser_out_gas2);
    air.output->setValue(cnc->laser_out_air);
    oxygen.output->setValue(cnc->laser_out_o2);
    nitrogen.output->setValue(cnc->laser_out_n2);
    // An index outside the list leaves the box on no entry; accept recognises that and keeps the
    // stored channel.
    oxygen.channel->setCurrentIndex(cnc->laser_channel_o2);
    nitrogen.channel->setCurrentIndex(cnc->laser_channel_n2);
    air.channel->setCurrentIndex(cnc->laser_channel_air);
    oxygen.ratio->setText(T::general(cnc->laser_ratio_o2));
    nitrogen.ratio->setText(T::general(cnc->laser_ratio_n2));
    air.ratio->setText(T::general(cnc->laser_ratio_air));

    rampPwmChannel->setCurrentIndex(cnc->laser_pwm_channel);
    rampDacChannel->setCurrentIndex(cnc->laser_dac_channel);
    hcChannel->setValue(cnc->laser_hc_channel);
    // The spin box holds the power to its range: 0 shows (and is accepted as) 100.
    nominalPower->setValue(cnc->getIVariable(PowerVariable));
    dieBoard->setChecked(cnc->laser_die_board != 0);

    focusPulses->setText(T::general(focus.plus_pulses_per_unit));
    focusLimitMinus->setValue(focus.plus_hlimit_minus);
    focusLimitPlus->setValue(focus.plus_hlimit_plus);
    // The boxes start at 0, so a stored -1 shows as 0. The true numbers are remembered here, and
    // accept passes them on with the edited flags to tell a 0 the operator entered from one that
    // is only displayed.
    m_loadedFocusLimit = {focus.plus_hlimit_minus, focus.plus_hlimit_plus};
    // Must follow the two setValue calls above, which can raise these flags; cleared earlier, a
    // plain load would count as the operator's edit.
    m_focusLimitEdited = {false, false};
    // Display only: accept does not read these two boxes back.
    focusSoftMin->setText(T::general(cnc->xml_cfg.laser_min_position));
    focusSoftMax->setText(T::general(cnc->xml_cfg.laser_max_position));
    focusSpeed->setText(T::general(cnc->xml_cfg.laser_focus_speed));
    focusAccelerationTime->setText(T::general(cnc->xml_cfg.laser_atime));

    hcInitialHeight->setText(T::general(cnc->laser_initial_height));
    hcInitialRef->setText(T::general(cnc->laser_initial_ref));
    probeSpeed->setText(QString::number(cnc->laser_probing_speed));
    hcKpMinus->setText(QString::number(cnc->laser_hc_kp_minus));
    hcKpPlus->setText(QString::number(cnc->laser_hc_kp_plus));
    hcKiMinus->setText(QString::number(cnc->laser_hc_ki_minus));
    hcKiPlus->setText(QString::number(cnc->laser_hc_ki_plus));
    qDebug() << "INIT-HCSPEED:::" << cnc->laser_hc_speed;
    hcSpeed->setText(QString::number(cnc->laser_hc_speed));
    hcAcceleration->setText(QString::number(cnc->laser_hc_acceleration));
}

// Switches the two ramp channel boxes and the labels collected in rampLabels. Called after each
// load and whenever the ramp box changes state.
void K2TabLaser::checkEnabled()
{
    if (!built)
        return;
    const bool on = rampEnabled->isChecked();
    rampPwmChannel->setEnabled(on);
    rampDacChannel->setEnabled(on);
    for (SLabel *l : qAsConst(rampLabels))
        l->setEnabled(on);
}

// Saves in three steps: the focus axis item, the general laser item, then the nominal power. The
// first two are skipped when their item cannot be made, together with the core object's fields
// they cover; the power and the final update still go ahead.
void K2TabLaser::accept()
{
    ZelCNC *cnc = laserCore();
    if (!cnc || !built || !isVisible())
        return;

    // The item's own value is a plain 0; the settings travel in its attributes.
    if (KXmlItem *item = cnc->addItem(QLatin1String(FocusAxisItem), 0.0)) {
        axis_plus_cfg_t &focus = cnc->axes_plus[1];
        focus.plus_enabled = focusEnabled->isChecked();
        item->setAttribute(QStringLiteral("enabled"), T::yesNo(focus.plus_enabled));
        // A scale that does not read, or that the profile reader would not take, keeps the one
        // in force: 0 would reach the board as the focus axis's scale.
        double pulses = 0;
        // The limit itself is refused: 0.001 keeps the old scale and puts it back in the box,
        // while 0.002 is taken.
        if (T::readReal(T::simplified(focusPulses->text()), pulses) && pulses > SmallestPulses) {
            focus.plus_pulses_per_unit = pulses;
            item->setAttributeD(QStringLiteral("pulses-per-unit"), pulses);
        } else {
            qDebug() << "K2TabLaser: focus pulses per unit" << focusPulses->text()
                     << "not taken, kept" << focus.plus_pulses_per_unit;
            focusPulses->setText(T::general(focus.plus_pulses_per_unit));
        }
        // A focus axis without a limit input must not get input 0 from a box that cannot
        // show "none".
        focus.plus_hlimit_minus =
            T::boxedNumber(m_loadedFocusLimit[0], focusLimitMinus->value(),
                           focusLimitMinus->minimum(), focusLimitMinus->maximum(),
                           m_focusLimitEdited[0]);
        item->setAttribute(QStringLiteral("hlimit-minus"), focus.plus_hlimit_minus);
        focus.plus_hlimit_plus =
            T::boxedNumber(m_loadedFocusLimit[1], focusLimitPlus->value(),
                           focusLimitPlus->minimum(), focusLimitPlus->maximum(),
                           m_focusLimitEdited[1]);
        item->setAttribute(QStringLiteral("hlimit-plus"), focus.plus_hlimit_plus);
        item->setAttribute(QStringLiteral("speed"), T::simplified(focusSpeed->text()));
    }

    if (KXmlItem *item = cnc->addItem(QLatin1String(ConfigItem), 0.0)) {
        QString speed = T::simplified(focusSpeed->text());
        // Shared by the real fields below. Each read that can fail is followed by a fallback
        // before `x` is used; without it the number of the field before could end up in the next,
        // such as the focus speed as an acceleration time.
        double x = 0;
        if (!T::readReal(speed, x)) {
            speed = FocusSpeedReplacement;
            focusSpeed->setText(speed);
            T::readReal(speed, x);
        }
        cnc->xml_cfg.laser_focus_speed = x;
        // The profile gets the text, tidied or replaced, and the core object the number parsed
        // from that same text.
        item->setAttribute(QStringLiteral("focus-speed"), speed);

        // The board takes the focus acceleration time from here, in milliseconds.
        if (!T::readReal(T::simplified(focusAccelerationTime->text()), x)) {
            // The field is in seconds, so the replacement 0.02 stands for 20 milliseconds.
            focusAccelerationTime->setText(AccelerationTimeReplacement);
            T::readReal(AccelerationTimeReplacement, x);
        }
        cnc->xml_cfg.laser_atime = x;
        item->setAttributeD(QStringLiteral("atime"), x);

        takeChoice(rampPwmChannel, cnc->laser_pwm_channel);
        // Taken from the core object's field and not from the box, so a box without an entry does
        // not write -1 to the profile.
        item->setAttribute(QStringLiteral("channel"), cnc->laser_pwm_channel);
        takeChoice(rampDacChannel, cnc->laser_dac_channel);
        item->setAttribute(QStringLiteral("channel-dac"), cnc->laser_dac_channel);

        cnc->laser_out_air = air.output->value();
        cnc->laser_out_o2 = oxygen.output->value();
        cnc->laser_out_n2 = nitrogen.output->value();
        item->setAttribute(QStringLiteral("laser-air"), cnc->laser_out_air);
        item->setAttribute(QStringLiteral("laser-o2"), cnc->laser_out_o2);
        item->setAttribute(QStringLiteral("laser-n2"), cnc->laser_out_n2);

        // Ties the controls of each gas to its fields and attribute name, so that one loop serves
        // all three. The members are references: assigning through them changes the core object
        // directly.
        struct {
            const Gas &gas;
            SharedValue<int> &channel;
            SharedValue<double> &ratio;
            const char *ratioName;
        } const gases[] = {{oxygen, cnc->laser_channel_o2, cnc->laser_ratio_o2, "ratio-o2"},
                           {nitrogen, cnc->laser_channel_n2, cnc->laser_ratio_n2, "ratio-n2"},
                           {air, cnc->laser_channel_air, cnc->laser_ratio_air, "ratio-air"}};
        for (const auto &g : gases) {
            // The same rule as takeChoice, repeated because that function takes a plain int
            // reference and these channels are SharedValue fields.
            if (g.gas.channel->currentIndex() >= 0)
                g.channel = g.gas.channel->currentIndex();
        }
        for (const auto &g : gases) {
            // The box keeps what was typed; the pressure runs unscaled.
            double ratio = 1;
            T::readReal(T::simplified(g.gas.ratio->text()), ratio);
            // Typing "abc" therefore stores 1 in the core object and the profile, and the next
            // show displays that ratio in place of the text.
            g.ratio = ratio;
            item->setAttributeD(QLatin1String(g.ratioName), ratio);
        }
        item->setAttribute(QStringLiteral("channel-air"), cnc->laser_channel_air);
        item->setAttribute(QStringLiteral("channel-o2"), cnc->laser_channel_o2);
        item->setAttribute(QStringLiteral("channel-n2"), cnc->laser_channel_n2);

        cnc->laser_out_on = laserOn->value();
        cnc->laser_out_beam = laserBeam->value();
        cnc->laser_out_gas1 = laserGas1->value();
        cnc->laser_out_gas2 = laserGas2->value();
        item->setAttribute(QStringLiteral("laser-on"), cnc->laser_out_on);
        item->setAttribute(QStringLiteral("laser-beam"), cnc->laser_out_beam);
        item->setAttribute(QStringLiteral("laser-gas1"), cnc->laser_out_gas1);
        item->setAttribute(QStringLiteral("laser-gas2"), cnc->laser_out_gas2);

        cnc->laser_enabled = rampEnabled->isChecked();
        item->setAttribute(QStringLiteral("enabled"), T::yesNo(rampEnabled->isChecked()));
        cnc->laser_cutting = laserCutting->isChecked();
        item->setAttribute(QStringLiteral("laser-cutting"), T::yesNo(laserCutting->isChecked()));

        cnc->laser_hc_channel = hcChannel->value();
        item->setAttribute(QStringLiteral("hc-channel"), cnc->laser_hc_channel);
        // Stored as the number 1 or 0, unlike the two switches above, which are saved through
        // T::yesNo.
        cnc->laser_die_board = dieBoard->isChecked() ? 1 : 0;
        item->setAttribute(QStringLiteral("die-board"), dieBoard->isChecked() ? 1 : 0);

        const QString height = T::simplified(hcInitialHeight->text());
        // Height and reference have no replacement text: an entry that does not read counts as 0
        // for the core object, and the box is left as typed.
        if (!T::readReal(height, x))
            x = 0;
        cnc->laser_initial_height = x;
        item->setAttribute(QStringLiteral("initial-height"), height);
        const QString reference = T::simplified(hcInitialRef->text());
        if (!T::readReal(reference, x))
            x = 0;
        cnc->laser_initial_ref = x;
        item->setAttribute(QStringLiteral("initial-ref"), reference);

        if (!T::readReal(probeSpeed->text(), x)) {
            probeSpeed->setText(ProbeSpeedReplacement);
            T::readReal(ProbeSpeedReplacement, x);
        }
        // The core object gets a truncated number and the profile the text of the box. As init
        // fills the box from the core object, the next show displays the truncated speed.
        cnc->laser_probing_speed = ZelSettingsReader::truncated(x);
        item->setAttribute(QStringLiteral("probing-speed"), probeSpeed->text());

        const struct {
            QLineEdit *edit;
            int &field;
            const QString &replacement;
            const char *name;
        } integers[] = {
            {hcKpPlus, cnc->laser_hc_kp_plus, PlusRatioReplacement, "hc-kp-plus"},
            {hcKpMinus, cnc->laser_hc_kp_minus, MinusRatioReplacement, "hc-kp-minus"},
            {hcKiPlus, cnc->laser_hc_ki_plus, PlusRatioReplacement, "hc-ki-plus"},
            {hcKiMinus, cnc->laser_hc_ki_minus, MinusRatioReplacement, "hc-ki-minus"},
            {hcSpeed, cnc->laser_hc_speed, HcMotionReplacement, "hc-speed"},
            {hcAcceleration, cnc->laser_hc_acceleration, HcMotionReplacement, "hc-acceleration"},
        };
        for (const auto &n : integers) {
            // Has to run before the text is saved: "fast" as the speed turns the box into "3000",
            // and the line below then stores "3000" and not the unreadable word.
            n.field = integerOrReplacement(n.edit, n.replacement);
            item->setAttribute(QLatin1String(n.name), n.edit->text());
        }
    }

    const int power = nominalPower->value();
    cnc->setGVariable(PowerVariable, power);
    // The item's name is built from the same constant as the variable set above, so the two cannot
    // drift apart.
    cnc->addItem(QStringLiteral("cnc-gvariable-%1").arg(PowerVariable), double(power));

    // Comes last so that the update finds the fields above already set.
    cnc->updateLaserCfg();
}
