#include <measure/wizards/k2tabsurfacemeasure.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <machine/macrofilewriter.h>
#include <measure/macrogen/macronamelist.h>
#include <measure/macrogen/macrotext.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <screen/swidget.h>

#include <QCheckBox>
#include <QDebug>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

namespace surface_measure
{

const char NumberItem[] = "cnc-gvariable-5494";
const char OldNumberItem[] = "cnc-surface-sensor-number";
const char InversionItem[] = "cnc-surface-sensor-inversion";
const char WidthItem[] = "cnc-gvariable-5490";
const char OldWidthItem[] = "cnc-surface-sensor-width";
// The largest part of a macro file the preview loads.
constexpr qint64 PreviewBytes = 32000;

// The helper before and after the soft-limit check of its loop; lines 8 and 27 hold a tab.
const char *const M286Head[] = {
    "////// FILE GENERATED AUTOMATICALLY. DO NOT EDIT IT. //////",
    "#define input  var00",
    "#define state  var01",
    "",
    "main()",
    "{",
    "",
    "  input=eparam & 0xFF;\t         //P-parameter lo byte",
    "  state=(eparam>>8) & 0xff;    //P-parameter high byte",
    "  axis=  (eparam>>16) & 0xff;  //L-parameter lo byte",
    "  dir=    (eparam>>24) & 0xff;  //L-parameter high byte",
    "",
    "  axis_mask=0;",
    "  if (axis<6) {axis_mask=1<<axis;}",
    "  else { exit(99); };",
    "",
    "  length=100;  //1mm",
    "  if (dir==0) {  length=0-length;  };",
    "",
    "  gvarset(7080,1000);  //set speed",
    "",
    "  do {",
    "  a=portget(input);",
    "  if (state==0) {   if (a==0)  { exit(99); };  };",
    "  if (state!=0)  {   if (a!=0)   { exit(99); };  };",
};
// Ends the lift before a 1 mm step would pass the soft limit in the direction moved: the upper
// limit #5431 + axis when moving up, the lower #5421 + axis when moving down, against the
// machine position #5041 + axis (whole millimetres).
const char *const M286Bound[] = {
    "  pos=gvarget(5041+axis);  //machine position",
    "  if (dir!=0) {   if (pos+1>gvarget(5431+axis))  { exit(99); };  };  //soft limit max",
    "  if (dir==0) {   if (pos-1<gvarget(5421+axis))  { exit(99); };  };  //soft limit min",
};
const char *const M286Tail[] = {
    "",
    "  g0moveA(0, axis_mask, length);\t      //incremental programming;",
    "  timer=200; do{timer--;} while (timer>0);  //wait motion started",
    "  //wait motion stopped",
    "  do { code=gvarget(6060);  } while (code!=0x4d);",
    "  }while (1);",
    "",
    "  exit(99);",
    "};",
};

ZelCNC *surfaceCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

const MacroNameList &surfaceNames()
{
    static const MacroNameList names({QLatin1String(K2TabSurfaceMeasure::DefaultMacroName)});
    return names;
}

SLabel *surfaceLabel(const QString &text, QWidget *parent)
{
    auto *label = new SLabel(text, parent);
    label->setWordWrap(true);
    label->setMinimumWidth(200);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

} // namespace surface_measure

K2TabSurfaceMeasure::K2TabSurfaceMeasure(QWidget *parent) : NWidget(parent)
{
    scrollArea = new QScrollArea(this);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setWidgetResizable(true);
    page = new NWidget(scrollArea);
    scrollArea->setWidget(page);
}

QString K2TabSurfaceMeasure::m286Source()
{
    QString text;
    for (const char *line : surface_measure::M286Head)
        text += QLatin1String(line) + QLatin1Char('\n');
    for (const char *line : surface_measure::M286Bound)
        text += QLatin1String(line) + QLatin1Char('\n');
    for (const char *line : surface_measure::M286Tail)
        text += QLatin1String(line) + QLatin1Char('\n');
    return text;
}

void K2TabSurfaceMeasure::buildLayout()
{
    auto *outer = new QVBoxLayout(page);
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    outer->addStretch(1);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto row = [&](int at, const QString &text, QWidget *control) {
        grid->addWidget(surface_measure::surfaceLabel(text, page), at, 0, left);
        grid->addWidget(control, at, 1, left);
    };
    const auto list = [this](const QStringList &entries) {
        auto *box = new KomboBox(page);
        box->addItems(entries);
        box->setFixedWidth(180);
        return box;
    };
    ZelCNC *cnc = surface_measure::surfaceCore();
    sensorWidth = new QLineEdit(page);
    row(0, cnc && cnc->inchDisplay() ? tr("Sensor width,in") : tr("Sensor width,mm"), sensorWidth);
    sensorNumber = new QSpinBox(page);
    sensorNumber->setRange(0, 159);
    row(1, tr("Sensor number"), sensorNumber);
    sensorType = list({tr("Normally opened"), tr("Normally closed")});
    row(2, tr("Sensor type"), sensorType);
    lengthToMove = new QLineEdit(page);
    row(3, tr("Length to move"), lengthToMove);
    speedDown = new QLineEdit(page);
    row(4, tr("Speed (move down)"), speedDown);
    speedSlow = new QLineEdit(page);
    row(5, tr("Speed Slow"), speedSlow);
    speedUp = new QLineEdit(page);
    row(6, tr("Speed (move up)"), speedUp);
    moveUp = list({tr("Initial position"), tr("Safe Height (absolute)"),
                   tr("Safe Height (incremental)"), tr("Top position")});
    row(7, tr("Move up to..."), moveUp);
    safeHeight = new QLineEdit(page);
    row(8, tr("Safe height"), safeHeight);
    const auto textRow = [&](int at, const QString &text) {
        auto *line = new QHBoxLayout;
        line->addWidget(surface_measure::surfaceLabel(text, page));
        auto *field = new QLineEdit(page);
        line->addWidget(field, 1);
        grid->addLayout(line, at, 0, 1, 2);
        return field;
    };
    header = textRow(9, tr("Macro header"));
    footer = textRow(10, tr("Macro footer"));
    macroName = list({});
    macroName->setEditable(true);
    row(11, tr("Macro filename"), macroName);
    SLabel *defaultLabel = surface_measure::surfaceLabel(
        tr("(*)default is") + QStringLiteral(": ") + QLatin1String(DefaultMacroName), page);
    QFont italic = defaultLabel->font();
    italic.setItalic(true);
    defaultLabel->setFont(italic);
    grid->addWidget(defaultLabel, 12, 0, 1, 2, left);
    sensing = list({tr("Forward sensing"), tr("Backward sensing")});
    row(13, tr("Sensing direction"), sensing);
    ignoreShock = new QCheckBox(page);
    row(14, tr("Ignore shock sensor while Surface measure"), ignoreShock);
    sheetThickness = new QCheckBox(page);
    row(15, tr("Count sheet thickness after surface measure"), sheetThickness);
    generateButton = new QPushButton(tr("Generate Macro"), page);
    generateButton->setFixedSize(200, 32);
    grid->addWidget(generateButton, 16, 0, left);
    saveButton = new QPushButton(tr("Save macro"), page);
    saveButton->setFixedSize(200, 32);
    grid->addWidget(saveButton, 16, 1, Qt::AlignRight | Qt::AlignVCenter);

    grid->addWidget(new SLabel(tr("Macro preview"), page), 0, 3);
    preview = SWidget::makePreview(page);
    grid->addWidget(preview, 1, 3, 16, 1);
    grid->setRowStretch(18, 1);
    grid->setColumnStretch(3, 1);

    connect(generateButton, &QPushButton::pressed, this, &K2TabSurfaceMeasure::generate);
    connect(saveButton, &QPushButton::pressed, this, &K2TabSurfaceMeasure::saveMacro);
}

void K2TabSurfaceMeasure::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    if (built)
        return;
    built = true;
    buildLayout();
    init();
}

