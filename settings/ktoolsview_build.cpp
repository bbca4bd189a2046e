/*
 * Builds the widgets of the tool table panel from two sources: the core object's tools_view_
 * settings and the screen item's attributes. The side panel binds each display to a G-variable
 * through an item made in code, and ties each button to a slot of the panel or to its own keypad.
 * The titles come next and decide the table's shape: buildTitles records the column kinds in
 * m_columns and the title row in firstRow. buildRows reads both to create the cells, and cell()
 * uses the same list to turn a column position back into a row's widget, so the titles must be
 * built before the rows. Rows can be rebuilt repeatedly because clearRows first deletes the old
 * widgets, while the side panel and titles are meant to be built once.
 */
#include <settings/ktoolsview.h>

#include <core/gui/czelcolorcode.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/k2display.h>
#include <screen/kdisplay.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>
#include <screen/nwidget.h>
#include <screen/slabel.h>

#include <QBoxLayout>
#include <QGridLayout>

// What the tool table panel builds: the side panel with its displays and buttons, the titles
// and the tool rows.

// A panel this wide or narrower gets the small cells.
static constexpr int NarrowPanel = 1200;
// Used when "display-width" gives no integer: a panel 1200 pixels wide gets 75 pixel cells, one of
// 1201 gets 120.
static constexpr int NarrowCell = 75;
static constexpr int WideCell = 120;
static constexpr int CellHeight = 35;
static constexpr int DefaultTitleHeight = 50;
// Base of the G-variables behind the tool button LEDs. The tool number is added to it, so tool 5
// reads variable 6905 unless "taddress" gives another base.
static constexpr int DefaultLedAddress = 6900;
// Stands in for a width or height part of "tbutton" that is not a number.
static constexpr int DefaultToolButtonSide = 20;

// The kinds of the columns.
enum ToolsViewColumn {
    // The order here does not set the order on screen; buildTitles does that through m_columns.
    // The values start at 0, which leaves -1 free for cell() to mean that there is no such column.
    ColumnLength,
    ColumnDiameter,
    ColumnOffsetX,
    ColumnOffsetY,
    ColumnOffsetC,
    ColumnPlusX,
    ColumnPlusZ,
    ColumnCorrectionX,
    ColumnCorrectionZ,
};

using Attributes = QList<QPair<const char *, const char *>>;

// A display item built in code: input type 1, one title in "en" (none when empty), its
// attributes and the show type its "type" gives.
static std::unique_ptr<KXmlItem> displayItem(const QString &name, const QString &title,
                                             const Attributes &attributes)
{
    // The attributes must all be set before parseAttributes, which works the item's fields out of
    // them. The title is appended after that, straight to the message list.
    auto item = std::make_unique<KXmlItem>(KXmlItem::cfg_doublespinbox);
    if (!name.isEmpty())
        item->setAttribute(QStringLiteral("name"), name);
    for (const auto &attribute : attributes)
        item->setAttribute(QLatin1String(attribute.first), QLatin1String(attribute.second));
    item->parseAttributes();
    if (!title.isEmpty()) {
        // Text and language are appended as a pair, so that both lists keep the same length and an
        // index means the same entry in each.
        item->Messages << title;
        item->MessageLanguages << QStringLiteral("en");
    }
    return item;
}

// The common attributes of the side displays, then `extra`.
static std::unique_ptr<KXmlItem> fillXX(const QString &name, const QString &title,
                                        const Attributes &extra = {})
{
    // The extra attributes go last, so a name given in both lists is set a second time with the
    // caller's value. The #7510 display uses this: "orientation" is first set to "horizontal" and
    // then to "vertical".
    return displayItem(name, title,
                       Attributes{{"labelFontSize", "14"},
                                  {"fontSize", "20"},
                                  {"orientation", "horizontal"},
                                  {"labelWidth", "140"},
                                  {"labelAlignment", "right"},
                                  {"displayWidth", "80"},
                                  {"width", "220"},
                                  {"height", "30"},
                                  {"type", "display"},
                                  {"bgColor", "##b-display"},
                                  {"fgColor", "##f-display"},
                                  {"labelFgColor", "##f-label"},
                                  {"format", "%6.3f"}} +
                           extra);
}

