// The centring page: its kinds, fields and buttons, loading, validation and storing.
#include <measure/centringtabroundhole.h>

#include <machine/zelcnc.h>
#include <measure/macrogen/macrotext.h>
#include <screen/k2display.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>

#include <QBoxLayout>
#include <QDebug>
#include <QResizeEvent>
#include <vector>

namespace
{

// Null both when there is no core object and when it is not a ZelCNC, so callers test one pointer
// for both cases.
ZelCNC *centringCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// What tells one kind from another outside its page: the skin of its tab, the tab-bar row and the
// ending of its profile item's name.
struct CentringKind {
    const char *skin;
    int row;
    const char *item;
};

// In the wizard's order of kinds; the index is the kind.
const CentringKind Kinds[CentringTabRoundHole::KindCount] = {
    {"probing/center-round-int", 0, "round-int"},
    {"probing/center-rect-int", 0, "rect-int"},
    {"probing/center-round-ext", 1, "round-ext"},
    {"probing/center-rect-ext", 1, "rect-ext"},
    {"probing/center-x-int", 0, "x-int"},
    {"probing/center-x-ext", 1, "x-ext"},
    {"probing/center-y-int", 0, "y-int"},
    {"probing/center-y-ext", 1, "y-ext"},
    {"probing/edge-right", 0, "edge-right"},
    {"probing/edge-top", 0, "edge-top"},
    {"probing/edge-left", 1, "edge-left"},
    {"probing/edge-bottom", 1, "edge-bottom"},
    {"probing/corner-lt-int", 0, "corner-int-left-top"},
    {"probing/corner-lb-int", 1, "corner-int-left-bottom"},
    {"probing/corner-rt-int", 0, "corner-int-right-top"},
    {"probing/corner-rb-int", 1, "corner-int-right-bottom"},
    {"probing/corner-lt-ext", 0, "corner-ext-left-top"},
    {"probing/corner-lb-ext", 1, "corner-ext-left-bottom"},
    {"probing/corner-rt-ext", 0, "corner-ext-right-top"},
    {"probing/corner-rb-ext", 1, "corner-ext-right-bottom"},
    {"probing/probing-z", 1, "find-surface"},
};

// Indexed by Field, so the order must follow the enum. The strings are the keys of stored
// settings: a renamed one no longer finds the values saved under the old name.
const char *const Attributes[CentringTabRoundHole::FieldCount] = {
    "size-x", "size-y", "move", "lift", "gap", "probing-height",
    "speed-xy", "speed-probe", "speed-slow-xy", "speed-z"};

// One column of a page: the field, its label (translated or shown as it is), a label of the
// size fields' height, and the row.
struct CentringColumn {
    CentringTabRoundHole::Field field;
    const char *label;
    bool translated;
    bool tall;
    bool bottom;
};

using F = CentringTabRoundHole;

// The kinds whose pages have a Z speed field: the external shapes and corners.
bool hasSpeedZ(int kind)
{
    return kind == 2 || kind == 3 || kind == 5 || kind == 7 || (kind >= 16 && kind <= 19);
}

// The columns of a kind, top row first, in layout order.
std::vector<CentringColumn> columnsOf(int kind)
{
    // QT_TRANSLATE_NOOP only marks the text for the translation tools; the lookup is the tr() call
    // in build(). The context must therefore be the class name.
    const CentringColumn gap{F::Gap, QT_TRANSLATE_NOOP("CentringTabRoundHole", "Clearance"), true,
                             false, false};
    const CentringColumn x{F::SizeX, "X", false, true, false};
    const CentringColumn y{F::SizeY, "Y", false, true, false};
    // Z, lift, clearance and probing height of the external round shape and the X and Y
    // pairs of faces.
    const std::vector<CentringColumn> externalTail{
        {F::Move, QT_TRANSLATE_NOOP("CentringTabRoundHole", "Z"), true, false, false},
        {F::Lift, QT_TRANSLATE_NOOP("CentringTabRoundHole", "Lift"), true, false, false},
        gap,
        {F::ProbingHeight, QT_TRANSLATE_NOOP("CentringTabRoundHole", "Probing Height"), true,
         false, false}};
    const CentringColumn diameter{F::SizeX, QT_TRANSLATE_NOOP("CentringTabRoundHole", "Diameter"),
                                  true, true, false};
    const CentringColumn xSize{F::SizeX, QT_TRANSLATE_NOOP("CentringTabRoundHole", "X size"), true,
                               true, false};
    const CentringColumn ySize{F::SizeY, QT_TRANSLATE_NOOP("CentringTabRoundHole", "Y size"), true,
                               true, false};
    std::vector<CentringColumn> columns;
    switch (kind) {
    case 0:
        columns = {diameter, gap};
        break;
    case 1:
    case 12:
    case 13:
    case 14:
    case 15:
        columns = {x, y, gap};
        break;
    case 2:
    case 5:
    case 7:
        // One size column leads: Diameter on kind 2 and X size on kind 5, both held in SizeX, or Y
        // size on kind 7, held in SizeY. The shared tail follows, all of it in the top row.
        columns = {kind == 2 ? diameter : kind == 5 ? xSize : ySize};
        columns.insert(columns.end(), externalTail.begin(), externalTail.end());
        break;
    case 3:
    case 16:
    case 17:
    case 18:
    case 19:
        // Five columns stay in the top row here; Probing Height goes to the bottom row, ahead of
        // the speeds.
        columns = {x,
                   y,
                   {F::Move, "Z", false, true, false},
                   {F::Lift, "Lift", false, true, false},
                   gap,
                   {F::ProbingHeight,
                    QT_TRANSLATE_NOOP("CentringTabRoundHole", "Probing Height"), true, false,
                    true}};
        break;
    case 4:
        columns = {xSize, gap};
        break;
    case 6:
        columns = {ySize, gap};
        break;
    case 8:
    case 9:
    case 10:
    case 11: {
        static const char *const edges[] = {"+X", "+Y", "-X", "-Y"};
        // The labels follow the order of the edge kinds in Kinds: kind 8 (edge-right) gives "+X"
        // and kind 11 (edge-bottom) gives "-Y".
        columns = {{F::Move, edges[kind - 8], false, true, false}, gap};
        break;
    }
    case 20:
        columns = {{F::Move, "Z", false, true, false}, gap};
        break;
    // A kind outside the table still gets the three common speed columns added below, but no size,
    // move or clearance field.
    default:
        break;
    }
    // Added before the common speeds, so Speed Z stands to the left of them in the bottom row.
    if (hasSpeedZ(kind))
        columns.push_back(
            {F::SpeedZ, QT_TRANSLATE_NOOP("CentringTabRoundHole", "Speed Z"), true, false, true});
    columns.push_back({F::SpeedXY, QT_TRANSLATE_NOOP("CentringTabRoundHole", "Fast Speed"), true,
                       false, true});
    columns.push_back({F::SpeedProbe, QT_TRANSLATE_NOOP("CentringTabRoundHole", "Probe Speed"),
                       true, false, true});
    columns.push_back({F::SpeedSlowXY, QT_TRANSLATE_NOOP("CentringTabRoundHole", "Slow Speed"),
                       true, false, true});
    return columns;
}

// Expects text that is already simplified. Empty text is refused here, whatever readsAsNumber()
// makes of it.
bool holdsNumber(const QString &simplified)
{
    return !simplified.isEmpty() && MacroText::readsAsNumber(simplified);
}

} // namespace

