/*
 * Turns a node's parameter list into rows of caption and widget, and writes the user's edits back
 * into that list. A layout pass walks the list in order, lets the choices met so far decide which
 * parameters are visible, fits row k of KLines to the k-th visible one and then stacks the rows.
 * Picture buttons end in finishChoice(), which stores the index, lays out again and emits the
 * update signal; typed numbers come back through propertiesChanged() without a new layout. The
 * pass reads its values from the node's list, so changes are written there first.
 */
#include <tube/cad3dproperties.h>

#include <core/gui/czelcolorcode.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/zelcncbase.h>
#include <screen/kxbutton.h>
#include <screen/nwidget.h>
#include <tube/klineedit.h>
#include <tube/model/cad3d_properties_t.h>
#include <tube/model/cad3dparameter.h>
#include <tube/model/tubelogging.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLocale>
#include <QPaintEvent>
#include <QPalette>
#include <QRegularExpression>
#include <QScrollArea>

#include <algorithm>
#include <cmath>
#include <initializer_list>

cad3d_properties_t *Cad3DProperties::CurrentProp = nullptr;

namespace
{

using C = Cad3dParameter;

// The smallest change of a number that is stored.
constexpr double ValueStep = 0.0001;
// Rows always present after the first layout pass.
constexpr int MinimumRows = 20;
constexpr int FieldX = 160;

// One parameter edited with picture buttons. A picture's position in the list is also its button
// id, the index handed to the slot and the value stored in the node, so reordering the pictures
// changes what stored values mean.
struct Choice {
    int code;
    QVector<const char *> pictures;
    void (Cad3DProperties::*slot)(int);
};

// Looks the code up in a fixed table and returns a reference to static data, so callers may keep
// it. A code that is not listed gets `none`, whose null slot is how isChoice() and
// changeKLinesType() recognise a parameter without a row of pictures. A new choice needs an entry
// here, or its row falls back to a numeric field.
const Choice &choiceOf(int code)
{
    static const QVector<const char *> yesNo{"cad3d/cutout-no", "cad3d/cutout-yes"};
    static const QVector<const char *> base{"cad3d/cutout-ext", "cad3d/cutout-int",
                                            "cad3d/cutout-union"};
    static const Choice choices[] = {
        {C::tube_type,
         {"cad3d/tube-round", "cad3d/tube-rect", "cad3d/tube-oval", "cad3d/tube-c",
          "cad3d/tube-angle", "cad3d/tube-t", "cad3d/tube-i"},
         &Cad3DProperties::tubeTypeChanged},
        {C::tube_cutout,
         {"cad3d/cutout-round", "cad3d/cutout-rect", "cad3d/cutout-round-rect",
          "cad3d/cutout-line", "cad3d/cutout-custom"},
         &Cad3DProperties::tubeCutoutChanged},
        {C::tube_cutout_weld, yesNo, &Cad3DProperties::tubeCutoutWeld},
        {C::tube_cutout_depth,
         {"cad3d/cutout-top", "cad3d/cutout-throu", "cad3d/cutout-cust"},
         &Cad3DProperties::tubeCutoutDepth},
        {C::tube_cutout_array, yesNo, &Cad3DProperties::tubeCutoutArray},
        {C::tube_end_type, {"cad3d/end-flat", "cad3d/end-saddle", "cad3d/end-v"},
         &Cad3DProperties::tubeTypeEndChanged},
        {C::tube_end_weld, yesNo, &Cad3DProperties::tubeEndWeld},
        {C::tube_cutout_base, base, &Cad3DProperties::tubeCutoutBase},
        {C::tube_end_contour_base, base, &Cad3DProperties::tubeEndContourBase},
    };
    static const Choice none{0, {}, nullptr};
    for (const Choice &choice : choices) {
        if (choice.code == code)
            return choice;
    }
    return none;
}

bool isChoice(int code)
{
    return choiceOf(code).slot != nullptr;
}

bool oneOf(int code, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The running choices of the visibility walk.
struct Walk {
    // The choices start at 0, so a list without one of these items is laid out as if its first
    // option were picked: with no tube type, the round profile's rows appear.
    int profile = 0;
    int endType = 0;
    int endWeld = 0;
    int kind = 0;
    int depth = 0;
    int array = 0;
    int cutoutWeld = 0;

    // Has to be called for an item before shows() is asked about it. A choice takes effect from
    // its own position on, so in the node's list it must stand ahead of the rows it controls; a
    // depth of 2 listed after the depth value would come too late to reveal it.
    void take(const cad3d_propertes_item_t &item)
    {
        const int v = iround(item.value);
        switch (item.type) {
        case C::tube_type: profile = v; break;
        case C::tube_end_type: endType = v; break;
        case C::tube_end_weld: endWeld = v; break;
        case C::tube_cutout: kind = v; break;
        case C::tube_cutout_depth: depth = v; break;
        case C::tube_cutout_array: array = v; break;
        case C::tube_cutout_weld: cutoutWeld = v; break;
        default: break;
        }
    }

    // Starts from a basic set of codes and applies the choices one after another, a later rule
    // overriding an earlier one. With profile 1, cutout kind 1 and array 1, the codes 5, 6, 7, 14,
    // 15 and 24 to 27 join the basic set.
    bool shows(int c) const
    {
        bool shown = oneOf(c, {1, 3, 4, 9, 10, 12, 17, 18, 19, 21, 22, 23, 28, 30, 31, 32, 38,
                               39});
        if (endType == 1 && c == C::tube_end_connection_diameter)
            shown = true;
        if (profile == 0) {
            if (oneOf(c, {2, 36, 37}))
                shown = true;
        } else if (oneOf(c, {5, 6, 7})) {
            shown = true;
        }
        if (kind == 0 && c == 13)
            shown = true;
        else if (kind == 1 && oneOf(c, {14, 15}))
            shown = true;
        else if (kind == 2 && oneOf(c, {14, 15, 16}))
            shown = true;
        // Kinds 3 and 4 take rows away again, even from the basic set: 10, 12 and 19 were switched
        // on above. The depth value belongs to the other branch, so a depth of 2 does not bring it
        // up for these kinds.
        if (kind == 3 || kind == 4) {
            if (oneOf(c, {10, 11, 12, 19, 20}) || (profile == 0 && c == 22))
                shown = false;
            if ((kind == 3 && c == C::tube_cutout_length_x)
                || (kind == 4 && c == C::tube_cutout_custom))
                shown = true;
        } else if (depth == 2 && c == C::tube_cutout_depth_value) {
            shown = true;
        }
        if (cutoutWeld != 0 && c == C::tube_cutout_bevel_angle)
            shown = true;
        if (endWeld != 0 && c == C::tube_end_bevel_angle)
            shown = true;
        if (array != 0 && oneOf(c, {24, 25, 26, 27}))
            shown = true;
        return shown;
    }
};

} // namespace

Cad3DProperties::Cad3DProperties(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    CurrentProp = nullptr;
    labelFont = font();
    labelFont.setFamily(QStringLiteral("Titillium Web"));
    labelFont.setWeight(75);
    labelFont.setPixelSize(16);
    scrollArea = new QScrollArea(this);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    // The content follows the viewport's width, while its height is fixed by the layout pass.
    // setWidget() below hands mainWidget over to the scroll area, which then deletes it.
    scrollArea->setWidgetResizable(true);
    mainWidget = new NWidget();
    scrollArea->setWidget(mainWidget);
    // The scroll area has its content filled with the window colour, light by default, on
    // which the captions' light colour code does not read: the content takes the panel colour
    // of the tube screens' theme instead.
    const QString ground = getCodeColor(QStringLiteral("##b-main"));
    if (!ground.isEmpty()) {
        QPalette palette = mainWidget->palette();
        palette.setColor(QPalette::Window, QColor(ground));
        mainWidget->setPalette(palette);
    }
}

Cad3DProperties::~Cad3DProperties()
{
    // The groups have no parent; the buttons and fields go with the widget tree. No field
    // reads its item, so the items may go first.
    for (cad3d_properties_line_t &line : KLines)
        delete line.group;
    qDeleteAll(bItems);
}

// The item joins bItems and is freed only by the destructor, so it outlives its field when
// changeKLinesType() deletes that field.
KXmlItem *Cad3DProperties::makeBItem(QString type)
{
    auto *item = new KXmlItem(KXmlItem::cfg_doublespinbox);
    item->setAttribute(QStringLiteral("type"), type);
    item->setAttribute(QStringLiteral("format"), QStringLiteral("%1.3f"));
    item->setAttribute(QStringLiteral("displayAlignment"), QStringLiteral("_center"));
    bItems.append(item);
    return item;
}

KLineEdit *Cad3DProperties::makeField()
{
    auto *edit = new KLineEdit(mainWidget, makeBItem(QStringLiteral("bdisplay")));
    // propertiesChanged() tells the fields apart by sender(), so it relies on being reached
    // through this signal.
    connect(edit, &QLineEdit::editingFinished, this, &Cad3DProperties::propertiesChanged);
    edit->setBCodeColor(QStringLiteral("black"));
    edit->setFCodeColor(QStringLiteral("cyan"));
    edit->setFont(labelFont);
    edit->setAlignment(Qt::AlignCenter);
    return edit;
}

static QLabel *makeCaption(QWidget *parent, const QFont &font, const QString &textColour)
{
    auto *label = new QLabel(parent);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, QColor(Qt::transparent));
    const QString colour = getCodeColor(textColour);
    if (!colour.isEmpty())
        pal.setColor(QPalette::WindowText, QColor(colour));
    label->setPalette(pal);
    label->setAutoFillBackground(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// The row starts as a numeric field, and its y is provisional: updateProperties() positions the
// row later in the same pass. Appending can move the array's storage, so no reference to an
// element of KLines may be held across this call.
void Cad3DProperties::addLine(int, int &y)
{
    cad3d_properties_line_t line;
    line.label = makeCaption(mainWidget, labelFont, QStringLiteral("##f-label"));
    line.edit = makeField();
    line.label->show();
    line.edit->show();
    line.y = y;
    KLines.append(line);
    y += 24;
}

// Rebuilds a row for a new code. The old buttons and group go first; then the row gets a group of
// pictures, a single button, a bare caption (code 8) or a field. A field survives the change from
// one field code to another and keeps its old text until updateProperties() fills it.
void Cad3DProperties::changeKLinesType(int row, int kind)
{
    cad3d_properties_line_t &line = KLines[row];
    // This return also keeps widgets alive: choice handlers start a layout pass while the clicked
    // button is still emitting, and rebuilding its unchanged row would delete that button.
    if (line.Type == kind)
        return;
    line.Type = kind;
    qDeleteAll(line.buttons);
    line.buttons.clear();
    if (!line.label)
        line.label = makeCaption(mainWidget, labelFont, QStringLiteral("white"));
    // Deleting the group ends its idClicked connection too, so a reused row cannot reach the
    // handler of its earlier code.
    delete line.group;
    line.group = nullptr;

    const Choice &choice = choiceOf(kind);
    const bool single = kind == C::tube_cutout_strategy || kind == C::tube_cutout_custom;
    if (choice.slot || single || kind == 8) {
        delete line.edit;
        line.edit = nullptr;
    }
    if (choice.slot) {
        line.group = new QButtonGroup();
        for (int i = 0; i < choice.pictures.size(); ++i) {
            const QString picture = QStringLiteral("ucad/") + QLatin1String(choice.pictures.at(i));
            auto *button = new KXButton(mainWidget, nullptr);
            button->initXButton(32, 32, picture, picture + QStringLiteral("-active"));
            button->show();
            line.group->addButton(button, i);
            line.buttons.append(button);
        }
        connect(line.group, &QButtonGroup::idClicked, this, choice.slot);
    } else if (single) {
        line.group = new QButtonGroup();
        auto *button = new KXButton(mainWidget, nullptr);
        if (kind == C::tube_cutout_strategy) {
            button->initXButton(32, 32, QStringLiteral("ucad/cad3d/cutout-rotating"),
                                QStringLiteral("ucad/cad3d/cutout-non-rotating"));
            connect(line.group, &QButtonGroup::idClicked, this,
                    &Cad3DProperties::tubeCutoutStrategy);
        } else {
            const QString skin = QStringLiteral("ucad/cad3d/cutout-custom-edit");
            button->initXButton(96, 32, skin, skin);
            // This handler takes no index, so it hangs on the button's own signal instead of the
            // group's id signal.
            connect(button, &QAbstractButton::clicked, this,
                    &Cad3DProperties::tubeCutoutCustomEdit);
        }
        button->show();
        line.group->addButton(button, 0);
        line.buttons.append(button);
    } else if (kind != 8 && !line.edit) {
        if (kind == C::tube_name)
            qCDebug(lcTube) << "CAD3D::tube_name:===";
        line.edit = makeField();
        line.edit->show();
    }
}

void Cad3DProperties::updateProperties(cad3d_properties_t *node)
{
    P = node;
    updateProperties();
}

// Works in two sweeps: the first matches visible parameters to rows and fills them, the second
// places the rows, because their heights depend on the widgets chosen in the first. shownItems[k]
// belongs to KLines[k]. The pointers lead into P->list, so after entries are added or removed
// there, a new pass must run before propertiesChanged() uses them.
void Cad3DProperties::updateProperties()
{
    int y = 2;
    shownItems.clear();
    for (int index = KLines.size(); index < MinimumRows; ++index)
        addLine(index, y);

    Walk walk;
    const int count = P ? P->list.size() : 0;
    for (int i = 0; i < count; ++i) {
        cad3d_propertes_item_t &item = P->list[i];
        walk.take(item);
        if (!walk.shows(item.type))
            continue;
        const int k = shownItems.size();
        if (k >= KLines.size())
            addLine(k, y);
        cad3d_properties_line_t &line = KLines[k];
        line.label->setText(item.name);
        shownItems.append(&item);
        changeKLinesType(k, item.type);
        const int v = iround(item.value);
        if (isChoice(item.type)) {
            // A stored value outside the row lights no button: 5 in a row of three sets all three
            // to 0.
            for (int j = 0; j < line.buttons.size(); ++j)
                line.buttons.at(j)->setValue(j == v ? 1 : 0, true);
        } else if (item.type == C::tube_cutout_strategy) {
            line.buttons.first()->setValue(v, true);
        } else if (item.type == C::tube_name) {
            qCDebug(lcTube) << "(P->list[i].type==CAD3D::tube_name)::" << item.text_value;
            line.edit->setText(item.text_value);
        } else if (line.edit) {
            // Code 8 and the custom cutout have no field, so they pass through here with only
            // their caption or button.
            line.edit->setValue(item.value);
        }
    }

    // Starts again from the top, since addLine() may have advanced y in steps of 24 that do not
    // match the final heights.
    y = 2;
    for (int k = 0; k < KLines.size(); ++k) {
        cad3d_properties_line_t &line = KLines[k];
        if (k < shownItems.size())
            placeRow(line, y);
        else
            clearRow(line);
    }
    // A content height fixed above that of the viewport is what gives the user something to
    // scroll.
    mainWidget->setFixedHeight(y + 20);
    update();
}

// Advances y by what the row takes: 24 with a field, 68 for the two lines of tube types, 34
// otherwise, a bare caption included. The name field runs from x 60 to 260 and so ends level with
// the numeric fields, which run from 160 to 260.
void Cad3DProperties::placeRow(cad3d_properties_line_t &line, int &y)
{
    line.label->setGeometry(5, y, 160, 22);
    line.label->show();
    if (line.edit) {
        if (line.Type == C::tube_name)
            line.edit->setGeometry(60, y, 200, 22);
        else
            line.edit->setGeometry(FieldX, y, 100, 22);
        line.edit->show();
        y += 24;
        return;
    }
    const QVector<KXButton *> &b = line.buttons;
    switch (line.Type) {
    case C::tube_type:
        for (int i = 0; i < b.size(); ++i) {
            // Three buttons stand on the upper line from x 160 and four on the lower one from 126,
            // so picture 3 lands at 126, y + 34. The modulo keeps the index inside the table, but
            // an eighth picture would land on top of picture 4.
            static const int xs[] = {160, 194, 228, 126, 160, 194, 228};
            b.at(i)->setGeometry(xs[i % 7], i < 3 ? y : y + 34, 32, 32);
        }
        y += 68;
        return;
    case C::tube_cutout_custom:
        for (int i = 0; i < b.size(); ++i)
            b.at(i)->setGeometry(FieldX + 98 * i, y, 96, 32);
        break;
    case C::tube_cutout_base:
    case C::tube_end_contour_base:
        // The third picture has double width: it starts at 160 + 64 = 224 and ends at 288.
        for (int i = 0; i < b.size(); ++i)
            b.at(i)->setGeometry(FieldX + 32 * i, y, i == 2 ? 64 : 32, 32);
        break;
    case C::tube_cutout_strategy:
        if (!b.isEmpty())
            b.first()->setGeometry(FieldX, y, 96, 32);
        break;
    default: {
        // Five cutout pictures starting at 80 end at 80 + 4 * 34 + 32 = 248; starting at 160 they
        // would reach 328.
        const int x0 = line.Type == C::tube_cutout ? 80 : FieldX;
        for (int i = 0; i < b.size(); ++i)
            b.at(i)->setGeometry(x0 + 34 * i, y, 32, 32);
        break;
    }
    }
    y += 34;
}

void Cad3DProperties::clearRow(cad3d_properties_line_t &line)
{
    line.label->hide();
    if (line.edit)
        line.edit->hide();
    // With -1, findRow() no longer matches the hidden row for a real code, and the next
    // changeKLinesType() is forced to rebuild it, which it must because the buttons are deleted
    // just below.
    line.Type = -1;
    qDeleteAll(line.buttons);
    line.buttons.clear();
    delete line.group;
    line.group = nullptr;
}

void Cad3DProperties::propertiesChanged()
{
    qCDebug(lcTube) << "propertiesChanged()" << shownItems.size() << KLines.size();
    // Only the field whose edit finished, and only when typed into since it was filled, is read
    // back: a field shows its value shortened to 4 digits, and reading an untouched one would
    // store the shortened value (Return or a focus change finishes an edit without typing).
    const QObject *finished = sender();
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // A decimal point only: "1,000" is no number here, whatever the C locale's grouping.
    QLocale pointLocale = QLocale::c();
    pointLocale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool changed = false;
    for (cad3d_propertes_item_t *item : shownItems) {
        const int code = item->type;
        if (oneOf(code, {1, 8, 9, 10, 19, 23, 32}))
            continue;
        // Relies on a code occurring once among the rows in use, since findRow() stops at the
        // first match.
        const int row = findRow(code);
        if (row < 0 || !KLines.at(row).edit)
            continue;
        KLineEdit *edit = KLines.at(row).edit;
        if (code == C::tube_name) {
            // Outer blanks go and inner runs shrink to one space, so "  Pipe   A " is stored as
            // "Pipe A".
            item->text_value = edit->text().trimmed().replace(blanks, QStringLiteral(" "));
            changed = true;
            continue;
        }
        // Outside a signal sender() is null, so a direct call would read back the name but no
        // number.
        if (edit != finished || !edit->isModified())
            continue;
        bool ok = false;
        const double value = pointLocale.toDouble(edit->text(), &ok);
        if (!ok || !std::isfinite(value))
            continue;
        // With 10 stored, typing 10.00005 is ignored and 10.001 is taken.
        if (std::fabs(value - item->value) > ValueStep) {
            qCDebug(lcTube) << "VALUE_CHANGED::" << item->value << ">>>" << value
                            << KLines.at(row).label->text();
            item->value = value;
            changed = true;
        }
    }
    // No layout pass is needed here, because the name and the plain numbers have no part in
    // deciding which rows are visible.
    if (changed)
        emit signalUpdateTube();
}

int Cad3DProperties::findRow(int code) const
{
    for (int i = 0; i < KLines.size(); ++i) {
        if (KLines.at(i).Type == code)
            return i;
    }
    return -1;
}

// An index outside the row's buttons leaves them as they are, whereas the layout pass would switch
// all of them off.
void Cad3DProperties::markChoice(int row, int index)
{
    if (row < 0)
        return;
    const QVector<KXButton *> &buttons = KLines.at(row).buttons;
    if (index < 0 || index >= buttons.size())
        return;
    for (int j = 0; j < buttons.size(); ++j)
        buttons.at(j)->setValue(j == index ? 1 : 0, true);
}

// Reaches entries with the code whether or not their row is visible, and changes nothing when the
// node lacks the code. It neither lays out nor signals, so a caller can make several writes and
// follow them with one pass.
void Cad3DProperties::writeParameters(int code, double value)
{
    if (!P)
        return;
    for (cad3d_propertes_item_t &item : P->list) {
        if (item.type == code)
            item.value = value;
    }
}

// The value must be in the node before updateProperties() runs, because visibility and button
// states are read from there. The signal comes last so that receivers find values and rows in
// agreement. Picking cutout kind 1, for example, stores 1, and the same pass reveals the node's
// parameters 14 and 15.
void Cad3DProperties::finishChoice(int code, int index)
{
    markChoice(findRow(code), index);
    writeParameters(code, index);
    updateProperties();
    emit signalUpdateTube();
}

void Cad3DProperties::tubeTypeChanged(int index)
{
    // Written ahead of finishChoice(), so the variable already holds the new profile when
    // signalUpdateTube() goes out. Without a zelcnc object the choice still reaches the node.
    if (zelcnc)
        zelcnc->setGVariable(789, index);
    finishChoice(C::tube_type, index);
}

void Cad3DProperties::tubeTypeEndChanged(int index)
{
    finishChoice(C::tube_end_type, index);
}

void Cad3DProperties::tubeEndWeld(int index)
{
    qCDebug(lcTube) << "Cad3DProperties::tubEndWeld()" << index;
    finishChoice(C::tube_end_weld, index);
}

void Cad3DProperties::tubeEndContourBase(int index)
{
    qCDebug(lcTube) << "Cad3DProperties::tubeEndContourBase()" << index << KLines.size()
                    << (P ? P->list.size() : 0);
    // This loop only logs the rows up to the match; it changes no state.
    for (const cad3d_properties_line_t &line : KLines) {
        const bool match = line.Type == C::tube_end_contour_base;
        qCDebug(lcTube) << "KLines[i].Type==" << line.Type << (match ? "true" : "false");
        if (match)
            break;
    }
    finishChoice(C::tube_end_contour_base, index);
}

void Cad3DProperties::tubeCutoutChanged(int index)
{
    // The variable is written only while a cutout row is in use; the node is updated either way.
    if (findRow(C::tube_cutout) >= 0 && zelcnc)
        zelcnc->setGVariable(788, index);
    finishChoice(C::tube_cutout, index);
}

void Cad3DProperties::tubeCutoutDepth(int index)
{
    if (findRow(C::tube_cutout_depth) >= 0 && zelcnc)
        zelcnc->setVariable(787, index);
    finishChoice(C::tube_cutout_depth, index);
}

void Cad3DProperties::tubeCutoutBase(int index)
{
    qCDebug(lcTube) << "Cad3DProperties::tubeCutoutBase()" << index << KLines.size()
                    << (P ? P->list.size() : 0);
    finishChoice(C::tube_cutout_base, index);
}

void Cad3DProperties::tubeCutoutArray(int index)
{
    qCDebug(lcTube) << "Cad3DProperties::tubeCutoutArray()" << index;
    finishChoice(C::tube_cutout_array, index);
}

void Cad3DProperties::tubeCutoutWeld(int index)
{
    qCDebug(lcTube) << "Cad3DProperties::tubeCutoutWeld()" << index;
    finishChoice(C::tube_cutout_weld, index);
}

void Cad3DProperties::tubeCutoutStrategy(int)
{
    const int row = findRow(C::tube_cutout_strategy);
    if (row >= 0 && !KLines.at(row).buttons.isEmpty()) {
        KXButton *button = KLines.at(row).buttons.first();
        // Turns 0 into 1 and 1 into 0, starting from the button's state and not the node's. The
        // result is read back from the button, so what is stored is what the button holds.
        const int flipped = 1 - iround(button->value);
        button->setValue(flipped, true);
        writeParameters(C::tube_cutout_strategy, iround(button->value));
    }
    updateProperties();
    emit signalUpdateTube();
}

void Cad3DProperties::tubeCutoutCustomEdit()
{
    qCDebug(lcTube) << "Cad3DProperties::tubeCutoutCustomEdit()";
    // Set before openCAD() goes out, so that its receiver can find the node being edited. The
    // changed contour is announced later, through updateCutoutCustom().
    CurrentProp = P;
    emit openCAD();
}

void Cad3DProperties::updateCutoutCustom()
{
    emit signalUpdateTube();
}

// The values are all written before the one layout pass and the one signal, so receivers of
// signalUpdateTube() do not meet a half-changed tube.
void Cad3DProperties::updateTubeRound(double diameter, double thickness)
{
    writeParameters(C::tube_type, 0);
    writeParameters(C::tube_diameter, diameter);
    writeParameters(C::tube_thickness, thickness);
    updateProperties();
    emit signalUpdateTube();
}

void Cad3DProperties::updateTubeRect(double width, double height, double thickness)
{
    writeParameters(C::tube_type, 1);
    writeParameters(C::tube_width, width);
    writeParameters(C::tube_height, height);
    writeParameters(C::tube_thickness, thickness);
    updateProperties();
    emit signalUpdateTube();
}

void Cad3DProperties::updateACHBeam(int type, double width, double height, double thickness)
{
    qCDebug(lcTube) << "::update_ACHBeam() TYPE=" << type;
    writeParameters(C::tube_type, type);
    writeParameters(C::tube_width, width);
    writeParameters(C::tube_height, height);
    writeParameters(C::tube_thickness, thickness);
    updateProperties();
    emit signalUpdateTube();
}

void Cad3DProperties::clearProperties() {}

void Cad3DProperties::removeFlexWidget(QWidget *) {}

void Cad3DProperties::putFlexWidget(QWidget *widget, int, int, int, int)
{
    widget->show();
}

void Cad3DProperties::paintEvent(QPaintEvent *event)
{
    event->accept();
}

void Cad3DProperties::resizeEvent(QResizeEvent *)
{
    // No Qt layout manages the scroll area, so it has to be resized by hand to fill the panel.
    scrollArea->setGeometry(0, 0, width(), height());
}