// The lathe shoulder measuring displays.
static std::unique_ptr<KXmlItem> fillXX2(const QString &name, const QString &title)
{
    // In printf terms "%1.3f" does not pad, while the "%6.3f" of fillXX fills up to six
    // characters: 1.5 becomes "1.500" here and " 1.500" there.
    return displayItem(name, title,
                       {{"labelFontSize", "14"},
                        {"fontSize", "20"},
                        {"orientation", "horizontal"},
                        {"labelWidth", "140"},
                        {"labelAlignment", "right"},
                        {"displayWidth", "100"},
                        {"height", "50"},
                        {"type", "bdisplay"},
                        {"bgColor", "##b-display"},
                        {"fgColor", "##f-display"},
                        {"labelFgColor", "##f-label"},
                        {"format", "%1.3f"}});
}

// The lathe mode switch.
static std::unique_ptr<KXmlItem> fillXX5()
{
    // Variable 7509 appears in both the name, which is what the display shows, and the action,
    // which toggles it. The two must stay the same number, or a press would change something other
    // than what is displayed. The format pairs a text with the values 0 and 1.
    return displayItem(QStringLiteral("display-cnc-gvariable-7509"), QString(),
                       {{"fontSize", "20"},
                        {"labelAlignment", "right"},
                        {"displayWidth", "220"},
                        {"height", "60"},
                        {"type", "b2display"},
                        {"fgColor", "##f-title"},
                        {"bgColor", "##b-title"},
                        {"format", "Shoulder Set up(M463,M464)=0;Measure Tool=1"},
                        {"action", "cnc-gvariable-toggle-7509"}});
}

// An LED button's item: the input LED (tool setter or probe) in the button's corner.
static std::unique_ptr<KXmlItem> ledItem(const char *input)
{
    // Name and title are empty, so displayItem sets no name attribute and adds no message; the
    // item serves the LED alone.
    return displayItem(QString(), QString(),
                       {{"xattr", "60;4;16;16;led;green;round"},
                        {"address", "inputs"},
                        {"number", input},
                        {"width", "80"},
                        {"height", "80"},
                        {"type", "xbutton"}});
}

// The slot is tied to pressed, not clicked, so the command starts when the button goes down and
// sliding off before release does not cancel it. The button is a child of content, which therefore
// has to exist before any side panel is built. A shrink of 10 turns the default 60 by 60 button
// into 50 by 50.
KSvgButton *KToolsView::commandButton(QBoxLayout *layout, const char *skin,
                                      void (KToolsView::*slot)(), int shrink)
{
    auto *button = new KSvgButton(content, QLatin1String(skin), buttonWidth - shrink);
    button->setFixedSize(buttonWidth - shrink, buttonHeight - shrink);
    connect(button, &QAbstractButton::pressed, this, slot);
    layout->addWidget(button);
    return button;
}

// Works like commandButton but hands the button an item to display. The caller keeps ownership of
// that item, which is why the items passed here are members of the panel and not locals.
KXButton *KToolsView::ledButton(QBoxLayout *layout, KXmlItem *buttonItem, const char *skin,
                                void (KToolsView::*slot)())
{
    auto *button = new KXButton(content, QLatin1String(skin), buttonWidth, buttonItem);
    button->setFixedSize(buttonWidth, buttonHeight);
    connect(button, &QAbstractButton::pressed, this, slot);
    layout->addWidget(button);
    return button;
}

