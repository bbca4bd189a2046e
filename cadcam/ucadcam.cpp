#include <cadcam/ucadcam.h>

#include <cad/cadarea.h>
#include <cad/cadarear.h>
#include <cad/cadimage.h>
#include <cadcam/ucad.h>
#include <cadcam/ucam.h>
#include <screen/kscreenmessages.h>

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QFileDialog>
#include <QHideEvent>
#include <QGuiApplication>
#include <QScreen>

UCADCAM::UCADCAM(QWidget *parent, KXmlItem *item_)
    : ZelItemsWidget(parent, QStringLiteral("UCADCAM-KProject"))
{
    item = item_;
    baseWidth = 1366;
    baseHeight = 738;
    setBgColor(QStringLiteral("#323232"));

    const auto place = [this](ZelItemsWidget *page) {
        page->setBgColor(QStringLiteral("#323232"));
        page->baseWidth = 1366;
        page->baseHeight = 738;
        putFlexWidget(page, 0, 0, 1366, 738, false);
    };
    cadPage = new UCAD(this, item_, false);
    place(cadPage);
    camPage = new UCAM(this, item_);
    place(camPage);
    imagePage = new CADImage(this, item_);
    place(imagePage);
    messageBox = new KScreenMessages(this);

    connect(imagePage, &CADImage::hideCADImage, this, &UCADCAM::showUCAD);
    connect(imagePage, &CADImage::addImageToProject, this, &UCADCAM::importCADImage);
    connect(cadPage, &UCAD::hideUCAD, this, &UCADCAM::showUCAM);
    connect(cadPage, &UCAD::addCADToProject, camPage, &UCAM::addCADToProject);

    if (parent)
        parent->installEventFilter(this);
    fitToParent();
}

QString UCADCAM::generatePlasmaProject()
{
    return camPage->generatePlasmaProject();
}

void UCADCAM::switchTo(ZelItemsWidget *shown, ZelItemsWidget *hidden1, ZelItemsWidget *hidden2)
{
    for (ZelItemsWidget *page : {hidden1, hidden2}) {
        page->hideX();
        page->setVisible(false);
    }
    shown->showX();
    shown->setVisible(true);
}

void UCADCAM::showUCAD()
{
    qDebug() << "UCADCAM::showUCAD()";
    switchTo(cadPage, camPage, imagePage);
}

void UCADCAM::showUCADImage()
{
    qDebug() << "UCADCAM::showUCADImage()";
    switchTo(imagePage, camPage, cadPage);
}

void UCADCAM::showUCAM()
{
    qDebug() << "UCADCAM::showUCAM()";
    if (!camPage->isHidden())
        return;
    switchTo(camPage, cadPage, imagePage);
}

void UCADCAM::importCADImage()
{
    QList<KEntityPolyline *> traced = imagePage->previewArea->cadArea->polylines;
    cadPage->cadAreaR->cadArea->importList(&traced);
}

void UCADCAM::showEvent(QShowEvent *)
{
    // The panel's own show handling (show list, bound button) is not this screen's.
    setFocusPolicy(Qt::StrongFocus);
    switchTo(camPage, cadPage, imagePage);
}

void UCADCAM::hideEvent(QHideEvent *event)
{
    ZelItemsWidget::hideEvent(event);
    // A minimised window hides nothing of the screen.
    if (event->spontaneous())
        return;
    // The keyboard was on the screen's pages (the canvas takes it); hidden, they leave it to
    // nobody, and the keys of the screen beneath (F3, Shift+F3 of the work screen) would reach
    // only the window. It goes back to the screen the user returns to.
    QWidget *focus = QApplication::focusWidget();
    QWidget *beneath = parentWidget();
    if (beneath && beneath->isVisible() && (!focus || focus == this || isAncestorOf(focus)))
        beneath->setFocus(Qt::OtherFocusReason);
    // Non-modal windows of their own: left open they would stand over the work screen and
    // fill a screen nobody sees. Each page's rejected slot forgets and deletes its dialog.
    for (QFileDialog *dialog : findChildren<QFileDialog *>()) {
        if (dialog->isVisible())
            dialog->reject();
    }
}

void UCADCAM::fitToParent()
{
    QSize size;
    if (QWidget *parent = parentWidget())
        size = parent->size();
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        size = screen->size();
    if (parentWidget() && pos() != QPoint(0, 0))
        move(0, 0);
    if (size.isValid() && (minimumSize() != size || maximumSize() != size))
        setFixedSize(size);
}

void UCADCAM::resizeEvent(QResizeEvent *event)
{
    fitToParent();
    ZelItemsWidget::resizeEvent(event);
}

bool UCADCAM::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        fitToParent();
    return ZelItemsWidget::eventFilter(watched, event);
}
