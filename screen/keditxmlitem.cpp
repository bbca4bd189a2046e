/*
 * Loads the attributes of one screen item into spin boxes and a table, and writes edits back as
 * they happen. The three-argument fillItem commits the previous item before switching; filling
 * then looks up the new item's sibling and sets the editors while their signals are disconnected.
 * After that a box change runs through readBoxes, setXAttribute and arrangeFlexWidget, and a table
 * change through updateItem. The arranging step works from m_x, m_y, m_width and m_height, so
 * these must be current before it runs. A null m_item means there is nothing to edit, and the
 * writing methods return early on it.
 */
#include <screen/keditxmlitem.h>
#include <screen/ksvgbutton.h>
#include <screen/screenshared.h>
#include <screen/zelitemswidget.h>

#include <core/kdisplaybase.h>
#include <core/kitemregistry.h>
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>

#include <QBoxLayout>
#include <QCloseEvent>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMutexLocker>
#include <QSpinBox>
#include <QTableWidget>
#include <algorithm>

// Upper end of the four boxes, in design units. QSpinBox clamps to its range, so a stored 2400
// shows as 2000.
static constexpr int BoxLimit = 2000;
static constexpr int WideLabel = 150;

static QLabel *boxLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setWeight(QFont::Bold);
    label->setFont(f);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The lower end is 0 for a position and 1 for a size, so neither a size of 0 nor the centring
// value -1 can be entered.
static QSpinBox *box(int minimum, QWidget *parent)
{
    auto *spin = new QSpinBox(parent);
    spin->setRange(minimum, BoxLimit);
    return spin;
}

static KSvgButton *squareButton(const QString &skin, QWidget *parent)
{
    auto *button = new KSvgButton(parent, skin, ButtonSide);
    button->setFixedSize(ButtonSide, ButtonSide);
    return button;
}

static QTableWidgetItem *cell(const QString &text)
{
    // Made without an owner: QTableWidget::setItem takes it over and the table deletes it when it
    // is cleared or destroyed.
    auto *entry = new QTableWidgetItem(text);
    entry->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return entry;
}

// The geometry attributes are edited in the boxes, not in the table.
static bool isGeometry(const QString &name)
{
    // The branches in fillItem test the same three names. Both places must change together, or the
    // number of rows counted no longer fits the rows filled.
    return name == QLatin1String("width") || name == QLatin1String("height") ||
           name == QLatin1String("position");
}

// A floating tool window rather than a popup: a popup would take the pointer grab, and the
// drag that moves the item runs on the button under the finger.
KEditXmlItem::KEditXmlItem(QWidget *parent, QWidget *widget, KXmlItem *item)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_item(item), m_widget(widget)
{
    // Closed by the user, it goes, so that no closed editor is left behind unreachable.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Edit XML config item"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/zelcnc.ico")));

    auto *column = new QVBoxLayout(this);
    auto *boxes = new QHBoxLayout;
    xBox = box(0, this);
    yBox = box(0, this);
    widthBox = box(1, this);
    heightBox = box(1, this);
    QLabel *xLabel = boxLabel(tr("Position X"), this);
    xLabel->setFixedWidth(WideLabel);
    QLabel *widthLabel = boxLabel(tr("Width"), this);
    widthLabel->setFixedWidth(WideLabel);
    boxes->addWidget(xLabel);
    boxes->addWidget(xBox);
    boxes->addWidget(boxLabel(tr("Y"), this));
    boxes->addWidget(yBox);
    boxes->addStretch();
    boxes->addWidget(widthLabel);
    boxes->addWidget(widthBox);
    boxes->addWidget(boxLabel(tr("Height"), this));
    boxes->addWidget(heightBox);
    boxes->addStretch();
    column->addLayout(boxes);

    // The ten blank rows stand until fillItem sets the real count; an editor made without an item
    // keeps them.
    table = new QTableWidget(10, 2, this);
    table->selectRow(0);
    column->addWidget(table, 1);

    auto *buttons = new QHBoxLayout;
    addButton = squareButton(QStringLiteral("_plus"), this);
    // Meant for inserting a new item, which the editor does not do: shown, and inert.
    wizardButton = squareButton(QStringLiteral("tabs/wizard"), this);
    saveButton = squareButton(QStringLiteral("_save"), this);
    buttons->addWidget(addButton);
    buttons->addWidget(wizardButton);
    buttons->addStretch();
    buttons->addWidget(saveButton);
    column->addLayout(buttons);
    // After the table: the resize handler sizes its columns.
    setFixedSize(700, 500);

    // Cuts whatever is already connected to this signal, including connections the button may have
    // made for itself, so the connection below is the one a press runs.
    disconnect(saveButton, &QAbstractButton::pressed, nullptr, nullptr);
    connect(saveButton, &QAbstractButton::pressed, this, &KEditXmlItem::saveXml);
    connect(addButton, &QAbstractButton::pressed, this, &KEditXmlItem::insertAttr);

    if (ZelCNC *core = zelCore()) {
        if (KXmlItem *root = core->registry().screenDocument()->Root)
            root->buildList(&m_items);
        // The items go with the core object (a profile change): the editor lets go of them at
        // once, so that nothing on the window can reach them, and goes too.
        connect(core, &QObject::destroyed, this, [this] {
            // destroyed is emitted from the QObject destructor, when the ZelCNC part of the object
            // is already gone. Pending edits are therefore dropped here, not committed, and the
            // window is hidden because deleteLater waits for the event loop.
            m_items.clear();
            m_sibling = nullptr;
            m_item = nullptr;
            hide();
            if (EditXmlPopup == this)
                EditXmlPopup = nullptr;
            deleteLater();
        });
    }
    fillItem();
}

