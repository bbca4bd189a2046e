#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class KMessageBoxContent;
class KWidget;
class QKeyEvent;
class QFont;
class QVBoxLayout;
class QWidget;

// KMessageBox: the question and notice box of the screens: a text, for some styles a free-text
// field or a turning clock, and Cancel/OK buttons, shown on a popup that all boxes of a style
// share. Styles: 0 Cancel/OK, 1 OK, 2 text only, 3 free-text field with Cancel/OK (all
// 500 x 250), 4 turning clock (300 x 200), whose Cancel key shows only on a box that asks for it
// (setCancelKey). A new box of a style takes the popup over from the
// previous one, whose deletion it schedules; an unknown style gives a box without popup whose
// operations do nothing (setTransparent aside). Users connect acceptedFirst() for work that
// must come first, accepted() for the action, closed() or rejected() for the clean-up; the box
// deletes itself later once accepted, rejected or replaced. Not a widget: a caller holding key
// events hands them to keyPressEvent (the shared popup does so with its own). GUI thread.
class KMessageBox : public QObject
{
    Q_OBJECT

public:
    // Only the first text of `lines` is read; null or empty leaves the label's text as it is
    // (empty on a new popup). The text browser is visible only with `showBrowser`. Not shown.
    KMessageBox(const QString *lines, int style, bool showBrowser);
    ~KMessageBox() override;

    // The shown flag of the core object set (cleared) and the popup shown (hidden).
    void show();
    void hide();
    // True without popup or when it is hidden; visible only with a visible popup.
    bool isHidden() const;
    bool isVisible() const;
    // An empty text hides the label; another shows it.
    void setMessage(QString text);
    // The popup fixed at width x height, the label and the free-text field at width - 20.
    void setFixedSize(int width, int height);
    // The clock one frame on (12 frames, wrapping).
    void incProgress();
    // The turning clock's Cancel key shown (hidden); it rejects the box as Escape then does.
    void setCancelKey(bool shown);
    virtual void setFontSize(int points);
    virtual void setFontFamily(QString family);
    // The popup of the turning-clock kind (whatever this box's style), when it exists: its
    // background alpha and the alpha of its own background colour.
    void setTransparent(int alpha);
    // Escape rejects a box with Cancel, Return and Enter accept one with OK; other keys count
    // as handled on a box with buttons. Nothing is handled without popup or while it is hidden.
    void keyPressEvent(QKeyEvent *event);

    int style() const { return m_style; }
    KWidget *popup() const;

    // The five kinds' shared widgets; never deleted before the program ends.
    static KMessageBoxContent Content_Ok;
    static KMessageBoxContent Content_CancelOk;
    static KMessageBoxContent Content_Edit_CancelOk;
    static KMessageBoxContent Content_NoButtons;
    static KMessageBoxContent Content_Progress;

    // Null for an unknown style.
    KMessageBoxContent *content = nullptr;
    // The popup's vertical layout.
    QPointer<QVBoxLayout> layout;

signals:
    void closed();
    void rejected(KWidget *kwidget);
    void acceptedFirst();
    void accepted();

public slots:
    // The shown flag cleared, the popup hidden, the signals emitted, every connection of the
    // box's signals (and, on reject, of the buttons to it) dropped and the deletion scheduled.
    void reject();
    void accept();

protected:
    // `change` applied to the font of `w` (nothing for null).
    static void changeFont(QWidget *w, const std::function<void(QFont &)> &change);

private:
    void buildPopup(int style, bool showBrowser);
    void connectButtons();
    // The shown flag cleared and the popup hidden; false for a box without content.
    bool closePopup();
    void finish();

    int m_style = -1;
};

// Every shared widget pointer of the five kinds null, so that the next box of each kind builds
// new widgets (after a profile change).
void clearMessageBoxContent();