// Works from top to bottom, since the order of the add calls is the order on screen. With a null
// core object the optional groups are skipped, but the current tool, length, correction and
// diameter displays and the tool change and save buttons are still built unless the panel is
// customized. Pointers of skipped groups stay null, so code that uses them has to test them first.
void KToolsView::buildSidePanel(QVBoxLayout *side, ZelCNC *cnc)
{
    const bool lathe = cnc && cnc->tools_view_lathe;
    auto *first = new QHBoxLayout;
    side->addLayout(first);
    if (lathe) {
        latheModeItem = fillXX5();
        latheModeDisplay = new KDisplay(content, latheModeItem.get());
        first->addWidget(latheModeDisplay, 0, Qt::AlignLeft | Qt::AlignVCenter);
        // The item is stored in a member before its display is made, because the display receives
        // only a bare pointer to it. The same pattern holds for the other displays of this panel.
        latheValueItem =
            fillXX(QStringLiteral("display-cnc-gvariable-7510"), QStringLiteral("#7510"),
                   {{"orientation", "vertical"}, {"deviation", "0.0005"}});
        latheValueDisplay = new KDisplay(content, latheValueItem.get());
        first->addWidget(latheValueDisplay);
    }
    // A customized panel ends here with at most the two lathe displays. The remaining displays and
    // buttons, including close and save, stay null.
    if (customized) {
        side->addStretch(1);
        return;
    }
    currentToolItem = displayItem(QStringLiteral("display-cnc-gvariable-5400"), QString(),
                                  {{"action", "direct-run:G90 G10 L80 P5400 Q%v"},
                                   {"format", "%02d"},
                                   {"prefix", "T "},
                                   {"fontSize", "24"},
                                   {"fontFamily", "bold"},
                                   {"displayWidth", "220"},
                                   {"displayHeight", "60"},
                                   {"type", "bdisplay"},
                                   {"bgColor", "##b-title"},
                                   {"displayAlignment", "vcenter;hcenter"},
                                   {"fgColor", "##f-title"}});
    // Replaces the show type that parseAttributes derived from "bdisplay". It is done before the
    // display is constructed from the item.
    currentToolItem->ShowType = KXmlItem::show_display;
    currentToolDisplay = new KDisplay(content, currentToolItem.get());
    // The widget is held at 160 by 60 pixels, although the item's attributes ask for a width of
    // 220.
    currentToolDisplay->setFixedSize(160, 60);
    first->addWidget(currentToolDisplay, 0, Qt::AlignRight | Qt::AlignVCenter);

    // Both LED items are made whether or not the settings call for their buttons; the measuring
    // group further down picks them up when it is enabled.
    setterLedItem = ledItem("#INPUT_TOOL_SETTER");
    probeLedItem = ledItem("#INPUT_PROBE");
    lengthItem = fillXX(QStringLiteral("display-cnc-gvariable-5403"), tr("Length") + " Z");
    correctionItem = fillXX(QStringLiteral("display-cnc-gvariable-4700"), tr("Correction") + " Z");
    diameterItem = fillXX(QStringLiteral("display-cnc-gvariable-5410"), tr("Diameter"));
    auto *values = new QVBoxLayout;
    side->addLayout(values);
    lengthDisplay = new KDisplay(content, lengthItem.get());
    values->addWidget(lengthDisplay);
    correctionDisplay = new KDisplay(content, correctionItem.get());
    values->addWidget(correctionDisplay);
    // The X and Y offsets are optional and sit between correction and diameter, so the diameter
    // display is added after them to stay last.
    if (cnc && cnc->tools_view_offsetx) {
        offsetXItem = fillXX(QStringLiteral("display-cnc-gvariable-5401"), tr("Offset") + " X");
        offsetXDisplay = new KDisplay(content, offsetXItem.get());
        values->addWidget(offsetXDisplay);
    }
    if (cnc && cnc->tools_view_offsety) {
        offsetYItem = fillXX(QStringLiteral("display-cnc-gvariable-5402"), tr("Offset") + " Y");
        offsetYDisplay = new KDisplay(content, offsetYItem.get());
        values->addWidget(offsetYDisplay);
    }
    diameterDisplay = new KDisplay(content, diameterItem.get());
    values->addWidget(diameterDisplay);

    // Only the exact text "1" removes the close button. A missing attribute, or a value such as
    // "true", keeps it.
    if (screenAttribute("noclose") != QLatin1String("1")) {
        auto *row = new QHBoxLayout;
        side->addLayout(row);
        closeButton = commandButton(row, "close2", &KToolsView::slotGo2Work);
    }
    setterOffsetItem = displayItem(QStringLiteral("display-cnc-gvariable-5479"), QString(),
                                   {{"xattr", "10;50;60;25;display"},
                                    {"width", "80"},
                                    {"height", "80"},
                                    {"type", "xbutton"},
                                    {"format", "%1.1f"},
                                    {"fontSize", "16"},
                                    {"bgColor", "transparent"},
                                    {"fgColor", "##f-display"}});
    consoleDownItem = std::make_unique<KXmlItem>(KXmlItem::cfg_doublespinbox);
    consoleUpItem = std::make_unique<KXmlItem>(KXmlItem::cfg_doublespinbox);

    // This stretch and the one at the end share the spare height equally, which leaves the command
    // buttons floating between the displays and the bottom edge.
    side->addStretch(1);
    auto *change = new QHBoxLayout;
    side->addLayout(change);
    m6Button = commandButton(change, "M/button-m06", &KToolsView::slotM6);
    saveButton = commandButton(change, "save-tools", &KToolsView::accept);

    // Starts a new row at the bottom of the side panel. With stretchButtons set, a stretch goes in
    // before the buttons and pushes them to the right. The row joins the side layout at once, so
    // calling this fixes the row's place even before it has a button.
    const auto buttonRow = [this, side]() {
        auto *row = new QHBoxLayout;
        side->addLayout(row);
        if (stretchButtons)
            row->addStretch(1);
        return row;
    };
    // This setting is the master switch of the measuring group: tools_view_t2measure and
    // tools_view_smeasure have no effect on the side panel while it is off.
    if (cnc && cnc->tools_view_tmeasure) {
        if (cnc->tools_view_t2measure) {
            QHBoxLayout *row = buttonRow();
            move2SensorButton =
                commandButton(row, "button-tool-setter", &KToolsView::slotMove2Sensor);
            setterOffsetButton =
                ledButton(row, setterOffsetItem.get(), "probing/tool-setter-offset",
                          &KToolsView::slotToolMeasureOffset);
        }
        QHBoxLayout *row = buttonRow();
        const QString mode = screenAttribute("tool-measure");
        // The slot is chosen once, while the button is built, so a later change of the
        // "tool-measure" attribute does not reach an existing button. An empty or unknown mode
        // keeps slotToolMeasure.
        void (KToolsView::*measure)() = &KToolsView::slotToolMeasure;
        if (mode == QLatin1String("direct"))
            measure = &KToolsView::toolMeasure;
        else if (mode == QLatin1String("confirm"))
            measure = &KToolsView::confirmToolMeasure;
        toolMeasureButton = ledButton(row, setterLedItem.get(), "probing/tool-setter", measure);
        if (cnc->tools_view_smeasure)
            surfaceMeasureButton = ledButton(row, probeLedItem.get(), "button-surface-measure",
                                             &KToolsView::slotSurfaceMeasure);
    }
    if (cnc && cnc->tools_view_door) {
        QHBoxLayout *row = buttonRow();
        doorCloseButton = commandButton(row, "probing/door-close", &KToolsView::slotDoorClose);
        doorOpenButton = commandButton(row, "probing/door-open", &KToolsView::slotDoorOpen);
    }
    if (cnc && cnc->tools_view_shoulder) {
        QHBoxLayout *row = buttonRow();
        consoleDownButton =
            commandButton(row, "probing/probe-sensor-down", &KToolsView::slotConsoleDown);
        consoleUpButton = commandButton(row, "probing/probe-sensor-up", &KToolsView::slotConsoleUp);
        // This button gets a row of its own and is 10 pixels smaller each way than the two above
        // it.
        shiftLengthButton =
            commandButton(buttonRow(), "button-tool-measure", &KToolsView::slotShiftToolLength, 10);
    }
    if (cnc && cnc->tools_view_lathe_shoulder) {
        // The row mirrors the directions around a tool: Z plus at the left, a column with X minus
        // over X plus, a column with XZ minus over XZ plus, and Z minus at the right. The two
        // columns are layouts nested in the row, so the add order matters here too.
        QHBoxLayout *row = buttonRow();
        latheZPlusButton =
            commandButton(row, "probing/probe-lathe-zplus", &KToolsView::slotLatheZPlus);
        const int spacing = stretchButtons ? 20 : 0;
        auto *xColumn = new QVBoxLayout;
        xColumn->setSpacing(spacing);
        row->addLayout(xColumn);
        latheXMinusButton =
            commandButton(xColumn, "probing/probe-lathe-xminus", &KToolsView::slotLatheXMinus);
        latheXPlusButton =
            commandButton(xColumn, "probing/probe-lathe-xplus", &KToolsView::slotLatheXPlus);
        auto *xzColumn = new QVBoxLayout;
        xzColumn->setSpacing(spacing);
        row->addLayout(xzColumn);
        latheXZMinusButton =
            commandButton(xzColumn, "probing/probe-lathe-xzminus", &KToolsView::slotLatheXZMinus);
        latheXZPlusButton =
            commandButton(xzColumn, "probing/probe-lathe-xzplus", &KToolsView::slotLatheXZPlus);
        latheZMinusButton =
            commandButton(row, "probing/probe-lathe-zminus", &KToolsView::slotLatheZMinus);

        // These four displays go straight into the side layout and not into the button row, so
        // they stack below the direction buttons.
        latheOffsetXItem = fillXX2(QStringLiteral("display-cnc-gvariable-7514"), tr("Offset X"));
        latheOffsetZItem = fillXX2(QStringLiteral("display-cnc-gvariable-7513"), tr("Offset Z"));
        sensorXPlusItem =
            fillXX2(QStringLiteral("display-cnc-gvariable-7511"), tr("Sensor Offset X+"));
        sensorXMinusItem =
            fillXX2(QStringLiteral("display-cnc-gvariable-7512"), tr("Sensor Offset X-"));
        latheOffsetXDisplay = new KDisplay(content, latheOffsetXItem.get());
        side->addWidget(latheOffsetXDisplay);
        latheOffsetZDisplay = new KDisplay(content, latheOffsetZItem.get());
        side->addWidget(latheOffsetZDisplay);
        sensorOffsetXPlus = new KDisplay(content, sensorXPlusItem.get());
        side->addWidget(sensorOffsetXPlus);
        sensorOffsetXMinus = new KDisplay(content, sensorXMinusItem.get());
        side->addWidget(sensorOffsetXMinus);

        // The assign buttons open their own keypad, which assigns the entered length.
        auto *assign = buttonRow();
        // commandButton does not fit here because it connects to a slot of the panel, while these
        // buttons call their own numpadHandler. The target is set before the connection, so it is
        // in place by the first press; it names what the keypad entry is assigned to.
        const auto assignButton = [this, assign](const char *skin, const char *target) {
            auto *button = new KSvgButton(content, QLatin1String(skin), buttonWidth);
            button->setFixedSize(buttonWidth, buttonHeight);
            button->target = QLatin1String(target);
            connect(button, &QAbstractButton::pressed, button, &KSvgButton::numpadHandler);
            assign->addWidget(button);
            return button;
        };
        assignXButton = assignButton("probing/tool-assign-x", "assign-tool-length-x");
        assignZButton = assignButton("probing/tool-assign-z", "assign-tool-length-manual-z");
        side->addLayout(new QHBoxLayout);
    }
    side->addStretch(1);
}

