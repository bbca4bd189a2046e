/*
 * Checks KXmlItem from the outside: an XML element held as a tree node with attributes, typed
 * fields derived from them, and links to other items. Most tests follow one path: attributes are
 * set from "name=value" texts, parseAttributes() turns them into fields, and the fields are
 * compared. Other tests cover copying, destruction, searching and writing of whole trees, where
 * ownership and pointers between items matter. Parsing may also reach a global core object, so
 * tests that depend on it put a FakeCoreBase in place through ScopedCoreObject before they parse.
 */
#include <core/kxmlitem.h>
#include <support/debugcollector.h>
#include <support/fakecorebase.h>
#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include <QBuffer>
#include <QFile>
#include <QXmlStreamWriter>
#include <QtTest>
#include <memory>

// Links both ways by hand, since appending to Children does not set Parent. The tree then owns the
// child and destroys it along with the parent, so callers keep the returned pointer only for
// access and must not delete it.
static KXmlItem *addChild(KXmlItem *parent, const QString &tag, const QStringList &attributes)
{
    KXmlItem *child = new KXmlItem(KXmlItem::cfg_doublespinbox);
    child->Tag = tag;
    setItemAttributes(*child, attributes);
    child->Parent = parent;
    parent->Children.append(child);
    return child;
}

// Keeps order and duplicates, so a comparison with its result checks the position of the
// attributes as well as their presence.
static QStringList attributeNames(const KXmlItem &item)
{
    QStringList names;
    for (const QXmlStreamAttribute &a : item.Attributes)
        names << a.qualifiedName().toString();
    return names;
}

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data fills
// the table for the slot of the same name, which then runs once for each row.
class TstKXmlItem : public QObject
{
    Q_OBJECT

private slots:
    void readerAttributesAreKeptOnTheirOwn();
    void newItemHasResetValues();
    void clearKeepsTheFieldsWithoutResetValue();
    void copyIsDeep();
    void copyKeepsItsMirrorLinksToItself();
    void destroyedItemUnlinksItsMirrors();
    void attributeOrder();
    void attributeNumberFormats();
    void longAttributeValues_data();
    void longAttributeValues();
    void typeVocabulary_data();
    void typeVocabulary();
    void bindings_data();
    void bindings();
    void numberAttribute_data();
    void numberAttribute();
    void multidevLed();
    void derivedTexts();
    void arcVoltageFactorFromTorchItem_data();
    void arcVoltageFactorFromTorchItem();
    void coreObjectHooks();
    void searches();
    void findIdGivesPositionInParent();
    void writeXmlFixture();
};

// These are the values that later tests rely on to tell "not set" from "parsed": a malformed or
// absent attribute has to leave them as they are.
void TstKXmlItem::newItemHasResetValues()
{
    const KXmlItem item(KXmlItem::cfg_doublespinbox);
    // The cast gives both sides of QCOMPARE the same type, which its template needs; InputType is
    // not a plain int.
    QCOMPARE(int(item.InputType), -1);
    QCOMPARE(item.Id, -1);
    QCOMPARE(item.CncVarNumber, -1);
    QCOMPARE(item.Deviation, 1e-6);
    QCOMPARE(item.Minimum, -1e20);
    QCOMPARE(item.Maximum, 1e20);
    QCOMPARE(item.Step, 1.0);
    // ShowType has -2 for "none", unlike the -1 used by the other unset numbers here. The type
    // table below expects the same -2 for types that only choose an input.
    QCOMPARE(item.ShowType, -2);
    QCOMPARE(item.plcType, -1);
    QCOMPARE(item.DisplayID, -1);
    QCOMPARE(item.Color1, QString("black"));
    QCOMPARE(item.Color2, QString("green"));
    // All 64 bits set; the quint64 cast comes before the inversion so that the upper half is
    // filled too.
    QCOMPARE(item.Mask64, ~quint64(0));
    QCOMPARE(item.IntParam, 1);
    QCOMPARE(item.Format, QString("%06d"));
    QCOMPARE(item.MultidevNumber, -1);
    QCOMPARE(item.KId, -1);
    QCOMPARE(item.ActionCode, -1);
    QVERIFY(!item.Display && !item.Parent && !item.ISlot && !item.Widget);
}

// clear() is not the same as building a new item: some fields survive it. Both groups are filled
// with values other than their defaults first, so that a kept field and a reset one can be told
// apart.
void TstKXmlItem::clearKeepsTheFieldsWithoutResetValue()
{
    KXmlItem item(KXmlItem::cfg_doublespinbox);
    item.Tag = "value";
    item.List = QStringList{"a"};
    item.CncVarNumber = 12;
    item.Id = 7;
    item.ActionData = "data";
    item.KVariables = {3};
    item.Value = 4;
    item.ShowType = KXmlItem::show_led;
    item.Messages << "m";
    setItemAttributes(item, {"name=x"});
    addChild(&item, "child", {});

    // Tag, List, CncVarNumber, Id, ActionData and KVariables stay. Value, ShowType, Messages,
    // Attributes and Children go back to empty or default, so pointers to former children are
    // invalid after this call.
    item.clear();

    QCOMPARE(item.Tag, QString("value"));
    QCOMPARE(item.List, QStringList{"a"});
    QCOMPARE(item.CncVarNumber, 12);
    QCOMPARE(item.Id, 7);
    QCOMPARE(item.ActionData, QString("data"));
    QCOMPARE(item.KVariables, QList<qint32>{3});
    QCOMPARE(item.Value, 0.0);
    QCOMPARE(item.ShowType, -2);
    QVERIFY(item.Messages.isEmpty());
    QVERIFY(item.Attributes.isEmpty());
    QVERIFY(item.Children.isEmpty());
}

