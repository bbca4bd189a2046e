#pragma once

#include <screen/swidget.h>

class KSvgButton;
class QLabel;
class QLineEdit;

// KTabProbing2: the settings page "Probing Macro Wizard". Each of its 22 probe buttons fills
// the preview with one probing macro of the generator (M440 to M461 and M470: the title line,
// the header and footer lines, the probing body); the save button writes the preview under
// that macro's name and reloads the macro list. "Generate All Probing Macros" writes all 22 and
// sets up the two popup messages the probing procedure raises (21: the probe never switched,
// 22: a collision); "Generate PLC probing procedure M288" writes the hardware PLC source
// "M288.plc" of the probing move that every macro calls.
//
// A generated macro reads its feeds, rebound, depths and sizes from G-variables (#20 to #28,
// #50 to #52, some through M288) that nobody else sets when it is run from here, so the page
// names the ones the macro shown needs and holds a field for each: "Run macro" saves the preview,
// sets those variables from the fields and calls the macro, after the operator confirms. A run
// with a needed field empty or not a number, a feed or the rebound not above 0, or a depth, lift
// or size below 0 is refused, and the page says why.
//
// Its own texts live in the attributes of "cnc-probing2-config": read on the first show only,
// stored by accept while the page is shown. GUI thread.
class KTabProbing2 : public SWidget
{
    Q_OBJECT

public:
    // The factory name and title of the page in the macro wizard tree.
    static constexpr const char *PageName = "Probing Macro Wizard";
    // The number of probing macros, and of the probe buttons.
    static constexpr int MacroCount = 22;

    explicit KTabProbing2(QWidget *parent = nullptr);

    // The texts of "cnc-probing2-config" into the fields, when the item exists.
    void init() override;
    // The simplified field texts into "cnc-probing2-config"; nothing while the page is hidden.
    void accept() override;

    // The macro names in the order of the buttons, row by row.
    static QStringList buttonOrder();
    // The macro names in the order generateAll writes them.
    static QStringList generateAllOrder();
    // The text of "M288.plc" with the lines of `mainHeader` ("$"-separated, simplified first)
    // at the start of main(); a line feed after every line.
    static QString m288Source(const QString &mainHeader);

    // The controls, made on the first show.
    QLineEdit *header = nullptr;
    QLineEdit *footer = nullptr;
    QLineEdit *toolLift = nullptr;
    QLineEdit *mainHeader = nullptr;
    // The probe buttons in the order of buttonOrder(), and the save button.
    QList<KSvgButton *> probeButtons;
    KSvgButton *saveCfgButton = nullptr;
    QPushButton *generateAllButton = nullptr;
    QPushButton *generateM288Button = nullptr;
    // The run of the macro shown, the list of variables it needs (or why it cannot run) and the
    // fields that give them, in the order of variables().
    QPushButton *runButton = nullptr;
    QLabel *needsLabel = nullptr;
    QList<QLineEdit *> variableFields;

    // A G-variable a probing macro reads and the page sets before running it.
    struct Variable {
        int number;
        // The attribute of "cnc-probing2-config" that keeps its field.
        const char *attribute;
        const char *label;
        // The field's value times this is the variable (the rebound and sizes go in hundredths).
        double scale;
        // A feed or the rebound: must be above 0; the others must not be below 0.
        bool positive;
    };
    static const QList<Variable> &variables();
    // The variables a macro text reads, itself or through its M288 probing moves, in the order
    // of variables().
    static QList<int> neededVariables(const QString &macroText);
    // The lines that set the needed variables from the fields, then the macro call; empty, with
    // `why` set, when a field cannot give its variable.
    QStringList runLines(QString *why) const;

public slots:
    void generateM454();
    void generateM455();
    void generateM456();
    void generateM457();
    void generateM458();
    void generateM459();
    void generateM460();
    void generateM461();
    void generateM442();
    void generateM443();
    void generateM444();
    void generateM445();
    void generateM453();
    void generateM440();
    void generateM447();
    void generateM448();
    void generateM449();
    void generateM441();
    void generateM450();
    void generateM451();
    void generateM452();
    void generateM470();
    // Generates and saves the 22 macros in turn (the preview ends with M470), then creates or
    // updates the popup message items 21 and 22.
    void generateAll();
    // Writes "M288.plc" into the profile's "plc/hard" folder; a header outside Latin-1 is
    // refused with a message and nothing is written.
    void generateM288();
    // Saves the preview, then runs the macro shown with its variables set from the fields once
    // the operator confirms; nothing before a macro is generated.
    void runMacro();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    // Fills the preview with the macro `name` and makes it the macro name.
    void generateMacro(const char *name);
    void setPopupItem(const QString &name, const QString &message);
    // The needed variables of the preview into the label.
    void showNeeds();
};
