#pragma once

#include <QLabel>

// S2Label: a label of the style file's second text size (a 14-pixel font in the shipped styles).
// The interface style sheet (HMIStyle) is applied when it is made, so that the style file can
// address it by its class name. GUI thread.
class S2Label : public QLabel
{
    Q_OBJECT

public:
    explicit S2Label(QWidget *parent = nullptr);
    explicit S2Label(const QString &text, QWidget *parent = nullptr);
};
