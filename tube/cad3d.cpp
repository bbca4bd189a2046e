/*
 * Runs the full-screen 3D tube editor: it lays out the bars and buttons, owns a 3D view from show
 * to hide, and turns edits into rebuilt tube geometry. Edits go through updateTube, which builds
 * at once or on a worker thread; both ways end in finishTubeUpdate. STEP models are read first and
 * then enter the same path through takeStep. StepCfg, TubeShape, STEPShape and StepSection are
 * shared with the modelling code, so a snapshot is taken before a build and put back if it is
 * cancelled. While the editor is shown, the job's own 3D view may be removed, and it is recreated
 * on hide.
 */
#include <tube/cad3d.h>

#include <core/gui/czelcolorcode.h>
#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/textformat.h>
#include <core/kmessage.h>
#include <machine/zelcnc.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <process/gui/kcutchartview.h>
#include <screen/hmistyle.h>
#include <screen/kscreenmessages.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>
#include <screen/workviewbase.h>
#include <tube/cad3dproperties.h>
#include <tube/cad3dschedule.h>
#include <tube/cad3dsettings.h>
#include <tube/knestingview.h>
#include <cam/kcontour.h>
#include <tube/model/aiscw_t.h>
#include <tube/model/cutout_configuration_t.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubelogging.h>
#include <tube/model/tubemodel.h>
#include <tube/view3d.h>
#include <tube/solid/stepmodel.h>
#include <tube/solid/tubemodel3d.h>
#include <tube/widget3d.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QThread>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

// A STEP read: the file, what it gave, and the worker's thread and box while it runs.
struct CAD3D::StepRead {
    // Copied in before the thread starts, so the worker never reads a string that the screen may
    // still change.
    QString name;
    // Written by the worker and read by the GUI thread only after wait() has returned, which is
    // why it needs no lock.
    TubeModel3D::StepModel model;
    // Marks the result as unwanted. It does not stop the reader; stepReadEnded looks at it once
    // the thread is done and drops the model.
    std::atomic<bool> cancel{false};
    QThread *thread = nullptr;
    // Turns the box's clock; gone once the box is closed or cancelled.
    QTimer *box = nullptr;
};

// A rebuild on the worker. The worker alone touches the tube's shapes and StepCfg while it
// runs; the GUI thread takes them back at its end.
struct CAD3D::TubeBuild {
    // This and the fields down to the pending failure hold the tube as it was before the build,
    // not its result. The worker writes its result straight into the shared shapes and the view's
    // model; restoreTube copies these fields back on a cancel.
    TopoDS_Shape tubeShape;
    TopoDS_Shape stepShape;
    TopoDS_Shape projection;
    QVector<TopoDS_Wire> projectedWires;
    // Filled by startTubeBuild and not by snapshotTube, because a unique_ptr can only be moved:
    // taking it any earlier would strip the current tube of its outline.
    std::unique_ptr<KContour> sectionContour;
    step_cfg_t stepCfg;
    bool isStep = false;
    int tubeType = 0;
    QString noTube;
    QString pendingFailure;
    // Parks the model's display sink while the worker runs; tubeBuildEnded hands it back, whether
    // the build was cancelled or not.
    TubeDisplaySink *sink = nullptr;
    std::atomic<bool> cancel{false};
    // A rebuild asked while this one runs.
    bool again = false;
    QThread *thread = nullptr;
    // Turns the box's clock; gone once the box is closed or cancelled.
    QTimer *box = nullptr;
};

// Number of cuts from which a tube that is not a STEP model is built on the worker; the limit
// itself counts, so 99 cuts build on the GUI thread and 100 on the worker.
int CAD3D::BooleanWorkerCount = 100;

namespace
{

// Quiet time after the last edit before a rebuild starts, in milliseconds.
constexpr int UpdateDelayMs = 100;
// Positions and sizes in the layout code are given in this 1366 x 768 design space, not in screen
// pixels.
constexpr int DesignWidth = 1366;
constexpr int DesignHeight = 768;

} // namespace

CAD3D::CAD3D(QWidget *parent, KXmlItem *item_) : ZelItemsWidget(parent, QStringLiteral("CAD-3D"))
{
    // Single shot, so that a burst of edits ends in one updateTube instead of a repeating one.
    update_timer.setSingleShot(true);
    connect(&update_timer, &QTimer::timeout, this, &CAD3D::updateTube);
    StepCfg.IsStep = 0;
    cad3d_settings.lead_size = 0.4;

    baseWidth = DesignWidth;
    baseHeight = DesignHeight;
    setBgColor(getCodeColor(QStringLiteral("##b-main")));
    item = item_;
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

    // The order matters: buildTopBar links its buttons to the panels made by buildBars, and
    // buildSideBars puts its buttons into the left and right bars made there.
    buildBars();
    buildTopBar();
    buildSideBars();

    connect(tree, &QTreeWidget::itemClicked, this, &CAD3D::treeClicked);
    connect(properties, &Cad3DProperties::signalUpdateTube, this, &CAD3D::updateTubeDelayed);
    connect(properties, &Cad3DProperties::openCAD, this, &CAD3D::openCAD);

    // The 3D view fills what the bars leave free, in design units. It starts right of the side
    // panel and the 40 wide left bar, and its width makes it end at 1326, where the right bar
    // begins. From top 40 a height of 688 ends at 728, where the command bar starts.
    view_rect[0] = side_width + 40;
    view_rect[1] = 40;
    view_rect[2] = 1286 - side_width;
    view_rect[3] = 688;

    messages = new KScreenMessages(this);
    // The 3D view is a native window of its own, drawn over every sibling painted in the
    // screen's window: the box has a native window too (asked for here, not left to the
    // application's rule for siblings of native widgets), which it raises when it shows.
    messages->setAttribute(Qt::WA_NativeWindow);

    setFocusPolicy(Qt::StrongFocus);
    setFocus();

    aiscGenerator();
    tubeGenerator();
}

