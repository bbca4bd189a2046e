#pragma once

#include <QWidget>

// KWidget: the base of the operator popups. It emits closed() when it closes; a popup that
// turns itself down emits rejected(this). With the centring flag set, a subclass's resize
// moves the popup to the centre of its parent (of the screen for a window without one).
// `linked` records that the core object handles the popup's rejection. Owned by its parent
// widget. GUI thread.
class KWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KWidget(QWidget *parent = nullptr, bool linked = false);

    // Centres the widget on its parent widget, or on its screen when it has no parent.
    void move2center();

    bool centring() const { return m_centring; }
    void setCentring(bool on) { m_centring = on; }
    bool linkedToCore() const { return m_linked; }

signals:
    void closed();
    void rejected(KWidget *popup);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_linked = false;
    bool m_centring = false;
};
