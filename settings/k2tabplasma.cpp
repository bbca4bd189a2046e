/*
 * Ties the plasma controls to the profile and to the core object's running values. Every show ends
 * in init, which loads the controls, has the gas console loaded and finishes with updateValues,
 * the copy from controls to core object. Accept goes the other way: it writes G-variables and
 * items, saves the gas console, runs updateValues and sends the console's data last. The control
 * kind is held only by four exclusive check boxes, which checkedControl turns back into a number.
 */
#include <settings/k2tabplasma.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <screen/kframe.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>
#include <settings/settingsshared.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

// The control kinds as "control" stores them and `plasma_control` holds them.
enum ControlKind { Dac = 0, Pwm = 1, Modbus = 2, HyperthermSerial = 3 };

constexpr int ArcSlowVariable = 9790;
constexpr int ArcDiameterVariable = 9791;
constexpr int CuttingSpeedVariable = 7605;
constexpr int ArcSpeedVariable = 7606;
constexpr int PlasmaLabelWidth = 300;
constexpr int PlasmaFieldWidth = 120;
// The settings pages' frame: a styled panel (style code 38), drawn by the style sheet.
constexpr int FrameStyle = QFrame::StyledPanel | QFrame::Raised;

// Null when the global object is missing or is not a ZelCNC; init, updateValues and accept then
// return without touching anything.
ZelCNC *plasmaCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// A bold title that fills its background, with the window colour or `colour`.
SLabel *title(const QString &text, const char *colour)
{
    auto *label = new SLabel(text);
    QFont font = label->font();
    // 75 is QFont::Bold on the weight scale of Qt 5.
    font.setWeight(75);
    label->setFont(font);
    label->setAutoFillBackground(true);
    if (colour)
        label->setStyleSheet(QStringLiteral("background-color: %1;").arg(QLatin1String(colour)));
    return label;
}

// One framed grid of label and control rows; column 2 takes the spare width.
class FrameGrid
{
public:
    // The helper can be a short-lived local in build: the frame gets the page as its parent
    // through the column's layout, and the grid belongs to the frame, so both outlive this object.
    explicit FrameGrid(QVBoxLayout *column) : frame(new KFrame)
    {
        frame->setFrameStyle(FrameStyle);
        frame->setLineWidth(2);
        grid = new QGridLayout(frame);
        grid->setColumnStretch(2, 1);
        column->addWidget(frame);
    }
    // Appends one line to the grid and hands the control back with its own type, so build can
    // create, place and remember a widget in one statement.
    template <class Control> Control *row(QWidget *label, Control *control, bool fixedLabel = true)
    {
        // An empty QGridLayout already reports one row, so the first pair lands in row 1 and row 0
        // stays empty; each later call goes one row below the last.
        const int r = grid->rowCount();
        if (fixedLabel)
            label->setFixedWidth(PlasmaLabelWidth);
        grid->addWidget(label, r, 0, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(control, r, 1, Qt::AlignLeft | Qt::AlignVCenter);
        return control;
    }

    KFrame *frame;
    QGridLayout *grid;
};

QLineEdit *plasmaLineEdit(int width = 0)
{
    auto *edit = new QLineEdit;
    if (width > 0)
        edit->setFixedWidth(width);
    return edit;
}

QSpinBox *plasmaSpinBox(int minimum, int maximum)
{
    auto *box = new QSpinBox;
    box->setRange(minimum, maximum);
    box->setFixedWidth(PlasmaFieldWidth);
    return box;
}

} // namespace

K2TabPlasma::K2TabPlasma(QWidget *parent) : KScrolledPage(parent)
{
    // Both groups exist from construction on, unlike the controls, and are deleted as children of
    // the page.
    controlGroup = new QButtonGroup(this);
    removeGroup = new QButtonGroup(this);
}

K2TabPlasma::~K2TabPlasma() = default;

void K2TabPlasma::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    if (!built) {
        build();
        built = true;
    }
    // init tests built, so on the first show it has to follow the lines above.
    init();
}

void K2TabPlasma::resizeEvent(QResizeEvent *event)
{
    KScrolledPage::resizeEvent(event);
}