CentringTabRoundHole::CentringTabRoundHole(QWidget *parent, int size, int kind)
    : NWidget(parent), m_size(size), m_kind(kind)
{
    // The fields must exist first: init() skips null entries of m_fields and would load nothing
    // before build().
    build();
    init();
}

QString CentringTabRoundHole::itemName(int kind)
{
    // Kind 0 gives "cnc-centring-dialog-round-int"; 21 or -1 gives an empty name instead of
    // reading past the table.
    if (kind < 0 || kind >= KindCount)
        return QString();
    return QStringLiteral("cnc-centring-dialog-") + QLatin1String(Kinds[kind].item);
}

QString CentringTabRoundHole::tabSkin(int kind)
{
    return kind >= 0 && kind < KindCount ? QLatin1String(Kinds[kind].skin) : QString();
}

int CentringTabRoundHole::tabRow(int kind)
{
    return kind >= 0 && kind < KindCount ? Kinds[kind].row : 0;
}

QString CentringTabRoundHole::attributeName(Field field)
{
    return field >= 0 && field < FieldCount ? QLatin1String(Attributes[field]) : QString();
}

void CentringTabRoundHole::build()
{
    m_labelFont = font();
    m_labelFont.setWeight(75);
    m_labelFont.setStyle(QFont::StyleNormal);
    m_labelFont.setPixelSize(14);
    setFixedHeight(2 * m_size);
    m_valid = true;
    m_normal = QColor(QLatin1String(NormalColour));

    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    auto *bottom = new QHBoxLayout;
    column->addLayout(top);
    column->addLayout(bottom);
    // Top and bottom columns come in one list, and each row keeps the list's order from left to
    // right. Labels not marked as translated, such as "+X", are shown as written.
    for (const CentringColumn &c : columnsOf(m_kind))
        addField(c.bottom ? bottom : top, c.field,
                 c.translated ? tr(c.label) : QString::fromLatin1(c.label), c.tall);
    // The stretch takes the spare width, so the round buttons added after it sit at the right end
    // of their rows.
    top->addStretch();
    bottom->addStretch();
    addRoundButton(top, m_upButton, "probing/probe-sensor-up", &CentringTabRoundHole::consoleUp);
    // On the other kinds m_refButton stays null, which resizeEvent() allows for.
    if (m_kind == 0)
        addRoundButton(bottom, m_refButton, "probing/center-round-int-ref",
                       &CentringTabRoundHole::centerRef);
    addRoundButton(bottom, m_downButton, "probing/probe-sensor-down",
                   &CentringTabRoundHole::consoleDown);
}

