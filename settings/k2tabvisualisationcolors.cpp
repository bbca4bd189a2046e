/*
 * Edits the visualisation colours as one list of rows: six fixed ones, then the tool rows. A row's
 * position is also the number of its profile item, and positions 0 to 2 have a set meaning, so the
 * order of rows matters throughout. init builds the rows and fills them from the items, and accept
 * writes them back; both end in updateColors, which copies the rows to the shared colours and
 * rebuilds the colour table. Adding or deleting a row changes just the page until then.
 */
#include <settings/k2tabvisualisationcolors.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <screen/kframe.h>
#include <screen/ksvgbutton.h>
#include <screen/kvisualisationcolor.h>
#include <screen/slabel.h>
#include <settings/kcolorlabel.h>
#include <settings/visualisationcolorline.h>

#include <QButtonGroup>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace
{

QString colorItemName(int n)
{
    return QString::fromLatin1(K2TabVisualisationColors::ItemFormat).arg(n);
}

SLabel *colorsTitle(const QString &text)
{
    auto *label = new SLabel(text);
    QFont font = label->font();
    font.setWeight(75);
    label->setFont(font);
    return label;
}

SLabel *colorsHeader(const QString &text, int width)
{
    auto *label = new SLabel(text);
    label->setFixedWidth(width);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

KFrame *colorsFrame()
{
    auto *frame = new KFrame;
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    frame->setLineWidth(2);
    frame->setFixedWidth(800);
    return frame;
}

// A stored number: the attribute's integer, or `fallback` when missing or not an integer.
int storedNumber(const KXmlItem *item, const char *name, int fallback)
{
    int value = 0;
    return readDecimalInt(item->attribute(QLatin1String(name)), value) ? value : fallback;
}

// The shown colour of a label as the entries take it.
QColor shownColor(const KColorLabel *label)
{
    // The label's text is the colour, such as "#008080"; a text Qt cannot read gives an invalid
    // QColor.
    return QColor(label->text().simplified());
}

} // namespace

K2TabVisualisationColors::K2TabVisualisationColors(QWidget *parent) : SWidget(parent)
{
    resetColorTable();
    // One group for the delete buttons of the tool rows, so a single slot serves them and is told
    // which button was clicked.
    deleteButtons = new QButtonGroup(this);

    auto *first = colorsFrame();
    auto *second = colorsFrame();
    const Qt::Alignment cell = Qt::AlignLeft | Qt::AlignVCenter;
    grid->addWidget(first, 0, 0, cell);
    grid->addWidget(second, 1, 0, cell);
    auto *buttons = new QVBoxLayout;
    const char *const loadNames[] = {"Load Default Colors #1", "Load Default Colors #2",
                                     "Load Default Colors #3"};
    for (int i = 0; i < 3; ++i) {
        loadDefaults[i] = new QPushButton(QLatin1String(loadNames[i]));
        loadDefaults[i]->setFixedWidth(220);
        buttons->addWidget(loadDefaults[i]);
    }
    grid->addLayout(buttons, 0, 1, 3, 1, cell);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);

    auto *common = new QVBoxLayout(first);
    common->addWidget(colorsTitle(tr("Common")));
    auto *commonHeader = new QHBoxLayout;
    commonHeader->addSpacing(170);
    commonHeader->addWidget(colorsHeader(tr("Color"), 100));
    commonHeader->addWidget(colorsHeader(tr("Alpha(3D)"), 80));
    commonHeader->addStretch(1);
    common->addLayout(commonHeader);
    fixedLayout = new QVBoxLayout;
    common->addLayout(fixedLayout);

    auto *tools = new QVBoxLayout(second);
    auto *toolsTitle = new QHBoxLayout;
    toolsTitle->addWidget(colorsTitle(tr("Visualisation Colors")));
    addColorButton = new QPushButton(QStringLiteral("Add Color"));
    addColorButton->setFixedWidth(200);
    toolsTitle->addWidget(addColorButton);
    tools->addLayout(toolsTitle);
    auto *toolsHeader = new QHBoxLayout;
    toolsHeader->addSpacing(80);
    toolsHeader->addWidget(colorsHeader(tr("Tool#"), 80));
    toolsHeader->addWidget(colorsHeader(tr("Color"), 100));
    toolsHeader->addWidget(colorsHeader(tr("Width(2D)"), 80));
    toolsHeader->addWidget(colorsHeader(tr("Alpha(3D)"), 80));
    toolsHeader->addSpacing(100);
    toolsHeader->addWidget(colorsHeader(tr("Color"), 100));
    toolsHeader->addWidget(colorsHeader(tr("Width"), 60));
    toolsHeader->addStretch(1);
    tools->addLayout(toolsHeader);
    toolLayout = new QVBoxLayout;
    tools->addLayout(toolLayout);

    connect(addColorButton, &QPushButton::pressed, this, &K2TabVisualisationColors::slotAddColor);
    connect(loadDefaults[0], &QPushButton::pressed, this, &K2TabVisualisationColors::loadColors01);
    connect(loadDefaults[1], &QPushButton::pressed, this, &K2TabVisualisationColors::loadColors02);
    connect(loadDefaults[2], &QPushButton::pressed, this, &K2TabVisualisationColors::loadColors03);
    built = true;
    // init adds rows, so both row layouts and deleteButtons must exist by now.
    init();
    connect(deleteButtons, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            &K2TabVisualisationColors::delColor);
}