void K2TabPlasma::build()
{
    auto *column = new QVBoxLayout(page);
    // QT_TR_NOOP only marks the texts for the translation tools; the lookup itself happens here,
    // when the label is made.
    auto label = [](const char *text) { return new SLabel(tr(text)); };

    column->addWidget(title(tr("Arcs Slow Speed Control"), nullptr));
    FrameGrid arcs(column);
    arcSlowEnabled = arcs.row(label(QT_TR_NOOP("Arcs Slow speed control Enabled")), new QCheckBox);
    arcDiameter =
        arcs.row(label(QT_TR_NOOP("Arcs Slow Diameter")), plasmaLineEdit(PlasmaFieldWidth));
    cuttingSpeed =
        arcs.row(label(QT_TR_NOOP("Cutting Speed (Cutcharts)")), plasmaSpinBox(0, 10000));
    arcCuttingSpeed =
        arcs.row(label(QT_TR_NOOP("Arcs Cutting Speed (Cutcharts)")), plasmaSpinBox(0, 10000));

    column->addWidget(title(tr("Process Current control"), nullptr));
    FrameGrid dac(column);
    dacControl = dac.row(label(QT_TR_NOOP("Control through DAC")), new QCheckBox);
    dacRatio = dac.row(label(QT_TR_NOOP("DAC ratio")), plasmaLineEdit());
    FrameGrid pwm(column);
    pwmControl = pwm.row(label(QT_TR_NOOP("Control through PWM")), new QCheckBox);
    pwmRatio = pwm.row(label(QT_TR_NOOP("PWM ratio")), plasmaLineEdit(), false);
    FrameGrid modbus(column);
    modbusControl = modbus.row(label(QT_TR_NOOP("Modbus control")), new QCheckBox);
    modbusAddress =
        modbus.row(label(QT_TR_NOOP("Modbus Address")), plasmaLineEdit(PlasmaFieldWidth));
    modbusRegister =
        modbus.row(label(QT_TR_NOOP("Modbus Register")), plasmaLineEdit(PlasmaFieldWidth));
    modbusOn = modbus.row(label(QT_TR_NOOP("Modbus Value ON")), plasmaSpinBox(0, 99));
    modbusOff = modbus.row(label(QT_TR_NOOP("Modbus Value OFF")), plasmaSpinBox(0, 99));
    modbusRatio = modbus.row(label(QT_TR_NOOP("Modbus ratio")), plasmaLineEdit(PlasmaFieldWidth));
    connectedTo = modbus.row(label(QT_TR_NOOP("Power Source connected to")), new KomboBox);
    // The list index is the stored value: 0 for the main controller and 1 for the slave, both in
    // "modbus-connected-to" and in plasma_modbus_device. Reordering the entries would change the
    // meaning of saved profiles.
    connectedTo->addItem(tr("Main Controller"));
    connectedTo->addItem(tr("Slave Controller (Multi-Device)"));
    FrameGrid serial(column);
    hyperthermControl = serial.row(label(QT_TR_NOOP("Hypertherm Serial Interface")), new QCheckBox);
    hostToHt = serial.row(label(QT_TR_NOOP("Host PC to Hypertherm Interface")), new QCheckBox);

    FrameGrid process(column);
    processCurrentTitle = title(tr("Process Current, Amps"), "#C0D0E0");
    processCurrent = process.row(processCurrentTitle, plasmaSpinBox(1, MaxProcessCurrent));
    kerfMethodTitle = title(tr("Kerf Compensation method"), "#C0D0E0");
    kerfMethod = process.row(kerfMethodTitle, new KomboBox);
    kerfMethod->setFixedWidth(PlasmaFieldWidth);
    // Index 0 is "#1" and index 1 is "#2"; the item "cnc-trc-algorithm" and the core object get
    // the index, not the number shown.
    kerfMethod->addItem(QStringLiteral("#1"));
    kerfMethod->addItem(QStringLiteral("#2"));

    buildAutogas(column);
    column->addStretch();

    // The button ids are the ControlKind values, so init can look up the box for a stored number
    // directly: 2 finds modbusControl. hostToHt stays out of the group and can be ticked alongside
    // any kind.
    controlGroup->addButton(dacControl, Dac);
    controlGroup->addButton(pwmControl, Pwm);
    controlGroup->addButton(modbusControl, Modbus);
    controlGroup->addButton(hyperthermControl, HyperthermSerial);
    controlGroup->setExclusive(true);
}

