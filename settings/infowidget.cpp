/*
 * Shows a table of controller facts beside a list from which the current profile is chosen.
 * Showing the page fills the table and the profile label and starts a timer that reloads the table
 * alone; hiding the page stops it. Saving runs in two steps: the button stores the selected name
 * and opens a question, and only its acceptance writes the name and reads it back into the label.
 * A key combination toggles a lock panel that floats over the page outside the layouts.
 */
#include <settings/infowidget.h>

#include <core/kglobal.h>
#include <core/profilesfolder.h>
#include <core/version.h>
#include <machine/zelcnc.h>
#include <screen/kmessagebox.h>
#include <screen/ksvgbutton.h>
#include <screen/lockwidget.h>
#include <screen/slabel.h>
#include <settings/kprofileslist.h>

#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace
{

// A skinned button of the standard size, bound to no item; the layout gives it its parent.
KSvgButton *infoPageButton(const char *skin)
{
    // Without a core object the button falls back to 80 by 80 pixels.
    const ZelCNC *cnc = zelCore();
    auto *button = new KSvgButton(nullptr, static_cast<KXmlItem *>(nullptr));
    button->setSkin(QString::fromLatin1(skin));
    button->setFixedSize(cnc ? cnc->button_width : 80, cnc ? cnc->button_height : 80);
    return button;
}

} // namespace

InfoWidget::InfoWidget(QWidget *parent) : NWidget(parent)
{
    // Only connected here; showEvent starts the timer, so a page never shown does no reloading.
    connect(&m_timer, &QTimer::timeout, this, &InfoWidget::loadInfo);

    auto *columns = new QHBoxLayout(this);
    columns->setSpacing(3);
    auto *left = new QVBoxLayout;
    left->setSpacing(3);
    auto *right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    m_table = new QTableWidget(this);
    left->addWidget(m_table, 1);

    auto *profileBox = new QVBoxLayout;
    profileBox->setSpacing(10);
    auto *currentRow = new QHBoxLayout;
    m_current = new SLabel(this);
    m_save = infoPageButton("save-profile");
    currentRow->addWidget(m_current, 1);
    currentRow->addWidget(m_save);
    profileBox->addLayout(currentRow);
    profileBox->addWidget(new SLabel(tr("Available profiles"), this));
    m_profiles = new KProfilesList(this);
    profileBox->addWidget(m_profiles, 1);
    // The right column already belongs to the page's layout, so the save button, made without a
    // parent, becomes a child of the page here.
    right->addLayout(profileBox, 1);

    auto *arrows = new QHBoxLayout;
    m_up = infoPageButton("arrow-up");
    m_down = infoPageButton("arrow-down");
    m_up->addAutoRepeat();
    m_down->addAutoRepeat();
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);
    arrows->addStretch();
    right->addLayout(arrows, 0);

    connect(m_save, &QAbstractButton::released, this, &InfoWidget::eventSaveProfile);
    connect(m_up, &QAbstractButton::pressed, m_profiles, &KProfilesList::selectPrev);
    connect(m_down, &QAbstractButton::pressed, m_profiles, &KProfilesList::selectNext);

    m_current->setAlignment(Qt::AlignVCenter);
    // The label paints the palette's Window colour only with automatic filling on.
    m_current->setAutoFillBackground(true);
    QPalette palette = m_current->palette();
    palette.setColor(QPalette::Window, QColor(QStringLiteral("darkblue")));
    palette.setColor(QPalette::WindowText, QColor(QStringLiteral("white")));
    m_current->setPalette(palette);

    m_profiles->setColumnCount(2);
    m_profiles->horizontalHeader()->hide();
    m_profiles->verticalHeader()->hide();
    // Neither this list nor the table takes the focus, so a click on them does not draw the
    // keyboard away from the page's own key handling.
    m_profiles->setFocusPolicy(Qt::NoFocus);

    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setColumnCount(2);
    m_table->setRowCount(1);
    m_table->selectRow(0);
    m_table->setHorizontalHeaderLabels({tr("Parameter"), tr("Value")});
    m_table->verticalHeader()->hide();
    m_table->setColumnWidth(0, width() / 3);
    m_table->setColumnWidth(1, 2 * width() / 3);

    // Made last, so it is stacked above the other children; it is in no layout, and resizeEvent
    // sets its size and place.
    m_lock = new LockWidget(this);
    m_lock->hide();
}

