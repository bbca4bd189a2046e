/*
 * Holds the homing settings of one axis, stores them in the profile and writes the G-code macro
 * that homes the axis. The axis number given at construction selects the letter, the default macro
 * name, the profile item and the machine variables. The first show builds the controls, loads them
 * and then previews the macro file; later shows only reload the controls. Generating builds the
 * text from the controls, writes it to the macro file and shows it, while saving writes whatever
 * the preview holds. The position after homing is kept apart from the other settings, as a machine
 * variable that the macro reads when it runs.
 */
#include <measure/wizards/k2tabhomingtab.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <machine/macrofilewriter.h>
#include <measure/macrogen/macronamelist.h>
#include <measure/macrogen/macrotext.h>
#include <measure/wizards/macropagefields.h>
#include <screen/kframe.h>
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

// Indexed by the axis number, 0 for X to 8 for W. The position in this string also determines the
// variable numbers and the digit in the default macro name.
const char AxisLetters[] = "XYZABCUVW";
// The largest part of a macro file the preview loads.
constexpr qint64 PreviewBytes = 32000;
constexpr int LabelWidth = 250;

// Gives null if the global pointer is null or of another type. init and accept then return, while
// macroText uses a rapid speed of 0.001 and millimetres.
ZelCNC *core()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

SLabel *rowLabel(const QString &text, QWidget *parent)
{
    auto *label = new SLabel(text, parent);
    label->setMinimumWidth(LabelWidth);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// A width of zero or less leaves the field free to be sized by its layout.
QLineEdit *lineEdit(QWidget *parent, int width)
{
    auto *field = new QLineEdit(parent);
    if (width > 0)
        field->setFixedWidth(width);
    return field;
}

QSpinBox *inputBox(QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setRange(0, 159);
    box->setFixedWidth(80);
    return box;
}

// Index 1 has to stay the closed kind, since init selects it for "closed" and macroText tests for
// it. The texts are translated in the context of the page class, as this is a free function.
KomboBox *sensorTypeBox(QWidget *parent)
{
    auto *box = new KomboBox(parent);
    box->addItem(K2TabHomingTab::tr("Normally opened"));
    box->addItem(K2TabHomingTab::tr("Normally closed"));
    box->setFixedWidth(180);
    return box;
}

} // namespace

// The axis has to lie between 0 and 8, because it indexes AxisLetters without a check. The scroll
// area is made here and not with the controls, so that resizeEvent can use it before the page was
// ever shown.
K2TabHomingTab::K2TabHomingTab(QWidget *parent, int axis) : NWidget(parent), m_axis(axis)
{
    scrollArea = new QScrollArea(this);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    // Lets the page follow the size of the scroll area, with scroll bars appearing once it cannot
    // shrink further.
    scrollArea->setWidgetResizable(true);
    page = new NWidget(scrollArea);
    scrollArea->setWidget(page);
}

QString K2TabHomingTab::axisLetter() const
{
    return QString(QLatin1Char(AxisLetters[m_axis]));
}

// Gives M131 for X up to M139 for W; the pattern relies on the axis number plus one being a single
// digit.
QString K2TabHomingTab::defaultMacroName() const
{
    return QStringLiteral("M13%1").arg(m_axis + 1);
}

