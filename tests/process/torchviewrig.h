#pragma once

#include "cutchartrig.h"

#include <process/gui/ktorchview.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// A core object holding the cut chart store and a list of torch pictures, a torch view of its
// own, and a temporary working folder (the test's current folder while the rig lives) for the
// pictures of art/torches/. The test resources hold ":/art/torches/" red-100x50.png,
// blue-60x50.png, green-100x100.png, yellow-10x100.png and cyan-190x10.png, solid colours.
class TorchViewRig
{
public:
    TorchViewRig() : m_previousFolder(QDir::currentPath())
    {
        core = CutchartsStoreCore::make();
        QDir::setCurrent(m_folder.path());
        view = std::make_unique<KTorchView>(nullptr, nullptr);
    }
    ~TorchViewRig()
    {
        view.reset();
        core.reset();
        QDir::setCurrent(m_previousFolder);
    }
    TorchViewRig(const TorchViewRig &) = delete;
    TorchViewRig &operator=(const TorchViewRig &) = delete;

    void setBackground(int value) { core->store()->uiConfig().torch_widget_bg = value; }
    // Copies a built-in fixture into the working folder's art/torches/ as `name`.
    bool putLocal(const QString &resource, const QString &name)
    {
        return QDir().mkpath(QStringLiteral("art/torches")) &&
               QImage(QStringLiteral(":/art/torches/") + resource)
                   .save(QStringLiteral("art/torches/") + name, "PNG");
    }
    // The red 100 x 50 picture for Nozzle "220180" and the blue 60 x 50 one for Electrode
    // "220181", in a view of `size`.
    void twoPictures(const QSize &size, const QString &second = QStringLiteral("blue-60x50.png"))
    {
        core->cutchart_images = {{{"220180"}, "red-100x50.png"}, {{"220181"}, second}};
        view->Nozzle = QStringLiteral("220180");
        view->Electrode = QStringLiteral("220181");
        view->resize(size);
        view->refreshView();
    }
    // The view painted into an image of its size.
    QImage paint() const
    {
        QImage image(view->size(), QImage::Format_RGB32);
        image.fill(QColor(1, 2, 3));
        view->render(&image);
        return image;
    }

    std::unique_ptr<CutchartsStoreCore> core;
    std::unique_ptr<KTorchView> view;

private:
    QString m_previousFolder;
    QTemporaryDir m_folder;
};
