/*
 * Turns symbol listings into one shared table searched both ways, by upper-cased name for the
 * boxes and by address for the listings. Firmware text and symbol files go through the same line
 * parser, and loading the firmware's symbols empties the table first, so a symbol file has to be
 * added after that. Lookups answer -1 or null for what the table does not hold.
 */
#include "debugger/symbols.h"
#include "machine/machine.h"

#include <cctype>
#include <cstdio>

#include "debugger/debug_views.h"
#include "debugger/firmware_symbols.h"
#include "machine/file_read.h"
#include "machine/memory.h"
#include "settings/settings.h"

SymbolTable symbols;

namespace {

constexpr size_t MAX_SYMBOL_FILE = 4 * 1024 * 1024;

std::string upper(std::string text)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool is_name(const std::string& name)
{
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '@')
            return false;
    return true;
}

bool all_hex(const std::string& text)
{
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

} // namespace

void symbols_reset_state()
{
    symbols = SymbolTable{};
}

// Reads lines of the form NAME = $HEX, with an optional EQU at the end, and skips those that do
// not fit. A repeated name takes its last address; for a repeated address, wins decides whether
// the newer label replaces the older one. The count includes constants and repeats.
int add_symbol_text(const std::string& text, bool wins)
{
    int added = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string name = trimmed(line.substr(0, equals));
        std::string value = trimmed(line.substr(equals + 1));
        // A constant (EQU) is a value, not a place: the boxes take its name, the
        // listings do not name addresses with it (but for the I/O registers).
        bool constant = false;
        if (value.size() > 4 && upper(value.substr(value.size() - 4)) == " EQU") {
            constant = true;
            value = trimmed(value.substr(0, value.size() - 4));
        }
        if (!is_name(name) || value.size() < 2 || value[0] != '$') continue;
        value = value.substr(1);
        // At most eight digits, so stoll cannot overflow; the mask then keeps the low 16 bits, and
        // $FFFFC9E5 becomes C9E5.
        if (!all_hex(value) || value.size() > 8) continue;
        const int address = static_cast<int>(std::stoll(value, nullptr, 16) & 0xFFFF);
        symbols.by_name[upper(name)] = address;
        if (!constant || (address >= IO_BASE && address <= IO_LAST)) {
            if (wins)
                symbols.by_address[address] = name;
            else
                symbols.by_address.emplace(address, name);
        }
        ++added;
    }
    return added;
}

int add_symbol_file(const std::string& path)
{
    std::string text;
    if (read_regular_file(path, MAX_SYMBOL_FILE, text) != FILE_READ_OK) return -1;
    return add_symbol_text(text, true);
}

void load_firmware_symbols(int basic_option)
{
    symbols_reset_state();
    if (basic_option == 0) {
        add_symbol_text(FIRMWARE_SYMBOLS_MONITOR);
        add_symbol_text(FIRMWARE_SYMBOLS_BASIC8K);
    } else {
        add_symbol_text(FIRMWARE_SYMBOLS_BASIC14K);
    }
}

int symbol_address(const std::string& name)
{
    const auto found = symbols.by_name.find(upper(name));
    return found == symbols.by_name.end() ? -1 : found->second;
}

// The pointer goes into the table's own string, so it must not be kept across a reset or a load.
const char* symbol_name(int address)
{
    const auto found = symbols.by_address.find(address & 0xFFFF);
    return found == symbols.by_address.end() ? nullptr : found->second.c_str();
}

int firmware_label_address(const std::string& name)
{
    static int loaded_for = -1;
    // Reloads only when the option differs from the one last loaded here; a reload discards all
    // symbols present, those of a file too.
    if (loaded_for != machine_configuration.basic_option) {
        load_firmware_symbols(machine_configuration.basic_option);
        loaded_for = machine_configuration.basic_option;
    }
    return symbol_address(name);
}

// A leading dot forces a label. Otherwise up to four hex digits are a number even if a label has
// that name: ADD gives 0ADD, .ADD looks the label up.
long address_box_value(const std::string& text)
{
    const std::string cut = trimmed(text.substr(0, ADDRESS_BOX_MAX_CHARS));
    if (!cut.empty() && cut[0] == '.') {
        const int address = symbol_address(cut.substr(1));
        return address < 0 ? ADDRESS_UNKNOWN_LABEL : address;
    }
    if (cut.size() <= 4 && all_hex(cut)) return box_value(cut, ADDRESS_BOX_CHARS);
    if (!is_name(cut)) return box_value(cut, ADDRESS_BOX_CHARS); // "-1", "0x12", "12G4"
    const int address = symbol_address(cut);
    return address < 0 ? ADDRESS_UNKNOWN_LABEL : address;
}
