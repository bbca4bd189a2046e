// The CAM page as a screen: its top bar and buttons, the layers bar, the tool strips, the
// cursor fields, the layout of both orientations with the canvas between its rulers, the tool
// values kept in the profile, and showing, cancelling and closing the page.
#include <cadcam/camarea.h>
#include <cadcam/klayersettings.h>
#include <cadcam/klibwidget.h>
#include <cadcam/kprojectaddcontour.h>
#include <cadcam/ucam.h>
#include <core/gui/czelcolorcode.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <screen/hmistyle.h>
#include <screen/klabel.h>
#include <screen/kruler.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>

#include <QCloseEvent>
#include <QColor>
#include <QDebug>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStyleOption>

#include <cmath>

namespace
{

// The switches' common item attributes.
const QString SwitchXattr = QStringLiteral("0;0;36;36;led;red;round");
// The wide panel buttons' counterpart; its 97 by 64 is the size panelButton passes to
// initXButton().
const QString PanelXattr = QStringLiteral("0;0;97;64;led;red;round");

// Only the size depends on the orientation; the caller picks the corner for it. switchAt(321, 7,
// false) gives a 32 by 32 square ending at x 353, two units before the next switch at 355.
QRect switchAt(int x, int y, bool landscape)
{
    return landscape ? QRect(x, y, 36, 36) : QRect(x, y, 32, 32);
}

} // namespace

// Makes a switch on topBar, which must exist. The item goes into ownedItems as its last entry, and
// buildShell() relies on that to add an attribute to it. An empty address or name leaves that
// attribute out, as for the ruler switch.
KXButton *UCAM::makeSwitch(const QString &images, const QString &address, const QString &name)
{
    auto *item = new KXmlItem();
    ownedItems.append(item);
    item->setAttribute(QStringLiteral("xattr"), SwitchXattr);
    item->setAttribute(QStringLiteral("images"), images);
    if (!address.isEmpty())
        item->setAttribute(QStringLiteral("address"), address);
    if (!name.isEmpty())
        item->setAttribute(QStringLiteral("name"), name);
    auto *button = new KXButton(topBar, item);
    // The images text holds the normal and the active picture, split at the semicolon. value()
    // yields an empty string for a missing entry, where indexing would run past the list.
    const QStringList pictures = images.split(QLatin1Char(';'));
    button->initXButton(36, 36, pictures.value(0), pictures.value(1));
    return button;
}

// Makes an empty strip, hidden from the start and tied to its switch. The switch must therefore be
// made first. The caller adds the exclusive list, the skin and the controls.
ZelItemsWidget *UCAM::makeToolbar(const QString &name, int width, KXButton *button)
{
    auto *panel = new ZelItemsWidget(this, name);
    panel->baseWidth = width;
    panel->baseHeight = 70;
    panel->indicatorButton = button;
    putFlexWidget(panel, 413, 64, width, 70, true);
    panel->hide();
    return panel;
}