// Both workers are joined here, since they use data that goes with this object or its view. The
// cancel flag is set first, so that the end handlers discard the result instead of building or
// presenting a tube in a half-destroyed screen. Both handlers wait for the thread, so closing can
// block until the running operation returns.
CAD3D::~CAD3D()
{
    update_timer.stop();
    if (tube_build) {
        tube_build->cancel = true;
        tubeBuildEnded();
    }
    if (step_read) {
        step_read->cancel = true;
        stepReadEnded();
    }
    // The nesting panel is a child and is destroyed only after this body, so its pointer to the 3D
    // view is cleared before that view can go.
    if (nesting_view) {
        nesting_view->tubeWidget = nullptr;
        nesting_view->isNesting = false;
    }
    // The buttons read their items while they go.
    delete left_bar;
    left_bar = nullptr;
    show_cutouts_button = nullptr;
    qDeleteAll(button_items);
    button_items.clear();
}

void CAD3D::buildBars()
{
    top_bar = new ZelItemsWidget(this, QStringLiteral("CAD-Image-TopBar"));
    top_bar->baseWidth = DesignWidth;
    top_bar->baseHeight = 40;
    top_bar->setFocusPolicy(Qt::NoFocus);
    putFlexWidget(top_bar, 0, 0, DesignWidth, 40, false);
    top_bar->show();

    command_bar = new ZelItemsWidget(this, QStringLiteral("CAD3D-CommandBar"));
    command_bar->baseWidth = 1326;
    command_bar->baseHeight = 40;
    command_bar->setBgSkin(QStringLiteral("ucad/cad3d/skin-commandbar"));
    putFlexWidget(command_bar, 40, 728, 1326, 40, false);

    tree_bar = new ZelItemsWidget(this, QStringLiteral("CAD3D-TreeBar"));
    tree_bar->baseWidth = side_width;
    tree_bar->baseHeight = 696;
    tree_bar->setFocusPolicy(Qt::NoFocus);
    putFlexWidget(tree_bar, 0, 40, side_width, 696, false);

    // The cut chart and nesting panels take the same place as the tree bar, at 0,40 with the same
    // size. They start hidden, and the tree bar is the one seen first.
    cutchart_view = new KCutchartView(this, nullptr);
    cutchart_view->baseWidth = side_width;
    cutchart_view->baseHeight = 696;
    cutchart_view->setBgSkin(QStringLiteral("ucad/cad3d/skin-cutchart"));
    cutchart_view->init300();
    connect(cutchart_view, &KCutchartView::cutchartChanged, this, &CAD3D::cutchartChanged);
    putFlexWidget(cutchart_view, 0, 40, side_width, 696, true);
    cutchart_view->hide();

    nesting_view = new KNestingView(this);
    nesting_view->baseWidth = side_width;
    nesting_view->baseHeight = 696;
    nesting_view->setBgSkin(QStringLiteral("ucad/cad3d/skin-nesting"));
    nesting_view->init300();
    putFlexWidget(nesting_view, 0, 40, side_width, 696, true);
    nesting_view->hide();
    side_top = 40;

    left_bar = new ZelItemsWidget(this, QStringLiteral("CAD3D-LeftBar"));
    left_bar->baseWidth = 40;
    left_bar->baseHeight = 728;
    putFlexWidget(left_bar, side_width, 40, 40, 728, false);

    right_bar = new ZelItemsWidget(this, QStringLiteral("CAD3D-RightBar"));
    right_bar->baseWidth = 40;
    right_bar->baseHeight = 728;
    putFlexWidget(right_bar, 1326, 40, 40, 728, false);

    tree = new QTreeWidget(tree_bar);
    tree->setFocusPolicy(Qt::NoFocus);
    tree->setHeaderHidden(true);
    tree_bar->putFlexWidget(tree, 5, 5, 290, 280, false);

    properties = new Cad3DProperties(tree_bar);
    tree_bar->putFlexWidget(properties, 5, 290, 290, 403, false);
}

// Makes a button that carries its own off and on pictures. It gets no item, so its state comes
// from setValue calls in this class.
KXButton *CAD3D::twoStateButton(QWidget *parent, const QString &off, const QString &on,
                                int width, int height)
{
    auto *button = new KXButton(parent, nullptr);
    button->initXButton(width, height, off, on);
    return button;
}

KSvgButton *CAD3D::pushButton(QWidget *parent, const QString &normal, const QString &pressed)
{
    auto *button = new KSvgButton(parent, QStringLiteral("transparent"), 40);
    button->setImages(normal, pressed);
    return button;
}