void CentringTabRoundHole::addField(QHBoxLayout *row, Field f, const QString &label, bool tall)
{
    // Indexed by Field, in the enum's order. The entry for Move is null because its slot depends
    // on the kind and is chosen at the end of this method.
    static void (CentringTabRoundHole::*const fieldSlots[FieldCount])(QString) = {
        &CentringTabRoundHole::validateDataX,    &CentringTabRoundHole::validateDataY,
        nullptr,                                 &CentringTabRoundHole::validateDataLift,
        &CentringTabRoundHole::validateDataGap,  &CentringTabRoundHole::validateDataPH,
        &CentringTabRoundHole::validateDataSpeedXY, &CentringTabRoundHole::validateDataPS,
        &CentringTabRoundHole::validateDataSpeedSlowXY, &CentringTabRoundHole::validateDataSpeedZ};
    const bool speed = f == SpeedXY || f == SpeedProbe || f == SpeedSlowXY || f == SpeedZ;
    auto *column = new QVBoxLayout;
    auto *caption = new SLabel(label, this);
    caption->setFont(m_labelFont);
    caption->setFixedWidth(2 * m_size);
    // A tall caption takes the button size less 30 pixels, 70 for a size of 100; the others take
    // 30. The display below has the stretch and gets the remaining height.
    caption->setFixedHeight(tall ? m_size - 30 : 30);
    caption->setAlignment(Qt::AlignCenter);
    caption->setWordWrap(speed);
    column->addWidget(caption, 0, Qt::AlignCenter);
    auto *display = new K2Display(this, nullptr);
    if (speed)
        display->setFixedWidth(2 * m_size);
    column->addWidget(display, 1);
    row->addLayout(column);
    // Recorded before the signal is connected, because the validation slots reach the display
    // through m_fields. Entries that are not set here stay null, and that is how the other methods
    // know a field is absent.
    m_fields[f] = display;
    // The move field is the Z of the external rectangles and corners, else an edge or depth.
    const bool zMove = m_kind == 3 || (m_kind >= 16 && m_kind <= 19);
    auto slot = f == Move ? (zMove ? &CentringTabRoundHole::validateDataZ
                                   : &CentringTabRoundHole::validateDataEdge)
                          : fieldSlots[f];
    connect(display, &K2Display::dataChanged, this, slot);
}

