/*
 * Shows one machine value as label text and carries the operator's entry back to the place the
 * profile item names. Number refreshes go through a printf-style format or an option list. A press
 * either runs the item's action or reaches editThis(), which opens an in-place line, a keypad with
 * that line, or a keyboard dialog. The in-place text returns through updateItem() and the dialog's
 * text through qwertyAccepted(); both pass it to updateItem_(), which picks the target and
 * rewrites the text to what should be shown. The flag `editing` spans the whole edit and has to be
 * cleared at its end, or no further edit opens.
 */
#include <screen/klabel.h>
#include <screen/kqwertydialog.h>
#include <screen/kvirtualkeypad.h>
#include <screen/numberformat.h>
#include <screen/slineedit.h>

#include <core/getformat.h>
#include <core/gui/czelcolorcode.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/textformat.h>
#include <core/zelcncbase.h>
#include <machine/zelcnc.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>

#include <QApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

// Holds plain pointers, so the destructor has to take the label out or the list would dangle.
QList<KLabel *> KDisplayList;

static QString languageCode()
{
    // Without a machine object the code is empty, and the lookups below then ask for the bare
    // names "tooltip_" and "format_".
    return zelcnc ? zelcnc->languageCode() : QString();
}

static QString itemFormat(const KXmlItem *item)
{
    return item ? getFormat(item) : QString();
}

// Reads the kind from the item but not its format: `format` and the option lists stay empty until
// parseFormat(), setFormat() or a similar call fills them. A type not named here leaves the
// defaults, a read-only display.
KLabel::KLabel(QWidget *parent, KXmlItem *item) : QLabel(parent), KButtonHandler(item)
{
    if (!item)
        return;
    passwordEcho = item->attribute(QStringLiteral("echo")) == QLatin1String("password");

    QString tip = item->attribute(QStringLiteral("tooltip"));
    if (!tip.isEmpty()) {
        const QString language = languageCode();
        const QString variant = item->attribute(QStringLiteral("tooltip_") + language);
        if (!variant.isEmpty()) {
            qWarning() << "T2::" << language << variant;
            tip = variant;
        }
        setToolTip(tip);
    }

    const QString type = item->attribute(QStringLiteral("type"));
    const QString action = item->attribute(QStringLiteral("action"));
    if (type == QLatin1String("kdisplay")) {
        readOnly = false;
        // The noclick variant differs in the press: mousePressEvent() runs the action instead of
        // opening the edit line, which a direct call of editThis() still opens.
        kind = item->attribute(QStringLiteral("noclick")) == QLatin1String("1")
                   ? kind_kdisplay_noclick
                   : kind_kdisplay;
        KDisplayList.append(this);
    } else if (type == QLatin1String("bdisplay") || type == QLatin1String("numpad")) {
        readOnly = false;
        kind = action == QLatin1String("mdi-edit") ? kind_mdi_edit : kind_bdisplay;
    } else if (type == QLatin1String("radio-display") || type == QLatin1String("radio2-display")) {
        // A radio display without an action has nothing to run, so it stays read-only and its
        // presses go on to the parent.
        if (!action.isEmpty()) {
            readOnly = false;
            kind = kind_radio;
        }
    } else if (type == QLatin1String("b2display")) {
        readOnly = false;
        kind = kind_b2display;
    }
}

KLabel::~KLabel()
{
    // removeAll() rather than removeOne(), because setKDisplay() may have listed the label several
    // times.
    KDisplayList.removeAll(this);
}

void KLabel::setType(QString type)
{
    if (type == QLatin1String("kdisplay")) {
        setKDisplay();
    } else if (type == QLatin1String("bdisplay") || type == QLatin1String("numpad")) {
        kind = kind_bdisplay;
        readOnly = false;
    } else if (type == QLatin1String("b2display")) {
        kind = kind_b2display;
        readOnly = false;
    } else if (type == QLatin1String("radio-display") || type == QLatin1String("radio2-display")) {
        readOnly = true;
    } else {
        kind = kind_display;
        readOnly = true;
    }
}

