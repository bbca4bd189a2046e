// The core object's end of accepted and rejected popups (the MDI entry, the radio box), the
// number pad and what its value does, the confirmations, the floating keyboard and the work
// view's input box, on the screen engine with recording pages.
#include "screenpages.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/kqwertydialog.h>
#include <screen/kradiobox.h>
#include <screen/ksvgbutton.h>
#include <screen/kvirtualkeyboard.h>
#include <screen/messagelabel.h>
#include <support/itemattributes.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QPointer>
#include <QtTest>
#include <memory>

namespace
{

// The core object with the direct runs, the jog step, G-variable writes, tool-length changes
// and the play from the edge recorded, not carried out; the key actions for the modal popups
// recorded with their release flags.
class EntryCore : public ZelCNC
{
public:
    bool directRun(QStringList *lines) override
    {
        calls << "run " + lines->join(QLatin1Char('|'));
        return runSucceeds;
    }
    void setJogSize(double size) override { calls << QStringLiteral("jog %1").arg(size); }
    void setVariable(int index, double value) override
    {
        calls << QStringLiteral("var %1 %2").arg(index).arg(value);
    }
    void addToolLength2List(int mode, double delta) override
    {
        calls << QStringLiteral("tool %1 %2").arg(mode).arg(delta);
    }
    void playerPlayEdge() override { calls << QStringLiteral("playEdge"); }
    bool actionToModal(int action, bool released, bool reportOnly) override
    {
        modalActions << QStringLiteral("%1 %2 %3").arg(action).arg(released).arg(reportOnly);
        return false;
    }
    QStringList modalActions;
    bool runSucceeds = true;
    QStringList calls;
};

// An operate screen with an input box: a line edit that it forgets when told.
class InputBoxPage : public RecordingPage
{
public:
    void showInputBox(const QString &text) override { shown << text; }
    QLineEdit *inputBoxLine() const override { return box; }
    void forgetInputBox() override { box = nullptr; }
    QStringList shown;
    QLineEdit *box = nullptr;
};

// The keyboard dialogs on the core object's modal stack.
QList<KQwertyDialog *> keyboards(const ZelCNC &cnc)
{
    QList<KQwertyDialog *> found;
    for (KWidget *popup : cnc.modalPopups)
        if (auto *dialog = qobject_cast<KQwertyDialog *>(popup))
            found << dialog;
    return found;
}

// A popup of a class of its own, for the MDI mark on a popup that is no keyboard dialog.
class MarkedPopup : public KWidget
{
    Q_OBJECT
public:
    MarkedPopup() : KWidget(nullptr, true) { mdiMark = 1; }
};

} // namespace

class TstZelCNCEntry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keypadEntries_data();
    void keypadEntries();
    void keypadWithLines();
    void keypadRefusals();
    void acceptedMdiKeyboard();
    void mdiMarkOnAnotherPopup();
    void rejectedPopups();
    void radioBox();
    void confirmations();
    void floatingKeyboard();
    void workInputBox();
    void modalYesAndNo();

private:
    // The number pad's line set to `entry` and accepted.
    void typeAndAccept(KQwertyDialog *dialog, const QString &entry);
    QString informationText() const;

    std::unique_ptr<InstalledScreens> m_screens;
    std::unique_ptr<EntryCore> m_cnc;
    InputBoxPage m_work;
};

void TstZelCNCEntry::initTestCase()
{
    Q_INIT_RESOURCE(zelcnc);
}

void TstZelCNCEntry::init()
{
    m_screens = std::make_unique<InstalledScreens>();
    m_screens->engine.setWorkView(&m_work);
    m_cnc = std::make_unique<EntryCore>();
    m_cnc->setNotConfigured(false);
}

void TstZelCNCEntry::cleanup()
{
    for (KQwertyDialog *dialog : keyboards(*m_cnc))
        dialog->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_cnc.reset();
    m_screens.reset();
    MDIhistory.clear();
    m_work.box = nullptr;
    m_work.shown.clear();
}

void TstZelCNCEntry::typeAndAccept(KQwertyDialog *dialog, const QString &entry)
{
    dialog->inputLine()->setText(entry);
    dialog->accept();
}

QString TstZelCNCEntry::informationText() const
{
    const KMessageBoxContent &content = KMessageBox::Content_Ok;
    return content.currentBox && content.label ? content.label->text() : QString();
}

