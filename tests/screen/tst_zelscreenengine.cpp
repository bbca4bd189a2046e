/*
 * Feeds short XML screen descriptions to a ZelScreenEngine and checks the Qt layouts, widgets, log
 * lines, messages and KXmlConfig tree they leave behind. Most tests build an InstalledScreens
 * fixture, wrap their sections with screen(), run them through parse(), and read the result back
 * from the recording pages or the container with boxOf() and viewNames(). Order inside the XML
 * matters: a layout is built only if a current element naming it came earlier in the same section.
 * Orientation is remembered from one layout to the next, so tests that depend on a starting state
 * take a new fixture. View factories and the style settings outlive a single test and are put back
 * after use.
 */
#include "screenpages.h"

#include <core/kglobal.h>
#include <core/kxmlconfig.h>
#include <machine/zelglobals.h>
#include <screen/statusbar.h>
#include <screen/zelviewfactories.h>
#include <machine/zelcnc.h>
#include <support/itemattributes.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QBoxLayout>
#include <QtTest>

// The screen layout parser on recording pages: which layouts it builds and where, the views it
// places, the quick-tab pages and quick-popup panels, and the screen document it mirrors.
class TstZelScreenEngine : public QObject
{
    Q_OBJECT

private slots:
    void chosenLayouts();
    void orientation();
    // Qt Test calls a slot with the _data suffix before the test of the same name and then runs
    // that test once for each row it added.
    void stretchElement_data();
    void stretchElement();
    void views();
    void editorScrollBar();
    void background();
    void skippedLayouts();
    void secondLayoutOfAPage_data();
    void secondLayoutOfAPage();
    void chosenLayoutMissing_data();
    void chosenLayoutMissing();
    void quickTabs();
    void quickPopups_data();
    void quickPopups();
    void popupViews();
    void screenDocument();
    void sectionlessParses();
    void styleAndWindow();
};

namespace
{

// Returns the engine's own verdict, or false when the text has no root element at all. With
// included set, the items are added to what doc already holds; otherwise the parse counts as the
// main one.
bool parse(ZelScreenEngine &engine, const QString &xml, KXmlConfig *doc, bool included = false)
{
    QXmlStreamReader reader(xml);
    // Moves the reader onto the root element, so the engine starts from there and the root's tag
    // is never checked here: both zelcnc and r are used as roots below.
    if (!reader.readNextStartElement())
        return false;
    return engine.parseScreenLayout(reader, included, doc);
}

// A document whose screen section holds `sections`.
QString screen(const QString &sections)
{
    return "<zelcnc><screen>" + sections + "</screen></zelcnc>";
}

// Gives null when the page has no layout or one that is not a box. viewNames() accepts that null,
// so a missing layout shows up as an empty list in a failed comparison and not as a crash.
QBoxLayout *boxOf(RecordingPage &page)
{
    return qobject_cast<QBoxLayout *>(page.page.layout());
}

// Describes a layout by one entry for each item, in order: the object name of a widget, "(layout)"
// for a nested layout, "(stretch)" for anything else. A stretch followed by a nested layout thus
// gives "(stretch)", "(layout)". It does not descend, so a nested layout needs a call of its own.
QStringList viewNames(QLayout *layout)
{
    QStringList names;
    // The null test sits in the loop condition, so it guards the call to count() on every pass.
    for (int i = 0; layout && i < layout->count(); ++i) {
        if (QWidget *w = layout->itemAt(i)->widget())
            names << w->objectName();
        else if (layout->itemAt(i)->layout())
            names << "(layout)";
        else
            names << "(stretch)";
    }
    return names;
}

} // namespace

void TstZelScreenEngine::chosenLayouts()
{
    InstalledScreens s;
    KXmlConfig doc;
    QVERIFY(parse(s.engine, screen("<work-layouts><current>a</current><current>b</current>"
                                   "<layout name=\"a\"><widget>ncview</widget></layout>"
                                   "<layout name=\"b\"><widget>nclist</widget></layout>"
                                   "</work-layouts>"
                                   "<edit-layouts><layout name=\"e\"><widget>ncview</widget>"
                                   "</layout><current>e</current></edit-layouts>"),
                  &doc));
    // The second current wins; a current after its layout chooses it too late.
    QCOMPARE(viewNames(boxOf(s.work)), QStringList{"nclist"});
    QCOMPARE(s.editor.page.layout(), nullptr);
    // The view was not even requested, so the layout was passed over before any widget was made
    // for it.
    QVERIFY(s.editor.asked.isEmpty());
}

