#pragma once

#include <QLabel>

// MessageLabel: the label of a message text (bold 16 pixels in the shipped styles). The interface
// style sheet (HMIStyle) is applied when it is made, so that the style file can address it by its
// class name. GUI thread.
class MessageLabel : public QLabel
{
    Q_OBJECT

public:
    explicit MessageLabel(QWidget *parent = nullptr);
    explicit MessageLabel(const QString &text, QWidget *parent = nullptr);
};
