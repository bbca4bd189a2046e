/*
 * Builds the widgets of the command strip: the pointer display, one page per command mode and the
 * snap switches. The constructor first sets the compared values and the font, then creates the
 * empty pages, then fills them, and the fill methods rely on that order. Three small helpers make
 * the labels, fields and buttons, so that look and wiring stay alike. Typed values leave either
 * straight to a parent slot connected by name or through a slot of the bar that emits a signal
 * with a number.
 */
#include <cad/cadcommandbar.h>

#include <core/kxmlitem.h>
#include <screen/klabel.h>
#include <screen/kxbutton.h>

#include <QAbstractButton>
#include <QRect>
#include <QResizeEvent>
#include <limits>

namespace
{

// Not-a-number compares unequal to every value, itself included, so a field whose last value is
// this one counts as changed at the first comparison.
constexpr double NotShown = std::numeric_limits<double>::quiet_NaN();

} // namespace

CADCommandBar::CADCommandBar(QWidget *parent, KXmlItem *item_, bool cutoutEditor_)
    : ZelItemsWidget(parent, QStringLiteral("UCAD-STATUS"))
{
    cutoutEditor = cutoutEditor_;
    // The corners and the circle's centre start at the origin; every other compared value
    // starts as not a number, so the first record refreshes its fields.
    lastMouseX = lastMouseY = 0.0;
    lastRect.first_x = lastRect.first_y = lastRect.second_x = lastRect.second_y = 0.0;
    lastRect.start_x = lastRect.start_y = 0.0;
    lastRect.width = lastRect.height = NotShown;
    // The polyline and the spline use the same record type and start alike: no points, and no
    // number that could pass for one already shown.
    for (draw_polyline_t *record : {&lastPolyline, &lastSpline}) {
        record->points.clear();
        record->start_x = record->start_y = record->end_x = record->end_y = NotShown;
        record->dx = record->dy = record->length = record->angle = NotShown;
    }
    lastArc.radius = NotShown;
    lastCircle.center_x = lastCircle.center_y = 0.0;
    lastCircle.radius = NotShown;
    item = item_;
    baseWidth = 1316;
    baseHeight = 66;
    setBgColor(QStringLiteral("#111111"));
    // Has to be ready before the first addText or addField, since both give barFont to the widget
    // they make. Without a parent the widget's own font is the base.
    barFont = parent ? parent->font() : font();
    barFont.setFamily(QStringLiteral("Titillium Web"));
    // 75 is QFont::Bold on the weight scale of Qt 5.
    barFont.setWeight(75);
    barFont.setPixelSize(16);
    setFont(barFont);

    buildPointerDisplay();
    smoothBar = addPage(950, 200, QStringLiteral("ucad/skin-bar-smooth"));
    const QString smoothNone = QStringLiteral("ucad/cad-smooth-none");
    const QString smoothOn = QStringLiteral("ucad/cad-smooth");
    const QString up = QStringLiteral("ucad/up");
    const QString down = QStringLiteral("ucad/down");
    // These four get no slot of the bar, hence the null: their presses go directly to the parent's
    // slots below, and without a parent they do nothing.
    smoothNoneButton = addButton(smoothBar, 5, 15, 45, 45, smoothNone, smoothNone, nullptr);
    smoothOnButton = addButton(smoothBar, 55, 15, 45, 45, smoothOn, smoothOn, nullptr);
    smoothPlusButton = addButton(smoothBar, 105, 15, 40, 20, up, up, nullptr);
    smoothMinusButton = addButton(smoothBar, 105, 40, 40, 20, down, down, nullptr);
    if (parent) {
        connect(smoothNoneButton, SIGNAL(pressed()), parent, SLOT(buttonSmooth0()));
        connect(smoothOnButton, SIGNAL(pressed()), parent, SLOT(buttonSmooth1()));
        connect(smoothPlusButton, SIGNAL(pressed()), parent, SLOT(buttonSmoothPlus()));
        connect(smoothMinusButton, SIGNAL(pressed()), parent, SLOT(buttonSmoothMinus()));
    }

    // Most mode pages share the place at x 150 and lie on top of each other, so they are usable
    // only while one at a time is visible; hideBars at the end of the constructor sets that state
    // up.
    rectangleBar = addPage(150, 500, QStringLiteral("ucad/skin-bar-rectangle"));
    circleBar = addPage(150, 500, QStringLiteral("ucad/skin-bar-circle"));
    selectBar = addPage(150, 800, QStringLiteral("ucad/skin-bar-select"));
    polylineBar = addPage(150, 500, QStringLiteral("ucad/skin-bar-line"));
    arcBar = addPage(150, 500, QStringLiteral("ucad/skin-bar-arc"));
    faceBar = addPage(150, 500, QStringLiteral("ucad/skin-bar-face"));
    textBar = addPage(110, 700, QStringLiteral("ucad/skin-bar-text"));
    tangentBar = addPage(150, 500, QStringLiteral("ucad/skin-bar-tangent"));
    splitBar = addPage(150, 500, QStringLiteral("ucad/skin-bar-split"));
    splineBar = addPage(150, 500, QStringLiteral("ucad/skin-bar-spline"));
    splineBar->hide();
    xlineBar = addPage(150, 500, QStringLiteral("ucad/skin-cad-xline"));
    xlineBar->hide();
    snapBar = addPage(1106, 200, QStringLiteral("ucad/skin-bar-snap"));

    // The pages must exist by now, because the fill methods put their widgets into them.
    buildDrawingPages();
    buildTextPage();
    buildFacePage();
    buildTangentPage();
    buildSelectPage();
    buildSnapPage();
    hideBars();
}