void K2TabSurfaceMeasure::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    scrollArea->setFixedSize(width(), height());
}

void K2TabSurfaceMeasure::init()
{
    ZelCNC *cnc = surface_measure::surfaceCore();
    if (!built || !cnc)
        return;
    KXmlItem *number = cnc->getItem(QLatin1String(surface_measure::OldNumberItem));
    if (!number)
        number = cnc->getItem(QLatin1String(surface_measure::NumberItem));
    if (number) {
        sensorNumber->setValue(iround(number->Value));
        cnc->setVariable(5494, iround(number->Value));
    }
    if (KXmlItem *inversion = cnc->getItem(QLatin1String(surface_measure::InversionItem)))
        sensorType->setCurrentIndex(iround(inversion->Value));

    KXmlItem *item = cnc->getItem(QLatin1String(surface_measure::OldWidthItem));
    if (!item)
        item = cnc->getItem(QLatin1String(surface_measure::WidthItem));
    if (!item) {
        // A profile that never stored this page (the factory profile) still offers the default
        // macro name, so that Generate and Save have a file to write.
        if (macroName->count() == 0) {
            macroName->addItems(surface_measure::surfaceNames().names(QString()));
            macroName->setCurrentIndex(0);
        }
        return;
    }
    cnc->setVariable(5490, item->Value);
    const auto text = [item](const char *name) { return item->attribute(QLatin1String(name)); };
    const auto flag = [&text](const char *name) { return text(name) == QLatin1String("yes"); };
    header->setText(text("header"));
    footer->setText(text("footer"));
    sensorWidth->setText(QString::number(item->Value, 'g', 6));
    const std::pair<const char *, QLineEdit *> fields[] = {
        {"speed-down", speedDown},        {"speed-up", speedUp},       {"speed-slow", speedSlow},
        {"length-to-move", lengthToMove}, {"safe-height", safeHeight},
    };
    for (const auto &field : fields)
        if (!text(field.first).isEmpty())
            field.second->setText(text(field.first));
    ignoreShock->setChecked(flag("ignore-shock"));
    sheetThickness->setChecked(flag("count-sheet-thickness"));
    bool ok = false;
    const int choice = text("move-up").toInt(&ok);
    if (ok && choice >= 0 && choice < moveUp->count())
        moveUp->setCurrentIndex(choice);
    sensing->setCurrentIndex(text("sensing") == QLatin1String("backward") ? 1 : 0);

    macroName->clear();
    macroName->addItems(surface_measure::surfaceNames().names(text("macros")));
    const int chosen = text("macro").toInt(&ok);
    macroName->setCurrentIndex(ok && chosen >= 0 && chosen < macroName->count()
                                   ? chosen
                                   : macroName->findText(QLatin1String(DefaultMacroName)));
}

