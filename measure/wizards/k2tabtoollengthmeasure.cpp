/*
 * Builds tool length measuring macros as text from the controls of a settings page, keeps those
 * controls in the profile and hands the sensor settings to the core. Each show runs init, which
 * fills the controls from the items that accept wrote. generate picks one of three macros for the
 * preview; the standard and V2 ones share macroStart and macroEnd, which save the position, travel
 * to the setter and return. saveMacro writes the preview to a file, while generateM425 writes its
 * macro directly. The macro lines rely on variables: #100 and #101 come from speedLines, #5471 to
 * #5476 from accept.
 */
#include <measure/wizards/k2tabtoollengthmeasure.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <machine/macrofilewriter.h>
#include <measure/macrogen/macronamelist.h>
#include <measure/macrogen/macrotext.h>
#include <measure/macrogen/popupmessageitem.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <screen/swidget.h>

#include <QCheckBox>
#include <QDebug>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTextEdit>

namespace
{

// The axis letters of the setter position items' second name form, and of the stored axes.
const char ToolSetterAxes[] = "xyzabc";
// The first of six consecutive variables in the order of ToolSetterAxes: X is #5471, Z #5473 and C
// #5476. The macro texts spell these numbers out, so they must change with it.
constexpr int ToolSetterVariable = 5471;
constexpr int SensorCorrectionVariable = 5913;
// The largest part of a macro file the preview loads.
constexpr qint64 ToolLengthPreviewBytes = 32000;

const char SensorNumberItem[] = "cnc-tool-length-sensor-number";
const char SensorInversionItem[] = "cnc-tool-length-sensor-inversion";
const char SensorCorrectionItem[] = "cnc-gvariable-5913";
const char SetterPositionItem[] = "cnc-tool-length-sensor-position-";
const char MacroSettingsItem[] = "cnc-macro-tool-length-sensor";
const char OldMacroSettingsItem[] = "cnc-tool-length-sensor";

ZelCNC *toolLengthCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

QString joinedCrLf(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// Boxes X, Y and B ticked give "xyb". The null test is for Z in moveTo, for which buildLayout
// makes no box.
QString axisLetters(QCheckBox *const boxes[6])
{
    QString letters;
    for (int i = 0; i < 6; ++i)
        if (boxes[i] && boxes[i]->isChecked())
            letters += QLatin1Char(ToolSetterAxes[i]);
    return letters;
}

// The reverse of axisLetters. An empty text is taken as nothing stored and leaves the boxes as
// they are; otherwise a box whose letter is absent is unticked.
void tickAxes(QCheckBox *const boxes[6], const QString &letters)
{
    if (letters.isEmpty())
        return;
    for (int i = 0; i < 6; ++i)
        if (boxes[i])
            boxes[i]->setChecked(letters.contains(QLatin1Char(ToolSetterAxes[i])));
}

// "%6.1f" of the field's number, or `fallback` when it holds none.
QString feedOr(const QLineEdit *field, const QString &fallback)
{
    // The number is rounded to one decimal and padded to six characters: 30 gives "30.0" after two
    // spaces, 1234.56 gives "1234.6".
    double value = 0;
    return MacroText::readsAsNumber(field->text(), &value) ? QString::asprintf("%6.1f", value)
                                                           : fallback;
}

QHBoxLayout *rowOf(QGridLayout *grid, int row)
{
    auto *line = new QHBoxLayout;
    grid->addLayout(line, row, 0, 1, 2);
    return line;
}

} // namespace

// Makes just the scroll area and the empty page, which setWidget hands to the scroll area. The
// controls follow in buildLayout, so init, accept and the generating methods test built first.
K2TabToolLengthMeasure::K2TabToolLengthMeasure(QWidget *parent) : NWidget(parent)
{
    scrollArea = new QScrollArea(this);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setWidgetResizable(true);
    page = new NWidget(scrollArea);
    scrollArea->setWidget(page);
}

void K2TabToolLengthMeasure::buildLayout()
{
    auto *grid = new QGridLayout(page);
    const auto label = [this](const QString &text, int width = 0) {
        auto *l = new SLabel(text, page);
        if (width > 0)
            l->setFixedWidth(width);
        return l;
    };
    const auto lineEdit = [this](int width = 0) {
        auto *field = new QLineEdit(page);
        if (width > 0)
            field->setFixedWidth(width);
        return field;
    };

    grid->addWidget(label(tr("Fake procedure")), 0, 0);
    auto *row0 = new QHBoxLayout;
    fake = new QCheckBox(page);
    row0->addWidget(fake);
    row0->addStretch(1);
    row0->addWidget(label(QStringLiteral("V2")));
    v2 = new QCheckBox(page);
    row0->addWidget(v2);
    grid->addLayout(row0, 0, 1);

    QHBoxLayout *row1 = rowOf(grid, 1);
    row1->addWidget(label(tr("Move to Tool Setter")));
    moveMode = new KomboBox(page);
    moveMode->addItem(QStringLiteral("Move to the Top, then Tool Setter XY"));
    moveMode->addItem(QStringLiteral("Direct Move to Tool Setter XY"));
    moveMode->setFixedWidth(300);
    row1->addWidget(moveMode);
    row1->addStretch(1);

    grid->addWidget(label(tr("Speed XY")), 2, 0);
    speedXY = lineEdit();
    grid->addWidget(speedXY, 2, 1);
    grid->addWidget(label(tr("Speed Z")), 3, 0);
    speedZ = lineEdit();
    grid->addWidget(speedZ, 3, 1);
    grid->addWidget(label(tr("Speed Slow")), 4, 0);
    speedSlow = lineEdit();
    grid->addWidget(speedSlow, 4, 1);

    grid->addWidget(label(tr("Tool comes back to initial position for axes")), 5, 0);
    auto *row5 = new QHBoxLayout;
    for (int i = 0; i < 6; ++i) {
        backTo[i] = new QCheckBox(QString(QLatin1Char(ToolSetterAxes[i])).toUpper(), page);
        row5->addWidget(backTo[i]);
    }
    row5->addStretch(1);
    grid->addLayout(row5, 5, 1);

    grid->addWidget(label(tr("Tool Setter Position")), 6, 0);
    for (int row = 0; row < 3; ++row) {
        auto *line = new QHBoxLayout;
        for (const int axis : {row, row + 3}) {
            const QString letter = QString(QLatin1Char(ToolSetterAxes[axis])).toUpper();
            // Z gets a plain label in place of a box, so moveTo[2] is not assigned here and code
            // that loops over moveTo must skip it.
            if (axis == 2) {
                line->addWidget(label(letter, 34));
            } else {
                moveTo[axis] = new QCheckBox(letter, page);
                line->addWidget(moveTo[axis]);
            }
            position[axis] = lineEdit(80);
            line->addWidget(position[axis]);
        }
        line->addStretch(1);
        grid->addLayout(line, 6 + row, 1);
    }

    QHBoxLayout *row9 = rowOf(grid, 9);
    row9->addWidget(label(tr("Tool Length Sensor correction")));
    correction = lineEdit();
    row9->addWidget(correction);
    row9->addStretch(1);

    QHBoxLayout *row10 = rowOf(grid, 10);
    row10->addWidget(label(tr("Sensor number/type")));
    sensorNumber = new QSpinBox(page);
    sensorNumber->setRange(0, 159);
    row10->addWidget(sensorNumber);
    // The order of the entries matters: the index is stored as the inversion, and index 1
    // (normally closed) puts L0 instead of L1 into the macros.
    contactType = new KomboBox(page);
    contactType->addItem(tr("Normally opened"));
    contactType->addItem(tr("Normally closed"));
    contactType->setFixedWidth(180);
    row10->addWidget(contactType);
    row10->addStretch(1);

    const QString toolLengthTip = tr("Approximate Tool length should be set in parameter #20");
    QHBoxLayout *row11 = rowOf(grid, 11);
    SLabel *loweringLabel = label(tr("Fast Lowering Enable"), 150);
    loweringLabel->setToolTip(toolLengthTip);
    row11->addWidget(loweringLabel);
    fastLowering = new QCheckBox(page);
    fastLowering->setToolTip(tr("Approximate Tool Length should be set in parameter #20"));
    row11->addWidget(fastLowering);
    SLabel *distanceLabel = label(tr("Spindle-Sensor Max Distance"));
    distanceLabel->setToolTip(toolLengthTip);
    row11->addWidget(distanceLabel);
    maxDistance = lineEdit(100);
    maxDistance->setToolTip(toolLengthTip);
    row11->addWidget(maxDistance);
    row11->addStretch(1);

    QHBoxLayout *row12 = rowOf(grid, 12);
    row12->addWidget(label(tr("Double Tap, Rebound, Speed"), 200));
    doubleTap = new QCheckBox(page);
    row12->addWidget(doubleTap);
    rebound = lineEdit(100);
    row12->addWidget(rebound);
    speedSlow2 = lineEdit(100);
    row12->addWidget(speedSlow2);
    row12->addStretch(1);

    QHBoxLayout *row13 = rowOf(grid, 13);
    row13->addWidget(label(tr("Tool Measure Offset along axis")));
    offsetAxis = new KomboBox(page);
    offsetAxis->addItem(QStringLiteral("X"));
    offsetAxis->addItem(QStringLiteral("Y"));
    offsetAxis->setFixedWidth(100);
    row13->addWidget(offsetAxis);
    row13->addStretch(1);

    const QString toolNumberTip = tr("Tool number should be initialized in parameter #21");
    SLabel *toolChangeLabel = label(tr("Change tool before tool length measure"));
    toolChangeLabel->setToolTip(toolNumberTip);
    grid->addWidget(toolChangeLabel, 14, 0);
    toolChange = new QCheckBox(page);
    toolChange->setToolTip(toolNumberTip);
    grid->addWidget(toolChange, 14, 1);

    QHBoxLayout *row15 = rowOf(grid, 15);
    row15->addWidget(label(tr("Macro header"), 150));
    header = lineEdit();
    row15->addWidget(header, 1);
    QHBoxLayout *row16 = rowOf(grid, 16);
    row16->addWidget(label(tr("Macro footer"), 150));
    footer = lineEdit();
    row16->addWidget(footer, 1);

    grid->addWidget(label(tr("Macro filename")), 17, 0);
    macroName = new KomboBox(page);
    macroName->setEditable(true);
    macroName->setFixedWidth(150);
    macroName->setToolTip(tr("default name is M421"));
    grid->addWidget(macroName, 17, 1);

    const auto button = [this](const QString &text) {
        auto *b = new QPushButton(text, page);
        b->setFixedSize(200, 32);
        return b;
    };
    generateButton = button(tr("Generate Macro"));
    grid->addWidget(generateButton, 18, 0);
    saveButton = button(tr("Save macro"));
    grid->addWidget(saveButton, 18, 1);
    generateM425Button = button(tr("Generate Macro M425"));
    generateM425Button->setToolTip(tr("Generate macro M425 to move Spindle to XY position of a "
                                      "Tool Length Sensor (Stay above a Tool Length Sensor)"));
    grid->addWidget(generateM425Button, 19, 0);

    SLabel *previewLabel = label(tr("Macro preview"));
    previewLabel->setWordWrap(true);
    grid->addWidget(previewLabel, 0, 2);
    preview = SWidget::makePreview(page);
    grid->addWidget(preview, 1, 2, 20, 1);
    grid->setRowStretch(21, 1);
    grid->setColumnStretch(2, 1);

    connect(generateButton, &QPushButton::pressed, this, &K2TabToolLengthMeasure::generate);
    connect(generateM425Button, &QPushButton::pressed, this, &K2TabToolLengthMeasure::generateM425);
    connect(saveButton, &QPushButton::pressed, this, &K2TabToolLengthMeasure::saveMacro);
    // These two connections keep tool change and fast lowering from being ticked together, also
    // when init ticks fast lowering from the profile.
    connect(toolChange, &QCheckBox::stateChanged, this, &K2TabToolLengthMeasure::checkToolChange);
    connect(fastLowering, &QCheckBox::stateChanged, this, &K2TabToolLengthMeasure::checkLowering);
}

// The controls are made once, but init runs on each show, so reopening the page brings stored
// values back over unsaved edits.
void K2TabToolLengthMeasure::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    if (!built) {
        built = true;
        buildLayout();
    }
    init();
}

