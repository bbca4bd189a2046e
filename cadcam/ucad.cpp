/*
 * Builds the drawing page from a top bar, command bar, left bar, drawing area, snap bar and shape
 * library, and places them for landscape or portrait by comparing height and width. Mode slots and
 * typed values go from the page to cadArea, while cadArea and commandBar signal each other
 * directly. The grid step runs through two G-variables, the snap flags through the global CADdata.
 * The placed widgets must exist before a layout is applied, so the constructor does that near its
 * end.
 */
#include <cadcam/ucad.h>

#include <cad/cadarea.h>
#include <cad/cadarear.h>
#include <cad/cadcommandbar.h>
#include <cad/cadleftbar.h>
#include <cad/kentitypolyline.h>
#include <cam/camcore.h>
#include <cam/cdr/kcdr.h>
#include <cam/dxf/kdxf.h>
#include <cam/khpgl.h>
#include <cam/kcamproject.h>
#include <cam/kimportpart.h>
#include <cadcam/klibwidget.h>
#include <core/gui/czelcolorcode.h>
#include <core/kxmlitem.h>
#include <core/zelcncbase.h>
#include <machine/cad_settings_t.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <screen/hmistyle.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>

#include <QDebug>
#include <QFileDialog>
#include <QKeyEvent>
#include <QRect>
#include <QResizeEvent>
#include <QShowEvent>
#include <QThread>

#include <cmath>

namespace {

// 8752 holds the step chosen from the list, with 0 for the free step; 8753 holds the free step and
// keeps it while another choice is in use.
constexpr int GridChoiceVariable = 8752;
constexpr int FreeGridVariable = 8753;

// The values, and below them the same values paired with their labels as "label=value". Both need
// the same entries in the same order, so a new step goes into both.
const char *const InchGridValues = "0;0.0625;0.125;0.25;0.5;1.0";
const char *const InchGridTexts =
    "Flex=0;0.0625\"=0.0625;0.125\"=0.125;0.25\"=0.25;0.5\"=0.5;1\"=1.0;";
// The list buildTopBar() starts with, ending at 10; showEvent() replaces it by the longer one
// below, which goes on to 20 and 50.
const char *const MetricGridValuesAtStart = "0;0.05;0.1;0.2;0.5;1;2;5;10";
const char *const MetricGridTextsAtStart =
    "Flex=0;0.05=0.05;0.1=0.1;0.2=0.2;0.5=0.5;1=1;2=2;5=5;10=10;";
const char *const MetricGridValues = "0;0.05;0.1;0.2;0.5;1;2;5;10;20;50";
const char *const MetricGridTexts =
    "Flex=0;0.05=0.05;0.1=0.1;0.2=0.2;0.5=0.5;1=1;2=2;5=5;10=10;20=20;50=50";

bool inchMachine()
{
    return camCore().inchDisplay() != 0;
}

} // namespace

// Order matters: the drawing area is given the command bar and left bar, so these come first, and
// connectRelays() and placeLandscape() need all three. item_ may be null; the default colour stays
// then.
UCAD::UCAD(QWidget *parent, KXmlItem *item_, bool tube_)
    : ZelItemsWidget(parent, QStringLiteral("UCAD-KProject")), tube(tube_)
{
    item = item_;
    // A first design size; placeLandscape() below replaces it by 1366 x 768.
    baseWidth = 1366;
    baseHeight = 730;

    setBgColor(QStringLiteral("#323232"));
    if (item_) {
        const QString colour = getCodeColor(item_->attribute(QStringLiteral("bgColor")));
        if (!colour.isEmpty()) {
            QPalette palette = this->palette();
            palette.setBrush(QPalette::All, QPalette::Window, QBrush(QColor(colour)));
            setPalette(palette);
            setAutoFillBackground(true);
        }
    }
    setStyleSheet(HMIStyle);

    buildTopBar();

    commandBar = new CADCommandBar(this, nullptr, tube);
    commandBar->setBgSkin(QStringLiteral("ucad/skin-commandbar"));
    putFlexWidget(commandBar, 50, 672, 1316, 66, false);

    leftBar = new CADLeftBar(this, nullptr);
    putFlexWidget(leftBar, 0, 66, 50, 672, false);

    cadAreaR = new CADAreaR(this, item_);
    cadAreaR->setCommandBar(commandBar);
    cadAreaR->setLeftBar(leftBar);
    putFlexWidget(cadAreaR, 52, 66, 1312, 604, false);
    cadArea = cadAreaR->cadArea;

    buildSnapBar();

    libWidget = new KLibWidget(this);
    putFlexWidget(libWidget, 0, 66, 413, 664, true);
    if (libWidget->addButton)
        connect(libWidget->addButton, &QAbstractButton::pressed, this, &UCAD::addShape);

    connectRelays();
    placeLandscape();

    // The page takes the keyboard focus itself; keyPressEvent() passes the keys to the drawing
    // area.
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
}

