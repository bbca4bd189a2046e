/*
 * Builds the settings page of the 3D preview, fills it from the profile and writes it back. The
 * first show creates the controls and then loads them; a later show refreshes just the three
 * viewpoint edits, so other unsaved edits survive leaving the page. Loading uses the same helpers
 * as the profile load and passes the core object to them, so it also sets the running 3D settings.
 * Saving writes each group of items, updates the core object's values beside them and asks for one
 * redraw at the end.
 */
#include <settings/k2tab3dvisualisation.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/textformat.h>
#include <machine/tab3dvisualisation_init.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>
#include <settings/settingsshared.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QSpinBox>

#include <cfloat>
#include <cmath>

namespace
{


// Both init and accept reach the profile through these names, so renaming one here would leave the
// values stored under the old name unread. ViewAttributes[i] pairs with viewpoint[i] when loading
// and when saving.
const QString PathTuningItem = QStringLiteral("cnc-interface-3d-path-tuning");
const QString VisualisationItem = QStringLiteral("cnc-interface-3d-visualisation");
const QString ShowDimensionItem = QStringLiteral("cnc-interface-3d-show-dimension");
const QString ShowExtentItem = QStringLiteral("cnc-interface-3d-show-extent");
const QString TouchScreenItem = QStringLiteral("cnc-interface-touch-screen-config");
const char *const ViewAttributes[3] = {"view1", "view2", "view3"};

// The box is made without a parent; adding it to the grid gives it to the page, which then owns
// it. setValue clamps to the range: with 1 to 200, a value of 500 shows as 200, and the next
// accept stores 200.
QSpinBox *view3dSpinBox(int low, int high)
{
    auto *box = new QSpinBox;
    box->setFixedWidth(150);
    box->setRange(low, high);
    return box;
}

// A size ratio's stored text into its edit, when it reads as a number.
void showView3dRatio(const KXmlItem *item, const char *name, QLineEdit *edit)
{
    const QString text = item->attribute(QLatin1String(name));
    double value = 0;
    // A text that does not read leaves the edit as it stands, which is empty right after build.
    if (T::readReal(text, value))
        edit->setText(text);
}

// An edited size ratio into its attribute as typed and into the core object; a text that does
// not read as a number keeps both.
void storeView3dRatio(KXmlItem *item, const char *name, const QLineEdit *edit, double &ratio)
{
    double value = 0;
    if (!T::readReal(edit->text(), value))
        return;
    // The attribute takes the typed text, not the parsed number, so the same notation comes back
    // at the next load. The core object's field arrives by reference and changes in step with the
    // attribute.
    item->setAttribute(QLatin1String(name), edit->text());
    ratio = value;
}

} // namespace

K2Tab3DVisualisation::K2Tab3DVisualisation(QWidget *parent) : KScrolledPage(parent) {}

void K2Tab3DVisualisation::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    if (!built) {
        build();
        // The flag must be set before init is called, because init returns at once while it is
        // false.
        built = true;
        init();
    }
    // The viewpoint may have been turned elsewhere since the profile was read.
    if (ZelCNC *cnc = zelCore())
        for (int i = 0; i < 3; ++i)
            viewpoint[i]->setText(QString::number(double(cnc->default_viewpoint[i]), 'g', 6));
}

