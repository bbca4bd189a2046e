/*
 * Shows one tool pot as a card whose children are laid out from the attributes of a profile item.
 * The first show builds the children, and a timer that runs while the card is visible calls
 * refresh, which compares the pot with the values last shown and updates what differs. A card
 * either keeps a fixed pot number or follows the static PotSelected, which a click on a fixed card
 * sets. On a following card, refresh reloads texts and editors only when m_refreshRequest is set.
 * Edits travel the other way, from the editors' dataChanged signal through the updated... slots
 * into the pot.
 */
#include <settings/tool1view.h>

#include <core/kmessage.h>
#include <core/kxmlitem.h>
#include <machine/ktoolmanager.h>
#include <machine/ktoolpot.h>
#include <machine/zelcnc.h>
#include <screen/klabel.h>
#include <screen/kprogressbar.h>
#include <screen/ksvgdisplay.h>
#include <screen/slabel.h>

#include <QDebug>
#include <QFont>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QShowEvent>
#include <QStringList>
#include <QTimerEvent>
#include <climits>
#include <cmath>

// Shared by the cards: mousePressEvent of a fixed card writes it, and refresh reads it to follow
// the selection or to set the highlight.
int Tool1View::PotSelected = 0;

// The tip whose radius rounding the card offers.
static const QString TorusTip = QStringLiteral("Torik");

// The ";"-separated parts of a geometry attribute, empty parts dropped.
static QStringList geometryParts(const KXmlItem *item, const char *name)
{
    // Dropping empty parts moves later ones forward: "10;;20" has two parts, and a trailing ";"
    // adds none. build chooses between label and editor by this count. The item must not be null.
    return item->attribute(QLatin1String(name)).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// The first `count` parts as decimal integers into `numbers`; false when one is not.
static bool decimalParts(const QStringList &parts, int count, QList<int> &numbers)
{
    // Parts past `count` are not looked at, so "5;5;60;60;a.svg" passes with a count of 4. Too few
    // parts fail the size test at the end. After a failure the list may hold the numbers read so
    // far.
    numbers.clear();
    for (int i = 0; i < count && i < parts.size(); ++i) {
        bool ok = false;
        const int n = parts.at(i).toInt(&ok, 10);
        if (!ok)
            return false;
        numbers << n;
    }
    return numbers.size() == count;
}

// Whole seconds as hours, minutes and seconds, hours unpadded.
static QString clockText(qint64 seconds)
{
    // 3725 gives "1:02:05" and 360000 gives "100:00:00".
    return QString::asprintf("%lld:%02lld:%02lld", seconds / 3600, (seconds / 60) % 60,
                             seconds % 60);
}

Tool1View::Tool1View(QWidget *parent, KXmlItem *item) : KFrameWidget(parent, item), m_item(item)
{
    // The frame starts hidden for owners that show it; a card is placed by a screen panel as any
    // view is, in its flex or its box layout, and shows with the panel.
    if (parent)
        show();
}

Tool1View::~Tool1View()
{
    if (m_timer != 0)
        killTimer(m_timer);
    // The editors read their items until they are gone.
    delete m_codeEditor;
    // Deleted by hand because the members, m_editorItems among them, are destroyed before the base
    // class deletes the child widgets. An editor that was not built is null, and deleting null
    // does nothing.
    delete m_lengthEditor;
    delete m_diameterEditor;
    delete m_radiusEditor;
    delete m_correctionEditor;
    delete m_maxTimeEditor;
}

// Makes a new item on each call, and the caller takes ownership; makeEditor keeps it in
// m_editorItems for as long as its editor lives.
KXmlItem *Tool1View::getBDisplayItem()
{
    auto *item = new KXmlItem(KXmlItem::cfg_doublespinbox);
    item->Messages << QString();
    item->MessageLanguages << QStringLiteral("en");
    item->ShowType = KXmlItem::show_bdisplay;
    item->setAttribute(QStringLiteral("type"), QStringLiteral("bdisplay"));
    return item;
}

// Looked up at each use and not stored, so callers have to handle null: there may be no ZelCNC
// core, or its tool manager may be of another type.
KToolManager *Tool1View::manager() const
{
    auto *core = dynamic_cast<ZelCNC *>(zelcnc);
    return core ? dynamic_cast<KToolManager *>(core->toolManager()) : nullptr;
}

KToolPot *Tool1View::potByNumber(int number) const
{
    // Cards number pots from 1, the manager from 0: card number 3 asks for pot(2).
    const KToolManager *tools = manager();
    return tools ? tools->pot(number - 1) : nullptr;
}

void Tool1View::showEvent(QShowEvent *event)
{
    // The panel base's own show handling lays out flex children and shows listed panels; the
    // card places its children itself.
    NWidget::showEvent(event);
    // One timer per card, also when a show arrives without the hide before it.
    if (m_timer != 0)
        killTimer(m_timer);
    // The timer may start before build because its events arrive only through the event loop,
    // after this handler has returned.
    m_timer = startTimer(KToolManager::TickMs, Qt::CoarseTimer);
    if (!m_built)
        build();
}

void Tool1View::hideEvent(QHideEvent *event)
{
    NWidget::hideEvent(event);
    if (m_timer != 0)
        killTimer(m_timer);
    // Zero marks that no timer runs, so the next show and the destructor do not kill an id that is
    // no longer this card's.
    m_timer = 0;
}

void Tool1View::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timer)
        refresh();
    else
        KFrameWidget::timerEvent(event);
}

