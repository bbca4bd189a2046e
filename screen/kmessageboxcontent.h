#pragma once

#include <QObject>
#include <QPointer>

class KMessageBox;
class KSvgButton;
class KSvgDisplay;
class KWidget;
class MessageLabel;
class QLineEdit;
class QTextBrowser;

// KMessageBoxContent: the shared widgets of one kind of message box, built by the first box of
// the kind and reused by every later one, and the box that owns them now. The pointers are
// guarded: a popup destroyed by another road (its parent's end) leaves them null, so that the
// next box builds fresh widgets. As the popup's event filter it hands every key press that
// reaches the popup (from the focused edit field or clock, or the popup itself) to the current
// box's keyPressEvent, so that the popup never accepts or rejects itself past the box. Owns
// nothing: the widgets belong to the popup, the popup to its parent widget. GUI thread.
class KMessageBoxContent : public QObject
{
    Q_OBJECT

public:
    KMessageBoxContent() = default;

    // Every pointer null.
    void clear();

    QPointer<KWidget> popup;
    QPointer<KSvgButton> okButton;
    QPointer<KSvgButton> cancelButton;
    QPointer<MessageLabel> label;
    QPointer<QLineEdit> lineEdit;
    QPointer<KSvgDisplay> progress;
    QPointer<QTextBrowser> browser;
    KMessageBox *currentBox = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
