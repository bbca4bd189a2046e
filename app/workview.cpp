#include <app/workview.h>

#include <cam/gui/dxfimportdialog.h>
#include <cam/gui/fileopendialog.h>
#include <cam/gui/kimage2laser.h>
#include <cam/gui/sflipdialog.h>
#include <cam/gui/srowcolumnnesting.h>
#include <cadcam/ucadcam.h>
#include <core/kxmlitem.h>
#include <machine/interface_state_t.h>
#include <machine/zelcnc.h>
#include <screen/kqwertydialog.h>
#include <screen/messagespopup.h>
#include <screen/messagewidget.h>
#include <screen/modelwidgetbase.h>
#include <screen/ncviewbase.h>
#include <screen/progresswidget.h>
#include <screen/splitview.h>
#include <screen/zelitemswidget.h>
#include <tube/cad3d.h>
#include <tube/view3d.h>
#include <views/modelwidget.h>
#include <views/nclistview.h>

#include <machine/zelglobals.h>

#include <QDebug>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>

int WorkView::screenshotCounter = 0;

namespace
{

// The repeat of the screenshot series, ms.
const int ScreenshotMs = 500;
// The line list's narrowest width, pixels.
const int LineListMinWidth = 240;
// The messages popup of a resize: its margin left and right, its height, and its gap above
// the bottom edge; the gap of a placement.
const int PopupMargin = 30;
const int PopupHeight = 200;
const int PopupResizeGap = 230;
const int PopupPlaceGap = 200;

} // namespace

WorkView::WorkView(QWidget *parent) : QWidget(parent)
{
    // The profile's style sheet gives the page its background.
    setAttribute(Qt::WA_StyledBackground);
    // The tube 3D view clears the global when it goes, so a new page never finds a stale one;
    // the quick-tab and diagnose pages, built while the work layout's tube view lives, leave it.
    setFocusPolicy(Qt::NoFocus);
    if (gp.cursorMode == 0)
        setCursor(Qt::BlankCursor);
    m_screenshotTimer = new QTimer;
    m_screenshotTimer->setInterval(ScreenshotMs);
    connect(m_screenshotTimer, &QTimer::timeout, this, &WorkView::savePicture);
}

WorkView::~WorkView()
{
    m_screenshotTimer->stop();
    delete m_screenshotTimer;
    delete preview.data();
    // Before its layout item, which the panel reads to the end (its hide included).
    delete rowColumnPanel.data();
}

NCViewBase *WorkView::ncView() const
{
    return dynamic_cast<NCViewBase *>(twoDView.data());
}

ModelWidgetBase *WorkView::modelView()
{
    return dynamic_cast<ModelWidgetBase *>(preview.data());
}

QWidget *WorkView::jobProgress()
{
    return progressView.data();
}

QWidget *WorkView::newModelWidget(QWidget *parent)
{
    return new ModelWidget(parent, 1);
}

void WorkView::positionChanged(ZelXPoint p, uint32_t driveCode, int work)
{
    ZelCNC *cnc = zelCore();
    if (cnc && cnc->disable_cursor)
        return;
    // Every view that draws the tool follows it, the 2D view at its own limited rate; a view
    // that is hidden keeps the position, so that it is right when it is shown.
    if (NCViewBase *view = ncView())
        view->updatePosition(p, driveCode, work);
    if (View3d)
        View3d->updatePosition(p, driveCode, work);
    if (ModelWidgetBase *model = modelView())
        model->setCurrentPoint(p);
}

void WorkView::slotProgramStopped()
{
    if (!zelcnc)
        return;
    ZelXPoint point = zelcnc->programStop();
    if (zelcnc->machineType() == 1 && zelcnc->latheXDiameter())
        point.x /= 2;
    if (NCViewBase *view = ncView())
        view->moveMarker(0, point);
    if (ModelWidgetBase *model = modelView())
        model->setCurrentProgramPoint(point);
}

void WorkView::resetState()
{
    if (NCViewBase *view = ncView())
        view->resetTrace();
    if (lineList && zelcnc && zelcnc->currentNCLine() == 0)
        lineList->selectLine(0);
}

void WorkView::fixFirstRapid()
{
    if (NCViewBase *view = ncView()) {
        view->fixFirstG0();
        view->makeScene(false);
    }
}

void WorkView::updateCutLineNumber(int numNC, int srcLine)
{
    if (NCViewBase *view = ncView())
        view->updateCutLineNumber(numNC, srcLine);
}

void WorkView::WorkOffsetChanged()
{
    if (ModelWidgetBase *model = modelView())
        model->WorkOffsetChanged();
}

void WorkView::moveMarker(int n, const ZelXPoint &p)
{
    if (NCViewBase *view = ncView())
        view->moveMarker(n, p);
}

