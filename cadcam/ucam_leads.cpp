// The CAM page's lead toolbar: its fields and buttons, the project's defaults for new leads on
// it, and the slots that change the leads the canvas picked in mode 3 and show one of them.
#include <cam/kcontour.h>
#include <cam/klead.h>
#include <cadcam/camarea.h>
#include <cadcam/ucam.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>

#include <QDebug>
#include <QFont>

namespace ucam_leads
{

// G-variable of the default type of new leads.
constexpr int LeadTypeVariable = 8750;

// The defaults of new leads where no core object is loaded: those of a profile without them.
struct LeadDefaults {
    // The numbers are those the type buttons carry as their ref: 0 for leads in and out, 1 for
    // leads in, 2 for leads off.
    int type = 0;
    // Styles count from 1: updateLeadButtons() lights the line-arc button for 1, the line button
    // for 2 and the centre button for 3.
    int style = 1;
    int overcut = 0;
    // Kept apart from the overcut switch, so the field shows a length of 100 even while overcut is
    // 0.
    int overcutSize = 100;
};

// Reads the core object anew on each call and stores nothing, so a changed setting shows the next
// time the toolbar asks. With no core object the initial values of the struct come back unchanged.
LeadDefaults leadDefaults()
{
    LeadDefaults defaults;
    if (ZelCNC *cnc = zelCore()) {
        defaults.type = cnc->getIVariable(LeadTypeVariable);
        defaults.style = cnc->hpgl_lead_style;
        defaults.overcut = cnc->hpgl_overcut;
        defaults.overcutSize = cnc->hpgl_overcut_size;
    }
    return defaults;
}

} // namespace ucam_leads