// The hand-over thread is waited for before anything is freed, which blocks the GUI thread for as
// long as the worker runs. The busy state is static in KCamProject and would outlive the page, so
// it is cleared here, and the progress box is closed.
UCAD::~UCAD()
{
    if (handOverThread) {
        // The worker touches only its own copy; the gate it holds goes with it.
        handOverThread->wait();
        KCamProject::clearBusy();
        if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
            dialogs->closeProgressBox();
    }
    delete hpgl;
    delete cdr;
    delete dxf;
    if (pageParts) {
        qDeleteAll(*pageParts);
        delete pageParts;
    }
    // The buttons and labels read their items while they go.
    delete topBar;
    topBar = nullptr;
    qDeleteAll(ownedItems);
}

// topBar must exist, as it becomes the parent. The item stays in ownedItems until the bar is gone.
// images is "normal;active"; value() gives an empty name where one is missing.
KXButton *UCAD::itemButton(const QString &xattr, const QString &images, int width, int height,
                           const QString &address)
{
    auto *buttonItem = new KXmlItem();
    ownedItems.append(buttonItem);
    buttonItem->setAttribute(QStringLiteral("xattr"), xattr);
    if (!address.isEmpty())
        buttonItem->setAttribute(QStringLiteral("address"), address);
    buttonItem->setAttribute(QStringLiteral("images"), images);
    auto *button = new KXButton(topBar, buttonItem);
    const QStringList pictures = images.split(QLatin1Char(';'));
    button->initXButton(width, height, pictures.value(0), pictures.value(1));
    return button;
}

KSvgButton *UCAD::svgButton(const QString &normal, const QString &active)
{
    auto *button = new KSvgButton(topBar, QStringLiteral("transparent"), 66);
    button->setImages(normal, active);
    return button;
}

