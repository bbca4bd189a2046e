#include <measure/wizards/ktabprobing2.h>

#include <core/kxmlitem.h>
#include <core/textformat.h>
#include <machine/zelcnc.h>
#include <measure/macrogen/kmacrogenerator.h>
#include <measure/macrogen/macrotext.h>
#include <machine/macrofilewriter.h>
#include <measure/macrogen/popupmessageitem.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTextEdit>

namespace
{

const char ProbingConfigItem[] = "cnc-probing2-config";

// What a probe button's macro is made of.
struct ProbingMacro {
    const char *name;
    const char *skin;
    // The title line; "%s" takes the macro name.
    const char *title;
    // The single-probe and corner generators; null for the centres.
    void (KMacroGenerator::*probe)(QString &, QString, QString);
    // The centres: 1 internal, 2 external; the axes probed and the internal one's mode.
    int centre;
    bool x;
    bool y;
    int noReset;
};

const ProbingMacro ProbingMacros[] = {
    {"M442", "probing/edge-left", "(%s: Edge -X)\r\n", &KMacroGenerator::generateXMinus, 0, false,
     false, 0},
    {"M443", "probing/edge-right", "(%s: Edge +X)\r\n", &KMacroGenerator::generateXPlus, 0, false,
     false, 0},
    {"M444", "probing/edge-bottom", "(%s: Edge -Y)\r\n", &KMacroGenerator::generateYMinus, 0, false,
     false, 0},
    {"M445", "probing/edge-top", "(%s: Edge +Y)\r\n", &KMacroGenerator::generateYPlus, 0, false,
     false, 0},
    {"M453", "probing/probing-z", "(%s: Edge -Z)\r\n", &KMacroGenerator::generateZMinus, 0, false,
     false, 0},
    {"M454", "probing/corner-lt-int", "(%s: Internal Corner -X +Y)\r\n",
     &KMacroGenerator::generateIntCornerYM_XP, 0, false, false, 0},
    {"M455", "probing/corner-lb-int", "(%s: Internal Corner -X -Y)\r\n",
     &KMacroGenerator::generateIntCornerYP_XP, 0, false, false, 0},
    {"M456", "probing/corner-rt-int", "(%s: Internal Corner +X +Y)\r\n",
     &KMacroGenerator::generateIntCornerYM_XM, 0, false, false, 0},
    {"M457", "probing/corner-rb-int", "(%s: Internal Corner +X -Y)\r\n",
     &KMacroGenerator::generateIntCornerYP_XM, 0, false, false, 0},
    {"M458", "probing/corner-lt-ext", "(%s: External Corner -X +Y)\r\n",
     &KMacroGenerator::generateExtCornerYM_XP, 0, false, false, 0},
    {"M459", "probing/corner-lb-ext", "(%s: External Corner -X -Y)\r\n",
     &KMacroGenerator::generateExtCornerYP_XP, 0, false, false, 0},
    {"M460", "probing/corner-rt-ext", "(%s: External Corner +X +Y)\r\n",
     &KMacroGenerator::generateExtCornerYM_XM, 0, false, false, 0},
    {"M461", "probing/corner-rb-ext", "(%s: External Corner +X -Y)\r\n",
     &KMacroGenerator::generateExtCornerYP_XM, 0, false, false, 0},
    {"M440", "probing/center-round-int", "(%s: Internal Center Diameter)\r\n", nullptr, 1, true,
     true, 0},
    {"M447", "probing/center-rect-int", "(%s: Internal Center Rect)\r\n", nullptr, 1, true, true,
     0},
    {"M448", "probing/center-x-int", "(%s: Internal Center X)\r\n", nullptr, 1, true, false, 0},
    {"M449", "probing/center-y-int", "(%s: Internal Center Y)\r\n", nullptr, 1, false, true, 0},
    {"M470", "probing/center-round-int-ref", "(%s: Internal Center Diameter, No Reset)\r\n",
     nullptr, 1, true, true, 1},
    {"M441", "probing/center-round-ext", "(%s: External Center Diameter)\r\n", nullptr, 2, true,
     true, 0},
    {"M450", "probing/center-rect-ext", "(%s: External Center XY)\r\n", nullptr, 2, true, true, 0},
    {"M451", "probing/center-x-ext", "(%s: External Center X)\r\n", nullptr, 2, true, false, 0},
    {"M452", "probing/center-y-ext", "(%s: External Center Y)\r\n", nullptr, 2, false, true, 0},
};

const ProbingMacro *probingMacro(const QString &name)
{
    for (const ProbingMacro &macro : ProbingMacros)
        if (name == QLatin1String(macro.name))
            return &macro;
    return nullptr;
}

// The button rows of the page, from grid row 7 down; the save button ends the last one.
const char *const ProbingButtonRows[][5] = {
    {"M442", "M443", "M444", "M445", "M453"},  {"M454", "M455", "M456", "M457", nullptr},
    {"M458", "M459", "M460", "M461", nullptr}, {"M440", "M447", "M448", "M449", "M470"},
    {"M441", "M450", "M451", "M452", nullptr},
};

const char *const GenerateAllOrder[] = {
    "M454", "M455", "M456", "M457", "M458", "M459", "M460", "M461", "M442", "M443", "M444",
    "M445", "M453", "M440", "M447", "M448", "M449", "M441", "M450", "M451", "M452", "M470"};

// "M288.plc" before the main() header lines.
const char *const M288Head[] = {
    "////// FILE GENERATED AUTOMATICALLY. DO NOT EDIT IT. //////",
    "#include pins.h",
    "",
    "move_to_sensor()",
    "{",
    "  g0moveA(0,axis,length);",
    "  timer=200; do{timer--;}while(timer>0);//wait till motion started",
    "  do{",
    "   code=gvarget(6060);",
    "   if (code==0x4d)",
    "    {",
    "      gvarset(9121,1);",
    "      timer=50;do{timer--;}while(timer>0);",
    "      message=PLCCMD_MOTION_BREAK;\t//1033",
    "      exit(99);",
    "    };",
    "  sens=portget(INPUT_PROBE);",
    "  if (sens!=0)",
    "   {",
    "    code=1;",
    "    message=stop_code;",
    "   };",
    "  }while (code==0);",
    "  do { code=gvarget(6060); }while(code!=0x4d);//wait till motion finished",
    "};",
    "",
    "move_from_sensor()",
    "{",
    "  g0moveA(0,axis,length);",
    "  timer=200; do{timer--;}while(timer>0);//wait till motion started",
    "  do{",
    "    code=gvarget(6060);",
    "    sens=portget(INPUT_PROBE);",
    "    if (sens==0)",
    "     {",
    "      code=1;",
    "      message=PLCCMD_LINE_STOP;//skip line",
    "     };",
    "  }while (code==0);",
    "  do { code=gvarget(6060); }while(code!=0x4d);//wait till motion finished",
    "};",
    "",
    "move_to()",
    "{",
    "  g0moveA(0,axis,length);",
    "  timer=200; do{timer--;}while(timer>0);//wait till motion started",
    "  do{",
    "    code=gvarget(6060);",
    "    sens=portget(INPUT_PROBE);",
    "    if (sens!=0)",
    "     {",
    "      gvarset(9122,1);",
    "      message=PLCCMD_MOTION_BREAK;\t//1033",
    "      exit(99);",
    "     };",
    "  }while (code==0);",
    "  do { code=gvarget(6060); }while(code!=0x4d);//wait till motion finished",
    "};",
    "",
    "",
    "",
    "main()",
    "{",
    "",
    "",
};

// "M288.plc" after the main() header lines.
const char *const M288Tail[] = {
    "",
    "   sens=portget(INPUT_PROBE);",
    "   if (sens!=0)",
    "   {",
    "      gvarset(9122,1);",
    "      timer=10;do{timer--;}while(timer>0);",
    "",
    "      message=PLCCMD_TRIGGER4_ON;",
    "      timer=2;do{timer--;}while(timer>0);",
    "",
    "      message=PLCCMD_MOTION_BREAK;\t//1033",
    "      exit(99);",
    "   };",
    "",
    "   message=PLCCMD_TRIGGER4_OFF;",
    "   timer=2;do{timer--;}while(timer>0);",
    "",
    "   axis=eparam&0xffff;",
    "   dir=eparam>>16;",
    "",
    "   if (axis==1) { l1=gvarget(50);}; //X",
    "   if (axis==2) { l1=gvarget(51);}; //Y",
    "   if (axis==4) { l1=gvarget(52);}; //Z",
    "",
    "   if (dir!=0)    //negative",
    "   {",
    "     l1=0-l1;",
    "   };",
    "",
    "   if (axis==4)",
    "   {",
    "     speed_probe_fast=gvarget(22); // Speed Z",
    "   }else",
    "   {",
    "     speed_probe_fast=gvarget(23); // Speed XY",
    "   };",
    "",
    "   gvarset(7080,speed_probe_fast);",
    "   timer=100;do{timer--;}while(timer>0);",
    "   length=l1;",
    "",
    "   stop_code=PLCCMD_LINE_SOFT_STOP;//skip line",
    "   move_to_sensor(); //first probe",
    "",
    "   speed_probe_slow=gvarget(21);",
    "",
    "   gvarset(7080,400);",
    "   timer=100;do{timer--;}while(timer>0);",
    "   length=0-l1;",
    "",
    "   move_from_sensor(); //",
    "",
    "   rebound=gvarget(25);",
    "   if (dir==0)    //positive",
    "   {",
    "     rebound=0-rebound;",
    "   };",
    "",
    "   //gvarset(7080,400);",
    "   //timer=100;do{timer--;}while(timer>0);",
    "   length=rebound;",
    "",
    "   move_to(); //rebound",
    "",
    "   gvarset(7080,speed_probe_slow);",
    "   timer=100;do{timer--;}while(timer>0);",
    "   length=l1;",
    "",
    "   stop_code=PLCCMD_LINE_STOP; //skip line",
    "   move_to_sensor(); //2nd probe",
    "",
    "   timer=100;do{timer--;}while(timer>0); //pause to update position",
    "",
    "   exit(99);",
    "};",
};

ZelCNC *probingCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// The fields' grid rows: one per variable from here, then the run key and the list of needs.
constexpr int VariablesRow = 14;

// A value as G-code reads it back: fixed point, no exponent (G-code ends a number at "E").
QString probingRunNumber(double value)
{
    QString text = QString::number(value, 'f', 6);
    truncateValue(text);
    return text;
}

} // namespace

