/*
 * Puts a popup through its life: entry on the core object's modal stack, placing, keys, painting
 * and the two ways it ends. Construction, accept(), reject() and destruction each look the core
 * object up anew and skip its part when there is none. accept() and reject() write m_result before
 * their signals go out, so a receiver can read it. Painting needs the core object, whose HMI style
 * picks the styled or the plain look.
 */
#include <screen/kwidget.h>

#include <machine/zelcnc.h>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

KWidget::KWidget(QWidget *parent, bool modal) : QWidget(parent), m_modal(modal)
{
    setAutoFillBackground(true);
    QFont f = font();
    f.setWeight(50);
    f.setPixelSize(12);
    f.setFamily(QStringLiteral("sans-serif"));
    setFont(f);
    if (ZelCNC *cnc = zelCore(); cnc && m_modal) {
        connect(this, &KWidget::rejected, cnc, &ZelCNC::kwidget_rejected);
        connect(this, &KWidget::accepted, cnc, &ZelCNC::kwidget_accepted);
        cnc->addModal(this);
    }
    setFocusPolicy(Qt::NoFocus);
}

// Covers a popup destroyed without accept() or reject(), which would otherwise stay on the modal
// stack.
KWidget::~KWidget()
{
    if (ZelCNC *cnc = zelCore(); cnc && m_modal)
        cnc->deleteModal(this);
}

// The popup leaves the screen and the modal stack before the first signal, so a slot that opens
// another popup does not find this one on top. It is hidden, not deleted here.
void KWidget::accept()
{
    hide();
    if (ZelCNC *cnc = zelCore(); cnc && m_modal)
        cnc->removeModal(this);
    m_result = 1;
    emit acceptedFirst();
    closeHandler();
    emit accepted();
    if (windowModality() == Qt::NonModal && parentWidget())
        parentWidget()->setFocus(Qt::OtherFocusReason);
}

void KWidget::reject()
{
    if (ZelCNC *cnc = zelCore()) {
        // closed() is emitted below, once.
        m_rejecting = true;
        close();
        m_rejecting = false;
        if (m_modal)
            cnc->removeModal(this);
    }
    m_result = -1;
    emit closed();
    emit rejected(this);
    if (windowModality() == Qt::NonModal) {
        if (parentWidget())
            parentWidget()->setFocus(Qt::OtherFocusReason);
        // Deferred, because reject() can run inside this popup's own keyPressEvent(), which goes
        // on after it returns.
        deleteLater();
    }
}

void KWidget::move2center()
{
    QSize area;
    if (QWidget *owner = parentWidget()) {
        area = owner->size();
    } else {
        QScreen *where = QGuiApplication::primaryScreen();
        if (!where)
            return;
        area = where->geometry().size();
    }
    // A popup of 300 x 200 in a parent of 800 x 600 goes to 250, 200; with another on top of a
    // stack of two, to 256, 206.
    int x = (area.width() - width()) / 2;
    int y = (area.height() - height()) / 2;
    if (ZelCNC *cnc = zelCore()) {
        KWidget *top = cnc->modal();
        if (top && top != this) {
            const int shift = 3 * int(cnc->modalPopups.size());
            x += shift;
            y += shift;
        }
    }
    move(x, y);
}

void KWidget::keyPressEvent(QKeyEvent *event)
{
    if (isHidden()) {
        // Ignoring the event lets Qt offer the key to the parent widget.
        event->ignore();
        return;
    }
    if (event->type() == QEvent::KeyPress) {
        switch (event->key()) {
        case Qt::Key_Escape:
            reject();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            accept();
            break;
        default:
            break;
        }
    }
    // Keys without a case above are accepted too, so they stop at the popup.
    event->accept();
}

void KWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_centring)
        move2center();
    else if (fixedX >= 0 && fixedY >= 0)
        move(fixedX, fixedY);
}

void KWidget::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Reports a close that did not come through reject(); m_result keeps its value then.
    if (event->isAccepted() && !m_rejecting)
        emit closed();
}

void KWidget::paintEvent(QPaintEvent *event)
{
    event->accept();
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    const int w = width();
    const int h = height();
    QPainter painter(this);
    if (cnc->hmiStyle() != 0) {
        // A skin whose file was missing has no document: the fill stands in for it.
        if (styleSkin && styleSkin->isValid()) {
            styleSkin->render(&painter, QRectF(0, 0, w, h));
            return;
        }
        if (w < 1 || h < 1)
            return;
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.fillRect(rect(), ownColor ? bgColor : palette().color(backgroundRole()));
        if (!frame)
            return;
        painter.setPen(QPen(Qt::white, 2));
        painter.drawLine(6, 1, w - 6, 1);
        painter.drawLine(6, h - 1, w - 6, h - 1);
        painter.drawLine(1, 6, 1, h - 6);
        painter.drawLine(w - 1, 6, w - 1, h - 6);
        // drawArc() counts sixteenths of a degree, so 90 * 16 is a quarter turn. The 12-pixel
        // boxes give a radius of 6, where the straight lines stop.
        painter.drawArc(QRect(w - 13, 1, 12, 12), 0, 90 * 16);
        painter.drawArc(QRect(w - 13, h - 13, 12, 12), 0, -90 * 16);
        painter.drawArc(QRect(1, 1, 12, 12), 90 * 16, 90 * 16);
        painter.drawArc(QRect(1, h - 13, 12, 12), 180 * 16, 90 * 16);
        return;
    }
    if (plainSkin && plainSkin->isValid()) {
        plainSkin->render(&painter, QRectF(0, 0, w + 1, h + 1));
    } else if (ownColor) {
        painter.fillRect(rect(), bgColor);
    } else {
        QColor fill = palette().color(backgroundRole());
        if (bgAlpha != 0)
            fill.setAlpha(bgAlpha);
        painter.fillRect(rect(), fill);
    }
    // The three nested frames go over a skin as well as over a fill, unlike the styled look, where
    // a skin ends the painting.
    auto bevel = [&](const char *colour, int d) {
        painter.setPen(QPen(QColor(colour), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawLine(d, d, d, h - d);
        painter.drawLine(d, d, w - d, d);
        painter.drawLine(d, h - d, w - d, h - d);
        painter.drawLine(w - d, d, w - d, h - d);
    };
    bevel("white", 0);
    bevel("darkgray", 1);
    bevel("gray", 2);
}