void KLabel::setKDisplay()
{
    kind = kind_kdisplay;
    readOnly = false;
    KDisplayList.append(this);
}

void KLabel::setAction(QString action)
{
    if (!item) {
        qDebug() << "KLabel::setAction()::: Item is NULLPTR, cannot set action:" << action;
        return;
    }
    item->setAttribute(QStringLiteral("action"), action);
}

void KLabel::clearOptions()
{
    radioTexts.clear();
    radioValues.clear();
    radioSizes.clear();
}

void KLabel::parseFormat(QString text)
{
    clearOptions();
    format = text.isEmpty() ? QStringLiteral("%1.2f") : text;
}

void KLabel::parseFormat(KXmlItem *source)
{
    clearOptions();
    format = itemFormat(source);
    if (format.isEmpty())
        format = QStringLiteral("%4.2f");
    // A percent sign marks a number format, which is complete at this point. Text without one is
    // an option list, and only that is looked up again in the operator's language.
    if (format.contains(QLatin1Char('%')))
        return;
    if (source) {
        const QString variant = source->attribute(QStringLiteral("format_") + languageCode());
        if (!variant.isEmpty())
            format = variant;
    }
    // The switch data comes from the label's own item, even when the format was taken from another
    // `source`.
    parseOptions(format, item ? item->attribute(QStringLiteral("data")) : QString());
    qDebug() << "KLabel::parse_Format(KXmlItem* item)" << format << radioTexts << radioValues;
}

void KLabel::setFormat(QString text, QString data)
{
    clearOptions();
    format = text.isEmpty() ? QStringLiteral("%4.2f") : text;
    if (format.contains(QLatin1Char('%')))
        return;
    parseOptions(format, data);
}

void KLabel::setRadioDisplay(QString list, QString data, QString variable)
{
    kind = kind_radio;
    readOnly = false;
    actionType = action_gvariable_switch;
    target = variable;
    parseRadioData(list, data);
}

void KLabel::parseRadioData(QString list, QString data)
{
    clearOptions();
    switchData.clear();
    parseOptions(list, data);
}

// A value typed or configured: one finite number ("nan" and "inf" are none).
static bool readNumber(const QString &text, double &x)
{
    return readFiniteNumber(text, x);
}

// Options are separated by ";" and each is text, text=value or text=value=size. "Off=0;On=1=0.5"
// gives the texts Off and On, the values 0 and 1 and the sizes 1.0 and 0.5. In "Off;On" no text is
// a number, so radioValues stays empty and radioText() goes by position. In "1;2;5" each text is
// also its own value.
void KLabel::parseOptions(const QString &list, const QString &data)
{
    const QStringList parts = list.split(QLatin1Char(';'));
    for (const QString &part : parts) {
        double x = 0;
        if (part.contains(QLatin1Char('='))) {
            const QStringList pieces = part.split(QLatin1Char('='), Qt::SkipEmptyParts);
            // With empty pieces skipped, "=5" or "On=" leaves a single piece and the option is
            // dropped.
            if (pieces.size() < 2)
                continue;
            if (readNumber(pieces[1], x)) {
                radioTexts.append(pieces[0]);
                radioValues.append(x);
            }
            double size = 1.0;
            if (pieces.size() < 3 || !readNumber(pieces[2], size))
                size = 1.0;
            radioSizes.append(size);
        } else {
            radioTexts.append(part);
            if (readNumber(part, x))
                radioValues.append(x);
        }
    }
    if (radioTexts.isEmpty())
        return;
    // Explicit data wins, then the option values, then the positions. For "Off;On" without data
    // the switch steps through 0 and 1, the same numbers radioText() uses as positions.
    if (!data.isEmpty()) {
        setSwitchData(data);
    } else if (!radioValues.isEmpty()) {
        switchData = radioValues;
    } else {
        switchData.clear();
        for (int i = 0; i < radioTexts.size(); ++i)
            switchData.append(i);
    }
}

