/*
 * Shows the cut chart settings as a scrollable form and carries them between three places: the
 * controls, the store's two records and the named items of the core object. On the first show
 * build makes the controls and init loads them; refill then runs on each show and takes the
 * selection lists from the store. accept goes the other way, writing controls into records and
 * items, and both imports run it first so that they work with the names on screen. The built flag
 * guards the control pointers, which are null before the first show.
 */
#include <process/gui/k2tabcutcharts.h>

#include <machine/zelsettingsreader.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <process/kcutcharts.h>
#include <screen/kframe.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

// The stored path has this prefix and the box shows the bare name: fillDBNames strips it and
// accept puts it back, so "Cutcharts/a.sqlite" is listed as "a.sqlite".
const QString CutchartsFolder = QStringLiteral("Cutcharts/");

QString yesNo(bool on)
{
    return on ? QStringLiteral("yes") : QStringLiteral("no");
}

// The combo box cleared and filled with "*" and `entries`; `wanted`, when not empty, becomes
// the current entry if one equals it, else none is current.
void fillSelection(KomboBox *box, const QStringList &entries, const QString &wanted)
{
    box->clear();
    box->addItems(QStringList{QStringLiteral("*")} + entries);
    // With nothing wanted, "*" stays current, as a combo box makes the first entry added to an
    // empty list current.
    if (!wanted.isEmpty())
        box->setCurrentIndex(box->findText(wanted, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

} // namespace

K2TabCutcharts::K2TabCutcharts(QWidget *parent) : NWidget(parent)
{
    scrollArea = new QScrollArea(this);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollArea->setWidgetResizable(true);
    // Made without a parent, since setWidget hands it to the scroll area, which then owns it.
    content = new NWidget;
    scrollArea->setWidget(content);
}

ZelCNC *K2TabCutcharts::core()
{
    // Gives null when zelcnc is null or of another class, so callers test the result.
    return dynamic_cast<ZelCNC *>(zelcnc);
}

KCutcharts *K2TabCutcharts::store()
{
    ZelCNC *cnc = core();
    // A store of another class counts as no store; the page still opens then, with selection lists
    // that hold just "*".
    return cnc ? dynamic_cast<KCutcharts *>(cnc->cutcharts()) : nullptr;
}

void K2TabCutcharts::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    // No layout holds the scroll area, so its size follows the page here.
    scrollArea->setFixedSize(width(), height());
}

void K2TabCutcharts::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    // build has to come before init, which sets values in the controls, and init before refill,
    // because init makes the core object read the settings that refill selects from.
    if (!built) {
        build();
        init();
    }
    refill();
}

