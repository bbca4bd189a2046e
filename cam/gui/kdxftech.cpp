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

namespace
{

const QString ImportItem = QStringLiteral("cnc-interface-hpgl-import");
constexpr int FirstLiftVariable = 8650;
constexpr int LastStoredLiftVariable = 8663;

ZelCNC *core()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// A knife page: its member, attribute prefix and record members. `width` is null for the
// kinds without a correction.
struct KnifePage {
    KTabDxfKnife *KDxfTech::*page;
    const char *prefix;
    double dxf_tech_data_t::*height;
    double dxf_tech_data_t::*feed;
    double dxf_tech_data_t::*feedZ;
    double dxf_tech_data_t::*width;
    QString dxf_tech_data_t::*header;
    QString dxf_tech_data_t::*footer;
};

using D = dxf_tech_data_t;
const KnifePage Knife = {&KDxfTech::knifeTab, "knife-", &D::knife_height, &D::knife_feed,
                         &D::knife_feed_z,    nullptr,  &D::knife_header, &D::knife_footer};
const KnifePage HalfKnife = {&KDxfTech::halfKnifeTab, "hknife-",         &D::hknife_height,
                             &D::hknife_feed,         &D::hknife_feed_z, nullptr,
                             &D::hknife_header,       &D::hknife_footer};
const KnifePage Creasing = {&KDxfTech::creasingTab, "creasing-",         &D::creasing_height,
                            &D::creasing_feed,      &D::creasing_feed_z, nullptr,
                            &D::creasing_header,    &D::creasing_footer};
const KnifePage VKnife = {&KDxfTech::vKnifeTab, "knife45-",         &D::knife45_height,
                          &D::knife45_feed,     &D::knife45_feed_z, &D::knife45_width,
                          &D::knife45_header,   &D::knife45_footer};
const KnifePage SKnife = {&KDxfTech::sKnifeTab, "sknife-",         &D::sknife_height,
                          &D::sknife_feed,      &D::sknife_feed_z, &D::sknife_width,
                          &D::sknife_header,    &D::sknife_footer};
const KnifePage KissKnife = {&KDxfTech::kissKnifeTab, "kissknife-",         &D::kissknife_height,
                             &D::kissknife_feed,      &D::kissknife_feed_z, &D::kissknife_width,
                             &D::kissknife_header,    &D::kissknife_footer};

// A router page: its member, attribute prefix and record members.
struct RouterPage {
    KTabDxfRouterSV *KDxfTech::*page;
    const char *prefix;
    double dxf_tech_data_t::*feed;
    double dxf_tech_data_t::*feedZ;
    double dxf_tech_data_t::*height;
    double dxf_tech_data_t::*spindle;
    QString dxf_tech_data_t::*header;
    QString dxf_tech_data_t::*footer;
};

const RouterPage RouterS = {&KDxfTech::routerSTab, "router-s-",         &D::router_s_feed,
                            &D::router_s_feed_z,   &D::router_s_height, &D::router_s_spindle,
                            &D::router_s_header,   &D::router_s_footer};
const RouterPage RouterV = {&KDxfTech::routerVTab, "router-v-",         &D::router_v_feed,
                            &D::router_v_feed_z,   &D::router_v_height, &D::router_v_spindle,
                            &D::router_v_header,   &D::router_v_footer};

QString named(const char *prefix, const char *name)
{
    return QLatin1String(prefix) + QLatin1String(name);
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

    // The lift field shows its G-variable, 6 significant digits.
    void lift(QLineEdit *edit, int variable)
    {
        if (edit)
            edit->setText(QString::number(m_cnc.getFVariable(variable), 'g', 6));
    }
    // A number is shown as it is stored, when the attribute is not empty.
    void number(const QString &name, QLineEdit *edit)
    {
        const QString text = m_item.attribute(name);
        if (edit && !text.isEmpty())
            edit->setText(text);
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

    // The lift G-variable takes the field when it holds a number.
    void lift(const QLineEdit *edit, int variable)
    {
        double x = 0;
        if (edit && ZelSettingsReader::real(edit->text(), x))
            m_cnc.setGVariable(variable, x);
    }
    // A number is stored as typed; a text that is no number leaves the attribute as it is,
    // or stores `fallback` where there is one.
    void number(const QString &name, const QLineEdit *edit, const char *fallback = nullptr)
    {
        if (!edit)
            return;
        double x = 0;
        if (ZelSettingsReader::real(edit->text(), x))
            set(name, edit->text());
        else if (fallback)
            set(name, QLatin1String(fallback));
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

void loadKnife(KDxfTech &tech, const KnifePage &row, PageLoader &load, dxf_tech_data_t &d)
{
    KTabDxfKnife *page = tech.*row.page;
    if (!page)
        return;
    load.lift(page->liftEdit, page->liftVariable);
    load.number(named(row.prefix, "height"), page->heightEdit);
    load.number(named(row.prefix, "feed"), page->feedEdit);
    load.number(named(row.prefix, "feed-z"), page->feedZEdit);
    load.number(named(row.prefix, "thickness"), page->thicknessEdit);
    load.number(named(row.prefix, "width"), page->correctionEdit);
    load.number(QStringLiteral("knife45-anglexx"), page->angleEdit);
    d.*row.header = load.text(named(row.prefix, "header"), page->headerEdit);
    d.*row.footer = load.text(named(row.prefix, "footer"), page->footerEdit);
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

void loadRouter(KDxfTech &tech, const RouterPage &row, PageLoader &load, dxf_tech_data_t &d)
{
    KTabDxfRouterSV *page = tech.*row.page;
    if (!page)
        return;
    load.lift(page->liftEdit, page->liftVariable);
    load.number(named(row.prefix, "height"), page->workingZEdit);
    load.number(named(row.prefix, "spindle"), page->spindleEdit);
    load.number(named(row.prefix, "feed"), page->feedEdit);
    load.number(named(row.prefix, "feed-z"), page->feedZEdit);
    d.*row.header = load.text(named(row.prefix, "header"), page->headerEdit);
    d.*row.footer = load.text(named(row.prefix, "footer"), page->footerEdit);
    if (page->liftEdit)
        load.twoAxis("router-2d", page->noLiftCheck, d.router_no_tool_lift);
}

void writeKnife(KDxfTech &tech, const KnifePage &row, PageWriter &write, dxf_tech_data_t &d)
{
    KTabDxfKnife *page = tech.*row.page;
    if (!page)
        return;
    write.lift(page->liftEdit, page->liftVariable);
    write.number(named(row.prefix, "thickness"), page->thicknessEdit, "0.0");
    write.number(named(row.prefix, "width"), page->correctionEdit, "0.0");
    write.number(named(row.prefix, "height"), page->heightEdit, "0.0");
    write.number(QStringLiteral("knife45-anglexx"), page->angleEdit, "22.5");
    write.number(named(row.prefix, "feed"), page->feedEdit);
    write.number(named(row.prefix, "feed-z"), page->feedZEdit);
    if (page == tech.knifeTab) {
        d.knife_vibration = page->vibrationCheck->isChecked() ? 1 : 0;
        write.set(QStringLiteral("knife-vibration"),
                  d.knife_vibration ? QStringLiteral("yes") : QStringLiteral("no"));
        d.knife_vibration_on =
            write.text(QStringLiteral("knife-vibration-on"), page->vibrationOnEdit);
        d.knife_vibration_off =
            write.text(QStringLiteral("knife-vibration-off"), page->vibrationOffEdit);
    }
    // The shared flag comes from the page of the current tab, when that is the Knife or the
    // Kiss-Knife page.
    if ((page == tech.knifeTab || page == tech.kissKnifeTab) && page->noLiftCheck &&
        tech.currentWidget() == page)
        write.set("knife-2d", page->noLiftCheck->isChecked() ? 1 : 0);
    d.*row.header = write.text(named(row.prefix, "header"), page->headerEdit);
    d.*row.footer = write.text(named(row.prefix, "footer"), page->footerEdit);
}

void writeRouter(KDxfTech &tech, const RouterPage &row, PageWriter &write, dxf_tech_data_t &d)
{
    KTabDxfRouterSV *page = tech.*row.page;
    if (!page)
        return;
    write.lift(page->liftEdit, page->liftVariable);
    write.number(named(row.prefix, "height"), page->workingZEdit, "0.0");
    write.number(named(row.prefix, "spindle"), page->spindleEdit, "0.0");
    write.number(named(row.prefix, "feed"), page->feedEdit);
    write.number(named(row.prefix, "feed-z"), page->feedZEdit);
    if (tech.currentWidget() == page)
        write.set("router-2d", page->noLiftCheck->isChecked() ? 1 : 0);
    d.*row.header = write.text(named(row.prefix, "header"), page->headerEdit);
    d.*row.footer = write.text(named(row.prefix, "footer"), page->footerEdit);
}

void fillKnife(KDxfTech &tech, const KnifePage &row, dxf_tech_data_t &d)
{
    const KTabDxfKnife *page = tech.*row.page;
    if (!page)
        return;
    d.*row.height = fieldValue(page->heightEdit, 0);
    d.*row.feed = fieldValue(page->feedEdit, 0);
    d.*row.feedZ = fieldValue(page->feedZEdit, 0);
    if (row.width)
        d.*row.width = fieldValue(page->correctionEdit, 0);
}

void fillRouter(KDxfTech &tech, const RouterPage &row, dxf_tech_data_t &d)
{
    const KTabDxfRouterSV *page = tech.*row.page;
    if (!page)
        return;
    d.*row.feed = fieldValue(page->feedEdit, 0);
    d.*row.feedZ = fieldValue(page->feedZEdit, 0);
    d.*row.height = fieldValue(page->workingZEdit, 0);
    d.*row.spindle = fieldValue(page->spindleEdit, 0);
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
    dxf_tech_data_t &d = cnc->dxf_tech_data;
    if (const KXmlItem *item = cnc->getItem(ImportItem)) {
        PageLoader load(*item, *cnc);
        loadRouter(*this, RouterS, load, d);
        loadRouter(*this, RouterV, load, d);
        for (const KnifePage *row : {&Knife, &HalfKnife, &Creasing, &VKnife, &SKnife, &KissKnife})
            loadKnife(*this, *row, load, d);
        if (penTab) {
            load.lift(penTab->liftEdit, penTab->liftVariable);
            load.number(QStringLiteral("pen-feed"), penTab->feedEdit);
            load.number(QStringLiteral("pen-z"), penTab->zEdit);
            d.pen_header = load.text(QStringLiteral("pen-header"), penTab->headerEdit);
            d.pen_footer = load.text(QStringLiteral("pen-footer"), penTab->footerEdit);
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
    dxf_tech_data_t &d = cnc->dxf_tech_data;
    if (KXmlItem *item = cnc->addItem(ImportItem, 0)) {
        PageWriter write(*item, *cnc);
        if (penTab) {
            write.lift(penTab->liftEdit, penTab->liftVariable);
            write.number(QStringLiteral("pen-feed"), penTab->feedEdit);
            write.number(QStringLiteral("pen-z"), penTab->zEdit);
            d.pen_no_tool_lift = penTab->noLiftCheck->isChecked() ? 1 : 0;
            write.set("pen-2d", d.pen_no_tool_lift);
            d.pen_header = write.text(QStringLiteral("pen-header"), penTab->headerEdit);
            d.pen_footer = write.text(QStringLiteral("pen-footer"), penTab->footerEdit);
        }
        for (const KnifePage *row : {&VKnife, &SKnife, &KissKnife})
            writeKnife(*this, *row, write, d);
        writeRouter(*this, RouterS, write, d);
        writeRouter(*this, RouterV, write, d);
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
    dxf_tech_data_t &d = cnc->dxf_tech_data;
    d.knife_height = 0;
    if (penTab) {
        d.pen_feed = fieldValue(penTab->feedEdit, 0);
        d.pen_z = fieldValue(penTab->zEdit, 0);
    }
    for (const KnifePage *row : {&VKnife, &SKnife, &KissKnife, &Knife, &HalfKnife, &Creasing})
        fillKnife(*this, *row, d);
    if (vKnifeTab) {
        d.knife45_thickness = fieldValue(vKnifeTab->thicknessEdit, 0);
        d.knife45_angle = fieldValue(vKnifeTab->angleEdit, 22.5);
    }
    fillRouter(*this, RouterS, d);
    fillRouter(*this, RouterV, d);
    if (knifeTab) {
        d.knife_no_tool_lift = 0;
        if (knifeTab->noLiftCheck)
            d.knife_no_tool_lift = knifeTab->noLiftCheck->isChecked() ? 1 : 0;
    }
}
