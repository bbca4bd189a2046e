/*
 * Carries the screen and interface settings between the profile items, the controls and the
 * running program's own copies in the core object, gp and pendant_widget_cfg. The first show runs
 * build and then init, which loads the items and passes many of the values on to those copies;
 * later shows reload nothing, so unsaved edits stay in the controls. accept goes the other way
 * under the document lock and notes whether the window has to be resized or moved, which it
 * requests after the lock is released. applyUnits and applyPendantView serve both directions and
 * read the controls, so these must be filled first.
 */
#include <settings/k2tabscreen.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/interface_state_t.h>
#include <machine/pendant_widget_cfg_t.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <screen/zeloverridecursor.h>
#include <settings/kbuilderitemcopy.h>
#include <settings/settingsshared.h>

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMutexLocker>
#include <QShowEvent>
#include <QVBoxLayout>

// These names are the keys under which the profile keeps the settings. init and accept share them,
// and changing one would leave values saved under the old name unread.
static const char InterfaceItem[] = "cnc-interface-cfg";
static const char View2dItem[] = "cnc-interface-2d-cfg";
static const char WindowItem[] = "cnc-window-show-maximized";
static const char GeometryItem[] = "cnc-interface-screen-geometry";
static const char PositionItem[] = "cnc-interface-screen-position";
static const char MdiItem[] = "mdi-widget-configuration";
static const char PendantItem[] = "cnc-interface-pendant-view";
static const char CursorItem[] = "cnc-interface-cursor-hide";
static const char SkinItem[] = "cnc-interface-buttons-skin";
static const char LanguageItem[] = "cnc-interface-language";
static const char LinearItem[] = "cnc-display-dimension-linear";
static const char AngularItem[] = "cnc-display-dimension-angular";
// The interface's metric flag: 1 millimetres, 0 inches.
static constexpr int MetricVariable = 8591;
// The window item's value for a full-screen window.
static constexpr int FullScreenValue = 15;
// The letters of the pendant's axis and jog boxes, and the digits of its step boxes.
static const char *const PendantLetters[] = {"xyz", "a", "b", "c"};
// Position i lines up with box i of pendantSteps and with bit i of step_mask: digit "2" belongs to
// the x100 box and to mask value 4.
static const char *const PendantDigits[] = {"0", "1", "2", "3"};

// Gives null when the global is null or not a ZelCNC; init, accept and applyPendantView return
// early then.
static ZelCNC *screenCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// The written form that the yes helper in init compares with exactly. Attributes stored through
// checkedNumber are compared with "1" instead, so an attribute has to keep the same form on both
// sides.
static QString screenYesNo(const QCheckBox *box)
{
    return box->isChecked() ? QStringLiteral("yes") : QStringLiteral("no");
}

static int checkedNumber(const QCheckBox *box)
{
    return box->isChecked() ? 1 : 0;
}

// The target is written only on success, so a caller may pass the address of a live setting: "640"
// replaces it, while "" or "640.5" leaves it as it was.
static bool isInteger(const QString &text, int *value = nullptr)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok && value)
        *value = n;
    return ok;
}

// A framed box as the page's groups have it: 800 wide, a raised styled panel.
static QFrame *groupFrame(QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setFixedWidth(800);
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    frame->setLineWidth(2);
    return frame;
}

// The two parts of an "X;Y" text into the edits, when it has exactly two.
static void loadPair(const KXmlItem *item, QLineEdit *x, QLineEdit *y, QCheckBox *enabled)
{
    if (!item)
        return;
    // "1280;1024" fills both edits. "1280" gives one part and "1;2;3" three; the edits then keep
    // their text, but the box below is still set.
    const QStringList parts = item->TextValue.split(QLatin1Char(';'));
    if (parts.size() == 2) {
        x->setText(parts.at(0));
        y->setText(parts.at(1));
    }
    // Any text other than "no" ticks the box, an empty one included.
    enabled->setChecked(item->attribute(QStringLiteral("enabled")) != QLatin1String("no"));
}

