/*
 * Copies a job into a grid of rows and columns and writes the grid as a job file of its own. The
 * panel's job object holds both sides: records() is the source as read, processed() the grid made
 * from it. Grids are computed from the values kept in the core object, not from the displays, so
 * saveData() has to carry an edit over before makeNesting() can use it. Reading may run on after
 * loadFile() returns, which is why a timer polls until the source is ready. The generate button
 * builds and writes once more, then makes the file the current job.
 */
#include <cam/gui/srowcolumnnesting.h>

#include <core/gui/czelcolorcode.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <nc/zeljob.h>
#include <screen/k2display.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/kmessagebox.h>
#include <screen/labelattributes.h>
#include <screen/singlemessagebox.h>
#include <views/ncview.h>

#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMutexLocker>
#include <QTimer>

namespace
{

const QString ResultTail = QStringLiteral(".row-column.nc");
const QString NestingSettingsItem = QStringLiteral("row-n-column-nesting");
constexpr int PollMs = 100;
constexpr int MaxCount = 100;

// Widget entries hold a leading text, then x, y, width and height: "numX" stands at 260, 460 and
// is 100 by 40. The "-" holds a place, as an empty field would be skipped and leave only four.
const char *const DefaultLayout[][2] = {
    {"position", "0;0"},
    {"height", "768"},
    {"baseheight", "768"},
    {"width", "1366"},
    {"basewidth", "1366"},
    {"view0", "yes;50;50;300;300"},
    {"view1", "yes;400;50;900;600"},
    {"labelDistanceX", "-;50;360;200;40"},
    {"distanceX", "-;260;360;100;40"},
    {"labelDistanceY", "-;50;410;200;40"},
    {"distanceY", "-;260;410;100;40"},
    {"labelNumX", "-;50;460;200;40"},
    {"numX", "-;260;460;100;40"},
    {"labelNumY", "-;50;510;200;40"},
    {"numY", "-;260;510;100;40"},
    {"labelRefresh", "-;50;560;200;40"},
    {"refresh", "-;260;560;25;40"},
    {"button-reload", "button-refresh;150;660;60;60"},
    {"button-close", "_close;250;660;60;60"},
    {"button-generate", "lib-run;350;660;60;60"},
};

// A widget field: "first;x;y;width;height", empty fields skipped; false unless it gives
// exactly five fields with four decimal integers.
bool readField(const QString &value, QString &first, int place[4])
{
    const QStringList parts = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (parts.size() != 5)
        return false;
    for (int k = 0; k < 4; ++k) {
        if (!readDecimalInt(parts.at(k + 1), place[k]))
            return false;
    }
    first = parts.at(0);
    return true;
}

} // namespace

void SRowColumnNesting::setDefaultLayout(KXmlItem *item)
{
    for (const auto &attribute : DefaultLayout)
        item->setAttribute(QLatin1String(attribute[0]), QLatin1String(attribute[1]));
}

// "part.nc.row-column.nc" gives "part.nc". Names pass through here before resultName(), so nesting
// a grid's file does not pile up a second tail.
QString SRowColumnNesting::sourceName(const QString &name)
{
    return name.endsWith(ResultTail) ? name.left(name.size() - ResultTail.size()) : name;
}

QString SRowColumnNesting::resultName(const QString &source)
{
    return source + ResultTail;
}

