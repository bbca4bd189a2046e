#pragma once

#include <machine/kcutchartviewbase.h>
#include <screen/zelitemswidget.h>

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>

class CCutprocessData;
class KComboBox;
class KSvgButton;
class KTorchView;
class KXmlItem;
class QComboBox;
class QListWidget;
class ZelCNC;

// KCutchartView: the panel on which the operator picks a plasma cut process by process,
// material, thickness and current, sees the matching cut modes of the core object's loaded
// cut chart records, and previews the chosen one (the cut process variables plus 100, its id in
// G-variable 7700) with its value displays and torch consumables. On the work screen its
// selectors are the panel's own children, found by class and item name in `fill`; on the tube
// screen `init300` makes them. Selectors whose item has `json` "yes" work on the loaded records
// (the updateJson slots); the others look the process up in the database (updateRecord*).
//
// The mode list keeps the records' ids, not the records: every read resolves an id through
// ZelCNC::getJsonPlasmaCutchartById into a copy, and an id the core object no longer has is
// skipped, so a reload or a removal never leaves the view with a freed record. Every widget
// pointer is guarded and every operation skips a selector the panel lacks. Owns the items made
// by init300. GUI thread.
class KCutchartView : public ZelItemsWidget, public KCutchartViewBase
{
    Q_OBJECT

public:
    // Both deferrals (refreshTimer, modeTimer) and the panel's relayout, in ms.
    static constexpr int DeferralMs = 100;
    static constexpr int PollMs = 1000;

    KCutchartView(QWidget *parent, KXmlItem *item);
    ~KCutchartView() override;

    // The tube screen's own selectors, mode list, torch view and load button (its pressed()
    // connected to the parent's slotLoadCutchart()), then updateRecordEdit. Choices made on its
    // record-list selectors are written to the machine and announced by cutchartChanged().
    void init300();
    // The cut speed and cut height of the first loaded record matching the choices, `thickness`
    // and the current (the machine's selection while the view is hidden); a current that is not
    // among the records' becomes their lowest and is written to `current`. Without a match the
    // outputs keep their values; a text that is not a number gives -1.
    void getSpeedHeight(QString thickness, double &speed, double &height, QString &current);

    // Fill the process, thickness and current selectors (each refilled only when its entries
    // differ from the new list; the current list always).
    void updateProcessList(QString process);
    void updateLists(QString process, QString material, QString thickness);
    void refreshCurrent(QString process, QString material, QString thickness, QString &current);
    // The current chosen now: the list's current row (row 0 made current when none is), else
    // the box's text (entry 0 selected when it is empty), else empty.
    QString getProcessCurrent();
    // One row per listed mode: "%03d-%s-%sA-%s" of id, thickness, current and cut speed, "ipm"
    // after the speed in inch units, "-CUSTOM" after a custom record.
    QStringList getModeList() const;

    // The preview: shows the value displays and the torch view (which gets the preview's
    // consumables); hides them; previews the first loaded record matching the four choices, or
    // hides the preview when none does.
    void showParameters();
    void hideParameters();
    void loadParameters(QString process, QString material, QString thickness, QString current);

    // KCutchartViewBase.
    bool isCustomRecord() override;
    void deleteCustomRecord() override;
    // The current row's text of the mode list; empty without one.
    QString selectedModeLine() const override;

    // Preview shows so far; the relayout is requested only while it is 0.
    int parameterShows = 0;
    // The poll timer's id while the view is shown, else 0.
    int pollTimerId = 0;
    bool applyChoices = false;
    // The ids of the records listed in the mode list, row for row.
    QList<int> modes;
    QPointer<QComboBox> thicknessBox;
    QStringList seenThicknessItems;
    QString seenThickness;
    QPointer<QComboBox> processBox;
    QPointer<QComboBox> materialBox;
    QPointer<QListWidget> currentList;
    QPointer<QComboBox> currentBox;
    QPointer<QListWidget> modeList;
    QPointer<KTorchView> torchView;
    QPointer<KSvgButton> loadButton;
    QList<KXmlItem *> ownedItems;
    bool schemaChecked = false;
    // No record count equals it before the first tick, which therefore rebuilds the lists.
    int lastRecordCount = -1;
    QTimer refreshTimer;
    QTimer modeTimer;
    QList<KComboBox *> comboBoxes;

signals:
    void cutchartChanged();

public slots:
    void updateJsonThickness(QString gauge);
    void fill() override;
    void updateRecord(int index);
    void updateRecordEdit() override;
    void updateRecord2(int index);
    void updateRecord3(int index);
    void saveRecord() override;
    void updateJsonThickness(int index);
    void updateJsonProcess(int index);
    void updateJsonMaterial(int index);
    void updateJsonCurrent();
    void updateJsonMode();
    void updateJson();
    void postUpdateJsonMode();

protected:
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The selection as the machine holds it: string variables 7684, 7681, 7602 and 7675 (the
    // current G-variable 7675 rounded when 7675 is empty).
    struct Choice {
        QString process;
        QString material;
        QString thickness;
        QString current;
    };
    Choice machineChoice() const;
    // The texts of the combo boxes by item name (the first box of a name; boxes without an
    // item skipped): thickness and process "None" read as empty (the thickness not when
    // saving), a current ending in "A" loses every "A".
    struct Selectors {
        QString thickness;
        QString process;
        QString current;
        QString torchType;
        QString material;
    };
    Selectors selectorTexts(bool forSaving) const;
    // The texts for a lookup, the process validated and stored in string variable 7684.
    Selectors validatedSelectors(ZelCNC &cnc) const;
    // updateRecord2 and updateRecord3, told apart by their first debug line: the process
    // validated into string variable 7684, the current list refreshed, the mode previewed;
    // then the process looked up in the database (`kdb`, closed after) and previewed, else the
    // first matching loaded record, else the preview hidden.
    void lookUpRecord(const char *label);
    // Set while a database-mode slot runs: the refills it makes emit the boxes' signals, which
    // would run the slots again inside it, without end.
    bool databaseLookupRunning = false;
    // Wires one combo box child by its item's name and `json`.
    void wireComboBox(KComboBox *box);
    // The listed modes become these records; the mode list is refilled, row 0 current.
    void setModes(const std::vector<CCutprocessData> &records);
    // The listed mode of that row, resolved now; none when its record is gone.
    std::optional<CCutprocessData> modeRecord(int row) const;
    QString modeRow(const CCutprocessData &record) const;
    // The torch view's fourteen part numbers from the preview's string variables, redrawn.
    void torchFromPreview();
    // Selects the entry of exactly `text` in `box` when there is one.
    static void selectText(QComboBox *box, const QString &text);
    static QStringList entries(const QComboBox *box);
    static QString text(const QComboBox *box);
    static ZelCNC *core();
};