// Makes and connects the bar's widgets but leaves the places of its buttons and labels to
// applyLayout(). It runs before cadArea exists, so nothing here may call gridChanged() or
// flexGridChanged(), which use it.
void UCAD::buildTopBar()
{
    topBar = new ZelItemsWidget(this, QStringLiteral("UCAD-TopBar"));
    topBar->setBgSkin(QStringLiteral("ucad/skin-cad-topbar"));
    putFlexWidget(topBar, 0, 0, 1366, 66, false);
    topBar->show();

    const QString pageImages = tube ? QStringLiteral("ucad/cad3d/cad3d;ucad/cad3d/cad3d")
                                    : QStringLiteral("ucad/cad;ucad/cad-active");
    pageButton = itemButton(QStringLiteral("0;0;122;66;led;red;round"), pageImages, 122, 66,
                            QStringLiteral("widget"));
    pageButton->setValue(1, true);
    newButton = svgButton(QStringLiteral("ucad/cad-new"), QStringLiteral("ucad/cad-new-active"));
    openButton =
        svgButton(QStringLiteral("ucad/cad-open"), QStringLiteral("ucad/cad-open-active"));
    shapesButton = itemButton(QStringLiteral("0;0;96;66;led;red;round"),
                              QStringLiteral("ucad/shapes;ucad/shapes-active"), 97, 66);
    saveButton =
        svgButton(QStringLiteral("ucad/cad-save"), QStringLiteral("ucad/cad-save-active"));
    importButton = itemButton(QStringLiteral("0;0;96;66;led;red;round"),
                              QStringLiteral("ucad/dxf-import;ucad/dxf-import-active"), 97, 66);
    imageButton =
        svgButton(QStringLiteral("ucad/cad-image"), QStringLiteral("ucad/cad-image-active"));
    loadButton = svgButton(QStringLiteral("ucad/load"), QStringLiteral("ucad/load"));
    closeButton = svgButton(QStringLiteral("ucad/close"), QStringLiteral("ucad/close"));

    QFont bold = font();
    bold.setFamily(QStringLiteral("Titillium Web"));
    bold.setWeight(75);
    bold.setPixelSize(16);
    const auto styleLabel = [&bold](KLabel *label) {
        label->setBCodeColor(QStringLiteral("transparent"));
        label->setFCodeColor(QStringLiteral("cyan"));
        label->setFont(bold);
        label->setAlignment(Qt::AlignCenter);
    };
    gridLabel = new KLabel(topBar, nullptr);
    styleLabel(gridLabel);
    const bool inch = inchMachine();
    gridLabel->setRadioDisplay(
        QLatin1String(inch ? InchGridTexts : MetricGridTextsAtStart),
        QLatin1String(inch ? InchGridValues : MetricGridValuesAtStart),
        QString::number(GridChoiceVariable));
    connect(gridLabel, &KLabel::buttonPressed, this, &UCAD::gridChanged);

    auto *freeGridItem = new KXmlItem();
    ownedItems.append(freeGridItem);
    freeGridItem->setAttribute(QStringLiteral("type"), QStringLiteral("bdisplay"));
    freeGridItem->setAttribute(QStringLiteral("format"), QStringLiteral("%1.3f"));
    freeGridItem->setAttribute(QStringLiteral("displayAlignment"), QStringLiteral("_center"));
    // Built from the constant, so the field's name and the variable the slots use cannot drift
    // apart.
    freeGridItem->setAttribute(QStringLiteral("name"),
                               QStringLiteral("display-cnc-gvariable-%1").arg(FreeGridVariable));
    flexGridLabel = new KLabel(topBar, freeGridItem);
    flexGridLabel->setCaption(tr("Grid step"));
    styleLabel(flexGridLabel);
    // Filled before its signal is connected, so the start value cannot come back through
    // flexGridChanged().
    flexGridLabel->setValue(camCore().getFVariable(FreeGridVariable));
    connect(flexGridLabel, &KLabel::dataChanged, this, &UCAD::flexGridChanged);

    flexGridLabel->hide();

    // The host, by slot name: a host without the slot gets no connection.
    QWidget *host = parentWidget();
    // The slot is passed twice because SLOT() puts a code character before the name, and
    // indexOfSlot() needs the bare signature, such as "closeCAD()". Testing first avoids the
    // warning Qt prints when connecting to an unknown slot. A null host gets no connections
    // either.
    const auto toHost = [host](QObject *button, const char *signal, const char *slot,
                               const char *slotName) {
        if (host && host->metaObject()->indexOfSlot(slotName) >= 0)
            connect(button, signal, host, slot);
    };
    if (tube) {
        toHost(pageButton, SIGNAL(released()), SLOT(closeCAD()), "closeCAD()");
        toHost(closeButton, SIGNAL(released()), SLOT(closeCAD()), "closeCAD()");
    } else {
        toHost(pageButton, SIGNAL(released()), SLOT(showUCAM()), "showUCAM()");
        toHost(closeButton, SIGNAL(released()), SLOT(showUCAM()), "showUCAM()");
        toHost(imageButton, SIGNAL(released()), SLOT(showUCADImage()), "showUCADImage()");
    }
    connect(shapesButton, &QAbstractButton::pressed, this, &UCAD::showLibWidget);
    connect(newButton, &QAbstractButton::released, this, &UCAD::newProject);
    connect(openButton, &QAbstractButton::released, this, &UCAD::openProject);
    connect(saveButton, &QAbstractButton::released, this, &UCAD::saveProject);
    connect(importButton, &QAbstractButton::released, this, &UCAD::openDxf);
    if (tube) {
        connect(loadButton, &QAbstractButton::released, this, &UCAD::loadCAD3D);
    } else {
        connect(loadButton, &QAbstractButton::released, this, &UCAD::loadCADProject);
    }
}