// m_deleted can still hold rows here, because the timer delColor starts for them does not fire
// once the page is gone.
K2TabVisualisationColors::~K2TabVisualisationColors()
{
    // The rows' widgets are the page's children: the rows go first, while they are alive.
    qDeleteAll(m_deleted);
    qDeleteAll(rows);
    delete deleteButtons;
}

// The rows are not read again here, so edits not yet accepted are still there after the page was
// hidden and shown.
void K2TabVisualisationColors::showEvent(QShowEvent *event)
{
    SWidget::showEvent(event);
}

// The row goes to the end of rows, so the order of the calls sets its position.
void K2TabVisualisationColors::addFixedRow(int kind, const QString &name, const char *colour,
                                           bool withAlpha)
{
    VisualisationColorLine *row = VisualisationColorLine::makeFixedRow(kind, name, colour,
                                                                       withAlpha);
    fixedLayout->addLayout(row->layout);
    rows.append(row);
}

void K2TabVisualisationColors::init()
{
    qDeleteAll(rows);
    rows.clear();
    // The first three rows must stay first and in this order: updateColors knows background, fill
    // and rapid by positions 0, 1 and 2, which equal their kinds. The next three are found by
    // kind. They take positions 3 to 5, so tool rows start at 6.
    addFixedRow(0, QStringLiteral("Background"), "#008080", false);
    addFixedRow(1, tr("Fill"), "#808080", true);
    addFixedRow(2, tr("Rapid (G0)"), "#A0A0A0", true);
    addFixedRow(RulerKind, tr("Ruler"), "#A0A0A0", false);
    addFixedRow(RulerBgKind, tr("Ruler Background"), "#A0A0A0", false);
    addFixedRow(BgHighlightKind, QStringLiteral("Background Highlight"), "#008080", false);

    ZelCNC *cnc = zelCore();
    // Every stored row is read back, those past position 99 too, so none is lost. A row the
    // operator has not stored is the machine builder's (the factory rulers' colours are).
    std::unique_ptr<const ZelSettingsReader> reader;
    if (cnc)
        reader = std::make_unique<const ZelSettingsReader>(*cnc);
    // Without a core the reader is null and the rows keep their defaults. Below StoredRows a
    // missing item is a gap to step over; from there on the first gap ends the scan.
    for (int n = 0; reader; ++n) {
        const KXmlItem *item = reader->item(colorItemName(n));
        if (!item) {
            if (n >= StoredRows)
                break;
            continue;
        }
        int id = 0;
        if (!readDecimalInt(item->attribute(QStringLiteral("id")), id))
            continue;
        VisualisationColorLine *row = nullptr;
        // An item belongs to the row whose kind equals its "id", not to the row at its position.
        // Fixed rows are found this way; an id no row has gets a new tool row.
        for (VisualisationColorLine *candidate : qAsConst(rows))
            if (candidate->rowKind == id) {
                row = candidate;
                break;
            }
        if (!row) {
            qDebug().noquote() << "not found color####" << id;
            slotAddColor();
            row = rows.last();
        }
        // A new tool row still has kind -1 and takes the stored id here, so a second item with
        // that id would fill the same row again. Kinds from SpecialKinds up have no tool number
        // and keep their kind.
        if (n > 2 && row->rowKind < SpecialKinds) {
            row->rowKind = id;
            const QString tool = item->attribute(QStringLiteral("tool"));
            row->text->setText(tool);
            int number = 0;
            row->toolNumber = readDecimalInt(tool, number) ? number : -2;
        }
        row->color->setColor(item->attribute(QStringLiteral("color0")));
        // Without a stored highlight colour the row keeps the one it was made with.
        const QString highlight = item->attribute(QStringLiteral("color1"));
        if (row->colorH && !highlight.isEmpty())
            row->colorH->setColor(highlight);
        // A control the row was made without is null. A missing or unreadable number counts as
        // width 1 or alpha 255, which is fully opaque.
        if (row->width)
            row->width->setValue(storedNumber(item, "width0", 1));
        if (row->widthH)
            row->widthH->setValue(storedNumber(item, "width1", 1));
        if (row->alpha)
            row->alpha->setValue(storedNumber(item, "alfa0", 255));
        if (row->alphaH)
            row->alphaH->setValue(storedNumber(item, "alfa1", 255));
    }
    // This may also add a row, so at least one tool colour exists once init is done.
    updateColors();
}

