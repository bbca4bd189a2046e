/*
 * Keeps several cutting lists, each a column of width and quantity rows, and turns one of them
 * into a saw program. Rows live in jobs[], and the position in that array is also the button id in
 * the add and generate groups and the number ending the stored item's name. init() rebuilds the
 * rows from the variables document and accept() writes them back. generate() stores the lists
 * first, then builds the program from the rows on screen. Totals and X positions both use the cut
 * width read from the controller.
 */
#include <cam/gui/ksawcuttingauto.h>

#include <cam/gui/sawjobfile.h>
#include <machine/zelcnc.h>
#include <motion/devdrive.h>
#include <screen/ksvgbutton.h>

#include <core/kmessage.h>
#include <core/kxmlitem.h>
#include <core/zelxpoint.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QVector>

namespace
{

// The list index follows directly, as in "saw-auto-job-0"; init() and accept() have to agree on
// this form.
const QString JobPrefix = QStringLiteral("saw-auto-job-");
constexpr int CutMaterialVariable = 7550;

// Read from the controller at each call, so a changed variable takes effect at the next total or
// program. Without a controller it counts as 0.
double cutMaterial()
{
    ZelCNC *cnc = zelCore();
    return cnc ? cnc->getFVariable(CutMaterialVariable) : 0.0;
}

QLabel *boldLabel(const QString &text, int width, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setFixedWidth(width);
    return label;
}

QHBoxLayout *tightRow()
{
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    return row;
}

// One cut along Y at the X the caller has already moved to. The block relies on #20 and #21, so it
// must come after the lines in generate() that assign them. The saw is raised to the safe height
// before both rapid Y moves, and only the feed move to #21 runs at working depth.
void addCutBlock(QStringList &lines)
{
    lines << QStringLiteral("N1000 G90 G1 Z[#7557] (Safe Z)")
          << QStringLiteral("G90 G0 Y[#20] (Start Position)")
          << QStringLiteral("G90 G1 Z[#7558] (Up To Work Z)")
          << QStringLiteral("G90 G1 Y[#21] F#7030") << QStringLiteral("G90 G1 Z[#7557] (Safe Z)")
          << QStringLiteral("G90 G0 Y[#20] (Back to Start Position)");
}

} // namespace

