#pragma once

class K2Display;
class KLabel;
class KXmlItem;

// The look of the captions and value fields that a screen builds from profile items (the
// row-and-column nesting screen), each applied once after the widget is made. Attributes that
// are missing or do not parse change nothing (debug lines for the latter), except the
// alignment, which is then centred. GUI thread only.

// A caption: word wrap on; `labelFgColor` and `labelBgColor` (colour codes) as solid brushes
// of the foreground and the filled background role on the application's default palette;
// `labelAlignment` (the words "left", "right", "hcenter", "vcenter", "_center" for both
// centres, "top", "bottom", found as substrings and combined; empty: centred);
// `labelFontSize` (pixels, above 0), `labelFontStyle` ("bold" 75, "italic"),
// `labelFontFamily`; `tooltip`, or its "tooltip_" variant of the interface language.
void parseSLabelAttributes(KLabel *label, KXmlItem *item);
// A value field: the same with `displayFgColor`, `displayBgColor`, `displayAlignment`,
// `fontSize`, `fontStyle` and `fontFamily`, without word wrap and tool tip.
void parseK2DisplayAttributes(K2Display *display, KXmlItem *item);
