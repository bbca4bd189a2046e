#include <cam/gui/kdxftech.h>

#include <cam/gui/camguishared.h>
#include <cam/gui/ktabdxfknife.h>
#include <cam/gui/ktabdxflaser.h>
#include <cam/gui/ktabdxflaserpointer.h>
#include <cam/gui/ktabdxfmarker.h>
#include <cam/gui/ktabdxfmultipass.h>
#include <cam/gui/ktabdxfpen.h>
#include <cam/gui/ktabdxfplasma.h>
#include <cam/gui/ktabdxfpocket.h>
#include <cam/gui/ktabdxfroutersv.h>
#include <cam/gui/ktabdxfsinglepass.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <screen/hmistyle.h>
#include <screen/kombobox.h>

#include <core/kxmlitem.h>

#include <QCheckBox>
#include <QDebug>
#include <QLineEdit>
#include <QMutexLocker>
#include <QSpinBox>
#include <QVector>

#include <functional>
#include <type_traits>

namespace
{

using D = dxf_tech_data_t;

const QString PocketItem = QStringLiteral("cnc-interface-dxf-pocket-cfg");
const QString PlasmaItem = QStringLiteral("cnc-interface-dxf-plasma-cfg");
constexpr int FirstLiftVariable = 8650;
constexpr int LastStoredLiftVariable = 8663;

// A knife page: its member, attribute prefix and record members; null where the kind has no
// such value.
struct KnifePage {
    KTabDxfKnife *KDxfTech::*page;
    const char *prefix;
    double D::*thickness;
    double D::*width;
    double D::*height;
    double D::*angle;
    double D::*feed;
    double D::*feedZ;
    QString D::*header;
    QString D::*footer;
};

const KnifePage Knife = {&KDxfTech::knifeTab, "knife-",        nullptr,        nullptr,
                         &D::knife_height,    nullptr,         &D::knife_feed, &D::knife_feed_z,
                         &D::knife_header,    &D::knife_footer};
const KnifePage HalfKnife = {
    &KDxfTech::halfKnifeTab, "hknife-",        nullptr,         nullptr,
    &D::hknife_height,       nullptr,          &D::hknife_feed, &D::hknife_feed_z,
    &D::hknife_header,       &D::hknife_footer};
const KnifePage Creasing = {&KDxfTech::creasingTab,
                            "creasing-",
                            nullptr,
                            nullptr,
                            &D::creasing_height,
                            nullptr,
                            &D::creasing_feed,
                            &D::creasing_feed_z,
                            &D::creasing_header,
                            &D::creasing_footer};
const KnifePage VKnife = {&KDxfTech::vKnifeTab, "knife45-",         &D::knife45_thickness,
                          &D::knife45_width,    &D::knife45_height, &D::knife45_angle,
                          &D::knife45_feed,     &D::knife45_feed_z, &D::knife45_header,
                          &D::knife45_footer};
const KnifePage SKnife = {&KDxfTech::sKnifeTab, "sknife-",         nullptr,
                          &D::sknife_width,     &D::sknife_height, nullptr,
                          &D::sknife_feed,      &D::sknife_feed_z, &D::sknife_header,
                          &D::sknife_footer};
// The kiss-knife's correction has no field: the record takes 0.
const KnifePage KissKnife = {&KDxfTech::kissKnifeTab, "kissknife-",         nullptr,
                             &D::kissknife_width,     &D::kissknife_height, nullptr,
                             &D::kissknife_feed,      &D::kissknife_feed_z, &D::kissknife_header,
                             &D::kissknife_footer};

// A router page: its member, attribute prefix and record members.
struct RouterPage {
    KTabDxfRouterSV *KDxfTech::*page;
    const char *prefix;
    double D::*height;
    double D::*spindle;
    double D::*feed;
    double D::*feedZ;
    QString D::*header;
    QString D::*footer;
};

const RouterPage RouterS = {&KDxfTech::routerSTab, "router-s-",        &D::router_s_height,
                            &D::router_s_spindle,  &D::router_s_feed,  &D::router_s_feed_z,
                            &D::router_s_header,   &D::router_s_footer};
const RouterPage RouterV = {&KDxfTech::routerVTab, "router-v-",        &D::router_v_height,
                            &D::router_v_spindle,  &D::router_v_feed,  &D::router_v_feed_z,
                            &D::router_v_header,   &D::router_v_footer};

// A number of a page: its attribute, its field (null where the page has none), the text
// written in place of one that is no number (null: the attribute stays), its record member
// (null where the record has none) and the member's value when the text is no number. A number
// read from the lift field is written, never loaded: that field shows its G-variable.
struct NumberField {
    QString attribute;
    QLineEdit *edit;
    const char *fallback;
    double D::*member;
    double otherwise;
};

// What a page keeps in the profile and the record: its header and footer (null members on a
// page without them), its numbers in the order they are written, and whether an accept stores
// its lift field into its G-variable.
struct PageFields {
    KToolTab *page = nullptr;
    QString prefix;
    QLineEdit *header = nullptr;
    QLineEdit *footer = nullptr;
    QString D::*headerMember = nullptr;
    QString D::*footerMember = nullptr;
    QVector<NumberField> numbers;
    bool storesLift = true;
};

QString named(const QString &prefix, const char *name)
{
    return prefix + QLatin1String(name);
}

PageFields knifeFields(const KDxfTech &tech, const KnifePage &row)
{
    KTabDxfKnife *page = tech.*row.page;
    if (!page)
        return {};
    PageFields f{
        page, QLatin1String(row.prefix), page->headerEdit, page->footerEdit, row.header, row.footer,
        {}};
    auto add = [&f](const QString &attribute, QLineEdit *edit, const char *fallback,
                    double D::*member, double otherwise) {
        if (member)
            f.numbers.append({attribute, edit, fallback, member, otherwise});
    };
    add(named(f.prefix, "thickness"), page->thicknessEdit, "0.0", row.thickness, 0);
    add(named(f.prefix, "width"), page->correctionEdit, "0.0", row.width, 0);
    add(named(f.prefix, "height"), page->heightEdit, "0.0", row.height, 0);
    add(QStringLiteral("knife45-anglexx"), page->angleEdit, "22.5", row.angle, 22.5);
    add(named(f.prefix, "feed"), page->feedEdit, nullptr, row.feed, 0);
    add(named(f.prefix, "feed-z"), page->feedZEdit, nullptr, row.feedZ, 0);
    return f;
}

PageFields routerFields(const KDxfTech &tech, const RouterPage &row)
{
    KTabDxfRouterSV *page = tech.*row.page;
    if (!page)
        return {};
    PageFields f{
        page, QLatin1String(row.prefix), page->headerEdit, page->footerEdit, row.header, row.footer,
        {}};
    f.numbers = {{named(f.prefix, "height"), page->workingZEdit, "0.0", row.height, 0},
                 {named(f.prefix, "spindle"), page->spindleEdit, "0.0", row.spindle, 0},
                 {named(f.prefix, "feed"), page->feedEdit, nullptr, row.feed, 0},
                 {named(f.prefix, "feed-z"), page->feedZEdit, nullptr, row.feedZ, 0}};
    return f;
}

PageFields penFields(const KDxfTech &tech)
{
    KTabDxfPen *page = tech.penTab;
    if (!page)
        return {};
    return {page,
            QStringLiteral("pen-"),
            page->headerEdit,
            page->footerEdit,
            &D::pen_header,
            &D::pen_footer,
            {{QStringLiteral("pen-feed"), page->feedEdit, nullptr, &D::pen_feed, 0},
             {QStringLiteral("pen-z"), page->zEdit, nullptr, &D::pen_z, 0}}};
}

// A page that keeps numbers alone: no header, no footer.
PageFields numbersOnly(KToolTab *page, const QVector<NumberField> &numbers)
{
    PageFields f;
    f.page = page;
    f.numbers = numbers;
    return f;
}

PageFields engravingFields(const KDxfTech &tech)
{
    KTabDxfSinglePass *page = tech.engravingTab;
    if (!page)
        return {};
    // The record's feed Z falls back to the feed (fillDXFTechVars).
    return numbersOnly(
        page, {{QStringLiteral("eng-z"), page->zEdit, nullptr, &D::eng_z, 0},
               {QStringLiteral("eng-feed"), page->feedEdit, nullptr, &D::eng_feed, 0},
               {QStringLiteral("eng-feed-z"), page->feedZEdit, nullptr, &D::eng_feed_z, 0}});
}

PageFields multiPassFields(const KDxfTech &tech)
{
    KTabDxfMultiPass *page = tech.multiPassTab;
    if (!page)
        return {};
    return numbersOnly(
        page,
        {{QStringLiteral("m3c-thickness"), page->thicknessEdit, nullptr, &D::m3c_thickness, 10},
         {QStringLiteral("m3c-cut-depth"), page->cutDepthEdit, nullptr, &D::m3c_cut_depth, 1},
         {QStringLiteral("m3c-feed"), page->feedEdit, nullptr, &D::m3c_feed, 0}});
}

PageFields laserPointerFields(const KDxfTech &tech)
{
    KTabDxfLaserPointer *page = tech.laserPointerTab;
    if (!page)
        return {};
    // The lift goes to "tool-lift" too, before the feed.
    return numbersOnly(page, {{QStringLiteral("tool-lift"), page->liftEdit, nullptr, nullptr, 0},
                              {QStringLiteral("laser-pointer-feed"), page->feedEdit, nullptr,
                               &D::laser_pointer_feed, 0}});
}

PageFields laserFields(const KDxfTech &tech)
{
    KTabDxfLaser *page = tech.laserTab;
    if (!page)
        return {};
    return numbersOnly(
        page, {{QStringLiteral("laser-feed"), page->feedEdit, nullptr, &D::laser_feed, 0}});
}

// The Pockets page's numbers in "cnc-interface-dxf-pocket-cfg", in the order they are written;
// its lift is loaded from "tool-lift" (loadPocket) but stored only into G-variable 8663, and
// that only from the Pockets tab when it is the current one.
PageFields pocketFields(const KDxfTech &tech)
{
    KTabDxfPocket *page = tech.pocketTab;
    if (!page)
        return {};
    PageFields f = numbersOnly(
        page,
        {{QStringLiteral("pocket-feed"), page->feedEdit, nullptr, &D::pocket_feed, 0},
         {QStringLiteral("pocket-cut-depth"), page->cutDepthEdit, nullptr, &D::pocket_cut_depth, 0},
         {QStringLiteral("pocket-z"), page->bottomEdit, nullptr, &D::pocket_z, 0},
         {QStringLiteral("pocket-tool-diameter"), page->toolDiameterEdit, nullptr,
          &D::pocket_tool_diameter, 0},
         {QStringLiteral("pocket-finish-cut"), page->finishCutEdit, nullptr, &D::pocket_finish_cut,
          0}});
    f.storesLift = tech.currentWidget() == page;
    return f;
}

// The value of a field, or `fallback` when there is no field or its text is no number.
double fieldValue(const QLineEdit *edit, double fallback)
{
    double x = 0;
    return edit && ZelSettingsReader::real(edit->text(), x) ? x : fallback;
}

// Loads the attributes of "cnc-interface-hpgl-import" into the fields of a page.
class PageLoader
{
public:
    PageLoader(const KXmlItem &item, ZelCNC &cnc) : m_item(item), m_cnc(cnc) {}