// Called once, on the first show. Everything is placed on the scrolled page, and the control
// pointers are valid only after this has run.
void K2TabHomingTab::buildLayout()
{
    auto *outer = new QHBoxLayout(page);
    auto *grid = new QGridLayout;
    outer->addLayout(grid);

    auto *row0 = new QHBoxLayout;
    row0->addWidget(rowLabel(tr("Homing direction"), page));
    // macroText and accept compare the shown text with "+", while init selects by index, so the
    // text and the order of these two entries both matter.
    direction = new KomboBox(page);
    direction->addItem(QStringLiteral("-"));
    direction->addItem(QStringLiteral("+"));
    direction->setFixedWidth(80);
    row0->addWidget(direction);
    row0->addStretch(1);
    grid->addLayout(row0, 0, 0, 1, 2);

    auto *row1 = new QHBoxLayout;
    row1->addWidget(rowLabel(tr("Sensor Number/Type"), page));
    homeInput = inputBox(page);
    row1->addWidget(homeInput);
    homeSensorType = sensorTypeBox(page);
    row1->addWidget(homeSensorType);
    row1->addStretch(1);
    grid->addLayout(row1, 1, 0, 1, 2);
    grid->setRowMinimumHeight(1, 25);

    // Groups the controls for the encoder index search. macroText uses them only when the
    // detection box is checked, but accept stores them in either case.
    auto *panel = new KFrame(page);
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    panel->setLineWidth(2);
    auto *panelLayout = new QGridLayout(panel);
    panelLayout->addWidget(rowLabel(tr("Encoder Index/Z home detection"), panel), 0, 0);
    indexDetection = new QCheckBox(panel);
    panelLayout->addWidget(indexDetection, 0, 1);
    panelLayout->addWidget(rowLabel(tr("Index/Z input number"), panel), 1, 0);
    auto *indexRow = new QHBoxLayout;
    indexInput = inputBox(panel);
    indexRow->addWidget(indexInput);
    indexSensorType = sensorTypeBox(panel);
    indexRow->addWidget(indexSensorType);
    indexRow->addStretch(1);
    panelLayout->addLayout(indexRow, 1, 1);
    panelLayout->addWidget(rowLabel(tr("Distance to Encoder Z Sensor"), panel), 2, 0);
    indexDistance = lineEdit(panel, 135);
    panelLayout->addWidget(indexDistance, 2, 1);
    grid->addWidget(panel, 2, 0, 1, 2);

    grid->addWidget(rowLabel(tr("Ignore Limits"), page), 3, 0);
    ignoreLimits = new QCheckBox(page);
    grid->addWidget(ignoreLimits, 3, 1);
    grid->addWidget(rowLabel(tr("Soft stop"), page), 4, 0);
    softStop = new QCheckBox(page);
    grid->addWidget(softStop, 4, 1);
    grid->addWidget(rowLabel(tr("Distance to Home Sensor"), page), 5, 0);
    moveLength = lineEdit(page, 140);
    grid->addWidget(moveLength, 5, 1);
    grid->setRowMinimumHeight(5, 30);

    auto *row6 = new QHBoxLayout;
    auto *gapLabel = new SLabel(tr("Gap"), page);
    gapLabel->setFixedWidth(100);
    row6->addWidget(gapLabel);
    gap = lineEdit(page, 70);
    row6->addWidget(gap);
    auto *gapSpeedLabel = new SLabel(tr("Gap Speed"), page);
    gapSpeedLabel->setFixedWidth(150);
    gapSpeedLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row6->addWidget(gapSpeedLabel);
    gapSpeed = lineEdit(page, 70);
    row6->addWidget(gapSpeed);
    row6->addStretch(1);
    grid->addLayout(row6, 6, 0, 1, 2);

    grid->addWidget(rowLabel(tr("Speed, Slow Speed"), page), 7, 0);
    auto *speeds = new QHBoxLayout;
    speed = lineEdit(page, 100);
    speeds->addWidget(speed);
    slowSpeed = lineEdit(page, 100);
    speeds->addWidget(slowSpeed);
    speeds->addStretch(1);
    grid->addLayout(speeds, 7, 1);
    grid->addWidget(rowLabel(tr("Position After Homing"), page), 8, 0);
    positionAfterHoming = lineEdit(page, 140);
    grid->addWidget(positionAfterHoming, 8, 1);
    grid->addWidget(rowLabel(tr("Reset Work position"), page), 9, 0);
    resetWork = new QCheckBox(page);
    grid->addWidget(resetWork, 9, 1);

    auto *row10 = new QHBoxLayout;
    auto *nameLabel = new SLabel(tr("Macro filename"), page);
    nameLabel->setMinimumWidth(150);
    row10->addWidget(nameLabel);
    macroName = new KomboBox(page);
    macroName->setEditable(true);
    macroName->setMinimumWidth(140);
    row10->addWidget(macroName);
    auto *defaultLabel =
        new SLabel(tr("(*)default is") + QStringLiteral(": ") + defaultMacroName(), page);
    defaultLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row10->addWidget(defaultLabel);
    grid->addLayout(row10, 10, 0, 1, 2);

    // Takes the member pointer by reference, so the call itself assigns header or footer.
    const auto textRow = [&](int row, const QString &text, QLineEdit *&field) {
        auto *line = new QHBoxLayout;
        auto *label = new SLabel(text, page);
        label->setFixedWidth(150);
        line->addWidget(label);
        field = new QLineEdit(page);
        line->addWidget(field, 1);
        grid->addLayout(line, row, 0, 1, 2);
    };
    textRow(11, tr("Macro header"), header);
    textRow(12, tr("Macro footer"), footer);

    generateButton = new QPushButton(tr("Generate Macro"), page);
    generateButton->setFixedSize(200, 32);
    grid->addWidget(generateButton, 13, 0);
    saveButton = new QPushButton(tr("Save macro"), page);
    saveButton->setFixedSize(200, 32);
    grid->addWidget(saveButton, 13, 1);
    grid->setRowMinimumHeight(13, 30);

    grid->addWidget(new SLabel(tr("Macro preview"), page), 0, 2);
    preview = SWidget::makePreview(page);
    // Spans rows 1 to 14 beside the form; the empty row 15 takes the spare height.
    grid->addWidget(preview, 1, 2, 14, 1);
    grid->setRowStretch(15, 1);
    grid->setColumnStretch(2, 1);

    connect(generateButton, &QPushButton::pressed, this, &K2TabHomingTab::generate);
    connect(saveButton, &QPushButton::pressed, this, &K2TabHomingTab::saveMacro);
}

