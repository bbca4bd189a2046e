// The G-variables view: the row addresses from the profile, typed addresses, the refresh
// while shown and the sizes of its displays.
#include "panelcore.h"

#include <screen/gvarsview.h>
#include <screen/kdisplay.h>
#include <screen/slabel.h>
#include <support/zeltestregistry.h>

#include <QTimerEvent>
#include <QtTest>
#include <memory>

namespace
{

// Gathers the rows' start addresses in row order, so one QCOMPARE checks the number of rows and
// their contents together.
QVector<int> addresses(const GVarsView &view)
{
    QVector<int> out;
    for (const gvars_show_group_t *group : view.groups)
        out << group->address;
    return out;
}

// Reads back the row addresses kept in the core object. "none" means the item itself does not
// exist, which an empty attribute could not tell apart.
QString pointers(ZelCNC &cnc)
{
    KXmlItem *config = cnc.getItem(QStringLiteral("cnc-varsview-config"));
    return config ? config->attribute(QStringLiteral("pointers")) : QStringLiteral("none");
}

// Delivers a timer event with the view's own id at once, so a refresh needs no waiting. Call it
// only after show(): a hidden view's timerId is -1.
void tick(GVarsView &view)
{
    QTimerEvent event(view.timerId);
    QCoreApplication::sendEvent(&view, &event);
}

} // namespace

// The view is given no core object, only a parent and an item, so each test creates its
// PanelFixture before the view and lets it outlive the view.
class TstGVarsView : public QObject
{
    Q_OBJECT

private slots:
    void defaultsWithoutConfig();
    void storedAddresses();
    void typedAddress_data();
    void typedAddress();
    void typedValueReturns();
    void refreshWhileShown();
    void rowsAndColumns_data();
    void rowsAndColumns();
    void templates();
    void sizing();
};

void TstGVarsView::defaultsWithoutConfig()
{
    PanelFixture f;
    QCOMPARE(pointers(*f.cnc), QStringLiteral("none"));
    // The screen container's page: no screen item.
    GVarsView view(nullptr, nullptr);
    QCOMPARE(view.rows, 10);
    QCOMPARE(view.cols, 8);
    // Rows do not continue one another: without stored addresses all ten start at 5041, so the
    // second row is not at 5049.
    QCOMPARE(addresses(view), QVector<int>(10, 5041));
    KXmlItem *config = f.cnc->getItem(QStringLiteral("cnc-varsview-config"));
    QVERIFY(config);
    QCOMPARE(config->Value, 0.0);
    // Building the view has also created the item and filled it: nine addresses with a semicolon
    // and a tenth without, so no separator trails.
    QCOMPARE(pointers(*f.cnc), QStringLiteral("5041;").repeated(9) + QStringLiteral("5041"));
    // A caption is the row address plus the column index: 5041 + 7 = 5048 for the last of eight.
    QCOMPARE(view.groups.at(0)->labels.at(7)->text(), QStringLiteral("#5048"));
    QCOMPARE(view.groups.at(0)->addressDisplay->value, 5041.0);
}

// Three stored parts meet five rows: 5431 is kept, the empty part and "x" fall back to 5041, and
// so do the two rows that have no part.
void TstGVarsView::storedAddresses()
{
    PanelFixture f;
    f.cnc->addItem(QStringLiteral("cnc-varsview-config"), 0);
    f.cnc->setItemAttribute(QStringLiteral("cnc-varsview-config"), QStringLiteral("pointers"),
                            QStringLiteral("5431;;x"));
    auto item = screenItem({"name=vars", "rows=5", "cols=3"});
    GVarsView view(nullptr, item.get());
    QCOMPARE(addresses(view), (QVector<int>{5431, 5041, 5041, 5041, 5041}));
    // The completed list is written back, so the item then holds one number for each row.
    QCOMPARE(pointers(*f.cnc), QStringLiteral("5431;5041;5041;5041;5041"));
    const QStringList captions{"#5431", "#5432", "#5433"};
    for (int k = 0; k < 3; ++k)
        QCOMPARE(view.groups.at(0)->labels.at(k)->text(), captions.at(k));
}