    // The lift field shows its G-variable, 6 significant digits; a number is shown as it is
    // stored, when the attribute is not empty; the header and footer are collapsed, taken
    // into the record even when empty and shown when not.
    void page(const PageFields &f)
    {
        if (f.page->liftEdit)
            f.page->liftEdit->setText(
                QString::number(m_cnc.getFVariable(f.page->liftVariable), 'g', 6));
        for (const NumberField &n : f.numbers) {
            const QString text = m_item.attribute(n.attribute);
            if (n.edit && n.edit != f.page->liftEdit && !text.isEmpty())
                n.edit->setText(text);
        }
        if (!f.headerMember)
            return;
        D &d = m_cnc.dxf_tech_data;
        d.*f.headerMember = text(named(f.prefix, "header"), f.header);
        d.*f.footerMember = text(named(f.prefix, "footer"), f.footer);
    }
    // A text, collapsed; the field shows it when it is not empty.
    QString text(const QString &name, QLineEdit *edit)
    {
        const QString text = m_item.attribute(name).simplified();
        if (edit && !text.isEmpty())
            edit->setText(text);
        return text;
    }
    // A switch written "yes" or "no".
    bool yes(const char *name) const
    {
        return ZelSettingsReader::yesFlag(m_item.attribute(QLatin1String(name)));
    }
    // A no-tool-lift box: checked when the attribute is "1"; the flag takes the same.
    void twoAxis(const char *name, QCheckBox *box, int &flag)
    {
        const bool on = ZelSettingsReader::oneFlag(m_item.attribute(QLatin1String(name)));
        if (box)
            box->setChecked(on);
        flag = on ? 1 : 0;
    }

private:
    const KXmlItem &m_item;
    ZelCNC &m_cnc;
};

// Writes the fields of a page into "cnc-interface-hpgl-import". Each write moves the attribute
// to the end of the item.
class PageWriter
{
public:
    PageWriter(KXmlItem &item, ZelCNC &cnc) : m_item(item), m_cnc(cnc) {}

