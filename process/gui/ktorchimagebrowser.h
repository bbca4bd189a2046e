#pragma once

#include <process/gui/torch_image_data_t.h>

#include <screen/nwidget.h>

#include <QList>
#include <QStringList>

class QButtonGroup;
class QScrollArea;
class QSqlQuery;
class QVBoxLayout;

// KTorchImageBrowser: the window in which the hint pictures of torch consumables (the cut chart
// database's table TorchImages) are added, replaced, listed and deleted. The new-picture frame
// on top takes a key (torch type, material, specific material, current range, gas pair) and a
// picture file; below it, a scroll area lists one frame per stored row, each with a delete
// button. Every key column stores the index of its entry in the lists below (0 = first), so
// their order is part of the stored format.
//
// The database is the cut chart store's connection "db_cutcharts" on the store's absolute
// file; each operation closes it when it ends, and none makes a missing file. The stored
// frames are read at construction and afterwards only appended to (appendRecord) and deleted
// from (removeRecord). GUI thread.
class KTorchImageBrowser : public NWidget
{
    Q_OBJECT

public:
    // The key vocabularies, in their stored order: 19 torch types (entries of TorchTypes), 6
    // materials, 2 specific materials, 36 currents as "%dA" (plasma_current_array) and 27 gas
    // pairs (PlasmaShieldGasesArray).
    static QStringList torchTypeNames();
    static QStringList materialNames();
    static QStringList specificMaterialNames();
    static QStringList currentTexts();
    static QStringList gasNames();

    // Builds the window and lists the stored pictures.
    explicit KTorchImageBrowser(QWidget *parent = nullptr);
    ~KTorchImageBrowser() override;

    // Rebuilds the stored-picture frames from the database; without a database or with a
    // failing statement the list stays empty (the error goes to the debug log).
    void updateFrames();
    // Builds one frame into `record` and returns its frame widget: an editable frame has the
    // open and add buttons, a stored one the delete button.
    QFrame *addFrame(torch_image_data_t &record, bool editable);
    // Builds the new-picture frame.
    void addFirstFrame();
    // Appends a stored-picture frame for the current row of a query over TorchImages
    // (columns 1 to 6 the key, 7 the picture bytes) under the next button id, its selectors
    // disabled. A key index that is not a whole number or lies outside its list shows an empty
    // selector.
    void addFrame(const QSqlQuery &query);

    const torch_image_data_t &newPictureFrame() const { return m_newFrame; }
    const QList<torch_image_data_t> &storedFrames() const { return m_frames; }
    QButtonGroup *buttonGroup() const { return m_buttonGroup; }
    KSvgButton *closeButton() const { return m_closeButton; }
    QScrollArea *scrollArea() const { return m_scrollArea; }

public slots:
    // Asks for a picture file ("Open Torch Consumables Hint Image", the home folder, images)
    // and loads it into the new-picture frame. A cancelled choice or a file that does not load
    // keeps the frame's bytes and picture.
    void openFile();
    // Stores the new-picture frame's picture under its key: the last stored row of the key is
    // replaced, else a row is added (TorchImages is created first when the cut chart database
    // lacks it; a file that is not a cut chart database is never written), and a stored frame
    // of the row is appended. Nothing is stored without a decoded picture.
    void appendRecord();
    // Deletes every row of the key of the stored frame with button id `r`, then the frame. When
    // the database cannot be opened or the DELETE fails, the frame stays and a level-1 message
    // names the failure.
    void removeRecord(int r);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The six selectors' current indexes, in key column order.
    static QList<int> keyOf(const torch_image_data_t &record);
    // Deletes the frame's widgets and takes it out of the frames layout.
    void deleteFrame(torch_image_data_t &record);
    // The store's database file (absolute); the connection's own name without a store.
    static QString databaseFile();

    QButtonGroup *m_buttonGroup = nullptr;
    QStringList m_torchTypes;
    QStringList m_gases;
    int m_nextButtonId = 1;
    QScrollArea *m_scrollArea = nullptr;
    QVBoxLayout *m_framesLayout = nullptr;
    KSvgButton *m_closeButton = nullptr;
    torch_image_data_t m_newFrame;
    QList<torch_image_data_t> m_frames;
};
