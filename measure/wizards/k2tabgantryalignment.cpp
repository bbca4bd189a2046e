/*
 * Builds a settings form, moves its contents to and from one profile item, and turns them into
 * G-code that aligns an axis driven by two motors. The first show creates the controls and init
 * fills them from the stored item; accept goes the other way and replaces that item. The macro is
 * built from the controls and not from the item, so it also reflects edits that were not stored
 * yet. One axis index selects the letter, the rapid speed, the motor channels and the position
 * variable. The control pointers are null before the first show, so init, accept, generate and
 * macroText test built first.
 */
#include <measure/wizards/k2tabgantryalignment.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/textformat.h>
#include <machine/zelcnc.h>
#include <measure/macrogen/macronamelist.h>
#include <measure/macrogen/macrotext.h>
#include <measure/wizards/macropagefields.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>

namespace
{

// The axis letters of the settings items, in the order init looks for them.
const char GantryItemLetters[] = "xyzabcuvw";
// Kept in the same order as GantryItemLetters, so that one index serves both: index 1 is y in an
// item name and Y in the macro.
const char GantryAxisLetters[] = "XYZABCUVW";
// The axes the page offers, and so the items that storing it replaces.
constexpr int GantryAxes = 6;

// The result is null when the global pointer is null or points to another type, so callers have to
// test it. init and accept then do nothing, while macroText carries on with fallback values.
ZelCNC *gantryCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// Expects the lower-case letter. Loading, removing and adding all build the name here, so they
// address the same item.
QString gantryItemName(char letter)
{
    return QStringLiteral("macro-config-gantry-align-") + QLatin1Char(letter);
}

// init decodes the stored names and accept encodes them through this one object, so both work with
// the same defaults and options. It is constructed on the first call.
const MacroNameList &gantryNames()
{
    static const MacroNameList names({QStringLiteral("M131"), QStringLiteral("M132"),
                                      QStringLiteral("M133"), QStringLiteral("M134"),
                                      QStringLiteral("M135"), QStringLiteral("M136")},
                                     MacroNameList::TypedNameKept, MacroNameList::EntriesAsListed);
    return names;
}

} // namespace

K2TabGantryAlignment::K2TabGantryAlignment(QWidget *parent) : SWidget(parent) {}

// Depends on the channel order: the lower channel of the axis becomes the first motor. With Y (1)
// on channels 1 and 3, the latter reversed, the entries are 1 and 19, and the word is 0 + 2 + 4 +
// 64 + 3072 = 3142.
int K2TabGantryAlignment::motorWord(const quint8 *matrix, int axis)
{
    // An entry holds the channel number in its low four bits and the reversed flag in bit 4. The
    // -1 start value stays for a motor that is not found.
    int entries[2] = {-1, -1};
    int found = 0;
    // Stops after two matches, so a third channel on the same axis is ignored and entries is not
    // overrun.
    for (int channel = 0; channel < 8 && found < 2; ++channel)
        if ((matrix[channel] & 0x0f) == axis)
            entries[found++] = channel + (matrix[channel] & 0x10);
    // For a missing motor, -1 gives 1 from the shift and 15 from the mask. If Y sits on channel 1
    // alone and is not reversed, the word is 0 + 2 + 4 + 64 + 15360 = 15430.
    return ((entries[0] >> 4) & 1) + 2 * ((entries[1] >> 4) & 1) + 4 * (axis & 0x0f) +
           64 * (entries[0] & 0x0f) + 1024 * (entries[1] & 0x0f);
}

void K2TabGantryAlignment::showEvent(QShowEvent *event)
{
    SWidget::showEvent(event);
    // The flag is set before init runs below, because init returns at once while it is false.
    if (!built) {
        built = true;
        buildLayout();
    }
    init();
}

