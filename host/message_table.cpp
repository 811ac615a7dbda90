// The bilingual message table. Rows are fixed: other parts of the program name
// their texts by MessageRow, so a row never moves. Rows that are never shown either
// hold "?" (they were retired) or stay empty (free for later use).
#include "host/message_table.h"

#include <array>

#include "settings/settings.h"

namespace {

struct MessageEntry {
    MessageRow row;
    const char* french;
    const char* english;
};

constexpr MessageEntry SHOWN_ROWS[] = {
    {MESSAGE_WINDOW_TITLE, " KESTRELIX %s - Emulateur des Proteus III",
     " KESTRELIX %s - Proteus III emulator"},
    {MESSAGE_ABOUT_TITLE, " A propos de KESTRELIX", " About KESTRELIX"},
    {MESSAGE_ABOUT_VERSION, "KESTRELIX - Version %s", "KESTRELIX - Version %s"},
    {MESSAGE_ABOUT_SUMMARY, "Emulateur pour Windows des PROTEUS III.",
     "PROTEUS III emulator for Windows."},
    {MESSAGE_ABOUT_AUTHOR,
     "Auteur de l'émulateur : l'équipe kestrelix\n"
     "Page web de KESTRELIX : https://kestrelix.example.org/",
     "Emulator author : the kestrelix team\n"
     "KESTRELIX web page : https://kestrelix.example.org/"},
    {MESSAGE_ABOUT_LICENSE_TITLE, "Licence", "License"},
    {MESSAGE_ABOUT_LICENSE,
     "Ce programme est un logiciel libre : vous pouvez le copier, le distribuer et "
     "le modifier librement.\n\n"
     "Il est fourni tel quel, sans aucune garantie, pas même celle de fonctionner "
     "correctement ou de convenir à un usage particulier.\n\n"
     "Les microprogrammes de la machine émulée (moniteur, BASIC et générateur de "
     "caractères) ont été écrits pour cet émulateur et sont distribués aux mêmes "
     "conditions.",
     "This program is free software: you may copy, distribute and change it "
     "freely.\n\n"
     "It comes as it is, without any warranty, not even that it works correctly or "
     "suits a particular purpose.\n\n"
     "The firmware of the emulated machine (monitor, BASIC and character generator) "
     "was written for this emulator and is distributed on the same terms."},
    {MESSAGE_HELP_TITLE, " KESTRELIX - Aide", " KESTRELIX - Help"},
    {MESSAGE_WARNING_CAPTION, " KESTRELIX - Anomalie", " KESTRELIX - Warning"},
    {MESSAGE_FATAL_CAPTION, " KESTRELIX - Erreur fatale", " KESTRELIX - Fatal error"},
    {MESSAGE_CONFIRM_CAPTION, " KESTRELIX - Confirmation", " KESTRELIX - Acknowledgment"},
    {MESSAGE_REBOOT_NEEDED, "Redémarrage nécessaire - Voulez-vous continuer ?",
     "Reboot needed - Do you want to continue ?"},
    {MESSAGE_WARNING_ADVICE,
     "Si l'anomalie persiste, réinititialisez\nl'ordinateur émulé ou modifiez les\noptions avant "
     "de cliquer sur OK",
     "In case of repetitive warning,\nreset emulated computer or modify\noptions settings before "
     "clicking OK"},
    {MESSAGE_WINDOW_REGISTRATION_FAILED, "Erreur d'enregistrement de la fenêtre",
     "Window registration failed"},
    {MESSAGE_WINDOW_CREATION_FAILED, "Erreur de création de la fenêtre", "Window creation failed"},
    {MESSAGE_DISPLAY_BUFFER_FAILED, "Erreur CreateDIBSection", "CreateDIBSection Failed"},
    {MESSAGE_COPY_SELECTION, "Copier la sélection dans le presse-papier ?",
     "Copy selected lines to the clipboard ?"},
    {MESSAGE_TAPE_OPEN_ERROR, "Erreur d'ouverture du fichier K7", "K7 file open error"},
    {MESSAGE_INVALID_OPCODE, "Code operation 6800 invalide", "Illegal 6800 operation code"},
    {MESSAGE_END_OF_TAPE, "Fin de cassette. Rembobinage nécessaire.",
     "End of tape. Please rewind."},
    {MESSAGE_TAPE_PROTECTED, "Fichier K7 protégé en écriture", "K7 is write protected"},
    {MESSAGE_MENU_FILE, "&Fichier", "&File"},
    {MESSAGE_MENU_TAPE, "Cassette...", "Tape..."},
    {MESSAGE_MENU_SCREENSHOT, "Copier l' écran...          F12", "Save screenshot...     F12"},
    {MESSAGE_MENU_PAUSE, "Pause processeur       Pause", "Processor pause        Pause"},
    {MESSAGE_MENU_PROGRAM_RESET, "Initialisation prog.      Arrêt Défil",
     "Reset program           Scroll Lock"},
    {MESSAGE_MENU_HARD_RESET, "Démarrage à froid", "Hard reset"},
    {MESSAGE_MENU_EXIT, "Quitter", "Exit"},
    {MESSAGE_MENU_SETTINGS, "Paramètres", "Settings"},
    {MESSAGE_MENU_SIMULATE_KEYBOARD, "Simuler le clavier...", "Simulate keyboard..."},
    {MESSAGE_MENU_DEBUGGER, "Mise au point", "Debugger"},
    {MESSAGE_MENU_HELP, "&Aide", "&Help"},
    {MESSAGE_MENU_ABOUT, "A propos de KESTRELIX...", "About KESTRELIX..."},
    {MESSAGE_MENU_HELP_CONTENTS, "Aide de KESTRELIX...", "KESTRELIX help..."},
    {MESSAGE_MENU_KEYBOARD_HELP, "Clavier de KESTRELIX...", "KESTRELIX keyboard..."},
    {MESSAGE_SETTINGS_APPLY, "Appliquer", "Apply"},
    {MESSAGE_SETTINGS_DEFAULTS, "Rétablir toutes les valeurs par défaut",
     "Restore all default values"},
    {MESSAGE_SETTINGS_CANCEL, "Annuler", "Cancel"},
    {MESSAGE_SETTINGS_OK, "OK", "OK"},
    {MESSAGE_SETTINGS_TITLE, " KESTRELIX - Paramètres", " KESTRELIX - Settings"},
    {MESSAGE_SETTINGS_LANGUAGE, "Langue", "Language"},
    {MESSAGE_SETTINGS_FRENCH, "Français", "French"},
    {MESSAGE_SETTINGS_ENGLISH, "Anglais", "English"},
    {MESSAGE_SETTINGS_PROCESSOR, "Processeur 6800", "6800 processor"},
    {MESSAGE_SETTINGS_STOP_ON_INVALID_OPCODE, "Arrêt sur instruction invalide",
     "Stop on invalid operation code"},
    {MESSAGE_SETTINGS_CURSOR, "Curseur", "Cursor"},
    {MESSAGE_SETTINGS_ZOOM, "Facteur de zoom", "Zoom factor"},
    {MESSAGE_SETTINGS_WIDTH, "Largeur", " Width"},
    {MESSAGE_SETTINGS_WIDTH_UNIT, "% de 560 pixels", "% of 560 pixels"},
    {MESSAGE_SETTINGS_HEIGHT, "Hauteur", " Height"},
    {MESSAGE_SETTINGS_HEIGHT_UNIT, "% de 432 pixels", "% of 432 pixels"},
    {MESSAGE_TYPING_TITLE, " KESTRELIX - Simulation du clavier",
     " KESTRELIX - Keyboard simulation"},
    {MESSAGE_TYPING_TEXT_FILE, "Fichier texte à envoyer", "Text file to send"},
    {MESSAGE_TYPING_BROWSE, "Parcourir...", "Browse..."},
    {MESSAGE_TYPING_HELP,
     "Deux méthodes de simulation du clavier sont possibles :\n"
     "- Copier un texte dans le presse-papier et cliquer sur \"Simuler avec le presse-papier\".\n"
     "- Sélectionner un fichier texte dans le cadre ci-dessus et cliquer sur \"Simuler avec "
     "le fichier texte\".",
     "Two keyboard simulation ways are available :\n"
     "- Copy some text to the clipboard and click 'Simulate with the clipboard'.\n"
     "- Select a text file in the box above and click 'Simulate with the text file'."},
    {MESSAGE_TYPING_REFRESH_EVERY_KEY, "Rafraîchissement de l'écran après chaque caractère",
     "Refresh display after every keystroke"},
    {MESSAGE_TYPING_REFRESH_EVERY_LINE, "Après chaque ligne (plus rapide)",
     "After every new line (faster)"},
    {MESSAGE_TYPING_QUIT, "Abandonner", "Quit"},
    {MESSAGE_TYPING_FROM_CLIPBOARD, "Simuler avec le presse-papier", "Simulate with the clipboard"},
    {MESSAGE_TYPING_FROM_FILE, "Simuler avec le fichier texte", "Simulate with the text file"},
    {MESSAGE_SCREENSHOT_SAVED, "Nouvelle copie d'écran effectuée", "New screenshot saved"},
    {MESSAGE_SCREENSHOT_LIMIT, "Le nombre maximum de copies d'écrans est 99",
     "Maximum screenshot number is 99"},
    {MESSAGE_SCREENSHOT_ERROR, "Erreur de copie d'écran", "Screenshot error"},
    {MESSAGE_TAPE_TITLE, " KESTRELIX - Lecteur de cassette", " KESTRELIX - Tape unit"},
    {MESSAGE_TAPE_LOAD, "Charger .k7", "Load .k7"},
    {MESSAGE_TAPE_UNLOAD, "Retirer .k7", "Unload .k7"},
    {MESSAGE_CLIPBOARD_ERROR, "Accès au presse-papier impossible", "Clipboard access error"},
    {MESSAGE_DEBUGGER_TITLE, " KESTRELIX - Mise au point", " KESTRELIX - Debugger"},
    {MESSAGE_DEBUGGER_REGISTERS, "Registres du micro-processeur 6800 (modifiables)",
     "6800 microprocessor registers (boxes are editable)"},
    {MESSAGE_DEBUGGER_CONFIRM_CHANGE, "Confirmer la modification", "Confirm change"},
    {MESSAGE_DEBUGGER_CANCEL_CHANGE, "Abandonner la modification", "Cancel change"},
    {MESSAGE_DEBUGGER_PORTS, "Ports d'entrée/sortie", "Input/output ports"},
    {MESSAGE_DEBUGGER_DISASSEMBLY_AT_PC, "Désassemblage à l'adresse de PC",
     "Disassembly at PC address"},
    {MESSAGE_DEBUGGER_EXECUTION, "Exécution", "Execution"},
    {MESSAGE_DEBUGGER_BREAK_TYPE, "Type d'arrêt", "Break type"},
    {MESSAGE_DEBUGGER_RUN, "Exécuter", "Exec"},
    {MESSAGE_DEBUGGER_STOP, "Arrêter", "Stop"},
    {MESSAGE_DEBUGGER_AT, "A", "At"},
    {MESSAGE_DEBUGGER_GO, "Normal", "Go..."},
    {MESSAGE_DEBUGGER_STEP, "Pas à pas", "Next step"},
    {MESSAGE_DEBUGGER_STEP_OVER, "Saut s/pr.", "Step over"},
    {MESSAGE_DEBUGGER_MEMORY, "Désassemblage - Dump - Patch", "Disassembly - Dump - Patch"},
    {MESSAGE_DEBUGGER_ADDRESS, "Adresse", "Address"},
    {MESSAGE_DEBUGGER_VALUE, "Valeur", "Value"},
    {MESSAGE_DEBUGGER_REFRESH, "Rafraîchir", "Refresh"},
    {MESSAGE_DEBUGGER_MODIFY, "Modifier", "Modify"},
    {MESSAGE_DEBUGGER_LOAD_BINARY, "Charger un fichier binaire", "Load binary file"},
    {MESSAGE_DEBUGGER_COPY_HINT,
     "Dans les listes déroulantes : double-clic pour copier la sélection dans le presse-papier",
     "In every listboxes : double-clic to copy selected data to clipboard"},
    {MESSAGE_DEBUGGER_LOAD_NOT_REGULAR, "Ce n'est pas un fichier ordinaire : rien n'a été chargé.",
     "This is not a regular file: nothing was loaded."},
    {MESSAGE_DEBUGGER_LOAD_TOO_LARGE,
     "Le fichier dépasse les 65 536 octets de la mémoire : rien n'a été chargé.",
     "The file is longer than the 65,536 bytes of memory: nothing was loaded."},
    {MESSAGE_DEBUGGER_COPY_LEFT_OUT, "%d lignes n'ont pas été copiées : le texte serait trop long.",
     "%d lines were not copied: the text would be too long."},
    {MESSAGE_DEBUGGER_UNKNOWN_LABEL, "Étiquette inconnue : %s", "Unknown label: %s"},
    {MESSAGE_DEBUGGER_BREAKPOINTS, "Points d'arrêt", "Breakpoints"},
    {MESSAGE_DEBUGGER_ADD, "Ajouter", "Add"},
    {MESSAGE_DEBUGGER_REMOVE, "Retirer", "Remove"},
    {MESSAGE_DEBUGGER_ENABLE, "Activer / désactiver", "Enable / disable"},
    {MESSAGE_DEBUGGER_BREAKPOINT_SYNTAX,
     "X/R/W (exécution, lecture, écriture) ou L (ligne BASIC), adresse[-fin], condition, #n : "
     "X C000 A=$41 #3, W 0100-01FF, L 120",
     "X/R/W (execute, read, write) or L (BASIC line), address[-end], condition, #n: "
     "X C000 A=$41 #3, W 0100-01FF, L 120"},
    {MESSAGE_DEBUGGER_NAVIGATION, "Navigation", "Navigation"},
    {MESSAGE_DEBUGGER_STEP_OUT, "Sortir du s/pr.", "Step out"},
    {MESSAGE_DEBUGGER_RUN_TO_LINE, "Aller à la ligne", "Run to line"},
    {MESSAGE_DEBUGGER_STEP_BACK, "Pas en arrière", "Step back"},
    {MESSAGE_DEBUGGER_LOAD_SYMBOLS, "Charger des symboles", "Load symbols"},
    {MESSAGE_DEBUGGER_HISTORY, "Historique (la dernière en haut)", "History (latest first)"},
    {MESSAGE_DEBUGGER_BAD_BREAKPOINT, "Ce n'est pas un point d'arrêt : %s",
     "This is not a breakpoint: %s"},
    {MESSAGE_DEBUGGER_BAD_SYMBOLS, "Ce fichier de symboles ne peut pas être lu.",
     "This symbol file cannot be read."},
    {MESSAGE_DEBUGGER_AT_ENTRY, "Case A : %s", "At box: %s"},
    {MESSAGE_DEBUGGER_SYMBOLS_LOADED, "%d symboles : %s", "%d symbols: %s"},
    {MESSAGE_DEBUGGER_FIRMWARE_SYMBOLS, "microprogrammes", "firmware"},
    {MESSAGE_DEBUGGER_BASIC, "Programme BASIC", "BASIC program"},
    {MESSAGE_DEBUGGER_BASIC_LINE, "Ligne en cours : %d (marquée >)",
     "Line being run: %d (marked >)"},
    {MESSAGE_DEBUGGER_BASIC_DIRECT, "Aucune ligne en cours (mode direct)",
     "No line being run (direct mode)"},
    {MESSAGE_DEBUGGER_BASIC_ABSENT, "Le BASIC 14K ne tourne pas", "BASIC 14K is not running"},
    {MESSAGE_DEBUGGER_BASIC_VARIABLES, "Variables simples", "Simple variables"},
    {MESSAGE_TAPE_SAVE_FAILED,
     "La cassette n'a pas pu être écrite dans son fichier :\n%s\n(%s)\n\n"
     "L'enregistrement reste en mémoire. Pour le garder ailleurs, cliquez sur "
     "\"Charger .k7\" et donnez un nouveau nom de fichier.",
     "The tape could not be written to its file:\n%s\n(%s)\n\n"
     "The recording stays in memory. To keep it elsewhere, click \"Load .k7\" and give "
     "a new file name."},
    {MESSAGE_TAPE_SAVE_FAILED_QUIT,
     "La cassette n'a pas pu être écrite dans son fichier :\n%s\n(%s)\n\n"
     "OK pour quitter quand même : l'enregistrement sera perdu.\n"
     "Annuler pour rester : \"Charger .k7\" avec un nouveau nom de fichier l'écrira "
     "ailleurs.",
     "The tape could not be written to its file:\n%s\n(%s)\n\n"
     "OK to quit anyway: the recording will be lost.\n"
     "Cancel to stay: \"Load .k7\" with a new file name will write it elsewhere."},
    {MESSAGE_MENU_PASTE, "Coller le presse-papier     Ctrl+Maj+V",
     "Paste clipboard           Ctrl+Shift+V"},
};

// Retired rows: both columns read "?".
constexpr int RETIRED_ROWS[] = {7,   9,   13,  17,  18,  19,  25,  34,  38,  43,  44,  45,
                                46,  47,  64,  68,  69,  74,  113, 117, 118, 119, 126, 130,
                                131, 139, 144, 146, 147, 148, 149, 175, 176, 177, 178, 179};

using MessageTable = std::array<std::array<const char*, 2>, MESSAGE_ROWS>;

constexpr MessageTable build_table()
{
    MessageTable table{};
    for (auto& row : table)
        row = {"", ""};
    for (int row : RETIRED_ROWS)
        table[row] = {"?", "?"};
    for (const MessageEntry& entry : SHOWN_ROWS)
        table[entry.row] = {entry.french, entry.english};
    return table;
}

constexpr MessageTable MESSAGE_TABLE = build_table();

constexpr size_t SHOWN_COUNT = std::size(SHOWN_ROWS);

constexpr std::array<MessageRow, SHOWN_COUNT> shown_row_list()
{
    std::array<MessageRow, SHOWN_COUNT> rows{};
    for (size_t index = 0; index < SHOWN_COUNT; ++index)
        rows[index] = SHOWN_ROWS[index].row;
    return rows;
}

constexpr std::array<MessageRow, SHOWN_COUNT> SHOWN_ROW_LIST = shown_row_list();

constexpr bool rows_increase()
{
    for (size_t index = 1; index < SHOWN_COUNT; ++index)
        if (SHOWN_ROW_LIST[index] <= SHOWN_ROW_LIST[index - 1]) return false;
    return SHOWN_ROW_LIST[SHOWN_COUNT - 1] < MESSAGE_ROWS;
}
static_assert(rows_increase(), "each shown row once, in order, inside the table");

} // namespace

const char* message_text_in(int row, int language)
{
    if (row < 0 || row >= MESSAGE_ROWS) return "";
    return MESSAGE_TABLE[row][language == 1 ? 1 : 0];
}

const char* message_text(int row)
{
    return message_text_in(row, settings.language);
}

std::span<const MessageRow> shown_message_rows()
{
    return SHOWN_ROW_LIST;
}