void UCAD::buildSnapBar()
{
    // The cast picks the constructor that takes an item rather than the one that takes a name.
    snapBar = new ZelItemsWidget(this, static_cast<KXmlItem *>(nullptr));
    snapBar->setBgSkin(QStringLiteral("ucad/skin-bar-snap-v"));
    // On the portrait page, 1366 high, y 1153 is near the bottom; on the landscape page, 768 high,
    // it lies below the edge. applyLayout() does not move this bar, so it comes into view in
    // portrait.
    putFlexWidget(snapBar, 0, 1153, 50, 225, false);
    // button points to the member that receives the new button, where the matching slot looks for
    // it to show the flag.
    struct Snap {
        KXButton **button;
        const char *normal;
        const char *active;
        void (UCAD::*slot)();
    };
    const Snap snaps[] = {
        {&snapGridButton, "ucad/snap-grid", "ucad/snap-grid-active", &UCAD::buttonSnapGrid},
        {&snapVertexButton, "ucad/snap-vertex-intersection",
         "ucad/snap-vertex-intersection-active", &UCAD::buttonSnapVertex},
        {&snapTangentButton, "ucad/snap-tangent", "ucad/snap-tangent-active",
         &UCAD::buttonSnapTangent},
        {&snapXlineButton, "ucad/text-xline", "ucad/text-xline-active", &UCAD::buttonSnapXline},
    };
    // The buttons sit at y 14, 64, 114 and 164, each 45 high; the last ends at 209 in a bar 225
    // high.
    int y = 14;
    for (const Snap &snap : snaps) {
        auto *button = new KXButton(snapBar, nullptr);
        button->initXButton(45, 45, QLatin1String(snap.normal), QLatin1String(snap.active));
        snapBar->putFlexWidget(button, 5, y, 45, 45, false);
        connect(button, &QAbstractButton::pressed, this, snap.slot);
        *snap.button = button;
        y += 50;
    }
}

// Works both ways: the area reports changes of shape and selection to the command bar, and the
// bar's entries go back to the area. Both must exist when this runs. Qt drops the connections when
// either is deleted.
void UCAD::connectRelays()
{
    connect(cadArea, &CADArea::signalRectChange, commandBar, &CADCommandBar::changeRect);
    connect(cadArea, &CADArea::signalPolylineChange, commandBar, &CADCommandBar::changePolyline);
    connect(cadArea, &CADArea::signalSplineChange, commandBar, &CADCommandBar::changeSpline);
    connect(cadArea, &CADArea::signalArcChange, commandBar, &CADCommandBar::changeArc);
    connect(cadArea, &CADArea::signalCircleChange, commandBar, &CADCommandBar::changeCircle);
    connect(cadArea, &CADArea::selectionRotationAngleChanged, commandBar,
            &CADCommandBar::selectionRotationAngleChanged);
    connect(cadArea, &CADArea::selectionTranslateChanged, commandBar,
            &CADCommandBar::selectionTranslateChanged);
    connect(cadArea, &CADArea::signalEndSelection, commandBar, &CADCommandBar::endSelect);
    connect(commandBar, &CADCommandBar::selectModeChanged, cadArea, &CADArea::checkSelectionMode);
    connect(commandBar, &CADCommandBar::updateSelectScale, cadArea,
            &CADArea::updateSelectionScale);
    connect(commandBar, &CADCommandBar::updateSelectRotation, cadArea,
            &CADArea::updateSelectionRotation);
    connect(commandBar, &CADCommandBar::updateSelectTranslateX, cadArea,
            &CADArea::updateSelectTranslateX);
    connect(commandBar, &CADCommandBar::updateSelectTranslateY, cadArea,
            &CADArea::updateSelectTranslateY);
    connect(commandBar, &CADCommandBar::fontChanged, cadArea, &CADArea::updateTextLine);
}

