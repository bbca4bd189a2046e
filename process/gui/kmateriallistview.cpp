/*
 * Shows a list of material names and loads the one chosen. The first show or resize builds the
 * child widgets from the item's texts, and each show reads the names and paths again. Both lists
 * share one index with the list widget's rows, which is how a pressed button finds the name and
 * path to hand to the core object.
 */
#include <process/gui/kmateriallistview.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <process/gui/materialvariable.h>
#include <screen/ksvgbutton.h>

#include <QHideEvent>
#include <QListWidget>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimerEvent>

KMaterialListView::KMaterialListView(QWidget *parent, KXmlItem *item)
    : ZelItemsWidget(parent, item), m_item(item)
{
    if (item && item->attribute(QStringLiteral("hidden")) == QLatin1String("1"))
        hide();
}

// The list and the button are children of the panel.
KMaterialListView::~KMaterialListView() = default;

// `parts` must be at least 4, since four values are read once the count matches. "10;20;300;40;ok"
// with 5 parts gives 10, 20, 300, 40 and leaves the fifth to the caller.
bool KMaterialListView::parsePlace(const QString &text, int parts, int place[4])
{
    const QStringList values = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (values.size() != parts)
        return false;
    // Parsed into a local array first, so a bad third number cannot leave `place` half filled.
    int parsed[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        parsed[i] = values.at(i).toInt(&ok, 10);
        if (!ok)
            return false;
    }
    std::copy(parsed, parsed + 4, place);
    return true;
}

void KMaterialListView::loadMaterials()
{
    if (!m_built) {
        // Set before the widgets are made, so a resize arriving meanwhile does not build them a
        // second time.
        m_built = true;
        const QString list = m_item ? m_item->attribute(QStringLiteral("list")) : QString();
        const QString button = m_item ? m_item->attribute(QStringLiteral("button")) : QString();
        int place[4];
        if (parsePlace(list, 4, place)) {
            m_list = new QListWidget(this);
            putFlexWidget(m_list, place[0], place[1], place[2], place[3], false);
        }
        if (parsePlace(button, 5, place)) {
            m_button = new KSvgButton(this, static_cast<KXmlItem *>(nullptr));
            // Part 4 exists because parsePlace has just counted five with the same split.
            m_button->setSkin(button.split(QLatin1Char(';'), Qt::SkipEmptyParts).at(4));
            putFlexWidget(m_button, place[0], place[1], place[2], place[3], false);
            connect(m_button, &QAbstractButton::pressed, this,
                    &KMaterialListView::loadMaterialData);
        }
    }
    if (ZelCNC *c = zelCore())
        c->jsonListLoad(m_paths, m_names);
    if (m_list) {
        m_list->clear();
        m_list->addItems(m_names);
    }
}

void KMaterialListView::loadMaterialData()
{
    ZelCNC *c = zelCore();
    // -1 stands for no list or no chosen row; the panel then hides without loading.
    const int row = m_list ? m_list->currentRow() : -1;
    if (c && row >= 0 && row < m_names.size() && row < m_paths.size()) {
        c->setSVariable(MaterialVariable, m_names.at(row));
        if (c->laser_die_board != 0)
            c->jsonCutchartLoad();
        else
            c->jsonCutchartLoadCurrent(m_paths.at(row));
    }
    hide();
}

void KMaterialListView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A further show without a hide between keeps the running timer instead of starting a second
    // one.
    if (m_timer == 0)
        m_timer = startTimer(TimerPeriodMs, Qt::CoarseTimer);
    loadMaterials();
}

void KMaterialListView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_timer != 0) {
        killTimer(m_timer);
        m_timer = 0;
    }
}

void KMaterialListView::resizeEvent(QResizeEvent *event)
{
    // Builds before the base class handles the resize, so the placed widgets already exist at that
    // point.
    if (!m_built)
        loadMaterials();
    ZelItemsWidget::resizeEvent(event);
}

// The ticks have no work yet.
void KMaterialListView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer)
        ZelItemsWidget::timerEvent(event);
}
