// The bilingual message table. Rows are fixed: other parts of the program name
// their texts by MessageRow, so a row never moves. Rows that are never shown either
// hold "?" (they were retired) or stay empty (free for later use).
#include "host/message_table.h"

#include <array>

#include "settings/settings.h"

namespace {

// One message in both languages. Entries are filled by position, so the French text comes before
// the English one; two texts in the wrong order still compile and simply show the wrong language.
// The two texts of a row carry the same placeholders in the same order, as "%d symboles : %s" and
// "%d symbols: %s" do. A caller formats whichever language is current with one set of arguments,
// so a translation that turned them round would pass a number where a string is read.
struct MessageEntry {
    // The place in the finished table, independent of the position in the list below. Code
    // elsewhere asks for a text by this value, so changing the row of an existing entry would put
    // its text under another message's name.
    MessageRow row;
    // Long texts are written as several adjacent literals that the compiler joins into one string,
    // so each piece must bring its own space or \n at the joint. Without it the last word of one
    // piece runs into the first word of the next. The comma ends the French text, and the pieces
    // after it belong to the English one.
    const char* french;
    // If the comma between the two texts is left out, all the pieces join into the French text and
    // this pointer becomes null. The order check further down doesn't notice that, because it
    // looks at the rows alone, and message_text_in would then return a null pointer for English.
    const char* english;
};

// Entries stand in increasing row order, and a new one goes in at its row's place, not at the end.
// In the help texts a section heading is followed by a line holding a single backslash, and a new
// section should keep that pattern. Rows with %s or %d are formats, but the general help and the
// zoom units contain bare percent signs ("% de 560 pixels") and must be shown as plain text. The
// two keyboard table headers start their columns at the same offsets, 17, 26, 35, 44 and 53, so
// changed wording must keep those widths.
constexpr MessageEntry SHOWN_ROWS[] = {
    {MESSAGE_WINDOW_TITLE, " KESTRELIX %s - Émulateur des Proteus III",
     " KESTRELIX %s - Proteus III emulator"},
    {MESSAGE_ABOUT_TITLE, " À propos de KESTRELIX", " About KESTRELIX"},
    {MESSAGE_ABOUT_VERSION, "KESTRELIX - Version %s", "KESTRELIX - Version %s"},
    {MESSAGE_ABOUT_SUMMARY, "Émulateur pour %s des PROTEUS III.", "PROTEUS III emulator for %s."},
    {MESSAGE_ABOUT_AUTHOR, "© 2026 les développeurs de kestrelix\nLogiciel libre, licence MIT",
     "© 2026 the kestrelix developers\nFree software, MIT license"},
    {MESSAGE_ABOUT_LICENSE_TITLE, "Licence", "License"},
    {MESSAGE_ABOUT_LICENSE,
     "Ce programme est un logiciel libre sous licence MIT : chacun peut l'utiliser, le "
     "copier, le modifier et le distribuer, à condition de joindre à toute copie la notice "
     "de copyright et la licence (fichier LICENSE). Il est fourni \"tel quel\", sans "
     "garantie d'aucune sorte.\n\n"
     "Le moniteur, les BASIC et le générateur de caractères de la machine émulée ont été "
     "écrits pour cet émulateur et sont distribués aux mêmes conditions.",
     "This program is free software under the MIT license: anyone may use, copy, modify and "
     "distribute it, provided the copyright notice and the license (file LICENSE) go with "
     "every copy. It is provided \"as is\", without warranty of any kind.\n\n"
     "The monitor, the BASICs and the character generator of the emulated machine were "
     "written for this emulator and are distributed on the same terms."},
    {MESSAGE_HELP_TITLE, " KESTRELIX - Aide", " KESTRELIX - Help"},
    {MESSAGE_WARNING_CAPTION, " KESTRELIX - Anomalie", " KESTRELIX - Warning"},
    {MESSAGE_FATAL_CAPTION, " KESTRELIX - Erreur fatale", " KESTRELIX - Fatal error"},
    {MESSAGE_CONFIRM_CAPTION, " KESTRELIX - Confirmation", " KESTRELIX - Acknowledgment"},
    {MESSAGE_REBOOT_NEEDED, "Redémarrage nécessaire - Voulez-vous continuer ?",
     "Reboot needed - Do you want to continue?"},
    {MESSAGE_WARNING_ADVICE,
     "Si l'anomalie persiste, réinitialisez\nl'ordinateur émulé ou modifiez les\noptions avant "
     "de cliquer sur OK",
     "In case of repetitive warning,\nreset emulated computer or modify\noptions settings before "
     "clicking OK"},
    {MESSAGE_WINDOW_REGISTRATION_FAILED, "Erreur d'enregistrement de la fenêtre",
     "Window registration failed"},
    {MESSAGE_WINDOW_CREATION_FAILED, "Erreur de création de la fenêtre", "Window creation failed"},
    {MESSAGE_DISPLAY_BUFFER_FAILED, "Erreur CreateDIBSection", "CreateDIBSection Failed"},
    {MESSAGE_COPY_SELECTION, "Copier la sélection dans le presse-papiers ?",
     "Copy selected lines to the clipboard?"},
    {MESSAGE_TAPE_OPEN_ERROR, "Erreur d'ouverture du fichier K7", "K7 file open error"},
    {MESSAGE_INVALID_OPCODE, "Code opération 6800 invalide", "Illegal 6800 operation code"},
    {MESSAGE_END_OF_TAPE, "Fin de cassette. Rembobinage nécessaire.",
     "End of tape. Please rewind."},
    {MESSAGE_TAPE_PROTECTED, "Fichier K7 protégé en écriture", "K7 is write protected"},
    {MESSAGE_MENU_FILE, "&Fichier", "&File"},
    {MESSAGE_MENU_TAPE, "Cassette...", "Tape..."},
    {MESSAGE_MENU_SCREENSHOT, "Copier l'écran...", "Save screenshot..."},
    {MESSAGE_MENU_PAUSE, "Pause processeur       Pause", "Processor pause        Pause"},
    {MESSAGE_MENU_PROGRAM_RESET, "Initialisation prog.      Arrêt Défil",
     "Reset program           Scroll Lock"},
    {MESSAGE_MENU_HARD_RESET, "Démarrage à froid", "Hard reset"},
    {MESSAGE_MENU_EXIT, "Quitter", "Exit"},
    {MESSAGE_MENU_SETTINGS, "Paramètres", "Settings"},
    {MESSAGE_MENU_SIMULATE_KEYBOARD, "Simuler le clavier...", "Simulate keyboard..."},
    {MESSAGE_MENU_DEBUGGER, "Mise au point", "Debugger"},
    {MESSAGE_MENU_HELP, "&Aide", "&Help"},
    {MESSAGE_MENU_ABOUT, "À propos de KESTRELIX...", "About KESTRELIX..."},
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
     "- Copier un texte dans le presse-papiers et cliquer sur \"Simuler avec le presse-papiers\".\n"
     "- Sélectionner un fichier texte dans le cadre ci-dessus et cliquer sur \"Simuler avec "
     "le fichier texte\".",
     "Two keyboard simulation ways are available:\n"
     "- Copy some text to the clipboard and click 'Simulate with the clipboard'.\n"
     "- Select a text file in the box above and click 'Simulate with the text file'."},
    {MESSAGE_TYPING_REFRESH_EVERY_KEY, "Rafraîchissement de l'écran après chaque caractère",
     "Refresh display after every keystroke"},
    {MESSAGE_TYPING_REFRESH_EVERY_LINE, "Après chaque ligne (plus rapide)",
     "After every new line (faster)"},
    {MESSAGE_TYPING_QUIT, "Abandonner", "Quit"},
    {MESSAGE_TYPING_FROM_CLIPBOARD, "Simuler avec le presse-papiers",
     "Simulate with the clipboard"},
    {MESSAGE_TYPING_FROM_FILE, "Simuler avec le fichier texte", "Simulate with the text file"},
    {MESSAGE_SCREENSHOT_SAVED, "Nouvelle copie d'écran effectuée", "New screenshot saved"},
    {MESSAGE_SCREENSHOT_LIMIT, "Le nombre maximum de copies d'écrans est 99",
     "Maximum screenshot number is 99"},
    {MESSAGE_SCREENSHOT_ERROR, "Erreur de copie d'écran", "Screenshot error"},
    {MESSAGE_TAPE_TITLE, " KESTRELIX - Lecteur de cassette", " KESTRELIX - Tape unit"},
    {MESSAGE_TAPE_LOAD, "Charger .k7", "Load .k7"},
    {MESSAGE_TAPE_UNLOAD, "Retirer .k7", "Unload .k7"},
    {MESSAGE_CLIPBOARD_ERROR, "Accès au presse-papiers impossible", "Clipboard access error"},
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
     "Listes : Ctrl+C ou clic droit pour copier la sélection ; double-clic sur une ligne de "
     "désassemblage : point d'arrêt",
     "Lists: Ctrl+C or right click copies the selection; double click on a disassembly line: "
     "breakpoint"},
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
    {MESSAGE_DEBUGGER_BASIC_ABSENT, "Aucun BASIC ne tourne", "No BASIC is running"},
    {MESSAGE_DEBUGGER_BASIC_VARIABLES, "Variables simples", "Simple variables"},
    {MESSAGE_FILTER_K7, "Fichiers K7 (*.k7)", "K7 Files (*.k7)"},
    {MESSAGE_FILTER_ALL, "Tous les fichiers (*)", "All Files (*)"},
    {MESSAGE_FILTER_BITMAP, "Images bitmap (*.bmp)", "Bitmap Files (*.bmp)"},
    {MESSAGE_FILTER_LISTINGS, "Listings (*.txt *.bas)", "Listings (*.txt *.bas)"},
    {MESSAGE_FILTER_BINARY, "Fichiers binaires (*.bin)", "Binary files (*.bin)"},
    {MESSAGE_CHOOSER_OPEN_TITLE, " KESTRELIX - Ouvrir", " KESTRELIX - Open"},
    {MESSAGE_CHOOSER_SAVE_TITLE, " KESTRELIX - Enregistrer sous", " KESTRELIX - Save as"},
    {MESSAGE_CHOOSER_CREATE, "Le fichier %s n'existe pas.\nVoulez-vous le créer ?",
     "%s does not exist.\nDo you want to create it?"},
    {MESSAGE_CHOOSER_REPLACE, "Le fichier %s existe déjà.\nVoulez-vous le remplacer ?",
     "%s already exists.\nDo you want to replace it?"},
    {MESSAGE_SCREENSHOT_WRITE_FAILED, "La copie d'écran n'a pas pu être enregistrée :\n%s\n\n%s",
     "The screenshot could not be saved:\n%s\n\n%s"},
    {MESSAGE_HELP_GENERAL,
     "\n"
     "Avertissement\n"
     "\\\n"
     "Cette aide décrit le fonctionnement de l'émulateur\n"
     "lui-même. Le moniteur PBUG et le BASIC 14K de la\n"
     "machine émulée sont décrits dans le fichier\n"
     "README.md fourni avec le programme, et leurs\n"
     "routines dans machine/firmware/README.md. Les\n"
     "questions et les rapports d'anomalies sont à\n"
     "adresser aux développeurs de kestrelix.\n"
     "\n"
     "Clavier et raccourcis\n"
     "\\\n"
     "Le clavier du PC se lit de deux façons, au choix\n"
     "dans le menu Affichage. Avec \"Caractères du PC\" (par\n"
     "défaut), chaque touche envoie le caractère que la\n"
     "disposition du PC lui donne (avec Maj, AltGr et les\n"
     "touches mortes). Avec \"Positions AZERTY du Proteus\",\n"
     "chaque touche est lue à sa place sur un clavier\n"
     "AZERTY français, quelle que soit la disposition du\n"
     "PC (seules les lettres la suivent), et AltGr compte\n"
     "comme Ctrl gauche.\n"
     "Dans les deux cas, les lettres envoient des\n"
     "majuscules ; Ctrl droit + une lettre sa minuscule ;\n"
     "Ctrl gauche + une lettre son code de contrôle ; Ctrl\n"
     "droit + un chiffre un caractère graphique. Le\n"
     "tableau complet est dans \"Clavier de KESTRELIX...\"\n"
     "(menu Aide).\n"
     "Échap, ou Ctrl gauche + C, arrête un programme BASIC\n"
     "en cours (CONT le reprend).\n"
     "Touches gardées par l'émulateur :\n"
     "- Pause : arrête ou relance le processeur émulé.\n"
     "- Arrêt Défil : le bouton Panic de la machine. Le\n"
     "  programme en cours est relancé à son point de\n"
     "  reprise ; en BASIC 14K on revient à PRET avec le\n"
     "  programme et ses variables, sous le moniteur à\n"
     "  l'invite *. Il met aussi fin à la sortie sur\n"
     "  imprimante seule (PRINT#2).\n"
     "- F12 : copie d'écran rapide dans le dossier du\n"
     "  programme, sous le premier nom libre de\n"
     "  kestrelix01.bmp à kestrelix99.bmp. Le processeur\n"
     "  est arrêté pendant l'enregistrement et le nom du\n"
     "  fichier est affiché dans une boîte, en mode\n"
     "  fenêtre seulement.\n"
     "- F9 : la fenêtre de mise au point.\n"
     "- Page précédente : plein écran ; Page suivante :\n"
     "  retour au mode fenêtre. F11 passe de l'un à\n"
     "  l'autre (Affichage > Plein écran).\n"
     "- Alt + la lettre soulignée ouvre un menu.\n"
     "- Ctrl + Maj + V ou Maj + Inser : colle le\n"
     "  presse-papiers, tapé dans la machine comme au\n"
     "  clavier (Ctrl + V seul reste le code de contrôle\n"
     "  de la machine).\n"
     "\n"
     "Menu Fichier\n"
     "\\\n"
     "Cassette... : le lecteur de cassette. \"Charger .k7\"\n"
     "choisit une image de cassette (fichier .k7) ; un nom\n"
     "qui n'existe pas crée une cassette vide. \"Retirer\n"
     ".k7\" la retire, après l'avoir réenregistrée si elle\n"
     "a changé. Une cassette est protégée en écriture\n"
     "quand elle est chargée :\n"
     "décocher la protection pour enregistrer. Le compteur\n"
     "avance par blocs de 512 octets ; les boutons de\n"
     "position rembobinent ou déplacent la bande, et la\n"
     "liste montre les fichiers de la cassette. En BASIC\n"
     "14K, CSAVE \"NOM\" enregistre le programme et CLOAD\n"
     "\"NOM\" (ou CLOAD seul, le programme suivant) le relit\n"
     "; sous le moniteur, S début fin nom enregistre une\n"
     "zone de mémoire et L nom la relit. La cassette\n"
     "chargée est remontée au démarrage suivant.\n"
     "Copier l'écran... : enregistre l'écran sous le nom\n"
     "de votre choix (560 x 432 points, BMP).\n"
     "Simuler le clavier... : tape dans la machine le\n"
     "contenu d'un fichier texte ou du presse-papiers,\n"
     "comme au clavier (pratique pour charger un listing\n"
     "BASIC). é est tapé comme le é de la machine ; les\n"
     "caractères que la machine ne peut pas afficher sont\n"
     "omis.\n"
     "Coller le presse-papiers : tape le presse-papiers,\n"
     "comme Ctrl + Maj + V ; un collage pendant qu'un\n"
     "texte est tapé vient à sa suite. Un double-clic sur\n"
     "un programme de la liste de la cassette rembobine\n"
     "la bande juste avant lui.\n"
     "Pause processeur : comme la touche Pause.\n"
     "Initialisation prog. : comme la touche Arrêt Défil\n"
     "(bouton Panic).\n"
     "Démarrage à froid : la mise sous tension ; la\n"
     "mémoire est effacée, après confirmation.\n"
     "Quitter : enregistre les paramètres et la cassette\n"
     "modifiée, puis ferme le programme.\n"
     "\n"
     "Menu Paramètres\n"
     "\\\n"
     "Langue des menus et des messages (français ou\n"
     "anglais). Taille de la mémoire vive (16K ou 32K) et\n"
     "BASIC en mémoire morte : BASIC 8K, qui démarre sur\n"
     "le moniteur PBUG (commandes D, M, F, T, G, R, S, L,\n"
     "B, W décrites dans README.md), ou BASIC 14K aux\n"
     "messages français. Changer la mémoire ou le BASIC\n"
     "demande un démarrage à froid, après confirmation.\n"
     "Vitesse du processeur de 100 à 9999 kHz (1000 kHz\n"
     "est la vitesse normale, boutons << < 100% > >>),\n"
     "arrêt sur instruction invalide, curseur, et facteur\n"
     "de zoom de l'image en largeur et en hauteur (1 à 999\n"
     "%). \"Appliquer\" prend les valeurs sans fermer la\n"
     "boîte, \"OK\" les prend et la ferme. Les paramètres\n"
     "sont gardés dans kestrelix.ini, dans le dossier d'où\n"
     "le programme a été lancé.\n"
     "\n"
     "Menu Mise au point\n"
     "\\\n"
     "Pour les spécialistes : registres du processeur\n"
     "modifiables, points d'arrêt, exécution pas à pas,\n"
     "désassemblage, examen et modification de la mémoire,\n"
     "chargement d'un fichier binaire. Dans les listes,\n"
     "Ctrl+C ou le menu du clic droit copie les lignes\n"
     "choisies dans le presse-papiers ; un double-clic sur\n"
     "une ligne de désassemblage, ou un clic dans sa marge,\n"
     "y pose ou ôte un point d'arrêt d'exécution.\n"
     "Touches de la fenêtre : F5 exécuter ou continuer,\n"
     "F10 passer le sous-programme, F11 pas à pas, Maj+F11\n"
     "sortir du sous-programme, Ctrl+F10 exécuter jusqu'à\n"
     "la ligne choisie. La machine tourne alors à sa\n"
     "vitesse (et en vitesse maximale) et le clavier de la\n"
     "fenêtre principale lui parvient.\n"
     "Un point d'arrêt se tape dans la case de la liste :\n"
     "TYPES ADRESSE[-ADRESSE] [CONDITION] [#N]. TYPES est\n"
     "une ou plusieurs lettres parmi X (exécution), R\n"
     "(lecture), W (écriture), ou L pour une ligne BASIC\n"
     "(son numéro en décimal tient lieu d'adresse).\n"
     "L'adresse a 1 à 4 chiffres hexadécimaux ou est une\n"
     "étiquette. La condition compare un registre (A B D\n"
     "X S PC CC), un indicateur (H I N Z V C) ou un octet\n"
     "de la mémoire ([$00FC], [CURSOR]) à un nombre ($41\n"
     "en hexadécimal, 65 en décimal) avec = <> < <= > >=.\n"
     "#N n'arrête qu'à chaque N-ième passage. Exemples :\n"
     "X C000 A=$41 #3, W 0100-01FF, R CURSOR [$00FC]<>0,\n"
     "L 120. Un double-clic, ou le bouton, active ou\n"
     "désactive le point choisi ; la liste est gardée dans\n"
     "kestrelix-extra.ini.\n"
     "\n"
     "Menu Affichage\n"
     "\\\n"
     "La façon de lire le clavier du PC (voir plus haut),\n"
     "et l'image étirée à la taille de la fenêtre. Sinon,\n"
     "en plein écran et dans une fenêtre agrandie à la\n"
     "main, l'image garde ses proportions à une échelle\n"
     "entière, pour que chaque point ait la même taille\n"
     "(l'image est lissée aux autres échelles). Ces choix\n"
     "sont gardés dans kestrelix-extra.ini. Plein écran\n"
     "(F11) : F11 ou Page suivante en sort.\n"
     "\n"
     "Menu Aide\n"
     "\\\n"
     "À propos de KESTRELIX... : version et licence. Aide\n"
     "de KESTRELIX... : ce texte. Clavier de KESTRELIX...\n"
     ": le tableau des touches.\n"
     "\n"
     "Imprimante\n"
     "\\\n"
     "Chaque octet envoyé à l'imprimante est ajouté à la\n"
     "fin du fichier kestrelix-printer.txt, dans le\n"
     "dossier du programme ; le programme le crée s'il\n"
     "manque et ne le vide que si vous le demandez.\n"
     "En BASIC 14K, PRINT#3 et LIST#3 écrivent à l'écran\n"
     "et sur l'imprimante ; PRINT#2 et LIST#2 sur\n"
     "l'imprimante seule, et l'écran et le clavier restent\n"
     "alors inhibés jusqu'au bouton Panic (Arrêt Défil).\n"
     "Fichier > Imprimante... montre ce fichier en chasse\n"
     "fixe et suit l'impression en direct (les 10000\n"
     "dernières lignes ; la vue reste où elle est si vous\n"
     "êtes remonté). \"Effacer...\" vide le fichier après\n"
     "confirmation : l'impression suivante repart au\n"
     "début. \"Ouvrir dans l'éditeur\" le donne à\n"
     "l'éditeur de texte du bureau.",
     "\n"
     "Warning\n"
     "\\\n"
     "This help describes the emulator's own operation.\n"
     "The PBUG monitor and the BASIC 14K of the emulated\n"
     "machine are described in the README.md file that\n"
     "comes with the program, and their routines in\n"
     "machine/firmware/README.md. Questions and reports of\n"
     "faults go to the kestrelix developers.\n"
     "\n"
     "Keyboard and shortcuts\n"
     "\\\n"
     "The PC keyboard is read one of two ways, chosen in\n"
     "the View menu. With \"Host characters\" (the default)\n"
     "each key sends the character the PC's layout gives\n"
     "it (Shift, AltGr and dead keys included). With\n"
     "\"Proteus AZERTY positions\" each key is read by its\n"
     "place on a French AZERTY keyboard, whatever layout\n"
     "the PC uses (only the letters follow it), and AltGr\n"
     "counts as left Ctrl.\n"
     "Either way letters send capitals; right Ctrl + a\n"
     "letter its lower case; left Ctrl + a letter its\n"
     "control code; right Ctrl + a digit a graphics\n"
     "character. The whole table is in \"KESTRELIX\n"
     "keyboard...\" (Help menu).\n"
     "Escape, or left Ctrl + C, stops a running BASIC\n"
     "program (CONT resumes it).\n"
     "Keys the emulator keeps:\n"
     "- Pause: stops or restarts the emulated processor.\n"
     "- Scroll Lock: the machine's Panic button. The\n"
     "  running program restarts at its warm start; BASIC\n"
     "  14K comes back to PRET with the program and its\n"
     "  variables, the monitor to its * prompt. It also\n"
     "  ends printer-only output (PRINT#2).\n"
     "- F12: quick screenshot in the program's folder,\n"
     "  under the first free name from kestrelix01.bmp to\n"
     "  kestrelix99.bmp. The processor is stopped while it\n"
     "  is saved and the file name is shown in a box, in\n"
     "  window mode only.\n"
     "- F9: the debugger window.\n"
     "- Page Up: full screen; Page Down: back to window\n"
     "  mode. F11 switches between the two (View > Full\n"
     "  screen).\n"
     "- Escape also closes most dialog boxes; Alt + the\n"
     "  underlined letter opens a menu.\n"
     "- Ctrl + Shift + V or Shift + Insert: pastes the\n"
     "  clipboard, typed into the machine as from the\n"
     "  keyboard (Ctrl + V alone stays the machine's\n"
     "  control code).\n"
     "\n"
     "File menu\n"
     "\\\n"
     "Tape...: the tape unit. \"Load .k7\" chooses a tape\n"
     "image (.k7 file); a name that does not exist creates\n"
     "an empty tape. \"Unload .k7\" takes it out, saving it\n"
     "first if it changed. A tape is write-protected when\n"
     "it is loaded: clear the protection to record. The\n"
     "counter counts blocks of 512 bytes; the position\n"
     "buttons rewind or move the tape, and the list shows\n"
     "the files on the tape. In BASIC 14K, CSAVE \"NAME\"\n"
     "records the program and CLOAD \"NAME\" (or CLOAD\n"
     "alone, the next program) reads it back; under the\n"
     "monitor, S start end name records a memory range and\n"
     "L name reads it back. The loaded tape is mounted\n"
     "again at the next start.\n"
     "Save screenshot...: saves the screen under a name of\n"
     "your choice (560 x 432 pixels, BMP).\n"
     "Simulate keyboard...: types a text file or the\n"
     "clipboard into the machine, as from the keyboard\n"
     "(handy for loading a BASIC listing). é is typed as\n"
     "the machine's é; characters the machine cannot show\n"
     "are left out.\n"
     "Paste clipboard: types the clipboard, as Ctrl +\n"
     "Shift + V; a paste while a text is being typed comes\n"
     "after it. A double click on a program in the tape's\n"
     "list winds the tape to just before it.\n"
     "Processor pause: as the Pause key.\n"
     "Reset program: as the Scroll Lock key (Panic\n"
     "button).\n"
     "Hard reset: power on again; memory is cleared,\n"
     "once you have said yes.\n"
     "Exit: saves the settings and a changed tape, then\n"
     "closes the program.\n"
     "\n"
     "Settings menu\n"
     "\\\n"
     "Language of menus and messages (French or English).\n"
     "RAM size (16K or 32K) and the BASIC in ROM:\n"
     "BASIC 8K, which starts on the PBUG monitor (commands\n"
     "D, M, F, T, G, R, S, L, B, W described in\n"
     "README.md), or BASIC 14K with French messages. A new\n"
     "memory size or BASIC needs a hard reset, after a\n"
     "confirmation. Processor speed from 100 to 9999 kHz\n"
     "(1000 kHz is the normal speed, buttons << < 100% >\n"
     ">>), stop on invalid operation code, cursor, and the\n"
     "picture's zoom factor in width and height (1 to 999\n"
     "%). \"Apply\" takes the values and keeps the box open,\n"
     "\"OK\" takes them and closes it. The settings are kept\n"
     "in kestrelix.ini, in the folder the program was\n"
     "started from.\n"
     "\n"
     "Debugger menu\n"
     "\\\n"
     "For specialists: editable processor registers,\n"
     "breakpoints, single steps, disassembly, memory dump\n"
     "and patch, loading a binary file. In the lists,\n"
     "Ctrl+C or the right click menu copies the selected\n"
     "lines to the clipboard; a double click on a\n"
     "disassembly line, or a click in its margin, sets or\n"
     "clears an execution breakpoint there.\n"
     "Keys of the window: F5 run or continue, F10 step\n"
     "over, F11 step into, Shift+F11 step out, Ctrl+F10\n"
     "run to the selected line. The machine then runs at\n"
     "its speed (and in warp) and the keys of the main\n"
     "window reach it.\n"
     "A breakpoint is typed in the box of the list as\n"
     "KINDS ADDRESS[-ADDRESS] [CONDITION] [#N]. KINDS is\n"
     "one or more of X (execution), R (read), W (write),\n"
     "or L for a BASIC line (its number in decimal stands\n"
     "for the address). The address is 1 to 4 hexadecimal\n"
     "digits or a label. The condition compares a\n"
     "register (A B D X S PC CC), a flag (H I N Z V C) or\n"
     "a memory byte ([$00FC], [CURSOR]) with a number\n"
     "($41 hexadecimal, 65 decimal) using = <> < <= > >=.\n"
     "#N stops on every N-th hit only. Examples:\n"
     "X C000 A=$41 #3, W 0100-01FF, R CURSOR [$00FC]<>0,\n"
     "L 120. A double click, or the button, enables or\n"
     "disables the selected entry; the list is kept in\n"
     "kestrelix-extra.ini.\n"
     "\n"
     "View menu\n"
     "\\\n"
     "How the PC keyboard is read (see above), and the\n"
     "picture stretched to fill the window. Otherwise, in\n"
     "full screen and in a window resized by hand, the\n"
     "picture keeps its proportions at a whole scale, so\n"
     "that every dot has the same size (the picture is\n"
     "smoothed at other scales). These choices are kept\n"
     "in kestrelix-extra.ini. Full screen (F11): F11 or\n"
     "Page Down leaves it.\n"
     "\n"
     "Help menu\n"
     "\\\n"
     "About KESTRELIX...: version and license. KESTRELIX\n"
     "help...: this text. KESTRELIX keyboard...:\n"
     "the table of keys.\n"
     "\n"
     "Printer\n"
     "\\\n"
     "Every byte sent to the printer is appended to the\n"
     "file kestrelix-printer.txt in the program's folder;\n"
     "the program creates it when it is missing and\n"
     "empties it only when you ask. In BASIC 14K, PRINT#3\n"
     "and LIST#3 write to the screen and the printer;\n"
     "PRINT#2 and LIST#2 to the printer only, and the\n"
     "screen and keyboard then stay inhibited until the\n"
     "Panic button (Scroll Lock).\n"
     "File > Printer output... shows that file in a\n"
     "fixed-pitch view and follows the printing live (its\n"
     "last 10000 lines; the view stays put when you have\n"
     "scrolled up). \"Clear...\" empties the file after a\n"
     "confirmation: the next output starts at its\n"
     "beginning. \"Open in editor\" hands it to the\n"
     "desktop's text editor."},
    {MESSAGE_FILTER_SYMBOLS, "Fichiers de symboles (*.sym)", "Symbol files (*.sym)"},
    {MESSAGE_MENU_VIEW, "Affic&hage", "&View"},
    {MESSAGE_MENU_HOST_CHARACTERS, "Clavier : caractères du PC", "Keyboard: host characters"},
    {MESSAGE_MENU_PROTEUS_POSITIONS, "Clavier : positions AZERTY du Proteus",
     "Keyboard: Proteus AZERTY positions"},
    {MESSAGE_MENU_STRETCH, "Image étirée à la taille de la fenêtre", "Stretch picture to fill"},
    {MESSAGE_STATUS_PAUSED, "Processeur en pause", "Processor paused"},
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
    {MESSAGE_MENU_PASTE, "Co&ller le presse-papiers     Ctrl+Maj+V",
     "Paste &clipboard           Ctrl+Shift+V"},
    {MESSAGE_MENU_SAVE_STATE, "Sauve&garder l'état...", "Sa&ve state..."},
    {MESSAGE_MENU_LOAD_STATE, "C&harger un état...", "Loa&d state..."},
    {MESSAGE_MENU_QUICK_SAVE, "Sau&vegarde rapide %d", "Quic&k save %d"},
    {MESSAGE_MENU_QUICK_LOAD, "Charge&ment rapide %d", "Quick &load %d"},
    {MESSAGE_FILTER_STATE, "États KESTRELIX (*.kxs)", "KESTRELIX states (*.kxs)"},
    {MESSAGE_STATE_CANNOT_READ, "Le fichier %s ne peut pas être lu.", "%s cannot be read."},
    {MESSAGE_STATE_NOT_A_STATE, "Le fichier %s n'est pas un état sauvegardé de KESTRELIX.",
     "%s is not a KESTRELIX saved state."},
    {MESSAGE_STATE_NEWER_FORMAT,
     "Cet état a été sauvegardé par une autre version de KESTRELIX (format %d) ;\n"
     "cette version lit le format %d. L'état n'a pas été chargé.",
     "This state was saved by another version of KESTRELIX (format %d);\n"
     "this version reads format %d. The state was not loaded."},
    {MESSAGE_STATE_DAMAGED,
     "L'état sauvegardé est endommagé (partie « %s »).\nIl n'a pas été chargé.",
     "The saved state is damaged (part \"%s\").\nIt was not loaded."},
    {MESSAGE_STATE_MISSING_RECORD,
     "Il manque à cet état la partie « %s » : il vient d'une autre version de KESTRELIX.\n"
     "Il n'a pas été chargé.",
     "This state lacks its part \"%s\": it comes from another version of KESTRELIX.\n"
     "It was not loaded."},
    {MESSAGE_STATE_RECORD_TOO_NEW,
     "La partie « %s » de cet état vient d'une version plus récente de KESTRELIX.\n"
     "Il n'a pas été chargé.",
     "The part \"%s\" of this state comes from a newer version of KESTRELIX.\n"
     "It was not loaded."},
    {MESSAGE_STATE_TAPE_CHANGED,
     "La cassette %s a changé depuis la sauvegarde de l'état :\n"
     "la bande est remise à la même position, mais son contenu n'est plus le même.",
     "The tape %s has changed since the state was saved:\n"
     "it is wound to the same position, but what it holds is no longer the same."},
    {MESSAGE_STATE_TAPE_MISSING,
     "La cassette %s de l'état ne peut pas être lue :\nle lecteur reste vide.",
     "The state's tape %s cannot be read:\nthe drive is left empty."},
    {MESSAGE_STATE_WRITE_FAILED, "L'état n'a pas pu être enregistré :\n%s\n\n%s",
     "The state could not be saved:\n%s\n\n%s"},
    {MESSAGE_STATE_SLOT_EMPTY, "L'emplacement rapide %d est vide.", "Quick slot %d is empty."},
    {MESSAGE_STATE_SAVED, "État %d sauvegardé", "State %d saved"},
    {MESSAGE_HELP_EXTRAS,
     "\n"
     "États sauvegardés\n"
     "\\\n"
     "Fichier > Sauvegarder l'état... enregistre toute la\n"
     "machine (processeur, mémoire, écran, clavier,\n"
     "position de la cassette, imprimante, configuration)\n"
     "dans un fichier .kxs ; Charger un état... la remet\n"
     "exactement où elle en était. Emplacements rapides :\n"
     "Maj+F5 à Maj+F8 sauvegardent, F5 à F8 chargent\n"
     "(kestrelix-slot-1.kxs à -4.kxs, dans le dossier du\n"
     "programme). La cassette n'est pas copiée dans l'état :\n"
     "il garde son chemin et prévient quand le fichier a\n"
     "changé depuis. Un état qu'une version ne sait pas\n"
     "lire est refusé sans rien changer.\n"
     "\n"
     "Copier l'écran en texte\n"
     "\\\n"
     "Fichier > Copier l'écran en texte (Ctrl+Maj+C) met\n"
     "les 16 lignes de l'écran dans le presse-papiers, en\n"
     "texte UTF-8, les caractères graphiques en caractères\n"
     "de blocs et de traits.\n"
     "\n"
     "Copies d'écran PNG\n"
     "\\\n"
     "Fichier > Copier l'écran... propose le PNG à côté du\n"
     "bitmap : choisissez le type PNG ou finissez le nom par\n"
     ".png. F12 enregistre toujours des bitmaps.",
     "\n"
     "Saved states\n"
     "\\\n"
     "File > Save state... writes the whole machine\n"
     "(processor, memory, screen, keyboard, tape position,\n"
     "printer, configuration) to a .kxs file; Load state...\n"
     "puts it back exactly where it was. Quick slots:\n"
     "Shift+F5 to Shift+F8 save, F5 to F8 load\n"
     "(kestrelix-slot-1.kxs to -4.kxs, in the program's\n"
     "folder). The tape is not copied into the state: it\n"
     "keeps the tape's path and warns when the file has\n"
     "changed since. A state this version cannot read is\n"
     "refused and changes nothing.\n"
     "\n"
     "Copy screen as text\n"
     "\\\n"
     "File > Copy screen as text (Ctrl+Shift+C) puts the\n"
     "16 rows of the screen on the clipboard as UTF-8\n"
     "text, the graphics characters as block and line-\n"
     "drawing characters.\n"
     "\n"
     "PNG screenshots\n"
     "\\\n"
     "File > Save screenshot... offers PNG beside the\n"
     "bitmap: choose the PNG type or end the name with\n"
     ".png. F12 keeps saving bitmaps."},
    {MESSAGE_MENU_COPY_SCREEN, "Copier l'écran en te&xte", "Copy screen as te&xt"},
    {MESSAGE_FILTER_PNG, "Images PNG (*.png)", "PNG images (*.png)"},
    {MESSAGE_MENU_RECENT_TAPES, "Cassettes réce&ntes", "Rece&nt tapes"},
    {MESSAGE_MENU_CLEAR_RECENT_TAPES, "Effacer la liste", "Clear the list"},
    {MESSAGE_MENU_NO_RECENT_TAPES, "(aucune)", "(none)"},
    {MESSAGE_RECENT_TAPE_GONE,
     "Le fichier K7 n'existe plus :\n%s\n\nIl est retiré de la liste des cassettes récentes.",
     "The K7 file is no longer there:\n%s\n\nIt has been removed from the recent tapes."},
    {MESSAGE_COMMAND_LINE_USAGE,
     "Usage : kestrelix [options de Qt] [FICHIER.k7] [FICHIER.bas | FICHIER.txt]\n"
     "\n"
     "  FICHIER.k7            monte la cassette dans le lecteur\n"
     "  FICHIER.bas, .txt     tape le texte dans la machine une fois démarrée\n"
     "  -h, --help            affiche ce texte\n"
     "  --version             affiche la version\n"
     "  --                    la suite n'est faite que de noms de fichiers\n"
     "\n"
     "Sans argument, le programme démarre comme d'habitude. Les options de Qt\n"
     "(-platform, -style, -geometry...) sont acceptées. Le programme lit et écrit\n"
     "ses fichiers (kestrelix.ini...) dans le dossier courant.\n",
     "Usage: kestrelix [Qt options] [FILE.k7] [FILE.bas | FILE.txt]\n"
     "\n"
     "  FILE.k7               mounts the tape in the recorder\n"
     "  FILE.bas, .txt        types the text into the machine once it has started\n"
     "  -h, --help            prints this text\n"
     "  --version             prints the version\n"
     "  --                    only file names follow\n"
     "\n"
     "Without arguments the program starts as usual. Qt's options (-platform,\n"
     "-style, -geometry...) are accepted. The program reads and writes its files\n"
     "(kestrelix.ini...) in the current folder.\n"},
    {MESSAGE_COMMAND_LINE_UNKNOWN_OPTION, "Option inconnue : %s (kestrelix --help donne l'usage)",
     "Unknown option: %s (kestrelix --help gives the usage)"},
    {MESSAGE_COMMAND_LINE_MISSING_FILE, "Fichier introuvable : %s", "No such file: %s"},
    {MESSAGE_COMMAND_LINE_UNKNOWN_KIND,
     "Type de fichier inconnu : %s (.k7 pour une cassette, .bas ou .txt pour un texte à taper)",
     "Unknown kind of file: %s (.k7 for a tape, .bas or .txt for a text to type)"},
    {MESSAGE_COMMAND_LINE_TOO_MANY, "Un seul fichier de chaque type : %s est laissé de côté",
     "One file of each kind only: %s is left out"},
    {MESSAGE_HELP_FILES,
     "\n"
     "Cassettes récentes, glisser-déposer, ligne de commande\n"
     "\\\n"
     "Fichier > Cassettes récentes donne les 8 dernières\n"
     "cassettes montées, la plus récente en tête ; en choisir\n"
     "une la monte comme Charger .k7. Un fichier disparu est\n"
     "signalé et retiré de la liste ; Effacer la liste la vide.\n"
     "\n"
     "Déposer un fichier .k7 sur la fenêtre le monte ; un\n"
     "fichier .bas ou .txt est tapé dans la machine (après le\n"
     "texte en cours, s'il y en a un). Un seul fichier à la\n"
     "fois ; les autres types sont refusés.\n"
     "\n"
     "kestrelix FICHIER.k7 monte la cassette au démarrage ;\n"
     "kestrelix FICHIER.bas tape le programme une fois la\n"
     "machine prête. kestrelix --help donne l'usage.",
     "\n"
     "Recent tapes, drag and drop, command line\n"
     "\\\n"
     "File > Recent tapes lists the last 8 tapes mounted,\n"
     "the latest first; choosing one mounts it as Load .k7\n"
     "does. A file that has gone is reported and removed\n"
     "from the list; Clear the list empties it.\n"
     "\n"
     "Dropping a .k7 file onto the window mounts it; a .bas\n"
     "or .txt file is typed into the machine (after the text\n"
     "being typed, if any). One file at a time; other kinds\n"
     "are refused.\n"
     "\n"
     "kestrelix FILE.k7 mounts the tape at start-up;\n"
     "kestrelix FILE.bas types the program once the machine\n"
     "is ready. kestrelix --help gives the usage."},
    {MESSAGE_MENU_PRINTER, "Imp&rimante...", "Printer &output..."},
    {MESSAGE_PRINTER_TITLE, " KESTRELIX - Imprimante", " KESTRELIX - Printer"},
    {MESSAGE_PRINTER_CLEAR, "&Effacer...", "&Clear..."},
    {MESSAGE_PRINTER_OPEN_IN_EDITOR, "&Ouvrir dans l'éditeur", "&Open in editor"},
    {MESSAGE_PRINTER_CLOSE, "&Fermer", "C&lose"},
    {MESSAGE_PRINTER_NO_FILE,
     "Rien n'a encore été imprimé : le fichier %s sera créé à la première ligne.",
     "Nothing printed yet: the file %s is created with the first line."},
    {MESSAGE_PRINTER_EMPTY, "Le fichier %s est vide.", "The file %s is empty."},
    {MESSAGE_PRINTER_SHOWN, "Fichier : %s", "File: %s"},
    {MESSAGE_PRINTER_CAPPED, "Fichier : %s (seules ses %d dernières lignes sont affichées)",
     "File: %s (only its last %d lines are shown)"},
    {MESSAGE_PRINTER_UNREADABLE, "Le fichier %s ne peut pas être lu (%s).",
     "The file %s cannot be read (%s)."},
    {MESSAGE_PRINTER_CONFIRM_CLEAR,
     "Vider le fichier de l'imprimante ?\n%s\n\nTout ce qui a été imprimé sera effacé ; "
     "l'impression suivante repartira au début du fichier.",
     "Empty the printer file?\n%s\n\nEverything printed so far will be erased; the next "
     "output starts at the beginning of the file."},
    {MESSAGE_PRINTER_CLEAR_FAILED, "Le fichier de l'imprimante n'a pas pu être vidé :\n%s\n(%s)",
     "The printer file could not be emptied:\n%s\n(%s)"},
    {MESSAGE_PRINTER_OPEN_NO_FILE,
     "Il n'y a pas encore de fichier d'imprimante :\n%s\n\nIl sera créé à la première ligne "
     "imprimée (PRINT#3 ou LIST#3 en BASIC 14K).",
     "There is no printer file yet:\n%s\n\nIt is created with the first line printed "
     "(PRINT#3 or LIST#3 in BASIC 14K)."},
    {MESSAGE_PRINTER_OPEN_FAILED,
     "Le bureau n'a pas pu ouvrir le fichier de l'imprimante :\n%s\n\nAucune application "
     "n'est peut-être associée aux fichiers texte.",
     "The desktop could not open the printer file:\n%s\n\nPerhaps no application is set "
     "to open text files."},
    {MESSAGE_MENU_WARP, "&Vitesse maximale (warp)", "&Warp (full speed)"},
    {MESSAGE_MENU_WARP_WHILE_TYPING, "Vitesse maximale pendant la frappe d'un &texte",
     "Warp while &typing a text or a paste"},
    {MESSAGE_STATUS_WARP, "Vitesse maximale", "Warp"},
    {MESSAGE_HELP_WARP,
     "\n"
     "Vitesse maximale (warp)\n"
     "\\\n"
     "Affichage > Vitesse maximale (Ctrl+Maj+W), ou la\n"
     "touche Tab tenue enfoncée, fait tourner la machine\n"
     "aussi vite que le PC le permet ; la barre d'état\n"
     "affiche alors \"Vitesse maximale\". Tab n'est pas\n"
     "une touche du Proteus : elle n'arrive jamais à la\n"
     "machine, et la relâcher rend la vitesse réglée.\n"
     "Le temps de la machine (curseur, interruptions,\n"
     "clavier, cassette) reste juste : il passe seulement\n"
     "plus vite. Un texte tapé par la simulation du\n"
     "clavier ou collé du presse-papiers passe en vitesse\n"
     "maximale jusqu'à sa fin (Affichage > Vitesse\n"
     "maximale pendant la frappe d'un texte, coché au\n"
     "départ) : un long listing entre en une seconde.\n"
     "Rien ne tourne en pause ; la fenêtre de mise au\n"
     "point ouverte, la machine ne tourne que sous son\n"
     "bouton Exécuter. La vitesse maximale choisie dans\n"
     "le menu ne vaut que jusqu'à la fin du programme ;\n"
     "le choix pendant la frappe est gardé dans\n"
     "kestrelix-extra.ini.",
     "\n"
     "Warp\n"
     "\\\n"
     "View > Warp (Ctrl+Shift+W), or the Tab key held\n"
     "down, runs the machine as fast as the PC allows;\n"
     "the status bar then reads \"Warp\". Tab is not a\n"
     "key of the Proteus: it never reaches the machine,\n"
     "and letting it go gives back the set speed. The\n"
     "machine's own time (cursor, interrupts, keyboard,\n"
     "tape) stays right: it only passes sooner. A text\n"
     "typed by the keyboard simulation or pasted from\n"
     "the clipboard goes in at full speed until its end\n"
     "(View > Warp while typing a text or a paste, on at\n"
     "first): a long listing goes in within a second.\n"
     "Nothing runs while paused; while the debugger\n"
     "window is open the machine runs only under its\n"
     "Exec button. Warp chosen in the menu lasts until\n"
     "the program ends; warp while typing is kept in\n"
     "kestrelix-extra.ini."},
    {MESSAGE_NOT_REGULAR_FILE, "ce n'est pas un fichier ordinaire", "it is not a regular file"},
    {MESSAGE_PRINTER_OUTPUT_LOST,
     "La sortie de l'imprimante est perdue : le fichier\n%s\nne peut pas être écrit (%s).",
     "The printer's output is lost: the file\n%s\ncannot be written (%s)."},
    {MESSAGE_STATUS_PRINTER_LOST, "Imprimante : erreur", "Printer: error"},
    {MESSAGE_CONFIG_NOT_WRITTEN,
     "Les réglages n'ont pas pu être enregistrés dans le fichier\n%s\n(%s).\n\nIls "
     "seront ceux d'avant au prochain démarrage.",
     "The settings could not be saved in the file\n%s\n(%s).\n\nThe next start will "
     "use the earlier ones."},
    {MESSAGE_EXTRA_SETTINGS_UNUSABLE,
     "Le fichier de réglages\n%s\nn'est pas utilisé (%s) : le mode du clavier, les "
     "cassettes récentes et les points d'arrêt gardent leurs valeurs par défaut et ne "
     "seront pas enregistrés.",
     "The settings file\n%s\nis not used (%s): the keyboard mode, the recent tapes and "
     "the breakpoints keep their defaults and will not be saved."},
    {MESSAGE_MENU_QUICK_SCREENSHOT, "Copi&e d'écran rapide          F12",
     "Quick screenshot          F12"},
    {MESSAGE_MENU_FULL_SCREEN, "Plein écran          F11", "Full screen          F11"},
    {MESSAGE_CONFIRM_HARD_RESET, "Démarrage à froid ? Le programme en mémoire sera perdu.",
     "Hard reset? The program in memory will be lost."},
    {MESSAGE_HARD_RESET_CAPTION, " KESTRELIX - Démarrage à froid", " KESTRELIX - Hard reset"},
    {MESSAGE_CREATE_CAPTION, " KESTRELIX - Créer le fichier ?", " KESTRELIX - Create the file?"},
    {MESSAGE_REPLACE_CAPTION, " KESTRELIX - Remplacer le fichier ?",
     " KESTRELIX - Replace the file?"},
    {MESSAGE_COMMAND_LINE_FOLDER, "C'est un dossier, pas un fichier : %s",
     "This is a folder, not a file: %s"},
    {MESSAGE_KEYBOARD_HELP_INTRO,
     "==============================================================\n"
     "          CLAVIER DU PROTEUS III SUR UN CLAVIER PC FRANÇAIS\n"
     "==============================================================\n"
     "\n"
     "Le clavier du PC se lit de deux façons, au choix dans le\n"
     "menu Affichage :\n"
     "- Caractères du PC (par défaut) : chaque touche envoie le\n"
     "  caractère que la disposition du PC lui donne (avec Maj,\n"
     "  AltGr et les touches mortes), les lettres en majuscules ;\n"
     "  le tableau vaut alors pour Ctrl droit, Ctrl gauche et les\n"
     "  touches sans caractère (Entrée, flèches, Échap...).\n"
     "- Positions AZERTY du Proteus : chaque touche est lue à sa\n"
     "  place sur un clavier AZERTY, comme dans le tableau, quelle\n"
     "  que soit la disposition du PC ; les lettres suivent celle\n"
     "  du PC. AltGr y compte comme Ctrl gauche.\n"
     "\n"
     "Colonnes :\n"
     "  Seule      la touche sans modificateur\n"
     "  Maj        avec Majuscule\n"
     "  Ctrl D     avec Ctrl droit, la touche HERE IS de la\n"
     "             machine : minuscules et graphiques\n"
     "  Maj+CD     avec Majuscule et Ctrl droit (HERE IS)\n"
     "  Ctrl G     avec Ctrl gauche : codes de contrôle (^A = code 01)\n"
     "Une case vide : la combinaison n'envoie rien.\n"
     "© et un code : un caractère graphique de la machine (voir\n"
     "la fin).\n"
     "CR retour chariot, BS retour arrière, HT, LF, VT déplacements du\n"
     "curseur, ESC échappement, SP espace.\n",
     "==============================================================\n"
     "            THE PROTEUS III KEYBOARD ON A PC KEYBOARD\n"
     "==============================================================\n"
     "\n"
     "The PC keyboard is read one of two ways, chosen in the View\n"
     "menu:\n"
     "- Host characters (the default): each key sends the\n"
     "  character the PC's layout gives it (Shift, AltGr and dead\n"
     "  keys included), letters as capitals; the table then holds\n"
     "  for right Ctrl, left Ctrl and the keys without a character\n"
     "  (Return, arrows, Escape...).\n"
     "- Proteus AZERTY positions: each key is read by its place on\n"
     "  a French AZERTY keyboard, as in the table, whatever the\n"
     "  PC's layout; only the letters follow the PC's layout.\n"
     "  AltGr counts as left Ctrl there.\n"
     "The keys are named by their caps on a French AZERTY keyboard,\n"
     "the machine's own layout.\n"
     "\n"
     "Columns:\n"
     "  Alone      the key without a modifier\n"
     "  Shift      with Shift\n"
     "  RCtrl      with right Ctrl, the machine's HERE IS key:\n"
     "             lower case and graphics\n"
     "  Sh+RCtl    with Shift and right Ctrl (HERE IS)\n"
     "  LCtrl      with left Ctrl: control codes (^A = code 01)\n"
     "An empty cell: the combination sends nothing.\n"
     "© and a code: a graphic character of the machine (see the\n"
     "end).\n"
     "CR carriage return, BS backspace, HT, LF, VT cursor moves,\n"
     "ESC escape, SP space.\n"},
    {MESSAGE_KEYBOARD_HELP_HEADER, "  Touche PC      Seule    Maj      Ctrl D   Maj+CD   Ctrl G",
     "  PC key         Alone    Shift    RCtrl    Sh+RCtl  LCtrl"},
    {MESSAGE_KEYBOARD_HELP_DIGITS, "Chiffres", "Digits"},
    {MESSAGE_KEYBOARD_HELP_LETTERS, "Lettres", "Letters"},
    {MESSAGE_KEYBOARD_HELP_OTHERS, "Ponctuation et touches spéciales",
     "Punctuation and special keys"},
    {MESSAGE_KEYBOARD_HELP_GRAPHICS, "Caractères graphiques", "Graphic characters"},
    {MESSAGE_KEYBOARD_HELP_SOLID_BLOCK, "(pavé plein)", "(solid block)"},
    // One name a line, in the order of the keyboard text's special keys.
    {MESSAGE_KEYBOARD_HELP_KEY_NAMES,
     "Espace\nEntrée\nRetour arr.\nÉchap\nFlèche gauche\nFlèche haut\nFlèche droite\nFlèche bas",
     "Space\nReturn\nBackspace\nEscape\nLeft arrow\nUp arrow\nRight arrow\nDown arrow"},
    {MESSAGE_KEYBOARD_HELP_KEPT_KEYS,
     "Touches gardées par l'émulateur\n"
     "  Pause           arrête ou relance le processeur\n"
     "  Arrêt Défil     bouton Panic : relance le programme, qui\n"
     "                  reste en mémoire\n"
     "  F12             copie d'écran rapide kestrelixNN.bmp\n"
     "  F9              fenêtre de mise au point\n"
     "  Page préc.      plein écran\n"
     "  Page suiv.      retour à la fenêtre\n"
     "  F11             plein écran ou retour à la fenêtre\n"
     "  Ctrl+Maj+V      colle le presse-papiers, tapé comme au\n"
     "                  clavier\n"
     "  Maj+Inser       de même (Ctrl+V seul reste le code ^V)\n"
     "  Tab (tenue)     vitesse maximale tant qu'elle est enfoncée\n",
     "Keys the emulator keeps\n"
     "  Pause           stops or restarts the processor\n"
     "  Scroll Lock     Panic button: restarts the program, which\n"
     "                  stays in memory\n"
     "  F12             quick screenshot kestrelixNN.bmp\n"
     "  F9              debugger window\n"
     "  Page Up         full screen\n"
     "  Page Down       back to the window\n"
     "  F11             full screen or back to the window\n"
     "  Ctrl+Shift+V    pastes the clipboard, typed as from the\n"
     "                  keyboard\n"
     "  Shift+Insert    the same (Ctrl+V alone stays the code ^V)\n"
     "  Tab (held)      full speed while it is held down\n"},
    {MESSAGE_WEB_SPEED, "Vitesse", "Speed"},
    {MESSAGE_WEB_OPEN_FILE, "Ouvrir un fichier...", "Open a file..."},
    {MESSAGE_WEB_NEW_TAPE, "Nouvelle cassette", "New tape"},
    {MESSAGE_WEB_DOWNLOAD_TAPE, "Télécharger la cassette", "Download the tape"},
    {MESSAGE_WEB_DOWNLOAD_STATE, "Télécharger l'état", "Download the state"},
    {MESSAGE_WEB_SAVE_PRINTER, "Enregistrer la sortie", "Save the output"},
    {MESSAGE_WEB_NO_TAPE, "Pas de cassette", "No tape"},
    {MESSAGE_TAPE_PROTECTED_ADVICE,
     "Décochez \"Protection\" dans la fenêtre du lecteur de cassette",
     "Untick \"Protection\" in the tape unit window"},
    {MESSAGE_TAPE_NO_TAPE_RECORDING,
     "Pas de cassette dans le lecteur : l'enregistrement est perdu.",
     "No tape in the recorder: the recording is lost."},
    {MESSAGE_TAPE_TOO_LARGE, "Fichier K7 trop grand pour la mémoire",
     "K7 file too large for memory"},
    {MESSAGE_TAPE_UNREADABLE, "Fichier K7 illisible", "K7 file cannot be read"},
    {MESSAGE_TAPE_IN_USE,
     "Cette cassette est déjà dans le lecteur d'un autre programme :\n"
     "elle est montée protégée en écriture.",
     "This tape is in another program's recorder:\nit is mounted write-protected."},
    {MESSAGE_TAPE_CHANGED_ELSEWHERE,
     "le fichier a été modifié par un autre programme depuis sa lecture",
     "the file was changed by another program since it was read"},
    {MESSAGE_TAPE_CONFLICT,
     "Le fichier de la cassette\n%s\na été modifié par un autre programme pendant "
     "un enregistrement.\n\n"
     "Recharger : reprendre le fichier tel qu'il est, l'enregistrement est abandonné.\n"
     "Enregistrer sous : garder l'enregistrement dans un autre fichier.",
     "The tape file\n%s\nwas changed by another program while a recording was made.\n\n"
     "Reload: take the file as it is now and drop the recording.\n"
     "Save as: keep the recording in another file."},
    {MESSAGE_TAPE_RELOAD, "Recharger", "Reload"},
    {MESSAGE_TAPE_SAVE_AS, "Enregistrer sous...", "Save as..."},
    {MESSAGE_TAPE_NO_TAPE, "(pas de cassette)", "(no tape)"},
    {MESSAGE_STATE_TAPE_PROTECTED, "Cassette %s protégée en écriture", "Tape %s write-protected"},
    {MESSAGE_STATE_TAPE_REFUSED,
     "L'état nomme la cassette %s,\nqui n'est pas un fichier .k7 existant : le lecteur "
     "reste vide.",
     "The state names the tape %s,\nwhich is not an existing .k7 file: the drive is left "
     "empty."},
    {MESSAGE_TAPE_READ_AGAIN, "Cassette %s relue : modifiée par un autre programme",
     "Tape %s read again: changed by another program"},
    {MESSAGE_DEBUGGER_CHECK_EXEC, "Exéc.", "Exec"},
    {MESSAGE_DEBUGGER_CHECK_READ, "Lecture", "Read"},
    {MESSAGE_DEBUGGER_CHECK_WRITE, "Écriture", "Write"},
    {MESSAGE_DEBUGGER_BAD_BREAKPOINT_WHY, "Ce n'est pas un point d'arrêt : %s\n%s",
     "This is not a breakpoint: %s\n%s"},
    {MESSAGE_DEBUGGER_WHY_KINDS, "Il faut X, R, W ou L, puis une adresse.",
     "Expected X, R, W or L, then an address."},
    {MESSAGE_DEBUGGER_WHY_RANGE, "Ni une adresse ni une plage : %s",
     "Not an address or a range: %s"},
    {MESSAGE_DEBUGGER_WHY_COUNT, "Pas un nombre de passages : %s", "Not a count: %s"},
    {MESSAGE_DEBUGGER_WHY_UNKNOWN, "Registre, indicateur ou adresse inconnu : %s",
     "Unknown register, flag or address: %s"},
    {MESSAGE_DEBUGGER_WHY_NUMBER, "Pas un nombre : %s", "Not a number: %s"},
    {MESSAGE_DEBUGGER_WHY_COMPARISON, "Pas de comparaison (=, <>, <, <=, >, >=) dans %s",
     "No comparison (=, <>, <, <=, >, >=) in %s"},
    {MESSAGE_DEBUGGER_BAD_REGISTER,
     "Valeur refusée pour %s : \"%s\" (1 à %d chiffres hexadécimaux). Rien n'a été changé.",
     "Value refused for %s: \"%s\" (1 to %d hexadecimal digits). Nothing was changed."},
    {MESSAGE_DEBUGGER_LOADED, "%d octets chargés en $%s", "%d bytes loaded at $%s"},
    {MESSAGE_DEBUGGER_STOPPED_BY, "Arrêt sur une donnée, par l'instruction %s",
     "Data break, by the instruction %s"},
    {MESSAGE_DEBUGGER_COPY, "Copier", "Copy"},
    {MESSAGE_DEBUGGER_QUICK_LOAD_CONFIRM,
     "La fenêtre de mise au point est ouverte : charger cet état abandonne la session en "
     "cours. Le charger quand même ?",
     "The debugger window is open: loading this state discards the session being debugged. "
     "Load it anyway?"},
    {MESSAGE_DEBUGGER_TIP_EXEC,
     "F5 : exécuter ou continuer (Normal), F11 : pas à pas, F10 : passer le sous-programme",
     "F5: run or continue (Go...), F11: step into, F10: step over"},
    {MESSAGE_DEBUGGER_TIP_STEP_OUT, "Maj+F11", "Shift+F11"},
    {MESSAGE_DEBUGGER_TIP_RUN_TO, "Ctrl+F10 : jusqu'à la ligne choisie du désassemblage",
     "Ctrl+F10: up to the selected line of the disassembly"},
    {MESSAGE_DEBUGGER_STACK, "Pile (de S vers le haut)", "Stack (from S upwards)"},
    {MESSAGE_DEBUGGER_WATCHES, "Surveillance (A, X, [adr], W[adr])",
     "Watch (A, X, [addr], W[addr])"},
    {MESSAGE_DEBUGGER_BAD_WATCH, "Ce n'est pas une expression à surveiller : %s\n%s",
     "This is not a watch expression: %s\n%s"},
    {MESSAGE_DEBUGGER_CYCLES, "Cycles : %s", "Cycles: %s"},
    {MESSAGE_DEBUGGER_CYCLES_SINCE, "depuis l'arrêt : %s", "since the stop: %s"},
    {MESSAGE_PRINTER_CLEAR_CAPTION, " KESTRELIX - Vider l'imprimante ?",
     " KESTRELIX - Empty the printer file?"},
    {MESSAGE_DEBUGGER_EDIT_COLUMNS,
     "Seuls les octets et les caractères se changent, pas les colonnes : rien n'a été écrit.",
     "Only the bytes and the characters change, not the columns: nothing was written."},
    {MESSAGE_DEBUGGER_EDIT_NOT_BYTE, "Ce n'est pas un octet : \"%s\". Rien n'a été écrit.",
     "This is not a byte: \"%s\". Nothing was written."},
    {MESSAGE_DEBUGGER_TIP_ADDRESS,
     "Une adresse, une étiquette, ou PC, X, S : la vue suit alors ce registre à chaque arrêt",
     "An address, a label, or PC, X, S: the view then follows that register at every stop"},
    {MESSAGE_DEBUGGER_TIP_DUMP,
     "Double-clic ou F2 : taper sur la ligne (octets ou caractères), Entrée pour écrire",
     "Double click or F2: type over the line (bytes or characters), Return to write"},
    {MESSAGE_DEBUGGER_HISTORY_RECORD,
     "Enregistrer pour le pas en arrière (sinon, la vitesse du processeur seul)",
     "Record for step back (otherwise the processor's own speed)"},
    {MESSAGE_TAPE_KIND_MEMORY, "mémoire", "memory"},
};

