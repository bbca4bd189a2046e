#pragma once

// The start-up check of the user's profiles folder, run once on the GUI thread after the
// application object exists and before any profile loads.
//
// The user folder is "zelCNC" in the home folder and is created when missing. The check
// records in kglobal the factory profiles ("profiles" of the working directory), the profiles
// root, the report folder and the user profile folder. When the profiles root is missing it is
// filled with a copy of the factory profiles (without "cnc-variables.xml" and
// "cnc-variables.xml.bk0"); an existing profiles root is left untouched. The copy is made in a
// hidden folder beside it and moved into place only when complete, so a failed first fill is
// tried again at the next start instead of leaving a partial profiles folder.
//
// `factoryDefaults` is the option -C: it is logged and changes nothing else.
// False when the profiles root is not a usable folder afterwards.
bool testProfilesFolder(bool factoryDefaults);
