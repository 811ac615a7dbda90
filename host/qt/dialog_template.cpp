/*
 * Turns the JSON files among the program's resources into dialog and menu templates, and keeps the
 * results for later lookups. A lookup searches its own static map by name; on a miss the file is
 * read, parsed and stored, and a name without a usable file is stored as null, so it is not tried
 * again. Entries are never removed or replaced, which keeps the returned pointers good until the
 * program ends. The parsers fill gaps in the JSON with defaults instead of rejecting the file.
 */
#include "host/qt/dialog_template.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <map>
#include <memory>

// Outside any namespace, as Qt's resource initialiser requires; it also makes
// the linker keep the resources of this static library.
static void load_program_resources()
{
    Q_INIT_RESOURCE(kestrelix);
}

namespace {

// A control whose kind is not one of these exact names is left out of the dialog.
const std::map<std::string, ControlKind> CONTROL_KINDS = {
    {"group_box", CONTROL_GROUP_BOX},
    {"push_button", CONTROL_PUSH_BUTTON},
    {"default_button", CONTROL_DEFAULT_BUTTON},
    {"check_box", CONTROL_CHECK_BOX},
    {"radio_button", CONTROL_RADIO_BUTTON},
    {"edit", CONTROL_EDIT},
    {"static", CONTROL_STATIC},
    {"list_box", CONTROL_LIST_BOX},
};

// A missing file, malformed JSON and a root that is not an object all come back as an empty
// object, so callers have one failure to test.
QJsonObject read_resource(const std::string& name)
{
    load_resources();
    QFile file(QString(":/") + QString::fromStdString(name) + ".json");
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

std::vector<std::string> read_styles(const QJsonValue& value)
{
    std::vector<std::string> styles;
    for (const QJsonValue& style : value.toArray())
        styles.push_back(style.toString().toStdString());
    return styles;
}

// A position or size: [x, y] or [width, height].
void read_pair(const QJsonValue& value, int& first, int& second)
{
    // A missing or short array reads as 0 for each absent number, since Qt answers an undefined
    // value past the end.
    const QJsonArray pair = value.toArray();
    first = pair.at(0).toInt();
    second = pair.at(1).toInt();
}

std::unique_ptr<DialogTemplate> parse_dialog(const std::string& name)
{
    const QJsonObject root = read_resource(name);
    if (root.isEmpty()) return nullptr;
    auto dialog = std::make_unique<DialogTemplate>();
    dialog->name = name;
    read_pair(root["position"], dialog->x, dialog->y);
    read_pair(root["size"], dialog->width, dialog->height);
    dialog->font = root["font"].toString().toStdString();
    dialog->font_points = root["font_points"].toInt(8);
    dialog->styles = read_styles(root["styles"]);
    for (const QJsonValue& value : root["controls"].toArray()) {
        const QJsonObject object = value.toObject();
        ControlTemplate control{};
        control.id = object["id"].toInt(-1);
        const auto kind = CONTROL_KINDS.find(object["kind"].toString().toStdString());
        if (kind == CONTROL_KINDS.end()) continue;
        control.kind = kind->second;
        control.text = object["text"].toString().toStdString();
        read_pair(object["position"], control.x, control.y);
        read_pair(object["size"], control.width, control.height);
        control.styles = read_styles(object["styles"]);
        control.group = object["group"].toString().toStdString();
        dialog->controls.push_back(control);
    }
    return dialog;
}

std::vector<MenuItemTemplate> parse_menu_items(const QJsonArray& array)
{
    std::vector<MenuItemTemplate> items;
    for (const QJsonValue& value : array) {
        const QJsonObject object = value.toObject();
        MenuItemTemplate item{};
        item.id = object["id"].toInt(0);
        item.separator = object["separator"].toBool(false);
        item.text = object["text"].toString().toStdString();
        // A pop-up's entries are parsed by the same function, to whatever depth the JSON nests
        // them.
        if (object.contains("popup")) item.items = parse_menu_items(object["popup"].toArray());
        items.push_back(item);
    }
    return items;
}

} // namespace

void load_resources()
{
    static bool loaded = false;
    if (loaded) return;
    load_program_resources();
    loaded = true;
}

bool has_style(const std::vector<std::string>& styles, const char* style)
{
    // The comparison is by content and case-sensitive, as std::string does it; a null style is not
    // allowed.
    return std::find(styles.begin(), styles.end(), style) != styles.end();
}

const DialogTemplate* find_dialog_template(const std::string& name)
{
    static std::map<std::string, std::unique_ptr<DialogTemplate>> cache;
    auto found = cache.find(name);
    if (found == cache.end()) found = cache.emplace(name, parse_dialog(name)).first;
    return found->second.get();
}

const MenuTemplate* find_menu_template(const std::string& name)
{
    static std::map<std::string, std::unique_ptr<MenuTemplate>> cache;
    auto found = cache.find(name);
    if (found == cache.end()) {
        std::unique_ptr<MenuTemplate> menu;
        const QJsonObject root = read_resource(name);
        // Tests for the key, not for an empty object: a file without it gives null here, while an
        // empty menu array gives a template without items.
        if (root.contains("menu")) {
            menu = std::make_unique<MenuTemplate>();
            menu->name = name;
            menu->items = parse_menu_items(root["menu"].toArray());
        }
        found = cache.emplace(name, std::move(menu)).first;
    }
    return found->second.get();
}