// Takes x, y, width and height from the first four numbers, so the list must hold at least those.
// A pixel size of 0 leaves the child's font alone.
void Tool1View::placeChild(QWidget *child, const QList<int> &geometry, int pixelSize)
{
    if (pixelSize > 0) {
        QFont f = font();
        f.setPixelSize(pixelSize);
        child->setFont(f);
    }
    child->setFixedSize(geometry.at(2), geometry.at(3));
    child->move(geometry.at(0), geometry.at(1));
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    child->show();
}

SLabel *Tool1View::makeLabel(const char *name, int pixelSize, const QList<int> &geometry)
{
    auto *label = new SLabel(this);
    label->setObjectName(QLatin1String(name));
    placeChild(label, geometry, pixelSize);
    return label;
}

// Needs five numbers, the fifth being the font's pixel size. `slot` has to come from the SLOT
// macro: the connection is made by text at run time, so a wrong signature is reported only then
// and not by the compiler.
KLabel *Tool1View::makeEditor(const char *name, const QList<int> &geometry, const char *slot)
{
    m_editorItems.emplace_back(getBDisplayItem());
    auto *editor = new KLabel(this, m_editorItems.back().get());
    editor->setObjectName(QLatin1String(name));
    connect(editor, SIGNAL(dataChanged(QString)), this, slot);
    placeChild(editor, geometry, geometry.at(4));
    return editor;
}

