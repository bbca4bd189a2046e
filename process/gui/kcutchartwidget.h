#pragma once

#include <screen/kmessagebox.h>

#include <QList>
#include <QPalette>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class CCutprocessData;
class KCutcharts;
class KImageView;
class KSvgButton;
class KTorchImageBrowser;
class KomboBox;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QGridLayout;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QSqlDatabase;
class QVBoxLayout;
class SLabel;

// One row of the cut chart editor's process list: its seven labels, its two buttons and the
// process id. The editor owns the widgets and deletes them when the row goes.
struct cut_process_line_t {
    SLabel *id_label = nullptr;
    SLabel *torch_label = nullptr;
    SLabel *material_label = nullptr;
    SLabel *specific_label = nullptr;
    SLabel *current_label = nullptr;
    SLabel *thickness_label = nullptr;
    SLabel *gases_label = nullptr;
    KSvgButton *use_button = nullptr;
    KSvgButton *delete_button = nullptr;
    qint32 id = 0;
};

// KCutchartWidget: the operator's plasma cut chart panel. Seven selectors pick a process
// (torch type, process, material, specific material, current, gas pair, thickness, with the
// gauge beside the thickness); the panel shows the database values of the matching process
// beside the machine's present settings, the torch consumables' hint picture of the selection
// and the list of the database processes that match the selectors whose check box is clear,
// from which a process is taken over (OK) or deleted.
//
// The database is the cut chart store's: the lookups run on `kdb`, the picture and the list on
// the connection "db_cutcharts" named with the store's absolute file. Each operation opens the
// connection it needs and closes it after. The changes one event makes to several selectors
// (the stored selection, a process taken over) refresh the values, the picture and the list
// once, at the end. GUI thread.
class KCutchartWidget : public QWidget
{
    Q_OBJECT

public:
    // The selection rows, in order.
    enum SelectionRow {
        TorchRow,
        ProcessRow,
        MaterialRow,
        SpecificRow,
        CurrentRow,
        GasesRow,
        ThicknessRow,
        SelectionRows
    };
    // The rows of the cut chart frame, in order.
    enum ValueRow {
        CutSpeedRow,
        KerfRow,
        PierceTimeRow,
        CutHeightDelayRow,
        CreepTimeRow,
        CreepSpeedRow,
        CutHeightRow,
        TransferHeightRow,
        PierceHeightRow,
        SetArcVoltageRow,
        SetArcCurrentRow,
        ValueRows
    };
    // The rows of the gases frame.
    enum GasRow { PreflowPlasmaRow, PreflowShieldRow, CutflowPlasmaRow, CutflowShieldRow, GasRows };

    // The width of the picture and list frames, and of the panel.
    static constexpr int PanelWidth = 950;
    // The delay from construction to initDelayed.
    static constexpr int InitDelayMs = 200;

    // Builds the panel and its selectors, takes the store from the core object and starts the
    // timer of initDelayed.
    explicit KCutchartWidget(QWidget *parent = nullptr);
    ~KCutchartWidget() override;

    // Reads the stored selection ("cnc-plasma-cut-process") into the selectors and the
    // selection settings ("cnc-cutcharts-cfg") into the store.
    void init();
    // Shows the values of process `id` found on the open connection `db`: the cut values, the
    // automatic and the manual gas flows; a table without the row clears its labels.
    void updateCutChart(int id, QSqlDatabase *db);
    // The process of the torch, material, current, thickness and gas selectors on `db`; -1
    // when none matches.
    int getProcessId(QSqlDatabase *db);
    // Highlights the selected row's label and gives its selector the focus.
    void updateSelection();
    // Shows the stored picture of the selection: cleared when none is stored, kept when the
    // database cannot be read.
    void updateTorchImage();
    // Stores the selection in "cnc-plasma-cut-process" while the panel is visible: the value
    // is the current selector's index, the attributes "torch", "material", "spec",
    // "process-current", "gases" and "thickness" the indexes of their selectors.
    void accept();

    // Writes the record the save made; the default is the record's own saveRecord.
    std::function<void(CCutprocessData &)> saveRecordHook;