// One title of the grid: its text, height and word wrap.
struct TitleSpec {
    // The column kind, which ends up in m_columns and selects the cell that buildRows creates
    // under this title.
    int column;
    // The screen attribute whose non-empty value replaces the built-in text.
    const char *attribute;
    QString text;
    int height;
    bool wrap;
};

// Collects the wanted titles in screen order first, then creates the labels in a single loop, so
// both layouts share the same treatment of text, font and colour. Nothing here removes earlier
// labels, so this belongs to the one-time setup.
void KToolsView::buildTitles(ZelCNC *cnc)
{
    // Exactly four parts, empty ones counted: text colour, background colour, font pixel
    // size, title height; anything else is not read at all.
    const QStringList plus = screenAttribute("label-plus").split(QLatin1Char(';'));
    // The split keeps empty parts, so ";;18;40" counts as four and gives an 18 pixel font and 40
    // pixel titles without touching colours. A missing attribute splits into one empty part and is
    // therefore ignored.
    const bool plusValid = plus.size() == 4;
    int fontSize = 0;
    m_titleHeight = DefaultTitleHeight;
    if (plusValid) {
        fontSize = integerOr(plus.at(2), 0);
        const int height = integerOr(plus.at(3), 0);
        // Zero, a negative number or a text that is no integer falls back to 50 pixels.
        m_titleHeight = height < 1 ? DefaultTitleHeight : height;
    }
    // The machine type decides only the wording, while tools_view_lathe decides the column order.
    // The two are independent: a machine of type 1 with the standard layout still gets "Offset Z"
    // above its length column.
    const bool latheMachine = cnc && cnc->machineType() == 1;
    const QString lengthTitle = latheMachine ? tr("Offset Z") : tr("Tool Length");
    const QString diameterTitle =
        latheMachine ? tr("Correction") + "\n G41/G42" : tr("Diameter") + "\n" + tr("Correction");
    const bool offsetPlusX = cnc && cnc->tools_view_offset_plus_x;
    const bool offsetPlusZ = cnc && cnc->tools_view_offset_plus_z;
    const bool diameter = cnc && cnc->tools_view_diameter;

    QList<TitleSpec> titles;
    // The four specifications used by both layouts are written once, so text and height cannot
    // drift apart between the branches below.
    const TitleSpec length{ColumnLength, "label-offset-z", lengthTitle, m_titleHeight, true};
    const TitleSpec plusZ{ColumnPlusZ, "label-offset-plus-z", tr("+Tune Z"), m_titleHeight, true};
    const TitleSpec correctionZ{ColumnCorrectionZ, "label-corr-z", tr("Correction") + "\nZ",
                                m_titleHeight, true};
    const TitleSpec diameterSpec{ColumnDiameter, "label-diam-z", diameterTitle, m_titleHeight,
                                 true};
    // The lathe layout puts the X columns before the Z columns and shows offset X and correction X
    // without asking their settings. It has no place for offset Y or C. Its X titles stay 50
    // pixels high whatever "label-plus" says.
    if (cnc && cnc->tools_view_lathe) {
        titles << TitleSpec{ColumnOffsetX, "label-offset-x", tr("Offset") + " X", 50, false};
        if (offsetPlusX)
            titles << TitleSpec{ColumnPlusX, "label-offset-plus-x", tr("+Tune X"), 50, true};
        titles << TitleSpec{ColumnCorrectionX, "label-corr-x", tr("Correction X"), 50, true};
        if (diameter)
            titles << diameterSpec;
        titles << length;
        if (offsetPlusZ)
            titles << plusZ;
        titles << correctionZ;
    } else {
        // The standard layout starts with the length and the Z columns; offset X, correction X,
        // offset Y and offset C follow only where their own settings enable them.
        titles << length;
        if (offsetPlusZ)
            titles << plusZ;
        titles << correctionZ;
        if (diameter)
            titles << diameterSpec;
        if (cnc && cnc->tools_view_offsetx)
            titles << TitleSpec{ColumnOffsetX, "label-offset-x", tr("Offset") + " X", m_titleHeight,
                                false};
        if (cnc && cnc->tools_view_corrx)
            titles << TitleSpec{ColumnCorrectionX, "label-corr-x", tr("Correction X"),
                                m_titleHeight, true};
        if (cnc && cnc->tools_view_offsety)
            titles << TitleSpec{ColumnOffsetY, "label-offset-y", tr("Offset Y"), m_titleHeight,
                                false};
        if (cnc && cnc->tools_view_offsetc)
            titles << TitleSpec{ColumnOffsetC, "label-offset-c", tr("Offset C"), m_titleHeight,
                                false};
    }

    // The titles take grid row 1, and buildRows counts the tool rows from here, so the first tool
    // lands in row 2.
    firstRow = 1;
    m_columns.clear();
    for (int i = 0; i < titles.size(); ++i) {
        const TitleSpec &spec = titles.at(i);
        const QString own = screenAttribute(spec.attribute);
        // A lathe machine's length is always its Z offset.
        const bool fixedText = spec.column == ColumnLength && latheMachine;
        auto *label = new SLabel(own.isEmpty() || fixedText ? spec.text : own, content);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        label->setFixedHeight(spec.height);
        label->setWordWrap(spec.wrap);
        QFont font = label->font();
        // A font size from "label-plus" applies to all titles. Without one, the Z correction title
        // is set to 30 pixels and the others keep the label's own font.
        if (fontSize > 0) {
            font.setPixelSize(fontSize);
            label->setFont(font);
        } else if (spec.column == ColumnCorrectionZ) {
            font.setPixelSize(30);
            label->setFont(font);
        }
        // The two colours of "label-plus" reach the length title only, and an empty part leaves
        // that colour as it is.
        if (spec.column == ColumnLength && plusValid) {
            if (!plus.at(0).isEmpty())
                setFCodeColor(label, plus.at(0));
            if (!plus.at(1).isEmpty())
                setBCodeColor(label, plus.at(1));
        }
        // Label and kind are appended together, so one index addresses both the title and its
        // column kind.
        headerLabels << label;
        m_columns << spec.column;
        // Grid column 0 belongs to the tool labels or buttons, so title i goes to column i + 1.
        // buildRows uses the same shift for its cells.
        grid->addWidget(label, firstRow, i + 1, Qt::AlignLeft | Qt::AlignBottom);
    }
}

