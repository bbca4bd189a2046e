// The application as a whole as screen actions reach it: quitting, the screen container's
// close and geometry, the title, the message lists, the zoom centre, the overlay messages of
// the 2D program view, the search-position dialog, the scope panel and the lathe form of the
// 3D program view.
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <machine/zelscreensbase.h>
#include <machine/zelviewsbase.h>

#include <QCoreApplication>
#include <QDebug>

QString Version_GL;
QString Version_GLSL;

// Overlay messages of the screen items take numbers above the view's own.
static const int ScreenMessageBase = 128;
// The 3D program view takes the lathe form this long after it was asked, and is asked again
// at this pace until it exists.
static const int LatheDelayMs = 500;

static void forward(ZelViewCommand command)
{
    if (ZelViewsBase *views = zelGuiNeighbours().views)
        views->viewCommand(command);
}

void ZelCNC::closeApp()
{
    closeApp(QString());
}

void ZelCNC::closeApp(const QString &msg)
{
    const QString text = msg.isEmpty() ? tr("Close CNC Control application. Are you sure?") : msg;
    confirmThen(text, &ZelCNC::closeAppConfirmed, 0, 0);
}

void ZelCNC::closeAppConfirmed()
{
    appQuit();
}

void ZelCNC::appQuit()
{
    if (quitApplication)
        quitApplication();
    else
        QCoreApplication::quit();
}

void ZelCNC::shutDown()
{
    forward(ZelViewCommand::ShutDown);
}

void ZelCNC::appMinimize()
{
    emit signalAppMinimize();
}

void ZelCNC::changeScreen()
{
    emit signalResizeScreen();
}

void ZelCNC::moveScreen()
{
    emit signalMoveScreen();
}

QString ZelCNC::getTitle()
{
    QString edited;
    ZelViewsBase *views = zelGuiNeighbours().views;
    if (views && views->editorShown(&edited))
        return QStringLiteral("[EDIT] [") + edited + QLatin1Char(']');
    return QLatin1Char('[') + filenameOperate() + QLatin1Char(']');
}

int ZelCNC::getWindowPosX() const
{
    ZelScreensBase *screens = zelGuiNeighbours().screens;
    return screens ? screens->windowPosX() : 0;
}

int ZelCNC::getWindowPosY() const
{
    ZelScreensBase *screens = zelGuiNeighbours().screens;
    return screens ? screens->windowPosY() : 0;
}

void ZelCNC::logClear()
{
    forward(ZelViewCommand::LogClear);
}

void ZelCNC::appendGLInfo()
{
    qDebug().noquote() << "GL_VERSION:" << Version_GL << Version_GLSL;
}

void ZelCNC::changeZoomCenter()
{
    if (zoomCenterFlag == 1) {
        zoomCenterFlag = 0;
        kmessage(tr("Zoom around \"Screen Center\" position"), 0);
    } else {
        zoomCenterFlag = 1;
        kmessage(tr("Zoom around Current Torch position"), 0);
    }
}

void ZelCNC::setScreenMessage(int id, const QString &text)
{
    if (ZelViewsBase *views = zelGuiNeighbours().views)
        views->appendSmessage(id + ScreenMessageBase, text);
}

void ZelCNC::clearScreenMessage(int id)
{
    if (ZelViewsBase *views = zelGuiNeighbours().views)
        views->removeSmessage(id + ScreenMessageBase);
}

void ZelCNC::openSearchNCPosition()
{
    forward(ZelViewCommand::OpenSearchNCPosition);
}

void ZelCNC::showECATScopeView()
{
    forward(ZelViewCommand::ShowECATScope);
}

void ZelCNC::hideECATScopeView()
{
    forward(ZelViewCommand::HideECATScope);
}

bool ZelCNC::isModelRendering() const
{
    ZelViewsBase *views = zelGuiNeighbours().views;
    return views && views->isModelRendering();
}

void ZelCNC::setLatheVisualisation(bool on)
{
    latheVisualisation = on;
    // Connected on first use, when it becomes single-shot.
    if (!m_latheTimer.isSingleShot()) {
        m_latheTimer.setSingleShot(true);
        connect(&m_latheTimer, &QTimer::timeout, this, &ZelCNC::updateLatheVisualisation);
    }
    m_latheTimer.start(LatheDelayMs);
}

void ZelCNC::updateLatheVisualisation()
{
    ZelViewsBase *views = zelGuiNeighbours().views;
    if (!views || !views->hasModelView()) {
        m_latheTimer.start(LatheDelayMs);
        return;
    }
    views->setLatheVisualisation(latheVisualisation);
}

void ZelCNC::saveUID() {}

void ZelCNC::profile2ftp()
{
    qDebug().noquote() << QStringLiteral("ZelCNC::profile2ftp()");
}

void ZelCNC::checkZoomEvent() {}
