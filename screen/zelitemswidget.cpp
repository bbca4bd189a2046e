#include <screen/zelitemswidget.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <screen/ksvgpixmapcache.h>
#include <screen/probingwidget.h>
#include <screen/statusbar.h>
#include <screen/zelviewfactories.h>

#include <QBoxLayout>
#include <QDebug>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>

QList<ZelItemsWidget *> ZelItemsWidget::zelwidgets;

// A panel fills itself this long after it is made, once its parent has placed it.
static constexpr int FillDelayMs = 100;
static constexpr int DefaultSpacing = 2;

static const QString SkinResources = QStringLiteral(":/art/buttons-no-theme/");
static const QString SkinFolder = QStringLiteral("art/buttons-no-theme/");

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

ZelItemsWidget::ZelItemsWidget(QWidget *parent, const QString &name_)
    : NWidget(parent), name(name_)
{
    setFocusPolicy(Qt::NoFocus);
    zelwidgets.append(this);
    initFlex();
    initAutoHide();
    scheduleFill();
}

ZelItemsWidget::ZelItemsWidget(QWidget *parent, QXmlStreamAttributes &attributes)
    : NWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    zelwidgets.append(this);
    initFlex();
    initAutoHide();
    setUp(attributes);
    scheduleFill();
}

ZelItemsWidget::ZelItemsWidget(QWidget *parent, KXmlItem *item_) : NWidget(parent), item(item_)
{
    setFocusPolicy(Qt::NoFocus);
    zelwidgets.append(this);
    initFlex();
    initAutoHide();
    setUp(item ? item->Attributes : QXmlStreamAttributes());
    scheduleFill();
}

ZelItemsWidget::~ZelItemsWidget()
{
    zelwidgets.removeAll(this);
    delete bgRenderer;
}

void ZelItemsWidget::init()
{
    setFocusPolicy(Qt::NoFocus);
    autohide = false;
    connect(m_autoHideTimer, &QTimer::timeout, this, &ZelItemsWidget::autoHide,
            Qt::UniqueConnection);
    id = -1;
    item = nullptr;
    indicatorButton = nullptr;
    // The renderer is no longer drawn; as a child it is still deleted with the panel.
    if (bgRenderer)
        bgRenderer->setParent(this);
    bgRenderer = nullptr;
    boxLayout = nullptr;
    exclusive = false;
    baseWidth = 1024;
    baseHeight = 768;
}

QString ZelItemsWidget::panelName(const QXmlStreamAttributes &attributes)
{
    return either(attributes, QStringLiteral("name"), QStringLiteral("widget-name"));
}

void ZelItemsWidget::setUp(const QXmlStreamAttributes &attributes)
{
    name = panelName(attributes);
    orientation = ::attribute(attributes, QStringLiteral("orientation")) == QLatin1String("horizontal")
                      ? 1
                      : 2;
    if (orientation == 1)
        boxLayout = new QHBoxLayout(this);
    else
        boxLayout = new QVBoxLayout(this);
    int spacing = DefaultSpacing;
    readDecimalInt(::attribute(attributes, QStringLiteral("spacing")), spacing);
    boxLayout->setSpacing(spacing);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->setSizeConstraint(QLayout::SetMinimumSize);

    readDecimalInt(::attribute(attributes, QStringLiteral("id")), id);
    autohide = ::attribute(attributes, QStringLiteral("autohide")) == QLatin1String("yes");
    hideList = ::attribute(attributes, QStringLiteral("hide-list"))
                   .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    chainList = ::attribute(attributes, QStringLiteral("chain-list"))
                    .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    exclusive = ::attribute(attributes, QStringLiteral("exclusive")) == QLatin1String("yes");
    bgroup = ::attribute(attributes, QStringLiteral("bgroup"));
    readDecimalInt(either(attributes, QStringLiteral("basewidth"), QStringLiteral("width")), baseWidth);
    readDecimalInt(either(attributes, QStringLiteral("baseheight"), QStringLiteral("height")),
            baseHeight);
}

void ZelItemsWidget::scheduleFill()
{
    if (name.isEmpty())
        return;
    m_fillTimer = new QTimer(this);
    m_fillTimer->setSingleShot(true);
    connect(m_fillTimer, &QTimer::timeout, this, &ZelItemsWidget::fill);
    m_fillTimer->start(FillDelayMs);
}

ZelItemsWidget *ZelItemsWidget::makeQuickPopup(QWidget *parent, QBoxLayout *layout,
                                               const QString &name, const QString &wa,
                                               const QString &skin)
{
    qDebug() << "CNCView::addQuickPopup(QBoxLayout* lay,QString name, QString wa, QString skin)"
             << name << wa << skin;
    auto *panel = new ZelItemsWidget(parent);
    panel->hide();
    panel->name = name;
    panel->wa = wa;
    panel->setLayout(layout);

    const QStringList parts = wa.split(QLatin1Char(';'));
    if (readDecimalInt(parts.value(0), panel->baseWidth))
        panel->setFixedWidth(panel->baseWidth);
    if (readDecimalInt(parts.value(1), panel->baseHeight))
        panel->setFixedHeight(panel->baseHeight);
    static const QStringList placements{"top",         "bottom",     "left",
                                        "right",       "top-left",   "top-right",
                                        "bottom-left", "bottom-right"};
    const QString placement = parts.value(2);
    if (placements.contains(placement)) {
        panel->placement = placement;
    } else if (placement == QLatin1String("position") && parts.size() >= 5) {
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

QWidget *ZelItemsWidget::appendView(const QString &viewName, QXmlStreamAttributes &attributes,
                                    KXmlItem *viewItem)
{
    if (viewName == QLatin1String("zelitems"))
        return new ZelItemsWidget(this, attributes);
    if (viewName == QLatin1String("statusbar"))
        return new StatusBar(this, attributes);
    if (viewName == QLatin1String("zelprobing"))
        return new ProbingWidget(this, attributes);
    static const QStringList registered{"cvview", "cameraview", "rotationview", "centringview",
                                        "pendant"};
    if (registered.contains(viewName))
        return ZelViewFactories::make(viewName, this, attributes, viewItem);
    qDebug() << "ZelItemsView::appendView(): Unknown Name:" << viewName;
    return nullptr;
}

void ZelItemsWidget::setBgSkin(const QString &skin)
{
    delete bgRenderer;
    bgRenderer = nullptr;
    if (!skin.isEmpty()) {
        // A file or resource path as it is; else a picture name, on disk before the built-in
        // copy.
        QString path = skin;
        if (!QFileInfo::exists(path)) {
            path = SkinFolder + skin + QStringLiteral(".svg");
            if (!QFileInfo::exists(path))
                path = SkinResources + skin + QStringLiteral(".svg");
        }
        bgRenderer = new QSvgRenderer;
        if (!KSvgPixmapCache::kload(*bgRenderer, path)) {
            delete bgRenderer;
            bgRenderer = nullptr;
        }
    }
    update();
}

void ZelItemsWidget::paintEvent(QPaintEvent *event)
{
    if (!bgRenderer || !bgRenderer->isValid()) {
        NWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    bgRenderer->render(&painter, QRectF(rect()));
}
