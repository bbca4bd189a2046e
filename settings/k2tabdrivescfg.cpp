/*
 * Keeps three copies of the drive settings in step: the page's controls, the profile items and the
 * core object's fields. A show builds the controls once and then runs init, which reads the items
 * into the controls and the core; accept goes the other way and ends with the calls that pass the
 * result on. List positions serve as the stored codes, and row numbers 0 to 7 serve as axis index,
 * mask bit and position in the letter strings, so the order of the tables and of the rows is part
 * of the data format. The motor outputs go through updateMatrixMotor in both directions.
 */
#include <settings/k2tabdrivescfg.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/textformat.h>
#include <machine/drivescfgformat.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>
#include <settings/settingsshared.h>

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <array>

namespace
{

using F = DrivesCfgFormat;

// Row letters of the item and attribute names, and the letters shown.
const QString DrivesRowLetters = QStringLiteral("xyzabcuv");
// Must keep the order of DrivesRowLetters, since one row number indexes both: row 3 shows "A" and
// names its attributes with "a".
const QString DrivesShownLetters = QStringLiteral("XYZABCUV");
// The rows whose mapping is stored (x to c).
constexpr int DrivesStoredMappings = 6;
// The first row with a speed profile (A).
constexpr int DrivesFirstProfileRow = 3;

// The position of a text is its mapping code: init selects the list entry by code and accept
// stores the selected index. Reordering or inserting entries would change the meaning of codes
// already in use; code 3, for instance, is "A1 - rotation around X".
const char *const DrivesMappingTexts[] = {
    QT_TRANSLATE_NOOP("K2TabDrivesCfg", "X"),
    QT_TRANSLATE_NOOP("K2TabDrivesCfg", "Y"),
    QT_TRANSLATE_NOOP("K2TabDrivesCfg", "Z"),
    QT_TRANSLATE_NOOP("K2TabDrivesCfg", "A1 - rotation around X"),
    QT_TRANSLATE_NOOP("K2TabDrivesCfg", "B1 - rotation around Y"),
    QT_TRANSLATE_NOOP("K2TabDrivesCfg", "C1 - rotation around Z"),
    QT_TRANSLATE_NOOP("K2TabDrivesCfg", "A2 - tilt around X"),
    QT_TRANSLATE_NOOP("K2TabDrivesCfg", "B2 - tilt around Y"),
    QT_TRANSLATE_NOOP("K2TabDrivesCfg", "C2 - tilt around Z"),
    QT_TRANSLATE_NOOP("K2TabDrivesCfg", "Linear axis"),
    QT_TRANSLATE_NOOP("K2TabDrivesCfg", "Rotational axis"),
};

// The position is the number saved in the "cnc-kinematics-" items, so "Constant surface speed" is
// stored as 1.
const char *const DrivesProfileTexts[] = {
    QT_TRANSLATE_NOOP("K2TabDrivesCfg", "Slave of XYZ"),
    QT_TRANSLATE_NOOP("K2TabDrivesCfg", "Constant surface speed"),
    QT_TRANSLATE_NOOP("K2TabDrivesCfg", "Spherical correction"),
};

// Paired by index with drivesPlusFields and with the edits in `plus`; a change of order in one
// must be made in all three.
const char *const DrivesPlusAttributes[] = {"pulses-per-unit", "max-speed", "backlash",
                                            "acceleration"};

// Returns the untranslated source texts. QT_TRANSLATE_NOOP only marks them for translation, and
// drivesTranslated does the lookup when the lists are filled.
QStringList drivesTexts(const char *const *texts, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QLatin1String(texts[i]);
    return out;
}

// The source text itself is the lookup key, in the context K2TabDrivesCfg, which must match the
// context given in the tables above. A text without a translation comes back unchanged.
QStringList drivesTranslated(const QStringList &texts)
{
    QStringList out;
    for (const QString &text : texts)
        out << K2TabDrivesCfg::tr(text.toLatin1().constData());
    return out;
}

// The pulses per unit as fixed-point text with 10 decimals, trailing zeros trimmed.
QString drivesPulsesText(double pulses)
{
    QString text = QString::number(pulses, 'f', 10);
    truncateValue(text);
    return text;
}

// The extra axis's fields in the order of the Plus row and its attributes.
std::array<double *, 4> drivesPlusFields(axis_plus_cfg_t &record)
{
    // The pointers lead into the caller's record, so writing through them changes the core object
    // directly, and they are valid only as long as that record is.
    return {&record.plus_pulses_per_unit, &record.plus_max_speed, &record.plus_backlash,
            &record.plus_acceleration};
}

QString drivesMaxSpeedName(int row)
{
    return QStringLiteral("max-speed-") + DrivesRowLetters.at(row);
}

} // namespace