void TstZelScreenEngine::orientation()
{
    InstalledScreens s;
    KXmlConfig doc;
    parse(s.engine, screen("<work-layouts><current>w</current>"
                           "<layout name=\"w\" orientation=\"vertical\"><layout>"
                           "<widget>ncview</widget></layout></layout></work-layouts>"
                           "<diagnose-layouts><current>d</current><layout name=\"d\" "
                           "orientation=\"diagonal\"/></diagnose-layouts>"),
          &doc);
    QBoxLayout *top = boxOf(s.work);
    QVERIFY(qobject_cast<QVBoxLayout *>(top));
    QCOMPARE(top->count(), 1);
    // The nested layout has no orientation attribute and takes vertical from the layout around it.
    auto *nested = qobject_cast<QVBoxLayout *>(top->itemAt(0)->layout());
    QVERIFY(nested);
    QCOMPARE(viewNames(nested), QStringList{"ncview"});
    // An unknown orientation keeps the remembered one.
    QVERIFY(qobject_cast<QVBoxLayout *>(boxOf(s.diagnose)));
    // Qt gives a new layout spacing and margins from the style, so the zeros show that they were
    // set, on the nested layout as well as on the top one.
    for (QBoxLayout *layout : {top, static_cast<QBoxLayout *>(nested)}) {
        QCOMPARE(layout->spacing(), 0);
        QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 0));
    }

    // Horizontal before any layout had an orientation.
    InstalledScreens fresh;
    // Needs the new fixture, because s has already met a vertical layout and would carry that over
    // to a layout without the attribute.
    parse(fresh.engine, screen("<work-layouts><current>w</current><layout name=\"w\"/>"
                               "</work-layouts>"),
          &doc);
    QVERIFY(qobject_cast<QHBoxLayout *>(boxOf(fresh.work)));
}

// Only a positive number is used as given. A missing, zero or unreadable factor becomes 1, so a
// stretch element always takes up some space in these rows.
void TstZelScreenEngine::stretchElement_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("stretch");
    QTest::newRow("no attribute") << "<stretch/>" << 1;
    QTest::newRow("zero") << "<stretch stretch=\"0\"/>" << 1;
    QTest::newRow("three") << "<stretch stretch=\"3\"/>" << 3;
    QTest::newRow("not a number") << "<stretch stretch=\"x\"/>" << 1;
}

void TstZelScreenEngine::stretchElement()
{
    QFETCH(QString, element);
    QFETCH(int, stretch);
    InstalledScreens s;
    KXmlConfig doc;
    // The nested layout with factor 4 follows the tested element to show that each factor lands on
    // its own item: index 0 holds the row's value, index 1 stays 4.
    parse(s.engine, screen("<work-layouts><current>w</current><layout name=\"w\">" + element +
                           "<layout stretch=\"4\"/></layout></work-layouts>"),
          &doc);
    QBoxLayout *top = boxOf(s.work);
    QCOMPARE(viewNames(top), (QStringList{"(stretch)", "(layout)"}));
    QCOMPARE(top->stretch(0), stretch);
    QCOMPARE(top->stretch(1), 4);
}

