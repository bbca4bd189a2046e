#pragma once

#include <QLabel>

// S3Label: a label of the style file's third text look. The interface style sheet (HMIStyle) is
// applied when it is made, so that the style file can address it by its class name. GUI thread.
class S3Label : public QLabel
{
    Q_OBJECT

public:
    explicit S3Label(const QString &text, QWidget *parent = nullptr);
};
