#include "screenpages.h"

#include <core/kdisplaybase.h>
#include <core/kitemregistry.h>
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <core/kdiskmanager.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>
#include <screen/keditxmlitem.h>
#include <screen/ksvgbutton.h>
#include <screen/qitemwidget.h>
#include <screen/zelitemswidget.h>
#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include <QMouseEvent>
#include <QHeaderView>
#include <QPointer>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>
#include <atomic>
#include <memory>

// The screen item editor on a panel's flex layer, with the core object's screen document and a
// main window of 1280 x 800 (the recording screen container).
class TstKEditXmlItem : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rightDragMovesTheItem();
    void centredItemStaysCentred();
    void tableRowsWriteByName();
    void firstEqualSiblingTakesTheEdits();
    void openingAnotherItemCommitsAndCarriesTheSize();
    void openingWritesNothing();
    void redrawFollowsTheMode();
    void arrangeOnThePanel_data();
    void arrangeOnThePanel();
    void holderStandsForTheWidget();
    void windowAndColumns();
    void saveAsksForTheScreenDocument();
    void insertAndClose();
    void goesWithTheCoreObject();
};

namespace
{

// Counts the screen document's writes.
class EditorCore : public ZelCNC
{
public:
    void saveXmlSConfig_thread() override { ++screenSaves; }
    std::atomic<int> screenSaves{0};
};

struct Panel : ZelItemsWidget {
    Panel() : ZelItemsWidget(nullptr, static_cast<KXmlItem *>(nullptr)) {}
};

// A plain widget with the display interface; its redraws are counted.
class CountingDisplay : public QWidget, public KDisplayBase
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    void updateView() override { ++redraws; }
    int redraws = 0;
};

std::unique_ptr<KXmlItem> itemOf(const QStringList &attributes)
{
    auto item = std::make_unique<KXmlItem>();
    item->Tag = QStringLiteral("value");
    setItemAttributes(*item, attributes);
    item->parseAttributes();
    return item;
}

// The item's attributes as "name=value" texts, in order.
QStringList pairsOf(const KXmlItem &item)
{
    QStringList pairs;
    for (const QXmlStreamAttribute &a : item.Attributes)
        pairs << a.qualifiedName() + "=" + a.value();
    return pairs;
}

QMouseEvent mouse(QEvent::Type type, Qt::MouseButton button, QPointF global)
{
    return QMouseEvent(type, QPointF(1, 1), QPointF(1, 1), global, button,
                       type == QEvent::MouseButtonRelease ? Qt::NoButton : button, {});
}

} // namespace

static std::unique_ptr<EditorCore> s_core;
static std::unique_ptr<InstalledScreens> s_screens;

// A copy of an item in the core object's screen document.
static KXmlItem *screenCopy(const QStringList &attributes)
{
    KXmlConfig *document = s_core->registry().screenDocument();
    KXmlItem *copy = document->append(QStringLiteral("gitem"));
    setItemAttributes(*copy, attributes);
    document->up();
    return copy;
}

void TstKEditXmlItem::init()
{
    s_screens = std::make_unique<InstalledScreens>();
    s_core = std::make_unique<EditorCore>();
    s_screens->container.size = QSize(1280, 800);
}

void TstKEditXmlItem::cleanup()
{
    delete EditXmlPopup;
    EditXmlPopup = nullptr;
    is_xml_editable = false;
    s_core.reset();
    s_screens.reset();
}

