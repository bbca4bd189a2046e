#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class KSvgPixmapCache;

// ZelSvgWidget: one picture (an SVG drawing or a PNG image) stretched over the whole widget,
// with no background or frame, for the previews and thumbnails of the shape library. The
// name and folder given at construction are kept for the owner. Owns its picture cache; owned
// by its parent widget. GUI thread only.
class ZelSvgWidget : public QWidget
{
    Q_OBJECT

public:
    ZelSvgWidget(QWidget *parent, const QString &name, const QString &folder);
    // A minimum size of `side` x `side` when `side` > 0; `image` loaded when not empty.
    ZelSvgWidget(QWidget *parent, const QString &image, int side);
    ~ZelSvgWidget() override;

    // Loads the picture at `path` and repaints; an empty path changes nothing.
    void setImage(const QString &path);
    // The preferred size when both sides are positive, else 100 x 24.
    QSize sizeHint() const override;
    // The preferred size fitted into the widget with its aspect kept, at the top, centred
    // across; the largest square while no preferred size is set.
    QRect buttonRect() const;

    const KSvgPixmapCache *pictureCache() const { return picture; }
    QString name() const { return entryName; }
    QString folder() const { return entryFolder; }

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QSize hintSize{-1, -1};
    KSvgPixmapCache *picture = nullptr;
    QString entryName;
    QString entryFolder;
};
