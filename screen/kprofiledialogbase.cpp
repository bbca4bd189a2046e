/*
 * Creates the dialogs through the registered view makers and finds their interface by run-time
 * type.
 */
#include <screen/kprofiledialogbase.h>

#include <screen/kwidget.h>
#include <screen/zelviewfactories.h>

#include <QDebug>
#include <QXmlStreamAttributes>

const char *const KProfileDialogBase::RestartBoxName = "KRestartBox";
const char *const KProfileDialogBase::ArcSaveName = "KProfileArcSave";
const char *const KProfileDialogBase::ArcLoadName = "KProfileArcLoad";

KWidget *KProfileDialogBase::make(const char *name, QWidget *parent)
{
    QXmlStreamAttributes none;
    QWidget *made = ZelViewFactories::make(QLatin1String(name), parent, none, nullptr);
    auto *popup = qobject_cast<KWidget *>(made);
    if (!popup || !of(popup)) {
        qDebug() << "KProfileDialogBase::make(): no dialog maker for" << name;
        delete made;
        return nullptr;
    }
    return popup;
}

// A cross-cast: KWidget and KProfileDialogBase are unrelated and meet only in the dialog's own
// class, so a static cast would not compile.
KProfileDialogBase *KProfileDialogBase::of(QWidget *popup)
{
    return dynamic_cast<KProfileDialogBase *>(popup);
}
