#pragma once

#include <nc/nc_line_t.h>
#include <screen/nwidget.h>

#include <QFont>
#include <QList>
#include <QTableWidgetItem>
#include <QXmlStreamAttributes>

class KSvgButton;
class QTableWidget;

// GMessageView: the operator messages that the running program carries. The job keeps its
// message lines (line number and text); each time the program reaches a line, line(n) appends
// the messages of every line passed since the last call, each "#" reference replaced by the
// value of its G-variable. A message equal to the one in the last row is not repeated. The
// close button empties the rows (they stay) and hides the view; the next line(n) shows it
// again. The lines belong to the job. GUI thread.
class GMessageView : public NWidget
{
    Q_OBJECT

public:
    // `lines` may be null (no job). The attributes give the rows' font: "font" (family,
    // default "Arial"), "fontSize" (points, default 10), "fontStyle" ("bold", "italic").
    GMessageView(QWidget *parent, QList<nc_line_t> *lines, QXmlStreamAttributes &attributes);

    // The message text with every "#" and the digits after it replaced by the G-variable's
    // value between double quotes: a value within 0.001 of its integral part as that integer,
    // any other as "%8.3f"; a "#" without digits stands for G-variable 0.
    static QString withVariables(const QString &text);

    QList<nc_line_t> *lines = nullptr;
    QTableWidget *table = nullptr;
    KSvgButton *closeButton = nullptr;
    // The next program line to look at; -1 before the first call and after a step back.
    int shownUpTo = -1;
    QFont font;
    QTableWidgetItem itemTemplate;

public slots:
    // The messages of the lines from shownUpTo to n; shows the view. Nothing for n < 0.
    void line(int n);
    void closePressed();

protected:
    void resizeEvent(QResizeEvent *event) override;
};
