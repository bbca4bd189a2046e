#pragma once

#include <settings/kscrolledpage.h>

class QLineEdit;

// K2TabHeightMap: the settings page "Height Map" of the group "Special Purpose": how the points
// of a height-map measurement are logged, in four texts of the item "cnc-height-map": the axes
// to log (lower-case letters of x, y, z, a, b, c), a header, the printf-style format of a
// logged line and the base name of the log files.
//
// The page is built and loaded at construction. init and accept hand the texts to the core
// object's height-map log record through HeightMapLogSettings (the profile load's rule), which
// keeps a format with other than number conversions and a file name with folders out of the
// logger; the item keeps the texts as the operator typed them (white space simplified).
// Loading and accepting empty the logged points. accept works only while the page is shown.
// GUI thread.
class K2TabHeightMap : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr const char *ConfigItem = "cnc-height-map";

    explicit K2TabHeightMap(QWidget *parent = nullptr);

    void init();
    void accept() override;

    QLineEdit *axesEdit = nullptr;
    QLineEdit *formatEdit = nullptr;
    QLineEdit *fileNameEdit = nullptr;
    QLineEdit *headerEdit = nullptr;

private:
    void toRecord();
};
