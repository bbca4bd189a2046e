// The on-screen keyboard dialog in its three forms: keys and their pictures, the sizes of the
// full, numeric and compact forms, typing with the replace rule, the editing slots, Return with
// and without accepting, the MDI history, the ends of the dialog on the modal stack.
#include <core/qcmdrec.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <screen/kqwertydialog.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgpixmapcache.h>
#include <screen/slabel.h>
#include <screen/zelscreenengine.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace
{

// The core object with its direct runs recorded, not run; or, with `parse` set, parsed as the
// machine does and handed to no interpreter.
class RunsCore : public ZelCNC
{
public:
    // The lines are copied before the base class gets the pointer, so the record holds what the
    // dialog sent even if parsing changes the list. Without `parse` the run reports success and
    // goes no further.
    bool directRun(QStringList *lines) override
    {
        runs << *lines;
        return parse ? ZelCNC::directRun(lines) : true;
    }
    // One entry per call, each with all the lines of that call.
    QList<QStringList> runs;
    bool parse = false;
    // Counts how often parsing led to records for the interpreter; a line that only assigns
    // variables leaves it as it was.
    int handedOver = 0;

protected:
    // The override takes over both the vector and the records in it, so it has to delete the
    // records first and then the vector.
    void passToInterpreter(QVector<QCmdRec *> *records, int) override
    {
        ++handedOver;
        qDeleteAll(*records);
        delete records;
    }
};

} // namespace

// Each test gets a fresh core and screen engine from init, and cleanup takes them down again. The
// dialogs find both without being handed them, so a dialog has to be built after init and be gone
// before cleanup resets the core. Forms are given by number throughout: 0 is the full keyboard, 1
// the numeric pad, 2 the input line alone.
class TstKQwertyDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keys_data();
    void keys();
    void keyPictures_data();
    void keyPictures();
    void specialPictures();
    void fullKeyboardSizes();
    void numericPadSizes();
    void compactForm();
    void inputLineAlone();
    void typing_data();
    void typing();
    void unknownButton();
    void physicalKeys_data();
    void physicalKeys();
    void returnRunsTheLine();
    void returnedAssignmentsTakeEffect();
    void history_data();
    void history();
    void escapeAndOk();
    void onTheModalStack();

private:
    std::unique_ptr<RunsCore> m_cnc;
    std::unique_ptr<ZelScreenEngine> m_screens;
    // The neighbours that were set before the test, put back by cleanup.
    ZelGuiNeighbours m_previous;
};

// Registers the resource collection by hand, since a linker may drop the automatic registration
// when resources come from a static library. The macro must be used outside any namespace.
void TstKQwertyDialog::initTestCase()
{
    Q_INIT_RESOURCE(zelcnc);
}

// The screen engine comes first because the neighbours point to it, and the core is created once
// the neighbours are in place. cleanup undoes this in the opposite order.
void TstKQwertyDialog::init()
{
    m_screens = std::make_unique<ZelScreenEngine>();
    m_previous = setZelGuiNeighbours({nullptr, m_screens.get(), m_screens.get(), m_screens.get()});
    m_cnc = std::make_unique<RunsCore>();
}

void TstKQwertyDialog::cleanup()
{
    // Dialogs that were closed wait for their deferred deletion, which is carried out here before
    // the core and the screens go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Catches dialogs still alive, as after a failed check that left the test early.
    // topLevelWidgets returns a list of its own, so deleting widgets does not disturb the loop.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<KQwertyDialog *>(w))
            delete w;
    m_cnc.reset();
    setZelGuiNeighbours(m_previous);
    m_screens.reset();
    // The history is a global shared by all dialogs; lines left in it would show up in the next
    // test.
    MDIhistory.clear();
}