void K2TabToolLengthMeasure::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    scrollArea->setFixedSize(width(), height());
}

// Loads the separate sensor and position items first, then the attributes of the settings item. It
// also passes the sensor settings and the correction on to the core, so showing the page affects
// more than its controls.
void K2TabToolLengthMeasure::init()
{
    ZelCNC *cnc = toolLengthCore();
    if (!built || !cnc)
        return;
    if (KXmlItem *item = cnc->getItem(QLatin1String(SensorInversionItem))) {
        const int inversion = iround(item->Value);
        contactType->setCurrentIndex(inversion);
        cnc->tool_sensor_inversion = inversion;
    }
    if (KXmlItem *item = cnc->getItem(QLatin1String(SensorCorrectionItem))) {
        correction->setText(MacroText::shortNumber(item->Value));
        cnc->setGVariable(SensorCorrectionVariable, item->Value);
    }
    if (KXmlItem *item = cnc->getItem(QLatin1String(SensorNumberItem))) {
        const int number = iround(item->Value);
        sensorNumber->setValue(number);
        cnc->tool_sensor_number = number;
        // A show of the page must not restart the board's set-up under a running job.
        if (cnc->workStatus() == 0)
            cnc->configure1(1000);
    }
    // For X the name ending in 0 is tried first, then the one ending in x. This loop fills the
    // fields; the variables #5471 to #5476 are set by accept.
    for (int i = 0; i < 6; ++i) {
        KXmlItem *item = cnc->getItem(QLatin1String(SetterPositionItem) + QString::number(i));
        if (!item)
            item = cnc->getItem(QLatin1String(SetterPositionItem) + QLatin1Char(ToolSetterAxes[i]));
        if (item)
            position[i]->setText(MacroText::shortNumber(item->Value));
    }

    KXmlItem *item = cnc->getItem(QLatin1String(MacroSettingsItem));
    if (!item)
        item = cnc->getItem(QLatin1String(OldMacroSettingsItem));
    if (!item) {
        // A profile that never stored this page (the factory profile) still offers the default
        // macro name, so that Generate and Save have a file to write.
        if (macroName->count() == 0) {
            macroName->addItem(QLatin1String(DefaultMacroName));
            macroName->setCurrentIndex(0);
        }
        return;
    }
    const auto text = [item](const char *name) { return item->attribute(QLatin1String(name)); };
    // An empty attribute leaves the field as it is. The header, footer and sensor distance are set
    // directly instead, so an empty value clears them.
    const auto fillWhenStored = [&text](QLineEdit *field, const char *name) {
        const QString stored = text(name);
        if (!stored.isEmpty())
            field->setText(stored);
    };
    // The flags come in two notations, "yes" and "1", which must match what yesNo and oneZero
    // write in accept. Other text unticks the box.
    fake->setChecked(text("fake") == QLatin1String("yes"));
    doubleTap->setChecked(text("doubletap") == QLatin1String("yes"));
    v2->setChecked(text("v2") == QLatin1String("1"));
    moveMode->setCurrentIndex(text("m2s") == QLatin1String("1") ? 1 : 0);
    header->setText(text("header"));
    footer->setText(text("footer"));
    fillWhenStored(speedXY, "speed-xy");
    fillWhenStored(speedZ, "speed-z");
    fillWhenStored(speedSlow, "speed-slow");
    fillWhenStored(speedSlow2, "speed-slow2");
    fillWhenStored(rebound, "rebound");
    tickAxes(moveTo, text("move-to-axes"));
    tickAxes(backTo, text("back-to-axes"));
    fastLowering->setChecked(text("fast-lowering") == QLatin1String("1"));
    maxDistance->setText(text("spindle-sensor-distance"));
    bool ok = false;
    const int axis = text("offset-axis").toInt(&ok, 10);
    if (ok && axis >= 0 && axis < offsetAxis->count())
        offsetAxis->setCurrentIndex(axis);

    const QStringList names =
        MacroNameList({QLatin1String(DefaultMacroName)}).names(text("macros"));
    // init runs on each show, so the old entries must go first or the names would pile up.
    macroName->clear();
    macroName->addItems(names);
    // The index counts in names. With two names, 1 selects the second, 2 clears the selection, and
    // a negative or unreadable text selects the default name.
    const int chosen = text("macro").toInt(&ok, 10);
    if (ok && chosen >= 0)
        macroName->setCurrentIndex(chosen < names.size() ? chosen : -1);
    else
        macroName->setCurrentIndex(names.indexOf(QLatin1String(DefaultMacroName)));
}