void K2TabHomingTab::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    // On later shows the preview is left as it was and only the controls are read again from the
    // profile.
    if (built) {
        init();
        return;
    }
    // Set before init is called, because init does nothing while the flag is false.
    built = true;
    buildLayout();
    init();
    // Comes after init, since it takes the file name from the macro name box that init has just
    // filled.
    changePreview();
}

void K2TabHomingTab::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    // The scroll area is not held by a layout, so it has to be fitted to the widget by hand.
    scrollArea->setFixedSize(width(), height());
}

// Loads the position first and then the remaining settings. The position is therefore restored
// even for an axis without a stored homing item.
void K2TabHomingTab::init()
{
    ZelCNC *cnc = core();
    if (!built || !cnc)
        return;
    const int positionVariable = 5451 + m_axis;
    KXmlItem *position =
        cnc->getItem(QStringLiteral("homing-after-position-") + axisLetter().toLower());
    // The axis-letter item takes precedence and the variable item is read only without it. accept
    // removes the former when it writes the latter, so a stored position is not hidden by an old
    // one.
    if (!position)
        position = cnc->getItem(QStringLiteral("cnc-gvariable-%1").arg(positionVariable));
    if (position) {
        positionAfterHoming->setText(MacroText::shortNumber(position->Value));
        // Also hands the value to the machine, because the macro refers to the variable (#5451 for
        // X) and not to this field. With neither item present, field and variable stay as they
        // are.
        cnc->setGVariable(positionVariable, position->Value);
    }

    KXmlItem *item = cnc->getItem(QStringLiteral("macro-config-homing-%1").arg(m_axis));
    if (!item) {
        // A profile that never stored this page (the factory profile) still offers the axis'
        // default macro name, so that Generate has a file to write; the other controls keep
        // their content.
        if (macroName->count() == 0) {
            macroName->addItem(defaultMacroName());
            macroName->setCurrentIndex(0);
        }
        return;
    }
    // An attribute other than "yes" or "closed", including an empty one, loads as unchecked or as
    // the opened kind.
    const auto text = [item](const char *name) { return item->attribute(QLatin1String(name)); };
    const auto flag = [&text](const char *name) { return text(name) == QLatin1String("yes"); };
    const auto closed = [&text](const char *name) {
        return text(name) == QLatin1String("closed") ? 1 : 0;
    };
    header->setText(text("header").simplified());
    footer->setText(text("footer").simplified());
    direction->setCurrentIndex(text("direction") == QLatin1String("+") ? 1 : 0);
    MacroPageFields::loadInput(homeInput, text("input"));
    homeSensorType->setCurrentIndex(closed("pins"));
    MacroPageFields::loadInput(indexInput, text("ez-input"));
    indexSensorType->setCurrentIndex(closed("ez-pins"));
    indexDetection->setChecked(flag("ez"));
    ignoreLimits->setChecked(flag("ignore-limits"));
    softStop->setChecked(flag("soft-m88"));
    MacroPageFields::loadNumber(moveLength, text("move-length"));
    MacroPageFields::loadNumber(indexDistance, text("move-encoder-z"));
    MacroPageFields::loadNumber(gap, text("gap"));
    // 500 is the gap speed whenever the text is no number. accept and macroText apply the same
    // value, so a change has to be made in all three.
    const QString storedGapSpeed = text("gap-speed");
    gapSpeed->setText(MacroText::readsAsNumber(storedGapSpeed) ? storedGapSpeed
                                                               : QStringLiteral("500"));
    MacroPageFields::loadNumber(speed, text("speed"));
    MacroPageFields::loadNumber(slowSpeed, text("slow-speed"));

    // The raw list is kept beside the completed one only so that their lengths can be compared
    // below.
    const QStringList stored = MacroNameList::split(text("macros"));
    const QStringList names = MacroNameList({defaultMacroName()}).names(text("macros"));
    macroName->clear();
    macroName->addItems(names);
    // The index was stored as the value of the item. One outside the list, such as the -1 of a box
    // with no selection, selects nothing.
    const int chosen = iround(item->Value);
    macroName->setCurrentIndex(chosen >= 0 && chosen < names.size() ? chosen : -1);
    // When names() returns more entries than were stored, its last entry is selected in place of
    // the stored index. With two stored and three returned, that is index 2.
    if (names.size() > stored.size())
        macroName->setCurrentIndex(names.size() - 1);
    resetWork->setChecked(flag("reset-work"));
}