// The characters stand in button order, row after row. On the full keyboard the rows start at 0
// (the 1), 13 (Q), 25 (A) and 37 (Z), which the size test relies on; on the pad, 0 is button 12
// and the dot is 13.
void TstKQwertyDialog::keys_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("specials");
    QTest::newRow("full keyboard")
        << 0 << "1234567890-+\\QWERTYUIOP[]ASDFGHJKL;#*ZXCVBNM,./"
        << QStringList{"backspace", "clear", "ok", "close", "left", "right", "space"};
    QTest::newRow("numeric pad") << 1 << "789C456+123-0." << QStringList{"ok", "close"};
    QTest::newRow("input line") << 2 << "" << QStringList{};
}

// Compares the key table with the buttons really built. Special buttons that a form lacks are
// null, and the list of those present is gathered in the same order as in the data rows, because
// the comparison depends on order.
void TstKQwertyDialog::keys()
{
    QFETCH(int, form);
    QFETCH(QString, keys);
    QFETCH(QStringList, specials);
    KQwertyDialog dialog(nullptr, nullptr, form, false);
    QCOMPARE(KQwertyDialog::keyRows(form).join(QString()), keys);
    QCOMPARE(dialog.keyCount(), keys.size());
    // 13 + 12 + 12 + 10 keys make 47; the pad has 4 + 4 + 4 + 2 = 14.
    QCOMPARE(keys.size(), form == 0 ? 47 : form == 1 ? 14 : 0);
    QStringList present;
    const QList<QPair<QString, KSvgButton *>> named{{"backspace", dialog.backspaceButton()},
                                                    {"clear", dialog.clearButton()},
                                                    {"ok", dialog.okButton()},
                                                    {"close", dialog.closeButton()},
                                                    {"left", dialog.leftButton()},
                                                    {"right", dialog.rightButton()},
                                                    {"space", dialog.spaceButton()}};
    for (const auto &b : named)
        if (b.second)
            present << b.first;
    QCOMPARE(present, specials);
    QCOMPARE(bool(dialog.indent(0)), form == 0);
    QCOMPARE(bool(dialog.findChild<SLabel *>()), form != 2);
    for (int i = 0; i < dialog.keyCount(); ++i) {
        // A key that took the focus on a click would pull it away from the input line.
        QCOMPARE(dialog.keyButton(i)->focusPolicy(), Qt::NoFocus);
        QVERIFY(!dialog.keyButton(i)->isHidden());
    }
    // The index one past the last key gives null, which for the input line alone is index 0.
    QVERIFY(!dialog.keyButton(keys.size()));
    QCOMPARE(dialog.text(), QString());
    QVERIFY(!dialog.replacePending());
    QVERIFY(dialog.enterAccepts);
}

// Letters and digits appear in the picture's name as they are; signs are spelled out and lie in
// the extra folder, so '-' becomes alphabet-minus.
void TstKQwertyDialog::keyPictures_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<QString>("image");
    QTest::newRow("Q") << 0 << QChar('Q') << "alphabet/alphabet-Q";
    QTest::newRow("7") << 1 << QChar('7') << "alphabet/alphabet-7";
    QTest::newRow("C of the pad") << 1 << QChar('C') << "alphabet/alphabet-C";
    QTest::newRow("minus") << 0 << QChar('-') << "alphabet/extra/alphabet-minus";
    QTest::newRow("plus") << 1 << QChar('+') << "alphabet/extra/alphabet-plus";
    QTest::newRow("slash") << 0 << QChar('/') << "alphabet/extra/alphabet-slash";
    QTest::newRow("backslash") << 0 << QChar('\\') << "alphabet/extra/alphabet-backslash";
    QTest::newRow("dot") << 1 << QChar('.') << "alphabet/extra/alphabet-dot";
    QTest::newRow("comma") << 0 << QChar(',') << "alphabet/extra/alphabet-comma";
    QTest::newRow("semicolon") << 0 << QChar(';') << "alphabet/extra/alphabet-semicolon";
    QTest::newRow("right bracket") << 0 << QChar(']') << "alphabet/extra/alphabet-right-bracket";
    QTest::newRow("left bracket") << 0 << QChar('[') << "alphabet/extra/alphabet-left-bracket";
    QTest::newRow("number sign") << 0 << QChar('#') << "alphabet/extra/alphabet-number-sign";
    QTest::newRow("asterisk") << 0 << QChar('*') << "alphabet/extra/alphabet-asterisk";
}