// A copy must build its own descendants with Parent pointers into the new tree. Shared children
// would be freed twice, and a Parent left pointing at the source would dangle once the source is
// gone.
void TstKXmlItem::copyIsDeep()
{
    KXmlItem root(KXmlItem::cfg_doublespinbox);
    root.Tag = "root";
    KXmlItem *child = addChild(&root, "section", {"name=s"});
    // The second level shows that copying recurses and does not stop at the direct children.
    KXmlItem *grandchild = addChild(child, "value", {"name=v"});
    grandchild->Value = 2.5;

    std::unique_ptr<KXmlItem> copy(new KXmlItem(root));
    QCOMPARE(copy->Children.size(), 1);
    KXmlItem *copiedChild = copy->Children.at(0);
    QVERIFY(copiedChild != child);
    QCOMPARE(copiedChild->Parent, copy.get());
    KXmlItem *copiedGrandchild = copy->find("v");
    QVERIFY(copiedGrandchild && copiedGrandchild != grandchild);
    QCOMPARE(copiedGrandchild->Value, 2.5);
    QCOMPARE(copiedGrandchild->Parent, copiedChild);

    // Writing 9 to the copy must leave 2.5 in the source, which proves that the two nodes have
    // separate storage.
    copiedGrandchild->Value = 9;
    QCOMPARE(grandchild->Value, 2.5);

    // A copy outlives its source.
    KXmlItem assigned(KXmlItem::cfg_doublespinbox);
    assigned = *copy;
    // The source of the assignment is freed before the result is read, so a node still shared
    // between them would show up here.
    copy.reset();
    QCOMPARE(assigned.find("v")->Value, 9.0);
    // Assigning a part of the item's own subtree to it.
    assigned = *assigned.Children.at(0);
    // The assigned node belonged to the children that the assignment replaces, so its content has
    // to be taken over before they are freed. The result is the former "section" with its one
    // child "v".
    QCOMPARE(assigned.Tag, QString("section"));
    QCOMPARE(assigned.Children.size(), 1);
    QCOMPARE(assigned.Children.at(0)->attribute("name"), QString("v"));
}

// ISlot makes an item a mirror: setValue() on it also writes to the linked item. Copying a tree
// has to point links between its own nodes at the copied nodes, and drop links that lead out of
// the tree.
void TstKXmlItem::copyKeepsItsMirrorLinksToItself()
{
    std::unique_ptr<KXmlItem> source(new KXmlItem(KXmlItem::cfg_doublespinbox));
    KXmlItem *section = addChild(source.get(), "section", {"name=s"});
    // The "$" is simply part of the name here; find() needs it to tell this item from the one
    // named "b".
    KXmlItem *a = addChild(section, "gitem", {"name=$b"});
    KXmlItem *b = addChild(source.get(), "value", {"name=b"});
    KXmlItem *c = addChild(source.get(), "gitem", {"name=$outside"});
    KXmlItem outside(KXmlItem::cfg_doublespinbox);
    KXmlItem intoSource(KXmlItem::cfg_doublespinbox);
    // Three directions are set up: a link within the tree, one from the tree to an outer item, and
    // one from an outer item into the tree.
    a->setISlot(b);
    c->setISlot(&outside);
    intoSource.setISlot(b);

    std::unique_ptr<KXmlItem> copy(new KXmlItem(*source));
    KXmlItem *copiedA = copy->find(QString("$b"));
    KXmlItem *copiedB = copy->find(QString("b"));
    // The copy of "$b" links to the copied "b", not to the source's "b".
    QCOMPARE(copiedA->ISlot, copiedB);
    // A link to an item outside the copied tree is not taken over, so the copy starts unlinked
    // there, while the source keeps its own link as checked below.
    QVERIFY(!copy->find(QString("$outside"))->ISlot);
    QCOMPARE(a->ISlot, b);
    QCOMPARE(c->ISlot, &outside);

    // The source goes first: the copy mirrors within itself and writes nothing of the source.
    source.reset();
    // Destroying the source clears the link of the outer item that pointed into it; otherwise the
    // setValue(5) below would write to freed memory.
    QVERIFY(!intoSource.ISlot);
    // The 4 passes through the link to the copied "b" and nowhere else, so outside.Value is still
    // 0.
    copiedA->setValue(4);
    QCOMPARE(copiedB->Value, 4.0);
    QCOMPARE(outside.Value, 0.0);
    // This item was linked to the source's "b" only. The copy's "b" keeps 4, which shows that
    // copying did not move incoming links over to the copy.
    intoSource.setValue(5);
    QCOMPARE(copiedB->Value, 4.0);

    // Assigning, also a part of the item's own subtree, keeps the links inside the result.
    KXmlItem assigned(KXmlItem::cfg_doublespinbox);
    assigned = *copy;
    copy.reset();
    // After assignment and the end of the copy, the link must lead to the "b" within the assigned
    // tree, so a write through "$b" is read back from there.
    assigned.find(QString("$b"))->setValue(6);
    QCOMPARE(assigned.find(QString("b"))->Value, 6.0);
    KXmlItem *kept = assigned.find(QString("b"));
    KXmlItem toKept(KXmlItem::cfg_doublespinbox);
    toKept.setISlot(kept);
    // Only "section" with its child "$b" survives. "b" was a sibling of "section" and is
    // destroyed, so both the link of "$b" and that of the outer toKept have to become null.
    assigned = *assigned.Children.at(0);
    QCOMPARE(assigned.Tag, QString("section"));
    QVERIFY(!assigned.find(QString("$b"))->ISlot);
    QVERIFY(!toKept.ISlot);
}

