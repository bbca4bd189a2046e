// The action lists of screen items: one element at a time, read as text (apart from the
// item's pre-parsed press number), run at once and without the action queue. GUI thread.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kxmlitem.h>

#include <QDebug>
#include <QLatin1String>
#include <QStringList>

namespace
{

// A decimal integer; 0 when the text is none.
int decimalOrZero(const QString &text)
{
    // Base 10 is fixed, so "010" reads as 10, while "0x10", an empty text and a number too large
    // for an int, such as "3000000000", all give 0.
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    return ok ? n : 0;
}

} // namespace

// The first branch that matches the start of the text takes it and ends the call, so the order of
// the tests matters. A malformed text behind a known prefix stays in that prefix's branch and is
// never tried against a later one. The item may be null.
void ZelCNC::applyActionK(const QString &text, KXmlItem *item)
{
    // A positive code on the item wins and the text is then not read at all; zero or a negative
    // code falls through to the text.
    if (item && item->ActionCode > 0) {
        const QString parameter = item->ActionData;
        applyNAction(item->ActionCode, false, &parameter, false);
        return;
    }
    const QString &a = text;
    if (startsWith(a, "player-")) {
        // The action lists have no "reset-and-play".
        const QString r = without(a, {"player-"});
        if (r != QLatin1String("reset-and-play"))
            applyPlayerText(r);
        return;
    }
    if (startsWith(a, "mode-")) {
        applyJogModeText(without(a, {"mode-"}));
        return;
    }
    if (startsWith(a, "pendant-set-")) {
        // The axis form carries its "pendant/axis" in the text itself.
        const QString r = without(a, {"pendant-set-"});
        applyPendantSetting(r, startsWith(r, "axis") ? without(r, {"axis"}) : QString());
        return;
    }
    if (a == QLatin1String("advanced-config")) {
        openAdvancedConfig(false);
        return;
    }
    // These two must be caught before the general variable test below, because
    // applyActionKVariable has no branch for "inc-" or "dec-" and would drop them without effect.
    if (startsWith(a, "cnc-gvariable-inc-") || startsWith(a, "cnc-gvariable-dec-")) {
        applyGVariableStep(a, startsWith(a, "cnc-gvariable-inc-"));
        return;
    }
    if (isGVariableText(a)) {
        applyActionKVariable(a);
        return;
    }
    if (startsWith(a, "show-widget-")) {
        applyShowWidget(without(a, {"show-widget-"}));
        return;
    }
    if (startsWith(a, "jog-")) {
        applyJogText(without(a, {"jog-"}));
        return;
    }
    if (startsWith(a, "plc-run:") || startsWith(a, "direct-plc:")) {
        // Both spellings share this path. "plc-run:5/2" yields the fields "5" and "2", while "5"
        // or "5/2/1" is only logged. Empty fields count too, so "5/" still passes as two, the
        // second one empty.
        const QString rest = without(without(a, {"plc-run:"}), {"direct-plc:"});
        const QStringList fields = rest.split(QLatin1Char('/'));
        if (fields.size() == 2) {
            qDebug().noquote() << "directPLC:" << fields.at(0) << fields.at(1);
            directPLC(fields.at(0), fields.at(1), true);
        } else {
            qDebug().noquote() << "Hotkey//plc-run//Unknown format:" << rest;
        }
        return;
    }
    if (startsWith(a, "soft-plc-run:")) {
        runSoftPLCText(without(a, {"soft-plc-run:"}));
        return;
    }
    if (startsWith(a, "hw-direct-")) {
        const QString r = without(a, {"hw-direct-"});
        if (startsWith(r, "binary-set:"))
            qDebug().noquote() << "binary-set" << r;
        return;
    }
    if (startsWith(a, "multidev-plc-run:")) {
        multidevPLC(without(a, {"multidev-plc-run:"}));
        return;
    }
    if (startsWith(a, "direct-run:")) {
        // Empty pieces are kept, so a trailing semicolon adds an empty last line: "A;B;" becomes
        // three entries. The list is local and its pointer is good only during the call.
        QStringList lines = without(a, {"direct-run:"}).split(QLatin1Char(';'));
        directRun(&lines);
        return;
    }
    // A true result means the word was handled there, so none of the tests below sees it.
    if (applyScreenWordAction(a))
        return;
    if (startsWith(a, "zelwidget-")) {
        // "show:name", "hide:name" or "toggle:name"; a text without a name names no panel.
        const QString r = without(a, {"zelwidget-"});
        const QStringList parts = r.split(QLatin1Char(':'));
        // The handler gets both the whole "show:name" text and the bare name. "show:" or
        // "show:a:b" is ignored without a log line.
        if (parts.size() == 2 && !parts.at(1).isEmpty())
            applyZelWidget(r, parts.at(1));
    } else if (startsWith(a, "file-load")) {
        // The file name comes from the item's attribute, not from the action text, so without an
        // item nothing is loaded.
        if (item) {
            const QString file = item->attribute(QStringLiteral("filename"));
            qDebug().noquote() << "file-load:" << file;
            loadJobFile(file, true, false, false);
        }
    } else if (a == QLatin1String("cnc-cutchart-custom-save")) {
        takeCustomCutchart();
        jsonPlasmaCutchartSave();
    } else {
        qDebug().noquote() << "ApplyActionK:: Unknown action:" << a << item << "  Action=" << text;
    }
}

