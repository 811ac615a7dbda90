// Loading the settings at start-up, with the About box of a first start.
#pragma once

// Defaults, then the configuration file; when there is none (or it is not ours)
// the About box is shown and every setting keeps its default but the language,
// which follows the desktop's. The machine's part goes straight into its
// configuration (machine_configuration).
void load_settings();

// The desktop's language as a setting: French for a French locale, English for
// any other (language_for_locale of the first user-interface language).
int desktop_language();
