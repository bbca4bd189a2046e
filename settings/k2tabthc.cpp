// The torch height control page: its rows, the enable state and the PID sync of its fields,
// and the ratio copied to the custom screen. Load and store: k2tabthc_store.cpp.
#include <settings/k2tabthc.h>
#include <settings/settingsshared.h>

#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMutexLocker>
#include <QScrollArea>
#include <QSpinBox>

namespace
{

constexpr int ThcLabelWidth = 280;
constexpr int WideLabelWidth = 500;
constexpr int WrappedLabelHeight = 50;
constexpr int TallRowHeight = 60;
constexpr int UnitFieldWidth = 120;
constexpr int ThcFieldWidth = 100;
constexpr int GainFieldWidth = 60;
// A gain field alone in its pair while the PID sync hides its partner.
constexpr int SyncedGainFieldWidth = 125;

constexpr Qt::Alignment LeftCentred = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment RightCentred = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

K2TabTHC::K2TabTHC(QWidget *parent) : KScrolledPage(parent) {}

K2TabTHC::~K2TabTHC() = default;

void K2TabTHC::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    // The widgets are built and connected once; a second connect would make each change run its
    // slot twice.
    if (!built) {
        built = true;
        build();
        // Connected before init so that a box changed while loading also rearranges the gain
        // fields, since stateChanged fires for changes made by code. If the box stays unchecked
        // there is no signal, and none is needed: build already gave the fields their unsynced
        // widths.
        connect(pidSync, &QCheckBox::stateChanged, this, &K2TabTHC::syncPIDchanged);
        connect(thcEnabled, &QCheckBox::clicked, this, &K2TabTHC::checkTHCEnabled);
    }
    // The enable state follows the loaded check box: loading it fires no click.
    init();
    checkTHCEnabled();
}

void K2TabTHC::resizeEvent(QResizeEvent *event)
{
    KScrolledPage::resizeEvent(event);
}

