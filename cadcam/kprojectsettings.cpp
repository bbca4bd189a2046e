/*
 * Builds a panel of cutting defaults and keeps the fields on screen, the core object from
 * zelCore() and the profile item in step. A show loads the core's values into the fields. A typed
 * or stepped kerf or lead length passes through setKerf() or setLeadLength() to core and field;
 * saveSettings() then reads the fields back and writes the profile, and applySettings() goes out
 * last. The choice buttons write G-variables or core members directly. Without a core object
 * nothing reaches the core or the profile.
 */
#include "kprojectsettings.h"

#include <core/kitemregistry.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <screen/hmistyle.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>

#include <QDebug>
#include <QMutexLocker>

namespace
{

const QString ChoiceXattr = QStringLiteral("0;0;80;22;led;red;round");
const QString LeadTypeItem = QStringLiteral("display-cnc-gvariable-8750");
const QString KerfSideItem = QStringLiteral("display-cnc-gvariable-8751");
// The same G-variables by number, for setGVariable() and getIVariable(). They must stay equal to
// the numbers in the item names above, or buttons and slots would mean different variables.
constexpr int LeadTypeVariable = 8750;
constexpr int KerfSideVariable = 8751;
constexpr double Step = 0.005;

// The number of a field's text, white space simplified; 0 when it is none.
double numberOrZero(const QString &text)
{
    double value = 0.0;
    return ZelSettingsReader::real(text.simplified(), value) ? value : 0.0;
}

} // namespace

