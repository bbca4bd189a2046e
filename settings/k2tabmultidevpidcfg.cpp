/*
 * Shows one column per PID configuration and moves its numbers between spin boxes, profile
 * attributes and the configurations the core already holds in memory. PidFields drives the rows,
 * their ranges and the loading, while StoredOrder drives the saving; field ties the two together
 * by attribute name. On a save each column goes to its profile item first, then, if switched on,
 * to the matching live configurations, and one resend follows at the end.
 */
#include <settings/k2tabmultidevpidcfg.h>

#include <machine/multidev_pid_config_t.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/k2tabmultidevice.h>
#include <settings/ksettingstext.h>
#include <settings/settingsshared.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QSpinBox>

namespace
{

// One row of the page. The attribute name is also the lookup key for saving and for the live copy,
// so renaming it affects the profile and both of those paths.
struct PidField {
    const char *attribute;
    // Untranslated text; the constructor passes it through tr when it makes the label.
    const char *label;
    // Lower end of the spin box range. The upper end, Highest, is shared by all rows.
    int lowest;
};

// The rows of the page, top down.
const PidField PidFields[K2TabMultidevPidCfg::Fields] = {
    {"K0", QT_TRANSLATE_NOOP("K2TabMultidevPidCfg", "PID, K0"), 0},
    {"Ktask", QT_TRANSLATE_NOOP("K2TabMultidevPidCfg", "PID, Ktask"), 0},
    {"Kp", QT_TRANSLATE_NOOP("K2TabMultidevPidCfg", "PID, Kp"), -4095},
    {"Kd", QT_TRANSLATE_NOOP("K2TabMultidevPidCfg", "PID, Kd"), -4095},
    {"Ki", QT_TRANSLATE_NOOP("K2TabMultidevPidCfg", "PID, Ki"), -4095},
    {"Kh", QT_TRANSLATE_NOOP("K2TabMultidevPidCfg", "PID, Kh"), -4095},
    {"ctlMin", QT_TRANSLATE_NOOP("K2TabMultidevPidCfg", "Control Min"), -4095},
    {"ctlMax", QT_TRANSLATE_NOOP("K2TabMultidevPidCfg", "Control Max"), -4095},
    {"sensMinSum", QT_TRANSLATE_NOOP("K2TabMultidevPidCfg", "Feedback Integral Min range"), -4095},
    {"sensMaxSum", QT_TRANSLATE_NOOP("K2TabMultidevPidCfg", "Feedback Integral Max range"), -4095},
    {"sensK0", QT_TRANSLATE_NOOP("K2TabMultidevPidCfg", "Feedback calibration K0"), -4095},
    {"sensK1024", QT_TRANSLATE_NOOP("K2TabMultidevPidCfg", "Feedback calibration K/1024"), -4095},
    {"sensRangeMin", QT_TRANSLATE_NOOP("K2TabMultidevPidCfg", "Feedback Min range"), -4095},
    {"sensRangeMax", QT_TRANSLATE_NOOP("K2TabMultidevPidCfg", "Feedback Max range"), -4095},
};

// The attributes in the order a save writes them; "pidname" stands among the values.
const char *const StoredOrder[] = {"K0",         "Ktask",        "Kp",          "Ki",
                                   "Kd",         "Kh",           "ctlMin",      "ctlMax",
                                   "sensK0",     "sensK1024",    "pidname",     "sensMinSum",
                                   "sensMaxSum", "sensRangeMin", "sensRangeMax"};

// Rows 0 and 1 hold the switch and the PID name, so field r sits in grid row r + 2.
constexpr int FirstValueRow = 2;

// Null when the global core object is absent or is of another class; init and accept give up in
// that case.
ZelCNC *pidCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// Counts from 1: column index 0 belongs to "multidev-pid-config-1".
QString configItem(int n)
{
    return QString::asprintf("multidev-pid-config-%d", n);
}

} // namespace

QStringList K2TabMultidevPidCfg::fieldAttributes()
{
    QStringList attributes;
    for (const PidField &f : PidFields)
        attributes << QLatin1String(f.attribute);
    return attributes;
}

// Returns the row of an attribute, or -1 when no row has it. The match is case-sensitive. accept
// relies on the -1 to recognise "pidname", which has no spin box.
int K2TabMultidevPidCfg::field(const QString &attribute)
{
    return fieldAttributes().indexOf(attribute);
}

K2TabMultidevPidCfg::K2TabMultidevPidCfg(QWidget *parent) : KScrolledPage(parent)
{
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *layout = new QHBoxLayout(page);
    auto *grid = new QGridLayout;
    layout->addLayout(grid, 1);
    layout->addStretch(1);

    grid->addWidget(new SLabel(tr("Enabled"), page), 0, 0, CellAlignment);
    grid->addWidget(new SLabel(tr("PID Name"), page), 1, 0, CellAlignment);
    for (int r = 0; r < Fields; ++r) {
        auto *label = new SLabel(tr(PidFields[r].label), page);
        // Tested on the untranslated label, so the same rows wrap in every language.
        label->setWordWrap(QLatin1String(PidFields[r].label).startsWith(QLatin1String("Feedback")));
        grid->addWidget(label, FirstValueRow + r, 0, CellAlignment);
    }
    const QStringList names = K2TabMultiDevice::pidNames();
    for (int c = 0; c < Configs; ++c) {
        const int column = c + 1;
        enabled[size_t(c)] = new QCheckBox(page);
        grid->addWidget(enabled[size_t(c)], 0, column, CellAlignment);
        connect(enabled[size_t(c)], &QCheckBox::stateChanged, this,
                &K2TabMultidevPidCfg::checkEnabled);
        name[size_t(c)] = new KomboBox(page);
        name[size_t(c)]->addItems(names);
        grid->addWidget(name[size_t(c)], 1, column, CellAlignment);
        for (int r = 0; r < Fields; ++r) {
            auto *box = new QSpinBox(page);
            // The range has to be in place before init sets values, because a later setValue is
            // cut to it.
            box->setRange(PidFields[r].lowest, Highest);
            values[size_t(c)][size_t(r)] = box;
            grid->addWidget(box, FirstValueRow + r, column, CellAlignment);
        }
    }
    // The empty row under the last field takes the spare height and keeps the fields together at
    // the top.
    grid->setRowStretch(FirstValueRow + Fields, 1);
    grid->setColumnStretch(Configs, 1);
    // New check boxes are off, so this greys out every column. init then enables the ones it
    // switches on, through the stateChanged connection.
    checkEnabled();
    init();
}