// Four widget elements cover an unknown view, one with width and stretch, a named panel and one
// with an unreadable width. Since the first places nothing, the layout indexes are one lower than
// the positions in the XML.
void TstZelScreenEngine::views()
{
    InstalledScreens s;
    KXmlConfig doc;
    LogCapture log;
    parse(s.engine, screen("<work-layouts><current>w</current><layout name=\"w\">"
                           "<widget>nosuch</widget><widget width=\"120\" stretch=\"2\">ncview"
                           "</widget><widget name=\"main\">zelitems</widget><widget width=\"x\">"
                           "nclist</widget></layout></work-layouts>"),
          &doc);
    QBoxLayout *top = boxOf(s.work);
    // The unknown view was asked for and placed nothing.
    QCOMPARE(s.work.asked, (QStringList{"nosuch", "ncview", "zelitems", "nclist"}));
    QCOMPARE(viewNames(top), (QStringList{"ncview", "zelitems", "nclist"}));
    QWidget *ncview = top->itemAt(0)->widget();
    // Equal minimum and maximum make the width fixed, so the stretch factor of 2 cannot widen the
    // view beyond 120.
    QCOMPARE(ncview->minimumWidth(), 120);
    QCOMPARE(ncview->maximumWidth(), 120);
    QCOMPARE(top->stretch(0), 2);
    // The width "x" is not a number, so the widget keeps Qt's default upper limit and remains free
    // to grow.
    QCOMPARE(top->itemAt(2)->widget()->maximumWidth(), QWIDGETSIZE_MAX);
    // The name attribute of the zelitems element reaches the page as the name of its central
    // panel.
    QCOMPARE(s.work.central, QStringLiteral("main"));
    QVERIFY(log.contains("WORK==LAYOUT== \"ncview\""));
}

// A vscroll attribute on an editor view puts a horizontal row where the view would have been,
// holding the view and a scroll bar as wide as the attribute says. The row stays horizontal
// although the layout around it is vertical.
void TstZelScreenEngine::editorScrollBar()
{
    InstalledScreens s;
    KXmlConfig doc;
    parse(s.engine, screen("<edit-layouts><current>e</current><layout name=\"e\" "
                           "orientation=\"vertical\"><widget vscroll=\"12\" stretch=\"2\">ncview"
                           "</widget><widget>nclist</widget></layout></edit-layouts>"),
          &doc);
    QBoxLayout *top = boxOf(s.editor);
    QCOMPARE(viewNames(top), (QStringList{"(layout)", "nclist"}));
    // The stretch of 2 goes to the view inside the row and not to the row itself, which keeps 0 in
    // the outer layout.
    QCOMPARE(top->stretch(0), 0);
    auto *row = qobject_cast<QHBoxLayout *>(top->itemAt(0)->layout());
    QVERIFY(row);
    QCOMPARE(row->count(), 2);
    QCOMPARE(row->itemAt(0)->widget()->objectName(), QStringLiteral("ncview"));
    QCOMPARE(row->stretch(0), 2);
    auto *bar = qobject_cast<QScrollBar *>(row->itemAt(1)->widget());
    QVERIFY(bar);
    QCOMPARE(row->stretch(1), 0);
    QCOMPARE(bar->orientation(), Qt::Vertical);
    QCOMPARE(bar->minimumWidth(), 12);
    QCOMPARE(bar->maximumWidth(), 12);
    // A layout does not become the parent of its widgets; the page does, even for a bar that sits
    // in a nested row.
    QCOMPARE(bar->parentWidget(), &s.editor.page);
    // The page is handed the same bar that was placed, so it can be tied to the view's scrolling.
    QCOMPARE(s.editor.vscroll, bar);
}

void TstZelScreenEngine::background()
{
    InstalledScreens s;
    KXmlConfig doc;
    parse(s.engine, screen("<work-layouts><current>w</current><layout name=\"w\" "
                           "bgColor=\"#102030\" bgAlpha=\"128\"/></work-layouts>"
                           "<diagnose-layouts><current>d</current><layout name=\"d\" "
                           "bgColor=\"#102030\" bgAlpha=\"half\"/></diagnose-layouts>"),
          &doc);
    // Without this flag Qt would not paint a child widget's background from its palette, and the
    // colour set below would not show.
    QVERIFY(s.work.page.autoFillBackground());
    const QPalette palette = s.work.page.palette();
    // The colour has to be in all three groups, or the page would change its ground when the
    // window loses focus or is disabled. The hex pairs 10, 20 and 30 are 16, 32 and 48.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(palette.color(group, s.work.page.backgroundRole()), QColor(16, 32, 48, 128));
    // An alpha that is not a number is ignored.
    QCOMPARE(s.diagnose.page.palette().color(s.diagnose.page.backgroundRole()),
             QColor(16, 32, 48));
    // The editor page got no layout in this document, so its background is left as it was.
    QVERIFY(!s.editor.page.autoFillBackground());
}

