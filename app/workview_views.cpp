// The work screen's views by name, as the layout parser asks for them, with the panel rules of
// "zelitems", "zeltabwidget", "zeltabitems" and "zellayoutitems" and the title label.
#include <app/workview.h>

#include <app/cncview.h>
#include <core/gui/czelcolorcode.h>
#include <core/numeric.h>
#include <devices/pendant/kpendantwidget.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>
#include <machine/zelguineighbours.h>
#include <measure/cameraview.h>
#include <measure/capture/cvcapture.h>
#include <measure/cvwidget.h>
#include <screen/probingwidget.h>
#include <screen/progresswidget.h>
#include <screen/slabel.h>
#include <screen/splitview.h>
#include <screen/statusbar.h>
#include <screen/timewidget.h>
#include <screen/zelitemswidget.h>
#include <screen/zelscope.h>
#include <screen/zelscreenengine.h>
#include <screen/zeltabwidget.h>
#include <views/gmessageview.h>
#include <views/mdiview.h>

#include <QDebug>

namespace
{

// The icon size of a tab whose attributes give none, or give a width of 0.
const int DefaultIconSize = 60;

// An absent attribute and an empty one both come back as an empty string; code that must tell them
// apart asks hasAttribute().
QString attribute(const QXmlStreamAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1String(name)).toString();
}

// "1" or "yes".
bool hiddenAttribute(const QXmlStreamAttributes &attributes)
{
    // The comparison is exact: "true" or "Yes" leaves the view shown.
    const QString hidden = attribute(attributes, "hidden");
    return hidden == QLatin1String("1") || hidden == QLatin1String("yes");
}

// Takes a null view, so the result of an append function can be passed on unchecked.
void applyHidden(QWidget *view, const QXmlStreamAttributes &attributes)
{
    if (view && hiddenAttribute(attributes))
        view->hide();
}

// A decimal integer attribute; false when it is absent, empty or not an integer.
bool intAttribute(const QXmlStreamAttributes &attributes, const char *name, int &value)
{
    return readDecimalInt(attribute(attributes, name), value);
}

// An absent or unreadable height leaves the view's height to the layout.
void fixHeight(QWidget *view, const QXmlStreamAttributes &attributes)
{
    int height = 0;
    if (view && intAttribute(attributes, "height", height))
        view->setFixedHeight(height);
}

void fixWidth(QWidget *view, const QXmlStreamAttributes &attributes)
{
    int width = 0;
    if (view && intAttribute(attributes, "width", width))
        view->setFixedWidth(width);
}

// Sizes of 0 or below are ignored here. The view must exist: it is used without a test, and the
// callers pass a widget they have just created.
void applyMinimumSize(QWidget *view, const QXmlStreamAttributes &attributes)
{
    int width = 0;
    if (intAttribute(attributes, "width", width) && width > 0)
        view->setMinimumWidth(width);
    int height = 0;
    if (intAttribute(attributes, "height", height) && height > 0)
        view->setMinimumHeight(height);
}

// The icon size of a "zeltabitems" tab: `iconsize` square; else `width` by `height` (the
// width when there is no height); else `height` square; else 60 square. A side of 0 (or
// below, or one that does not parse) falls back to 60 square.
QSize tabIconSize(const QXmlStreamAttributes &attributes)
{
    int width = DefaultIconSize;
    int height = DefaultIconSize;
    int value = 0;
    if (attributes.hasAttribute(QLatin1String("iconsize"))) {
        readDecimalInt(attribute(attributes, "iconsize"), value);
        width = height = value;
    } else if (attributes.hasAttribute(QLatin1String("width"))) {
        readDecimalInt(attribute(attributes, "width"), value);
        width = height = value;
        int given = 0;
        // The height replaces the width's value only if it parses. A width of 48 with a height of
        // 32 gives 48 by 32, and with a height of "x" 48 by 48; with a height of 0 the check below
        // turns it into 60 by 60.
        if (attributes.hasAttribute(QLatin1String("height")) &&
            readDecimalInt(attribute(attributes, "height"), given))
            height = given;
    } else if (attributes.hasAttribute(QLatin1String("height"))) {
        readDecimalInt(attribute(attributes, "height"), value);
        width = height = value;
    }
    // A size that is not positive is as wrong as 0.
    if (width <= 0 || height <= 0) {
        // Logs the side that is wrong, the width if both are.
        qDebug() << "Error: Wrong icon size:" << (width <= 0 ? width : height);
        return QSize(DefaultIconSize, DefaultIconSize);
    }
    return QSize(width, height);
}

} // namespace