void CentringTabRoundHole::addRoundButton(QHBoxLayout *row, KSvgButton *&button, const char *skin,
                                          void (CentringTabRoundHole::*slot)())
{
    // The button parameter is a reference to the member pointer, so this assignment sets
    // m_upButton, m_refButton or m_downButton.
    button = new KSvgButton(this, QLatin1String(skin), m_size);
    button->setFixedSize(m_size, m_size);
    row->addWidget(button);
    // Connected to pressed, not clicked: the action starts when the button goes down, without
    // waiting for the release.
    connect(button, &QAbstractButton::pressed, this, slot);
}

void CentringTabRoundHole::init()
{
    ZelCNC *cnc = centringCore();
    KXmlItem *item = cnc ? cnc->getItem(itemName(m_kind)) : nullptr;
    // Fields are left untouched here, so calling init() again without an item keeps the texts
    // already shown.
    if (!item)
        return;
    static const Field order[] = {SizeX,      SizeY,  Move,          SpeedXY, SpeedProbe,
                                  SpeedSlowXY, SpeedZ, ProbingHeight, Gap,     Lift};
    for (Field f : order) {
        if (!m_fields[f])
            continue;
        const QString stored = item->attribute(attributeName(f));
        m_fields[f]->setText(MacroText::readsAsNumber(stored) ? stored : QString());
    }
}

void CentringTabRoundHole::accept()
{
    if (!isVisible() || m_kind < 0 || m_kind >= KindCount)
        return;
    ZelCNC *cnc = centringCore();
    KXmlItem *item = cnc ? cnc->addItem(itemName(m_kind), 0) : nullptr;
    if (!item)
        return;
    static const Field order[] = {SizeX,      SizeY,      Move,          SpeedXY, SpeedZ,
                                  SpeedSlowXY, SpeedProbe, ProbingHeight, Gap,     Lift};
    // Texts are handed over as displayed, without a check for a number; an empty field is passed
    // on too, not skipped.
    for (Field f : order) {
        if (m_fields[f])
            item->setAttribute(attributeName(f), m_fields[f]->text());
    }
}

void CentringTabRoundHole::hideEvent(QHideEvent *event)
{
    accept();
    NWidget::hideEvent(event);
}

void CentringTabRoundHole::validateK2Display(K2Display *field, QString text)
{
    if (!field)
        return;
    // simplified() trims the ends and reduces inner runs of white space to one blank: "  12.5 "
    // becomes "12.5". Text such as "abc" is cleared, and validateData() then colours the empty
    // field as wrong.
    const QString simplified = text.simplified();
    field->setText(holdsNumber(simplified) ? simplified : QString());
}