    // The lift G-variable takes the field when it holds a number. A number is stored as
    // typed; a text that is no number leaves the attribute as it is, or stores the fallback
    // where there is one. Then the page's switches (`switches`), then its header and footer,
    // collapsed, into the item and the record.
    void page(const PageFields &f, const std::function<void()> &switches = {})
    {
        double x = 0;
        if (f.storesLift && f.page->liftEdit &&
            ZelSettingsReader::real(f.page->liftEdit->text(), x))
            m_cnc.setGVariable(f.page->liftVariable, x);
        for (const NumberField &n : f.numbers) {
            if (!n.edit)
                continue;
            if (ZelSettingsReader::real(n.edit->text(), x))
                set(n.attribute, n.edit->text());
            else if (n.fallback)
                set(n.attribute, QLatin1String(n.fallback));
        }
        if (switches)
            switches();
        if (!f.headerMember)
            return;
        D &d = m_cnc.dxf_tech_data;
        d.*f.headerMember = text(named(f.prefix, "header"), f.header);
        d.*f.footerMember = text(named(f.prefix, "footer"), f.footer);
    }
    // A text, collapsed; the collapsed text.
    QString text(const QString &name, const QLineEdit *edit)
    {
        const QString text = edit ? edit->text().simplified() : QString();
        set(name, text);
        return text;
    }
    void set(const QString &name, const QString &value)
    {
        QMutexLocker lock(m_cnc.registry().documentLock());
        m_item.setAttribute(name, value);
    }
    void set(const char *name, int value)
    {
        QMutexLocker lock(m_cnc.registry().documentLock());
        m_item.setAttribute(QLatin1String(name), value);
    }

private:
    KXmlItem &m_item;
    ZelCNC &m_cnc;
};

// The record's numbers of a page from its fields.
void fill(const PageFields &f, D &d)
{
    for (const NumberField &n : f.numbers)
        if (n.member)
            d.*n.member = fieldValue(n.edit, n.otherwise);
}

// The Pockets page from "cnc-interface-dxf-pocket-cfg": a number is shown as stored, anything
// else (a missing attribute too) shows the default.
void loadPocket(KDxfTech &tech, const KXmlItem &item)
{
    const PageFields f = pocketFields(tech);
    if (!f.page)
        return;
    auto show = [&item](QLineEdit *edit, const QString &attribute, const char *otherwise) {
        const QString text = item.attribute(attribute);
        double x = 0;
        edit->setText(ZelSettingsReader::real(text, x) ? text : QLatin1String(otherwise));
    };
    // In the order of the page's numbers.
    const char *const defaults[] = {"1000", "1", "-5", "3", "10"};
    for (int i = 0; i < f.numbers.size(); ++i)
        show(f.numbers[i].edit, f.numbers[i].attribute, defaults[i]);
    show(f.page->liftEdit, QStringLiteral("tool-lift"), "10");
    tech.pocketTab->finishingCheck->setChecked(
        ZelSettingsReader::yesFlag(item.attribute(QStringLiteral("pocket-finishing"))));
}

// The plasma page's whole-number widgets with their attributes in the order they are written,
// the two lead-from-middle boxes after them.
struct PlasmaNumbers {
    QVector<QPair<const char *, QComboBox *>> modes;
    QVector<QPair<const char *, QSpinBox *>> spins;
    QVector<QPair<const char *, QCheckBox *>> centers;
};

PlasmaNumbers plasmaNumbers(const KTabDxfPlasma &page)
{
    return {{{"in-mode", page.inModeCombo}, {"ext-mode", page.extModeCombo}},
            {{"in-length", page.inLengthSpin},
             {"ext-length", page.extLengthSpin},
             {"in-angle", page.inAngleSpin},
             {"ext-angle", page.extAngleSpin},
             {"in-arc-radius", page.inRadiusSpin},
             {"ext-arc-radius", page.extRadiusSpin}},
            {{"in-center", page.inCenterCheck}, {"ext-center", page.extCenterCheck}}};
}

// The plasma page from "cnc-interface-dxf-plasma-cfg": a whole number sets its widget (the
// spin boxes clamp; a mode outside the list leaves its box), anything else leaves it.
void loadPlasma(KTabDxfPlasma &page, const KXmlItem &item)
{
    const PlasmaNumbers widgets = plasmaNumbers(page);
    int n = 0;
    for (const auto &mode : widgets.modes)
        if (ZelSettingsReader::decimal(item.attribute(QLatin1String(mode.first)), n) && n >= 0 &&
            n < mode.second->count())
            mode.second->setCurrentIndex(n);
    for (const auto &spin : widgets.spins)
        if (ZelSettingsReader::decimal(item.attribute(QLatin1String(spin.first)), n))
            spin.second->setValue(n);
    for (const auto &center : widgets.centers)
        center.second->setChecked(
            ZelSettingsReader::oneFlag(item.attribute(QLatin1String(center.first))));
    const QString feed = item.attribute(QStringLiteral("feed"));
    if (!feed.isEmpty())
        page.feedEdit->setText(feed);
}

// The plasma page into "cnc-interface-dxf-plasma-cfg": the whole numbers in decimal, the feed
// as typed.
void writePlasma(const KTabDxfPlasma &page, PageWriter &write)
{
    const PlasmaNumbers widgets = plasmaNumbers(page);
    for (const auto &mode : widgets.modes)
        write.set(mode.first, mode.second->currentIndex());
    for (const auto &spin : widgets.spins)
        write.set(spin.first, spin.second->value());
    for (const auto &center : widgets.centers)
        write.set(center.first, center.second->isChecked() ? 1 : 0);
    write.set(QStringLiteral("feed"), page.feedEdit->text());
}

void loadKnife(KDxfTech &tech, const KnifePage &row, PageLoader &load, D &d)
{
    const PageFields f = knifeFields(tech, row);
    if (!f.page)
        return;
    load.page(f);
    KTabDxfKnife *page = tech.*row.page;
    if (page != tech.knifeTab)
        return;
    // Only the Knife page's vibration settings and pneumatic lift are loaded.
    const QString on = load.text(QStringLiteral("knife-vibration-on"), page->vibrationOnEdit);
    if (!on.isEmpty())
        d.knife_vibration_on = on;
    const QString off = load.text(QStringLiteral("knife-vibration-off"), page->vibrationOffEdit);
    if (!off.isEmpty())
        d.knife_vibration_off = off;
    load.twoAxis("knife-2d", page->noLiftCheck, d.knife_no_tool_lift);
    page->vibrationCheck->setChecked(load.yes("knife-vibration"));
    d.knife_vibration = page->vibrationCheck->isChecked() ? 1 : 0;
}

void loadRouter(KDxfTech &tech, const RouterPage &row, PageLoader &load, D &d)
{
    const PageFields f = routerFields(tech, row);
    if (!f.page)
        return;
    load.page(f);
    if (f.page->liftEdit)
        load.twoAxis("router-2d", f.page->noLiftCheck, d.router_no_tool_lift);
}

void writeKnife(KDxfTech &tech, const KnifePage &row, PageWriter &write, D &d)
{
    const PageFields f = knifeFields(tech, row);
    if (!f.page)
        return;
    KTabDxfKnife *page = tech.*row.page;
    write.page(f, [&] {
        if (page == tech.knifeTab) {
            d.knife_vibration = page->vibrationCheck->isChecked() ? 1 : 0;
            write.set(QStringLiteral("knife-vibration"),
                      d.knife_vibration ? QStringLiteral("yes") : QStringLiteral("no"));
            d.knife_vibration_on =
                write.text(QStringLiteral("knife-vibration-on"), page->vibrationOnEdit);
            d.knife_vibration_off =
                write.text(QStringLiteral("knife-vibration-off"), page->vibrationOffEdit);
        }
        // The shared flag comes from the page of the current tab, when that is the Knife or
        // the Kiss-Knife page.
        if ((page == tech.knifeTab || page == tech.kissKnifeTab) && page->noLiftCheck &&
            tech.currentWidget() == page)
            write.set("knife-2d", page->noLiftCheck->isChecked() ? 1 : 0);
    });
}

void writeRouter(KDxfTech &tech, const RouterPage &row, PageWriter &write)
{
    const PageFields f = routerFields(tech, row);
    if (!f.page)
        return;
    write.page(f, [&] {
        if (tech.currentWidget() == f.page)
            write.set("router-2d", f.page->noLiftCheck->isChecked() ? 1 : 0);
    });
}

} // namespace

