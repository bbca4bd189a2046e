#pragma once

class KColorLabel;
class KSvgButton;
class QHBoxLayout;
class SLabel;

// One row of the colour scheme page: the entry's name, its swatch, its delete button and the
// row's layout. A plain record; the page makes the widgets and drops them with the row.
struct tab_color_line_t {
    SLabel *name = nullptr;
    KColorLabel *color = nullptr;
    KSvgButton *del = nullptr;
    QHBoxLayout *layout = nullptr;
};
