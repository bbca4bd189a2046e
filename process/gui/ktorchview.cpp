/*
 * Picks the pictures that match a cut process's part numbers and paints them as one row.
 * refreshView compares the part fields with the core object's picture list and fills the slots,
 * captions and size totals; paintEvent works from those results and the background setting. A
 * changed part number therefore stays unseen until the next refreshView.
 */
#include <process/gui/ktorchview.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/cutchartcolumns.h>
#include <machine/kcutchartsbase.h>
#include <machine/zelcnc.h>

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

// Ties a column name to the member that holds its part number, so clearing, filling, lookup and
// matching share one table.
struct PartField {
    const char *column;
    QString KTorchView::*field;
};

// The order in which the part numbers are compared with a picture's part numbers.
const PartField MatchOrder[14] = {
    {"ShieldCup", &KTorchView::ShieldCup},
    {"ShieldCap", &KTorchView::ShieldCap},
    {"Cartridge", &KTorchView::Cartridge},
    {"PlasmaGasDistributor", &KTorchView::PlasmaGasDistributor},
    {"ShieldGasDistributor", &KTorchView::ShieldGasDistributor},
    {"ShieldRetainer", &KTorchView::ShieldRetainer},
    {"Tip", &KTorchView::Tip},
    {"Shield", &KTorchView::Shield},
    {"ShieldRetainingCap", &KTorchView::ShieldRetainingCap},
    {"Nozzle", &KTorchView::Nozzle},
    {"NozzleRetainingCap", &KTorchView::NozzleRetainingCap},
    {"SwirlRing", &KTorchView::SwirlRing},
    {"Electrode", &KTorchView::Electrode},
    {"WaterTube", &KTorchView::WaterTube},
};

// An unknown or null name matches no row and gives null, so callers test the result before using
// it.
QString KTorchView::*fieldOf(const char *column)
{
    for (const PartField &part : MatchOrder)
        if (qstrcmp(part.column, column) == 0)
            return part.field;
    return nullptr;
}

// Without a core object or its cut chart store the answer is 0, which paintEvent draws as white.
int torchBackground()
{
    const auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    KCutchartsBase *store = cnc ? cnc->cutcharts() : nullptr;
    return store ? store->uiConfig().torch_widget_bg : 0;
}

} // namespace

KTorchView::KTorchView(QWidget *parent, KXmlItem *item) : ZelItemsWidget(parent, item)
{
    if (item)
        link = item->attribute(QStringLiteral("link"));
}

KTorchView::~KTorchView()
{
    for (int i = 0; i < Slots; ++i)
        freeSlot(i);
}

void KTorchView::freeSlot(int slot)
{
    delete pictures[slot];
    // Null marks the slot as unused for paintEvent and makes a second call harmless, since
    // deleting null does nothing.
    pictures[slot] = nullptr;
}

void KTorchView::clearParts()
{
    for (const PartField &part : MatchOrder)
        (this->*part.field).clear();
}

void KTorchView::setParts(const CCutprocessData &record)
{
    // A column without a row in MatchOrder is skipped, and a field whose column is absent from
    // ConsumableColumns keeps its old value.
    for (const CutchartColumn &column : ConsumableColumns)
        if (QString KTorchView::*field = fieldOf(column.column))
            this->*field = record.*column.field;
}

QString KTorchView::partNumber(const char *column) const
{
    QString KTorchView::*field = fieldOf(column);
    return field ? this->*field : QString();
}

void KTorchView::refreshView()
{
    totalWidth = 0;
    maxHeight = 0;

    // Slots follow the order of the picture list and, within a picture, of its numbers. Two
    // consumables with the same number yield the same pair and show once; a picture listing two
    // different numbers in use shows twice, once under each caption.
    QList<std::pair<QString, QString>> matches; // (path, caption)
    const auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    if (cnc) {
        for (const cutchart_image_t &image : cnc->cutchart_images) {
            for (const QString &number : image.parts) {
                for (const PartField &part : MatchOrder) {
                    const QString &mine = this->*part.field;
                    if (mine != number)
                        continue;
                    std::pair<QString, QString> match{QStringLiteral(":/art/torches/") + image.file,
                                                      mine};
                    if (!matches.contains(match))
                        matches.append(std::move(match));
                }
            }
        }
    }

    for (int i = 0; i < Slots; ++i) {
        if (i >= matches.size()) {
            freeSlot(i);
            captions[i].clear();
            continue;
        }
        if (!pictures[i])
            pictures[i] = new QImage;
        QImage &picture = *pictures[i];
        const QString &path = matches.at(i).first;
        if (QFile::exists(path)) {
            picture = QImage(path);
        } else {
            const QString local = QString(path).remove(QStringLiteral(":/"));
            const bool exists = QFileInfo::exists(local);
            qDebug().noquote() << "Not Resource: " + local << exists;
            if (exists) {
                picture = QImage(local);
            } else {
                qDebug().noquote() << "Error: Torch Image File is absent: " + local;
                // A null image has size 0, so the slot adds nothing to the totals but keeps its
                // caption.
                picture = QImage();
            }
        }
        captions[i] = matches.at(i).second;
        totalWidth += picture.width();
        maxHeight = std::max(maxHeight, picture.height());
    }
    update();
}

void KTorchView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void KTorchView::paintEvent(QPaintEvent *event)
{
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const bool white = torchBackground() == 0;
    bgColor = white ? QStringLiteral("white") : QStringLiteral("black");
    const QColor textColor = white ? QColor(0, 70, 0) : QColor(200, 255, 200);
    painter.fillRect(rect(), QColor(bgColor));

    // Totals of 0 would make the scale a division by zero. Otherwise the tighter direction
    // decides: totals of 400 by 200 in a view of 200 by 200 give ratios 2 and 1, so s is 0.5 and
    // the group, 200 by 100, starts at x 0, y 50.
    if (totalWidth != 0 && maxHeight != 0) {
        const double s =
            1.0 / std::max(double(totalWidth) / double(w), double(maxHeight) / double(h));
        const int groupWidth = iround(totalWidth * s);
        const int groupHeight = iround(maxHeight * s);
        int x = (w - groupWidth) / 2;
        const int y = (h - groupHeight) / 2;
        QFont font(QStringLiteral("Arial"), 12, 75, false);
        painter.setFont(font);
        painter.setPen(textColor);
        const QFontMetrics metrics(font, this);
        int n = 0;
        for (int i = 0; i < Slots; ++i) {
            if (!pictures[i])
                continue;
            const QImage &picture = *pictures[i];
            if (!picture.isNull())
                painter.drawImage(x, y,
                                  picture.scaled(groupWidth, groupHeight, Qt::KeepAspectRatio,
                                                 Qt::SmoothTransformation));
            // The caption is centred on its picture's share of the row but never starts left of
            // the view. Neighbours alternate between top and bottom, which keeps long captions
            // from running into each other.
            const QRect bounds = metrics.boundingRect(captions[i]);
            const int shown = iround(picture.width() * s);
            const int left = std::max(0, x + (shown - bounds.width()) / 2);
            const int baseline = n % 2 == 0 ? bounds.height() : h - 5;
            painter.drawText(left, baseline, captions[i]);
            x += shown;
            ++n;
        }
    }
    event->accept();
}