QStringList K2TabDrivesCfg::mappingTexts()
{
    return drivesTexts(DrivesMappingTexts, int(sizeof DrivesMappingTexts / sizeof(char *)));
}

QStringList K2TabDrivesCfg::speedProfileTexts()
{
    return drivesTexts(DrivesProfileTexts, int(sizeof DrivesProfileTexts / sizeof(char *)));
}

// The index in this list is saved as "vsetup" and handed to setAxesConfig, so new set-ups belong
// at the end.
QStringList K2TabDrivesCfg::setupNames()
{
    return {QStringLiteral("3 Axes (XYZ)"),        QStringLiteral("Tangential knife (XYZC)"),
            QStringLiteral("Pipe Cutting (XYZA)"), QStringLiteral("4 axes (XYZA)"),
            QStringLiteral("3D plasma (XYAB)"),    QStringLiteral("Jewellery (XYZA_B)"),
            QStringLiteral("Jewellery (XYZ_AB)"),  QStringLiteral("Jewellery (XYZAB)"),
            QStringLiteral("4 axes (XYZ_A)"),      QStringLiteral("4 axes (XYZ_B)")};
}

// The cast gives null when there is no running ZelCNC; init, accept and updateMatrixMotor then
// return without doing anything.
K2TabDrivesCfg::K2TabDrivesCfg(QWidget *parent, ZelCNC *core)
    : KScrolledPage(parent), m_core(core ? core : dynamic_cast<ZelCNC *>(zelcnc))
{
}

SLabel *K2TabDrivesCfg::boldLabel(const QString &text)
{
    auto *label = new SLabel(text, page);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    headers << label;
    return label;
}

// Must run only once per page: it appends to axes, plus, motorAxis and motorInversion, and a
// second run would double those lists and shift no index but leave dead rows behind the first
// eight.
void K2TabDrivesCfg::buildLayout()
{
    auto *outer = new QHBoxLayout(page);
    grid = new QGridLayout;
    outer->addLayout(grid);
    outer->addStretch(1);

    static const char *const Columns[] = {QT_TR_NOOP("Enabled"),      QT_TR_NOOP("Pulses per unit"),
                                          QT_TR_NOOP("Max Speed"),    QT_TR_NOOP("Backlash"),
                                          QT_TR_NOOP("Axes mapping"), QT_TR_NOOP("Speed profile")};
    // Headings start at grid column 1 because column 0 holds the axis letters.
    for (int c = 0; c < 6; ++c)
        grid->addWidget(boldLabel(tr(Columns[c])), 0, c + 1);

    const QStringList mappings = drivesTranslated(mappingTexts());
    const QStringList profiles = drivesTranslated(speedProfileTexts());
    for (int i = 0; i < Axes; ++i) {
        AxisRow row;
        row.letter = new SLabel(DrivesShownLetters.mid(i, 1), page);
        row.enabled = new QCheckBox(page);
        row.pulses = new QLineEdit(page);
        row.maxSpeed = new QLineEdit(page);
        row.backlash = new QLineEdit(page);
        row.mapping = new KomboBox(page);
        row.mapping->addItems(mappings);
        // The eight axes fill grid rows 2 to 9, which leaves row 10 for the Plus row; the rows
        // below are given as fixed numbers, so another axis row would need them all moved.
        const int r = FirstAxisRow + i;
        grid->addWidget(row.letter, r, 0);
        grid->addWidget(row.enabled, r, 1);
        grid->addWidget(row.pulses, r, 2);
        grid->addWidget(row.maxSpeed, r, 3);
        grid->addWidget(row.backlash, r, 4);
        grid->addWidget(row.mapping, r, 5);
        // Rows 0 to 2 keep a null profile, so every loop that touches profile has to start at
        // DrivesFirstProfileRow.
        if (i >= DrivesFirstProfileRow) {
            row.profile = new KomboBox(page);
            row.profile->addItems(profiles);
            grid->addWidget(row.profile, r, 6);
        }
        axes << row;
    }

    grid->addWidget(new SLabel(QStringLiteral("Plus"), page), PlusRow, 0);
    for (int k = 0; k < 4; ++k) {
        auto *edit = new QLineEdit(page);
        // Columns 2 to 5: the first three edits stand under their matching headings, while the
        // fourth, acceleration, stands under "Axes mapping".
        grid->addWidget(edit, PlusRow, k + 2);
        plus << edit;
    }

    grid->addWidget(boldLabel(tr("Machine Axes configuration")), 11, 0, 1, 2);
    setup = new KomboBox(page);
    setup->addItems(setupNames());
    grid->addWidget(setup, 11, 2, 1, 2);
    grid->addWidget(new SLabel(tr("Scan along rotational axis"), page), 12, 0, 1, 2);
    scanRotational = new QCheckBox(page);
    grid->addWidget(scanRotational, 12, 2);

    grid->addWidget(boldLabel(tr("Motor outputs configuration")), 13, 0, 1, 3);
    grid->addWidget(boldLabel(tr("Attach To Axis")), 15, 0);
    grid->addWidget(boldLabel(tr("Inversion")), 16, 0);
    for (int m = 0; m < Motors; ++m) {
        grid->addWidget(new SLabel(tr("Motor") + QStringLiteral(" #%1").arg(m), page), 14, m + 1);
        auto *axis = new KomboBox(page);
        axis->addItems(F::motorAxisNames());
        grid->addWidget(axis, 15, m + 1);
        motorAxis << axis;
        auto *inversion = new QCheckBox(page);
        grid->addWidget(inversion, 16, m + 1);
        motorInversion << inversion;
    }

    grid->addWidget(boldLabel(tr("Servo drivers configuration")), 17, 0, 1, 3);
    grid->addWidget(new SLabel(tr("Servo ON output"), page), ServoRow, 0, 1, 2);
    servoOn = new QSpinBox(page);
    servoOn->setRange(0, LastOutput);
    grid->addWidget(servoOn, ServoRow, 2);
}

