#include <settings/k2tabpreferences.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/kbuilderitemcopy.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMutexLocker>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSpinBox>

const char *const K2TabPreferences::Encodings[] = {
    "BIG5",         "BIG5-HKSCS",   "CP949",        "EUC-JP",       "EUC-KR",
    "GB18030-0",    "IBM-850",      "IBM-866",      "IBM-874",      "ISO-2022-JP",
    "ISO8859-1",    "ISO8859-2",    "ISO8859-3",    "ISO8859-4",    "ISO8859-5",
    "ISO8859-6",    "ISO8859-7",    "ISO8859-8",    "ISO8859-9",    "ISO8859-10",
    "ISO-8859-13",  "ISO-8859-14",  "ISO-8859-15",  "ISO-8859-16",  "KOI8-R",
    "KOI8-U",       "SHIFT-JIS",    "TIS-620",      "TSCII",        "UTF-8",
    "UTF-16",       "UTF-16BE",     "UTF-16LE",     "UTF-32",       "UTF-32BE",
    "UTF-32LE",     "WINDOWS-1250", "WINDOWS-1251", "WINDOWS-1252", "WINDOWS-1253",
    "WINDOWS-1254", "WINDOWS-1255", "WINDOWS-1256", "WINDOWS-1257", "WINDOWS-1258",
    nullptr};

const char *const K2TabPreferences::MachineProfiles[] = {
    "Mill/Router", "Lathe", "Cutting-Table", "3D-Cutting-Table", "Laser-Cutting-Table", nullptr};

static const char HomingItem[] = "forced-homing-dialog";
static const char CommonItem[] = "cnc-controller-common-cfg";
static const char TrcItem[] = "cnc-controller-trc-handler";
static constexpr int DefaultAutoRepeatDelay = 350;
static constexpr int DefaultAutoRepeatInterval = 200;

static ZelCNC *preferencesCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

static QString preferencesYesNo(const QCheckBox *box)
{
    return box->isChecked() ? QStringLiteral("yes") : QStringLiteral("no");
}

// Selects the entry `text`. A stored text the list lacks becomes one more entry, so that a
// save keeps it rather than storing the first entry in its place.
static void selectOrKeep(KomboBox *box, const QString &text)
{
    int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0 && !text.isEmpty()) {
        box->addItem(text);
        index = box->count() - 1;
    }
    if (index >= 0)
        box->setCurrentIndex(index);
}

K2TabPreferences::K2TabPreferences(QWidget *parent) : NWidget(parent)
{
    scrollArea = new QScrollArea(this);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setWidgetResizable(true);
    page = new NWidget;
    scrollArea->setWidget(page);
}

void K2TabPreferences::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    scrollArea->resize(event->size());
}

void K2TabPreferences::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    if (built)
        return;
    built = true;
    setFocusPolicy(Qt::StrongFocus);
    build();
    init();
}