// The limits depend on the three columns used below: 2147483647 is lowered by 3 to 2147483644, so
// adding a column index cannot overflow.
void TstGVarsView::typedAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("address");
    QTest::newRow("rounded") << "12.6" << 13;
    // Rounding half to even would give 12 here.
    QTest::newRow("half away from zero") << "12.5" << 13;
    QTest::newRow("negative") << "-3" << 0;
    // The row's last variable number stays an int.
    QTest::newRow("beyond the numbers") << "2147483647" << 2147483644;
}

void TstGVarsView::typedAddress()
{
    QFETCH(QString, typed);
    QFETCH(int, address);
    PanelFixture f;
    // Set one past the address, so the value must turn up in the second column and not in the
    // first.
    f.cnc->setGVariable(address + 1, 4.5);
    auto item = screenItem({"name=vars", "rows=2", "cols=3"});
    GVarsView view(nullptr, item.get());
    // Only the second row is edited; the first has to stay at 5041 in the view and in the stored
    // list.
    view.groups.at(1)->addressDisplay->validateData(typed);
    QCOMPARE(addresses(view), (QVector<int>{5041, address}));
    QCOMPARE(pointers(*f.cnc), QStringLiteral("5041;%1").arg(address));
    for (int k = 0; k < 3; ++k)
        QCOMPARE(view.groups.at(1)->labels.at(k)->text(), QStringLiteral("#%1").arg(address + k));
    // The address display shows the number accepted, not the text typed: 13 after "12.6".
    QCOMPARE(view.groups.at(1)->addressDisplay->value, double(address));
    // No G-variable lies that far: it reads 0.
    QCOMPARE(view.groups.at(1)->displays.at(1)->value, address < 16000 ? 4.5 : 0.0);
}

// Value displays are for reading. The typed 9 reaches neither the display nor variable 5042, and
// as the view is never shown, no timer is needed to bring back the 2.
void TstGVarsView::typedValueReturns()
{
    PanelFixture f;
    f.cnc->setGVariable(5042, 2.0);
    auto item = screenItem({"name=vars", "rows=1", "cols=2"});
    GVarsView view(nullptr, item.get());
    KDisplay *display = view.groups.at(0)->displays.at(1);
    display->validateData(QStringLiteral("9"));
    QCOMPARE(display->value, 2.0);
    QCOMPARE(f.cnc->getFVariable(5042), 2.0);
}

void TstGVarsView::refreshWhileShown()
{
    PanelFixture f;
    f.cnc->setGVariable(5041, 1.0);
    auto item = screenItem({"name=vars", "rows=1", "cols=2"});
    GVarsView view(nullptr, item.get());
    QCOMPARE(view.timerId, -1);
    view.show();
    QVERIFY(view.timerId >= 0);
    KDisplay *display = view.groups.at(0)->displays.at(0);
    // Showing has already read the variable; no tick was sent yet.
    QCOMPARE(display->value, 1.0);

    // A step of 0.0000005 is too small to be shown, one of 0.00001 is shown. QCOMPARE tolerates
    // far less than either step, so a match with 1.0 proves that the old value was kept.
    f.cnc->setVariable(5041, 1.0000005);
    tick(view);
    QCOMPARE(display->value, 1.0);
    f.cnc->setVariable(5041, 1.00001);
    tick(view);
    QCOMPARE(display->value, 1.00001);

    view.hide();
    QCOMPARE(view.timerId, -1);
}

