#pragma once

#include <QString>

// The start-up check of the user's profiles folder, run once on the GUI thread after the
// application object exists and before any profile loads.
//
// The user folder is "zelCNC" in the home folder and is created when missing. The check
// records in kglobal the factory profiles ("profiles" of the working directory), the profiles
// root, the report folder and the current-profile file. When the profiles root is missing it is
// filled with a copy of the factory profiles (without "cnc-variables.xml" and
// "cnc-variables.xml.bk0"): those of the working directory when it has them, else the built-in
// ones (":/profiles", once the application has registered them), whose copies are made
// writable. An existing profiles root keeps what it holds: only a profile folder there without
// its "cnc-config.xml" is completed from the factory profile of its name (its own files stay);
// while it holds no profile at all, every factory profile is added as at a first start; once it
// holds one, factory profiles missing from it are not added again. The copy is made in a hidden folder
// beside it and moved into place only when complete, so a failed first fill is tried again at
// the next start instead of leaving a partial profiles folder. The first fill also copies the
// built-in library shapes (":/library/shapes") into "zelCNC/lib/shapes" when that is missing;
// the job folder "zelCNC/dnc" of the factory profiles is made at every start it is missing.
//
// `factoryDefaults` is the option -C: it is logged and changes nothing else.
// False when the profiles root is not a usable folder afterwards.
bool testProfilesFolder(bool factoryDefaults);

// The name of the current profile as the current-profile file (kglobal.userProfileFolder) holds
// it: at most the first 249 bytes of its first line, decoded as UTF-8 and simplified. Empty when
// the file is missing, does not open (a folder in its place) or holds no name.
QString readCurrentProfileName();

// Makes `name` the current profile: the current-profile file gets the name and a line end. The
// file is written beside the old one and moved over it, so a failed write keeps the old name for
// the next start. False when the file could not be written.
bool writeCurrentProfileName(const QString &name);