void KToolsView::setBCodeColor(SLabel *label, QString code)
{
    const QString colour = getCodeColor(code);
    if (!label || colour.isEmpty())
        return;
    QPalette palette = label->palette();
    palette.setBrush(QPalette::All, backgroundRole(), QColor(colour));
    label->setPalette(palette);
    // Qt does not paint a child widget's own background by default, so without this the new
    // palette colour would not show. The text colour in setFCodeColor needs no such step.
    label->setAutoFillBackground(true);
}

void KToolsView::setFCodeColor(SLabel *label, QString code)
{
    const QString colour = getCodeColor(code);
    if (!label || colour.isEmpty())
        return;
    QPalette palette = label->palette();
    palette.setBrush(QPalette::All, foregroundRole(), QColor(colour));
    label->setPalette(palette);
}

// Translates a position into a kind through m_columns and then picks the member, so callers need
// not know which columns are configured. A position outside the list yields -1 and ends in the
// default branch with null.
K2Display *KToolsView::cell(const CToolViewItem &row, int column) const
{
    switch (m_columns.value(column, -1)) {
    case ColumnLength:
        return row.length;
    case ColumnDiameter:
        return row.diameter;
    case ColumnOffsetX:
        return row.offsetX;
    case ColumnOffsetY:
        return row.offsetY;
    case ColumnOffsetC:
        return row.offsetC;
    case ColumnPlusX:
        return row.plusX;
    case ColumnPlusZ:
        return row.plusZ;
    case ColumnCorrectionX:
        return row.correctionX;
    case ColumnCorrectionZ:
        return row.correctionZ;
    default:
        return nullptr;
    }
}

