/*
 * Runs message boxes whose widgets outlive them: each style has one static content record, and a
 * new box either builds the popup there or takes over the existing one. Construction moves
 * currentBox and the button connections to the new box; show and hide then act on the shared popup
 * and on the core's messageBoxShown flag. Button presses and keys end in accept or reject, which
 * hide the popup, emit the signals and schedule the deletion through finish. The destructor clears
 * the pointers to the box still held by the content and the core.
 */
#include <screen/cncviewbase.h>
#include <screen/hmistyle.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/kradiobox.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgdisplay.h>
#include <screen/kwidget.h>
#include <screen/messagelabel.h>

#include <machine/zelcnc.h>

#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextBrowser>
#include <QVBoxLayout>

KMessageBoxContent KMessageBox::Content_Ok;
KMessageBoxContent KMessageBox::Content_CancelOk;
KMessageBoxContent KMessageBox::Content_Edit_CancelOk;
KMessageBoxContent KMessageBox::Content_NoButtons;
KMessageBoxContent KMessageBox::Content_Progress;

namespace
{

enum Style { CancelOk = 0, Ok = 1, NoButtons = 2, EditCancelOk = 3, Progress = 4 };

KMessageBoxContent *contentOf(int style)
{
    switch (style) {
    case CancelOk:
        return &KMessageBox::Content_CancelOk;
    case Ok:
        return &KMessageBox::Content_Ok;
    case NoButtons:
        return &KMessageBox::Content_NoButtons;
    case EditCancelOk:
        return &KMessageBox::Content_Edit_CancelOk;
    case Progress:
        return &KMessageBox::Content_Progress;
    default:
        return nullptr;
    }
}

// The parent of a new popup: the parent widget of the screen container, none without one.
QWidget *popupParent()
{
    // A null result makes the popup a window of its own, the case that show() has to activate.
    ZelCNC *cnc = zelCore();
    if (!cnc || !cnc->cncview)
        return nullptr;
    QWidget *container = cnc->cncview->containerWidget();
    return container ? container->parentWidget() : nullptr;
}

} // namespace

KMessageBox::KMessageBox(const QString *lines, int style, bool showBrowser) : m_style(style)
{
    content = contentOf(style);
    if (!content) {
        qDebug() << "ERROR::KMessageBox::Unknown Style::" << style;
        return;
    }
    const bool newborn = !content->popup;
    if (newborn) {
        // The widgets of a popup that is gone went with it.
        content->popup = new KWidget(popupParent(), false);
        // The filter is the content, not the box, so it is installed once per popup and follows
        // currentBox through each takeover.
        content->popup->installEventFilter(content);
    }
    if (KMessageBox *previous = content->currentBox) {
        // The previous box goes with its connections; the buttons answer this box alone.
        for (QObject *button : {static_cast<QObject *>(content->okButton.data()),
                                static_cast<QObject *>(content->cancelButton.data())})
            if (button)
                QObject::disconnect(button, nullptr, previous, nullptr);
        // The old box lives on until the event loop deletes it. By then currentBox names the new
        // box, so the old destructor leaves it alone. A replaced box emits neither accepted nor
        // rejected.
        previous->deleteLater();
    }
    content->currentBox = this;
    qDebug() << "KMEssageBox::CONSTRUCTOR::" << style << "newborn=" << (newborn ? "true" : "false");

    if (newborn) {
        buildPopup(style, showBrowser);
    } else {
        connectButtons();
        // A reused popup keeps what the last box did to it: setCancelKey may have left the clock's
        // Cancel visible, so it is hidden again here.
        for (KSvgButton *button : {content->cancelButton.data(), content->okButton.data()})
            if (button)
                button->setVisible(style != Progress);
        if (content->browser)
            content->browser->setVisible(showBrowser);
    }
    layout = qobject_cast<QVBoxLayout *>(content->popup->layout());
    if (style == Progress) {
        setFixedSize(300, 200);
        if (content->progress)
            content->progress->setFixedSize(50, 50);
    } else {
        // Comes after buildPopup because it also sizes the label and the field: at 500 both become
        // 480 wide, replacing the field's first width of 380. It also undoes a size the previous
        // box gave the shared popup.
        setFixedSize(500, 250);
    }
    if (content->label) {
        if (lines && !lines->isEmpty()) {
            content->label->setText(*lines);
            content->label->setAlignment(Qt::AlignCenter);
        }
        // Judged by the text the label ends up with, not by `lines`, since a reused label may
        // still hold the previous box's text.
        content->label->setVisible(!content->label->text().isEmpty());
    }
}

