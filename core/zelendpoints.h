#pragma once

#include <QString>
#include <QUrl>

// The maker's endpoints and the service account's password: where updates, support and the
// board installations reach, all settings. The defaults are build settings (every host an
// inert name under ".invalid"); at start the installation's "endpoints.ini" in the program's
// configuration folder is read over them, one key per field named as the field.
class ZelEndpoints
{
public:
    ZelEndpoints();

    // The one set of endpoints the program uses.
    static ZelEndpoints &instance();

    QString updateHost;
    QString downloadHost;
    QString releaseHost;
    QString supportFtpHost;
    int supportFtpPort = 21;
    // The tunnel server, the support page's default.
    QString supportHost;
    QString supportHostKeyFile;
    QString supportLogin;
    QString tunnelIdentityFile;
    QString qx15Address;
    // The address the EtherCAT master program is started with ("-L").
    QString ecatMasterAddress;
    // ssh and sftp check host keys against this file only.
    QString knownHostsFile;
    QString servicePassword;
    // How long a remote step the interface waits for may run before it is killed.
    int remoteStepTimeoutMs = 60000;
    // Extra CA certificates (PEM) the downloads trust beside the system's.
    QString caFile;
    // The OEM panel PC's cut-chart folder, which the OEM profile installer fills when it exists.
    QString oemCutchartsFolder;

    // "endpoints.ini" in the program's configuration folder.
    static QString settingsFilePath();
    // Reads the fields the file names over the present ones and trusts its "caFile". A
    // missing file changes nothing; a value that does not fit its field (a port or time limit
    // that is not a positive number) is refused with a log line and the field kept. False when
    // the file exists but cannot be read or is no settings file; nothing of it is taken then.
    bool readSettingsFile(const QString &path);
    // Adds the PEM certificates of `path` to the CA certificates every TLS connection trusts.
    // False (with a log line) when the file holds none.
    static bool trustCaFile(const QString &path);

    // The https address of `path` on `host` (a bare host, "host:port" or an address with its
    // scheme). An address whose scheme is not https gives an empty URL, and `refusal` (when
    // given) the text "Download refused: %1 is not an https address." naming the address
    // without its password.
    static QUrl downloadUrl(const QString &host, const QString &path, QString *refusal = nullptr);
};