// Links are raw pointers without ownership, so whichever end goes first has to tell the other.
// Both orders are tried: target before mirror, then mirror before target.
void TstKXmlItem::destroyedItemUnlinksItsMirrors()
{
    std::unique_ptr<KXmlItem> target(new KXmlItem(KXmlItem::cfg_doublespinbox));
    KXmlItem *child = addChild(target.get(), "value", {"name=child"});
    KXmlItem first(KXmlItem::cfg_doublespinbox);
    KXmlItem second(KXmlItem::cfg_doublespinbox);
    KXmlItem toChild(KXmlItem::cfg_doublespinbox);
    first.setISlot(target.get());
    second.setISlot(target.get());
    // Linked to a child, not to the target itself, to check that the unlinking reaches nodes
    // destroyed as part of a subtree.
    toChild.setISlot(child);
    // A mirror that links elsewhere is no longer the target's.
    second.setISlot(&toChild);

    // Frees the target and its child. The item named second has been linked elsewhere by now, so
    // its new link must not be cleared along with the old ones.
    target.reset();
    QVERIFY(!first.ISlot);
    QVERIFY(!toChild.ISlot);
    QCOMPARE(second.ISlot, &toChild);
    // With the link gone, setValue() still stores the value in the item itself.
    first.setValue(1);
    toChild.setValue(2);
    QCOMPARE(first.Value, 1.0);

    // A mirror that goes first leaves nothing behind in its target.
    std::unique_ptr<KXmlItem> mirror(new KXmlItem(KXmlItem::cfg_doublespinbox));
    std::unique_ptr<KXmlItem> reset(new KXmlItem(KXmlItem::cfg_doublespinbox));
    mirror->setISlot(&first);
    reset->setISlot(&first);
    // clear() drops the link as well, while the item lives on.
    reset->clear();
    QVERIFY(!reset->ISlot);
    // The target, first, outlives both mirrors and is destroyed at the end of the function. It
    // must no longer know them then, or its destructor would write to freed items.
    mirror.reset();
    reset.reset();
}

// setAttribute() removes an existing attribute and appends the new one, so a changed attribute
// moves to the end. This order is what access by number sees.
void TstKXmlItem::attributeOrder()
{
    KXmlItem item(KXmlItem::cfg_doublespinbox);
    setItemAttributes(item, {"a=1", "b=2", "c=3"});
    item.setAttribute("a", QString("4"));
    QCOMPARE(attributeNames(item), (QStringList{"b", "c", "a"}));
    QCOMPARE(item.attribute("a"), QString("4"));

    // Removing a name that is not there changes nothing.
    item.removeAttribute("x");
    QCOMPARE(attributeNames(item), (QStringList{"b", "c", "a"}));
    item.removeAttribute("c");
    QCOMPARE(attributeNames(item), (QStringList{"b", "a"}));

    // Numbers are positions counted from 0. The list is "b", "a" here, so 1 gives "a", while 2 and
    // -1 are out of range and give an empty string.
    QCOMPARE(item.attributeNameByNumber(1), QString("a"));
    QCOMPARE(item.attributeValueByNumber(0), QString("2"));
    QCOMPARE(item.attributeNameByNumber(2), QString());
    QCOMPARE(item.attributeValueByNumber(-1), QString());
    QCOMPARE(item.attribute("missing"), QString());
    // Names compare case-sensitively; the first attribute of a name counts.
    QCOMPARE(item.attribute("A"), QString());
    // Appending directly goes round setAttribute() and can create a duplicate: the names are now
    // b, a, b. Setting "b" afterwards removes both and appends one, which leaves a, b.
    item.Attributes.append("b", "second");
    QCOMPARE(item.attribute("b"), QString("2"));
    item.setAttribute("b", QString("third"));
    QCOMPARE(attributeNames(item), (QStringList{"a", "b"}));
    QCOMPARE(item.attribute("b"), QString("third"));
}

// Doubles are written with six decimals at most and without trailing zeros or a bare decimal
// point: 2.0 becomes "2" and 0.1234567 is rounded to "0.123457".
void TstKXmlItem::attributeNumberFormats()
{
    KXmlItem item(KXmlItem::cfg_doublespinbox);
    item.setAttribute("i", -42);
    item.setAttributeD("d1", 1.5);
    item.setAttributeD("d2", 2.0);
    item.setAttributeD("d3", 0.1234567);
    // Smaller than the last decimal, so it rounds to zero but keeps its sign. No exponent form is
    // used, hence "-0" and not "-1e-07".
    item.setAttributeD("d4", -0.0000001);
    QCOMPARE(item.attribute("i"), QString("-42"));
    QCOMPARE(item.attribute("d1"), QString("1.5"));
    QCOMPARE(item.attribute("d2"), QString("2"));
    QCOMPARE(item.attribute("d3"), QString("0.123457"));
    QCOMPARE(item.attribute("d4"), QString("-0"));
}

// The two rows lie on either side of the limit for attribute(): 2047 characters are the longest
// value that it returns.
void TstKXmlItem::longAttributeValues_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("readable");
    QTest::newRow("2047 characters read back") << 2047 << true;
    QTest::newRow("2048 characters read as empty") << 2048 << false;
}

