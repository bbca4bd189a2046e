/*
 * Keeps three forms of the G-code interpreter's settings in step: the widgets, the stored items,
 * and the core object's options and G-variables. The first show builds the widgets and then runs
 * init, which loads them from the items and applies the result to the core. accept goes the other
 * way, from the widgets to both the items and the core. Most lists are stored as the index of the
 * chosen entry, so the order of entries set in build is part of the stored format. Modes that live
 * in G-variables are translated from that index into G-code numbers on the way.
 */
#include <settings/k2tabgcodes.h>
#include <settings/settingsshared.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollArea>

namespace
{

const QString OptionsItem = QStringLiteral("cnc-controller-g-codes-options");
const QString SingleSItem = QStringLiteral("cnc-language-single-s-code-accepted");
const QString DistanceItem = QStringLiteral("cnc-g-codes-interpreter-default-distance-mode");
const QString ArcItem = QStringLiteral("cnc-g-codes-interpreter-default-arc-mode");
const QString FeedUnitItem = QStringLiteral("cnc-g-codes-interpreter-feed-rate-unit");
const QString RotaryUnitItem = QStringLiteral("cnc-g-codes-interpreter-rotate-rate-unit");
const QString LinearUnitItem = QStringLiteral("cnc-g-codes-interpreter-default-linear-unit");
const QString AngularUnitItem = QStringLiteral("cnc-g-codes-interpreter-default-angular-unit");
const QString IgnoreFeedItem = QStringLiteral("cnc-gvariable-7696");
// The distance and length unit variables hold G-code numbers (90 or 91, 20 or 21), while the two
// feed unit variables hold the list index.
constexpr int DistanceVariable = 4003;
constexpr int LengthUnitVariable = 4006;
constexpr int FeedUnitVariable = 7003;
constexpr int RotaryUnitVariable = 7004;
constexpr int IgnoreFeedVariable = 7696;
constexpr double DefaultCameraZ = 19.95;
// Text and number of the same default: the text goes into the edit field and the item, the number
// into the options. Change both together.
const QString DefaultCameraZText = QStringLiteral("19.95");
// Two fallbacks for an unreadable circle distance: init shows the first one, accept stores the
// second. The accepted one exists as text and as number, which must stay equal.
const QString LoadedCircleDistance = QStringLiteral("0.00001");
const QString AcceptedCircleDistance = QStringLiteral("1.e-9");
constexpr double AcceptedCircleDistanceValue = 1e-9;
const QString DefaultSlowDown = QStringLiteral("0.5");

ZelCNC *gcodesCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// The item is dereferenced without a check, so callers call this after they have found it.
bool isYes(const KXmlItem *item, const char *attribute)
{
    return ZelSettingsReader::yesFlag(item->attribute(QLatin1String(attribute)));
}

// 0 when the text does not read as a number.
double numberOrZero(const QString &text)
{
    double value = 0;
    return readFiniteNumber(text, value) ? value : 0.0;
}

// The length unit the interpreter starts in: G21 for millimetres, G20 for inches; any other
// choice is left to the variable's own fallback.
double lengthUnitCode(int index)
{
    return index == 0 ? 21.0 : index == 1 ? 20.0 : 0.1;
}

} // namespace

// Creates just the scroll area and an empty page inside it. The controls follow on the first show,
// so until then their pointers must not be used; built guards that.
K2TabGCodes::K2TabGCodes(QWidget *parent) : NWidget(parent)
{
    scrollArea = new QScrollArea(this);
    scrollArea->setWidgetResizable(true);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    page = new NWidget(scrollArea);
    scrollArea->setWidget(page);
}

void K2TabGCodes::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    // The scroll area is in no layout, so nothing else makes it follow the size of this widget.
    scrollArea->setFixedSize(event->size());
}

void K2TabGCodes::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    if (built)
        return;
    // Set before init, which returns early while it is false; build must come first because init
    // writes into the widgets. Later shows stop above, so edits that were not accepted stay on the
    // page.
    built = true;
    build();
    init();
}

