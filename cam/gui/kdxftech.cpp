#include <cam/gui/kdxftech.h>

#include <cam/gui/ktabdxfknife.h>
#include <cam/gui/ktabdxfpen.h>
#include <cam/gui/ktabdxfroutersv.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <screen/hmistyle.h>

#include <core/kxmlitem.h>

#include <QCheckBox>
#include <QDebug>
#include <QLineEdit>
#include <QMutexLocker>
#include <QVector>

#include <functional>

namespace
{

using D = dxf_tech_data_t;

const QString ImportItem = QStringLiteral("cnc-interface-hpgl-import");
constexpr int FirstLiftVariable = 8650;
constexpr int LastStoredLiftVariable = 8663;

ZelCNC *core()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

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
// written in place of one that is no number (null: the attribute stays), its record member and
// the member's value when the text is no number.
struct NumberField {
    QString attribute;
    QLineEdit *edit;
    const char *fallback;
    double D::*member;
    double otherwise;
};

// What a page keeps in the profile and the record: its header and footer (null members on a
// page without them) and its numbers in the order they are written.
struct PageFields {
    KToolTab *page = nullptr;
    QString prefix;
    QLineEdit *header = nullptr;
    QLineEdit *footer = nullptr;
    QString D::*headerMember = nullptr;
    QString D::*footerMember = nullptr;
    QVector<NumberField> numbers;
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
            if (n.edit && !text.isEmpty())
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
        if (f.page->liftEdit && ZelSettingsReader::real(f.page->liftEdit->text(), x))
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
        d.*n.member = fieldValue(n.edit, n.otherwise);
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
    ZelCNC *cnc = core();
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
    auto router = [this](KTabDxfRouterSV *&member, bool on, int variable, const QString &title) {
        if (member || !on)
            return;
        member = new KTabDxfRouterSV(this);
        member->liftVariable = variable;
        addTab(member, title);
    };
    // In the order of the technologies; a page switched on later goes behind the others.
    if (!penTab && cnc->dxf_pen) {
        penTab = new KTabDxfPen(this);
        penTab->liftVariable = 8656;
        addTab(penTab, tr("Pen"));
    }
    knife(knifeTab, cnc->dxf_knife, 0, 8650, tr("Knife"));
    knife(halfKnifeTab, cnc->dxf_hknife, 0, 8652, tr("Half-Knife"));
    knife(creasingTab, cnc->dxf_creasing, 0, 8651, tr("Creasing Wheel"));
    knife(vKnifeTab, cnc->dxf_knife45, 1, 8653, tr("V-Knife"));
    knife(sKnifeTab, cnc->dxf_sknife, 2, 8654, tr("S-Knife"));
    knife(kissKnifeTab, cnc->dxf_kissknife, 3, 8655, tr("Kiss-Knife"));
    router(routerSTab, cnc->dxf_router_s, 8659, tr("Router-S"));
    router(routerVTab, cnc->dxf_router_v, 8660, tr("Router-V"));
}

void KDxfTech::init()
{
    ZelCNC *cnc = core();
    if (!cnc)
        return;
    D &d = cnc->dxf_tech_data;
    if (const KXmlItem *item = cnc->getItem(ImportItem)) {
        PageLoader load(*item, *cnc);
        loadRouter(*this, RouterS, load, d);
        loadRouter(*this, RouterV, load, d);
        for (const KnifePage *row : {&Knife, &HalfKnife, &Creasing, &VKnife, &SKnife, &KissKnife})
            loadKnife(*this, *row, load, d);
        const PageFields pen = penFields(*this);
        if (pen.page) {
            load.page(pen);
            load.twoAxis("pen-2d", penTab->noLiftCheck, d.pen_no_tool_lift);
        }
    }
    fillDXFTechVars();
}

void KDxfTech::accept()
{
    qDebug() << "void KDxfTech::accept()";
    ZelCNC *cnc = core();
    if (!cnc)
        return;
    D &d = cnc->dxf_tech_data;
    if (KXmlItem *item = cnc->addItem(ImportItem, 0)) {
        PageWriter write(*item, *cnc);
        const PageFields pen = penFields(*this);
        if (pen.page)
            write.page(pen, [&] {
                d.pen_no_tool_lift = penTab->noLiftCheck->isChecked() ? 1 : 0;
                write.set("pen-2d", d.pen_no_tool_lift);
            });
        for (const KnifePage *row : {&VKnife, &SKnife, &KissKnife})
            writeKnife(*this, *row, write, d);
        writeRouter(*this, RouterS, write);
        writeRouter(*this, RouterV, write);
        for (const KnifePage *row : {&Knife, &HalfKnife, &Creasing})
            writeKnife(*this, *row, write, d);
    }
    // The profile's copies of the lift G-variables, whether or not their pages exist.
    for (int n = FirstLiftVariable; n <= LastStoredLiftVariable; ++n)
        cnc->addItem(QString::asprintf("cnc-gvariable-%d", n), cnc->getFVariable(n));
    fillDXFTechVars();
}

void KDxfTech::fillDXFTechVars()
{
    ZelCNC *cnc = core();
    if (!cnc)
        return;
    D &d = cnc->dxf_tech_data;
    d.knife_height = 0;
    fill(penFields(*this), d);
    for (const KnifePage *row : {&VKnife, &SKnife, &KissKnife, &Knife, &HalfKnife, &Creasing})
        fill(knifeFields(*this, *row), d);
    fill(routerFields(*this, RouterS), d);
    fill(routerFields(*this, RouterV), d);
    if (knifeTab) {
        d.knife_no_tool_lift = 0;
        if (knifeTab->noLiftCheck)
            d.knife_no_tool_lift = knifeTab->noLiftCheck->isChecked() ? 1 : 0;
    }
}
