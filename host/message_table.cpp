// The bilingual message table. Rows are fixed: other parts of the program name
// their texts by number, so a row never moves. Rows that are never shown either
// hold "?" (they were retired) or stay empty (free for later use).
#include "host/message_table.h"

#include <array>

#include "settings/settings.h"

namespace {

struct MessageEntry {
    int row;
    const char* french;
    const char* english;
};

constexpr MessageEntry SHOWN_ROWS[] = {
    {0, " KESTRELIX %s - Emulateur des Proteus III", " KESTRELIX %s - Proteus III emulator"},
    {1, " A propos de KESTRELIX", " About KESTRELIX"},
    {2, "KESTRELIX - Version %s", "KESTRELIX - Version %s"},
    {3, "Emulateur pour Windows des PROTEUS III.", "PROTEUS III emulator for Windows."},
    {4,
     "Auteur de l'émulateur : l'équipe kestrelix\n"
     "Page web de KESTRELIX : https://kestrelix.example.org/",
     "Emulator author : the kestrelix team\n"
     "KESTRELIX web page : https://kestrelix.example.org/"},
    {5, "Licence", "License"},
    {6,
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
    {8, " KESTRELIX - Aide", " KESTRELIX - Help"},
    {10, " KESTRELIX - Anomalie", " KESTRELIX - Warning"},
    {11, " KESTRELIX - Erreur fatale", " KESTRELIX - Fatal error"},
    {12, " KESTRELIX - Confirmation", " KESTRELIX - Acknowledgment"},
    {15, "Redémarrage nécessaire - Voulez-vous continuer ?",
     "Reboot needed - Do you want to continue ?"},
    {16,
     "Si l'anomalie persiste, réinititialisez\nl'ordinateur émulé ou modifiez les\noptions avant "
     "de cliquer sur OK",
     "In case of repetitive warning,\nreset emulated computer or modify\noptions settings before "
     "clicking OK"},
    {22, "Erreur d'enregistrement de la fenêtre", "Window registration failed"},
    {23, "Erreur de création de la fenêtre", "Window creation failed"},
    {24, "Erreur CreateDIBSection", "CreateDIBSection Failed"},
    {26, "Copier la sélection dans le presse-papier ?", "Copy selected lines to the clipboard ?"},
    {28, "Erreur d'ouverture du fichier K7", "K7 file open error"},
    {35, "Code operation 6800 invalide", "Illegal 6800 operation code"},
    {40, "Fin de cassette. Rembobinage nécessaire.", "End of tape. Please rewind."},
    {42, "Fichier K7 protégé en écriture", "K7 is write protected"},
    {48, "&Fichier", "&File"},
    {49, "Cassette...", "Tape..."},
    {53, "Copier l' écran...          F12", "Save screenshot...     F12"},
    {56, "Pause processeur       Pause", "Processor pause        Pause"},
    {57, "Initialisation prog.      Arrêt Défil", "Reset program           Scroll Lock"},
    {58, "Démarrage à froid", "Hard reset"},
    {59, "Quitter", "Exit"},
    {61, "Paramètres", "Settings"},
    {63, "Simuler le clavier...", "Simulate keyboard..."},
    {66, "Mise au point", "Debugger"},
    {70, "&Aide", "&Help"},
    {71, "A propos de KESTRELIX...", "About KESTRELIX..."},
    {72, "Aide de KESTRELIX...", "KESTRELIX help..."},
    {73, "Clavier de KESTRELIX...", "KESTRELIX keyboard..."},
    {76, "Appliquer", "Apply"},
    {77, "Rétablir toutes les valeurs par défaut", "Restore all default values"},
    {78, "Annuler", "Cancel"},
    {79, "OK", "OK"},
    {80, " KESTRELIX - Paramètres", " KESTRELIX - Settings"},
    {81, "Langue", "Language"},
    {82, "Français", "French"},
    {83, "Anglais", "English"},
    {88, "Processeur 6800", "6800 processor"},
    {89, "Arrêt sur instruction invalide", "Stop on invalid operation code"},
    {90, "Curseur", "Cursor"},
    {95, "Facteur de zoom", "Zoom factor"},
    {96, "Largeur", " Width"},
    {97, "% de 560 pixels", "% of 560 pixels"},
    {98, "Hauteur", " Height"},
    {99, "% de 432 pixels", "% of 432 pixels"},
    {120, " KESTRELIX - Simulation du clavier", " KESTRELIX - Keyboard simulation"},
    {121, "Fichier texte à envoyer", "Text file to send"},
    {122, "Parcourir...", "Browse..."},
    {123,
     "Deux méthodes de simulation du clavier sont possibles :\n"
     "- Copier un texte dans le presse-papier et cliquer sur \"Simuler avec le presse-papier\".\n"
     "- Sélectionner un fichier texte dans le cadre ci-dessus et cliquer sur \"Simuler avec "
     "le fichier texte\".",
     "Two keyboard simulation ways are available :\n"
     "- Copy some text to the clipboard and click 'Simulate with the clipboard'.\n"
     "- Select a text file in the box above and click 'Simulate with the text file'."},
    {124, "Rafraîchissement de l'écran après chaque caractère",
     "Refresh display after every keystroke"},
    {125, "Après chaque ligne (plus rapide)", "After every new line (faster)"},
    {127, "Abandonner", "Quit"},
    {128, "Simuler avec le presse-papier", "Simulate with the clipboard"},
    {129, "Simuler avec le fichier texte", "Simulate with the text file"},
    {132, "Nouvelle copie d'écran effectuée", "New screenshot saved"},
    {133, "Le nombre maximum de copies d'écrans est 99", "Maximum screenshot number is 99"},
    {134, "Erreur de copie d'écran", "Screenshot error"},
    {140, " KESTRELIX - Lecteur de cassette", " KESTRELIX - Tape unit"},
    {142, "Charger .k7", "Load .k7"},
    {143, "Retirer .k7", "Unload .k7"},
    {145, "Accès au presse-papier impossible", "Clipboard access error"},
    {150, " KESTRELIX - Mise au point", " KESTRELIX - Debugger"},
    {151, "Registres du micro-processeur 6800 (modifiables)",
     "6800 microprocessor registers (boxes are editable)"},
    {152, "Confirmer la modification", "Confirm change"},
    {153, "Abandonner la modification", "Cancel change"},
    {155, "Ports d'entrée/sortie", "Input/output ports"},
    {156, "Désassemblage à l'adresse de PC", "Disassembly at PC address"},
    {157, "Exécution", "Execution"},
    {158, "Type d'arrêt", "Break type"},
    {159, "Exécuter", "Exec"},
    {160, "Arrêter", "Stop"},
    {161, "A", "At"},
    {162, "Normal", "Go..."},
    {163, "Pas à pas", "Next step"},
    {164, "Saut s/pr.", "Step over"},
    {165, "Désassemblage - Dump - Patch", "Disassembly - Dump - Patch"},
    {166, "Adresse", "Address"},
    {167, "Valeur", "Value"},
    {168, "Rafraîchir", "Refresh"},
    {169, "Modifier", "Modify"},
    {173, "Charger un fichier binaire", "Load binary file"},
    {174,
     "Dans les listes déroulantes : double-clic pour copier la sélection dans le presse-papier",
     "In every listboxes : double-clic to copy selected data to clipboard"},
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