KProjectSettings::KProjectSettings(QWidget *parent)
    : ZelItemsWidget(parent, QStringLiteral("ucad-project-settings"))
{
    setBgSkin(QStringLiteral("ucad/skin-settings"));
    setStyleSheet(HMIStyle);
    setFocusPolicy(Qt::StrongFocus);
    // Set before the first display() call, which copies the panel's font into the field; fields
    // made earlier would keep the old one.
    QFont bold = font();
    bold.setFamily(QStringLiteral("Titillium Web"));
    bold.setWeight(75);
    bold.setPixelSize(16);
    setFont(bold);

    const auto svgButton = [this](const QString &normal, const QString &pressed) {
        auto *button = new KSvgButton(this, QStringLiteral("transparent"), 28);
        button->setImages(normal, pressed);
        return button;
    };
    const QString minus = QStringLiteral("ucad/lead-minus");
    const QString plus = QStringLiteral("ucad/lead-plus");

    // A length field at x with its minus button at minusX and its plus button beside it.
    const auto stepper = [&](int x, int minusX, KLabel *&field, KSvgButton *&less,
                             KSvgButton *&more) {
        // The last three parameters refer to the member pointers, so the lambda fills them in. For
        // the lead length, stepper(12, 85, ...) puts the field at 12 to 78, the minus button at 85
        // to 113 and the plus button at 115 to 143.
        field = display(QStringLiteral("%1.3f"));
        putFlexWidget(field, x, 28, 66, 26, false);
        less = svgButton(minus, minus);
        putFlexWidget(less, minusX, 25, 28, 28, false);
        more = svgButton(plus, plus);
        putFlexWidget(more, minusX + 30, 25, 28, 28, false);
    };
    stepper(12, 85, leadDisplay, leadMinusButton, leadPlusButton);

    // The ref, here "2", must equal the number this button's slot passes to setLeadType(): 2 off,
    // 0 in and out, 1 in. All three buttons are given the same type, and the ref tells them apart.
    leadsOffButton = choiceButton(ChoiceXattr, QStringLiteral("ucad/leads-no;ucad/leads-no-active"),
                                  LeadTypeItem, QStringLiteral("2"), 80, 22);
    putFlexWidget(leadsOffButton, 170, 4, 80, 20, false);
    leadsInOutButton =
        choiceButton(ChoiceXattr, QStringLiteral("ucad/leads-inout;ucad/leads-inout-active"),
                     LeadTypeItem, QStringLiteral("0"), 80, 22);
    putFlexWidget(leadsInOutButton, 170, 24, 80, 20, false);
    leadsInButton = choiceButton(ChoiceXattr, QStringLiteral("ucad/leads-in;ucad/leads-in-active"),
                                 LeadTypeItem, QStringLiteral("1"), 80, 22);
    putFlexWidget(leadsInButton, 170, 44, 80, 20, false);

    // Without a ref these two are plain on/off buttons: showLeadStyle() gives them 1 or 0, not the
    // style's number.
    leadLineArcButton =
        choiceButton(QString(), QStringLiteral("ucad/lead-line-arc;ucad/lead-line-arc-active"),
                     QString(), QString(), 32, 32);
    putFlexWidget(leadLineArcButton, 254, 2, 32, 32, false);
    leadLineButton = choiceButton(QString(), QStringLiteral("ucad/lead-line;ucad/lead-line-active"),
                                  QString(), QString(), 32, 32);
    putFlexWidget(leadLineButton, 254, 34, 32, 32, false);

    stepper(290, 355, kerfDisplay, kerfMinusButton, kerfPlusButton);

    externalButton = choiceButton(ChoiceXattr, QStringLiteral("ucad/external;ucad/external-active"),
                                  KerfSideItem, QStringLiteral("0"), 80, 22);
    putFlexWidget(externalButton, 415, 20, 80, 22, false);
    internalButton = choiceButton(ChoiceXattr, QStringLiteral("ucad/internal;ucad/internal-active"),
                                  KerfSideItem, QStringLiteral("1"), 80, 22);
    putFlexWidget(internalButton, 415, 42, 80, 22, false);

    minContourLengthDisplay = display(QStringLiteral("%1.2f"));
    putFlexWidget(minContourLengthDisplay, 560, 15, 66, 26, false);
    minContourAreaDisplay = display(QStringLiteral("%1.4f"));
    putFlexWidget(minContourAreaDisplay, 560, 40, 66, 26, false);
    mergeLengthDisplay = display(QStringLiteral("%1.4f"));
    putFlexWidget(mergeLengthDisplay, 675, 15, 66, 26, false);
    overcutDisplay = display(QStringLiteral("%d"));
    putFlexWidget(overcutDisplay, 675, 40, 66, 26, false);

    closeButton = new KSvgButton(this, QStringLiteral("transparent"), 46);
    closeButton->setImages(QStringLiteral("ucad/button-set"), QStringLiteral("ucad/button-set"));
    putFlexWidget(closeButton, 790, 12, 101, 46, false);

    leadDisplay->setCaption(tr("Lead length"));
    kerfDisplay->setCaption(tr("Kerf"));
    minContourLengthDisplay->setCaption(tr("Min. contour length"));
    minContourAreaDisplay->setCaption(tr("Min. contour area"));
    mergeLengthDisplay->setCaption(tr("Merge length"));
    overcutDisplay->setCaption(tr("Overcut length"));

    connect(leadDisplay, &KLabel::dataChanged, this, &KProjectSettings::updateLead);
    connect(leadMinusButton, &QAbstractButton::pressed, this, &KProjectSettings::slotLeadMinus);
    connect(leadPlusButton, &QAbstractButton::pressed, this, &KProjectSettings::slotLeadPlus);
    connect(leadsOffButton, &QAbstractButton::pressed, this, &KProjectSettings::slotLeadsOff);
    connect(leadsInOutButton, &QAbstractButton::pressed, this, &KProjectSettings::slotLeadsInOut);
    connect(leadsInButton, &QAbstractButton::pressed, this, &KProjectSettings::slotLeadsIn);
    connect(leadLineArcButton, &QAbstractButton::pressed, this, &KProjectSettings::slotLeadLineArc);
    connect(leadLineButton, &QAbstractButton::pressed, this, &KProjectSettings::slotLeadLine);
    connect(kerfDisplay, &KLabel::dataChanged, this, &KProjectSettings::updateKerf);
    connect(kerfMinusButton, &QAbstractButton::pressed, this, &KProjectSettings::slotKerfMinus);
    connect(kerfPlusButton, &QAbstractButton::pressed, this, &KProjectSettings::slotKerfPlus);
    connect(externalButton, &QAbstractButton::pressed, this, &KProjectSettings::slotButtonExternal);
    connect(internalButton, &QAbstractButton::pressed, this, &KProjectSettings::slotButtonInternal);
    connect(minContourLengthDisplay, &KLabel::dataChanged, this,
            &KProjectSettings::updateNestingMinContourLength);
    connect(minContourAreaDisplay, &KLabel::dataChanged, this,
            &KProjectSettings::updateNestingMinContourArea);
    connect(mergeLengthDisplay, &KLabel::dataChanged, this, &KProjectSettings::updateMergeLength);
    connect(overcutDisplay, &KLabel::dataChanged, this, &KProjectSettings::updateOvercutLength);
    // Hiding brings hideEvent(), which saves, so closing needs no slot of its own.
    connect(closeButton, &QAbstractButton::pressed, this, &QWidget::hide);
}

