#pragma once

#include <screen/swidget.h>

#include <QVector>

class QLineEdit;
struct parking_display_t;

// K2TabParking: the settings page "Parking Coordinates": the number of the current parking
// place (G-variable 7990, which the operator screens' parking action sets before M305), the
// current parking position (7991..) and the ten stored positions (7801.., 7811.., ... 7891..).
// Built on the first show; every show fills the edits from the items (an edit without an item
// keeps its text). accept stores the edits: a position edit that holds no number removes its
// item and leaves its G-variable alone, a current number that is no integer stores 1. Owns its
// row records; the labels and edits are its children. GUI thread.
class K2TabParking : public SWidget
{
    Q_OBJECT

public:
    explicit K2TabParking(QWidget *parent = nullptr);
    ~K2TabParking() override;

    void init() override;
    void accept() override;

    // The current parking number; null until the first show.
    QLineEdit *current = nullptr;
    // The current position, then parking #1 to #10; empty until the first show.
    QVector<parking_display_t *> rows;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void appendLine(const QString &title, int firstVariable, int gridRow);
};