void TstKXmlItem::longAttributeValues()
{
    QFETCH(int, length);
    QFETCH(bool, readable);
    const QString value(length, QLatin1Char('x'));
    KXmlItem item(KXmlItem::cfg_doublespinbox);
    item.Tag = "text-value";
    item.setAttribute("name", value);
    // Beyond the limit attribute() gives an empty string, not a shortened one. The stored value is
    // whole, as attributeValueByNumber() shows.
    QCOMPARE(item.attribute("name"), readable ? value : QString());
    QCOMPARE(item.attributeValueByNumber(0), value);

    // The element is still written in full.
    QByteArray out;
    QXmlStreamWriter writer(&out);
    item.writeXml(writer);
    // An item without content is still written with separate start and end tags, not as a
    // self-closing element.
    QCOMPARE(QString::fromUtf8(out), QString("<text-value name=\"%1\"></text-value>").arg(value));
}

// Pins the numbers that each type text maps to. A type may set ShowType, InputType or both; -2 and
// -1 mean that the field was left at its default. The plcType is -1 without a type, and 11 when a
// type is given with no known address.
void TstKXmlItem::typeVocabulary_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<int>("showType");
    QTest::addColumn<int>("inputType");
    QTest::addColumn<int>("plcType");
    QTest::addColumn<QString>("debugLine");

    QTest::newRow("no type") << QStringList{} << -2 << -1 << -1 << "";
    QTest::newRow("spinbox") << QStringList{"type=spinbox"} << -2 << 0 << 11 << "";
    QTest::newRow("spinbox2") << QStringList{"type=spinbox2"} << -2 << 0 << 11 << "";
    QTest::newRow("doublespinbox") << QStringList{"type=doublespinbox"} << -2 << 1 << 11 << "";
    QTest::newRow("string") << QStringList{"type=string"} << -2 << 3 << 11 << "";
    QTest::newRow("data") << QStringList{"type=data"} << -2 << 3 << 11 << "";
    QTest::newRow("checkbox") << QStringList{"type=checkbox"} << -2 << 7 << 11 << "";
    QTest::newRow("slider") << QStringList{"type=slider"} << -2 << 8 << 11 << "";
    QTest::newRow("numpad") << QStringList{"type=numpad"} << -2 << 10 << 11 << "";
    QTest::newRow("readonly") << QStringList{"type=readonly"} << -2 << 9 << 11 << "";
    QTest::newRow("radiobutton") << QStringList{"type=radiobutton"} << -2 << 2 << 11 << "";
    QTest::newRow("textradiobutton") << QStringList{"type=textradiobutton"} << -2 << 2 << 11 << "";
    QTest::newRow("listbox") << QStringList{"type=listbox"} << -2 << 4 << 11 << "";
    // Sets both the show type and the input type and also logs a line; the comparison is exact, so
    // that text is part of what is tested.
    QTest::newRow("klistbox") << QStringList{"type=klistbox"} << 18 << 18 << 11
                              << "(2)ShowType=show_klistbox;";
    QTest::newRow("combo-numpad") << QStringList{"type=combo-numpad"} << 11 << 23 << 11 << "";
    QTest::newRow("hot-slider") << QStringList{"type=hot-slider"} << 9 << -1 << 11 << "";
    QTest::newRow("label") << QStringList{"type=label"} << 9 << 12 << 11 << "";
    QTest::newRow("led without address") << QStringList{"type=led"} << 2 << -1 << 11 << "";
    QTest::newRow("led, unknown address")
        << QStringList{"type=led", "address=bogus"} << 2 << -1 << 11 << "";
    // For the display types the address picks plcType, here 0 for inputs; the show type depends on
    // the type text alone.
    QTest::newRow("info inputs") << QStringList{"type=info", "address=inputs"} << 1 << -1 << 0
                                 << "";
    QTest::newRow("display outputs")
        << QStringList{"type=display", "address=outputs"} << 3 << -1 << 1 << "";
    QTest::newRow("tablo adc-inputs")
        << QStringList{"type=tablo", "address=adc-inputs"} << 3 << -1 << 2 << "";
    QTest::newRow("kdisplay thc-data")
        << QStringList{"type=kdisplay", "address=thc-data"} << 48 << -1 << 3 << "";
    QTest::newRow("bdisplay thc-status")
        << QStringList{"type=bdisplay", "address=thc-status"} << 55 << -1 << 4 << "";
    QTest::newRow("b2display dac-outputs")
        << QStringList{"type=b2display", "address=dac-outputs"} << 56 << -1 << 5 << "";
    QTest::newRow("progress-bar pwm-outputs")
        << QStringList{"type=progress-bar", "address=pwm-outputs"} << 10 << -1 << 6 << "";
    QTest::newRow("radio-display plc-proc")
        << QStringList{"type=radio-display", "address=plc-proc"} << 21 << -1 << 12 << "";
    QTest::newRow("time-display thc-proc")
        << QStringList{"type=time-display", "address=thc-proc"} << 20 << -1 << 13 << "";
    QTest::newRow("radio2-display hc-calibrated")
        << QStringList{"type=radio2-display", "address=hc-calibrated"} << 22 << -1 << 19 << "";
    // The digit at the end of a multidev address names the device and does not affect plcType;
    // multidevLed() checks where it goes.
    QTest::newRow("kspinbox2 multidev outputs")
        << QStringList{"type=kspinbox2", "address=multidev-outputs-3"} << 14 << -1 << 15 << "";
    QTest::newRow("kspinbox multidev pwm")
        << QStringList{"type=kspinbox", "address=multidev-pwm-outputs-1"} << 13 << -1 << 18 << "";
    QTest::newRow("key multidev dac")
        << QStringList{"type=key", "address=multidev-dac-outputs-0"} << 15 << -1 << 17 << "";
    QTest::newRow("xbutton multidev adc")
        << QStringList{"type=xbutton", "address=multidev-adc-inputs-7"} << 46 << -1 << 16 << "";
    QTest::newRow("meter") << QStringList{"type=meter"} << 4 << -1 << 11 << "";
    QTest::newRow("svgdisplay") << QStringList{"type=svgdisplay"} << 4 << -1 << 11 << "";
    QTest::newRow("button") << QStringList{"type=button"} << 6 << -1 << 11 << "";
    QTest::newRow("combobox") << QStringList{"type=combobox"} << 16 << -1 << 11 << "";
    QTest::newRow("tubeinfo") << QStringList{"type=tubeinfo"} << 44 << -1 << 11 << "";
    QTest::newRow("timewidget") << QStringList{"type=timewidget"} << 64 << -1 << 11 << "";
    QTest::newRow("splitview") << QStringList{"type=splitview"} << 90 << -1 << 11 << "";
    QTest::newRow("ktab") << QStringList{"type=ktab"} << 99 << -1 << 11 << "";
    QTest::newRow("ktabsheet") << QStringList{"type=ktabsheet"} << 100 << -1 << 11
                               << "ShowType=show_ktabsheet;";
    QTest::newRow("logview") << QStringList{"type=logview"} << 30 << -1 << 11 << "";
    // Sets no field except plcType and logs nothing; its effect is on the core object, see
    // coreObjectHooks().
    QTest::newRow("gamepad") << QStringList{"type=gamepad"} << -2 << -1 << 11 << "";
    QTest::newRow("stretch/3") << QStringList{"type=stretch/3"} << 11 << -1 << 11 << "";
    QTest::newRow("h-stretch/2") << QStringList{"type=h-stretch/2"} << 11 << -1 << 11 << "";
    // Without "/" and a number this is not taken as a stretch. It ends up with input type 9, like
    // "readonly", but without the message for unknown types.
    QTest::newRow("stretch alone") << QStringList{"type=stretch"} << -2 << 9 << 11 << "";
    QTest::newRow("serialkey") << QStringList{"type=serialkey"} << -2 << 9 << 11 << "";
    // Unknown types also fall back to input type 9, and the message names the text that was not
    // recognised.
    QTest::newRow("unknown foo") << QStringList{"type=foo"} << -2 << 9 << 11
                                 << "ParseAttributes()::Unknown Type: foo";
    QTest::newRow("type names are case-sensitive")
        << QStringList{"type=LED"} << -2 << 9 << 11 << "ParseAttributes()::Unknown Type: LED";
}