    // Whether initDelayed has run.
    bool isInitialised() const { return m_initialised; }
    int processId() const { return m_processId; }
    int selectedRow() const { return m_selectedRow; }
    const QList<cut_process_line_t> &listLines() const { return m_lines; }
    KomboBox *selector(int row) const { return m_rowBoxes.at(row); }
    KomboBox *gaugeSelector() const { return m_gaugeBox; }
    QCheckBox *checkBox(int row) const { return m_checkBoxes.at(row); }
    SLabel *rowLabel(int row) const { return m_rowLabels.at(row); }
    QLineEdit *machineValue(int row) const { return m_machineEdits.at(row); }
    QSpinBox *creepSpeedBox() const { return m_creepSpeedBox; }
    SLabel *databaseValue(int row) const { return m_dbLabels.at(row); }
    QLineEdit *gasEdit(int row) const { return m_gasEdits.at(row); }
    SLabel *gasManual(int row) const { return m_gasManual.at(row); }
    SLabel *gasAuto(int row) const { return m_gasAuto.at(row); }
    KImageView *imageView() const { return m_imageView; }
    KSvgButton *torchImageButton() const { return m_torchImageButton; }
    KSvgButton *button(const QString &skin) const;
    QScrollArea *scrollArea() const { return m_scrollArea; }
    QFrame *frame(int n) const { return m_frames.at(n); }
    QList<SLabel *> titleLabels() const { return m_titles; }
    KTorchImageBrowser *torchBrowser() const { return m_torchBrowser; }
    // The last confirmation shown (null once it went or a save started) and the technology
    // and vendor texts the save confirmation showed.
    KMessageBox *confirmBox() const { return m_confirmBox; }
    const QString &technologyText() const { return m_technology; }
    const QString &vendorText() const { return m_vendor; }
    // The statement of the last list fill.
    const QString &listStatement() const { return m_listStatement; }
    const QPalette &highlightPalette() const { return m_highlightPalette; }

public slots:
    void initDelayed();
    // Rebuilds the process list from the database.
    void fillListFrame();
    // Keeps the thickness and the gauge selector on the same entry.
    void thicknessChanged(int n);
    // The load and save buttons: a Cancel/OK box asking for the operator's consent, none while
    // a modal popup is open. The load asks nothing when no database process matches the
    // selection.
    void confirmLoadProcess();
    void confirmSaveProcess();
    // After the consent: the shown database values into the machine values, then the process
    // loaded into the store's current record and applied to the machine; nothing without a
    // database process.
    void loadProcess();
    // After the consent: the selection stored, the machine values saved as the database
    // process of the selection (found by its identity, else added), the result shown.
    void saveProcess();
    // Shows the process of the selectors: its values, its picture and the list.
    void showCutChart(int);
    // Shows the values of the process of torch row `t` and the other selectors, the process id
    // staying.
    void showCutChart4Torch(int t);
    void selectNext();
    void selectPrev();
    void boxPlus();
    void boxMinus();
    void openTorchBrowser();
    // Takes the values and the selection of list process `id`.
    void useCutchart(int id);
    // Deletes list process `id` from the database and its row from the list.
    void removeCutchart(int id);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Runs `change` with the refreshes its selector changes ask for folded into one
    // showCutChart at the end (none when nothing asked).
    template <typename Change> void folded(Change change);
    void buildLayout();
    void fillGasEdits();
    void moveBox(int step);
    // "name: " and the text of selector `row`.
    QString nameLine(const QString &name, int row) const;
    // A Cancel/OK box of `lines`, left-aligned, kept as the confirmation box; OK runs `answer`.
    void openConfirmation(const QStringList &lines, void (KCutchartWidget::*answer)());
    void deleteLine(cut_process_line_t &line);
    // Empties the list: a new rows widget and new button groups.
    void clearList();
    // Selects the entry of `text` in `box`; no change when none has it.
    static void selectText(KomboBox *box, const QString &text);

    KCutcharts *m_store = nullptr;
    QButtonGroup *m_useGroup = nullptr;
    QButtonGroup *m_deleteGroup = nullptr;
    int m_selectedRow = 0;
    QList<SLabel *> m_rowLabels;
    QList<KomboBox *> m_rowBoxes;
    QList<QCheckBox *> m_checkBoxes;
    KomboBox *m_gaugeBox = nullptr;
    int m_processId = -1;
    QList<cut_process_line_t> m_lines;
    QString m_technology;
    QString m_vendor;
    // The box deletes itself once answered or replaced.
    QPointer<KMessageBox> m_confirmBox;
    KTorchImageBrowser *m_torchBrowser = nullptr;
    QPalette m_highlightPalette;
    QPalette m_normalPalette;
    QStringList m_torchNames;
    QStringList m_materialNames;
    QStringList m_currentTexts;
    QStringList m_gasNames;
    QStringList m_thicknessTexts;
    QStringList m_gaugeTexts;

    QScrollArea *m_scrollArea = nullptr;
    QList<QFrame *> m_frames;
    QList<SLabel *> m_titles;
    QVBoxLayout *m_listLayout = nullptr;
    QWidget *m_listRows = nullptr;
    QGridLayout *m_listGrid = nullptr;
    KSvgButton *m_torchImageButton = nullptr;
    KImageView *m_imageView = nullptr;
    QList<KSvgButton *> m_buttons;
    QList<QLineEdit *> m_machineEdits;
    QSpinBox *m_creepSpeedBox = nullptr;
    QList<SLabel *> m_dbLabels;
    QList<QLineEdit *> m_gasEdits;
    QList<SLabel *> m_gasManual;
    QList<SLabel *> m_gasAuto;
    QString m_listStatement;
    bool m_initialised = false;
    int m_foldDepth = 0;
    bool m_refreshPending = false;
};