void K2TabPreferences::build()
{
    auto *outer = new QHBoxLayout(page);
    auto *grid = new QGridLayout;
    outer->addLayout(grid, 1);
    outer->addStretch();
    grid->setColumnMinimumWidth(0, 300);

    const auto label = [this, grid](const QString &text, int row, int minimumHeight = 0) {
        auto *made = new SLabel(text, page);
        made->setWordWrap(true);
        made->setMinimumWidth(300);
        grid->addWidget(made, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        if (minimumHeight > 0)
            grid->setRowMinimumHeight(row, minimumHeight);
    };
    const auto box = [this, grid, &label](const QString &text, int row, int minimumHeight = 0) {
        label(text, row, minimumHeight);
        auto *made = new QCheckBox(page);
        grid->addWidget(made, row, 1);
        return made;
    };
    const auto field = [this, grid, &label](const QString &text, int row) {
        if (!text.isEmpty())
            label(text, row);
        auto *made = new QLineEdit(page);
        made->setMinimumWidth(400);
        made->setFocusPolicy(Qt::StrongFocus);
        grid->addWidget(made, row, 1, 1, 5);
        return made;
    };
    const auto spin = [this, grid, &label](const QString &text, int row, int low, int high) {
        label(text, row, 30);
        auto *made = new QSpinBox(page);
        made->setFixedWidth(100);
        made->setRange(low, high);
        grid->addWidget(made, row, 1);
        return made;
    };

    label(tr("Character encoding"), 0);
    encoding = new KomboBox(page);
    encoding->setFixedWidth(200);
    for (int i = 0; Encodings[i]; ++i)
        encoding->addItem(QLatin1String(Encodings[i]));
    grid->addWidget(encoding, 0, 1, 1, 5, Qt::AlignLeft);

    for (int i = 0; i < FolderFields; ++i)
        folders[size_t(i)] = field(i == 0 ? tr("NC code folders") : QString(), 1 + i);
    networkFolders = field(tr("NC code Network Folders"), 7);
    networkMirror = field(tr("Network Mirror Folder"), 8);
    libFolder = field(tr("Lib storage folder"), 9);

    label(tr("NC code filename extension"), 10, 30);
    auto *row = new QHBoxLayout;
    for (auto &extension : extensions) {
        extension = new QLineEdit(page);
        extension->setFixedWidth(40);
        row->addWidget(extension);
    }
    row->addStretch();
    grid->addLayout(row, 10, 1, 1, 2);

    label(tr("G04 cycle time,s"), 11, 40);
    g04Interval = new QLineEdit(page);
    grid->addWidget(g04Interval, 11, 1);
    auto *note =
        new SLabel(tr("(*default value is 0.004, may vary depends on firmware version)"), page);
    grid->addWidget(note, 12, 0, 1, 2, Qt::AlignRight | Qt::AlignTop);

    disableKeyboard = box(tr("Disable keyboard events"), 13, 50);
    label(tr("Basic machine profile"), 14);
    machineProfile = new KomboBox(page);
    for (int i = 0; MachineProfiles[i]; ++i)
        machineProfile->addItem(QLatin1String(MachineProfiles[i]));
    grid->addWidget(machineProfile, 14, 1, 1, 2);
    forcedHoming = box(tr("Forced Homing at the Start"), 15);
    label(tr("Forced Homing macro name"), 16);
    homingMacro = new QLineEdit(page);
    grid->addWidget(homingMacro, 16, 1, 1, 2);
    homingAfterEmergency = box(tr("Force Homing after Emergency button pressed"), 17, 40);
    reloadOnReset = box(tr("Reload nc-file if NC-RESET pressed"), 18, 30);
    clearRotation = box(tr("Clear rotation on NC-Refresh"), 19, 30);
    resetToolNumber = box(tr("Reset Tool Nr. when controller power ON"), 20, 30);
    servoFaultBlocksJogging = box(tr("Block all jogging if any servodriver is fault"), 21, 40);
    firstBlockSize = spin(tr("Read program first block size"), 22, 200, 50000);
    forcedRadiusCompensation = box(tr("Forced Tool radius compensation"), 23, 30);
    stopStepJog = box(tr("Stop Step Jog if button released"), 24, 30);
    writeOptimisation = box(tr("SSD Write optimization"), 25, 30);
    autoRepeatDelay = spin(tr("KSpinBox auto-repeat delay, ms"), 26, 200, 1000);
    autoRepeatInterval = spin(tr("KSpinBox auto-repeat Interval, ms"), 27, 50, 500);
    grid->setRowStretch(28, 1);
    grid->setColumnStretch(6, 1);
}

void K2TabPreferences::init()
{
    ZelCNC *cnc = preferencesCore();
    if (!built || !cnc)
        return;
    const ZelSettingsReader reader(*cnc);
    const auto flag = [](const KXmlItem *item) { return item && iround(item->Value) != 0; };
    const auto one = [](const KXmlItem *item) { return item && iround(item->Value) == 1; };

    // Without the item programs are read as UTF-8: the page shows that, so that a save of
    // another preference does not store the first entry of the list as the programs' encoding.
    const KXmlItem *codec = reader.item(QStringLiteral("character-encoding"));
    selectOrKeep(encoding, codec && !codec->TextValue.isEmpty() ? codec->TextValue
                                                                : QStringLiteral("UTF-8"));
    if (KXmlItem *item = reader.item(QLatin1String(TrcItem))) {
        firstBlockSize->setValue(iround(item->Value));
        forcedRadiusCompensation->setChecked(item->attribute(QStringLiteral("forced-trc")) ==
                                             QLatin1String("yes"));
    }
    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-stop-step-jogging-on-release-event"))) {
        stopStepJog->setChecked(flag(item));
        cnc->stop_step_jogging_on_release = flag(item);
    }
    resetToolNumber->setChecked(
        flag(reader.item(QStringLiteral("cnc-controller-reset-tool-nr-when-power-on"))));
    const KXmlItem *servo =
        reader.item(QStringLiteral("cnc-controller-servo-fault-block-all-jogging"));
    servoFaultBlocksJogging->setChecked(flag(servo));
    cnc->xml_cfg.servo_fault_block_all_jogging = flag(servo);
    reloadOnReset->setChecked(one(reader.item(QStringLiteral("cnc-controller-reload-while-reset"))));
    clearRotation->setChecked(
        one(reader.item(QStringLiteral("cnc-controller-clear-rotation-on-refresh"))));

    // Without the item the page shows the machine type in force, so that a save of another
    // preference leaves the machine as it is.
    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-profile")))
        selectOrKeep(machineProfile, item->TextValue);
    else if (cnc->xml_cfg.profile_type >= 0 && cnc->xml_cfg.profile_type < machineProfile->count())
        machineProfile->setCurrentIndex(cnc->xml_cfg.profile_type);

    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-dnc-filter")))
        loadExtensions(item->TextValue);
    loadFolders(*cnc);
    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-g04-dwell-interval")))
        g04Interval->setText(QString::number(item->Value, 'f', 6));
    disableKeyboard->setChecked(flag(reader.item(QStringLiteral("cnc-disable-keyboard"))));

    if (const KXmlItem *item = cnc->getItem(QLatin1String(HomingItem))) {
        forcedHoming->setChecked(item->attribute(QStringLiteral("value")) ==
                                 QLatin1String("yes"));
        const bool emergency =
            item->attribute(QStringLiteral("emergency")) == QLatin1String("yes");
        homingAfterEmergency->setChecked(emergency);
        cnc->xml_cfg.forced_homing_emergency = emergency;
        homingMacro->setText(item->attribute(QStringLiteral("action")));
    }

    int delay = DefaultAutoRepeatDelay;
    int interval = DefaultAutoRepeatInterval;
    if (const KXmlItem *item = reader.item(QLatin1String(CommonItem))) {
        writeOptimisation->setChecked(item->attribute(QStringLiteral("ssd")) ==
                                      QLatin1String("yes"));
        delay = ZelSettingsReader::decimalAttribute(item, "autorepeat-delay", delay);
        interval = ZelSettingsReader::decimalAttribute(item, "autorepeat-interval", interval);
        cnc->ssdOptimization = writeOptimisation->isChecked();
    } else {
        // The write optimisation in force, as for the machine type.
        writeOptimisation->setChecked(cnc->ssdOptimization);
    }
    autoRepeatDelay->setValue(delay);
    autoRepeatInterval->setValue(interval);
    cnc->autorepeat_delay = delay;
    cnc->autorepeat_interval = interval;
}

