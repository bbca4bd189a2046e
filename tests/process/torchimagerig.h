#pragma once

#include "cutchartprofilerig.h"

#include <core/kglobal.h>
#include <process/gui/kimageview.h>
#include <process/gui/ktorchimagebrowser.h>
#include <process/gui/openfilechooser.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <support/testfiles.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The torch picture browser's fixture: a profile "P1" in a temporary folder whose cut chart
// database "Cutcharts/torch.sqlite" (named relative to the profile) was made by initDB and
// then lost its TorchImages table; the working folder and HOME point elsewhere. The file
// chooser returns `chosen` and counts its calls.
class TorchImageRig : public CutchartProfileRig
{
public:
    TorchImageRig() : CutchartProfileRig(QStringLiteral("Cutcharts/torch.sqlite"))
    {
        fixtureError = CutchartFixture::runSql(databaseFile, "DROP TABLE TorchImages;");
        m_previousChooser = setOpenFileChooser(
            [this](QWidget *, const QString &title, const QString &folder, const QString &filter) {
                ++chooserCalls;
                chooserArguments = QStringList{title, folder, filter};
                return chosen;
            });
    }
    ~TorchImageRig()
    {
        browser.reset();
        setOpenFileChooser(m_previousChooser);
    }

    // The Image column of the rows of TorchImages, by id.
    QList<QByteArray> storedImages() const
    {
        QList<QByteArray> images;
        CutchartFixture::withDatabase(databaseFile, [&](QSqlDatabase &db) {
            QSqlQuery query(db);
            query.exec("SELECT Image FROM TorchImages ORDER BY id;");
            while (query.next())
                images << query.value(0).toByteArray();
        });
        return images;
    }

    // The PNG bytes of a `width` x `height` picture whose column x has the red value x % 256
    // (green 40, blue 200).
    static QByteArray columnPng(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                image.setPixelColor(x, y, QColor(x % 256, 40, 200));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return png;
    }
    // Writes columnPng(width, height) to the file `name`; returns its path.
    QString writePng(const QString &name, int width, int height)
    {
        const QString file = path(name);
        writeTestFile(file, columnPng(width, height));
        return file;
    }

    // Sets the new-picture frame's six selectors.
    void selectKey(const QList<int> &key)
    {
        const torch_image_data_t &f = browser->newPictureFrame();
        KomboBox *const boxes[] = {f.torchType,  f.materialType, f.specificMaterial,
                                   f.currentMin, f.currentMax,   f.gases};
        for (int i = 0; i < 6; ++i)
            boxes[i]->setCurrentIndex(key.at(i));
    }
    // Chooses `file` through the open button and stores it with the add button.
    void add(const QString &file)
    {
        chosen = file;
        QTest::mouseClick(browser->newPictureFrame().openButton, Qt::LeftButton);
        QTest::mouseClick(browser->newPictureFrame().addButton, Qt::LeftButton);
    }

    // The six selector texts of stored frame n.
    QStringList texts(int n) const
    {
        const torch_image_data_t &f = browser->storedFrames().at(n);
        return {f.torchType->currentText(),        f.materialType->currentText(),
                f.specificMaterial->currentText(), f.currentMin->currentText(),
                f.currentMax->currentText(),       f.gases->currentText()};
    }

    std::unique_ptr<KTorchImageBrowser> browser;
    QString chosen;
    int chooserCalls = 0;
    QStringList chooserArguments;

private:
    OpenFileChooser m_previousChooser;
};
