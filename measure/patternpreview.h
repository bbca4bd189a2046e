#pragma once

#include <screen/nwidget.h>

#include <QString>
#include <cstdint>

class CVCapture;

// PatternPreview: the stored marker pattern of one camera, a square with yellow centre lines.
// The pattern is the core object's reference image and the file "camera-ref.png" of the current
// profile's folder: loadPattern reads it, savePattern cuts a new one from the picture's centre
// (the old one kept for restorePattern) and writes it whole (QSaveFile; a file that cannot be
// written stays as it was). GUI thread.
class PatternPreview : public NWidget
{
    Q_OBJECT

public:
    PatternPreview(QWidget *parent, CVCapture *capture);

    // The pattern file of the current profile.
    static QString patternFile();

    // The side is 2 × the controller's dot size, or the width of the pattern file when that
    // holds a picture; a file that is no picture leaves no pattern.
    void loadPattern();

    CVCapture *capture = nullptr;
    int32_t previewSize = 0;

public slots:
    void savePattern();
    // The pattern before the last save back: armed in the matcher and written to the file.
    void restorePattern();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showPattern(const QImage &pattern);
};
