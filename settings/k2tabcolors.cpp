/*
 * Shows the colour scheme as rows of widgets and turns the rows back into the scheme on accept.
 * init() makes the rows from EnumeratedColors and SVGColors and gives each delete button its
 * entry's list index as id. A click comes back through the button group to delColor or delColor2,
 * which shorten the list and call init() again, so that ids and indexes match. accept() goes the
 * other way and refills both lists and the profile items from the rows.
 */
#include <settings/k2tabcolors.h>
#include <settings/kcolorlabel.h>

#include <core/gui/czelcolorcode.h>
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kframe.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

const QString EnumeratedItemPrefix = QStringLiteral("cnc-interface-color-");
// Neither prefix begins with the other, and FileItemName has an "s" where EnumeratedItemPrefix
// ends in "-", so the removal in accept() leaves the file name item alone.
const QString SvgItemPrefix = QStringLiteral("cnc-interface-svg-color-");
const QString FileItemName = QStringLiteral("cnc-interface-colors");

// The item names of the variables document that begin with one of the row items' prefixes, a
// name listed once for each item of it.
QStringList rowItemNames(ZelCNC &cnc)
{
    QStringList names;
    // Held until return, so the tree is walked under the document's lock; the caller gets strings
    // and no item pointers.
    QMutexLocker lock(cnc.registry().documentLock());
    QVector<KXmlItem *> items;
    cnc.registry().variablesDocument()->Root->buildList(&items);
    for (KXmlItem *item : qAsConst(items)) {
        const QString name = item->attribute(QStringLiteral("name"));
        if (name.startsWith(EnumeratedItemPrefix) || name.startsWith(SvgItemPrefix))
            names << name;
    }
    return names;
}

} // namespace

K2TabColors::K2TabColors(QWidget *parent) : SWidget(parent) {}

// The rows' widgets and layouts belong to the frames' layouts and go with the page.
K2TabColors::~K2TabColors() = default;

// The first show returns after build(), which calls init() itself. On later shows a colour picked
// but not accepted goes back to the list's.
void K2TabColors::showEvent(QShowEvent *event)
{
    SWidget::showEvent(event);
    if (!built) {
        build();
        return;
    }
    init();
}

void K2TabColors::build()
{
    // Set before the init() call below, since init() and addColor1 return at once while it is
    // false.
    built = true;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto frame = [this, left](const QString &title, int row, int columns) {
        auto *made = new KFrame(page);
        made->setFixedWidth(500);
        made->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
        made->setLineWidth(2);
        grid->addWidget(made, row, 0, 1, columns, left);
        auto *layout = new QVBoxLayout(made);
        auto *label = new SLabel(title, made);
        QFont font = label->font();
        font.setWeight(75);
        font.setBold(true);
        label->setFont(font);
        label->setAlignment(left);
        layout->addWidget(label);
        return layout;
    };
    colorsLayout = frame(tr("Colors"), 0, 1);
    svgColorsLayout = frame(tr("SVG Colors"), 1, 4);

    auto *column = new QVBoxLayout;
    grid->addLayout(column, 0, 1, 2, 1, left);
    const auto fixed = [column](QWidget *widget) {
        widget->setFixedWidth(220);
        column->addWidget(widget);
    };
    importButton = new QPushButton(tr("Import Colors from file"), page);
    fixed(importButton);
    fileName = new QLineEdit(page);
    fixed(fileName);
    exportButton = new QPushButton(tr("Export Colors to file"), page);
    fixed(exportButton);
    column->addSpacing(30);
    for (const char *caption :
         {"Load Green on Dark-Blue", "Load Dark-Gray", "Load Light-Gray", "Load Blue on Light-Gray",
          "Load Default Colors 05", "Load Default Colors 06", "Load Default Colors 07",
          "Load Default Colors 08"}) {
        auto *button = new QPushButton(QLatin1String(caption), page);
        fixed(button);
        presetButtons << button;
    }
    column->addStretch(1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);

    connect(exportButton, &QPushButton::pressed, this, &K2TabColors::slotExportColors);
    connect(importButton, &QPushButton::pressed, this, &K2TabColors::slotImportColors);
    connect(presetButtons.at(0), &QPushButton::pressed, this, &K2TabColors::loadColors01);
    connect(presetButtons.at(1), &QPushButton::pressed, this, &K2TabColors::loadColors02);
    // The numbers cross here: "Load Light-Gray" goes to loadColors04 and "Load Blue on Light-Gray"
    // to loadColors03. The indexes follow the caption list above, so a caption inserted there
    // shifts them.
    connect(presetButtons.at(2), &QPushButton::pressed, this, &K2TabColors::loadColors04);
    connect(presetButtons.at(3), &QPushButton::pressed, this, &K2TabColors::loadColors03);

    init();
    // Connected to the group and not to single buttons, so rows made by later rebuilds need no
    // connection of their own.
    connect(&enumeratedButtons, &QButtonGroup::idClicked, this,
            &K2TabColors::delColor);
    connect(&svgButtons, &QButtonGroup::idClicked, this,
            &K2TabColors::delColor2);
}