// Builds the page in order of dependence: the bars, then the switches and strips on them, then the
// strips' controls, then the connections. camArea must exist by the time its signals are connected
// at the end. The places set here are for landscape; resizeEvent() sets those of the actual
// orientation.
void UCAM::buildShell()
{
    // The page's background from its item.
    if (pageItem) {
        const QString colour = getCodeColor(pageItem->attribute(QStringLiteral("bgColor")));
        // An empty or unreadable colour leaves the palette as it is. Qt fills a child widget with
        // its palette's window brush only when autoFillBackground is on, so both are set together.
        if (!colour.isEmpty() && QColor(colour).isValid()) {
            QPalette palette = this->palette();
            palette.setBrush(QPalette::Window, QColor(colour));
            setPalette(palette);
            setAutoFillBackground(true);
        }
    }
    setStyleSheet(HMIStyle);

    layersBar = new ZelItemsWidget(this, QStringLiteral("UCAD-Layers-Bar"));
    layersBar->setBgColor(QStringLiteral("#323232"));
    layersBar->baseWidth = 48;
    layersBar->baseHeight = 712;
    // The bar stands at the right edge of the 1366 unit design: 1318 + 48 = 1366.
    putFlexWidget(layersBar, 1318, 66, 48, 712, false);
    fillLayersBar();

    topBar = new ZelItemsWidget(this, QStringLiteral("UCAD-Top-Bar"));
    topBar->setBgColor(QStringLiteral("#323232"));
    topBar->baseWidth = 1366;
    topBar->baseHeight = 66;
    putFlexWidget(topBar, 0, 0, 1366, 66, false);

    auto *tabItem = new KXmlItem();
    // The tab's item has no attributes, but it still goes into ownedItems like the items of the
    // other buttons.
    ownedItems.append(tabItem);
    camTabButton = new KXButton(topBar, tabItem);
    camTabButton->initXButton(122, 64, QStringLiteral("ucad/cam-active"),
                              QStringLiteral("ucad/cam-active"));
    // topBarPlaces keeps each top bar control with its landscape and portrait rectangles. The loop
    // below and resizeEvent() both place from it, so a button that is not appended gets no place.
    // The four wide buttons adjoin: 122, 219 and 316 are the seams, and the last ends at 413,
    // where the strips begin.
    topBarPlaces.append({camTabButton, QRect(0, 0, 122, 64), QRect(0, 0, 92, 48)});

    openProjectButton = new KSvgButton(topBar, QStringLiteral("transparent"), 64);
    openProjectButton->setImages(QStringLiteral("ucad/project"),
                                 QStringLiteral("ucad/project-active"));
    topBarPlaces.append({openProjectButton, QRect(122, 0, 97, 64), QRect(92, 0, 73, 48)});

    // Like makeSwitch(), but for the wide buttons, and without address or name.
    const auto panelButton = [this](const QString &images) {
        auto *item = new KXmlItem();
        ownedItems.append(item);
        item->setAttribute(QStringLiteral("xattr"), PanelXattr);
        item->setAttribute(QStringLiteral("images"), images);
        auto *button = new KXButton(topBar, item);
        const QStringList pictures = images.split(QLatin1Char(';'));
        button->initXButton(97, 64, pictures.value(0), pictures.value(1));
        return button;
    };
    addContourButton = panelButton(QStringLiteral("ucad/dxf-import;ucad/dxf-import-active"));
    topBarPlaces.append({addContourButton, QRect(219, 0, 97, 64), QRect(165, 0, 73, 48)});
    libButton = panelButton(QStringLiteral("ucad/shapes;ucad/shapes-active"));
    topBarPlaces.append({libButton, QRect(316, 0, 97, 64), QRect(238, 0, 73, 48)});

    QFont bold = font();
    bold.setFamily(QStringLiteral("Titillium Web"));
    bold.setWeight(QFont::Bold);
    bold.setPixelSize(16);
    // The cursor fields are children of the page, not of topBar. Being created after it, they lie
    // above it, as Qt stacks later siblings on top. They are not in topBarPlaces, so resizeEvent()
    // places them separately.
    const auto field = [this, &bold](const QString &colour, const QString &text) {
        auto *label = new KLabel(this, nullptr);
        label->setBCodeColor(QStringLiteral("transparent"));
        label->setFCodeColor(colour);
        label->setFont(bold);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        label->setText(text);
        return label;
    };
    xCaption = field(QStringLiteral("white"), QStringLiteral("X:"));
    xDisplay = field(QStringLiteral("cyan"), QString());
    yCaption = field(QStringLiteral("white"), QStringLiteral("Y:"));
    yDisplay = field(QStringLiteral("cyan"), QString());

    // The tool strips, each with its switch in the top bar.
    const QString widget = QStringLiteral("widget");
    // One row describes a strip and its switch. panel and button point to the page's members, so
    // that the loop can assign them; width belongs to the strip, while x and portraitX are the
    // switch's left edge in the two orientations.
    struct Strip {
        ZelItemsWidget **panel;
        KXButton **button;
        const char *name;
        const char *images;
        const char *skin;
        const char *exclusive;
        int width;
        int x;
        int portraitX;
        void (UCAM::*toggle)();
    };
    // Each exclusive list names the other five strips and the settings panel, but not the strip
    // itself. A new strip must be added to the lists of all the others. The switches stand 46
    // units apart in landscape and 34 in portrait, and the settings switch carries on the row at
    // 699 and 525.
    const Strip strips[] = {
        {&selectToolbar, &selectButton, "ucad-toolbar-select", "ucad/select;ucad/select-active",
         "ucad/skin-select",
         "ucad-toolbar-lead;ucad-toolbar-sequence;ucad-project-settings;ucad-toolbar-nesting;"
         "ucad-toolbar-bridge;ucad-toolbar-joint",
         905, 423, 321, &UCAM::toggleToolbarSelect},
        {&nestingToolbar, &nestingButton, "ucad-toolbar-nesting",
         "ucad/cad-nesting;ucad/cad-nesting-active", "ucad/skin-nesting-bar",
         "ucad-toolbar-lead;ucad-toolbar-select;ucad-project-settings;ucad-toolbar-sequence;"
         "ucad-toolbar-bridge;ucad-toolbar-joint",
         857, 469, 355, &UCAM::toggleToolbarNesting},
        {&leadToolbar, &leadButton, "ucad-toolbar-lead", "ucad/leads;ucad/leads-active",
         "ucad/skin-leads",
         "ucad-toolbar-select;ucad-toolbar-sequence;ucad-project-settings;ucad-toolbar-nesting;"
         "ucad-toolbar-bridge;ucad-toolbar-joint",
         905, 515, 389, &UCAM::toggleToolbarLead},
        {&sequenceToolbar, &sequenceButton, "ucad-toolbar-sequence",
         "ucad/sequence;ucad/sequence-active", "ucad/skin-sequence",
         "ucad-toolbar-lead;ucad-toolbar-select;ucad-project-settings;ucad-toolbar-nesting;"
         "ucad-toolbar-bridge;ucad-toolbar-joint",
         905, 561, 423, &UCAM::toggleToolbarSequence},
        {&bridgeToolbar, &bridgeToolbarButton, "ucad-toolbar-bridge",
         "ucad/bridge;ucad/bridge-active",
         "ucad/skin-bar-bridge",
         "ucad-toolbar-lead;ucad-toolbar-select;ucad-project-settings;ucad-toolbar-nesting;"
         "ucad-toolbar-sequence;ucad-toolbar-joint",
         905, 607, 457, &UCAM::toggleToolbarBridge},
        {&tabsToolbar, &tabsToolbarButton, "ucad-toolbar-joint", "ucad/tab;ucad/tab-active",
         "ucad/skin-bar-tabs",
         "ucad-toolbar-lead;ucad-toolbar-select;ucad-project-settings;ucad-toolbar-nesting;"
         "ucad-toolbar-sequence;ucad-toolbar-bridge",
         905, 653, 491, &UCAM::toggleToolbarTab},
    };
    // The switch is made before its strip, because makeToolbar() stores it as the indicator. Both
    // carry the same name.
    for (const Strip &strip : strips) {
        const QString name = QLatin1String(strip.name);
        *strip.button = makeSwitch(QLatin1String(strip.images), widget, name);
        // The row is recognised by the address of its member. ownedItems.last() is the item
        // makeSwitch() has just appended, so nothing may be added to ownedItems in between.
        if (strip.panel == &leadToolbar)
            ownedItems.last()->setAttribute(
                QStringLiteral("hide-list"),
                QStringLiteral("ucad-toolbar-select;ucad-toolbar-sequence"));
        topBarPlaces.append(
            {*strip.button, switchAt(strip.x, 20, true), switchAt(strip.portraitX, 7, false)});
        *strip.panel = makeToolbar(name, strip.width, *strip.button);
        (*strip.panel)->setExclusiveList(QLatin1String(strip.exclusive));
        (*strip.panel)->setBgSkin(QLatin1String(strip.skin));
        connect(*strip.button, &QAbstractButton::pressed, this, strip.toggle);
    }
    sequenceToolbar->setBgColor(QStringLiteral("##b-main"));
    // The strips are filled after the loop, when all of them and their switches exist.
    fillToolbarSelect();
    fillToolbarSequence();
    fillToolbarLead();
    fillToolbarBridge();
    fillToolbarTabs();
    fillToolbarNesting();

    // Must come before buildProjectSettings(), which uses this button as the indicator and
    // connects it.
    settingsButton = makeSwitch(QStringLiteral("ucad/settings;ucad/settings-active"), widget,
                                QStringLiteral("ucad-project-settings"));
    topBarPlaces.append({settingsButton, switchAt(699, 20, true), switchAt(525, 7, false)});
    buildProjectSettings();

    // These buttons take their pictures directly and need no item. The 36 is only the size at
    // creation; the table gives the final one, such as 50 by 50 for accept and cancel in
    // landscape.
    const auto svgButton = [this](const QString &normal, const QString &pressed) {
        auto *button = new KSvgButton(topBar, QStringLiteral("transparent"), 36);
        button->setImages(normal, pressed);
        return button;
    };
    newProjectButton =
        svgButton(QStringLiteral("ucad/delete"), QStringLiteral("ucad/delete-active"));
    topBarPlaces.append({newProjectButton, switchAt(745, 20, true), switchAt(559, 7, false)});
    saveProjectButton = svgButton(QStringLiteral("ucad/save"), QStringLiteral("ucad/save-active"));
    topBarPlaces.append({saveProjectButton, switchAt(791, 20, true), switchAt(593, 7, false)});
    rulerButton = makeSwitch(QStringLiteral("ucad/ruler;ucad/ruler-active"), QString(), QString());
    topBarPlaces.append({rulerButton, switchAt(837, 20, true), switchAt(627, 7, false)});
    // The switch starts off (a new button holds no value, -1), so that its first press
    // switches the measuring ruler on.
    rulerButton->value = 0;
    connect(newProjectButton, &QAbstractButton::pressed, this, &UCAM::slotNewProject);
    connect(openProjectButton, &QAbstractButton::pressed, this, &UCAM::slotLoadJProject);
    connect(saveProjectButton, &QAbstractButton::pressed, this, &UCAM::slotSaveJProject);
    connect(rulerButton, &QAbstractButton::pressed, this, &UCAM::slotRuler);
    // The parent is known here only as a QWidget, so its slot is named by text and looked up at
    // run time. The compiler does not notice if showUCAD() is renamed.
    if (QWidget *screen = parentWidget())
        connect(camTabButton, SIGNAL(released()), screen, SLOT(showUCAD()));

    acceptButton = svgButton(QStringLiteral("ucad/load"), QStringLiteral("ucad/load"));
    topBarPlaces.append({acceptButton, QRect(1250, 8, 50, 50), QRect(674, 4, 40, 40)});
    cancelButton = svgButton(QStringLiteral("ucad/close"), QStringLiteral("ucad/close"));
    topBarPlaces.append({cancelButton, QRect(1310, 8, 50, 50), QRect(722, 4, 40, 40)});
    // Accept and cancel act on release, unlike the tool buttons: the press is over before
    // eventCancel() hides the page under it.
    connect(acceptButton, &QAbstractButton::released, this, &UCAM::accept);
    connect(cancelButton, &QAbstractButton::released, this, &UCAM::eventCancel);

    // Runs after the last append, so that every entry is placed. qAsConst keeps the loop from
    // detaching the shared list.
    for (const TopBarPlace &place : qAsConst(topBarPlaces)) {
        const QRect &r = place.landscape;
        topBar->putFlexWidget(place.widget, r.x(), r.y(), r.width(), r.height(), false);
    }

    // The canvas drives the rulers and the cursor fields through these signals. A lead that is
    // selected and one that is updated both end in refreshLead().
    connect(camArea, &CAMArea::scaleChanged, this, &UCAM::scaleChanged);
    connect(camArea, &CAMArea::viewportChanged, this, &UCAM::viewportChanged);
    connect(camArea, &CAMArea::mouseChanged, this, &UCAM::mouseChanged);
    connect(camArea, &CAMArea::deleteSelectedParts, this, &UCAM::deleteSelectedParts);
    connect(camArea, &CAMArea::sequenceChanged, this, &UCAM::slotSequenceChanged);
    connect(camArea, &CAMArea::signalLeadSelected, this, &UCAM::refreshLead);
    connect(camArea, &CAMArea::signalLeadUpdated, this, &UCAM::refreshLead);
}