// A right press opens the editor on the button; the drag moves the boxes, the item's position,
// its screen copy and the button on its panel.
void TstKEditXmlItem::rightDragMovesTheItem()
{
    const QStringList attributes{"name=go", "type=button", "where=main", "position=10;10",
                                 "width=40", "height=30"};
    auto item = itemOf(attributes);
    KXmlItem *copy = screenCopy(attributes);
    Panel panel;
    panel.resize(1024, 768);
    auto *button = new KSvgButton(&panel, item.get());
    QVERIFY(panel.putFlexWidget(button, item.get()));
    panel.show();
    is_xml_editable = true;

    QMouseEvent right = mouse(QEvent::MouseButtonPress, Qt::RightButton, QPointF(100, 100));
    QCoreApplication::sendEvent(button, &right);
    auto *editor = qobject_cast<KEditXmlItem *>(EditXmlPopup);
    QVERIFY(editor);
    QCOMPARE(editor->sibling(), copy);
    QCOMPARE(editor->xBox->value(), 10);
    QCOMPARE(editor->yBox->value(), 10);
    QCOMPARE(editor->widthBox->value(), 40);
    QCOMPARE(editor->heightBox->value(), 30);

    QMouseEvent drag = mouse(QEvent::MouseMove, Qt::RightButton, QPointF(105, 97));
    QCoreApplication::sendEvent(button, &drag);
    QCOMPARE(editor->xBox->value(), 15);
    QCOMPARE(editor->yBox->value(), 7);
    QCOMPARE(item->attribute("position"), QStringLiteral("15;7"));
    QCOMPARE(copy->attribute("position"), QStringLiteral("15;7"));
    QCOMPARE(button->pos(), QPoint(15, 7));
    QCOMPARE(button->size(), QSize(40, 30));

    // The y box stops at 0.
    QMouseEvent up = mouse(QEvent::MouseMove, Qt::RightButton, QPointF(105, 87));
    QCoreApplication::sendEvent(button, &up);
    QCOMPARE(editor->yBox->value(), 0);
    QCOMPARE(item->attribute("position"), QStringLiteral("15;0"));
    QCOMPARE(button->pos(), QPoint(15, 0));
}

// Centred (-1) shows as 0; table edits keep the item centred, a box change places it.
void TstKEditXmlItem::centredItemStaysCentred()
{
    auto item = itemOf({"name=mid", "type=display", "position=-1;-1", "width=100", "height=50",
                        "color=red"});
    Panel panel;
    panel.resize(1024, 768);
    auto *widget = new QWidget(&panel);
    QVERIFY(panel.putFlexWidget(widget, item.get()));
    panel.show();
    KEditXmlItem editor(nullptr, widget, item.get());
    QCOMPARE(editor.xBox->value(), 0);
    QCOMPARE(editor.yBox->value(), 0);

    QCOMPARE(editor.table->item(1, 0)->text(), QStringLiteral("type"));
    editor.table->item(2, 1)->setText(QStringLiteral("blue"));
    QCOMPARE(item->attribute("color"), QStringLiteral("blue"));
    QCOMPARE(item->attribute("position"), QStringLiteral("-1;-1"));
    QCOMPARE(widget->pos(), QPoint((1280 - 100) / 2, (800 - 50) / 2));
    QCOMPARE(panel.flexList().first().x, -1);

    editor.xBox->setValue(3);
    QCOMPARE(item->attribute("position"), QStringLiteral("3;0"));
    QCOMPARE(widget->pos(), QPoint(3, 0));
}

// A row's name is the attribute it writes: an emptied name writes nothing, a new name adds an
// attribute beside the old one. The geometry never shows in the table.
void TstKEditXmlItem::tableRowsWriteByName()
{
    auto item = itemOf({"name=a", "width=20", "text=Hello", "position=1;2", "color=red"});
    KEditXmlItem editor(nullptr, nullptr, item.get());
    QCOMPARE(editor.table->rowCount(), 3);
    QStringList rows;
    for (int row = 0; row < 3; ++row)
        rows << editor.table->item(row, 0)->text() + "=" + editor.table->item(row, 1)->text();
    QCOMPARE(rows, (QStringList{"name=a", "text=Hello", "color=red"}));

    editor.table->item(1, 0)->setText(QString());
    editor.table->item(1, 1)->setText(QStringLiteral("Bye"));
    editor.table->item(2, 0)->setText(QStringLiteral("colour"));
    QCOMPARE(item->attribute("text"), QStringLiteral("Hello"));
    QCOMPARE(item->attribute("color"), QStringLiteral("red"));
    QCOMPARE(item->attribute("colour"), QStringLiteral("red"));
    QCOMPARE(item->attribute("position"), QStringLiteral("1;2"));
    QCOMPARE(item->attribute("width"), QStringLiteral("20"));
}

