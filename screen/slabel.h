#pragma once

#include <QLabel>

// SLabel: a label styled by the interface style sheet (HMIStyle), applied when it is made, so
// that the style file can address it by its class name. GUI thread.
class SLabel : public QLabel
{
    Q_OBJECT

public:
    explicit SLabel(QWidget *parent = nullptr);
    explicit SLabel(const QString &text, QWidget *parent = nullptr);
};
