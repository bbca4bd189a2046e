/*
 * Builds panels from layout attributes and paints their SVG background. A constructor enters the
 * panel in the shared zelwidgets list, setUp turns the attributes into fields and a box layout,
 * and a single-shot timer later calls fill. Quick popups take another path: makeQuickPopup adopts
 * a finished layout and reads size and placement from a semicolon list. The background picture
 * lives in bgRenderer, which setBackground and setBgSkin replace and paintEvent draws.
 */
#include <screen/zelitemswidget.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelglobals.h>
#include <screen/ksvgpixmapcache.h>

#include <QBoxLayout>
#include <QDebug>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>

// Holds raw pointers: constructors append and the destructor removes, so an entry does not outlive
// its panel.
QList<ZelItemsWidget *> ZelItemsWidget::zelwidgets;

// A panel fills itself this long after it is made, once its parent has placed it.
static constexpr int FillDelayMs = 100;
static constexpr int DefaultSpacing = 2;

// Prefix of pictures compiled into the program; the folder below is a path relative to the working
// directory, tried when the resource is absent.
static const QString PlainSkinResources = QStringLiteral(":/art/buttons-no-theme/");
static const QString PlainSkinFolder = QStringLiteral("art/buttons-no-theme/");

static QString attribute(const QXmlStreamAttributes &attributes, const QString &name)
{
    return attributes.value(name).toString();
}

// The first of the two attributes that is set.
static QString either(const QXmlStreamAttributes &attributes, const QString &first,
                      const QString &second)
{
    const QString value = ::attribute(attributes, first);
    return value.isEmpty() ? ::attribute(attributes, second) : value;
}

ZelItemsWidget::ZelItemsWidget(QWidget *parent, const QString &name_) : NWidget(parent), name(name_)
{
    setFocusPolicy(Qt::NoFocus);
    zelwidgets.append(this);
    initFlex();
    initAutoHide();
    // An unnamed panel gets no fill timer here; the two attribute constructors start theirs
    // whatever the name.
    if (!name.isEmpty())
        scheduleFill();
}

ZelItemsWidget::ZelItemsWidget(QWidget *parent, QXmlStreamAttributes &attributes) : NWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    zelwidgets.append(this);
    initFlex();
    initAutoHide();
    setUp(attributes, true);
    scheduleFill();
}

ZelItemsWidget::ZelItemsWidget(QWidget *parent, KXmlItem *item_) : NWidget(parent), item(item_)
{
    setFocusPolicy(Qt::NoFocus);
    zelwidgets.append(this);
    initFlex();
    initAutoHide();
    // A null item gives an empty attribute set, so setUp still runs and the panel gets its
    // defaults: a vertical box layout with spacing 2.
    setUp(item ? item->Attributes : QXmlStreamAttributes(), false);
    scheduleFill();
}

ZelItemsWidget::~ZelItemsWidget()
{
    zelwidgets.removeOne(this);
    delete bgRenderer;
}

void ZelItemsWidget::init()
{
    setFocusPolicy(Qt::NoFocus);
    autohide = false;
    // init can run on a panel whose timer is already connected; the unique connection keeps
    // autoHide from being called twice per timeout.
    connect(m_autoHideTimer, &QTimer::timeout, this, &ZelItemsWidget::autoHide,
            Qt::UniqueConnection);
    id = -1;
    item = nullptr;
    indicatorButton = nullptr;
    // The renderer is no longer drawn; as a child it is still deleted with the panel.
    if (bgRenderer)
        bgRenderer->setParent(this);
    bgRenderer = nullptr;
    // Only the pointer is dropped; a layout already installed stays with the widget.
    boxLayout = nullptr;
    exclusive = false;
    baseWidth = 1024;
    baseHeight = 768;
}

QString ZelItemsWidget::panelName(const QXmlStreamAttributes &attributes)
{
    return either(attributes, QStringLiteral("name"), QStringLiteral("widget-name"));
}

// An integer in C notation: "0x" hexadecimal, a leading "0" octal, else decimal.
static bool readCInt(const QString &text, int &value)
{
    bool ok = false;
    const int read = text.toInt(&ok, 0);
    if (ok)
        value = read;
    return ok;
}

// A number attribute that is set but does not parse keeps the default, with a debug line.
static void notNumber(const QString &attributeName, const QString &value)
{
    qDebug() << "ZelItemsWidget: not a number:" << attributeName << value;
}