void TstZelScreenEngine::skippedLayouts()
{
    InstalledScreens s;
    KXmlConfig doc;
    LogCapture log;
    // A second, unchosen top-level layout; a nested layout of a name of its own, not chosen.
    QVERIFY(parse(s.engine,
                  screen("<work-layouts><current>a</current>"
                         "<layout name=\"a\"><widget>ncview</widget><layout name=\"x\">"
                         "<widget>nclist</widget></layout><widget>msglist</widget>"
                         "<layout name=\"a\"><widget>logview</widget></layout></layout>"
                         "<layout name=\"b\"><widget>nclist</widget></layout></work-layouts>"
                         "<diagnose-layouts><current>d</current><layout name=\"d\">"
                         "<widget>logview</widget></layout></diagnose-layouts>"),
                  &doc));
    // The nested layout was skipped with the widgets after it; the enclosing one stayed open
    // until its own end, so a nested layout naming the chosen one again went into it, and the
    // diagnose layout is a page's top-level layout.
    QBoxLayout *top = boxOf(s.work);
    // Of the four views inside the work section's first layout and its children, ncview and
    // logview are placed: nclist falls with the skipped layout x, and msglist falls because it
    // comes after x. The layout b is not chosen, so its nclist is missing too.
    QCOMPARE(viewNames(top), (QStringList{"ncview", "(layout)"}));
    QCOMPARE(viewNames(top->itemAt(1)->layout()), QStringList{"logview"});
    QCOMPARE(viewNames(boxOf(s.diagnose)), QStringList{"logview"});
    QCOMPARE(s.diagnose.asked, QStringList{"logview"});

    // A later parse starts with no layout open, whatever the earlier one left.
    InstalledScreens next;
    // The inner layout is never closed, so the end tag of work-layouts does not match and the
    // reader stops with an error while two layouts are still open.
    parse(next.engine, "<r><screen><work-layouts><current>w</current><layout name=\"w\">"
                       "<layout></work-layouts></screen></r>",
          &doc);
    parse(next.engine, screen("<edit-layouts><current>e</current><layout name=\"e\">"
                              "<widget>ncview</widget></layout></edit-layouts>"),
          &doc);
    // Had the open layouts survived, e would have been taken as nested in them and the editor page
    // would have no layout of its own.
    QCOMPARE(viewNames(boxOf(next.editor)), QStringList{"ncview"});
    // The malformed document is reported through the log, which has been capturing since before
    // the first parse.
    QVERIFY(log.contains("(0)Xreader: error:"));
}

// Both layouts in a row carry the chosen name, so the name check lets the second through and only
// the page's existing layout can stop it. The second ones hold a stretch, a nested layout and a
// scroll bar to cover each kind of item that could be made by mistake.
void TstZelScreenEngine::secondLayoutOfAPage_data()
{
    QTest::addColumn<QString>("sections");
    QTest::addColumn<QString>("page");
    QTest::newRow("operate screen")
        << "<work-layouts><current>w</current><layout name=\"w\"><widget>ncview</widget>"
           "</layout><layout name=\"w\"><widget>nclist</widget><stretch/><layout>"
           "<widget>msglist</widget></layout></layout></work-layouts>"
        << "work";
    QTest::newRow("editor page")
        << "<edit-layouts><current>e</current><layout name=\"e\"><widget>ncview</widget>"
           "</layout><layout name=\"e\"><widget vscroll=\"20\">nclist</widget><layout>"
           "<widget>msglist</widget></layout></layout></edit-layouts>"
        << "editor";
}

void TstZelScreenEngine::secondLayoutOfAPage()
{
    QFETCH(QString, sections);
    QFETCH(QString, page);
    InstalledScreens s;
    KXmlConfig doc;
    QVERIFY(parse(s.engine, screen(sections), &doc));
    RecordingPage &target = page == "work" ? s.work : s.editor;
    // The page keeps its first layout; the second one had no page, and nothing of it was made.
    QCOMPARE(viewNames(boxOf(target)), QStringList{"ncview"});
    QCOMPARE(target.asked, QStringList{"ncview"});
    // The search is recursive but counts widgets only, not layouts, so the single hit is ncview. A
    // view made for the second layout and left unplaced on the page would raise the count.
    QCOMPARE(target.page.findChildren<QWidget *>().size(), 1);
    // The editor row asks for a scroll bar of 20 in its second layout, so null here shows that no
    // bar was handed over.
    QCOMPARE(target.vscroll, nullptr);
}

