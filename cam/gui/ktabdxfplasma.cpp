/*
 * Builds a page with one column of lead settings for internal contours and one for external
 * contours, and a feed row below them. It derives from NWidget and borrows only the static helpers
 * of KToolTab, so it has to size its scroll area itself.
 */
#include <cam/gui/ktabdxfplasma.h>

#include <cam/gui/ktooltab.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>

KTabDxfPlasma::KTabDxfPlasma(QWidget *parent) : NWidget(parent)
{
    QGridLayout *grid = KToolTab::scrolledGrid(this, scrollArea, content);
    int row = 0;
    // This and the two lambdas below see row by reference, so calls between two increments land on
    // the same grid row.
    auto label = [&](const QString &text, int column) {
        grid->addWidget(new SLabel(text, content), row, column);
    };
    label(tr("Contour"), 0);
    label(tr("Internal"), 1);
    label(tr("External"), 2);
    ++row;

    // The position in this list becomes the combo index, for example 2 for Arc, so the order must
    // match what readers of the index expect.
    const QStringList modes = {tr("None"), tr("Line"), tr("Arc"), tr("Tangent")};
    auto combo = [&](int column) {
        auto *box = new KomboBox(content);
        box->insertItems(0, modes);
        grid->addWidget(box, row, column);
        return box;
    };
    label(tr("Mode"), 0);
    inModeCombo = combo(1);
    extModeCombo = combo(2);
    ++row;

    auto spin = [&](int column, int minimum, int maximum) {
        auto *box = new QSpinBox(content);
        box->setRange(minimum, maximum);
        grid->addWidget(box, row, column);
        return box;
    };
    label(tr("Line Length"), 0);
    inLengthSpin = spin(1, 0, 100);
    extLengthSpin = spin(2, 0, 100);
    ++row;
    label(tr("Line Angle"), 0);
    inAngleSpin = spin(1, -180, 180);
    extAngleSpin = spin(2, -180, 180);
    ++row;
    label(tr("Arc Radius"), 0);
    inRadiusSpin = spin(1, 0, 99);
    extRadiusSpin = spin(2, 0, 99);
    ++row;

    label(tr("Lead In from middle"), 0);
    inCenterCheck = new QCheckBox(content);
    grid->addWidget(inCenterCheck, row, 1);
    extCenterCheck = new QCheckBox(content);
    grid->addWidget(extCenterCheck, row, 2);
    ++row;

    // The field spans columns 1 and 2 and so sits under both contour columns.
    feedEdit = KToolTab::addFieldRow(grid, row, content, tr("Feed"));
    // The spare width goes right of the two columns, as on the pages with a right-hand pair.
    KToolTab::stretchGrid(grid, row, true);
}

void KTabDxfPlasma::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    // The area is a plain child outside any layout, so it would keep its old size without this.
    scrollArea->setGeometry(rect());
}