// Builds the widgets in three kinds through local helpers, places them on leadToolbar, connects
// them and fills in the defaults at the end. leadToolbar must exist before the call, and each call
// makes a new set of widgets.
void UCAM::fillToolbarLead()
{
    QFont bold = font();
    bold.setFamily(QStringLiteral("Titillium Web"));
    bold.setWeight(QFont::Bold);
    bold.setPixelSize(16);
    ZelItemsWidget *bar = leadToolbar;
    bar->setBgColor(QStringLiteral("##b-main"));

    // Makes a display field with the shared look. With withItem set, the format and the centring
    // also go into an item the label is built from; without it the label gets a null item and
    // relies on the calls below.
    const auto field = [&](const QString &format, bool withItem) {
        KXmlItem *item = nullptr;
        if (withItem) {
            item = new KXmlItem();
            ownedItems.append(item);
            item->setAttribute(QStringLiteral("type"), QStringLiteral("bdisplay"));
            item->setAttribute(QStringLiteral("format"), format);
            item->setAttribute(QStringLiteral("displayAlignment"), QStringLiteral("_center"));
        }
        auto *label = new KLabel(bar, item);
        label->setType(QStringLiteral("bdisplay"));
        label->parseFormat(format);
        label->setBCodeColor(QStringLiteral("transparent"));
        label->setFCodeColor(QStringLiteral("cyan"));
        label->setFont(bold);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        return label;
    };
    leadLengthDisplay = field(QStringLiteral("%1.3f"), true);
    bar->putFlexWidget(leadLengthDisplay, 12, 27, 66, 26, false);

    const auto stepButton = [bar](const char *image) {
        auto *button = new KSvgButton(bar, QStringLiteral("transparent"), 28);
        button->setImage(QLatin1String(image));
        return button;
    };
    leadMinusButton = stepButton("ucad/lead-minus");
    bar->putFlexWidget(leadMinusButton, 82, 25, 28, 28, false);
    leadPlusButton = stepButton("ucad/lead-plus");
    bar->putFlexWidget(leadPlusButton, 118, 25, 28, 28, false);

    // The type buttons: one value for the three, the button of that ref lit.
    const auto typeButton = [&](const char *images, const char *ref) {
        auto *item = new KXmlItem();
        ownedItems.append(item);
        item->setAttribute(QStringLiteral("xattr"), QStringLiteral("0;0;80;22;led;red;round"));
        item->setAttribute(QStringLiteral("images"), QLatin1String(images));
        item->setAttribute(QStringLiteral("ref"), QLatin1String(ref));
        item->setAttribute(QStringLiteral("image"), QStringLiteral("transparent"));
        auto *button = new KXButton(bar, item);
        button->reInitXButton(80, 22);
        return button;
    };
    // The refs 2, 0 and 1 must stay equal to the types that slotLeadsOff(), slotLeadsInOut() and
    // slotLeadsIn() pass on. If the two drift apart, a press sets one type and lights the button
    // of another.
    leadsOffButton = typeButton("ucad/leads-no;ucad/leads-no-active", "2");
    bar->putFlexWidget(leadsOffButton, 160, 2, 80, 22, false);
    leadsInOutButton = typeButton("ucad/leads-inout;ucad/leads-inout-active", "0");
    bar->putFlexWidget(leadsInOutButton, 160, 24, 80, 22, false);
    leadsInButton = typeButton("ucad/leads-in;ucad/leads-in-active", "1");
    bar->putFlexWidget(leadsInButton, 160, 46, 80, 22, false);

    // Two-state buttons: the style buttons and the overcut switch.
    const auto twoState = [&](const char *normal, const char *active, int width, int height) {
        auto *item = new KXmlItem();
        ownedItems.append(item);
        item->setAttribute(QStringLiteral("images"),
                           QLatin1String(normal) + QLatin1Char(';') + QLatin1String(active));
        auto *button = new KXButton(bar, item);
        button->setImage(QStringLiteral("transparent"));
        button->initXButton(width, height, QLatin1String(normal), QLatin1String(active));
        return button;
    };
    leadLineArcButton = twoState("ucad/lead-line-arc", "ucad/lead-line-arc-active", 32, 32);
    bar->putFlexWidget(leadLineArcButton, 250, 2, 32, 32, false);
    leadLineButton = twoState("ucad/lead-line", "ucad/lead-line-active", 32, 32);
    bar->putFlexWidget(leadLineButton, 282, 2, 32, 32, false);
    leadCenterButton = twoState("ucad/lead-center2", "ucad/lead-center2-active", 32, 32);
    bar->putFlexWidget(leadCenterButton, 314, 2, 32, 32, false);
    overcutButton = twoState("ucad/lead-overcut", "ucad/lead-overcut-active", 80, 20);
    bar->putFlexWidget(overcutButton, 354, 3, 80, 20, false);

    overcutSizeDisplay = field(QStringLiteral("%d"), false);
    leadLengthDisplay->setCaption(tr("Lead length"));
    overcutSizeDisplay->setCaption(tr("Overcut length"));
    bar->putFlexWidget(overcutSizeDisplay, 360, 29, 66, 26, false);

    // The buttons act on pressed, so the change happens when the button goes down and not on its
    // release. The two fields report through dataChanged, which hands the entered text to the
    // slot.
    connect(leadLengthDisplay, &KLabel::dataChanged, this, &UCAM::updateLead);
    connect(leadMinusButton, &QAbstractButton::pressed, this, &UCAM::slotLeadMinus);
    connect(leadPlusButton, &QAbstractButton::pressed, this, &UCAM::slotLeadPlus);
    connect(leadsOffButton, &QAbstractButton::pressed, this, &UCAM::slotLeadsOff);
    connect(leadsInOutButton, &QAbstractButton::pressed, this, &UCAM::slotLeadsInOut);
    connect(leadsInButton, &QAbstractButton::pressed, this, &UCAM::slotLeadsIn);
    connect(leadLineArcButton, &QAbstractButton::pressed, this, &UCAM::slotLead1);
    connect(leadLineButton, &QAbstractButton::pressed, this, &UCAM::slotLead2);
    connect(leadCenterButton, &QAbstractButton::pressed, this, &UCAM::slotLeadCenter);
    connect(overcutButton, &QAbstractButton::pressed, this, &UCAM::slotLeadOvercut);
    connect(overcutSizeDisplay, &KLabel::dataChanged, this, &UCAM::updateLeadOvercut);

    // Has to stay last: it writes to the style, type and overcut buttons and to the overcut field,
    // which must all exist by then.
    initLeadToolbar();
}

// Shows the defaults without touching a lead. The length field is left alone here; refreshLead()
// fills it once the canvas has a pick to report.
void UCAM::initLeadToolbar()
{
    const ucam_leads::LeadDefaults defaults = ucam_leads::leadDefaults();
    updateLeadButtons(defaults.style);
    overcutButton->setValue(defaults.overcut > 0 ? 1 : 0, true);
    overcutSizeDisplay->setText(QStringLiteral("%1").arg(defaults.overcutSize));
    setLeadTypeButtons(defaults.type);
}