// Runs once, from the first show. The order of the entries in the combo boxes matters, since init,
// accept and macroText work with their indexes.
void K2TabGantryAlignment::buildLayout()
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto label = [this, left](const QString &text) {
        auto *made = new SLabel(text, page);
        made->setAlignment(left);
        made->setMinimumWidth(180);
        return made;
    };
    // macroText packs two of these numbers into one word as first + 256 * second, so the range has
    // to stay below 256.
    const auto inputBox = [this]() {
        auto *box = new QSpinBox(page);
        box->setRange(0, 159);
        box->setFixedWidth(50);
        return box;
    };
    // Index 1 has to remain the closed kind: init selects it for the stored word "closed", and
    // macroText treats every other index as opened.
    const auto kindBox = [this]() {
        auto *box = new KomboBox(page);
        box->addItems({tr("Both normally opened"), tr("Both normally closed")});
        box->setFixedWidth(180);
        return box;
    };
    const auto numberField = [this]() {
        auto *field = new QLineEdit(page);
        field->setMinimumWidth(70);
        return field;
    };
    const auto side = [this, left](int row, std::initializer_list<QWidget *> widgets) {
        auto *line = new QHBoxLayout;
        for (QWidget *widget : widgets)
            line->addWidget(widget);
        line->addStretch(1);
        grid->addLayout(line, row, 1, left);
    };
    // Passing a null control places only the label; side then fills column 1 of the same row with
    // several widgets.
    const auto row = [this, &label, left](int at, const QString &text, QWidget *control) {
        grid->addWidget(label(text), at, 0, left);
        if (control)
            grid->addWidget(control, at, 1, left);
    };

    grid->setColumnMinimumWidth(0, 100);
    axis = new KomboBox(page);
    for (int i = 0; i < GantryAxes; ++i)
        axis->addItem(QString(QLatin1Char(GantryAxisLetters[i])));
    axis->setFixedWidth(50);
    // Index 0 is minus and index 1 is plus; macroText derives the sign of the moves from this.
    direction = new KomboBox(page);
    direction->addItems({QStringLiteral("-"), QStringLiteral("+")});
    direction->setFixedWidth(50);
    row(0, tr("Axis, Direction"), nullptr);
    side(0, {axis, direction});
    input1 = inputBox();
    input2 = inputBox();
    sensorType = kindBox();
    row(1, tr("Sensor numbers"), nullptr);
    side(1, {input1, input2, sensorType});
    auto *encoderLabel = new QHBoxLayout;
    encoderLabel->addWidget(label(tr("Use Encoder Z signals for align")));
    useEncoderZ = new QCheckBox(page);
    encoderLabel->addWidget(useEncoderZ);
    grid->addLayout(encoderLabel, 2, 0, left);
    encoderInput1 = inputBox();
    encoderInput2 = inputBox();
    encoderType = kindBox();
    side(2, {encoderInput1, encoderInput2, encoderType});
    ignoreLimits = new QCheckBox(page);
    row(3, tr("Ignore Limits while align"), ignoreLimits);
    // These entries are not passed through tr because accept stores the shown text itself and init
    // compares it with "Forward". Translating them would break that comparison.
    alignWhileMove = new KomboBox(page);
    alignWhileMove->addItems({QStringLiteral("Backward"), QStringLiteral("Forward")});
    alignWhileMove->setFixedWidth(200);
    row(4, tr("Align while move:"), alignWhileMove);
    finalTuning = numberField();
    row(5, tr("Final tuning (Motor#1 offset)"), finalTuning);
    doubleCheck = new QCheckBox(page);
    row(6, tr("Double check"), doubleCheck);
    moveLength = numberField();
    row(7, tr("Move distance"), moveLength);
    gap = numberField();
    row(8, tr("Gap"), gap);
    speed = numberField();
    slowSpeed = numberField();
    row(9, tr("Speed / Slow Speed"), nullptr);
    side(9, {speed, slowSpeed});
    SLabel *note =
        label(tr("Position After Align **(Set the Value in Homing Tab for selected axis)"));
    note->setMinimumWidth(400);
    grid->addWidget(note, 10, 0, 1, 2, left);
    resetWorkPosition = new QCheckBox(page);
    row(11, tr("Reset work position after align"), resetWorkPosition);
    for (int tall : {3, 4, 5, 6, 10, 11})
        grid->setRowMinimumHeight(tall, 32);
    // The line spans both columns, so the edit field can take the width left over by the label.
    const auto textRow = [this, &label](int at, const QString &text) {
        auto *line = new QHBoxLayout;
        line->addWidget(label(text));
        auto *field = new QLineEdit(page);
        line->addWidget(field, 1);
        grid->addLayout(line, at, 0, 1, 2);
        return field;
    };
    header = textRow(12, tr("Macro header"));
    footer = textRow(13, tr("Macro footer"));
    SLabel *nameLabel = label(tr("Macro filename"));
    nameLabel->setFixedWidth(180);
    grid->addWidget(nameLabel, 14, 0, left);
    macroName = new KomboBox(page);
    macroName->setEditable(true);
    macroName->setMinimumWidth(150);
    grid->addWidget(macroName, 14, 1, left);
    generateButton = new QPushButton(tr("Generate Macro"), page);
    generateButton->setFixedSize(180, 32);
    grid->addWidget(generateButton, 15, 0, Qt::AlignLeft);
    saveButton = new QPushButton(tr("Save macro"), page);
    saveButton->setFixedSize(180, 32);
    grid->addWidget(saveButton, 15, 1, Qt::AlignLeft);

    grid->addWidget(label(tr("Macro preview")), 0, 4);
    preview = makePreview(page);
    grid->addWidget(preview, 1, 4, 15, 1);
    grid->setRowStretch(16, 1);
    grid->setColumnStretch(4, 1);

    // Generating only fills the preview; no file is written until the save button is pressed.
    connect(generateButton, &QPushButton::pressed, this, &K2TabGantryAlignment::generate);
    connect(saveButton, &QPushButton::pressed, this, &SWidget::saveMacro1);
}