void K2TabCutcharts::build()
{
    built = true;
    contentLayout = new QVBoxLayout(content);
    auto *frame = new KFrame(content);
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    frame->setLineWidth(2);
    contentLayout->addWidget(frame);
    contentLayout->addStretch(1);

    // Columns 0 and 1 take the left labels and controls, 2 and 3 the right ones; column 4 stays
    // empty and shares the spare width with column 1.
    auto *grid = new QGridLayout(frame);
    const Qt::Alignment cell = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    auto leftLabel = [&](int row, const QString &text) {
        auto *label = new SLabel(text, frame);
        label->setFixedWidth(250);
        label->setAlignment(cell);
        grid->addWidget(label, row, 0, 1, 1, cell);
    };
    auto rightLabel = [&](int row, const QString &text, Qt::Alignment alignment) {
        auto *label = new SLabel(text, frame);
        label->setFixedWidth(200);
        label->setAlignment(right);
        grid->addWidget(label, row, 2, 1, 1, alignment);
    };
    auto combo = [&](int row, int column, int width) {
        auto *box = new KomboBox(frame);
        box->setFixedWidth(width);
        grid->addWidget(box, row, column, 1, 1, cell);
        return box;
    };
    auto check = [&](int row, int column) {
        auto *box = new QCheckBox(frame);
        grid->addWidget(box, row, column, 1, 1, cell);
        return box;
    };
    auto importRow = [&](int row, const QString &text, QPushButton *&button, QLineEdit *&edit) {
        button = new QPushButton(text, frame);
        button->setFixedWidth(250);
        grid->addWidget(button, row, 0, 1, 1, cell);
        edit = new QLineEdit(frame);
        edit->setFixedWidth(250);
        grid->addWidget(edit, row, 1, 1, 1, cell);
    };

    leftLabel(0, tr("Show Cutcharts Tab Widget"));
    cbShowTab = check(0, 1);
    leftLabel(1, tr("Cutcharts Database Filename"));
    cbDatabase = combo(1, 1, 350);
    cbDatabase->setEditable(true);
    cbDatabase->setInsertPolicy(QComboBox::InsertAlphabetically);
    leftLabel(2, tr("Torch Image Height"));
    sbImageHeight = new QSpinBox(frame);
    sbImageHeight->setRange(100, 500);
    grid->addWidget(sbImageHeight, 2, 1, 1, 1, cell);
    leftLabel(3, tr("Show Torch Image Load Button"));
    cbTorchImageLoad = check(3, 1);
    leftLabel(4, tr("Allow Delete Cut Process"));
    cbDeleteCutProcess = check(4, 1);
    leftLabel(5, tr("Cutcharts Technology"));
    cbTechnology = combo(5, 1, 200);
    leftLabel(6, tr("Process"));
    cbProcess = combo(6, 1, 200);
    leftLabel(7, tr("Cutcharts Vendor"));
    cbVendor = combo(7, 1, 200);
    leftLabel(8, tr("Torch type"));
    cbTorch = combo(8, 1, 200);
    importRow(9, tr("Import XML cutcharts"), bImport, leImport);
    importRow(10, tr("Import CSV cutcharts"), bImportCSV, leImportCSV);

    rightLabel(0, tr("Filter Cutcharts by"), right);
    // The two arrays run in step and i + 1 is the grid row: i = 2 puts "Thickness" and
    // cbFilterThickness in row 3.
    QCheckBox **filters[] = {&cbFilterProcess, &cbFilterMaterial, &cbFilterThickness,
                             &cbFilterCurrent, &cbFilterGases,    &cbFilterNozzle};
    const QString filterNames[] = {tr("Process"), tr("Material"), tr("Thickness"),
                                   tr("Current"), tr("Gases"),    tr("Nozzle")};
    for (int i = 0; i < 6; ++i) {
        rightLabel(i + 1, filterNames[i], cell);
        *filters[i] = check(i + 1, 3);
    }
    rightLabel(7, tr("Torch Widget Background"), right);
    cbTorchBg = combo(7, 3, 120);
    // The index in this list is the stored setting, White 0 and Black 1, so reordering the entries
    // would change what saved settings mean.
    cbTorchBg->addItems({QStringLiteral("White"), QStringLiteral("Black")});

    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);

    connect(bImport, &QPushButton::pressed, this, &K2TabCutcharts::importCutcharts);
    connect(bImportCSV, &QPushButton::pressed, this, &K2TabCutcharts::importCSV);
}

// Selections that were changed but not accepted go back to the store's record here. The database
// box is the exception: fillDBNames keeps its text.
void K2TabCutcharts::refill()
{
    KCutcharts *charts = store();
    const cutcharts_cfg_t cfg = charts ? charts->config() : cutcharts_cfg_t();
    fillSelection(cbVendor, charts ? charts->getVendorList() : QStringList(), cfg.vendor);
    fillSelection(cbProcess, charts ? charts->getProcessList() : QStringList(), cfg.process);
    fillSelection(cbTorch, charts ? charts->getTorchList() : QStringList(), cfg.torch);
    fillSelection(cbTechnology, charts ? charts->getTechnologyList() : QStringList(),
                  cfg.technology);
    fillDBNames();
}