void CentringTabRoundHole::validateData()
{
    static const QColor wrong{QLatin1String(WrongColour)};
    static const Field order[] = {SizeX,       SizeY, Move,          Lift,
                                  SpeedProbe,  SpeedXY, SpeedZ,      SpeedSlowXY,
                                  Gap,         ProbingHeight};
    // The flag covers only the fields the page has. Kind 0 is judged by its diameter, clearance
    // and three speeds; a single empty one makes the page invalid.
    bool valid = true;
    for (Field f : order) {
        K2Display *field = m_fields[f];
        if (!field)
            continue;
        double value = 0;
        const QString simplified = field->text().simplified();
        // The value is written by readsAsNumber() and used below only when good is true. A
        // clearance of "-5" is good, so it turns red while the flag stays as it was.
        const bool good = !simplified.isEmpty() && MacroText::readsAsNumber(simplified, &value);
        // A negative clearance is shown wrong but still runs (with a rebound of 100).
        field->setBColor(good && !(f == Gap && value < 0) ? m_normal : wrong);
        // There is no early exit after a bad field, as the remaining fields still need their
        // colours refreshed.
        valid = valid && good;
    }
    m_valid = valid;
}

// The pattern of all these slots: first the text from the signal is cleaned and written back, then
// the whole page is judged. validateData() reads the displays, so the reverse order would judge
// the uncleaned text.
void CentringTabRoundHole::validateDataX(QString text)
{
    validateK2Display(m_fields[SizeX], text);
    validateData();
}

// SizeY exists on kinds 1, 3, 6, 7 and 12 to 19. Elsewhere the pointer is null and
// validateK2Display() returns at once.
void CentringTabRoundHole::validateDataY(QString text)
{
    validateK2Display(m_fields[SizeY], text);
    validateData();
}

void CentringTabRoundHole::validateDataEdge(QString text)
{
    validateK2Display(m_fields[Move], text);
    validateData();
}

// Does the same work on the Move field as validateDataEdge(); addField() connects one of the two,
// depending on the kind.
void CentringTabRoundHole::validateDataZ(QString text)
{
    validateK2Display(m_fields[Move], text);
    validateData();
}

// Lift, ProbingHeight and SpeedZ occur together, on the kinds for which hasSpeedZ() is true.
void CentringTabRoundHole::validateDataLift(QString text)
{
    validateK2Display(m_fields[Lift], text);
    validateData();
}

// Each kind from 0 to 20 has this field. A negative number passes the text check and stays in the
// display; only validateData() marks it.
void CentringTabRoundHole::validateDataGap(QString text)
{
    validateK2Display(m_fields[Gap], text);
    validateData();
}

void CentringTabRoundHole::validateDataPH(QString text)
{
    validateK2Display(m_fields[ProbingHeight], text);
    validateData();
}

// Serves SpeedProbe, stored as "speed-probe". Like the fast and slow speeds, it is on every page.
void CentringTabRoundHole::validateDataPS(QString text)
{
    validateK2Display(m_fields[SpeedProbe], text);
    validateData();
}

void CentringTabRoundHole::validateDataSpeedXY(QString text)
{
    validateK2Display(m_fields[SpeedXY], text);
    validateData();
}

// Serves the field labelled "Slow Speed", stored as "speed-slow-xy", and not the fast one of the
// slot above.
void CentringTabRoundHole::validateDataSpeedSlowXY(QString text)
{
    validateK2Display(m_fields[SpeedSlowXY], text);
    validateData();
}

// On a page without a Z speed the first call does nothing, while the second still recolours the
// fields that exist.
void CentringTabRoundHole::validateDataSpeedZ(QString text)
{
    validateK2Display(m_fields[SpeedZ], text);
    validateData();
}

void CentringTabRoundHole::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    const int h = height();
    // The side is nine tenths of half the height, in whole pixels: 200 gives 90, and 151 gives 75
    // and then 67. Multiplying before dividing by 10 matters, as 9 / 10 alone is 0 in integers.
    const int side = ((h / 2) * 9) / 10;
    qDebug() << "CentringTabRoundHole::resizeEvent()" << h << side;
    // Buttons start at m_size and take this side from the first resize on. The null test covers
    // pages without a centre button and an event that comes before build() has made them.
    for (KSvgButton *button : {m_upButton, m_refButton, m_downButton}) {
        if (button)
            button->setFixedSize(side, side);
    }
}
