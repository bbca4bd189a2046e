#pragma once

#include <screen/ksvgbutton.h>

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

class KDisplay;
class KSvgPixmapCache;
class KXmlItem;
class ZelItemsWidget;

// The path of picture `name`: the built-in picture under the theme folder (HMITheme; none for
// "/" and for names holding "ucad"), the same path on disk, the built-in unthemed picture, and
// last the unthemed disk path whether or not it exists.
QString getResourceFullPath(const QString &name);

// KXButton: a skinned button whose face carries one picture out of a list, chosen by its
// display value: an LED (grey at 0, a colour at 1, or inverted), a two-state icon, a picture
// per value step, or a small value display (KDisplay) in place of the picture. The picture
// rectangle is given in the units of a base area that is fixed or follows the widget size.
// The value comes from its owner, from the display refresh, from a G-variable polled every
// 100 ms while shown (display identifiers 20000 to 36000), from a "display-" item bound on
// show, or from the panel its show action names, whose indicator it becomes. Values set while
// the button itself is hidden are dropped. Owns its pictures and the item it makes for an LED
// built in code; the inner display is a child widget; the profile item is not owned. GUI
// thread only.
class KXButton : public KSvgButton
{
    Q_OBJECT

public:
    KXButton(QWidget *parent, KXmlItem *item);
    KXButton(QWidget *parent, const QString &skin, int side, KXmlItem *item);
    ~KXButton() override;

    // Two pictures by name on a fixed base area of `width` x `height`, the picture over all of
    // it, range 0..1.
    void initXButton(int width, int height, const QString &offName, const QString &onName);
    // The same geometry without loading pictures.
    void reInitXButton(int width, int height);
    // An LED at (x, y) of w x h base units: the pictures of `imageList` (";"-separated names)
    // or a round LED of `colour`; the display identifier from `name`; an item of its own when
    // the button has none.
    void initLed(int baseWidth, int baseHeight, int x, int y, int w, int h, const QString &colour,
                 const QString &name, const QString &imageList);
    // One picture per path, replacing the list; an empty path gives an empty picture.
    void load(const QStringList &paths);
    // The files of the built-in folder `folder` (then the same folder on disk) matching the
    // ";"-separated name filters, in name order; nothing found keeps the pictures.
    void load(const QString &folder, const QString &filters);
    // One more picture, the range unchanged; nothing for an empty name.
    void loadPlus(const QString &name);

    // KDisplayBase: ignored while the button itself is hidden; otherwise chooses the picture.
    void setValue(double v, bool forced) override;

    // The picture rectangle in pixels at the current size; null while the base area is 0.
    QRect pictureRect() const;

    // The path of picture `name` of an image list; `led` adds the LED lookup's log lines.
    static QString listPicturePath(const QString &name, bool led = false);
    // Off and on pictures of an LED of `colour` and `shape` ("round" or any other: square).
    static QStringList ledPicturePaths(const QString &colour, const QString &shape);

    KDisplay *innerDisplay = nullptr;
    KXmlItem *linkedItem = nullptr;
    int pollTimerId = 0;
    int displayId = -1;
    bool inverted = false;
    double refValue = 0;
    // 0 none, 1 equal to refValue, 2 greater than refValue.
    int refMode = 0;
    double baseWidth = 0;
    double baseHeight = 0;
    bool baseFixed = false;
    int imageLeft = 0;
    int imageTop = 0;
    int imageRight = 31;
    int imageBottom = 31;
    int imageIndex = 0;
    QList<KSvgPixmapCache *> images;
    // Runs showZelWidget once, 300 ms after construction, for an item with `autoclick` "yes".
    QTimer autoClickTimer;

protected:
    void timerEvent(QTimerEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    void initXDefault();
    void initX();
    // The xattr kinds "led" and "display".
    void initLedItem(const QStringList &fields);
    void initDisplayItem();
    // The display identifier the item's `name` gives.
    void takeDisplayId(QString name);
    void replaceImages(const QStringList &paths, const QStringList &names);
    void placeInnerDisplay();
    void takePanelIndicator();

    // The item initLed made for a button built without one.
    std::unique_ptr<KXmlItem> m_ownItem;
};
