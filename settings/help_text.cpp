/*
 * Builds the French keyboard help as one UTF-8 text, and separately splits a text into indented
 * list entries. For the keyboard text, keyboard_help_keys gives the rows, key_code_label names
 * each code through its glyph, and add_key_line lays out the columns under HEADER. The section
 * titles are placed by row index, so they depend on the order of the keys. Building the text
 * briefly replaces the global key_table, so nothing else may use that table meanwhile.
 */
#include "settings/help_text.h"

#include <cstdio>
#include <iterator>

#include "machine/display.h"
#include "machine/keyboard.h"

namespace {

using KeyName = HelpKey;

constexpr KeyName DIGIT_KEYS[] = {
    {0x31, "& 1"}, {0x32, "é 2"}, {0x33, "\" 3"}, {0x34, "' 4"}, {0x35, "( 5"},
    {0x36, "- 6"}, {0x37, "è 7"}, {0x38, "_ 8"},  {0x39, "ç 9"}, {0x30, "à 0"},
};

constexpr KeyName OTHER_KEYS[] = {
    {0xBC, ", ?"},           {0xBE, "; ."},        {0xBF, ": /"},           {0xDC, "* µ"},
    {0xBB, "= +"},           {0xE2, "< >"},        {0x20, "Espace"},        {0x0D, "Entrée"},
    {0x08, "Retour arr."},   {0x1B, "Echap"},      {0x25, "Flèche gauche"}, {0x26, "Flèche haut"},
    {0x27, "Flèche droite"}, {0x28, "Flèche bas"},
};

// The shapes of the machine's 32 graphic characters, in glyph order.
constexpr const char* GRAPHIC_SHAPES[32] = {
    "─", "│", "┌", "┐", "└", "┘", "├", "┤", "┬", "┴", "┼", "═", "║", "╔", "╗", "╚",
    "╝", "╠", "╣", "╦", "╩", "╬", "━", "┃", "█", "▌", "▐", "╱", "╲", "╳", "◆", "●",
};

// From this glyph up, key_code_label shows the code in hexadecimal after © instead of a character.
constexpr int FIRST_GRAPHIC_GLYPH = 0x60;
// Lies between the ASCII glyphs and the lower case ones; without its own test it would come out as
// a backquote.
constexpr int SOLID_BLOCK_GLYPH = 0x40;

// Pads a UTF-8 text to `width` characters.
std::string padded(const std::string& text, size_t width)
{
    size_t characters = 0;
    // Bytes of the form 10xxxxxx continue a character and take no column: "é 2" is four bytes but
    // three characters, so a width of 15 adds 12 spaces.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++characters;
    return characters >= width ? text : text + std::string(width - characters, ' ');
}

// build_key_table fills the global table, so the live one is set aside and put back; the help thus
// shows the built layout even if key_table held something else.
KeyTable default_key_table()
{
    const KeyTable saved = key_table;
    build_key_table();
    const KeyTable table = key_table;
    key_table = saved;
    return table;
}

void add_key_line(std::string& text, const KeyTable& table, int virtual_key, const char* name)
{
    // The widths 15 and 9 match the columns of HEADER; change them together.
    std::string line = "  " + padded(name, 15);
    for (int column = 0; column < KEY_MODIFIER_COLUMNS; ++column)
        line += padded(key_code_label(table.codes[virtual_key][column]), 9);
    // Empty combinations at the end of a row leave only padding, which is dropped.
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    text += line + "\n";
}

const char* const HEADER = "  Touche PC      Seule    Maj      Ctrl D   Maj+CD   Ctrl G\n"
                           "  -------------  -------  -------  -------  -------  -------\n";

} // namespace

// A final newline adds no entry, while an empty line inside the text gives one holding the indent
// alone: a, newline, newline, b makes three entries.
std::vector<std::string> help_entries(const std::string& text)
{
    std::vector<std::string> entries;
    const std::string indent(HELP_ENTRY_INDENT, ' ');
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        // Only the first character counts: the rest of a line starting with a backslash is
        // discarded for the rule.
        if (!line.empty() && line[0] == '\\')
            entries.push_back(indent + std::string(HELP_RULE_DASHES, '-'));
        else
            entries.push_back(indent + line.substr(0, HELP_ENTRY_MAX_TEXT));
        start = end + 1;
    }
    return entries;
}

std::string key_code_label(int code)
{
    code &= 0xFF;
    switch (code) {
    case 0x00: return "";
    case 0x08: return "BS";
    case 0x09: return "HT";
    case 0x0A: return "LF";
    case 0x0B: return "VT";
    case 0x0D: return "CR";
    case 0x1B: return "ESC";
    case 0x20: return "SP";
    default: break;
    }
    // Code 0x16 becomes ^V, since 0x40 + 0x16 is the letter V; the codes named above never get
    // here.
    if (code < 0x20) return std::string("^") + char('@' + code);
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X", code);
    const int glyph = glyph_for_code(code);
    if (glyph >= FIRST_GRAPHIC_GLYPH) return std::string("©") + hex;
    if (glyph == SOLID_BLOCK_GLYPH) return std::string("©") + hex;
    // The arithmetic below would turn 0x5F into 0x7F, which is not printable.
    if (glyph == 0x5F) return "é";
    // Glyphs 00-1F are @ A-Z [ \ ] ^ _, 20-3F their own ASCII codes, 41-5E lower case.
    if (glyph < 0x20) return std::string(1, char(glyph + 0x40));
    if (glyph < 0x40) return std::string(1, char(glyph));
    return std::string(1, char(glyph - 0x41 + 'a'));
}

