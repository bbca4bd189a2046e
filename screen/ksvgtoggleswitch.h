#pragma once

#include <screen/kbutton.h>

#include <QColor>
#include <QString>

class QSvgRenderer;

// KSvgToggleSwitch: a two-state (on/off) button; checked means on. Drawn from SVG files (a
// skin and an image per state, draw style 0), as a captioned text switch (style 1) or in a
// vector tab look (style 2). The screen engine connects toggled(bool) to one of the handler
// slots, which read the switch data (the action text without its prefix) and set an item, a
// G-variable or a controller variable, or start a PLC procedure. Owns its renderers; owned by
// its parent widget. GUI thread.
class KSvgToggleSwitch : public KButton
{
    Q_OBJECT

public:
    enum DrawStyle { ImageSwitch = 0, TextSwitch = 1, TabLook = 2 };

    // An image switch; skins and images come with setSkins.
    KSvgToggleSwitch(KXmlItem *item, QWidget *parent);
    // An image switch with the images text `spec` on the skin `skin`, or, in text mode, a
    // text switch whose `spec` is "caption;family;style;pixel size" (the parts after the
    // first optional).
    KSvgToggleSwitch(KXmlItem *item, QWidget *parent, const QString &spec, const QString &skin,
                     bool rotated, bool textMode);

    // The off and on images (a name ending in "##" has its own on picture, name + "-pressed";
    // else "off;on" or one name for both) and skins (the default skin when `skin` is empty,
    // kept when it is "empty").
    void setSkins(const QString &images, const QString &skin);
    // The caption and the off and on skins of a text switch.
    void setTextSkins(const QString &caption, const QString &skin);
    // Family; pixel size when above 0; bold or italic when `style` says so.
    void setTextAttributes(QString family, QString style, int pixelSize);
    // One SVG file into `renderer`, colour placeholders rewritten; false, silently, when the
    // file is missing.
    static bool kload(QSvgRenderer *renderer, QString name);

    QSize sizeHint() const override;
    QRect buttonRect() const;
    void updateView() override;

    QString switchData;
    int drawStyle = ImageSwitch;
    bool rotated = false;
    QString caption;
    QColor frameColor{Qt::white};
    QColor offFill{128, 128, 128, 128};
    QColor onFill{Qt::black};
    int cornerRadius = 5;
    int penWidth = 2;

    QSvgRenderer *offImage() const { return m_offImage; }
    QSvgRenderer *onImage() const { return m_onImage; }
    QSvgRenderer *offSkin() const { return m_offSkin; }
    QSvgRenderer *onSkin() const { return m_onSkin; }
    // The files last read into the four renderers, for diagnostics and the screens' tests.
    QString offImageFile, onImageFile, offSkinFile, onSkinFile;

public slots:
    // Flips the switch, which emits toggled(bool).
    void action(QKeyEvent *e) override;
    void itemToggle(bool toggle);
    void cncVarHandler(bool toggle);
    void gvarHandler(bool toggle);
    void multidevPLC(bool toggle);
    void directPLC(bool toggle);
    // One step up or down of the item named by the switch data, by the item's own step; a
    // debug line when there is no such item.
    void incHandler();
    void decHandler();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void drawButtonText(QPainter &painter, QRect &rect, bool on);

private:
    void setUp();
    void loadSkins(const QString &skin, const char *offMissing, const char *onMissing,
                   bool always);
    void paintTab(QPainter &painter);
    QRect captionRect(int width, int height) const;
    // The item named by the switch data moved by `steps` of its own step.
    void stepItem(double steps);

    QSvgRenderer *m_offImage = nullptr;
    QSvgRenderer *m_onImage = nullptr;
    QSvgRenderer *m_offSkin = nullptr;
    QSvgRenderer *m_onSkin = nullptr;
    // The picture names setSkins was given (off and on), whether or not they were found.
    QString m_offPicture, m_onPicture;
};