void TstKQwertyDialog::keyPictures()
{
    QFETCH(int, form);
    QFETCH(QChar, key);
    QFETCH(QString, image);
    KQwertyDialog dialog(nullptr, nullptr, form, false);
    // The position in the joined rows is the button number. Each character occurs once in a form,
    // so the first match is the right one: Q gives 13, and 7 on the pad gives 0.
    KSvgButton *b = dialog.keyButton(KQwertyDialog::keyRows(form).join(QString()).indexOf(key));
    QVERIFY(b);
    QCOMPARE(b->getSkin(), image);
    // The built-in drawings have a pressed picture of their own.
    const QString base = ":/art/buttons-no-theme/" + image;
    QCOMPARE(b->normalPicture()->skinName(), base + ".svg");
    QCOMPARE(b->pressedPicture()->imageName(), base + "-active.svg");
    QVERIFY(b->normalPicture()->isValid());
}

// The special keys keep their pictures in the same folder as the signs. They differ in where the
// pressed picture comes from, so they are checked in two groups.
void TstKQwertyDialog::specialPictures()
{
    KQwertyDialog dialog(nullptr, nullptr, 0, false);
    const QString base = QStringLiteral(":/art/buttons-no-theme/alphabet/extra/alphabet-");
    const QList<QPair<KSvgButton *, QString>> built{{dialog.backspaceButton(), "backspace"},
                                                    {dialog.clearButton(), "clear"},
                                                    {dialog.spaceButton(), "space"},
                                                    {dialog.leftButton(), "left"},
                                                    {dialog.rightButton(), "right"}};
    for (const auto &b : built) {
        QCOMPARE(b.first->normalPicture()->skinName(), base + b.second + ".svg");
        QCOMPARE(b.first->pressedPicture()->imageName(), base + b.second + "-active.svg");
    }
    // Close and OK look for their pressed pictures on disk, below the working folder, where
    // the test has none: one picture for both states.
    for (const auto &b : {qMakePair(dialog.closeButton(), QStringLiteral("close")),
                          qMakePair(dialog.okButton(), QStringLiteral("ok"))}) {
        QCOMPARE(b.first->normalPicture()->skinName(), base + b.second + ".svg");
        QCOMPARE(b.first->pressedPicture()->imageName(), base + b.second + ".svg");
    }
}

// The dialog is shown first because its sizes and positions are read back from the laid-out
// window. A key is 58 px square, and the wider buttons are multiples of that: clear is 1.5 keys
// (87), the space bar 10 keys (580).
void TstKQwertyDialog::fullKeyboardSizes()
{
    KQwertyDialog dialog(nullptr, nullptr, 0, false);
    dialog.show();
    QCOMPARE(dialog.size(), QSize(850, 440));
    for (int i = 0; i < dialog.keyCount(); ++i)
        QCOMPARE(dialog.keyButton(i)->size(), QSize(58, 58));
    for (KSvgButton *b : {dialog.backspaceButton(), dialog.okButton(), dialog.closeButton(),
                          dialog.leftButton(), dialog.rightButton()})
        QCOMPARE(b->size(), QSize(58, 58));
    QCOMPARE(dialog.clearButton()->size(), QSize(87, 58));
    QCOMPARE(dialog.spaceButton()->size(), QSize(580, 58));
    QCOMPARE(dialog.indent(0)->size(), QSize(30, 58));
    QCOMPARE(dialog.indent(1)->size(), QSize(45, 58));
    QCOMPARE(dialog.indent(2)->size(), QSize(66, 58));
    // Each row starts at the same edge, shifted by its indent; the keys touch (once the
    // layout has taken the new sizes).
    const int left = dialog.keyButton(0)->x();
    // Waits until the layout has settled. The position checks after it do not wait, so this one
    // has to stay in front of them.
    QTRY_COMPARE(dialog.keyButton(1)->x(), left + 58);
    QCOMPARE(dialog.keyButton(13)->x(), left + 30);
    QCOMPARE(dialog.keyButton(25)->x(), left + 45);
    QCOMPARE(dialog.keyButton(37)->x(), left + 66);
    // Backspace follows the 13 keys of the first row, which is 754 px from the left edge.
    QCOMPARE(dialog.backspaceButton()->x(), left + 13 * 58);
    QCOMPARE(dialog.closeButton()->x(), left);
    QCOMPARE(dialog.spaceButton()->x(), left + 58);
    // The second row lies at least one full key height, 58 px, below the first.
    QVERIFY(dialog.keyButton(13)->y() > dialog.keyButton(0)->y() + 57);
    QCOMPARE(dialog.inputLine()->height(), 40);
    QCOMPARE(dialog.palette().color(QPalette::Window), QColor(240, 240, 220));
    QVERIFY(dialog.centring());
    QVERIFY(!dialog.frame);
}