void K2TabSurfaceMeasure::accept()
{
    ZelCNC *cnc = surface_measure::surfaceCore();
    if (!built || !isVisible() || !cnc)
        return;
    const int number = sensorNumber->value();
    cnc->removeItem(QLatin1String(surface_measure::OldNumberItem));
    if (KXmlItem *item = cnc->addItem(QLatin1String(surface_measure::NumberItem), double(number)))
        item->setAttribute(QStringLiteral("hint"), QStringLiteral("Surface Sensor Number"));
    cnc->setVariable(5494, number);
    const int type = sensorType->currentIndex();
    cnc->addItem(QLatin1String(surface_measure::InversionItem), double(type));
    cnc->setVariable(5495, type);

    double width = 0;
    if (!MacroText::readsAsNumber(sensorWidth->text(), &width))
        width = 0;
    cnc->removeItem(QLatin1String(surface_measure::OldWidthItem));
    KXmlItem *item = cnc->addItem(QLatin1String(surface_measure::WidthItem), width);
    cnc->setVariable(5490, width);
    if (!item)
        return;
    const auto set = [item](const char *name, const QString &value) {
        item->setAttribute(QLatin1String(name), value);
    };
    const auto yesNo = [](const QCheckBox *box) {
        return box->isChecked() ? QStringLiteral("yes") : QStringLiteral("no");
    };
    set("hint", QStringLiteral("Surface Sensor Width/Thickness"));
    item->setValue(width);
    set("header", header->text().simplified());
    set("footer", footer->text().simplified());
    set("ignore-shock", yesNo(ignoreShock));
    set("count-sheet-thickness", yesNo(sheetThickness));
    set("speed-down", speedDown->text());
    set("speed-up", speedUp->text());
    set("speed-slow", speedSlow->text());
    set("length-to-move", lengthToMove->text());
    set("safe-height", safeHeight->text());
    set("move-up", QString::number(moveUp->currentIndex()));
    set("sensing",
        sensing->currentIndex() == 0 ? QStringLiteral("forward") : QStringLiteral("backward"));
    QStringList entries;
    for (int i = 0; i < macroName->count(); ++i)
        entries << macroName->itemText(i);
    set("macros", surface_measure::surfaceNames().encode(entries, macroName->currentText()));
    set("macro", QString::number(macroName->currentIndex()));
}