// Of two equal copies the first takes the edits; a copy that differs in one key is no sibling.
void TstKEditXmlItem::firstEqualSiblingTakesTheEdits()
{
    const QStringList keys{"where=main", "position=5;5", "width=10", "height=10", "type=button"};
    KXmlItem *other = screenCopy({"where=other", "position=5;5", "width=10", "height=10",
                                  "type=button"});
    KXmlItem *first = screenCopy(keys + QStringList{"name=first"});
    KXmlItem *second = screenCopy(keys + QStringList{"name=second"});
    auto item = itemOf(keys + QStringList{"name=edited"});
    KEditXmlItem editor(nullptr, nullptr, item.get());
    QCOMPARE(editor.sibling(), first);
    editor.widthBox->setValue(12);
    QCOMPARE(first->attribute("width"), QStringLiteral("12"));
    QCOMPARE(second->attribute("width"), QStringLiteral("10"));
    QCOMPARE(other->attribute("width"), QStringLiteral("10"));

    auto lone = itemOf({"where=nowhere"});
    editor.fillItem(nullptr, lone.get(), 2);
    QCOMPARE(editor.sibling(), nullptr);
    editor.heightBox->setValue(7);
    QCOMPARE(lone->attribute("height"), QStringLiteral("7"));
    QCOMPARE(first->attribute("height"), QStringLiteral("10"));
}

// Opening another item commits the shown one's table; a size the new item lacks stays in the
// boxes, and only an edit of a box writes it. Sizes that do not read keep the boxes too.
void TstKEditXmlItem::openingAnotherItemCommitsAndCarriesTheSize()
{
    auto wide = itemOf({"name=wide", "width=120", "height=40", "position=7;8"});
    auto bare = itemOf({"name=bare", "height=abc", "position=1;x"});
    KEditXmlItem editor(nullptr, nullptr, wide.get());
    editor.fillItem(nullptr, wide.get(), 2);
    QCOMPARE(editor.mode(), 2);
    editor.table->blockSignals(true);
    editor.table->item(0, 1)->setText(QStringLiteral("wider"));
    editor.table->blockSignals(false);

    editor.fillItem(nullptr, bare.get(), 1);
    QCOMPARE(wide->attribute("name"), QStringLiteral("wider"));
    QCOMPARE(editor.item(), bare.get());
    QCOMPARE(editor.mode(), 1);
    QCOMPARE(editor.widthBox->value(), 120);
    QCOMPARE(editor.heightBox->value(), 40);
    // Of "1;x" only the x reads.
    QCOMPARE(editor.xBox->value(), 1);
    QCOMPARE(editor.yBox->value(), 8);
    editor.updateItem();
    QCOMPARE(bare->attribute("width"), QString());
    QCOMPARE(bare->attribute("height"), QStringLiteral("abc"));
    QCOMPARE(bare->attribute("position"), QStringLiteral("1;x"));
    editor.heightBox->setValue(41);
    QCOMPARE(bare->attribute("height"), QStringLiteral("41"));
    editor.xBox->setValue(2);
    QCOMPARE(bare->attribute("position"), QStringLiteral("2;8"));
    QCOMPARE(bare->attribute("width"), QString());
}

// Opening an item as a right click does (the editor made on it, then filled from it) and saving
// it unedited change nothing of it: an item that a box layout places keeps having no geometry.
// An edit writes what it changed and nothing else.
void TstKEditXmlItem::openingWritesNothing()
{
    QTRY_VERIFY(s_core->diskManager()->isServing());
    CountingDisplay display;
    const QStringList attributes{"name=start", "type=button", "where=main", "skin=go"};
    auto item = itemOf(attributes);
    auto *editor = new KEditXmlItem(nullptr, &display, item.get());
    QPointer<KEditXmlItem> guard(editor);
    editor->fillItem(&display, item.get(), 2);
    editor->fillItem(&display, item.get(), 2);
    editor->saveXml();
    QCOMPARE(pairsOf(*item), attributes);
    QTRY_COMPARE(s_core->screenSaves.load(), 1);

    editor->table->item(3, 1)->setText(QStringLiteral("stop"));
    QCOMPARE(pairsOf(*item),
             (QStringList{"name=start", "type=button", "where=main", "skin=stop"}));
    editor->widthBox->setValue(90);
    QCOMPARE(pairsOf(*item),
             (QStringList{"name=start", "type=button", "where=main", "skin=stop", "width=90"}));
    editor->saveXml();
    QCOMPARE(pairsOf(*item),
             (QStringList{"name=start", "type=button", "where=main", "skin=stop", "width=90"}));
    delete guard.data();
}