SRowColumnNesting::SRowColumnNesting(const QString &file, QWidget *parent, KXmlItem *layout)
    : ZelItemsWidget(parent, layout), fileName(sourceName(file))
{
    // The panel's own job reports nothing to the operator: the panel says what went wrong.
    m_job = new ZelJob(nullptr, true);

    QString first;
    // A view is made only when its entry reads well, so both pointers are tested before use
    // elsewhere.
    for (auto entry : {std::make_pair(&sourceView, "view0"), std::make_pair(&resultView, "view1")}) {
        int unused[4];
        if (!item || !readField(item->attribute(QLatin1String(entry.second)), first, unused))
            continue;
        auto *view = new NCView(this, QLatin1String(entry.first == &sourceView ? "ncrowcolumn0"
                                                                                : "ncrowcolumn1"));
        view->initWorkview();
        view->setPreviewMode(true);
        place(view, entry.second);
        *entry.first = view;
    }

    // Only the two distance captions depend on the unit here; the numbers are shown as they are
    // stored.
    const bool inch = zelCore() && zelCore()->inchDisplay() != 0;
    distanceXLabel = makeLabel("labelDistanceX", inch ? tr("Columns Distance (X), [in]")
                                                      : tr("Columns Distance (X), [mm]"));
    distanceXDisplay = makeDisplay("distanceX");
    distanceYLabel = makeLabel("labelDistanceY",
                               inch ? tr("Rows Distance(Y), [in]") : tr("Rows Distance(Y), [mm]"));
    distanceYDisplay = makeDisplay("distanceY");
    columnsLabel = makeLabel("labelNumX", tr("Columns (X)"));
    columnsDisplay = makeDisplay("numX");
    rowsLabel = makeLabel("labelNumY", tr("Rows (Y)"));
    rowsDisplay = makeDisplay("numY");
    refreshLabel = makeLabel("labelRefresh", tr("Auto Refresh"));
    refreshBox = new QCheckBox(this);
    place(refreshBox, "refresh");

    reloadButton = makeButton("button-reload");
    if (reloadButton)
        connect(reloadButton, &QAbstractButton::pressed, this, &SRowColumnNesting::reload);
    closeButton = makeButton("button-close");
    if (closeButton)
        connect(closeButton, &QAbstractButton::pressed, this, &ZelItemsWidget::hideX);
    generateButton = makeButton("button-generate");
    if (generateButton)
        connect(generateButton, &QAbstractButton::pressed, this,
                &SRowColumnNesting::generateNesting);

    setFocusPolicy(Qt::StrongFocus);
}

SRowColumnNesting::~SRowColumnNesting()
{
    m_job->jExit();
    delete m_job;
}

// Gives a widget its place from the item; on false it is left unplaced. One success sets m_placed,
// without which showEvent() stops after init() and the base's handler.
bool SRowColumnNesting::place(QWidget *widget, const char *attributeName, QString *first)
{
    QString field;
    int at[4];
    if (!item || !readField(item->attribute(QLatin1String(attributeName)), field, at))
        return false;
    putFlexWidget(widget, at[0], at[1], at[2], at[3], false);
    m_placed = true;
    if (first)
        *first = field;
    return true;
}