void KLabel::setPixelSize(int px)
{
    // QFont accepts only pixel sizes above zero, and a small size factor can round the product
    // down to 0.
    if (px <= 0)
        return;
    QFont font = this->font();
    font.setPixelSize(px);
    setFont(font);
}

// Without option values, `v` is rounded and used as a position: 1 picks the second text, and a
// position outside the list gives an empty text. With values, the first one within 1e-6 of `v`
// wins. If none matches, the number itself is returned, so 2 against the values 0 and 1 shows "2".
QString KLabel::radioText(double v)
{
    if (radioValues.isEmpty()) {
        const int i = iround(v);
        return i >= 0 && i < radioTexts.size() ? radioTexts[i] : QString();
    }
    for (int i = 0; i < radioValues.size() && i < radioTexts.size(); ++i) {
        if (std::fabs(v - radioValues[i]) < 1e-6) {
            // The factor applies to the base size, not to the current font, so repeated calls do
            // not compound: base 20 with factor 0.5 gives 10 every time.
            if (fontPixelSize > 0)
                setPixelSize(iround(fontPixelSize * (i < radioSizes.size() ? radioSizes[i] : 1.0)));
            return radioTexts[i];
        }
    }
    if (fontPixelSize > 0 && !radioSizes.isEmpty())
        setPixelSize(iround(fontPixelSize * radioSizes[0]));
    return QString::number(v, 'g', 6);
}

QString KLabel::updateRadio(double v)
{
    const QString text = radioText(v);
    setText(text);
    return text;
}

void KLabel::setValue(double v)
{
    value = v;
    QString text;
    if (format.isEmpty()) {
        text = QString::number(v, 'f', 12);
        truncateValue(text);
    } else {
        text = formatNumber(format, v);
    }
    // A password label still keeps the number in `value`; just the display is held back.
    if (!passwordEcho)
        setText(text);
}

void KLabel::setKText(QString text)
{
    if (passwordEcho)
        return;
    if (item)
        text = item->attribute(QStringLiteral("prefix")) + text +
               item->attribute(QStringLiteral("suffix"));
    setText(text);
}

QString KLabel::updateTime(double seconds)
{
    // 3725.4 seconds round to 3725 and show as "01:02:05"; 360000 seconds show as "100:00:00".
    const int s = iround(seconds);
    const QString text = QString::asprintf("%02d:%02d:%02d", s / 3600, (s % 3600) / 60, s % 60);
    setText(text);
    return text;
}

// Serves two callers: the end of an in-place edit, where the text is an entry to store, and a
// plain refresh, where it is a number to show. A visible edit line decides which one it is, so a
// refresh must not arrive here during an edit, or its text would be stored as the entry.
void KLabel::updateItem(QString text)
{
    if (editLine && editLine->isVisible()) {
        updateItem_(text);
        emit dataChanged(text);
        // Several write-back paths have closed the edit already, and others return with it open,
        // such as a non-number for a numeric source. Closing twice does no harm because
        // closeEdit() stops at a null line.
        closeEdit();
        return;
    }
    double x = 0;
    if (!readNumber(text, x))
        return;
    const QString f = itemFormat(item);
    if (f.isEmpty())
        text = QString::asprintf("%8.3f", x);
    else if (!radioTexts.isEmpty())
        text = updateRadio(x);
    else if (f.contains(QLatin1Char('%')))
        text = formatNumber(f, x);
    setKText(text);
}

void KLabel::setPaletteColor(QPalette::ColorRole role, const QString &name)
{
    if (name.isEmpty())
        return;
    // Works on a copy of the current palette so that the other colour roles keep their values.
    QPalette palette = this->palette();
    palette.setBrush(QPalette::All, role, QBrush(QColor(name)));
    setPalette(palette);
}

void KLabel::setFCodeColor(QString code)
{
    setPaletteColor(foregroundRole(), getCodeColor(code));
}

void KLabel::setBCodeColor(QString code)
{
    const QString name = getCodeColor(code);
    if (name.isEmpty())
        return;
    setPaletteColor(backgroundRole(), name);
    // A label does not paint its own background by default, so the palette colour would stay
    // invisible without this.
    setAutoFillBackground(true);
}

