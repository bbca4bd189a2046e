#pragma once

#include <screen/nwidget.h>

class KCutcharts;
class KomboBox;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QVBoxLayout;
class ZelCNC;

// K2TabCutcharts: the cut chart settings page. The operator chooses the cut chart database file
// of the profile's "Cutcharts" folder, the file names of the XML and the CSV import, the default
// selection and the filters of the cut chart list screen and the torch picture options, and
// starts the two imports. The values live in the items "cnc-interface-tab-cutcharts",
// "cnc-cutcharts-ui-cfg" and "cnc-cutcharts-cfg" and in the store's screen and selection
// settings; ZelCNC::readCutchartSettings reads them, with the same rules as at profile load.
//
// The controls are built on the first show; every show refills the selection lists and the
// database file list. accept stores only while the page is visible and writes no profile.
// GUI thread.
class K2TabCutcharts : public NWidget
{
    Q_OBJECT

public:
    explicit K2TabCutcharts(QWidget *parent = nullptr);

    // The controls and both settings records from the items; a missing item changes nothing.
    void init();
    // The database file list: the "*.sqlite" files of the profile's "Cutcharts" folder,
    // sorted ignoring case, the configured name first when the folder lacks it; the text
    // shown is kept, the configured name when it was empty.
    void fillDBNames();
    // The controls into the items and the records; another database file is pointed at and
    // its cut charts loaded. Nothing while the page is not visible.
    void accept() override;

public slots:
    // The progress box opened, the settings accepted, and the import started 100 ms later.
    // While the store's progress box is set (an import waits or runs) a press does nothing.
    void importCutcharts();
    void importCSV();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void refill();
    void startImport(bool csv);
    static ZelCNC *core();
    static KCutcharts *store();

    QPushButton *bImport = nullptr;
    QPushButton *bImportCSV = nullptr;
    KomboBox *cbTorchBg = nullptr;
    QCheckBox *cbFilterProcess = nullptr;
    QCheckBox *cbFilterMaterial = nullptr;
    QCheckBox *cbFilterThickness = nullptr;
    QCheckBox *cbFilterCurrent = nullptr;
    QCheckBox *cbFilterGases = nullptr;
    QCheckBox *cbFilterNozzle = nullptr;
    QLineEdit *leImport = nullptr;
    QLineEdit *leImportCSV = nullptr;
    KomboBox *cbTechnology = nullptr;
    KomboBox *cbProcess = nullptr;
    KomboBox *cbVendor = nullptr;
    KomboBox *cbTorch = nullptr;
    QScrollArea *scrollArea = nullptr;
    NWidget *content = nullptr;
    QVBoxLayout *contentLayout = nullptr;
    KomboBox *cbDatabase = nullptr;
    QSpinBox *sbImageHeight = nullptr;
    QCheckBox *cbTorchImageLoad = nullptr;
    QCheckBox *cbDeleteCutProcess = nullptr;
    QCheckBox *cbShowTab = nullptr;
};