// Stores the controls and passes sensor, correction and positions to the core as well. Those parts
// are done before the settings item is requested, so they stay if that request fails.
void K2TabToolLengthMeasure::accept()
{
    ZelCNC *cnc = toolLengthCore();
    if (!built || !isVisible() || !cnc)
        return;
    cnc->addItem(QLatin1String(SensorNumberItem), sensorNumber->value());
    cnc->tool_sensor_number = sensorNumber->value();
    cnc->addItem(QLatin1String(SensorInversionItem), contactType->currentIndex());
    cnc->tool_sensor_inversion = contactType->currentIndex();
    cnc->configure1(1000);

    double value = 0;
    // A correction that is empty or not a number is stored as 0, both in the item and in #5913,
    // which the V2 macro reads.
    if (!MacroText::readsAsNumber(correction->text().simplified(), &value))
        value = 0;
    cnc->addItem(QLatin1String(SensorCorrectionItem), value);
    cnc->setGVariable(SensorCorrectionVariable, value);

    for (int i = 0; i < 6; ++i) {
        const QString digitName = QLatin1String(SetterPositionItem) + QString::number(i);
        // Both name forms are removed before the new value is added; otherwise an old letter item
        // would refill, at the next init, a field that the user has emptied. An emptied field
        // leaves no item, and its variable is not touched. For Y with 120.5 the item's name ends
        // in 1 and #5472 becomes 120.5.
        cnc->removeItem(digitName);
        cnc->removeItem(QLatin1String(SetterPositionItem) + QLatin1Char(ToolSetterAxes[i]));
        if (MacroText::readsAsNumber(position[i]->text(), &value)) {
            cnc->addItem(digitName, value);
            cnc->setGVariable(ToolSetterVariable + i, value);
        }
    }

    KXmlItem *item = cnc->addItem(QLatin1String(MacroSettingsItem), 0.0);
    if (!item)
        return;
    const auto set = [item](const char *attribute, const QString &text) {
        item->setAttribute(QLatin1String(attribute), text);
    };
    const auto yesNo = [](const QCheckBox *box) {
        return box->isChecked() ? QStringLiteral("yes") : QStringLiteral("no");
    };
    const auto oneZero = [](const QCheckBox *box) {
        return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    };
    set("m2s", QString::number(moveMode->currentIndex()));
    set("v2", oneZero(v2));
    set("header", header->text().simplified());
    set("footer", footer->text().simplified());
    set("speed-xy", speedXY->text());
    set("speed-z", speedZ->text());
    set("speed-slow", speedSlow->text());
    set("speed-slow2", speedSlow2->text());
    set("rebound", rebound->text().simplified());
    set("fake", yesNo(fake));
    set("doubletap", yesNo(doubleTap));
    set("back-to-axes", axisLetters(backTo));
    set("move-to-axes", axisLetters(moveTo));
    set("fast-lowering", oneZero(fastLowering));
    set("spindle-sensor-distance", maxDistance->text());
    set("offset-axis", QString::number(offsetAxis->currentIndex()));
    QStringList entries;
    for (int i = 0; i < macroName->count(); ++i)
        entries << macroName->itemText(i);
    set("macros",
        MacroNameList({QLatin1String(DefaultMacroName)}).encode(entries, macroName->currentText()));
    set("macro", QString::number(macroName->currentIndex()));
}

