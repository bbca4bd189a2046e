/*
 * Loads and saves the tangential knife settings between the profile, the core object and the
 * page's controls. The constructor builds the controls, calls init to fill them and then greys
 * them to match; a later show runs init again. init not only fills the boxes but also sets the
 * core object's knife fields, so what runs matches what is shown. accept takes the reverse path,
 * field by field, and passes over numbers that do not read. Profile and boxes hold the minimum
 * angles in degrees, the core object in radians.
 */
#include <settings/k2tabknife.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/nwidget.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <cmath>

// Null when `zelcnc` is null or is no ZelCNC; init and accept then return without touching
// anything.
static ZelCNC *knifeCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// Used for the two minimum angles only: 30 degrees gives about 0.524. The angle after homing goes
// to the core object in degrees, unconverted.
static double knifeRadians(double degrees)
{
    return degrees * M_PI / 180.0;
}

static const QString EnableItem = QStringLiteral("cnc-tangent-knife-enable");
static const QString MinAngleItem = QStringLiteral("cnc-tangent-knife-min-angle");
static const QString ZProgrammingItem = QStringLiteral("cnc-tangent-knife-z-programming");
// The numbers in this name and the next are those of InitialAngleVariable and LiftHeightVariable,
// so a name and its constant have to change together.
static const QString InitialAngleItem = QStringLiteral("cnc-gvariable-5456");
static const QString LiftHeightItem = QStringLiteral("cnc-gvariable-8650");

K2TabKnife::K2TabKnife(QWidget *parent) : KScrolledPage(parent)
{
    auto *outer = new QHBoxLayout(page);
    auto *grid = new QGridLayout;
    outer->addLayout(grid, 1);
    outer->addStretch(1);
    const Qt::Alignment leftCentred = Qt::AlignLeft | Qt::AlignVCenter;
    // Returns the label so that the caller can collect it: rows 3 to 8 go into `captions` and are
    // greyed with the knife, while the captions of rows 0 to 2 stay as they are.
    auto caption = [this, grid, leftCentred](int row, const QString &text) {
        auto *label = new SLabel(text, page);
        label->setAlignment(leftCentred);
        label->setWordWrap(true);
        label->setFixedWidth(CaptionWidth);
        grid->addWidget(label, row, 0, leftCentred);
        return label;
    };
    auto lineEdit = [this, grid, leftCentred](int row) {
        auto *edit = new QLineEdit(page);
        edit->setFixedWidth(150);
        grid->addWidget(edit, row, 1, leftCentred);
        return edit;
    };
    auto checkBox = [this, grid, leftCentred](int row) {
        auto *box = new QCheckBox(page);
        grid->addWidget(box, row, 1, leftCentred);
        return box;
    };

    SLabel *title = caption(0, tr("Knife Enabled"));
    QFont bold = title->font();
    bold.setWeight(75);
    title->setFont(bold);
    enabled = checkBox(0);
    caption(1, tr("Tangential preprocessor support for gcode"));
    gcodeSupport = checkBox(1);
    caption(2, tr("Force Tangential preprocessor"));
    gcodeForced = checkBox(2);
    captions << caption(3, tr("Knife Min Angle, degree"));
    minAngle = lineEdit(3);
    captions << caption(4, tr("Knife Min Angle (2), degree"));
    minAngle2 = lineEdit(4);
    captions << caption(5, tr("Knife Up programming"));
    zProgramming = new KomboBox(page);
    zProgramming->setFixedWidth(200);
    // The index is what the profile and the core object store, 0 for absolute and 1 for
    // incremental, so the order of these two entries must stay.
    zProgramming->addItem(tr("absolute"));
    zProgramming->addItem(tr("incremental"));
    grid->addWidget(zProgramming, 5, 1, 1, 2, leftCentred);
    captions << caption(6, tr("Knife initial Angle (Angle after Homing), degree"));
    initialAngle = lineEdit(6);
    captions << caption(7, tr("Glass Cutting extention"));
    glass = checkBox(7);
    captions << caption(8, tr("Lift Height"));
    liftHeight = lineEdit(8);
    grid->setRowMinimumHeight(3, 40);
    grid->setRowMinimumHeight(6, 40);
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(3, 1);
    built = true;

    // The order matters: init sets the "Knife Enabled" box from the profile, and checkKnifeEnabled
    // then greys the other controls by that state. The signal used below comes from a click and
    // not from setChecked, so loading does not run the slot.
    init();
    checkKnifeEnabled();
    connect(enabled, &QCheckBox::clicked, this, &K2TabKnife::checkKnifeEnabled);
}

void K2TabKnife::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    init();
}