// Sets all three buttons on each call, so the one lit before goes dark. Style 2 gives the values
// 0, 1, 0; a style outside 1 to 3 lights none of them.
void UCAM::updateLeadButtons(int style)
{
    leadLineArcButton->setValue(style == 1 ? 1 : 0, true);
    leadLineButton->setValue(style == 2 ? 1 : 0, true);
    leadCenterButton->setValue(style == 3 ? 1 : 0, true);
}

// The three buttons get the same number and not an on or off state. With type 1 the button whose
// ref is 1, leadsInButton, is the lit one.
void UCAM::setLeadTypeButtons(int type)
{
    for (KXButton *button : {leadsOffButton, leadsInOutButton, leadsInButton})
        button->setValue(type, true);
}

// The number comes from CAMArea::shownLeadLength() and not straight from a field of the lead, so
// the display and the log line in stepLead() agree. A null lead shows as dashes.
void UCAM::showLeadLength(const KLead *lead)
{
    if (lead)
        leadLengthDisplay->setValue(CAMArea::shownLeadLength(lead));
    else
        leadLengthDisplay->setText(QStringLiteral("---"));
}

// Shows the first picked lead on the toolbar and then anchors that lead to its cut path again.
// Other picked leads are neither shown nor moved. It is thus more than a display update: it can
// change the lead.
void UCAM::refreshLead()
{
    const QVector<KLead *> leads = camArea->getCurrentLead();
    // With nothing picked the toolbar keeps what it shows.
    if (leads.isEmpty())
        return;
    KLead *lead = leads.first();
    // The list can hold a null entry, which stands for a pick without a lead: the dashes and the
    // project's defaults are shown, and there is nothing to anchor.
    if (!lead) {
        const ucam_leads::LeadDefaults defaults = ucam_leads::leadDefaults();
        showLeadLength(nullptr);
        setLeadTypeButtons(defaults.type);
        updateLeadButtons(defaults.style);
        overcutSizeDisplay->setText(QStringLiteral("%1").arg(defaults.overcutSize));
        return;
    }
    showLeadLength(lead);
    setLeadTypeButtons(lead->type);
    updateLeadButtons(lead->style);
    overcutButton->setValue(lead->overcut != 0 ? 1 : 0, true);
    overcutSizeDisplay->setText(QStringLiteral("%1").arg(lead->overcut_size));

    // The lead aimed along its cut path where it touches it.
    const QList<KContour *> &contours = camArea->selection.first().SelectedContours;
    // The contour is taken from the first selection entry, to go with the first lead. first()
    // needs an element, so this relies on picked leads coming with a non-empty selection.
    KContour *path = contours.isEmpty() ? nullptr : contours.first();
    if (path && !path->vertices.isEmpty()) {
        // The query has to come before closestIndex is read, because the index is taken as its
        // result for the lead's point x2, y2.
        const double distance = path->distance2point(lead->x2, lead->y2);
        const int segment = path->closestIndex;
        const bool found = segment >= 0 && segment < path->vertices.size();
        // A path of 4 vertices accepts the indexes 0 to 3. With -1 or 4 the lead is moved only if
        // it lies more than 1e-4 from the path; a closer one stays where it is.
        if (found) {
            CAMArea::reanchorLead(path, lead, segment);
        } else if (distance > 1e-4) {
            // No piece of the path: the lead goes to its first vertex.
            path->closestIndex = 0;
            CAMArea::reanchorLead(path, lead, -1);
        }
    }
    // Runs for a lead that was not anchored again as well.
    lead->updateLead();
}

// Shared by the plus and minus buttons, with step 1 or -1. The canvas does the change, and the
// toolbar then shows type and length as read from the lead it returns; a null result leaves the
// toolbar as it was.
void UCAM::stepLead(int step, const char *operation)
{
    if (refusedWhileBusy(operation))
        return;
    KLead *lead = camArea->changeCurrentLead(step);
    if (!lead)
        return;
    setLeadTypeButtons(lead->type);
    showLeadLength(lead);
    qDebug() << operation << CAMArea::shownLeadLength(lead);
}

void UCAM::slotLeadPlus()
{
    stepLead(1, "UCAM::slotLeadPlus()");
}