void KLabel::setBColor(QString colour)
{
    if (colour.isEmpty())
        return;
    setPaletteColor(backgroundRole(), colour);
    setAutoFillBackground(true);
}

void KLabel::toggleZelWidgetS(QString name)
{
    if (ZelCNC *core = zelCore())
        core->toggleZelWidget(name, this);
}

void KLabel::showZelWidgetS(QString name)
{
    if (ZelCNC *core = zelCore())
        core->showZelWidget(name, this);
}

void KLabel::hideZelWidgetS(QString name)
{
    if (ZelCNC *core = zelCore())
        core->hideZelWidget(name, this);
}

// Shows the item's own value, unless the name starts with "display-". Then the value comes from
// `targetItem` or, without one, from the core under the rest of the name:
// "display-cnc-gvariable-5" reads "cnc-gvariable-5".
void KLabel::selfUpdate()
{
    if (!item)
        return;
    const QString name = item->attribute(QStringLiteral("name"));
    if (passwordEcho)
        qDebug() << "void KLabel::selfUpdate()" << name;
    else
        qDebug() << "void KLabel::selfUpdate()" << item->Value << name;

    double v = item->Value;
    if (name.startsWith(QLatin1String("display-"))) {
        if (targetItem) {
            v = targetItem->Value;
        } else {
            ZelCNC *core = zelCore();
            bool found = false;
            if (core)
                v = core->getItemValue(QString(name).remove(QStringLiteral("display-")), found);
            // An unknown source leaves the old text standing and an open edit untouched.
            if (!found)
                return;
        }
    }

    QString text;
    // Taken from the item once and then kept, so a later change of the item's format is not picked
    // up here.
    if (format.isEmpty())
        format = itemFormat(item);
    if (format.isEmpty())
        text = QString::asprintf("%8.3f", v);
    else if (!radioTexts.isEmpty())
        text = radioText(v);
    else
        text = formatNumber(format, v);
    if (!passwordEcho)
        setKText(text);
    // A refresh that gets this far drops an open in-place edit, and what was typed in it is not
    // stored.
    closeEdit();
}

// Can be called at any time, with or without an edit line. The grabs are given back first, so that
// mouse and keyboard work for the rest of the program while the line waits for deletion.
void KLabel::closeEdit()
{
    editing = false;
    if (!editLine)
        return;
    editLine->releaseMouse();
    editLine->releaseKeyboard();
    // Its focus loss while it waits for deletion must not close the next edit.
    disconnect(editLine, nullptr, this, nullptr);
    // This can run inside the edit line's own signal, through hideEditLine(), so the line must
    // outlive the call and cannot be deleted at once.
    editLine->deleteLater();
    editLine = nullptr;
}

void KLabel::editThis()
{
    if (editing)
        return;
    // Set before anything opens, so a second press cannot start another edit. Each way out has to
    // clear it: closeEdit() for the in-place line, the two qwerty slots for the dialog, and the
    // early return below.
    editing = true;
    if (kind == kind_kdisplay || kind == kind_kdisplay_noclick) {
        showLineEdit();
        return;
    }
    if (kind == kind_mdi_edit) {
        // The keypad is hidden after an edit, not deleted, and is reused by the next one. It must
        // exist before showLineEdit(), which links it to the edit line.
        if (!keypad)
            keypad = new KVirtualKeypad(QApplication::activeWindow(), item, 0, 60);
        keypad->show();
        keypad->raise();
        showLineEdit();
        return;
    }
    // One value is typed at a time: a second dialog would hide the first, whose field stays
    // waiting for a text that may never come.
    if (KQwertyDialog::takePress()) {
        editing = false;
        return;
    }
    // The dialog should offer the bare value: with prefix "F" and suffix "mm", "F100mm" becomes
    // "100". setKText() adds both again afterwards, so leaving them in would double them.
    QString t = text().simplified();
    if (item) {
        const QString prefix = item->attribute(QStringLiteral("prefix"));
        const QString suffix = item->attribute(QStringLiteral("suffix"));
        if (!prefix.isEmpty() && t.startsWith(prefix))
            t.remove(0, prefix.size());
        if (!suffix.isEmpty() && t.endsWith(suffix))
            t.chop(suffix.size());
    }
    auto *dialog = new KQwertyDialog(QApplication::activeWindow(), &t, 0, true);
    dialog->setMessage(caption());
    // The result arrives later through one of these two signals; `editing` stays set until then.
    connect(dialog, &KQwertyDialog::textChanged, this, &KLabel::qwertyAccepted);
    connect(dialog, &KQwertyDialog::closed, this, &KLabel::qwertyRejected);
    dialog->show();
}