KEditXmlItem::~KEditXmlItem()
{
    // The comparison matters: a closed editor is deleted later, and by then the global may point
    // to a newer one, which must stay registered.
    if (EditXmlPopup == this)
        EditXmlPopup = nullptr;
}

void KEditXmlItem::fillItem(QWidget *widget, KXmlItem *item, int mode)
{
    // Has to run before the members change: the table still holds the rows of the old item, and
    // they would otherwise be written into the new one.
    updateItem();
    m_widget = widget;
    m_item = item;
    m_mode = mode;
    fillItem();
}

void KEditXmlItem::fillItem()
{
    if (!m_item)
        return;
    findSibling();
    const QString type = m_item->attribute(QStringLiteral("type"));
    // A type recognised here overrides the mode passed by the caller; with another type the mode
    // stays as it was.
    if (type == QLatin1String("button"))
        m_mode = 2;
    else if (type == QLatin1String("display") || type == QLatin1String("kdisplay"))
        m_mode = 1;

    // Filling must not look like editing. With the signals connected, setting the height box would
    // run readBoxes, which would overwrite the freshly read m_x, m_y and m_width with what the
    // other boxes still show from the previous item. It also keeps connectEditors from connecting
    // the same slots twice.
    disconnectEditors();
    const int count = m_item->Attributes.size();
    int rows = 0;
    // The rows are counted first because setItem needs an existing row. An item with type, where,
    // position, width and height gets two rows.
    for (int i = 0; i < count; ++i) {
        if (!isGeometry(m_item->attributeNameByNumber(i)))
            ++rows;
    }
    table->clear();
    table->setRowCount(rows);

    int row = 0;
    for (int i = 0; i < count; ++i) {
        const QString name = m_item->attributeNameByNumber(i);
        const QString value = m_item->attributeValueByNumber(i);
        if (name == QLatin1String("width")) {
            readDecimalInt(value, m_width);
        } else if (name == QLatin1String("height")) {
            readDecimalInt(value, m_height);
        } else if (name == QLatin1String("position")) {
            // "120;45" gives m_x 120 and m_y 45. A value that does not split into exactly two
            // parts changes neither.
            const QStringList parts = value.split(QLatin1Char(';'));
            if (parts.size() == 2) {
                readDecimalInt(parts.at(0), m_x);
                readDecimalInt(parts.at(1), m_y);
            }
        } else {
            table->setItem(row, 0, cell(name));
            table->setItem(row, 1, cell(value));
            ++row;
        }
    }

    // A centred -1 shows as 0 and stays in m_x and m_y until a box changes.
    heightBox->setValue(m_height);
    widthBox->setValue(m_width);
    xBox->setValue(m_x);
    yBox->setValue(m_y);
    connectEditors();
}

void KEditXmlItem::connectEditors()
{
    connect(xBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &KEditXmlItem::arrangePosX);
    connect(yBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &KEditXmlItem::arrangePosY);
    connect(widthBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &KEditXmlItem::arrangeWidth);
    connect(heightBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &KEditXmlItem::arrangeHeight);
    connect(table, &QTableWidget::cellChanged, this, &KEditXmlItem::updateItem);
}