void TstZelCNCEntry::keypadEntries_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("template") << "direct-run:G0 X%v"
                              << " 12.5 " << "Run Code: G0 X%v" << QStringList{"run G0 X12.5"};
    QTest::newRow("two lines") << "direct-run:G0 X%v;G1 Y%v"
                               << "3" << "Run Code: G0 X%v;G1 Y%v"
                               << QStringList{"run G0 X3|G1 Y3"};
    QTest::newRow("cut at the colon") << "direct-run:G0 X%v:Y1"
                                      << " 12.5 " << "Run Code: G0 X%v:Y1"
                                      << QStringList{"run G0 X12.5"};
    QTest::newRow("jog step") << "cnc-gvariable-5522"
                              << "0.1" << "" << QStringList{"jog 0.1"};
    // setVariable, then the bound item's write (its variable with its effect, then the item).
    QTest::newRow("g-variable") << "cnc-gvariable-7000"
                                << "2.5" << "" << QStringList{"var 7000 2.5", "var 7000 2.5"};
    QTest::newRow("not a number") << "cnc-gvariable-7000"
                                  << "abc" << "" << QStringList{};
    QTest::newRow("nan") << "cnc-gvariable-7000"
                         << "nan"
                         << "" << QStringList{};
    QTest::newRow("inf") << "cnc-gvariable-7000"
                         << "inf"
                         << "" << QStringList{};
    // A template takes a number only: a second line or an M code runs nothing.
    QTest::newRow("template, a second line") << "direct-run:G0 X%v"
                                             << "5;M3"
                                             << "Run Code: G0 X%v" << QStringList{};
    QTest::newRow("template, an M code") << "direct-run:G0 X%v"
                                         << "M30"
                                         << "Run Code: G0 X%v" << QStringList{};
}

void TstZelCNCEntry::keypadEntries()
{
    QFETCH(QString, code);
    QFETCH(QString, entry);
    QFETCH(QString, message);
    QFETCH(QStringList, calls);
    KXmlItem *bound = m_cnc->addItem("cnc-gvariable-7000", 1.0);
    QVERIFY(bound);

    m_cnc->numpadBox(code);
    QCOMPARE(keyboards(*m_cnc).size(), 1);
    KQwertyDialog *pad = keyboards(*m_cnc).first();
    QCOMPARE(pad->form(), int(KQwertyDialog::NumericPad));
    QCOMPARE(pad->message(), message);
    typeAndAccept(pad, entry);
    QCOMPARE(m_cnc->calls, calls);
    QCOMPARE(bound->Value, calls.isEmpty() || calls.first() != "var 7000 2.5" ? 1.0 : 2.5);
    // The pending lines keep the template, or the variable's name.
    QCOMPARE(m_cnc->confirmedDirectRun.value(0),
             code.startsWith("direct-run:") ? code.section(':', 1, 1) : code);
    QTRY_VERIFY(keyboards(*m_cnc).isEmpty());
}

void TstZelCNCEntry::keypadWithLines()
{
    QString message = "Tool length";
    QStringList lines{"cnc-tool-length-add"};
    m_cnc->numpadBox(message, lines);
    KQwertyDialog *pad = keyboards(*m_cnc).value(0);
    QVERIFY(pad);
    QCOMPARE(pad->message(), message);
    // A second request while the pad is open opens nothing and keeps the pending lines.
    QStringList other{"direct-run", "G0 X%v"};
    m_cnc->numpadBox(message, other);
    m_cnc->numpadBox(QStringLiteral("direct-run:G1 X%v"));
    QCOMPARE(keyboards(*m_cnc).size(), 1);
    QCOMPARE(m_cnc->confirmedDirectRun, lines);
    typeAndAccept(pad, "25");
    QCOMPARE(m_cnc->calls, QStringList{"tool 2 25"});
    QTRY_VERIFY(keyboards(*m_cnc).isEmpty());

    // The item form takes the item's confirmation message; a value that is no number changes
    // nothing.
    KXmlItem item;
    item.Messages << "Add to every tool";
    m_cnc->numpadBox(&item, lines);
    pad = keyboards(*m_cnc).value(0);
    QVERIFY(pad);
    QCOMPARE(pad->message(), QString("Add to every tool"));
    LogCapture log;
    typeAndAccept(pad, "x");
    QCOMPARE(m_cnc->calls, QStringList{"tool 2 25"});
    QCOMPARE(log.count("::qwertyTextAccepted(QString line):"), 1);
}