void CAD3D::buildTopBar()
{
    // The buttons are siblings of the top bar and not its children, so each is raised to stay
    // above the bar it lies on.
    const auto place = [this](QWidget *button, int x, int y, int w, int h) {
        putFlexWidget(button, x, y, w, h, false);
        button->raise();
    };
    properties_button = twoStateButton(this, QStringLiteral("ucad/cad3d/properties"),
                                       QStringLiteral("ucad/cad3d/properties-active"), 64, 40);
    place(properties_button, 0, 0, 64, 40);
    connect(properties_button, &QAbstractButton::pressed, this, &CAD3D::showPipeProperties);

    new_button = pushButton(this, QStringLiteral("ucad/cad-new"),
                            QStringLiteral("ucad/cad-new-active"));
    place(new_button, 64, 0, 64, 40);
    connect(new_button, &QAbstractButton::released, this, &CAD3D::newProject);
    open_button = pushButton(this, QStringLiteral("ucad/cad-open"),
                             QStringLiteral("ucad/cad-open-active"));
    place(open_button, 128, 0, 64, 40);
    connect(open_button, &QAbstractButton::released, this, &CAD3D::openProject);
    save_button = pushButton(this, QStringLiteral("ucad/cad-save"),
                             QStringLiteral("ucad/cad-save-active"));
    place(save_button, 192, 0, 64, 40);
    connect(save_button, &QAbstractButton::released, this, &CAD3D::saveProject);
    step_button = new KSvgButton(this, QStringLiteral("transparent"), 64);
    step_button->setImages(QStringLiteral("ucad/cad-step"), QStringLiteral("ucad/cad-step"));
    place(step_button, 256, 0, 64, 40);
    connect(step_button, &QAbstractButton::released, this, &CAD3D::openStep);

    // Holds the address of the member pointer, so that the loop can store the new button in the
    // member itself as well as place and connect it.
    struct Panel {
        KXButton **button;
        const char *picture;
        int x;
        void (CAD3D::*slot)();
    };
    const Panel panels[] = {{&schedule_button, "ucad/cad-schedule", 320, &CAD3D::openSchedule},
                            {&settings_button, "ucad/cad-settings", 384, &CAD3D::openSettings},
                            {&cutchart_button, "ucad/cad3d/cutchart", 448, &CAD3D::openCutchart},
                            {&nesting_button, "ucad/cad3d/cad3d-nesting", 512,
                             &CAD3D::openNesting}};
    for (const Panel &panel : panels) {
        const QString off = QLatin1String(panel.picture);
        *panel.button = twoStateButton(this, off, off + QStringLiteral("-active"), 64, 40);
        place(*panel.button, panel.x, 0, 64, 40);
        connect(*panel.button, &QAbstractButton::pressed, this, panel.slot);
    }

    // Ties each side panel to the button that stands for it. All three panels must exist by now,
    // which is why buildBars runs first.
    tree_bar->indicatorButton = properties_button;
    cutchart_view->indicatorButton = cutchart_button;
    nesting_view->indicatorButton = nesting_button;

    KSvgButton **views[] = {&view_iso_button, &view_xy_button, &view_xz_button, &view_yz_button};
    const char *const viewImages[] = {"ucad/cad3d/3dview-iso", "ucad/cad3d/3dview-xy",
                                      "ucad/cad3d/3dview-xz", "ucad/cad3d/3dview-yz"};
    for (int i = 0; i < 4; ++i) {
        *views[i] = pushButton(this, QLatin1String(viewImages[i]), QLatin1String(viewImages[i]));
        // A step of 42 for buttons 40 wide leaves a gap of 2: the four stand at 1000, 1042, 1084
        // and 1126.
        place(*views[i], 1000 + 42 * i, 0, 40, 40);
    }

    load_button = pushButton(this, QStringLiteral("ucad/load"), QStringLiteral("ucad/load"));
    place(load_button, 1286, 2, 38, 38);
    connect(load_button, &QAbstractButton::released, this, &CAD3D::loadCAD3DProject);
    close_button = pushButton(this, QStringLiteral("ucad/close"), QStringLiteral("ucad/close"));
    place(close_button, 1326, 2, 38, 38);
    connect(close_button, &QAbstractButton::released, this, &QWidget::hide);
}