// Reads the attributes in an order that matters: the background comes before the skin, and the
// layout must exist before spacing, margins and size constraint are set on it. layoutElement
// allows the window flags and picks the debug wording of setBackground.
void ZelItemsWidget::setUp(const QXmlStreamAttributes &attributes, bool layoutElement)
{
    const auto value = [&attributes](const char *attributeName) {
        return ::attribute(attributes, QLatin1String(attributeName));
    };
    if (layoutElement && value("wf").contains(QLatin1String("window"))) {
        setWindowFlags(windowFlags() | Qt::Window);
        const QString caption = value("caption");
        if (!caption.isEmpty())
            setWindowTitle(caption);
        setWindowIcon(QIcon(QStringLiteral(":/icons/zelcnc.ico")));
    }
    const QString identifier = value("id");
    if (!readDecimalInt(identifier, id) && !identifier.isEmpty())
        notNumber(QStringLiteral("id"), identifier);
    // Empty parts are skipped, so "a;;b" gives two names and an absent attribute gives an empty
    // list.
    hideList = value("hide-list").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    chainList = value("chain-list").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    autohide = value("autohide") == QLatin1String("1");

    const QString background = value("background");
    if (!background.isEmpty())
        setBackground(background, layoutElement);
    const QString skin = value("skin");
    // setBgSkin deletes the renderer that setBackground made, so with both attributes set the skin
    // wins.
    if (!skin.isEmpty())
        setBgSkin(skin);

    name = panelName(attributes);
    exclusive = value("exclusive") == QLatin1String("yes");
    if (exclusive)
        bgroup = value("bgroup");

    // 1 is horizontal and 2 vertical; anything but the exact word "horizontal", including no
    // attribute, is vertical. Passing this to the box layout below installs it as the panel's
    // layout.
    orientation = value("orientation") == QLatin1String("horizontal") ? 1 : 2;
    if (orientation == 1)
        boxLayout = new QHBoxLayout(this);
    else
        boxLayout = new QVBoxLayout(this);
    // An empty spacing is the panel's own; one that is not a number leaves the style's.
    const QString spacingText = value("spacing");
    int spacing = DefaultSpacing;
    if (spacingText.isEmpty() || readDecimalInt(spacingText, spacing))
        boxLayout->setSpacing(spacing);
    else
        notNumber(QStringLiteral("spacing"), spacingText);

    QString colour = value("bcolor");
    if (colour.isEmpty())
        colour = value("bgColor");
    if (!colour.isEmpty())
        applyBgColor(colour, value("bgAlpha"));

    // The base size, else the panel's own size.
    const auto readBase = [&value](const char *base, const char *size, int &target) {
        // The choice depends on presence alone: with basewidth absent and width "800" the base is
        // 800, but a basewidth that does not parse is reported and width is not tried in its
        // place.
        const char *read = value(base).isEmpty() ? size : base;
        const QString text = value(read);
        if (!readCInt(text, target) && !text.isEmpty())
            notNumber(QLatin1String(read), text);
    };
    readBase("basewidth", "width", baseWidth);
    readBase("baseheight", "height", baseHeight);
    // A nested panel's own size is its design size.
    if (value("type") == QLatin1String("zelitems")) {
        // Overrides the base read above: basewidth "1024" with width "300" ends as 300 for a
        // nested panel. These reads are decimal, while readBase accepts C notation.
        readDecimalInt(value("width"), baseWidth);
        readDecimalInt(value("height"), baseHeight);
    }

    boxLayout->setContentsMargins(0, 0, 0, 0);
    // Keeps the panel from being made smaller than the minimum size its layout needs.
    boxLayout->setSizeConstraint(QLayout::SetMinimumSize);
}

void ZelItemsWidget::setBackground(const QString &picture, bool layoutElement)
{
    // Picture "panel" is looked up as ":/art/buttons-no-theme/panel.svg", then as
    // "art/buttons-no-theme/panel.svg". The second path is not checked; if loading fails, the
    // renderer is invalid and paintEvent uses the base painting.
    QString path = PlainSkinResources + picture + QStringLiteral(".svg");
    if (!layoutElement)
        qDebug() << "load==background==" << picture << path;
    if (!QFileInfo::exists(path)) {
        qDebug() << path + (layoutElement
                                ? QStringLiteral(": Skin image wasn't found in resource. Trying "
                                                 "static files.")
                                : QStringLiteral(": Button image wasn't found in resource. "
                                                 "Trying static files."));
        path = PlainSkinFolder + picture + QStringLiteral(".svg");
    }
    delete bgRenderer;
    // Made without a parent, so the panel itself must delete it: here on replacement, in
    // setBgSkin, or in the destructor.
    bgRenderer = new QSvgRenderer;
    bgRenderer->load(path);
    update();
}