QString InfoWidget::runTimeText(double minutes)
{
    // Whole minutes in integers: hours taken from a fraction of 60 lose a minute to rounding
    // (61 minutes would read 01:00).
    const qint64 whole = qint64(std::floor(qMax(0.0, minutes)));
    // The hours do not wrap at a day and may grow past two digits: 1500.7 minutes give "25:00",
    // 6061 give "101:01". Negative input reads "00:00".
    return QString::asprintf("%02lld:%02lld", whole / 60, whole % 60);
}

QString InfoWidget::buildText(const QString &reported)
{
    // replace changes the string in place, hence the copy. "a , b" becomes "a/b"; a comma without
    // a space on both sides stays.
    return QString(reported).replace(QLatin1String(" , "), QLatin1String("/"));
}

QString InfoWidget::linkModeText(int mode)
{
    switch (mode) {
    case 0:
        return QStringLiteral("Simulator");
    case 2:
        return QStringLiteral("USB");
    case 3:
        return QStringLiteral("Ethernet TCP");
    case 6:
        return QStringLiteral("Ethernet UDP");
    default:
        return QStringLiteral("Unknown");
    }
}

QString InfoWidget::listenPortText(int port)
{
    // Port 0 is shown as "0"; only negative numbers count as disabled, which is why loadInfo
    // passes -1 when there is no core object.
    return port < 0 ? QStringLiteral("Disabled") : QString::number(port);
}

void InfoWidget::setCell(int row, int column, const QString &text)
{
    // A cell has no item until one is set. Existing items are reused, as in row 0, which survives
    // each reload; the table owns those it is given.
    QTableWidgetItem *cell = m_table->item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        m_table->setItem(row, column, cell);
    }
    cell->setText(text);
    cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void InfoWidget::addTextValue(const QString &value, const QString &name, int &row)
{
    // `row` is the last row filled and is advanced for the caller, so a run of calls appends
    // downwards. The row count must grow before the cells are set, because the table does not
    // store an item outside its rows.
    ++row;
    m_table->setRowCount(row + 1);
    setCell(row, 1, value);
    setCell(row, 0, name);
}

void InfoWidget::addDoubleValue(double value, const QString &name, int &row)
{
    // Rounded to three decimals: 1.23456 reads "1.235".
    addTextValue(QString::asprintf("%1.3f", value), name, row);
}

void InfoWidget::loadInfo()
{
    // Drops all rows but the first together with their items, so that repeated reloads rebuild the
    // list instead of lengthening it.
    m_table->setRowCount(1);
    m_table->selectRow(0);
    // The table fills about half the page, so a quarter of the page's width is about half the
    // table: 198 pixels each for a page 800 wide.
    const int column = width() / 4 - 2;
    m_table->setColumnWidth(0, column);
    m_table->setColumnWidth(1, column);
    setCell(0, 0, tr("Free disk space"));
    setCell(0, 1, tr("Not supported"));

    const ZelCNC *cnc = zelCore();
    // Row 0 is filled above, so the first value added goes to row 1. Without a core object the
    // rows still appear, with "0.000", "00:00", "Disabled" or empty texts.
    int row = 0;
    addDoubleValue(cnc ? cnc->boardFirmwareVersion : 0.0, tr("Firmware Version"), row);
    addTextValue(cnc ? buildText(cnc->firmwareBuildText) : QString(), tr("Firmware Build"), row);
    addTextValue(runTimeText(cnc ? cnc->runTimeMinutes : 0.0), tr("Odometer, hours"), row);
    addTextValue(QString(), getVersion(), row);
    addTextValue(cnc ? cnc->boardName() : QString(), tr("Controller Name"), row);
    addTextValue(linkModeText(kglobal.linkMode), tr("Work Mode"), row);
    addTextValue(cnc ? cnc->controllerAddress : QString(), tr("Board IP Address"), row);
    addTextValue(listenPortText(cnc ? cnc->serverListenPort : -1), tr("Server Listen Port"), row);
    // Nothing detects joysticks, so there is never one to name.
    addTextValue(QStringLiteral("None"), tr("Joystick Attached"), row);
}