void K2TabGCodes::build()
{
    setFocusPolicy(Qt::StrongFocus);
    auto *outer = new QHBoxLayout(page);
    auto *grid = new QGridLayout;
    outer->addLayout(grid, 1);
    outer->addStretch();

    // These helpers give every control the page as parent, which then owns it. The labels keep
    // their natural width unless wide is set.
    const auto label = [this](const QString &text, bool wide) {
        auto *made = new SLabel(text, page);
        made->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (wide)
            made->setFixedWidth(350);
        return made;
    };
    const auto box = [this] { return new QCheckBox(page); };
    const auto list = [this](const QStringList &entries) {
        auto *made = new KomboBox(page);
        made->setFixedWidth(200);
        made->insertItems(0, entries);
        return made;
    };
    const auto edit = [this] {
        auto *made = new QLineEdit(page);
        made->setFixedWidth(200);
        return made;
    };

    autoReload = box();
    // In the lists below the index of an entry is what gets stored, and the code also tests it:
    // index 0 is G90 here and millimetres in linearUnit. Add new entries at the end, or stored
    // settings change their meaning.
    distanceMode = list({QStringLiteral("G90/Absolute"), QStringLiteral("G91/Incremental")});
    arcMode =
        list({QStringLiteral("G91.1/Incremental Center"), QStringLiteral("G90.1/Absolute Center")});
    feedUnit = list({QStringLiteral("unit per minute"), QStringLiteral("unit per second")});
    rotaryFeedUnit = list({QStringLiteral("degree/s"), QStringLiteral("rpm")});
    linearUnit = list({QStringLiteral("mm"), QStringLiteral("inch")});
    angularUnit = list({QStringLiteral("degree"), QStringLiteral("rad"), QStringLiteral("grad")});
    g4PUnit = list({tr("seconds"), tr("miliseconds")});
    g18g19Ignore = box();
    g59Meaning = list({QStringLiteral("Coordinate System #6"), QStringLiteral("Hypertherm style")});
    m50Meaning = list({QStringLiteral("THC disable"), QStringLiteral("Hypertherm style"),
                       QStringLiteral("Feed Override Control")});
    m6Meaning = list({QStringLiteral("Enabled"), QStringLiteral("Disabled")});
    toolNumberCheck = box();
    ignoreFeed = box();
    cameraPreprocessor = box();
    // Made directly and not through edit(), so it has no fixed width of 200 and can share its cell
    // with the check box.
    cameraZ = new QLineEdit(page);
    singleS = box();
    g18Switch = box();
    g19Switch = box();
    g76Fusion = box();
    g76PitchUnit = list({tr("units"), tr("mm"), tr("inches")});
    g96SpeedUnit = list({tr("meters/min"), tr("feet/min")});
    circleDistance = edit();
    slowDownLength = edit();

    auto *camera = new QHBoxLayout;
    camera->addWidget(cameraPreprocessor);
    camera->addWidget(cameraZ);
    camera->addStretch();

    // One entry per grid row, in screen order. A null widget stands for the camera row, which
    // holds a layout in place of a single widget; there can be one such entry, as the layout can
    // be inserted once.
    const struct {
        QString text;
        bool wide;
        QWidget *widget;
    } rows[] = {
        {tr("Automatical reload g-code file (if changed)"), true, autoReload},
        {tr("Default distance mode"), true, distanceMode},
        {tr("Default Arc Center Programming"), true, arcMode},
        {tr("Feed Rate (F) unit"), true, feedUnit},
        {tr("Rotate Rate (F) unit"), true, rotaryFeedUnit},
        {tr("Linear Unit"), true, linearUnit},
        {tr("Angular Unit"), true, angularUnit},
        {tr("G4 P value given in"), false, g4PUnit},
        {tr("G18/G19 ignore"), false, g18g19Ignore},
        {tr("Command G59") + QLatin1Char(':'), true, g59Meaning},
        {tr("Command M50") + QLatin1Char(':'), true, m50Meaning},
        {tr("Tool Change M6Txx") + QLatin1Char(':'), true, m6Meaning},
        {tr("Ignore Tool Number Check"), false, toolNumberCheck},
        {tr("Ignore Feedrate (use Cutcharts for cutting speed)"), false, ignoreFeed},
        {tr("Camera markers recognition preprocessor"), false, nullptr},
        {tr("Accept single S-code"), false, singleS},
        {tr("G18 Switch G2/G3 (CW/CCW meaning)"), false, g18Switch},
        {tr("G19 Switch G2/G3 (CW/CCW meaning)"), false, g19Switch},
        {tr("G76 Fusion syntax"), false, g76Fusion},
        {tr("G76 Thread Pitch (F) set in"), false, g76PitchUnit},
        {tr("G96 CS speed (S) set in"), false, g96SpeedUnit},
    };
    int row = 0;
    for (const auto &entry : rows) {
        grid->addWidget(label(entry.text, entry.wide), row, 0);
        if (entry.widget)
            grid->addWidget(entry.widget, row, 1);
        else
            grid->addLayout(camera, row, 1);
        ++row;
    }
    // For the two long captions: same width as the others, but wrapped within a fixed height of
    // 40, with a tooltip.
    const auto tallLabel = [&](const QString &text, const QString &tip) {
        SLabel *made = label(text, true);
        made->setFixedHeight(40);
        made->setWordWrap(true);
        made->setToolTip(tip);
        return made;
    };
    grid->addWidget(tallLabel(tr("G2/G3 is a circle if start-end distance less than"),
                              tr("G2/G3 considered as a complete circle if distance between "
                                 "Start and End position less than given value")),
                    row, 0);
    // The label above used the same row number; the increment here moves on to the next row once
    // both cells are filled.
    grid->addWidget(circleDistance, row++, 1);
    grid->addWidget(tallLabel(tr("G73/G83 Slow down length"), tr("G73/G83 Slow down length")), row,
                    0);
    grid->addWidget(slowDownLength, row++, 1);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(4, 1);
}