// Reads the boxes without a null test, so it may be called only once the page is built. None is
// checked until a stored kind is loaded or the operator picks one; after that the exclusive group
// does not let a click clear the last box.
int K2TabPlasma::checkedControl() const
{
    if (dacControl->isChecked())
        return Dac;
    if (pwmControl->isChecked())
        return Pwm;
    if (modbusControl->isChecked())
        return Modbus;
    if (hyperthermControl->isChecked())
        return HyperthermSerial;
    return -1;
}

void K2TabPlasma::init()
{
    ZelCNC *cnc = plasmaCore();
    if (!cnc || !built)
        return;
    if (KXmlItem *item = cnc->getItem(QLatin1String(ConfigItem))) {
        auto attribute = [item](const char *name) { return item->attribute(QLatin1String(name)); };
        auto attributeOr = [&attribute](const char *name, const char *fallback) {
            const QString text = attribute(name);
            return text.isEmpty() ? QString::fromLatin1(fallback) : text;
        };
        // A missing or unreadable number selects nothing, and button() returns null for an id
        // outside 0 to 3, so an unknown kind leaves the boxes as they were.
        int control = -1;
        if (T::readInt(attribute("control"), control)) {
            if (QAbstractButton *box = controlGroup->button(control))
                box->setChecked(true);
        }
        hostToHt->setChecked(T::isYes(attribute("host-to-ht")));
        cnc->setHost2HT(hostToHt->isChecked());
        // The DAC and PWM ratios have no fallback text: an empty one is shown empty, and
        // updateValues then leaves the core object's ratio alone.
        dacRatio->setText(attribute("dac-ratio"));
        pwmRatio->setText(attribute("pwm-ratio"));
        modbusRatio->setText(attributeOr("modbus-ratio", "1.0"));
        modbusAddress->setText(attributeOr("modbus-address", "0x25"));
        modbusRegister->setText(attributeOr("modbus-register", "0x914"));
        // The initial values are the defaults, 1 for on and 0 for off, and stand when the
        // attribute holds no number.
        int on = 1;
        T::readInt(attribute("modbus-on"), on);
        modbusOn->setValue(on);
        int off = 0;
        T::readInt(attribute("modbus-off"), off);
        modbusOff->setValue(off);
        int device = 0;
        if (T::readInt(attribute("modbus-connected-to"), device))
            connectedTo->setCurrentIndex(device);
        // These two are read from the core object's variables rather than from attributes of the
        // item.
        arcSlowEnabled->setChecked(cnc->getIVariable(ArcSlowVariable) != 0);
        arcDiameter->setText(T::general(cnc->getFVariable(ArcDiameterVariable)));
    }
    if (KXmlItem *item = cnc->getItem(gvariableItem(CuttingSpeedVariable)))
        cuttingSpeed->setValue(iround(item->Value));
    if (KXmlItem *item = cnc->getItem(gvariableItem(ArcSpeedVariable)))
        arcCuttingSpeed->setValue(iround(item->Value));
    if (KXmlItem *item = cnc->getItem(QStringLiteral("cnc-gvariable-7156"))) {
        // The current goes to the core object on load as well, not just on accept; the kerf method
        // below is handled the same way.
        processCurrent->setValue(iround(item->Value));
        cnc->setPlasmaProcessCurrent(iround(item->Value));
    }
    if (KXmlItem *item = cnc->getItem(QStringLiteral("cnc-trc-algorithm"))) {
        kerfMethod->setCurrentIndex(iround(item->Value));
        cnc->setTrcAlgorithmIndex(iround(item->Value));
    }
    loadAutogas();
    // Has to follow the loading above, because it copies whatever the controls show into the core
    // object.
    updateValues();
}