// Does nothing on a page that is hidden or was never built, so the stored settings of an axis that
// is not shown stay untouched.
void K2TabHomingTab::accept()
{
    ZelCNC *cnc = core();
    if (!built || !isVisible() || !cnc)
        return;
    qDebug() << "K2TabHomingTab::accept()";
    double position = 0;
    // Text that does not read as a number leaves the stored position and the machine variable
    // unchanged.
    if (MacroText::readsAsNumber(positionAfterHoming->text(), &position)) {
        const int variable = 5451 + m_axis;
        cnc->removeItem(QStringLiteral("homing-after-position-") + axisLetter().toLower());
        // The item keeps the position in the profile and setGVariable applies it to the running
        // machine; both use the same number, 5451 for X and 5459 for W.
        cnc->addItem(QStringLiteral("cnc-gvariable-%1").arg(variable), position);
        cnc->setGVariable(variable, position);
    }

    const QString name = QStringLiteral("macro-config-homing-%1").arg(m_axis);
    // The old item is removed first, so the new one starts without attributes. Each axis has an
    // item of its own, so storing one axis leaves the others alone.
    cnc->removeItem(name);
    KXmlItem *item = cnc->addItem(name, double(macroName->currentIndex()));
    if (!item)
        return;
    // These helpers write to the item just added. The attribute names have to match those read in
    // init; "move2" is a fixed "yes" with no control behind it.
    const auto set = [item](const char *attribute, const QString &value) {
        item->setAttribute(QLatin1String(attribute), value);
    };
    const auto setNumber = [item](const char *attribute, const QLineEdit *field) {
        MacroPageFields::storeNumber(item, attribute, field);
    };
    set("direction",
        direction->currentText() == QLatin1String("+") ? QStringLiteral("+") : QStringLiteral("-"));
    set("input", QString::number(homeInput->value()));
    set("move2", QStringLiteral("yes"));
    set("pins", MacroPageFields::openedClosed(homeSensorType));
    set("ez-input", QString::number(indexInput->value()));
    set("ez-pins", MacroPageFields::openedClosed(indexSensorType));
    set("ez", MacroPageFields::yesNo(indexDetection));
    set("ignore-limits", MacroPageFields::yesNo(ignoreLimits));
    set("soft-m88", MacroPageFields::yesNo(softStop));
    set("header", header->text().simplified());
    set("footer", footer->text().simplified());
    setNumber("move-length", moveLength);
    setNumber("move-encoder-z", indexDistance);
    setNumber("gap", gap);
    set("gap-speed",
        MacroText::readsAsNumber(gapSpeed->text()) ? gapSpeed->text() : QStringLiteral("500"));
    setNumber("speed", speed);
    setNumber("slow-speed", slowSpeed);
    set("macros", MacroNameList({defaultMacroName()})
                      .encode(MacroPageFields::entries(macroName), macroName->currentText()));
    set("reset-work", MacroPageFields::yesNo(resetWork));
}