// Four keys of 85 px take 340 of the 350 px in a row.
void TstKQwertyDialog::numericPadSizes()
{
    KQwertyDialog dialog(nullptr, nullptr, 1, false);
    dialog.show();
    QCOMPARE(dialog.size(), QSize(350, 440));
    for (int i = 0; i < dialog.keyCount(); ++i)
        QCOMPARE(dialog.keyButton(i)->size(), QSize(85, 85));
    QCOMPARE(dialog.okButton()->size(), QSize(85, 85));
    QCOMPARE(dialog.closeButton()->size(), QSize(85, 85));
    // Close, 0, "." and OK share the last row.
    QCOMPARE(dialog.closeButton()->y(), dialog.keyButton(12)->y());
    QCOMPARE(dialog.okButton()->y(), dialog.keyButton(12)->y());
    QVERIFY(dialog.closeButton()->x() < dialog.keyButton(12)->x());
    QVERIFY(dialog.okButton()->x() > dialog.keyButton(13)->x());
}

// showKeys switches between the two forms, and fullFormNext tells what the next call will bring.
// It is false while the full form is up and true in the compact form, where the window shrinks to
// 350 by 80 and the buttons are hidden but not deleted.
void TstKQwertyDialog::compactForm()
{
    KQwertyDialog dialog(nullptr, nullptr, 0, false);
    dialog.show();
    QVERIFY(!dialog.fullFormNext());
    dialog.showKeys();
    QCOMPARE(dialog.size(), QSize(350, 80));
    QVERIFY(dialog.fullFormNext());
    for (int i = 0; i < dialog.keyCount(); ++i)
        QVERIFY(dialog.keyButton(i)->isHidden());
    QVERIFY(dialog.okButton()->isHidden());
    QVERIFY(dialog.spaceButton()->isHidden());
    dialog.showKeys();
    QCOMPARE(dialog.size(), QSize(850, 440));
    QVERIFY(!dialog.keyButton(0)->isHidden());
    QVERIFY(!dialog.spaceButton()->isHidden());
}

// Form 2 has no message label, so setMessage has no effect there and message() stays empty.
void TstKQwertyDialog::inputLineAlone()
{
    KQwertyDialog dialog(nullptr, nullptr, 2, false);
    dialog.show();
    QCOMPARE(dialog.keyCount(), 0);
    QVERIFY(!dialog.okButton());
    QVERIFY(!dialog.findChild<SLabel *>());
    QVERIFY(!dialog.findChild<KSvgButton *>());
    dialog.setMessage(QStringLiteral("MDI"));
    QCOMPARE(dialog.message(), QString());
    QCOMPARE(dialog.inputLine()->height(), 40);
    QCOMPARE(dialog.inputLine()->font().family(), QStringLiteral("Titillium Web"));
    QCOMPARE(dialog.inputLine()->font().pointSize(), 18);
    QCOMPARE(dialog.inputLine()->font().weight(), 75);

    // The message line of the other forms: shown while not empty, 60 px high.
    KQwertyDialog pad(nullptr, nullptr, 1, false);
    // A child counts as visible only while its window is shown, so the pad has to be up before the
    // label is checked.
    pad.show();
    pad.setMessage(QStringLiteral("Feed rate"));
    auto *line = pad.findChild<SLabel *>();
    QCOMPARE(pad.message(), QStringLiteral("Feed rate"));
    QVERIFY(line->isVisible());
    QCOMPARE(line->height(), 60);
    pad.setMessage(QString());
    QVERIFY(line->isHidden());
}