void TstKXmlItem::typeVocabulary()
{
    QFETCH(QStringList, attributes);
    QFETCH(int, showType);
    QFETCH(int, inputType);
    QFETCH(int, plcType);
    QFETCH(QString, debugLine);

    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    KXmlItem item(KXmlItem::cfg_doublespinbox);
    setItemAttributes(item, attributes);
    // Created after the attributes are set, so that only the messages of parseAttributes() are
    // compared.
    DebugCollector log;
    item.parseAttributes();

    QCOMPARE(item.ShowType, showType);
    QCOMPARE(int(item.InputType), inputType);
    QCOMPARE(item.plcType, plcType);
    // An empty text in the table means no output at all. Comparing with a list of one empty string
    // would instead demand one empty line.
    if (debugLine.isEmpty())
        QCOMPARE(log.lines(), QStringList());
    else
        QCOMPARE(log.lines(), QStringList{debugLine});
}

// The type is 1 for the "cnc-gvariable" prefix, 2 for "cnc-variable" and 0 for any other name
// here. The type is set from the prefix even if the rest is not a number; the number then stays
// -1.
void TstKXmlItem::bindings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("number");

    QTest::newRow("gvariable dash") << "cnc-gvariable-5000" << 1 << 5000;
    QTest::newRow("gvariable colon") << "cnc-gvariable:7" << 1 << 7;
    QTest::newRow("gvariable not a number") << "cnc-gvariable-x" << 1 << -1;
    QTest::newRow("gvariable empty number") << "cnc-gvariable-" << 1 << -1;
    QTest::newRow("gvariable trailing letters") << "cnc-gvariable-12abc" << 1 << -1;
    // One separator is taken off after the prefix, so "--4" leaves "-4", which is read as the
    // number -4.
    QTest::newRow("gvariable only one sign removed") << "cnc-gvariable--4" << 1 << -4;
    QTest::newRow("board variable") << "cnc-variable-3" << 2 << 3;
    QTest::newRow("board variable is decimal") << "cnc-variable-0x10" << 2 << -1;
    QTest::newRow("plain name binds nothing") << "speed" << 0 << -1;
    QTest::newRow("prefix in the middle binds nothing") << "x-cnc-gvariable-5" << 0 << -1;
}

void TstKXmlItem::bindings()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(int, number);
    KXmlItem item(KXmlItem::cfg_doublespinbox);
    setItemAttributes(item, {"name=" + name});
    item.parseAttributes();
    QCOMPARE(item.CncVarType, type);
    QCOMPARE(item.CncVarNumber, number);
}