// Makes an empty page, 60 units high and 2 below the top of the 66 unit strip. A mode page stays
// visible until hideBars runs.
ZelItemsWidget *CADCommandBar::addPage(int x, int width, const QString &skin)
{
    // The cast names the constructor overload that takes an item; the page itself has none.
    auto *page = new ZelItemsWidget(this, static_cast<KXmlItem *>(nullptr));
    page->setBgSkin(skin);
    page->baseWidth = width;
    page->baseHeight = 60;
    putFlexWidget(page, x, 2, width, 60, false);
    return page;
}

// Besides placing the label it appends it to textLabels, so a static text made any other way would
// be missing from that list. Text is centred unless rightAligned is set, which the circle page
// uses to line its captions up against the fields.
KLabel *CADCommandBar::addText(ZelItemsWidget *page, const QString &text, int x, int y, int width,
                               int height, bool rightAligned)
{
    auto *label = new KLabel(page, nullptr);
    label->setBCodeColor(QStringLiteral("transparent"));
    label->setFCodeColor(QStringLiteral("white"));
    label->setFont(barFont);
    label->setAlignment(rightAligned ? Qt::AlignRight : Qt::AlignCenter);
    label->setKText(text);
    page->putFlexWidget(label, x, y, width, height, false);
    textLabels.append(label);
    return label;
}

// The field reports typed text by dataChanged. With a null parentSlot, or in a bar without a
// parent, nothing is connected here, and the caller either wires the field itself, as for the two
// radius fields, or leaves it unwired, as on the spline page.
KLabel *CADCommandBar::addField(ZelItemsWidget *page, int x, int y, int width, int height,
                                const QString &background, const char *parentSlot)
{
    auto *field = new KLabel(page, nullptr);
    field->setKDisplay();
    field->setBCodeColor(background);
    field->setFCodeColor(QStringLiteral("cyan"));
    field->setFont(barFont);
    field->setAlignment(Qt::AlignCenter);
    page->putFlexWidget(field, x, y, width, height, false);
    // parentSlot has to come from the SLOT() macro: this form of connect needs the marker the
    // macro puts in front of the name, and a plain method name would fail at run time.
    if (parentSlot && parentWidget())
        connect(field, SIGNAL(dataChanged(QString)), parentWidget(), parentSlot);
    return field;
}

// Here the picture size and the place on the page are the same width and height; a button that
// needs them different is built by hand, like circleSizeButton.
KXButton *CADCommandBar::addButton(ZelItemsWidget *page, int x, int y, int width, int height,
                                   const QString &unlit, const QString &lit,
                                   void (CADCommandBar::*slot)())
{
    auto *button = new KXButton(page, nullptr);
    button->initXButton(width, height, unlit, lit);
    page->putFlexWidget(button, x, y, width, height, false);
    // Connected to pressed, so the action runs when the button goes down, not on release.
    if (slot)
        connect(button, &QAbstractButton::pressed, this, slot);
    return button;
}