void K2TabSurfaceMeasure::generate()
{
    if (!built)
        return;
    if (macroName->currentText().isEmpty())
        macroName->setCurrentIndex(0);
    const int n = sensorNumber->value();
    const bool closed = sensorType->currentIndex() == 1;
    double vd = 0, length = 0, vs = 0, vu = 0, h = 0;
    const bool hasDown = MacroText::readsAsNumber(speedDown->text(), &vd);
    if (!MacroText::readsAsNumber(lengthToMove->text(), &length))
        length = 0;
    const bool bothParse = hasDown && MacroText::readsAsNumber(lengthToMove->text());
    const bool hasSlow = MacroText::readsAsNumber(speedSlow->text(), &vs);
    const bool hasUp = MacroText::readsAsNumber(speedUp->text(), &vu);
    const bool hasHeight = MacroText::readsAsNumber(safeHeight->text(), &h);
    const QString feed = hasUp ? QString::asprintf("F%6.1f", vu) : QString();
    const bool thickness = sheetThickness->isChecked();
    const bool shock = ignoreShock->isChecked();

    QStringList lines = MacroText::splitLines(header->text());
    lines << QStringLiteral("(Surface measure macro)")
          << QStringLiteral("(Tool is situated above the surface sensor)")
          << QStringLiteral("(#5490 - Surface Sensor Width)");
    if (thickness)
        lines << QStringLiteral("(#5496 - Sheet material thickness)");
    lines << QStringLiteral("G28.2 Z0 (save current Z into Register1.Z)");
    lines << (closed ? QString::asprintf("M286 P[256+%d] L[256+2] (lift up sensor activated)", n)
                     : QString::asprintf("M286 P[%d] L[256+2] (lift up sensor activated)", n));
    if (shock)
        lines << QStringLiteral("(Shock sensor disabled while IHC/Surface measure proceudre)")
              << QStringLiteral("G10 L80 P5529 Q1");
    const auto moveDown = [&] {
        if (bothParse)
            lines << QString::asprintf("G91 G0 Z%8.3f F%6.1f", -qAbs(length), vd);
        else
            lines << QStringLiteral("G91 G0 Z-300 F300");
        lines << QStringLiteral("(move down, stop if sensor triggered)");
        lines << QStringLiteral("G4 P0.05");
    };
    if (sensing->currentIndex() == 0) {
        lines << (closed ? QString::asprintf("M89 L0 P%d (watch for input(P) releseased(L0))", n)
                         : QString::asprintf("M89 L1 P%d (watch for input(P) pressed(L1))", n));
        moveDown();
    } else {
        lines << (closed ? QString::asprintf("M88 L0 P%d(watch for input(P) released(L0))", n)
                         : QString::asprintf("M88 L1 P%d (watch for input(P) pressed(L1))", n));
        moveDown();
        lines << (closed ? QString::asprintf("M89 L1 P%d (watch for input(P) pressed(L1))", n)
                         : QString::asprintf("M89 L0 P%d (watch for input(P) released(L0))", n));
        if (hasSlow)
            lines << QString::asprintf("G91 G0 Z%8.3f F%6.1f", qAbs(length), vs)
                  << QStringLiteral("(move up, stop when sensor triggered)");
        else
            lines << QStringLiteral("G91 G0 Z50 F30")
                  << QStringLiteral("(move down, stop when sensor triggered)");
        lines << QStringLiteral("G4 P0.05");
    }
    if (thickness)
        lines << QStringLiteral("G90 G10 L70 P#5220 Z [ #5490 - #5496 ]")
              << QStringLiteral("(set current work position as 0, depends on surface sensor "
                                "width & sheet thickness)");
    else
        lines << QStringLiteral("G90 G10 L70 P#5220 Z#5490")
              << QStringLiteral("(set current work position as 0, depends on surface sensor "
                                "width)");
    lines << QStringLiteral("G4 P0.05");
    switch (moveUp->currentIndex()) {
    case 0:
        lines << QStringLiteral("G90 G28.5 Z0. ") + feed
              << QStringLiteral("(move back to saved Z(Register1.Z))");
        break;
    case 1:
        if (hasHeight)
            lines << QString::asprintf("G90 G0 Z%f ", h) + feed
                  << QStringLiteral("(move up to safe height- absolute)");
        break;
    case 2:
        if (hasHeight)
            lines << QString::asprintf("G91 G0 Z%f ", h) + feed
                  << QStringLiteral("(move up to safe height- incremental)");
        break;
    case 3:
        lines << QStringLiteral("(#5431...#5438 - Work area Max)")
              << QStringLiteral("G90 G53 G0 Z[#5433-1.0] ") + feed +
                     QStringLiteral("(Move up to top position)");
        break;
    default:
        break;
    }
    lines << MacroText::splitLines(footer->text());
    if (shock)
        lines << QStringLiteral("(Activate Shock sensor back)")
              << QStringLiteral("G10 L80 P5529 Q0");

    QString text;
    for (const QString &line : qAsConst(lines))
        text += line + QStringLiteral("\r\n");
    preview->setPlainText(text);
    generateM286();
}

