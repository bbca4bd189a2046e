#pragma once

#include <screen/swidget.h>

#include <QString>
#include <QVector>

struct offset_display_t;

// K2TabOffsets: the settings page "Work Offsets": the nine work coordinate systems G54 to
// G59.3 and the home positions of G28 and G30, one row each, one edit per axis X to V (values
// in the machine's units, mm on a metric machine). The rows are built on the first show; every
// show fills the edits from the profile items "work-coordinates-%d-" and "g28-home-position-" /
// "g30-home-position-" + the axis letter (an edit without an item keeps its text). accept writes
// the edits that hold a number into the G-variables and sends each work coordinate system that
// changed to the controller as one G10 L2 batch; the home positions are stored only. Owns its
// row records; the labels and edits are its children. GUI thread.
class K2TabOffsets : public SWidget
{
    Q_OBJECT

public:
    explicit K2TabOffsets(QWidget *parent = nullptr);
    ~K2TabOffsets() override;

    void init() override;
    void accept() override;

    // The rows in table order: G54 to G59.3, then G28 and G30; empty until the first show.
    QVector<offset_display_t *> rows;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void appendLine(const QString &title, const QString &itemPrefix, int firstVariable,
                    int gridRow);
};