void TstKQwertyDialog::typing_data()
{
    // Steps: a key's character presses that key; "<" ">" the cursor slots, "_" the space bar,
    // "!" backspace, "~" clear.
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("text");
    // The initial text is selected and waits to be replaced, so the first key takes its place
    // instead of being added to it.
    QTest::newRow("7 replaces 12.5") << 1 << "12.5"
                                     << "7"
                                     << "7";
    // C has two effects: with the replace pending it empties the line, and after typing it removes
    // one character, as the next row shows with 123 becoming 12.
    QTest::newRow("C clears 12.5") << 1 << "12.5"
                                   << "C"
                                   << "";
    QTest::newRow("C after 123") << 1 << QString() << "123C"
                                 << "12";
    QTest::newRow("C on an empty line") << 1 << QString() << "C"
                                        << "";
    QTest::newRow("numbers") << 1 << QString() << "-0.5"
                             << "-0.5";
    // Moving the cursor does not use up the pending replace, so the 7 still replaces the whole
    // 12.5.
    QTest::newRow("left keeps replace") << 0 << "12.5"
                                        << "<7"
                                        << "7";
    QTest::newRow("right keeps replace") << 0 << "12.5"
                                         << ">G"
                                         << "G";
    // Once something has been typed, left moves the cursor for real: from the end of G1 to before
    // the 1, where the X goes in.
    QTest::newRow("left then type") << 0 << QString() << "G1<X"
                                    << "GX1";
    QTest::newRow("space bar") << 0 << QString() << "G0_X1"
                               << "G0 X1";
    QTest::newRow("space bar replaces") << 0 << "12.5"
                                        << "_"
                                        << " ";
    // Backspace clears the whole line while the replace is pending, and takes a single character
    // otherwise.
    QTest::newRow("backspace clears 12.5") << 0 << "12.5"
                                           << "!"
                                           << "";
    QTest::newRow("backspace") << 0 << QString() << "M30!"
                               << "M3";
    QTest::newRow("clear") << 0 << QString() << "M30~X"
                           << "X";
    QTest::newRow("signs") << 0 << QString() << "#*[];,./\\+-"
                           << "#*[];,./\\+-";
}

// A null `initial` means that no text is handed to the dialog at all, and only then is no replace
// pending. The step signs are not characters of any key, so they cannot be mistaken for a key
// press.
void TstKQwertyDialog::typing()
{
    QFETCH(int, form);
    QFETCH(QString, initial);
    QFETCH(QString, steps);
    QFETCH(QString, text);
    KQwertyDialog dialog(nullptr, initial.isNull() ? nullptr : &initial, form, false);
    QCOMPARE(dialog.replacePending(), !initial.isNull());
    // The whole initial text is selected, which shows the operator what the next key will replace.
    if (!initial.isNull())
        QCOMPARE(dialog.inputLine()->selectedText(), initial);
    const QString keys = KQwertyDialog::keyRows(form).join(QString());
    for (const QChar c : steps) {
        if (c == '<')
            dialog.slotLeft();
        else if (c == '>')
            dialog.slotRight();
        else if (c == '_')
            dialog.spaceButton()->click();
        else if (c == '!')
            dialog.backspaceButton()->click();
        else if (c == '~')
            dialog.clearButton()->click();
        else
            dialog.keyButton(keys.indexOf(c))->click();
    }
    QCOMPARE(dialog.text(), text);
    // Each row ends with a step that edits the line, and any such step ends the replace.
    QVERIFY(!dialog.replacePending() || steps.isEmpty());
}