void CAD3D::buildSideBars()
{
    add_cutout_button = pushButton(left_bar, QStringLiteral("ucad/cad3d/cutout"),
                                   QStringLiteral("ucad/cad3d/cutout-active"));
    left_bar->putFlexWidget(add_cutout_button, 0, 5, 40, 40, false);
    // addCutout is overloaded, so the cast picks the form without arguments; a bare member pointer
    // would be ambiguous.
    connect(add_cutout_button, &QAbstractButton::pressed, this,
            static_cast<void (CAD3D::*)()>(&CAD3D::addCutout));
    remove_cutout_button = pushButton(left_bar, QStringLiteral("ucad/cad3d/cutout-remove"),
                                      QStringLiteral("ucad/cad3d/cutout-remove-active"));
    left_bar->putFlexWidget(remove_cutout_button, 0, 50, 40, 40, false);
    connect(remove_cutout_button, &QAbstractButton::pressed, this,
            static_cast<void (CAD3D::*)()>(&CAD3D::removeCutout));

    auto *showItem = new KXmlItem();
    // The list keeps the item alive as long as its button, and the destructor frees it after
    // deleting the left bar.
    button_items.append(showItem);
    showItem->setAttribute(QStringLiteral("xattr"), QStringLiteral("0;0;40;40;led;red;round"));
    showItem->setAttribute(QStringLiteral("images"),
                           QStringLiteral("ucad/cad3d/cutout-show;ucad/cad3d/cutout-show-active"));
    show_cutouts_button = new KXButton(left_bar, showItem);
    show_cutouts_button->setValue(1, true);
    left_bar->putFlexWidget(show_cutouts_button, 0, 95, 40, 40, false);
    connect(show_cutouts_button, &QAbstractButton::pressed, this, &CAD3D::showCutouts);

    // One rotation button: the axis letter goes into the picture names, and the slot advances the
    // matching counter in StepCfg.
    struct Turn {
        KXButton **button;
        char axis;
        int y;
        void (CAD3D::*slot)();
    };
    const Turn turns[] = {{&rotate_x_button, 'x', 100, &CAD3D::toggleXPlus},
                          {&rotate_y_button, 'y', 140, &CAD3D::toggleYPlus},
                          {&rotate_z_button, 'z', 180, &CAD3D::toggleZPlus}};
    for (const Turn &turn : turns) {
        auto *button = new KXButton(right_bar, nullptr);
        button->reInitXButton(40, 40);
        // Four pictures in the order 0, 90, 180 and 270 degrees, so a counter value of 2 shows the
        // 180 degree picture. quarterTurn relies on this order and on the range 0 to 3.
        QStringList paths;
        for (const char *angle : {"0", "90", "180", "270"})
            paths << getResourceFullPath(QStringLiteral("ucad/cad3d/rotate/r%1%2")
                                             .arg(QLatin1Char(turn.axis))
                                             .arg(QLatin1String(angle)));
        button->load(paths);
        button->setRange(0, 3, false);
        right_bar->putFlexWidget(button, 0, turn.y, 40, 40, false);
        connect(button, &QAbstractButton::pressed, this, turn.slot);
        *turn.button = button;
    }

    // Index in shape_buttons, picture, y, group id.
    struct Shape {
        int index;
        const char *picture;
        int y;
        int id;
    };
    // Index and id differ on purpose: the id is the tube type stored in StepCfg.Shape, the index
    // is the slot in shape_buttons. Index 3 has id 4 and index 4 has id 3; showShape lists the ids
    // in the same index order, so both tables must change together.
    const Shape shapes[] = {
        {1, "ucad/cad3d/tube-round", 220, 0}, {2, "ucad/cad3d/tube-rect", 260, 1},
        {3, "ucad/cad3d/tube-angle", 300, 4}, {4, "ucad/cad3d/tube-c", 340, 3},
        {5, "ucad/cad3d/tube-i", 380, 6},     {0, "ucad/cad3d/tube-auto", 420, 100}};
    for (const Shape &shape : shapes) {
        const QString off = QLatin1String(shape.picture);
        // The automatic choice, id 100, has one picture for both states and therefore looks the
        // same whether chosen or not.
        const QString on = shape.id == 100 ? off : off + QStringLiteral("-active");
        KXButton *button = twoStateButton(right_bar, off, on, 40, 40);
        right_bar->putFlexWidget(button, 0, shape.y, 40, 40, false);
        shape_group.addButton(button, shape.id);
        shape_buttons[shape.index] = button;
    }
    connect(&shape_group, &QButtonGroup::idClicked, this, &CAD3D::shapeSelected);
}

// While the screen is shown it accepts every key that reaches it without acting on it, so the key
// does not travel on to the parent widget. When hidden it ignores the key and lets it pass.
void CAD3D::keyPressEvent(QKeyEvent *event)
{
    if (isHidden()) {
        event->ignore();
        return;
    }
    event->accept();
}

void CAD3D::resizeEvent(QResizeEvent *event)
{
    ZelItemsWidget::resizeEvent(event);
}

