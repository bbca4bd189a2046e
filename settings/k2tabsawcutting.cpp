/*
 * Moves the circular saw parameters between one profile item and a form of edits, boxes and lists.
 * Showing the page runs build once and then init, which fills the controls and notes in m_unfilled
 * those whose stored text it could not display. accept runs the other way and consults that list,
 * together with the modified flag of an edit and m_chosen for a tool box, to decide which
 * attributes it may overwrite. Each load starts this bookkeeping afresh.
 */
#include <settings/k2tabsawcutting.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/nwidget.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>
#include <settings/settingsshared.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpinBox>

namespace
{

constexpr int SawCuttingLabelWidth = 200;
constexpr int SawCuttingRowHeight = 20;

// The cast gives null when the global is null or not a ZelCNC, so init and accept test the result
// before they use it.
ZelCNC *sawCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

} // namespace

K2TabSawCutting::K2TabSawCutting(QWidget *parent) : QWidget(parent)
{
    scrollArea = new QScrollArea(this);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setWidgetResizable(true);
    inner = new NWidget(scrollArea);
    scrollArea->setWidget(inner);
}

void K2TabSawCutting::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The page has no layout of its own, so the scroll area has to be fitted to it by hand on each
    // resize.
    scrollArea->setFixedSize(size());
}

void K2TabSawCutting::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!built) {
        build();
        // init returns early while this flag is false, so it has to be set before the call below.
        built = true;
    }
    init();
}

void K2TabSawCutting::build()
{
    auto *box = new QHBoxLayout(inner);
    auto *grid = new QGridLayout;
    box->addLayout(grid, 1);
    box->addStretch(1);
    const Qt::Alignment cell = Qt::AlignLeft | Qt::AlignVCenter;
    int row = 0;
    // caption and put capture row by reference: a caption and its controls land in the current
    // row, and the ++row after them closes it. Column 2 holds the upper end of a range.
    auto caption = [&](const QString &text) {
        auto *label = new SLabel(text);
        label->setAlignment(cell);
        label->setWordWrap(true);
        label->setMinimumWidth(SawCuttingLabelWidth);
        grid->addWidget(label, row, 0, cell);
        grid->setRowMinimumHeight(row, SawCuttingRowHeight);
    };
    auto put = [&](QWidget *control, int column = 1) { grid->addWidget(control, row, column, cell); };
    auto combo = [](const QStringList &entries) {
        auto *box = new KomboBox;
        box->addItems(entries);
        return box;
    };

    caption(tr("X range (min...max)"));
    put(minX = new QLineEdit);
    put(maxX = new QLineEdit, 2);
    ++row;
    caption(tr("Y range (min...max)"));
    put(minY = new QLineEdit);
    put(maxY = new QLineEdit, 2);
    ++row;
    caption(tr("Distance"));
    put(distance = new QLineEdit);
    ++row;
    caption(tr("Cut along axis"));
    put(axis = combo({QStringLiteral("X"), QStringLiteral("Y")}));
    ++row;
    caption(tr("Cuts number"));
    put(cuts = new QSpinBox);
    cuts->setRange(0, 99);
    ++row;
    caption(tr("Material Thickness"));
    put(thickness = new QLineEdit);
    ++row;
    caption(tr("Move to the Top between cuts"));
    put(moveToTop = new QCheckBox);
    ++row;
    caption(tr("if not, Tool Lift"));
    put(toolLift = new QLineEdit);
    ++row;
    // The index of an entry equals its tool number, T07 at index 7, so accept can store
    // currentIndex as it is.
    QStringList tools;
    for (int n = 0; n < ToolCount; ++n)
        tools << QString::asprintf("T%02d", n);
    caption(tr("Saw X Tool Number"));
    put(toolX = combo(tools));
    ++row;
    caption(tr("Saw Y Tool Number"));
    put(toolY = combo(tools));
    ++row;
    caption(tr("Skip first cut"));
    put(skipFirst = new QCheckBox);
    ++row;
    caption(tr("Generate g-code"));
    put(generate = new QCheckBox);
    ++row;
    caption(tr("End Of program"));
    put(endOfProgram = combo({QStringLiteral("M2"), QStringLiteral("M30")}));
    ++row;
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(3, 1);

    // activated fires on the operator's choice and not on setCurrentIndex, so loading leaves
    // m_chosen empty. Choosing the entry already shown counts too; duplicates in the list do no
    // harm, as it is only searched.
    for (KomboBox *tool : {toolX, toolY})
        connect(tool, QOverload<int>::of(&QComboBox::activated), this,
                [this, tool] { m_chosen.append(tool); });
}