// Each row is taken off the list before its widgets are deleted, so the list never holds a row
// with dangling pointers. A row has either a label or a button and only the configured cells;
// deleting the null members does nothing. Qt takes a deleted widget out of its layout, and a
// deleted button out of toolButtons, by itself.
void KToolsView::clearRows()
{
    while (!rows.isEmpty()) {
        const CToolViewItem row = rows.takeFirst();
        for (QWidget *widget : std::initializer_list<QWidget *>{
                 row.length, row.diameter, row.offsetX, row.offsetY, row.offsetC, row.plusX,
                 row.plusY, row.plusZ, row.correctionX, row.correctionZ, row.label, row.button})
            delete widget;
    }
}

// Creates the row widgets but leaves their values to fillRows. Attributes and settings are read
// again on each call, so a changed tool list, precision or panel width takes effect at the next
// rebuild. If m_columns is still empty, the rows get a tool label or button but no cells.
void KToolsView::buildRows(ZelCNC *cnc)
{
    // Clearing comes before the check, so a missing grid or core object leaves an empty table and
    // not the previous rows.
    clearRows();
    if (!grid || !cnc)
        return;
    grid->setSpacing(4);
    // The doubled percent sign survives as a single one: a precision of 3 gives "%1.3f".
    const QString format = QString::asprintf("%%1.%df", cnc->tools_view_precision);
    const int cellWidth =
        integerOr(screenAttribute("display-width"), width() > NarrowPanel ? WideCell : NarrowCell);
    const int cellHeight = integerOr(screenAttribute("display-height"), CellHeight);

    // At least three non-empty parts: skin prefix, width, height; fewer give label rows.
    const QStringList tbutton =
        screenAttribute("tbutton").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Empty parts are dropped before counting, so "skin;80;" has two parts and gives label rows,
    // while "skin;80;60" gives buttons of 80 by 60.
    toolButtonsMode = tbutton.size() >= 3;
    int toolWidth = DefaultToolButtonSide;
    int toolHeight = DefaultToolButtonSide;
    if (toolButtonsMode) {
        toolWidth = integerOr(tbutton.at(1), DefaultToolButtonSide);
        toolHeight = integerOr(tbutton.at(2), DefaultToolButtonSide);
    }
    const int ledAddress = integerOr(screenAttribute("taddress"), DefaultLedAddress);
    // Exactly four parts place the LED; a part that is not a number keeps its default.
    int ledX = toolWidth - 24, ledY = 4, ledWidth = 20, ledHeight = 20;
    const QStringList position = screenAttribute("tled-position").split(QLatin1Char(';'));
    if (position.size() == 4) {
        ledX = integerOr(position.at(0), ledX);
        ledY = integerOr(position.at(1), ledY);
        ledWidth = integerOr(position.at(2), ledWidth);
        ledHeight = integerOr(position.at(3), ledHeight);
    }
    const QStringList ledOn =
        screenAttribute("tled-on").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QStringList ledOff =
        screenAttribute("tled-off").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // A row beyond a list takes its last name.
    const auto ledName = [](const QStringList &names, int k) {
        // The empty check has to come first, because last() must not be called on an empty list,
        // and it is evaluated even when position k exists. With the names "a;b", rows 0, 1 and 2
        // get a, b and b.
        return names.isEmpty() ? QString() : names.value(k, names.last());
    };

    const bool lathe = cnc->tools_view_lathe;
    const bool hasPlusX = m_columns.contains(ColumnPlusX);
    int latheLeft = 0;
    // Counts the columns that stand left of the length column in the lathe layout. Only its parity
    // is used, to colour the +Tune Z cells.
    for (int kind : {ColumnOffsetX, ColumnPlusX, ColumnCorrectionX, ColumnDiameter})
        latheLeft += m_columns.contains(kind) ? 1 : 0;

    const QVector<int> tools = cnc->toolList();
    int gridRow = firstRow;
    for (int k = 0; k < tools.size(); ++k) {
        const int t = tools.at(k);
        gridRow = firstRow + 1 + k;
        CToolViewItem row;
        row.tool = t;
        // At least two digits: 5 gives "T05" and 12 gives "T12". The same text labels the row,
        // completes the button's skin name and completes the name of its action attribute, so a
        // change here affects all three.
        const QString number = QString::asprintf("T%02d", t);
        if (toolButtonsMode) {
            auto *button = new KXButton(content, nullptr);
            button->setSkin(tbutton.at(0) + number, true);
            button->setFixedSize(toolWidth, toolHeight);
            // The LED variable follows the tool number t, while the LED names follow the row
            // position k, so the two part ways when the tool list is not consecutive. The off name
            // goes before the on name.
            button->initLed(toolWidth, toolHeight, ledX, ledY, ledWidth, ledHeight, QString(),
                            QString::asprintf("display-cnc-gvariable-%d", ledAddress + t),
                            ledName(ledOff, k) + QLatin1Char(';') + ledName(ledOn, k));
            // The button's id in the group is the tool number, not the row index, which matches
            // the argument of toolPressed.
            toolButtons.addButton(button, t);
            row.button = button;
            // A panel built from a name alone has no item, and its rows then keep the action they
            // start with.
            if (item)
                row.action = item->attribute(QStringLiteral("button-action-") + number);
            grid->addWidget(button, gridRow, 0, Qt::AlignLeft | Qt::AlignVCenter);
        } else {
            auto *label = new SLabel(number, content);
            QFont font = label->font();
            font.setBold(true);
            font.setPixelSize(20);
            label->setFont(font);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setFixedWidth(35);
            row.label = label;
            grid->addWidget(label, gridRow, 0, Qt::AlignLeft | Qt::AlignVCenter);
        }
        // Standard layout: offset X, correction X, offset Y and offset C alternate b, a, ...
        bool alternateB = true;
        for (int column = 0; column < m_columns.size(); ++column) {
            const int kind = m_columns.at(column);
            bool b = false;
            int narrower = 0;
            if (lathe) {
                switch (kind) {
                case ColumnOffsetX:
                    b = true;
                    break;
                case ColumnPlusX:
                    narrower = 30;
                    break;
                case ColumnCorrectionX:
                    b = hasPlusX;
                    break;
                case ColumnPlusZ:
                    // With offset X, correction X and diameter the count is 3, so the cell takes
                    // b. Adding +Tune X makes it 4 and the cell takes a.
                    b = latheLeft % 2 == 1;
                    break;
                case ColumnCorrectionZ:
                    b = true;
                    break;
                default:
                    break;
                }
            } else {
                switch (kind) {
                case ColumnPlusZ:
                case ColumnCorrectionZ:
                    b = true;
                    break;
                case ColumnOffsetX:
                case ColumnCorrectionX:
                case ColumnOffsetY:
                case ColumnOffsetC:
                    b = alternateB;
                    alternateB = !alternateB;
                    break;
                default:
                    break;
                }
            }
            auto *display = new K2Display(content, nullptr);
            display->setFCodeColor(QStringLiteral("##tool-fg"));
            display->setBCodeColor(b ? QStringLiteral("##tool-b-bg")
                                     : QStringLiteral("##tool-a-bg"));
            display->parseFormat(format);
            // Only the lathe layout's +Tune X cell is narrower: 90 pixels instead of 120, or 45
            // instead of 75.
            display->setFixedSize(cellWidth - narrower, cellHeight);
            // An edit in any one cell runs accept, which writes all rows back and not only the
            // edited one.
            connect(display, &KLabel::dataChanged, this, &KToolsView::accept);
            grid->addWidget(display, gridRow, column + 1, Qt::AlignLeft | Qt::AlignVCenter);
            // Stores the cell in the member for its kind. This mapping has to match the one in
            // cell(), and a new column kind needs a case in both.
            switch (kind) {
            case ColumnLength:
                row.length = display;
                break;
            case ColumnDiameter:
                row.diameter = display;
                break;
            case ColumnOffsetX:
                row.offsetX = display;
                break;
            case ColumnOffsetY:
                row.offsetY = display;
                break;
            case ColumnOffsetC:
                row.offsetC = display;
                break;
            case ColumnPlusX:
                row.plusX = display;
                break;
            case ColumnPlusZ:
                row.plusZ = display;
                break;
            case ColumnCorrectionX:
                row.correctionX = display;
                break;
            case ColumnCorrectionZ:
                row.correctionZ = display;
                break;
            default:
                break;
            }
        }
        rows << row;
    }
    // The row below the last tool absorbs the spare height, which keeps the tool rows together at
    // the top. Three tools fill rows 2 to 4 and row 5 stretches; with an empty tool list gridRow
    // is still firstRow, so row 2 does.
    grid->setRowStretch(gridRow + 1, 1);
    for (int column = 1; column <= 7; ++column)
        grid->setColumnStretch(column, 1);
}

// The X correction as the table shows it: a lathe programmed in diameter keeps the diameter
