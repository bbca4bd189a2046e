#pragma once

#include <screen/swidget.h>

class KHyperthermCom;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTextBrowser;
class SLabel;

// KTabHyperthermCom: the settings page "Hypertherm Communication", on which the operator talks
// to the Hypertherm power supply by hand through the core object's link (KHyperthermCom): the
// remote/hello/wake handshake, sleep, the gas tests, hand-typed frames and the link's repeat of
// unanswered commands; the frames the link receives are shown in the reply log. The buttons
// only queue commands; the link sends them on its ticks. The page keeps no protocol state of
// its own. GUI thread.
class KTabHyperthermCom : public SWidget
{
    Q_OBJECT

public:
    // The period of the reply log's refresh while the page is shown.
    static constexpr int RefreshMs = 100;
    // What the reply log says when "Custom" is pressed without the settings password.
    static constexpr const char *CustomLockedLine =
        "Custom: not sent, the settings password is not accepted.";

    explicit KTabHyperthermCom(QWidget *parent = nullptr);

    // The refresh timer's id, 0 while the page is hidden.
    int refreshTimer() const { return m_timer; }
    // One refresh: the link's reply log lines, oldest first, move to the reply log view, and
    // the link's state is shown.
    void refresh();

    // The controls, made on the first show.
    QCheckBox *resendBox = nullptr;
    SLabel *idValue = nullptr;
    SLabel *versionValue = nullptr;
    SLabel *currentValue = nullptr;
    QPushButton *remoteButton = nullptr;
    QPushButton *helloButton = nullptr;
    QPushButton *wakeButton = nullptr;
    QSpinBox *wakeId = nullptr;
    QPushButton *sleepButton = nullptr;
    QPushButton *preflowStartButton = nullptr;
    QPushButton *preflowStopButton = nullptr;
    QPushButton *cutflowStartButton = nullptr;
    QPushButton *cutflowStopButton = nullptr;
    QPushButton *customButton = nullptr;
    QLineEdit *customText = nullptr;
    QTextBrowser *replyLog = nullptr;
    // The link's state: "No reply from the power supply" or empty, and the checksum errors.
    SLabel *linkState = nullptr;
    SLabel *checksumErrors = nullptr;

public slots:
    // The link repeats unanswered commands for any state but unchecked (0).
    void changeResend(int state);
    // Queues the wake of the id in the spin box.
    void wake();
    // Queues the line edit's text unchanged, brackets and checksum as typed; nothing for a
    // text of blanks, nor while the settings password is not accepted.
    void custom();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void build();
    // Runs `operation` on the link when pressed down.
    void onPressed(QPushButton *button, void (KHyperthermCom::*operation)());

    int m_timer = 0;
};