void K2TabGantryAlignment::init()
{
    ZelCNC *cnc = gantryCore();
    if (!built || !cnc)
        return;
    KXmlItem *item = nullptr;
    int found = 0;
    // The increment also runs after the pass that found the item, before the condition is tested
    // again. An item for y, at index 1, therefore leaves found at 2.
    for (; GantryItemLetters[found] && !item; ++found)
        item = cnc->getItem(gantryItemName(GantryItemLetters[found]));
    if (!item) {
        // A profile that never stored this page (the factory profile) still offers the default
        // macro names, so that Save has a file to write; the other controls keep their content.
        if (macroName->count() == 0) {
            macroName->addItems(gantryNames().defaults());
            macroName->setCurrentIndex(0);
        }
        return;
    }
    // Undoes the extra increment, so 2 becomes index 1 for Y.
    const int letter = found - 1;
    if (letter < GantryAxes)
        axis->setCurrentIndex(letter);
    else
        qDebug() << "K2TabGantryAlignment::init(): the settings of axis"
                 << QLatin1Char(GantryAxisLetters[letter])
                 << "are loaded; the axis list offers X to C only and keeps" << axis->currentText();
    // These helpers read the item found above. Any word other than "yes" or "closed", including an
    // empty one, gives unchecked or the opened kind.
    const auto text = [item](const char *name) { return item->attribute(QLatin1String(name)); };
    const auto flag = [&text](const char *name) { return text(name) == QLatin1String("yes"); };
    const auto closed = [&text](const char *name) {
        return text(name) == QLatin1String("closed") ? 1 : 0;
    };
    header->setText(text("header"));
    footer->setText(text("footer"));
    alignWhileMove->setCurrentIndex(text("sensing-direction") == QLatin1String("Forward") ? 1 : 0);
    direction->setCurrentIndex(text("direction") == QLatin1String("+") ? 1 : 0);
    useEncoderZ->setChecked(flag("use-encoder-z"));
    MacroPageFields::loadInput(encoderInput1, text("z-input1"));
    MacroPageFields::loadInput(encoderInput2, text("z-input2"));
    encoderType->setCurrentIndex(closed("z-pins"));
    MacroPageFields::loadInput(input1, text("input1"));
    MacroPageFields::loadInput(input2, text("input2"));
    sensorType->setCurrentIndex(closed("pins"));
    ignoreLimits->setChecked(flag("ignore-limits"));
    doubleCheck->setChecked(flag("double-check"));
    MacroPageFields::loadNumber(moveLength, text("move-length"));
    MacroPageFields::loadNumber(gap, text("gap"));
    MacroPageFields::loadNumber(finalTuning, text("final-tuning"));
    MacroPageFields::loadNumber(speed, text("speed"));
    MacroPageFields::loadNumber(slowSpeed, text("slow-speed"));
    resetWorkPosition->setChecked(flag("reset-work-pos"));
    // Every show loads the list afresh.
    macroName->clear();
    macroName->addItems(gantryNames().names(text("macros")));
    // The item's own value is the index accept took from the name list. An index past the end of
    // the list selects nothing.
    const int chosen = iround(item->Value);
    macroName->setCurrentIndex(chosen < macroName->count() ? chosen : -1);
}