KLabel *SRowColumnNesting::makeLabel(const char *attributeName, const QString &text)
{
    auto *label = new KLabel(this, nullptr);
    QString first;
    const bool placed = place(label, attributeName, &first);
    // A text longer than two characters replaces the built-in caption: "Gap" is shown, "-" keeps
    // the translated one.
    label->setText(placed && first.size() > 2 ? first : text);
    parseSLabelAttributes(label, item);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

K2Display *SRowColumnNesting::makeDisplay(const char *attributeName)
{
    auto *display = new K2Display(this, nullptr);
    parseK2DisplayAttributes(display, item);
    // Only a placed display edits the settings.
    if (place(display, attributeName))
        connect(display, &KLabel::dataChanged, this, &SRowColumnNesting::slotDataChanged);
    // Returned even when unplaced, so init() and saveData() can use the displays without a test.
    return display;
}

KSvgButton *SRowColumnNesting::makeButton(const char *attributeName)
{
    QString skin;
    int at[4];
    // The field is read here first because the constructor needs the skin and the width; place()
    // reads it again to set the position.
    if (!item || !readField(item->attribute(QLatin1String(attributeName)), skin, at))
        return nullptr;
    auto *button = new KSvgButton(this, skin, at[2]);
    place(button, attributeName);
    return button;
}

void SRowColumnNesting::init()
{
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    if (item && !item->attribute(QStringLiteral("bgColor")).isEmpty())
        setBgColor(getCodeColor(item->attribute(QStringLiteral("bgColor"))));
    // The displays are filled from the core because saveData() later writes them back, and an
    // empty display would set the core's value to 0.
    distanceXDisplay->setText(QString::number(double(cnc->row_col_distance_x), 'g', 6));
    distanceYDisplay->setText(QString::number(double(cnc->row_col_distance_y), 'g', 6));
    columnsDisplay->setText(QString::number(cnc->row_col_columns));
    rowsDisplay->setText(QString::number(cnc->row_col_rows));
    const KXmlItem *settings = cnc->getItem(NestingSettingsItem);
    refreshBox->setChecked(
        (settings && settings->attribute(QStringLiteral("auto-refresh")) == QLatin1String("yes")) ||
        cnc->row_col_auto_refresh != 0);
    load();
}

bool SRowColumnNesting::acceptFile(const QString &name, qint64 limit, bool opened)
{
    const QFileInfo info(name);
    if (!info.exists()) {
        showBox(tr("Job file") + QStringLiteral(" \"") + name + QStringLiteral("\" ") +
                    tr("does not exist"),
                0);
        return false;
    }
    if (info.size() <= limit)
        return true;
    showBox(opened ? QStringLiteral("\"") + name + QStringLiteral("\":") +
                         tr("Job File is too big to open for Nesting (1Mbytes limit)")
                   : QStringLiteral("\"") + name + QStringLiteral("\":") +
                         tr("Job File is too big for Nesting (2Mbytes limit)"),
            1);
    return false;
}

void SRowColumnNesting::load()
{
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    const QString name = cnc->filenameOperate();
    if (!acceptFile(name, MaxJobSize, false))
        return;
    // A grid of this panel keeps the source it was made from.
    if (!name.contains(QLatin1String(".row-column")))
        m_job->loadFile(name, false);
    showWhenRead();
}

void SRowColumnNesting::openFile(const QString &file)
{
    // A grid's file leads back to the source it was made from, and that one is read.
    const QString name = sourceName(file);
    fileName = name;
    if (!acceptFile(name, MaxOpenSize, true))
        return;
    m_job->loadFile(name, false);
    showWhenRead();
}

bool SRowColumnNesting::sourceRead() const
{
    return m_job->jReady() && !m_job->parsePending();
}

void SRowColumnNesting::showWhenRead()
{
    if (!sourceRead()) {
        // Comes back through refreshView0() every 100 ms until the source is read. The panel is
        // the timer's context, so a shot still due is dropped when the panel is deleted.
        QTimer::singleShot(PollMs, this, &SRowColumnNesting::refreshView0);
        return;
    }
    if (sourceView)
        sourceView->changeProgram(m_job->records());
    makeNesting();
}

void SRowColumnNesting::refreshView0()
{
    showWhenRead();
}

void SRowColumnNesting::saveData()
{
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    // Without a settings item nothing is taken over, not even into the core's values.
    KXmlItem *settings = cnc->addItem(NestingSettingsItem, 1);
    if (!settings)
        return;
    const auto distance = [settings](K2Display *display, const char *attributeName,
                                     float &value) {
        bool ok = false;
        const QString text = display->text();
        const double read = text.toDouble(&ok);
        // A text that is no number sets the core's distance to 0 but leaves the last saved
        // attribute alone.
        value = ok ? float(read) : 0.0f;
        if (ok)
            settings->setAttribute(QLatin1String(attributeName), text);
    };
    distance(distanceXDisplay, "distance-x", cnc->row_col_distance_x);
    distance(distanceYDisplay, "distance-y", cnc->row_col_distance_y);
    const auto count = [settings](K2Display *display, const char *attributeName, int &value) {
        int read = 0;
        const QString text = display->text();
        const bool ok = readDecimalInt(text, read);
        // Held within 0 to 100: "250" counts as 100, and "-3" or a text that is no integer as 0.
        value = ok ? qBound(0, read, MaxCount) : 0;
        if (ok)
            settings->setAttribute(QLatin1String(attributeName), text);
    };
    count(columnsDisplay, "ncolumns", cnc->row_col_columns);
    count(rowsDisplay, "nrows", cnc->row_col_rows);
    cnc->row_col_auto_refresh = refreshBox->isChecked() ? 1 : 0;
    settings->setAttribute(QStringLiteral("auto-refresh"),
                           refreshBox->isChecked() ? QStringLiteral("yes") : QStringLiteral("no"));
    cnc->saveXml(false);
}

bool SRowColumnNesting::buildGrid()
{
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return false;
    // Stays false for a source that is unread, faulty or empty; the old grid is then deleted
    // below.
    bool copied = false;
    // A source still being read, or read up to a fault, is not copied: a grid of part of it
    // would be written under the source's name.
    if (sourceRead() && m_job->parseError() == 0) {
        int rows = cnc->row_col_rows;
        int columns = cnc->row_col_columns;
        // Ends with this block, so the second locker below does not ask for jobLock while this one
        // holds it.
        QMutexLocker locker(&m_job->jobLock);
        copied = !m_job->records()->isEmpty();
        if (copied) {
            m_job->rowColumnNesting(m_job->records(), m_job->processed(), rows, columns,
                                    double(cnc->row_col_distance_x),
                                    double(cnc->row_col_distance_y));
        }
    }
    if (!copied) {
        // The grid of an earlier source is not this source's.
        QMutexLocker locker(&m_job->jobLock);
        // The list holds pointers: the records are deleted first, as clear() alone would only
        // forget them.
        qDeleteAll(*m_job->processed());
        m_job->processed()->clear();
    }
    return copied;
}

bool SRowColumnNesting::writeGrid()
{
    ZelCNC *cnc = zelCore();
    if (!cnc || fileName.isEmpty())
        return false;
    // The name depends only on the source, so every grid of one source goes to the same file name.
    return cnc->generateGCodes_FromPrg(m_job->processed(), resultName(fileName), false, nullptr,
                                       true, m_job);
}

void SRowColumnNesting::clearResultView()
{
    if (!resultView)
        return;
    resultView->changeProgramFile(QString());
    resultView->update();
}

void SRowColumnNesting::makeNesting()
{
    if (!buildGrid()) {
        clearResultView();
        return;
    }
    writeGrid();
    if (resultView) {
        // Shown from the records in memory, not from the file just written.
        resultView->changeProgram(m_job->processed());
        resultView->showDimension();
    }
}

void SRowColumnNesting::slotDataChanged(QString)
{
    setFocus();
    if (refreshBox->isChecked()) {
        saveData();
        makeNesting();
    } else {
        // The old preview no longer fits the edited values, so it is emptied; they reach the core
        // with reload() or when the panel hides.
        clearResultView();
    }
}

void SRowColumnNesting::reload()
{
    // Saving comes first, because buildGrid() takes counts and distances from the core. The source
    // file is not read again.
    saveData();
    makeNesting();
}

void SRowColumnNesting::generateNesting()
{
    ZelCNC *cnc = zelCore();
    // buildGrid() is called before the size is looked at, so the count is that of the new grid; a
    // grid of one record or none is neither written nor loaded here.
    if (!cnc || !buildGrid() || fileName.isEmpty() || m_job->processed()->size() <= 1)
        return;
    // What stands at the name after a failed write is not this grid.
    if (!writeGrid())
        return;
    // Loaded before hideX(), as hideEvent() empties fileName, from which the name is made.
    cnc->loadJobFile(resultName(fileName), true, false, false);
    cnc->slotShowWork();
    hideX();
    emit acceptedFirst();
}

void SRowColumnNesting::showBox(const QString &text, int style)
{
    openSingleMessageBox(m_box, this, text, style);
}

void SRowColumnNesting::showEvent(QShowEvent *event)
{
    init();
    ZelItemsWidget::showEvent(event);
    if (!m_placed)
        return;
    showFlex();
    // The name is empty after each hide, so a panel shown again opens the core's present job.
    if (fileName.isEmpty()) {
        if (ZelCNC *cnc = zelCore())
            openFile(cnc->filenameOperate());
    }
    // If the source is still being read this only empties the result view; the poll builds the
    // grid later.
    makeNesting();
}

void SRowColumnNesting::hideEvent(QHideEvent *event)
{
    saveData();
    fileName.clear();
    ZelItemsWidget::hideEvent(event);
}

void SRowColumnNesting::keyPressEvent(QKeyEvent *event)
{
    // An accepted key goes no further; an ignored one is passed on by Qt to the parent widget.
    if (isVisible())
        event->accept();
    else
        event->ignore();
}