// Handles the variable texts that write a given value, flip one, or set 1 or 0. "vset-" goes
// through setGVariable, the other writing forms through setVariable.
void ZelCNC::applyActionKVariable(const QString &a)
{
    if (startsWith(a, "cnc-gvariable-vset-")) {
        const QString rest = without(a, {"cnc-gvariable-vset-"});
        const QStringList parts = rest.split(QLatin1Char('/'));
        qDebug().noquote() << "l-STRING:" << parts << rest;
        bool numbered = false;
        const int n = parts.value(0).toInt(&numbered, 10);
        // The number must be a real integer here, unlike in the branches below, where
        // decimalOrZero turns other text into variable 0. "12/3.5" writes 3.5 to variable 12;
        // "x/3.5" is refused.
        if (parts.size() != 2 || !numbered) {
            qDebug().noquote() << "Error: Wrong format for cnc-gvariable-vset:" << rest;
            return;
        }
        // The decimal separator is a point whatever the system locale; text that is no number,
        // "3,5" included, gives 0.
        const double value = parts.at(1).toDouble();
        setGVariable(n, value);
        qDebug().noquote() << "+++cnc-gvariable-vset:" << n << value;
        return;
    }
    const QString r = without(a, {"cnc-gvariable-"});
    if (startsWith(r, "switch-")) {
        qDebug().noquote() << "+++switch-cnc-gvariable:NOT_IMPLEMENTED_YET";
    } else if (startsWith(r, "change-")) {
        const QStringList parts = without(r, {"change-"}).split(QLatin1Char('/'));
        if (parts.size() != 2)
            return;
        const int n = decimalOrZero(parts.at(0));
        const double value = parts.at(1).toDouble();
        qDebug().noquote() << "+++change-cnc-gvariable:" << n << value;
        setVariable(n, value);
    } else if (startsWith(r, "toggle-")) {
        const int n = decimalOrZero(without(r, {"toggle-"}));
        // Only the lowest bit flips: 0 becomes 1 and 1 becomes 0, but 6 becomes 7. The value
        // written back is a whole number.
        const int value = getIVariable(n) ^ 1;
        setVariable(n, value);
        qDebug().noquote() << "+++toggle-cnc-gvariable:" << n << value;
    } else if (startsWith(r, "set-")) {
        const int n = decimalOrZero(without(r, {"set-"}));
        setVariable(n, 1);
        qDebug().noquote() << "+++set-cnc-gvariable:" << n << 1;
    } else if (startsWith(r, "clear-")) {
        const int n = decimalOrZero(without(r, {"clear-"}));
        setVariable(n, 0);
        qDebug().noquote() << "+++set-cnc-gvariable:" << n << 0;
    }
}