// Runs once per popup. The widgets are made children of the popup and go with it, which is why the
// content holds them by guarded pointers only.
void KMessageBox::buildPopup(int style, bool showBrowser)
{
    KWidget *popup = content->popup;
    popup->setStyleSheet(HMIStyle);
    popup->setCentring(true);
    auto *column = new QVBoxLayout(popup);

    content->label = new MessageLabel(popup);
    content->label->setWordWrap(true);
    content->label->setAlignment(Qt::AlignCenter);
    column->addWidget(content->label, 1, Qt::AlignCenter);

    // Made for every style, even when hidden, so that a later box on the same popup can show it.
    content->browser = new QTextBrowser(popup);
    // Stretch 132 against the label's 1 gives a visible browser nearly all the spare height; a
    // hidden one takes no room.
    column->addWidget(content->browser, 132);
    content->browser->setVisible(showBrowser);

    if (style == EditCancelOk) {
        content->lineEdit = new QLineEdit(popup);
        content->lineEdit->setFixedWidth(380);
        column->addWidget(content->lineEdit, 1, Qt::AlignCenter);
        content->lineEdit->setFocus();
    } else if (style == Progress) {
        content->progress = new KSvgDisplay(popup, nullptr);
        content->progress->setRange(0, 11, true);
        content->progress->load(QStringLiteral("clock"), QStringLiteral("glukala*"));
        content->progress->setFixedSize(50, 50);
        column->addWidget(content->progress, 0, Qt::AlignCenter);
        content->progress->setFocus();
    }

    column->addStretch();
    auto *row = new QHBoxLayout;
    column->addLayout(row, 1);
    column->addStretch();

    ZelCNC *cnc = zelCore();
    // The core's button size wins; the fallback, a square, counts only without a core.
    auto button = [&](const char *skin, int fallback) {
        const int w = cnc ? cnc->button_size_x : fallback;
        const int h = cnc ? cnc->button_size_y : fallback;
        auto *b = new KSvgButton(popup, QString::fromLatin1(skin), w);
        b->setFixedSize(w, h);
        // Clicking a button leaves the focus where it was, so Return and Escape still reach the
        // popup's filter and are answered by keyPressEvent.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    // The text-only style matches no branch: both button pointers stay null, so neither a button
    // nor a key ends such a box.
    if (style == CancelOk || style == EditCancelOk) {
        content->cancelButton = button("_cancel", 80);
        row->addWidget(content->cancelButton);
        row->addStretch();
        content->okButton = button("_ok", 80);
        row->addWidget(content->okButton);
        column->addStretch();
    } else if (style == Ok) {
        row->addStretch();
        content->okButton = button("_ok", 40);
        row->addWidget(content->okButton);
        column->addStretch();
    } else if (style == Progress) {
        // Only work that can stop shows it.
        row->addStretch();
        content->cancelButton = button("_cancel", 80);
        // Hidden explicitly, so that showing the popup does not reveal it and Escape stays
        // unhandled until setCancelKey(true).
        content->cancelButton->hide();
        row->addWidget(content->cancelButton);
        row->addStretch();
    }
    connectButtons();
}

void KMessageBox::connectButtons()
{
    // Connected to pressed, not clicked: the box answers as the button goes down, without waiting
    // for the release.
    if (content->cancelButton)
        connect(content->cancelButton, &QAbstractButton::pressed, this, &KMessageBox::reject);
    if (content->okButton)
        connect(content->okButton, &QAbstractButton::pressed, this, &KMessageBox::accept);
}

KMessageBox::~KMessageBox()
{
    if (content && content->currentBox == this)
        content->currentBox = nullptr;
    // The core may still point to this box under three names. Each is cleared only if it names
    // this box, because a newer one may have taken the place.
    if (ZelCNC *cnc = zelCore()) {
        if (cnc->radioBox && static_cast<KMessageBox *>(cnc->radioBox) == this)
            cnc->radioBox = nullptr;
        if (cnc->progressBox == this)
            cnc->progressBox = nullptr;
        if (cnc->messageBox == this)
            cnc->messageBox = nullptr;
    }
}

KWidget *KMessageBox::popup() const
{
    return content ? content->popup.data() : nullptr;
}

void KMessageBox::show()
{
    KWidget *p = popup();
    if (!p)
        return;
    if (ZelCNC *cnc = zelCore())
        cnc->messageBoxShown = true;
    p->show();
    p->raise();
    // A box with a field is there to be typed into: the field takes the focus from whatever
    // had it behind the box (a popup on the main window does not take it by being shown).
    if (content && content->lineEdit) {
        // Keyboard focus needs an active window, so a popup that is its own window is activated
        // first; an embedded one shares the activation of the main window.
        if (p->isWindow())
            p->activateWindow();
        content->lineEdit->setFocus(Qt::PopupFocusReason);
    }
}

// Decides nothing: no signal is emitted and the box stays current, so a later show() brings it
// back.
void KMessageBox::hide()
{
    KWidget *p = popup();
    if (!p)
        return;
    if (ZelCNC *cnc = zelCore())
        cnc->messageBoxShown = false;
    p->hide();
}

bool KMessageBox::isHidden() const
{
    // Not the opposite of isVisible(): a popup that is shown while its parent is hidden answers
    // false to both.
    KWidget *p = popup();
    return !p || p->isHidden();
}

bool KMessageBox::isVisible() const
{
    KWidget *p = popup();
    return p && p->isVisible();
}

void KMessageBox::setMessage(QString text)
{
    if (!content || !content->label)
        return;
    MessageLabel *label = content->label;
    label->setText(text);
    if (text.isEmpty()) {
        label->hide();
        return;
    }
    if (label->isMinimized())
        label->showNormal();
    label->show();
}

void KMessageBox::setFixedSize(int width, int height)
{
    if (!popup())
        return;
    content->popup->setFixedSize(width, height);
    if (content->label)
        content->label->setFixedWidth(width - 20);
    if (content->lineEdit)
        content->lineEdit->setFixedWidth(width - 20);
}

void KMessageBox::incProgress()
{
    // From frame 11 this asks for 12, one past the range set in buildPopup; the wrapping is left
    // to the display.
    if (content && content->progress)
        content->progress->setValue(content->progress->lastValue + 1);
}

void KMessageBox::setCancelKey(bool shown)
{
    // The button's visibility is also the permission for the key: keyPressEvent answers Escape
    // only while Cancel is not hidden.
    if (m_style == Progress && content && content->cancelButton)
        content->cancelButton->setVisible(shown);
}

void KMessageBox::changeFont(QWidget *w, const std::function<void(QFont &)> &change)
{
    if (!w)
        return;
    // Works on a copy of the current font, so the properties that `change` does not touch keep
    // their values.
    QFont f = w->font();
    change(f);
    w->setFont(f);
}

void KMessageBox::setFontSize(int points)
{
    if (content)
        changeFont(content->label, [points](QFont &f) { f.setPointSize(points); });
}

void KMessageBox::setFontFamily(QString family)
{
    if (content)
        changeFont(content->label, [&family](QFont &f) { f.setFamily(family); });
}

void KMessageBox::setTransparent(int alpha)
{
    KWidget *p = Content_Progress.popup;
    if (!p)
        return;
    p->bgAlpha = alpha;
    p->bgColor.setAlpha(alpha);
}

void KMessageBox::keyPressEvent(QKeyEvent *event)
{
    // Also true without content, so the lines below can read content unchecked.
    if (isHidden()) {
        event->ignore();
        return;
    }
    const bool hasOk = content->okButton && !content->okButton->isHidden();
    const bool hasCancel = content->cancelButton && !content->cancelButton->isHidden();
    if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_Escape) {
        // In an OK-only box hasCancel is false, so Escape is ignored and goes on to the popup's
        // parent, while Return accepts.
        event->setAccepted(hasCancel);
        if (hasCancel)
            reject();
        return;
    }
    if (event->type() == QEvent::KeyPress &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->setAccepted(hasOk);
        if (hasOk)
            accept();
        return;
    }
    // A box with buttons swallows other keys, so they do not reach the widgets behind it; a
    // text-only box lets them through.
    event->setAccepted(hasOk || hasCancel);
}