QString KLabel::caption() const
{
    if (!m_caption.isEmpty() || !item)
        return m_caption;
    return item->message();
}

void KLabel::showLineEdit()
{
    // The line is built once per edit, with the label's size and the item's colour at that moment,
    // since closeEdit() discards it. A call during an edit reuses it.
    if (!editLine) {
        editLine = new SLineEdit(this);
        connect(editLine, &SLineEdit::signalHideEditLine, this, &KLabel::hideEditLine);
        if (item && passwordEcho)
            editLine->setEchoMode(QLineEdit::Password);
        editLine->setFixedSize(size());
        editLine->move(0, 0);
        editLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QString fill =
            item ? getCodeColor(item->attribute(QStringLiteral("bgColorEdit"))) : QString();
        if (fill.isEmpty())
            fill = QStringLiteral("cyan");
        QPalette palette = editLine->palette();
        palette.setColor(QPalette::Base, QColor(fill));
        palette.setColor(QPalette::Window, QColor(fill));
        editLine->setPalette(palette);
        editLine->setAutoFillBackground(true);
    }
    offerEditLine();
    if (keypad) {
        keypad->setEventSlot(editLine);
        editLine->setPassThrough(keypad);
    }
}

// Needs an existing edit line. The entry starts empty instead of with the old value, and calling
// this again during an edit throws away what was typed so far.
void KLabel::offerEditLine()
{
    editLine->clear();
    editLine->show();
    editLine->setFocus(Qt::OtherFocusReason);
    // An edit line that is not on screen takes no grabs: it would swallow every press and
    // key of the program, and its hidden label ignores the Escape that would end it.
    if (!editLine->isVisible())
        return;
    editLine->grabMouse();
    editLine->grabKeyboard();
}

void KLabel::hideEditLine()
{
    closeEdit();
}

void KLabel::qwertyAccepted(QString line)
{
    updateItem_(line);
    emit dataChanged(line);
    // Needed for write-back paths that never reach closeEdit(), such as a label without an item.
    editing = false;
}

void KLabel::qwertyRejected()
{
    editing = false;
}

void KLabel::keyPressEvent(QKeyEvent *event)
{
    if (!isVisible()) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        if (editing) {
            closeEdit();
            if (keypad)
                keypad->hide();
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!editing)
            break;
        if (keypad)
            keypad->hide();
        // While the keyboard dialog is open `editing` is set but there is no edit line, so Return
        // on the label stores nothing.
        if (editLine)
            updateItem(editLine->text());
        break;
    default:
        break;
    }
    event->accept();
}