void K2TabGCodes::init()
{
    ZelCNC *cnc = gcodesCore();
    if (!cnc || !built)
        return;
    gcodes_option_t &options = cnc->gcodes_option;
    const ZelSettingsReader reader(*cnc);

    // Taken from the running G-variable and not from the stored item, so the box shows what the
    // interpreter uses now.
    ignoreFeed->setChecked(iround(cnc->getFVariable(IgnoreFeedVariable)) != 0);
    if (const KXmlItem *item = reader.item(OptionsItem)) {
        autoReload->setChecked(isYes(item, "auto-reload"));
        options.auto_reload = autoReload->isChecked() ? 1 : 0;
        cameraPreprocessor->setChecked(isYes(item, "camera-preprocessor"));
        options.camera_preprocessor = cameraPreprocessor->isChecked() ? 1 : 0;
        const QString z = item->attribute(QStringLiteral("camera-preprocessor-z"));
        // Shared by the number checks below. For the circle distance and the slow down length just
        // the success of reading counts here; their options are computed from the field texts at
        // the end.
        double value = 0;
        if (readFiniteNumber(z, value)) {
            // Shows the stored text itself, so the number keeps the notation in which it was
            // entered.
            cameraZ->setText(z);
            options.camera_preprocessor_z = value;
        } else {
            cameraZ->setText(DefaultCameraZText);
            options.camera_preprocessor_z = DefaultCameraZ;
        }
        g76Fusion->setChecked(isYes(item, "g76-fusion"));
        options.g76_fusion = g76Fusion->isChecked() ? 1 : 0;
        g18g19Ignore->setChecked(isYes(item, "g18-g19-ignore"));
        g18Switch->setChecked(isYes(item, "g18-switch-g2-g3"));
        g19Switch->setChecked(isYes(item, "g19-switch-g2-g3"));
        const QString circle = item->attribute(QStringLiteral("g23-circle-distance"));
        circleDistance->setText(readFiniteNumber(circle, value) ? circle : LoadedCircleDistance);
        const QString slowDown = item->attribute(QStringLiteral("g83-slow-down-length"));
        slowDownLength->setText(readFiniteNumber(slowDown, value) ? slowDown : DefaultSlowDown);
        const struct {
            const char *attribute;
            KomboBox *list;
        } lists[] = {{"g4-p", g4PUnit},   {"g76-thread-pitch", g76PitchUnit},
                     {"m50", m50Meaning}, {"g59", g59Meaning},
                     {"m6", m6Meaning},   {"g96-cs-speed", g96SpeedUnit}};
        // A missing or unreadable attribute leaves the list at its current entry, which on the
        // first load is the first one. The options for m50, g59, m6 and g96 are taken from the
        // lists at the end of init.
        for (const auto &entry : lists) {
            int index = 0;
            if (readDecimalInt(item->attribute(QLatin1String(entry.attribute)), index))
                entry.list->setCurrentIndex(index);
        }
        int check = 0;
        if (readDecimalInt(item->attribute(QStringLiteral("tool-number-checkup")), check)) {
            toolNumberCheck->setChecked(check != 0);
            // Passes the stored number on unchanged, but the last line of init reduces it to 0 or
            // 1: a stored 5 checks the box and ends as 1.
            options.tool_number_checkup_ignore = check;
        }
    } else {
        options.g23_circle_distance = 0.00001;
        circleDistance->setText(LoadedCircleDistance);
    }

    if (const KXmlItem *item = reader.item(SingleSItem)) {
        cnc->single_s_code_accepted = ZelSettingsReader::yesFlag(item->TextValue);
    } else {
        // A profile without this item accepts single S-codes.
        cnc->single_s_code_accepted = true;
    }
    singleS->setChecked(cnc->single_s_code_accepted);

    if (const KXmlItem *item = reader.item(DistanceItem)) {
        const int index = iround(item->Value);
        distanceMode->setCurrentIndex(index);
        // Any index other than 0 means incremental: 0 sets 90, 1 sets 91.
        cnc->setGVariable(DistanceVariable, index != 0 ? 91 : 90);
    }
    if (const KXmlItem *item = reader.item(ArcItem)) {
        arcMode->setCurrentIndex(iround(item->Value));
        cnc->default_arc_mode = iround(item->Value);
    }
    // Read back from the G-variable, so it must follow the block that may have set it. Without a
    // stored item it reflects the value the variable already had, and anything but 91 counts as
    // absolute.
    cnc->gstate_absolute = iround(cnc->getFVariable(DistanceVariable)) != 91;
    // The current mode restarts from the default, so this has to come after the default was
    // loaded.
    cnc->current_arc_mode = cnc->default_arc_mode;
    if (const KXmlItem *item = reader.item(FeedUnitItem)) {
        feedUnit->setCurrentIndex(iround(item->Value));
        cnc->setGVariable(FeedUnitVariable, item->Value);
    }
    if (const KXmlItem *item = reader.item(RotaryUnitItem)) {
        rotaryFeedUnit->setCurrentIndex(iround(item->Value));
        cnc->setGVariable(RotaryUnitVariable, iround(item->Value));
    }
    if (const KXmlItem *item = reader.item(LinearUnitItem)) {
        const int index = iround(item->Value);
        linearUnit->setCurrentIndex(index);
        // The item holds the list index and the variable the G-code number: stored 1 (inch)
        // selects the second entry and sets 20.
        cnc->setGVariable(LengthUnitVariable, lengthUnitCode(index));
    }
    if (const KXmlItem *item = reader.item(AngularUnitItem)) {
        angularUnit->setCurrentIndex(iround(item->Value));
        cnc->angularUnit = iround(item->Value);
    }

    // Taken from the widgets outside the item branches, so the options match the page whether or
    // not an item was found. This must stay behind all the loading above.
    options.g18_g19_ignore = g18g19Ignore->isChecked();
    options.g18_switch_g2_g3 = g18Switch->isChecked();
    options.g19_switch_g2_g3 = g19Switch->isChecked();
    options.g96_cs_speed = g96SpeedUnit->currentIndex();
    options.g23_circle_distance = numberOrZero(circleDistance->text());
    options.g83_slow_down_length = numberOrZero(slowDownLength->text());
    options.m50 = m50Meaning->currentIndex();
    options.g59 = g59Meaning->currentIndex();
    options.m6 = m6Meaning->currentIndex();
    options.tool_number_checkup_ignore = toolNumberCheck->isChecked() ? 1 : 0;
}