// Removes the old items first and then writes a new one from the controls. The visibility test
// keeps a page that is not shown from replacing stored settings.
void K2TabGantryAlignment::accept()
{
    ZelCNC *cnc = gantryCore();
    if (!built || !isVisible() || !cnc)
        return;
    const QChar first = axis->currentText().isEmpty() ? QChar() : axis->currentText().at(0);
    const char letter = first.toLower().toLatin1();
    // Clears the items of all six offered axes, not just the selected one. init takes the first
    // item it finds, so a leftover x item would hide newly stored settings for y.
    for (int i = 0; i < GantryAxes; ++i)
        cnc->removeItem(gantryItemName(GantryItemLetters[i]));
    // The value of the item is the index in the name list, which init reads back; the names
    // themselves go into the "macros" attribute.
    KXmlItem *item = cnc->addItem(gantryItemName(letter), macroName->currentIndex());
    if (!item)
        return;
    const auto set = [item](const char *name, const QString &value) {
        item->setAttribute(QLatin1String(name), value);
    };
    const auto setNumber = [item](const char *name, const QLineEdit *field) {
        MacroPageFields::storeNumber(item, name, field);
    };
    set("header", header->text().simplified());
    set("footer", footer->text().simplified());
    set("direction", direction->currentIndex() == 1 ? QStringLiteral("+") : QStringLiteral("-"));
    set("sensing-direction", alignWhileMove->currentText());
    set("use-encoder-z", MacroPageFields::yesNo(useEncoderZ));
    set("z-input1", QString::number(encoderInput1->value()));
    set("z-input2", QString::number(encoderInput2->value()));
    set("z-pins", MacroPageFields::openedClosed(encoderType));
    set("input1", QString::number(input1->value()));
    set("input2", QString::number(input2->value()));
    set("pins", MacroPageFields::openedClosed(sensorType));
    set("ignore-limits", MacroPageFields::yesNo(ignoreLimits));
    set("double-check", MacroPageFields::yesNo(doubleCheck));
    set("reset-work-pos", MacroPageFields::yesNo(resetWorkPosition));
    setNumber("move-length", moveLength);
    setNumber("gap", gap);
    setNumber("final-tuning", finalTuning);
    setNumber("speed", speed);
    setNumber("slow-speed", slowSpeed);
    set("macros",
        gantryNames().encode(MacroPageFields::entries(macroName), macroName->currentText()));
}

void K2TabGantryAlignment::generate()
{
    if (!built)
        return;
    // Selects the first listed name, so that the preview has a macro name to be saved under.
    if (macroName->currentText().isEmpty())
        macroName->setCurrentIndex(0);
    preview->setPlainText(macroText());
}