// The order digits, letters, others must stay: keyboard_help_text starts its sections at indexes
// 0, 10 and 36.
std::vector<HelpKey> keyboard_help_keys()
{
    std::vector<HelpKey> keys(std::begin(DIGIT_KEYS), std::end(DIGIT_KEYS));
    static const char* const LETTERS[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                          "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                          "S", "T", "U", "V", "W", "X", "Y", "Z"};
    for (int letter = 0; letter < 26; ++letter)
        keys.push_back({'A' + letter, LETTERS[letter]});
    keys.insert(keys.end(), std::begin(OTHER_KEYS), std::end(OTHER_KEYS));
    return keys;
}

std::string keyboard_help_text()
{
    const KeyTable table = default_key_table();
    std::string text;
    const std::string frame(62, '=');
    text += frame + "\n";
    text += "          CLAVIER DU PROTEUS III SUR UN CLAVIER PC FRANÇAIS\n";
    text += frame + "\n\n";
    text += "Le clavier du PC se lit de deux façons, au choix dans le\n";
    text += "menu Affichage :\n";
    text += "- Caractères du PC (par défaut) : chaque touche envoie le\n";
    text += "  caractère que la disposition du PC lui donne (avec Maj,\n";
    text += "  AltGr et les touches mortes), les lettres en majuscules ;\n";
    text += "  le tableau vaut alors pour Ctrl droit, Ctrl gauche et les\n";
    text += "  touches sans caractère (Entrée, flèches, Echap...).\n";
    text += "- Positions AZERTY du Proteus : chaque touche est lue à sa\n";
    text += "  place sur un clavier AZERTY, comme dans le tableau, quelle\n";
    text += "  que soit la disposition du PC ; les lettres suivent celle\n";
    text += "  du PC. AltGr y compte comme Ctrl gauche.\n\n";
    text += "Colonnes :\n";
    text += "  Seule      la touche sans modificateur\n";
    text += "  Maj        avec Majuscule\n";
    text += "  Ctrl D     avec Ctrl droit : minuscules et graphiques\n";
    text += "  Maj+CD     avec Majuscule et Ctrl droit\n";
    text += "  Ctrl G     avec Ctrl gauche : codes de contrôle (^A = code 01)\n";
    text += "Une case vide : la combinaison n'envoie rien.\n";
    text += "© et un code : un caractère graphique de la machine (voir\n";
    text += "la fin).\n";
    text += "CR retour chariot, BS retour arrière, HT, LF, VT déplacements du\n";
    text += "curseur, ESC échappement, SP espace.\n\n";

    const std::vector<HelpKey> keys = keyboard_help_keys();
    for (size_t index = 0; index < keys.size(); ++index) {
        if (index == 0) text += "Chiffres\n" + std::string(HEADER);
        if (index == std::size(DIGIT_KEYS)) text += "\nLettres\n" + std::string(HEADER);
        if (index == std::size(DIGIT_KEYS) + 26)
            text += "\nPonctuation et touches spéciales\n" + std::string(HEADER);
        add_key_line(text, table, keys[index].virtual_key, keys[index].name);
    }

    text += "\nCaractères graphiques\n";
    std::string line;
    for (int glyph = 0; glyph < 32; ++glyph) {
        // An entry takes 11 bytes and its zero: two for ©, two digits, a space, three for the
        // shape, three spaces.
        char entry[32];
        std::snprintf(entry, sizeof entry, "©%02X %s   ", 0xA0 + glyph, GRAPHIC_SHAPES[glyph]);
        line += entry;
        // Eight shapes fill a line; 32 is a multiple of 8, so nothing is left in line after the
        // loop.
        if (glyph % 8 == 7) {
            text += "  " + line + "\n";
            line.clear();
        }
    }
    // The loop ends at BF (0xA0 + 31), so this code needs a line of its own.
    text += "  ©C0 █ (pavé plein)\n";

    // These keys are fixed text, not taken from key_table; a changed emulator key must be changed
    // here by hand.
    text += "\nTouches gardées par l'émulateur\n";
    text += "  Pause           arrête ou relance le processeur\n";
    text += "  Arrêt Défil     bouton Panic : relance le programme, qui\n";
    text += "                  reste en mémoire\n";
    text += "  F12             copie d'écran rapide kestrelixNN.bmp\n";
    text += "  F9              fenetre de mise au point\n";
    text += "  Page préc.      plein écran\n";
    text += "  Page suiv.      retour à la fenêtre\n";
    text += "  Ctrl+Maj+V      colle le presse-papier, tapé comme au\n";
    text += "                  clavier\n";
    text += "  Maj+Inser       de même (Ctrl+V seul reste le code ^V)\n";
    text += "  Tab (tenue)     vitesse maximale tant qu'elle est enfoncée\n";
    return text;
}