void K2TabDrivesCfg::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    if (!built) {
        buildLayout();
        built = true;
    }
    // Runs at every show, so edits that were not accepted are replaced wherever the profile
    // supplies a value. It has to follow the setting of `built`, without which init returns at
    // once.
    init();
}

void K2TabDrivesCfg::init()
{
    if (!m_core || !built)
        return;
    ZelCNC &cnc = *m_core;
    const ZelSettingsReader reader(cnc);

    if (const KXmlItem *mapping = reader.item(QStringLiteral("cnc-controller-axes-mapping"))) {
        // Only x to c come from the item; the mappings of u and v are left as they are in both the
        // list and the core.
        for (int i = 0; i < DrivesStoredMappings; ++i) {
            const int code = F::mappingCode(mapping->attribute(DrivesRowLetters.mid(i, 1)));
            axes.at(i).mapping->setCurrentIndex(code);
            cnc.axis_mapping[size_t(i)] = code;
        }
    } else {
        // Without the item each row takes the mapping with its own number, so row 0 gets X and row
        // 3 gets A1.
        for (int i = 0; i < Axes; ++i) {
            axes.at(i).mapping->setCurrentIndex(i);
            cnc.axis_mapping[size_t(i)] = i;
        }
    }

    for (int i = 0; i < Axes; ++i) {
        double pulses = 0;
        // With no pulses value to read, the axis keeps its current dimension and its field is not
        // changed.
        if (!F::readPulses(reader, i, pulses))
            continue;
        cnc.setDimension(i, pulses);
        axes.at(i).pulses->setText(drivesPulsesText(pulses));
    }

    if (const KXmlItem *drivers = reader.item(QStringLiteral("cnc-drivers-cfg"))) {
        int output = 0;
        if (ZelSettingsReader::decimal(drivers->attribute(QStringLiteral("servo-on-out")),
                                       output)) {
            // The spin box limits the value to 0 to LastOutput, and reading it back gives the core
            // the limited number: 200 in the profile becomes 159 in both.
            servoOn->setValue(output);
            cnc.servo_on_output = servoOn->value();
        }
        int number = 0;
        // A missing or unreadable number counts as the first set-up, "3 Axes (XYZ)".
        if (!ZelSettingsReader::decimal(drivers->attribute(QStringLiteral("vsetup")), number))
            number = 0;
        if (number >= 0 && number < setup->count())
            setup->setCurrentIndex(number);
        cnc.setAxesConfig(number);
        scanRotational->setChecked(T::isYes(drivers->attribute(QStringLiteral("scan-rotational"))));
        cnc.scan_rotational = scanRotational->isChecked();
    }

    if (const KXmlItem *extra =
            reader.item(QStringLiteral("cnc-controller-axes-plus0-configuration"))) {
        const std::array<double *, 4> fields = drivesPlusFields(cnc.axes_plus[0]);
        for (int k = 0; k < 4; ++k) {
            const QString text = extra->attribute(QLatin1String(DrivesPlusAttributes[k]));
            double number = 0;
            if (!ZelSettingsReader::real(text, number))
                continue;
            // The field shows the profile's own text rather than a reformatted number, so an
            // accept without edits writes back the same text.
            plus.at(k)->setText(text);
            *fields[k] = number;
        }
    }

    // The enable mask follows the boxes as the loader sets it, so a show leaves the axes the
    // profile gives.
    int enabledMask = 255;
    if (KXmlItem *config = reader.item(QStringLiteral("cnc-controller-axes-configuration"))) {
        const int mask = ZelSettingsReader::axisLetters(config->TextValue, DrivesRowLetters);
        enabledMask = mask;
        for (int i = 0; i < Axes; ++i) {
            const AxisRow &row = axes.at(i);
            // Bit i of the mask belongs to row i, the same numbering accept uses when it builds
            // the mask.
            row.enabled->setChecked(mask & (1 << i));
            const QString text = config->attribute(drivesMaxSpeedName(i));
            double speed = 0;
            if (ZelSettingsReader::real(text, speed)) {
                cnc.axis_max_speed[size_t(i)] = speed;
                row.maxSpeed->setText(text);
            } else {
                // No usable speed in the profile: the value comes from the core's variable 7041
                // plus the row, so 7044 for A. It is also written into the item, so that the next
                // load finds a number there.
                speed = cnc.getFVariable(7041 + i);
                cnc.axis_max_speed[size_t(i)] = speed;
                row.maxSpeed->setText(printCoordinate(speed));
                cnc.setItemAttribute(QStringLiteral("cnc-controller-axes-configuration"),
                                     drivesMaxSpeedName(i), row.maxSpeed->text());
            }
        }
    } else {
        // With no configuration item all eight axes count as enabled, in agreement with the
        // starting mask of 255. The speeds come from the core's variables and are not put into the
        // profile here.
        for (int i = 0; i < Axes; ++i) {
            const AxisRow &row = axes.at(i);
            row.enabled->setChecked(true);
            const double speed = cnc.getFVariable(7041 + i);
            cnc.axis_max_speed[size_t(i)] = speed;
            row.maxSpeed->setText(printCoordinate(speed));
            qDebug() << "++INITIAL-MAX-SPEED:" << i << row.maxSpeed->text() << speed;
        }
    }
    cnc.axes_configuration_mask = enabledMask;
    // Bit 8 is carried over and the low eight bits are replaced: an old value of 0x107 with a new
    // mask of 0x0F gives 0x10F.
    cnc.configuredAxesMask = (cnc.configuredAxesMask & 0x100) | enabledMask;

    for (int m = 0; m < Motors; ++m) {
        const KXmlItem *motor = reader.item(ZelSettingsReader::indexed("cnc-matrix-motor-%d", m));
        if (motor) {
            motorAxis.at(m)->setCurrentIndex(F::motorAxisCode(motor->TextValue));
            motorInversion.at(m)->setChecked(F::motorInverted(motor->TextValue));
            continue;
        }
        // A motor the profile names no axis for shows the axis it drives now, so the first
        // save stores that axis rather than sending every such motor to X.
        const int byte = cnc.motor_matrix[size_t(m)];
        // The low four bits are the axis code and the bit worth 16 is the inversion, as writeMotor
        // packs them: 19 is code 3, inverted. A code beyond the list selects entry 0, since there
        // is nothing to show for it.
        const int code = byte & 0x0F;
        motorAxis.at(m)->setCurrentIndex(code < motorAxis.at(m)->count() ? code : 0);
        motorInversion.at(m)->setChecked((byte & 16) != 0);
    }

    const KXmlItem *lash = reader.item(QStringLiteral("cnc-back-lash-compensation"));
    for (int i = 0; i < Axes; ++i) {
        double number = 0;
        // Without the item every axis gets a backlash of 0. The field shows the number as read,
        // while the core receives what backlashDriven makes of it.
        if (lash)
            number = F::backlashNumber(lash->attribute(ZelSettingsReader::indexed("a%d", i)));
        axes.at(i).backlash->setText(printCoordinate(number));
        cnc.backlash[size_t(i)] = F::backlashDriven(number);
    }

    static const char *const Lettered[] = {"cnc-kinematics-a", "cnc-kinematics-b",
                                           "cnc-kinematics-c"};
    for (int i = DrivesFirstProfileRow; i < Axes; ++i) {
        // Rows 3 to 5 also have a lettered item name, so row 4 passes "cnc-kinematics-b"; u and v
        // have none and pass an empty name. Accept removes the lettered items and stores under the
        // numbered names.
        const QString fallback =
            i <= 5 ? QLatin1String(Lettered[i - DrivesFirstProfileRow]) : QString();
        const KXmlItem *kinematics =
            reader.item(ZelSettingsReader::indexed("cnc-kinematics-%d", i), fallback);
        if (!kinematics)
            continue;
        const int option = iround(kinematics->Value);
        if (option >= 0 && option < axes.at(i).profile->count())
            axes.at(i).profile->setCurrentIndex(option);
        cnc.axis_kinematics[size_t(i)] = option;
    }

    cnc.updateK4Display();
    // Has to come after the motor loop above, because it rewrites the motor bytes from the
    // controls that loop has just set. With false nothing goes to the board.
    updateMatrixMotor(false);
}

