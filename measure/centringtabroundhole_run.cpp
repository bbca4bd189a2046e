// The centring page's runs: the probing operation of its kind, the move to the hole centre and
// the probe console, each a list of lines run after the operator confirms.
#include <measure/centringtabroundhole.h>

#include <core/textformat.h>
#include <machine/zelcnc.h>
#include <measure/macrogen/macrotext.h>
#include <nc/macrolist.h>
#include <screen/k2display.h>
#include <screen/kmessagebox.h>

#include <QDebug>
#include <QRegularExpression>

namespace
{

// G-variables of a batch run: the number of repeats and the choice of the batch macros.
constexpr int BatchRepeats = 9820;
// Zero keeps the kind's own macro in the repeats; any other value calls the batch macro instead.
constexpr int BatchMacros = 9821;

// Null when the global is null or not a ZelCNC, so the result is checked before each use.
ZelCNC *centringRunCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// The question is stored as source text. QT_TRANSLATE_NOOP only marks it for extraction, and
// appendKindLines() translates it with tr() when it is needed.
struct CentringRun {
    const char *macro;
    const char *question;
};

// The macro and the question of each kind.
const CentringRun Runs[CentringTabRoundHole::KindCount] = {
    {"M440", QT_TRANSLATE_NOOP("CentringTabRoundHole",
                               "Run Centring procedure for round hole. Are you sure?")},
    {"M447", QT_TRANSLATE_NOOP("CentringTabRoundHole",
                               "Run Centring for rectangular hole. Are you sure?")},
    {"M441", QT_TRANSLATE_NOOP("CentringTabRoundHole",
                               "Run Centring for External round shape. Are you sure?")},
    {"M450", QT_TRANSLATE_NOOP("CentringTabRoundHole",
                               "Run Centring for External rect shape. Are you sure?")},
    {"M448", QT_TRANSLATE_NOOP("CentringTabRoundHole", "Run Centring for Internal X. Are you sure?")},
    {"M451",
     QT_TRANSLATE_NOOP("CentringTabRoundHole", "Run Centring for for External X. Are you sure?")},
    {"M449", QT_TRANSLATE_NOOP("CentringTabRoundHole", "Run Centring for Internal Y. Are you sure?")},
    {"M452",
     QT_TRANSLATE_NOOP("CentringTabRoundHole", "Run Centring for for External Y. Are you sure?")},
    {"M443", QT_TRANSLATE_NOOP("CentringTabRoundHole", "Find Edge +X. Are you sure?")},
    {"M445", QT_TRANSLATE_NOOP("CentringTabRoundHole", "Find Edge +Y. Are you sure?")},
    {"M442", QT_TRANSLATE_NOOP("CentringTabRoundHole", "Find Edge -X. Are you sure?")},
    {"M444", QT_TRANSLATE_NOOP("CentringTabRoundHole", "Find Edge -Y. Are you sure?")},
    {"M454", QT_TRANSLATE_NOOP("CentringTabRoundHole", "Probe Internal Corner -X +Y. Are you sure?")},
    {"M455", QT_TRANSLATE_NOOP("CentringTabRoundHole", "Probe Internal Corner -X -Y. Are you sure?")},
    {"M456", QT_TRANSLATE_NOOP("CentringTabRoundHole", "Probe Internal Corner +X +Y. Are you sure?")},
    {"M457", QT_TRANSLATE_NOOP("CentringTabRoundHole", "Probe Internal Corner +X -Y. Are you sure?")},
    {"M458", QT_TRANSLATE_NOOP("CentringTabRoundHole", "Probe External Corner -X +Y. Are you sure?")},
    {"M459", QT_TRANSLATE_NOOP("CentringTabRoundHole", "Probe External Corner -X -Y. Are you sure?")},
    {"M460", QT_TRANSLATE_NOOP("CentringTabRoundHole", "Probe External Corner +X +Y. Are you sure?")},
    {"M461", QT_TRANSLATE_NOOP("CentringTabRoundHole", "Probe External Corner +X -Y. Are you sure?")},
    {"M453", QT_TRANSLATE_NOOP("CentringTabRoundHole", "Find Sufrace. Are you sure?")},
};

// The batch of an external kind: its text and the batch macro.
struct CentringBatch {
    // The table is searched for this value, so its rows need not follow the numbering of the
    // kinds.
    int kind;
    const char *text;
    const char *macro;
};

// %1 takes the number of repeats. appendBatch() puts the macro name in front and "Are you sure?"
// behind.
const CentringBatch Batches[] = {
    {2, "Run Batch Centring (REPEAT %1) for External round shape.", "M481"},
    {3, "Run Batch Centring (REPEAT %1) for External rect shape.", "M480"},
    {5, "Run Batch Centring (REPEAT %1) for External X.", "M481"},
    {7, "Run Batch Centring (REPEAT %1) for External Y.", "M482"},
};

// The work offsets a batch of rectangles or faces steps through, one per repeat.
const char *const WorkOffsets[] = {"G54",   "G55",   "G56",  "G57", "G58",
                                   "G59", "G59.1", "G59.2", "G59.3"};

// Without a core the result is 0, which appendKindLines() takes as a single run.
int batchVariable(int n)
{
    ZelCNC *cnc = centringRunCore();
    return cnc ? cnc->getIVariable(n) : 0;
}

} // namespace