// A number without a button is logged and otherwise ignored, in every form: the text stays and the
// replace remains pending.
void TstKQwertyDialog::unknownButton()
{
    const QString initial = QStringLiteral("12.5");
    for (int form : {0, 1, 2}) {
        KQwertyDialog dialog(nullptr, &initial, form, false);
        LogCapture log;
        dialog.buttonPressed(99);
        QVERIFY(log.contains("KQwertyDialog::buttonPressed: Unknown button number: 99"));
        QCOMPARE(dialog.text(), initial);
        QVERIFY(dialog.replacePending());
        dialog.buttonPressed(-1);
        QCOMPARE(dialog.text(), initial);
    }
}

void TstKQwertyDialog::physicalKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    // The key goes in at the cursor, here position 0, and not over the whole text: G before 12.5
    // gives G12.5.
    QTest::newRow("letter") << int(Qt::Key_G) << "G12.5";
    QTest::newRow("digit") << int(Qt::Key_7) << "712.5";
    QTest::newRow("space") << int(Qt::Key_Space) << " 12.5";
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << "12.";
    // Delete removes the character before the cursor, as backspace does: with the cursor at the
    // end, 12.5 becomes 12. for both.
    QTest::newRow("delete") << int(Qt::Key_Delete) << "12.";
    QTest::newRow("tab") << int(Qt::Key_Tab) << "12.5";
    // Keys without an edit of their own are still accepted and still end the pending replace,
    // though the text does not change.
    QTest::newRow("home") << int(Qt::Key_Home) << "12.5";
    QTest::newRow("function key") << int(Qt::Key_F5) << "12.5";
}

// The events carry a key code but no text, so the dialog has to work out the character from the
// code. They are sent to the dialog itself, not to its input line.
void TstKQwertyDialog::physicalKeys()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    const QString initial = QStringLiteral("12.5");
    KQwertyDialog dialog(nullptr, &initial, 0, false);
    // A hidden dialog takes no keys.
    QKeyEvent early(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &early);
    // Key events start out accepted, so false here means that the dialog turned the key down.
    QVERIFY(!early.isAccepted());
    QVERIFY(dialog.replacePending());
    dialog.show();
    // The key reaches the dialog itself with the cursor where a click left it.
    dialog.inputLine()->setCursorPosition(key == Qt::Key_Backspace || key == Qt::Key_Delete ? 4
                                                                                            : 0);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &press);
    QVERIFY(press.isAccepted());
    // Tab moves the focus before any key handling of the dialog.
    QCOMPARE(dialog.replacePending(), key == Qt::Key_Tab);
    QCOMPARE(dialog.text(), text);
    QVERIFY(dialog.isVisible());
}

// With enterAccepts off, Return runs the line and leaves the dialog open and empty for the next
// one. Return on an empty line runs nothing.
void TstKQwertyDialog::returnRunsTheLine()
{
    KQwertyDialog dialog(nullptr, nullptr, 2, false);
    dialog.enterAccepts = false;
    QSignalSpy typed(&dialog, &KQwertyDialog::textChanged);
    dialog.show();
    QTest::keyClick(dialog.inputLine(), Qt::Key_Return);
    QVERIFY(m_cnc->runs.isEmpty());
    QTest::keyClicks(dialog.inputLine(), "G0 X1");
    QTest::keyClick(dialog.inputLine(), Qt::Key_Return);
    QCOMPARE(m_cnc->runs, QList<QStringList>{QStringList{"G0 X1"}});
    QCOMPARE(dialog.text(), QString());
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
    // Despite its name, textChanged does not follow the typing; the line was edited and run
    // without a single signal.
    QCOMPARE(typed.count(), 0);
    QTest::keyClicks(dialog.inputLine(), "M3");
    // The Enter key of the number block works like Return. The line was cleared by the first run,
    // so M3 is sent alone.
    QTest::keyClick(dialog.inputLine(), Qt::Key_Enter);
    QCOMPARE(m_cnc->runs.size(), 2);
    QCOMPARE(m_cnc->runs.last(), QStringList{"M3"});
    // The line does not go into the history here.
    QVERIFY(MDIhistory.isEmpty());
}