// The places of one orientation, in design units of the page (the buttons, labels and grid
// field of the top bar's).
struct UCADLayout {
    // The layouts below fill these members by position, so a new member needs a value at the same
    // place in both. Rectangles are x, y, width, height.
    int pageWidth, pageHeight;
    const char *topBarSkin;
    int topBarWidth, topBarHeight;
    // The first button's width, then that of the six after it: 122 + 6 * 97 = 704 in landscape, 89
    // + 6 * 71 = 515 in portrait, both left of the grid label.
    int pageButtonWidth;
    int buttonWidth;
    QRect gridLabel, flexGridLabel, load, close;
    const char *commandBarSkin;
    QRect commandBar, leftBar, rulerFrame, libWidget;
};

static const UCADLayout LandscapeLayout = {
    1366, 768, "ucad/skin-cad-topbar", 1366, 66, 122, 97,
    QRect(1120, 17, 100, 20), QRect(1120, 37, 100, 20), QRect(1250, 8, 50, 50),
    QRect(1310, 8, 50, 50), "ucad/skin-commandbar", QRect(50, 672, 1316, 66),
    QRect(0, 66, 50, 672), QRect(52, 66, 1312, 604), QRect(0, 66, 413, 664)};

static const UCADLayout PortraitLayout = {
    768, 1366, "ucad/skin-topbar-v", 768, 48, 89, 71,
    QRect(600, 17, 60, 20), QRect(600, 27, 60, 20), QRect(678, 3, 42, 42),
    QRect(723, 3, 42, 42), "ucad/skin-commandbar-v", QRect(50, 1300, 718, 66),
    QRect(0, 48, 50, 1318), QRect(52, 50, 716, 1250), QRect(0, 48, 768, 480)};

void UCAD::placeLandscape()
{
    applyLayout(LandscapeLayout);
}

void UCAD::placePortrait()
{
    applyLayout(PortraitLayout);
}

// Uses the widgets without null checks, so it may run only after the constructor has made them. It
// runs again at each resize.
void UCAD::applyLayout(const UCADLayout &layout)
{
    baseWidth = layout.pageWidth;
    baseHeight = layout.pageHeight;
    const int h = layout.topBarHeight;
    topBar->setBgSkin(QLatin1String(layout.topBarSkin));
    putFlexWidget(topBar, 0, 0, layout.topBarWidth, h, false);
    pageButton->reInitXButton(layout.pageButtonWidth, h);
    topBar->putFlexWidget(pageButton, 0, 0, layout.pageButtonWidth, h, false);
    int x = layout.pageButtonWidth;
    // The list's order is the order on screen, left to right. Its element type is spelled out
    // because the list mixes two button classes, which are sized differently.
    for (QWidget *button : std::initializer_list<QWidget *>{newButton, openButton, shapesButton,
                                                            saveButton, importButton,
                                                            imageButton}) {
        if (auto *xbutton = qobject_cast<KXButton *>(button))
            xbutton->reInitXButton(layout.buttonWidth, h);
        else
            button->setBaseSize(layout.buttonWidth, h);
        topBar->putFlexWidget(button, x, 0, layout.buttonWidth, h, false);
        x += layout.buttonWidth;
    }
    // The last argument hands on the widget's present hidden state, so a change of layout leaves
    // an open library open and a closed one closed.
    const auto put = [](ZelItemsWidget *panel, QWidget *w, const QRect &r, bool hidden) {
        panel->putFlexWidget(w, r.x(), r.y(), r.width(), r.height(), hidden);
    };
    put(topBar, gridLabel, layout.gridLabel, false);
    put(topBar, flexGridLabel, layout.flexGridLabel, flexGridLabel->isHidden());
    loadButton->setBaseSize(layout.load.size());
    put(topBar, loadButton, layout.load, false);
    closeButton->setBaseSize(layout.close.size());
    put(topBar, closeButton, layout.close, false);
    commandBar->setBgSkin(QLatin1String(layout.commandBarSkin));
    put(this, commandBar, layout.commandBar, commandBar->isHidden());
    put(this, leftBar, layout.leftBar, leftBar->isHidden());
    put(this, cadAreaR, layout.rulerFrame, cadAreaR->isHidden());
    put(this, libWidget, layout.libWidget, libWidget->isHidden());
}