// Direct children are enough, since each deletes its own children; a nested widget in the list
// would be deleted twice. Left to the base class, the children would go after ownedItems, when
// their items are freed already.
KProjectSettings::~KProjectSettings()
{
    // The buttons and fields read their items while they go.
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    qDeleteAll(ownedItems);
}

// The item is kept in ownedItems because the label goes on reading it and does not outlive it. The
// font is the panel's, so the constructor has to set that first.
KLabel *KProjectSettings::display(const QString &format)
{
    auto *item = new KXmlItem();
    ownedItems.append(item);
    item->setAttribute(QStringLiteral("type"), QStringLiteral("bdisplay"));
    item->setAttribute(QStringLiteral("displayBgColor"), QStringLiteral("green"));
    item->setAttribute(QStringLiteral("labelBgColor"), QStringLiteral("blue"));
    item->setAttribute(QStringLiteral("format"), format);
    item->setAttribute(QStringLiteral("displayAlignment"), QStringLiteral("_center"));
    auto *field = new KLabel(this, item);
    field->setType(QStringLiteral("bdisplay"));
    field->parseFormat(format);
    field->setBCodeColor(QStringLiteral("transparent"));
    field->setFCodeColor(QStringLiteral("cyan"));
    field->setFont(font());
    field->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return field;
}

// An empty xattr, name or ref leaves that attribute out. The ref also decides the setup: with one,
// the button is just sized and its pictures stay with the item; without one, the two names in
// images, "normal;active", are passed to initXButton().
KXButton *KProjectSettings::choiceButton(const QString &xattr, const QString &images,
                                         const QString &name, const QString &ref, int width,
                                         int height)
{
    auto *item = new KXmlItem();
    ownedItems.append(item);
    if (!xattr.isEmpty())
        item->setAttribute(QStringLiteral("xattr"), xattr);
    item->setAttribute(QStringLiteral("images"), images);
    if (!name.isEmpty())
        item->setAttribute(QStringLiteral("name"), name);
    if (!ref.isEmpty()) {
        item->setAttribute(QStringLiteral("ref"), ref);
        item->setAttribute(QStringLiteral("image"), QStringLiteral("transparent"));
    }
    auto *button = new KXButton(this, item);
    if (ref.isEmpty()) {
        const QStringList pictures = images.split(QLatin1Char(';'));
        button->initXButton(width, height, pictures.value(0), pictures.value(1));
    } else {
        button->reInitXButton(width, height);
    }
    return button;
}

// The field must be updated along with the core: saveSettings() takes the kerf from the field's
// text, so a stale field would bring the old value back. The callers see to the sign; the minus
// slot stops at 0.
void KProjectSettings::setKerf(double value)
{
    kerf = value;
    if (ZelCNC *cnc = zelCore())
        cnc->hpgl_kerf = kerf;
    kerfDisplay->setValue(kerf);
}

void KProjectSettings::setLeadLength(double value)
{
    leadLength = value;
    if (ZelCNC *cnc = zelCore())
        cnc->hpgl_lead_size = leadLength;
    leadDisplay->setValue(leadLength);
}

// A text that is no number counts as 0 and sets the kerf to 0; a negative number is refused and
// changes nothing.
void KProjectSettings::updateKerf(QString text)
{
    const double value = numberOrZero(text);
    if (value < 0) {
        kerfDisplay->setValue(kerf);
        return;
    }
    setKerf(value);
    // Saved before the signal, so that whoever handles applySettings() finds core and profile up
    // to date.
    saveSettings();
    emit applySettings();
}