void K2TabPlasma::updateValues()
{
    ZelCNC *cnc = plasmaCore();
    if (!cnc || !built)
        return;
    int control = checkedControl();
    // The core object always needs one of the four kinds, so with no box checked the DAC is used
    // and the case is logged.
    if (control < 0) {
        qDebug().noquote() << "Unknown Plasma Cutting Control Selected!";
        control = Dac;
    }
    cnc->plasma_control = control;
    T::readReal(dacRatio->text(), cnc->plasma_dac_ratio);
    T::readReal(pwmRatio->text(), cnc->plasma_pwm_ratio);
    T::readReal(modbusRatio->text(), cnc->plasma_modbus_ratio);
    cnc->plasma_modbus_device = connectedTo->currentIndex();
    // The address and register are read C-style because they are usually written in hexadecimal:
    // the fallback texts "0x25" and "0x914" mean 37 and 2324.
    T::readCStyleInt(modbusAddress->text(), cnc->plasma_modbus_address);
    T::readCStyleInt(modbusRegister->text(), cnc->plasma_modbus_register);
    cnc->plasma_modbus_on = modbusOn->value();
    cnc->plasma_modbus_off = modbusOff->value();
    cnc->plasma_process_current = processCurrent->value();
}

void K2TabPlasma::accept()
{
    ZelCNC *cnc = plasmaCore();
    if (!cnc || !built || !isVisible())
        return;
    // Each of these values is written twice: setGVariable changes the running variable, and
    // addItem below keeps it in the profile.
    cnc->setGVariable(CuttingSpeedVariable, cuttingSpeed->value());
    cnc->setGVariable(ArcSpeedVariable, arcCuttingSpeed->value());
    cnc->addItem(gvariableItem(CuttingSpeedVariable), double(cuttingSpeed->value()));
    cnc->addItem(gvariableItem(ArcSpeedVariable), double(arcCuttingSpeed->value()));
    if (KXmlItem *item = cnc->addItem(QLatin1String(ConfigItem), 0.0)) {
        const double arcSlow = arcSlowEnabled->isChecked() ? 1 : 0;
        cnc->setGVariable(ArcSlowVariable, arcSlow);
        cnc->addItem(gvariableItem(ArcSlowVariable), arcSlow);
        // A diameter that does not read turns the slow-down range off rather than keeping a
        // value the operator no longer sees.
        double diameter = 0;
        T::readReal(arcDiameter->text(), diameter);
        cnc->setGVariable(ArcDiameterVariable, diameter);
        cnc->addItem(gvariableItem(ArcDiameterVariable), diameter);
        int control = checkedControl();
        // The same fallback as in updateValues, so the profile and the core object agree on the
        // kind when no box is checked.
        if (control < 0) {
            qDebug().noquote() << "PLASMA-CONFIGURATION-ERROR: Control Type is NOT SELECTED!";
            control = Dac;
        }
        item->setAttribute(QStringLiteral("control"), control);
        item->setAttribute(QStringLiteral("host-to-ht"), T::yesNo(hostToHt->isChecked()));
        // Ratios, address and register are stored as typed, so "0x25" comes back as "0x25" on the
        // next show; their numbers reach the core object through updateValues.
        item->setAttribute(QStringLiteral("dac-ratio"), dacRatio->text());
        item->setAttribute(QStringLiteral("pwm-ratio"), pwmRatio->text());
        item->setAttribute(QStringLiteral("modbus-ratio"), modbusRatio->text());
        item->setAttribute(QStringLiteral("modbus-address"), modbusAddress->text());
        item->setAttribute(QStringLiteral("modbus-register"), modbusRegister->text());
        item->setAttribute(QStringLiteral("modbus-on"), modbusOn->value());
        item->setAttribute(QStringLiteral("modbus-off"), modbusOff->value());
        item->setAttribute(QStringLiteral("modbus-connected-to"), connectedTo->currentIndex());
    }
    cnc->addItem(QStringLiteral("cnc-gvariable-7156"), double(processCurrent->value()));
    cnc->setPlasmaProcessCurrent(processCurrent->value());
    cnc->addItem(QStringLiteral("cnc-trc-algorithm"), double(kerfMethod->currentIndex()));
    cnc->setTrcAlgorithmIndex(kerfMethod->currentIndex());
    cnc->setHost2HT(hostToHt->isChecked());
    saveAutogas();
    updateValues();
    // Comes last, when the items are saved and the core object holds the accepted values.
    sendAutogas();
}
