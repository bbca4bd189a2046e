/*
 * Keeps pictures in the database table TorchImages, each under a key of six numbers, and shows
 * them as a scrolling list of frames. The key numbers are the current positions of six combo
 * boxes, so the order of the entry lists is part of the stored data. One editable frame above the
 * list takes a new key and picture: openFile() loads the picture, appendRecord() stores it and
 * adds a frame read back from the table. removeRecord() deletes from the database first and drops
 * the frame only when that worked. Query objects have to be gone before their connection is
 * closed.
 */
#include <process/gui/ktorchimagebrowser.h>

#include <process/gui/kimageview.h>
#include <process/gui/openfilechooser.h>

#include <core/cutchart_tables.h>
#include <core/kmessage.h>
#include <core/profilearchive.h>
#include <machine/cutchartqueries.h>
#include <machine/zelcnc.h>
#include <process/kcutcharts.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>

#include <QButtonGroup>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QScrollArea>
#include <QShowEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>
#include <iterator>

namespace
{

// The entries of TorchTypes that the browser's torch type indexes 0 to 18 stand for.
constexpr int TorchTypeEntries[] = {9,  11, 0,  20, 30, 33, 31, 32, 40, 41,
                                    42, 49, 47, 48, 26, 50, 84, 85, 86};

constexpr int ButtonSize = 40;
constexpr int LabelWidth = 180;
constexpr int ImageViewMinimumWidth = 450;

// The six numbers come in the order of keyOf(). The key 0, 1, 0, 3, 5, 2 asks for TorchType=0,
// MaterialType=1, SpecificMaterial=0, ProcessCurrentMin=3, ProcessCurrentMax=5 and
// PlasmaShieldGases=2.
const char *const KeyCondition =
    "( TorchType=%d AND MaterialType=%d AND SpecificMaterial=%d AND ProcessCurrentMin=%d AND "
    "ProcessCurrentMax=%d AND PlasmaShieldGases=%d );";

// `head` must stop after WHERE, as the condition brings the brackets and the closing semicolon.
// `key` needs six entries, since they are read by fixed position.
QString keyStatement(const char *head, const QList<int> &key)
{
    return QString::fromLatin1(head) + QString::asprintf(KeyCondition, key.at(0), key.at(1),
                                                         key.at(2), key.at(3), key.at(4),
                                                         key.at(5));
}

KSvgButton *makeButton(QWidget *parent, const char *skin)
{
    auto *button = new KSvgButton(parent, QString::fromLatin1(skin), ButtonSize);
    button->setFixedSize(ButtonSize, ButtonSize);
    return button;
}

// Whether the open connection `db` holds a cut chart database: the store's tables CutCharts
// or TableCutProcess are among its tables (named without regard to case).
bool isCutchartDatabase(QSqlDatabase &db)
{
    // One of the two tables is enough. appendRecord() asks this before it creates its own table,
    // so that TorchImages is not added to a database of another kind.
    for (const QString &table : db.tables())
        if (table.compare(QLatin1String("CutCharts"), Qt::CaseInsensitive) == 0 ||
            table.compare(QLatin1String("TableCutProcess"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Opens `db` unless it is open. A missing file is not opened, since SQLite would make an empty
// one; `error` then says so, else it takes the driver's error.
bool openExisting(QSqlDatabase &db, QString &error)
{
    if (db.isOpen())
        return true;
    if (!QFileInfo(db.databaseName()).isFile()) {
        error = QStringLiteral("no database file");
        return false;
    }
    if (db.open())
        return true;
    error = db.lastError().text();
    return false;
}

// Tells appendRecord() whether the table has to be made first. Case is ignored, as SQLite does
// with table names.
bool hasTorchImages(QSqlDatabase &db)
{
    for (const QString &table : db.tables())
        if (table.compare(QLatin1String("TorchImages"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QStringList KTorchImageBrowser::torchTypeNames()
{
    // The position in this list is what the TorchType column holds: a stored 3 stands for
    // TorchTypes[20]. A new type belongs at the end of TorchTypeEntries, because one put in
    // between would rename the stored records behind it.
    QStringList names;
    for (int entry : TorchTypeEntries)
        names << QString::fromLatin1(TorchTypes[entry]);
    return names;
}

QStringList KTorchImageBrowser::materialNames()
{
    // Translated for display only. The column stores the position, so 2 is aluminium in whatever
    // language the record was made.
    return {tr("Mild Steel"), tr("Stainless Steel"), tr("Aluminium"),
            tr("Other"),      tr("Brass"),           tr("Copper")};
}

QStringList KTorchImageBrowser::specificMaterialNames()
{
    return {QStringLiteral("None"), QStringLiteral("Accurate Hole")};
}

QStringList KTorchImageBrowser::currentTexts()
{
    // The two current columns hold positions in plasma_current_array, not amperes, so reordering
    // that table would change the meaning of stored records.
    QStringList texts;
    for (qint32 current : plasma_current_array)
        texts << QString::asprintf("%dA", int(current));
    return texts;
}

QStringList KTorchImageBrowser::gasNames()
{
    QStringList names;
    for (const char *gas : PlasmaShieldGasesArray)
        names << QString::fromLatin1(gas);
    return names;
}

KTorchImageBrowser::KTorchImageBrowser(QWidget *parent)
    : NWidget(parent), m_buttonGroup(new QButtonGroup(this)), m_gases(gasNames())
{
    // With the Window flag this is a top-level window although it has a parent; showEvent() takes
    // its size from that parent.
    setWindowFlags(windowFlags() | Qt::Window);
    setWindowIcon(QIcon(QStringLiteral(":/icons/zelcnc.ico")));
    setMinimumWidth(1000);

    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    layout->addLayout(left);
    layout->addLayout(right);

    m_closeButton = makeButton(this, "_cancel");
    // Closing only hides the window, so the frames and a half-entered new record are still there
    // at the next show.
    connect(m_closeButton, &QAbstractButton::released, this, &QWidget::hide);
    right->addWidget(m_closeButton);
    right->addStretch();

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    auto *inner = new QWidget;
    m_framesLayout = new QVBoxLayout(inner);
    m_framesLayout->addLayout(new QGridLayout, 1);
    m_framesLayout->addStretch();
    m_scrollArea->setWidget(inner);

    // One connection serves all delete buttons: the group passes on the id that addFrame() gave to
    // the button.
    connect(m_buttonGroup, &QButtonGroup::idReleased, this, &KTorchImageBrowser::removeRecord);

    // Must come before addFirstFrame(), since addFrame() fills a combo box from m_torchTypes.
    // m_gases is already set in the initializer list.
    m_torchTypes = torchTypeNames();
    addFirstFrame();
    // The frame for a new record stands outside the scroll area and is not in m_frames, so
    // updateFrames() does not delete it.
    left->addWidget(m_newFrame.frame, 0);
    left->addWidget(m_scrollArea, 1);
    updateFrames();
}

KTorchImageBrowser::~KTorchImageBrowser() = default;

// Fills `record` with pointers to new widgets. They all hang below record.frame, so deleting that
// frame frees the whole set. Copies of the record share the same widgets.
QFrame *KTorchImageBrowser::addFrame(torch_image_data_t &record, bool editable)
{
    record.frame = new QFrame(this);
    record.frame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    record.frame->setLineWidth(2);
    record.layout = new QHBoxLayout(record.frame);
    record.grid = new QGridLayout;
    record.imageView = new KImageView(record.frame);
    record.imageView->setMinimumWidth(ImageViewMinimumWidth);
    record.layout->addLayout(record.grid, 0);
    record.layout->addWidget(record.imageView, 1);

    // Ties each label to its entries and to the record member that receives the box. The order
    // gives the rows on screen.
    const struct {
        QString label;
        QStringList entries;
        KomboBox **box;
    } rows[] = {
        {tr("Torch Type"), m_torchTypes, &record.torchType},
        {tr("Material Type"), materialNames(), &record.materialType},
        {tr("Specific Material"), specificMaterialNames(), &record.specificMaterial},
        {tr("Process Current Min, Amps"), currentTexts(), &record.currentMin},
        {tr("Process Current Max, Amps"), currentTexts(), &record.currentMax},
        {tr("Plasma/Shield Gases"), m_gases, &record.gases},
    };
    int row = 0;
    for (const auto &r : rows) {
        auto *label = new SLabel(r.label, record.frame);
        label->setFixedWidth(LabelWidth);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        record.labels << label;
        auto *box = new KomboBox(record.frame);
        box->addItems(r.entries);
        *r.box = box;
        record.grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        record.grid->addWidget(box, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
        ++row;
    }

    auto *buttons = new QVBoxLayout;
    record.layout->addLayout(buttons, 0);
    // The editable frame gets the open and add buttons, a stored one the delete button, which
    // deleteFrame() tests before it touches the button group.
    if (editable) {
        record.openButton = makeButton(record.frame, "_open");
        record.addButton = makeButton(record.frame, "_plus");
        connect(record.openButton, &QAbstractButton::released, this, &KTorchImageBrowser::openFile);
        connect(record.addButton, &QAbstractButton::released, this,
                &KTorchImageBrowser::appendRecord);
        buttons->addWidget(record.openButton);
        buttons->addStretch();
        buttons->addWidget(record.addButton);
    } else {
        record.deleteButton = makeButton(record.frame, "_cancel");
        buttons->addWidget(record.deleteButton);
        buttons->addStretch();
    }
    return record.frame;
}

void KTorchImageBrowser::addFirstFrame()
{
    addFrame(m_newFrame, true);
}

void KTorchImageBrowser::addFrame(const QSqlQuery &query)
{
    // The query must stand on a row with all columns of TorchImages, because they are read by
    // number: 0 is the id, 1 to 6 the key, 7 the picture.
    torch_image_data_t record;
    addFrame(record, false);
    m_framesLayout->addWidget(record.frame);
    // Ids count upwards and are not positions: with the ids 4, 5 and 6 in the list, removing 5
    // leaves 6 at position 1, where removeRecord() still finds it.
    record.buttonId = m_nextButtonId++;
    m_buttonGroup->addButton(record.deleteButton, record.buttonId);

    KomboBox *const boxes[] = {record.torchType,  record.materialType, record.specificMaterial,
                               record.currentMin, record.currentMax,   record.gases};
    for (int column = 1; column <= 6; ++column) {
        KomboBox *box = boxes[column - 1];
        bool ok = false;
        const int index = query.value(column).toInt(&ok);
        // A number outside the list, or a value that does not convert, shows as no selection (-1)
        // and not as a wrong entry.
        box->setCurrentIndex(ok && index >= 0 && index < box->count() ? index : -1);
        // Locked because removeRecord() builds its key from these boxes; a changed box would point
        // the DELETE at another record.
        box->setEnabled(false);
    }
    record.imageView->loadImage(query.value(7).toByteArray());
    m_frames << record;
}

// The button leaves its group and the frame its layout while both still exist; the delete then
// takes the child widgets along. The reset clears the pointers in this copy only, so callers take
// the record out of m_frames first.
void KTorchImageBrowser::deleteFrame(torch_image_data_t &record)
{
    if (record.deleteButton)
        m_buttonGroup->removeButton(record.deleteButton);
    m_framesLayout->removeWidget(record.frame);
    delete record.frame;
    record = torch_image_data_t();
}

// The path of the core's cut chart store goes first. When the core or its store is not of the
// expected type, the name set on kdb serves.
QString KTorchImageBrowser::databaseFile()
{
    if (auto *core = dynamic_cast<ZelCNC *>(zelcnc))
        if (auto *store = dynamic_cast<KCutcharts *>(core->cutcharts()))
            return store->databasePath();
    return kdb.databaseName();
}

// KeyCondition and the INSERT in appendRecord() rely on this order. A box without a selection
// gives -1.
QList<int> KTorchImageBrowser::keyOf(const torch_image_data_t &record)
{
    return {record.torchType->currentIndex(),        record.materialType->currentIndex(),
            record.specificMaterial->currentIndex(), record.currentMin->currentIndex(),
            record.currentMax->currentIndex(),       record.gases->currentIndex()};
}

void KTorchImageBrowser::updateFrames()
{
    // The old frames go before the database is opened, so after a failed open or SELECT the list
    // is empty, not out of date.
    while (!m_frames.isEmpty()) {
        torch_image_data_t record = m_frames.takeLast();
        deleteFrame(record);
    }
    QSqlDatabase db = connect2db(QLatin1String(KCutcharts::ConnectionName));
    db.setDatabaseName(databaseFile());
    QString error;
    if (!openExisting(db, error)) {
        qDebug().noquote() << "KTorchImageBrowser::updateFrames: cannot open" << db.databaseName()
                           << error;
        return;
    }
    {
        // The inner block destroys the query before db.close(), so no query outlives the open
        // connection.
        QSqlQuery query(db);
        const QString statement = QStringLiteral("SELECT * FROM TorchImages;");
        // Before the first picture is stored the table may not exist. exec() then fails, a line is
        // logged and the list stays empty.
        if (query.exec(statement)) {
            while (query.next())
                addFrame(query);
        } else {
            qDebug().noquote() << "KTorchImageBrowser::updateFrames:" << statement
                               << query.lastError().text();
        }
    }
    db.close();
}

void KTorchImageBrowser::openFile()
{
    // Changes only the preview in the new frame; the database is untouched until appendRecord().
    // An empty path keeps the picture already loaded.
    const QString path =
        chooseOpenFile(this, tr("Open Torch Consumables Hint Image"), QDir::homePath(),
                       QStringLiteral("Images (*.png *.xpm *.jpg)"));
    if (path.isEmpty())
        return;
    m_newFrame.imageView->loadImage(path);
}

void KTorchImageBrowser::appendRecord()
{
    if (m_newFrame.imageView->image().isNull()) {
        qDebug().noquote() << "KTorchImageBrowser::appendRecord: no picture to store";
        return;
    }
    QString error;
    if (!openExisting(kdb, error)) {
        qDebug().noquote() << "KTorchImageBrowser::appendRecord: cannot open" << kdb.databaseName()
                           << error;
        return;
    }
    // The statements run inside a block, so that the queries are gone when kdb closes.
    [this] {
        if (!isCutchartDatabase(kdb)) {
            qDebug().noquote() << "KTorchImageBrowser::appendRecord: not a cut chart database,"
                               << kdb.databaseName() << "left as it is";
            return;
        }
        QSqlQuery query(kdb);
        // The table is made when the first picture is stored. addFrame() reads its columns by
        // number, so their order must stay. SQLite assigns the `id`, an integer primary key, when
        // the INSERT leaves it out.
        if (!hasTorchImages(kdb)) {
            const QString create = QStringLiteral(
                "CREATE TABLE TorchImages (id integer primary key, TorchType integer, "
                "MaterialType integer, SpecificMaterial integer, "
                "ProcessCurrentMin integer, ProcessCurrentMax integer, "
                "PlasmaShieldGases integer, Image BLOB);");
            if (!query.exec(create)) {
                qDebug().noquote()
                    << "KTorchImageBrowser::appendRecord:" << create << query.lastError().text();
                return;
            }
            kdb.commit();
        }

        const QList<int> key = keyOf(m_newFrame);
        const QString select = keyStatement("SELECT id FROM TorchImages WHERE ", key);
        if (!query.exec(select)) {
            qDebug().noquote() << "KTorchImageBrowser::appendRecord:" << select
                               << query.lastError().text();
            return;
        }
        bool found = false;
        int id = 0;
        // Finds out whether the key is already stored. With several matching rows the last one
        // read supplies the id.
        while (query.next()) {
            found = true;
            id = query.value(0).toInt();
        }
        QSqlQuery write(kdb);
        QString statement;
        // A known key has its picture replaced in place, so storing again under the same six
        // values adds no second row. An unknown key becomes a new row.
        if (found) {
            statement = QString::asprintf("UPDATE TorchImages SET Image=? WHERE id=%d;", id);
            write.prepare(statement);
            write.addBindValue(m_newFrame.imageView->bytes());
        } else {
            statement = QStringLiteral(
                "INSERT INTO TorchImages ( TorchType, MaterialType, SpecificMaterial, "
                "ProcessCurrentMin,ProcessCurrentMax,PlasmaShieldGases,Image) "
                "VALUES(?,?,?,?,?,?,?);");
            write.prepare(statement);
            // Binding is by position: the six key numbers fill the first six marks in keyOf()
            // order, and the picture fills the seventh.
            for (int value : key)
                write.addBindValue(value);
            write.addBindValue(m_newFrame.imageView->bytes());
        }
        if (!write.exec()) {
            qDebug().noquote() << "KTorchImageBrowser::appendRecord:" << statement
                               << write.lastError().text();
            return;
        }
        kdb.commit();

        // All columns are selected because addFrame() needs the whole row. The picture in the new
        // frame is thus the one read back from the table, not the one in the editor.
        const QString reread = keyStatement("SELECT * FROM TorchImages WHERE ", key);
        if (!query.exec(reread)) {
            qDebug().noquote() << "KTorchImageBrowser::appendRecord:" << reread
                               << query.lastError().text();
            return;
        }
        // last() moves onto a row before addFrame() reads it, and gives false for an empty result.
        if (query.last())
            addFrame(query);
    }();
    // Also reached after a failure above, since a return there leaves only the lambda.
    kdb.close();
}

void KTorchImageBrowser::removeRecord(int r)
{
    // Looks the frame up by its button id. An id without a frame ends the call before the database
    // is opened.
    int n = 0;
    while (n < m_frames.size() && m_frames.at(n).buttonId != r)
        ++n;
    if (n == m_frames.size())
        return;

    QSqlDatabase db = connect2db(QLatin1String(KCutcharts::ConnectionName));
    db.setDatabaseName(databaseFile());
    QString error;
    if (!openExisting(db, error)) {
        qDebug().noquote() << "KTorchImageBrowser::removeRecord: cannot open" << db.databaseName()
                           << error;
        kmessage(tr("Torch image not deleted, cannot open the cut chart database:") + ' ' +
                     db.databaseName() + ' ' + error,
                 1);
        return;
    }
    bool deleted = false;
    {
        QSqlQuery query(db);
        // The row is addressed by the six values in the frame's boxes, as addFrame() does not keep
        // the table's id. All rows with that key are deleted.
        const QString statement =
            keyStatement("DELETE FROM TorchImages WHERE ", keyOf(m_frames.at(n)));
        deleted = query.exec(statement);
        if (deleted) {
            db.commit();
        } else {
            // The error text is copied while the query still exists, for the message shown after
            // the close.
            error = query.lastError().text();
            qDebug().noquote() << "KTorchImageBrowser::removeRecord:" << statement << error;
        }
    }
    db.close();
    // On failure the frame stays, so the list goes on showing a record that was not deleted.
    if (!deleted) {
        kmessage(tr("Torch image not deleted:") + ' ' + error, 1);
        return;
    }
    torch_image_data_t record = m_frames.takeAt(n);
    deleteFrame(record);
}

void KTorchImageBrowser::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    // For a parent of 1280 by 800 and a width of 1000, the height becomes 760, x is (1280 - 1000)
    // / 2 = 140 and y is (800 - 760) / 2 = 20.
    setFixedHeight(parent->height() - 40);
    int x = (parent->width() - width()) / 2;
    // A window more than one pixel wider than its parent is cut to the parent's width, which also
    // overrides the minimum of 1000 set in the constructor: a parent 900 wide gives width 900 and
    // x 0.
    if (width() - parent->width() > 1) {
        setFixedWidth(parent->width());
        x = 0;
    }
    int y = (parent->height() - height()) / 2;
    if (height() - parent->height() > 1) {
        setFixedHeight(parent->height());
        y = 0;
    }
    move(x, y);
}