// Each row lists the chosen names for which no layout exists in the section, in document order. In
// the second row w and cut are found, which leaves jog and pop.
void TstZelScreenEngine::chosenLayoutMissing_data()
{
    QTest::addColumn<QString>("sections");
    QTest::addColumn<QStringList>("missing");
    QTest::newRow("operate screen")
        << "<work-layouts><current>main</current><layout name=\"mian\"><widget>ncview"
           "</widget></layout></work-layouts>"
        << QStringList{"main"};
    QTest::newRow("a quick tab and a popup, the others there")
        << "<work-layouts><current>w</current><layout name=\"w\"/></work-layouts>"
           "<quick-widget-layout><current>jog</current><current>cut</current>"
           "<layout name=\"cut\"/></quick-widget-layout><quick-popup-layout>"
           "<current>pop</current></quick-popup-layout>"
        << QStringList{"jog", "pop"};
    // A current after its layout builds nothing, but the layout is there.
    QTest::newRow("named after its layout")
        << "<work-layouts><layout name=\"w\"/><current>w</current></work-layouts>"
        << QStringList{};
}

void TstZelScreenEngine::chosenLayoutMissing()
{
    QFETCH(QString, sections);
    QFETCH(QStringList, missing);
    InstalledScreens s;
    KXmlConfig doc;
    // The collector and the log capture are created before the parse so that they receive what it
    // reports.
    MessageCollector messages;
    LogCapture log;
    // A missing layout is reported but does not make the parse fail.
    QVERIFY(parse(s.engine, screen(sections), &doc));
    QStringList expected;
    for (const QString &name : missing) {
        expected << "The chosen screen layout does not exist: " + name;
        QVERIFY(log.contains("ZelScreenEngine: no layout of the chosen name: " + name));
    }
    // Comparing the whole list checks order and number too: the row with nothing missing passes
    // only if no message was sent.
    QCOMPARE(messages.texts(), expected);
    for (const MessageCollector::Message &m : messages.messages())
        QCOMPARE(m.level, 1);
}

// Unlike the work section, where the last current wins, each current here adds to the chosen
// names, so jog and cut both become tabs. The layout off is never named and yields none.
void TstZelScreenEngine::quickTabs()
{
    InstalledScreens s;
    KXmlConfig doc;
    parse(s.engine, screen("<quick-widget-layout><current>jog</current><current>cut</current>"
                           "<layout name=\"jog\" image=\"jog\" separator=\"yes\">"
                           "<widget>ncview</widget></layout>"
                           "<layout name=\"cut\"><widget>nclist</widget></layout>"
                           "<layout name=\"off\"><widget>nclist</widget></layout>"
                           "</quick-widget-layout>"),
          &doc);
    const QList<QuickTabItem_t> tabs = s.container.quickTabs();
    QCOMPARE(tabs.size(), 2);
    QCOMPARE(tabs[0].name, QStringLiteral("jog"));
    // The image attribute is only the last part of the icon name: "jog" becomes "tabs/jog". A tab
    // without the attribute gets "_cancel".
    QCOMPARE(tabs[0].icon, QStringLiteral("tabs/jog"));
    QVERIFY(tabs[0].separator);
    QCOMPARE(tabs[1].name, QStringLiteral("cut"));
    QCOMPARE(tabs[1].icon, QStringLiteral("_cancel"));
    QVERIFY(!tabs[1].separator);
    QCOMPARE(viewNames(tabs[0].layout), QStringList{"ncview"});
    QCOMPARE(viewNames(tabs[1].layout), QStringList{"nclist"});
    // Each tab has its own page, and the layout stored in the tab item is the one installed on
    // that page.
    QCOMPARE(s.container.pages[1]->page.layout(), tabs[1].layout);
}