void UCAM::slotLeadMinus()
{
    stepLead(-1, "UCAM::slotLeadMinus()");
}

// Shared by the three type buttons. The press is logged before the busy check, so a refused one
// still leaves its name in the log ahead of the refusal.
void UCAM::changeLeadType(int type, const char *operation)
{
    qDebug() << operation;
    if (refusedWhileBusy(operation))
        return;
    KLead *lead = camArea->changeCurrentLeadType(type);
    if (!lead)
        return;
    // Makes sure the returned lead carries the requested type, so that it agrees with the buttons
    // set on the next line.
    lead->type = type;
    setLeadTypeButtons(type);
    camArea->update();
}

void UCAM::slotLeadsOff()
{
    changeLeadType(2, "UCAM::slotLeadsOff()");
}

void UCAM::slotLeadsIn()
{
    changeLeadType(1, "UCAM::slotLeadsIn()");
}

void UCAM::slotLeadsInOut()
{
    changeLeadType(0, "UCAM::slotLeadsInOut()");
}

// Shared by the three style buttons. The buttons are set from the style found on the returned lead
// and not from the requested one, so they show what the canvas really applied.
void UCAM::changeLeadStyle(int style, const char *operation)
{
    qDebug() << operation;
    if (refusedWhileBusy(operation))
        return;
    KLead *lead = camArea->changeCurrentLeadStyle(style);
    if (!lead)
        return;
    updateLeadButtons(lead->style);
    camArea->update();
}

void UCAM::slotLead1()
{
    changeLeadStyle(1, "UCAM::slotLead1()");
}

void UCAM::slotLead2()
{
    changeLeadStyle(2, "UCAM::slotLead2()");
}

void UCAM::slotLeadCenter()
{
    changeLeadStyle(3, "UCAM::slotLeadCenter()");
}

void UCAM::slotLeadOvercut()
{
    qDebug() << "UCAM::slotLeadOvercut()";
    if (refusedWhileBusy("UCAM::slotLeadOvercut()"))
        return;
    // The new state is the opposite of what the button shows, not of what a picked lead holds: a
    // value of 1 gives 0, and any other value gives 1. refreshLead() keeps the button in step with
    // the first picked lead.
    const int on = iround(overcutButton->value) == 1 ? 0 : 1;
    overcutButton->setValue(on, true);
    camArea->changeCurrentLeadOvercut(on);
}

void UCAM::updateLead(QString text)
{
    qDebug() << "UCAM::updateLead(QString)" << text;
    if (refusedWhileBusy("UCAM::updateLead(QString)"))
        return;
    double length = 0.0;
    if (!ZelSettingsReader::real(text.simplified(), length))
        return;
    const QVector<KLead *> leads = camArea->getCurrentLead();
    // A negative length is no lead the torch can follow: the length in use stays.
    if (length < 0) {
        // value(0) gives a null pointer for an empty list, where first() would need an element, so
        // the field then shows dashes.
        showLeadLength(leads.value(0));
        return;
    }
    changePickedLeads(leads, [length](KLead *lead) {
        // The length is stored as radius0 for the line-arc and line styles. A lead of style 3
        // keeps its radius0, though changePickedLeads() still updates it.
        if (lead->style == 1 || lead->style == 2)
            lead->radius0 = length;
    });
}

// Applies one change to each picked lead and repaints once at the end. Null entries are skipped,
// as refreshLead() also expects them in the list.
void UCAM::changePickedLeads(const QVector<KLead *> &leads,
                             const std::function<void(KLead *)> &change)
{
    for (KLead *lead : leads) {
        if (!lead)
            continue;
        change(lead);
        // Must follow the change, so that the lead is updated from the new value and not from the
        // old one.
        lead->updateLead();
    }
    if (!leads.isEmpty())
        camArea->update();
}

// Works like updateLead() but reads a whole number, and stores it in the picked leads whatever
// their style or overcut state.
void UCAM::updateLeadOvercut(QString text)
{
    qDebug() << "UCAM::updateLeadOvercut(QString)" << text;
    if (refusedWhileBusy("UCAM::updateLeadOvercut(QString)"))
        return;
    int size = 0;
    if (!ZelSettingsReader::decimal(text.simplified(), size))
        return;
    changePickedLeads(camArea->getCurrentLead(),
                      [size](KLead *lead) { lead->overcut_size = size; });
}