void KEditXmlItem::disconnectEditors()
{
    // Naming this object as the receiver leaves the connections that the Qt widgets hold among
    // their own parts intact. The casts give the list a single element type.
    for (QObject *editor : {static_cast<QObject *>(xBox), static_cast<QObject *>(yBox),
                            static_cast<QObject *>(widthBox), static_cast<QObject *>(heightBox),
                            static_cast<QObject *>(table)})
        disconnect(editor, nullptr, this, nullptr);
}

void KEditXmlItem::findSibling()
{
    m_sibling = nullptr;
    if (!m_item)
        return;
    static const QStringList keys{QStringLiteral("where"), QStringLiteral("position"),
                                  QStringLiteral("width"), QStringLiteral("height"),
                                  QStringLiteral("type")};
    // Works on the values held at this moment. Since setXAttribute changes item and sibling alike,
    // the pair still matches when the item is opened again after an edit. When several candidates
    // match, the earliest in the list is taken.
    for (KXmlItem *candidate : qAsConst(m_items)) {
        bool same = true;
        for (const QString &key : keys) {
            if (candidate->attribute(key) != m_item->attribute(key)) {
                same = false;
                break;
            }
        }
        if (same) {
            m_sibling = candidate;
            return;
        }
    }
}

void KEditXmlItem::setXAttribute(const QString &name, int value)
{
    setXAttribute(name, QString::number(value));
}

void KEditXmlItem::setXAttribute(const QString &name, double value)
{
    // The fraction is cut off, not rounded: 12.9 is written as 12.
    setXAttribute(name, static_cast<int>(value));
}

void KEditXmlItem::setXAttribute(const QString &name, const QString &value)
{
    if (!m_item)
        return;
    // The configuration writer copies the documents under this lock.
    ZelCNC *core = zelCore();
    // One lock spans both writes, so a copy made under it cannot fall between the item and its
    // sibling. QMutexLocker accepts a null mutex and then locks nothing, which covers the case
    // without a core object.
    QMutexLocker lock(core ? core->registry().documentLock() : nullptr);
    m_item->setAttribute(name, value);
    if (m_sibling)
        m_sibling->setAttribute(name, value);
}

void KEditXmlItem::readBoxes()
{
    // Takes all four values although one box changed, because arrangeFlexWidget applies the whole
    // rectangle.
    m_x = xBox->value();
    m_y = yBox->value();
    m_width = widthBox->value();
    m_height = heightBox->value();
}

void KEditXmlItem::movePosXY(int dx, int dy)
{
    // setValue signals only when the clamped value differs: from 3, an offset of -5 gives 0, and a
    // further one changes nothing. A diagonal move arranges the widget twice, first with the new x
    // and the old y.
    xBox->setValue(xBox->value() + dx);
    yBox->setValue(yBox->value() + dy);
}

void KEditXmlItem::arrangePosY(int)
{
    readBoxes();
    // One attribute holds both coordinates, which is why arrangePosX comes here too. The semicolon
    // is the separator that fillItem splits on.
    setXAttribute(QStringLiteral("position"), QString::asprintf("%d;%d", m_x, m_y));
    arrangeFlexWidget(m_widget, m_item);
}

void KEditXmlItem::arrangePosX(int)
{
    arrangePosY(0);
}

void KEditXmlItem::arrangeHeight(int)
{
    readBoxes();
    setXAttribute(QStringLiteral("height"), m_height);
    arrangeFlexWidget(m_widget, m_item);
}

void KEditXmlItem::arrangeWidth(int)
{
    readBoxes();
    setXAttribute(QStringLiteral("width"), m_width);
    arrangeFlexWidget(m_widget, m_item);
}

void KEditXmlItem::updateItem()
{
    if (!m_item)
        return;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *name = table->item(row, 0);
        const QTableWidgetItem *value = table->item(row, 1);
        const QString key = name ? name->text() : QString();
        // A row just added by insertAttr has no cells yet and reads as an empty name, so it is
        // passed over until a name is typed.
        if (key.isEmpty())
            continue;
        // Only what the table changed: opening an item or saving it unchanged writes nothing,
        // and an unchanged attribute keeps its place among the others.
        const QString text = value ? value->text() : QString();
        // Presence is tested apart from the value, so a new name whose value is still empty is
        // added as well; entering the value later replaces it.
        const bool held = std::any_of(
            m_item->Attributes.cbegin(), m_item->Attributes.cend(),
            [&](const QXmlStreamAttribute &a) { return a.qualifiedName() == key; });
        if (held && m_item->attribute(key) == text)
            continue;
        setXAttribute(key, text);
    }
    // The geometry is written by the boxes as they change, never here: an item that a box
    // layout places has none, and one written would move it to the flexible layer.
    arrangeFlexWidget(m_widget, m_item);
}