// Switches the design size first, then places the bars, fields, strips and panels, and fits the
// canvas last. The hidden flag of each bar, strip and panel is handed back to putFlexWidget(), so
// turning the screen does not open or close any of them.
void UCAM::resizeEvent(QResizeEvent *event)
{
    const bool wide = landscape();
    baseWidth = wide ? 1366 : 768;
    baseHeight = wide ? 768 : 1366;
    if (wide) {
        topBar->setBgSkin(QStringLiteral("ucad/skin-cam-topbar"));
        topBar->baseWidth = 1366;
        topBar->baseHeight = 66;
        putFlexWidget(topBar, 0, 0, 1366, 66, topBar->isHidden());
        putFlexWidget(layersBar, 1318, 66, 48, 712, layersBar->isHidden());
    } else {
        topBar->setBgSkin(QStringLiteral("ucad/skin-cam-topbar-v"));
        topBar->baseWidth = 768;
        topBar->baseHeight = 48;
        putFlexWidget(topBar, 0, 0, 768, 48, topBar->isHidden());
        // In portrait the layers bar is a row along the bottom: 1318 + 48 = 1366.
        putFlexWidget(layersBar, 0, 1318, 768, 48, layersBar->isHidden());
    }
    putFlexWidget(waitBox, 700, 300, 300, 100, waitBox->isHidden());
    putFlexWidget(xCaption, 1056, 35, 15, 22, false);
    putFlexWidget(xDisplay, 1070, 35, 70, 22, false);
    putFlexWidget(yCaption, 1146, 35, 15, 22, false);
    putFlexWidget(yDisplay, 1160, 35, 70, 22, false);
    for (const TopBarPlace &place : qAsConst(topBarPlaces)) {
        const QRect &r = wide ? place.landscape : place.portrait;
        topBar->putFlexWidget(place.widget, r.x(), r.y(), r.width(), r.height(), false);
    }
    if (wide) {
        qDebug() << "RESIZE==TOPBAR";
        topBar->showFlex();
    }
    // Here only the strips themselves are placed: up to x 1318 in landscape (413 + 905) and to the
    // page's edge in portrait (20 + 748 = 768). The select and nesting strips have resize methods
    // of their own, called below.
    for (ZelItemsWidget *strip : {leadToolbar, sequenceToolbar, bridgeToolbar}) {
        if (wide)
            putFlexWidget(strip, 413, 64, 905, 70, strip->isHidden());
        else
            putFlexWidget(strip, 20, 48, 748, 70, strip->isHidden());
    }
    placeImportPanel(wide);
    placeLibraryPanel(wide);
    placeProjectSettings(wide);
    // The panel sits against the layers bar: in landscape it ends at x 1118 + 200 = 1318, in
    // portrait at y 918 + 400 = 1318.
    if (wide)
        putFlexWidget(layerSettings, 1118, 66, 200, 712, layerSettings->isHidden());
    else
        putFlexWidget(layerSettings, 0, 918, 200, 400, layerSettings->isHidden());
    layerSettings->setBgSkin(wide ? QStringLiteral("ucad/skin-layer-settings")
                                  : QStringLiteral("ucad/skin-layer-settings-v"));
    resizeToolbarSelect();
    arrangeLayersBar();
    resizeToolbarNesting();
    ZelItemsWidget::resizeEvent(event);
    // Comes after the placing, since it measures the real sizes of the bars and side panels.
    checkResize();
}