// Assembles the program in running order: header, approach, optional return, gap and check, final
// offset, position, footer. It is not const in effect either, since it can write fallback values
// into the fields.
QString K2TabGantryAlignment::macroText()
{
    if (!built)
        return QString();
    ZelCNC *cnc = gantryCore();
    const QString chosen = axis->currentText().toLower();
    // An empty or unknown axis text gives -1, which is turned into index 0, the X axis, below.
    const int found =
        chosen.isEmpty() ? -1 : QByteArray(GantryItemLetters).indexOf(chosen.at(0).toLatin1());
    const int a = found < 0 ? 0 : found;
    const char letter = GantryAxisLetters[a];
    const double s = direction->currentIndex() == 0 ? -1 : 1;
    // Both input numbers travel in one P word: inputs 5 and 6 give 5 + 256 * 6 = 1541.
    const int p = input1->value() + 256 * input2->value();
    const int pz = encoderInput1->value() + 256 * encoderInput2->value();
    const double d = MacroPageFields::numberOr(moveLength, 1000, QStringLiteral("1000"));
    // The rapid speed is also the basis of the slow speed, which falls back to a hundredth of it.
    // A rapid speed of 5000 gives 5000 and 50.
    const double rapid = cnc ? cnc->rapidSpeed4F(a) : 0.001;
    const double v = MacroPageFields::numberOr(speed, rapid, printCoordinate(rapid));
    const double w =
        MacroPageFields::numberOr(slowSpeed, rapid / 100, printCoordinate(rapid / 100));
    // Without a machine object each channel is taken to drive the axis of its own number.
    // Otherwise the first eight codes are copied over this, so motor_matrix needs at least eight
    // entries.
    quint8 matrix[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    if (cnc)
        std::copy(cnc->motor_matrix.begin(), cnc->motor_matrix.begin() + 8, matrix);
    const int m = motorWord(matrix, a);
    // Compared with index 1 so that a box with no selection counts as opened, and in the next line
    // as backward.
    const bool opened = sensorType->currentIndex() != 1;
    const bool backward = alignWhileMove->currentIndex() != 1;

    QStringList lines = MacroText::splitLines(header->text());
    // Every move switches to incremental distances with G91. Lengths are therefore signed offsets,
    // and the position lines further down start with G90 to return to absolute mode.
    const auto move = [&lines, letter](double length, double feed) {
        lines << QString::asprintf("G91 G0 %c %10.4f F %8.2f", letter, length, feed);
    };
    const auto limits = [this, &lines](int on) {
        if (ignoreLimits->isChecked())
            lines << MacroPageFields::ignoreLimitsLines(on);
    };
    // Has to come before the first move; its counterpart with 0 follows the last one.
    limits(1);
    // The backward run uses M87 without the motor word on the way out, because the motors are
    // aligned on the return. The forward run has no return, so its single move already carries the
    // word m.
    if (backward)
        lines << QString::asprintf("M87 L%d P%d", opened ? 1 : 0, p);
    else
        lines << QString::asprintf("M%d L%d P%d", opened ? 82 : 81, m, p);
    move(d * s, v);
    lines << QStringLiteral("G04 P0.1");
    // The return covers the same distance with the opposite sign at the slow speed. For the same
    // kind of contact it uses the other command number than the forward run: opened sensors give
    // M81 here and M82 there.
    if (backward) {
        if (useEncoderZ->isChecked())
            lines << QString::asprintf("M%d L%d P%d", encoderType->currentIndex() != 1 ? 81 : 82, m,
                                       pz);
        else
            lines << QString::asprintf("M%d L%d P%d", opened ? 81 : 82, m, p);
        move(-(d * s), w);
        lines << QStringLiteral("G04 P0.1");
    }
    double g = 0;
    // Text that is no number is replaced by 0 in the field. A gap of 0.001 or less, negative ones
    // included, writes no move and so no double check either.
    if (!MacroText::readsAsNumber(gap->text(), &g)) {
        gap->setText(QStringLiteral("0"));
    } else if (g > 0.001) {
        // Backs off against the chosen direction: with direction minus, s is -1 and a gap of 2
        // moves by +2. The check then runs -2 and +2, ending at the same place.
        move(-g * s, v);
        if (doubleCheck->isChecked()) {
            lines << QString::asprintf("M150 L%d P%d", opened ? 1 : 0, p);
            move(g * s, v);
            move(-g * s, v);
        }
    }
    double t = 0;
    if (!finalTuning->text().isEmpty() && MacroText::readsAsNumber(finalTuning->text(), &t) &&
        qAbs(t) > 0.001) {
        // The offset keeps the sign typed in the field and is not turned by the direction. Both
        // M79 lines need the same motor word, and the move has to stay between them.
        lines << QString::asprintf("M79 L%d P0", m);
        move(t, v);
        lines << QString::asprintf("M79 L%d P1", m);
    }
    // The position is read from the variable when the macro runs, so a later change needs no new
    // macro. The digit is the axis index plus one: #5451 for X, #5456 for C.
    lines << QString::asprintf("G90 G10L70 P0 %c #545%d", letter, a + 1);
    if (resetWorkPosition->isChecked())
        lines << QString::asprintf("G90 G10L70 P#5220 %c #545%d", letter, a + 1);
    // Written before the footer, so the footer lines run with the limits back in force.
    limits(0);
    lines << MacroText::splitLines(footer->text());
    return MacroPageFields::crLfText(lines);
}