// A leading "#" makes the text a pin name to be looked up in the core object. Whatever cannot be
// resolved leaves Number as it was.
void TstKXmlItem::numberAttribute_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("expected");
    QTest::newRow("decimal") << "12" << 12;
    QTest::newRow("pin name") << "#PIN_TORCH" << 42;
    QTest::newRow("unknown pin keeps the number") << "#PIN_NONE" << 99;
    QTest::newRow("malformed keeps the number") << "1x" << 99;
    QTest::newRow("empty keeps the number") << "" << 99;
}

void TstKXmlItem::numberAttribute()
{
    QFETCH(QString, number);
    QFETCH(int, expected);
    FakeCoreBase core;
    // The pin is stored without the "#" that marks it in the attribute.
    core.pins.insert("PIN_TORCH", 42);
    ScopedCoreObject scope(&core);
    // The number has to be read the same way with and without a type, so both cases run for each
    // row.
    for (const QString type : {"", "led"}) {
        KXmlItem item(KXmlItem::cfg_doublespinbox);
        // A value that differs from the default and from all results, so that "kept" cannot be
        // confused with "reset".
        item.Number = 99;
        setItemAttributes(item, {"number=" + number});
        if (!type.isEmpty())
            item.Attributes.append("type", type);
        item.parseAttributes();
        QCOMPARE(item.Number, expected);
    }
}

// "multidev-inputs-2" gives plcType 14 from the part before the last dash and MultidevNumber 2
// from the part after it.
void TstKXmlItem::multidevLed()
{
    KXmlItem item(KXmlItem::cfg_doublespinbox);
    setItemAttributes(item, {"type=led", "address=multidev-inputs-2", "number=5", "inversion=yes"});
    item.parseAttributes();
    QCOMPARE(item.plcType, 14);
    QCOMPARE(item.MultidevNumber, 2);
    QCOMPARE(item.Number, 5);
    QVERIFY(item.Inversion);
    QCOMPARE(item.ShowType, 2);

    KXmlItem bad(KXmlItem::cfg_doublespinbox);
    // With "x" for the device, plcType is still set but MultidevNumber stays -1. Inversion needs
    // the exact text "yes"; "Yes" does not switch it on.
    setItemAttributes(bad, {"type=led", "address=multidev-inputs-x", "inversion=Yes"});
    bad.parseAttributes();
    QCOMPARE(bad.plcType, 14);
    QCOMPARE(bad.MultidevNumber, -1);
    QVERIFY(!bad.Inversion);
}

// Lists start with the separator that they use, and empty parts are skipped: ",a,,b" gives a and
// b. With a text present, the radio button takes its entries from there and not from "list", while
// Text keeps the raw string.
void TstKXmlItem::derivedTexts()
{
    KXmlItem item(KXmlItem::cfg_doublespinbox);
    setItemAttributes(item, {"type=radiobutton", "text=,a,,b", "list=;x;y", "prefix=X", "suffix=mm",
                             "deviation=0.01", "min=-5", "max=abc", "step=0.5"});
    item.parseAttributes();
    QCOMPARE(item.List, (QStringList{"a", "b"}));
    QCOMPARE(item.Text, QString(",a,,b"));
    // A space is added between the value and its prefix or suffix, on the inner side of each.
    QCOMPARE(item.Prefix, QString("X "));
    QCOMPARE(item.Suffix, QString(" mm"));
    QCOMPARE(item.Deviation, 0.01);
    QCOMPARE(item.Minimum, -5.0);
    // "abc" is not a number, so the default upper bound stays in force.
    QCOMPARE(item.Maximum, 1e20);
    QCOMPARE(item.Step, 0.5);

    KXmlItem fromList(KXmlItem::cfg_doublespinbox);
    setItemAttributes(fromList, {"type=listbox", "list=;Metric;Inch", "deviation=abc"});
    fromList.parseAttributes();
    QCOMPARE(fromList.List, (QStringList{"Metric", "Inch"}));
    QCOMPARE(fromList.Deviation, 1e-6);

    KXmlItem empty(KXmlItem::cfg_doublespinbox);
    // Qt reads "nan" and "inf" as valid doubles, so a successful conversion is not enough: values
    // that are not finite must be refused too. A NaN limit would make every comparison with it
    // false.
    setItemAttributes(empty, {"type=radiobutton", "deviation=nan", "min=inf"});
    empty.parseAttributes();
    QVERIFY(empty.List.isEmpty());
    QCOMPARE(empty.Deviation, 1e-6);
    QCOMPARE(empty.Minimum, -1e20);
}

// The K attribute reaches the core object only if an I/O type, the address "thc-data" and one of
// the two arc-voltage numbers come together with a valid K. The 7.0 in the other rows is the value
// preset by the test, meaning "not touched".
void TstKXmlItem::arcVoltageFactorFromTorchItem_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<double>("factor");
    QTest::newRow("arc-voltage") << QStringList{"type=kdisplay", "address=thc-data",
                                                "number=arc-voltage", "K=2.5"}
                                 << 2.5;
    QTest::newRow("arc-voltage-ref")
        << QStringList{"type=display", "address=thc-data", "number=arc-voltage-ref", "K=0.25"}
        << 0.25;
    QTest::newRow("K not a number")
        << QStringList{"type=display", "address=thc-data", "number=arc-voltage", "K=x"} << 7.0;
    QTest::newRow("other number") << QStringList{"type=display", "address=thc-data", "number=3",
                                                 "K=2"}
                                  << 7.0;
    QTest::newRow("other address")
        << QStringList{"type=display", "address=adc-inputs", "number=arc-voltage", "K=2"} << 7.0;
    QTest::newRow("not an I/O type")
        << QStringList{"type=spinbox", "address=thc-data", "number=arc-voltage", "K=2"} << 7.0;
}

