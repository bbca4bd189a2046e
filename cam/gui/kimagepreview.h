#pragma once

#include <QString>
#include <QWidget>

// KImagePreview: paints the picture file `imagePath` scaled to fit, aspect ratio kept and
// centred; blue while the path names no existing file. The file is read at every repaint. GUI
// thread.
class KImagePreview : public QWidget
{
    Q_OBJECT

public:
    explicit KImagePreview(QWidget *parent);

    QString imagePath;

protected:
    void paintEvent(QPaintEvent *event) override;
};