void K2TabMultidevPidCfg::init()
{
    ZelCNC *cnc = pidCore();
    if (!cnc)
        return;
    for (int c = 0; c < Configs; ++c) {
        const KXmlItem *item = cnc->getItem(configItem(c + 1));
        if (!item) {
            // Only the switch is cleared for a missing item; the column's name and numbers stay as
            // they were.
            enabled[size_t(c)]->setChecked(false);
            continue;
        }
        enabled[size_t(c)]->setChecked(
            KSettingsText::isYes(item->attribute(QStringLiteral("enabled"))));
        for (int r = 0; r < Fields; ++r) {
            int value = 0;
            // The spin box holds a value beyond its range at its end.
            if (KSettingsText::readCStyleInt(item->attribute(QLatin1String(PidFields[r].attribute)),
                                             value))
                values[size_t(c)][size_t(r)]->setValue(value);
        }
        // The name is stored as text, not as an index, so the order of the names can change
        // without altering saved configurations.
        const int index =
            name[size_t(c)]->findText(item->attribute(QStringLiteral("pidname")), Qt::MatchExactly);
        if (index >= 0)
            name[size_t(c)]->setCurrentIndex(index);
    }
}

void K2TabMultidevPidCfg::accept()
{
    // A hidden page may hold outdated values, so only the page on view writes.
    if (!isVisible())
        return;
    ZelCNC *cnc = pidCore();
    if (!cnc)
        return;
    for (int c = 0; c < Configs; ++c) {
        // The item's own value is just "0"; the whole configuration lives in its attributes.
        KXmlItem *item = cnc->addItem(configItem(c + 1), QStringLiteral("0"));
        if (!item)
            continue;
        item->setAttribute(QStringLiteral("enabled"),
                           KSettingsText::yesNo(enabled[size_t(c)]->isChecked()));
        for (const char *attribute : StoredOrder) {
            const QString key = QLatin1String(attribute);
            const int r = field(key);
            // For "pidname" r is -1 and the list's text is stored; for "Kp" r is 2 and the third
            // spin box is. A stored Kp of -5000 was cut to -4095 on loading, so a save writes
            // -4095.
            item->setAttribute(key, r < 0 ? name[size_t(c)]->currentText()
                                          : QString::number(values[size_t(c)][size_t(r)]->value()));
        }
        // A column that is switched off is still stored in the profile, but the live copies are
        // left alone.
        if (enabled[size_t(c)]->isChecked())
            copyToLiveConfigs(c);
    }
    // Called once, after every column is stored and copied, so that what is resent includes all
    // the changes.
    cnc->resendMultidevPidCfg();
}

// Overwrites the numbers of each live configuration that carries this column's number. The loop
// does not stop at the first match, so several entries with the same number all get them. accept
// has already checked the core object.
void K2TabMultidevPidCfg::copyToLiveConfigs(int config)
{
    ZelCNC *cnc = pidCore();
    const auto &row = values[size_t(config)];
    // Looks up a spin box by attribute name. The name must be one from PidFields, because a -1
    // from field would turn into a huge array index.
    const auto value = [&row](const char *attribute) {
        return qint32(row[size_t(field(QLatin1String(attribute)))]->value());
    };
    for (const std::unique_ptr<multidev_pid_config_t> &live : cnc->multidev_pid_configs) {
        autogas_pid_config_t &c = live->config;
        // The configuration's number N, as the profile load gave it.
        if (c.field3 != config + 1)
            continue;
        c.K0 = value("K0");
        c.Ktask = value("Ktask");
        c.Kp = value("Kp");
        c.Ki = value("Ki");
        c.Kd = value("Kd");
        c.Kh = value("Kh");
        c.ctlMin = value("ctlMin");
        c.ctlMax = value("ctlMax");
        // The four feedback range limits go to numbered fields: the integral minimum and maximum
        // here, the plain minimum and maximum in field17 and field18.
        c.field13 = value("sensMinSum");
        c.field14 = value("sensMaxSum");
        c.sensK0 = value("sensK0");
        c.sensK1024 = value("sensK1024");
        c.field17 = value("sensRangeMin");
        c.field18 = value("sensRangeMax");
    }
}

// Refreshes every column, whichever switch changed. Disabled boxes keep their numbers, which
// accept still stores.
void K2TabMultidevPidCfg::checkEnabled()
{
    for (int c = 0; c < Configs; ++c) {
        const bool on = enabled[size_t(c)]->isChecked();
        name[size_t(c)]->setEnabled(on);
        for (QSpinBox *box : values[size_t(c)])
            box->setEnabled(on);
    }
}