void Tool1View::build()
{
    // Set before the item is checked, so a card without an item is not built again at each show.
    m_built = true;
    if (!m_item)
        return;
    const QString pot = m_item->attribute(QStringLiteral("pot"));
    if (pot == QLatin1String("selected")) {
        m_following = true;
    } else {
        bool ok = false;
        // Text that is not a decimal number, or a missing attribute, makes the card show pot 1.
        m_potNumber = pot.toInt(&ok, 10);
        if (!ok)
            m_potNumber = 1;
    }

    QFont cardFont = font();
    const QString style = m_item->attribute(QStringLiteral("fontStyle"));
    if (!style.isEmpty()) {
        // A given style sets both traits: "italic" alone also sets the weight to 50. Without the
        // attribute, weight and slant stay as inherited.
        cardFont.setWeight(style.contains(QLatin1String("bold")) ? 75 : 50);
        cardFont.setStyle(style.contains(QLatin1String("italic")) ? QFont::StyleItalic
                                                                  : QFont::StyleNormal);
    }
    const QString family = m_item->attribute(QStringLiteral("fontFamily"));
    if (!family.isEmpty())
        cardFont.setFamily(family);
    // Has to precede the children, because placeChild starts from the card's font and changes only
    // the pixel size.
    setFont(cardFont);

    QList<int> g;
    QStringList parts = geometryParts(m_item, "tpicture");
    // Exactly five parts: four numbers for the place, then the name handed to load.
    if (parts.size() == 5 && decimalParts(parts, 4, g)) {
        m_picture = new KSvgDisplay(this, nullptr);
        m_picture->setObjectName(QStringLiteral("tpicture"));
        m_picture->load(parts.at(4), QStringLiteral("0*"));
        m_picture->setRange(0, 3, false);
        placeChild(m_picture, g, 0);
    }

    // The labels and editors, in stacking order, each by the counts of parts that build it.
    struct Element {
        const char *name;
        // Lowest and highest number of parts accepted; {0, -1} is an empty range that no count
        // meets. "tlength" with five parts becomes a label, with six or more an editor, while
        // "tcode" with seven becomes neither.
        int labelParts[2];
        int editorParts[2];
        SLabel *Tool1View::*label;
        KLabel *Tool1View::*editor;
        const char *slot;
    };
    static const Element elements[] = {
        {"tnumber", {5, 5}, {0, -1}, &Tool1View::m_number, nullptr, nullptr},
        {"ttip", {5, INT_MAX}, {0, -1}, &Tool1View::m_tip, nullptr, nullptr},
        {"tmaterial", {5, 5}, {0, -1}, &Tool1View::m_material, nullptr, nullptr},
        {"tdiameter", {5, 5}, {0, -1}, &Tool1View::m_diameter, nullptr, nullptr},
        {"tdiameter2",
         {0, -1},
         {5, 5},
         nullptr,
         &Tool1View::m_diameterEditor,
         SLOT(updatedDiameter(QString))},
        {"tcorrection",
         {0, -1},
         {5, 5},
         nullptr,
         &Tool1View::m_correctionEditor,
         SLOT(updatedCorrection(QString))},
        {"tcode",
         {5, 5},
         {6, 6},
         &Tool1View::m_code,
         &Tool1View::m_codeEditor,
         SLOT(updatedCode(QString))},
        {"tlength",
         {5, 5},
         {6, INT_MAX},
         &Tool1View::m_length,
         &Tool1View::m_lengthEditor,
         SLOT(updatedLength(QString))},
        {"tradius",
         {0, -1},
         {5, INT_MAX},
         nullptr,
         &Tool1View::m_radiusEditor,
         SLOT(updatedRadius(QString))},
        {"tmaxtime",
         {5, 5},
         {6, INT_MAX},
         &Tool1View::m_maxTime,
         &Tool1View::m_maxTimeEditor,
         SLOT(updatedMaxTime(QString))},
    };
    for (const Element &e : elements) {
        parts = geometryParts(m_item, e.name);
        const int n = parts.size();
        // The first five parts must be numbers for each entry of the table. An absent or malformed
        // attribute leaves its member null, which refresh tests before use.
        if (!decimalParts(parts, 5, g))
            continue;
        if (e.label && n >= e.labelParts[0] && n <= e.labelParts[1])
            this->*e.label = makeLabel(e.name, g.at(4), g);
        else if (e.editor && n >= e.editorParts[0] && n <= e.editorParts[1])
            this->*e.editor = makeEditor(e.name, g, e.slot);
    }
    // The refresh shows it for the tip that has a radius rounding.
    if (m_radiusEditor)
        m_radiusEditor->hide();

    parts = geometryParts(m_item, "ttime");
    if (parts.size() > 4 && decimalParts(parts, 5, g)) {
        qDebug() << "LabelTime::" << g.at(4);
        if (parts.size() == 5) {
            m_workTime = new KLabel(this, nullptr);
            m_workTime->setObjectName(QStringLiteral("ttime"));
            QFont f = cardFont;
            // The fifth number is a point size here, not a pixel size as for the labels; the 0
            // passed to placeChild keeps this font in place.
            f.setPointSize(g.at(4));
            m_workTime->setFont(f);
            placeChild(m_workTime, g, 0);
        }
    }

    parts = geometryParts(m_item, "tprogress");
    if (parts.size() >= 4 && decimalParts(parts, 4, g)) {
        m_progress = new KProgressBar(this);
        m_progress->setObjectName(QStringLiteral("tprogress"));
        placeChild(m_progress, g, 0);
        bool ok = false;
        // The fifth part is optional, and the percentage text shows only when it is a number above
        // 0.
        const int text = parts.size() > 4 ? parts.at(4).toInt(&ok, 10) : 0;
        m_progress->setTextVisible(ok && text > 0);
        m_progress->setTotalSteps(0, 100, 1);
    }

    parts = geometryParts(m_item, "tselection");
    if (parts.size() == 2) {
        // The attribute lists the normal colour first and the selection colour second.
        m_selectionColour.setNamedColor(parts.at(1));
        m_normalColour.setNamedColor(parts.at(0));
    }
}

void Tool1View::showRadiusEditor(const KToolPot *pot)
{
    if (m_radiusEditor && pot)
        m_radiusEditor->setVisible(pot->tip == TorusTip);
}