// The wa text is split at semicolons into width, height, placement, x and y. In the fixedSize
// column, -1 means that the side is not fixed.
void TstZelScreenEngine::quickPopups_data()
{
    QTest::addColumn<QString>("wa");
    QTest::addColumn<QSize>("baseSize");
    QTest::addColumn<QSize>("fixedSize");
    QTest::addColumn<QString>("placement");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("bottom") << "300;200;bottom" << QSize(300, 200) << QSize(300, 200) << "bottom"
                            << QPoint(0, 0);
    // A position needs all five parts. With y missing, the panel falls back to top at 0, 0 and the
    // 40 is not used.
    QTest::newRow("position of four parts") << "300;200;position;40" << QSize(300, 200)
                                            << QSize(300, 200) << "top" << QPoint(0, 0);
    QTest::newRow("position") << "300;200;position;40;60" << QSize(300, 200) << QSize(300, 200)
                              << "position" << QPoint(40, 60);
    // Each side is judged on its own: 300 is read and fixed, while "x" leaves the height free and
    // gives the base height its default of 768. The unknown word "middle" falls back to top.
    QTest::newRow("unknown placement") << "300;x;middle" << QSize(300, 768) << QSize(300, -1)
                                       << "top" << QPoint(0, 0);
    QTest::newRow("empty") << "" << QSize(1024, 768) << QSize(-1, -1) << "top" << QPoint(0, 0);
}

void TstZelScreenEngine::quickPopups()
{
    QFETCH(QString, wa);
    QFETCH(QSize, baseSize);
    QFETCH(QSize, fixedSize);
    QFETCH(QString, placement);
    QFETCH(QPoint, position);
    InstalledScreens s;
    KXmlConfig doc;
    LogCapture log;
    parse(s.engine, screen("<quick-popup-layout><current>p</current><layout name=\"p\" wa=\"" +
                           wa + "\"/></quick-popup-layout>"),
          &doc);
    QCOMPARE(s.container.popups.size(), 1);
    ZelItemsWidget *panel = s.container.popups[0];
    QCOMPARE(panel->parentWidget(), &s.container.widget);
    QVERIFY(panel->isHidden());
    QCOMPARE(panel->name, QStringLiteral("p"));
    QCOMPARE(panel->wa, wa);
    QVERIFY(qobject_cast<QHBoxLayout *>(panel->layout()));
    QCOMPARE(QSize(panel->baseWidth, panel->baseHeight), baseSize);
    // Reads a fixed side back from the widget, since equal limits mean fixed. For "300;x;middle"
    // the width gives 300, and the height, whose limits differ, gives -1.
    QCOMPARE(panel->minimumWidth() == panel->maximumWidth() ? panel->minimumWidth() : -1,
             fixedSize.width());
    QCOMPARE(panel->minimumHeight() == panel->maximumHeight() ? panel->minimumHeight() : -1,
             fixedSize.height());
    QCOMPARE(panel->placement, placement);
    QCOMPARE(panel->popupPosition, position);
    // The panel is moved as well as told its position; for the other placements both stay at 0, 0.
    QCOMPARE(panel->pos(), position);
    QVERIFY(log.contains("CNCView::addQuickPopup(QBoxLayout* lay,QString name, QString wa, "
                         "QString skin)"));
}

