#pragma once

#include <screen/nwidget.h>

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QXmlStreamAttributes>

class KDisplayBase;
class KXmlItem;
class QBoxLayout;
class QSvgRenderer;

// ZelItemsWidget: a panel of the operator screens, filled from the screen items that name it.
// Every panel is on the global list `zelwidgets` from its construction to its destruction, in
// creation order. A panel with a name fills itself 100 ms after it is made. Owned by its
// parent widget; owns its background renderer. GUI thread.
class ZelItemsWidget : public NWidget
{
    Q_OBJECT

public:
    // A panel of that name (none: no fill).
    explicit ZelItemsWidget(QWidget *parent = nullptr, const QString &name = QString());
    // A panel from the attributes of a layout element.
    ZelItemsWidget(QWidget *parent, QXmlStreamAttributes &attributes);
    // A panel from a configuration item; null gives a panel without a screen item.
    ZelItemsWidget(QWidget *parent, KXmlItem *item);
    ~ZelItemsWidget() override;

    // A quick-popup panel of the screen container: hidden, named, taking `layout`; `wa` (width,
    // height and placement separated by ";") gives its base and fixed size and its placement,
    // "position" with the x and y of parts 4 and 5 its position; `skin`, when not empty, its
    // background skin.
    static ZelItemsWidget *makeQuickPopup(QWidget *parent, QBoxLayout *layout,
                                          const QString &name, const QString &wa,
                                          const QString &skin);

    // Called on a press inside the panel; an auto-hiding panel hides itself here when due.
    // A plain panel does not hide.
    void testAutoHide();

    // The view named by a layout `widget` element, made with this panel as its parent: a
    // nested panel for "zelitems", the registered view of ZelViewFactories for "cvview",
    // "cameraview", "rotationview", "centringview" and "pendant"; null otherwise (an unknown
    // name is logged).
    QWidget *appendView(const QString &name, QXmlStreamAttributes &attributes, KXmlItem *item);
    // The background skin picture, an SVG picture name or file; an empty name removes it.
    void setBgSkin(const QString &skin);

    static QList<ZelItemsWidget *> zelwidgets;

    QString name;
    // The layout of the panel's own widgets and its orientation (1 horizontal, 2 vertical).
    QBoxLayout *boxLayout = nullptr;
    int orientation = 2;
    KDisplayBase *indicatorButton = nullptr;
    QStringList hideList;
    QStringList chainList;
    bool exclusive = false;
    QString bgroup;
    // `id`, -1 when missing or not a number.
    int id = -1;
    bool autohide = false;
    // The configuration item the panel was built from; null for the others.
    KXmlItem *item = nullptr;
    QString bgColor;
    // The background skin; null without one.
    QSvgRenderer *bgRenderer = nullptr;
    // The design size of the flexible layout, in pixels.
    int baseWidth = 1024;
    int baseHeight = 768;
    // Where a quick popup opens: "top", "bottom", "left", "right", the four corners or
    // "position" at popupPosition; the kept `wa` text.
    QString placement = QStringLiteral("top");
    QPoint popupPosition;
    QString wa;
    // The sampling period of a scope panel, in ms.
    int sampling = 0;

public slots:
    // Builds the panel's widgets from the screen items that name it.
    virtual void fill();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setUp(const QXmlStreamAttributes &attributes);
    void scheduleFill();
};