void K2TabCutcharts::init()
{
    ZelCNC *cnc = core();
    if (!cnc || !built)
        return;
    // Whether the tab is shown now: by this item or by "cutcharts" of the tab configuration.
    const ZelSettingsReader reader(*cnc);
    const KXmlItem *tab = reader.item(QStringLiteral("cnc-interface-tab-cutcharts"));
    // Either source is enough: with the item at 0 and tab_cutcharts at 1 the box is ticked.
    cbShowTab->setChecked((tab && iround(tab->Value) != 0) || cnc->tabs_config.tab_cutcharts != 0);

    const bool uiItem = reader.item(QStringLiteral("cnc-cutcharts-ui-cfg")) != nullptr;
    const bool cfgItem = reader.item(QStringLiteral("cnc-cutcharts-cfg")) != nullptr;
    // The records are read anew from the items before they are copied into the controls below. A
    // group whose item is missing leaves its controls as they are.
    cnc->readCutchartSettings();
    KCutcharts *charts = store();
    if (!charts)
        return;
    if (uiItem) {
        const cutcharts_ui_cfg_t &ui = charts->uiConfig();
        fillDBNames();
        leImport->setText(ui.import_filename);
        leImportCSV->setText(ui.csv_filename);
        sbImageHeight->setValue(ui.image_height);
        cbTorchImageLoad->setChecked(ui.torch_image_load);
        cbDeleteCutProcess->setChecked(ui.delete_cut_process);
        cbTorchBg->setCurrentIndex(ui.torch_widget_bg);
    }
    if (cfgItem) {
        const cutcharts_cfg_t &cfg = charts->config();
        cbFilterProcess->setChecked(cfg.filter_process);
        cbFilterMaterial->setChecked(cfg.filter_material);
        cbFilterThickness->setChecked(cfg.filter_thickness);
        cbFilterCurrent->setChecked(cfg.filter_current);
        cbFilterGases->setChecked(cfg.filter_gases);
        cbFilterNozzle->setChecked(cfg.filter_nozzle);
    }
}

