/*
 * Edits which tabs, tool buttons and sizes the user interface shows, and carries them between the
 * profile, the check boxes and the flags of the core object. Tables of bindings tie an attribute
 * name to an integer flag, and the same name is the object name of the check box, so loops can
 * serve most boxes. The first show runs build and then init, which loads profile values into
 * controls and flags. accept writes controls back to the profile items and the flags. A box named
 * in a table must be made in build, because the loops use it without a null test.
 */
#include <settings/k2uisettings.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>
#include <machine/zelsettingsreader.h>
#include <screen/kframe.h>
#include <screen/nwidget.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>
#include <settings/settingsshared.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

// Joined in front of the translated captions, so this marker itself stays untranslated.
const char Experimental[] = "==Experimental== ";
// The limits of the four size spin boxes; a stored size outside them is clamped, so 400 becomes
// 300.
constexpr int SizeMin = 10;
constexpr int SizeMax = 300;
// Used when the extended item exists but lacks a readable size; SizeOfNewItem applies when the
// whole item is absent.
constexpr int SizeWhenMissing = 80;
constexpr int SizeOfNewItem = 60;
// Shown when the extended item holds no readable precision.
constexpr int DefaultPrecision = 3;

// The run-time target of a check box: a flag of the core object or of its tab settings.
struct Target {
    // Exactly one of the two pointers is set; the helpers tabs() and core() see to that.
    int ZelCNC::*core = nullptr;
    int tabs_config_t::*tabs = nullptr;
};

int &targetOf(ZelCNC &cnc, const Target &target)
{
    // The core pointer is tried first. With neither set, the second branch would go through a null
    // member pointer, so a Target must not be left at its defaults.
    return target.core ? cnc.*target.core : cnc.tabs_config.*target.tabs;
}

constexpr Target tabs(int tabs_config_t::*flag)
{
    return {nullptr, flag};
}

constexpr Target core(int ZelCNC::*flag)
{
    return {flag, nullptr};
}

// The check boxes stored in the tab item, in the order init reads them.
const struct Binding {
    // Names both the XML attribute and the check box. In SingleValueItems, which has no boxes of
    // its own, it is the name of a whole profile item instead.
    const char *attribute;
    Target target;
} TabBoxes[] = {
    {"library", tabs(&tabs_config_t::tab_library)},
    {"tools", tabs(&tabs_config_t::tab_tools)},
    {"vars", tabs(&tabs_config_t::tab_vars)},
    {"flip", tabs(&tabs_config_t::tab_flip)},
    {"editor", tabs(&tabs_config_t::tab_editor)},
    {"cutcharts", tabs(&tabs_config_t::tab_cutcharts)},
    {"settings", tabs(&tabs_config_t::tab_settings)},
    {"diagnose", tabs(&tabs_config_t::tab_diagnose)},
    {"lefttab_log", tabs(&tabs_config_t::lefttab_log)},
    {"lefttab_support", tabs(&tabs_config_t::lefttab_support)},
    {"lefttab_stat", tabs(&tabs_config_t::lefttab_stat)},
    {"log", tabs(&tabs_config_t::tab_log)},
};
// Accept writes the same boxes with "log" before the left tabs.
const char *const TabBoxesWritten[] = {
    "library",  "tools",    "vars", "flip",        "editor",          "cutcharts",
    "settings", "diagnose", "log",  "lefttab_log", "lefttab_support", "lefttab_stat"};

// The tools widget's boxes of the extended item, in the order accept writes them.
const Binding ToolsViewBoxes[] = {
    {"tools-view-door", core(&ZelCNC::tools_view_door)},
    {"tools-view-shoulder", core(&ZelCNC::tools_view_shoulder)},
    {"tools-view-offset-plus-x", core(&ZelCNC::tools_view_offset_plus_x)},
    {"tools-view-offset-plus-z", core(&ZelCNC::tools_view_offset_plus_z)},
    {"tools-view-corrx", core(&ZelCNC::tools_view_corrx)},
    {"tools-view-offsetx", core(&ZelCNC::tools_view_offsetx)},
    {"tools-view-offsety", core(&ZelCNC::tools_view_offsety)},
    {"tools-view-diameter", core(&ZelCNC::tools_view_diameter)},
    {"tools-view-offsetc", core(&ZelCNC::tools_view_offsetc)},
    {"tools-view-tmeasure", core(&ZelCNC::tools_view_tmeasure)},
    {"tools-view-t2measure", core(&ZelCNC::tools_view_t2measure)},
    {"tools-view-smeasure", core(&ZelCNC::tools_view_smeasure)},
    {"tools-view-lathe", core(&ZelCNC::tools_view_lathe)},
    {"tools-view-lathe-shoulder", core(&ZelCNC::tools_view_lathe_shoulder)},
};