// Unticking the other box fires its own slot, which finds it unticked and stops, so the two slots
// do not call each other endlessly.
void K2TabToolLengthMeasure::checkLowering()
{
    if (fastLowering->isChecked())
        toolChange->setChecked(false);
}

void K2TabToolLengthMeasure::checkToolChange()
{
    if (toolChange->isChecked())
        fastLowering->setChecked(false);
}

// Defines the feeds that later moves name as F#100 for Z and F#101 for XY, so these lines must
// precede those moves. 1500 in the Z field gives "#100=1500.0 (Speed Z)"; an empty field gives the
// fixed 1000, or 3000 for XY.
QStringList K2TabToolLengthMeasure::speedLines() const
{
    const auto speedLine = [](const QLineEdit *field, const char *set, const char *fallback) {
        double value = 0;
        return MacroText::readsAsNumber(field->text(), &value) ? QString::asprintf(set, value)
                                                               : QLatin1String(fallback);
    };
    return {speedLine(speedZ, "#100=%6.1f (Speed Z)", "#100=1000 (SpeedZ)"),
            speedLine(speedXY, "#101=%6.1f (Speed XY)", "#101=3000 (SpeedZ)")};
}

// Z is saved whether or not its box is ticked, because macroEnd lifts back to the saved height in
// the direct mode. With X and Y ticked the line begins "G28.2 X0 Y0 Z0".
QString K2TabToolLengthMeasure::saveLine() const
{
    QString line = QStringLiteral("G28.2");
    const char *const words[] = {" X0", " Y0", " Z0", " A0", " B0", " C0"};
    for (int i = 0; i < 6; ++i)
        if (i == 2 || backTo[i]->isChecked())
            line += QLatin1String(words[i]);
    return line + QStringLiteral("(save current position into Register1.Z)");
}