// Needs the controls to exist; generate makes sure of that. The text goes from header through
// approach, slow return, optional index search, gap and position to the footer, and each stop line
// has to stand directly before the move it is meant for.
QString K2TabHomingTab::macroText()
{
    ZelCNC *cnc = core();
    const char letter = AxisLetters[m_axis];
    const int n = m_axis + 1;
    const double d = direction->currentText() == QLatin1String("+") ? 1 : -1;
    // Basis of both speed fallbacks: a rapid speed of 3000 gives 3000 for the approach and 30 for
    // the slow moves.
    const double rapid = cnc ? cnc->rapidSpeed4F(m_axis) : 0.001;
    const double m = MacroPageFields::numberOr(moveLength, 1000);
    const double f1 = MacroPageFields::numberOr(speed, rapid);
    const double f2 = MacroPageFields::numberOr(slowSpeed, rapid / 100);
    const int p1 = homeInput->value();
    const int p2 = indexInput->value();
    double e = 0;
    // Kept apart from the value, because without a readable distance the index search still runs
    // and only the move ahead of it is left out.
    const bool hasIndexDistance = MacroText::readsAsNumber(indexDistance->text(), &e);
    const double g = MacroPageFields::numberOr(gap, 0);
    double gs = 500;
    if (!MacroText::readsAsNumber(gapSpeed->text(), &gs))
        gs = 500;
    const bool homeClosed = homeSensorType->currentIndex() == 1;
    const bool indexClosed = indexSensorType->currentIndex() == 1;

    QStringList lines = MacroText::splitLines(header->text());
    // G91 makes each length an offset from the current place. The position line below switches
    // back with G90.
    const auto move = [&lines, letter](double length, double feed) {
        lines << QString::asprintf("G91 G0 %c %10.4f F %8.2f", letter, length, feed);
    };
    // Writes the line that ends the following move at the sensor, so the length of that move is an
    // upper bound and not the expected travel.
    const auto stop = [&lines](bool soft, int level, int input) {
        lines << (soft ? QString::asprintf("M88 L%d P%d(Soft stop when sensor triggered)", level,
                                           input)
                       : QString::asprintf("M89 L%d P%d(Quick stop when sensor triggered)", level,
                                           input));
    };
    // The units in force are saved in register 899 and restored near the end. Header and footer
    // lie outside this pair, so they run in the units of the caller.
    lines << QStringLiteral("G10 L81 P899 Q4006 (Store Currrent Unit in register 899)");
    // Lengths and speeds in the fields are thus taken in the units of the display: G20 for inches,
    // G21 for millimetres.
    lines << (cnc && cnc->inchDisplay() ? QStringLiteral("G20 (Set default system units)")
                                        : QStringLiteral("G21 (Set default system units)"));
    if (ignoreLimits->isChecked())
        lines << MacroPageFields::ignoreLimitsLines(1);
    // The approach: a normally opened sensor stops at level 1, a normally closed one at level 0.
    // Only this stop can be the soft one.
    stop(softStop->isChecked(), homeClosed ? 0 : 1, p1);
    move(d * m, f1);
    lines << QStringLiteral("G04 P0.1");
    // The return waits for the opposite level, so it ends where the sensor releases. It runs the
    // other way at the slow speed: with direction minus and 1000, the moves are -1000 and then
    // +1000.
    stop(false, homeClosed ? 1 : 0, p1);
    move(-d * m, f2);
    lines << QStringLiteral("G04 P0.1");
    // The search goes on in the direction of the return, away from the home sensor, and ends at
    // the index signal.
    if (indexDetection->isChecked()) {
        if (hasIndexDistance && qAbs(e) > 0.1)
            lines << QString::asprintf("G91 G0 %c%9.3f F%8.2f (Move to Encoder Z)", letter, e, f1);
        stop(false, indexClosed ? 0 : 1, p2);
        move(-d * m, f2);
        lines << QStringLiteral("G04 P0.1");
    }
    // The gap is moved with the sign typed in the field, whatever the homing direction: 2 moves by
    // +2 for either one. Values up to 0.001 in size write no move.
    if (qAbs(g) > 0.001)
        move(g, gs);
    // Has to follow the last move, because it declares the place reached to be the value of the
    // variable. For Y this is #5452.
    lines << QString::asprintf("G90 G10L70 P0 %c #545%d", letter, n);
    if (resetWork->isChecked())
        lines << QString::asprintf("G90 G10L70 P#5220 %c #545%d", letter, n);
    if (ignoreLimits->isChecked())
        lines << MacroPageFields::ignoreLimitsLines(0);
    // Comes after the position has been assigned, so a macro that ends early does not reach it. X
    // uses register 7391 and W 7399.
    lines << QString::asprintf("G10 L80 P%d Q0 (Homing Flag)", 7391 + m_axis);
    lines << QStringLiteral("G[#899] (Restore Units)");
    lines << MacroText::splitLines(footer->text());

    QString text;
    // Every line ends with CR LF, including the last.
    for (const QString &line : qAsConst(lines))
        text += line + QStringLiteral("\r\n");
    return text;
}