void TstZelScreenEngine::popupViews()
{
    InstalledScreens s;
    KXmlConfig doc;
    LogCapture log;
    QWidget *made = nullptr;
    // Registers a factory for one view name; the lambda writes the widget it creates to a local of
    // this test, so that the widget can be compared with the one placed in the panel.
    ZelViewFactories::setFactory("cvview",
                                 [&made](QWidget *parent, QXmlStreamAttributes &, KXmlItem *) {
                                     made = new QWidget(parent);
                                     return made;
                                 });
    parse(s.engine, screen("<quick-popup-layout><current>p</current><layout name=\"p\">"
                           "<widget name=\"inner\" orientation=\"horizontal\">zelitems</widget>"
                           "<widget>cvview</widget><widget>cameraview</widget>"
                           "<widget>statusbar</widget><widget>ncview</widget></layout>"
                           "</quick-popup-layout>"),
          &doc);
    // Unregistered straight after the parse and before any check that could return early, since
    // the stored lambda refers to a local variable and must not outlive this function.
    ZelViewFactories::setFactory("cvview", nullptr);
    ZelItemsWidget *panel = s.container.popups.value(0);
    QVERIFY(panel);
    QLayout *layout = panel->layout();
    // The nested panel, the registered view and the status bar; nothing for an unregistered
    // or missing one.
    QCOMPARE(layout->count(), 3);
    QVERIFY(qobject_cast<StatusBar *>(layout->itemAt(2)->widget()));
    QCOMPARE(layout->itemAt(2)->widget()->parentWidget(), panel);
    auto *inner = qobject_cast<ZelItemsWidget *>(layout->itemAt(0)->widget());
    QVERIFY(inner);
    // Views in a popup are children of the panel itself, not of the container that holds the
    // panel.
    QCOMPARE(inner->parentWidget(), panel);
    QCOMPARE(inner->name, QStringLiteral("inner"));
    // The attribute "horizontal" is kept as 1 and also decides the box type checked next.
    QCOMPARE(inner->orientation, 1);
    QVERIFY(qobject_cast<QHBoxLayout *>(inner->boxLayout));
    QCOMPARE(inner->boxLayout->spacing(), 2);
    QVERIFY(ZelItemsWidget::zelwidgets.contains(inner));
    QCOMPARE(layout->itemAt(1)->widget(), made);
    QCOMPARE(made->parentWidget(), panel);
    // Only ncview is an unknown name here. cameraview also placed nothing, but it is a known view
    // that merely has no factory registered, so it does not add a line.
    QCOMPARE(log.count("ZelItemsView::appendView(): Unknown Name:"), 1);
    QVERIFY(log.contains("ZelItemsView::appendView(): Unknown Name: \"ncview\""));
    // Deleting a panel must take it out of the shared list, or the list would keep a dangling
    // pointer. The check afterwards compares the address only and does not touch the deleted
    // object.
    delete inner;
    QVERIFY(!ZelItemsWidget::zelwidgets.contains(inner));
}

void TstZelScreenEngine::screenDocument()
{
    // With false the fixture installs no pages, so the engine has nowhere to build layouts and
    // only the document can be checked.
    InstalledScreens s(false);
    KXmlConfig doc;
    const QString main = screen("<work-layouts><current>w</current>"
                                "<layout name=\"w\" orientation=\"vertical\">"
                                "<widget stretch=\"2\">ncview</widget></layout></work-layouts>"
                                "<gitem name=\"g1\" type=\"led\">hello</gitem>");
    // Without pages the document still fills.
    QVERIFY(parse(s.engine, main, &doc));
    QCOMPARE(doc.RootName, QStringLiteral("zelcnc-screen-custom"));
    QVERIFY(doc.FileName.endsWith("/cnc-screen-custom.xml"));
    QCOMPARE(doc.Root->Children.size(), 1);
    KXmlItem *screenItem = doc.Root->Children[0];
    QCOMPARE(screenItem->Tag, QStringLiteral("screen"));
    // The screen item keeps its children in document order: the layout section first, then the
    // gitem that stands beside it.
    QCOMPARE(screenItem->Children.size(), 2);
    KXmlItem *section = screenItem->Children[0];
    QCOMPARE(section->Tag, QStringLiteral("work-layouts"));
    QCOMPARE(section->Children.size(), 2);
    QCOMPARE(section->Children[0]->Text, QStringLiteral("w"));
    KXmlItem *layout = section->Children[1];
    QCOMPARE(layout->attribute("orientation"), QStringLiteral("vertical"));
    QCOMPARE(layout->Text, QString());
    KXmlItem *widget = layout->Children.value(0);
    QVERIFY(widget);
    QCOMPARE(widget->Text, QStringLiteral("ncview"));
    QCOMPARE(widget->attribute("stretch"), QStringLiteral("2"));
    KXmlItem *gitem = screenItem->Children[1];
    QCOMPARE(gitem->Text, QStringLiteral("hello"));
    QCOMPARE(gitem->ShowType, 2);
    // Items of the main parse carry no mark, which is what tells them apart from the included ones
    // below.
    QCOMPARE(gitem->attribute("included123"), QString());
    // The insertion point is back at the root after the parse, so nothing added later ends up
    // inside the last item read.
    QCOMPARE(doc.Tail, doc.Root);

    // An included file adds its items, marked, after the main layout's.
    QVERIFY(parse(s.engine, screen("<work-layouts><x/></work-layouts><gitem name=\"g2\"/>"), &doc,
                  true));
    QCOMPARE(doc.Root->Children.size(), 2);
    KXmlItem *included = doc.Root->Children[1];
    // The mark is on the screen item of the included file as well as on its gitem, so both levels
    // can be recognised.
    QCOMPARE(included->attribute("included123"), QStringLiteral("yes"));
    QCOMPARE(included->Children[1]->attribute("included123"), QStringLiteral("yes"));
    QVERIFY(doc.Root->find(QStringLiteral("g2")));
}

