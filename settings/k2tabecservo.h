#pragma once

#include <machine/ec_drive_parameter_t.h>
#include <screen/swidget.h>

#include <QFont>
#include <QJsonDocument>
#include <QVector>

class QPushButton;
class QTableWidget;

// K2TabECServo: the settings page "EtherCAT Servo Parameters". A table of six drives (the
// stations at positions 0 to 5, columns "M0" to "M5") with up to ten cells each, every cell
// "index/sub-index/value" of one drive object; stored as the JSON file
// "ec_servo_parameters.dat" of the profile's folder and handed to the core object's
// ECServoParameters, which its button also sends to the master unit (command 80).
//
// Built complete in the constructor; every show reads the file over the table. accept (while
// shown) writes the file and rebuilds the list without sending; the button writes and sends.
// A file that cannot be written is reported and sends nothing. GUI thread.
class K2TabECServo : public SWidget
{
    Q_OBJECT

public:
    static constexpr int Motors = 6;
    static constexpr int Rows = 10;

    explicit K2TabECServo(QWidget *parent = nullptr);

    void init() override {}
    void accept() override;

    // The file of the current profile.
    static QString filePath();
    // One cell of `motor`: a record when the text is index "/" sub-index "/" value, index and
    // value decimal or lower-case "0x" hexadecimal, the sub-index decimal, each a 32-bit
    // signed number.
    static bool parseCell(const QString &text, int motor, ec_drive_parameter_t &record);
    // The file's cells as (column, row, text) in file order; false, with nothing taken, for
    // content that is not a JSON object holding the array "ec_servo_parameters".
    struct FileCell {
        int column;
        int row;
        QString text;
    };
    static bool readCells(const QByteArray &content, QVector<FileCell> &cells);
    // The document of the table's texts and the records they give.
    QJsonDocument document(QVector<ec_drive_parameter_t> &records) const;

    // Reads the file over the table; cells the file does not name keep their text.
    void loadParameters();
    // Writes the file and, when it is written, makes ECServoParameters the table's records.
    // False, with a message naming the file, the old file kept and the list empty, when it
    // cannot be written.
    bool acceptParameters();

    QFont cellFont;
    QTableWidget *table = nullptr;
    QPushButton *sendButton = nullptr;

public slots:
    // Saves, then sends the records to the master unit; nothing is sent when the save fails.
    void sendParameters();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};