void K2TabKnife::init()
{
    ZelCNC *cnc = knifeCore();
    if (!cnc)
        return;
    // Without the item the four boxes keep their state, which on the first load is unchecked. The
    // glass flag is stored as "1" or "0", whereas the two G-code flags go through the yes/no
    // helpers; accept writes them the same way.
    if (const KXmlItem *item = cnc->getItem(EnableItem)) {
        enabled->setChecked(iround(item->Value) != 0);
        glass->setChecked(item->attribute(QStringLiteral("glass")) == QLatin1String("1"));
        gcodeSupport->setChecked(KSettingsText::isYes(item->attribute(QStringLiteral("gcode-support"))));
        gcodeForced->setChecked(KSettingsText::isYes(item->attribute(QStringLiteral("gcode-forced"))));
    }
    // The core object runs with what the boxes show, whether or not the profile has the item.
    cnc->knife_enabled = enabled->isChecked();
    cnc->knife_gcode_support = gcodeSupport->isChecked();
    cnc->knife_gcode_forced = gcodeForced->isChecked();
    cnc->knife_glass = glass->isChecked() ? 1 : 0;
    cnc->setVariable(EnableVariable, enabled->isChecked() ? 1 : 0);
    if (const KXmlItem *item = cnc->getItem(MinAngleItem)) {
        const double a = item->Value;
        // The item's value serves for both angles until "min2" proves readable. A value of 20 with
        // min2 "35" gives about 0.349 and 0.611 radians; without min2 both are 0.349.
        cnc->knife_min_angle = cnc->knife_min_angle2 = knifeRadians(a);
        minAngle->setText(KSettingsText::fixed(a));
        minAngle2->setText(KSettingsText::fixed(a));
        const QString min2 = item->attribute(QStringLiteral("min2"));
        double m = 0;
        if (!min2.isEmpty() && KSettingsText::readReal(min2, m)) {
            // As stored, so the operator sees what was typed.
            minAngle2->setText(min2);
            cnc->knife_min_angle2 = knifeRadians(m);
        }
    }
    // An obsolete item of the knife's lift; the lift height replaced it.
    cnc->removeItem(QStringLiteral("cnc-tangent-knife-z-up"));
    if (const KXmlItem *item = cnc->getItem(InitialAngleItem)) {
        initialAngle->setText(KSettingsText::fixed(item->Value));
        cnc->knife_home_angle = item->Value;
    }
    if (const KXmlItem *item = cnc->getItem(ZProgrammingItem)) {
        const int index = iround(item->Value);
        // A code the list does not offer would leave the combo on no entry, and a save would
        // store -1: it reads as a missing item.
        if (index >= 0 && index < zProgramming->count()) {
            zProgramming->setCurrentIndex(index);
            cnc->knife_z_programming = index;
        } else {
            qDebug() << "K2TabKnife: cnc-tangent-knife-z-programming" << item->Value
                     << "is neither 0 nor 1; the page keeps" << zProgramming->currentIndex();
        }
    }
    // Read from the G-variable and not from its profile item, so the box shows the height in
    // force.
    liftHeight->setText(KSettingsText::general(cnc->getFVariable(LiftHeightVariable)));
}

void K2TabKnife::accept()
{
    ZelCNC *cnc = knifeCore();
    // A page that is not showing saves nothing, so its boxes cannot overwrite settings the
    // operator did not have in view.
    if (!cnc || !isVisible())
        return;
    double v = 0;
    if (KSettingsText::readReal(liftHeight->text(), v)) {
        cnc->setGVariable(LiftHeightVariable, v);
        // What the G-variable holds after its side effects, not the text typed.
        cnc->addItem(LiftHeightItem, cnc->getFVariable(LiftHeightVariable));
    }
    const bool e = enabled->isChecked();
    // addItem hands back the item so that the flags can be attached to it. The core object's
    // fields are set outside this block and so follow the boxes even when there is no item.
    if (KXmlItem *item = cnc->addItem(EnableItem, e ? 1 : 0)) {
        item->setAttribute(QStringLiteral("glass"),
                           glass->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        item->setAttribute(QStringLiteral("gcode-support"),
                           KSettingsText::yesNo(gcodeSupport->isChecked()));
        item->setAttribute(QStringLiteral("gcode-forced"),
                           KSettingsText::yesNo(gcodeForced->isChecked()));
    }
    cnc->knife_gcode_support = gcodeSupport->isChecked();
    cnc->knife_gcode_forced = gcodeForced->isChecked();
    cnc->knife_glass = glass->isChecked() ? 1 : 0;
    cnc->knife_enabled = e;
    cnc->setVariable(EnableVariable, e ? 1 : 0);
    double a = 0;
    // The second angle is stored as an attribute of the first one's item, so it is saved only when
    // the first reads as well: "abc" and "35" change neither.
    if (KSettingsText::readReal(minAngle->text(), a)) {
        KXmlItem *item = cnc->addItem(MinAngleItem, a);
        cnc->knife_min_angle = knifeRadians(a);
        double m = 0;
        if (item && KSettingsText::readReal(minAngle2->text(), m)) {
            // The profile keeps the text as typed and the core object gets the number in radians;
            // init shows that same text again.
            item->setAttribute(QStringLiteral("min2"), minAngle2->text());
            cnc->knife_min_angle2 = knifeRadians(m);
        }
    }
    double l = 0;
    if (KSettingsText::readReal(initialAngle->text(), l)) {
        cnc->addItem(InitialAngleItem, l);
        // Without side effects, as a profile load applies the item: a save writes every
        // G-variable item from its G-variable, and would otherwise put the old angle back.
        cnc->setVariable(InitialAngleVariable, l);
        cnc->knife_home_angle = l;
    }
    const int index = zProgramming->currentIndex();
    cnc->addItem(ZProgrammingItem, index);
    cnc->knife_z_programming = index;
}

// Greys what depends on the knife but leaves the "Knife Enabled" box usable, or the knife could
// not be switched on again. Greying does not clear anything: accept still reads the disabled
// controls, so the angles are kept while the knife is off.
void K2TabKnife::checkKnifeEnabled()
{
    const bool d = !enabled->isChecked();
    minAngle->setDisabled(d);
    minAngle2->setDisabled(d);
    initialAngle->setDisabled(d);
    glass->setDisabled(d);
    zProgramming->setDisabled(d);
    for (SLabel *label : captions)
        label->setDisabled(d);
    gcodeSupport->setDisabled(d);
    gcodeForced->setDisabled(d);
    // The lift height belongs to the knife like its caption.
    liftHeight->setDisabled(d);
}