// Prepares the editor each time it is shown: settings first, then the job's view is taken down,
// then a new 3D view is made and the project loaded. The view must exist before jsonLoad, and the
// settings before the profile row is looked up. hideEvent undoes these steps.
void CAD3D::showEvent(QShowEvent *event)
{
    ZelItemsWidget::showEvent(event);
    jsonLoadSettings();
    // Any non-zero value from the settings becomes 1, so the flag holds only 0 or 1 from here on.
    StepCfg.IsStep = StepCfg.IsStep != 0 ? 1 : 0;
    if (widget3d)
        widget3d->setSTEP(StepCfg.IsStep != 0);
    takeJobView();

    if (!widget3d) {
        widget3d = new Widget3D(this);
        widget3d->nestingMode = nesting;
        nesting_view->setNesting(nesting);
        nesting_view->tubeWidget = widget3d;
        // A W-shape row outside the table (a hand-edited settings file) is skipped.
        KPart3d *part = widget3d->getTubePart();
        const int row = cad3d_settings.h_shape_size_idx;
        if (part && row >= 0 && row < g_aisc_w_shapes.size()) {
            const AiscW_t &shape = g_aisc_w_shapes.at(row);
            // The table gives the full web thickness while the part wants half of it: a web of 0.5
            // is stored as 0.25.
            part->halfWebThickness = shape.tw / 2.0;
            part->flangeThickness = shape.tf;
            part->filletRadius = shape.k1;
        }
        // Connected here and not with the other buttons, because the receiver is made anew on each
        // show. Deleting the view on hide drops these connections, so they do not pile up.
        connect(view_iso_button, &QAbstractButton::pressed, widget3d, &Widget3D::animateISO);
        connect(view_xy_button, &QAbstractButton::pressed, widget3d, &Widget3D::animateXY);
        connect(view_xz_button, &QAbstractButton::pressed, widget3d, &Widget3D::animateXZ);
        connect(view_yz_button, &QAbstractButton::pressed, widget3d, &Widget3D::animateYZ);
        // Scale from design units to the present size. A screen of 2732 x 1536 gives 2 for both,
        // so the view's top of 40 becomes 80 and its height of 688 becomes 1376.
        const double sx = width() / double(DesignWidth);
        const double sy = height() / double(DesignHeight);
        qDebug() << "CAD3D::resizeEvent(QResizeEvent* r)" << width() << height() << "scale=" << sx
                 << sy;
        putFlexWidget(widget3d, view_rect[0], view_rect[1], view_rect[2], view_rect[3], false);
        widget3d->move(iround(view_rect[0] * sx), iround(view_rect[1] * sy));
        widget3d->setFixedSize(iround(view_rect[2] * sx), iround(view_rect[3] * sy));
        widget3d->show();
    }
    show_cutouts_button->setValue(1, true);
    widget3d->showCutouts = false;
    jsonLoad(QString());
    // Over the work screen's panels that stay shown beside the central ones. The 3D view's
    // native window makes the screen's window and those of the panels native too, and a panel
    // in a container of the work screen is stacked by its own window: the screen's window is
    // raised as well (X11: other platforms stack no native child windows).
    if (parentWidget()) {
        raise();
        QWindow *window = windowHandle();
        if (window && QGuiApplication::platformName() == QLatin1String("xcb"))
            window->raise();
    }
}

// Ends the editing session: pending work is stopped, the project is saved, the job's view comes
// back and the editor's 3D view is deleted. The order is essential, because saving and handing
// over the tube part both come before the widget that owns the part is gone.
void CAD3D::hideEvent(QHideEvent *event)
{
    ZelItemsWidget::hideEvent(event);
    ZelCNC *cnc = zelCore();
    if (!zelcnc)
        return;
    // The screen had the keyboard (it takes it when shown); hidden, it would leave it to
    // nobody and the keys of the screen beneath (F3, Shift+F3 of the work screen) would reach
    // only the window. It goes back to the screen the user returns to.
    if (!event->spontaneous()) {
        // Focus is moved only if nobody has it or it lies within this screen; a focus already set
        // elsewhere is left alone. A hide that comes from the window system is skipped altogether.
        QWidget *focus = QApplication::focusWidget();
        QWidget *beneath = parentWidget();
        if (beneath && beneath->isVisible() && (!focus || focus == this || isAncestorOf(focus)))
            beneath->setFocus(Qt::OtherFocusReason);
    }
    // Without this, an edit made less than 100 ms before the hide would still start a rebuild
    // afterwards.
    update_timer.stop();
    // A build on its worker uses the 3D view's model, which goes with the view: it ends first.
    if (tube_build)
        tubeBuildEnded();
    jsonSaveSettings();
    jsonSave(QString());
    if (widget3d)
        removeFlexWidget(widget3d);
    // Delayed so that it runs from the event loop, after this handler has put the job's view back
    // and given it its part.
    QTimer::singleShot(10, this, &CAD3D::showNCView);
    // Cleared before the view is deleted below, so the nesting panel does not keep a dangling
    // pointer.
    nesting_view->tubeWidget = nullptr;
    restoreJobView();
    // The job 3D view shows the nested parts, or its own copy of the tube edited here.
    if (View3d) {
        if (nesting)
            View3d->nestingMode = true;
        else if (widget3d && widget3d->getTubePart())
            View3d->newPart(widget3d->getTubePart());
    }
    delete widget3d;
    widget3d = nullptr;
    if (cnc && cnc->workview)
        cnc->workview->showCentral();
}

// Removes the job's 3D view for the time the editor is open and remembers its panel and rectangle
// for restoreJobView. The view is deleted, not hidden. A null job_view_parent means that nothing
// was taken, and both restoreJobView and showNCView then do nothing.
void CAD3D::takeJobView()
{
    if (!View3d)
        return;
    job_view_parent = View3d->parentWidget();
    job_view_item = nullptr;
    auto *panel = qobject_cast<ZelItemsWidget *>(job_view_parent);
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    if (!panel) {
        job_view_parent = nullptr;
        return;
    }
    if (!panel->getFlexData(View3d, x, y, w, h)) {
        // A job view in the panel's box layout stays where it is.
        job_view_parent = nullptr;
        return;
    }
    job_view_rect[0] = x;
    job_view_rect[1] = y;
    job_view_rect[2] = w;
    job_view_rect[3] = h;
    panel->removeFlexWidget(View3d);
    delete View3d;
    View3d = nullptr;
}