// An axis whose box is unticked is left out of the move. With both ticked and offset axis X the
// line holds X[#5471+#5479] Y[#5472]; with Y it holds X[#5471] Y[#5472+#5479]. An empty choice
// counts as X.
QString K2TabToolLengthMeasure::setterMoveLine() const
{
    const bool offsetY = offsetAxis->currentIndex() == 1;
    QString line = QStringLiteral("G90 G53 G0");
    if (moveTo[0]->isChecked())
        line += offsetY ? QStringLiteral(" X[#5471]") : QStringLiteral(" X[#5471+#5479]");
    if (moveTo[1]->isChecked())
        line += offsetY ? QStringLiteral(" Y[#5472+#5479]") : QStringLiteral(" Y[#5472]");
    return line + QStringLiteral(" F#101 (Move to Tool Sensor Position)");
}

// Not const, because an unreadable rebound is also replaced in the field, so the user sees the 1
// that the macro uses and accept can store it.
double K2TabToolLengthMeasure::reboundValue()
{
    double value = 0;
    if (MacroText::readsAsNumber(rebound->text(), &value))
        return value;
    rebound->setText(QStringLiteral("1"));
    return 1;
}

// The common opening of the standard and V2 macros. The order matters: the unit is stored in #899
// before it is switched, the feeds are set before the moves that use them, and the position is
// saved before the lift, since a later save would record the lifted height.
QStringList K2TabToolLengthMeasure::macroStart() const
{
    ZelCNC *cnc = toolLengthCore();
    const bool topFirst = moveMode->currentIndex() == 0;
    const int level = contactType->currentIndex() == 1 ? 0 : 1;
    QStringList lines = MacroText::splitLines(header->text());
    lines << QStringLiteral("G10 L81 P899 Q4006 (Store Currrent Unit in register 899)");
    lines << (cnc && cnc->inchDisplay() ? QStringLiteral("G20 (Set imperial units)")
                                        : QStringLiteral("G21 (Set mm units)"));
    lines << QStringLiteral("(Tool length measure macro)");
    lines << QStringLiteral("(#20 is fast speed motion length)");
    if (topFirst)
        lines << QStringLiteral("(#5421...#5428 - Work area Min)")
              << QStringLiteral("(#5431...#5438 - Work area Max)");
    lines << QStringLiteral("(#5471...#5479 - Tool Setter position)");
    lines << speedLines();
    // The tool change comes before saveLine, so the position returned to is the one after the
    // change.
    if (toolChange->isChecked())
        lines << QString() << QStringLiteral("M6 T #21");
    // Protection starts before the travel to the setter and ends after the fast descent, as the
    // measuring move that follows has to reach the sensor. Input 12, normally opened, gives "M112
    // P12 L1".
    if (fastLowering->isChecked())
        lines << QString::asprintf("M112 P%d L%d (Sensor protection on)", sensorNumber->value(),
                                   level);
    lines << saveLine();
    if (topFirst)
        lines << QStringLiteral("G90 G53 G0 Z[#5433-1.0] F#100 (Lift to safe position)");
    lines << setterMoveLine();
    if (fastLowering->isChecked()) {
        double distance = 0;
        if (!MacroText::readsAsNumber(maxDistance->text(), &distance))
            distance = 0;
        lines << QString::asprintf("G91 G0 Z[%1.3f - #20] F#100 (Fast Move Down)", distance);
        lines << QStringLiteral("M111 (Sensor protection off)");
    }
    return lines;
}

