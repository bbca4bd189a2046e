// The template page: its rows built on the first show, the preview, the confirmation and the
// writing of the ticked templates into the hard-PLC folder.
#include "kimporthardplcwidget.h"

#include <core/kmessage.h>
#include <core/zelcncbase.h>
#include <machine/kplcbuilderbase.h>
#include <machine/zelcnc.h>
#include <plc/gui/ktabplcbuilder.h>
#include <plc/kplcbuilder.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <screen/zellabel.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

// The templates are resources of this library: a static library's resources register only
// through their initializer.
static void initTemplateResources()
{
    // Q_INIT_RESOURCE declares an external function, so it has to stand in a function outside
    // every namespace; that is why this helper sits above the unnamed one.
    Q_INIT_RESOURCE(templates);
}

namespace
{

// A built-in row: the file name, the title (translated when shown) and the source's resource.
struct TemplateRow {
    // Not unique: M02, for example, is a mill, a Modbus mill and a plasma row. It carries no
    // ".plc", which loadFilesConfirmed adds; a name ending in ".h" is already complete.
    const char *fileName;
    // Also the translation key: initSources passes it to tr(), so a changed letter here loses the
    // title's translation.
    const char *title;
    const char *resource;
};

// An entry's position is its row number in builtInTemplate and templateResource. Too many entries
// do not compile, but too few leave null pointers at the end, so TemplateCount must change
// together with this table.
const TemplateRow Rows[KImportHardPLCWidget::TemplateCount] = {
    {"M00", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Stop"), "general/M00.plc"},
    {"M01", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Conditional Stop"), "general/M01.plc"},
    {"M02",
     QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Mill: End Program, Spindle Lift (Relays,DAC)"),
     "mill/M02.plc"},
    {"M03", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Mill: Spindle CW Turn-ON (Relays,DAC)"),
     "mill/M03.plc"},
    {"M04", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Mill: Spindle CCW Turn-ON (Relays,DAC)"),
     "mill/M04.plc"},
    {"M05", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Mill: Spindle Off (Relays,DAC)"),
     "mill/M05.plc"},
    {"M07", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Mill: Mist ON (Relays)"), "mill/M07.plc"},
    {"M08", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Mill: Flood ON (Relays)"), "mill/M08.plc"},
    {"M09", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Mill: Mist, Flood Off (Relays)"),
     "mill/M09.plc"},
    {"SPN",
     QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Mill: Change Spindle Speed over DAC channel"),
     "mill/SPN.plc"},
    {"TRIG04", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Mill: Probe sensor Collision Handler"),
     "mill/TRIG04.plc"},
    {"EST", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Mill: Emergency Stop Handler (Relays,DAC)"),
     "mill/EST.plc"},
    {"pins.h", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Mill: Default Pins definition"),
     "mill/pins.h"},
    {"vars.h", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Mill: Default Variables definition"),
     "mill/vars.h"},
    {"OFF", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Mill: Stop/MDI-End Handler"),
     "mill/OFF.plc"},
    {"M02", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Mill (Modbus): End Program, Spindle Lift"),
     "millmodbus/M02.plc"},
    {"M03", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Mill (Modbus): Spindle CW Turn-ON"),
     "millmodbus/M03.plc"},
    {"M04", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Mill (Modbus): Spindle CCW Turn-ON "),
     "millmodbus/M04.plc"},
    {"M05", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Mill (Modbus): Spindle Off"),
     "millmodbus/M05.plc"},
    {"SPN", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Mill (Modbus): Spindle Speed"),
     "millmodbus/SPN.plc"},
    {"EST", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Mill (Modbus): Emergency Stop Handler"),
     "millmodbus/EST.plc"},
    {"M02", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Plasma: End Program"), "plasma/M02.plc"},
    {"M71", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Plasma: Start Cutting"), "plasma/M71.plc"},
    {"M74", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Plasma: Stop Cutting"), "plasma/M74.plc"},
    {"EST", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Plasma: Emergency Stop Handler"),
     "plasma/EST.plc"},
    {"OFF", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Plasma: Stop/MDI-End Handler"),
     "plasma/OFF.plc"},
    {"vars.h", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Plasma: Default Variables definition"),
     "plasma/vars.h"},
    {"func-plasma.h", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Plasma: Default Functions"),
     "plasma/func-plasma.h"},
    {"M62", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Set Port (P- port number)"),
     "general/M62.plc"},
    {"M63", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Clear Port (P- port number)"),
     "general/M63.plc"},
    {"M71", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Oxy Fuel: Start Cutting"),
     "oxyfuel/M71.plc"},
    {"M74", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Oxy Fuel: Stop Cutting"), "oxyfuel/M74.plc"},
    {"vars.h", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Oxy Fuel: Default Variables definition"),
     "oxyfuel/vars.h"},
    {"M79", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Turn ON-OFF selected motor channel"),
     "general/M79.plc"},
    {"M81",
     QT_TRANSLATE_NOOP(
         "KImportHardPLCWidget",
         "DUAL AXIS, Watch 2 sensors, OFF 1 motor if sensor released. Stop Motion if both"),
     "general/M81.plc"},
    {"M82",
     QT_TRANSLATE_NOOP(
         "KImportHardPLCWidget",
         "DUAL AXIS, Watch 2 sensors, OFF 1 motor if sensor pressed. Stop Motion if both"),
     "general/M82.plc"},
    {"M87",
     QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Watch 2 sensors. Stop Motion if both triggered"),
     "general/M87.plc"},
    {"M88",
     QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Watch sensor. Soft Stop Motion if triggered"),
     "general/M88.plc"},
    {"M89",
     QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Watch sensor. Quick Stop Motion if triggered"),
     "general/M89.plc"},
    {"M140", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Disconnect selected motor channel"),
     "general/M140.plc"},
    {"M141",
     QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Connect selected motor channel to selected axis"),
     "general/M141.plc"},
    {"M142",
     QT_TRANSLATE_NOOP("KImportHardPLCWidget",
                       "Connect selected motor channel to selected axis (Negative direction)"),
     "general/M142.plc"},
    {"M162", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Toggle Output Pin"), "general/M162.plc"},
    {"M166", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Wait Input Pin OFF (Timeout 5 secs)"),
     "general/M166.plc"},
    {"M167", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Wait Input Pin ON (Timeout 5 secs)"),
     "general/M167.plc"},
    {"M180", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Double touch probing for Height Map"),
     "general/M180.plc"},
    {"M286", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Rebound 1mm if sensor activated"),
     "general/M286.plc"},
    {"M288", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Double touch probing"), "general/M288.plc"},
    {"M397", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Camera Vision: Start Camera"),
     "general/M397.plc"},
    {"M398", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Camera Vision: Stop Camera"),
     "general/M398.plc"},
    {"M399", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Camera Vision: Take a Shot"),
     "general/M399.plc"},
    {"EST", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Oxy Fuel: Emergency Stop Handler"),
     "oxyfuel/EST.plc"},
    {"PWM", QT_TRANSLATE_NOOP("KImportHardPLCWidget", "Set value to selected PWM channel"),
     "general/PWM.plc"},
};

} // namespace

KImportHardPLCWidget::KImportHardPLCWidget(QWidget *parent, KTabPlcBuilder *builderPage)
    : NWidget(parent), m_builderPage(builderPage)
{
}

KImportHardPLCWidget::~KImportHardPLCWidget()
{
    // The box is created without a parent, so it can outlive this page. Cutting the connections
    // keeps a late answer from reaching a page that is being destroyed; the QPointer is null if
    // the box is already gone.
    if (m_confirmation)
        m_confirmation->disconnect(this);
}

// Row 0 gives ":/plc/templates/general/M00.plc"; a row outside 0 to TemplateCount - 1 gives a null
// string. The resources must be registered before the path can be opened, which builtInTemplate
// sees to.
QString KImportHardPLCWidget::templateResource(int row)
{
    if (row < 0 || row >= TemplateCount)
        return QString();
    return QStringLiteral(":/plc/templates/") + QLatin1String(Rows[row].resource);
}

plc_src_import_t KImportHardPLCWidget::builtInTemplate(int row)
{
    if (row < 0 || row >= TemplateCount)
        return {};
    initTemplateResources();
    plc_src_import_t record;
    record.fileName = QLatin1String(Rows[row].fileName);
    record.title = QLatin1String(Rows[row].title);
    QFile file(templateResource(row));
    // A resource that does not open leaves the source empty while name and title stay filled.
    // Latin-1 maps each byte to one character, and loadFilesConfirmed converts back the same way,
    // so the bytes survive the round trip.
    if (file.open(QIODevice::ReadOnly))
        record.source = QString::fromLatin1(file.readAll());
    return record;
}

// The record is held through a unique_ptr, so the returned pointer stays valid when the vector
// grows. The page keeps ownership; callers must not delete it.
plc_src_import_t *KImportHardPLCWidget::addSource(QString fileName, QString title)
{
    auto record = std::make_unique<plc_src_import_t>();
    record->fileName = fileName;
    record->title = title;
    m_templates.push_back(std::move(record));
    return m_templates.back().get();
}

// Appends without looking at what is there, so a second call would double the rows; buildWidgets
// calls it once. Records added earlier through addSource keep their places in front of the
// built-in ones.
void KImportHardPLCWidget::initSources()
{
    for (int row = 0; row < TemplateCount; ++row) {
        const plc_src_import_t builtIn = builtInTemplate(row);
        addSource(builtIn.fileName, tr(Rows[row].title))->source = builtIn.source;
    }
}

void KImportHardPLCWidget::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    if (!built)
        buildWidgets();
}

// Builds the rows on the left, the name and preview on the right and the load button below. One
// index ties a row together: m_templates[i], ticks[i], nameButtons[i] and titleLabels[i] belong to
// each other, and listText and loadFilesConfirmed depend on that.
void KImportHardPLCWidget::buildWidgets()
{
    auto *column = new QVBoxLayout(this);
    heading =
        new SLabel(QStringLiteral("Select PLC procedure templates to load to PLC Builder."), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    column->addWidget(heading);

    auto *halves = new QHBoxLayout;
    scrollArea = new QScrollArea(this);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    // The content takes the viewport's width, so long titles wrap inside it; with the horizontal
    // scroll bar off they could not be reached otherwise.
    scrollArea->setWidgetResizable(true);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new NWidget;
    auto *rows = new QVBoxLayout(content);
    rows->setSpacing(0);
    halves->addWidget(scrollArea, 1);

    auto *right = new QVBoxLayout;
    nameLabel = new ZelLabel(this, 0);
    right->addWidget(nameLabel);
    preview = new QTextEdit(this);
    // Pasted text loses its formatting. Typing in the preview does not change the template, since
    // the files are written from the record's source.
    preview->setAcceptRichText(false);
    preview->setAcceptDrops(false);
    right->addWidget(preview, 1);
    halves->addLayout(right, 1);
    column->addLayout(halves, 1);

    initSources();
    nameButtonGroup = new QButtonGroup(this);
    connect(nameButtonGroup, &QButtonGroup::idPressed, this, &KImportHardPLCWidget::selectSource);
    for (int i = 0; i < int(m_templates.size()); ++i) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto *tick = new QCheckBox(content);
        row->addWidget(tick, 0, Qt::AlignVCenter);
        auto *button = new QPushButton(m_templates[size_t(i)]->fileName, content);
        button->setFixedWidth(100);
        // The button's id is its template index, which idPressed hands to selectSource. The title
        // label below gets the same number, and its press signal goes to the same slot.
        nameButtonGroup->addButton(button, i);
        row->addWidget(button, 0, Qt::AlignVCenter);
        auto *title = new ZelLabel(content, i);
        title->setText(m_templates[size_t(i)]->title);
        title->setFixedHeight(30);
        title->setWordWrap(true);
        title->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        connect(title, &ZelLabel::zelMousePressed, this, &KImportHardPLCWidget::selectSource);
        row->addWidget(title, 1);
        rows->addLayout(row);
        ticks << tick;
        nameButtons << button;
        titleLabels << title;
    }
    rows->addStretch();
    // The layout has to be in place before setWidget, or the content would stay invisible. The
    // scroll area takes ownership of the content here.
    scrollArea->setWidget(content);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    // The button takes the core's button size; if the global is null or no ZelCNC, it is 80 by 80.
    // The skin gets the shorter side, so it fits a button that is not square.
    ZelCNC *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    const int width = cnc ? cnc->button_size_x : 80;
    const int height = cnc ? cnc->button_size_y : 80;
    loadButton = new KSvgButton(this, QStringLiteral("plc/save"), qMin(width, height));
    loadButton->setFixedSize(width, height);
    connect(loadButton, &QAbstractButton::pressed, this, &KImportHardPLCWidget::loadFiles);
    bottom->addWidget(loadButton);
    column->addLayout(bottom);
    built = true;
    selectSource(0);
}

void KImportHardPLCWidget::keyPressEvent(QKeyEvent *event)
{
    // The settings window must not act on keys meant for this page.
    if (!isHidden()) {
        event->accept();
        return;
    }
    NWidget::keyPressEvent(event);
}

// Shows a template without touching its tick, so looking at one does not choose it for loading. An
// index outside the list clears both fields, and a call before the first show does nothing.
void KImportHardPLCWidget::selectSource(int index)
{
    if (!nameLabel || !preview)
        return;
    if (index < 0 || index >= int(m_templates.size())) {
        nameLabel->clear();
        preview->clear();
        return;
    }
    nameLabel->setText(tr("Name") + QStringLiteral(": ") + m_templates[size_t(index)]->fileName);
    preview->setPlainText(m_templates[size_t(index)]->source);
}

// loadFiles takes an empty result to mean that no row is ticked. Each ticked row adds its own
// entry, so M02 can appear up to three times.
QString KImportHardPLCWidget::listText() const
{
    QString text;
    const int last = int(m_templates.size()) - 1;
    for (int i = 0; i < ticks.size(); ++i) {
        if (!ticks.at(i)->isChecked())
            continue;
        text += m_templates[size_t(i)]->fileName;
        if (i != last)
            text += QStringLiteral(",  ");
    }
    return text;
}

void KImportHardPLCWidget::loadFiles()
{
    // One question at a time: the pointer is set while a box is open, and both answer slots clear
    // it.
    if (m_confirmation)
        return;
    const QString list = listText();
    if (list.isEmpty())
        return;
    const QString text =
        QStringLiteral("\n") + tr("Load the following PLC prcedures to PLC builder") +
        QStringLiteral(":\n") + list + QStringLiteral("\n") +
        tr("Your old sources will be replaced.") + QStringLiteral("\n") + tr("Are You Sure?");
    // The answer comes through the signals connected below. What gets written follows the ticks at
    // the moment of the answer, not the list shown in the box.
    m_confirmation = new KMessageBox(&text, 0, false);
    connect(m_confirmation, &KMessageBox::acceptedFirst, this,
            &KImportHardPLCWidget::loadFilesConfirmed);
    connect(m_confirmation, &KMessageBox::closed, this, &KImportHardPLCWidget::loadFilesAborted);
    m_confirmation->show();
}

void KImportHardPLCWidget::loadFilesAborted()
{
    m_confirmation = nullptr;
}

// Writes the ticked templates in row order. When ticked rows share a file name the later one
// remains: with rows 2 and 21 ticked, M02.plc gets the mill text first and then the plasma text. A
// row that fails does not stop the others.
void KImportHardPLCWidget::loadFilesConfirmed()
{
    m_confirmation = nullptr;
    const QString folder = KPLCBuilder::profileFolder() + QStringLiteral("/plc/hard/");
    for (int i = 0; i < ticks.size(); ++i) {
        if (!ticks.at(i)->isChecked())
            continue;
        const plc_src_import_t &record = *m_templates[size_t(i)];
        QString path = folder + record.fileName;
        // "M03" becomes "plc/hard/M03.plc" below the profile folder, while "pins.h" stays
        // "plc/hard/pins.h".
        if (!path.endsWith(QStringLiteral(".h")))
            path += QStringLiteral(".plc");
        QFile file(path);
        const QByteArray bytes = record.source.toLatin1();
        // A failed open, a short write and a failed flush all count as errors; the flush is
        // checked because write() may only have filled the buffer. QFile does not create folders,
        // so a missing "plc/hard/" ends here too.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) ||
            file.write(bytes) != bytes.size() || !file.flush()) {
            // The row stays ticked: the operator must know this one is not loaded.
            kmessage(tr("Error writing file: ") + path, 1);
            continue;
        }
        file.close();
        ticks.at(i)->setChecked(false);
        // On its next show the builder page puts the text kept at its last hide back over the
        // record whose row has the saved name. Forgetting the name keeps that old text from
        // covering the new template.
        if (m_builderPage && m_builderPage->savedName().startsWith(record.fileName))
            m_builderPage->clearSavedName();
    }
    // Done even after a write error, as other files may have been replaced. The pins are updated
    // before the sources are loaded, the order KTabPlcBuilder::showEvent uses too.
    if (PLCBuilder)
        PLCBuilder->updatePins();
    if (m_builderPage)
        m_builderPage->loadSources(true);
}