// Writes a value for a Q word. The short form is kept unless it has an exponent; then six fixed
// decimals are used, so 0.00001 becomes 0.000010 before truncateValue(), and anything under half a
// millionth becomes zero.
QString CentringTabRoundHole::runNumber(double value)
{
    // G-code ends a number at "E", so an exponent would not be read back.
    const QString shortest = MacroText::shortNumber(value);
    if (!shortest.contains(QLatin1Char('e')) && !shortest.contains(QLatin1Char('E')))
        return shortest;
    QString fixed = QString::number(value, 'f', 6);
    truncateValue(fixed);
    return fixed;
}

// A field without an edit in m_fields reads as empty text, so callers need no null check of their
// own.
QString CentringTabRoundHole::text(Field f) const
{
    return m_fields[f] ? m_fields[f]->text().simplified() : QString();
}

// The gap goes out times 100, so 0.5 gives 50. A gap that is unreadable or negative gives 100, the
// same as a gap of 1, while a gap of 0 is accepted and gives 0.
QString CentringTabRoundHole::rebound() const
{
    double gap = 0;
    if (MacroText::readsAsNumber(text(Gap), &gap) && 100 * gap >= 0)
        return runNumber(100 * gap);
    return QStringLiteral("100");
}

// Appends one line for the variable, or none when the text is no number or the scaled value is
// negative; the list then says nothing about that variable. "12.5" with variable 50 and scale 100
// gives "G10L80 P50 Q1250".
void CentringTabRoundHole::addParameter(const QString &text, QStringList &list, int variable,
                                        double scale, const char *comment)
{
    double v = 0;
    if (MacroText::readsAsNumber(text.simplified(), &v) && scale * v >= 0)
        list << QStringLiteral("G10L80 P%1 Q").arg(variable) + runNumber(scale * v) +
                    QLatin1String(comment);
}

// Sizes go out times 100, so 20 becomes Q2000. An empty comment adds nothing to the line.
void CentringTabRoundHole::addVar50(QString text, QStringList &list)
{
    addParameter(text, list, 50, 100, "");
}

void CentringTabRoundHole::addVar51(QString text, QStringList &list)
{
    addParameter(text, list, 51, 100, "");
}

void CentringTabRoundHole::addVar52(QString text, QStringList &list)
{
    addParameter(text, list, 52, 100, "");
}

// The line goes to variable 28, unscaled: a lift of 5 gives "G10L80 P28 Q5(Lift)".
void CentringTabRoundHole::addVar58(QString text, QStringList &list)
{
    addParameter(text, list, 28, 1, "(Lift)");
}

// The line goes to variable 27, also unscaled.
void CentringTabRoundHole::addVar59(QString text, QStringList &list)
{
    addParameter(text, list, 27, 1, "(Probing height)");
}

// Validates the page, then builds the list in a fixed order: the speeds and rebound first, the
// kind's own parameters next, its macro calls last. A macro must come after the lines that set
// what it reads.
void CentringTabRoundHole::play()
{
    validateData();
    if (!m_valid)
        return;
    accept();
    QStringList list;
    // The speeds are inserted as the text of their fields, with no number check here, so m_valid
    // has to be tested before this point.
    list << QStringLiteral("G10L80P20Q") + text(SpeedXY) + QStringLiteral("(Fast Speed)")
         << QStringLiteral("G10L80P23Q") + text(SpeedProbe) + QStringLiteral("(Probe Speed)")
         << QStringLiteral("G10L80P21Q") + text(SpeedSlowXY) + QStringLiteral("(Slow Speed)");
    // A page without this field sends no P22 line here; kind 20 adds one of its own in
    // appendKindLines().
    if (m_fields[SpeedZ])
        list << QStringLiteral("G10L80P22Q") + text(SpeedZ) +
                    QStringLiteral("(Z Slow Speed/Down)");
    list << QStringLiteral("G10L80 P25Q") + rebound() + QStringLiteral("(Rebound)");
    QString question;
    appendKindLines(list, question);
    if (m_kind == 2)
        qDebug() << "M441::::" << list;
    run(question, list);
}