// The item of `name` takes the text of the two edits, simplified and joined by ";", and the
// box's state as "enabled"; the text is stored as typed, numbers or not.
static void storePair(ZelCNC &cnc, const char *name, const QLineEdit *x, const QLineEdit *y,
                      const QCheckBox *enabled)
{
    // Two empty edits give ";", which loadPair splits into two empty parts, so a cleared pair
    // comes back cleared.
    const QString text = x->text().simplified() + QLatin1Char(';') + y->text().simplified();
    const QString itemName = QLatin1String(name);
    KXmlItem *item = cnc.getItem(itemName);
    if (item) {
        item->TextValue = text;
        // Writing TextValue through the pointer goes past addItem, so the change is reported to
        // the registry explicitly.
        cnc.registry().setVariablesChanged(true);
    } else {
        item = cnc.addItem(itemName, text);
    }
    if (item)
        item->setAttribute(QStringLiteral("enabled"), screenYesNo(enabled));
}

K2TabScreen::K2TabScreen(QWidget *parent) : SWidget(parent) {}

void K2TabScreen::showEvent(QShowEvent *event)
{
    SWidget::showEvent(event);
    if (built)
        return;
    // init returns early while this flag is false, so it has to be set before that call.
    built = true;
    build();
    init();
}

// Captions go in column 0 and controls in column 1; a second setting in the same row uses columns
// 2 and 3. The row numbers are written out, so a row inserted in the middle means renumbering
// those after it. The framed groups in rows 0, 14 and 15 span four columns.
void K2TabScreen::build()
{
    const auto label = [this](const QString &text, int row) {
        auto *made = new SLabel(text, page);
        made->setWordWrap(true);
        made->setMinimumWidth(300);
        grid->addWidget(made, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    };
    const auto rightLabel = [this](const QString &text, int row) {
        grid->addWidget(new SLabel(text, page), row, 2, Qt::AlignRight | Qt::AlignVCenter);
    };
    const auto box = [this](int row, int column) {
        auto *made = new QCheckBox(page);
        grid->addWidget(made, row, column);
        return made;
    };
    const auto fixed = [](QString text) { return new SLabel(text); };

    QFrame *languageFrame = groupFrame(page);
    auto *languageLine = new QHBoxLayout(languageFrame);
    auto *languageLabel = new SLabel(tr("Language"), languageFrame);
    languageLabel->setMinimumWidth(290);
    languageLine->addWidget(languageLabel);
    language = new QLineEdit(languageFrame);
    languageLine->addWidget(language);
    languageLine->addStretch();
    grid->addWidget(languageFrame, 0, 0, 1, 4);

    label(tr("Theme"), 1);
    theme = new QLineEdit(page);
    grid->addWidget(theme, 1, 1);
    auto *skinLabel = new SLabel(tr("Buttons skin"), page);
    skinLabel->setFixedWidth(100);
    grid->addWidget(skinLabel, 1, 2, Qt::AlignRight | Qt::AlignVCenter);
    buttonsSkin = new QLineEdit(page);
    buttonsSkin->setToolTip(QStringLiteral("Leave it blank for default buttons skin \"rect\" or "
                                           "Enter folder with button skin images"));
    grid->addWidget(buttonsSkin, 1, 3);
    label(tr("Style"), 2);
    style = new QLineEdit(page);
    style->setToolTip(QStringLiteral(
        "A filename with \".style\" extention may contain style description (font size, family "
        "name, borders, colors, width and height for different screen components - label, "
        "display, widgets, scroll box, tree widget, list box etc)"));
    grid->addWidget(style, 2, 1);

    label(tr("Full screen"), 3);
    fullScreen = box(3, 1);
    label(tr("Maximize screen"), 4);
    maximize = box(4, 1);
    // The three pointers come in by reference because the members have no controls yet: the lambda
    // creates them and stores them in the members its caller names. The size and the position rows
    // are both made this way.
    const auto pairRow = [this, &label, &fixed](const QString &text, int row, QCheckBox *&enabled,
                                                QLineEdit *&x, QLineEdit *&y) {
        label(text, row);
        auto *line = new QHBoxLayout;
        enabled = new QCheckBox(page);
        x = new QLineEdit(page);
        y = new QLineEdit(page);
        line->addWidget(enabled);
        line->addWidget(fixed(QStringLiteral("X:")));
        line->addWidget(x);
        line->addWidget(fixed(QStringLiteral("Y:")));
        line->addWidget(y);
        // Adding the line to the grid also gives a parent to the "X:" and "Y:" labels, which fixed
        // creates without one.
        grid->addLayout(line, row, 1, 1, 2);
    };
    pairRow(tr("Fixed screen size"), 5, fixedSize, sizeX, sizeY);
    pairRow(tr("Fixed screen position"), 6, fixedPosition, positionX, positionY);
    label(tr("Show Log Popup messages"), 7);
    popupMessages = box(7, 1);
    label(tr("Hide Left Tabbar"), 8);
    hideTabbar = box(8, 1);
    rightLabel(tr("Hide Grid"), 8);
    hideGrid = box(8, 3);
    label(tr("Hide Cursor"), 9);
    hideCursor = box(9, 1);
    rightLabel(tr("Hide Tech Position on Visualisation"), 9);
    hideTech = box(9, 3);
    label(tr("2D Visualisation: Auto Scroll"), 10);
    autoScroll = box(10, 1);
    rightLabel(tr("2D Visualisation: Unfold A axis"), 10);
    unfoldA = box(10, 3);
    label(tr("2D Visualisation: Rotate"), 11);
    rotate2d = box(11, 1);
    rightLabel(tr("2D Visualisation: Select Parts by mouse"), 11);
    select2d = box(11, 3);

    label(tr("Display linear axes in"), 12);
    linearUnit = new KomboBox(page);
    linearUnit->setFixedWidth(150);
    // The item stores the index, and applyUnits takes index 0 as millimetres, so mm has to stay
    // the first entry.
    linearUnit->addItems({QStringLiteral("mm"), QStringLiteral("inch")});
    grid->addWidget(linearUnit, 12, 1);
    label(tr("Display rotary axes in"), 13);
    angularUnit = new KomboBox(page);
    angularUnit->setFixedWidth(150);
    // Saved as an index too: "grad" is stored as 2, and reordering the entries would change what
    // saved profiles mean.
    angularUnit->addItems({QStringLiteral("degree"), QStringLiteral("rad"), QStringLiteral("grad")});
    grid->addWidget(angularUnit, 13, 1);

    QFrame *mdiFrame = groupFrame(page);
    auto *mdiLines = new QVBoxLayout(mdiFrame);
    mdiLines->addWidget(boldLabel(tr("MDI widget configuration"), mdiFrame));
    auto *sizeLine = new QHBoxLayout;
    sizeLine->addWidget(new SLabel(tr("Width"), mdiFrame));
    mdiWidth = new QLineEdit(mdiFrame);
    sizeLine->addWidget(mdiWidth);
    sizeLine->addWidget(new SLabel(tr("Height"), mdiFrame));
    mdiHeight = new QLineEdit(mdiFrame);
    sizeLine->addWidget(mdiHeight);
    sizeLine->addWidget(new SLabel(tr("Virtual Keyboard:"), mdiFrame));
    mdiVirtualKeyboard = new QCheckBox(mdiFrame);
    sizeLine->addWidget(mdiVirtualKeyboard);
    sizeLine->addWidget(new SLabel(tr("Close on \"Enter\":"), mdiFrame));
    mdiCloseOnEnter = new QCheckBox(mdiFrame);
    sizeLine->addWidget(mdiCloseOnEnter);
    mdiLines->addLayout(sizeLine);
    auto *positionLine = new QHBoxLayout;
    positionLine->addWidget(new SLabel(tr("Widget position"), mdiFrame));
    positionLine->addWidget(new SLabel(QStringLiteral("X:"), mdiFrame));
    mdiX = new QLineEdit(mdiFrame);
    positionLine->addWidget(mdiX);
    positionLine->addWidget(new SLabel(QStringLiteral("Y:"), mdiFrame));
    mdiY = new QLineEdit(mdiFrame);
    positionLine->addWidget(mdiY);
    mdiLines->addLayout(positionLine);
    auto *centerLine = new QHBoxLayout;
    centerLine->addWidget(new SLabel(tr("Center Widget"), mdiFrame));
    mdiCenter = new QCheckBox(mdiFrame);
    centerLine->addWidget(mdiCenter);
    centerLine->addStretch();
    mdiLines->addLayout(centerLine);
    grid->addWidget(mdiFrame, 14, 0, 1, 4);

    QFrame *pendantFrame = groupFrame(page);
    auto *pendantLines = new QVBoxLayout(pendantFrame);
    pendantLines->addWidget(boldLabel(tr("Pendant Widget Configuration"), pendantFrame));
    const auto line = [pendantFrame, pendantLines](const QString &title) {
        auto *made = new QHBoxLayout;
        auto *caption = new SLabel(title, pendantFrame);
        caption->setMinimumWidth(150);
        made->addWidget(caption);
        pendantLines->addLayout(made);
        return made;
    };
    QHBoxLayout *viewLine = line(tr("Pendant View"));
    pendantView = new KomboBox(pendantFrame);
    pendantView->setFixedWidth(100);
    pendantView->addItems({QStringLiteral("0"), QStringLiteral("1")});
    viewLine->addWidget(pendantView);
    viewLine->addStretch();
    QHBoxLayout *pendantSizeLine = line(tr("Widget Size"));
    pendantSizeLine->addWidget(new SLabel(QStringLiteral("X:"), pendantFrame));
    pendantSizeX = new QLineEdit(pendantFrame);
    pendantSizeLine->addWidget(pendantSizeX);
    pendantSizeLine->addWidget(new SLabel(QStringLiteral("Y:"), pendantFrame));
    pendantSizeY = new QLineEdit(pendantFrame);
    pendantSizeLine->addWidget(pendantSizeY);
    pendantSizeLine->addStretch();
    // The captions need at least four entries, as at(i) is read for 0 to 3. Their order has to
    // match PendantLetters or PendantDigits, because init and accept use the same i for the box
    // and for its letter or digit.
    const auto boxes = [pendantFrame, &line](const QString &title, const QStringList &captions,
                                             std::array<QCheckBox *, 4> &out) {
        QHBoxLayout *made = line(title);
        for (int i = 0; i < 4; ++i) {
            out[size_t(i)] = new QCheckBox(captions.at(i), pendantFrame);
            made->addWidget(out[size_t(i)]);
        }
        made->addStretch();
    };
    const QStringList axisCaptions{QStringLiteral("XYZ:"), QStringLiteral("A:"),
                                   QStringLiteral("B:"), QStringLiteral("C:")};
    boxes(tr("Axes"), axisCaptions, pendantAxes);
    boxes(tr("Jog Buttons"), axisCaptions, pendantJog);
    QHBoxLayout *incDecLine = line(tr("+/- Buttons"));
    pendantIncDec = new QCheckBox(pendantFrame);
    incDecLine->addWidget(pendantIncDec);
    incDecLine->addStretch();
    boxes(tr("Pendant Step"),
          {QStringLiteral("x1"), QStringLiteral("x10"), QStringLiteral("x100"),
           QStringLiteral("x1000")},
          pendantSteps);
    grid->addWidget(pendantFrame, 15, 0, 1, 4);

    // Row 17 and column 6 hold no controls and take up the spare space, which keeps the rows
    // together at the top left.
    grid->setRowStretch(17, 1);
    grid->setColumnStretch(6, 1);
}

// A missing item normally leaves its controls as they are. Two cases differ: the 2D view item is
// created with defaults, and the tab bar box is cleared.
void K2TabScreen::init()
{
    ZelCNC *core = screenCore();
    if (!built || !core)
        return;
    ZelCNC &cnc = *core;
    const ZelSettingsReader reader(cnc);
    // This helper dereferences the item, so it may be called only after a null check; notZero
    // below accepts null and answers false.
    const auto yes = [](const KXmlItem *item, const char *attribute) {
        return item->attribute(QLatin1String(attribute)) == QLatin1String("yes");
    };
    const auto notZero = [](const KXmlItem *item) { return item && iround(item->Value) != 0; };

    KXmlItem *view2d = reader.item(QLatin1String(View2dItem));
    if (!view2d) {
        // Reading goes without the lock here, but adding an item changes the document that the
        // writer copies, so the lock is held while the item and its attributes are made. The boxes
        // are then read from it: the grid starts out shown and the tech position hidden.
        QMutexLocker lock(cnc.registry().documentLock());
        if ((view2d = cnc.addItem(QLatin1String(View2dItem), 0))) {
            view2d->setAttribute(QStringLiteral("hide-grid"), 0);
            view2d->setAttribute(QStringLiteral("hide-tech"), 1);
        }
    }
    if (view2d) {
        hideGrid->setChecked(view2d->attribute(QStringLiteral("hide-grid")) == QLatin1String("1"));
        hideTech->setChecked(view2d->attribute(QStringLiteral("hide-tech")) == QLatin1String("1"));
    }

    // Only a text of two characters is taken from the item; another length, "eng" for instance,
    // shows the core's current language instead. accept applies the same length rule before it
    // stores a code.
    if (const KXmlItem *item = reader.item(QLatin1String(LanguageItem)))
        language->setText(item->TextValue.size() == 2 ? item->TextValue
                                                      : cnc.xml_cfg.interface_language);
    // A blank skin text leaves the edit alone. accept does not store one: it removes the item when
    // the edit is blank.
    if (const KXmlItem *item = reader.item(QLatin1String(SkinItem))) {
        const QString skin = item->TextValue.simplified();
        if (!skin.isEmpty())
            buttonsSkin->setText(skin);
    }

    const auto selectIndex = [](KomboBox *combo, const KXmlItem *item) {
        if (!item)
            return;
        // An index the list lacks keeps the first entry, so that a save stores a unit.
        const int index = iround(item->Value);
        if (index >= 0 && index < combo->count())
            combo->setCurrentIndex(index);
    };
    selectIndex(linearUnit, reader.item(QLatin1String(LinearItem)));
    selectIndex(angularUnit, reader.item(QLatin1String(AngularItem)));
    // Runs even when neither unit item exists, so the core takes over the units that the lists
    // actually show.
    applyUnits(cnc);

    if (const KXmlItem *item = reader.item(QLatin1String(MdiItem))) {
        // The parsed number goes straight into the core's field through copy. A text such as "abc"
        // therefore changes neither the edit nor the core's value.
        const auto edit = [item](const char *attribute, QLineEdit *field, int &copy) {
            const QString text = item->attribute(QLatin1String(attribute));
            if (isInteger(text, &copy))
                field->setText(text);
        };
        edit("width", mdiWidth, cnc.mdi_width);
        edit("height", mdiHeight, cnc.mdi_height);
        edit("pos-x", mdiX, cnc.mdi_pos_x);
        edit("pos-y", mdiY, cnc.mdi_pos_y);
        mdiCenter->setChecked(yes(item, "center"));
        mdiVirtualKeyboard->setChecked(yes(item, "virtual-keyboard"));
        mdiCloseOnEnter->setChecked(yes(item, "close-on-enter"));
        cnc.mdi_center = mdiCenter->isChecked();
        cnc.mdi_virtual_keyboard = mdiVirtualKeyboard->isChecked();
        cnc.mdi_close_on_enter = mdiCloseOnEnter->isChecked();
    }

    if (const KXmlItem *item = reader.item(QLatin1String(WindowItem))) {
        fullScreen->setChecked(item->Value != 0);
        maximize->setChecked(yes(item, "maximize"));
        // accept compares the boxes with these two copies, so loading them here means that a save
        // without a change asks for no resize.
        gp.fullScreenState = checkedNumber(fullScreen);
        gp.maximizedState = checkedNumber(maximize);
    }

    if (const KXmlItem *item = reader.item(QLatin1String(PendantItem))) {
        selectIndex(pendantView, item);
        const QString x = item->attribute(QStringLiteral("sizex"));
        const QString y = item->attribute(QStringLiteral("sizey"));
        // An empty size attribute shows as 310 by 520, and applyPendantView below passes these
        // figures on to the pendant configuration as well.
        pendantSizeX->setText(x.isEmpty() ? QStringLiteral("310") : x);
        pendantSizeY->setText(y.isEmpty() ? QStringLiteral("520") : y);
        // This line and the loop below tick boxes but do not clear any, so they rely on the
        // unticked state in which build leaves them.
        if (item->attribute(QStringLiteral("inc-dec")) == QLatin1String("1"))
            pendantIncDec->setChecked(true);
        const QString axes = item->attribute(QStringLiteral("axes"));
        const QString jog = item->attribute(QStringLiteral("jog"));
        const QString steps = item->attribute(QStringLiteral("step"));
        // The texts are searched for their parts, whose order does not matter: axes "xyzb" ticks
        // XYZ and B, and step "02" ticks x1 and x100. The letters "xyz" have to stand together to
        // count.
        for (size_t i = 0; i < 4; ++i) {
            if (axes.contains(QLatin1String(PendantLetters[i])))
                pendantAxes[i]->setChecked(true);
            if (jog.contains(QLatin1String(PendantLetters[i])))
                pendantJog[i]->setChecked(true);
            if (steps.contains(QLatin1String(PendantDigits[i])))
                pendantSteps[i]->setChecked(true);
        }
        // Comes after the controls are filled because it takes its values from them and not from
        // the item.
        applyPendantView();
    }

    loadPair(reader.item(QLatin1String(GeometryItem)), sizeX, sizeY, fixedSize);
    loadPair(reader.item(QLatin1String(PositionItem)), positionX, positionY, fixedPosition);
    hideTabbar->setChecked(notZero(reader.item(QStringLiteral("cnc-interface-tabs-hide"))));
    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-interface-show-popup-messages"))) {
        popupMessages->setChecked(notZero(item));
        cnc.ShowPopupMessages = popupMessages->isChecked();
    }

    if (const KXmlItem *item = reader.item(QLatin1String(InterfaceItem))) {
        unfoldA->setChecked(yes(item, "lib-glview"));
        rotate2d->setChecked(yes(item, "rotate2d"));
        select2d->setChecked(yes(item, "select2d"));
        style->setText(item->attribute(QStringLiteral("style")).simplified());
        theme->setText(item->attribute(QStringLiteral("theme")).simplified());
    }
    // These copies stand outside the test above: without the interface item the core follows the
    // boxes as they are, which is off after build.
    cnc.lib_glview = unfoldA->isChecked();
    cnc.rotate2d = rotate2d->isChecked();
    cnc.select2d = select2d->isChecked();

    if (const KXmlItem *item = reader.item(QLatin1String(CursorItem))) {
        hideCursor->setChecked(notZero(item));
        ZelOverrideCursor::setHidden(hideCursor->isChecked());
    }
    if (const KXmlItem *item = reader.item(QStringLiteral("cnc-interface-2d-auto-scroll"))) {
        autoScroll->setChecked(notZero(item));
        // The core receives the stored number here, so a 2 arrives as 2, while accept passes on
        // only 0 or 1.
        cnc.auto_scroll_2d = iround(item->Value);
    }
}

