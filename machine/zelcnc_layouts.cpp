// The screen layouts of the core object: where the layout of the profile is found, and the hand
// over of each file to the installed screens, which build the pages and the screen document.
#include <machine/zelcnc.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <machine/zelscreensbase.h>
#include <machine/zelviewsbase.h>

#include <core/kglobal.h>
#include <core/kmessage.h>
#include <core/xmltext.h>

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QXmlStreamReader>

// A variables file under this size is taken for damaged.
static constexpr qint64 LeastVariablesBytes = 10000;
// A "cnc-screen.xml" under this size is reported as not customised (it is read all the same).
static constexpr qint64 LeastScreenBytes = 1000;

// Stands the reader on the root element; logs the reader's error when there is none.
static bool readRoot(QXmlStreamReader &reader)
{
    if (reader.readNextStartElement())
        return true;
    qDebug() << "xml Error=" << reader.error() << reader.errorString();
    return false;
}

// The layout file as the parser sees it. Only plain layout files exist: they pass unchanged.
static QByteArray decipher(const QByteArray &bytes)
{
    return bytes;
}

// A layout file whose reader stopped on an error has lost what follows: the operator learns
// which file and line.
static void reportLayoutError(const QXmlStreamReader &reader, const QString &path)
{
    if (!reader.hasError())
        return;
    kmessage(QObject::tr("Error in the screen layout %1, line %2: %3")
                 .arg(path)
                 .arg(reader.lineNumber())
                 .arg(reader.errorString()),
             1);
}

void ZelCNC::loadXmlLayouts()
{
    const QString dir = profileDir();

    QString config = dir + QStringLiteral("/cnc-config.xml");
    if (!QFile::exists(config))
        config.prepend(QStringLiteral(":/"));
    bool found = false;
    {
        QFile file(config);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QXmlStreamReader reader(&file);
            if (readRoot(reader))
                found = parseScreenLayout(reader, false);
            if (found)
                reportLayoutError(reader, config);
        } else {
            qDebug() << "ZelCNC:Error opening file:" << config;
        }
    }
    if (found)
        return;

    const QString variables = QStringLiteral("/cnc-variables.xml");
    if (!tryXml(variables, found) && !tryXml(variables + QStringLiteral(".bk0"), found) &&
        !tryXml(variables + QStringLiteral(".bk1"), found))
        tryXml(variables + QStringLiteral(".bk2"), found);
    if (found)
        return;

    QString screen = dir + QStringLiteral("/cnc-screen.xml");
    const QFileInfo info(screen);
    qDebug() << "Custom-Size=" << info.size();
    if (!info.exists() || info.size() < LeastScreenBytes)
        qDebug() << "CustomScreen Not Exists:" << screen;
    if (!info.exists())
        screen.prepend(QStringLiteral(":/"));
    QFile file(screen);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "ZelCNC:Error opening file:" << screen;
        return;
    }
    QXmlStreamReader reader(xmlWithLatin1Fallback(decipher(file.readAll()), screen));
    if (readRoot(reader))
        parseScreenLayout(reader, false);
    reportLayoutError(reader, screen);
}

bool ZelCNC::tryXml(const QString &fileName, bool &found)
{
    const QString path = kglobal.profileFolder(kglobal.currentProfile) + fileName;
    const QFileInfo info(path);
    if (!info.exists() || info.size() < LeastVariablesBytes)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QXmlStreamReader reader(&file);
    if (!readRoot(reader))
        return false;
    // The parse starts at the root's first child.
    if (reader.readNextStartElement())
        found = parseScreenLayout(reader, false);
    if (found)
        reportLayoutError(reader, path);
    return true;
}

bool ZelCNC::parseScreenLayout(QXmlStreamReader &reader, bool included)
{
    ZelScreensBase *screens = zelGuiNeighbours().screens;
    if (!screens)
        return false;
    // The configuration writer copies the screen document under this lock.
    QMutexLocker lock(m_registry.documentLock());
    const bool found = screens->parseScreenLayout(reader, included, m_registry.screenDocument());
    // The loader above reports its own files; an included one is reported here.
    if (included)
        if (const QFile *file = qobject_cast<const QFile *>(reader.device()))
            reportLayoutError(reader, file->fileName());
    return found;
}

int ZelCNC::getWindowWidth() const
{
    ZelScreensBase *screens = zelGuiNeighbours().screens;
    return screens ? screens->windowWidth() : 0;
}

int ZelCNC::getWindowHeight() const
{
    ZelScreensBase *screens = zelGuiNeighbours().screens;
    return screens ? screens->windowHeight() : 0;
}

// The panels and the value labels belong to the screens; the calling widget is not needed to
// find a panel by name.
void ZelCNC::toggleZelWidget(const QString &name, QWidget *caller)
{
    Q_UNUSED(caller);
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
        dialogs->toggleZelWidget(name);
}

void ZelCNC::showZelWidget(const QString &name, QWidget *caller)
{
    Q_UNUSED(caller);
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
        dialogs->showZelWidget(name);
}

void ZelCNC::hideZelWidget(const QString &name, QWidget *caller)
{
    Q_UNUSED(caller);
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
        dialogs->hideZelWidget(name);
}

void ZelCNC::editThis(const QString &name)
{
    if (ZelViewsBase *views = zelGuiNeighbours().views)
        views->editThis(name);
}

void ZelCNC::showPopup(const QString &name)
{
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
        dialogs->showPopup(name);
}

void ZelCNC::togglePopup(const QString &name, QWidget *caller)
{
    qDebug() << "ZelCNC::togglePopup(const QString & name)" << name;
    if (!caller)
        return;
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
        dialogs->togglePopup(name, caller);
}

void ZelCNC::slotShowUser()
{
    slotShowUser(QString());
}

void ZelCNC::slotShowUser(const QString &name)
{
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
        dialogs->showUser(name);
}

// Only a named user screen toggles: the one without a name has no page to toggle with.
void ZelCNC::toggleUser() {}

void ZelCNC::toggleUser(const QString &name)
{
    if (name.isEmpty())
        return;
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
        dialogs->toggleUser(name);
}