bool KMessageBox::closePopup()
{
    if (!content)
        return false;
    if (ZelCNC *cnc = zelCore())
        cnc->messageBoxShown = false;
    // Hidden before any signal goes out: a slot may open a new box of the same style on this
    // popup, and hiding afterwards would take that box off the screen.
    if (content->popup)
        content->popup->hide();
    return true;
}

void KMessageBox::accept()
{
    if (!closePopup())
        return;
    // Directly connected slots of acceptedFirst() have finished before those of accepted() start.
    emit acceptedFirst();
    emit accepted();
    finish();
}

void KMessageBox::reject()
{
    if (!closePopup())
        return;
    emit closed();
    emit rejected(content->popup);
    // Only the connections to this box are cut, so a box that a slot has just opened on the same
    // popup keeps its buttons.
    for (QObject *button : {static_cast<QObject *>(content->okButton.data()),
                            static_cast<QObject *>(content->cancelButton.data())})
        if (button)
            QObject::disconnect(button, nullptr, this, nullptr);
    finish();
}

void KMessageBox::finish()
{
    // Drops destroyed() along with the box's own signals, so listeners to it are not told of the
    // deletion.
    disconnect(this, nullptr, nullptr, nullptr);
    // A slot may already have made another box current; that one must stay. Its constructor has
    // then scheduled this deletion too, and asking twice does no harm.
    if (content->currentBox == this)
        content->currentBox = nullptr;
    deleteLater();
}

// Resets pointers only: existing popups are neither hidden nor deleted here, but they lose the key
// filter.
void clearMessageBoxContent()
{
    for (KMessageBoxContent *content :
         {&KMessageBox::Content_Ok, &KMessageBox::Content_CancelOk,
          &KMessageBox::Content_Edit_CancelOk, &KMessageBox::Content_NoButtons,
          &KMessageBox::Content_Progress})
        content->clear();
}
