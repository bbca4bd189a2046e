#pragma once

#include <screen/nwidget.h>

#include <QList>

class KSvgButton;
class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QScrollArea;
class SLabel;

// KMixList: the current profile in the factory profiles folder (kglobal.factoryProfilesFolder)
// beside the same profile in the user's profiles folder (kglobal.profilesRoot): one row per
// file of the factory copy whose working copy differs (missing, empty or other bytes; files
// only on the working side are not listed), with both creation dates (the newer dark red and
// bold; a missing side counts as older) and a tick per side. A row's save button, or
// save-all, copies the ticked side's file over the other; the copy is written beside the
// target and then put in its place, so a failed copy keeps the old file and is told to the
// operator. The table is read again after copying. GUI thread.
class KMixList : public NWidget
{
    Q_OBJECT

public:
    explicit KMixList(QWidget *parent = nullptr);
    ~KMixList() override;

    QString factoryFolder;
    QString workingFolder;
    QScrollArea *scrollArea = nullptr;
    NWidget *page = nullptr;
    KSvgButton *saveAllButton = nullptr;
    QGridLayout *grid = nullptr;
    // One entry per file row, the same index in each list and group.
    QList<QCheckBox *> factoryTicks;
    QList<QCheckBox *> workingTicks;
    QList<SLabel *> names;
    QButtonGroup *saveGroup = nullptr;
    QCheckBox *factoryHeaderTick = nullptr;
    QCheckBox *workingHeaderTick = nullptr;
    QButtonGroup *factoryGroup = nullptr;
    QButtonGroup *workingGroup = nullptr;

public slots:
    void box1Changed(int state);
    void box2Changed(int state);
    void g1Clicked(int id);
    void g2Clicked(int id);
    void savePressed(int id);
    void saveAllPressed();
    void reloadList();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void loadList();
    void walk(const QString &relativeFolder);
    void addRow(const QString &relativeName);
    // Copies the ticked side of row `id`; false when a copy failed. `copied` tells whether
    // a copy was made.
    bool saveRow(int id, bool *copied);
};