void InfoWidget::loadCurrentProfile()
{
    const QString name = readCurrentProfileName();
    // When no name can be read the label keeps its former text.
    if (!name.isEmpty())
        m_current->setText(tr("Current profile") + QStringLiteral(": ") + name);
}

void InfoWidget::eventSaveProfile()
{
    const QList<QTableWidgetItem *> selected = m_profiles->selectedItems();
    if (selected.isEmpty())
        return;
    // The selected cell may be in either column; the profile name is taken from column 0 of its
    // row.
    const QTableWidgetItem *name = m_profiles->item(selected.first()->row(), 0);
    if (!name) {
        qDebug() << "Item not found ????";
        return;
    }
    // Kept in a member because show() returns at once: the answer arrives later by signal, when
    // the selection may already be another.
    m_chosen = name->text();
    const QString text = tr("Do you want to set profile") + QStringLiteral(" \"") + m_chosen +
                         QStringLiteral("\" ") + tr("as default") + QStringLiteral(" ?");
    // A second press before the answer takes the shown box over (same style).
    m_question = new KMessageBox(&text, 0, false);
    // Nothing is written unless this signal arrives; a refusal leaves the stored profile as it is.
    connect(m_question, &KMessageBox::acceptedFirst, this, &InfoWidget::saveProfile);
    m_question->show();
}

void InfoWidget::saveProfile()
{
    if (!writeCurrentProfileName(m_chosen))
        qDebug() << "Error open for write file:profile";
    // Read back rather than set from m_chosen, so after a failed write the label does not claim
    // the new profile.
    loadCurrentProfile();
}

void InfoWidget::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    // Loaded at once, since the timer first fires only after a full interval.
    loadInfo();
    loadCurrentProfile();
    m_timer.start(RefreshMs);
}

void InfoWidget::hideEvent(QHideEvent *event)
{
    NWidget::hideEvent(event);
    m_timer.stop();
}

void InfoWidget::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    // Halves the table's actual width, less 2 pixels a column: a table 400 wide gets two columns
    // of 198.
    const int column = m_table->width() / 2 - 2;
    m_table->setColumnWidth(0, column);
    m_table->setColumnWidth(1, column);
    m_lock->setFixedSize(LockWidth, LockHeight);
    // Centred; on a page smaller than the panel the corner stays at 0, so that the panel's top
    // left part remains in view.
    m_lock->move(qMax(0, (width() - LockWidth) / 2), qMax(0, (height() - LockHeight) / 2));
}

void InfoWidget::keyPressEvent(QKeyEvent *event)
{
    if (!isVisible()) {
        // An ignored key event goes on to the parent widget.
        event->ignore();
        return;
    }
    const Qt::KeyboardModifiers held = Qt::ControlModifier | Qt::AltModifier;
    // Masking makes both Ctrl and Alt necessary but lets further modifiers such as Shift pass.
    if ((event->modifiers() & held) == held && event->key() == Qt::Key_P) {
        // isHidden() is true exactly when the panel was hidden explicitly, so passing it to
        // setVisible flips the state.
        m_lock->setVisible(m_lock->isHidden());
        event->accept();
        return;
    }
    NWidget::keyPressEvent(event);
}