void TstKXmlItem::arcVoltageFactorFromTorchItem()
{
    QFETCH(QStringList, attributes);
    QFETCH(double, factor);
    FakeCoreBase core;
    core.arcFactor = 7.0;
    ScopedCoreObject scope(&core);
    KXmlItem item(KXmlItem::cfg_doublespinbox);
    item.Number = 1;
    setItemAttributes(item, attributes);
    item.parseAttributes();
    QCOMPARE(core.arcFactor, factor);
    // Matches the whole list entry, so the "arc-voltage-ref" row is not included. The word is no
    // number and must leave Number at its preset 1.
    if (attributes.contains("number=arc-voltage"))
        QCOMPARE(item.Number, 1);
}

void TstKXmlItem::coreObjectHooks()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    KXmlItem gamepad(KXmlItem::cfg_doublespinbox);
    setItemAttributes(gamepad, {"name=pendant-gamepad-1", "type=gamepad"});
    gamepad.parseAttributes();
    // The core object gets a pointer to the item itself, not to a copy, so the item has to outlive
    // its use there.
    QCOMPARE(core.gamepadItems, QVector<KXmlItem *>{&gamepad});

    KXmlItem log(KXmlItem::cfg_doublespinbox);
    setItemAttributes(log, {"type=logview"});
    QVERIFY(!core.logView);
    log.parseAttributes();
    QVERIFY(core.logView);

    // Without a core object the hooks are skipped.
    ScopedCoreObject none(nullptr);
    KXmlItem alone(KXmlItem::cfg_doublespinbox);
    setItemAttributes(alone, {"type=gamepad", "number=4"});
    alone.parseAttributes();
    // The rest of the parsing still takes place without a core object; a plain decimal number
    // needs no pin lookup.
    QCOMPARE(alone.Number, 4);
}

// The tree is root with a (child a1), b (child b1) and c (child c1). Searches go depth first and
// look at an item before its children, so with equal names or attributes the first in document
// order wins.
void TstKXmlItem::searches()
{
    KXmlItem root(KXmlItem::cfg_doublespinbox);
    root.Tag = "root";
    root.Id = 0;
    setItemAttributes(root, {"name=root"});
    KXmlItem *a = addChild(&root, "section", {"name=a", "pname=p1", "kind=x", "group=1"});
    a->Id = 1;
    KXmlItem *a1 = addChild(a, "plc-function", {"name=f", "pname=p2", "kind=x", "group=1"});
    a1->Id = 2;
    KXmlItem *b = addChild(&root, "section", {"name=b", "pname=p2", "kind=x", "group=2"});
    b->Id = 3;
    KXmlItem *b1 = addChild(b, "value", {"name=f", "pname=p1", "kind=x", "group=1"});
    b1->Id = 4;
    KXmlItem *c = addChild(&root, "plc-function", {"name=c"});
    c->Id = 5;
    KXmlItem *c1 = addChild(c, "plc-function", {"name=g"});
    c1->Id = 6;

    QCOMPARE(root.find(0), &root);
    QCOMPARE(root.find(4), b1);
    QVERIFY(!root.find(99));
    QCOMPARE(root.find(QString("root")), &root);
    // Both a1 and b1 are named "f"; a1 comes first from the root, whereas a search started at b
    // can see only b1.
    QCOMPARE(root.find(QString("f")), a1);
    QCOMPARE(b->find(QString("f")), b1);
    QVERIFY(!root.find(QString("none")));
    QCOMPARE(root.findAttr("kind", "x"), a);
    QCOMPARE(root.pfind("p1"), a);
    QVERIFY(!root.pfind("p3"));
    // Needs both the name and the tag "plc-function": "f" gives a1, while "b" exists but is a
    // section, so the result is null.
    QCOMPARE(root.getPFunc("f"), a1);
    QVERIFY(!root.getPFunc("b"));
    // Compares the tag, not the "name" attribute.
    QCOMPARE(root.findByName("value"), b1);
    QCOMPARE(root.findByName("section"), a);

    QList<KXmlItem *> found;
    root.findAttr2(&found, "kind", "x", "group", "1");
    // Both pairs must match. Item b has kind x but group 2 and is left out, yet its child b1 is
    // still found, so a mismatch does not end the descent.
    QCOMPARE(found, (QList<KXmlItem *>{a, a1, b1}));
    found.clear();
    root.find2p_all("p2", &found);
    QCOMPARE(found, (QList<KXmlItem *>{a1, b}));
    found.clear();
    root.find2p_all("none", &found);
    QVERIFY(found.isEmpty());

    QVector<KXmlItem *> list;
    root.buildList(&list);
    // The starting item itself is not listed, only its descendants in document order.
    QCOMPARE(list, (QVector<KXmlItem *>{a, a1, b, b1, c, c1}));
}

// The index is the position among the children of the match's direct parent, not a running count
// over the tree: "inner1" gives 1 although more items precede it.
void TstKXmlItem::findIdGivesPositionInParent()
{
    KXmlItem root(KXmlItem::cfg_doublespinbox);
    addChild(&root, "value", {"name=first"});
    KXmlItem *second = addChild(&root, "section", {"name=second"});
    addChild(second, "value", {"name=inner0"});
    KXmlItem *inner1 = addChild(second, "value", {"name=inner1"});
    KXmlItem *third = addChild(&root, "value", {"name=third"});

    int index = -1;
    QCOMPARE(root.find_id("third", index), third);
    QCOMPARE(index, 2);
    index = -1;
    QCOMPARE(root.find_id("inner1", index), inner1);
    QCOMPARE(index, 1);
    index = 7;
    // A match on the starting item itself leaves the index alone, as does a failed search. Callers
    // must therefore set it beforehand and cannot take it as a sign of success.
    QCOMPARE(second->find_id("second", index), second);
    QCOMPARE(index, 7);
    index = 7;
    QVERIFY(!root.find_id("missing", index));
    QCOMPARE(index, 7);
}

