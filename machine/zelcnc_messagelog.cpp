// The operator messages' share of the core object: the message log file and the line that
// feeds the log views.
#include <machine/zelcnc.h>

#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

void ZelCNC::zelmessage(const QString &line)
{
    appendDebug(line);
    emit messageEvent(line);
}

bool ZelCNC::debugLogNameAllowed(const QString &name)
{
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) ||
        QDir::isAbsolutePath(name))
        return false;
    const QStringList parts = name.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    return !parts.contains(QStringLiteral(".."));
}

void ZelCNC::appendDebug(const QString &text)
{
    if (!debug_log_file.isEmpty() && debug_log_enabled && !debugLogNameAllowed(debug_log_file)) {
        qDebug().noquote() << "appendDebug:: Refused file name:" << debug_log_file;
    } else if (!debug_log_file.isEmpty() && debug_log_enabled) {
        QDir home = QDir::home();
        home.mkpath(QStringLiteral("zelCNC"));
        const QString path = home.filePath(QStringLiteral("zelCNC/") + debug_log_file);
        QFile file(path);
        if (file.open(QIODevice::Append | QIODevice::Text))
            file.write((text + QLatin1Char('\n')).toUtf8());
        else
            qDebug().noquote() << "appendDebug:: Error opening file:" << path;
    }
    // The screens are touched on the GUI thread only.
    if (QThread::currentThread() != thread())
        return;
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
        dialogs->appendDebug(text);
}