// The order of the cases decides the target: an item that is itself a value comes first, then the
// item's action, and last the source named after "display-". Without an item the text is just
// shown.
void KLabel::updateItem_(QString &text)
{
    if (!item) {
        setKText(text);
        return;
    }
    ZelCNC *core = zelCore();
    const QString name = item->attribute(QStringLiteral("name"));
    const QString action = item->attribute(QStringLiteral("action"));
    // The shown number is the stored one times k, so the cases that divide by k store 2 for an
    // entry of 120 when k is 60.
    const double k = item->getK();
    double x = 0;
    const bool number = readNumber(text, x);

    if (item->Tag == QLatin1String("value")) {
        if (number) {
            item->setValue(x);
            // The item may have stored something else than was entered. If it kept 100 for an
            // entry of 150, the text becomes "100".
            if (std::fabs(item->Value - x) > 1e-6)
                text = QString::number(item->Value, 'g', 6);
        }
        if (radioTexts.isEmpty())
            setKText(text);
        else if (!passwordEcho)
            updateRadio(number ? x : 0);
        closeEdit();
        return;
    }
    if (!action.isEmpty() && action.contains(QLatin1String("%v"))) {
        // A value label enters a number; only the G-code keypad's label enters G-code.
        QString run = action;
        // When the template cannot be filled with the entry, the edit ends with no action run and
        // the old text still showing.
        if (kind != kind_mdi_edit && core && !core->fillNumberTemplate(run, text)) {
            closeEdit();
            return;
        }
        if (kind == kind_mdi_edit)
            run.replace(QLatin1String("%v"), text);
        if (!core || !core->applyTextAction(run)) {
            // With password echo the action is logged as written, without the entered text.
            qDebug() << "Action is not defined yet" << (passwordEcho ? action : run);
        }
        closeEdit();
        setKText(text);
        return;
    }
    if (action == QLatin1String("mdi-edit") || action == QLatin1String("mdi-line")) {
        if (passwordEcho)
            qDebug() << "(action==mdi-line)";
        else
            qDebug() << "(action==mdi-line)" << text;
        // The line goes into the history before mdiPlay(), which is passed no text itself.
        if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
            dialogs->appendMdiHistory(text);
        if (core)
            core->mdiPlay();
        closeEdit();
        setKText(text);
        return;
    }
    if (action.startsWith(QLatin1String("item:"))) {
        // Skips the five characters of "item:"; the rest is the name of the item to set.
        const QString target = action.mid(5);
        text = QString::asprintf("%1.12f", number ? x : 0.0);
        if (number && core) {
            const double y = x / k;
            KXmlItem *p = nullptr;
            if (target.startsWith(QLatin1String("plc-var"))) {
                p = core->setPItem(target, y);
            } else {
                p = core->setItem(target, y);
                // The setting takes the value the item stored: an entry beyond the item's
                // limits must not reach the machine.
                if (!p)
                    qDebug() << "NUMPAD_SET_ITEM: Error: not found:" << target;
                else if (KXmlItem *applied = core->getItem(target))
                    core->readCfgValue(applied, applied->Value);
            }
            // Compares in stored units but shows in entered ones: with k 60 an entry of 120 asks
            // for 2, and if the item kept 1.5 the text becomes "90".
            if (p && std::fabs(y - p->Value) > 1e-6)
                text = QString::number(p->Value * k, 'g', 6);
        }
        closeEdit();
        setKText(text);
        return;
    }
    // Any other action is not interpreted here. The entry is shown, and the owner receives it
    // through dataChanged, which the callers emit.
    if (!action.isEmpty()) {
        closeEdit();
        setKText(text);
        return;
    }
    if (!name.startsWith(QLatin1String("display-"))) {
        setKText(text);
        return;
    }
    updateSource(text);
}

// The decimal number after `prefix` in `name`.
static bool variableNumber(const QString &name, const QString &prefix, int &n)
{
    bool ok = false;
    // An empty rest, one that is not a number or one too large for an int gives false, and the
    // caller then sets no variable.
    n = name.mid(prefix.size()).toInt(&ok, 10);
    return ok;
}