// Displays are redrawn in display mode; in button mode only skinned buttons and toggle
// switches are. An item's type sets the mode.
void TstKEditXmlItem::redrawFollowsTheMode()
{
    CountingDisplay display;
    auto plain = itemOf({"name=plain"});
    KEditXmlItem editor(nullptr, &display, plain.get());
    editor.updateItem();
    QCOMPARE(display.redraws, 0);
    editor.fillItem(&display, plain.get(), 1);
    editor.updateItem();
    QCOMPARE(display.redraws, 1);

    auto button = itemOf({"name=b", "type=button"});
    editor.fillItem(&display, button.get(), 1);
    QCOMPARE(display.redraws, 2);
    QCOMPARE(editor.mode(), 2);
    editor.updateItem();
    QCOMPARE(display.redraws, 2);
    auto kdisplay = itemOf({"name=k", "type=kdisplay"});
    editor.fillItem(&display, kdisplay.get(), 2);
    QCOMPARE(editor.mode(), 1);
}

void TstKEditXmlItem::arrangeOnThePanel_data()
{
    QTest::addColumn<QSize>("panelSize");
    QTest::addColumn<QSize>("base");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QRect>("expected");

    QTest::newRow("scaled by two") << QSize(2048, 1536) << QSize(1024, 768) << "100;50"
                                   << QRect(200, 100, 60, 40);
    QTest::newRow("x centred in the window")
        << QSize(2048, 1536) << QSize(1024, 768) << "-1;50" << QRect(610, 100, 60, 40);
    QTest::newRow("y centred in the window")
        << QSize(2048, 1536) << QSize(1024, 768) << "100;-1" << QRect(200, 380, 60, 40);
    QTest::newRow("halves away from zero")
        << QSize(1536, 1152) << QSize(1024, 768) << "1;3" << QRect(2, 5, 45, 30);
    QTest::newRow("no design size") << QSize(2048, 1536) << QSize(0, 768) << "100;50"
                                    << QRect(4, 4, 8, 8);
}

// The flex entry takes the editor's design units; the widget gets them in pixels.
void TstKEditXmlItem::arrangeOnThePanel()
{
    QFETCH(QSize, panelSize);
    QFETCH(QSize, base);
    QFETCH(QString, position);
    QFETCH(QRect, expected);

    Panel panel;
    panel.resize(panelSize);
    auto *widget = new QWidget(&panel);
    panel.putFlexWidget(widget, 4, 4, 8, 8, false);
    panel.show();
    panel.baseWidth = base.width();
    panel.baseHeight = base.height();
    widget->setFixedSize(8, 8);
    widget->move(4, 4);
    auto item = itemOf({"position=" + position, "width=30", "height=20"});
    KEditXmlItem editor(nullptr, widget, item.get());
    editor.updateItem();
    QCOMPARE(widget->geometry(), expected);
    const FlexItem &entry = panel.flexList().first();
    QCOMPARE(entry.width, 30);
    QCOMPARE(entry.height, 20);
}

// A widget inside an item row moves with the row; inside a plain widget it is not on a panel.
void TstKEditXmlItem::holderStandsForTheWidget()
{
    Panel panel;
    panel.resize(1024, 768);
    auto *row = new QItemWidget(&panel);
    panel.putFlexWidget(row, 10, 10, 100, 20, false);
    auto *inner = new QWidget(row);
    inner->setGeometry(1, 1, 5, 5);
    auto *plain = new QWidget(&panel);
    panel.putFlexWidget(plain, 300, 300, 100, 20, false);
    auto *nested = new QWidget(plain);
    panel.show();

    auto item = itemOf({"position=5;6", "width=50", "height=10"});
    KEditXmlItem editor(nullptr, inner, item.get());
    editor.updateItem();
    QCOMPARE(row->geometry(), QRect(5, 6, 50, 10));
    QCOMPARE(inner->geometry(), QRect(1, 1, 5, 5));

    editor.fillItem(nested, item.get(), 2);
    QCOMPARE(plain->geometry(), QRect(300, 300, 100, 20));
    QCOMPARE(panel.flexList().last().x, 300);
}