KSawCuttingAuto::KSawCuttingAuto(QWidget *parent) : NWidget(parent)
{
    scrollArea = new QScrollArea(this);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollArea->setWidgetResizable(true);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    auto *content = new QWidget;
    auto *page = new QVBoxLayout(content);

    m_removeGroup = new QButtonGroup(this);
    m_addGroup = new QButtonGroup(this);
    m_generateGroup = new QButtonGroup(this);

    auto *columns = new QHBoxLayout;
    auto *generates = new QHBoxLayout;
    generates->addSpacing(50);
    auto *firsts = new QHBoxLayout;
    auto *totals = new QHBoxLayout;
    for (int n = 0; n < ListCount; ++n) {
        sawjob_t &job = jobs[n];
        job.column = new QVBoxLayout;
        job.column->setSpacing(0);
        job.column->setContentsMargins(0, 0, 0, 0);
        job.add = new KSvgButton(content, QStringLiteral("_plus"), 32);
        job.add->setFixedSize(32, 32);
        job.column->addWidget(job.add);
        QHBoxLayout *header = tightRow();
        header->addWidget(boldLabel(tr("Width"), 132, content));
        header->addWidget(boldLabel(tr("Qty"), 60, content));
        job.column->addLayout(header);
        // This stretch has to stay the last entry of the column, as addSItem() inserts rows just
        // before it.
        job.column->addStretch();
        columns->addLayout(job.column);
        m_addGroup->addButton(job.add, n);

        job.generate = new KSvgButton(content, QStringLiteral("TS/saw-auto"), 50);
        job.generate->setFixedSize(50, 50);
        generates->addWidget(job.generate, 0, Qt::AlignHCenter | Qt::AlignTop);
        // The 50 of the button and these 142 make 192, the 132 + 60 of a list's header, which
        // keeps each button in step with its column.
        generates->addSpacing(142);
        m_generateGroup->addButton(job.generate, n);

        job.firstCut = new QCheckBox(tr("First Cut"), content);
        job.firstCut->setFixedWidth(192);
        firsts->addWidget(job.firstCut);
        // The overload without arguments is chosen on purpose of type: the int in stateChanged is
        // a check state and must not be taken for a list index.
        connect(job.firstCut, &QCheckBox::stateChanged, this,
                qOverload<>(&KSawCuttingAuto::updateTotal));

        job.total = boldLabel(QStringLiteral("Total: 1005.4"), 192, content);
        job.total->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        totals->addWidget(job.total);
    }
    for (QHBoxLayout *row : {columns, generates, firsts, totals}) {
        row->addStretch();
        page->addLayout(row);
    }
    auto *buttons = new QHBoxLayout;
    undoButton = new KSvgButton(content, QStringLiteral("edit/undo"), 60);
    undoButton->setFixedSize(60, 60);
    saveButton = new KSvgButton(content, QStringLiteral("_save"), 60);
    saveButton->setFixedSize(60, 60);
    buttons->addWidget(undoButton);
    buttons->addStretch();
    buttons->addWidget(saveButton);
    page->addLayout(buttons);
    scrollArea->setWidget(content);

    // Connected to the group, not to single buttons, so rows added later need only join the group
    // to be removable.
    connect(m_removeGroup, qOverload<QAbstractButton *>(&QButtonGroup::buttonPressed), this,
            &KSawCuttingAuto::removeHItem);
    connect(m_addGroup, &QButtonGroup::idClicked, this, &KSawCuttingAuto::addSItem);
    connect(m_generateGroup, &QButtonGroup::idClicked, this, &KSawCuttingAuto::generate);
    // Undo means reading the stored lists again, which drops edits made since the last save.
    connect(undoButton, &QAbstractButton::pressed, this, &KSawCuttingAuto::init);
    connect(saveButton, &QAbstractButton::pressed, this, &KSawCuttingAuto::accept);
    init();
}

KSawCuttingAuto::~KSawCuttingAuto()
{
    // Only the row records are freed here; their widgets are children of the scroll area's content
    // and go with it.
    for (sawjob_t &job : jobs)
        qDeleteAll(job.rows);
}

void KSawCuttingAuto::addSItem(int list)
{
    if (list < 0 || list >= ListCount)
        return;
    sawjob_t &job = jobs[list];
    QWidget *content = scrollArea->widget();
    auto *row = new sawitem_t;
    job.rows << row;
    // The row is already in the list, so the first one is numbered 1.
    row->number = new QLabel(QString::asprintf("%d", int(job.rows.size())), content);
    row->quantity = new QSpinBox(content);
    row->quantity->setRange(1, 99);
    row->quantity->setValue(1);
    row->quantity->setFixedWidth(60);
    row->width = new QLineEdit(content);
    row->width->setFixedWidth(100);
    row->remove = new KSvgButton(content, QStringLiteral("check/cancel"), 20);
    row->remove->setFixedSize(20, 20);
    row->layout = tightRow();
    row->layout->addWidget(row->number);
    row->layout->addWidget(row->width);
    row->layout->addWidget(row->quantity);
    row->layout->addWidget(row->remove);
    // With the add button, the header and the stretch in place the count is 3, so the first row
    // goes to index 2 and the next to index 3, both above the stretch.
    job.column->insertLayout(job.column->count() - 1, row->layout);
    connect(row->width, &QLineEdit::editingFinished, this,
            qOverload<>(&KSawCuttingAuto::updateTotal));
    connect(row->quantity, qOverload<int>(&QSpinBox::valueChanged), this,
            qOverload<>(&KSawCuttingAuto::updateTotal));
    m_removeGroup->addButton(row->remove);
}