// A parse succeeds only if some child of the screen element has a child element itself. When it
// fails, the items it added are removed again, and items from earlier parses stay.
void TstZelScreenEngine::sectionlessParses()
{
    InstalledScreens s(false);
    KXmlConfig doc;
    // The text x inside the second gitem is not an element, so this screen still has no
    // grandchildren.
    const QString flat = "<r><screen><gitem name=\"a\"/><gitem name=\"b\">x</gitem></screen></r>";
    // A first parse of a screen with children but no grandchildren: nothing is kept.
    QVERIFY(!parse(s.engine, flat, &doc));
    QVERIFY(doc.Root->Children.isEmpty());

    // The current element inside work-layouts is the grandchild that makes this document
    // acceptable.
    QVERIFY(parse(s.engine, screen("<gitem name=\"main\"/><work-layouts><current>w</current>"
                                   "</work-layouts>"),
                  &doc));
    // An included file of that shape takes back only its own items.
    QVERIFY(!parse(s.engine, flat, &doc, true));
    QCOMPARE(doc.Root->Children.size(), 1);
    QVERIFY(doc.Root->find(QStringLiteral("main")));
    QVERIFY(!doc.Root->find(QStringLiteral("a")));
    // A root without a screen element is refused too, and the main layout's items survive it.
    QVERIFY(!parse(s.engine, "<r/>", &doc, true));
    QVERIFY(doc.Root->find(QStringLiteral("main")));
}

void TstZelScreenEngine::styleAndWindow()
{
    // Created before the fixture, so the core object exists when the engine registers its pages
    // and container, and it also lives on after them.
    ZelCNC cnc;
    QCOMPARE(cnc.getWindowWidth(), 0);
    QCOMPARE(cnc.getWindowHeight(), 0);
    {
        InstalledScreens s;
        // The window size comes from the installed container: it is 0 by 0 without one, 1280 by
        // 800 with the fixture's, and 0 again once the container is set to null.
        QCOMPARE(cnc.getWindowWidth(), 1280);
        QCOMPARE(cnc.getWindowHeight(), 800);
        s.engine.setContainer(nullptr);
        QCOMPARE(cnc.getWindowWidth(), 0);
        // The registration also leaves the page on the core object.
        QCOMPARE(cnc.workview, static_cast<WorkViewBase *>(&s.work));
        QCOMPARE(cnc.cncview, nullptr);
    }

    // Both settings are shared by the whole program, so they are kept here and put back after the
    // loop for the tests that follow.
    const QString keptStyle = kglobal.styleFile;
    const QString keptTheme = HMITheme;
    // "nar" comes first and sets the style to 1, so the two later values must really bring it back
    // to 0 and cannot pass on an untouched default. The last value is empty and counts as any
    // other style.
    for (const QString &style : {QStringLiteral("nar"), QStringLiteral("big"), QString()}) {
        KXmlItem item;
        setItemAttributes(item, {"name=cnc-interface-cfg", "style=" + style});
        cnc.readCfgValue(&item, 1);
        QCOMPARE(cnc.hmiStyle(), style == "nar" ? 1 : 0);
    }
    kglobal.styleFile = keptStyle;
    HMITheme = keptTheme;
}

ZEL_TEST(TstZelScreenEngine)
#include "tst_zelscreenengine.moc"