void K2Tab3DVisualisation::build()
{
    setFocusPolicy(Qt::StrongFocus);
    // The stretch beside the grid takes part of the extra width. In the grid, columns 0 and 2 hold
    // captions, and columns 1 and 3 hold their controls.
    auto *box = new QHBoxLayout(page);
    auto *grid = new QGridLayout;
    box->addLayout(grid, 1);
    box->addStretch(1);

    auto *title = new SLabel(tr("3D Visualisation"));
    QFont bold = title->font();
    bold.setWeight(75);
    title->setFont(bold);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->setWordWrap(true);
    title->setMinimumWidth(300);
    grid->addWidget(title, 0, 0, 1, 4, Qt::AlignLeft | Qt::AlignVCenter);

    previewOff = new QCheckBox;
    cursorOff = new QCheckBox;
    tuning = new QLineEdit;
    tuning->setFixedWidth(80);
    cursorSize = new QLineEdit;
    zerosSize = new QLineEdit;
    dimension = new QCheckBox;
    lathe = new QCheckBox;
    extent = new QCheckBox;
    renderTime = view3dSpinBox(1, 200);
    touch = view3dSpinBox(0, 99);

    const Qt::Alignment cell = Qt::AlignLeft | Qt::AlignVCenter;
    // Puts a caption at (row, column) and its control one column to the right. A null control
    // places the caption alone, for a row whose cells are filled separately.
    auto addRow = [grid, cell](int row, int column, const QString &caption, QWidget *control) {
        auto *label = new SLabel(caption);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setWordWrap(true);
        label->setMinimumWidth(300);
        grid->addWidget(label, row, column, Qt::AlignRight);
        if (control)
            grid->addWidget(control, row, column + 1, cell);
    };
    addRow(1, 0, tr("Disable Visualisation"), previewOff);
    addRow(1, 2, tr("Disable Cursor"), cursorOff);
    addRow(2, 0, tr("Tuning"), tuning);
    addRow(2, 2, tr("Dimension lines"), dimension);
    addRow(3, 0, tr("Touch screen sensitivity for Panning"), touch);
    addRow(3, 2, tr("Lathe visualisation"), lathe);
    addRow(4, 0, tr("Cursor size ratio"), cursorSize);
    addRow(4, 2, tr("Show extent"), extent);
    addRow(5, 0, tr("Zeros size ratio"), zerosSize);
    addRow(5, 2, tr("Render time limit"), renderTime);
    addRow(6, 0, tr("Default Viewpoint"), nullptr);
    auto *angles = new QHBoxLayout;
    // The loop variable is a reference to the pointer, so each new edit lands in the member array;
    // a plain copy would leave viewpoint[] null, and init would dereference it.
    for (QLineEdit *&edit : viewpoint) {
        edit = new QLineEdit;
        edit->setFixedWidth(80);
        angles->addWidget(edit, 0, cell);
    }
    angles->addStretch(1);
    grid->addLayout(angles, 6, 1, 1, 3);
    // Row 7 and column 6 hold no widget. Giving them the stretch keeps the rows packed at the top
    // left when the page grows.
    grid->setRowStretch(7, 1);
    grid->setColumnStretch(6, 1);
}

void K2Tab3DVisualisation::init()
{
    using namespace view3d_items;
    ZelCNC *cnc = zelCore();
    if (!cnc || !built)
        return;
    // The items as the profile load finds them, so the page shows what the load applied.
    ZelSettingsReader reader(*cnc);
    // Shows the factor as the profile load takes it, which can differ from the raw item value
    // because the load limits it.
    if (const KXmlItem *item = reader.item(PathTuningItem))
        tuning->setText(printCoordinate(loadedPathTuning(item->Value)));

    // The pointer may stay null. The edits are then left alone, but applyVisualisation and
    // renderTimeLimit below still run and are given the null item.
    const KXmlItem *visualisation = reader.item(VisualisationItem);
    if (visualisation) {
        auto attribute = [visualisation](const char *name) {
            return visualisation->attribute(QLatin1String(name));
        };
        lathe->setChecked(isYes(attribute("lathe")));
        previewOff->setChecked(isYes(attribute("disable-visualisation")));
        cursorOff->setChecked(isYes(attribute("disable-cursor")));
        // On the first show these texts are replaced straight away by the core object's angles, in
        // showEvent; after a direct call of init they stay until the next show.
        for (int i = 0; i < 3; ++i)
            viewpoint[i]->setText(attribute(ViewAttributes[i]));
        showView3dRatio(visualisation, "cursor-size-ratio", cursorSize);
        showView3dRatio(visualisation, "zeros-size-ratio", zerosSize);
    }
    applyVisualisation(*cnc, visualisation);
    renderTime->setValue(renderTimeLimit(visualisation));

    if (const KXmlItem *item = reader.item(ShowDimensionItem))
        dimension->setChecked(iround(item->Value) != 0);
    if (const KXmlItem *item = reader.item(ShowExtentItem)) {
        extent->setChecked(item->Value > 0.5);
        cnc->view3dData.show_extent = iround(item->Value);
    }
    applyColours(reader, cnc->view3dData);
    // Without a readable sensitivity the box shows the threshold in force, so that a save
    // keeps it (0 would pan at every touch).
    int threshold = cnc->touch_sensitivity;
    // The variable starts at the core object's current threshold, which changes only when the item
    // reads. The box is set from the variable in both cases.
    if (readSensitivity(reader.item(TouchScreenItem), threshold))
        cnc->touch_sensitivity = threshold;
    touch->setValue(threshold);
}

