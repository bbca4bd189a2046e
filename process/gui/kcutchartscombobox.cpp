#include <process/gui/kcutchartscombobox.h>

#include <machine/kcutchartsbase.h>
#include <machine/zelcnc.h>

#include <QDebug>
#include <QDir>
#include <QShowEvent>

KCutchartsComboBox::KCutchartsComboBox(QWidget *parent, KXmlItem *item) : KComboBox(parent, item)
{
    connect(this, &QComboBox::currentTextChanged, this, &KCutchartsComboBox::updateCutchart);
}

void KCutchartsComboBox::updateCutchart(QString name)
{
    if (ZelCNC *c = zelCore())
        c->selected_cutcharts_db = name;
}

// The folder is the profile's, the one absoluteCutchartsPath resolves "Cutcharts/..." in, so
// that a listed name and the file doUpdateDivider opens agree.
void KCutchartsComboBox::fillDBNames()
{
    ZelCNC *c = zelCore();
    if (!c)
        return;
    const QDir folder(QDir(c->profileDir()).filePath(QStringLiteral("Cutcharts")));
    QStringList names = folder.entryList({QStringLiteral("*.sqlite")}, QDir::Files,
                                         QDir::Name | QDir::IgnoreCase);
    QString current;
    if (KCutchartsBase *store = c->cutcharts())
        current = store->uiConfig().db_filename;
    current.remove(QStringLiteral("Cutcharts/"));
    if (!names.contains(current))
        names.prepend(current);
    clear();
    addItems(names);
    setCurrentIndex(names.indexOf(current));
    // After the names the change signal stored meanwhile.
    c->selected_cutcharts_db = current;
    qDebug().noquote() << "fillDBNames()" << current;
}

void KCutchartsComboBox::showEvent(QShowEvent *event)
{
    fillDBNames();
    KComboBox::showEvent(event);
}