// The closing that pairs with macroStart. It raises Z first, then moves XY, then lowers Z if
// asked, so the tool does not travel sideways at the setter's height. In the direct mode the first
// step already brings Z to the saved height, and there is no third.
QStringList K2TabToolLengthMeasure::macroEnd() const
{
    const bool topFirst = moveMode->currentIndex() == 0;
    QStringList lines;
    if (topFirst)
        lines << QStringLiteral("G90 G53 G0 Z[#5433-1.0] F#100")
              << QStringLiteral("(Move up to safe position)");
    else
        lines << QStringLiteral("G90 G53 G28.5 Z0 F#100")
              << QStringLiteral("(Lift to initial height)");
    QString back = QStringLiteral("G90 G53 G28.5 F#101");
    if (backTo[0]->isChecked())
        back += QStringLiteral(" X0");
    if (backTo[1]->isChecked())
        back += QStringLiteral(" Y0");
    lines << back + QStringLiteral("(move back to saved XY/Register1.XY)");
    if (topFirst && backTo[2]->isChecked())
        lines << QStringLiteral("G90 G53 G28.5 Z0 F#100")
              << QStringLiteral("(move down to saved Z/Register1.Z)");
    // The footer comes before the units are restored, so its numbers are read in the unit that
    // macroStart chose.
    lines << MacroText::splitLines(footer->text());
    lines << QStringLiteral("G[#899] (Restore Units)") << QStringLiteral("M02");
    return lines;
}