// Compares the whole output with a stored file, so any intended change in number format, escaping
// or layout needs that file changed too.
void TstKXmlItem::writeXmlFixture()
{
    KXmlItem root(KXmlItem::cfg_doublespinbox);
    root.Tag = "zelcnc-config";
    setItemAttributes(root, {"version=1.0"});
    KXmlItem *a = addChild(&root, "value", {"name=a"});
    a->Value = 0.1;
    a->Text = "stale";
    KXmlItem *b = addChild(&root, "value", {"name=b"});
    b->Value = 3;
    b->TextValue = "abc";
    // Many digits here and an exponent in the next value put the number formatting to the test.
    addChild(&root, "value", {"name=c"})->Value = 35.76729767711003;
    addChild(&root, "value", {"name=d"})->Value = 8.1e-05;
    addChild(&root, "value", {"name=zero"});
    // Quotes and "&" in an attribute and "<" in the content check the escaping in both places.
    KXmlItem *e = addChild(&root, "text-value", {"name=e", "note=say \"hi\" & go"});
    e->Text = "a < b & c";
    KXmlItem *f = addChild(&root, "value", {"name=f", "included123=yes"});
    f->Value = 5;
    f->TextValue = "kept out";
    KXmlItem *section = addChild(&root, "section", {"name=s"});
    section->Text = "never written";
    section->TextValue = "never written";
    addChild(section, "value", {"name=g"})->Value = -2.5;
    KXmlItem *h = addChild(&root, "item", {"name=h"});
    h->Text = "read content";

    QByteArray out;
    QXmlStreamWriter writer(&out);
    // The layout is part of the comparison, so indentation and the document start and end must
    // match the stored file.
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    writer.writeStartDocument();
    root.writeXml(writer);
    writer.writeEndDocument();

    QFile expected(QStringLiteral(ZEL_TEST_DATA "/kxmlitem-write.xml"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(out), QString::fromUtf8(expected.readAll()));
    // Writing changes the item: the Text of a value is replaced by the text made from Value, here
    // "stale" by "0.1". writeXml() is thus not a read-only operation.
    QCOMPARE(a->Text, QString("0.1"));
}

// Attributes taken from a reader keep their names, values and order, hold nothing of the
// reader's buffer (a namespaced one stays as read), and with one set for the load share equal
// texts but an item's name.
void TstKXmlItem::readerAttributesAreKeptOnTheirOwn()
{
    QXmlStreamReader reader(QStringLiteral(
        "<r><gitem name=\"a\" type=\"button\" x:skin=\"go\" xmlns:x=\"urn:x\"/>"
        "<gitem name=\"a\" type=\"button\"/></r>"));
    reader.readNextStartElement();
    QSet<QString> texts;
    KXmlItem first, second;
    reader.readNextStartElement();
    first.setAttributes(reader.attributes(), &texts);
    // Moves past the end tag of the first element. Without it, readNextStartElement() would stop
    // at that end tag and return false instead of going on to the sibling.
    reader.skipCurrentElement();
    reader.readNextStartElement();
    second.setAttributes(reader.attributes(), &texts);
    // Name, type and x:skin; the reader reports the xmlns declaration separately, so it does not
    // count as an attribute.
    QCOMPARE(first.Attributes.size(), 3);
    QCOMPARE(first.attributeNameByNumber(0), QStringLiteral("name"));
    QCOMPARE(first.attributeValueByNumber(1), QStringLiteral("button"));
    QCOMPARE(first.Attributes.at(2).namespaceUri().toString(), QStringLiteral("urn:x"));
    QCOMPARE(first.Attributes.at(2).name().toString(), QStringLiteral("skin"));
    QCOMPARE(first.attribute(QStringLiteral("x:skin")), QStringLiteral("go"));
    // Leaves out the third attribute, which has a namespace and so stays as read.
    for (const QXmlStreamAttribute &a : first.Attributes.mid(0, 2)) {
        // Start 0 and equal length mean that the reference covers its entire string. A slice of a
        // larger buffer would keep that whole buffer in memory for as long as the item lives.
        QCOMPARE(a.value().position(), 0);
        QCOMPARE(a.value().string()->size(), a.value().size());
    }
    // Compares the addresses of the character data, as equal texts in separate memory would pass a
    // normal comparison.
    const auto sameText = [](const QStringRef &a, const QStringRef &b) {
        return a.string()->constData() == b.string()->constData();
    };
    QVERIFY(sameText(first.Attributes.at(1).value(), second.Attributes.at(1).value()));
    QVERIFY(sameText(first.Attributes.at(0).qualifiedName(),
                     second.Attributes.at(0).qualifiedName()));
    // Both items are named "a", yet the value of "name" is not shared, unlike "button" and the
    // attribute names above.
    QVERIFY(!sameText(first.Attributes.at(0).value(), second.Attributes.at(0).value()));
}

ZEL_TEST(TstKXmlItem)
#include "tst_kxmlitem.moc"