void TstZelCNCEntry::keypadRefusals()
{
    // Any other action text opens nothing.
    m_cnc->numpadBox(QStringLiteral("abc"));
    QVERIFY(keyboards(*m_cnc).isEmpty());
    QVERIFY(m_cnc->confirmedDirectRun.isEmpty());

    // Without pending lines, or with an empty value, an information box tells why.
    m_cnc->qwertyTextAccepted("5");
    QCOMPARE(informationText(), QString("\nCannot run: Command is Empty."));
    m_cnc->confirmedDirectRun = QStringList{"direct-run", "G0 X%v"};
    m_cnc->qwertyTextAccepted("   ");
    QCOMPARE(informationText(), QString("\nCannot run: Parameter is Empty."));
    QVERIFY(m_cnc->calls.isEmpty());

    // An unknown first line only writes the debug line.
    LogCapture log;
    m_cnc->confirmedDirectRun = QStringList{"something"};
    m_cnc->qwertyTextAccepted("5");
    QVERIFY(m_cnc->calls.isEmpty());
    QCOMPARE(log.count("InputBoxAccepted: Unknown Action:"), 1);
    KMessageBox::Content_Ok.currentBox->reject();
}

void TstZelCNCEntry::acceptedMdiKeyboard()
{
    // The MDI keyboard that closes on Enter: the accepted line runs once, split at ";", and
    // enters MDIhistory once.
    m_cnc->mdi_close_on_enter = true;
    m_cnc->mdiPlay2();
    QPointer<KQwertyDialog> dialog = keyboards(*m_cnc).value(0);
    QVERIFY(dialog);
    dialog->inputLine()->setText("G0 X1;M3");
    QTest::keyClick(dialog.data(), Qt::Key_Return);
    QCOMPARE(m_cnc->calls, QStringList{"run G0 X1|M3"});
    QCOMPARE(MDIhistory, QStringList{"G0 X1;M3"});
    QTRY_VERIFY(!dialog);
    QCOMPARE(m_cnc->calls, QStringList{"run G0 X1|M3"});
    QVERIFY(m_cnc->modalPopups.isEmpty());

    // The same line again runs but is not added again; an empty line runs nothing.
    m_cnc->mdiPlay2();
    dialog = keyboards(*m_cnc).value(0);
    typeAndAccept(dialog, "G0 X1;M3");
    QTRY_VERIFY(!dialog);
    m_cnc->mdiPlay2();
    dialog = keyboards(*m_cnc).value(0);
    typeAndAccept(dialog, QString());
    QTRY_VERIFY(!dialog);
    QCOMPARE(m_cnc->calls, (QStringList{"run G0 X1|M3", "run G0 X1|M3"}));
    QCOMPARE(MDIhistory, QStringList{"G0 X1;M3"});

    // A line that fails to run is not added.
    m_cnc->runSucceeds = false;
    m_cnc->mdiPlay2();
    dialog = keyboards(*m_cnc).value(0);
    typeAndAccept(dialog, "G1 Y2");
    QTRY_VERIFY(!dialog);
    QCOMPARE(m_cnc->calls.last(), QString("run G1 Y2"));
    QCOMPARE(MDIhistory, QStringList{"G0 X1;M3"});

    // The keyboard that stays open runs Enter at once, and only then.
    m_cnc->runSucceeds = true;
    m_cnc->calls.clear();
    m_cnc->mdi_close_on_enter = false;
    m_cnc->mdiPlay2();
    dialog = keyboards(*m_cnc).value(0);
    dialog->inputLine()->setText("G2 Z3");
    QTest::keyClick(dialog.data(), Qt::Key_Return);
    QCOMPARE(m_cnc->calls, QStringList{"run G2 Z3"});
    QVERIFY(dialog->isVisible());
    dialog->reject();
    QTRY_VERIFY(!dialog);
    QCOMPARE(m_cnc->calls, QStringList{"run G2 Z3"});
}

