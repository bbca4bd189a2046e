#pragma once

#include <QWidget>

// K2TabMagicProbe: a plain widget, an empty shell of a settings page; init() and accept() do
// nothing. Owned by its parent widget; nothing in the program builds one. GUI thread.
class K2TabMagicProbe : public QWidget
{
    Q_OBJECT

public:
    explicit K2TabMagicProbe(QWidget *parent = nullptr);
    ~K2TabMagicProbe() override;

    void init();
    void accept();
};