void Tool1View::refresh()
{
    // A changed selection is noted as a request as well as a number. If the pot is not available
    // yet, the return below leaves the request set and a later tick carries it out.
    if (m_following && PotSelected != m_potNumber) {
        m_refreshRequest = true;
        m_potNumber = PotSelected;
    }
    KToolManager *tools = manager();
    KToolPot *pot = potByNumber(m_potNumber);
    if (!tools || !pot)
        return;
    m_currentNumber = m_potNumber;

    // Placed before the return for following cards, so the progress moves at each tick there too.
    if (m_progress) {
        const int percent = tools->getToolProgress(pot->potIndex);
        if (percent != m_shownProgress) {
            m_progress->setProgress(percent);
            m_shownProgress = m_progress->value();
        }
    }

    // A following card goes further only after a new selection or a click on its tip, which keeps
    // the timer away from text being typed. Until then its labels keep their values even if the
    // pot changes.
    if (m_following && !m_refreshRequest)
        return;
    m_refreshRequest = false;

    if (m_picture) {
        // A negative index means the tip name has not been resolved. The result is stored in the
        // pot, so the search is not repeated, except for an unknown name, where indexOf gives -1
        // again.
        int index = pot->tipIndex;
        if (index < 0) {
            index = tools->tipNames().indexOf(pot->tip);
            pot->tipIndex = index;
        }
        if (index != m_shownTipIndex) {
            m_shownTipIndex = index;
            m_picture->setValue(index);
        }
    }

    // The number shown is what a click selects and the highlight compares, so it is kept on
    // a card without a number label too.
    if (m_potNumber != m_shownNumber) {
        if (m_number)
            m_number->setText(QString::asprintf("%02d", m_potNumber));
        m_shownNumber = m_potNumber;
        showRadiusEditor(pot);
    }

    // Pairs each label with the pot's text and the card's record of what it last displayed. The
    // references let the loop update those records in place, and they hold only for this call.
    struct TextRow {
        SLabel *label;
        const QString &text;
        QString &shown;
    };
    const TextRow texts[] = {
        {m_material, pot->material, m_shownMaterial},
        {m_tip, pot->tip, m_shownTip},
        {m_diameter, pot->diameter, m_shownDiameter},
        {m_code, pot->toolId, m_shownCode},
    };
    for (const TextRow &row : texts) {
        if (row.label && row.text != row.shown) {
            row.shown = row.text;
            row.label->setText(row.text);
        }
    }

    if (m_length) {
        const double length = pot->toolLength();
        // An empty m_shownLength makes the first value appear whatever it is. After that,
        // differences up to 1e-6 are ignored, well below the three decimals shown.
        if (!m_shownLength || std::fabs(length - *m_shownLength) > 1e-6) {
            m_shownLength = length;
            m_length->setText(QString::asprintf("%1.3f", length));
        }
    }
    if (m_maxTime && m_shownMaxTime != pot->maxTime) {
        m_shownMaxTime = pot->maxTime;
        m_maxTime->setText(clockText(pot->maxTime));
    }
    if (m_workTime && m_shownWorkTime != pot->workTime) {
        m_shownWorkTime = pot->workTime;
        qDebug() << "(WorkTime!=PotPtr->workTime())" << pot->workTime;
        // Rounded to the nearest second before formatting: 59.6 becomes 60 and shows as "0:01:00".
        m_workTime->setText(clockText(std::llround(pot->workTime)));
    }

    if (m_following) {
        // Only on request, so that a text being typed is not overwritten by the timer.
        if (m_codeEditor)
            m_codeEditor->setKText(pot->toolId);
        if (m_lengthEditor)
            m_lengthEditor->setKText(pot->toolLengthS());
        if (m_diameterEditor)
            m_diameterEditor->setKText(pot->diameter);
        if (m_radiusEditor)
            m_radiusEditor->setKText(pot->getRadiusRounding());
        if (m_correctionEditor)
            m_correctionEditor->setKText(pot->getRadiusCorrection());
        if (m_maxTimeEditor)
            m_maxTimeEditor->setKText(clockText(pot->maxTime));
        return;
    }

    // Reached by fixed cards only. The palette is replaced just when the state changes, not at
    // each tick.
    const bool highlight = PotSelected == m_shownNumber;
    if (highlight != m_highlighted) {
        m_highlighted = highlight;
        setAutoFillBackground(true);
        QPalette palette;
        palette.setBrush(QPalette::All, backgroundRole(),
                         QBrush(highlight ? m_selectionColour : m_normalColour));
        setPalette(palette);
    }
}