void KEditXmlItem::saveXml()
{
    // Comes first so that the table's edits are in the document before the save is requested.
    updateItem();
    if (ZelCNC *core = zelCore())
        core->saveXmlSConfig();
}

void KEditXmlItem::insertAttr()
{
    if (!m_item)
        return;
    // Rows count from zero, so the old count is the index of the new last row: with 7 rows, the
    // new one is 7.
    const int row = table->rowCount();
    table->insertRow(row);
    table->selectRow(row);
}

// Divides in the panel's design units, halves away from zero.
static int scaled(int pixels, int units, int base)
{
    // The product is formed in double, so it cannot overflow an int and keeps its fraction: 100
    // units on a 1280 pixel panel with base 1920 give 66.67, hence 67. The base must not be 0; the
    // caller checks that.
    return iround(double(pixels) * units / base);
}

void KEditXmlItem::arrangeFlexWidget(QWidget *widget, KXmlItem *item)
{
    if (!widget || !item)
        return;
    if (auto *display = dynamic_cast<KDisplayBase *>(widget)) {
        const char *kind = widget->metaObject()->className();
        // Mode 1 redraws whatever display it is given. Mode 2 compares the exact class name, so a
        // subclass with its own meta-object is not redrawn here. Mode 0 redraws nothing.
        if (m_mode == 1 ||
            (m_mode == 2 && (qstrcmp(kind, "KSvgButton") == 0 ||
                             qstrcmp(kind, "KSvgToggleSwitch") == 0)))
            display->updateView();
    }

    // A widget built inside a popup, a display or an item frame moves with that holder.
    QWidget *placed = widget;
    QWidget *holder = widget->parentWidget();
    if (holder) {
        const QString kind = QString::fromLatin1(holder->metaObject()->className());
        if (kind.contains(QLatin1String("KWidget")) || kind.contains(QLatin1String("KDisplay")) ||
            kind.contains(QLatin1String("QItemWidget"))) {
            // Both pointers move up one level: for a button inside a KDisplay, the display becomes
            // the widget to place and its parent the candidate panel. Without this step the flex
            // list would be searched for the inner widget.
            placed = holder;
            holder = holder->parentWidget();
        }
    }
    auto *panel = qobject_cast<ZelItemsWidget *>(holder);
    if (!panel || !placed->isVisible())
        return;
    for (FlexItem &entry : panel->flexList()) {
        if (entry.widget != placed)
            continue;
        // Stored before the base size is checked, so the entry takes the new geometry even when
        // the widget cannot be scaled.
        entry.x = m_x;
        entry.y = m_y;
        entry.width = m_width;
        entry.height = m_height;
        // A panel without a design size cannot scale: the widget stays as it is.
        if (panel->baseWidth == 0 || panel->baseHeight == 0)
            return;
        const int w = scaled(panel->width(), m_width, panel->baseWidth);
        const int h = scaled(panel->height(), m_height, panel->baseHeight);
        const ZelCNC *core = zelCore();
        // Centring uses the main window, not the panel, and needs the scaled size computed above:
        // a window of 1920 and a width of 400 give x = 760.
        const int x = entry.x == -1 ? (core ? (core->getWindowWidth() - w) / 2 : 0)
                                    : scaled(panel->width(), m_x, panel->baseWidth);
        const int y = entry.y == -1 ? (core ? (core->getWindowHeight() - h) / 2 : 0)
                                    : scaled(panel->height(), m_y, panel->baseHeight);
        placed->setFixedSize(w, h);
        placed->move(x, y);
        return;
    }
}

void KEditXmlItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    // At the fixed width of 700 this leaves 660, split into columns of 220 and 440.
    const int w = width() - 40;
    table->setColumnWidth(0, w / 3);
    table->setColumnWidth(1, 2 * w / 3);
}

void KEditXmlItem::closeEvent(QCloseEvent *event)
{
    // Cleared at once, because WA_DeleteOnClose defers the deletion and the global would otherwise
    // still point to a closed editor in the meantime.
    if (EditXmlPopup == this)
        EditXmlPopup = nullptr;
    QWidget::closeEvent(event);
}
