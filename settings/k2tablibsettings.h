#pragma once

#include <screen/nwidget.h>

class KSvgButton;
class QAbstractButton;
class QButtonGroup;
class QScrollArea;
class QVBoxLayout;

// K2TabLibSettings: the settings page "Shape Library Settings": one row per library folder of
// the shape library (LibFolders): enabled, path, description and a remove button, then the
// undo and add buttons. The rows are the sub-folders of "lib" in the working directory, the
// folders of their own (home tree or absolute) that the profile's "cnc-library-path-..." items
// name, and the rows the operator adds; the items enable and describe them. Built and loaded
// on the first show; the undo button loads again. accept (only while shown) replaces every
// "cnc-library-path-" item of the main variables document by the rows, numbered from 001.
// The page owns the entries of LibFolders while it lives; the shape library table reads the
// same list. The settings window makes it. GUI thread.
class K2TabLibSettings : public NWidget
{
    Q_OBJECT

public:
    explicit K2TabLibSettings(QWidget *parent = nullptr);
    ~K2TabLibSettings() override;

    // The rows enabled and described by the profile's items (rows of the "lib" sub-folders made
    // first when there are none); a folder of its own that no row shows gets a row.
    void readLibFolders();
    void accept() override;

    QButtonGroup *removeGroup = nullptr;
    QScrollArea *scrollArea = nullptr;
    NWidget *content = nullptr;
    // Null until the first show.
    QVBoxLayout *pageLayout = nullptr;
    // Null until the first init().
    KSvgButton *addButton = nullptr;
    KSvgButton *undoButton = nullptr;

public slots:
    // The rows made anew from the "lib" folder and the profile; rows not saved are dropped.
    void init();
    // An empty row, unchecked, above the undo and add buttons.
    void addHItem();
    // The row of the remove button `b` taken out; the button itself goes once its press has
    // been delivered.
    void removeHItem(QAbstractButton *b);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void addLibRows();
    void clearRows();
};