void K2TabDrivesCfg::writeMotor(int m)
{
    // Relies on updateMatrixMotor having checked m_core and `built`. Item and byte are made from
    // the same two controls, so they cannot disagree; code 2 with inversion gives the byte 18.
    const int code = motorAxis.at(m)->currentIndex();
    const bool inverted = motorInversion.at(m)->isChecked();
    m_core->addItem(ZelSettingsReader::indexed("cnc-matrix-motor-%d", m),
                    F::motorText(code, inverted));
    m_core->motor_matrix[size_t(m)] = quint8((inverted ? 16 : 0) + code);
}

void K2TabDrivesCfg::updateMatrixMotor(bool send)
{
    if (!m_core || !built)
        return;
    for (int m = 0; m < Motors; ++m) {
        // The item test keeps a mere show from creating items for motors the profile does not
        // name.
        if (send || m_core->getItem(ZelSettingsReader::indexed("cnc-matrix-motor-%d", m)))
            writeMotor(m);
    }
    if (!send)
        return;
    unsigned short values[Motors];
    // Copied only after the loop above has renewed all eight bytes, so the board gets the current
    // controls.
    for (int m = 0; m < Motors; ++m)
        values[m] = m_core->motor_matrix[size_t(m)];
    m_core->setZelSlaveVariables(2, 112, 255, values);
}