// Probes with G38.9 towards a point below the setter's Z (#5473): 20 below in millimetres, 1 in
// inches. The double tap rises by the rebound, a relative G91 move, and probes again at the second
// speed. A rebound of 2 gives "G91 G0 Z2.000 F#100".
QString K2TabToolLengthMeasure::standardMacro()
{
    ZelCNC *cnc = toolLengthCore();
    const bool inch = cnc && cnc->inchDisplay();
    // The fallback passed in counts for inches alone; in millimetres both taps fall back to 30.
    const auto probe = [inch](const QLineEdit *speed, const char *inchFallback) {
        return (inch ? QStringLiteral("G90 G53 G38.9 Z[#5473 - 1] F")
                     : QStringLiteral("G90 G53 G38.9 Z[#5473 - 20] F")) +
               feedOr(speed, inch ? QLatin1String(inchFallback) : QStringLiteral("30"));
    };
    QStringList lines = macroStart();
    lines << probe(speedSlow, "1");
    if (doubleTap->isChecked()) {
        lines << QString::asprintf("G91 G0 Z%1.3f F#100", reboundValue());
        lines << probe(speedSlow2, "2");
        lines << QStringLiteral("G04 P0.2");
    }
    lines << macroEnd();
    return joinedCrLf(lines);
}

// Shares its frame with standardMacro but first arms a stop on the sensor, M88 or M89, and then
// moves with a plain G0 to a point 2 mm or 0.2 inch below #5473. The stop line has to precede its
// move. Sensor 12 with a normally closed contact gives "M88 L0 P12".
QString K2TabToolLengthMeasure::v2Macro()
{
    ZelCNC *cnc = toolLengthCore();
    const bool inch = cnc && cnc->inchDisplay();
    const int level = contactType->currentIndex() == 1 ? 0 : 1;
    const int sensor = sensorNumber->value();
    const auto move = [inch](const QLineEdit *speed) {
        return (inch ? QStringLiteral("G53 G90 G0 Z[#5473 - 0.2] F")
                     : QStringLiteral("G53 G90 G0 Z[#5473 - 2] F")) +
               feedOr(speed, inch ? QStringLiteral("1") : QStringLiteral("30"));
    };
    QStringList lines = macroStart();
    lines << QStringLiteral("(1st Tap)");
    lines << QString::asprintf("M88 L%d P%d(Soft stop when sensor triggered)", level, sensor);
    lines << move(speedSlow);
    if (doubleTap->isChecked()) {
        lines << QStringLiteral("(2nd Tap)");
        lines << QString::asprintf("G91 G0 Z%1.3f F#100", reboundValue());
        lines << QString::asprintf("M89 L%d P%d(Stop when sensor triggered)", level, sensor);
        lines << move(speedSlow2);
    }
    // #5913 is the correction that init and accept set; the macro names the variable, so a later
    // change of the correction needs no new macro.
    lines << QStringLiteral("G04 P0.2") << QStringLiteral("G10 L80 P7517 Q#5913")
          << QStringLiteral("G04 P0.2");
    lines << macroEnd();
    return joinedCrLf(lines);
}

// Uses none of the shared opening: no unit switch, no saved position, no move in XY. The feed is
// fixed at 10, so the speed fields have no effect.
QString K2TabToolLengthMeasure::fakeMacro() const
{
    QStringList lines = MacroText::splitLines(header->text());
    lines << QStringLiteral("(Simple Tool Length set macro)")
          << QStringLiteral("G90 G53 G38.9 Z[#5473 - 1000] F10");
    lines << MacroText::splitLines(footer->text());
    lines << QStringLiteral("M02");
    return joinedCrLf(lines);
}

// speedLines is needed for F#100 and F#101. The lift is written whatever the move mode says, and
// no return move follows, so the spindle stays above the setter.
QString K2TabToolLengthMeasure::m425Macro() const
{
    QStringList lines{QStringLiteral("(Move to Tool Sensor Position)")};
    lines << speedLines() << saveLine();
    lines << QStringLiteral("G90 G53 G0 Z[#5433-1.0] F#100 (Lift to safe position)");
    lines << setterMoveLine() << QStringLiteral("M02");
    return joinedCrLf(lines);
}

void K2TabToolLengthMeasure::ensureMacroName()
{
    if (macroName->currentText().isEmpty() && macroName->count() > 0)
        macroName->setCurrentIndex(0);
}

// The fake box wins over V2, and V2 over the standard macro. The fake macro's own lines call no
// PLC helper, so it leaves before addSensorProtection; the other two rewrite the helper files even
// when fast lowering is off.
void K2TabToolLengthMeasure::generate()
{
    if (!built)
        return;
    if (!fake->isChecked() && v2->isChecked()) {
        generateV2();
        return;
    }
    ensureMacroName();
    if (fake->isChecked()) {
        preview->setPlainText(fakeMacro());
        return;
    }
    preview->setPlainText(standardMacro());
    addSensorProtection();
}