void TstGVarsView::rowsAndColumns_data()
{
    QTest::addColumn<QString>("cols");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("expectedCols");
    QTest::addColumn<int>("expectedRows");
    QTest::newRow("given") << "3"
                           << "2" << 3 << 2;
    // Zero rows is a valid, empty view, while zero columns falls back to 8.
    QTest::newRow("no rows") << "3"
                             << "0" << 3 << 0;
    QTest::newRow("columns below 1") << "0"
                                     << "2" << 8 << 2;
    QTest::newRow("rows below 0") << "2"
                                  << "-1" << 2 << 10;
    // "2.5" is not cut to 2: a text that is no whole number gives the default.
    QTest::newRow("not numbers") << "x"
                                 << "2.5" << 8 << 10;
}

void TstGVarsView::rowsAndColumns()
{
    QFETCH(QString, cols);
    QFETCH(QString, rows);
    QFETCH(int, expectedCols);
    QFETCH(int, expectedRows);
    PanelFixture f;
    auto item = screenItem({"name=vars", "cols=" + cols, "rows=" + rows});
    GVarsView view(nullptr, item.get());
    QCOMPARE(view.cols, expectedCols);
    QCOMPARE(view.groups.size(), expectedRows);
    for (const gvars_show_group_t *group : view.groups) {
        QCOMPARE(group->labels.size(), expectedCols);
        QCOMPARE(group->displays.size(), expectedCols);
    }
    // Runs the sizing with a real size, also for the view without rows; nothing is compared
    // afterwards, it only has to get through.
    view.resize(500, 300);
    view.show();
}

void TstGVarsView::templates()
{
    PanelFixture f;
    auto item =
        screenItem({"name=vars", "rows=1", "cols=1", "varstype=display", "bgColor=#102030",
                    "varsFgColor=#405060", "addrPrefix=G", "addrFontSize=", "varsFontSize=14"});
    GVarsView view(nullptr, item.get());
    const KXmlItem &address = *view.addressTemplate;
    const KXmlItem &value = *view.valueTemplate;
    QCOMPARE(address.attribute("type"), QStringLiteral("bdisplay"));
    QCOMPARE(address.ShowType, int(KXmlItem::show_bdisplay));
    QCOMPARE(address.attribute("format"), QStringLiteral("%04d"));
    QCOMPARE(address.attribute("bgColor"), QStringLiteral("#102030"));
    QCOMPARE(address.attribute("prefix"), QStringLiteral("G"));
    QCOMPARE(address.attribute("fontSize"), QString());
    // An empty addrFontSize must leave the attribute out. The line above cannot show that, because
    // a missing and an empty attribute compare equal as text.
    QCOMPARE(address.Attributes.hasAttribute("fontSize"), false);
    QCOMPARE(value.attribute("type"), QStringLiteral("display"));
    QCOMPARE(value.attribute("format"), QStringLiteral("%1.4f"));
    QCOMPARE(value.attribute("fgColor"), QStringLiteral("#405060"));
    QCOMPARE(value.attribute("fontSize"), QStringLiteral("14"));

    GVarsView plain(nullptr, nullptr);
    QCOMPARE(plain.valueTemplate->attribute("type"), QStringLiteral("kdisplay"));
    QCOMPARE(plain.valueTemplate->ShowType, int(KXmlItem::show_kdisplay));
}

void TstGVarsView::sizing()
{
    PanelFixture f;
    auto item = screenItem({"name=vars", "rows=6", "cols=6"});
    GVarsView view(nullptr, item.get());
    view.resize(850, 350);
    view.show();
    for (const gvars_show_group_t *group : view.groups) {
        // Equal minimum and maximum fix the address width. Across, 80 + 6 * 125 = 830 of 850
        // pixels are used; down, 6 * (18 + 28) = 276 of 350.
        QCOMPARE(group->addressDisplay->minimumSize(), QSize(80, 18));
        QCOMPARE(group->addressDisplay->maximumSize(), QSize(80, 18));
        for (const SLabel *label : group->labels)
            QCOMPARE(label->maximumSize(), QSize(125, 18));
        for (const KDisplay *display : group->displays)
            QCOMPARE(display->maximumSize(), QSize(125, 28));
    }
}

ZEL_TEST(TstGVarsView)
#include "tst_gvarsview.moc"