void K2TabVisualisationColors::accept()
{
    ZelCNC *cnc = zelCore();
    if (!isVisible() || !cnc)
        return;
    for (int n = 0; n < rows.size(); ++n) {
        VisualisationColorLine *row = rows.at(n);
        KXmlItem *item = cnc->addItem(colorItemName(n), 0);
        if (!item)
            continue;
        // Ordinary rows are renumbered by position: after the row at position 7 is deleted, the
        // one that was at 8 is stored as item 7 with id 7. Items then have no gaps, and init finds
        // each row by its new id.
        if (row->rowKind < SpecialKinds)
            row->rowKind = n;
        item->setAttribute(QStringLiteral("id"), row->rowKind);
        if (row->text) {
            // The tool number is parsed again from the text, as the operator may have changed it;
            // updateColors below uses the new number.
            row->rowText = row->text->text().simplified();
            item->setAttribute(QStringLiteral("tool"), row->rowText);
            int number = 0;
            row->toolNumber = readDecimalInt(row->rowText, number) ? number : -1;
        }
        item->setAttribute(QStringLiteral("color0"), row->color->text().simplified());
        if (row->colorH)
            item->setAttribute(QStringLiteral("color1"), row->colorH->text().simplified());
        if (row->width)
            item->setAttribute(QStringLiteral("width0"), row->width->text().simplified());
        if (row->widthH)
            item->setAttribute(QStringLiteral("width1"), row->widthH->text().simplified());
        if (row->alpha)
            item->setAttribute(QStringLiteral("alfa0"), row->alpha->text().simplified());
        if (row->alphaH)
            item->setAttribute(QStringLiteral("alfa1"), row->alphaH->text().simplified());
        item->setAttribute(QStringLiteral("ctype"), row->rowType);
    }
    // Rows that were deleted leave no item behind, those past position 99 included.
    for (int n = rows.size(); n < StoredRows || cnc->getItem(colorItemName(n)); ++n)
        cnc->removeItem(colorItemName(n));
    updateColors();
}

