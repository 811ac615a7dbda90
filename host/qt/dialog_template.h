// Dialog and menu templates: the layout of every dialog, kept as data in the
// program's resources (resources/*.json) and read once. Positions and sizes are
// in dialog units, which the builder turns into pixels from the dialog's font.
#pragma once

#include <string>
#include <vector>

enum ControlKind : int {
    CONTROL_GROUP_BOX,
    CONTROL_PUSH_BUTTON,
    CONTROL_DEFAULT_BUTTON,
    CONTROL_CHECK_BOX,
    CONTROL_RADIO_BUTTON,
    CONTROL_EDIT,
    CONTROL_STATIC,
    CONTROL_LIST_BOX,
};

struct ControlTemplate {
    int id; // -1 for controls nobody addresses (fixed labels)
    ControlKind kind;
    std::string text; // placeholder or fixed text, UTF-8
    int x, y, width, height;
    std::vector<std::string> styles; // see dialog_layer.cpp for the known names
    std::string group;               // radio buttons with the same group exclude each other
};

struct DialogTemplate {
    std::string name;
    int x, y, width, height;
    std::string font;
    int font_points;
    std::vector<std::string> styles; // see dialog_layer.cpp for the known names
    std::vector<ControlTemplate> controls;
};

struct MenuItemTemplate {
    int id; // 0 for a pop-up or a separator
    std::string text;
    bool separator;
    std::vector<MenuItemTemplate> items; // the entries of a pop-up
};

struct MenuTemplate {
    std::string name;
    std::vector<MenuItemTemplate> items; // the menu bar, left to right
};

// Makes the program's resources (templates, menu, icon) reachable under ":/";
// every lookup below does it first, and it may be called any number of times.
void load_resources();

// The template of that name, or nullptr when the resources hold none.
const DialogTemplate* find_dialog_template(const std::string& name);
const MenuTemplate* find_menu_template(const std::string& name);

bool has_style(const std::vector<std::string>& styles, const char* style);