void K2Tab3DVisualisation::accept()
{
    ZelCNC *cnc = zelCore();
    // Without the visibility test, a page that was never opened, or that is not the current one,
    // would write its controls over the profile.
    if (!cnc || !built || !isVisible())
        return;
    // The factor is a float: a number beyond its range is refused like a word.
    double value = 0;
    // FLT_MAX is about 3.4e38, so 1e39 is refused; a NaN fails the comparison too. This must come
    // before the cast below, since converting a double outside the float range is undefined.
    if (T::readReal(tuning->text(), value) && std::fabs(value) <= double(FLT_MAX)) {
        cnc->addItem(PathTuningItem, value);
        // Unlimited until the next load, which limits it.
        cnc->view3dData.path_tuning = float(value);
    }

    // When no item is returned, the whole group is skipped, the core object's side included, so
    // the profile and the running settings stay in step.
    if (KXmlItem *item = cnc->addItem(VisualisationItem, 1.0)) {
        item->setAttribute(QStringLiteral("lathe"), T::yesNo(lathe->isChecked()));
        cnc->setLatheVisualisation(lathe->isChecked());
        item->setAttribute(QStringLiteral("disable-visualisation"),
                           T::yesNo(previewOff->isChecked()));
        item->setAttribute(QStringLiteral("disable-cursor"), T::yesNo(cursorOff->isChecked()));
        float angles[3] = {0, 0, 0};
        // Each text is stored, but the core object turns only if all three read. The trailing "&&
        // numbers" carries an earlier failure forward: for "30", "x", "45" the flag goes true,
        // false, false, although the last angle reads.
        bool numbers = true;
        for (int i = 0; i < 3; ++i) {
            item->setAttribute(QLatin1String(ViewAttributes[i]), viewpoint[i]->text());
            numbers = view3d_items::readFloat(viewpoint[i]->text(), angles[i]) && numbers;
        }
        if (numbers)
            cnc->setDefaultViewpoint(angles[0], angles[1], angles[2]);
        storeView3dRatio(item, "cursor-size-ratio", cursorSize, cnc->cursor_size_ratio);
        storeView3dRatio(item, "zeros-size-ratio", zerosSize, cnc->zeros_size_ratio);
        item->setAttribute(QStringLiteral("render-time-limit"), renderTime->value());
        cnc->render_time_limit = renderTime->value();
    }
    // The item's own value is just 0; the threshold is held in the attribute, where init looks for
    // it.
    if (KXmlItem *item = cnc->addItem(TouchScreenItem, 0.0)) {
        item->setAttribute(QStringLiteral("sensitivity"), touch->value());
        cnc->touch_sensitivity = touch->value();
    }
    cnc->addItem(QStringLiteral("cnc-interface-3d-axes-setup"), 0.0);
    cnc->addItem(ShowDimensionItem, dimension->isChecked() ? 1.0 : 0.0);
    cnc->view3dData.show_dimension = dimension->isChecked() ? 1 : 0;
    cnc->addItem(ShowExtentItem, extent->isChecked() ? 1.0 : 0.0);
    cnc->view3dData.show_extent = extent->isChecked() ? 1 : 0;
    // The redraw comes last, so that it sees every setting written above.
    cnc->render3d();
}