KDxfTech::KDxfTech(QWidget *parent) : QTabWidget(parent)
{
    setStyleSheet(HMIStyle);
}

void KDxfTech::showEvent(QShowEvent *event)
{
    QTabWidget::showEvent(event);
    addTabs();
    init();
}

void KDxfTech::addTabs()
{
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    auto knife = [this](KTabDxfKnife *&member, bool on, int kind, int variable,
                        const QString &title) {
        if (member || !on)
            return;
        member = new KTabDxfKnife(this, kind);
        member->liftVariable = variable;
        addTab(member, title);
    };
    // A page that takes only its parent.
    auto page = [this](auto *&member, bool on, int variable, const QString &title) {
        if (member || !on)
            return;
        member = new std::remove_reference_t<decltype(*member)>(this);
        member->liftVariable = variable;
        addTab(member, title);
    };
    // In the order of the technologies; a page switched on later goes behind the others.
    page(engravingTab, cnc->dxf_spindle_single, 8661, tr("Engraving"));
    page(multiPassTab, cnc->dxf_spindle_multi, 8662, tr("Multi-Pass Cutting"));
    page(pocketTab, cnc->dxf_pocket, 8663, tr("Pockets"));
    page(penTab, cnc->dxf_pen, 8656, tr("Pen"));
    page(laserPointerTab, cnc->dxf_laser_pointer, 8658, tr("Laser Pointer"));
    page(laserTab, cnc->dxf_laser, 8664, tr("Laser Cutting"));
    if (!plasmaTab && cnc->dxf_plasma) {
        plasmaTab = new KTabDxfPlasma(this);
        addTab(plasmaTab, tr("Plasma/Gas"));
    }
    knife(knifeTab, cnc->dxf_knife, 0, 8650, tr("Knife"));
    knife(halfKnifeTab, cnc->dxf_hknife, 0, 8652, tr("Half-Knife"));
    knife(creasingTab, cnc->dxf_creasing, 0, 8651, tr("Creasing Wheel"));
    knife(vKnifeTab, cnc->dxf_knife45, 1, 8653, tr("V-Knife"));
    knife(sKnifeTab, cnc->dxf_sknife, 2, 8654, tr("S-Knife"));
    knife(kissKnifeTab, cnc->dxf_kissknife, 3, 8655, tr("Kiss-Knife"));
    page(markingTab, cnc->dxf_marking, 8657, tr("Marking"));
    page(routerSTab, cnc->dxf_router_s, 8659, tr("Router-S"));
    page(routerVTab, cnc->dxf_router_v, 8660, tr("Router-V"));
}