// A line typed into the MDI entry is the operator's: what it assigns is the machine's variable
// from then on, as over the command server.
void TstKQwertyDialog::returnedAssignmentsTakeEffect()
{
    // The lines now go through the real parser, which is what carries out the assignments; only
    // the interpreter behind it is replaced.
    m_cnc->parse = true;
    m_cnc->setNotConfigured(false);
    KQwertyDialog dialog(nullptr, nullptr, 2, false);
    dialog.enterAccepts = false;
    dialog.show();
    QTest::keyClicks(dialog.inputLine(), "#7000=2");
    QTest::keyClick(dialog.inputLine(), Qt::Key_Return);
    QCOMPARE(m_cnc->getFVariable(7000), 2.0);
    // A line that only assigns leaves nothing for the interpreter.
    QCOMPARE(m_cnc->handedOver, 0);
    QTest::keyClicks(dialog.inputLine(), "#7001=5 G0 Y1");
    QTest::keyClick(dialog.inputLine(), Qt::Key_Return);
    QCOMPARE(m_cnc->getFVariable(7001), 5.0);
    // The assignment takes effect and the move in the same line is handed over, in one call.
    QCOMPARE(m_cnc->handedOver, 1);
    // A number sign without its number is named to the operator, and runs nothing.
    m_cnc->setWorkStatus(0);
    // Created only now, so that it holds the message of the faulty line and nothing from the runs
    // before.
    MessageCollector messages;
    QTest::keyClicks(dialog.inputLine(), "G0 X#");
    QTest::keyClick(dialog.inputLine(), Qt::Key_Return);
    QCOMPARE(messages.texts(), QStringList{"Cannot run the lines: Address X has no value"});
    QCOMPARE(m_cnc->handedOver, 1);
}

// The position starts at the first line and moves before a line is shown, wrapping at both ends.
// With A, B, C the first down goes from 0 to 1 and shows B, the first up goes from 0 round to 2
// and shows C, and down from there comes back to A.
void TstKQwertyDialog::history_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QStringList>("shown");
    const QStringList abc{"A", "B", "C"};
    const int up = Qt::Key_Up;
    const int down = Qt::Key_Down;
    QTest::newRow("up, up") << abc << QList<int>{up, up} << QStringList{"C", "B"};
    QTest::newRow("first down") << abc << QList<int>{down} << QStringList{"B"};
    QTest::newRow("down from C") << abc << QList<int>{up, down} << QStringList{"C", "A"};
    QTest::newRow("round") << abc << QList<int>{down, down, down} << QStringList{"B", "C", "A"};
    QTest::newRow("one line") << QStringList{"G0"} << QList<int>{down, up}
                              << QStringList{"G0", "G0"};
    // With no history the keys leave the typed text alone.
    QTest::newRow("empty") << QStringList{} << QList<int>{up, down}
                           << QStringList{"typed", "typed"};
}

void TstKQwertyDialog::history()
{
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, shown);
    MDIhistory = lines;
    KQwertyDialog dialog(nullptr, nullptr, 2, false);
    dialog.show();
    // Text that history lines must overwrite, and that must stay when there are none.
    QTest::keyClicks(dialog.inputLine(), "typed");
    QStringList seen;
    for (int key : keys) {
        QTest::keyClick(dialog.inputLine(), Qt::Key(key));
        seen << dialog.text();
    }
    QCOMPARE(seen, shown);
}