// Retired rows: both columns read "?".
constexpr int RETIRED_ROWS[] = {7,   9,   13,  17,  18,  19,  25,  34,  38,  43,  44,  45,
                                46,  47,  64,  68,  69,  74,  113, 117, 118, 119, 126, 130,
                                131, 139, 144, 146, 147, 148, 149, 175, 176, 177, 178, 179};

using MessageTable = std::array<std::array<const char*, 2>, MESSAGE_ROWS>;

// Spreads the two lists over a table with a slot for each row number, so that a lookup is a plain
// index and not a search. It works in three passes, blanks first, then retired rows, then shown
// rows, and each pass writes over the one before. Because it is evaluated during compilation, a
// row number outside the table, in either list, stops the build instead of writing past the end.
constexpr MessageTable build_table()
{
    // The braces only give null pointers, which are not yet usable as texts; the next loop
    // replaces them.
    MessageTable table{};
    // Gives each row an empty string in both languages before anything else is written. A row that
    // neither list names therefore reads as "" and never as a null pointer, and callers can pass
    // it on without a test. This has to be the first pass, as it would otherwise wipe the texts.
    for (auto& row : table)
        row = {"", ""};
    // Marks the retired numbers: row 7, for instance, reads "?" in French and in English. To
    // retire a message, its entry leaves the shown list and its number is added here. If the
    // number were in neither list, the row would read as empty, which stands for a row free to be
    // used again.
    for (int row : RETIRED_ROWS)
        table[row] = {"?", "?"};
    // Runs last, so a row named in both lists shows its real text and not "?". Nothing checks that
    // the lists have no row in common, so a number taken back into use should also be removed from
    // the retired ones. Column 0 takes the French text and column 1 the English, the same
    // numbering that message_text_in uses. Only the pointers are copied, and they point at string
    // literals, which last as long as the program.
    for (const MessageEntry& entry : SHOWN_ROWS)
        table[entry.row] = {entry.french, entry.english};
    return table;
}