void KDxfTech::init()
{
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    D &d = cnc->dxf_tech_data;
    if (const KXmlItem *item = cnc->getItem(ImportItem)) {
        PageLoader load(*item, *cnc);
        loadRouter(*this, RouterS, load, d);
        loadRouter(*this, RouterV, load, d);
        for (const KnifePage *row : {&Knife, &HalfKnife, &Creasing, &VKnife, &SKnife, &KissKnife})
            loadKnife(*this, *row, load, d);
        const PageFields engraving = engravingFields(*this);
        if (engraving.page)
            load.page(engraving);
        const PageFields pen = penFields(*this);
        if (pen.page) {
            load.page(pen);
            load.twoAxis("pen-2d", penTab->noLiftCheck, d.pen_no_tool_lift);
        }
        for (const PageFields &f :
             {laserPointerFields(*this), laserFields(*this), multiPassFields(*this)})
            if (f.page)
                load.page(f);
    }
    if (plasmaTab)
        if (const KXmlItem *item = cnc->getItem(PlasmaItem))
            loadPlasma(*plasmaTab, *item);
    if (pocketTab)
        if (const KXmlItem *item = cnc->getItem(PocketItem))
            loadPocket(*this, *item);
    fillDXFTechVars();
}

void KDxfTech::accept()
{
    qDebug() << "void KDxfTech::accept()";
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    D &d = cnc->dxf_tech_data;
    if (KXmlItem *item = cnc->addItem(ImportItem, 0)) {
        PageWriter write(*item, *cnc);
        const PageFields engraving = engravingFields(*this);
        if (engraving.page)
            write.page(engraving);
        const PageFields pen = penFields(*this);
        if (pen.page)
            write.page(pen, [&] {
                d.pen_no_tool_lift = penTab->noLiftCheck->isChecked() ? 1 : 0;
                write.set("pen-2d", d.pen_no_tool_lift);
            });
        for (const PageFields &f : {laserPointerFields(*this), laserFields(*this)})
            if (f.page)
                write.page(f);
        for (const KnifePage *row : {&VKnife, &SKnife, &KissKnife})
            writeKnife(*this, *row, write, d);
        writeRouter(*this, RouterS, write);
        writeRouter(*this, RouterV, write);
        for (const KnifePage *row : {&Knife, &HalfKnife, &Creasing})
            writeKnife(*this, *row, write, d);
        const PageFields multiPass = multiPassFields(*this);
        if (multiPass.page)
            write.page(multiPass);
    }
    if (pocketTab)
        if (KXmlItem *item = cnc->addItem(PocketItem, 0)) {
            PageWriter write(*item, *cnc);
            write.page(pocketFields(*this), [&] {
                write.set(QStringLiteral("pocket-finishing"), pocketTab->finishingCheck->isChecked()
                                                                  ? QStringLiteral("yes")
                                                                  : QStringLiteral("no"));
            });
        }
    if (plasmaTab)
        if (KXmlItem *item = cnc->addItem(PlasmaItem, 0)) {
            PageWriter write(*item, *cnc);
            writePlasma(*plasmaTab, write);
        }
    // The profile's copies of the lift G-variables, whether or not their pages exist.
    for (int n = FirstLiftVariable; n <= LastStoredLiftVariable; ++n)
        cnc->addItem(QString::asprintf("cnc-gvariable-%d", n), cnc->getFVariable(n));
    fillDXFTechVars();
}