// The dialogs are created on the heap because they delete themselves after closing. The QPointer
// turns null when that has happened, which is how the test sees it.
void TstKQwertyDialog::escapeAndOk()
{
    // Escape: closed and rejected, no text.
    QPointer<KQwertyDialog> dialog = new KQwertyDialog(nullptr, nullptr, 1, false);
    QSignalSpy typed(dialog.data(), &KQwertyDialog::textChanged);
    QSignalSpy closed(dialog.data(), &KQwertyDialog::closed);
    QSignalSpy rejected(dialog.data(), &KQwertyDialog::rejected);
    dialog->show();
    QTest::keyClicks(dialog->inputLine(), "5");
    QTest::keyClick(dialog->inputLine(), Qt::Key_Escape);
    QCOMPARE(typed.count(), 0);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(rejected.count(), 1);
    // The deletion is deferred, so the check keeps the event loop running until the dialog is
    // gone.
    QTRY_VERIFY(!dialog);

    // OK released: textChanged once, between acceptedFirst and accepted.
    dialog = new KQwertyDialog(nullptr, nullptr, 1, false);
    QStringList order;
    connect(dialog.data(), &KQwertyDialog::acceptedFirst, this, [&] { order << "first"; });
    connect(dialog.data(), &KQwertyDialog::textChanged, this,
            [&](const QString &line) { order << "text " + line; });
    connect(dialog.data(), &KQwertyDialog::accepted, this, [&] { order << "accepted"; });
    dialog->show();
    // Button 0 of the pad is the 7, the text expected in the signal.
    dialog->keyButton(0)->click();
    // Press and release are sent apart to show that nothing is accepted until the button is let
    // go.
    QTest::mousePress(dialog->okButton(), Qt::LeftButton);
    QVERIFY(order.isEmpty());
    QTest::mouseRelease(dialog->okButton(), Qt::LeftButton);
    QCOMPARE(order, (QStringList{"first", "text 7", "accepted"}));
    // The dialog is hidden as soon as OK is released; its deletion follows later.
    QVERIFY(dialog->isHidden());
    QTRY_VERIFY(!dialog);

    // Close released rejects.
    dialog = new KQwertyDialog(nullptr, nullptr, 0, false);
    QSignalSpy closedToo(dialog.data(), &KQwertyDialog::closed);
    dialog->show();
    dialog->closeButton()->click();
    QCOMPARE(closedToo.count(), 1);
    QTRY_VERIFY(!dialog);
}

// A dialog joins the modal stack in its constructor, before it is shown, and that alone makes the
// screen engine report an open keyboard.
void TstKQwertyDialog::onTheModalStack()
{
    QPointer<KQwertyDialog> dialog = new KQwertyDialog(nullptr, nullptr, 1, false);
    QCOMPARE(m_cnc->modalPopups, QList<KWidget *>{dialog.data()});
    QVERIFY(m_screens->keyboardOpen());
    // A second popup opens 3 px further per popup on the stack.
    QWidget anchor;
    anchor.setGeometry(0, 0, 1000, 800);
    // With this one there are two popups on the stack, which makes the shift 2 * 3 = 6 px.
    auto *second = new KQwertyDialog(&anchor, nullptr, 1, false);
    second->setCentring(false);
    second->showKeys();
    second->showKeys();
    // The middle of the anchor is (500, 400), and 175 and 220 are half of the pad's 350 by 440.
    // The pad is thus centred on the anchor and then shifted, which gives (331, 186).
    QCOMPARE(second->pos(), QPoint(500 - 175 + 6, 400 - 220 + 6));
    second->showKeys();
    // The next switch puts the top left corner itself at the anchor's middle, plus the same 6 px.
    QCOMPARE(second->pos(), QPoint(500 + 6, 400 + 6));
    second->reject();
    dialog->reject();
    QTRY_VERIFY(!dialog);
    // The popups leave the stack some time after reject, so the test waits for both before it asks
    // whether the keyboard is still open.
    QTRY_VERIFY(m_cnc->modalPopups.isEmpty());
    QVERIFY(!m_screens->keyboardOpen());
}

ZEL_TEST(TstKQwertyDialog)
#include "tst_kqwertydialog.moc"