void K2TabDrivesCfg::accept()
{
    // A page that was never shown has no controls to read, and a hidden one leaves the profile and
    // the board alone.
    if (!m_core || !built || !isVisible())
        return;
    ZelCNC &cnc = *m_core;

    // The row's own pulses item stays whatever its text: a text that is not a number must not
    // send the next load to a fallback.
    static const char *const OlderPrefixes[] = {
        "cnc-dimension-step-", "cnc-dimension-e-gears-ratio-", "cnc-pulses-per-unit-"};
    for (int i = 0; i < Axes; ++i) {
        for (const char *prefix : OlderPrefixes) {
            const QString base = QLatin1String(prefix);
            // For row 3 this removes "cnc-dimension-step-3" and "cnc-dimension-step-a", but of the
            // pulses items only "cnc-pulses-per-unit-a"; the numbered one is the name written
            // further down.
            if (base != QLatin1String("cnc-pulses-per-unit-"))
                cnc.removeItem(base + QString::number(i));
            cnc.removeItem(base + DrivesRowLetters.at(i));
        }
    }
    cnc.removeItem(QStringLiteral("cnc-dimension-linear-step"));
    cnc.removeItem(QStringLiteral("cnc-dimension-angular-step"));

    if (KXmlItem *extra =
            cnc.addItem(QStringLiteral("cnc-controller-axes-plus0-configuration"), 0.0)) {
        const std::array<double *, 4> fields = drivesPlusFields(cnc.axes_plus[0]);
        for (int k = 0; k < 4; ++k) {
            double number = 0;
            // Text that is not a number is skipped on its own: the attribute and the core keep
            // their earlier value and the other fields are still saved.
            if (!ZelSettingsReader::real(plus.at(k)->text(), number))
                continue;
            extra->setAttribute(QLatin1String(DrivesPlusAttributes[k]), plus.at(k)->text());
            *fields[k] = number;
        }
    }

    if (KXmlItem *drivers = cnc.addItem(QStringLiteral("cnc-drivers-cfg"), 0.0)) {
        drivers->setAttribute(QStringLiteral("servo-on-out"), servoOn->value());
        cnc.servo_on_output = servoOn->value();
        drivers->setAttribute(QStringLiteral("scan-rotational"),
                              T::yesNo(scanRotational->isChecked()));
        cnc.scan_rotational = scanRotational->isChecked();
        drivers->setAttribute(QStringLiteral("vsetup"), setup->currentIndex());
    }
    cnc.setAxesConfig(setup->currentIndex());

    // Removed first, so the new item holds nothing but the six attributes written below.
    cnc.removeItem(QStringLiteral("cnc-controller-axes-mapping"));
    if (KXmlItem *mapping = cnc.addItem(QStringLiteral("cnc-controller-axes-mapping"), 0.0)) {
        for (int i = 0; i < DrivesStoredMappings; ++i) {
            // A list with nothing selected reports -1; raising it to 0 keeps the lookup in
            // mappingNames within range.
            const int code = qMax(0, axes.at(i).mapping->currentIndex());
            mapping->setAttribute(DrivesRowLetters.mid(i, 1), F::mappingNames().at(code));
            cnc.axis_mapping[size_t(i)] = code;
        }
    }

    cnc.removeItem(QStringLiteral("cnc-kinematics-a"));
    cnc.removeItem(QStringLiteral("cnc-kinematics-b"));
    cnc.removeItem(QStringLiteral("cnc-kinematics-c"));

    // The letters for the profile and the mask for the core grow in the same loop and so always
    // agree: X, Y, Z and A enabled give "xyza" and 1 + 2 + 4 + 8 = 15.
    QString letters;
    int mask = 0;
    for (int i = 0; i < Axes; ++i) {
        if (axes.at(i).enabled->isChecked()) {
            letters += DrivesRowLetters.at(i);
            mask |= 1 << i;
        }
    }
    cnc.axes_configuration_mask = mask;
    // The planning reads the configured axes; w (bit 8) is not among the eight.
    cnc.configuredAxesMask = (cnc.configuredAxesMask & 0x100) | mask;
    if (KXmlItem *config =
            cnc.addItem(QStringLiteral("cnc-controller-axes-configuration"), letters)) {
        for (int i = 0; i < Axes; ++i) {
            double speed = 0;
            // An unreadable speed leaves both the stored attribute and the core's speed for this
            // axis as they were.
            if (!ZelSettingsReader::real(axes.at(i).maxSpeed->text(), speed))
                continue;
            cnc.axis_max_speed[size_t(i)] = speed;
            config->setAttribute(drivesMaxSpeedName(i), axes.at(i).maxSpeed->text());
        }
    }

    for (int i = 0; i < Axes; ++i) {
        double pulses = 0;
        if (!ZelSettingsReader::real(axes.at(i).pulses->text(), pulses))
            continue;
        // Stored as typed; 0 drives as 1, as the loader reads it.
        cnc.addItem(ZelSettingsReader::indexed("cnc-pulses-per-unit-%d", i), pulses);
        cnc.setDimension(i, F::pulsesOrOne(pulses));
    }

    if (KXmlItem *lash = cnc.addItem(QStringLiteral("cnc-back-lash-compensation"), 0.0)) {
        for (int i = 0; i < Axes; ++i) {
            const QString text = axes.at(i).backlash->text();
            // Unlike the speeds, the text is stored as typed even when it is not a number; the
            // core then works from 0.
            lash->setAttribute(ZelSettingsReader::indexed("a%d", i), text);
            double number = 0;
            if (!ZelSettingsReader::real(text, number))
                number = 0;
            cnc.backlash[size_t(i)] = F::backlashDriven(number);
        }
    }

    for (int i = DrivesFirstProfileRow; i < Axes; ++i) {
        const int option = qMax(0, axes.at(i).profile->currentIndex());
        const QString name = ZelSettingsReader::indexed("cnc-kinematics-%d", i);
        // An existing item gets the new value in place; one is added only when the row has none.
        if (KXmlItem *kinematics = cnc.getItem(name))
            kinematics->setValue(option);
        else
            cnc.addItem(name, double(option));
        cnc.axis_kinematics[size_t(i)] = option;
    }

    // Sends the motor bytes, and creates the items for motors that had none.
    updateMatrixMotor(true);

    // These calls take no arguments, so what they pass on must already be in the core object; a
    // new setting has to be stored above this point to be included.
    cnc.sendBacklashData();
    cnc.updateK4Display();
    cnc.setCoreConfig();
    cnc.sendQX15Config();
    cnc.updateAxisPlusCfg();
}