void K2TabVisualisationColors::updateColors()
{
    // Colors owns its entries and they are made anew on every call, so no pointer to one may be
    // kept across it.
    qDeleteAll(Colors);
    Colors.clear();
    // Reads the highlight colour and both widths without a null test, so it takes tool rows only.
    const auto entryOf = [](const VisualisationColorLine *row) {
        auto *entry = new KVisualisationColor(shownColor(row->color));
        entry->colorH = shownColor(row->colorH);
        entry->code = row->toolNumber;
        entry->width = row->width->value();
        entry->widthH = row->widthH->value();
        return entry;
    };
    if (!rows.isEmpty())
        VisColorBg = shownColor(rows.first()->color);
    for (int n = 1; n < rows.size(); ++n) {
        const VisualisationColorLine *row = rows.at(n);
        // The order of the tests matters: position 1 is fill whatever its kind, then the special
        // kinds are picked out, and only then does position 2 count as rapid.
        if (n == 1) {
            VisColorFill = shownColor(row->color);
            // The fill gets a third of the alpha set on the page, so 255 becomes 85. Without an
            // alpha control it is 0, fully transparent.
            VisColorFill.setAlpha(row->alpha ? row->alpha->value() / 3 : 0);
        } else if (row->rowKind == RulerKind) {
            RulerColor = shownColor(row->color);
        } else if (row->rowKind == RulerBgKind) {
            RulerBgColor = shownColor(row->color);
        } else if (row->rowKind == BgHighlightKind) {
            VisColorBgHighlight = shownColor(row->color);
        } else if (n == 2) {
            VisColorG0 = shownColor(row->color);
            // Unlike the fill, rapid moves use the alpha as set.
            VisColorG0.setAlpha(row->alpha ? row->alpha->value() : 0);
        } else if (row->isToolEntry()) {
            Colors.append(entryOf(row));
        }
    }
    // The colour table needs at least one tool colour, so an empty list gets a black entry for
    // tool 1, width 1 and highlight width 3. It is a real row on the page and is stored by the
    // next accept. With only the six fixed rows present, it becomes row 6 and its kind is 6.
    if (Colors.isEmpty()) {
        slotAddColor();
        VisualisationColorLine *row = rows.last();
        row->rowKind = rows.size() - 1;
        row->text->setText(QStringLiteral("1"));
        row->color->setColor(QStringLiteral("#000000"));
        row->alpha->setValue(255);
        row->width->setValue(1);
        row->widthH->setValue(3);
        row->toolNumber = 1;
        Colors.append(entryOf(row));
    }
    // The table is derived from Colors, so it is emptied and refilled only after the list is
    // complete.
    resetColorTable();
    fillColorTable();
}

// The row goes to the end, where init and updateColors pick it up with rows.last(). Kind -1 means
// it has no position number yet; accept or the caller gives it one.
void K2TabVisualisationColors::slotAddColor()
{
    VisualisationColorLine *row = VisualisationColorLine::makeToolRow();
    row->rowKind = -1;
    row->toolNumber = -1;
    deleteButtons->addButton(row->del);
    toolLayout->addLayout(row->layout);
    rows.append(row);
}

// Takes the row off the page at once but leaves the items and Colors as they are until accept.
// Fixed rows have no delete button, so they cannot match.
void K2TabVisualisationColors::delColor(QAbstractButton *b)
{
    for (int n = 0; n < rows.size(); ++n) {
        VisualisationColorLine *row = rows.at(n);
        if (row->del != b)
            continue;
        // Out of rows before anything else, so an accept that comes before the row is destroyed
        // does not store it.
        rows.removeAt(n);
        deleteButtons->removeButton(row->del);
        // The button is still inside its click: it and its row go once the click is over.
        for (QWidget *w : {static_cast<QWidget *>(row->toolLabel),
                           static_cast<QWidget *>(row->highlightLabel),
                           static_cast<QWidget *>(row->text), static_cast<QWidget *>(row->color),
                           static_cast<QWidget *>(row->width), static_cast<QWidget *>(row->alpha),
                           static_cast<QWidget *>(row->colorH),
                           static_cast<QWidget *>(row->widthH),
                           static_cast<QWidget *>(row->alphaH), static_cast<QWidget *>(row->del)})
            if (w)
                w->hide();
        // Keeps the row owned until the zero timer runs, back in the event loop, when the button's
        // click has been handled.
        m_deleted.append(row);
        QTimer::singleShot(0, this, &K2TabVisualisationColors::destroyDeletedRows);
        // A button belongs to one row, and n no longer fits the list after the removal.
        return;
    }
}

void K2TabVisualisationColors::destroyDeletedRows()
{
    // Frees all waiting rows at once. If two deletions each started a timer, the first call may
    // free both rows, and the second finds the list empty.
    qDeleteAll(m_deleted);
    m_deleted.clear();
}