// The extra tabs of the extended item, in the order accept writes them.
const Binding ExtTabBoxes[] = {
    {"plctab", core(&ZelCNC::show_plctab)},         {"systab", core(&ZelCNC::show_systab)},
    {"stattab", core(&ZelCNC::show_stattab)},       {"charttab", core(&ZelCNC::show_charttab)},
    {"support", tabs(&tabs_config_t::tab_support)},
};

// The older single-value tab items, read at the first show, never written.
const Binding SingleValueItems[] = {
    {"tab-library", tabs(&tabs_config_t::tab_library)},
    {"tab-flip", tabs(&tabs_config_t::tab_flip)},
    {"tab-editor", tabs(&tabs_config_t::tab_editor)},
    {"tab-cutcharts", tabs(&tabs_config_t::tab_cutcharts)},
    {"tab-settings", tabs(&tabs_config_t::tab_settings)},
    {"tab-diagnose", tabs(&tabs_config_t::tab_diagnose)},
};

// The older per-tab items that accept removes.
const char *const OldTabItems[] = {"cnc-interface-tab-stl",       "cnc-interface-tab-library",
                                   "cnc-interface-tab-flip",      "cnc-interface-tab-editor",
                                   "cnc-interface-tab-cutcharts", "cnc-interface-tab-settings",
                                   "cnc-interface-tab-diagnose"};

// Finds a binding by comparing names, first in the tab table, then in the extra tabs. The last
// return only gives the reference something to refer to: callers must pass a name from those two
// tables, as a misspelt one would end up at the flag of the door buttons.
const Binding &bindingOf(const char *attribute)
{
    for (const Binding &binding : TabBoxes)
        if (qstrcmp(binding.attribute, attribute) == 0)
            return binding;
    for (const Binding &binding : ExtTabBoxes)
        if (qstrcmp(binding.attribute, attribute) == 0)
            return binding;
    return ToolsViewBoxes[0];
}

// Reads an integer attribute, with the fallback for text that is not one. Also used for the
// precision, which is no size.
int readSize(const KXmlItem *item, const char *attribute, int fallback)
{
    int value = fallback;
    // The fallback is set again so that the result does not depend on what a failed read leaves in
    // value.
    if (!T::readInt(item->attribute(QLatin1String(attribute)), value))
        value = fallback;
    return value;
}

// Made without a parent; the layout it is added to gives it one.
SLabel *lineLabel(const QString &text, int width, Qt::Alignment alignment)
{
    auto *label = new SLabel(text);
    label->setFixedWidth(width);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

// Appends an empty raised panel to the column and returns it for the caller to put a layout on.
// The panel becomes a child of the inner widget, so box() can find the controls placed in it.
KFrame *uiSettingsPanel(QVBoxLayout *column)
{
    auto *frame = new KFrame;
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    frame->setLineWidth(2);
    column->addWidget(frame);
    return frame;
}

} // namespace

// Only the empty scroll area is made here; the controls wait for the first show, and init and
// accept do nothing until then.
K2UISettings::K2UISettings(QWidget *parent, ZelCNC *core)
    : QWidget(parent), m_core(core ? core : dynamic_cast<ZelCNC *>(zelcnc))
{
    scrollArea = new QScrollArea(this);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    // The inner widget is resized with the scroll area rather than keeping its own size.
    scrollArea->setWidgetResizable(true);
    inner = new NWidget(scrollArea);
    scrollArea->setWidget(inner);
}

// Searches the whole tree below the inner widget by object name. The result is null before build
// has run and for a name build did not use.
QCheckBox *K2UISettings::box(const QString &attribute) const
{
    return inner->findChild<QCheckBox *>(attribute);
}