void K2TabGCodes::accept()
{
    ZelCNC *cnc = gcodesCore();
    // Before the first show the widgets are null, and a page that is not visible must not write
    // its values over the current settings.
    if (!cnc || !built || !isVisible())
        return;
    gcodes_option_t &options = cnc->gcodes_option;

    const int ignore = ignoreFeed->isChecked() ? 1 : 0;
    // Sets the variable for the running interpreter and the item for the profile; init reads the
    // variable back.
    cnc->setGVariable(IgnoreFeedVariable, ignore);
    cnc->addItem(IgnoreFeedItem, ignore);

    if (KXmlItem *item = cnc->addItem(OptionsItem, 0)) {
        // Writes the attribute and returns the state as 0 or 1. Where a call below ignores the
        // result, the option is set from the same box after this block.
        const auto flag = [item](const char *attribute, const QCheckBox *box) {
            item->setAttribute(QLatin1String(attribute), yesNo(box->isChecked()));
            return box->isChecked() ? 1 : 0;
        };
        const auto index = [item](const char *attribute, const KomboBox *list) {
            item->setAttribute(QLatin1String(attribute), list->currentIndex());
        };
        options.camera_preprocessor = flag("camera-preprocessor", cameraPreprocessor);
        // Surrounding blanks are removed before the text is checked and stored.
        QString z = cameraZ->text().simplified();
        double value = 0;
        if (readFiniteNumber(z, value)) {
            options.camera_preprocessor_z = value;
        } else {
            options.camera_preprocessor_z = DefaultCameraZ;
            z = DefaultCameraZText;
            // Puts the default into the field too, so the operator sees the height that was stored
            // in place of the unreadable entry.
            cameraZ->setText(z);
        }
        item->setAttribute(QStringLiteral("camera-preprocessor-z"), z);
        flag("g18-g19-ignore", g18g19Ignore);
        flag("g18-switch-g2-g3", g18Switch);
        flag("g19-switch-g2-g3", g19Switch);
        options.g76_fusion = flag("g76-fusion", g76Fusion);
        options.auto_reload = flag("auto-reload", autoReload);
        index("g4-p", g4PUnit);
        index("m50", m50Meaning);
        index("g59", g59Meaning);
        index("m6", m6Meaning);
        options.tool_number_checkup_ignore = toolNumberCheck->isChecked() ? 1 : 0;
        item->setAttribute(QStringLiteral("tool-number-checkup"),
                           options.tool_number_checkup_ignore);
        if (readFiniteNumber(circleDistance->text(), value)) {
            item->setAttribute(QStringLiteral("g23-circle-distance"), circleDistance->text());
            options.g23_circle_distance = value;
        } else {
            // The number and its text are stored as a pair, so the running interpreter and the
            // next load get the same distance. The field itself keeps what was typed.
            item->setAttribute(QStringLiteral("g23-circle-distance"), AcceptedCircleDistance);
            options.g23_circle_distance = AcceptedCircleDistanceValue;
        }
        index("g76-thread-pitch", g76PitchUnit);
        index("g96-cs-speed", g96SpeedUnit);
        options.g83_slow_down_length = numberOrZero(slowDownLength->text());
        item->setAttribute(QStringLiteral("g83-slow-down-length"), slowDownLength->text());
    }

    cnc->single_s_code_accepted = singleS->isChecked();
    cnc->addItem(SingleSItem, yesNo(singleS->isChecked()));

    // Repeated outside the item block so that these options follow the page even when the options
    // item could not be created.
    options.g18_g19_ignore = g18g19Ignore->isChecked();
    options.g76_fusion = g76Fusion->isChecked() ? 1 : 0;
    options.g18_switch_g2_g3 = g18Switch->isChecked();
    options.g19_switch_g2_g3 = g19Switch->isChecked();
    options.g96_cs_speed = g96SpeedUnit->currentIndex();
    options.m50 = m50Meaning->currentIndex();
    options.g59 = g59Meaning->currentIndex();
    options.m6 = m6Meaning->currentIndex();

    cnc->addItem(DistanceItem, distanceMode->currentIndex());
    // Same translation as in init, with any index but 0 giving 91. It must precede the line that
    // reads the variable back into gstate_absolute.
    cnc->setGVariable(DistanceVariable, distanceMode->currentIndex() == 0 ? 90 : 91);
    cnc->addItem(ArcItem, arcMode->currentIndex());
    cnc->default_arc_mode = arcMode->currentIndex();
    cnc->gstate_absolute = iround(cnc->getFVariable(DistanceVariable)) != 91;
    // Applies the new arc mode at once, not just as the default for later; it needs
    // default_arc_mode to be set first.
    cnc->current_arc_mode = cnc->default_arc_mode;
    cnc->addItem(FeedUnitItem, feedUnit->currentIndex());
    cnc->setGVariable(FeedUnitVariable, feedUnit->currentIndex());
    cnc->addItem(RotaryUnitItem, rotaryFeedUnit->currentIndex());
    cnc->setGVariable(RotaryUnitVariable, rotaryFeedUnit->currentIndex());
    cnc->addItem(LinearUnitItem, linearUnit->currentIndex());
    // The item above stores the index, and the variable gets the code: choosing inch stores 1 and
    // sets 20, choosing mm stores 0 and sets 21.
    cnc->setGVariable(LengthUnitVariable, lengthUnitCode(linearUnit->currentIndex()));
    cnc->addItem(AngularUnitItem, angularUnit->currentIndex());
    // The angular unit has no G-variable here; the core keeps the list index in a field: 0 degree,
    // 1 rad, 2 grad.
    cnc->angularUnit = angularUnit->currentIndex();
}
