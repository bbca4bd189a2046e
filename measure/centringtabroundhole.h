#pragma once

#include <screen/nwidget.h>

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class K2Display;
class KSvgButton;
class QHBoxLayout;

// CentringTabRoundHole: one page of the centring wizard, one probing operation (its kind, 0 to
// 20: round and rectangular holes and bosses, the middle between two X or two Y faces, edges,
// corners and the surface). It shows the operation's parameters as value fields, loads and
// stores them in the kind's profile item "cnc-centring-dialog-...", marks fields that hold no
// number "#f04040", and runs the operation: the parameters go to the probing macro through
// G-variables, then the macro is called by its M number, all after the operator confirms
// (ZelCNC::confirmDirectRun). Round buttons raise and lower the probe console and, on kind 0,
// move to the hole's centre. Fields, labels, buttons and layouts are children of the page.
// GUI thread.
class CentringTabRoundHole : public NWidget
{
    Q_OBJECT

public:
    // The value fields, named after the profile attribute that stores each.
    enum Field {
        SizeX,
        SizeY,
        Move,
        Lift,
        Gap,
        ProbingHeight,
        SpeedXY,
        SpeedProbe,
        SpeedSlowXY,
        SpeedZ,
        FieldCount
    };

    // The number of kinds, and the background of a field with a number and of one without.
    static constexpr int KindCount = 21;
    static constexpr const char *NormalColour = "#f0f0f0";
    static constexpr const char *WrongColour = "#f04040";

    // The page of `kind` for the wizard's button size `size`: built and loaded.
    CentringTabRoundHole(QWidget *parent, int size, int kind);

    // The name of the kind's profile item; empty outside 0 to 20.
    static QString itemName(int kind);
    // The kind's tab skin and tab-bar row.
    static QString tabSkin(int kind);
    static int tabRow(int kind);
    // The attribute that stores `field` ("size-x", ...).
    static QString attributeName(Field field);

    // Loads the fields from the kind's item; a missing item or an attribute without a number
    // leaves the field empty.
    void init();
    // Stores every field's text in the kind's item (created when missing); nothing while the
    // page is not visible.
    void accept() override;
    // The field's text simplified, kept when it reads as a number, else cleared; nothing for
    // a field the page does not have.
    void validateK2Display(K2Display *field, QString text);

    int size() const { return m_size; }
    int kind() const { return m_kind; }
    bool isValid() const { return m_valid; }
    // The field, null when the page does not have it.
    K2Display *field(Field f) const { return m_fields[f]; }
    KSvgButton *consoleUpButton() const { return m_upButton; }
    KSvgButton *consoleDownButton() const { return m_downButton; }
    KSvgButton *centerRefButton() const { return m_refButton; }

    // The lines of one parameter for a field's text (ignored unless it reads as a number):
    // #50, #51 and #52 take 100 times the value when that is not negative, #28 the lift and
    // #27 the probing height when not negative.
    void addVar50(QString text, QStringList &list);
    void addVar51(QString text, QStringList &list);
    void addVar52(QString text, QStringList &list);
    void addVar58(QString text, QStringList &list);
    void addVar59(QString text, QStringList &list);
    // A value the run computes, as G-code reads it back: the 6-digit shortest form when it
    // has no exponent, else fixed point with up to 6 decimals (no trailing zeros or point).
    static QString runNumber(double value);

public slots:
    // Colours every field and recomputes the valid flag.
    void validateData();
    // Runs the operation once the operator confirms; an invalid page runs nothing.
    void play();
    // Moves to the centre of the round hole (kind 0), after confirmation.
    void centerRef();
    // Raises and lowers the probe console (M469, M468), after confirmation.
    void consoleUp();
    void consoleDown();

    void validateDataX(QString text);
    void validateDataY(QString text);
    void validateDataEdge(QString text);
    void validateDataZ(QString text);
    void validateDataLift(QString text);
    void validateDataGap(QString text);
    void validateDataPH(QString text);
    void validateDataPS(QString text);
    void validateDataSpeedXY(QString text);
    void validateDataSpeedSlowXY(QString text);
    void validateDataSpeedZ(QString text);

protected:
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void addField(QHBoxLayout *row, Field f, const QString &label, bool tall);
    void addRoundButton(QHBoxLayout *row, KSvgButton *&button, const char *skin,
                        void (CentringTabRoundHole::*slot)());
    // "G10L80 P<variable> Q" with `scale` times the text's number and the comment, when the
    // text reads as a number and the product is not negative.
    void addParameter(const QString &text, QStringList &list, int variable, double scale,
                      const char *comment);
    // The field's text simplified; empty for a field the page does not have.
    QString text(Field f) const;
    // The rebound for #25: 100 times the clearance, or 100 for a negative clearance.
    QString rebound() const;
    // The kind's parameter lines, macro call and question; a batch run on kinds 2, 3, 5, 7.
    void appendKindLines(QStringList &list, QString &question);
    void appendBatch(QStringList &list, QString &question, int repeats);
    void run(QString question, QStringList &list);

    int m_size = 0;
    int m_kind = 0;
    bool m_valid = true;
    QFont m_labelFont;
    QColor m_normal;
    K2Display *m_fields[FieldCount] = {};
    KSvgButton *m_upButton = nullptr;
    KSvgButton *m_downButton = nullptr;
    KSvgButton *m_refButton = nullptr;
};
