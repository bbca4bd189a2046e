#pragma once

class KXmlItem;
class QString;
class ZelCNC;
class ZelSettingsReader;
struct interface_3d_data_t;

// The reading of the 3D program preview's profile items into the core object's 3D settings,
// shared by the profile load and the 3D view settings page so that both read a stored text the
// same way. GUI thread.
//
// The items: "cnc-interface-3d-path-tuning" (the toolpath transparency factor),
// "cnc-interface-3d-visualisation" (its attributes "lathe", "disable-visualisation",
// "disable-cursor", "view1" to "view3", "cursor-size-ratio", "zeros-size-ratio",
// "render-time-limit"), "cnc-interface-3d-show-dimension", "cnc-interface-3d-show-extent",
// the three colours "cnc-interface-3d-color-current-pointer", "-program-pointer" and
// "-dimension", and "cnc-interface-touch-screen-config" (attribute "sensitivity").

// Applies every item of the running core object's profile to its 3D settings; nothing while
// there is no core object.
void tab3dvisualisation_init();
// The same for `cnc`, then redraws the preview.
void tab3dvisualisation_init(ZelCNC &cnc);

namespace view3d_items
{
// The shortest render time limit a profile load gives, seconds.
constexpr int MinimumRenderSeconds = 20;

// The transparency factor a stored path tuning gives at load: limited to 0.05 to 1.
double loadedPathTuning(double stored);
// A finite number that a float holds (the viewpoint, the colours and the transparency are
// floats): false, with `out` untouched, for a text that is no number or one beyond the float
// range, which would turn into infinity.
bool readFloat(const QString &text, float &out);
// "yes" exactly (case-sensitive).
bool isYes(const QString &text);
// The render time limit of the item's "render-time-limit": the stored decimal integer when it
// is 20 or more, else 20 (also for a null item).
int renderTimeLimit(const KXmlItem *visualisation);
// Applies the item "cnc-interface-3d-visualisation" to the core object: the lathe style, the
// preview-off and cursor-off flags, the viewpoint (only when all three angles read as floats),
// each size ratio that reads as a number, and the render time limit (a null item sets only the
// limit, 20).
void applyVisualisation(ZelCNC &cnc, const KXmlItem *visualisation);
// A colour from its text of four ";"-separated parts (empty parts kept): each part that reads
// as a float replaces its component (red, green, blue, alpha); a text of another number of
// parts changes nothing. A null item changes nothing.
void applyColour(const KXmlItem *item, float (&colour)[4]);
// The three colour items ("cnc-interface-3d-color-current-pointer", "-program-pointer",
// "-dimension") as `reader` finds them, each by applyColour.
void applyColours(const ZelSettingsReader &reader, interface_3d_data_t &view);
// The panning threshold of the item's "sensitivity": decimal, "0x" hexadecimal or octal after a
// leading "0". False, with `threshold` untouched, for a null item, an empty text or one that
// is no such integer.
bool readSensitivity(const KXmlItem *touchScreen, int &threshold);
} // namespace view3d_items