void K2TabTHC::build()
{
    // The grid stays at the left with no stretch, and the stretch behind it takes up the spare
    // width of the page.
    auto *outer = new QHBoxLayout(page);
    grid = new QGridLayout;
    outer->addLayout(grid, 0);
    outer->addStretch(1);

    // A label of the page: left or right aligned, vertically centred, 280 wide unless the row
    // gives another width (0 for none). Labels of rows 1 to 20 join the switched list.
    int currentRow = 0;
    // Takes the row from currentRow by reference, which is why that variable is set before the
    // labels of a row are made. The row helper sets it too, but by then its label arguments
    // already exist. The text arrives marked with QT_TR_NOOP and is translated here by tr.
    auto label = [this, &currentRow](const char *text, Qt::Alignment alignment = LeftCentred,
                                     int width = ThcLabelWidth) {
        auto *l = new SLabel(tr(text));
        l->setAlignment(alignment);
        if (width > 0)
            l->setFixedWidth(width);
        // Labels of row 0 stay out of the list, so the line with the main switch does not grey out
        // with the rest.
        if (currentRow >= 1)
            switched << l;
        return l;
    };
    // Puts the widgets side by side in one layout spanning the first three grid columns, so fields
    // of different rows need not share column widths. The widgets are made without a parent;
    // adding the layout to the grid makes them children of the page.
    auto row = [this, &currentRow](int r, const QList<QWidget *> &widgets, bool stretch = false) {
        currentRow = r;
        auto *box = new QHBoxLayout;
        for (QWidget *w : widgets)
            box->addWidget(w);
        if (stretch)
            box->addStretch();
        grid->addLayout(box, r, 0, 1, 3, LeftCentred);
    };
    // The fixed size replaces the width that label set before, so a label made 280 wide ends up
    // 500 wide when WideLabelWidth is given.
    auto wrapped = [](SLabel *l, int width) {
        l->setWordWrap(true);
        l->setFixedSize(width, WrappedLabelHeight);
        return l;
    };

    // The position in this list is the channel number: syncVoltageRatio uses the combo box index
    // as it stands, ADC0 being 0 and "(FREQ)" being 8. Inserting a name in the middle would shift
    // the channels after it.
    channelNames = QStringList{QStringLiteral("ADC0"), QStringLiteral("ADC1"),
                               QStringLiteral("ADC2"), QStringLiteral("ADC3"),
                               QStringLiteral("ADC4"), QStringLiteral("ADC5"),
                               QStringLiteral("ADC6"), QStringLiteral("ADC7"),
                               QStringLiteral("(FREQ)")};

    SLabel *enabledLabel = label(QT_TR_NOOP("THC enabled"));
    QFont bold = enabledLabel->font();
    bold.setWeight(75);
    enabledLabel->setFont(bold);
    thcEnabled = new QCheckBox;
    SLabel *countLabel = label(QT_TR_NOOP("Number of THC"), RightCentred, 150);
    unitCount = spinBox(1, 4);
    // The main check box must remain outside the switched widgets, otherwise switching height
    // control off would leave no way to switch it on again here.
    row(0, {enabledLabel, thcEnabled, countLabel, unitCount});

    // Needed before the label below: with currentRow still 0 from the previous row, that label
    // would not join the switched list.
    currentRow = 1;
    QList<QWidget *> channels{label(QT_TR_NOOP("THC feedback channel"))};
    // The loop variable is a reference to the array's pointer, so each new box is stored in the
    // member itself; a plain pointer would leave the array unfilled.
    for (KomboBox *&box : feedbackChannel) {
        box = new KomboBox;
        box->setFixedWidth(UnitFieldWidth);
        box->addItems(channelNames);
        switched << box;
        channels << box;
    }
    row(1, channels);

    currentRow = 2;
    QList<QWidget *> references{label(QT_TR_NOOP("Arc Voltage Ref"))};
    for (QLineEdit *&edit : arcVoltageRef) {
        edit = lineEdit(UnitFieldWidth);
        references << edit;
    }
    row(2, references);

    currentRow = 3;
    SLabel *ratioLabel = label(QT_TR_NOOP("ADC/Voltage ratio"));
    voltageRatio = lineEdit(ThcFieldWidth);
    row(3, {ratioLabel, voltageRatio});

    currentRow = 4;
    SLabel *speedLabel = label(QT_TR_NOOP("THC Maximum Speed"));
    maxSpeed = lineEdit(ThcFieldWidth);
    SLabel *accelLabel = label(QT_TR_NOOP("Acceleration Ratio (20 by default)"), RightCentred);
    accelRatio = lineEdit(ThcFieldWidth);
    row(4, {speedLabel, maxSpeed, accelLabel, accelRatio});

    currentRow = 6;
    SLabel *lowSpeedLabel =
        wrapped(label(QT_TR_NOOP("THC Low Speed, [%] of Feedrate")), ThcLabelWidth);
    lowSpeedLabel->setToolTip(tr("Height control is suspended, when current speed lower than "
                                 "given percentage of feedrate (cutting speed)"));
    lowSpeedEnabled = new QCheckBox;
    lowSpeed = lineEdit(ThcFieldWidth);
    row(6, {lowSpeedLabel, lowSpeedEnabled, lowSpeed}, true);

    currentRow = 7;
    SLabel *portLabel = label(QT_TR_NOOP("Hi/Lo event output port"));
    lowSpeedPort = spinBox(0, 99, ThcFieldWidth);
    SLabel *portNote = label(QT_TR_NOOP("(*)Default port value is 63"), LeftCentred, 0);
    QFont italic = portNote->font();
    italic.setItalic(true);
    portNote->setFont(italic);
    row(7, {portLabel, lowSpeedPort, portNote});

    currentRow = 8;
    // The label is first made at the usual width and then resized by wrapped, which returns the
    // same pointer so that the calls can be nested.
    SLabel *radiusLabel = wrapped(
        label(QT_TR_NOOP("THC OFF Radius (THC is OFF is radius smaller than)")), WideLabelWidth);
    offRadius = lineEdit(ThcFieldWidth);
    row(8, {radiusLabel, offRadius});

    currentRow = 9;
    alarmDifferenceLabel =
        wrapped(label(QT_TR_NOOP("Alarm Arc Voltage Difference,V (If Differentce between "
                                 "Measured Arc Voltage and Reference is more than given value, "
                                 "THC is suspended for \"THC delay\")")),
                WideLabelWidth);
    alarmDifference = lineEdit(ThcFieldWidth);
    row(9, {alarmDifferenceLabel, alarmDifference});

    currentRow = 10;
    alarmRiseLabel = wrapped(label(QT_TR_NOOP("Alarm Arc Voltage Rise, V (If Measured Arc "
                                              "Voltage Rise per 8ms is more than given value, "
                                              "THC is suspended for \"THC delay\"")),
                             WideLabelWidth);
    alarmRise = lineEdit(ThcFieldWidth);
    row(10, {alarmRiseLabel, alarmRise});

    currentRow = 11;
    SLabel *startLabel = label(QT_TR_NOOP("THC start delay,s"));
    startDelay = lineEdit(ThcFieldWidth);
    SLabel *restartLabel = label(QT_TR_NOOP("THC restart delay,s"), RightCentred);
    restartDelay = lineEdit(ThcFieldWidth);
    row(11, {startLabel, startDelay, restartLabel, restartDelay}, true);

    currentRow = 13;
    // One sync box serves both pairs of gains. The second field of each pair, pNeg and iNeg, is
    // the one syncPIDchanged hides.
    SLabel *pLabel = label(QT_TR_NOOP("THC PI-control P ratio"), LeftCentred, 252);
    pidSync = new QCheckBox;
    pPos = lineEdit(GainFieldWidth);
    pNeg = lineEdit(GainFieldWidth);
    SLabel *iLabel = label(QT_TR_NOOP("THC PI-control I ratio"), RightCentred, 255);
    iPos = lineEdit(GainFieldWidth);
    iNeg = lineEdit(GainFieldWidth);
    row(13, {pLabel, pidSync, pPos, pNeg, iLabel, iPos, iNeg}, true);

    currentRow = 14;
    SLabel *thcPreOffLabel = label(QT_TR_NOOP("THC pre-off,s"));
    thcPreOff = lineEdit(ThcFieldWidth);
    SLabel *cuttingPreOffLabel = label(QT_TR_NOOP("Cutting pre-off,s"), RightCentred);
    cuttingPreOffLabel->setWordWrap(true);
    cuttingPreOff = lineEdit(ThcFieldWidth);
    row(14, {thcPreOffLabel, thcPreOff, cuttingPreOffLabel, cuttingPreOff});

    currentRow = 15;
    SLabel *jogLabel = label(QT_TR_NOOP("Accept jog while Job is running"));
    jogAccepted = new QCheckBox;
    row(15, {jogLabel, jogAccepted}, true);

    currentRow = 16;
    SLabel *jogRatioLabel = label(QT_TR_NOOP("THC Jog Speed Ratio,[%]"));
    jogRatio = spinBox(10, 200, ThcFieldWidth);
    SLabel *ofLabel = label(QT_TR_NOOP("of"), RightCentred, 60);
    jogBase = new KomboBox;
    jogBase->setFixedWidth(300);
    jogBase->addItem(tr("Cutting Rate"));
    jogBase->addItem(tr("Rapid Rate"));
    jogBase->addItem(tr("Jog Rate"));
    row(16, {jogRatioLabel, jogRatio, ofLabel, jogBase});

    currentRow = 17;
    SLabel *measureLabel = label(QT_TR_NOOP("THC Measure1V Step, [V]"));
    measureStep = spinBox(1, 20, ThcFieldWidth);
    row(17, {measureLabel, measureStep});

    currentRow = 18;
    SLabel *dcLabel = label(QT_TR_NOOP("DC Motor Control"));
    dcMotor = new QCheckBox;
    SLabel *pwmLabel = label(QT_TR_NOOP("PWM"), RightCentred, 100);
    pwmOutput = spinBox(1, 4);
    SLabel *dirLabel = label(QT_TR_NOOP("Dir"), RightCentred, 100);
    dirOutput = spinBox(0, 160);
    row(18, {dcLabel, dcMotor, pwmLabel, pwmOutput, dirLabel, dirOutput});

    currentRow = 19;
    SLabel *axisLabel = label(QT_TR_NOOP("Axis Plus 0/1 for Height Control"));
    axisPlus0 = new QCheckBox;
    axisPlus1 = new QCheckBox;
    row(19, {axisLabel, axisPlus0, axisPlus1});

    currentRow = 20;
    SLabel *deadZoneLabel = label(QT_TR_NOOP("THC PID dead zone"));
    deadZone = spinBox(0, 20);
    row(20, {deadZoneLabel, deadZone});

    // Rows 21 and 22 hold nothing and have a stretch of 10 each against 1 for row 0, so most of
    // the spare height falls below the last setting.
    grid->setRowStretch(0, 1);
    grid->setRowStretch(21, 10);
    grid->setRowStretch(22, 10);
    // Column 3 lies just past the three columns the rows span and absorbs the width they do not
    // use.
    grid->setColumnStretch(3, 1);
    // These are the rows with wrapped labels; 60 leaves some room around their fixed height of 50.
    for (int r : {6, 8, 9, 10})
        grid->setRowMinimumHeight(r, TallRowHeight);
}

