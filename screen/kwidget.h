#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QWidget>

class QSvgRenderer;

// KWidget: the base of the operator popups. A popup built as modal is on the core object's
// modal stack from its construction to its destruction (or until the core object takes it off
// when it is rejected); its rejected(this) and accepted() reach the core object, which deletes
// it later. accept() hides it, reject() closes it; Escape rejects and Return or Enter accepts
// while it is shown. With the centring flag set every resize moves it to the centre of its
// parent (of the screen for a window without one); with the flag clear a fixed position of 0
// or more is kept. Owned by its parent widget; owns neither skin. GUI thread.
class KWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KWidget(QWidget *parent = nullptr, bool modal = false);
    ~KWidget() override;

    // Centres the popup on its parent, or on the primary screen without one; when another
    // popup is on top of the core object's modal stack, shifted right and down by 3 pixels per
    // popup on the stack.
    void move2center();

    bool centring() const { return m_centring; }
    void setCentring(bool on) { m_centring = on; }
    bool isModalPopup() const { return m_modal; }
    // 0 open, 1 accepted, -1 rejected.
    int result() const { return m_result; }

    // When not 0, the alpha of the palette fill of the plain look.
    int bgAlpha = 0;
    // The rounded white frame of the styled look.
    bool frame = true;
    // 1: a keyboard popup whose text the core object runs as MDI lines when it is accepted.
    int mdiMark = -1;
    // The tag its opener gives the popup, 0 untagged: 100 marks the progress box of a PLC disk
    // image flash.
    int tag = 0;
    // Where every resize moves the popup while centring is off (both 0 or more).
    int fixedX = -1;
    int fixedY = -1;
    // Pictures that replace the fill (and frame) of the styled and of the plain look; one
    // without a document (its file was missing) leaves the fill.
    QSvgRenderer *styleSkin = nullptr;
    QSvgRenderer *plainSkin = nullptr;
    // For subclasses; the base does not use it.
    QLinearGradient gradient;
    // The popup's own fill colour, used while ownColor is set.
    QColor bgColor;
    bool ownColor = false;

signals:
    void closed();
    void rejected(KWidget *popup);
    void acceptedFirst();
    void accepted();

public slots:
    virtual void accept();
    virtual void eventEnter() {}
    virtual void eventUp() {}
    virtual void eventDown() {}
    virtual void eventCancel() {}
    virtual void reject();

protected:
    // Runs in accept() between acceptedFirst() and accepted(); nothing in the base.
    virtual void closeHandler() {}
    // For a popup with accept or reject of its own.
    void setResult(int result) { m_result = result; }
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_centring = false;
    bool m_modal = false;
    bool m_rejecting = false;
    int m_result = 0;
};