void K2UISettings::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The scroll area is in no layout, so it must be fitted to the page by hand on each resize.
    scrollArea->setGeometry(rect());
}

void K2UISettings::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (built)
        return;
    // Must be set before init is called, since init returns at once while it is false.
    built = true;
    build();
    init();
}

void K2UISettings::build()
{
    auto *column = new QVBoxLayout(inner);
    // The object name set here is the link between a box and its binding. The box has no parent
    // yet and cannot be found by box() until it is placed in a panel.
    auto checkBox = [](const char *attribute) {
        auto *made = new QCheckBox;
        made->setObjectName(QLatin1String(attribute));
        return made;
    };

    // Panels 1 and 2: wide labels in a grid.
    auto wideGrid = [&column]() {
        auto *grid = new QGridLayout(uiSettingsPanel(column));
        grid->setColumnStretch(1, 1);
        return grid;
    };
    auto wideLine = [](QGridLayout *grid, const QString &text, QWidget *control) {
        // rowCount is one past the last row, so each call puts its line below the one before.
        const int row = grid->rowCount();
        grid->addWidget(lineLabel(text, WideLabel, Qt::AlignLeft), row, 0);
        grid->addWidget(control, row, 1);
    };
    QGridLayout *experimental = wideGrid();
    xmlEditable = checkBox("xml-edit");
    reloadStyle = checkBox("reload-style");
    wideLine(experimental, QLatin1String(Experimental) + tr("Allow to edit cnc-screen.xml"),
             xmlEditable);
    wideLine(experimental, QLatin1String(Experimental) + tr("Reload style"), reloadStyle);

    QGridLayout *rotation = wideGrid();
    wideLine(rotation, tr("Show NC Rotation tab"), checkBox("flip"));
    auto *images = new QWidget;
    auto *imageRow = new QHBoxLayout(images);
    imageRow->setContentsMargins(0, 0, 0, 0);
    tableImage = new QButtonGroup(this);
    tableImage->setExclusive(true);
    // The button's id is the image number itself: init looks a button up by it and accept stores
    // the checked id.
    for (int i = 0; i < TableImages; ++i) {
        auto *button = new QRadioButton;
        tableImage->addButton(button, i);
        imageRow->addWidget(button);
    }
    imageRow->addStretch(1);
    wideLine(rotation, tr("Select Table Image"), images);

    // Panels 3 to 5: lines of one or two label-and-control pairs.
    QVBoxLayout *lines = nullptr;
    // Starts a new panel and points lines at its layout. The line helper below holds lines by
    // reference and fills whichever panel came last, so linesPanel must be called before the first
    // line.
    auto linesPanel = [&column, &lines]() { lines = new QVBoxLayout(uiSettingsPanel(column)); };
    auto line = [&lines](const QString &first, QList<QWidget *> firstControls,
                         const QString &second = QString(), QList<QWidget *> secondControls = {}) {
        auto *row = new QHBoxLayout;
        row->addWidget(lineLabel(first, LabelWidth, Qt::AlignLeft));
        for (QWidget *control : firstControls)
            row->addWidget(control);
        // An empty second caption means a line with one pair only; controls passed with it would
        // not be placed.
        if (!second.isEmpty()) {
            row->addWidget(lineLabel(second, LabelWidth, Qt::AlignRight));
            for (QWidget *control : secondControls)
                row->addWidget(control);
        }
        row->addStretch(1);
        lines->addLayout(row);
    };
    auto spinBox = [](int min, int max) {
        auto *spin = new QSpinBox;
        spin->setRange(min, max);
        spin->setFixedWidth(ControlWidth);
        return spin;
    };

    linesPanel();
    line(tr("Show Editor tab"), {checkBox("editor")}, tr("Show Cutcharts tab"),
         {checkBox("cutcharts")});
    line(tr("Show Setting tab"), {checkBox("settings")}, tr("Show Diagnose tab"),
         {checkBox("diagnose")});
    line(tr("Show Library tab"), {checkBox("library")}, tr("Show Tools tab"), {checkBox("tools")});
    line(tr("Show Vars tab"), {checkBox("vars")}, tr("Show Stat (left tab)"),
         {checkBox("lefttab_stat")});
    line(tr("Show Log (left tab)"), {checkBox("lefttab_log")}, tr("Show Support (left tab)"),
         {checkBox("lefttab_support")});
    background = new QLineEdit;
    background->setFixedWidth(ControlWidth);
    line(tr("Background color"), {background});

    linesPanel();
    precision = spinBox(0, 99);
    line(tr("(Tools Widget) Displays precision"), {precision});
    line(tr("(Tools Widget) Show Door buttons"), {checkBox("tools-view-door")},
         tr("(Tools Widget) Show Shoulder buttons"), {checkBox("tools-view-shoulder")});
    line(tr("(Tools Widget) Diameter"), {checkBox("tools-view-diameter")},
         tr("(Tools Widget) Offset X"), {checkBox("tools-view-offsetx")});
    line(tr("(Tools Widget) Offset Y"), {checkBox("tools-view-offsety")},
         tr("(Tools Widget) Offset C"), {checkBox("tools-view-offsetc")});
    // Two boxes share one caption here, each with its own attribute and flag.
    line(tr("(Tools Widget) Correction X"), {checkBox("tools-view-corrx")},
         tr("(Tools Widget) Tool Measure"),
         {checkBox("tools-view-tmeasure"), checkBox("tools-view-t2measure")});
    line(tr("(Tools Widget) Surface Measure"), {checkBox("tools-view-smeasure")},
         tr("(Tools Widget) Lathe"), {checkBox("tools-view-lathe")});
    line(tr("(Tools Widget) Lathe Shoulder"), {checkBox("tools-view-lathe-shoulder")});
    line(tr("(Tools Widget) Correction 2 X"), {checkBox("tools-view-offset-plus-x")},
         tr("(Tools Widget) Correction 2 Z"), {checkBox("tools-view-offset-plus-z")});

    linesPanel();
    tabSizeX = spinBox(SizeMin, SizeMax);
    tabSizeY = spinBox(SizeMin, SizeMax);
    buttonSizeX = spinBox(SizeMin, SizeMax);
    buttonSizeY = spinBox(SizeMin, SizeMax);
    line(tr("Tab icon size"), {tabSizeX, new SLabel(QStringLiteral("x")), tabSizeY});
    line(tr("Button size"), {buttonSizeX, new SLabel(QStringLiteral("x")), buttonSizeY});
    // The panel does not mirror the storage: these tabs, the PLC, Stat and cutchart tabs and the
    // sizes belong to the extended item, while "log" belongs to the tab item.
    line(tr("Show Sys tab"), {checkBox("systab")}, tr("Show Support tab"), {checkBox("support")});
    line(tr("Show PLC tab"), {checkBox("plctab")}, tr("Show Stat tab"), {checkBox("stattab")});
    line(tr("Show Log tab"), {checkBox("log")}, tr("Show cutchart tab"), {checkBox("charttab")});

    column->addStretch(1);
}