// Asks the work view for a new 3D view in the remembered panel and puts it at the remembered
// rectangle. It does nothing if a job view already exists, so a second one is never made.
void CAD3D::restoreJobView()
{
    auto *panel = qobject_cast<ZelItemsWidget *>(job_view_parent);
    ZelCNC *cnc = zelCore();
    if (!panel || View3d || !cnc || !cnc->workview)
        return;
    QWidget *view = cnc->workview->appendView3d(panel, job_view_item);
    if (view)
        panel->putFlexWidget(view, job_view_rect[0], job_view_rect[1], job_view_rect[2],
                             job_view_rect[3], false);
}

void CAD3D::showNCView()
{
    if (!job_view_parent || !View3d)
        return;
    if (nesting)
        View3d->nestingMode = true;
    View3d->createGeometry();
    View3d->invalidatePosition();
}

// The mode is kept in three places: here, in the 3D view and in the nesting panel. It should be
// changed through this method so that they agree. The 3D view may be absent, and then showEvent
// passes the mode on when it makes one.
void CAD3D::setNesting(bool flag)
{
    nesting = flag;
    if (widget3d)
        widget3d->nestingMode = flag;
    nesting_view->isNesting = flag;
}

// Sets the flag in StepCfg and in the 3D view together. Without a view only StepCfg changes.
void CAD3D::setSTEP(bool flag)
{
    StepCfg.IsStep = flag ? 1 : 0;
    if (widget3d)
        widget3d->setSTEP(flag);
}

bool CAD3D::isSTEP() const
{
    return StepCfg.IsStep != 0;
}

void CAD3D::addToNesting()
{
    qDebug() << "CAD3D::addToNesting()";
}

void CAD3D::updateTubeDelayed()
{
    // Starting a running timer sets it back to the full delay. Edits at 0, 50 and 90 ms therefore
    // give a single rebuild at about 190 ms.
    update_timer.start(UpdateDelayMs);
}

// Central entry for rebuilding the tube. Only one build runs at a time: a request during a build
// just sets its again flag, and however many come in, one more build follows. Parsing the project
// happens on the GUI thread in both cases; only the solid modelling may move to the worker.
void CAD3D::updateTube()
{
    update_timer.stop();
    if (!widget3d)
        return;
    // takeStep leaves a snapshot here when it has already changed the tube. Moving it out empties
    // the member, so that it cannot serve a later, unrelated rebuild.
    std::shared_ptr<TubeBuild> before = std::move(prepared_build);
    if (tube_build) {
        tube_build->again = true;
        return;
    }
    ++tube_updates;
    // Must come before clearSizes and parseTube, otherwise a cancel would restore the new settings
    // instead of the old ones.
    if (!before)
        before = snapshotTube();
    StepCfg.clearSizes();
    widget3d->parseTube(&project);
    if (buildsOnAWorker()) {
        startTubeBuild(before);
        return;
    }
    widget3d->createGeometry();
    finishTubeUpdate();
}

// The part of a rebuild that follows the finished solid, and it runs on the GUI thread. The wires
// are fetched first, then the leads are added by tube type, and the contour is drawn last so that
// it includes them. An unknown type is logged and its contour is shown without this step.
void CAD3D::finishTubeUpdate()
{
    generateConfig();
    widget3d->getWires();
    KPart3d *part = widget3d->getTubePart();
    switch (part->tubeType) {
    case 0:
        part->round4leads();
        break;
    case 1:
        part->rect4leads();
        break;
    case 3:
    case 4:
    case 6:
        part->h4leads();
        break;
    default:
        qCDebug(lcTube) << "ERROR::updateTube()::UNKNOWN_TUBE_TYPE::" << part->tubeType;
    }
    widget3d->showContour(part, 0.0);
}

// File size in bytes from which a STEP model is read and built on a worker. Exactly 1000000
// already goes to the worker; a file that does not exist has size 0 and is tried directly.
qint64 CAD3D::StepWorkerSize = 1000000;

namespace
{

constexpr int StepBoxStepMs = 100;

// A worker's progress box closed, with the timer that turns its clock; nothing when it is
// closed already.
void closeWorkerBox(QTimer *&box)
{
    if (!box)
        return;
    delete box;
    box = nullptr;
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
        dialogs->closeProgressBox();
}

} // namespace

// Reads a STEP file and passes the model to takeStep, at once for a small file and through
// stepReadEnded for a large one. A new read is refused while a tube is being built or another read
// is running, so neither can replace the model under the other.
void CAD3D::loadStep(QString name)
{
    file_dialog = nullptr;
    if (!widget3d)
        return;
    if (tube_build) {
        kmessage(tr("The tube is still being built: wait for its end."), 1);
        return;
    }
    if (step_read) {
        kmessage(tr("A STEP model is still being read: wait for its end."), 1);
        return;
    }
    if (QFileInfo(name).size() < StepWorkerSize) {
        StepRead read;
        read.name = name;
        read.model = TubeModel3D::readSTEPModel(name);
        takeStep(read);
        return;
    }
    // A large model reads for many seconds: the screen stays live, and nothing of the tube
    // changes until the model is read.
    auto read = std::make_shared<StepRead>();
    read->name = name;
    // The lambda holds its own reference to the record, so the name and the model stay valid for
    // the worker whatever happens to step_read.
    read->thread = QThread::create([read] {
        read->model = TubeModel3D::readSTEPModel(read->name);
    });
    // Queued, so that the handler runs on the GUI thread through its event loop.
    connect(read->thread, &QThread::finished, this, &CAD3D::stepReadEnded, Qt::QueuedConnection);
    step_read = read;
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs) {
        // The box's callback can be called after this screen is gone; the guarded pointer is null
        // by then and the call does nothing.
        const QPointer<CAD3D> self(this);
        dialogs->openCancellableProgressBox(tr("Reading the STEP model..."), [self] {
            if (self)
                self->cancelStepRead();
        });
        read->box = new QTimer(this);
        connect(read->box, &QTimer::timeout, this, [dialogs] { dialogs->incProgress(); });
        read->box->start(StepBoxStepMs);
    }
    read->thread->start();
}