void WorkView::setViewWorkOffset(double x, double y)
{
    if (NCViewBase *view = ncView())
        view->setViewWorkOffset(x, y);
}

void WorkView::updateView()
{
    if (twoDView)
        twoDView->update();
}

void WorkView::setViewXY()
{
    if (auto *model = qobject_cast<ModelWidget *>(preview.data()))
        model->SetViewXY();
    if (View3d)
        View3d->animateTopXY();
}

void WorkView::setViewXZ()
{
    if (auto *model = qobject_cast<ModelWidget *>(preview.data()))
        model->SetViewXZ();
    if (View3d)
        View3d->animateTopXZ();
}

void WorkView::setViewYZ()
{
    if (auto *model = qobject_cast<ModelWidget *>(preview.data()))
        model->SetViewYZ();
    if (View3d)
        View3d->animateTopYZ();
}

void WorkView::setViewISO()
{
    if (auto *model = qobject_cast<ModelWidget *>(preview.data())) {
        if (model->latheMode)
            model->SetViewISOLathe();
        else
            model->SetViewISO();
    }
    if (View3d)
        View3d->animateRightISO();
}

bool WorkView::hasMessageList() const
{
    return logView;
}

void WorkView::clearMessageList()
{
    if (logView)
        logView->clearList();
}

bool WorkView::pendantWidgetHidden() const
{
    return !PendantWidget || !PendantWidget->isVisible();
}

void WorkView::setCentralShown(bool shown)
{
    if (centralName.isEmpty())
        return;
    for (ZelItemsWidget *panel : qAsConst(ZelItemsWidget::zelwidgets)) {
        if (panel->name == centralName)
            panel->setVisible(shown);
    }
}

void WorkView::hideCentral()
{
    setCentralShown(false);
}

void WorkView::showCentral()
{
    setCentralShown(true);
}

void WorkView::appendMessagesView()
{
    delete messagesPopup.data();
    messagesPopup = new MessagesPopup(this);
    connect(messagesPopup.data(), &MessagesPopup::arrangePopupMessages, this,
            &WorkView::moveMessagesView);
}

void WorkView::moveMessagesView()
{
    MessagesPopup *popup = messagesPopup.data();
    if (!popup || !popup->isVisible())
        return;
    const int w = width();
    const int h = height();
    int x = 0;
    if (popup->width() <= w + 1) {
        // Integer division truncates toward zero: one pixel too wide is x = 0.
        x = (w - popup->width()) / 2;
    } else {
        popup->setFixedWidth(w);
    }
    int y = h - popup->height() - PopupPlaceGap;
    if (y < 0) {
        popup->setFixedHeight(h);
        y = 0;
    }
    popup->move(x, y);
}

void WorkView::savePicture()
{
    const QPixmap picture = window()->grab();
    const int number = screenshotCounter++;
    const QString name = QString::asprintf("wj-controls-screenshot-%03d.png", number);
    if (!picture.save(name, "PNG"))
        qDebug() << "WorkView::savePicture(): cannot save" << name;
}

void WorkView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    if (lineList)
        lineList->setMinimumWidth(LineListMinWidth);
    if (messagesPopup) {
        messagesPopup->setFixedWidth(w - 2 * PopupMargin);
        messagesPopup->setFixedHeight(PopupHeight);
        messagesPopup->move(PopupMargin, h - messagesPopup->height() - PopupResizeGap);
    }
    // The CAD/CAM screen keeps itself to its parent's size (UCADCAM). These two cover the work
    // screen: at its corner when they are its children, at its place in a parent they share.
    for (QWidget *screen : std::initializer_list<QWidget *>{cad3dScreen.data(), rowColumnPanel.data()}) {
        if (!screen)
            continue;
        screen->move(screen->parentWidget() == this ? QPoint(0, 0) : pos());
        screen->setFixedSize(size());
    }
    for (const QPointer<QWidget> &split : qAsConst(splitViews)) {
        if (!split)
            continue;
        split->hide();
        split->show();
    }
    if (!centralName.isEmpty()) {
        for (ZelItemsWidget *panel : qAsConst(ZelItemsWidget::zelwidgets)) {
            if (panel->name != centralName)
                continue;
            panel->setFixedSize(size());
            panel->showFlex();
        }
    }
    if (View3d)
        View3d->adjustSelf();
}

void WorkView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (View3d)
        View3d->adjustSelf();
}

void WorkView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (ZelCNC *cnc = zelCore()) {
        cnc->sendPLCFunctions();
        cnc->sendHControlSpeed();
        cnc->thcConfigure();
    }
}

void WorkView::mousePressEvent(QMouseEvent *event)
{
    // Presses on the page's own background stop here.
    event->accept();
}