// Takes the row out of the list, the button group and the layouts, and frees it; `row` is invalid
// afterwards.
void KSawCuttingAuto::dropRow(int list, sawitem_t *row)
{
    jobs[list].rows.removeOne(row);
    m_removeGroup->removeButton(row->remove);
    // The remove button may be the one whose press is being handled: the widgets go once
    // control is back in the event loop.
    for (QWidget *widget :
         {static_cast<QWidget *>(row->number), static_cast<QWidget *>(row->quantity),
          static_cast<QWidget *>(row->width), static_cast<QWidget *>(row->remove)}) {
        row->layout->removeWidget(widget);
        widget->hide();
        // The widget lives on until the event loop deletes it, and its signals must no longer
        // reach updateTotal().
        widget->disconnect(this);
        widget->deleteLater();
    }
    // removeItem() only detaches the layout, so it still has to be deleted.
    jobs[list].column->removeItem(row->layout);
    delete row->layout;
    delete row;
}

void KSawCuttingAuto::removeHItem(QAbstractButton *button)
{
    for (int n = 0; n < ListCount; ++n) {
        for (sawitem_t *row : qAsConst(jobs[n].rows)) {
            if (row->remove == button) {
                dropRow(n, row);
                updateTotal(n);
                // Leaving at once is required: dropRow() has changed the list being iterated and
                // freed the row.
                return;
            }
        }
    }
}

void KSawCuttingAuto::updateTotal(int list)
{
    if (list < 0 || list >= ListCount)
        return;
    const sawjob_t &job = jobs[list];
    // With a cut width of 3, the first cut ticked and one row of 2 pieces 100 wide, the total is 3
    // + 2 * (3 + 100) = 209. Widths that are no number add nothing.
    double total = job.firstCut->isChecked() ? cutMaterial() : 0.0;
    for (const sawitem_t *row : job.rows) {
        bool ok = false;
        const double width = row->width->text().toDouble(&ok);
        if (ok)
            total += row->quantity->value() * (cutMaterial() + width);
    }
    job.total->setText(QString::asprintf("Total: %3.2f", total));
}

void KSawCuttingAuto::updateTotal()
{
    for (int n = 0; n < ListCount; ++n)
        updateTotal(n);
}

void KSawCuttingAuto::init()
{
    // Done before the controller is looked up, so without one the lists end up empty.
    for (int n = 0; n < ListCount; ++n) {
        while (!jobs[n].rows.isEmpty())
            dropRow(n, jobs[n].rows.last());
    }
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    // The stored lists, read under the document lock, then made into rows.
    struct Stored {
        int list;
        bool first;
        QStringList quantities;
        QStringList widths;
    };
    QList<Stored> stored;
    {
        QMutexLocker lock(cnc->registry().documentLock());
        QVector<KXmlItem *> all;
        cnc->registry().variablesDocument()->Root->buildList(&all);
        for (const KXmlItem *item : qAsConst(all)) {
            QString name = item->attribute(QStringLiteral("name"));
            if (!name.contains(JobPrefix))
                continue;
            bool ok = false;
            // What is left after removing the prefix must be a valid list index; items with any
            // other ending are passed over.
            const int list = name.remove(JobPrefix).toInt(&ok, 10);
            if (!ok || list < 0 || list >= ListCount)
                continue;
            // Empty widths are kept because a row may have a blank one, while a quantity has text
            // in any case: "2;1" with "100;" gives two rows, the second without a width.
            stored << Stored{
                list, item->attribute(QStringLiteral("first")) == QLatin1String("yes"),
                item->attribute(QStringLiteral("qty")).split(QLatin1Char(';'), Qt::SkipEmptyParts),
                item->attribute(QStringLiteral("width")).split(QLatin1Char(';'))};
        }
    }
    for (const Stored &entry : qAsConst(stored)) {
        jobs[entry.list].firstCut->setChecked(entry.first);
        // An empty list is stored as two empty texts, which split into no quantities and one empty
        // width; the smaller count gives no rows.
        const int count = qMin(entry.quantities.size(), entry.widths.size());
        for (int j = 0; j < count; ++j) {
            addSItem(entry.list);
            bool read = false;
            const int quantity = entry.quantities.at(j).toInt(&read, 10);
            // If the quantity does not read, the added row stays with quantity 1 and a blank
            // width. Numbers outside 1 to 99 are clamped by the spin box.
            if (read) {
                sawitem_t *row = jobs[entry.list].rows.last();
                row->quantity->setValue(quantity);
                row->width->setText(entry.widths.at(j));
            }
        }
    }
}