// Makes a model that has been read the current tube. If the editor was hidden during the read
// there is no 3D view, and the model is dropped.
void CAD3D::takeStep(const StepRead &read)
{
    if (!widget3d)
        return;
    // The tube as it was before this model, should its build be cancelled.
    std::shared_ptr<TubeBuild> before = snapshotTube();
    StepCfg.IsStep = 1;
    // 100 is the id of the automatic shape button, so a new model starts without a fixed profile.
    StepCfg.Shape = 100;
    widget3d->setSTEP(true);
    StepCfg.StepName = read.name;
    // Nesting mode would keep buildsOnAWorker from choosing the worker, so it is left before
    // updateTube is called.
    setNesting(false);
    // The snapshot has to be handed over because takeSTEPModel replaces the model before
    // updateTube could take one itself.
    prepared_build = std::move(before);
    widget3d->takeSTEPModel(read.name, read.model);
    updateTube();
    showShape();
}

// Copies what a build may overwrite. Copying a TopoDS_Shape only shares its underlying geometry,
// so this stays cheap for large models. Without a 3D view the record comes back empty.
std::shared_ptr<CAD3D::TubeBuild> CAD3D::snapshotTube() const
{
    auto build = std::make_shared<TubeBuild>();
    if (!widget3d)
        return build;
    TubeModel3D &model = widget3d->tubeModel();
    build->tubeShape = TubeShape;
    build->stepShape = STEPShape;
    build->projection = StepSection.Projection;
    build->projectedWires = StepSection.ProjectedWires;
    build->stepCfg = StepCfg;
    build->isStep = model.isStep;
    build->tubeType = model.getTubePart()->tubeType;
    build->noTube = model.noTube;
    build->pendingFailure = model.pendingFailure;
    return build;
}

// Counterpart of snapshotTube, for use after the worker has ended. The outline is moved out of the
// record, so a record can be restored only once. The shared shapes are put back even without a 3D
// view; the model's own fields need one.
void CAD3D::restoreTube(TubeBuild &build)
{
    TubeShape = build.tubeShape;
    STEPShape = build.stepShape;
    StepSection.Projection = build.projection;
    StepSection.ProjectedWires = build.projectedWires;
    StepSection.SectionContour = std::move(build.sectionContour);
    StepCfg = build.stepCfg;
    if (!widget3d)
        return;
    TubeModel3D &model = widget3d->tubeModel();
    model.isStep = build.isStep;
    model.getTubePart()->tubeType = build.tubeType;
    model.noTube = build.noTube;
    model.pendingFailure = build.pendingFailure;
}

// Decides where the solid is built. Nesting mode and visible cutouts stay on the GUI thread. A
// STEP model is judged by its file size alone, other tubes by their number of cuts.
bool CAD3D::buildsOnAWorker() const
{
    if (!widget3d || widget3d->nestingMode || widget3d->tubeModel().showCutouts)
        return false;
    if (widget3d->isStep())
        return !StepCfg.StepName.isEmpty() && QFileInfo(StepCfg.StepName).size() >= StepWorkerSize;
    int cuts = 0;
    // An array counts once per copy and at least once: an array of 40 plus 60 single cutouts makes
    // 100 and goes to the worker, while an array with number 0 still counts as 1.
    for (const cutout_configuration_t &cfg : qAsConst(CutoutsData))
        cuts += cfg.array != 0 ? std::max(1, cfg.arrayNumber) : 1;
    return cuts >= BooleanWorkerCount;
}

// Moves the solid modelling to a thread. Everything the worker must not share is taken away before
// the start, and tubeBuildEnded gives it back. The worker holds a plain pointer to the view's
// model, so the view must not be deleted until the thread has been joined.
void CAD3D::startTubeBuild(const std::shared_ptr<TubeBuild> &build)
{
    TubeModel3D *model = &widget3d->tubeModel();
    // The worker starts from no outline of its own; the old one comes back on a cancel.
    build->sectionContour = std::move(StepSection.SectionContour);
    // The display sink draws into the view's context, which only this thread may touch.
    build->sink = model->displaySink();
    model->setDisplaySink(nullptr);
    widget3d->workerBuilds = true;
    build->thread = QThread::create([model] {
        // An exception leaving the thread function would end the program. Here it is logged, and
        // the thread finishes normally, so the end handler still runs.
        try {
            model->createTubeShape();
        } catch (...) {
            qCWarning(lcTube) << "Error creating geometry: the tube build failed on its worker";
        }
    });
    connect(build->thread, &QThread::finished, this, &CAD3D::tubeBuildEnded,
            Qt::QueuedConnection);
    // Set before the thread starts: from now on updateTube only notes new requests, and loadStep
    // refuses new models.
    tube_build = build;
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs) {
        const QPointer<CAD3D> self(this);
        dialogs->openCancellableProgressBox(tr("Building the tube..."), [self] {
            if (self)
                self->cancelTubeBuild();
        });
        build->box = new QTimer(this);
        connect(build->box, &QTimer::timeout, this, [dialogs] { dialogs->incProgress(); });
        build->box->start(StepBoxStepMs);
    }
    build->thread->start();
}