// Adds the kind's parameters and then either its single macro or a batch, and sets the matching
// question. The kind indexes Runs, so one out of range returns early with the list and question
// unchanged.
void CentringTabRoundHole::appendKindLines(QStringList &list, QString &question)
{
    if (m_kind < 0 || m_kind >= KindCount)
        return;
    // Which size goes to #50 and #51, and whether the external Z, lift and height follow.
    switch (m_kind) {
    // One size serves both variables: a SizeX of 20 sends Q2000 to P50 and to P51.
    case 0:
    case 2:
    case 4:
    case 5:
        addVar50(text(SizeX), list);
        addVar51(text(SizeX), list);
        break;
    case 6:
    case 7:
        addVar50(text(SizeY), list);
        addVar51(text(SizeY), list);
        break;
    // The edge searches along X send their travel in #50; those along Y, below, send it in #51.
    case 8:
    case 10:
        addVar50(text(Move), list);
        break;
    case 9:
    case 11:
        addVar51(text(Move), list);
        break;
    // This comes after any P22 line from play(), so the probe speed is the value left in place
    // when the macro starts.
    case 20:
        list << QStringLiteral("G10L80P22Q") + text(SpeedProbe) + QStringLiteral("(Probe Speed)");
        addVar52(text(Move), list);
        break;
    // Kinds 1, 3 and 12 to 19, the rectangles and corners, have two separate sizes.
    default:
        addVar50(text(SizeX), list);
        addVar51(text(SizeY), list);
        break;
    }
    // Kinds 2, 3, 5 and 7 are the external round, rectangle, X and Y shapes; 16 to 19 are the
    // external corners.
    if (m_kind == 2 || m_kind == 3 || m_kind == 5 || m_kind == 7 ||
        (m_kind >= 16 && m_kind <= 19)) {
        addVar52(text(Move), list);
        addVar58(text(Lift), list);
        addVar59(text(ProbingHeight), list);
    }
    const CentringRun &single = Runs[m_kind];
    // The external corners are left out here, so they run once whatever the variable holds. For
    // the other four a count of 0 or 1 also falls through to the single run.
    if (m_kind == 2 || m_kind == 3 || m_kind == 5 || m_kind == 7) {
        const int repeats = batchVariable(BatchRepeats);
        if (repeats >= 2) {
            appendBatch(list, question, repeats);
            return;
        }
    }
    list << QLatin1String(single.macro);
    question = QLatin1String(single.macro) + QStringLiteral(": ") + tr(single.question);
}

// Writes, for each repeat, the lines that bring the machine to its place and then the macro call.
// A kind without a row in Batches would leave the list and question unchanged; the four kinds that
// get here have one.
void CentringTabRoundHole::appendBatch(QStringList &list, QString &question, int repeats)
{
    const CentringBatch *batch = nullptr;
    for (const CentringBatch &b : Batches) {
        if (b.kind == m_kind)
            batch = &b;
    }
    if (!batch)
        return;
    const QString single = QLatin1String(Runs[m_kind].macro);
    const QString batchMacro = QLatin1String(batch->macro);
    // The variable is read while the list is being built, before the operator is asked, so
    // changing it afterwards does not alter the lines.
    const auto macro = [&] { return batchVariable(BatchMacros) != 0 ? batchMacro : single; };
    question = macro() + QStringLiteral(": ") + QString::fromLatin1(batch->text).arg(repeats) +
               QStringLiteral(" Are you sure?");
    // Round shapes write the repeat number to 5220 instead of naming a work offset: three repeats
    // give Q1, Q2 and Q3, each followed by the move to X0 Y0 and the macro.
    if (m_kind == 2) {
        for (int i = 1; i <= repeats; ++i)
            list << QStringLiteral("G90 G10 L80 P5220 Q%1").arg(i)
                 << QStringLiteral("G90 G0 X0 Y0") << macro();
        return;
    }
    const bool faces = m_kind == 5 || m_kind == 7;
    // The moves below read #401 and #402, so these lines have to stand ahead of the first repeat.
    if (faces)
        list << QStringLiteral("G10L81 P401 Q5041") << QStringLiteral("G10L81 P402 Q5042");
    for (int i = 0; i < repeats; ++i) {
        // The table has nine entries, 0 to 8. From the tenth repeat on no offset is written, which
        // keeps the index in range and leaves G59.3 in force.
        if (i <= 8)
            list << QLatin1String(WorkOffsets[i]);
        list << QStringLiteral("G4 P1")
             << (faces ? QStringLiteral("G90 G0 X#401 Y#402") : QStringLiteral("G90 G0 X0 Y0"))
             << macro();
    }
}

