// Loading the settings at start-up, with the About box of a first start.
#pragma once

// Defaults, then the configuration file; when there is none (or it is not ours)
// the About box is shown and every setting keeps its default. Either way the
// machine then gets its part (settings_apply_to_machine).
void load_settings();