// Creates the view that a layout element names and returns it for placing. Null means there is
// nothing to place: the name is unknown, the view could not be made, or the element has already
// put itself into a container. Names are compared exactly, including case.
QWidget *WorkView::appendView(const QString &name, QXmlStreamAttributes &attributes)
{
    if (name == QLatin1String("ncview"))
        return appendNCView(this, nullptr);
    if (name == QLatin1String("ncview3d"))
        return appendView3d(this, nullptr);
    if (name == QLatin1String("splitview")) {
        auto *view = new SplitView(this, attributes);
        // A layout may hold several split views, so they are collected in a list where most other
        // views have a single pointer.
        splitViews.append(view);
        return view;
    }
    if (name == QLatin1String("thcscope"))
        return appendTHCScope(this, nullptr);
    if (name == QLatin1String("glview"))
        return appendGLView(this, nullptr);
    if (name == QLatin1String("centringview")) {
        QWidget *view = appendCentringView(this, nullptr);
        // Sets the starting state alone; a view hidden here counts as hidden for showOrToggle(),
        // which can bring it up later.
        applyHidden(view, attributes);
        return view;
    }
    if (name == QLatin1String("rotationview")) {
        QWidget *view = appendRotationView(this, attributes);
        applyHidden(view, attributes);
        return view;
    }
    if (name == QLatin1String("sawcuttingview")) {
        QWidget *view = appendSawCuttingView(this, nullptr);
        applyHidden(view, attributes);
        return view;
    }
    if (name == QLatin1String("nclist")) {
        QWidget *view = appendNCList(this);
        fixHeight(view, attributes);
        fixWidth(view, attributes);
        return view;
    }
    if (name == QLatin1String("msglist") || name == QLatin1String("logview")) {
        QWidget *view = appendLogView(this, nullptr);
        fixHeight(view, attributes);
        return view;
    }
    if (name == QLatin1String("ncmsgview")) {
        // One message view at a time. Deleting the old one also ends its connection to the core,
        // so messages are not delivered to a view that has been replaced.
        delete messageView.data();
        ZelCNC *cnc = zelCore();
        messageView = new GMessageView(this, cnc ? cnc->gmessagesList() : nullptr, attributes);
        if (cnc)
            connect(cnc, &ZelCNC::ncMessage, messageView.data(), &GMessageView::line);
        // Starts hidden whatever the attributes say.
        messageView->hide();
        return messageView;
    }
    if (name == QLatin1String("mdiview")) {
        delete mdiView.data();
        mdiView = new MDIView(this);
        return mdiView;
    }
    if (name == QLatin1String("ncprogress")) {
        delete progressView.data();
        progressView = new ProgressWidget(this);
        return progressView;
    }
    if (name == QLatin1String("timewidget")) {
        auto *view = new TimeWidget(this, attributes);
        fixWidth(view, attributes);
        fixHeight(view, attributes);
        return view;
    }
    if (name == QLatin1String("cvview"))
        return new CVWidget(this, attributes);
    if (name == QLatin1String("cameraview")) {
        // Without a capture there is no picture to show, so the element yields no view. With
        // several, the first is used.
        if (cvcapture.isEmpty())
            return nullptr;
        cameraView = new CameraView(cvcapture.first(), this, attributes);
        return cameraView;
    }
    if (name == QLatin1String("statusbar"))
        return new StatusBar(this, attributes);
    if (name == QLatin1String("pendant"))
        return appendPendant(attributes);
    if (name == QLatin1String("zelprobing"))
        return new ProbingWidget(this, attributes);
    if (name == QLatin1String("zelscope"))
        return new ZelScope(this, attributes);
    if (name == QLatin1String("zelitems"))
        return appendPanel(attributes);
    if (name == QLatin1String("zeltabwidget"))
        return appendTabWidget(attributes);
    if (name == QLatin1String("zeltabitems")) {
        // The panel is placed in its tab by the call itself, so the parser gets null and does not
        // place it a second time.
        appendTabItems(attributes);
        return nullptr;
    }
    if (name == QLatin1String("zellayoutitems")) {
        appendLayoutItems(attributes);
        return nullptr;
    }
    if (name == QLatin1String("title"))
        return appendTitle(attributes);
    qDebug() << "WorkView::appendView(): Unknown Name:" << name;
    return nullptr;
}