void KDxfTech::fillDXFTechVars()
{
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    D &d = cnc->dxf_tech_data;
    d.knife_height = 0;
    fill(penFields(*this), d);
    for (const KnifePage *row : {&VKnife, &SKnife, &KissKnife, &Knife, &HalfKnife, &Creasing})
        fill(knifeFields(*this, *row), d);
    fill(routerFields(*this, RouterS), d);
    fill(routerFields(*this, RouterV), d);
    fill(engravingFields(*this), d);
    if (engravingTab)
        d.eng_feed_z = fieldValue(engravingTab->feedZEdit, d.eng_feed);
    fill(multiPassFields(*this), d);
    // A cut depth that is not above zero would never get through the material.
    if (multiPassTab && d.m3c_cut_depth < 0.000001)
        d.m3c_cut_depth = 1;
    fill(laserPointerFields(*this), d);
    fill(laserFields(*this), d);
    fill(pocketFields(*this), d);
    if (pocketTab) {
        // The finishing pass needs the tool's diameter.
        double diameter = 0;
        d.pocket_finishing = pocketTab->finishingCheck->isChecked() &&
                             ZelSettingsReader::real(pocketTab->toolDiameterEdit->text(), diameter);
    }
    if (markingTab)
        d.marker_feed = fieldValue(markingTab->feedEdit, 0);
    if (plasmaTab)
        d.plasma_feed = fieldValue(plasmaTab->feedEdit, 0);
    if (knifeTab) {
        d.knife_no_tool_lift = 0;
        if (knifeTab->noLiftCheck)
            d.knife_no_tool_lift = knifeTab->noLiftCheck->isChecked() ? 1 : 0;
    }
}