// Collects the widgets that follow the main check box, partly from the members and partly from the
// list that build filled. A new field must be in one of the two to be switched along with the
// others. The set is put together anew on each call, so it needs build to have run.
QList<QWidget *> K2TabTHC::enableSet() const
{
    QList<QWidget *> set;
    for (KomboBox *box : feedbackChannel)
        set << box;
    for (QLineEdit *edit : arcVoltageRef)
        set << edit;
    set << dcMotor << maxSpeed << accelRatio << lowSpeed << lowSpeedEnabled << lowSpeedPort
        << pPos << iPos << pNeg << iNeg;
    // The channel boxes are in this list as well as added above. Being there twice does no harm,
    // as setEnabled is merely called again with the same value.
    set << switched;
    set << jogAccepted << startDelay << restartDelay << offRadius << thcPreOff << cuttingPreOff
        << axisPlus0 << axisPlus1;
    return set;
}

// Runs on a click of the main box and at the end of each showEvent, after init, because a box set
// by code emits no clicked signal. Going from off to on enables the fields but does not bring back
// the pre-off time that was replaced by 0.
void K2TabTHC::checkTHCEnabled()
{
    if (!built)
        return;
    const bool on = thcEnabled->isChecked();
    for (QWidget *w : enableSet())
        w->setEnabled(on);
    // The height control's own pre-off does nothing while it is off. The cutting pre-off
    // serves the cut without height control too: its field keeps what was loaded, so a save
    // stores it unchanged.
    if (!on)
        thcPreOff->setText(QStringLiteral("0"));
}