void KProjectSettings::updateLead(QString text)
{
    const double value = numberOrZero(text);
    if (value < 0) {
        leadDisplay->setValue(leadLength);
        return;
    }
    setLeadLength(value);
    saveSettings();
    emit applySettings();
}

// Stops at 0: from 0.003 a press gives max(0, -0.002) = 0. The step starts from kerf, which the
// last load or save set, so it is counted from the value in use.
void KProjectSettings::slotKerfMinus()
{
    setKerf(std::max(0.0, kerf - Step));
    saveSettings();
    emit applySettings();
}

void KProjectSettings::slotKerfPlus()
{
    setKerf(kerf + Step);
    saveSettings();
    emit applySettings();
}

void KProjectSettings::slotLeadMinus()
{
    setLeadLength(std::max(0.0, leadLength - Step));
    saveSettings();
    emit applySettings();
}

void KProjectSettings::slotLeadPlus()
{
    setLeadLength(leadLength + Step);
    saveSettings();
    emit applySettings();
}

// The type is held in G-variable 8750, from which showEvent() reads it back. The three buttons all
// get the new type, so the one chosen before changes too.
void KProjectSettings::setLeadType(int type)
{
    if (ZelCNC *cnc = zelCore())
        cnc->setGVariable(LeadTypeVariable, double(type));
    for (KXButton *button : {leadsOffButton, leadsInOutButton, leadsInButton})
        button->setValue(type, true);
    saveSettings();
    emit applySettings();
}

void KProjectSettings::slotLeadsOff()
{
    setLeadType(2);
}

void KProjectSettings::slotLeadsIn()
{
    setLeadType(1);
}

void KProjectSettings::slotLeadsInOut()
{
    setLeadType(0);
}

// Style 1 lights the line-and-arc button, 2 the line button, and another number neither. Without a
// core object, style 1 is shown.
void KProjectSettings::showLeadStyle()
{
    const int style = zelCore() ? int(zelCore()->hpgl_lead_style) : 1;
    leadLineArcButton->setValue(style == 1 ? 1 : 0, true);
    leadLineButton->setValue(style == 2 ? 1 : 0, true);
}

void KProjectSettings::slotLeadLineArc()
{
    if (ZelCNC *cnc = zelCore())
        cnc->hpgl_lead_style = 1;
    showLeadStyle();
}

void KProjectSettings::slotLeadLine()
{
    if (ZelCNC *cnc = zelCore())
        cnc->hpgl_lead_style = 2;
    showLeadStyle();
}

// The side is not saved here: saveSettings() writes it as kerf_side from the core's
// internalMode(), at the latest when the panel hides. Side 1 is internal, 0 external.
void KProjectSettings::setKerfSide(int side)
{
    // The G-variable's write also keeps the core object's kerf side.
    if (ZelCNC *cnc = zelCore()) {
        cnc->setGVariable(KerfSideVariable, double(side));
        cnc->cam_internal_lead = side == 1;
    }
    emit applySettings();
}

void KProjectSettings::slotButtonInternal()
{
    setKerfSide(1);
}

void KProjectSettings::slotButtonExternal()
{
    setKerfSide(0);
}

// A text that does not parse, or a missing core object, leaves the minimum in use as it is.
void KProjectSettings::updateNestingMinContourLength(QString line)
{
    double value = 0.0;
    if (ZelCNC *cnc = zelCore(); cnc && ZelSettingsReader::real(line.simplified(), value))
        cnc->xml_cfg.cam_contour_min_length = value;
}

void KProjectSettings::updateNestingMinContourArea(QString line)
{
    double value = 0.0;
    if (ZelCNC *cnc = zelCore(); cnc && ZelSettingsReader::real(line.simplified(), value))
        cnc->xml_cfg.cam_contour_min_area = value;
}

void KProjectSettings::updateMergeLength(QString line)
{
    double value = 0.0;
    if (ZelCNC *cnc = zelCore(); cnc && ZelSettingsReader::real(line.simplified(), value))
        cnc->merge_tolerance = value;
}