// Built by the compiler, so no code has to run at start-up before the table can be read. A static
// object in another source file may look up a text by explicit language from its constructor,
// whatever order the files are initialised in.
constexpr MessageTable MESSAGE_TABLE = build_table();

// Counted from the list itself, so that adding or removing an entry also resizes the row list and
// the range of the order check, with no number to keep up by hand.
constexpr size_t SHOWN_COUNT = std::size(SHOWN_ROWS);

// Copies the row numbers out of the entries into an array of their own. A span needs its elements
// side by side in memory, and in the entries each row is separated from the next by two text
// pointers, so the list of entries can't be handed out directly as rows.
constexpr std::array<MessageRow, SHOWN_COUNT> shown_row_list()
{
    // The braces give every element a value at once, before the loop puts the real row in each of
    // them.
    std::array<MessageRow, SHOWN_COUNT> rows{};
    // Keeps the order of the entries: element 0 is the row of the first entry and the last element
    // that of the last. The order check relies on this, since it examines this copy in place of
    // the entries.
    for (size_t index = 0; index < SHOWN_COUNT; ++index)
        rows[index] = SHOWN_ROWS[index].row;
    return rows;
}

// Has to be a lasting object and not a temporary, because shown_message_rows hands out a view of
// it.
constexpr std::array<MessageRow, SHOWN_COUNT> SHOWN_ROW_LIST = shown_row_list();

