#pragma once

#include <screen/kwidget.h>

#include <QString>

class KSvgButton;
class KXmlItem;
class S2Label;
class QTimer;
class ZelConnectionItemBase;

// KPopupMessage: the numbered popup message n (0 to 63) of the work screen, described by the
// item "cnc-popup-message-" n: a header, a message and a footer line, an optional button, an
// optional timeout, and a live G-variable value (the G-variable its wiring names as `dest`)
// printed into the lines' formats. Setting G-variable 9100 + n to 0 ends it: the screens hide
// it and delete it later, so that its own button and tick may end it safely. Modal (on the
// core object's stack); owns its wiring, not its item. GUI thread.
class KPopupMessage : public KWidget
{
    Q_OBJECT

public:
    // Built hidden; `parent` is the work screen's page.
    KPopupMessage(int number, KXmlItem *item, QWidget *parent = nullptr);
    ~KPopupMessage() override;

    int number() const { return m_number; }
    S2Label *headerLabel() const { return m_header; }
    S2Label *messageLabel() const { return m_message; }
    S2Label *footerLabel() const { return m_footer; }
    KSvgButton *button() const { return m_button; }
    int timeLeft() const { return m_timeLeft; }
    int ticks() const { return m_ticks; }
    // The 200 ms tick; running from construction to deletion.
    QTimer *tickTimer() const { return m_tickTimer; }

    // The message line's text (the live value keeps the configured format); empty hides it.
    void setMessage(const QString &text);
    virtual void setFontSize(int points);
    virtual void setFontFamily(const QString &family);

public slots:
    void buttonPressed();
    void tick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    S2Label *makeLine(const QString &part, const QString &fontAttribute, QString &format);
    void refreshLines(double value);
    // The G-variable of the live value: the one the item's `source` names ("cnc-gvariable-"
    // and a number), else the one its `dest` names; -1 for none. Read once, as it is built.
    int liveVariable() const;
    void close();

    int m_number = 0;
    S2Label *m_header = nullptr;
    S2Label *m_message = nullptr;
    S2Label *m_footer = nullptr;
    KSvgButton *m_button = nullptr;
    int m_timeLeft = -1;
    int m_ticks = 0;
    QString m_headerText;
    QString m_messageText;
    QString m_footerText;
    QString m_pressAction;
    ZelConnectionItemBase *m_link = nullptr;
    // The item while the popup is built; null afterwards, since the popup messages page
    // replaces the items while a popup may be open.
    KXmlItem *m_item = nullptr;
    int m_liveVariable = -1;
    QTimer *m_tickTimer = nullptr;
};