void KSawCuttingAuto::accept()
{
    ZelCNC *cnc = zelCore();
    if (!cnc || !isVisible())
        return;
    for (int n = 0; n < ListCount; ++n) {
        const QString name = JobPrefix + QString::number(n);
        // Each list gets a fresh item, so nothing of the old one carries over; lists without rows
        // are stored too.
        cnc->removeItem(name);
        KXmlItem *item = cnc->addItem(name, 0);
        if (!item)
            continue;
        QStringList quantities;
        QStringList widths;
        for (const sawitem_t *row : qAsConst(jobs[n].rows)) {
            quantities << row->quantity->text();
            widths << row->width->text();
        }
        // Taken after removeItem() and addItem() and released at the end of each pass, so it is
        // not held during those calls.
        QMutexLocker lock(cnc->registry().documentLock());
        item->setAttribute(QStringLiteral("first"), jobs[n].firstCut->isChecked()
                                                        ? QStringLiteral("yes")
                                                        : QStringLiteral("no"));
        item->setAttribute(QStringLiteral("qty"), quantities.join(QLatin1Char(';')));
        item->setAttribute(QStringLiteral("width"), widths.join(QLatin1Char(';')));
    }
    cnc->saveXml(false);
}

void KSawCuttingAuto::generate(int list)
{
    ZelCNC *cnc = zelCore();
    if (!cnc || list < 0 || list >= ListCount)
        return;
    // Stores all lists, not just the one asked for, and does so even if that list turns out to be
    // empty.
    accept();
    const sawjob_t &job = jobs[list];
    if (job.rows.isEmpty())
        return;
    // The # expressions are evaluated when the program runs. With #7551 at 0 and #7560 at 300, #20
    // becomes 0 - 150 - 10 = -160.
    QStringList lines = {
        QStringLiteral("#10=#5041 (Start X Position)"),
        QStringLiteral("#11=#5041+#7553-#7550"),
        QStringLiteral("#20=#7551-#7560/2-10 (Start Position - Saw diameter/2 - 10mm gap )"),
        QStringLiteral("#21=#7552-#7560/2+10 (End Position  - Saw Diameter/2 + 10mm gap)"),
        QStringLiteral("G90 G0 Z[#7557] (Safe Z)"),
        QStringLiteral("M3 S#5524"),
        QStringLiteral("G90 G0 X[#10]\t(Move to X)")};
    // This cut is made at the start position itself, before X advances by any piece.
    if (job.firstCut->isChecked())
        addCutBlock(lines);
    // X is counted from the work position at this moment and written out as plain numbers, unlike
    // #10; without a drive it starts at 0.
    double x = cnc->devDrive() ? cnc->devDrive()->workPosition().x : 0.0;
    for (const sawitem_t *row : job.rows) {
        bool ok = false;
        const double width = row->width->text().toDouble(&ok);
        if (!ok)
            continue;
        for (int piece = 0; piece < row->quantity->value(); ++piece) {
            // Every piece advances X by its width plus the cut: from 10, with a cut of 3 and two
            // pieces of 100, the cuts lie at 113 and 216.
            x += cutMaterial() + width;
            lines << QString::asprintf("G90 G0 X%7.2f\t(Move to X - width)", x);
            addCutBlock(lines);
        }
    }
    lines << QStringLiteral("G90 G0 Z[#7557] (Safe Z)") << QStringLiteral("G90 G0 Y[0] (Parking Y)")
          << QStringLiteral("M5") << QStringLiteral("M2");

    // Checked before the path is built, since an empty folder would turn it into a file in the
    // root directory.
    if (cnc->xml_cfg.lib_folder.isEmpty()) {
        kmessage(tr("No library folder is set: the saw job is not written."), 1);
        return;
    }
    const QString path = QString(cnc->xml_cfg.lib_folder + QStringLiteral("/saw-auto-job.nc"))
                             .replace(QLatin1Char('~'), QDir::homePath());
    // All lists share this one file name, so it does not tell which list the job came from.
    writeAndLoadSawJob(cnc, lines, path);
}

void KSawCuttingAuto::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    // The scroll area is in no layout, so its size has to follow the widget by hand.
    scrollArea->resize(event->size());
}