void CADCommandBar::buildPointerDisplay()
{
    addText(this, QStringLiteral("X:"), 20, 17, 15, 22, false);
    addText(this, QStringLiteral("Y:"), 20, 40, 15, 22, false);
    // The constructor set lastMouseX and lastMouseY to 0, so the text has to start as zero too: a
    // first pointer position of 0 counts as unchanged and would not write it. These labels are
    // made without addField because they only display, with nothing listening for typed text.
    for (KLabel **field : {&mouseXField, &mouseYField}) {
        auto *label = new KLabel(this, nullptr);
        label->setBCodeColor(QStringLiteral("transparent"));
        label->setFCodeColor(QStringLiteral("cyan"));
        label->setFont(barFont);
        label->setAlignment(Qt::AlignCenter);
        // The last shown value, 0.
        label->setKText(QStringLiteral("0.0000"));
        *field = label;
    }
    putFlexWidget(mouseXField, 40, 15, 70, 22, false);
    putFlexWidget(mouseYField, 40, 40, 70, 22, false);
}

void CADCommandBar::buildDrawingPages()
{
    const QString clear = QStringLiteral("transparent");

    // Label text and rectangle, then the field's rectangle, member and parent slot.
    struct Field {
        ZelItemsWidget *page;
        const char *text;
        QRect label;
        QRect field;
        // A pointer to member, so the row can say which field pointer of the bar receives the new
        // label.
        KLabel *CADCommandBar::*member;
        const char *parentSlot;
    };
    // A field starts where its caption ends: "W:" at 107 is 18 wide and "H:" at 110 is 15 wide, so
    // both fields begin at 125 and line up. Rows with a null slot show values without sending
    // typed text anywhere.
    const Field fields[] = {
        {rectangleBar,
         "X:",
         {5, 15, 15, 21},
         {20, 15, 70, 21},
         &CADCommandBar::rectXField,
         SLOT(changeRectStartX(QString))},
        {rectangleBar,
         "Y:",
         {5, 37, 15, 21},
         {20, 37, 70, 21},
         &CADCommandBar::rectYField,
         SLOT(changeRectStartY(QString))},
        {rectangleBar,
         "W:",
         {107, 15, 18, 21},
         {125, 15, 70, 21},
         &CADCommandBar::rectWidthField,
         SLOT(changeRectWidth(QString))},
        {rectangleBar,
         "H:",
         {110, 37, 15, 21},
         {125, 37, 70, 21},
         &CADCommandBar::rectHeightField,
         SLOT(changeRectHeight(QString))},
        {splineBar, "X:", {5, 15, 15, 21}, {20, 15, 70, 21}, &CADCommandBar::splineXField, nullptr},
        {splineBar, "Y:", {5, 37, 15, 21}, {20, 37, 70, 21}, &CADCommandBar::splineYField, nullptr},
        {xlineBar,
         "X:",
         {135, 15, 15, 21},
         {150, 15, 70, 21},
         &CADCommandBar::xlineXField,
         nullptr},
        {xlineBar,
         "Y:",
         {135, 37, 15, 21},
         {150, 37, 70, 21},
         &CADCommandBar::xlineYField,
         nullptr},
        {polylineBar,
         "X:",
         {5, 15, 15, 21},
         {20, 15, 70, 21},
         &CADCommandBar::polylineXField,
         SLOT(changePolylineStartX(QString))},
        {polylineBar,
         "Y:",
         {5, 37, 15, 21},
         {20, 37, 70, 21},
         &CADCommandBar::polylineYField,
         SLOT(changePolylineStartY(QString))},
        {polylineBar,
         "Length:",
         {105, 15, 50, 21},
         {155, 15, 70, 21},
         &CADCommandBar::polylineLengthField,
         SLOT(changePolylineLength(QString))},
        {polylineBar,
         "Angle:",
         {110, 37, 45, 21},
         {155, 37, 70, 21},
         &CADCommandBar::polylineAngleField,
         SLOT(changePolylineAngle(QString))},
        {polylineBar,
         "dX:",
         {240, 15, 20, 21},
         {259, 15, 70, 21},
         &CADCommandBar::polylineDxField,
         SLOT(changePolylineDx(QString))},
        {polylineBar,
         "dY:",
         {240, 37, 20, 21},
         {259, 37, 70, 21},
         &CADCommandBar::polylineDyField,
         SLOT(changePolylineDy(QString))},
    };
    for (const Field &f : fields) {
        addText(f.page, QLatin1String(f.text), f.label.x(), f.label.y(), f.label.width(),
                f.label.height(), false);
        // Stores the new field through the row's member pointer; for the first row this is
        // rectXField = addField(...). Until then the member is null, so code that writes to the
        // fields has to run after this loop.
        this->*f.member = addField(f.page, f.field.x(), f.field.y(), f.field.width(),
                                   f.field.height(), clear, f.parentSlot);
    }

    const QString radius = QStringLiteral("ucad/radius-diameter");
    const QString diameter = QStringLiteral("ucad/diameter-radius");
    // Built by hand because the pictures are 45 x 45 while the button takes a 60 x 30 place.
    circleSizeButton = new KXButton(circleBar, nullptr);
    circleSizeButton->initXButton(45, 45, radius, diameter);
    circleBar->putFlexWidget(circleSizeButton, 150, 15, 60, 30, false);
    connect(circleSizeButton, &QAbstractButton::pressed, this, &CADCommandBar::buttonCircleSize);
    circleRadiusField = addField(circleBar, 210, 15, 70, 21, clear, nullptr);
    // The text goes to a slot of the bar and not to the parent, because the size button switches
    // this field between radius and diameter. The parent gets a number instead, through
    // circleRadiusChanged, connected at the end of this method.
    connect(circleRadiusField, &KLabel::dataChanged, this, &CADCommandBar::changeCircleRadius);
    addText(circleBar, QStringLiteral("Center X:"), 5, 15, 70, 21, true);
    circleCenterXField =
        addField(circleBar, 75, 15, 70, 21, clear, SLOT(changeCircleCenterX(QString)));
    addText(circleBar, QStringLiteral("Y:"), 5, 37, 70, 21, true);
    circleCenterYField =
        addField(circleBar, 75, 37, 70, 21, clear, SLOT(changeCircleCenterY(QString)));

    // The arc page repeats the circle's pairing of size button and field, with its own slot and
    // arcRadiusChanged.
    arcSizeButton =
        addButton(arcBar, 25, 15, 60, 30, radius, diameter, &CADCommandBar::buttonArcSize);
    arcRadiusField = addField(arcBar, 85, 15, 70, 21, clear, nullptr);
    connect(arcRadiusField, &KLabel::dataChanged, this, &CADCommandBar::changeArcRadius);

    addText(splitBar, QStringLiteral("Split #:"), 25, 15, 50, 21, false);
    // Unlike the two radius fields, the split count goes to the parent as typed text.
    splitCountField = addField(splitBar, 75, 15, 70, 21, QStringLiteral("black"),
                               SLOT(changeSplitCount(QString)));

    if (parentWidget()) {
        // The bar and the parent both have a changeCircleRadius; the argument type tells them
        // apart. The bar's takes the typed text, the parent's the double this signal carries.
        connect(this, SIGNAL(circleRadiusChanged(double)), parentWidget(),
                SLOT(changeCircleRadius(double)));
        connect(this, SIGNAL(arcRadiusChanged(double)), parentWidget(),
                SLOT(changeArcRadius(double)));
    }
}

void CADCommandBar::buildSnapPage()
{
    // The lit picture's name is the unlit one plus "-active", so a new switch needs both pictures
    // under matching names.
    auto snap = [this](int x, const QString &picture, void (CADCommandBar::*slot)()) {
        return addButton(snapBar, x, 14, 40, 40, picture, picture + QStringLiteral("-active"),
                         slot);
    };
    // The switches are 40 wide and 45 apart, which leaves gaps of 5: x runs 5, 50, 95, 140, and
    // the last one ends at 180 on the 200 wide page. Their slots belong to the bar, so they work
    // without a parent as well.
    snapGridButton = snap(5, QStringLiteral("ucad/snap-grid"), &CADCommandBar::buttonSnapGrid);
    snapVertexButton =
        snap(50, QStringLiteral("ucad/snap-vertex-intersection"), &CADCommandBar::buttonSnapVertex);
    snapTangentButton =
        snap(95, QStringLiteral("ucad/snap-tangent"), &CADCommandBar::buttonSnapTangent);
    snapXLineButton = snap(140, QStringLiteral("ucad/text-xline"), &CADCommandBar::buttonSnapXLine);
}