// Gives the canvas and its two rulers the room left by the bars and the side panel. It counts in
// the page's real pixels, not in design units, and must run again whenever one of these is shown,
// hidden or resized.
void UCAM::checkResize()
{
    const int w = width();
    const int h = height();
    const int r = rulerSize;
    // A bar that is hidden or not yet made counts as 0, so the canvas takes over its room.
    const int top = topBar && !topBar->isHidden() ? topBar->height() : 0;
    // The bar's thickness is its width as a column in landscape and its height as a row in
    // portrait.
    const int bar = layersBar && !layersBar->isHidden()
                        ? (landscape() ? layersBar->width() : layersBar->height())
                        : 0;
    // The side panel: the import panel when it shows, else the shape library panel when it
    // shows.
    const bool importShown = addContour && !addContour->isHidden();
    const bool libraryShown = libWidget && !libWidget->isHidden();
    // The cast gives both branches a common pointer type; the two panels are of different classes.
    const QWidget *sidePanel = importShown ? static_cast<QWidget *>(addContour)
                                           : (libraryShown ? libWidget : nullptr);
    const int side = sidePanel ? (landscape() ? sidePanel->width() : sidePanel->height()) : 0;
    if (landscape()) {
        // With a page of 1366 by 768, a top bar of 66, a layers bar of 48, no side panel and a
        // ruler of 20, the canvas is 1298 by 682 at (20, 66). The horizontal ruler lies under it
        // at y 748 and the vertical one to its left at x 0. The max keeps a very small page from
        // giving negative sizes.
        const int canvasWidth = std::max(0, w - side - r - bar);
        const int canvasHeight = std::max(0, h - top - r);
        camArea->setGeometry(side + r, top, canvasWidth, canvasHeight);
        horizontalRuler->setGeometry(side + r, top + canvasHeight, canvasWidth, r);
        verticalRuler->setGeometry(side, top, r, canvasHeight);
        return;
    }
    // In portrait the side panel lies under the top bar and takes height instead of width.
    const int below = top + side;
    qDebug() << "UCAM::checkResize()" << (importShown ? "true" : "false")
             << (libraryShown ? "true" : "false")
             << "VERTICAL" << below;
    const int canvasWidth = std::max(0, w - r);
    // With a page of 768 by 1366, both bars 48, no side panel and a ruler of 20, this is 1366 - 48
    // - 20 - 48 = 1250. The horizontal ruler then ends at 1318, where the layers bar begins.
    const int canvasHeight = std::max(0, h - below - r - bar);
    qDebug() << "CAMView->move(" << r << "," << below << "SIZE::" << canvasWidth << canvasHeight;
    camArea->setGeometry(r, below, canvasWidth, canvasHeight);
    horizontalRuler->setGeometry(r, below + canvasHeight, canvasWidth, r);
    verticalRuler->setGeometry(0, below, r, canvasHeight);
}