void K2TabPreferences::loadExtensions(const QString &filter)
{
    int next = 0;
    for (const QString &raw : filter.split(QLatin1Char(';'))) {
        const QString part = raw.simplified();
        if (!part.startsWith(QLatin1String("*.")))
            continue;
        const QString extension = QString(part).remove(QLatin1String("*."));
        if (extension.isEmpty())
            continue;
        if (next < ExtensionFields) {
            extensions[size_t(next++)]->setText(extension);
            continue;
        }
        QLineEdit *last = extensions[ExtensionFields - 1];
        last->setText(last->text().isEmpty() ? extension
                                             : last->text() + QLatin1Char(';') + extension);
    }
}

void K2TabPreferences::loadFolders(ZelCNC &cnc)
{
    const KXmlItem *item = ZelSettingsReader(cnc).item(QStringLiteral("cnc-dnc-folder"));
    if (!item)
        return;
    int next = 0;
    for (const QString &part : ZelSettingsReader::skipEmptyList(item->TextValue)) {
        if (next < FolderFields) {
            folders[size_t(next++)]->setText(part);
            continue;
        }
        QLineEdit *last = folders[FolderFields - 1];
        last->setText(last->text() + QLatin1Char(';') + part);
    }
    const QString network = item->attribute(QStringLiteral("network"));
    networkFolders->setText(network);
    cnc.xml_cfg.network_folders = ZelSettingsReader::skipEmptyList(network);
    networkMirror->setText(item->attribute(QStringLiteral("network-mirror")));
    cnc.xml_cfg.network_mirror = networkMirror->text();
    libFolder->setText(item->attribute(QStringLiteral("lib-folder")));
    cnc.xml_cfg.lib_folder = libFolder->text();
}

