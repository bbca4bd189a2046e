/*
 * Shows five G-variables of the core and writes them back. init copies the variables to the
 * controls, at construction and on every show; accept copies the controls to the variables and to
 * the profile items of the same numbers. The mode passes through a table that pairs combo entries
 * with codes, and the other four are plain numbers.
 */
#include <settings/k2tabtubecutting.h>

#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>

static ZelCNC *tubeCore()
{
    // Null without a core object of this type; init and accept then leave everything as it is.
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// Indexed by combo entry, so the order must follow mode->addItems: entry 3, "X Tube
// (Diameter-2*Thickness)", is code 96.
static const int TubeModeCodes[] = {0, 98, 99, 96, 97};

K2TabTubeCutting::K2TabTubeCutting(QWidget *parent) : KScrolledPage(parent)
{
    auto *outer = new QHBoxLayout(page);
    auto *grid = new QGridLayout;
    outer->addLayout(grid, 1);
    outer->addStretch(1);
    const Qt::Alignment leftCentred = Qt::AlignLeft | Qt::AlignVCenter;
    auto caption = [this, grid, leftCentred](int row, const QString &text) {
        auto *label = new SLabel(text, page);
        label->setAlignment(leftCentred);
        grid->addWidget(label, row, 0, leftCentred);
        return label;
    };
    auto lineEdit = [this, grid, leftCentred](int row) {
        auto *edit = new QLineEdit(page);
        edit->setFixedWidth(150);
        grid->addWidget(edit, row, 1, leftCentred);
        return edit;
    };

    SLabel *title = caption(0, tr("Tube Cutting"));
    QFont bold = title->font();
    bold.setWeight(75);
    title->setFont(bold);
    mode = new KomboBox(page);
    mode->setFixedWidth(250);
    mode->addItems({QStringLiteral("Disabled"), QStringLiteral("X Tube (Diameter)"),
                    QStringLiteral("Y Tube (Diameter)"),
                    QStringLiteral("X Tube (Diameter-2*Thickness)"),
                    QStringLiteral("Y Tube (Diameter-2*Thickness)")});
    grid->addWidget(mode, 0, 1, leftCentred);
    caption(1, tr("Ratio1 (#7451)"));
    ratio1 = lineEdit(1);
    caption(2, tr("/Ratio2 (#7457)"));
    ratio2 = lineEdit(2);
    caption(3, tr("Y Tube Diameter(#7455)"));
    diameter = lineEdit(3);
    caption(4, tr("Y Tube Thickness(#7456)"));
    thickness = lineEdit(4);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(2, 1);
    built = true;
    init();
}

int K2TabTubeCutting::modeCode(int index)
{
    // Any index outside 1 to 4 gives 0, including the -1 of a combo with nothing selected.
    return index > 0 && index < 5 ? TubeModeCodes[index] : 0;
}

int K2TabTubeCutting::modeIndex(int code)
{
    // Starts at 1 because entry 0 is also the answer for an unknown code: 99 gives 2, while 42
    // gives 0.
    for (int i = 1; i < 5; ++i)
        if (TubeModeCodes[i] == code)
            return i;
    return 0;
}

void K2TabTubeCutting::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    init();
}

void K2TabTubeCutting::init()
{
    ZelCNC *cnc = tubeCore();
    if (!cnc)
        return;
    mode->setCurrentIndex(modeIndex(cnc->getIVariable(ModeVariable)));
    diameter->setText(KSettingsText::general(cnc->getFVariable(DiameterVariable)));
    thickness->setText(KSettingsText::general(cnc->getFVariable(ThicknessVariable)));
    ratio1->setText(KSettingsText::general(cnc->getFVariable(Ratio1Variable)));
    ratio2->setText(KSettingsText::general(cnc->getFVariable(Ratio2Variable)));
}

void K2TabTubeCutting::accept()
{
    ZelCNC *cnc = tubeCore();
    // A hidden page may show old values, which must not overwrite variables changed since.
    if (!cnc || !isVisible())
        return;
    // The item keeps the value in the profile and the variable puts it into effect; a diameter
    // goes to "cnc-gvariable-7455" and to variable 7455.
    auto write = [cnc](int variable, double value) {
        cnc->addItem(QStringLiteral("cnc-gvariable-%1").arg(variable), value);
        cnc->setGVariable(variable, value);
    };
    auto number = [](const QLineEdit *edit) {
        double v = 0;
        return KSettingsText::readReal(edit->text(), v) ? v : 0.0;
    };
    // The ratios first: the mode, diameter and thickness writes rescale the tube axis with the
    // ratios the operator sees on the page, in this one accept.
    write(Ratio1Variable, number(ratio1));
    write(Ratio2Variable, number(ratio2));
    // The combo entry is turned back into its code here, so entry 2 writes 99.
    write(ModeVariable, modeCode(mode->currentIndex()));
    write(DiameterVariable, number(diameter));
    write(ThicknessVariable, number(thickness));
}
