/*
 * Supplies the layout helpers and the shared behaviour of the tool pages. A page builds its grid
 * through buildScrolledGrid, which also records the scroll area that resizeEvent later fits to the
 * page. On hiding, the lift text is parsed and goes to the core's G-variable and to the matching
 * item. The static helpers need no KToolTab instance, so other widgets can use them too.
 */
#include <cam/gui/ktooltab.h>

#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <screen/slabel.h>

#include <core/kxmlitem.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QScrollArea>
#include <QVBoxLayout>

KToolTab::KToolTab(QWidget *parent) : NWidget(parent) {}

void KToolTab::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
}

void KToolTab::hideEvent(QHideEvent *event)
{
    NWidget::hideEvent(event);
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    // Pages without a lift field and pages whose variable number is still 0 store nothing.
    if (!cnc || !liftEdit || liftVariable <= 0)
        return;
    double lift = 0;
    // Text that is not a number leaves both the variable and the item untouched; outer blanks are
    // removed first, so " 7.5 " is read as 7.5.
    if (!ZelSettingsReader::real(liftEdit->text().simplified(), lift))
        return;
    cnc->setGVariable(liftVariable, lift);
    // The number becomes part of the item's name, so variable 12 gives "cnc-gvariable-12".
    KXmlItem *item = cnc->addItem(QString::asprintf("cnc-gvariable-%d", liftVariable), lift);
    if (!item)
        return;
    // The attribute is written straight into the item, so the document lock is held for it.
    QMutexLocker lock(cnc->registry().documentLock());
    item->setAttribute(QStringLiteral("hint"), QStringLiteral("added by dxf import"));
}

void KToolTab::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    if (m_scrollArea)
        m_scrollArea->setGeometry(rect());
}

QGridLayout *KToolTab::buildScrolledGrid(QScrollArea *&area, NWidget *&content)
{
    QGridLayout *grid = scrolledGrid(this, area, content);
    m_scrollArea = area;
    return grid;
}

QGridLayout *KToolTab::scrolledGrid(QWidget *page, QScrollArea *&area, NWidget *&content)
{
    area = new QScrollArea(page);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    // Made without a parent because setWidget below takes ownership. The layout is in place before
    // that call, as QScrollArea expects.
    content = new NWidget;
    auto *box = new QVBoxLayout(content);
    auto *grid = new QGridLayout;
    box->addLayout(grid);
    area->setWidget(content);
    area->setGeometry(page->rect());
    return grid;
}

QLineEdit *KToolTab::addFieldRow(QGridLayout *grid, int row, NWidget *content, const QString &text)
{
    QLineEdit *edit = fieldEdit(content);
    addLeftPair(grid, row, new SLabel(text, content), edit);
    return edit;
}

QLineEdit *KToolTab::fieldEdit(QWidget *parent, int width)
{
    auto *edit = new QLineEdit(parent);
    edit->setFixedWidth(width);
    return edit;
}

void KToolTab::addLeftPair(QGridLayout *grid, int row, QWidget *label, QWidget *field)
{
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1, 1, 2);
}

void KToolTab::addRightPair(QGridLayout *grid, int row, QWidget *label, QWidget *field, int width)
{
    // Only a QLabel can be aligned; another widget just gets the fixed width.
    if (auto *text = qobject_cast<QLabel *>(label))
        text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedWidth(width);
    grid->addWidget(label, row, 3);
    grid->addWidget(field, row, 4);
}

void KToolTab::stretchGrid(QGridLayout *grid, int lastRow, bool rightPair)
{
    // With lastRow 3 the empty row 4 takes the spare height and keeps the fields packed at the
    // top.
    grid->setRowStretch(lastRow + 1, 1);
    if (rightPair)
        grid->setColumnStretch(6, 1);
}

bool KToolTab::applyNoToolLift(std::initializer_list<QWidget *> zRows)
{
    // noLiftCheck must exist, so only pages that created the box may call this.
    const bool twoAxis = noLiftCheck->isChecked();
    for (QWidget *widget : zRows)
        widget->setHidden(twoAxis);
    return twoAxis;
}