// Writes the file at once, without asking for the macro list to be reloaded. If writing fails, the
// preview keeps its earlier content and so does not show text that was not written.
void K2TabHomingTab::generate()
{
    if (!built)
        return;
    // An empty name would leave nothing to write to, so the first listed name is selected if there
    // is one.
    if (macroName->currentText().isEmpty() && macroName->count() > 0)
        macroName->setCurrentIndex(0);
    const QString text = macroText();
    const QString name = macroName->currentText();
    if (!MacroFileWriter::writeMacro(name, text, MacroFileWriter::KeepMacroList)) {
        qDebug() << "K2TabHoming::Generate::Error open file:"
                 << MacroFileWriter::macroFolder() + QLatin1Char('/') + name;
        return;
    }
    preview->setPlainText(text);
}

// Takes the text from the preview and does not build it again, so control changes made since the
// last generate are not included. It also asks for the macro list to be reloaded.
void K2TabHomingTab::saveMacro()
{
    if (!built)
        return;
    const QString name = macroName->currentText();
    qDebug() << "K2TabHomingTab::saveMacro() axis=" << m_axis << " name=" << name;
    if (!MacroFileWriter::writeMacro(name, preview->toPlainText(),
                                     MacroFileWriter::ReloadMacroList))
        qDebug() << "K2TabHoming::Generate::Error open file:"
                 << MacroFileWriter::macroFolder() + QLatin1Char('/') + name;
}

// Shows the macro file named in the box. An empty name leaves the preview alone, while a name that
// is no macro name or a file that cannot be opened clears it.
void K2TabHomingTab::changePreview()
{
    const QString name = macroName->currentText();
    if (name.isEmpty())
        return;
    // Only a macro name names a file of the folder.
    QFile file(MacroFileWriter::macroFolder() + QLatin1Char('/') + name);
    if (!MacroFileWriter::isMacroName(name) || !file.open(QIODevice::ReadOnly)) {
        preview->clear();
        return;
    }
    QByteArray bytes = file.read(PreviewBytes);
    // The text ends at the first zero byte, if there is one; the rest of the block is dropped.
    const int end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    // Latin-1 turns each byte into one character, so no byte sequence can fail to decode.
    preview->setPlainText(QString::fromLatin1(bytes));
}