// There is one pendant: a second element gets the existing widget, and its attributes are not
// read. Its parent is the core's view when there is one, else this work screen.
QWidget *WorkView::appendPendant(QXmlStreamAttributes &attributes)
{
    if (!PendantWidget) {
        ZelCNC *cnc = zelCore();
        QWidget *container = cnc && cnc->view() ? static_cast<QWidget *>(cnc->view()) : this;
        auto *pendant = new KPendantWidget(container, attributes);
        PendantWidget = pendant;
        // Placed on the page, the pendant is no popup of the modal stack.
        if (cnc && cnc->modal() == pendant)
            cnc->takeModal(pendant);
    }
    return PendantWidget;
}

// Ties a panel to the program's running through SHWOP: -1 enters it in the engine's run-only list,
// 1 in its idle-only list. Any other value, or none, leaves the panel alone.
void WorkView::applyRunState(ZelItemsWidget *panel, const QXmlStreamAttributes &attributes)
{
    int mode = 0;
    if (!intAttribute(attributes, "SHWOP", mode) || (mode != -1 && mode != 1))
        return;
    // Null when the registered dialogs object is not a screen engine. The lists are then skipped,
    // but a panel with -1 is still hidden.
    auto *engine = dynamic_cast<ZelScreenEngine *>(zelGuiNeighbours().dialogs);
    if (mode == -1) {
        if (engine)
            engine->runOnlyWidgets << panel;
        // Hidden from the start, as no program is taken to be running while the screen is laid
        // out; an idle-only panel stays visible.
        panel->hide();
    } else if (engine) {
        engine->idleOnlyWidgets << panel;
    }
}

// Enters the panel under its name, so that later elements can refer to it through their "where"
// attribute. Without children="yes" it cannot be found as a container.
void WorkView::applyChildren(ZelItemsWidget *panel, const QXmlStreamAttributes &attributes)
{
    if (attribute(attributes, "children") == QLatin1String("yes"))
        m_containers.append({panel, attribute(attributes, "name"), ZelTab_h::Panel});
}

// The first entry with the name decides; a later one of the same name is not looked at. The result
// is null if the name is missing, the widget is gone or the container is of the other kind, and
// the callers then skip their element.
QWidget *WorkView::findContainer(const QString &name, ZelTab_h::Kind kind) const
{
    for (const ZelTab_h &container : m_containers) {
        if (container.name != name)
            continue;
        if (container.widget && container.kind != kind) {
            qDebug() << "WorkView: container" << name << "is a"
                     << (container.kind == ZelTab_h::TabWidget ? "tab widget" : "panel");
            return nullptr;
        }
        return container.widget;
    }
    return nullptr;
}

QWidget *WorkView::appendPanel(QXmlStreamAttributes &attributes)
{
    auto *panel = new ZelItemsWidget(this, attributes);
    applyRunState(panel, attributes);
    applyHidden(panel, attributes);
    applyMinimumSize(panel, attributes);
    applyChildren(panel, attributes);
    return panel;
}

QWidget *WorkView::appendTabWidget(QXmlStreamAttributes &attributes)
{
    auto *tabs = new ZelTabWidget(this, 0, 1, true);
    // A tab widget is entered as a container without asking for a "children" attribute, since its
    // tabs arrive as separate elements.
    m_containers.append({tabs, attribute(attributes, "name"), ZelTab_h::TabWidget});
    applyMinimumSize(tabs, attributes);
    return tabs;
}