// Tells whether the shown rows rise strictly and stay inside the table. Gaps are fine, since
// retired and free rows are left out: rows 6, 8, 9 pass, while 6, 6, 8 fail on the repeat and 8,
// 6, 9 fail on the order. Without the check, two entries for one row would go unnoticed, as the
// later one would simply replace the earlier one's texts in build_table.
constexpr bool rows_increase()
{
    // Starts at 1 because each row is compared with the one before it. The test is <= and not <,
    // so that an equal neighbour is refused too. Comparing neighbours is enough to find a repeat
    // anywhere in the list, as two equal rows can't be apart in a list that rises at each step.
    for (size_t index = 1; index < SHOWN_COUNT; ++index)
        if (SHOWN_ROW_LIST[index] <= SHOWN_ROW_LIST[index - 1]) return false;
    // In a rising list the last row is the greatest, so this one comparison covers the upper limit
    // for all of them.
    return SHOWN_ROW_LIST[SHOWN_COUNT - 1] < MESSAGE_ROWS;
}
// Makes a misplaced or repeated entry an error when the program is built, rather than a wrong text
// on the screen. If it fails after a message was added, look at the order of the shown entries
// against the numbers of their rows. It says nothing about the texts themselves: a missing
// translation or unequal placeholders still get through.
static_assert(rows_increase(), "each shown row once, in order, inside the table");

} // namespace