void K2TabToolLengthMeasure::generateV2()
{
    if (!built)
        return;
    ensureMacroName();
    preview->setPlainText(v2Macro());
    addSensorProtection();
}

void K2TabToolLengthMeasure::generateM425()
{
    if (!built)
        return;
    const QString name = QStringLiteral("M425");
    if (!MacroFileWriter::writeMacro(name, m425Macro(), MacroFileWriter::ReloadMacroList))
        qDebug().noquote() << "K2TabToolLengthMeasure::generate::Error open file: " +
                                  MacroFileWriter::macroFolder() + QLatin1Char('/') + name;
}

// Writes what the preview holds at this moment; it does not generate first, so changed controls
// need Generate before Save.
void K2TabToolLengthMeasure::saveMacro()
{
    if (!built)
        return;
    if (macroName->currentText().isEmpty() && macroName->count() > 0)
        macroName->setCurrentIndex(0);
    const QString name = macroName->currentText();
    if (!MacroFileWriter::writeMacro(name, preview->toPlainText(),
                                     MacroFileWriter::ReloadMacroList))
        qDebug().noquote() << "K2TabToolLengthMeasure::generate::Error open file: " +
                                  MacroFileWriter::macroFolder() + QLatin1Char('/') + name;
}

// A name refused by isMacroName, a missing file and one that cannot be opened end the same way,
// with an empty preview and a log line.
void K2TabToolLengthMeasure::updatePreview()
{
    if (!built)
        return;
    const QString name = macroName->currentText();
    const QString path = MacroFileWriter::macroFolder() + QLatin1Char('/') + name;
    // Only a macro name names a file of the folder.
    QFile file(path);
    if (!MacroFileWriter::isMacroName(name) || !file.exists()) {
        qDebug().noquote() << "K2TabToolLengthMeasure::changePreview():: macro doesn't exist: " +
                                  path;
        preview->clear();
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "K2TabToolLengthMeasure::changePreview():: Error open file: " + path;
        preview->clear();
        return;
    }
    QByteArray bytes = file.read(ToolLengthPreviewBytes);
    const int end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    preview->setPlainText(QString::fromLatin1(bytes));
}

QString K2TabToolLengthMeasure::m111Source()
{
    return QStringLiteral("main()\n{\nexit(99);\n};\n");
}

// eparam packs both arguments: for P12 L1 it is 65536 + 12 = 65548, whose low 16 bits give input
// 12 and whose high part gives state 1. After a countdown from 30 the program polls the input
// until it is zero for state 0, or nonzero otherwise. Then it sets message to the motion break and
// variable 9124 to 1.
QString K2TabToolLengthMeasure::m112Source()
{
    const char *const lines[] = {
        "main()",
        "{",
        "input=eparam&0xFFFF; //P",
        "state=eparam>>16; //L",
        "message=PLCCMD_MOTION_CONTINUE;",
        "timer=30;do{timer--;}while(timer>0);",
        "ready=0;",
        "do",
        "{",
        "  a=portget(input);",
        "  if (state==0) { if (a==0) {ready=1;};  };",
        "  if (state!=0) { if (a!=0) {ready=1;};  };",
        "}while(ready==0);",
        "  message=PLCCMD_MOTION_BREAK;",
        "  //message=PLCCMD_MOTION_SKIP;",
        "  //message=PLCCMD_MOTION_SOFT_SKIP;",
        "  timer=2;do{timer--;}while(timer>0);",
        "  gvarset(9124,1);",
        "  timer=2;do{timer--;}while(timer>0);",
        "  exit(99);",
        "};",
    };
    QString text;
    // Index 9 is the portget line, the one line that ends with CR LF; inserting a line above it
    // would move that ending to another line.
    for (int i = 0; i < int(sizeof lines / sizeof lines[0]); ++i)
        text += QLatin1String(lines[i]) + (i == 9 ? QStringLiteral("\r\n") : QStringLiteral("\n"));
    return text;
}

// Writes the sources of the M111 and M112 that macroStart emits for fast lowering, and popup
// message 24. The file names must match those codes.
void K2TabToolLengthMeasure::addSensorProtection()
{
    MacroFileWriter::writePlcSource(QStringLiteral("M111.plc"), m111Source());
    MacroFileWriter::writePlcSource(QStringLiteral("M112.plc"), m112Source());
    PopupMessageItem::write(QStringLiteral("cnc-popup-message-24"), tr("Tool Setter Collision"),
                            500, 30);
}