void TstZelCNCEntry::mdiMarkOnAnotherPopup()
{
    // Marked popup that is no keyboard dialog: the last keyboard dialog of the stack is read;
    // the dialogs leave the stack and the popup goes on top again.
    MessageCollector messages;
    auto *first = new KQwertyDialog(nullptr, nullptr, 2, false);
    QPointer<KQwertyDialog> last = new KQwertyDialog(nullptr, nullptr, 2, false);
    last->inputLine()->setText("G0 Y5");
    QPointer<MarkedPopup> marked = new MarkedPopup;
    QCOMPARE(m_cnc->modalPopups.size(), 3);
    m_cnc->removeModal(marked);
    m_cnc->kwidget_accepted();
    QCOMPARE(m_cnc->calls, QStringList{"run G0 Y5"});
    QCOMPARE(MDIhistory, QStringList{"G0 Y5"});
    QCOMPARE(m_cnc->modalPopups, QList<KWidget *>{marked.data()});
    // The dialog stands for the popup from there on: it is deleted, the popup is not.
    QTRY_VERIFY(!last);
    QVERIFY(marked);
    QVERIFY(messages.messages().isEmpty());
    delete first;

    // With no keyboard dialog at all the operator is told, and nothing runs.
    m_cnc->removeModal(marked);
    m_cnc->kwidget_accepted();
    QCOMPARE(messages.texts(),
             QStringList{"Modal widget list error, please restart the software"});
    QCOMPARE(messages.messages().first().level, 1);
    QCOMPARE(m_cnc->calls.size(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(marked);
    delete marked;
    QVERIFY(m_cnc->modalPopups.isEmpty());
}

void TstZelCNCEntry::rejectedPopups()
{
    // A rejected popup leaves the stack and the removal list, clears the profile popups that
    // hold it, and is deleted later.
    QPointer<KWidget> popup = new KWidget(nullptr, true);
    m_cnc->reloadProfilePopup = popup;
    m_cnc->saveProfilePopup = popup;
    KWidget other(nullptr, true);
    m_cnc->loadProfilePopup = &other;
    popup->reject();
    QVERIFY(!m_cnc->modalPopups.contains(popup.data()));
    QVERIFY(m_cnc->Modal2Remove.isEmpty());
    QVERIFY(!m_cnc->reloadProfilePopup);
    QVERIFY(!m_cnc->saveProfilePopup);
    QCOMPARE(m_cnc->loadProfilePopup, &other);
    QTRY_VERIFY(!popup);

    // An accepted one too.
    popup = new KWidget(nullptr, true);
    m_cnc->loadProfilePopup = popup;
    popup->accept();
    QVERIFY(!m_cnc->loadProfilePopup);
    QTRY_VERIFY(!popup);
    QCOMPARE(m_cnc->modalPopups, QList<KWidget *>{&other});
}

void TstZelCNCEntry::radioBox()
{
    KXmlItem item;
    setItemAttributes(item, {"name=choice", "text=One;Two", "fontSize=20", "radioSize=abc",
                             "fontFamily=Arial"});
    item.Messages << "Choose";
    item.parseAttributes();
    m_cnc->confirmRadioBox(&item);
    QPointer<KRadioBox> box = m_cnc->radioBox;
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QCOMPARE(box->texts, (QStringList{"One", "Two"}));
    QCOMPARE(box->content->label->text(), QString("Choose"));
    QCOMPARE(box->content->label->font().pointSize(), 20);
    QCOMPARE(box->content->label->font().family(), QString("Arial"));

    // A new radio box replaces the open one.
    m_cnc->confirmRadioBox(&item);
    QVERIFY(!box);
    box = m_cnc->radioBox;
    QVERIFY(box);

    // Cancel ends it and clears it, so that the next one is built afresh.
    KMessageBox::Content_CancelOk.cancelButton->click();
    QTRY_VERIFY(!box);
    QVERIFY(!m_cnc->radioBox);
    m_cnc->confirmRadioBox(&item);
    box = m_cnc->radioBox;
    QVERIFY(box && box->isVisible());

    // A rejected popup of the stack that is the radio box's popup ends and clears the box;
    // the same for the progress box.
    m_cnc->addModal(box->popup());
    m_cnc->kwidget_rejected(box->popup());
    QVERIFY(!m_cnc->radioBox);
    QTRY_VERIFY(!box);
    m_screens->engine.openProgressBox("Downloading");
    QPointer<KMessageBox> progress = m_cnc->progressBox;
    QVERIFY(progress);
    m_cnc->addModal(progress->popup());
    m_cnc->kwidget_rejected(progress->popup());
    QVERIFY(!m_cnc->progressBox);
    QTRY_VERIFY(!progress);
    QVERIFY(m_cnc->modalPopups.isEmpty());
    m_cnc->confirmRadioBox(&item);
    QVERIFY(m_cnc->radioBox && m_cnc->radioBox->isVisible());
    m_cnc->radioBox->reject();
}

void TstZelCNCEntry::confirmations()
{
    const KMessageBoxContent &content = KMessageBox::Content_CancelOk;
    m_cnc->confirmPlayEdge();
    QVERIFY(content.currentBox && content.currentBox->isVisible());
    QCOMPARE(content.label->text(), QString("Start Cutting from this position. Cutting will be "
                                            "ON right away. Are you sure?"));
    QVERIFY(m_cnc->calls.isEmpty());
    content.okButton->click();
    QCOMPARE(m_cnc->calls, QStringList{"playEdge"});

    // Cancel runs nothing; OK runs the pending lines.
    QString message = "Run it?";
    QStringList lines{"G0 X1", "G1 Y2"};
    m_cnc->confirmDirectRun(message, lines);
    QCOMPARE(content.label->text(), message);
    content.cancelButton->click();
    QCOMPARE(m_cnc->calls, QStringList{"playEdge"});
    KXmlItem item;
    item.Messages << "Go?";
    m_cnc->confirmDirectRun(&item, lines);
    QCOMPARE(content.label->text(), QString("Go?"));
    QCOMPARE(m_cnc->confirmedDirectRun, lines);
    content.okButton->click();
    QCOMPARE(m_cnc->calls, (QStringList{"playEdge", "run G0 X1|G1 Y2"}));
}

void TstZelCNCEntry::floatingKeyboard()
{
    QWidget &container = m_screens->container.widget;
    container.resize(1200, 800);
    // A container whose layout holds the screen: its views lie under the keyboard.
    auto *column = new QVBoxLayout(&container);
    auto *view = new QWidget(&container);
    column->addWidget(view);
    container.show();
    LogCapture log;
    m_cnc->toggleVKeyboard();
    QCOMPARE(container.findChildren<KVirtualKeyboard *>().size(), 1);
    auto *keyboard = static_cast<KVirtualKeyboard *>(m_cnc->vKeyboard.data());
    QCOMPARE(keyboard, container.findChildren<KVirtualKeyboard *>().first());
    QVERIFY(keyboard->isVisible());
    QCOMPARE(log.count("CNCView::showVKeyboard()"), 1);
    // Sized for its 50 px keys: 14 x 51 + 2 x 5 wide, and the top row, four key rows, the
    // bottom row and 5 px below, not the 100 x 30 of a widget that nothing sized.
    QCOMPARE(keyboard->size(), QSize(724, 6 * 50 + 5));
    QCOMPARE(keyboard->keyButton(0)->size(), QSize(50, 50));
    QCOMPARE(keyboard->pos(), QPoint(10, 10));
    // A view raised meanwhile goes under the keyboard again when it is shown.
    m_cnc->toggleVKeyboard();
    view->raise();
    m_cnc->toggleVKeyboard();
    QWidget *top = container.childAt(keyboard->geometry().center());
    QVERIFY(top == keyboard || keyboard->isAncestorOf(top));
    QCOMPARE(column->indexOf(keyboard), -1);
    m_cnc->toggleVKeyboard();
    QVERIFY(keyboard->isHidden());
    m_cnc->toggleVKeyboard();
    QVERIFY(keyboard->isVisible());
    keyboard->hide();
    m_cnc->showVKeyboard();
    QVERIFY(keyboard->isVisible());
    QCOMPARE(m_cnc->vKeyboard.data(), keyboard);
    QCOMPARE(container.findChildren<KVirtualKeyboard *>().size(), 1);
    container.hide();
}

void TstZelCNCEntry::workInputBox()
{
    // Without the MDI line box the input box does not open.
    m_cnc->showInputBox();
    QVERIFY(m_work.shown.isEmpty());
    QComboBox combo;
    combo.addItems({"G0 X0", " "});
    combo.setCurrentIndex(0);
    m_screens->engine.setMdiComboBox(&combo);
    m_cnc->showInputBox();
    QCOMPARE(m_work.shown, QStringList{"G0 X0"});

    // No box: the debug line; an empty text: nothing; a text: before the last entry and
    // current, the box forgotten.
    {
        LogCapture log;
        m_cnc->qwertyAccepted();
        QCOMPARE(log.count("Work InputBox==0 ????"), 1);
    }
    QLineEdit box;
    m_work.box = &box;
    m_cnc->qwertyAccepted();
    QCOMPARE(combo.count(), 2);
    QCOMPARE(m_work.box, &box);
    box.setText("G1 Y5");
    m_cnc->qwertyAccepted();
    QCOMPARE(m_work.box, nullptr);
    QCOMPARE(combo.count(), 3);
    QCOMPARE(combo.itemText(1), QString("G1 Y5"));
    QCOMPARE(combo.currentIndex(), 1);

    // An empty combo box takes the text at 0.
    combo.clear();
    m_work.box = &box;
    m_cnc->qwertyAccepted();
    QCOMPARE(combo.count(), 1);
    QCOMPARE(combo.currentText(), QString("G1 Y5"));
}

void TstZelCNCEntry::modalYesAndNo()
{
    m_cnc->modalYes();
    m_cnc->modalNo();
    QCOMPARE(m_cnc->modalActions, (QStringList{"560 0 0", "559 0 0"}));
}

ZEL_TEST(TstZelCNCEntry)
#include "tst_zelcnc_entry.moc"