// A square page counts as portrait: 800 x 800 fails the height < width test. The layout comes
// before the base handler and showFlex(), so that they work with the new design size.
void UCAD::resizeEvent(QResizeEvent *event)
{
    if (height() < width())
        placeLandscape();
    else
        placePortrait();
    ZelItemsWidget::resizeEvent(event);
    showFlex();
}

// Each show sets the grid choice back to 0.125 in inch or 5 in metric. A step chosen earlier is
// dropped, while the free step stays in its own variable.
void UCAD::showEvent(QShowEvent *event)
{
    ZelItemsWidget::showEvent(event);
    // applyLayout() hands on whatever hidden state these three have, so they are shown explicitly
    // here.
    cadAreaR->show();
    commandBar->show();
    leftBar->show();
    const bool inch = inchMachine();
    gridLabel->parseRadioData(QLatin1String(inch ? InchGridTexts : MetricGridTexts),
                              QLatin1String(inch ? InchGridValues : MetricGridValues));
    camCore().setGVariable(GridChoiceVariable, inch ? 0.125 : 5.0);
    gridChanged();
}

// ignore() lets the key go on to the parent widget. Otherwise the area's handler is called
// directly, so the drawing gets keys while the page has the focus.
void UCAD::keyPressEvent(QKeyEvent *event)
{
    if (isHidden()) {
        event->ignore();
        return;
    }
    qDebug() << "UCAD::keyPressEvent(QKeyEvent* e)";
    cadArea->keyPressEvent(event);
}

// mode is a pointer to a CADArea method, called on cadArea; page is the command bar page for that
// mode. Changing both here keeps the bar matched to the area.
void UCAD::switchMode(void (CADArea::*mode)(), int page)
{
    (cadArea->*mode)();
    commandBar->switchCommandMode(page);
}

// The numbers must match the command bar's pages. Dot and intersection share page 7, so going from
// one to the other changes the area's mode but not the page number.
void UCAD::changeModeSelect() { switchMode(&CADArea::changeModeSelect, 1); }

void UCAD::changeModeRectangle()
{
    qDebug() << "UCAD::changeModeRectangle()";
    switchMode(&CADArea::changeModeRectangle, 2);
}

void UCAD::changeModePolyline() { switchMode(&CADArea::changeModePolyline, 3); }
void UCAD::changeModeCircle() { switchMode(&CADArea::changeModeCircle, 4); }
void UCAD::changeModeArc() { switchMode(&CADArea::changeModeArc, 5); }
void UCAD::changeModeFace() { switchMode(&CADArea::changeModeFace, 6); }
void UCAD::changeModeDot() { switchMode(&CADArea::changeModeDot, 7); }
void UCAD::changeModeIntersection() { switchMode(&CADArea::changeModeIntersection, 7); }
void UCAD::changeModeCut() { switchMode(&CADArea::changeModeCut, 8); }
void UCAD::changeModeSplit() { switchMode(&CADArea::changeModeSplit, 9); }
void UCAD::changeModeText() { switchMode(&CADArea::changeModeText, 10); }
void UCAD::changeModeTangent() { switchMode(&CADArea::changeModeTangent, 11); }
void UCAD::changeModeSpline() { switchMode(&CADArea::changeModeSpline, 12); }

void UCAD::changeModeXline()
{
    qDebug() << "UCAD::changeModeXline()";
    switchMode(&CADArea::changeModeXline, 14);
}

void UCAD::typedValue(const QString &text, void (CADArea::*setter)(double))
{
    bool ok = false;
    const double value = text.simplified().toDouble(&ok);
    if (ok)
        (cadArea->*setter)(value);
}