// A QWidget subclass does not draw a style sheet's background by itself. Handing PE_Widget to the
// style makes the sheet set in buildShell() count for the page.
void UCAM::paintEvent(QPaintEvent *)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// Every showing loads the tool values from the profile again through init(). eventCancel() stores
// them before hiding, so they return at the next showing.
void UCAM::showEvent(QShowEvent *)
{
    qDebug() << "UCAM::showEvent(QShowEvent*)" << this;
    init();
    showSequenceNumber();
    // Starts as an invalid size and stays so when there is neither a parent nor a screen; the size
    // is then left alone.
    QSize size;
    if (QWidget *parent = parentWidget())
        size = parent->size();
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        size = screen->size();
    if (size.isValid())
        setFixedSize(size);
    setFocusPolicy(Qt::StrongFocus);
    // Called directly because setFixedSize() brings no resize event when the size does not change.
    checkResize();
}

// The vertical ruler goes first: the horizontal one takes over its stepIndex, so both show the
// same step. In the reverse order it would get the step of the previous scale.
void UCAM::scaleChanged(double scale)
{
    viewScale = scale;
    verticalRuler->setScaleRuler(scale);
    horizontalRuler->setScaleRulerSlave(scale, verticalRuler->stepIndex);
}

// Like scaleChanged(), but with the view's origin too: y goes to the vertical ruler and x to the
// horizontal. The vertical one again goes first for the sake of its stepIndex.
void UCAM::viewportChanged(double x, double y, double scale)
{
    viewX = x;
    viewY = y;
    viewScale = scale;
    verticalRuler->setScaleOffset(scale, y);
    horizontalRuler->setScaleOffsetSlave(scale, x, verticalRuler->stepIndex);
}