void K2TabPreferences::accept()
{
    ZelCNC *core = preferencesCore();
    if (!built || !isVisible() || !core)
        return;
    ZelCNC &cnc = *core;
    const auto number = [](const QCheckBox *box) { return box->isChecked() ? 1 : 0; };
    // The writer copies the documents under this lock; the attributes below change items
    // through their pointers.
    QMutexLocker lock(cnc.registry().documentLock());

    for (int i = 0; i <= 5; ++i)
        cnc.removeItem(QStringLiteral("current-state-start-position-%1").arg(i));

    cnc.textCodec = encoding->currentText();
    cnc.addItem(QStringLiteral("character-encoding"), encoding->currentText());

    cnc.addItem(QStringLiteral("cnc-stop-step-jogging-on-release-event"), number(stopStepJog));
    cnc.stop_step_jogging_on_release = stopStepJog->isChecked();
    cnc.addItem(QStringLiteral("cnc-controller-reset-tool-nr-when-power-on"),
                number(resetToolNumber));
    cnc.xml_cfg.reset_tool_nr_when_power_on = number(resetToolNumber);

    cnc.addItem(QStringLiteral("cnc-profile"), machineProfile->currentText());
    cnc.setCncProfile(machineProfile->currentText());

    storeFolders(cnc);

    const QString filter = extensionFilter();
    cnc.updateItem(QStringLiteral("cnc-dnc-filter"), filter);
    cnc.xml_cfg.dnc_filter = filter;

    bool ok = false;
    const QString dwellText = g04Interval->text();
    const double dwell = dwellText.trimmed().toDouble(&ok);
    if (!dwellText.isEmpty() && ok) {
        const QString name = QStringLiteral("cnc-g04-dwell-interval");
        if (KXmlItem *item = cnc.getItem(name)) {
            // Written to the file as typed; the value in memory follows, so that a page made
            // later shows what the file holds.
            item->TextValue = dwellText;
            item->Value = dwell;
            cnc.registry().setVariablesChanged(true);
        } else {
            cnc.addItem(name, dwell);
        }
        cnc.xml_cfg.g04_dwell_interval = dwell;
    }

    KBuilderItemCopy::addItem(cnc, QLatin1String(TrcItem), firstBlockSize->value());
    if (KXmlItem *item = cnc.getItem(QLatin1String(TrcItem)))
        item->setAttribute(QStringLiteral("forced-trc"),
                           preferencesYesNo(forcedRadiusCompensation));

    cnc.addItem(QStringLiteral("cnc-disable-keyboard"), number(disableKeyboard));
    cnc.xml_cfg.disable_keyboard = disableKeyboard->isChecked();

    cnc.removeItem(QStringLiteral("forced-homing-after-emergency-stop"));
    if (KXmlItem *item = cnc.addItem(QLatin1String(HomingItem), QStringLiteral("yes"),
                                     QStringLiteral("gitem"))) {
        item->setAttribute(QStringLiteral("value"), preferencesYesNo(forcedHoming));
        item->setAttribute(QStringLiteral("emergency"), preferencesYesNo(homingAfterEmergency));
        const QString macro = homingMacro->text();
        item->setAttribute(QStringLiteral("action"),
                           macro.isEmpty() ? QStringLiteral("M805") : macro);
        if (item->attribute(QStringLiteral("image")).isEmpty())
            item->setAttribute(QStringLiteral("image"), QStringLiteral("machine-home-find-xyz"));
        if (item->attribute(QStringLiteral("skip")).isEmpty())
            item->setAttribute(QStringLiteral("skip"), QStringLiteral("possible"));
        item->setAttribute(QStringLiteral("type"), QStringLiteral("data"));
    }
    cnc.xml_cfg.forced_homing_emergency = homingAfterEmergency->isChecked();

    cnc.addItem(QStringLiteral("cnc-controller-reload-while-reset"), number(reloadOnReset));
    cnc.xml_cfg.reload_while_reset = reloadOnReset->isChecked();
    cnc.addItem(QStringLiteral("cnc-controller-clear-rotation-on-refresh"),
                number(clearRotation));
    cnc.xml_cfg.clear_rotation_on_refresh = clearRotation->isChecked();
    cnc.addItem(QStringLiteral("cnc-controller-servo-fault-block-all-jogging"),
                number(servoFaultBlocksJogging));
    cnc.xml_cfg.servo_fault_block_all_jogging = servoFaultBlocksJogging->isChecked();

    if (KXmlItem *item = KBuilderItemCopy::addItem(cnc, QLatin1String(CommonItem), 0)) {
        item->setAttribute(QStringLiteral("ssd"), preferencesYesNo(writeOptimisation));
        item->setAttribute(QStringLiteral("autorepeat-delay"), autoRepeatDelay->text());
        item->setAttribute(QStringLiteral("autorepeat-interval"), autoRepeatInterval->text());
    }
    cnc.ssdOptimization = writeOptimisation->isChecked();
    cnc.autorepeat_delay = autoRepeatDelay->value();
    cnc.autorepeat_interval = autoRepeatInterval->value();
}

void K2TabPreferences::storeFolders(ZelCNC &cnc)
{
    QString value;
    for (const QLineEdit *field : folders) {
        const QString folder = field->text().simplified();
        if (!folder.isEmpty())
            value += folder + QLatin1Char(';');
    }
    const QString name = QStringLiteral("cnc-dnc-folder");
    cnc.removeItem(name);
    if (KXmlItem *item = cnc.addItem(name, value)) {
        item->setAttribute(QStringLiteral("network"), networkFolders->text());
        item->setAttribute(QStringLiteral("network-mirror"), networkMirror->text());
        item->setAttribute(QStringLiteral("lib-folder"), libFolder->text());
        cnc.xml_cfg.lib_folder = libFolder->text();
    }
    cnc.xml_cfg.dnc_folder = value;
    cnc.xml_cfg.network_folders = ZelSettingsReader::skipEmptyList(networkFolders->text());
    cnc.xml_cfg.network_mirror = networkMirror->text();
}

QString K2TabPreferences::extensionFilter() const
{
    QString filter;
    for (const QLineEdit *field : extensions)
        for (const QString &piece : field->text().simplified().split(QLatin1Char(';')))
            if (!piece.isEmpty())
                filter += QStringLiteral(";*.") + piece;
    return filter;
}