void K2TabCutcharts::fillDBNames()
{
    ZelCNC *cnc = core();
    KCutcharts *charts = store();
    if (!cnc || !charts || !built)
        return;
    const QDir folder(QDir(cnc->profileDir()).filePath(QStringLiteral("Cutcharts")));
    QStringList names =
        folder.entryList({QStringLiteral("*.sqlite")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    QString configured = charts->uiConfig().db_filename;
    configured.remove(CutchartsFolder, Qt::CaseSensitive);
    // With a.sqlite and b.sqlite in the folder and c.sqlite configured, the list reads c, a, b, so
    // the name in use can be chosen although its file is absent.
    if (!names.contains(configured, Qt::CaseSensitive))
        names.prepend(configured);
    // Read before clear, which empties the editable text. A typed name not yet accepted thus
    // survives the refill, and setCurrentText takes it even when no entry equals it.
    const QString shown = cbDatabase->currentText();
    cbDatabase->clear();
    cbDatabase->addItems(names);
    cbDatabase->setCurrentText(shown.isEmpty() ? configured : shown);
}

// The item `name` of the variables document, made when missing; one that only the profile's
// "cnc-config.xml" holds is copied with its attributes, so that those the page does not write
// stay in force.
static KXmlItem *variablesItem(ZelCNC &cnc, const QString &name)
{
    const KXmlItem *configured = ZelSettingsReader(cnc).item(name);
    // Both lookups come before addItem, which makes a missing item and would turn this test true.
    const bool present = cnc.getItem(name) != nullptr;
    KXmlItem *item = cnc.addItem(name, 0);
    if (item && !present && configured && configured != item) {
        for (const QXmlStreamAttribute &attribute : configured->Attributes)
            if (attribute.name() != QLatin1String("name"))
                item->setAttribute(attribute.name().toString(), attribute.value().toString());
    }
    return item;
}

// Moves the controls into the store's records and the items in one pass. A page not yet built has
// null controls, hence the test. The tab switch is written before the store is looked up, so it is
// kept even without one.
void K2TabCutcharts::accept()
{
    ZelCNC *cnc = core();
    if (!isVisible() || !built || !cnc)
        return;
    cnc->addItem(QStringLiteral("cnc-interface-tab-cutcharts"), cbShowTab->isChecked() ? 1 : 0);
    KCutcharts *charts = store();

    if (KXmlItem *item = variablesItem(*cnc, QStringLiteral("cnc-cutcharts-ui-cfg"))) {
        // Without a store the values land in a spare record that is thrown away, while the item
        // attributes are still written from it.
        cutcharts_ui_cfg_t spare;
        cutcharts_ui_cfg_t &ui = charts ? charts->uiConfig() : spare;
        ui.torch_widget_bg = cbTorchBg->currentIndex();
        item->setAttribute(QStringLiteral("torch_widget_bg"), ui.torch_widget_bg);
        ui.torch_image_load = cbTorchImageLoad->isChecked();
        item->setAttribute(QStringLiteral("torch_image_load"), yesNo(ui.torch_image_load));
        ui.delete_cut_process = cbDeleteCutProcess->isChecked();
        item->setAttribute(QStringLiteral("delete_cut_process"), yesNo(ui.delete_cut_process));
        QString name = cbDatabase->currentText();
        if (name.isEmpty())
            name = QStringLiteral("cutchart.sqlite");
        const QString path = CutchartsFolder + name;
        item->setAttribute(QStringLiteral("db_filename"), path);
        // The charts are loaded again just for a changed path, and the core object is given the
        // path before it loads.
        if (path != ui.db_filename) {
            cnc->absoluteCutchartsPath(path);
            cnc->loadPlasmaCutcharts();
        }
        ui.import_filename =
            leImport->text().isEmpty() ? QStringLiteral("cc.xml") : leImport->text();
        item->setAttribute(QStringLiteral("import_filename"), ui.import_filename);
        ui.csv_filename =
            leImportCSV->text().isEmpty() ? QStringLiteral("cc.csv") : leImportCSV->text();
        item->setAttribute(QStringLiteral("csv_filename"), ui.csv_filename);
        ui.image_height = sbImageHeight->value();
        item->setAttribute(QStringLiteral("image_height"), ui.image_height);
    }

    if (KXmlItem *item = variablesItem(*cnc, QStringLiteral("cnc-cutcharts-cfg"))) {
        cutcharts_cfg_t spare;
        cutcharts_cfg_t &cfg = charts ? charts->config() : spare;
        cfg.process = cbProcess->currentText();
        cfg.vendor = cbVendor->currentText();
        cfg.torch = cbTorch->currentText();
        item->setAttribute(QStringLiteral("process"), cfg.process);
        item->setAttribute(QStringLiteral("vendor"), cfg.vendor);
        item->setAttribute(QStringLiteral("torch"), cfg.torch);
        cfg.technology = cbTechnology->currentText();
        item->setAttribute(QStringLiteral("technology"), cfg.technology);
        // variablesItem may have copied a "type" from the profile's item, so it is removed after
        // the copy.
        item->removeAttribute(QStringLiteral("type"));
        // Control, record member and attribute name share one index: i = 2 takes cbFilterThickness
        // through filter_thickness to "filter-thickness". A filter added to one array needs the
        // same place in the other.
        const std::pair<QCheckBox *, bool cutcharts_cfg_t::*> filters[] = {
            {cbFilterProcess, &cutcharts_cfg_t::filter_process},
            {cbFilterMaterial, &cutcharts_cfg_t::filter_material},
            {cbFilterThickness, &cutcharts_cfg_t::filter_thickness},
            {cbFilterCurrent, &cutcharts_cfg_t::filter_current},
            {cbFilterGases, &cutcharts_cfg_t::filter_gases},
            {cbFilterNozzle, &cutcharts_cfg_t::filter_nozzle}};
        const char *names[] = {"filter-process", "filter-material", "filter-thickness",
                               "filter-current", "filter-gases",    "filter-nozzle"};
        for (int i = 0; i < 6; ++i) {
            cfg.*filters[i].second = filters[i].first->isChecked();
            item->setAttribute(QLatin1String(names[i]), yesNo(cfg.*filters[i].second));
        }
    }
}

void K2TabCutcharts::importCutcharts()
{
    startImport(false);
}

void K2TabCutcharts::importCSV()
{
    startImport(true);
}

// Neither import call takes a file name, so the order matters: the progress box opens, accept puts
// the names on screen into the store, then progressBox blocks further presses, and the import
// follows.
void K2TabCutcharts::startImport(bool csv)
{
    KCutcharts *charts = store();
    // A box already set belongs to an import that waits or runs: a second one would import
    // the file again under the same box.
    if (!charts || charts->progressBox)
        return;
    const QString message =
        QLatin1Char('\n') +
        (csv ? tr("Import Cutcharts from CSV...") : tr("Import Cutcharts from XML process...")) +
        QLatin1Char('\n');
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (dialogs)
        dialogs->openProgressBox(message);
    accept();
    if (dialogs)
        charts->progressBox = true;
    // The delay lets the event loop paint the progress box before the import begins. charts is the
    // context object, so a store destroyed meanwhile cancels the call; the page itself is not
    // captured and may go away.
    QTimer::singleShot(100, charts, [charts, csv] {
        if (csv)
            charts->importCSV();
        else
            charts->importCutcharts();
    });
}