// Looks a text up in a given language, without touching the settings, so both languages of a row
// can be read side by side. The row is a plain int, so that numbers from outside the enumeration
// can be asked for as well. A retired row answers "?" and a free one "". The caller neither frees
// nor changes the returned text.
const char* message_text_in(int row, int language)
{
    // The index below isn't checked by std::array, so both ends are tested here: -1 and
    // MESSAGE_ROWS itself give an empty string. This must stay ahead of the table access.
    if (row < 0 || row >= MESSAGE_ROWS) return "";
    // 1 is English, and any other value, such as 0, 2 or -1, falls back to French. The second
    // index is therefore 0 or 1 whatever a settings value may hold, and it can't leave the pair.
    return MESSAGE_TABLE[row][language == 1 ? 1 : 0];
}

// The same lookup in the language set at this moment, with the same answers for a retired, free or
// impossible row. A text containing %s or %d comes back unfilled, and putting in the values is the
// caller's part.
const char* message_text(int row)
{
    // The setting is read on each call and nothing is remembered, so a change of language holds
    // from the next call on. A pointer fetched earlier still points at the text of the former
    // language, so whatever is already displayed has to ask for its texts again.
    return message_text_in(row, settings.language);
}

// Gives the rows that have real texts, in increasing order, without the retired and free ones.
// Together with message_text_in this allows a walk over all the messages in both languages, and a
// new entry is included without any change here.
std::span<const MessageRow> shown_message_rows()
{
    // The span copies nothing: it refers to the constant array above, which exists for the whole
    // run, so the caller may keep it. Returning a view of a local array would leave it pointing at
    // memory that is gone.
    return SHOWN_ROW_LIST;
}