KTabProbing2::KTabProbing2(QWidget *parent) : SWidget(parent) {}

const QList<KTabProbing2::Variable> &KTabProbing2::variables()
{
    // The names are those of the centring wizard's fields that set the same variables.
    static const QList<Variable> all = {
        {20, "fast-speed", QT_TR_NOOP("Fast Speed"), 1, true},
        {21, "slow-speed", QT_TR_NOOP("Slow Speed"), 1, true},
        {22, "z-speed", QT_TR_NOOP("Z Slow Speed/Down"), 1, true},
        {23, "probe-speed", QT_TR_NOOP("Probe Speed"), 1, true},
        {25, "rebound", QT_TR_NOOP("Rebound"), 100, true},
        {27, "probing-height", QT_TR_NOOP("Probing height"), 1, false},
        {28, "lift", QT_TR_NOOP("Lift"), 1, false},
        {50, "size-x", QT_TR_NOOP("Size or travel X"), 100, true},
        {51, "size-y", QT_TR_NOOP("Size or travel Y"), 100, true},
        {52, "travel-z", QT_TR_NOOP("Travel Z"), 100, true},
    };
    return all;
}

QList<int> KTabProbing2::neededVariables(const QString &macroText)
{
    QSet<int> read;
    static const QRegularExpression variable(QStringLiteral("#(\\d+)"));
    for (auto m = variable.globalMatch(macroText); m.hasNext();)
        read.insert(m.next().captured(1).toInt());
    // M288 takes its travel, fast speed, slow speed and rebound from G-variables of its own.
    static const QRegularExpression probe(QStringLiteral("\\bM288\\s*P(\\d+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (auto m = probe.globalMatch(macroText); m.hasNext();) {
        const int axis = m.next().captured(1).toInt();
        read << 21 << 25;
        if (axis == 1)
            read << 23 << 50;
        else if (axis == 2)
            read << 23 << 51;
        else if (axis == 4)
            read << 22 << 52;
    }
    QList<int> needed;
    for (const Variable &v : variables())
        if (read.contains(v.number))
            needed << v.number;
    return needed;
}

QStringList KTabProbing2::runLines(QString *why) const
{
    QStringList lines;
    if (!built || fixedMacroName.isEmpty() || !preview)
        return lines;
    const QList<int> needed = neededVariables(preview->toPlainText());
    const QList<Variable> &all = variables();
    for (int i = 0; i < all.size(); ++i) {
        const Variable &v = all.at(i);
        if (!needed.contains(v.number))
            continue;
        const QString text = variableFields.at(i)->text().simplified();
        const QString name = tr(v.label);
        double value = 0;
        if (!MacroText::readsAsNumber(text, &value)) {
            if (why)
                *why = tr("Cannot run %1: %2 (#%3) holds no number.")
                           .arg(fixedMacroName, name)
                           .arg(v.number);
            return {};
        }
        if (v.positive ? value <= 0 : value < 0) {
            if (why)
                *why = (v.positive ? tr("Cannot run %1: %2 (#%3) must be above 0.")
                                   : tr("Cannot run %1: %2 (#%3) must not be below 0."))
                           .arg(fixedMacroName, name)
                           .arg(v.number);
            return {};
        }
        lines << QStringLiteral("G10L80 P%1 Q%2 (%3)")
                     .arg(v.number)
                     .arg(probingRunNumber(v.scale * value), QLatin1String(v.label));
    }
    lines << fixedMacroName;
    return lines;
}

QStringList KTabProbing2::buttonOrder()
{
    QStringList names;
    for (const auto &row : ProbingButtonRows)
        for (const char *name : row)
            if (name)
                names << QLatin1String(name);
    return names;
}

QStringList KTabProbing2::generateAllOrder()
{
    QStringList names;
    for (const char *name : GenerateAllOrder)
        names << QLatin1String(name);
    return names;
}

QString KTabProbing2::m288Source(const QString &mainHeader)
{
    QString text;
    for (const char *line : M288Head)
        text += QLatin1String(line) + QLatin1Char('\n');
    const QStringList parts = mainHeader.simplified().split(QLatin1Char('$'), Qt::SkipEmptyParts);
    for (const QString &part : parts)
        text += part + QLatin1Char('\n');
    for (const char *line : M288Tail)
        text += QLatin1String(line) + QLatin1Char('\n');
    return text;
}

void KTabProbing2::showEvent(QShowEvent *event)
{
    SWidget::showEvent(event);
    if (built)
        return;
    built = true;
    buildLayout();
    init();
}

void KTabProbing2::buildLayout()
{
    const auto label = [this](const QString &text) { return new SLabel(text, page); };
    const auto field = [this]() { return new QLineEdit(page); };
    grid->setColumnMinimumWidth(0, 150);
    grid->addWidget(label(tr("Macro header")), 0, 0, 1, 2);
    header = field();
    grid->addWidget(header, 1, 0, 1, 2);
    grid->addWidget(label(tr("Macro footer")), 2, 0, 1, 2);
    footer = field();
    grid->addWidget(footer, 3, 0, 1, 2);
    grid->addWidget(label(tr("M288 main() header")), 4, 0, 1, 2);
    mainHeader = field();
    grid->addWidget(mainHeader, 5, 0, 1, 2);
    SLabel *liftLabel = label(tr("Tool Lift"));
    liftLabel->setFixedWidth(150);
    grid->addWidget(liftLabel, 6, 0);
    toolLift = field();
    grid->addWidget(toolLift, 6, 1);

    const auto button = [this](const QString &skin) {
        auto *made = new KSvgButton(page, static_cast<KXmlItem *>(nullptr));
        made->setSkin(skin, false);
        made->setFixedSize(60, 60);
        return made;
    };
    int at = 7;
    for (const auto &names : ProbingButtonRows) {
        auto *line = new QHBoxLayout;
        for (const char *name : names) {
            if (!name)
                continue;
            KSvgButton *made = button(QLatin1String(probingMacro(QLatin1String(name))->skin));
            made->setObjectName(QLatin1String(name));
            const QByteArray slot = QByteArray("generate") + name;
            connect(made, &QAbstractButton::pressed, this,
                    [this, slot]() { QMetaObject::invokeMethod(this, slot.constData()); });
            probeButtons << made;
            line->addWidget(made);
        }
        if (at == 11) {
            saveCfgButton = button(QStringLiteral("save-cfg"));
            connect(saveCfgButton, &QAbstractButton::pressed, this, &SWidget::saveMacro1);
            line->addWidget(saveCfgButton);
        }
        line->addStretch(1);
        grid->addLayout(line, at++, 0, 1, 2);
    }
    generateAllButton = new QPushButton(tr("Generate All Probing Macros"), page);
    generateAllButton->setFixedWidth(310);
    grid->addWidget(generateAllButton, 12, 0, 1, 2);
    generateM288Button = new QPushButton(tr("Generate PLC probing procedure M288"), page);
    generateM288Button->setFixedWidth(310);
    grid->addWidget(generateM288Button, 13, 0, 1, 2);
    connect(generateAllButton, &QPushButton::pressed, this, &KTabProbing2::generateAll);
    connect(generateM288Button, &QPushButton::pressed, this, &KTabProbing2::generateM288);

    int row = VariablesRow;
    for (const Variable &v : variables()) {
        SLabel *name = label(tr(v.label) + QStringLiteral(" #%1").arg(v.number));
        name->setFixedWidth(150);
        grid->addWidget(name, row, 0);
        QLineEdit *made = field();
        made->setObjectName(QLatin1String(v.attribute));
        grid->addWidget(made, row++, 1);
        variableFields << made;
    }
    runButton = new QPushButton(tr("Run macro"), page);
    runButton->setFixedWidth(310);
    grid->addWidget(runButton, row++, 0, 1, 2);
    connect(runButton, &QPushButton::pressed, this, &KTabProbing2::runMacro);
    needsLabel = new QLabel(page);
    needsLabel->setWordWrap(true);
    grid->addWidget(needsLabel, row++, 0, 1, 4);
    grid->setRowStretch(row, 1);

    SLabel *previewLabel = label(tr("Macro preview"));
    previewLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(previewLabel, 0, 3);
    preview = makePreview(page);
    grid->addWidget(preview, 1, 3, 13, 1);
    grid->setColumnStretch(3, 1);
    connect(preview, &QTextEdit::textChanged, this, &KTabProbing2::showNeeds);
    showNeeds();
}

void KTabProbing2::showNeeds()
{
    if (!needsLabel)
        return;
    needsLabel->setStyleSheet(QString());
    if (fixedMacroName.isEmpty()) {
        needsLabel->setText(tr("Generate a macro to see the variables it needs."));
        return;
    }
    QStringList names;
    for (const int number : neededVariables(preview->toPlainText())) {
        for (const Variable &v : variables())
            if (v.number == number)
                names << QStringLiteral("#%1 %2").arg(number).arg(tr(v.label));
    }
    needsLabel->setText(names.isEmpty()
                            ? tr("%1 needs no variable.").arg(fixedMacroName)
                            : tr("%1 needs %2; Run macro sets them from the fields.")
                                  .arg(fixedMacroName, names.join(QStringLiteral(", "))));
}

void KTabProbing2::runMacro()
{
    if (!built || fixedMacroName.isEmpty())
        return;
    QString why;
    QStringList lines = runLines(&why);
    if (lines.isEmpty()) {
        needsLabel->setText(why);
        needsLabel->setStyleSheet(QStringLiteral("color: #c00000;"));
        return;
    }
    showNeeds();
    // The macro runs from its file, so the file must hold what the preview shows.
    saveMacro1();
    if (ZelCNC *cnc = probingCore()) {
        QString question =
            tr("%1: Run the probing macro with the values shown. Are you sure?").arg(fixedMacroName);
        cnc->confirmDirectRun(question, lines);
    }
}

void KTabProbing2::init()
{
    ZelCNC *cnc = probingCore();
    if (!built || !cnc)
        return;
    KXmlItem *item = cnc->getItem(QLatin1String(ProbingConfigItem));
    if (!item)
        return;
    header->setText(item->attribute(QStringLiteral("header")));
    footer->setText(item->attribute(QStringLiteral("footer")));
    toolLift->setText(item->attribute(QStringLiteral("tool-lift")));
    mainHeader->setText(item->attribute(QStringLiteral("main-header")));
    for (int i = 0; i < variableFields.size(); ++i)
        variableFields.at(i)->setText(item->attribute(QLatin1String(variables().at(i).attribute)));
}

void KTabProbing2::accept()
{
    ZelCNC *cnc = probingCore();
    if (!built || !isVisible() || !cnc)
        return;
    KXmlItem *item = cnc->addItem(QLatin1String(ProbingConfigItem), 0);
    if (!item)
        return;
    item->setAttribute(QStringLiteral("header"), header->text().simplified());
    item->setAttribute(QStringLiteral("footer"), footer->text().simplified());
    item->setAttribute(QStringLiteral("tool-lift"), toolLift->text().simplified());
    item->setAttribute(QStringLiteral("main-header"), mainHeader->text().simplified());
    for (int i = 0; i < variableFields.size(); ++i)
        item->setAttribute(QLatin1String(variables().at(i).attribute),
                           variableFields.at(i)->text().simplified());
}

void KTabProbing2::generateMacro(const char *name)
{
    const ProbingMacro *macro = probingMacro(QLatin1String(name));
    if (!built || !macro)
        return;
    fixedMacroName = QLatin1String(name);
    QString text = QString::asprintf(macro->title, name);
    bool axes[2] = {macro->x, macro->y};
    if (macro->probe)
        (kgenerator.*(macro->probe))(text, header->text(), footer->text());
    else if (macro->centre == 1)
        kgenerator.generateIntCenter(text, header->text(), footer->text(), axes, macro->noReset);
    else
        kgenerator.generateExtCenter(text, header->text(), footer->text(), axes);
    preview->setPlainText(text);
    showNeeds();
}

void KTabProbing2::generateM454()
{
    generateMacro("M454");
}
void KTabProbing2::generateM455()
{
    generateMacro("M455");
}
void KTabProbing2::generateM456()
{
    generateMacro("M456");
}
void KTabProbing2::generateM457()
{
    generateMacro("M457");
}
void KTabProbing2::generateM458()
{
    generateMacro("M458");
}
void KTabProbing2::generateM459()
{
    generateMacro("M459");
}
void KTabProbing2::generateM460()
{
    generateMacro("M460");
}
void KTabProbing2::generateM461()
{
    generateMacro("M461");
}
void KTabProbing2::generateM442()
{
    generateMacro("M442");
}
void KTabProbing2::generateM443()
{
    generateMacro("M443");
}
void KTabProbing2::generateM444()
{
    generateMacro("M444");
}
void KTabProbing2::generateM445()
{
    generateMacro("M445");
}
void KTabProbing2::generateM453()
{
    generateMacro("M453");
}
void KTabProbing2::generateM440()
{
    generateMacro("M440");
}
void KTabProbing2::generateM447()
{
    generateMacro("M447");
}
void KTabProbing2::generateM448()
{
    generateMacro("M448");
}
void KTabProbing2::generateM449()
{
    generateMacro("M449");
}
void KTabProbing2::generateM441()
{
    generateMacro("M441");
}
void KTabProbing2::generateM450()
{
    generateMacro("M450");
}
void KTabProbing2::generateM451()
{
    generateMacro("M451");
}
void KTabProbing2::generateM452()
{
    generateMacro("M452");
}
void KTabProbing2::generateM470()
{
    generateMacro("M470");
}

void KTabProbing2::generateAll()
{
    if (!built)
        return;
    for (const char *name : GenerateAllOrder) {
        generateMacro(name);
        saveMacro1();
    }
    setPopupItem(QStringLiteral("cnc-popup-message-21"),
                 tr("Error: Probe Sensor wasn't activated"));
    setPopupItem(QStringLiteral("cnc-popup-message-22"), tr("Error: Probe Sensor collision"));
}

void KTabProbing2::setPopupItem(const QString &name, const QString &message)
{
    PopupMessageItem::write(name, message, 550, 20);
}

void KTabProbing2::generateM288()
{
    if (!built)
        return;
    MacroFileWriter::writePlcSource(QStringLiteral("M288.plc"), m288Source(mainHeader->text()));
}