void WorkView::appendTabItems(QXmlStreamAttributes &attributes)
{
    const QString where = attribute(attributes, "where");
    // The tab widget must come before its tabs in the layout, as the search covers the containers
    // entered so far. The lookup precedes the panel's creation, so a failed one leaves nothing to
    // clean up.
    auto *tabs = qobject_cast<ZelTabWidget *>(findContainer(where, ZelTab_h::TabWidget));
    if (!tabs) {
        qDebug() << "TabWidget is not found :" << where;
        return;
    }
    auto *panel = new ZelItemsWidget(this, attributes);
    // A tab's panel can be a container in turn and take "zellayoutitems" elements.
    applyChildren(panel, attributes);
    const QSize iconSize = tabIconSize(attributes);
    // An image wins over a title when both are given. The third argument of addTab() tells the two
    // apart: false with an image, true with a title.
    if (attributes.hasAttribute(QLatin1String("image"))) {
        tabs->addTab(panel, attribute(attributes, "image"), false, 0);
    } else if (attributes.hasAttribute(QLatin1String("title"))) {
        tabs->addTab(panel, attribute(attributes, "title"), true, 0);
    } else {
        qDebug() << "ZelTabWidget: attributes \"image\" and \"title\" of tab"
                 << attribute(attributes, "name") << "are not found";
        // No tab shows it: the panel goes, and with it its container entry.
        delete panel;
        return;
    }
    // The size is set after adding, because it needs the tab's index. The new tab is the last one:
    // with three pages it is index 2.
    tabs->setIconSize(iconSize, tabs->tabPages().size() - 1);
}

void WorkView::appendLayoutItems(QXmlStreamAttributes &attributes)
{
    const QString where = attribute(attributes, "where");
    // Panels alone qualify here. A tab widget of that name makes findContainer() return null, and
    // the element is skipped with a log line.
    auto *container = qobject_cast<ZelItemsWidget *>(findContainer(where, ZelTab_h::Panel));
    if (!container) {
        qDebug() << "Layout container is not found :" << where;
        return;
    }
    auto *panel = new ZelItemsWidget(this, attributes);
    container->addWidget(panel, 0);
    applyRunState(panel, attributes);
    // Entering this panel as a container lets layouts nest to any depth, as long as each container
    // comes before its contents.
    applyChildren(panel, attributes);
}

QWidget *WorkView::appendTitle(QXmlStreamAttributes &attributes)
{
    title = new SLabel(this);
    QPalette palette;
    const QString foreground = attribute(attributes, "fgColor");
    if (!foreground.isEmpty())
        palette.setColor(QPalette::All, QPalette::WindowText, QColor(foreground));
    // The background goes through getCodeColor(), so it can be given as a colour code of the
    // theme, in the manner of "##b-main".
    const QString background = getCodeColor(attribute(attributes, "bgColor"));
    if (!background.isEmpty())
        palette.setColor(QPalette::All, QPalette::Window, QColor(background));
    title->setPalette(palette);
    // A child widget does not paint its palette's window colour by itself; without this the
    // background set above would not show.
    title->setAutoFillBackground(true);
    // Starts from the label's present font, so an attribute that is absent keeps that property as
    // it was.
    QFont font = title->font();
    int size = 0;
    // Qt accepts pixel sizes above 0 only, so others are dropped.
    if (intAttribute(attributes, "fontSize", size) && size > 0)
        font.setPixelSize(size);
    const QString family = attribute(attributes, "fontFamily");
    if (!family.isEmpty())
        font.setFamily(family);
    const QString style = attribute(attributes, "fontStyle");
    if (!style.isEmpty()) {
        // Searched as a part of the text, so "bold italic" sets both. 75 is the bold weight on Qt
        // 5's scale.
        if (style.contains(QLatin1String("bold")))
            font.setWeight(75);
        if (style.contains(QLatin1String("italic")))
            font.setItalic(true);
    }
    title->setFont(font);
    fixHeight(title, attributes);
    return title;
}