// Moves the rulers' marks with the cursor and shows the position with four decimals: 12.5 reads
// 12.5000.
void UCAM::mouseChanged(double x, double y)
{
    verticalRuler->moveRef(y);
    horizontalRuler->moveRef(x);
    xDisplay->setText(QString::asprintf("%1.4f", x));
    yDisplay->setText(QString::asprintf("%1.4f", y));
}

// Flips the switch and passes the new state to the canvas. Any value that rounds to something
// other than 0 counts as on, even -1, which is why buildShell() sets 0. The first press then gives
// next = 1 and toggleRuler(1).
void UCAM::slotRuler()
{
    const bool on = std::lround(rulerButton->value) != 0;
    const double next = on ? 0.0 : 1.0;
    rulerButton->setValue(next, true);
    // A hidden button ignores the value; the switch state is the page's all the same.
    rulerButton->value = next;
    camArea->toggleRuler(on ? 0 : 1);
}

// Follows the field as it changes. A text that is no number makes the step 0 instead of keeping
// the previous one.
void UCAM::updateMoveLength(QString text)
{
    if (!ZelSettingsReader::real(text.simplified(), moveLength))
        moveLength = 0.0;
}

// The same rule for the angle: "45" gives 45, and an emptied or unreadable field gives 0.
void UCAM::updateRotateAngle(QString text)
{
    if (!ZelSettingsReader::real(text.simplified(), rotateAngle))
        rotateAngle = 0.0;
}