void TstKEditXmlItem::windowAndColumns()
{
    KEditXmlItem editor(nullptr, nullptr, nullptr);
    QCOMPARE(editor.windowTitle(), QStringLiteral("Edit XML config item"));
    editor.show();
    QCOMPARE(editor.size(), QSize(700, 500));
    QCOMPARE(editor.table->columnWidth(0), 220);
    QCOMPARE(editor.table->columnWidth(1), 440);
    QVERIFY(editor.table->horizontalHeader()->isHidden());
    QVERIFY(editor.table->verticalHeader()->isHidden());
    QCOMPARE(editor.table->rowCount(), 10);
    QCOMPARE(editor.xBox->minimum(), 0);
    QCOMPARE(editor.widthBox->minimum(), 1);
    QCOMPARE(editor.heightBox->maximum(), 2000);
    QVERIFY(editor.wizardButton->isVisible());
    QCOMPARE(editor.saveButton->size(), QSize(40, 40));
}

// The save button commits the edits into the item and its copy and asks for the screen
// document's write.
void TstKEditXmlItem::saveAsksForTheScreenDocument()
{
    QTRY_VERIFY(s_core->diskManager()->isServing());
    const QStringList attributes{"name=s", "where=main", "position=1;1", "width=5", "height=5"};
    KXmlItem *copy = screenCopy(attributes);
    auto item = itemOf(attributes);
    KEditXmlItem editor(nullptr, nullptr, item.get());
    editor.table->blockSignals(true);
    editor.table->item(0, 1)->setText(QStringLiteral("saved"));
    editor.table->blockSignals(false);
    QTest::mouseClick(editor.saveButton, Qt::LeftButton);
    QCOMPARE(copy->attribute("name"), QStringLiteral("saved"));
    QTRY_COMPARE(s_core->screenSaves.load(), 1);
}

// The add button appends an empty selected row once an item is shown; closing the window
// clears the global editor and deletes the window.
void TstKEditXmlItem::insertAndClose()
{
    QPointer<KEditXmlItem> editor = new KEditXmlItem(nullptr, nullptr, nullptr);
    EditXmlPopup = editor;
    editor->insertAttr();
    QCOMPARE(editor->table->rowCount(), 10);

    auto item = itemOf({"name=n", "text=t"});
    editor->fillItem(nullptr, item.get(), 2);
    QTest::mouseClick(editor->addButton, Qt::LeftButton);
    QCOMPARE(editor->table->rowCount(), 3);
    QVERIFY(editor->table->selectionModel()->isRowSelected(2, QModelIndex()));
    editor->table->setItem(2, 0, new QTableWidgetItem);
    editor->table->item(2, 0)->setText(QStringLiteral("extra"));
    QStringList names;
    for (int i = 0; i < item->Attributes.size(); ++i)
        names << item->attributeNameByNumber(i);
    QVERIFY(names.contains("extra"));
    QCOMPARE(item->attribute("extra"), QString());

    editor->show();
    editor->close();
    QVERIFY(!EditXmlPopup);
    QTRY_VERIFY(!editor);
}

// A profile change destroys the core object and its items: the open editor drops them, hides
// and is deleted, and nothing on it writes to a freed item.
void TstKEditXmlItem::goesWithTheCoreObject()
{
    KXmlItem *copy = screenCopy({"name=c"});
    auto item = itemOf({"name=c"});
    QPointer<KEditXmlItem> editor = new KEditXmlItem(nullptr, nullptr, item.get());
    EditXmlPopup = editor;
    editor->show();
    QCOMPARE(editor->sibling(), copy);
    s_core.reset();
    QVERIFY(editor);
    QVERIFY(editor->isHidden());
    QVERIFY(!EditXmlPopup);
    QCOMPARE(editor->item(), nullptr);
    QCOMPARE(editor->sibling(), nullptr);
    editor->updateItem();
    QTRY_VERIFY(!editor);
    QCOMPARE(item->attribute("position"), QString());
}

ZEL_TEST(TstKEditXmlItem)
#include "tst_keditxmlitem.moc"