// Relies on `item` being set, which updateItem_() has checked. A G-variable or string variable is
// set in the core first; then the item of the same name, if there is one, takes the value by its
// element kind.
void KLabel::updateSource(QString &text)
{
    static const QString GVariable = QStringLiteral("cnc-gvariable-");
    static const QString SVariable = QStringLiteral("cnc-svariable-");
    ZelCNC *core = zelCore();
    if (!core) {
        closeEdit();
        return;
    }
    const double k = item->getK();
    const QString src = item->attribute(QStringLiteral("name")).remove(QStringLiteral("display-"));
    KXmlItem *target = core->getItem(src);
    qDebug() << "KLABEL::" << src << static_cast<void *>(target);
    double x = 0;
    const bool number = readNumber(text, x);
    int n = 0;

    if (src.startsWith(GVariable) && number) {
        const double y = x / k;
        if (variableNumber(src, GVariable, n))
            core->setGVariable(n, y);
        // Without an item for the variable one is made here and the work is done. With one,
        // control goes on to the cases below, so that the item follows the variable.
        if (!target) {
            KXmlItem *made = core->addItem(src, y);
            if (made && std::fabs(made->Value - y) > 1e-12) {
                text = QString::number(made->Value * k, 'f', 12);
                truncateValue(text);
            }
            closeEdit();
            return;
        }
    } else if (src.startsWith(SVariable)) {
        if (variableNumber(src, SVariable, n))
            core->setSVariable(n, text);
        if (!target) {
            core->addItem(src, text);
            setKText(text);
            closeEdit();
            return;
        }
    }
    if (!target) {
        closeEdit();
        return;
    }
    if (target->Tag == QLatin1String("value")) {
        // Leaves the shown text as it was. The edit is ended by the caller, updateItem() or
        // qwertyAccepted().
        if (!number)
            return;
        const double y = x / k;
        // Entering the value already stored neither sets the item nor passes the setting on again.
        if (std::fabs(target->Value - y) > 1e-9) {
            target->setValue(y);
            // As stored, within the item's limits.
            core->readCfgValue(target, target->Value);
        }
        // A value the item limited or refused shows as stored, as in the other cases.
        const double shown = std::fabs(target->Value - y) > 1e-6 ? target->Value * k : x;
        if (format.isEmpty())
            format = itemFormat(item);
        if (format.isEmpty())
            text = QString::asprintf("%8.3f", shown);
        else
            text = formatNumber(format, shown);
        setKText(text);
        closeEdit();
        return;
    }
    if (target->Tag == QLatin1String("text-value") && editLine && editLine->isVisible()) {
        // Read before closeEdit(), which sets the pointer to null.
        const QString t = editLine->text();
        setKText(t);
        target->TextValue = t;
        core->readCfgTextValue(target, t);
        closeEdit();
        return;
    }
    setKText(text);
}

void KLabel::mousePressEvent(QMouseEvent *event)
{
    if (readOnly || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (kind == kind_radio || kind == kind_b2display || kind == kind_kdisplay_noclick) {
        // The action runs before the signal, so receivers of buttonPressed() find it already
        // carried out.
        checkAction();
        emit buttonPressed();
    } else if (!editing) {
        editThis();
    } else if (editLine) {
        // A further press during an in-place edit starts the entry over and brings back a hidden
        // keypad. With the keyboard dialog open there is no line, and the press is taken without
        // effect.
        offerEditLine();
        if (keypad)
            keypad->show();
    }
    event->accept();
}

void KLabel::resizeEvent(QResizeEvent *event)
{
    Q_UNUSED(event);
}

// Brings the text up to date each time the label appears, for items that are values themselves. It
// writes the text directly, without prefix and suffix.
void KLabel::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    if (!item || item->Tag != QLatin1String("value"))
        return;
    const QString f = getFormat(item);
    const double v = item->Value;
    QString text;
    if (f.isEmpty()) {
        text = QString::number(v, 'g', 6);
    } else if (!radioTexts.isEmpty()) {
        text = radioText(v);
    } else if (f.contains(QLatin1Char('%'))) {
        // The letters are looked for anywhere in the format, and the first match wins. "%1.2f deg"
        // takes this branch because of its "d", with the same result as the next one.
        if (f.contains(QLatin1Char('d')) || f.contains(QLatin1Char('x'))) {
            text = formatNumber(f, v);
        } else if (f.contains(QLatin1Char('f'))) {
            text = formatNumber(f, v);
            if (!passwordEcho)
                qDebug() << "UPDATE-KLABEL" << v * 1000000;
        } else if (f.contains(QLatin1Char('s'))) {
            text = item->TextValue;
        }
    }
    if (!passwordEcho)
        setText(text);
}