// Takes whole numbers: "3" is stored, while "3.5" or an empty field is ignored. This changes the
// core; the profile follows with the next saveSettings().
void KProjectSettings::updateOvercutLength(QString line)
{
    bool ok = false;
    const int value = line.simplified().toInt(&ok);
    ZelCNC *cnc = zelCore();
    if (!ok || !cnc)
        return;
    cnc->hpgl_overcut_size = value;
    qDebug() << "(UPD)zelcnc->dxf_options.overcut_size=" << value << line;
}

// Goes the opposite way to saveSettings() and has to run before it, or a save would store whatever
// the fields happen to hold. showEvent() sees to that order.
void KProjectSettings::loadSettings()
{
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    leadLength = cnc->hpgl_lead_size;
    kerf = cnc->hpgl_kerf;
    leadDisplay->setValue(leadLength);
    kerfDisplay->setValue(kerf);
    // Written as a plain integer, the form saveSettings() can read back with toInt().
    overcutDisplay->setText(QStringLiteral("%1").arg(int(cnc->hpgl_overcut_size)));
    showLeadStyle();
}

// The fields lead here: kerf and lead length are parsed from their texts into members and core, so
// a field without a number stores 0.
void KProjectSettings::saveSettings()
{
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    leadLength = numberOrZero(leadDisplay->text());
    kerf = numberOrZero(kerfDisplay->text());
    cnc->hpgl_lead_size = leadLength;
    cnc->hpgl_kerf = kerf;
    // Unlike kerf and lead length, an overcut that does not parse keeps the core's value.
    bool ok = false;
    const int overcut = overcutDisplay->text().simplified().toInt(&ok);
    if (ok)
        cnc->hpgl_overcut_size = overcut;
    qDebug() << "(SAVE)zelcnc->dxf_options.overcut_size=" << int(cnc->hpgl_overcut_size);
    // Made when missing (a factory profile has none), so that the values outlast the session.
    // The configuration writer copies the documents on its thread under the same lock.
    QMutexLocker lock(cnc->registry().documentLock());
    // The lock is held to the end of the function, so the attributes change as one set; the early
    // return releases it too.
    KXmlItem *item = cnc->addItem(QStringLiteral("cnc-interface-hpgl-import"), 0);
    if (!item)
        return;
    item->setAttributeD(QStringLiteral("kerf"), cnc->hpgl_kerf);
    item->setAttributeD(QStringLiteral("lead_size"), cnc->hpgl_lead_size);
    // Six significant digits, no trailing zeros: 0.25 gives "0.25", 1.2345678 gives "1.23457".
    item->setAttribute(QStringLiteral("lead_ratio"),
                       QString::number(double(cnc->hpgl_lead_ratio), 'g', 6));
    item->setAttribute(QStringLiteral("overcut_size"),
                       QString::number(int(cnc->hpgl_overcut_size)));
    item->setAttribute(QStringLiteral("lead_style"), QString::number(int(cnc->hpgl_lead_style)));
    item->setAttribute(QStringLiteral("kerf_side"), QString::number(cnc->internalMode()));
}

// loadSettings() covers kerf, lead length, overcut and style; the rest is read here. Reading at
// each show picks up values changed elsewhere while the panel was hidden.
void KProjectSettings::showEvent(QShowEvent *event)
{
    ZelItemsWidget::showEvent(event);
    loadSettings();
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    minContourLengthDisplay->setValue(cnc->contourMinLength());
    minContourAreaDisplay->setValue(cnc->contourMinArea());
    mergeLengthDisplay->setValue(cnc->mergeTolerance());
    const int side = cnc->getIVariable(KerfSideVariable);
    for (KXButton *button : {externalButton, internalButton})
        button->setValue(side, true);
    const int type = cnc->getIVariable(LeadTypeVariable);
    for (KXButton *button : {leadsOffButton, leadsInOutButton, leadsInButton})
        button->setValue(type, true);
}

// Qt also sends this event when a parent is hidden, so leaving the page with the panel open saves
// as well.
void KProjectSettings::hideEvent(QHideEvent *event)
{
    saveSettings();
    ZelItemsWidget::hideEvent(event);
}
