#pragma once

#include <screen/kcombobox.h>

class KXmlItem;
class QShowEvent;

// KCutchartsComboBox: the chooser of the cut chart database on the work screens, made from an
// item. Each show lists the "*.sqlite" files of the profile's "Cutcharts" folder with the
// database in use (the store's `db_filename` without "Cutcharts/") first when the folder lacks
// it, and selects the one in use. A choice only becomes the core object's selected database
// name; ZelCNC::doUpdateDivider applies it. GUI thread.
class KCutchartsComboBox : public KComboBox
{
    Q_OBJECT

public:
    KCutchartsComboBox(QWidget *parent, KXmlItem *item);

    // Refills the entries as described above and stores the name in use as the selected one.
    void fillDBNames();

public slots:
    // `name` becomes the core object's selected cut chart database name.
    void updateCutchart(QString name);

protected:
    void showEvent(QShowEvent *event) override;
};