void K2TabSawCutting::init()
{
    ZelCNC *cnc = sawCore();
    if (!cnc || !built)
        return;
    const KXmlItem *item = cnc->getItem(QLatin1String(ConfigItem));
    if (!item)
        return;
    m_unfilled.clear();
    m_chosen.clear();
    auto attribute = [item](const char *name) { return item->attribute(QLatin1String(name)); };
    // A text is shown as stored when it reads as a number; else the control keeps what it
    // shows.
    // A stored text the control cannot show stays in the item until the operator edits it.
    auto stored = [&](const char *name) { return !attribute(name).trimmed().isEmpty(); };
    // A blank attribute leaves the edit alone without listing it, so accept writes what the edit
    // shows. A non-blank text that readReal refuses lists the edit.
    auto number = [&](const char *name, QLineEdit *edit) {
        double value = 0;
        if (T::readReal(attribute(name), value))
            edit->setText(attribute(name));
        else if (stored(name))
            m_unfilled.append(edit);
        // setText clears the modified flag by itself, but the other two paths set no text; after
        // this, only typing since the load counts as an edit.
        edit->setModified(false);
    };
    auto flag = [&](const char *name, QCheckBox *box) {
        int value = 0;
        if (T::readInt(attribute(name), value))
            box->setChecked(value != 0);
    };
    auto tool = [&](const char *name, KomboBox *box) {
        int value = 0;
        if (!T::readInt(attribute(name), value)) {
            if (stored(name))
                m_unfilled.append(box);
            return;
        }
        // A tool the list does not hold leaves the box without a selection.
        box->setCurrentIndex(value >= 0 && value < ToolCount ? value : -1);
        // Tool 120, for example, gives index -1; listing the box keeps accept from writing that -1
        // over the stored 120.
        if (box->currentIndex() < 0)
            m_unfilled.append(box);
    };

    number("distance", distance);
    int count = 0;
    if (T::readInt(attribute("cuts"), count))
        cuts->setValue(count);
    number("min-x", minX);
    number("min-y", minY);
    number("max-x", maxX);
    number("max-y", maxY);
    number("tool-lift", toolLift);
    flag("move-to-top", moveToTop);
    // Only the exact text "M2" selects the first entry; any other text, an empty one included,
    // selects M30.
    endOfProgram->setCurrentIndex(attribute("end-of-program") == QLatin1String("M2") ? 0 : 1);
    axis->setCurrentIndex(attribute("axis") == QLatin1String("1") ? 1 : 0);
    tool("tool-x", toolX);
    tool("tool-y", toolY);
    flag("skip-1st", skipFirst);
    number("thickness", thickness);
    generate->setChecked(T::isYes(attribute("generate")));
}

void K2TabSawCutting::accept()
{
    ZelCNC *cnc = sawCore();
    // Loading happens on show, so a hidden page may hold older values than the item; the
    // visibility test keeps it from writing them.
    if (!cnc || !built || !isVisible())
        return;
    KXmlItem *item = cnc->addItem(QLatin1String(ConfigItem), 0.0);
    if (!item)
        return;
    // True means the stored attribute stays. With tool 120 stored, the listed box is kept through
    // a save; once the operator picks T05 the box is in m_chosen and 5 is written.
    auto keeps = [this](QWidget *control) {
        if (!m_unfilled.contains(control))
            return false;
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            return !edit->isModified();
        return !m_chosen.contains(control);
    };
    auto text = [&](const char *name, QLineEdit *edit) {
        if (!keeps(edit))
            item->setAttribute(QLatin1String(name), edit->text());
    };
    auto index = [&](const char *name, KomboBox *box) {
        if (!keeps(box))
            item->setAttribute(QLatin1String(name), box->currentIndex());
    };
    auto flag = [&](const char *name, QCheckBox *box) {
        item->setAttribute(QLatin1String(name), box->isChecked() ? 1 : 0);
    };
    text("distance", distance);
    item->setAttribute(QStringLiteral("cuts"), cuts->text());
    // init does not list the axis box, so keeps is false for it and its index is written on each
    // save.
    index("axis", axis);
    index("tool-x", toolX);
    index("tool-y", toolY);
    text("min-x", minX);
    text("max-x", maxX);
    text("min-y", minY);
    text("max-y", maxY);
    item->setAttribute(QStringLiteral("end-of-program"), endOfProgram->currentText());
    flag("move-to-top", moveToTop);
    text("tool-lift", toolLift);
    text("thickness", thickness);
    flag("skip-1st", skipFirst);
    item->setAttribute(QStringLiteral("generate"), T::yesNo(generate->isChecked()));
    cnc->saveXml(false);
}