// Joins the worker and then either restores the old tube or presents the new one. It is reached
// from the thread's finished signal, but also directly on hide and from the destructor. Moving
// tube_build out first makes a later call for the same build return at once.
void CAD3D::tubeBuildEnded()
{
    const std::shared_ptr<TubeBuild> build = std::move(tube_build);
    if (!build)
        return;
    // Waits for the thread to end before it is deleted, since deleting a running QThread aborts
    // the program. It also makes the worker's results visible to this thread.
    build->thread->wait();
    delete build->thread;
    build->thread = nullptr;
    closeWorkerBox(build->box);
    if (widget3d) {
        widget3d->tubeModel().setDisplaySink(build->sink);
        widget3d->workerBuilds = false;
    }
    if (build->cancel) {
        restoreTube(*build);
        // Only what the operator asked after the cancel is built again.
        if (build->again && widget3d)
            update_timer.start(UpdateDelayMs);
        return;
    }
    if (!widget3d)
        return;
    widget3d->presentBuiltPart();
    finishTubeUpdate();
    if (widget3d->isStep())
        showShape();
    // Last step, because tube_build is empty by now and the old result has been presented;
    // updateTube can therefore start a new build.
    if (build->again)
        updateTube();
}

// Only marks the build and closes its box. tube_build stays set until the worker ends, so an edit
// made in the meantime is noted in again and built after the restore. A second cancel does
// nothing.
void CAD3D::cancelTubeBuild()
{
    const std::shared_ptr<TubeBuild> build = tube_build;
    if (!build || build->cancel)
        return;
    // The modelling library cannot be stopped in its middle: the solid it builds is thrown
    // away when it ends, and the tube stays as it was.
    build->cancel = true;
    build->again = false;
    closeWorkerBox(build->box);
    kmessage(tr("The tube build was cancelled: the tube stays as it was."), 1);
}

// End of a read on the worker, from the finished signal or the destructor. The record is moved out
// of step_read before takeStep, so the read no longer counts as running when the tube is updated.
void CAD3D::stepReadEnded()
{
    const std::shared_ptr<StepRead> read = std::move(step_read);
    if (!read)
        return;
    read->thread->wait();
    delete read->thread;
    read->thread = nullptr;
    closeWorkerBox(read->box);
    if (read->cancel)
        return;
    takeStep(*read);
}

// Leaves step_read in place, so a new model is still refused until the cancelled read has really
// ended.
void CAD3D::cancelStepRead()
{
    const std::shared_ptr<StepRead> read = step_read;
    if (!read || read->cancel)
        return;
    // The kernel's reader cannot be stopped in its middle: its model is thrown away when it
    // ends, and the tube stays as it was.
    read->cancel = true;
    closeWorkerBox(read->box);
    kmessage(tr("The STEP read of \"%1\" was cancelled: the tube stays as it was.")
                 .arg(read->name),
             1);
}

// Advances one rotation counter by 90 degrees and rebuilds the tube. The counter wraps: from 3,
// which is 270 degrees, (3 + 1) % 4 gives 0. A null line means that nothing is logged. Without a
// 3D view neither the counter nor the button changes.
void CAD3D::quarterTurn(int &counter, KXButton *button, const char *line)
{
    if (!widget3d)
        return;
    counter = (counter + 1) % 4;
    button->setValue(counter, true);
    if (line)
        qDebug() << line << StepCfg.ToggleX << StepCfg.ToggleY << StepCfg.ToggleZ;
    updateTube();
}

void CAD3D::toggleXPlus()
{
    quarterTurn(StepCfg.ToggleX, rotate_x_button, "ToggleX->:::");
}

void CAD3D::toggleYPlus()
{
    quarterTurn(StepCfg.ToggleY, rotate_y_button, "ToggleYYY:::");
}

void CAD3D::toggleZPlus()
{
    quarterTurn(StepCfg.ToggleZ, rotate_z_button, nullptr);
}

void CAD3D::shapeSelected(int id)
{
    qDebug() << "CAD3D::shapeSelected(" << id << ")";
    if (!widget3d)
        return;
    // Stored for every tube, but only a STEP model is rebuilt because of it; otherwise the call
    // just updates the buttons.
    StepCfg.Shape = id;
    if (StepCfg.IsStep != 0)
        updateTube();
    showShape();
}

// Lights the button that matches StepCfg.Shape and clears the others. Slot 0, the automatic
// button, is left out, so a shape of 100 clears all five. A shape of 3 lights slot 4, since the
// ids follow the slot order and not their own.
void CAD3D::showShape()
{
    const int ids[] = {0, 1, 4, 3, 6};
    for (int i = 0; i < 5; ++i)
        shape_buttons[i + 1]->setValue(StepCfg.Shape == ids[i] ? 1 : 0, true);
}