void Tool1View::mousePressEvent(QMouseEvent *event)
{
    KToolManager *tools = manager();
    // On a fixed card a click anywhere selects its pot. Following cards pick up PotSelected at
    // their next tick, and the event is ignored so that the parent widget still receives it.
    if (!m_following) {
        PotSelected = m_shownNumber;
        m_currentNumber = m_shownNumber;
        if (tools)
            tools->setSelectedPot(m_shownNumber);
        event->ignore();
        return;
    }
    const QPoint at = event->pos();
    // Both the position and the label's geometry are in card coordinates, and the edges count as
    // inside.
    if (m_tip && at.x() >= m_tip->x() && at.x() <= m_tip->x() + m_tip->width() &&
        at.y() >= m_tip->y() && at.y() <= m_tip->y() + m_tip->height()) {
        if (tools)
            tools->nextTipName(m_shownNumber, m_tip->text());
        // Called here because refresh adjusts the radius editor only when the pot number changes,
        // and a new tip keeps the number. The request then brings the new tip's text and picture
        // at the next tick.
        showRadiusEditor(currentPot());
        m_refreshRequest = true;
        event->accept();
        return;
    }
    event->ignore();
}

void Tool1View::updatedCode(QString line)
{
    KToolPot *pot = currentPot();
    if (!pot)
        return;
    qDebug() << "void Tool1View::updatedCode()" << line;
    // simplified trims the ends and reduces inner runs of white space to one space: "  T  12 " is
    // stored as "T 12".
    pot->setToolId(line.simplified());
}

void Tool1View::updatedLength(QString line)
{
    KToolPot *pot = currentPot();
    if (!pot)
        return;
    bool ok = false;
    const double value = line.toDouble(&ok);
    if (ok)
        pot->setToolLength(value);
    else if (m_lengthEditor)
        m_lengthEditor->setKText(QString());
}

void Tool1View::updatedDiameter(QString line)
{
    // The text is passed on without a number check here, unlike the length; the same holds for the
    // radius and the correction below.
    if (KToolPot *pot = currentPot())
        pot->setDiameterInfo(line.simplified());
}

void Tool1View::updatedRadius(QString line)
{
    if (KToolPot *pot = currentPot())
        pot->setRadiusRounding(line.simplified());
}

void Tool1View::updatedCorrection(QString line)
{
    if (KToolPot *pot = currentPot())
        pot->setRadiusCorrection(line.simplified());
}

// Reads up to three parts from the left as hours, minutes and seconds, so "5" means five hours and
// "1:30" gives 5400 seconds. A dash separates the parts when the text has no colon, and parts
// after the third are ignored.
void Tool1View::updatedMaxTime(QString line)
{
    KToolPot *pot = currentPot();
    KToolManager *tools = manager();
    if (!pot || !tools)
        return;
    const QChar separator = line.contains(QLatin1Char(':')) ? QLatin1Char(':') : QLatin1Char('-');
    // Empty parts are kept so that later ones hold their place: "1::30" is one hour and 30
    // seconds, 3630 in total. Each part that is not a number counts as zero.
    const QStringList parts = line.split(separator, Qt::KeepEmptyParts);
    qint64 total = 0;
    bool inRange = true;
    qint64 shown[3] = {0, 0, 0};
    static const qint64 scale[3] = {3600, 60, 1};
    for (int i = 0; i < 3 && i < parts.size(); ++i) {
        bool ok = false;
        const qint64 n = parts.at(i).toLongLong(&ok, 10);
        if (!ok)
            continue;
        // A part beyond INT_MAX cannot make a time the pot can hold; checked before the
        // product so that it cannot overflow.
        if (n < 0 || n > INT_MAX) {
            inRange = false;
            break;
        }
        shown[i] = n;
        total += n * scale[i];
    }
    // The pot holds an int, so this test makes the cast below lossless: 596523 hours are
    // 2147482800 seconds and fit, 596524 hours are 2147486400 and do not.
    if (!inRange || total > INT_MAX) {
        // The pot keeps its time, and the editor shows it again.
        kmessage(tr("Maximum time \"%1\" is out of range; pot %2 keeps %3.")
                     .arg(line)
                     .arg(m_currentNumber)
                     .arg(clockText(pot->maxTime)),
                 1);
        if (m_maxTimeEditor)
            m_maxTimeEditor->setKText(clockText(pot->maxTime));
        return;
    }
    // Shows the parts as entered, only padded: "1:5" becomes "1:05:00", and "0:90:00" stays so
    // although it is stored as 5400 seconds.
    if (m_maxTimeEditor)
        m_maxTimeEditor->setKText(
            QString::asprintf("%lld:%02lld:%02lld", shown[0], shown[1], shown[2]));
    pot->maxTime = static_cast<int>(total);
    // maxTime is assigned directly as a field and not through a setter, so the save is requested
    // here, after the new value is in place.
    tools->saveToolPots();
}