// Loads the kept tool values into the page and the machine settings. Without a machine core it
// returns before anything is changed.
void UCAM::init()
{
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    if (KXmlItem *settings = cnc->getItem(QStringLiteral("cnc-ucad-settings"))) {
        // A missing or unreadable attribute leaves the field's text as it was. A readable one is
        // shown exactly as stored, not formatted anew.
        const auto load = [settings](const char *name, double &value, KLabel *field) {
            const QString text = settings->attribute(QLatin1String(name));
            if (!ZelSettingsReader::real(text.simplified(), value))
                return;
            field->setText(text);
        };
        load("move-len", moveLength, moveLengthDisplay);
        load("rotate-angle", rotateAngle, rotateAngleDisplay);
        load("scale", scaleFactor, scaleDisplay);
    }
    if (KXmlItem *cam = cnc->getItem(QStringLiteral("cnc-cfg-cam"))) {
        // The last argument is the fallback for the attribute. If the whole item is missing, the
        // three settings keep the values they have.
        cnc->xml_cfg.cam_bridge_width = ZelSettingsReader::realAttribute(cam, "bridge_width", 0.2);
        cnc->xml_cfg.cam_joint_length = ZelSettingsReader::realAttribute(cam, "joint_length", 0.1);
        cnc->xml_cfg.cam_tab_width = ZelSettingsReader::realAttribute(cam, "tab_width", 0.1);
    }
    // Follows the loading, so the strip shows the widths just read.
    showBridgeWidths();
    initLeadToolbar();
}

// The counterpart of init(): the item and attribute names here must match those read there, or a
// value is not found again.
void UCAM::saveSettings()
{
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    if (KXmlItem *settings = cnc->addItem(QStringLiteral("cnc-ucad-settings"), 0)) {
        // The fields' texts as typed; a text that is no number becomes 0, in the field too.
        const auto store = [settings](const char *name, double &value, KLabel *field) {
            QString text = field->text().simplified();
            // A failed read has already set value to 0, so the value, the field and the stored
            // attribute agree: "abc" ends as 0 in all three. A valid text is stored as typed, so
            // "010.50" keeps its form.
            if (!readField(field, value)) {
                text = QStringLiteral("0");
                field->setText(text);
            }
            settings->setAttribute(QLatin1String(name), text);
        };
        store("move-len", moveLength, moveLengthDisplay);
        store("rotate-angle", rotateAngle, rotateAngleDisplay);
        store("scale", scaleFactor, scaleDisplay);
    }
    if (KXmlItem *cam = cnc->addItem(QStringLiteral("cnc-cfg-cam"), 0)) {
        // These come from the machine settings, not from the fields.
        cam->setAttributeD(QStringLiteral("bridge_width"), cnc->xml_cfg.cam_bridge_width);
        cam->setAttributeD(QStringLiteral("tab_width"), cnc->xml_cfg.cam_tab_width);
        cam->setAttributeD(QStringLiteral("joint_length"), cnc->xml_cfg.cam_joint_length);
    }
}

// Stores the values first, then hides the page and the screen that holds it. A page without a
// parent hides only itself.
void UCAM::eventCancel()
{
    saveSettings();
    hide();
    if (QWidget *screen = parentWidget())
        screen->hide();
}

// Closing the window takes the same path as the cancel button, so the tool values are stored here
// too.
void UCAM::closeEvent(QCloseEvent *event)
{
    eventCancel();
    event->accept();
}