// Loads from the oldest source to the newest: single-value items, then the tab item, then the
// extended item, so a later one overrides an earlier one where both set a flag. It changes the
// core object's flags at once, without waiting for accept.
void K2UISettings::init()
{
    if (!m_core || !built)
        return;
    ZelCNC &cnc = *m_core;

    is_xml_editable = false;
    // In-place editing is off after every load. An item already in the profile is put back to 0; a
    // missing one is not made.
    if (cnc.getItem(QLatin1String(XmlEditItem))) {
        cnc.setItem(QLatin1String(XmlEditItem), 0.0);
        xmlEditable->setChecked(false);
    }

    if (const KXmlItem *rotation = cnc.addItem(QLatin1String(RotationItem), 0.0)) {
        // An unreadable number selects image 0. A readable one with no button, such as -1, leaves
        // no image selected.
        int image = 0;
        if (!T::readInt(rotation->attribute(QStringLiteral("table-image")), image))
            image = 0;
        if (QAbstractButton *button = tableImage->button(image)) {
            button->setChecked(true);
        } else if (QAbstractButton *checked = tableImage->checkedButton()) {
            // An exclusive group keeps one button checked; no image stands for none.
            tableImage->setExclusive(false);
            checked->setChecked(false);
            tableImage->setExclusive(true);
        }
    }

    // These set flags only. If the profile has a tab item, its values replace them below; if not,
    // the branch without one shows them in the boxes. A "tab-flip" of 1 and no tab item thus ends
    // with the "flip" box checked.
    for (const Binding &single : SingleValueItems) {
        if (const KXmlItem *item = cnc.getItem(QLatin1String(single.attribute)))
            targetOf(cnc, single.target) = ZelSettingsReader::rounded(item->Value);
    }

    if (const KXmlItem *tab = cnc.getItem(QLatin1String(TabItem))) {
        reloadStyle->setChecked(T::isYes(tab->attribute(QStringLiteral("reload-style"))));
        // The global flag follows the profile here and the check box at accept.
        IsReloadStyle = reloadStyle->isChecked();
        for (const Binding &binding : TabBoxes) {
            QCheckBox *checkBox = box(QLatin1String(binding.attribute));
            checkBox->setChecked(T::isYes(tab->attribute(QLatin1String(binding.attribute))));
            targetOf(cnc, binding.target) = checkBox->isChecked() ? 1 : 0;
        }
        cnc.tabs_config.tab_bg_color = tab->attribute(QStringLiteral("tabBgColor"));
        background->setText(cnc.tabs_config.tab_bg_color);
    } else {
        // Without a tab item the direction is reversed: the flags already in the core object
        // decide what the boxes show.
        for (const Binding &binding : TabBoxes)
            box(QLatin1String(binding.attribute))->setChecked(targetOf(cnc, binding.target) != 0);
        // "support" is not in the tab table, as it is stored in the extended item. If that item
        // exists, the next block sets the box again; if not, this value stays.
        box(QStringLiteral("support"))->setChecked(cnc.tabs_config.tab_support != 0);
        cnc.tabs_config.tab_bg_color.clear();
        background->clear();
    }

    if (const KXmlItem *ext = cnc.getItem(QLatin1String(ExtItem))) {
        // The sizes go through the spin boxes first and are read back from them further down, so
        // the core object gets the clamped value: a stored 5 reaches it as 10.
        tabSizeX->setValue(readSize(ext, "tabsize-x", SizeWhenMissing));
        tabSizeY->setValue(readSize(ext, "tabsize-y", SizeWhenMissing));
        buttonSizeX->setValue(readSize(ext, "buttonsize-x", SizeWhenMissing));
        buttonSizeY->setValue(readSize(ext, "buttonsize-y", SizeWhenMissing));
        QCheckBox *support = box(QStringLiteral("support"));
        support->setChecked(T::isYes(ext->attribute(QStringLiteral("support"))));
        cnc.tabs_config.tab_support = support->isChecked() ? 1 : 0;
        precision->setValue(readSize(ext, "tools-view-precision", DefaultPrecision));
        // Taken from the spin box as well, so the core object never gets a precision outside 0 to
        // 99 here.
        cnc.tools_view_precision = precision->value();
        for (const Binding &binding : ToolsViewBoxes) {
            QCheckBox *checkBox = box(QLatin1String(binding.attribute));
            checkBox->setChecked(T::isYes(ext->attribute(QLatin1String(binding.attribute))));
            targetOf(cnc, binding.target) = checkBox->isChecked() ? 1 : 0;
        }
        cnc.tab_width = tabSizeX->value();
        cnc.tab_height = tabSizeY->value();
        cnc.button_width = buttonSizeX->value();
        cnc.button_height = buttonSizeY->value();
        // Only the boxes are set; the flags of these four tabs follow at the end, for both
        // branches.
        for (const char *attribute : {"plctab", "systab", "stattab", "charttab"})
            box(QLatin1String(attribute))
                ->setChecked(T::isYes(ext->attribute(QLatin1String(attribute))));
    } else {
        // The missing item is added to the profile during loading, with its four sizes. The extra
        // tabs are only checked on the page here; their attributes are written at accept.
        KXmlItem *made = cnc.addItem(QLatin1String(ExtItem), 0.0);
        for (QSpinBox *size : {tabSizeX, tabSizeY, buttonSizeX, buttonSizeY})
            size->setValue(SizeOfNewItem);
        if (made) {
            for (const char *size : {"tabsize-x", "tabsize-y", "buttonsize-x", "buttonsize-y"})
                made->setAttribute(QLatin1String(size), SizeOfNewItem);
        }
        // Outside the test for the new item, so the core object has usable sizes even when the
        // item could not be made.
        cnc.tab_width = cnc.tab_height = cnc.button_width = cnc.button_height = SizeOfNewItem;
        for (const char *attribute : {"plctab", "systab", "stattab", "charttab"})
            box(QLatin1String(attribute))->setChecked(true);
    }

    // Both branches above have set these boxes by now, so the flags can be taken from them in one
    // place.
    for (const char *attribute : {"systab", "stattab", "charttab", "plctab"})
        targetOf(cnc, bindingOf(attribute).target) =
            box(QLatin1String(attribute))->isChecked() ? 1 : 0;
}