void K2TabScreen::applyUnits(ZelCNC &cnc)
{
    cnc.display_dimension_linear = linearUnit->currentIndex();
    // The flag runs against the index: mm at index 0 sets it to 1, inch at index 1 sets it to 0.
    cnc.setGVariable(MetricVariable, linearUnit->currentIndex() == 0 ? 1 : 0);
    cnc.display_dimension_angular = angularUnit->currentIndex();
    // Called last, when the linear unit, the metric flag and the angular unit are all in place.
    cnc.updateK4Display();
}

// Copies the pendant controls into the running configuration and leaves the profile item alone, so
// init can use it after a load and accept during a save.
void K2TabScreen::applyPendantView()
{
    ZelCNC *cnc = screenCore();
    if (!built || !cnc)
        return;
    cnc->pendant_view = pendantView->currentIndex();
    pendant_widget_cfg.inc_dec = checkedNumber(pendantIncDec);
    // The two pointer tables put the separate fields in the order of the check boxes, so one index
    // i picks the same axis in the jog and the axes group.
    int *const jog[] = {&pendant_widget_cfg.jog_xyz, &pendant_widget_cfg.jog_a,
                        &pendant_widget_cfg.jog_b, &pendant_widget_cfg.jog_c};
    int *const axes[] = {&pendant_widget_cfg.axes_xyz, &pendant_widget_cfg.axes_a,
                         &pendant_widget_cfg.axes_b, &pendant_widget_cfg.axes_c};
    // The mask starts from zero, so no bit of the former one survives. x1 and x100 ticked give 1 +
    // 4 = 5; x1000 alone gives 8.
    int mask = 0;
    for (size_t i = 0; i < 4; ++i) {
        *jog[i] = checkedNumber(pendantJog[i]);
        *axes[i] = checkedNumber(pendantAxes[i]);
        if (pendantSteps[i]->isChecked())
            mask |= 1 << i;
    }
    pendant_widget_cfg.step_mask = mask;
    // A size that is no whole number leaves the configuration at its former figure, because
    // isInteger then writes nothing.
    isInteger(pendantSizeX->text(), &pendant_widget_cfg.size_x);
    isInteger(pendantSizeY->text(), &pendant_widget_cfg.size_y);
}