// The macro a run line calls ("M440", "M470 (Move to the Hole Center)"), or empty.
static QString calledMacro(const QString &line)
{
    // Anchored at the start, so the G10 parameter lines never count as a call. The comment after a
    // macro number is dropped too.
    static const QRegularExpression call(QStringLiteral("^M(\\d+)\\b"));
    const QRegularExpressionMatch m = call.match(line);
    return m.hasMatch() ? m.captured(0) : QString();
}

// Whether the probing page's Generate All Probing Macros writes the macro.
static bool generatedMacro(const QString &name)
{
    // centerRef() calls this macro, but it belongs to no kind and so is not found in Runs.
    if (name == QLatin1String("M470"))
        return true;
    for (const CentringRun &r : Runs)
        if (name == QLatin1String(r.macro))
            return true;
    return false;
}

// The common end of play(), centerRef() and the two console runs. It looks up the macros called in
// the list, then hands the question and the lines to confirmDirectRun(). Without a core nothing is
// shown or run.
void CentringTabRoundHole::run(QString question, QStringList &list)
{
    ZelCNC *cnc = centringRunCore();
    if (!cnc)
        return;
    // A macro the profile lacks would run as nothing after the operator confirmed: say which
    // and run none of the lines.
    for (const QString &line : qAsConst(list)) {
        const QString name = calledMacro(line);
        // Lines that call no macro are passed over, and with no macro list the check is skipped
        // altogether. midRef(1) drops the letter, so "M440" is looked up as 440.
        if (name.isEmpty() || !cnc->macroList() ||
            cnc->macroList()->findMacro('M', name.midRef(1).toInt()))
            continue;
        // The function returns after this message, so only the first missing macro is named.
        const QString message =
            QStringLiteral("\n") +
            (generatedMacro(name)
                 ? tr("The probing macro %1 is not generated yet: press Generate All Probing "
                      "Macros.")
                 : tr("The macro %1 is missing from the profile's macros folder."))
                .arg(name);
        (new KMessageBox(&message, 1, false))->show();
        return;
    }
    cnc->confirmDirectRun(question, list);
}

// Sends the speeds, the rebound and the hole diameter, then calls M470. Unlike play() it writes no
// P22 line and does not depend on the kind.
void CentringTabRoundHole::centerRef()
{
    // The flag must be fresh: a page never validated would run with empty values.
    validateData();
    if (!m_valid) {
        // Only an unreadable diameter gets this message; a page that is invalid for another reason
        // just returns.
        if (!MacroText::readsAsNumber(text(SizeX))) {
            const QString message =
                QStringLiteral("\n") + tr("Cannot run: Hole diameter is empty.");
            (new KMessageBox(&message, 1, false))->show();
        }
        return;
    }
    accept();
    QStringList list;
    list << QStringLiteral("G10L80 P20Q") + text(SpeedXY) + QStringLiteral("(Fast Speed)")
         << QStringLiteral("G10L80 P21Q") + text(SpeedSlowXY) + QStringLiteral("(Slow Speed)")
         << QStringLiteral("G10L80 P23Q") + text(SpeedProbe) + QStringLiteral("(1st Probe Speed)")
         << QStringLiteral("G10L80 P25Q") + rebound() + QStringLiteral("(Rebound)");
    // The diameter goes to both variables, as it does for kind 0.
    addVar50(text(SizeX), list);
    addVar51(text(SizeX), list);
    list << QStringLiteral("M470 (Move to the Hole Center)");
    run(QStringLiteral("M470: ") + tr("Move to the Hole Center. Are you sure?"), list);
}

// The line carries no field values, so the page is neither validated nor accepted first.
void CentringTabRoundHole::consoleUp()
{
    QStringList list{QStringLiteral("M469 (Probe Console Up)")};
    run(QStringLiteral("M469: ") + tr("Probe Console Up. Are you sure?"), list);
}

// M468, like M469, is unknown to generatedMacro(), so when it is absent the operator is pointed to
// the macros folder and not to the generator.
void CentringTabRoundHole::consoleDown()
{
    QStringList list{QStringLiteral("M468 (Probe Console Down)")};
    run(QStringLiteral("M468: ") + tr("Probe Console Down. Are you sure?"), list);
}