// A page that was never shown, or is hidden now, writes nothing, so accepting the settings
// elsewhere leaves these items as they are.
void K2UISettings::accept()
{
    if (!m_core || !built || !isVisible())
        return;
    ZelCNC &cnc = *m_core;

    // Never stored: the profile must not start with in-place editing on.
    is_xml_editable = xmlEditable->isChecked();

    // Apart from "stl", the tabs these items stood for are stored as attributes of the tab item,
    // written further down.
    for (const char *old : OldTabItems)
        cnc.removeItem(QLatin1String(old));

    // checkedId is -1 when no image is selected, and is stored as 0. The next load then selects
    // the first image.
    if (KXmlItem *rotation = cnc.addItem(QLatin1String(RotationItem), 0.0))
        rotation->setAttribute(QStringLiteral("table-image"), qMax(0, tableImage->checkedId()));

    // Copies one box into its attribute and its flag. The flag is set even when the item is null,
    // so the running program follows the page although the profile could not take the value.
    auto writeBox = [this, &cnc](KXmlItem *item, const Binding &binding) {
        const bool on = box(QLatin1String(binding.attribute))->isChecked();
        if (item)
            item->setAttribute(QLatin1String(binding.attribute), T::yesNo(on));
        targetOf(cnc, binding.target) = on ? 1 : 0;
    };

    KXmlItem *ext = cnc.addItem(QLatin1String(ExtItem), 0.0);
    if (ext) {
        ext->setAttribute(QStringLiteral("tabsize-x"), tabSizeX->value());
        ext->setAttribute(QStringLiteral("tabsize-y"), tabSizeY->value());
        ext->setAttribute(QStringLiteral("buttonsize-x"), buttonSizeX->value());
        ext->setAttribute(QStringLiteral("buttonsize-y"), buttonSizeY->value());
        ext->setAttribute(QStringLiteral("tools-view-precision"), precision->value());
    }
    // Like the flags, these values reach the core object whether or not the item could be made.
    cnc.tools_view_precision = precision->value();
    cnc.tab_width = tabSizeX->value();
    cnc.tab_height = tabSizeY->value();
    // The button sizes reach the core object when the items are next applied.
    for (const Binding &binding : ExtTabBoxes)
        writeBox(ext, binding);
    // Each name here was given to a box in build, so writeBox can use the result of box()
    // directly.
    for (const Binding &binding : ToolsViewBoxes)
        writeBox(ext, binding);

    KXmlItem *tab = cnc.addItem(QLatin1String(TabItem), 0.0);
    if (tab) {
        // The tab item no longer carries this attribute: it is dropped at each save, and neither
        // init nor the tables read it.
        tab->removeAttribute(QStringLiteral("stl"));
        tab->setAttribute(QStringLiteral("reload-style"), T::yesNo(reloadStyle->isChecked()));
    }
    IsReloadStyle = reloadStyle->isChecked();
    // The table gives only names, so the flag that belongs to each is looked up through bindingOf.
    for (const char *attribute : TabBoxesWritten)
        writeBox(tab, bindingOf(attribute));
    // The same simplified text goes to the item and to the core object; the input field keeps what
    // was typed.
    const QString colour = T::simplified(background->text());
    if (tab)
        tab->setAttribute(QStringLiteral("tabBgColor"), colour);
    cnc.tabs_config.tab_bg_color = colour;
}