void K2TabScreen::accept()
{
    ZelCNC *core = screenCore();
    // A page that was never built has null controls, and one that is not on screen is left out of
    // the save.
    if (!built || !isVisible() || !core)
        return;
    ZelCNC &cnc = *core;
    // The two flags collect requests while the lock is held. Several reasons for a resize, such as
    // full screen and a new fixed size in one save, still lead to a single changeScreen.
    bool resize = false;
    bool move = false;
    {
        // The writer copies the documents under this lock; the attributes below change items
        // through their pointers.
        QMutexLocker lock(cnc.registry().documentLock());

        // The old item goes first, so a blank edit leaves no skin item in the profile; otherwise a
        // new one is added with the simplified text.
        const QString skin = buttonsSkin->text().simplified();
        cnc.removeItem(QLatin1String(SkinItem));
        if (!skin.isEmpty())
            cnc.addItem(QLatin1String(SkinItem), skin);

        if (KXmlItem *item = KBuilderItemCopy::addItem(cnc, QLatin1String(View2dItem), 0)) {
            item->setAttribute(QStringLiteral("hide-grid"), checkedNumber(hideGrid));
            item->setAttribute(QStringLiteral("hide-tech"), checkedNumber(hideTech));
        }
        cnc.removeItem(QStringLiteral("cnc-mouse-pointer"));

        // "EN" is stored as "en". A text of any other length changes neither the item nor the
        // core's language.
        const QString code = language->text().toLower();
        if (code.size() == 2) {
            cnc.xml_cfg.interface_language = code;
            cnc.removeItem(QLatin1String(LanguageItem));
            cnc.addItem(QLatin1String(LanguageItem), code);
        }

        // The items hold list indexes, which init hands back to the lists through selectIndex;
        // applyUnits then puts the same choice into effect at once.
        cnc.addItem(QLatin1String(LinearItem), linearUnit->currentIndex());
        cnc.addItem(QLatin1String(AngularItem), angularUnit->currentIndex());
        applyUnits(cnc);

        cnc.addItem(QStringLiteral("cnc-interface-tabs-hide"), checkedNumber(hideTabbar));
        cnc.xml_cfg.tabs_hide = checkedNumber(hideTabbar);
        cnc.addItem(QStringLiteral("cnc-interface-show-popup-messages"),
                    checkedNumber(popupMessages));
        cnc.ShowPopupMessages = popupMessages->isChecked();

        // The item is rebuilt from nothing. A field that holds no whole number thus has no
        // attribute afterwards, while the core keeps the last valid value for it.
        cnc.removeItem(QLatin1String(MdiItem));
        if (KXmlItem *item = cnc.addItem(QLatin1String(MdiItem), 0)) {
            int n = 0;
            if (isInteger(mdiWidth->text(), &n)) {
                item->setAttribute(QStringLiteral("width"), n);
                cnc.mdi_width = n;
            }
            if (isInteger(mdiHeight->text(), &n)) {
                item->setAttribute(QStringLiteral("height"), n);
                cnc.mdi_height = n;
            }
            if (isInteger(mdiX->text(), &n)) {
                // The position is stored as typed, "010" for instance, whereas width and height
                // above go in as the parsed number.
                item->setAttribute(QStringLiteral("pos-x"), mdiX->text());
                cnc.mdi_pos_x = n;
            }
            if (isInteger(mdiY->text(), &n)) {
                item->setAttribute(QStringLiteral("pos-y"), mdiY->text());
                cnc.mdi_pos_y = n;
            }
            item->setAttribute(QStringLiteral("center"), screenYesNo(mdiCenter));
            item->setAttribute(QStringLiteral("virtual-keyboard"), screenYesNo(mdiVirtualKeyboard));
            item->setAttribute(QStringLiteral("close-on-enter"), screenYesNo(mdiCloseOnEnter));
        }
        // Outside the test, so the core follows the three boxes even when addItem returned no
        // item.
        cnc.mdi_center = mdiCenter->isChecked();
        cnc.mdi_virtual_keyboard = mdiVirtualKeyboard->isChecked();
        cnc.mdi_close_on_enter = mdiCloseOnEnter->isChecked();

        if (KXmlItem *item = KBuilderItemCopy::addItem(cnc, QLatin1String(InterfaceItem), 0)) {
            item->setAttribute(QStringLiteral("lib-glview"), screenYesNo(unfoldA));
            item->setAttribute(QStringLiteral("rotate2d"), screenYesNo(rotate2d));
            item->setAttribute(QStringLiteral("select2d"), screenYesNo(select2d));
            cnc.lib_glview = unfoldA->isChecked();
            cnc.rotate2d = rotate2d->isChecked();
            cnc.select2d = select2d->isChecked();
            item->setAttribute(QStringLiteral("theme"), theme->text().simplified());
            item->setAttribute(QStringLiteral("style"), style->text().simplified());
        }

        KXmlItem *pendant =
            KBuilderItemCopy::addItem(cnc, QLatin1String(PendantItem), pendantView->currentIndex());
        // Called before the null check, so the running pendant follows the controls even when no
        // item came back.
        applyPendantView();
        if (pendant) {
            pendant->setAttribute(QStringLiteral("sizex"), pendantSizeX->text());
            pendant->setAttribute(QStringLiteral("sizey"), pendantSizeY->text());
            pendant->setAttribute(QStringLiteral("inc-dec"), checkedNumber(pendantIncDec));
            // XYZ and B ticked give "xyzb", and x1 with x1000 gives "03". With nothing ticked the
            // texts are empty and init finds no part in them.
            QString axes;
            QString jog;
            QString steps;
            for (size_t i = 0; i < 4; ++i) {
                if (pendantAxes[i]->isChecked())
                    axes += QLatin1String(PendantLetters[i]);
                if (pendantJog[i]->isChecked())
                    jog += QLatin1String(PendantLetters[i]);
                if (pendantSteps[i]->isChecked())
                    steps += QLatin1String(PendantDigits[i]);
            }
            pendant->setAttribute(QStringLiteral("axes"), axes);
            pendant->setAttribute(QStringLiteral("jog"), jog);
            pendant->setAttribute(QStringLiteral("step"), steps);
        }

        // init tests this value only for non-zero, so 15 is read back as a ticked box.
        if (KXmlItem *item = KBuilderItemCopy::addItem(
                cnc, QLatin1String(WindowItem), fullScreen->isChecked() ? FullScreenValue : 0))
            item->setAttribute(QStringLiteral("maximize"), screenYesNo(maximize));
        // The comparison has to come before the assignment: gp still holds the state of the last
        // load or save, and only a difference from it asks for a resize. Overwriting it first
        // would hide the change.
        if (checkedNumber(maximize) != gp.maximizedState) {
            gp.maximizedState = checkedNumber(maximize);
            resize = true;
        }
        if (checkedNumber(fullScreen) != gp.fullScreenState) {
            gp.fullScreenState = checkedNumber(fullScreen);
            resize = true;
        }

        // The pair is stored whether or not its box is ticked, so the figures are not lost when
        // the fixed size is switched off.
        storePair(cnc, GeometryItem, sizeX, sizeY, fixedSize);
        int width = 0;
        int height = 0;
        // The core's size changes only for a ticked box, two whole numbers and a real difference.
        // From 1280 by 1024, edits of 1280 and 800 update both fields and ask for one resize; the
        // same edits with the box unticked leave the core as it is.
        if (fixedSize->isChecked() && isInteger(sizeX->text(), &width) &&
            isInteger(sizeY->text(), &height) &&
            (width != cnc.xml_cfg.screen_width || height != cnc.xml_cfg.screen_height)) {
            cnc.xml_cfg.screen_width = width;
            cnc.xml_cfg.screen_height = height;
            resize = true;
        }
        storePair(cnc, PositionItem, positionX, positionY, fixedPosition);
        int x = 0;
        int y = 0;
        // The same conditions as for the size, but with a flag of its own, so a new position alone
        // moves the window without a resize request.
        if (fixedPosition->isChecked() && isInteger(positionX->text(), &x) &&
            isInteger(positionY->text(), &y) &&
            (x != cnc.xml_cfg.screen_x || y != cnc.xml_cfg.screen_y)) {
            cnc.xml_cfg.screen_x = x;
            cnc.xml_cfg.screen_y = y;
            move = true;
        }

        cnc.addItem(QLatin1String(CursorItem), checkedNumber(hideCursor));
        gp.cursorMode = checkedNumber(hideCursor);
        cnc.addItem(QStringLiteral("cnc-interface-2d-auto-scroll"), checkedNumber(autoScroll));
        cnc.auto_scroll_2d = checkedNumber(autoScroll);
    }
    // The main window re-sizes and moves itself on these signals: outside the document lock.
    if (resize)
        cnc.changeScreen();
    // When a save changes both, the resize request goes out before the move.
    if (move)
        cnc.moveScreen();
    // Applied on each completed save, whether or not the box has changed since the last one.
    ZelOverrideCursor::setHidden(hideCursor->isChecked());
}