// Changes only what is visible: with sync on, one field per gain remains and widens. No number is
// copied between the fields, and the hidden ones keep their text, so it is there again when sync
// is switched off.
void K2TabTHC::syncPIDchanged(int state)
{
    qDebug() << "syncPIDchanged(int state)" << state;
    if (!built)
        return;
    // The argument is a Qt check state, 0 for unchecked and 2 for checked, so the test is against
    // zero and not against 1.
    const bool synced = state != 0;
    pNeg->setHidden(synced);
    iNeg->setHidden(synced);
    // A single field of 125 takes about the room of the pair it stands for, 2 * 60 = 120 plus a
    // small gap, so the widgets to its right hardly move.
    const int width = synced ? SyncedGainFieldWidth : GainFieldWidth;
    pPos->setFixedWidth(width);
    iPos->setFixedWidth(width);
}

// Writes the ratio field's text into the screen document as the K attribute of the matching ADC
// inputs and of four fixed display items, then saves. The text is copied exactly as typed, without
// a check that it is a number.
void K2TabTHC::syncVoltageRatio()
{
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    if (!cnc || !built)
        return;
    // Only the channel of the first unit counts here. With ADC3 chosen in the first box, the
    // inputs numbered "3" receive the ratio, whatever the other boxes show.
    const QString index = QString::number(feedbackChannel[0]->currentIndex());
    const QString ratio = voltageRatio->text();
    const QString k = QStringLiteral("K");
    {
        // Held from the search to the last setAttribute, so that the item pointers found are used
        // under the same lock. The inner braces release it before the save.
        QMutexLocker lock(cnc->registry().documentLock());
        // A screen document without its root holds no item to find.
        if (KXmlItem *root = cnc->registry().screenDocument()->Root) {
            // Several inputs may carry the same number, so all matches are collected and each gets
            // the ratio; with no match the loop does nothing.
            QList<KXmlItem *> inputs;
            root->findAttr2(&inputs, QStringLiteral("address"), QStringLiteral("adc-inputs"),
                            QStringLiteral("number"), index);
            for (KXmlItem *item : inputs)
                item->setAttribute(k, ratio);
            // These items get the ratio whichever channel is selected. One that the screen does
            // not have comes back null and is skipped.
            for (const char *name : {"display-cnc-gvariable-7011", "display-cnc-gvariable-7012",
                                     "display-cnc-gvariable-7013", "display-cnc-variable-0xa3"}) {
                if (KXmlItem *item = cnc->getScreenItem(QLatin1String(name)))
                    item->setAttribute(k, ratio);
            }
        }
    }
    // Reached also when the document has no root, in which case nothing was changed before the
    // save.
    cnc->saveXmlSConfig();
}