void UCAD::changeRectWidth(QString text) { typedValue(text, &CADArea::changeRectWidth); }
void UCAD::changeRectHeight(QString text) { typedValue(text, &CADArea::changeRectHeight); }
void UCAD::changeRectStartX(QString text) { typedValue(text, &CADArea::changeRectStartX); }
void UCAD::changeRectStartY(QString text) { typedValue(text, &CADArea::changeRectStartY); }
void UCAD::changePolylineAngle(QString text) { typedValue(text, &CADArea::changePolylineAngle); }
void UCAD::changePolylineLength(QString text)
{
    typedValue(text, &CADArea::changePolylineLength);
}
void UCAD::changePolylineDx(QString text) { typedValue(text, &CADArea::changePolylineDx); }
void UCAD::changePolylineDy(QString text) { typedValue(text, &CADArea::changePolylineDy); }
void UCAD::changePolylineStartX(QString text)
{
    typedValue(text, &CADArea::changePolylineStartX);
}
void UCAD::changePolylineStartY(QString text)
{
    typedValue(text, &CADArea::changePolylineStartY);
}
void UCAD::changeCircleCenterX(QString text) { typedValue(text, &CADArea::changeCircleCenterX); }
void UCAD::changeCircleCenterY(QString text) { typedValue(text, &CADArea::changeCircleCenterY); }
void UCAD::changeCircleRadius(double value) { cadArea->changeCircleRadius(value); }
void UCAD::changeArcRadius(double value) { cadArea->changeArcRadius(value); }

void UCAD::changeSplitCount(QString text)
{
    // No validity check: a text that is no integer reads 0.
    CADdata.split_count = text.simplified().toInt();
}

// 1 and -1 are what the plus and minus slots send, so buttonSmooth1() sends 100 despite its name.
void UCAD::buttonSmooth0() { cadArea->buttonSmooth(0); }
void UCAD::buttonSmooth1() { cadArea->buttonSmooth(100); }
void UCAD::buttonSmoothPlus() { cadArea->buttonSmooth(1); }
void UCAD::buttonSmoothMinus() { cadArea->buttonSmooth(-1); }

// flag is a reference into CADdata, so the change reaches the code that reads that global. A value
// other than 0 turns to 0, and the button shows the new state.
void UCAD::toggleSnap(int &flag, KXButton *button)
{
    flag = flag ? 0 : 1;
    button->setValue(flag, true);
}

void UCAD::buttonSnapGrid() { toggleSnap(CADdata.snap_grid, snapGridButton); }
void UCAD::buttonSnapVertex() { toggleSnap(CADdata.snap_vertex, snapVertexButton); }
void UCAD::buttonSnapTangent() { toggleSnap(CADdata.snap_tangent, snapTangentButton); }
void UCAD::buttonSnapXline() { toggleSnap(CADdata.snap_xline, snapXlineButton); }

void UCAD::showLibWidget()
{
    if (libWidget->isHidden())
        libWidget->showX();
    else
        libWidget->hideX();
}

void UCAD::addShape()
{
    qDebug() << "KProject::addShape()";
    const QList<KEntityPolyline *> polylines = libWidget->getPolylines();
    if (!polylines.isEmpty())
        cadArea->addSegments(polylines);
    // The drawing took the shape's segments; the emptied polylines are the page's to free.
    qDeleteAll(polylines);
}

// Turns the choice in 8752 into a grid step. A choice of 0.125 hides the free field and sets
// 0.125; a choice of 0 shows the field and takes the step from 8753, say 0.3.
void UCAD::gridChanged()
{
    const double choice = camCore().getFVariable(GridChoiceVariable);
    gridLabel->updateRadio(choice);
    double step = choice;
    // A margin instead of an exact test, as the variable is a floating-point number; the smallest
    // step in the lists, 0.05, is far above it.
    if (std::fabs(choice) < 1e-6) {
        flexGridLabel->setValue(camCore().getFVariable(FreeGridVariable));
        flexGridLabel->show();
        step = camCore().getFVariable(FreeGridVariable);
    } else {
        flexGridLabel->hide();
    }
    cadArea->setGrid(step);
}

// The step is stored in 8753 as well as applied, so gridChanged() finds it when the free choice is
// made again. A text that is no number leaves both as they are. The choice in 8752 is not touched.
void UCAD::flexGridChanged(QString text)
{
    bool ok = false;
    const double step = text.toDouble(&ok);
    if (!ok)
        return;
    camCore().setGVariable(FreeGridVariable, step);
    qDebug() << "UCAD::flexGridChanged()" << step;
    cadArea->setGrid(step);
}
