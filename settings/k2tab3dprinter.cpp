/*
 * Moves the 3D printer settings between the profile item, the page's controls and the core
 * object's printer3d_cfg: an enabled flag, two charts of degree and ADC pairs, and two number
 * lists. Each show ends in init, which loads the item into the controls and the configuration
 * together. accept writes the controls to the item, and the flag and the charts to the
 * configuration as well. Printer3dText does the parsing and also hands back the text to show or
 * store.
 */
#include <settings/k2tab3dprinter.h>

#include <core/kxmlitem.h>
#include <machine/printer3dtext.h>
#include <machine/zelcnc.h>
#include <screen/kframe.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>
#include <settings/settingsshared.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace
{

constexpr int LabelWidth = 250;

ZelCNC *printerCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

SLabel *printer3DBoldLabel(const QString &text)
{
    auto *label = new SLabel(text);
    QFont font = label->font();
    font.setWeight(75);
    label->setFont(font);
    label->setFixedWidth(LabelWidth);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// The stored chart "NTC1" or "NTC2" of `item` into the editor and the run-time chart.
void loadChart(const KXmlItem *item, const char *attribute, QPlainTextEdit *editor,
               QVector<point_2d_t> &chart)
{
    QString shown;
    // One parse yields both the points and the text for the editor, so what the operator sees and
    // what the heaters convert with come from the same reading.
    chart = Printer3dText::chartFromAttribute(item->attribute(QLatin1String(attribute)), &shown);
    editor->setPlainText(shown);
}

void loadList(const KXmlItem *item, const char *attribute, QLineEdit *edit, QVector<int> &list)
{
    // The edit shows the text the parser hands back, not the attribute itself.
    QString shown;
    list = Printer3dText::mList(item->attribute(QLatin1String(attribute)), &shown);
    edit->setText(shown);
}

// The editor's chart into the run-time chart and, when a line counts, the item. With no valid
// line the stored chart stays, and so does the run-time chart it stands for: heater S words
// must not convert through an empty chart while the profile still holds one.
void acceptChart(KXmlItem *item, const char *attribute, const QPlainTextEdit *editor,
                 QVector<point_2d_t> &chart)
{
    QString stored;
    // This overwrites the run-time chart at once, which is why the last branch has to read the
    // stored chart back from the item.
    chart = Printer3dText::chartFromEditor(editor->toPlainText(), &stored);
    if (!item)
        return;
    // The item takes the parser's text, not the editor's. The editor is left as typed, so lines
    // that did not count stay on view until init next loads it.
    if (!stored.isEmpty())
        item->setAttribute(QLatin1String(attribute), stored);
    else
        chart = Printer3dText::chartFromAttribute(item->attribute(QLatin1String(attribute)));
}

} // namespace

K2Tab3DPrinter::K2Tab3DPrinter(QWidget *parent) : KScrolledPage(parent) {}

void K2Tab3DPrinter::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    if (!built) {
        build();
        built = true;
    }
    // Needs built to be set, or it returns at once. As it runs on each show, edits that were not
    // accepted give way to the stored values when the page comes back.
    init();
}

void K2Tab3DPrinter::build()
{
    auto *column = new QVBoxLayout(page);
    auto *frame = new KFrame;
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    frame->setLineWidth(2);
    column->addWidget(frame);
    column->addStretch(1);
    auto *grid = new QGridLayout(frame);
    const Qt::Alignment cell = Qt::AlignLeft | Qt::AlignVCenter;

    auto *enableRow = new QHBoxLayout;
    enableRow->addWidget(printer3DBoldLabel(tr("Enabled")));
    enabled = new QCheckBox;
    enableRow->addWidget(enabled);
    enableRow->addStretch(1);
    grid->addLayout(enableRow, 0, 0, 1, 2, cell);

    chart1Title = printer3DBoldLabel(tr("NTC #1 Chart (degree;ADC)"));
    chart2Title = printer3DBoldLabel(tr("NTC #2 Chart (degree;ADC)"));
    chart1Title->setWordWrap(true);
    chart2Title->setWordWrap(true);
    grid->addWidget(chart1Title, 1, 0, cell);
    grid->addWidget(chart2Title, 1, 1, cell);

    chart1 = new QPlainTextEdit;
    chart2 = new QPlainTextEdit;
    for (QPlainTextEdit *editor : {chart1, chart2})
        editor->setFixedSize(EditorSize, EditorSize);
    grid->addWidget(chart1, 2, 0, cell);
    grid->addWidget(chart2, 2, 1, cell);

    mlist1 = new QLineEdit;
    mlist2 = new QLineEdit;
    for (QLineEdit *edit : {mlist1, mlist2})
        edit->setFixedWidth(EditorSize);
    grid->addWidget(mlist1, 3, 0, cell);
    grid->addWidget(mlist2, 3, 1, cell);
    // Row 3 takes the spare height and the empty column 3 the spare width.
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(3, 1);
}

void K2Tab3DPrinter::init()
{
    ZelCNC *cnc = printerCore();
    if (!cnc || !built)
        return;
    const KXmlItem *item = cnc->getItem(QLatin1String(ConfigItem));
    // With no item in the profile, the controls and the run-time configuration both stay as they
    // are.
    if (!item)
        return;
    _3dprinter_cfg_t &printer = cnc->printer3d_cfg;
    const bool on = T::isYes(item->attribute(QStringLiteral("enabled")));
    printer.printer_enabled = on;
    enabled->setChecked(on);
    loadChart(item, "NTC1", chart1, printer.ntc1_table);
    loadChart(item, "NTC2", chart2, printer.ntc2_table);
    loadList(item, "Mlist1", mlist1, printer.mlist1);
    loadList(item, "Mlist2", mlist2, printer.mlist2);
}

void K2Tab3DPrinter::accept()
{
    ZelCNC *cnc = printerCore();
    // Before the first show the control pointers are null, and a page not on view must not store
    // what it holds.
    if (!cnc || !built || !isVisible())
        return;
    _3dprinter_cfg_t &printer = cnc->printer3d_cfg;
    KXmlItem *item = cnc->addItem(QLatin1String(ConfigItem), 0.0);
    // The flag changes in the item and the configuration together or in neither.
    if (item) {
        item->setAttribute(QStringLiteral("enabled"), T::yesNo(enabled->isChecked()));
        printer.printer_enabled = enabled->isChecked();
    }
    acceptChart(item, "NTC1", chart1, printer.ntc1_table);
    acceptChart(item, "NTC2", chart2, printer.ntc2_table);
    if (item) {
        item->setAttribute(QStringLiteral("Mlist1"), T::simplified(mlist1->text()));
        item->setAttribute(QStringLiteral("Mlist2"), T::simplified(mlist2->text()));
    }
}