void K2TabSurfaceMeasure::generateM286()
{
    MacroFileWriter::writePlcSource(QStringLiteral("M286.plc"), m286Source());
}

void K2TabSurfaceMeasure::saveMacro()
{
    if (!built)
        return;
    const QString name = macroName->currentText();
    if (!MacroFileWriter::writeMacro(name, preview->toPlainText(),
                                     MacroFileWriter::ReloadMacroList))
        qDebug() << "K2TabSurfaceMeasure::generate::Error open file:"
                 << MacroFileWriter::macroFolder() + QLatin1Char('/') + name;
}

void K2TabSurfaceMeasure::updatePreview()
{
    if (!built)
        return;
    const QString name = macroName->currentText();
    const QString path = MacroFileWriter::macroFolder() + QLatin1Char('/') + name;
    // Only a macro name names a file of the folder.
    QFile file(path);
    if (!MacroFileWriter::isMacroName(name) || !file.exists()) {
        qDebug() << "K2TabSurfaceMeasure::changePreview():: macro doesn't exist:" << path;
        preview->clear();
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "K2TabSurfaceMeasure::changePreview():: Error open file:" << path;
        preview->clear();
        return;
    }
    QByteArray bytes = file.read(surface_measure::PreviewBytes);
    const int end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    preview->setPlainText(QString::fromLatin1(bytes));
}