void K2TabColors::init()
{
    if (!built)
        return;
    if (ZelCNC *cnc = zelCore())
        if (KXmlItem *item = cnc->getItem(FileItemName))
            fileName->setText(item->attribute(QStringLiteral("export")));
    dropRows();
    // The size is read again on every pass, so an entry registered while the rows are made gets a
    // row too; loadDefaultColors fixes its counts first.
    for (int p = 0; p < EnumeratedColors.size(); ++p)
        addColor1(Enumerated, EnumeratedColors.at(p).code, EnumeratedColors.at(p).color, p);
    for (int p = 0; p < SVGColors.size(); ++p)
        addColor1(Svg, SVGColors.at(p).code, SVGColors.at(p).color, p);
}

// The strings come by value, so they stay good should the shared list grow meanwhile. The fixed
// widths add up to 300 + 150 + 20 = 470 of the frame's 500.
void K2TabColors::addColor1(int kind, QString name, QString colour, int id)
{
    if (!built || (kind != Enumerated && kind != Svg))
        return;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    tab_color_line_t row;
    row.layout = new QHBoxLayout;
    row.name = new SLabel(name, page);
    row.name->setAlignment(right);
    row.name->setFixedWidth(300);
    row.color = new KColorLabel(page, nullptr);
    row.color->setColor(colour);
    // The entry's own text, valid or not: the operator sees what the scheme holds.
    row.color->setText(colour);
    row.color->setAlignment(right);
    row.color->setFixedWidth(150);
    row.del = new KSvgButton(nullptr, QStringLiteral("check/cancel"), 20);
    row.del->setFixedSize(20, 20);
    row.layout->addWidget(row.name);
    row.layout->addWidget(row.color);
    row.layout->addWidget(row.del);
    row.layout->addStretch(1);
    if (kind == Enumerated) {
        colorsLayout->addLayout(row.layout);
        enumeratedRows.append(row);
        enumeratedButtons.addButton(row.del, id);
    } else {
        svgColorsLayout->addLayout(row.layout);
        svgRows.append(row);
        svgButtons.addButton(row.del, id);
    }
}

void K2TabColors::dropRow(const tab_color_line_t &row, QButtonGroup &group)
{
    // Out of the group first: the button lives on until the event loop deletes it, while the new
    // row for the same index takes the same id.
    group.removeButton(row.del);
    if (QLayout *parent = qobject_cast<QLayout *>(row.layout->parent()))
        parent->removeItem(row.layout);
    for (QWidget *widget : std::initializer_list<QWidget *>{row.color, row.name, row.del}) {
        widget->hide();
        widget->deleteLater();
    }
    // removeItem only detaches the layout, and a layout does not own its widgets, so it is deleted
    // separately.
    delete row.layout;
}

void K2TabColors::dropRows()
{
    while (!enumeratedRows.isEmpty())
        dropRow(enumeratedRows.takeFirst(), enumeratedButtons);
    while (!svgRows.isEmpty())
        dropRow(svgRows.takeFirst(), svgButtons);
}

// With 23 entries the ids run from 0 to 22. A click on id 5 removes the sixth entry, the next one
// moves to index 5, and init() numbers the new buttons 0 to 21. The profile items stay as they are
// until accept().
void K2TabColors::delColor(int n)
{
    if (n >= 0 && n < EnumeratedColors.size())
        EnumeratedColors.removeAt(n);
    init();
}

void K2TabColors::delColor2(int n)
{
    if (n >= 0 && n < SVGColors.size())
        SVGColors.removeAt(n);
    init();
}

void K2TabColors::accept()
{
    ZelCNC *cnc = zelCore();
    if (!isVisible() || !built || !cnc)
        return;
    if (KXmlItem *item = cnc->addItem(FileItemName, 0.0))
        item->setAttribute(QStringLiteral("export"), fileName->text().simplified());
    // Every item of the two kinds goes, whatever its number: a longer list saved before would
    // otherwise leave its last items behind, and deleted colours would come back on the next
    // start.
    for (const QString &name : rowItemNames(*cnc))
        cnc->removeItem(name);

    // The rows decide: a list entry without a row is dropped. The colour comes from the swatch's
    // colour value, not from its text. A first row of ##b-main and #33334d becomes the item
    // "cnc-interface-color-001" with the text "##b-main;#33334d".
    const auto write = [cnc](const QList<tab_color_line_t> &rows, QList<CZelcolorCode> &list,
                             const QString &prefix) {
        list.clear();
        for (int i = 0; i < rows.size(); ++i) {
            const QString name = rows.at(i).name->text();
            const QString colour = rows.at(i).color->color.name();
            list.append({name, colour});
            cnc->addItem(prefix + QString::asprintf("%03d", i + 1),
                         name + QLatin1Char(';') + colour);
        }
    };
    write(enumeratedRows, EnumeratedColors, EnumeratedItemPrefix);
    write(svgRows, SVGColors, SvgItemPrefix);
}
