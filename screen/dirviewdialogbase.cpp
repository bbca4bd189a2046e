/*
 * Creates the two file dialogs by registered name, so that callers need neither class. The
 * constructor arguments travel as text attributes to the maker, and the result passes through one
 * check before it is handed out, so a non-null pointer from either make function also gives a
 * non-null interface from of().
 */
#include <screen/dirviewdialogbase.h>
#include <screen/kwidget.h>
#include <screen/zelviewfactories.h>

#include <QDebug>
#include <QXmlStreamAttributes>

const char *const DirViewDialogBase::FileOpenDialogName = "FileOpenDialog";
const char *const DirViewDialogBase::DirViewDialogName = "DirViewDialog";
const char *const DirViewDialogBase::StartAttribute = "start";
const char *const DirViewDialogBase::DialogAttribute = "dialog";
const char *const DirViewDialogBase::ModeAttribute = "mode";
const char *const DirViewDialogBase::FlagAttribute = "flag";

static QString flagText(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// The widget made by the maker of `name`, kept only when it is a popup with the interface.
static QWidget *makeChecked(const char *name, QWidget *parent, QXmlStreamAttributes &attributes)
{
    QWidget *made = ZelViewFactories::make(QLatin1String(name), parent, attributes, nullptr);
    if (made && !DirViewDialogBase::of(made)) {
        qDebug() << "DirViewDialogBase: the maker of" << name << "made no file dialog";
        // The caller receives only null and could not free the rejected widget, so it is deleted
        // here.
        delete made;
        return nullptr;
    }
    return made;
}

QWidget *DirViewDialogBase::makeFileOpenDialog(const QString &start, QWidget *parent, bool dialog)
{
    QXmlStreamAttributes attributes;
    attributes.append(QLatin1String(StartAttribute), start);
    attributes.append(QLatin1String(DialogAttribute), flagText(dialog));
    return makeChecked(FileOpenDialogName, parent, attributes);
}

QWidget *DirViewDialogBase::makeDirViewDialog(int mode, QWidget *parent, bool flag)
{
    QXmlStreamAttributes attributes;
    attributes.append(QLatin1String(ModeAttribute), QString::number(mode));
    attributes.append(QLatin1String(FlagAttribute), flagText(flag));
    return makeChecked(DirViewDialogName, parent, attributes);
}

DirViewDialogBase *DirViewDialogBase::of(QWidget *popup)
{
    // The interface is no QObject, so qobject_cast cannot find it; dynamic_cast crosses from the
    // widget to its other base class. A null popup fails the first cast and gives null.
    return qobject_cast<KWidget *>(popup) ? dynamic_cast<DirViewDialogBase *>(popup) : nullptr;
}