void ZelItemsWidget::scheduleFill()
{
    // The timer is a child of the panel, so a panel deleted before the delay ends is not filled.
    // It fires from the event loop, after the constructors of derived classes have finished too.
    m_fillTimer = new QTimer(this);
    m_fillTimer->setSingleShot(true);
    connect(m_fillTimer, &QTimer::timeout, this, &ZelItemsWidget::fill);
    m_fillTimer->start(FillDelayMs);
}

// Makes a hidden panel around a layout the caller has already filled. wa reads
// "width;height;placement", with x and y after the placement "position": "300;200;position;40;60"
// gives a fixed 300 x 200 panel moved to 40, 60.
ZelItemsWidget *ZelItemsWidget::makeQuickPopup(QWidget *parent, QBoxLayout *layout,
                                               const QString &name, const QString &wa,
                                               const QString &skin)
{
    qDebug() << "CNCView::addQuickPopup(QBoxLayout* lay,QString name, QString wa, QString skin)"
             << name << wa << skin;
    auto *panel = new ZelItemsWidget(parent);
    panel->hide();
    // Setting the name after construction does not start the fill timer; the content comes from
    // the layout passed in.
    panel->name = name;
    panel->wa = wa;
    // The panel takes ownership of the layout, and the widgets in it become the panel's children.
    panel->setLayout(layout);

    const QStringList parts = wa.split(QLatin1Char(';'));
    // parts.value returns an empty text past the end of the list, so a short wa leaves the
    // remaining settings at their defaults.
    if (readDecimalInt(parts.value(0), panel->baseWidth))
        panel->setFixedWidth(panel->baseWidth);
    if (readDecimalInt(parts.value(1), panel->baseHeight))
        panel->setFixedHeight(panel->baseHeight);
    static const QStringList placements{"top",      "bottom",    "left",        "right",
                                        "top-left", "top-right", "bottom-left", "bottom-right"};
    const QString placement = parts.value(2);
    if (placements.contains(placement)) {
        panel->placement = placement;
    } else if (placement == QLatin1String("position") && parts.size() >= 5) {
        // The placement is kept even when the coordinates do not parse; popupPosition changes and
        // the panel moves only when both numbers are read.
        panel->placement = placement;
        int x = 0;
        int y = 0;
        if (readDecimalInt(parts.value(3), x) && readDecimalInt(parts.value(4), y)) {
            panel->popupPosition = QPoint(x, y);
            panel->move(panel->popupPosition);
        }
    }
    if (!skin.isEmpty())
        panel->setBgSkin(skin);
    return panel;
}

void ZelItemsWidget::setBgSkin(const QString &skin)
{
    // The old picture goes before the empty check, so calling this with an empty skin removes the
    // background.
    delete bgRenderer;
    bgRenderer = nullptr;
    update();
    if (skin.isEmpty())
        return;
    bgRenderer = new QSvgRenderer;
    QString themed = skin;
    // The theme is put in front only once: with theme "dark/", skin "panel" becomes "dark/panel"
    // and "dark/panel" stays as it is. An empty theme or "/" means no theme.
    if (!HMITheme.isEmpty() && HMITheme != QLatin1String("/") && !skin.startsWith(HMITheme))
        themed.prepend(HMITheme);
    // In order of preference: the themed picture from the resources, then from the folder, then
    // the plain one from the resources. The plain file in the folder is the last resort below.
    const QString candidates[] = {PlainSkinResources + themed + QStringLiteral(".svg"),
                                  PlainSkinFolder + themed + QStringLiteral(".svg"),
                                  PlainSkinResources + skin + QStringLiteral(".svg")};
    QString path;
    for (const QString &candidate : candidates) {
        if (QFileInfo::exists(candidate)) {
            path = candidate;
            break;
        }
    }
    if (path.isEmpty()) {
        qDebug() << skin + QStringLiteral(": Skin wasn't found in resource. Trying static files.");
        path = PlainSkinFolder + skin + QStringLiteral(".svg");
    }
    if (!QFileInfo::exists(path)) {
        qDebug() << "::setBgSkin():: Skin does not exists:" << path;
        // Leaves a renderer with nothing loaded; it is not valid, so paintEvent falls back to the
        // base painting.
        return;
    }
    KSvgPixmapCache::kload(*bgRenderer, path);
}

void ZelItemsWidget::paintEvent(QPaintEvent *event)
{
    if (!bgRenderer || !bgRenderer->isValid()) {
        NWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // Scales the picture to the panel's whole rectangle. The base class does not paint in this
    // case.
    bgRenderer->render(&painter, QRectF(rect()));
}
